/*
 * Drives the bank windows through their widgets against a test database: TFrmBanks for banks and
 * their accounts, and TFrmGRBanks for the directory of bank branches. In init, DialogHooks are
 * replaced so every message is recorded in m_messages and every question is answered yes, which
 * lets the tests compare exact texts. Because the hooks capture locals and `this`, cleanup resets
 * them, together with the preview hook and file chooser, so one test's lambdas never outlive it.
 * DirectoryFile is the shared sample directory that both the bank form and the directory window
 * load.
 */
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/bankdirectory.h"
#include "masters/banks.h"
#include "masters/ui/frmbanks.h"
#include "masters/ui/frmgrbanks.h"
#include "reportengine/report.h"
#include "reportengine/ui/frmpreview.h"
#include "support/testdatabase.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace varelo;

namespace {

// The header row and the line starting with ";" are not imported, so the five lines yield three
// branch rows: two of one bank and one of another, one with a quoted address containing doubled
// quotes.
const QString DirectoryFile = QStringLiteral(
    "Τράπεζα;HEBIC;Κατάστημα;Περιοχή;Διεύθυνση;Τηλέφωνο;Fax\n"
    "; σχόλιο\n"
    "ALPHA BANK;0140101;ΚΕΝΤΡΙΚΟ;ΑΘΗΝΑ;ΣΤΑΔΙΟΥ 40;2103260000;\n"
    "ALPHA BANK;0140102;ΟΜΟΝΟΙΑ;ΑΘΗΝΑ;\"ΠΛ. \"\"ΟΜΟΝΟΙΑΣ\"\" 5\";;\n"
    "ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ Α.Ε.;0171234;ΠΑΤΡΑ;ΑΧΑΪΑ;ΜΑΙΖΩΝΟΣ 1;;\n");

} // namespace

class TestFrmBanks : public QObject {
    Q_OBJECT
    QStringList m_messages;

private Q_SLOTS:
    // Test mode points QStandardPaths at separate test locations, so anything the windows store
    // there does not touch the user's real files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        // Answering every question yes means any refused delete comes from the form's own checks,
        // not from the user declining.
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        PreviewHook() = {};
        // The chooser is reset to return an empty path, the same result as a cancelled file
        // dialog.
        TFrmGRBanks::FileChooser() = [](QWidget*) { return QString(); };
    }

    // A bank entered on the card, its branch picked from the directory, an
    // account added below; the bank with an account is not deleted.
    void banksWindow()
    {
        TTestDatabase t;
        // The directory is filled before the form opens, so the branch grid later shows its three
        // rows.
        TBankDirectory(t.db()).ImportText(DirectoryFile);
        TFrmBanks w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Τράπεζες"));
        QCOMPARE(w.pgcMain->tabText(0), QStringLiteral("Κατάλογος"));
        QCOMPARE(w.pgcMain->tabText(1), QStringLiteral("Λεπτομέρειες"));

        // Insert switches to the details sheet and makes the code editable, which is otherwise
        // read-only.
        w.navigator->actInsert->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QVERIFY(!w.edCode->ReadOnly());
        QCOMPARE(w.cbDescr->count(), 27);
        QVERIFY(!w.edDirBranch->isVisible());
        // No code: refused with the field's label.
        w.cbDescr->setCurrentIndex(3);
        Q_EMIT w.cbDescr->activated(3);
        // With no code the post is refused with the field's label, and the record stays in editing
        // until the code is set through the field and the post repeated.
        w.navigator->actPost->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή")});
        QVERIFY(w.Banks()->IsEditing());
        w.Banks()->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΑΛΦ"));
        w.navigator->actPost->trigger();
        QCOMPARE(w.Banks()->State(), TDataSetState::Browse);
        QCOMPARE(TBanks(t.db()).List().first().descr, QStringLiteral("ALPHA BANK"));

        // "..." shows the directory; a double click takes the branch.
        w.btnBranch->click();
        QVERIFY(w.grdDirectory->isVisible());
        QCOMPARE(w.Directory()->RecordCount(), 3);
        // Locate puts the cursor on 0140102, which is row 1 of the grid, so the double click there
        // picks that branch. The pick hides the grid, posts the bank with the branch's HEBIC, and
        // shows the branch and bank names.
        w.Directory()->Locate(QStringLiteral("Bank_HEBIC"), {QStringLiteral("0140102")});
        QTest::mouseDClick(w.grdDirectory->viewport(), Qt::LeftButton, {},
                           w.grdDirectory->visualRect(w.grdDirectory->model()->index(1, 0)).center());
        QVERIFY(!w.grdDirectory->isVisible());
        QCOMPARE(w.Banks()->State(), TDataSetState::Browse);
        QCOMPARE(TBanks(t.db()).List().first().hebic, QStringLiteral("0140102"));
        QVERIFY(w.edDirBranch->isVisible());
        QCOMPARE(w.edDirBranch->text(), QStringLiteral("ΟΜΟΝΟΙΑ"));
        QCOMPARE(w.edDirBank->text(), QStringLiteral("ALPHA BANK"));

        // The navigator follows the accounts grid when it has the focus.
        w.grdAccounts->setFocus();
        QTRY_COMPARE(w.navigator->DataSource(), w.AccountSource());
        w.navigator->actInsert->trigger();
        QCOMPARE(w.Accounts()->State(), TDataSetState::Insert);
        w.Accounts()->FieldByName(QStringLiteral("Cd"))->SetValue(QStringLiteral("01"));
        w.Accounts()->FieldByName(QStringLiteral("Account"))->SetValue(QStringLiteral("1010101"));
        w.Accounts()->FieldByName(QStringLiteral("IBAN"))->SetValue(QStringLiteral("GR1601401010000001010101"));
        w.navigator->actPost->trigger();
        // Only the earlier refusal is in m_messages, so posting the account raised no message of
        // its own.
        QVERIFY2(m_messages.size() == 1, qPrintable(m_messages.join('|')));
        QVERIFY(TBanks(t.db()).AccountExists(QStringLiteral("ΑΛΦ"), QStringLiteral("01")));
        // A second account with the same Cd 01 is refused as a duplicate, and Cancel leaves one
        // account.
        w.navigator->actInsert->trigger();
        w.Accounts()->FieldByName(QStringLiteral("Cd"))->SetValue(QStringLiteral("01"));
        w.navigator->actPost->trigger();
        QCOMPARE(m_messages.last(), QStringLiteral("Ο Κωδικός Υπάρχει ήδη"));
        w.navigator->actCancel->trigger();
        QCOMPARE(w.Accounts()->RecordCount(), 1);

        // When VARELO_SHOTS names a directory, a screenshot of the window is saved there.
        const QString shots = qEnvironmentVariable("VARELO_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/banks.png"));

        // Back on the banks: the bank with an account stays.
        w.grdList->setFocus();
        QTRY_COMPARE(w.navigator->DataSource(), w.Source());
        // With focus back on the bank list, delete is refused because the bank has an account.
        w.navigator->actDelete->trigger();
        QCOMPARE(m_messages.last(), QStringLiteral("Αδύνατος η διαγραφή γιατί έχουν οριστεί λογαριασμοί"));
        QCOMPARE(w.Banks()->RecordCount(), 1);

        // printed starts at -1, so the check fails if the preview hook is never called. The hook
        // records how many rows the report's data holds, here the single bank.
        int printed = -1;
        PreviewHook() = [&](TReport& report, QWidget*) { printed = report.Data().RowCount(); };
        w.actPrint->trigger();
        QCOMPARE(printed, 1);
    }

    // Delete works on what the navigator shows and says so: the bank once a
    // sheet of the banks is brought into view, the account from its grid.
    void deleteNamesWhatItDeletes()
    {
        TTestDatabase t;
        TFrmBanks w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList asked;
        // This local hook replaces the one from init so the text of every question can be checked.
        DialogHooks().question = [&](QWidget*, const QString& text) {
            asked << text;
            return true;
        };
        // The bank and its two accounts are entered through the datasets directly, and each
        // account is appended under the bank currently posted.
        w.Banks()->Append();
        w.Banks()->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΑΛΦ"));
        w.Banks()->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("ALPHA BANK"));
        w.Banks()->Post();
        for (const QString cd : {QStringLiteral("01"), QStringLiteral("02")}) {
            w.Accounts()->Append();
            w.Accounts()->FieldByName(QStringLiteral("Cd"))->SetValue(cd);
            w.Accounts()->Post();
        }
        w.grdAccounts->setFocus();
        QCOMPARE(w.navigator->DataSource(), w.AccountSource());

        // The other sheet of the banks is brought into view; the focus stays
        // in the accounts grid.
        w.pgcMain->setCurrentWidget(w.pgcMain->currentWidget() == w.tsDetails ? w.tsContents : w.tsDetails);
        QVERIFY(w.grdAccounts->hasFocus());
        w.navigator->actDelete->trigger();
        QCOMPARE(asked, QStringList{QStringLiteral("Διαγραφή εγγραφής;")});
        QCOMPARE(m_messages.last(), QStringLiteral("Αδύνατος η διαγραφή γιατί έχουν οριστεί λογαριασμοί"));
        QCOMPARE(w.Accounts()->RecordCount(), 2);

        // A bank widget on the current sheet is focused (the description box on the details sheet,
        // the list otherwise). Moving focus back to the accounts grid then rebinds the navigator
        // to the accounts.
        QWidget* banks = w.pgcMain->currentWidget() == w.tsDetails ? static_cast<QWidget*>(w.cbDescr) : w.grdList;
        banks->setFocus();
        QVERIFY(!w.grdAccounts->hasFocus());
        w.grdAccounts->setFocus();
        QCOMPARE(w.navigator->DataSource(), w.AccountSource());
        // Now delete asks the account question and removes one account.
        w.navigator->actDelete->trigger();
        QCOMPARE(asked.last(), QStringLiteral("Διαγραφή λογαριασμού;"));
        QCOMPARE(w.Accounts()->RecordCount(), 1);
        // Ctrl+Delete in the accounts grid deletes the other account with the same question. The
        // third entry in asked counts it, and the bank is kept.
        QTest::keyClick(w.grdAccounts, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.last(), QStringLiteral("Διαγραφή λογαριασμού;"));
        QCOMPARE(w.Accounts()->RecordCount(), 0);
        QCOMPARE(w.Banks()->RecordCount(), 1);
    }

    // The directory window: the file is opened into the text box, imported
    // with a preview, and the bank box finds a bank's first branch.
    void directoryWindow()
    {
        TTestDatabase t;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("banks.csv"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(DirectoryFile.toUtf8());
        }
        TFrmGRBanks w(t.db());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("ΕΛΛΗΝΙΚΗ ΕΝΩΣΗ ΤΡΑΠΕΖΩΝ"));
        TFrmGRBanks::FileChooser() = [&](QWidget*) { return path; };
        // Opening loads the raw text, with its doubled quotes, into the text box and switches to
        // the import sheet; nothing is imported yet.
        w.btnOpen->click();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsImport);
        QVERIFY(w.edFile->toPlainText().contains(QStringLiteral("ΠΛ. \"\"ΟΜΟΝΟΙΑΣ\"\" 5")));
        QCOMPARE(w.Directory()->RecordCount(), 0);
        // ImportLoaded imports from the text box and returns the record count. The preview shows
        // the parsed rows, with quotes undoubled in the address column.
        QCOMPARE(w.ImportLoaded(), 3);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QCOMPARE(w.grdPreview->rowCount(), 3);
        QCOMPARE(w.grdPreview->horizontalHeaderItem(1)->text(), QStringLiteral("HEBIC"));
        QCOMPARE(w.grdPreview->item(1, 4)->text(), QStringLiteral("ΠΛ. \"ΟΜΟΝΟΙΑΣ\" 5"));
        QCOMPARE(w.Directory()->RecordCount(), 3);
        const QString shots = qEnvironmentVariable("VARELO_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/grbanks-import.png"));

        // A bad line: the message names it and nothing changes.
        w.edFile->setPlainText(DirectoryFile + QStringLiteral("\"ΑΛΦΑ;0140199;Χ\n"));
        QCOMPARE(w.ImportLoaded(), -1);
        QCOMPARE(m_messages, QStringList{QStringLiteral("Γραμμή 6: error in NextTok")});
        QCOMPARE(w.grdPreview->rowCount(), 0);
        QCOMPARE(TBankDirectory(t.db()).Count(), 3);

        // The bank box moves to the bank's first branch.
        w.Directory()->Last();
        const int alpha = w.cbBankName->findText(QStringLiteral("ALPHA BANK"));
        w.cbBankName->setCurrentIndex(alpha);
        Q_EMIT w.cbBankName->activated(alpha);
        QCOMPARE(w.Directory()->FieldByName(QStringLiteral("Bank_HEBIC"))->AsString(), QStringLiteral("0140101"));
        // LocateBank returns whether a bank was found and moves to its first branch. Matching
        // ignores case, as "alpha bank" shows, and an unknown bank returns false.
        QVERIFY(w.LocateBank(QStringLiteral("ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ Α.Ε.")));
        QCOMPARE(w.Directory()->FieldByName(QStringLiteral("Branch"))->AsString(), QStringLiteral("ΠΑΤΡΑ"));
        QVERIFY(w.LocateBank(QStringLiteral("alpha bank")));
        QCOMPARE(w.Directory()->FieldByName(QStringLiteral("Bank_HEBIC"))->AsString(), QStringLiteral("0140101"));
        QVERIFY(!w.LocateBank(QStringLiteral("BANK OF AMERICA")));
    }
};

// QTEST_MAIN is used here because the tests create widgets and need a GUI application.
QTEST_MAIN(TestFrmBanks)
#include "test_frmbanks.moc"
