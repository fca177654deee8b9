// Payments and their settlement: what a payment is due and what its rows
// propose, the warning until they agree, security numbers unique per company
// and kind (two workstations too), the rows following the payment's company,
// date, type and person, the delete with its rows and files, each change
// whole or not at all, booked securities, the rights on the settlement, the
// settle action and the receipt.
#include "core/attachments.h"
#include "core/globaldata.h"
#include "core/sessioncontext.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "money/dmbankmoves.h"
#include "money/dmcashchks.h"
#include "money/dmdocuments.h"
#include "money/paymentrules.h"
#include "money/rfrm9.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "money/currency.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Only expands the braced names into the database's own; the caller runs the result.
QString Sql(TEnhDatabase* db, const char* text)
{
    return db->Expand(QString::fromUtf8(text));
}

// Holds a test database with the money reference data, two payment types, two banks with their
// accounts and one Greek bank branch. Its session is for company 1, run by a supervisor user.
struct TFixture {
    TTestDatabase t;
    TSessionContext ctx;
    // Set by the constructor to the Id of the user the session runs as; tests write it as a
    // payment's creator to stand for another user's payment.
    int boss = 0;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        AddMoneyReferenceData(db);
        // The two types differ in Prs. newRowsCopyThePayment shows that ΠΛΗ, with 0, gives a
        // payable cheque and ΕΙΣ, with 1, a receivable one.
        const QString type = QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Prs) VALUES (?, ?, ?, ?)");
        db->Exec(type, {"ΠΛΗ", "Πληρωμή προμηθευτή", "2", 0});
        db->Exec(type, {"ΕΙΣ", "Είσπραξη από πελάτη", "2", 1});
        // ΕΤΕ gets one account and ΠΕΙ two, the two cases requiredFieldsAndNumbers needs: one
        // account is filled in, two leave the choice open.
        db->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική'), ('ΠΕΙ', 'Πειραιώς')"));
        const QString account = QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES (?, ?, ?, ?)");
        db->Exec(account, {"ΕΤΕ", "01", "1234", "Όψεως"});
        db->Exec(account, {"ΠΕΙ", "02", "9999", "Όψεως Πειραιώς"});
        db->Exec(account, {"ΠΕΙ", "03", "8888", "Ταμιευτήριο Πειραιώς"});
        // The branch that IbanBranch finds for the Greek IBAN in requiredFieldsAndNumbers.
        db->Exec(QStringLiteral("INSERT INTO BanksGR (Bank_HEBIC, Bank_Name, Branch, Address) "
                                "VALUES ('0110125', 'ΕΘΝΙΚΗ ΤΡΑΠΕΖΑ', 'ΚΑΤΑΣΤΗΜΑ 125', 'ΣΤΑΔΙΟΥ 1')"));
        boss = AddTestUser(db, QStringLiteral("boss"), true);
        ctx.companyCode = 1;
        ctx.userId = boss;
        ctx.supervisor = true;
    }
    TEnhDatabase* db() const { return t.db(); }
    // Runs the expanded query and reads its single value as an int; used for counts and, in one
    // place, for a sum.
    int Count(const char* sql, const QVariantList& params = {}) const
    {
        return db()->Scalar(Sql(db(), sql), params).toInt();
    }
};

// A payments module with its settlement, messages collected.
struct TPayments {
    // Declared before settle, so it is built first and settle gets a pointer to a finished object.
    TDmDocuments docs;
    TDmCashChks settle;
    QStringList info;

    TPayments(TEnhDatabase* db, const TSessionContext& ctx)
        : docs(db, FrmId::Payments, ctx), settle(&docs, ctx)
    {
        // Messages are collected here rather than shown, so tests can compare them; tests clear
        // info before the step they check.
        settle.OnInformation = [this](const QString& text) { info << text; };
    }
    TEnhTable* d() const { return docs.Documents(); }
    TEnhTable* cash() const { return settle.Cash(); }
    TEnhTable* chks() const { return settle.Securities(); }

    // A stored payment of net, VAT code and withholding, then the settlement on it.
    void AddPayment(double net, const QString& vat = QStringLiteral("2"), double withheld = 0,
                    const QString& type = QStringLiteral("ΠΛΗ"))
    {
        // The company comes from the session's company 1; only the fields below are set.
        d()->Insert();
        auto set = [this](const char* f, const QVariant& v) { d()->FieldByName(QLatin1String(f))->SetValue(v); };
        set("TRN_CD", type);
        set("Prs_CD", QStringLiteral("Π01"));
        set("Vat_perc", vat);
        set("AMNT", net);
        set("PARAKRATHSH", withheld);
        set("Trn_Dt", QDate(2026, 3, 10));
        d()->Post();
        // Range runs after Post, on the stored payment, so the cash and securities tables cover
        // it; the settlement refuses rows for a payment not yet stored.
        settle.Range();
    }
    // The new cash row starts with the proposed amount and stays in insert state, so the caller
    // must Cancel or Post it.
    double NewCashProposal()
    {
        cash()->Insert();
        return cash()->FieldByName(QStringLiteral("Amnt"))->AsFloat();
    }
    void AddCash(double amount)
    {
        cash()->Insert();
        cash()->FieldByName(QStringLiteral("Amnt"))->SetValue(amount);
        cash()->Post();
    }
    void AddSecurity(const QString& kind, const QString& number, double amount)
    {
        chks()->Insert();
        chks()->FieldByName(QStringLiteral("Kind"))->SetValue(kind);
        // An empty number leaves Aa unset; requiredFieldsAndNumbers uses this to reach the
        // required-number refusal.
        if (!number.isEmpty())
            chks()->FieldByName(QStringLiteral("Aa"))->SetValue(number);
        chks()->FieldByName(QStringLiteral("Amnt"))->SetValue(amount);
        chks()->Post();
    }
    int TrnId() const { return d()->FieldByName(QStringLiteral("Trn_Id"))->AsInteger(); }
    // 100 paid by 60 in cash and a cheque of 40; the payment's Trn_Id.
    int AddSettledPayment()
    {
        AddPayment(100);
        AddCash(60);
        AddSecurity(QStringLiteral("1"), QStringLiteral("9"), 40);
        return TrnId();
    }
};

// Makes every statement that matches `pattern` fail, as a failing disk would.
void FailOn(TEnhDatabase* db, const QString& pattern)
{
    // The trace callback is given each statement with its parameters, and throwing from it fails
    // that statement. Tests clear it with SetTrace({}) after each use; otherwise every later
    // matching statement would fail too.
    db->SetTrace([pattern](const QString& sql, const QVariantList&) {
        if (sql.contains(pattern, Qt::CaseInsensitive))
            throw VareloError(QStringLiteral("Αποτυχία εγγραφής (δοκιμή)"));
    });
}

} // namespace

class TestPayments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dueAmountAndProposals_data()
    {
        QTest::addColumn<double>("net");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<double>("withheld");
        QTest::addColumn<double>("settledFirst");
        QTest::addColumn<double>("proposed");
        // VAT code 2 adds nothing: 100 less the 3 withheld leaves 97 due.
        QTest::newRow("withholding: 100 less 3") << 100.0 << "2" << 3.0 << 0.0 << 97.0;
        // VAT code 1 adds 23 on 100, so 123 is due.
        QTest::newRow("with VAT: 100 + 23") << 100.0 << "1" << 0.0 << 0.0 << 123.0;
        // 123 due less 100 in cash leaves 23.
        QTest::newRow("the rest after 100") << 100.0 << "1" << 0.0 << 100.0 << 23.0;
        // 100 due less 150 settled is negative, and the proposal stops at 0.
        QTest::newRow("over-settled proposes 0") << 100.0 << "2" << 0.0 << 150.0 << 0.0;
    }
    void dueAmountAndProposals()
    {
        QFETCH(double, net);
        QFETCH(QString, vat);
        QFETCH(double, withheld);
        QFETCH(double, settledFirst);
        QFETCH(double, proposed);
        TFixture f;
        TPayments p(f.db(), f.ctx);
        p.AddPayment(net, vat, withheld);
        if (settledFirst > 0)
            p.AddCash(settledFirst);
        // A new cash row and, once it is cancelled, a new security both start with the same
        // proposal.
        QCOMPARE(p.NewCashProposal(), proposed);
        p.cash()->Cancel();
        p.chks()->Insert();
        QCOMPARE(p.chks()->FieldByName(QStringLiteral("Amnt"))->AsFloat(), proposed);
        p.chks()->Cancel();
    }

    void warnsUntilTheRowsAgree()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        p.AddPayment(100, QStringLiteral("1")); // 123 due
        p.AddCash(100);
        // With 100 of 123 settled, the post gives the not-reconciled message once.
        QCOMPARE(p.info, QStringList{NotReconciledMessage});
        QVERIFY(!p.settle.Reconciled());
        p.info.clear();
        // 100 + 23 = 123 reaches the due amount: no message, and the settlement counts as
        // reconciled.
        p.AddSecurity(QStringLiteral("1"), QStringLiteral("555"), 23);
        QVERIFY(p.info.isEmpty());
        QVERIFY(p.settle.Reconciled());
        // Changing the payment's amount alone leaves the rows as they are.
        p.d()->Edit();
        // The due amount becomes 246, but the rows keep their 123, as the sum below shows, so the
        // settlement is no longer reconciled.
        p.d()->FieldByName(QStringLiteral("AMNT"))->SetValue(200.0);
        p.d()->Post();
        QCOMPARE(f.Count("SELECT SUM({Amnt}) FROM {CASHTRN}"), 100);
        QVERIFY(!p.settle.Reconciled());
    }

    // A row in the other currency counts at 340,75 drachmas to the euro, in
    // the sum, the warning and the proposal.
    void rowsInTheOtherCurrency()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        p.AddPayment(150, QStringLiteral("2")); // 150 euros due
        // 34075 drachmas marked with DrachmaMark, written straight to the table; the Range below
        // re-reads so the settlement sees the row.
        f.db()->Exec(Sql(f.db(), "INSERT INTO {CASHTRN} ({Company_cd}, {Trn_Id}, {Trn_Dt}, {Trn_Cd}, {Amnt}, {IsEuroCash}) "
                                 "VALUES (1, ?, '2026-03-10', 'ΠΛΗ', 34075, ?)"),
                     {p.TrnId(), DrachmaMark});
        p.settle.Range();
        // 34075 / 340.75 = 100 euros settled.
        QCOMPARE(p.settle.Settled(), 100.0);
        // 150 due less 100 settled proposes 50.
        QCOMPARE(p.NewCashProposal(), 50.0);
        p.cash()->Cancel();
        p.info.clear();
        p.AddCash(50);
        QVERIFY(p.info.isEmpty());
        QVERIFY(p.settle.Reconciled());
        // The other way round: 100 euros in a drachma payment are 100 × 340.75 = 34075.
        QCOMPARE(InPaymentCurrency(100, EuroMark, DrachmaMark), 34075.0);
    }

    void newRowsCopyThePayment()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        p.AddPayment(50);
        // The new security copies the payment's company, Trn_Id, type and person, and starts with
        // the default kind, status and currency.
        p.chks()->Insert();
        auto v = [&](const char* field) { return p.chks()->FieldByName(QLatin1String(field))->AsString(); };
        QCOMPARE(v("Company_cd"), QStringLiteral("1"));
        QCOMPARE(v("Trn_Id").toInt(), p.TrnId());
        QCOMPARE(v("Trn_cd"), QStringLiteral("ΠΛΗ"));
        QCOMPARE(v("Prs_cd"), QStringLiteral("Π01"));
        QCOMPARE(v("Partn_Cd"), QStringLiteral("******"));
        QCOMPARE(v("Kind"), QStringLiteral("1"));
        QCOMPARE(v("Status"), QStringLiteral("0"));
        QCOMPARE(v("IsEuroChek"), QStringLiteral("Euro"));
        // A type that does not credit the person: a payable cheque to him.
        QCOMPARE(v("Paid"), QStringLiteral("1"));
        // Accept is filled for a payable cheque; the receivable one below leaves it empty.
        QCOMPARE(v("Accept"), QStringLiteral("Σίδερα ΑΕ"));
        p.chks()->Cancel();

        // A receipt: the person hands over a receivable one.
        p.AddPayment(50, QStringLiteral("2"), 0, QStringLiteral("ΕΙΣ"));
        p.chks()->Insert();
        QCOMPARE(v("Paid"), QStringLiteral("0"));
        QCOMPARE(v("Accept"), QString());
        p.chks()->Cancel();

        // A drachma payment is settled in drachmas, whatever the program's mode.
        p.d()->Insert();
        p.d()->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΠΛΗ"));
        p.d()->FieldByName(QStringLiteral("Prs_CD"))->SetValue(QStringLiteral("Π02"));
        p.d()->FieldByName(QStringLiteral("IsEuroPrs"))->SetValue(QStringLiteral("Δραχ"));
        p.d()->FieldByName(QStringLiteral("Vat_perc"))->SetValue(QStringLiteral("1"));
        p.d()->FieldByName(QStringLiteral("AMNT"))->SetValue(1000.4); // VAT 230, due 1230.4
        p.d()->Post();
        p.settle.Range();
        p.cash()->Insert();
        // The currency mark is left null rather than set to euro.
        QVERIFY(p.cash()->FieldByName(QStringLiteral("IsEuroCash"))->IsNull());
        // The proposal comes in whole drachmas: 1230.4 due gives 1230.
        QCOMPARE(p.cash()->FieldByName(QStringLiteral("Amnt"))->AsFloat(), 1230.0);
        p.cash()->Cancel();
    }

    void requiredFieldsAndNumbers()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        p.AddPayment(1000);
        // Kind 1 needs a number; the failed post leaves the row in insert state, hence the Cancel.
        QCOMPARE(ErrorOf([&] { p.AddSecurity(QStringLiteral("1"), QString(), 100); }),
                 QStringLiteral("Το πεδίο \"Αριθμός Αξιογράφου\" πρέπει να έχει τιμή"));
        p.chks()->Cancel();
        p.AddSecurity(QStringLiteral("1"), QStringLiteral("A-1"), 100);
        // The same number is another kind's, or another company's.
        p.AddSecurity(QStringLiteral("0"), QStringLiteral("A-1"), 100);
        // Same company and kind, with a number differing only in case: refused, so the comparison
        // ignores case.
        QCOMPARE(ErrorOf([&] { p.AddSecurity(QStringLiteral("1"), QStringLiteral("a-1"), 100); }),
                 QStringLiteral("Ο αριθμός του Αξιογράφου υπάρχει ήδη"));
        p.chks()->Cancel();
        // A security of company 2 with number B-7 is written straight to the table; the next post
        // under company 1 with the same number goes through.
        f.db()->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Trn_Id, Kind, Aa) VALUES (900, 2, 1, '1', 'B-7')"));
        p.AddSecurity(QStringLiteral("1"), QStringLiteral("B-7"), 100);

        // A deposit needs no number; a foreign IBAN only informs.
        p.info.clear();
        // Kind 2 is posted with no Aa at all.
        p.chks()->Insert();
        p.chks()->FieldByName(QStringLiteral("Kind"))->SetValue(QStringLiteral("2"));
        p.chks()->FieldByName(QStringLiteral("IBAN"))->SetValue(QStringLiteral("DE89370400440532013000"));
        p.chks()->FieldByName(QStringLiteral("Amnt"))->SetValue(50.0);
        p.chks()->Post();
        // The post goes through; the IBAN only brings an information message.
        QCOMPARE(p.info.value(0), QStringLiteral("Το ΙΒΑΝ δεν είναι αποδεκτό (Ελληνικά ΙΒΑΝ GR και 25 αριθμοί)"));
        // A full-length Greek IBAN is accepted; a shortened one is not.
        QVERIFY(p.settle.IbanAcceptable(QStringLiteral("GR1601101250000000012300695")));
        QVERIFY(!p.settle.IbanAcceptable(QStringLiteral("GR16011")));
        QCOMPARE(p.settle.IbanBranch(QStringLiteral("GR1601101250000000012300695"))->branch,
                 QStringLiteral("ΚΑΤΑΣΤΗΜΑ 125"));

        // A bank needs its account; a bank with one account fills it.
        p.chks()->Insert();
        p.chks()->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("C-1"));
        p.chks()->FieldByName(QStringLiteral("Bank_Cd"))->SetValue(QStringLiteral("ΕΤΕ"));
        // ΕΤΕ has only account 01, so choosing the bank fills it.
        QCOMPARE(p.chks()->FieldByName(QStringLiteral("BankAccCd"))->AsString(), QStringLiteral("01"));
        p.chks()->FieldByName(QStringLiteral("Bank_Cd"))->SetValue(QStringLiteral("ΠΕΙ"));
        // ΠΕΙ has two accounts, so the account is cleared rather than guessed.
        QVERIFY(p.chks()->FieldByName(QStringLiteral("BankAccCd"))->IsNull());
        QCOMPARE(ErrorOf([&] { p.chks()->Post(); }), QStringLiteral("Δεν έχει οριστεί ο Κωδικός Λογαριασμού"));
        // The list for the chosen bank: an empty entry first, then its two account descriptions.
        QCOMPARE(p.settle.Texts(TSettleList::Accounts),
                 (QStringList{QString(), QStringLiteral("Όψεως Πειραιώς"), QStringLiteral("Ταμιευτήριο Πειραιώς")}));
        p.chks()->FieldByName(QStringLiteral("AccountDescr"))->SetValue(QStringLiteral("Ταμιευτήριο Πειραιώς"));
        // Choosing a description sets the matching account code.
        QCOMPARE(p.chks()->FieldByName(QStringLiteral("BankAccCd"))->AsString(), QStringLiteral("03"));
        p.chks()->Post();
        // Choosing an account with no bank sets the bank.
        p.chks()->Insert();
        p.chks()->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("C-2"));
        p.chks()->FieldByName(QStringLiteral("AccountDescr"))->SetValue(QStringLiteral("Όψεως"));
        // An account chosen with no bank sets its bank.
        QCOMPARE(p.chks()->FieldByName(QStringLiteral("Bank_Cd"))->AsString(), QStringLiteral("ΕΤΕ"));
        p.chks()->Cancel();
    }

    void twoWorkstationsSameNumber()
    {
        // The second workstation checked before the first one saved: the
        // check inside its save's transaction refuses it.
        TFixture f;
        // A second connection to the same database stands for the other workstation; the modules
        // built on it below find the same payment through Locate.
        std::unique_ptr<TEnhDatabase> other = f.t.connectAgain();
        TPayments a(f.db(), f.ctx);
        a.AddPayment(1000);
        TDmDocuments docsB(other.get(), FrmId::Payments, f.ctx);
        TDmCashChks b(&docsB, f.ctx);
        QVERIFY(docsB.Locate(1, a.TrnId()));
        b.Range();
        bool saved = false;
        TEventGuards guards;
        // The handler runs inside B's Post. Guarded by the flag, it makes A save the same number
        // 777 first, and only once.
        guards << b.Securities()->BeforePost.Add([&](TEnhDataSet*) {
            if (!saved) {
                saved = true;
                a.AddSecurity(QStringLiteral("1"), QStringLiteral("777"), 10);
            }
        });
        b.Securities()->Insert();
        b.Securities()->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("777"));
        b.Securities()->FieldByName(QStringLiteral("Amnt"))->SetValue(10.0);
        QCOMPARE(ErrorOf([&] { b.Securities()->Post(); }), QStringLiteral("Ο αριθμός του Αξιογράφου υπάρχει ήδη"));
        // Only A's row was written.
        QCOMPARE(f.Count("SELECT count(*) FROM {CHKS} WHERE {Aa} = '777'"), 1);
        // B's row stays in insert state, so its number can still be changed.
        QCOMPARE(b.Securities()->State(), TDataSetState::Insert);
        b.Securities()->Cancel();
    }

    void rowsFollowThePayment()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        const int id = p.AddSettledPayment();
        // A row's date set apart: a change of the amount alone does not touch it.
        f.db()->Exec(Sql(f.db(), "UPDATE {CASHTRN} SET {Trn_Dt} = '2026-01-01'"));
        p.d()->Edit();
        p.d()->FieldByName(QStringLiteral("AMNT"))->SetValue(101.0);
        p.d()->Post();
        // Only the amount changed, so the row keeps its own date.
        QCOMPARE(f.db()->Scalar(Sql(f.db(), "SELECT {Trn_Dt} FROM {CASHTRN}")).toDate(), QDate(2026, 1, 1));
        // Another day, type and person: both rows take them.
        p.d()->Edit();
        p.d()->FieldByName(QStringLiteral("Trn_Dt"))->SetValue(QDate(2026, 3, 11));
        p.d()->FieldByName(QStringLiteral("Prs_CD"))->SetValue(QStringLiteral("Π02"));
        p.d()->Post();
        QCOMPARE(f.Count("SELECT count(*) FROM {CASHTRN} WHERE {Trn_Dt} = '2026-03-11' AND {Prs_Cd} = 'Π02'"), 1);
        QCOMPARE(f.Count("SELECT count(*) FROM {CHKS} WHERE {Trn_Dt} = '2026-03-11' AND {Prs_cd} = 'Π02'"), 1);
        // Another company: the rows move with it.
        p.d()->Edit();
        p.d()->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(2);
        p.d()->Post();
        // Both rows now sit under company 2 with the same Trn_Id.
        QCOMPARE(f.Count("SELECT count(*) FROM {CASHTRN} WHERE {Company_cd} = 2 AND {Trn_Id} = ?", {id}), 1);
        QCOMPARE(f.Count("SELECT count(*) FROM {CHKS} WHERE {Company_cd} = 2 AND {Trn_Id} = ?", {id}), 1);
    }

    void changesAreWholeOrNothing()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        const int id = p.AddSettledPayment();
        // Adds one attachment row per security, recorded under 'CHKS.DB' with the security's Id as
        // text; TAttachments counts these below.
        f.db()->Exec(Sql(f.db(), "INSERT INTO {FATTACHMENT} ({Id}, {MasterTableName}, {MasterId}, {FileName}) "
                                 "SELECT 1, 'CHKS.DB', CAST({Id} AS VARCHAR(20)), 'cheque.png' FROM {CHKS}"));
        const QString securityId = f.db()->Scalar(Sql(f.db(), "SELECT {Id} FROM {CHKS}")).toString();
        QCOMPARE(TAttachments(f.db()).Count(SecuritiesRegistryIndex, securityId), 1);

        // The company move fails at the securities: the cash rows stay too.
        FailOn(f.db(), f.db()->Expand(QStringLiteral("UPDATE {CHKS}")));
        p.d()->Edit();
        p.d()->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(2);
        QVERIFY(!ErrorOf([&] { p.d()->Post(); }).isEmpty());
        // The failed Post leaves the payment in edit with its change; Cancel drops it.
        QCOMPARE(p.d()->State(), TDataSetState::Edit);
        p.d()->Cancel();
        f.db()->SetTrace({});
        // The cash row and the payment are still under company 1: the failure at the securities
        // undid the whole move.
        QCOMPARE(f.Count("SELECT count(*) FROM {CASHTRN} WHERE {Company_cd} = 1 AND {Trn_Id} = ?", {id}), 1);
        QCOMPARE(f.Count("SELECT count(*) FROM {PRSTRN} WHERE {Company_cd} = 1 AND {Trn_Id} = ?", {id}), 1);

        // The delete fails at the securities: payment, cash row and files stay.
        FailOn(f.db(), f.db()->Expand(QStringLiteral("DELETE FROM {CHKS}")));
        // The delete of the payment with its rows fails when it reaches the securities.
        QVERIFY(!ErrorOf([&] { p.d()->Delete(); }).isEmpty());
        f.db()->SetTrace({});
        QCOMPARE(f.Count("SELECT count(*) FROM {PRSTRN} WHERE {Trn_Id} = ?", {id}), 1);
        QCOMPARE(f.Count("SELECT count(*) FROM {CASHTRN} WHERE {Trn_Id} = ?", {id}), 1);
        QCOMPARE(TAttachments(f.db()).Count(SecuritiesRegistryIndex, securityId), 1);

        // A security's delete fails at its files: the security stays.
        FailOn(f.db(), f.db()->Expand(QStringLiteral("DELETE FROM {FATTACHMENT}")));
        // Range re-reads the settlement before the security's own delete is tried.
        p.settle.Range();
        QVERIFY(!ErrorOf([&] { p.chks()->Delete(); }).isEmpty());
        f.db()->SetTrace({});
        QCOMPARE(f.Count("SELECT count(*) FROM {CHKS}"), 1);

        // Done for real: everything goes, the files too.
        p.d()->Delete();
        QCOMPARE(f.Count("SELECT count(*) FROM {PRSTRN} WHERE {Trn_Id} = ?", {id}), 0);
        QCOMPARE(f.Count("SELECT count(*) FROM {CASHTRN}"), 0);
        QCOMPARE(f.Count("SELECT count(*) FROM {CHKS}"), 0);
        QCOMPARE(TAttachments(f.db()).Count(SecuritiesRegistryIndex, securityId), 0);
    }

    void bookedSecuritiesStay()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        p.AddPayment(100);
        p.AddSecurity(QStringLiteral("1"), QStringLiteral("321"), 100);
        // Set to paid by hand, with no bank movement written: it can be set
        // back, and its payment changed.
        f.db()->Exec(Sql(f.db(), "UPDATE {CHKS} SET {Status} = 9"));
        p.settle.Range();
        p.chks()->Edit();
        p.chks()->FieldByName(QStringLiteral("Status"))->SetValue(0);
        p.chks()->Post();
        QCOMPARE(f.Count("SELECT count(*) FROM {CHKS} WHERE {Status} = 0"), 1);
        // The date goes forth and back; the cheque's date follows each change and ends at the
        // first date, which the later checks rely on.
        for (const QDate day : {QDate(2026, 3, 11), QDate(2026, 3, 10)}) {
            p.d()->Edit();
            p.d()->FieldByName(QStringLiteral("Trn_Dt"))->SetValue(day);
            p.d()->Post();
            QCOMPARE(f.Count("SELECT count(*) FROM {CHKS} WHERE {Trn_Dt} = ?", {day}), 1);
        }
        // Paid through the securities window: the bank movement stands.
        TBankMovement m;
        m.company = 1;
        m.trnId = p.d()->FieldByName(QStringLiteral("Trn_Id"))->Value();
        m.date = QDate(2026, 3, 20);
        m.amount = 100;
        m.type = QStringLiteral("ΠΛΗ");
        m.account = {QStringLiteral("ΕΤ"), QStringLiteral("01")};
        // A bank movement for this payment, together with status 9, makes the cheque booked.
        WriteBankMovement(f.db(), m);
        f.db()->Exec(Sql(f.db(), "UPDATE {CHKS} SET {Status} = 9"));
        p.settle.Range();
        const QString refused = QStringLiteral("Το αξιόγραφο 321 έχει πληρωθεί σε λογαριασμό τράπεζας");
        // Edit itself is refused, so no change to the cheque can begin.
        QCOMPARE(ErrorOf([&] { p.chks()->Edit(); }), refused + QStringLiteral(" και δεν μπορεί να αλλάξει."));
        QCOMPARE(ErrorOf([&] { p.chks()->Delete(); }), refused + QStringLiteral(" και δεν μπορεί να διαγραφεί."));
        // Deleting the payment is refused with the same message, and the payment row stays.
        QCOMPARE(ErrorOf([&] { p.d()->Delete(); }), refused + QStringLiteral(" και δεν μπορεί να διαγραφεί."));
        QCOMPARE(f.Count("SELECT count(*) FROM {PRSTRN}"), 1);
        // The payment keeps its amounts, date, company, type and person; its
        // comment may change.
        const QString kept = QStringLiteral("Η εταιρία, η ημερομηνία, το είδος, το πρόσωπο και τα ποσά της κίνησης δεν "
                                            "μπορούν να αλλάξουν: το αξιόγραφο 321 της κίνησης έχει πληρωθεί σε "
                                            "λογαριασμό τράπεζας.");
        // Each field changed alone is refused at Post with the same message; Cancel restores the
        // row before the next one.
        for (const auto& [field, value] : {std::pair<const char*, QVariant>{"AMNT", 90.0},
                                           {"Trn_Dt", QDate(2026, 4, 1)},
                                           {"COMPANY_CD", 2},
                                           {"Prs_CD", QStringLiteral("Π02")}}) {
            p.d()->Edit();
            p.d()->FieldByName(QLatin1String(field))->SetValue(value);
            QCOMPARE(ErrorOf([&] { p.d()->Post(); }), kept);
            p.d()->Cancel();
        }
        QCOMPARE(f.Count("SELECT count(*) FROM {PRSTRN} WHERE {AMNT} = 100 AND {Trn_Dt} = '2026-03-10' "
                         "AND {COMPANY_CD} = 1 AND {Prs_CD} = 'Π01'"),
                 1);
        // The cheque kept the payment's first date too.
        QCOMPARE(f.Count("SELECT count(*) FROM {CHKS} WHERE {Trn_Dt} = '2026-03-10'"), 1);
        p.d()->Edit();
        p.d()->FieldByName(QStringLiteral("Comment"))->SetValue(QStringLiteral("Σημείωση"));
        p.d()->Post();
        // A change to Comment alone is allowed.
        QCOMPARE(f.Count("SELECT count(*) FROM {PRSTRN} WHERE {Comment} = 'Σημείωση'"), 1);
        // ("2", 1) counts as booked; ("1", 1) and ("2", 9) do not.
        QVERIFY(IsBookedStatus(QStringLiteral("2"), 1));
        QVERIFY(!IsBookedStatus(QStringLiteral("1"), 1));
        QVERIFY(!IsBookedStatus(QStringLiteral("2"), 9));
    }

    void settlementNeedsTheRightToEditThePayment()
    {
        TFixture f;
        TPayments mine(f.db(), f.ctx);
        mine.AddPayment(100);
        // A user without right 202 on a payment that is anyone's, and a user
        // with it on a payment another user made.
        struct TCase {
            QList<int> rights;
            bool ownerless;
        };
        for (const TCase& c : {TCase{{201}, true}, TCase{{201, 202}, false}}) {
            f.db()->Exec(Sql(f.db(), "UPDATE {PRSTRN} SET {Usr_Cd} = ?"),
                         {c.ownerless ? QVariant(QMetaType(QMetaType::Int)) : QVariant(f.boss)});
            TSessionContext clerk = f.ctx;
            clerk.supervisor = false;
            // The name carries the number of rights, so each case adds a user of its own.
            clerk.userId = AddTestUser(f.db(), QStringLiteral("u%1").arg(c.rights.size()), false, c.rights);
            TDmDocuments docs(f.db(), FrmId::Payments, clerk);
            TDmCashChks settle(&docs, clerk);
            QVERIFY(docs.Locate(1, mine.TrnId()));
            settle.Range();
            // MayEdit is false; inserting a cash row is refused and leaves the table browsing.
            QVERIFY(!settle.MayEdit());
            QVERIFY(!ErrorOf([&] { settle.Cash()->Insert(); }).isEmpty());
            QCOMPARE(settle.Cash()->State(), TDataSetState::Browse);
        }
        // Refresh re-reads the payment after the SQL changes to its Usr_Cd.
        mine.d()->Refresh();
        // Nothing to settle before the payment is stored.
        mine.d()->Insert();
        // An unsaved payment cannot take settling rows.
        QCOMPARE(ErrorOf([&] { mine.cash()->Insert(); }),
                 QStringLiteral("Αποθηκεύστε πρώτα την κίνηση Πληρωμής-Είσπραξης"));
        mine.d()->Cancel();
        // The session's own supervisor may still edit.
        QVERIFY(mine.settle.MayEdit());
    }

    // A caller of the modules, not only the windows: a settling row points
    // at the payment being settled only; a paid or booked status is not
    // typed; the creator of a payment is the program's to set.
    void rowsStayWithTheirPayment()
    {
        TFixture f;
        // The clerk has both rights but is not a supervisor.
        const int other = AddTestUser(f.db(), QStringLiteral("other"), false, {201, 202});
        TSessionContext clerk = f.ctx;
        clerk.supervisor = false;
        clerk.userId = other;
        TPayments boss(f.db(), f.ctx);
        boss.AddPayment(100);
        const int bossPayment = boss.TrnId();
        TPayments mine(f.db(), clerk);
        mine.AddPayment(50);
        const QString refused = QStringLiteral("Η εγγραφή ανήκει μόνο στην κίνηση Πληρωμής-Είσπραξης που εξοφλεί");
        mine.cash()->Insert();
        // Pointing Trn_Id at the boss's payment through the clerk's module is refused on post.
        mine.cash()->FieldByName(QStringLiteral("Trn_Id"))->SetValue(bossPayment);
        QCOMPARE(ErrorOf([&] { mine.cash()->Post(); }), refused);
        mine.cash()->Cancel();
        mine.chks()->Insert();
        mine.chks()->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("71"));
        mine.chks()->FieldByName(QStringLiteral("Trn_Id"))->SetValue(bossPayment);
        QCOMPARE(ErrorOf([&] { mine.chks()->Post(); }), refused);
        mine.chks()->FieldByName(QStringLiteral("Trn_Id"))->SetValue(mine.TrnId());
        // Pointing back at the clerk's own payment passes that check, but a typed status of 9 is
        // refused.
        mine.chks()->FieldByName(QStringLiteral("Status"))->SetValue(9);
        QVERIFY(ErrorOf([&] { mine.chks()->Post(); }).contains(QStringLiteral("μόνο με την πληρωμή")));
        mine.chks()->Cancel();
        // Nothing reached CASHTRN or CHKS.
        QCOMPARE(f.Count("SELECT count(*) FROM {CASHTRN}") + f.Count("SELECT count(*) FROM {CHKS}"), 0);

        // The creator field: not cleared, not given away.
        for (const QVariant& creator : {QVariant(QMetaType(QMetaType::Int)), QVariant(f.boss)}) {
            mine.d()->Edit();
            mine.d()->FieldByName(QStringLiteral("Usr_Cd"))->SetValue(creator);
            QCOMPARE(ErrorOf([&] { mine.d()->Post(); }), QStringLiteral("Ο χρήστης που καταχώρησε την εγγραφή δεν αλλάζει"));
            mine.d()->Cancel();
        }
        // A new payment cannot name its creator either.
        mine.d()->Insert();
        mine.d()->FieldByName(QStringLiteral("Usr_Cd"))->SetValue(f.boss);
        QCOMPARE(ErrorOf([&] { mine.d()->Post(); }), QStringLiteral("Ο χρήστης που καταχώρησε την εγγραφή δεν αλλάζει"));
        mine.d()->Cancel();
        // The clerk's payment still lists the clerk as its creator.
        QCOMPARE(f.Count("SELECT count(*) FROM {PRSTRN} WHERE {Usr_Cd} = ?", {other}), 1);
    }

    void settleCarriesTheDocument()
    {
        TFixture f;
        // An invoice in the documents form, the source of the payment below.
        TDmDocuments docs(f.db(), FrmId::Documents, f.ctx);
        docs.Documents()->Insert();
        auto set = [&](const char* field, const QVariant& v) {
            docs.Documents()->FieldByName(QLatin1String(field))->SetValue(v);
        };
        set("TRN_CD", QStringLiteral("ΤΑΓ"));
        set("Prs_CD", QStringLiteral("Π02"));
        set("Vat_perc", QStringLiteral("1"));
        set("AMNT", 1000.0);
        set("Vat_amnt", 229.99); // as the invoice says, not as the code computes
        set("INV_SER", QStringLiteral("Α"));
        set("INV_AA", 77);
        set("Trn_Dt", QDate(2026, 2, 3));
        // 4 percent of the 1000 net gives the 40 withheld.
        docs.SetWithholdingPercent(4);
        docs.ComputeWithholding();
        docs.Documents()->Post();

        TPayments p(f.db(), f.ctx);
        // InsertPayment opens a new payment row filled from the invoice's settle values; it is not
        // posted yet.
        p.docs.InsertPayment(docs.SettleValues());
        auto v = [&](const char* field) { return p.d()->FieldByName(QLatin1String(field))->Value(); };
        QCOMPARE(v("FrmId").toInt(), int(FrmId::Payments));
        QCOMPARE(v("Prs_CD").toString(), QStringLiteral("Π02"));
        QCOMPARE(v("AMNT").toDouble(), 1000.0);
        QCOMPARE(v("Vat_amnt").toDouble(), 229.99);
        QCOMPARE(v("INV_AA").toInt(), 77);
        QCOMPARE(v("Trn_Dt").toDate(), QDate(2026, 2, 3));
        // 1000 + 229.99 = 1229.99, using the invoice's own VAT.
        QCOMPARE(p.docs.FinalAmount(), 1229.99);
        QCOMPARE(v("PARAKRATHSH").toDouble(), 40.0); // due: 1229,99 less the withholding
        QCOMPARE(p.docs.WithholdingPercent(), 4.0);
        // The type is not copied; the test sets ΠΛΗ before each Post.
        QVERIFY(v("TRN_CD").isNull());

        // The payment is no duplicate of its invoice; a second payment of
        // the same number is.
        int asked = 0;
        // Adds up the duplicates reported and returns true; both posts below go through.
        p.docs.OnDuplicates = [&asked](const QList<TDuplicateDocument>& others) {
            asked += int(others.size());
            return true;
        };
        p.d()->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΠΛΗ"));
        p.d()->Post();
        // The invoice the payment came from is not reported.
        QCOMPARE(asked, 0);
        p.docs.InsertPayment(docs.SettleValues());
        p.d()->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΠΛΗ"));
        p.d()->Post();
        // The second payment of the same invoice number finds the first one.
        QCOMPARE(asked, 1);
    }

    void receipt()
    {
        TFixture f;
        TPayments p(f.db(), f.ctx);
        p.AddPayment(200);
        p.AddCash(100);
        // A row of 34075 drachmas beside the 100 in cash.
        f.db()->Exec(Sql(f.db(), "INSERT INTO {CASHTRN} ({Company_cd}, {Trn_Id}, {Trn_Dt}, {Trn_Cd}, {Amnt}) "
                                 "VALUES (1, ?, '2026-03-10', 'ΠΛΗ', 34075)"),
                     {p.TrnId()});
        TRFrm9 receipt(ReportContextOf(*Global().Session));
        TReportContext euro;
        // A default report context replaces the session's; the drachma case below changes only its
        // euroMode.
        receipt.SetContext(euro);
        receipt.Load(f.db(), 1, p.TrnId());
        // The 100 in cash plus 34075 / 340.75 = 100 gives the total of 200.
        QCOMPARE(receipt.Total(), 200.0);
        QCOMPARE(receipt.TotalInWords(), QStringLiteral("# Διακόσια #"));
        const QString text = DumpPages(LayoutReport(receipt));
        QVERIFY2(text.contains(QStringLiteral("34.075 Δρχ. ")), qPrintable(text));
        // The drachma row also appears as 100,00 with the ~ mark.
        QVERIFY2(text.contains(QStringLiteral("~100,00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Απόδειξη Πληρωμής")));
        QVERIFY(text.contains(QStringLiteral("Πληρωμή προμηθευτή")));

        TReportContext drachmas;
        drachmas.euroMode = false;
        receipt.SetContext(drachmas);
        // With euroMode off the total is in drachmas: 200 × 340.75 = 68150, in words and without
        // the # marks.
        QCOMPARE(receipt.TotalInWords(), QStringLiteral("Εξήντα οκτώ χιλιάδες εκατόν πενήντα"));
    }
};

// QTEST_MAIN, unlike the other money tests, creates a full application object rather than a
// GUI-less one.
QTEST_MAIN(TestPayments)
#include "test_payments.moc"
