/*
 * Builds and runs the main MDI window: the menu from the MenuDefs table, a tool bar, a status bar,
 * and the child-window area that it registers as the MDI host. All menus, menu items and tool-bar
 * actions are stored by object name in m_items, and each carries its state in properties: "tag" (1
 * marks items that limited users lose), "command" (whether it opens a registered command) and
 * "restricted". ApplyRestrictions sets "restricted" from MainRestrictions, and UpdateCommands
 * combines it with the command registry to enable each action; this second step reruns whenever
 * the registry changes. The attachment button is polled each time the event loop goes idle and
 * follows the active child window.
 */
#include "frmmain.h"

#include "masters/scenarios.h"

#include "core/dmmain.h"
#include "core/globaldata.h"
#include "core/rights.h"
#include "frmabout.h"
#include "frmhelp.h"
#include "ui/attachmentowner.h"
#include "ui/commands.h"
#include "ui/enhanceform.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

namespace varelo {

namespace {

// Set by the constructor and cleared by the destructor; FrmMain returns it, so it is null before
// the window exists and after it is gone.
TFrmMain* g_frmMain = nullptr;

const char* const TagProperty = "tag";
const char* const CommandProperty = "command";       // opens a window registered by name
const char* const RestrictedProperty = "restricted"; // taken away by the user's rights
const char* const HelpContextProperty = "helpContext";

// A TMenuDef row is a submenu, an item or a separator, placed under the menu named in parent.
enum TMenuKind { mkMenu, mkItem, mkSeparator };

struct TMenuDef {
    TMenuKind kind;
    const char* parent; // object name of the menu it belongs to; "" for the menu bar
    const char* name;   // component name
    const char* caption;
    int tag;
};

// The main menu. Items without a built-in action open a window through the
// command registered under their name.
const TMenuDef MenuDefs[] = {
    {mkMenu, "", "mnuFiles", "Αρχεία", 0},
    {mkMenu, "mnuFiles", "mnuCards", "Καρτέλλες", 0},
    {mkItem, "mnuCards", "N23", "Κατηγορίες", 1},
    {mkItem, "mnuCards", "N24", "Πρόσωπα - Εργαζόμενοι", 0},
    {mkItem, "mnuCards", "miMachines", "Μηχανήματα", 1},
    {mkItem, "mnuCards", "miIkaWage", "Πίνακας αποδοχών ΙΚΑ", 1},
    {mkItem, "mnuCards", "N18", "Συνεργεία - Φατούρα", 1},
    {mkSeparator, "mnuFiles", "", "", 0},
    {mkItem, "mnuFiles", "N9", "Εργα", 1},
    {mkItem, "mnuFiles", "N14", "Κέντρα Κόστους", 1},
    {mkSeparator, "mnuFiles", "", "", 0},
    {mkItem, "mnuFiles", "N20", "Είδη Κινήσεων", 1},
    {mkItem, "mnuFiles", "N56", "Κωδικοί Εντύπων", 1},
    {mkItem, "mnuFiles", "N31", "Τρόποι Συναλλαγής", 1},
    {mkItem, "mnuFiles", "N26", "Κωδικοί Φ.Π.Α.", 1},
    {mkSeparator, "mnuFiles", "", "", 0},
    {mkItem, "mnuFiles", "N33", "ΣυνΕταίροι", 1},
    {mkItem, "mnuFiles", "N22", "Εταιρείες", 1},
    {mkItem, "mnuFiles", "N32", "Τράπεζες εφαρμογής χρήστη", 1},
    {mkItem, "mnuFiles", "N88", "Ενωση Ελληνικών Τραπεζών", 0},
    {mkSeparator, "mnuFiles", "", "", 0},
    {mkItem, "mnuFiles", "N65", "Υλικά", 1},
    {mkItem, "mnuFiles", "N29", "Ελάχιστο Κόστος Κατασκευής", 1},
    {mkItem, "mnuFiles", "N62", "Τύποι Δαπανών", 1},
    {mkSeparator, "mnuFiles", "", "", 0},
    {mkItem, "mnuFiles", "N4", "Εξοδος", 0},
    {mkMenu, "", "mnuTransactions", "Κινήσεις", 1},
    {mkItem, "mnuTransactions", "N12", "Καταχώρηση Παραστατικών", 0},
    {mkItem, "mnuTransactions", "N66", "Κινήσεις Παραστατικών Υλικών", 0},
    {mkItem, "mnuTransactions", "N13", "Πληρωμές-Εισπράξεις", 0},
    {mkItem, "mnuTransactions", "N15", "Tαμείο", 0},
    {mkItem, "mnuTransactions", "N8", "Επιταγές-Αξιόγραφα-Καταθέσεις", 1},
    {mkItem, "mnuTransactions", "A1", "Κινήσεις Τραπεζικών Λογαριασμών", 0},
    {mkSeparator, "mnuTransactions", "", "", 0},
    {mkItem, "mnuTransactions", "N59", "Ημερήσιες κινήσεις Υπαλλήλων", 0},
    {mkItem, "mnuTransactions", "N61", "Ημερήσιες κινήσεις Μηχανημάτων", 0},
    {mkItem, "mnuTransactions", "N19", "Αναλυτικές κινήσεις Συνεργείων - Φατούρας", 0},
    {mkSeparator, "mnuTransactions", "", "", 0},
    {mkItem, "mnuTransactions", "N17", "Αναλυτικές Περιοδικές Δηλώσεις / Καταστάσεις Α.Π.Δ.", 0},
    {mkMenu, "", "mnuPayroll", "Μισθοδοσία", 1},
    {mkItem, "mnuPayroll", "N67", "Μισθοδοσία Ημερομίσθιων εργαζομένων", 0},
    {mkItem, "mnuPayroll", "N68", "Μισθοδοσία Μισθωτών εργαζομένων", 0},
    {mkItem, "mnuPayroll", "N69", "Κατάσταση μισθοδοσίας εργαζομένων", 0},
    {mkSeparator, "mnuPayroll", "", "", 0},
    {mkItem, "mnuPayroll", "N71", "Μισθοδοσία Μηχανημάτων", 0},
    {mkItem, "mnuPayroll", "N72", "Κατάσταση μισθοδοσίας μηχανημάτων", 0},
    {mkSeparator, "mnuPayroll", "", "", 0},
    {mkItem, "mnuPayroll", "N76", "Μισθοδοσία Συνεργείων - Φατούρας", 0},
    {mkItem, "mnuPayroll", "N77", "Κατάσταση μισθοδοσίας Συνεργείων - Φατούρας", 0},
    {mkMenu, "", "mnuReports", "Εκτυπώσεις - Στατιστικά", 1},
    {mkMenu, "mnuReports", "mnuDocumentMoves", "Κινήσεις Παραστατικών", 0},
    {mkItem, "mnuDocumentMoves", "N48", "Ανά Πρόσωπο", 0},
    {mkItem, "mnuDocumentMoves", "N89", "Ανά Πρόσωπο - Παρακράτηση", 0},
    {mkItem, "mnuDocumentMoves", "N54", "Ανά Εργο", 0},
    {mkItem, "mnuDocumentMoves", "N90", "Ανά Εργο - Παρακράτηση", 0},
    {mkItem, "mnuDocumentMoves", "N80", "Ανά Κέντρο Κόστους", 0},
    {mkItem, "mnuDocumentMoves", "N84", "Απλή ανά Ημέρα", 0},
    {mkSeparator, "mnuDocumentMoves", "", "", 0},
    {mkItem, "mnuDocumentMoves", "N44", "Ανά Πρόσωπο (Με άμεσο Υπόλοιπο)", 0},
    {mkItem, "mnuDocumentMoves", "N91", "Ανά Πρόσωπο - Παρακράτηση", 0},
    {mkItem, "mnuDocumentMoves", "N49", "Ανά Εργο (Με άμεσο Υπόλοιπο)", 0},
    {mkItem, "mnuDocumentMoves", "N92", "Ανά Εργο - Παρακράτηση", 0},
    {mkSeparator, "mnuDocumentMoves", "", "", 0},
    {mkItem, "mnuDocumentMoves", "N45", "Ημερομίσθια προσώπων", 0},
    {mkMenu, "mnuReports", "mnuProjectMoves", "Κινήσεις Εργων", 0},
    {mkItem, "mnuProjectMoves", "N210", "Με 2 στήλες Φ.Π.Α. (+ και  -)", 0},
    {mkItem, "mnuProjectMoves", "N93", "Ανά Εργο - Παρακράτηση", 0},
    {mkItem, "mnuProjectMoves", "N55", "Με άμεσο υπόλοιπο", 0},
    {mkItem, "mnuProjectMoves", "N73", "Εκτύπωση Κινήσεων ΕΚΚΟ", 0},
    {mkItem, "mnuReports", "N42", "Κινήσεις Κ. Κόστους", 0},
    {mkSeparator, "mnuReports", "", "", 0},
    {mkMenu, "mnuReports", "mnuPartnerMoves", "Kινήσεις Εταίρων", 0},
    {mkItem, "mnuPartnerMoves", "N6", "Μετρητά", 0},
    {mkItem, "mnuPartnerMoves", "N37", "Αξιόγραφα", 0},
    {mkItem, "mnuReports", "N36", "Κινήσεις Ταμείου", 0},
    {mkMenu, "mnuReports", "mnuSecurities", "Aξιογράφων", 0},
    {mkItem, "mnuSecurities", "N86", "Με σειρά Εταίρου", 0},
    {mkItem, "mnuSecurities", "N87", "Με σειρά Τράπεζας", 0},
    {mkItem, "mnuReports", "N78", "Τραπεζικών Λογαριασμών", 0},
    {mkSeparator, "mnuReports", "", "", 0},
    {mkItem, "mnuReports", "Group1", "Κινήσεις Υλικών", 0},
    {mkItem, "mnuReports", "N79", "Τιμές Υλικών", 0},
    {mkMenu, "", "mnuFunctions", "Λειτουργίες", 0},
    {mkMenu, "mnuFunctions", "mnuWindows", "Παράθυρα", 0},
    {mkItem, "mnuWindows", "Cascade1", "Διαδοχικά", 0},
    {mkItem, "mnuWindows", "Tile1", "Επίστρωση", 0},
    {mkItem, "mnuWindows", "Arrange1", "Τακτοποίηση", 0},
    {mkItem, "mnuWindows", "N30", "Επαναφορά Ολων", 0},
    {mkSeparator, "mnuFunctions", "", "", 0},
    {mkItem, "mnuFunctions", "N38", "Παράμετροι", 0},
    {mkItem, "mnuFunctions", "N25", "Αλλαγή Εταιρείας", 0},
    {mkItem, "mnuFunctions", "N43", "Συντήρηση Αρχείων", 1},
    {mkItem, "mnuFunctions", "N46", "Χρήστες", 0},
    {mkSeparator, "mnuFunctions", "", "", 0},
    {mkMenu, "mnuFunctions", "mnuScenarios", "Σενάρια", 0},
    {mkItem, "mnuScenarios", "N53", "Προσώπων", 0},
    {mkItem, "mnuScenarios", "N52", "Εργων", 0},
    {mkItem, "mnuScenarios", "N51", "Κέντρων Κόστους", 0},
    {mkItem, "mnuScenarios", "N58", "Είδη Κινήσεως", 0},
    {mkItem, "mnuScenarios", "N74", "Υλικών", 0},
    {mkItem, "mnuScenarios", "N85", "Τύποι Δαπανών", 0},
    {mkSeparator, "mnuFunctions", "", "", 0},
    {mkItem, "mnuFunctions", "N60", "Ορισμός Εκτυπωτή", 0},
    {mkItem, "mnuFunctions", "N57", "Αλλαγή αρχείων", 0},
    {mkMenu, "", "mnuHelp", "Βοήθεια", 0},
    {mkItem, "mnuHelp", "N39", "Περιεχόμενα", 0},
    {mkItem, "mnuHelp", "N41", "Πληροφορίες", 0},
};

// Items the main window carries out itself.
const char* const BuiltInItems[] = {"N4", "Cascade1", "Tile1", "Arrange1", "N30", "N60", "N57", "N39", "N41"};

// A plain linear scan; an item found here gets its action from ConnectBuiltInItems instead of
// RunCommand.
bool IsBuiltIn(const QString& name) {
    for (const char* b : BuiltInItems)
        if (name == QLatin1String(b)) return true;
    return false;
}

// The letter an access key is matched by: upper case, without accents.
QChar AccessLetter(QChar c) {
    // A decomposable letter splits into base letter plus accent, so "ά" becomes "α" and then "Α";
    // that way "ά" and "α" count as the same key.
    const QString parts = c.decomposition();
    return (parts.isEmpty() ? c : parts.at(0)).toUpper();
}

// Gives every item of a menu (or of the menu bar) an underlined access letter
// that no other item of the same menu has: the first letter of the caption
// when it is free, else the first letter of a later word, else any letter.
void AssignAccessKeys(const QList<QAction*>& actions) {
    QSet<QChar> used;
    for (QAction* a : actions) {
        const QString caption = a->text();
        // Separators, blank captions and captions that already carry an '&' keep their text.
        if (a->isSeparator() || caption.trimmed().isEmpty() || caption.contains(QLatin1Char('&'))) continue;
        int at = -1;
        // Takes the first suitable position offered and ignores any later one.
        auto tryAt = [&](int i) {
            if (at < 0 && caption.at(i).isLetterOrNumber() && !used.contains(AccessLetter(caption.at(i)))) at = i;
        };
        // First pass: only letters or digits that begin a word.
        for (int i = 0; i < caption.size(); ++i)
            if (i == 0 || !caption.at(i - 1).isLetterOrNumber()) tryAt(i);
        // Second pass, reached only if no word start was free: any letter or digit. Example in
        // "Αρχεία": "Καρτέλλες" takes Κ and "Εργα" takes Ε, so in "Κέντρα Κόστους" both word
        // starts are taken, "έ" counts as Ε, and "ν" wins, giving "Κέ&ντρα Κόστους".
        for (int i = 0; i < caption.size(); ++i)
            tryAt(i);
        // With every letter already taken the item gets no access key.
        if (at < 0) continue;
        used.insert(AccessLetter(caption.at(at)));
        a->setText(caption.left(at) + QLatin1Char('&') + caption.mid(at));
    }
}

// Actions that never had the property set count as not restricted.
bool Restricted(const QAction* a) {
    return a->property(RestrictedProperty).toBool();
}

} // namespace

TMainRestrictions MainRestrictions(bool supervisor, const std::function<bool(int)>& holds) {
    TMainRestrictions r;
    // Supervisors lose nothing, whatever rights are recorded for them.
    if (supervisor) return r;
    // A limited user returns at once, so the transaction, payroll and report rights are never
    // checked for them.
    if (holds(rtLimitedUser)) {
        r.tagOneItems = true;
        r.hideProgramLabel = true;
        r.documentActions = true;
        return r;
    }
    // The other rights add up: a user holding both rtNoTransactions and rtNoReports loses both
    // menus and the two document buttons.
    if (holds(rtNoTransactions)) {
        r.transactionsMenu = true;
        r.documentActions = true;
    }
    if (holds(rtNoPayroll)) r.payrollMenu = true;
    if (holds(rtNoReports)) r.reportsMenu = true;
    return r;
}

TFrmMain* FrmMain() {
    return g_frmMain;
}

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
    // Claimed first, so code that FrmMain reaches during construction already finds this window.
    g_frmMain = this;
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Οικονομική Παρακολούθηση Εργων"));
    setWindowIcon(ImgMain(imgDocuments));
    setProperty(HelpContextProperty, 1000);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(MdiArea);
    // Other code opens its child windows through this host, so it must be set before any of them
    // are shown.
    SetMdiHost(MdiArea);
    InstallHelp();

    // The order matters: ConnectBuiltInItems looks items up in m_items, which BuildMenu fills, and
    // UpdateCommands has to see the tool-bar actions too.
    BuildMenu();
    BuildToolBar();
    BuildStatusBar();
    ConnectBuiltInItems();
    UpdateCommands();
    UpdateAttachmentAction();

    connect(TCommandRegistry::Instance(), &TCommandRegistry::commandsChanged, this,
            &TFrmMain::UpdateCommands);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &TFrmMain::UpdateAttachmentAction);
    // Like an action's update handler: checked whenever the program is idle,
    // since the active child's record may move at any time; the files are
    // counted only when the record is another one.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TFrmMain::UpdateAttachmentAction);

    // F1 in the main window shows the help context stored in its helpContext property, which is
    // 1000.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(property(HelpContextProperty).toInt()); });
}

TFrmMain::~TFrmMain() {
    // Both globals are cleared only if they still point at this window, so a newer host or main
    // window is left alone.
    if (MdiHost() == MdiArea) SetMdiHost(nullptr);
    if (g_frmMain == this) g_frmMain = nullptr;
}

void TFrmMain::BuildMenu() {
    for (const TMenuDef& def : MenuDefs) {
        const QString parentName = QString::fromUtf8(def.parent);
        // A parent name unknown to m_menus gives null, so each row's parent menu must come earlier
        // in MenuDefs than the row itself.
        QMenu* parentMenu = parentName.isEmpty() ? nullptr : Menu(parentName);
        const QString name = QString::fromUtf8(def.name);
        const QString caption = QString::fromUtf8(def.caption);
        switch (def.kind) {
        case mkSeparator:
            parentMenu->addSeparator();
            break;
        case mkMenu: {
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            // The menu's own action gets the name and tag too, so restricting it in
            // ApplyRestrictions disables the whole submenu.
            menu->menuAction()->setObjectName(name);
            menu->menuAction()->setProperty(TagProperty, def.tag);
            m_menus.insert(name, menu);
            m_items.insert(name, menu->menuAction());
            break;
        }
        case mkItem: {
            QAction* item = parentMenu->addAction(caption);
            item->setObjectName(name);
            item->setProperty(TagProperty, def.tag);
            m_items.insert(name, item);
            // Every other item opens the command registered under its object name, and
            // UpdateCommands enables it only while that command exists.
            if (!IsBuiltIn(name)) {
                item->setProperty(CommandProperty, true);
                connect(item, &QAction::triggered, this, [name] { RunCommand(name); });
            }
            break;
        }
        }
    }
    // Every menu can be worked from the keyboard: Alt and a letter on the
    // menu bar, a letter within an open menu.
    AssignAccessKeys(menuBar()->actions());
    // Each submenu gets its own set of used letters, so the same letter may appear in different
    // menus.
    for (QMenu* menu : std::as_const(m_menus))
        AssignAccessKeys(menu->actions());
    // The same help context is also used by eventFilter for every reports submenu.
    Menu(QStringLiteral("mnuReports"))->setProperty(HelpContextProperty, 1200);
    // F1 on an open reports menu shows its help.
    for (const char* name :
         {"mnuReports", "mnuDocumentMoves", "mnuProjectMoves", "mnuPartnerMoves", "mnuSecurities"})
        Menu(QString::fromUtf8(name))->installEventFilter(this);

    // Kept for compatibility with older data folders, never offered.
    MenuItem(QStringLiteral("N57"))->setVisible(false);
    // Disabled as well as hidden, and UpdateCommands skips it, so nothing can re-enable it.
    MenuItem(QStringLiteral("N57"))->setEnabled(false);

    // The list of open windows is rebuilt each time the menu is about to appear, so it is never
    // out of date.
    connect(Menu(QStringLiteral("mnuWindows")), &QMenu::aboutToShow, this, &TFrmMain::FillWindowList);
}

void TFrmMain::BuildToolBar() {
    tlbMain = addToolBar(QStringLiteral("tlbMain"));
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    tlbMain->setIconSize(QSize(24, 24));
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tlbMain->toggleViewAction()->setVisible(false);
    // Along with the hidden toggle action, this stops the user from hiding the tool bar via a
    // right-click menu.
    setContextMenuPolicy(Qt::NoContextMenu);

    // Tool-bar actions also go into m_items so that UpdateCommands and ApplyRestrictions reach
    // them.
    auto makeAction = [this](const char* name, const QString& caption, int image) {
        auto* a = new QAction(ImgMain(image), caption, this);
        a->setObjectName(QString::fromUtf8(name));
        a->setToolTip(caption);
        m_items.insert(a->objectName(), a);
        return a;
    };
    actClose = makeAction("actClose", QStringLiteral("Εξοδος"), imgClose);
    actTransactions = makeAction("actTransactions", QStringLiteral("Παραστατικά"), imgDocuments);
    // A string command property names the menu command the button stands for; UpdateCommands
    // checks that name rather than the action's own.
    actTransactions->setProperty(CommandProperty, QStringLiteral("N12"));
    actPayments = makeAction("actPayments", QStringLiteral("Πληρωμές-Εισπράξεις"), imgPayments);
    actPayments->setProperty(CommandProperty, QStringLiteral("N13"));
    actCompany = makeAction("actCompany", QStringLiteral("Επιλογή Εταιρείας"), imgCompany);
    actCompany->setProperty(CommandProperty, QStringLiteral("N25"));
    // The caption is a single space, so the button shows just its icon next to a blank text; the
    // tool tip says what it is.
    actAttachment = makeAction("actAttachment", QStringLiteral(" "), imgAttachment);
    actAttachment->setToolTip(QStringLiteral("Συνημμένα αρχεία"));
    // Caches the image the button shows, so UpdateAttachmentAction changes the icon only when the
    // index really differs.
    m_attachmentImage = imgAttachment;
    actAttachment->setProperty("imageIndex", imgAttachment);

    connect(actClose, &QAction::triggered, this, &QWidget::close);
    connect(actTransactions, &QAction::triggered, this, [] { RunCommand(QStringLiteral("N12")); });
    connect(actPayments, &QAction::triggered, this, [] { RunCommand(QStringLiteral("N13")); });
    connect(actCompany, &QAction::triggered, this, [] { RunCommand(QStringLiteral("N25")); });
    connect(actAttachment, &QAction::triggered, this, &TFrmMain::actAttachmentExecute);

    tlbMain->addAction(actClose);
    tlbMain->addSeparator();
    tlbMain->addAction(actTransactions);
    tlbMain->addSeparator();
    tlbMain->addAction(actPayments);
    tlbMain->addSeparator();
    tlbMain->addAction(actCompany);
    tlbMain->addSeparator();
    tlbMain->addAction(actAttachment);
    tlbMain->addSeparator();

    CheckEuro = new QCheckBox(QStringLiteral("Ευρώ"), tlbMain);
    CheckEuro->setObjectName(QStringLiteral("CheckEuro"));
    CheckEuro->setToolTip(QStringLiteral("Νέες καταχωρήσεις με ποσά σε Ευρώ\n"
                                         "Εκτυπώσεις σε Ευρώ \n"
                                         "(μετατροπή  δραχμικών ποσών σε Ευρώ)"));
    CheckEuro->setContentsMargins(6, 0, 6, 0);
    QFont euroFont = CheckEuro->font();
    euroFont.setBold(true);
    CheckEuro->setFont(euroFont);
    // Fires only when the state changes; SetUpWorkingState also sets euro mode itself for the case
    // where it does not.
    connect(CheckEuro, &QCheckBox::toggled, this, &TFrmMain::CheckEuroClick);
    tlbMain->addWidget(CheckEuro);

    lblProgram = new QLabel(QStringLiteral("Varelo"), tlbMain);
    lblProgram->setObjectName(QStringLiteral("lblProgram"));
    QFont programFont = lblProgram->font();
    programFont.setBold(true);
    programFont.setItalic(true);
    programFont.setPointSize(programFont.pointSize() + 5);
    lblProgram->setFont(programFont);
    lblProgram->setStyleSheet(QStringLiteral("color: #1f3c78; padding-left: 24px; padding-right: 12px;"));
    // Holds the label's place on the bar, so that hiding it hides the text only.
    m_lblProgramAction = tlbMain->addWidget(lblProgram);
}

void TFrmMain::BuildStatusBar() {
    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setContentsMargins(4, 0, 4, 0);
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumWidth(280);
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setContentsMargins(4, 0, 4, 0);
    statusBar()->setSizeGripEnabled(true);
    // The status line takes all spare width; Panel2, holding the company, stays at the right edge
    // as a permanent widget.
    statusBar()->addWidget(StatusLine, 1);
    statusBar()->addPermanentWidget(Panel2);
}

void TFrmMain::ConnectBuiltInItems() {
    connect(MenuItem(QStringLiteral("N4")), &QAction::triggered, this, &QWidget::close);
    connect(MenuItem(QStringLiteral("Cascade1")), &QAction::triggered, MdiArea, &QMdiArea::cascadeSubWindows);
    connect(MenuItem(QStringLiteral("Tile1")), &QAction::triggered, MdiArea, &QMdiArea::tileSubWindows);
    connect(MenuItem(QStringLiteral("Arrange1")), &QAction::triggered, this, &TFrmMain::ArrangeIcons);
    connect(MenuItem(QStringLiteral("N30")), &QAction::triggered, this, &TFrmMain::RestoreAll);
    connect(MenuItem(QStringLiteral("N60")), &QAction::triggered, this, &TFrmMain::PrinterSetup);
    // Both "Περιεχόμενα" and F1 open help context 1000; F1 uses the window's property instead.
    connect(MenuItem(QStringLiteral("N39")), &QAction::triggered, this, [] { ShowHelp(1000); });
    connect(MenuItem(QStringLiteral("N41")), &QAction::triggered, this,
            [this] { ShowModalForm([](QWidget* owner) { return new TFrmAbout(owner); }, this); });
}

QAction* TFrmMain::MenuItem(const QString& name) const {
    // Null for a name that was never inserted; callers that may receive null check for it.
    return m_items.value(name);
}

QMenu* TFrmMain::Menu(const QString& name) const {
    return m_menus.value(name);
}

void TFrmMain::UpdateCommands() {
    for (QAction* a : std::as_const(m_items)) {
        // The attachment button has its own rules in UpdateAttachmentAction; Εξοδος is never
        // disabled; N57 has to stay off.
        if (a == actAttachment || a == actClose || a->objectName() == QLatin1String("N57")) continue;
        const QVariant command = a->property(CommandProperty);
        bool available = true;
        // Example: the button "Παραστατικά" carries "N12" and is enabled only while
        // HasCommand("N12") holds; a menu item with true checks its own name.
        if (command.typeId() == QMetaType::QString)
            available = HasCommand(command.toString()); // a tool-bar action for a menu command
        else if (command.toBool())
            available = HasCommand(a->objectName());
        // Menus and built-in items have no command property, so only the restricted flag governs
        // them.
        a->setEnabled(available && !Restricted(a));
    }
}

void TFrmMain::ApplyRestrictions(const TMainRestrictions& r) {
    // Each flag is cleared first, so calling this again, for example for another user, does not
    // keep the previous user's restrictions.
    for (QAction* a : std::as_const(m_items))
        a->setProperty(RestrictedProperty, false);
    // The null check covers a MenuItem lookup that finds nothing.
    auto restrict = [](QAction* a) {
        if (a) a->setProperty(RestrictedProperty, true);
    };
    // Tag 1 marks whole menus too: "Κινήσεις", "Μισθοδοσία" and "Εκτυπώσεις - Στατιστικά" are
    // disabled together with their items.
    if (r.tagOneItems)
        for (QAction* a : std::as_const(m_items))
            if (a->property(TagProperty).toInt() == 1) restrict(a);
    if (r.documentActions) {
        restrict(actTransactions);
        restrict(actPayments);
    }
    if (r.transactionsMenu) restrict(MenuItem(QStringLiteral("mnuTransactions")));
    if (r.payrollMenu) restrict(MenuItem(QStringLiteral("mnuPayroll")));
    if (r.reportsMenu) restrict(MenuItem(QStringLiteral("mnuReports")));
    // Hiding the tool-bar action rather than the label frees its place on the bar.
    m_lblProgramAction->setVisible(!r.hideProgramLabel);
    // Setting the flags alone changes nothing on screen; this turns them into enabled states.
    UpdateCommands();
}

void TFrmMain::ApplyUserRights() {
    const TSessionContext& session = *Global().Session;
    const int user = session.userId;
    // The lambda holds the user id by value; without a data module or open database it answers
    // false, so that right imposes nothing.
    ApplyRestrictions(MainRestrictions(session.supervisor, [user](int code) {
        return DmMain() && DmMain()->dbMain() && UserHoldsRight(DmMain()->dbMain(), user, code);
    }));
}

void TFrmMain::SetUpWorkingState(const QDate& today) {
    move(0, 0);
    // After 2001 the box is forced on; in earlier years it keeps whatever state it had.
    if (today.year() > 2001) CheckEuro->setChecked(true);
    // Set directly as well, because setChecked emits toggled only when the state actually changes.
    Global().Session->SetEuroMode(CheckEuro->isChecked());
    ClearScenarioSelections();
    ShowCompany();
    // Rights are applied last, once the session's company and euro mode are in place.
    ApplyUserRights();
}

void TFrmMain::SetStatusLine(const QString& text) {
    StatusLine->setText(text);
    // Long operations write here between steps without returning to the loop.
    StatusLine->repaint();
}

void TFrmMain::ShowCompany() {
    // Shown as " code:name" in the right-hand panel of the status bar.
    Panel2->setText(QStringLiteral(" %1:%2").arg(Global().Session->companyCode).arg(Global().Session->companyName));
}

void TFrmMain::CheckEuroClick(bool checked) {
    // The report line colour is reloaded whenever the euro box is toggled, provided a data module
    // exists.
    if (DmMain()) Global().Session->reportLineColour = DmMain()->LoadReportLineColour();
    Global().Session->SetEuroMode(checked);
}

IAttachmentOwner* TFrmMain::ActiveAttachmentOwner() const {
    QMdiSubWindow* sub = MdiArea->currentSubWindow();
    // Null when no child is active or its widget does not implement IAttachmentOwner.
    return sub ? dynamic_cast<IAttachmentOwner*>(sub->widget()) : nullptr;
}

void TFrmMain::UpdateAttachmentAction() {
    // Without an opener there is no way to show attachments, so the button stays disabled.
    IAttachmentOwner* owner = m_attachmentOpener ? ActiveAttachmentOwner() : nullptr;
    bool enabled = false;
    int image = m_attachmentImage;
    try {
        enabled = owner && owner->CanAttach();
        if (enabled) {
            const int registry = owner->GetRegistryIndex();
            const QVariant key = owner->GetMasterKey();
            // Since this runs whenever the loop goes idle, the files are counted again only when
            // the window, registry or record key changes or a recount was forced by m_countedImage
            // < 0. Example: moving the same window from key 5 to key 6 counts again; staying on
            // key 6 does not.
            if (owner != m_countedOwner || registry != m_countedRegistry || key != m_countedKey ||
                m_countedImage < 0) {
                m_countedImage = owner->GetImageIndex();
                m_countedOwner = owner;
                m_countedRegistry = registry;
                m_countedKey = key;
            }
            image = m_countedImage;
        }
    } catch (...) {
        // A child window between records: nothing to attach to now.
        enabled = false;
    }
    // Enabled state and icon are set only when they change, so the idle calls cause no repaint in
    // the usual case.
    if (actAttachment->isEnabled() != enabled) actAttachment->setEnabled(enabled);
    if (image != m_attachmentImage) {
        m_attachmentImage = image;
        actAttachment->setIcon(ImgMain(image));
        actAttachment->setProperty("imageIndex", image);
    }
}

void TFrmMain::SetAttachmentOpener(std::function<void(const TAttachmentRequest&)> open) {
    m_attachmentOpener = std::move(open);
    UpdateAttachmentAction();
}

void TFrmMain::actAttachmentExecute() {
    IAttachmentOwner* owner = ActiveAttachmentOwner();
    // Without an active owner or an opener there is nothing to open, and the click does nothing.
    if (!owner || !m_attachmentOpener) return;
    RunGuarded(
        [&] {
            TAttachmentRequest request;
            request.masterKey = owner->GetMasterKey();
            request.linkKey = owner->GetLinkKey();
            request.caption = owner->GetCaption();
            const int index = owner->GetRegistryIndex();
            // Indexes outside the registry leave fileName at its default instead of indexing past
            // the table's end.
            if (index >= 0 && index < RegistrySize)
                request.fileName = Global().Registry()[size_t(index)].fileName;
            m_attachmentOpener(request);
        },
        this);
    // Files may have been added or removed: count again.
    m_countedImage = -1;
    UpdateAttachmentAction();
}

QPrinter* TFrmMain::Printer() {
    // Created on first use and kept for the life of the window, so the choices made in "Ορισμός
    // Εκτυπωτή" carry over to the next call.
    if (!m_printer) m_printer = std::make_unique<QPrinter>();
    return m_printer.get();
}

void TFrmMain::PrinterSetup() {
    // Only the printer and its settings can be chosen here; file output, selection, page range and
    // current page are turned off.
    QPrintDialog dialog(Printer(), this);
    dialog.setWindowTitle(QStringLiteral("Ορισμός Εκτυπωτή"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.exec();
}

void TFrmMain::ArrangeIcons() {
    // Minimised child windows in rows along the bottom of the area.
    const QSize area = MdiArea->viewport()->size();
    // Rows start from the bottom edge of the viewport and grow upwards and rightwards.
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized() || sub->isHidden()) continue;
        const QSize s = sub->size();
        // A window that would cross the right edge starts a new row one window height higher; the
        // first window of a row is always placed, even if it is too wide.
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            y -= s.height();
        }
        // Only the very first window is moved up by its height from the bottom edge. Example: a
        // 800x600 area with 160x30 icons puts five at y=570 and x=0 to 640, and the sixth at
        // (0,540).
        if (x == 0 && y == area.height()) y -= s.height();
        sub->move(x, y);
        x += s.width();
    }
}

void TFrmMain::RestoreAll() {
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (sub->isMinimized()) sub->showNormal();
    // Other minimised top-level windows, such as dialogs, are restored as well; the main window
    // itself is not.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isMinimized()) w->showNormal();
}

void TFrmMain::FillWindowList() {
    QMenu* menu = Menu(QStringLiteral("mnuWindows"));
    for (QAction* a : std::as_const(m_windowListActions)) {
        menu->removeAction(a);
        // Deleted later rather than at once, since the menu is busy with its own actions while it
        // opens.
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> subs = MdiArea->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty()) return;
    // The separator goes into the same list, so the next call removes it with the entries.
    m_windowListActions.append(menu->addSeparator());
    int number = 0;
    for (QMdiSubWindow* sub : subs) {
        ++number;
        // The first nine are chosen by their number; an '&' of a title is shown as such.
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Example: the third window "Α&Β" shows as "&3 Α&&Β", with 3 as its access key and a
        // literal '&'; the tenth shows as "10 ..." with no access key.
        QAction* a = menu->addAction(QStringLiteral("%1%2 %3").arg(number <= 9 ? QStringLiteral("&") : QString()).arg(number).arg(title));
        a->setCheckable(true);
        a->setChecked(sub == MdiArea->currentSubWindow());
        QWidget* form = sub->widget();
        // A guarded pointer: if the form is destroyed before the item is chosen, ActivateForm
        // receives null.
        connect(a, &QAction::triggered, this, [form = QPointer<QWidget>(form)] { ActivateForm(form); });
        m_windowListActions.append(a);
    }
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Installed only on the reports menus, so F1 on any other open menu goes through the default
    // handling.
    if (qobject_cast<QMenu*>(watched) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::HelpContents)) {
        ShowHelp(1200);
        // The key is consumed, so the open menu does not handle F1 itself.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // Every child window is asked before any closes: one that refuses keeps
    // the program open with all its windows as they were.
    const QList<QMdiSubWindow*> subs = MdiArea->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        auto* form = qobject_cast<TEnhanceForm*>(sub->widget());
        if (form && !form->CloseQuery()) {
            event->ignore();
            return;
        }
    }
    // Even after every window agreed, a close can still fail; the program then stays open, but the
    // windows closed before it stay closed.
    for (QMdiSubWindow* sub : subs) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    // Runs only when every child window has closed, just before the main window accepts its close.
    if (DmMain()) RunGuarded([] { DmMain()->UpdateLegacyCounter(); }, this);
    event->accept();
}

} // namespace varelo
