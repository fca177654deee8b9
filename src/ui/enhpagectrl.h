#pragma once

#include <QPointer>
#include <QTabWidget>
#include <functional>

namespace varelo {

// The program's page control. A window may refuse a change of page: after the
// page has changed (by a click, Ctrl+PageDown/PageUp, Ctrl+Tab, or Alt and the underlined letter of
// a caption "&..."), OnNewTabSheet is called with the new page; when it throws
// (VareloError, or VareloAbort to refuse without a message) the previous page
// comes back and the error goes to the application's error handler. The tabs
// never take the keyboard focus.
class TEnhPageCtrl : public QTabWidget {
    Q_OBJECT
public:
    explicit TEnhPageCtrl(QWidget* parent = nullptr);

    std::function<void(TEnhPageCtrl* sender, QWidget* newSheet)> OnNewTabSheet;

    QWidget* ActivePage() const { return currentWidget(); }
    // Shows a page from the program's side, without asking OnNewTabSheet.
    void SetActivePage(QWidget* page);
    void SetTabIndex(int index);

protected:
    // Ctrl+PageDown and Ctrl+PageUp go to the next and the previous page from
    // any control of the pages (Ctrl+Tab too, where the window area does not
    // take it for switching windows).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PageChanged(int index);

    QPointer<QWidget> m_previous; // the page in force before the change
    bool m_quiet = false;
};

} // namespace varelo
