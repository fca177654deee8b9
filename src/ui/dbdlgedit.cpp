/*
 * Gives a bound line edit a tool button drawn inside its right edge. The button is repositioned on
 * every resize and the text margin leaves room for it. Clicks, F4 and Alt+Down all go through
 * ButtonClick, which runs the overridable DoButtonClick under the error guard.
 */
#include "dbdlgedit.h"

#include "errorhandler.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace varelo {

TDBDlgEdit::TDBDlgEdit(QWidget* parent) : TEnhDBEdit(parent), m_button(new QToolButton(this)) {
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setAutoRaise(true);
    connect(m_button, &QToolButton::clicked, this, &TDBDlgEdit::ButtonClick);
    // Placed once here with the initial size; resizeEvent places it again whenever the box changes
    // size.
    PlaceButton();
}

void TDBDlgEdit::ButtonClick() {
    RunGuarded([this] { DoButtonClick(); }, this);
}

void TDBDlgEdit::DoButtonClick() {
    if (OnButtonClick) OnButtonClick(this);
}

void TDBDlgEdit::SetButtonIcon(const QIcon& icon) {
    m_button->setArrowType(Qt::NoArrow);
    m_button->setIcon(icon);
}

// The early return skips a needless relayout when the margin is unchanged.
void TDBDlgEdit::SetInnerMargin(int pixels) {
    if (pixels == m_innerMargin) return;
    m_innerMargin = pixels;
    PlaceButton();
}

// At least 16 pixels. For example, a font 13 pixels high gives max(16, 15) = 16, and one 18 high
// gives 20.
int TDBDlgEdit::ButtonWidth() const {
    return std::max(16, fontMetrics().height() + 2);
}

// The button fills the inner height at the right edge, inside the frame. The right text margin of
// button width plus inner margin keeps typed text from running under the button, or under whatever
// a subclass draws in the inner margin.
void TDBDlgEdit::PlaceButton() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int w = ButtonWidth();
    const int h = height() - 2 * frame;
    m_button->setGeometry(width() - frame - w, frame, w, h);
    m_button->setIconSize(QSize(w - 4, std::min(w, h) - 4));
    setTextMargins(0, 0, w + m_innerMargin, 0);
}

// Both size hints add the button width so the text area keeps its base size.
QSize TDBDlgEdit::sizeHint() const {
    QSize s = TEnhDBEdit::sizeHint();
    s.rwidth() += ButtonWidth();
    return s;
}

QSize TDBDlgEdit::minimumSizeHint() const {
    QSize s = TEnhDBEdit::minimumSizeHint();
    s.rwidth() += ButtonWidth();
    return s;
}

void TDBDlgEdit::keyPressEvent(QKeyEvent* event) {
    // Ctrl+F4 and Alt+F4 are left to the base class and the window.
    const bool f4 =
        event->key() == Qt::Key_F4 && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (f4 || altDown) {
        ButtonClick();
        event->accept();
        return;
    }
    TEnhDBEdit::keyPressEvent(event);
}

void TDBDlgEdit::resizeEvent(QResizeEvent* event) {
    TEnhDBEdit::resizeEvent(event);
    PlaceButton();
}

} // namespace varelo
