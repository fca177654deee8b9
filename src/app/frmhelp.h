#pragma once

#include <QDialog>

class QTextBrowser;

namespace varelo {

// The help window: pages shipped with the program, one per help context
// (1000 main window, 1040 login, 1200 reports menu, 3200 file maintenance).
class TFrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHelp(QWidget* parent = nullptr);
    void ShowContext(int context);
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

// The resource page of a help context; the main page for an unknown one.
QString HelpPage(int context);

// Shows the help of a context in the one help window (created when needed).
// While a modal window is open the help window belongs to it, so that it can
// still be used.
void ShowHelp(int context);

// Makes ShowHelpContext of ui/dialogs.h reach this window.
void InstallHelp();

} // namespace varelo
