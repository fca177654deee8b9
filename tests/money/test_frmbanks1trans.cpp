// The bank movements window and the statement dialog as a user drives them:
// a deposit entered with its bank and account and the totals following, a
// movement written for a security left alone without a word, one account
// chosen from the accounts grid, and the statement shown with the dialog
// staying open for the next one.
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
#include "money/ui/frmbanks1trans.h"
#include "money/ui/frmprnbanks1trn.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace varelo;

// Each test gets a fresh database from init with reference data, two movement types and two
// accounts of one bank, and logs in a supervisor for company 1. Messages go into m_messages and
// every question is answered yes, so a test can assert that nothing was said. The first test
// drives TFrmBanks1Trans from its grid, navigator actions and card fields and checks the data set
// state, record count and totals label after each step. The second test drives TFrmPrnBanks1Trn,
// with its static Preview hook swapped for one that records report titles and put back at the end.
class TestFrmBanks1Trans : public QObject {
    Q_OBJECT
    QStringList m_messages;
    // Owns the test database; it is rebuilt in init and dropped in cleanup, so each test starts
    // from the rows init writes.
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        AddMoneyReferenceData(db());
        // Both types get SubSys '4'; the last placeholder is Banks, which is 1 for ΚΑΤ and 0 for
        // ΑΝΑ.
        const QString type = QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Banks) VALUES (?, ?, '4', ?)");
        db()->Exec(type, {"ΚΑΤ", "Κατάθεση", 1});
        db()->Exec(type, {"ΑΝΑ", "Ανάληψη", 0});
        db()->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική')"));
        const QString account = QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES (?, ?, ?, ?)");
        db()->Exec(account, {"ΕΤΕ", "01", "1234", "Όψεως"});
        db()->Exec(account, {"ΕΤΕ", "02", "5678", "Ταμιευτήριο"});
        Global().Session->userId = AddTestUser(db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        Global().Session->companyCode = 1;
        Global().Session->ResetChoices();
        m_messages.clear();
        // Messages are collected instead of shown, so a stray warning fails the later isEmpty
        // checks instead of blocking on a dialog.
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        m_t.reset();
    }

    void enterChooseAndTotals()
    {
        // This movement is written straight through WriteBankMovement, not through the window, so
        // it is the row that Enter and Delete must leave alone below.
        TBankMovement written;
        written.company = 1;
        written.trnId = 9;
        written.date = QDate(2026, 2, 1);
        written.type = QStringLiteral("ΑΝΑ");
        written.amount = 40;
        written.account = {QStringLiteral("ΕΤΕ"), QStringLiteral("02")};
        WriteBankMovement(db(), written);
        TFrmBanks1Trans w(db());
        QVERIFY(ShowActive(w));
        // The ΑΝΑ movement of 40 counts as an outflow, with nothing yet on the inflow side.
        QCOMPARE(w.lblTotals->text(), QStringLiteral("Εισροές: 0,00  Εκροές:40,00"));
        // Written for a security: Enter does nothing and says nothing, and
        // deleting asks nothing.
        w.grdList->setFocus();
        QTest::keyClick(w.grdList, Qt::Key_Return);
        // Still Browse shows that Enter did not start an edit.
        QCOMPARE(w.Dm()->Moves()->State(), TDataSetState::Browse);
        QVERIFY(m_messages.isEmpty());
        QStringList asked;
        DialogHooks().question = [&asked](QWidget*, const QString& text) {
            asked << text;
            return true;
        };
        w.navigator->actDelete->trigger();
        QVERIFY(asked.isEmpty());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(w.Dm()->Moves()->RecordCount(), 1);
        // Restoring the plain hook stops later questions from landing in the local list.
        DialogHooks().question = [](QWidget*, const QString&) { return true; };

        w.navigator->actInsert->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsCard);
        // Tab after typing moves focus on, so each field's exit handling runs before the next
        // field depends on it.
        auto enter = [](QWidget* box, const QString& text) {
            box->setFocus();
            Type(box, text);
            QTest::keyClick(box, Qt::Key_Tab);
        };
        enter(w.cbType, QStringLiteral("ΚΑΤ"));
        enter(w.cbBank, QStringLiteral("ΕΤΕ"));
        enter(w.cbAccount, QStringLiteral("01"));
        // The number 1234 is filled in from the ΕΤΕ/01 row of BANKS1 once bank and account are
        // chosen.
        QCOMPARE(w.edAccountNo->text(), QStringLiteral("1234"));
        enter(w.edAmount, QStringLiteral("100"));
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(w.Dm()->Moves()->State(), TDataSetState::Browse);
        // The new ΚΑΤ deposit of 100 joins the inflows, and the 40 outflow is unchanged.
        QCOMPARE(w.lblTotals->text(), QStringLiteral("Εισροές: 100,00  Εκροές:40,00"));

        // One account: the grid's row chosen with Enter.
        w.actChooseAccount->trigger();
        QVERIFY(w.grdAccounts->isVisible());
        w.grdAccounts->setFocus();
        // Down moves the cursor from account 01 to 02, which is the Ταμιευτήριο account checked
        // below.
        QTest::keyClick(w.grdAccounts, Qt::Key_Down);
        QTest::keyClick(w.grdAccounts, Qt::Key_Return);
        QVERIFY(!w.grdAccounts->isVisible());
        QVERIFY(w.edChosenAccount->text().contains(QStringLiteral("Ταμιευτήριο")));
        QCOMPARE(w.Dm()->Moves()->RecordCount(), 1);
        // Only the 40 withdrawal on account 02 remains, so inflows fall back to 0.
        QCOMPARE(w.lblTotals->text(), QStringLiteral("Εισροές: 0,00  Εκροές:40,00"));
        w.actChooseAccount->trigger(); // up: every account again
        QCOMPARE(w.Dm()->Moves()->RecordCount(), 2);
    }

    void statementDialog()
    {
        TFrmPrnBanks1Trn dialog(db());
        QVERIFY(dialog.chkFrom->isChecked() && dialog.chkTo->isChecked());
        QStringList shown;
        // The real preview is saved so it can be put back once the test ends.
        auto saved = TFrmPrnBanks1Trn::Preview();
        TFrmPrnBanks1Trn::Preview() = [&](TReport& r, QWidget*) { shown << r.Title(); };
        QVERIFY(ShowActive(dialog));
        dialog.cbBank->setFocus();
        Type(dialog.cbBank, QStringLiteral("ΕΤΕ"));
        QTest::keyClick(dialog.cbBank, Qt::Key_Tab);
        dialog.cbAccountNo->setFocus();
        Type(dialog.cbAccountNo, QStringLiteral("5678"));
        QTest::keyClick(dialog.cbAccountNo, Qt::Key_Tab);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(dialog.cbAccountNo->text().trimmed(), QStringLiteral("5678"));
        // Typing the number 5678 resolves to account code 02.
        QCOMPARE(dialog.Criteria().account, QStringLiteral("02"));
        dialog.cbAccount->setFocus();
        Type(dialog.cbAccount, QStringLiteral("01"));
        QTest::keyClick(dialog.cbAccount, Qt::Key_Tab);
        QVERIFY(dialog.cbAccountNo->text().trimmed().isEmpty()); // one names the account
        dialog.btnOk->click();
        // Two clicks giving two previews, with the dialog still visible afterwards, show that OK
        // previews without closing.
        dialog.btnOk->click();
        QCOMPARE(shown.size(), 2);
        QVERIFY(dialog.isVisible());
        QVERIFY(m_messages.isEmpty());
        TFrmPrnBanks1Trn::Preview() = saved;
    }
};

QTEST_MAIN(TestFrmBanks1Trans)
#include "test_frmbanks1trans.moc"
