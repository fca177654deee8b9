/*
 * Extends QTabWidget so that each change of page the user makes is reported to OnNewTabSheet after
 * it happens and is undone if that callback throws. m_previous remembers the last accepted page.
 * m_quiet marks changes made by the program (SetActivePage, SetTabIndex and the rollback itself),
 * so PageChanged skips the callback for them. Ctrl+PageDown/PageUp is handled here to step to the
 * next enabled, visible tab and move the keys into it.
 */
#include "enhpagectrl.h"

#include <QApplication>
#include <QKeyEvent>

#include "errorhandler.h"

#include <QScopedValueRollback>
#include <QTabBar>

namespace varelo {

TEnhPageCtrl::TEnhPageCtrl(QWidget* parent) : QTabWidget(parent) {
    // Neither the control nor its tab bar takes focus, so the keys stay with the pages' controls.
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    tabBar()->setAttribute(Qt::WA_Hover);
    connect(this, &QTabWidget::currentChanged, this, &TEnhPageCtrl::PageChanged);
}

void TEnhPageCtrl::SetActivePage(QWidget* page) {
    // m_quiet is restored at scope end; m_previous is set by the caller because PageChanged does
    // not record quiet changes.
    QScopedValueRollback<bool> quiet(m_quiet, true);
    setCurrentWidget(page);
    m_previous = currentWidget();
}

void TEnhPageCtrl::SetTabIndex(int index) {
    QScopedValueRollback<bool> quiet(m_quiet, true);
    setCurrentIndex(index);
    m_previous = currentWidget();
}

void TEnhPageCtrl::PageChanged(int index) {
    QWidget* page = widget(index);
    if (m_quiet || !OnNewTabSheet || !page || page == m_previous) {
        // Without a callback, or on the same page, the page is only recorded.
        if (!m_quiet) m_previous = page;
        return;
    }
    try {
        OnNewTabSheet(this, page);
        m_previous = page;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The page in force before comes back, then the message shows.
        if (m_previous && indexOf(m_previous) >= 0) {
            // Quiet, so switching back neither calls OnNewTabSheet again nor overwrites
            // m_previous.
            QScopedValueRollback<bool> quiet(m_quiet, true);
            setCurrentWidget(m_previous);
        } else {
            m_previous = page;
        }
        VareloEvents::HandleException(error, this);
    }
}

void TEnhPageCtrl::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is stripped, so Ctrl with the keypad's PageDown still counts.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp)) {
        const int step = event->key() == Qt::Key_PageDown ? 1 : -1;
        // No wrap-around: on the last of four tabs Ctrl+PageDown changes nothing, yet the key is
        // still accepted. setCurrentIndex goes through PageChanged, so OnNewTabSheet may refuse
        // the step.
        for (int i = currentIndex() + step; i >= 0 && i < count(); i += step)
            if (isTabEnabled(i) && isTabVisible(i)) {
                setCurrentIndex(i);
                // The keys go on in the page shown: when the control that
                // had them went with the page left, the page's first one
                // takes them.
                QWidget* focus = QApplication::focusWidget();
                if (currentWidget() && (!focus || !focus->isVisible() || !currentWidget()->isAncestorOf(focus)))
                    for (QWidget* w = currentWidget()->nextInFocusChain(); w && w != currentWidget();
                         w = w->nextInFocusChain())
                        if (currentWidget()->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                            (w->focusPolicy() & Qt::TabFocus)) {
                            w->setFocus(Qt::TabFocusReason);
                            break;
                        }
                break;
            }
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

} // namespace varelo
