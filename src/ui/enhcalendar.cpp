#include "enhcalendar.h"

#include "core/formats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace varelo {

QPoint PopupPosition(const QRect& anchorRect, const QSize& popupSize, const QRect& screenRect) {
    const int screenRight = screenRect.left() + screenRect.width();
    const int screenBottom = screenRect.top() + screenRect.height();
    int x = anchorRect.left();
    int y = anchorRect.top() + anchorRect.height();
    if (y + popupSize.height() > screenBottom) y = anchorRect.top() - popupSize.height();
    // Taller than the room above as well: as high as the screen allows.
    if (y < screenRect.top()) y = screenRect.top();
    if (x + popupSize.width() > screenRight) x = screenRight - popupSize.width();
    if (x < screenRect.left()) x = screenRect.left();
    return {x, y};
}

QDate CalendarStartDate(const QString& typedText) {
    const QDate typed = ParseDate(typedText);
    return typed.isValid() ? typed : QDate::currentDate();
}

// ------------------------------------------------------------------ TEnhCalendar

TEnhCalendar::TEnhCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setLocale(QLocale(QLocale::Greek, QLocale::Greece));
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    setDateTextFormat(QDate::currentDate(), today);
    connect(this, &QCalendarWidget::clicked, this, &TEnhCalendar::dateChosen);
    connect(this, &QCalendarWidget::activated, this, &TEnhCalendar::dateChosen);
}

void TEnhCalendar::SetDate(const QDate& date) {
    const QDate d = date.isValid() ? date : QDate::currentDate();
    setSelectedDate(d);
    setCurrentPage(d.year(), d.month());
}

// ------------------------------------------------------------------ TEnhPopupCalendar

TEnhPopupCalendar::TEnhPopupCalendar(QWidget* parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new TEnhCalendar(this);
    layout->addWidget(m_calendar);
    setFocusProxy(m_calendar);
    // A second click of a double click arrives after the first one closed the pop-up.
    connect(m_calendar, &TEnhCalendar::dateChosen, this, [this](const QDate& d) {
        if (isVisible()) Choose(d);
    });
    // The day grid handles Return itself (it would choose on its own signal);
    // catching it here keeps one path for the keyboard.
    if (auto* view = m_calendar->findChild<QAbstractItemView*>()) view->installEventFilter(this);
}

void TEnhPopupCalendar::Popup(QWidget* anchor, const QRect& anchorRectGlobal, QDate start) {
    m_anchor = anchor;
    m_anchorRect = anchorRectGlobal;
    m_chosen = false;
    m_calendar->SetDate(start);
    adjustSize();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::screenAt(anchorRectGlobal.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    resize(size);
    move(PopupPosition(anchorRectGlobal, size, screenRect));
    m_calendar->setFocus(Qt::PopupFocusReason);
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void TEnhPopupCalendar::ClosePopup() {
    if (isVisible()) hide();
}

void TEnhPopupCalendar::Choose(const QDate& date) {
    m_chosen = true;
    hide();
    Q_EMIT dateChosen(date);
}

bool TEnhPopupCalendar::HandleKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose(m_calendar->selectedDate());
        return true;
    case Qt::Key_Escape:
        ClosePopup();
        return true;
    default:
        return false;
    }
}

bool TEnhPopupCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
    return QFrame::eventFilter(watched, event);
}

void TEnhPopupCalendar::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(event)) return;
    // The day grid passes on the arrow keys it has handled; only a key sent
    // to the pop-up while the focus is elsewhere goes on to the grid.
    QWidget* grid = m_calendar->findChild<QAbstractItemView*>();
    QWidget* focus = QApplication::focusWidget();
    if (grid && focus != grid && !isAncestorOf(focus)) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       ushort(event->count()));
        QCoreApplication::sendEvent(grid, &copy);
        return;
    }
    QFrame::keyPressEvent(event);
}

void TEnhPopupCalendar::mousePressEvent(QMouseEvent* event) {
    // A click on the anchor (the box or cell that opened the calendar) closes
    // it and does nothing more: a click on the box's button must not open it again.
    if (!rect().contains(event->position().toPoint()) &&
        m_anchorRect.contains(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    QFrame::mousePressEvent(event);
}

void TEnhPopupCalendar::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (!m_chosen) Q_EMIT closedWithoutChoice();
    m_chosen = false;
}

} // namespace varelo
