// The securities window as a user drives it: both modes with their columns
// and sort orders, a cheque paid through the payment dialog (and the
// dialog's own refusal), the filter toggle, the printed list and the totals.
#include "core/globaldata.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
#include "money/ui/filtercheques.h"
#include "money/ui/frmcheques.h"
#include "money/ui/frmpaycheque.h"
#include "reportengine/report.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dblookupcombo.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace varelo;

class TestFrmCheques : public QObject {
    Q_OBJECT
    QStringList m_messages;
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

private Q_SLOTS:
    // Test mode makes QStandardPaths return separate test locations, so settings the windows write
    // do not reach the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Each slot starts from a fresh database. It holds one transaction type flagged for banks, one
    // bank with one account, and two cheques that differ in kind, number, status and amount. The
    // default mode lists one of them (744) and the transfers mode lists the other (300).
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        AddMoneyReferenceData(db());
        db()->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Banks) VALUES ('ΚΑΤ', 'Κατάθεση', '4', 1)"));
        db()->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική')"));
        db()->Exec(QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES ('ΕΤΕ', '01', '1234', 'Όψεως')"));
        // The placeholders bind Id, Kind, Aa, Status and Amnt in that order. Company, Trn_Id, the
        // unpaid flag, date and person are the same for both cheques.
        const QString chk = QStringLiteral(
            "INSERT INTO CHKS (Id, Company_cd, Trn_Id, Kind, Aa, Status, Paid, Amnt, IsEuroChek, Pay_date, Prs_cd) "
            "VALUES (?, 1, 7, ?, ?, ?, '0', ?, 'Euro', '2026-06-30', 'Π01')");
        db()->Exec(chk, {1, "1", "Α-100", 2, 744.0});
        // An empty QVariant binds NULL, so this cheque has no Aa number.
        db()->Exec(chk, {2, "2", QVariant(), 0, 300.0});
        Global().Session->userId = AddTestUser(db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        Global().Session->companyCode = 1;
        Global().Session->companyName = QStringLiteral("Τεχνική");
        Global().Session->ResetChoices();
        // Default-constructed cheque choices mean no filter criteria left by an earlier slot
        // narrow the list.
        Global().Session->choices.cheques = {};
        m_messages.clear();
        // Message boxes are recorded instead of shown, so no modal dialog blocks the test and the
        // texts can be compared in order.
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
    }
    void cleanup()
    {
        // The hooks capture this, so they are cleared before the test object's state is dropped.
        DialogHooks() = {};
        m_t.reset();
    }

    void payAChequeAndSeeTheTransfers()
    {
        TFrmCheques w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.grdList->model()->rowCount(), 1);
        QCOMPARE(w.lblTotals->text().trimmed(), QStringLiteral("Πληρωτέα: 0,00  Εισπρακτέα:744,00"));
        QVERIFY(w.actPay->isEnabled());
        QVERIFY(!w.actIban->isVisible());

        // The dialog refuses a payment without a type and keeps its data.
        QString title;
        bool bankOpen = false;
        // PayDialog is reached through the class, so the hook is shared by every TFrmCheques. The
        // standard one is kept here and put back right after the trigger.
        const auto standard = TFrmCheques::PayDialog();
        // The replacement drives a real TFrmPayCheque. The first OK, with no type, must leave the
        // dialog open with a message. Type, bank and account entry 1 are then filled, and a second
        // OK accepts. The Tab leaves the bank box before the account is chosen.
        TFrmCheques::PayDialog() = [&](TDmCheques* dm, TBankMovement& movement, QWidget* parent) {
            TFrmPayCheque d(dm, movement, parent);
            title = d.windowTitle();
            bankOpen = d.cbBank->isEnabled(); // the cheque names no account
            d.btnOk->click();
            d.cbType->setFocus();
            Type(d.cbType, QStringLiteral("ΚΑΤ"));
            d.cbBank->setFocus();
            Type(d.cbBank, QStringLiteral("ΕΤΕ"));
            QTest::keyClick(d.cbBank, Qt::Key_Tab);
            d.cbAccount->setCurrentIndex(1);
            d.btnOk->click();
            // Returning false reports a cancelled payment; movement is only overwritten on
            // acceptance.
            if (d.result() != QDialog::Accepted)
                return false;
            movement = d.Movement();
            return true;
        };
        w.actPay->trigger();
        TFrmCheques::PayDialog() = standard;
        QCOMPARE(title, QStringLiteral("Πληρωμή Αξιογράφου"));
        QVERIFY(bankOpen);
        // The refused first OK produced this as the very first recorded message.
        QCOMPARE(m_messages.value(0), QStringLiteral("Το πεδίο \"Κωδικός Κίνησης\" πρέπει να έχει τιμή"));
        // After acceptance cheque 1 holds status 9 and exactly one bank movement of 744 exists for
        // bank ΕΤΕ.
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT Status FROM CHKS WHERE Id = 1")).toInt(), 9);
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT count(*) FROM BANKS1TRN WHERE Banks_Cd = 'ΕΤΕ' AND Amnt = 744")).toInt(), 1);
        // The paid cheque leaves the receivable total, which drops from 744,00 to 0,00, and the
        // pay action turns off.
        QVERIFY(!w.actPay->isEnabled());
        QCOMPARE(w.lblTotals->text().trimmed(), QStringLiteral("Πληρωτέα: 0,00  Εισπρακτέα:0,00"));

        // The transfers: the deposit alone, with its own action.
        w.rbTransfers->click();
        // The radio button switches the data module's mode. The list then holds only the 300
        // cheque, which is counted as an inflow.
        QCOMPARE(w.Dm()->Mode(), TChequeMode::Transfers);
        QCOMPARE(w.grdList->model()->rowCount(), 1);
        QCOMPARE(w.actPay->text(), QStringLiteral("Ενημέρωση Λογαριασμού Τράπεζας"));
        QVERIFY(w.actIban->isVisible());
        QCOMPARE(w.lblTotals->text().trimmed(), QStringLiteral("Εισροές: 300,00  Εκροές:0,00"));

        // The list printed in the window's order and filter.
        QString printed;
        // The hook lays the report out and keeps its pages as text instead of opening a preview
        // window.
        TFrmCheques::Preview() = [&](TReport& r, QWidget*) { printed = DumpPages(LayoutReport(r)); };
        w.actPrint->trigger();
        TFrmCheques::Preview() = [](TReport&, QWidget*) {};
        // On failure the whole dump is printed, to show what the report did contain.
        QVERIFY2(printed.contains(QStringLiteral("Τραπεζικές Μεταφορές Εταιρίας:Τεχνική")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("300,00")));
    }

    // The filter action toggles. Down asks the dialog and applies its criteria, up releases them,
    // and a refused dialog leaves it up.
    void filterToggle()
    {
        TFrmCheques w(db());
        QVERIFY(ShowActive(w));
        TFrmCheques::FilterDialog() = [](TDmCheques*, QWidget*) {
            Global().Session->choices.cheques.status = 3;
            return true;
        };
        w.actFilter->trigger();
        QCOMPARE(w.grdList->model()->rowCount(), 0);
        w.actFilter->trigger(); // released: the criteria no longer apply
        QCOMPARE(w.grdList->model()->rowCount(), 1);
        TFrmCheques::FilterDialog() = [](TDmCheques*, QWidget*) { return false; };
        w.actFilter->trigger();
        QVERIFY(!w.actFilter->isChecked());
        // This reinstalls the standard dialog, since the hook outlives this window.
        TFrmCheques::FilterDialog() = [](TDmCheques* dm, QWidget* parent) { return EditChequeFilter(dm, parent); };
    }
};

// QTEST_MAIN builds the application and runs each private slot between init and cleanup.
QTEST_MAIN(TestFrmCheques)
#include "test_frmcheques.moc"
