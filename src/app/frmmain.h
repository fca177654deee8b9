#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <QVariant>
#include <memory>

class QCheckBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QToolBar;

namespace varelo {

struct TAttachmentRequest;
class IAttachmentOwner;

// What the rights of a user take away from the main window.
struct TMainRestrictions {
    bool tagOneItems = false;      // right 1: every item with tag 1
    bool hideProgramLabel = false; // right 1
    bool documentActions = false;  // rights 1, 2: tool-bar documents and payments
    bool transactionsMenu = false; // right 2: "Κινήσεις"
    bool payrollMenu = false;      // right 3: "Μισθοδοσία"
    bool reportsMenu = false;      // right 4: "Εκτυπώσεις - Στατιστικά"
};

// A supervisor is never restricted. Right 1 (limited user) wins over the
// others; otherwise rights 2, 3 and 4 each take away their menu.
TMainRestrictions MainRestrictions(bool supervisor, const std::function<bool(int code)>& holds);

// The main window: menu, tool bar, status line and euro switch, hosting the
// child windows in its MDI area.
//
// A menu item that opens a window is enabled only once the window's open
// function is registered (RegisterCommand in ui/commands.h) under the item's
// component name, and the user's rights allow it.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Working state after the back-up check: top-left corner, euro mode (on
    // when the year of today is after 2001), empty scenario selections
    // (ScenarioSelection in masters/scenarios.h), the company in
    // the status bar and the current user's rights.
    void SetUpWorkingState(const QDate& today = QDate::currentDate());

    // A menu item or sub-menu by component name ("N24", "mnuReports"); null when unknown.
    QAction* MenuItem(const QString& name) const;
    QMenu* Menu(const QString& name) const;

    void ApplyRestrictions(const TMainRestrictions& restrictions);
    // Rights of the current user from the database (none without one).
    void ApplyUserRights();

    void SetStatusLine(const QString& text);
    // " code:name" of the current company.
    void ShowCompany();

    // Enables actAttachment when the active child window can take attachments
    // and an attachment window is installed; its image follows the child's.
    void UpdateAttachmentAction();
    void SetAttachmentOpener(std::function<void(const TAttachmentRequest&)> open);
    IAttachmentOwner* ActiveAttachmentOwner() const;

    // The printer chosen with "Ορισμός Εκτυπωτή".
    QPrinter* Printer();

    QMdiArea* MdiArea = nullptr;
    QToolBar* tlbMain = nullptr;
    QAction* actClose = nullptr;
    QAction* actTransactions = nullptr;
    QAction* actPayments = nullptr;
    QAction* actCompany = nullptr;
    QAction* actAttachment = nullptr;
    QCheckBox* CheckEuro = nullptr;
    QLabel* lblProgram = nullptr;
    QLabel* StatusLine = nullptr;
    QLabel* Panel2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BuildToolBar();
    void BuildStatusBar();
    void ConnectBuiltInItems();
    void UpdateCommands();
    void CheckEuroClick(bool checked);
    void actAttachmentExecute();
    void PrinterSetup();
    void ArrangeIcons();
    void RestoreAll();
    void FillWindowList();

    std::function<void(const TAttachmentRequest&)> m_attachmentOpener;
    int m_attachmentImage = -1;
    // The record the attachment image was counted for: counted again only
    // when the window or its record changes, or after the attachments
    // window was used.
    const void* m_countedOwner = nullptr;
    int m_countedRegistry = -1;
    QVariant m_countedKey;
    int m_countedImage = -1;
    std::unique_ptr<QPrinter> m_printer;
    QList<QAction*> m_windowListActions;
    QAction* m_lblProgramAction = nullptr;
    // Menu items, sub-menus and tool-bar actions by component name.
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
};

// The main window of the run; null before it exists and after it is gone.
TFrmMain* FrmMain();

} // namespace varelo
