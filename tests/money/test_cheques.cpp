// Cheques and transfers after their payment: which may be paid, what paying
// writes and how only one workstation can do it, the filters, the totals
// and the printed list, and the changes the window allows.
#include "core/sessioncontext.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/dmcheques.h"
#include "money/prncheques.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Builds a test database with the money reference data, a bank movement type 'ΚΑΤ', two banks with
// three accounts, and a supervisor session working in company 1. Each test makes its own fixture,
// so no rows carry over between tests.
struct TFixture {
    TTestDatabase t;
    TSessionContext ctx;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        AddMoneyReferenceData(db);
        // Confirmed() puts this code on every payment proposal as its movement type, so the code
        // has to exist before any payment is posted.
        db->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Banks) VALUES ('ΚΑΤ', 'Κατάθεση', '4', 1)"));
        db->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική'), ('ΠΕΙ', 'Πειραιώς')"));
        // Accounts are keyed by bank and code together: ΕΤΕ/01 and ΠΕΙ/01 share the code 01. This
        // is why the account filter in filters() needs both parts.
        const QString account = QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES (?, ?, ?, ?)");
        db->Exec(account, {"ΕΤΕ", "01", "1234", "Όψεως"});
        db->Exec(account, {"ΕΤΕ", "02", "5678", "Ταμιευτήριο"});
        db->Exec(account, {"ΠΕΙ", "01", "9999", "Όψεως Πειραιώς"});
        // Tests that need a clerk or another user copy this context and change only the user and
        // supervisor flag.
        ctx.companyCode = 1;
        ctx.userId = AddTestUser(db, QStringLiteral("boss"), true);
        ctx.supervisor = true;
    }
    TEnhDatabase* db() const { return t.db(); }
    // A security of a company: kind, number, status, receivable ("0") or
    // payable ("1"), amount and currency, bank and account.
    void Add(int id, int company, const QString& kind, const QString& number, int status, const QString& paid,
             double amount, const QString& currency = QStringLiteral("Euro"), const QString& bank = {},
             const QString& account = {}, const QDate& due = QDate(2026, 5, 1))
    {
        // Trn_Id is always 100 + id, so security 1 points at payment 101. Empty bank and account
        // become NULL rather than empty strings. In_date, Prs_cd and Partn_Cd are the same for
        // every row.
        db()->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Trn_Id, Kind, Aa, Status, Paid, Amnt, IsEuroChek, "
                                  "Bank_Cd, BankAccCd, Pay_date, In_date, Prs_cd, Partn_Cd) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-03-01', 'Π01', '******')"),
                   {id, company, 100 + id, kind, number, status, paid, amount, currency,
                    bank.isEmpty() ? QVariant() : QVariant(bank), account.isEmpty() ? QVariant() : QVariant(account),
                    due});
    }
    // Used both for count(*) queries and for reading a single Status value; a missing row reads as
    // 0.
    int Count(const QString& sql) const { return db()->Scalar(sql).toInt(); }
};

// Moves the Cheques() cursor to the row with this Id. It returns false when the row is outside the
// rows currently shown.
bool Located(TDmCheques& m, int id)
{
    return m.Cheques()->Locate(QStringLiteral("Id"), {id});
}

// A bare proposal carries no movement type, and Pay refuses it (see
// payingWritesOneMovementOfTheSecuritysCompany). This sets the type and falls back to account
// ΕΤΕ/01 only when the proposal has no bank, so a proposed account such as 02 is kept.
TBankMovement Confirmed(TBankMovement m)
{
    m.type = QStringLiteral("ΚΑΤ");
    if (m.account.bank.isEmpty())
        m.account = {QStringLiteral("ΕΤΕ"), QStringLiteral("01")};
    return m;
}

} // namespace

class TestCheques : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Status must be 0, 1 or 2 for a cheque to be payable. In transfer mode a kind "2" row with
    // status 1 is refused.
    void whichMayBePaid()
    {
        TFixture f;
        // Ids follow the status: status 0 is id 1 and status 9 is id 10. The number field holds
        // the status as text.
        for (int status : {0, 1, 2, 3, 4, 9})
            f.Add(status + 1, 1, QStringLiteral("1"), QString::number(status), status, QStringLiteral("0"), 10);
        f.Add(20, 1, QStringLiteral("2"), QString(), 0, QStringLiteral("0"), 10);
        f.Add(21, 1, QStringLiteral("2"), QString(), 1, QStringLiteral("0"), 10);
        TDmCheques m(f.db(), f.ctx);
        QList<int> payable;
        for (int status : {0, 1, 2, 3, 4, 9}) {
            QVERIFY(Located(m, status + 1));
            if (m.CanPay())
                payable << status;
        }
        QCOMPARE(payable, (QList<int>{0, 1, 2}));
        m.SetMode(TChequeMode::Transfers);
        // Switching to transfers shows only the two kind "2" rows, ids 20 and 21.
        QCOMPARE(m.Cheques()->RecordCount(), 2);
        QVERIFY(Located(m, 20));
        QVERIFY(m.CanPay());
        QVERIFY(Located(m, 21)); // booked already: once only
        QVERIFY(!m.CanPay());
    }

    void payingWritesOneMovementOfTheSecuritysCompany()
    {
        TFixture f;
        // The security belongs to company 2 while the session works in company 1. The default view
        // holds only company 1 rows (filters() shows ids 1 to 3, not 4), hence ShowRows(false,
        // ...).
        f.Add(1, 2, QStringLiteral("1"), QStringLiteral("500"), 2, QStringLiteral("0"), 34075, QStringLiteral("Δραχ"),
              QStringLiteral("ΕΤΕ"), QStringLiteral("02"));
        TDmCheques m(f.db(), f.ctx);
        m.ShowRows(false, std::nullopt); // the current company is 1
        QVERIFY(Located(m, 1));
        const TBankMovement proposal = m.PayProposal();
        // 34075 drachmas divided by the fixed rate of 340.75 gives 100 euros.
        QCOMPARE(proposal.amount, 100.0); // drachmas in the program's euros
        QCOMPARE(proposal.account.account, QStringLiteral("02"));
        // The proposed date is the security's due date, which Add stores in Pay_date.
        QCOMPARE(proposal.date, QDate(2026, 5, 1));
        QVERIFY(proposal.notes.startsWith(QStringLiteral("Επιταγή 500")));
        QCOMPARE(ErrorOf([&] { m.Pay(proposal); }), QStringLiteral("Το πεδίο \"Κωδικός Κίνησης\" πρέπει να έχει τιμή"));
        m.Pay(Confirmed(proposal));
        QCOMPARE(f.Count(QStringLiteral("SELECT Status FROM CHKS WHERE Id = 1")), 9);
        // Exactly one bank movement is written. It goes to the security's company 2, not the
        // session's company, carries the converted 100 and account 02, links to payment 101, and
        // is locked against change.
        QCOMPARE(f.Count(QStringLiteral("SELECT count(*) FROM BANKS1TRN WHERE Company_cd = 2 AND CanUpdate = false "
                                        "AND Amnt = 100 AND Banks1_Cd = '02' AND Trn_Id = 101")),
                 1);
        // Booked: the window changes it no more.
        QVERIFY(Located(m, 1));
        QVERIFY(!m.CanPay());
        QVERIFY(ErrorOf([&] { m.Cheques()->Edit(); }).contains(QStringLiteral("έχει πληρωθεί")));
    }

    // The securities window changes a security's number, kind and status
    // only, under its payment's right and owner; paying needs them too, and
    // "paid" comes only with the bank movement.
    void whoChangesAndPaysASecurity()
    {
        TFixture f;
        f.Add(1, 1, QStringLiteral("1"), QStringLiteral("77"), 0, QStringLiteral("1"), 50, QStringLiteral("Euro"),
              QStringLiteral("ΕΤΕ"), QStringLiteral("01"));
        // The payment 101 that security 1 points at, owned by the supervisor (Usr_Cd). The rights
        // checks below are made against this row.
        f.db()->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, Trn_Dt, AMNT, "
                                    "Usr_Cd, Prj_cd, CstCntr_Cd, Vat_perc) VALUES (1, 101, 2, 'Π01', 'ΤΑΓ', '2026-03-01', 50, "
                                    "?, 'Ε01', '******', '1')"),
                     {f.ctx.userId});
        TSessionContext clerk = f.ctx;
        clerk.supervisor = false;
        // A user with no rights gets an error that names the payment-change right, both on edit
        // and on asking for a proposal.
        clerk.userId = AddTestUser(f.db(), QStringLiteral("clerk"), false, {});
        TDmCheques none(f.db(), clerk);
        QVERIFY(Located(none, 1));
        QVERIFY(ErrorOf([&] { none.Cheques()->Edit(); }).contains(QStringLiteral("Μεταβολή Πληρωμής")));
        QVERIFY(ErrorOf([&] { none.PayProposal(); }).contains(QStringLiteral("Μεταβολή Πληρωμής")));
        // With the right, on a payment of another user: no.
        TSessionContext other = clerk;
        // Right 202 alone is not enough: the payment belongs to another user, so the generic
        // record-change refusal comes back.
        other.userId = AddTestUser(f.db(), QStringLiteral("other"), false, {202});
        TDmCheques notMine(f.db(), other);
        QVERIFY(Located(notMine, 1));
        QCOMPARE(ErrorOf([&] { notMine.Cheques()->Edit(); }), QStringLiteral("Δεν Εχετε Δικαίωμα Αλλαγής στην Εγγραφή"));
        QCOMPARE(ErrorOf([&] { notMine.PayProposal(); }), QStringLiteral("Δεν Εχετε Δικαίωμα Αλλαγής στην Εγγραφή"));

        // Its owner: the number changes; the payment, amount and "paid" do not.
        TDmCheques m(f.db(), f.ctx);
        QVERIFY(Located(m, 1));
        // Each field in turn must be refused on Post. Cancel restores the row before the next try,
        // so every refusal is checked on its own.
        for (const auto& [field, value] : {std::pair<const char*, QVariant>{"Trn_Id", 102},
                                           {"Amnt", 500.0},
                                           {"Company_cd", 2},
                                           {"Status", 9}}) {
            m.Cheques()->Edit();
            m.Cheques()->FieldByName(QLatin1String(field))->SetValue(value);
            QVERIFY2(!ErrorOf([&] { m.Cheques()->Post(); }).isEmpty(), field);
            m.Cheques()->Cancel();
        }
        // Only the number is accepted. The row still keeps payment 101, amount 50 and status 0.
        m.Cheques()->Edit();
        m.Cheques()->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("78"));
        m.Cheques()->Post();
        QCOMPARE(f.Count(QStringLiteral("SELECT count(*) FROM CHKS WHERE Aa = '78' AND Trn_Id = 101 AND Amnt = 50 "
                                        "AND Status = 0")),
                 1);
    }

    void twoWorkstationsPayOnce()
    {
        TFixture f;
        f.Add(1, 1, QStringLiteral("1"), QStringLiteral("77"), 0, QStringLiteral("1"), 50, QStringLiteral("Euro"),
              QStringLiteral("ΕΤΕ"), QStringLiteral("01"));
        // A second connection to the same database stands for another workstation. Both sides read
        // the row and make proposals before either one pays.
        std::unique_ptr<TEnhDatabase> other = f.t.connectAgain();
        TDmCheques a(f.db(), f.ctx);
        TDmCheques b(other.get(), f.ctx);
        QVERIFY(Located(a, 1) && Located(b, 1));
        const TBankMovement pa = a.PayProposal();
        const TBankMovement pb = b.PayProposal();
        a.Pay(Confirmed(pa));
        // The later payment is refused because the row changed underneath it, and no second bank
        // movement is written.
        QCOMPARE(ErrorOf([&] { b.Pay(Confirmed(pb)); }), QStringLiteral("Η εγγραφή έχει αλλάξει από άλλο χρήστη"));
        QCOMPARE(f.Count(QStringLiteral("SELECT count(*) FROM BANKS1TRN")), 1);
    }

    void filters()
    {
        TFixture f;
        f.Add(1, 1, QStringLiteral("1"), QStringLiteral("1"), 0, QStringLiteral("0"), 10, QStringLiteral("Euro"),
              QStringLiteral("ΕΤΕ"), QStringLiteral("01"), QDate(2026, 2, 1));
        f.Add(2, 1, QStringLiteral("1"), QStringLiteral("2"), 0, QStringLiteral("1"), 10, QStringLiteral("Euro"),
              QStringLiteral("ΠΕΙ"), QStringLiteral("01"), QDate(2026, 3, 1));
        f.Add(3, 1, QStringLiteral("0"), QStringLiteral("3"), 3, QStringLiteral("0"), 10, QStringLiteral("Euro"),
              QStringLiteral("ΕΤΕ"), QStringLiteral("02"), QDate(2026, 4, 1));
        // Id 4 belongs to company 2, so the default view of company 1 leaves it out.
        f.Add(4, 2, QStringLiteral("1"), QStringLiteral("4"), 0, QStringLiteral("0"), 10);
        TDmCheques m(f.db(), f.ctx);
        auto ids = [&] {
            QList<int> list;
            for (m.Cheques()->First(); !m.Cheques()->Eof(); m.Cheques()->Next())
                list << m.Cheques()->FieldByName(QStringLiteral("Id"))->AsInteger();
            return list;
        };
        QCOMPARE(ids(), (QList<int>{1, 2, 3}));
        TChequeCriteria c;
        // Only id 1 matches: id 2 uses code 01 at the other bank, and id 3 uses ΕΤΕ/02.
        c.account = QStringLiteral("ΕΤΕ;01"); // bank and account both
        m.ShowRows(true, c);
        QCOMPARE(ids(), (QList<int>{1}));
        c = {};
        // The dates are swapped into 2026-02-15 to 2026-04-30. Due dates 2026-03-01 (id 2) and
        // 2026-04-01 (id 3) fall inside, while id 1's 2026-02-01 does not.
        c.from = QDate(2026, 4, 30); // given the wrong way round
        c.to = QDate(2026, 2, 15);
        m.ShowRows(true, c);
        QCOMPARE(ids(), (QList<int>{2, 3}));
        c = {};
        c.type = 2;
        m.ShowRows(false, c);
        QCOMPARE(ids(), (QList<int>{2}));
        c = {};
        // Only id 3 has status 3.
        c.status = 3;
        m.ShowRows(false, c);
        QCOMPARE(ids(), (QList<int>{3}));
    }

    void totalsOnScreenAndOnPaper()
    {
        TFixture f;
        f.Add(1, 1, QStringLiteral("1"), QStringLiteral("1"), 0, QStringLiteral("0"), 100);
        f.Add(2, 1, QStringLiteral("1"), QStringLiteral("2"), 1, QStringLiteral("0"), 34075, QStringLiteral("Δραχ"));
        f.Add(3, 1, QStringLiteral("1"), QStringLiteral("3"), 5, QStringLiteral("0"), 50); // void: not open
        f.Add(4, 1, QStringLiteral("0"), QStringLiteral("4"), 0, QStringLiteral("1"), 30);
        TDmCheques m(f.db(), f.ctx);
        // Receivable is 100 + 100 (34075 drachmas converted) = 200, with the status 5 row left
        // out. Payable is the 30 of id 4, the only row with Paid "1".
        const TChequeTotals t = m.Totals();
        QCOMPARE(t.receivable, 200.0);
        QCOMPARE(t.payable, 30.0);
        // The two labels are spaced differently: two spaces before the second label and none after
        // its colon. The comparison is exact.
        QCOMPARE(m.TotalsText(), QStringLiteral("Πληρωτέα: 30,00  Εισπρακτέα:200,00"));

        TChequePrintChoice choice;
        choice.company = 1;
        choice.companyName = QStringLiteral("Τεχνική");
        TPrnCheques report(ReportContextOf(*Global().Session), choice);
        // The rows are built with the report's own context, so the query sees the same company
        // choice the report prints.
        report.SetSource(TPrnCheques::ChequeRows(f.db(), choice, report.Context()));
        const QString text = DumpPages(LayoutReport(report));
        QVERIFY2(text.contains(QStringLiteral("Κατάσταση Αξιογράφων Εταιρίας:Τεχνική")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("~100,00")));
        // On paper the status 5 row is counted: 100 + 100 + 50 = 250.
        QVERIFY(text.contains(QStringLiteral("250,00"))); // every status counts on paper
        QVERIFY(text.contains(QStringLiteral("(-) Πληρ.")));
        QVERIFY(text.contains(QStringLiteral("Ακυρο")));
        // Building again gives the same pages.
        QCOMPARE(DumpPages(LayoutReport(report)), text);
    }

    // The window only edits existing rows. Insert and delete abort, a number must be unique within
    // the company, and the kind must stay a note or a cheque.
    void changesTheWindowAllows()
    {
        TFixture f;
        f.Add(1, 1, QStringLiteral("1"), QStringLiteral("10"), 0, QStringLiteral("0"), 10);
        f.Add(2, 1, QStringLiteral("1"), QStringLiteral("11"), 0, QStringLiteral("0"), 10);
        f.Add(3, 2, QStringLiteral("1"), QStringLiteral("12"), 0, QStringLiteral("0"), 10);
        TDmCheques m(f.db(), f.ctx);
        TEnhTable* c = m.Cheques();
        // IsAbort expects a silent abort rather than an error message.
        QVERIFY(IsAbort([&] { c->Insert(); }));
        QVERIFY(IsAbort([&] { c->Delete(); }));
        QVERIFY(Located(m, 2));
        c->Edit();
        c->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("10"));
        // Id 1 already uses number 10 in company 1.
        QCOMPARE(ErrorOf([&] { c->Post(); }), QStringLiteral("Ο αριθμός του Αξιογράφου υπάρχει ήδη"));
        // Number 12 is held only by company 3's row in company 2, so uniqueness is checked per
        // company and this value passes.
        c->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("12")); // another company's number
        c->FieldByName(QStringLiteral("Kind"))->SetValue(QStringLiteral("2"));
        // Kind "2" is refused by name. Kind "0" is then accepted together with status 3, and one
        // Post stores all three changes.
        QCOMPARE(ErrorOf([&] { c->Post(); }), QStringLiteral("Το είδος του αξιογράφου είναι Γραμμάτιο ή Επιταγή"));
        c->FieldByName(QStringLiteral("Kind"))->SetValue(QStringLiteral("0"));
        c->FieldByName(QStringLiteral("Status"))->SetValue(3);
        c->Post();
        QCOMPARE(f.Count(QStringLiteral("SELECT Status FROM CHKS WHERE Id = 2 AND Aa = '12' AND Kind = '0'")), 3);
    }
};

QTEST_MAIN(TestCheques)
#include "test_cheques.moc"
