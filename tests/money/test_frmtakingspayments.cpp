// The payments window as a user drives it: a payment typed and saved opens
// its settlement, paid partly in cash and partly by cheque from the
// keyboard, with the warning until the amounts agree and the receipt; the
// close question of an unsettled payment; a supplier invoice settled from
// the documents window.
#include "core/globaldata.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
#include "money/dmcashchks.h"
#include "money/paymentrules.h"
#include "money/ui/frmcashchks.h"
#include "money/ui/frmtakingspayments.h"
#include "money/ui/frmtransactions.h"
#include "reportengine/report.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/frmbasic.h"
#include "ui/numedit.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

using namespace varelo;

namespace {

// Types into a box and leaves it with Tab, so what the window does on leaving a box runs before
// the next step.
void Enter(QWidget* box, const QString& text)
{
    box->setFocus();
    // qobject_cast yields null for combos, which skip selectAll. In a line edit, selecting first
    // makes the typed text replace the old value.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    Type(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

// The question hook answers with m_answer, so a slot can refuse a close or a discard and then
// check which question was asked.
class TestFrmTakingsPayments : public QObject {
    Q_OBJECT
    QStringList m_messages;
    QStringList m_questions;
    bool m_answer = true;
    std::unique_ptr<TTestDatabase> m_t;

    TEnhDatabase* db() const { return m_t->db(); }
    double Sum(const char* table) const
    {
        return db()->Scalar(QStringLiteral("SELECT SUM(Amnt) FROM %1").arg(QLatin1String(table))).toDouble();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        AddMoneyReferenceData(db());
        // Every payment in these slots uses this transaction type.
        db()->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Prs) VALUES ('ΠΛΗ', 'Πληρωμή', '2', 0)"));
        Global().Session->userId = AddTestUser(db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        Global().Session->companyCode = 1;
        Global().Session->ResetChoices();
        m_messages.clear();
        m_questions.clear();
        m_answer = true;
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_questions << text;
            return m_answer;
        };
    }
    void cleanup()
    {
        DialogHooks() = {};
        m_t.reset();
    }

    void paymentSettledByCashAndCheque()
    {
        TFrmTakingsPayments w(db());
        QVERIFY(ShowActive(w));
        // The settle action exists on the window but is hidden here; the payment itself is the
        // settlement.
        QVERIFY(!w.actSettle->isVisible());
        w.navigator->actInsert->trigger();
        QCOMPARE(QApplication::focusWidget(), w.cbType);
        Enter(w.cbType, QStringLiteral("ΠΛΗ"));
        Enter(w.cbPerson, QStringLiteral("Π01"));
        Enter(w.cbVat, QStringLiteral("2"));
        Enter(w.edAmount, QStringLiteral("100"));
        // Ctrl+S goes to whichever box holds the focus after the last Tab, as a user would press
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.Documents()->State(), TDataSetState::Browse);

        // Saved: the settlement opens on it.
        TFrmCashChks* s = w.CashChks();
        // Saving a payment opens its settlement window at once.
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("Μετρητά - Αξιόγραφα-Τραπεζική Κατάθεση"));
        // Key clicks reach the settlement only once it is the active window.
        QApplication::setActiveWindow(s);
        s->grdCash->setFocus();
        QTest::keyClick(s->grdCash, Qt::Key_Insert);
        TEnhTable* cash = w.Settlement()->Cash();
        QCOMPARE(cash->State(), TDataSetState::Insert);
        // A new cash row proposes the whole 100 still unsettled.
        QCOMPARE(cash->FieldByName(QStringLiteral("Amnt"))->AsFloat(), 100.0);
        cash->FieldByName(QStringLiteral("Amnt"))->SetValue(40.0);
        QTest::keyClick(s->grdCash, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(cash->State(), TDataSetState::Browse);
        // Saving 40 against 100 gives exactly one not-reconciled warning.
        QCOMPARE(m_messages, QStringList{NotReconciledMessage});

        // The cheque proposes the rest.
        s->grdSecurities->setFocus();
        // Focusing the securities grid rebinds the settlement's navigator to the cheques table.
        QCOMPARE(s->navigator->DataSource()->DataSet(), w.Settlement()->Securities());
        QTest::keyClick(s->grdSecurities, Qt::Key_Insert);
        TEnhTable* cheques = w.Settlement()->Securities();
        // The cheque proposes the remainder, 100 − 40 = 60.
        QCOMPARE(cheques->FieldByName(QStringLiteral("Amnt"))->AsFloat(), 60.0);
        cheques->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("ΑΒ123"));
        QTest::keyClick(s->grdSecurities, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(cheques->State(), TDataSetState::Browse);
        // No second warning appears, because 40 + 60 now equals the payment's 100.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(Sum("CASHTRN") + Sum("CHKS"), 100.0);

        // The receipt, and a close without a question.
        QString printed;
        TFrmTakingsPayments::Preview() = [&](TReport& r, QWidget*) { printed = DumpPages(LayoutReport(r)); };
        QVERIFY(w.actReceipt->isEnabled());
        w.actReceipt->trigger();
        TFrmTakingsPayments::Preview() = [](TReport& r, QWidget* p) { Q_UNUSED(r); Q_UNUSED(p); };
        // The receipt writes the amount in words between # marks and lists the cheque by its
        // number.
        QVERIFY2(printed.contains(QStringLiteral("# Εκατό #")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("ΑΒ123")));
        QVERIFY(w.CloseQuery());
        // A fully settled payment closes without any question.
        QVERIFY(m_questions.isEmpty());
    }

    void closeAsksWhileUnsettled()
    {
        TFrmTakingsPayments w(db());
        QVERIFY(ShowActive(w));
        // The document is filled through its table, bypassing the widgets, and its settlement
        // window is hidden before the close.
        TEnhTable* d = w.Documents();
        d->Insert();
        d->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΠΛΗ"));
        d->FieldByName(QStringLiteral("Prs_CD"))->SetValue(QStringLiteral("Π01"));
        d->FieldByName(QStringLiteral("Vat_perc"))->SetValue(QStringLiteral("2"));
        d->FieldByName(QStringLiteral("AMNT"))->SetValue(80.0);
        d->Post();
        w.CashChks()->hide();
        m_answer = false;
        // With the answer "no" the close is refused and the settlement window is shown again. The
        // question names a payment with no settlement row.
        QVERIFY(!w.CloseQuery());
        QCOMPARE(m_questions, QStringList{QStringLiteral("Δεν έχετε καταχωρήσει εγγραφή Πληρωμής-Είσπραξης.\nΕξοδος;")});
        QVERIFY(w.CashChks()->isVisible());

        // Settled in part: the other question; a change of the amount warns.
        w.Settlement()->Cash()->Insert();
        w.Settlement()->Cash()->FieldByName(QStringLiteral("Amnt"))->SetValue(50.0);
        w.Settlement()->Cash()->Post();
        m_questions.clear();
        QVERIFY(!w.CloseQuery());
        QCOMPARE(m_questions, QStringList{QStringLiteral("H εγγραφή δεν έχει συμφωνημένα ποσά.\nΕξοδος;")});
        m_messages.clear();
        // Changing the amount to 50 matches the cash and stays silent. Changing it to 55 breaks
        // the match and warns once.
        d->Edit();
        d->FieldByName(QStringLiteral("AMNT"))->SetValue(50.0);
        d->Post();
        QVERIFY(m_messages.isEmpty());
        d->Edit();
        d->FieldByName(QStringLiteral("AMNT"))->SetValue(55.0);
        d->Post();
        QCOMPARE(m_messages, QStringList{NotReconciledMessage});
    }

    void settleFromTheDocumentsWindow()
    {
        // With the company-only view off, the documents window also holds company 2's documents.
        Global().Session->currentCompanyOnly = false;
        TFrmTransactions docs(db());
        QVERIFY(ShowActive(docs));
        TEnhTable* d = docs.Documents();
        d->Insert();
        d->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(2);
        d->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΤΑΓ"));
        d->FieldByName(QStringLiteral("Prs_CD"))->SetValue(QStringLiteral("Π02"));
        d->FieldByName(QStringLiteral("Vat_perc"))->SetValue(QStringLiteral("1"));
        d->FieldByName(QStringLiteral("AMNT"))->SetValue(100.0);
        d->Post();
        QVERIFY(docs.actSettle->isEnabled());
        // Settling a document of company 2 switches the session's working company to it.
        docs.actSettle->trigger();
        QCOMPARE(Global().Session->companyCode, 2);

        TFrmTakingsPayments* w = OpenPayments(db());
        QVERIFY(w);
        // The payments window opens in insert with person and company taken from the settled
        // document. The final amount 123 is its net 100 plus VAT.
        QCOMPARE(w->Documents()->State(), TDataSetState::Insert);
        QCOMPARE(w->Documents()->FieldByName(QStringLiteral("Prs_CD"))->AsString(), QStringLiteral("Π02"));
        QCOMPARE(w->Documents()->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger(), 2);
        QCOMPARE(w->edFinalAmount->Value(), 123.0);
        QApplication::setActiveWindow(w);
        Enter(w->cbType, QStringLiteral("ΠΛΗ"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // On failure the recorded messages, joined by |, show why the save was refused.
        QVERIFY2(w->Documents()->State() == TDataSetState::Browse, qPrintable(m_messages.join(QLatin1Char('|'))));
        QVERIFY(w->CashChks() && w->CashChks()->isVisible());
        // The window is deleted here, before cleanup drops the database it uses.
        delete w;
    }

    // "Εξώφληση" of another company's document: every open window follows
    // the new company (showing its documents only) or closes; a window
    // that keeps its unsaved changes keeps the company too.
    void settleChangesCompanyInEveryWindow()
    {
        Global().Session->currentCompanyOnly = false;
        TFrmTransactions docs(db());
        QVERIFY(ShowActive(docs));
        TEnhTable* d = docs.Documents();
        // One invoice per company, with INV_AA equal to the company code, so the payments window's
        // source document can be told apart.
        for (int company : {1, 2}) {
            d->Insert();
            d->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(company);
            d->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΤΑΓ"));
            d->FieldByName(QStringLiteral("Prs_CD"))->SetValue(QStringLiteral("Π02"));
            d->FieldByName(QStringLiteral("INV_AA"))->SetValue(company);
            d->FieldByName(QStringLiteral("AMNT"))->SetValue(100.0);
            d->Post();
        }
        TFrmTransactions other(db());
        other.show();
        QCOMPARE(other.Documents()->RecordCount(), 2);
        // QPointer becomes null when the window is deleted, and WA_DeleteOnClose makes closing
        // delete it. That lets the test observe that the company change closed it.
        QPointer<TFrmBasic> plain = new TFrmBasic;
        plain->setAttribute(Qt::WA_DeleteOnClose);
        plain->show();

        // The other window holds a new document and keeps it.
        other.Documents()->Insert();
        other.Documents()->FieldByName(QStringLiteral("Comment"))->SetValue(QStringLiteral("μισό"));
        // Refusing to discard the other window's unsaved insert aborts the whole settlement. The
        // company stays 1 and the insert stays open.
        m_answer = false;
        docs.actSettle->trigger();
        QCOMPARE(m_questions.value(0), QStringLiteral("Εχουν γίνει αλλαγές. Να ακυρωθούν;"));
        QCOMPARE(Global().Session->companyCode, 1);
        QCOMPARE(other.Documents()->State(), TDataSetState::Insert);

        m_answer = true;
        // Answering yes discards the insert. The company becomes 2 and the company-only view is
        // switched on, so the other window then shows the one company 2 document.
        docs.actSettle->trigger();
        QCOMPARE(Global().Session->companyCode, 2);
        QVERIFY(Global().Session->currentCompanyOnly);
        // QTRY_VERIFY waits, because the plain window's deletion may happen after returning to the
        // event loop.
        QTRY_VERIFY(!plain);
        QCOMPARE(other.Documents()->State(), TDataSetState::Browse);
        QVERIFY(other.actCompanyOnly->isChecked());
        QCOMPARE(other.Documents()->RecordCount(), 1);
        QCOMPARE(other.Documents()->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger(), 2);
        TFrmTakingsPayments* w = OpenPayments(db());
        QCOMPARE(w->Documents()->FieldByName(QStringLiteral("INV_AA"))->AsInteger(), 2);
        // The opened payment is cancelled and then deleted before cleanup.
        w->Documents()->Cancel();
        delete w;
    }
};

QTEST_MAIN(TestFrmTakingsPayments)
#include "test_frmtakingspayments.moc"
