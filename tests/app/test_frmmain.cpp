/*
 * Checks the main window and the helpers around it: menu and tool bar layout and captions, access
 * letters, items that wait for a command registered under their name, limits taken from user
 * rights, the euro or drachma working state, single-instance and modal child windows, closing with
 * pending edits, the attachment button, and the about and help helpers. initTestCase installs one
 * TGlobalData as the global and answers every question dialog from m_answer, so a slot sets
 * m_answer before it closes a window. cleanup unregisters every name in CommandItems after each
 * slot, which covers each name the slots register.
 */
#include "app/frmabout.h"
#include "app/frmhelp.h"
#include "app/frmmain.h"
#include "masters/scenarios.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhmemdataset.h"
#include "ui/attachmentowner.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/frmbasic.h"
#include "ui/images.h"
#include "ui/windowmodel.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QToolBar>
#include <QtTest>

using namespace varelo;

namespace {

// Component names of the items that open windows.
const QStringList CommandItems = {
    "N23", "N24", "miMachines", "miIkaWage", "N18", "N9",  "N14", "N20", "N56", "N31",    "N26",  "N33",
    "N22", "N32", "N88",        "N65",       "N29", "N62", "N12", "N66", "N13", "N15",    "N8",   "A1",
    "N59", "N61", "N19",        "N17",       "N67", "N68", "N69", "N71", "N72", "N76",    "N77",  "N48",
    "N89", "N54", "N90",        "N80",       "N84", "N44", "N91", "N49", "N92", "N45",    "N210", "N93",
    "N55", "N73", "N42",        "N6",        "N37", "N36", "N86", "N87", "N78", "Group1", "N79",  "N38",
    "N25", "N43", "N46",        "N53",       "N52", "N51", "N58", "N74", "N85"};

// A caption as shown, without the '&' that marks its access letter.
QString Plain(QString text) {
    // Every '&' is removed, so the text compares equal to the caption as the user reads it.
    return text.remove(QLatin1Char('&'));
}

// Registers a no-op command under every name in CommandItems, which enables those items wherever
// no limit applies.
void RegisterAll() {
    for (const QString& name : CommandItems)
        RegisterCommand(name, [] {});
}
void UnregisterAll() {
    for (const QString& name : CommandItems)
        UnregisterCommand(name);
}

// Child form that takes attachments, with fields the test flips: can for CanAttach, image and key
// for what it reports, and counted to see when the main window asks for the image again.
class TAttachForm : public TFrmBasic, public IAttachmentOwner {
public:
    bool can = true;
    int image = imgAttachmentFull;
    QString key = QStringLiteral("ΠΑΠ001");
    int counted = 0; // how often the files were counted
    QString GetCaption() override { return QStringLiteral("ΠΑΠ001 Παπαδόπουλος"); }
    // Registry index; attachmentAction expects the request's file name to come from entry 12.
    int GetRegistryIndex() override { return 12; }
    QVariant GetMasterKey() override { return key; }
    // The link key is always the master key here, so both request keys must match.
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override {
        ++counted;
        return image;
    }
    bool CanAttach() override { return can; }
};

} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT
    TGlobalData m_global;
    // Answer given to every question dialog while the slots run.
    bool m_answer = false;

private Q_SLOTS:
    void initTestCase() {
        // Test mode sends QStandardPaths locations to test folders rather than the user's own.
        QStandardPaths::setTestModeEnabled(true);
        SetGlobal(&m_global);
        // No data module exists, so the close tests run without a database.
        QVERIFY(!DmMain());
        // Questions are answered from m_answer with no dialog shown, letting a slot choose yes or
        // no in advance.
        DialogHooks().question = [this](QWidget*, const QString&) { return m_answer; };
    }
    void cleanupTestCase() {
        // Hooks and global are reset so nothing points at this object after the tests.
        DialogHooks() = {};
        SetGlobal(nullptr);
    }
    // Runs after each slot, so commands registered in one test never enable items in the next.
    void cleanup() { UnregisterAll(); }

    void captionAndMenus() {
        TFrmMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Οικονομική Παρακολούθηση Εργων"));
        // FrmMain() returns the main window once it is constructed.
        QCOMPARE(FrmMain(), &w);
        QStringList top;
        for (QAction* a : w.menuBar()->actions())
            top << Plain(a->text());
        QCOMPARE(top, (QStringList{"Αρχεία", "Κινήσεις", "Μισθοδοσία", "Εκτυπώσεις - Στατιστικά",
                                   "Λειτουργίες", "Βοήθεια"}));
        // Sub-menus hang where they belong; two begin with a Latin capital.
        QCOMPARE(Plain(w.Menu("mnuPartnerMoves")->title()), QStringLiteral("Kινήσεις Εταίρων"));
        // The title begins with a Latin K, not the Greek Kappa that looks the same; checking at(0)
        // pins that.
        QCOMPARE(Plain(w.Menu("mnuPartnerMoves")->title()).at(0), QLatin1Char('K'));
        QCOMPARE(Plain(w.Menu("mnuSecurities")->title()), QStringLiteral("Aξιογράφων"));
        QCOMPARE(Plain(w.Menu("mnuSecurities")->title()).at(0), QLatin1Char('A'));
        QVERIFY(w.Menu("mnuReports")->actions().contains(w.Menu("mnuDocumentMoves")->menuAction()));
        QVERIFY(w.Menu("mnuReports")->actions().contains(w.Menu("mnuProjectMoves")->menuAction()));
        QVERIFY(w.Menu("mnuFiles")->actions().contains(w.Menu("mnuCards")->menuAction()));
        QVERIFY(w.Menu("mnuFunctions")->actions().contains(w.Menu("mnuScenarios")->menuAction()));
        QVERIFY(w.Menu("mnuFunctions")->actions().contains(w.Menu("mnuWindows")->menuAction()));
        // The reports menu carries help context 1200, one of the pages helpPagesShipped expects to
        // exist.
        QCOMPARE(w.Menu("mnuReports")->property("helpContext").toInt(), 1200);
    }

    // Each row names the menu that must hold the item directly, its caption without the access
    // letter, and its tag.
    void itemCaptions_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tag");
        auto row = [](const char* menu, const char* name, const char* caption, int tag) {
            QTest::newRow(name) << QString(menu) << QString(name) << QString::fromUtf8(caption) << tag;
        };
        // Tag 1 marks items a limited user loses: every tag 1 item in this table is in the tagOne
        // list of restrictionsByRight_data.
        row("mnuCards", "N23", "Κατηγορίες", 1);
        row("mnuCards", "N24", "Πρόσωπα - Εργαζόμενοι", 0);
        row("mnuCards", "miMachines", "Μηχανήματα", 1);
        row("mnuCards", "miIkaWage", "Πίνακας αποδοχών ΙΚΑ", 1);
        row("mnuCards", "N18", "Συνεργεία - Φατούρα", 1);
        row("mnuFiles", "N9", "Εργα", 1);
        row("mnuFiles", "N26", "Κωδικοί Φ.Π.Α.", 1);
        row("mnuFiles", "N33", "ΣυνΕταίροι", 1);
        row("mnuFiles", "N88", "Ενωση Ελληνικών Τραπεζών", 0);
        row("mnuFiles", "N29", "Ελάχιστο Κόστος Κατασκευής", 1);
        row("mnuFiles", "N4", "Εξοδος", 0);
        row("mnuTransactions", "N15", "Tαμείο", 0);
        row("mnuTransactions", "N8", "Επιταγές-Αξιόγραφα-Καταθέσεις", 1);
        row("mnuTransactions", "N17", "Αναλυτικές Περιοδικές Δηλώσεις / Καταστάσεις Α.Π.Δ.", 0);
        row("mnuPayroll", "N77", "Κατάσταση μισθοδοσίας Συνεργείων - Φατούρας", 0);
        row("mnuDocumentMoves", "N44", "Ανά Πρόσωπο (Με άμεσο Υπόλοιπο)", 0);
        row("mnuDocumentMoves", "N91", "Ανά Πρόσωπο - Παρακράτηση", 0);
        // The caption holds two spaces, and the comparison is exact.
        row("mnuProjectMoves", "N210", "Με 2 στήλες Φ.Π.Α. (+ και  -)", 0);
        row("mnuReports", "N42", "Κινήσεις Κ. Κόστους", 0);
        row("mnuPartnerMoves", "N37", "Αξιόγραφα", 0);
        row("mnuSecurities", "N87", "Με σειρά Τράπεζας", 0);
        row("mnuReports", "Group1", "Κινήσεις Υλικών", 0);
        row("mnuWindows", "N30", "Επαναφορά Ολων", 0);
        row("mnuFunctions", "N43", "Συντήρηση Αρχείων", 1);
        row("mnuFunctions", "N60", "Ορισμός Εκτυπωτή", 0);
        row("mnuScenarios", "N58", "Είδη Κινήσεως", 0);
        row("mnuHelp", "N39", "Περιεχόμενα", 0);
        row("mnuHelp", "N41", "Πληροφορίες", 0);
    }
    void itemCaptions() {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, tag);
        TFrmMain w;
        QAction* item = w.MenuItem(name);
        QVERIFY(item);
        QCOMPARE(Plain(item->text()), caption);
        QCOMPARE(item->property("tag").toInt(), tag);
        QVERIFY(w.Menu(menu)->actions().contains(item));
    }

    // Every top-level menu and every item has one access letter, and no two
    // items of a menu share theirs (letters compared without case or accent).
    void accessLettersUniquePerMenu() {
        TFrmMain w;
        // The menu bar is checked like any menu, so top-level captions need distinct letters too.
        QList<QPair<QString, QList<QAction*>>> menus{{QStringLiteral("menu bar"), w.menuBar()->actions()}};
        for (QMenu* menu : w.findChildren<QMenu*>())
            menus.append({menu->objectName(), menu->actions()});
        int items = 0;
        for (const auto& [name, actions] : menus) {
            QSet<QChar> letters;
            for (QAction* a : actions) {
                // Separators have no caption and are skipped.
                if (a->isSeparator()) continue;
                const QString text = a->text();
                const int at = text.indexOf(QLatin1Char('&'));
                // The caption must hold one '&' with a character after it.
                QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(name + QStringLiteral(": ") + text));
                QVERIFY2(text.indexOf(QLatin1Char('&'), at + 1) < 0, qPrintable(text));
                const QChar c = text.at(at + 1);
                // An accented letter decomposes into its base letter and the accent, so 'Ά' counts
                // as 'Α'; upper-casing then joins the two cases.
                const QString parts = c.decomposition();
                const QChar letter = (parts.isEmpty() ? c : parts.at(0)).toUpper();
                QVERIFY2(!letters.contains(letter), qPrintable(name + QStringLiteral(": ") + text));
                letters.insert(letter);
                // Qt must derive Alt plus the upper-cased letter as written, accent kept.
                QCOMPARE(QKeySequence::mnemonic(text), QKeySequence(QKeyCombination(Qt::ALT, Qt::Key(c.toUpper().unicode()))));
                ++items;
            }
        }
        // A lower bound, so the loop cannot pass by finding almost no items.
        QVERIFY(items >= 90);
    }

    void everyCommandItemExistsAndWaitsForItsWindow() {
        TFrmMain w;
        for (const QString& name : CommandItems) {
            QVERIFY2(w.MenuItem(name), qPrintable(name));
            // Every item that opens a window stays disabled until a command is registered under
            // its name.
            QVERIFY2(!w.MenuItem(name)->isEnabled(), qPrintable(name));
        }
        QVERIFY(!w.actTransactions->isEnabled());
        QVERIFY(!w.actCompany->isEnabled());
        // Built-in items work from the start.
        for (const char* name : {"N4", "Cascade1", "Tile1", "Arrange1", "N30", "N60", "N39", "N41"})
            QVERIFY2(w.MenuItem(name)->isEnabled(), name);
        // N57 is both hidden and disabled.
        QVERIFY(!w.MenuItem("N57")->isVisible());
        QVERIFY(!w.MenuItem("N57")->isEnabled());

        int opened = 0;
        RegisterCommand("N24", [&opened] { ++opened; });
        // Registering N12 enables actTransactions while actPayments stays disabled, so the two
        // tool actions depend on different items.
        RegisterCommand("N12", [] {});
        QVERIFY(w.MenuItem("N24")->isEnabled());
        QVERIFY(w.actTransactions->isEnabled());
        QVERIFY(!w.actPayments->isEnabled());
        // Triggering the item runs the registered function once.
        w.MenuItem("N24")->trigger();
        QCOMPARE(opened, 1);
        UnregisterCommand("N24");
        // Unregistering the name disables the item again.
        QVERIFY(!w.MenuItem("N24")->isEnabled());
    }

    void toolBarInOrder() {
        TFrmMain w;
        const QList<QAction*> actions = w.tlbMain->actions();
        // Five actions at the even positions 0 to 8, separators at the odd positions 1 to 9, then
        // the check box and the label at 10 and 11.
        QCOMPARE(actions.size(), 12);
        QCOMPARE(actions[0], w.actClose);
        QCOMPARE(actions[2], w.actTransactions);
        QCOMPARE(actions[4], w.actPayments);
        QCOMPARE(actions[6], w.actCompany);
        QCOMPARE(actions[8], w.actAttachment);
        for (int i : {1, 3, 5, 7, 9})
            QVERIFY(actions[i]->isSeparator());
        QCOMPARE(w.tlbMain->widgetForAction(actions[10]), w.CheckEuro);
        QCOMPARE(w.tlbMain->widgetForAction(actions[11]), w.lblProgram);

        QCOMPARE(w.actClose->text(), QStringLiteral("Εξοδος"));
        QCOMPARE(w.actTransactions->text(), QStringLiteral("Παραστατικά"));
        QCOMPARE(w.actPayments->text(), QStringLiteral("Πληρωμές-Εισπράξεις"));
        QCOMPARE(w.actCompany->text(), QStringLiteral("Επιλογή Εταιρείας"));
        // The attachment action shows a single space, and its tooltip carries the name.
        QCOMPARE(w.actAttachment->text(), QStringLiteral(" "));
        QCOMPARE(w.actAttachment->toolTip(), QStringLiteral("Συνημμένα αρχεία"));
        QCOMPARE(w.CheckEuro->text(), QStringLiteral("Ευρώ"));
        QCOMPARE(w.CheckEuro->toolTip(),
                 QStringLiteral("Νέες καταχωρήσεις με ποσά σε Ευρώ\nΕκτυπώσεις σε Ευρώ \n"
                                "(μετατροπή  δραχμικών ποσών σε Ευρώ)"));
        QCOMPARE(w.lblProgram->text(), QStringLiteral("Varelo"));
        QVERIFY(w.lblProgram->font().bold() && w.lblProgram->font().italic());
    }

    void restrictionsByRight_data() {
        QTest::addColumn<bool>("supervisor");
        // held lists the codes for which the rights callback answers true.
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<bool>("labelShown");
        const QStringList tagOne = {"N23",
                                    "miMachines",
                                    "miIkaWage",
                                    "N18",
                                    "N9",
                                    "N14",
                                    "N20",
                                    "N56",
                                    "N31",
                                    "N26",
                                    "N33",
                                    "N22",
                                    "N32",
                                    "N65",
                                    "N29",
                                    "N62",
                                    "N8",
                                    "N43",
                                    "mnuTransactions",
                                    "mnuPayroll",
                                    "mnuReports",
                                    "actTransactions",
                                    "actPayments"};
        // With no code held nothing is disabled and the label stays visible.
        QTest::newRow("no rights") << false << QList<int>{} << QStringList{} << true;
        QTest::newRow("limited user") << false << QList<int>{1} << tagOne << false;
        // Code 1 gives the same set as code 1 alone, which already holds everything codes 2 and 3
        // remove.
        QTest::newRow("limited wins over 2") << false << QList<int>{1, 2, 3} << tagOne << false;
        // Code 2 removes the transactions menu and both tool actions that depend on it.
        QTest::newRow("no transactions")
            << false << QList<int>{2} << QStringList{"mnuTransactions", "actTransactions", "actPayments"}
            << true;
        QTest::newRow("no payroll") << false << QList<int>{3} << QStringList{"mnuPayroll"} << true;
        QTest::newRow("no reports") << false << QList<int>{4} << QStringList{"mnuReports"} << true;
        QTest::newRow("2, 3 and 4") << false << QList<int>{2, 3, 4}
                                    << QStringList{"mnuTransactions", "mnuPayroll", "mnuReports",
                                                   "actTransactions", "actPayments"}
                                    << true;
        // A supervisor is never limited, even with every code held.
        QTest::newRow("supervisor") << true << QList<int>{1, 2, 3, 4} << QStringList{} << true;
    }
    void restrictionsByRight() {
        QFETCH(bool, supervisor);
        QFETCH(QList<int>, held);
        QFETCH(QStringList, disabled);
        QFETCH(bool, labelShown);
        RegisterAll();
        TFrmMain w;
        w.resize(1400, 700); // room for the whole tool bar
        // Shown so that the label's visibility reflects the real tool bar layout.
        w.show();
        QStringList asked;
        // Every code asked is recorded; the callback answers whether the code is held.
        w.ApplyRestrictions(MainRestrictions(supervisor, [&](int code) {
            asked << QString::number(code);
            return held.contains(code);
        }));
        // For a supervisor the callback is never asked.
        if (supervisor) QVERIFY(asked.isEmpty());

        QStringList all = CommandItems;
        all << "mnuTransactions"
            << "mnuPayroll"
            << "mnuReports"
            << "mnuFiles"
            << "mnuCards"
            << "actTransactions"
            << "actPayments"
            << "actCompany"
            << "actClose"
            << "N4"
            << "N39";
        for (const QString& name : all) {
            QAction* a = w.MenuItem(name);
            QVERIFY2(a, qPrintable(name));
            // Every name not listed must stay enabled, since RegisterAll registered all commands
            // first.
            QCOMPARE(a->isEnabled(), !disabled.contains(name));
        }
        QCoreApplication::processEvents(); // the tool bar lays itself out again
        // The label is hidden exactly where code 1 is held.
        QCOMPARE(w.lblProgram->isVisible(), labelShown);
        // Items the limited user keeps.
        for (const char* name : {"N24", "N46", "N38", "N25"})
            QVERIFY2(w.MenuItem(name)->isEnabled(), name);
    }

    void rightsSurviveLaterRegistration() {
        TFrmMain w;
        // Limits are applied before any command is registered.
        w.ApplyRestrictions(MainRestrictions(false, [](int code) { return code == 1; }));
        RegisterCommand("N23", [] {});
        RegisterCommand("N24", [] {});
        RegisterCommand("N12", [] {});
        // A later registration still obeys the limits: N23 and actTransactions stay disabled while
        // N24 is enabled.
        QVERIFY(!w.MenuItem("N23")->isEnabled());
        QVERIFY(w.MenuItem("N24")->isEnabled());
        QVERIFY(!w.actTransactions->isEnabled());
    }

    void workingState() {
        // Session fields are set before the window is built.
        m_global.Session->companyCode = 7;
        m_global.Session->companyName = QStringLiteral("ΤΕΧΝΙΚΗ Α.Ε.");
        m_global.Session->supervisor = true;
        TFrmMain w;
        // A pending person selection that SetUpWorkingState must clear.
        ScenarioSelection(TScenarioKind::Persons) << QStringLiteral("ΠΑΠ001");
        // A date on or after 1 January 2002 turns euro mode on, with format "0.00," and two
        // decimals.
        w.SetUpWorkingState(QDate(2002, 1, 1));
        QVERIFY(w.CheckEuro->isChecked());
        QVERIFY(m_global.Session->euroMode);
        QCOMPARE(m_global.Session->amountFormat, QStringLiteral("0.00,"));
        QCOMPARE(m_global.Session->amountDecimals, 2);
        QVERIFY(ScenarioSelection(TScenarioKind::Persons).isEmpty());
        // The panel shows a space, the company code, a colon and the company name.
        QCOMPARE(w.Panel2->text(), QStringLiteral(" 7:ΤΕΧΝΙΚΗ Α.Ε."));

        // Unchecking switches to the drachma format "#.##," with no decimals; checking again
        // restores the euro settings.
        w.CheckEuro->click();
        QVERIFY(!m_global.Session->euroMode);
        QCOMPARE(m_global.Session->amountFormat, QStringLiteral("#.##,"));
        QCOMPARE(m_global.Session->amountDecimals, 0);
        w.CheckEuro->click();
        QCOMPARE(m_global.Session->amountFormat, QStringLiteral("0.00,"));
        QCOMPARE(m_global.Session->amountDecimals, 2);

        w.SetStatusLine(QStringLiteral("Διαγραφή κινήσεων..."));
        QCOMPARE(w.StatusLine->text(), QStringLiteral("Διαγραφή κινήσεων..."));
    }

    void drachmaBefore2002() {
        // The session starts in euro mode so the test can see the date turn it off.
        m_global.Session->SetEuroMode(true);
        m_global.Session->supervisor = true;
        TFrmMain w;
        // One day before 2002 gives drachma mode with the check box clear.
        w.SetUpWorkingState(QDate(2001, 12, 31));
        QVERIFY(!w.CheckEuro->isChecked());
        QVERIFY(!m_global.Session->euroMode);
        QCOMPARE(m_global.Session->amountFormat, QStringLiteral("#.##,"));
        QCOMPARE(m_global.Session->amountDecimals, 0);
    }

    void singleInstanceChild() {
        TFrmMain w;
        w.show();
        QPointer<TFrmBasic> frm;
        int created = 0;
        auto open = [&] {
            // OpenChildForm reuses the window while frm points at it and otherwise calls the
            // factory, whose calls created counts.
            frm = static_cast<TFrmBasic*>(OpenChildForm(frm, [&](QWidget* owner) {
                ++created;
                auto* f = new TFrmBasic(owner);
                f->setWindowTitle(QStringLiteral("Καρτέλλες Πρόσωπα"));
                return f;
            }));
        };
        open();
        open();
        QCOMPARE(created, 1);
        QCOMPARE(w.MdiArea->subWindowList().size(), 1);
        QMdiSubWindow* sub = w.MdiArea->subWindowList().first();
        QCOMPARE(sub->widget(), frm.data());

        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        // Opening again restores the minimized window and makes it current instead of creating
        // another.
        open();
        QCOMPARE(created, 1);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(w.MdiArea->currentSubWindow(), sub);

        // Closing frees the window and empties the reference.
        frm->actClose->trigger();
        // Deletion is deferred; delivering the DeferredDelete events lets the QPointer see the
        // window gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frm.isNull());
        QVERIFY(w.MdiArea->subWindowList().isEmpty());
        open();
        QCOMPARE(created, 2);
        QCOMPARE(w.MdiArea->subWindowList().size(), 1);
    }

    void modalFormRunsAndGoes() {
        QPointer<TFrmBasic> form;
        // ShowModalForm builds the form, runs it until a modal result is set and returns that
        // result.
        const int result = ShowModalForm([&](QWidget* owner) {
            form = new TFrmBasic(owner);
            // The zero timer fires inside the modal loop and ends it with 1; the form is gone once
            // ShowModalForm returns.
            QTimer::singleShot(0, form, [f = form] { f->SetModalResult(1); });
            return form.data();
        });
        QCOMPARE(result, 1);
        QVERIFY(form.isNull());
    }

    void closeAsksChildrenFirst() {
        auto* w = new TFrmMain;
        w->show();
        QPointer<TFrmBasic> frm;
        frm =
            static_cast<TFrmBasic*>(OpenChildForm(frm, [](QWidget* owner) { return new TFrmBasic(owner); }));
        // A dataset given the child as its second argument, with an appended row and a field set,
        // leaves the child with a pending edit.
        auto* data = new TEnhClientDataset(nullptr, frm);
        data->AddFieldDef(QStringLiteral("Name"), TFieldType::String, 20);
        data->CreateDataSet();
        data->Append();
        data->FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("x"));

        m_answer = false;
        // With the answer no the close is refused and the main window and child stay.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(frm);
        m_answer = true;
        QVERIFY(w->close()); // no database: the counter update is skipped
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frm.isNull());
        delete w;
        // Deleting the main window clears both FrmMain() and MdiHost().
        QVERIFY(!FrmMain());
        QVERIFY(!MdiHost());
    }

    // A clean window before one with a pending edit: "Όχι" keeps both open.
    void refusedExitClosesNoWindow() {
        auto* w = new TFrmMain;
        w->show();
        QPointer<TFrmBasic> clean, pending;
        // The clean window opens first, so a close that went window by window would reach it
        // before the pending one.
        clean = static_cast<TFrmBasic*>(OpenChildForm(clean, [](QWidget* owner) { return new TFrmBasic(owner); }));
        pending =
            static_cast<TFrmBasic*>(OpenChildForm(pending, [](QWidget* owner) { return new TFrmBasic(owner); }));
        QCOMPARE(w->MdiArea->subWindowList().size(), 2);
        auto* data = new TEnhClientDataset(nullptr, pending);
        data->AddFieldDef(QStringLiteral("Name"), TFieldType::String, 20);
        data->CreateDataSet();
        data->Append();
        data->FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("x"));

        m_answer = false;
        QVERIFY(!w->close());
        // Delivered deferred deletes would remove any window already scheduled for deletion before
        // the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(clean && pending);
        QCOMPARE(w->MdiArea->subWindowList().size(), 2);
        for (QMdiSubWindow* sub : w->MdiArea->subWindowList())
            QVERIFY(sub->isVisible());
        m_answer = true;
        QVERIFY(w->close());
        delete w;
    }

    void attachmentAction() {
        TFrmMain w;
        w.show();
        QList<TAttachmentRequest> requests;
        QPointer<TAttachForm> frm;
        frm = static_cast<TAttachForm*>(OpenChildForm(frm, [](QWidget*) { return new TAttachForm; }));
        w.UpdateAttachmentAction();
        QVERIFY(!w.actAttachment->isEnabled()); // no attachment window yet

        // Setting an opener enables the button for a form that can attach.
        w.SetAttachmentOpener([&requests](const TAttachmentRequest& r) { requests << r; });
        QVERIFY(w.actAttachment->isEnabled());
        // 35 is shown while the form reports imgAttachmentFull, and 34 below after it reports
        // imgAttachment.
        QCOMPARE(w.actAttachment->property("imageIndex").toInt(), 35);
        // Idle moments on the same record count nothing again.
        const int counted = frm->counted;
        for (int i = 0; i < 5; ++i)
            w.UpdateAttachmentAction();
        // GetImageIndex is not called again while the key is unchanged.
        QCOMPARE(frm->counted, counted);
        // Another record is counted.
        frm->image = imgAttachment;
        frm->key = QStringLiteral("ΠΑΠ002");
        w.UpdateAttachmentAction();
        QCOMPARE(w.actAttachment->property("imageIndex").toInt(), 34);
        // Back to the first record, so the trigger below works on it.
        frm->key = QStringLiteral("ΠΑΠ001");
        w.UpdateAttachmentAction();

        // After the attachments window the record is counted again.
        frm->image = imgAttachmentFull;
        // Triggering sends one request and asks for the image again, so the image set just before
        // shows as 35.
        w.actAttachment->trigger();
        QCOMPARE(w.actAttachment->property("imageIndex").toInt(), 35);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].caption, QStringLiteral("ΠΑΠ001 Παπαδόπουλος"));
        // The file name comes from the registry entry whose index GetRegistryIndex returns.
        QCOMPARE(requests[0].fileName, m_global.Registry()[12].fileName);
        QCOMPARE(requests[0].masterKey.toString(), QStringLiteral("ΠΑΠ001"));
        QCOMPARE(requests[0].linkKey.toString(), QStringLiteral("ΠΑΠ001"));

        frm->can = false;
        // A form that refuses attachments disables the button.
        w.UpdateAttachmentAction();
        QVERIFY(!w.actAttachment->isEnabled());

        // A child window that takes no attachments.
        frm->can = true;
        QPointer<TFrmBasic> plain;
        plain = static_cast<TFrmBasic*>(OpenChildForm(plain, [](QWidget* o) { return new TFrmBasic(o); }));
        w.UpdateAttachmentAction();
        // With a form that takes no attachments active the button is disabled; activating the
        // attaching form enables it again.
        QVERIFY(!w.actAttachment->isEnabled());
        ActivateForm(frm);
        w.UpdateAttachmentAction();
        QVERIFY(w.actAttachment->isEnabled());
    }

    void aboutMemoryFormat() {
        const TMemoryInfo info = ParseMemInfo(QStringLiteral("MemTotal:       16314652 kB\n"
                                                             "MemFree:          512000 kB\n"
                                                             "MemAvailable:    9876543 kB\n"));
        QCOMPARE(info.totalKb, 16314652);
        // freeKb takes MemAvailable when present (9876543, not MemFree 512000) and otherwise falls
        // back to MemFree (250).
        QCOMPARE(info.freeKb, 9876543);
        QCOMPARE(ParseMemInfo(QStringLiteral("MemTotal: 1000 kB\nMemFree: 250 kB\n")).freeKb, 250);
        // Dots group the thousands: 16314652 gives "16.314.652 KB", while 999 needs no dot.
        QCOMPARE(FormatKilobytes(16314652), QStringLiteral("16.314.652 KB"));
        QCOMPARE(FormatKilobytes(999), QStringLiteral("999 KB"));

        TFrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Περί Varelo32"));
        QCOMPARE(about.findChild<QLabel*>("Version")->text(), QStringLiteral("3.21.00/27-7-2021"));
        QVERIFY(about.findChild<QLabel*>("PhysMem")->text().endsWith(QStringLiteral(" KB")));
    }

    void helpPagesShipped() {
        // Each context maps to the resource ":/help/<context>.html", which must exist and contain
        // an h1 heading.
        for (int context : {1000, 1040, 1200, 3200}) {
            const QString page = HelpPage(context);
            QCOMPARE(page, QStringLiteral(":/help/%1.html").arg(context));
            QFile file(page);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("<h1>")));
        }
        // An unknown context falls back to page 1000.
        QCOMPARE(HelpPage(4711), QStringLiteral(":/help/1000.html"));
    }
};

// QTEST_MAIN supplies main and the application object that the window tests need before any widget
// is built.
QTEST_MAIN(TestFrmMain)
#include "test_frmmain.moc"
