// The cash window as a user drives it: a free row entered from the card
// (the type chosen only while new), a payment's row refused, the receipt
// of the current row, and the filter and company toggles.
#include "core/globaldata.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
#include "money/ui/frmcashiertrans.h"
#include "money/ui/frmtransactions.h"
#include "reportengine/report.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "data/enhdatasource.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QMdiArea>
#include <QtTest>

using namespace varelo;

// Each test starts from a new database holding reference data, the cash type ΕΙΣ with SubSys '3'
// and a supervisor of company 1, with messages collected and questions answered yes. The tests
// drive TFrmCashierTrans either alone or as a QMdiArea subwindow, where TFrmTransactions may sit
// beside it. They check the row set's state and record count, CASHTRN contents and the visibility
// of card widgets. The static Preview and FilterDialog hooks are swapped for stubs inside a test
// and restored before it returns.
class TestFrmCashierTrans : public QObject {
    Q_OBJECT
    QStringList m_messages;
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        AddMoneyReferenceData(db());
        db()->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys) VALUES ('ΕΙΣ', 'Είσπραξη', '3')"));
        Global().Session->userId = AddTestUser(db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        Global().Session->companyCode = 1;
        Global().Session->ResetChoices();
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        m_t.reset();
    }

    void enterRefuseAndPrint()
    {
        // The PRSTRN row and the CASHTRN row share Trn_Id 5; this linked cash row is the payment's
        // row that the window must refuse to change or delete.
        db()->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, AMNT, "
                                  "Prj_cd, Trn_Dt, Vat_perc, Usr_Cd) VALUES (1, 5, 2, 'Π01', 'ΤΑΓ', '******', 10, "
                                  "'******', '2026-03-01', '1', ?)"),
                   {Global().Session->userId});
        db()->Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Id, Trn_Dt, Trn_Cd, Amnt) "
                                  "VALUES (1, 5, '2026-03-01', 'ΤΑΓ', 10)"));
        TFrmCashierTrans w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 1);
        // The payment's row: its change is refused with the window's message.
        w.grdList->setFocus();
        QTest::keyClick(w.grdList, Qt::Key_Return);
        // The exact text is compared, so this is the window's own refusal and not some other
        // message.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Δεν μπορείτε να Αλλάξετε την Εγγραφή από αυτή τη φόρμα")});
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Browse);
        // Its deletion is refused with the message before anything is asked.
        QStringList asked;
        DialogHooks().question = [&asked](QWidget*, const QString& text) {
            asked << text;
            return true;
        };
        m_messages.clear();
        w.navigator->actDelete->trigger();
        // No question was asked, so the refusal comes before any delete confirmation.
        QVERIFY(asked.isEmpty());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Δεν μπορείτε να Διαγράψετε την Εγγραφή από αυτή τη φόρμα")});
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 1);
        DialogHooks().question = [](QWidget*, const QString&) { return true; };

        w.navigator->actInsert->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsCard);
        // While the row is new, the type is picked from a combo and its description edit stays
        // hidden; after posting the two swap.
        QVERIFY(w.cbType->isVisible());
        QVERIFY(!w.edTypeDescr->isVisible());
        w.cbType->setFocus();
        Type(w.cbType, QStringLiteral("ΕΙΣ"));
        QTest::keyClick(w.cbType, Qt::Key_Tab);
        w.edAmount->setFocus();
        Type(w.edAmount, QStringLiteral("25"));
        // Ctrl+S is pressed while focus is still inside the amount edit, so the save shortcut also
        // works mid-field.
        QTest::keyClick(w.edAmount, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Browse);
        QVERIFY(!w.cbType->isVisible());
        QVERIFY(w.edTypeDescr->isVisible());
        QCOMPARE(w.edTypeDescr->text(), QStringLiteral("Είσπραξη"));
        // A row entered from this window has no Trn_Id, which is how it is found here; its amount
        // is stored as 25.
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT Amnt FROM CASHTRN WHERE Trn_Id IS NULL")).toDouble(), 25.0);

        QString printed;
        auto saved = TFrmCashierTrans::Preview();
        // The captured text is the title plus the row count, so the expected trailing 1 means the
        // receipt holds only the current row.
        TFrmCashierTrans::Preview() = [&](TReport& r, QWidget*) { printed = r.Title() + QString::number(r.Data().RowCount()); };
        w.actReceipt->trigger();
        QCOMPARE(printed, QStringLiteral("Απόδειξη Κίνησης Ταμείου1"));
        TFrmCashierTrans::Preview() = saved;
    }

    // With the documents window open beside it in the main window, Ctrl+S
    // saves the cash row of the window being typed in.
    void saveKeyWithTwoWindowsOpen()
    {
        QMdiArea area;
        area.resize(1200, 800);
        auto* documents = new TFrmTransactions(db());
        area.addSubWindow(documents);
        auto* cash = new TFrmCashierTrans(db());
        area.addSubWindow(cash);
        QVERIFY(ShowActive(area));
        documents->show();
        cash->show();
        // The cash window was added last, so it is the active subwindow while the documents window
        // stays open.
        area.setActiveSubWindow(area.subWindowList().last());
        cash->navigator->actInsert->trigger();
        cash->cbType->setFocus();
        Type(cash->cbType, QStringLiteral("ΕΙΣ"));
        QTest::keyClick(cash->cbType, Qt::Key_Tab);
        cash->edAmount->setFocus();
        Type(cash->edAmount, QStringLiteral("7"));
        QTest::keyClick(cash->edAmount, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next);
        // The key goes to whichever widget Tab left focused; Browse and one CASHTRN row show that
        // the cash window saved its own row.
        QTest::keyClick(next, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(cash->Dm()->Rows()->State(), TDataSetState::Browse);
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT count(*) FROM CASHTRN")).toInt(), 1);
    }

    // From the list to the card with Ctrl+PageDown, Insert starts a new row
    // there and the keys that follow fill it.
    void insertOnTheCard()
    {
        // One existing row gives the grid a current row before the page switch.
        db()->Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Dt, Trn_Cd, Amnt, FrmId) VALUES (1, '2026-01-05', 'ΕΙΣ', 1, 3)"));
        QMdiArea area;
        area.resize(1000, 700);
        auto* window = new TFrmCashierTrans(db());
        area.addSubWindow(window);
        QVERIFY(ShowActive(area));
        window->show();
        area.setActiveSubWindow(area.subWindowList().first());
        TFrmCashierTrans& w = *window;
        w.grdList->setFocus();
        // Ctrl+PageDown in the grid switches from the list page to the card.
        QTest::keyClick(w.grdList, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.pgcMain->currentWidget(), w.tsCard);
        QWidget* focus = QApplication::focusWidget();
        // On failure this prints the focused widget's class, or none.
        QVERIFY2(focus && w.tsCard->isAncestorOf(focus), focus ? focus->metaObject()->className() : "none");
        QTest::keyClick(focus, Qt::Key_Insert);
        // Insert sent to a widget on the card put the rows into Insert state.
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Insert);
    }

    void filterAndCompany()
    {
        // Two rows are for company 1 (5 Jan, 5 Feb) and one is for company 2 (6 Feb).
        const QString row = QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Dt, Trn_Cd, Amnt, FrmId) VALUES (?, ?, 'ΕΙΣ', ?, 3)");
        db()->Exec(row, {1, QDate(2026, 1, 5), 1.0});
        db()->Exec(row, {1, QDate(2026, 2, 5), 2.0});
        db()->Exec(row, {2, QDate(2026, 2, 6), 3.0});
        TFrmCashierTrans w(db());
        QVERIFY(ShowActive(w));
        // The window opens showing only company 1, so 2 of the 3 rows are listed.
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 2);
        w.actCompanyOnly->trigger();
        // Toggling company-only off lists all 3 rows.
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 3);
        auto saved = TFrmCashierTrans::FilterDialog();
        // The stub skips the real dialog and sets a from-date of 1 Feb as if the user had entered
        // it.
        TFrmCashierTrans::FilterDialog() = [](TDmCash*, QWidget*) {
            Global().Session->choices.cash.criteria.fromOn = true;
            Global().Session->choices.cash.criteria.from = QDate(2026, 2, 1);
            return true;
        };
        w.actFilter->trigger(); // up: no criteria
        w.actFilter->trigger(); // down: the dialog's
        // All companies are still shown, so the rows from 1 Feb on are 5 Feb (company 1) and 6 Feb
        // (company 2), giving 2.
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 2);
        TFrmCashierTrans::FilterDialog() = saved;
    }
};

QTEST_MAIN(TestFrmCashierTrans)
#include "test_frmcashiertrans.moc"
