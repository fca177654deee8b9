// The cash book and the bank movements: which rows this window may change
// (free rows under rights 301-303; rows of a payment and movements written
// for a security never), the company of a free row, the filters, partner
// names, the bank totals, the account rules and the writer of movements.
#include "core/sessioncontext.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/dmbankmoves.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "money/dmcash.h"
#include "money/dmdocuments.h"
#include "money/moneyconstants.h"
#include "money/rfrmcash.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QRegularExpression>
#include <QtTest>

using namespace varelo;

namespace {

// Each test builds its own fixture: a fresh database with money reference data, five transaction
// types and two banks with three accounts. ΣΥΝ2 exists both as a shared partner (company 0) and as
// company 1's own. ctx is a supervisor session of company 1 for user boss.
struct TFixture {
    TTestDatabase t;
    TSessionContext ctx;
    int boss = 0;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        AddMoneyReferenceData(db);
        // The bank totals read Banks as the side: ΚΑΤ (1) is counted as inflow, ΑΝΑ (0) and ΠΡΟ
        // (NULL) as outflow. ΕΙΣ and ΤΑΜ, with SubSys 3, are left out of the bank totals.
        const QString type = QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Banks) VALUES (?, ?, ?, ?)");
        db->Exec(type, {"ΕΙΣ", "Είσπραξη μετρητών", "3", QVariant()});
        db->Exec(type, {"ΚΑΤ", "Κατάθεση", "4", 1});
        db->Exec(type, {"ΑΝΑ", "Ανάληψη", "4", 0});
        db->Exec(type, {"ΠΡΟ", "Προμήθεια τράπεζας", "4", QVariant()});
        db->Exec(type, {"ΤΑΜ", "Ταμείο", "3", 1});
        db->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική'), ('ΠΕΙ', 'Πειραιώς')"));
        const QString account = QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES (?, ?, ?, ?)");
        db->Exec(account, {"ΕΤΕ", "01", "1234", "Όψεως"});
        db->Exec(account, {"ΕΤΕ", "02", "5678", "Ταμιευτήριο"});
        db->Exec(account, {"ΠΕΙ", "01", "9999", "Όψεως Πειραιώς"});
        const QString partner = QStringLiteral("INSERT INTO PARTNERS (Company_Cd, CD, Name) VALUES (?, ?, ?)");
        // Company 0 rows are the shared partners; company 1's own ΣΥΝ2 is expected to win over the
        // shared one.
        db->Exec(partner, {0, "ΣΥΝ1", "Κοινός Συνεταίρος"});
        db->Exec(partner, {0, "ΣΥΝ2", "Γενικός"});
        db->Exec(partner, {1, "ΣΥΝ2", "Ιδιος της Τεχνικής"});
        boss = AddTestUser(db, QStringLiteral("boss"), true);
        ctx.companyCode = 1;
        ctx.userId = boss;
        ctx.supervisor = true;
    }
    TEnhDatabase* db() const { return t.db(); }

    // A payment document of the company by a user, with its cash row.
    void AddPaymentWithCash(int trnId, int user)
    {
        // A PRSTRN row with FrmId 2, made by the given user, plus a CASHTRN row with the same
        // Trn_Id. The cash module treats that CASHTRN row as linked to the payment.
        db()->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, AMNT, "
                                  "Prj_cd, Trn_Dt, Vat_perc, Usr_Cd) VALUES (1, ?, 2, 'Π01', 'ΤΑΓ', '******', 10, "
                                  "'******', '2026-03-01', '1', ?)"),
                   {trnId, user});
        db()->Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Id, Trn_Dt, Trn_Cd, Amnt) "
                                  "VALUES (1, ?, '2026-03-01', 'ΤΑΓ', 10)"),
                   {trnId});
    }
};

// Inserts and posts one cash row through the module, so its insert defaults and post checks apply.
// The partner is set only when given.
void AddCash(TDmCash& m, const QDate& day, const QString& type, double amount, const QString& partner = {})
{
    m.Rows()->Insert();
    m.Rows()->FieldByName(QStringLiteral("Trn_Dt"))->SetValue(day);
    m.Rows()->FieldByName(QStringLiteral("Trn_Cd"))->SetValue(type);
    m.Rows()->FieldByName(QStringLiteral("Amnt"))->SetValue(amount);
    if (!partner.isEmpty())
        m.Rows()->FieldByName(QStringLiteral("Partn_Cd"))->SetValue(partner);
    m.Rows()->Post();
}

// The bank is set before the account, since setting Banks_Cd can clear an account that is not the
// bank's own (see bankAndAccount).
void AddMove(TDmBankMoves& m, const QString& bank, const QString& account, const QString& type, double amount)
{
    m.Moves()->Insert();
    m.Moves()->FieldByName(QStringLiteral("Trn_Cd"))->SetValue(type);
    m.Moves()->FieldByName(QStringLiteral("Banks_Cd"))->SetValue(bank);
    m.Moves()->FieldByName(QStringLiteral("Banks1_Cd"))->SetValue(account);
    m.Moves()->FieldByName(QStringLiteral("Amnt"))->SetValue(amount);
    m.Moves()->Post();
}

QList<double> Amounts(TEnhTable* t)
{
    QList<double> list;
    // Walks from First to Eof, returning the amounts in the table's current order and leaving the
    // cursor at the end.
    for (t->First(); !t->Eof(); t->Next())
        list << t->FieldByName(QStringLiteral("Amnt"))->AsFloat();
    return list;
}

} // namespace

class TestCashBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points the standard locations at test folders, so files the code writes there stay
    // out of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A free row takes the defaults and needs a type and a real company.
    void freeCashRow()
    {
        TFixture f;
        TDmCash m(f.db(), f.ctx);
        m.Rows()->Insert();
        // A free row starts with FrmId 3, the session's company 1, Euro currency and today's date.
        QCOMPARE(m.Rows()->FieldByName(QStringLiteral("FrmId"))->AsInteger(), 3);
        QCOMPARE(m.Rows()->FieldByName(QStringLiteral("Company_cd"))->AsInteger(), 1);
        QCOMPARE(m.Rows()->FieldByName(QStringLiteral("IsEuroCash"))->AsString(), QStringLiteral("Euro"));
        QCOMPARE(m.Rows()->FieldByName(QStringLiteral("Trn_Dt"))->AsDate(), QDate::currentDate());
        // Trn_Cd is checked first; the bad company only shows once a type is given.
        QCOMPARE(ErrorOf([&] { m.Rows()->Post(); }), QStringLiteral("Το πεδίο \"Κωδικός Κίνησης\" πρέπει να έχει τιμή"));
        m.Rows()->FieldByName(QStringLiteral("Trn_Cd"))->SetValue(QStringLiteral("ΕΙΣ"));
        m.Rows()->FieldByName(QStringLiteral("Company_cd"))->SetValue(99);
        QCOMPARE(ErrorOf([&] { m.Rows()->Post(); }), QStringLiteral("Δεν υπάρχει εταιρεία με κωδικό 99"));
        m.Rows()->FieldByName(QStringLiteral("Company_cd"))->SetValue(2);
        // The query below confirms the row was stored with Amnt NULL, not 0.
        m.Rows()->Post(); // no amount: it counts as 0
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM CASHTRN WHERE Amnt IS NULL")).toInt(), 1);
    }

    // A row of a payment is changed only through the payment, even by the
    // user who made it; a free row by anyone holding right 302.
    void whoChangesCashRows()
    {
        TFixture f;
        // other is not a supervisor and holds only rights 301 and 302.
        const int other = AddTestUser(f.db(), QStringLiteral("other"), false, {301, 302});
        f.AddPaymentWithCash(70, f.boss);
        f.AddPaymentWithCash(71, other);
        TDmCash m(f.db(), f.ctx);
        QVERIFY(m.Rows()->Locate(QStringLiteral("Trn_Id"), {70}));
        // Row 70 is a payment row made by boss, yet even its maker gets the refusals.
        QVERIFY(m.CurrentIsLinked());
        QCOMPARE(ErrorOf([&] { m.Rows()->Edit(); }),
                 QStringLiteral("Δεν μπορείτε να Αλλάξετε την Εγγραφή από αυτή τη φόρμα"));
        QCOMPARE(ErrorOf([&] { m.Rows()->Delete(); }),
                 QStringLiteral("Δεν μπορείτε να Διαγράψετε την Εγγραφή από αυτή τη φόρμα"));
        QVERIFY(m.Rows()->Locate(QStringLiteral("Trn_Id"), {71}));
        // Row 71 was made by other, so boss gets the rights message here instead of the form
        // message.
        QCOMPARE(ErrorOf([&] { m.Rows()->Edit(); }), QStringLiteral("Δεν Εχετε Δικαίωμα Αλλαγής στην Εγγραφή"));
        // A free row of 5 is added by boss, then edited by other below.
        AddCash(m, QDate(2026, 3, 2), QStringLiteral("ΕΙΣ"), 5);

        TSessionContext clerk = f.ctx;
        clerk.userId = other;
        clerk.supervisor = false;
        TDmCash c(f.db(), clerk);
        QVERIFY(c.Rows()->Locate(QStringLiteral("Amnt"), {5.0}));
        c.Rows()->Edit();
        c.Rows()->FieldByName(QStringLiteral("Amnt"))->SetValue(6.0);
        c.Rows()->Post();
        // other may change this free row but not delete it; the delete refusal starts with the
        // cash-movement delete text.
        QVERIFY(ErrorOf([&] { c.Rows()->Delete(); }).startsWith(QStringLiteral("Διαγραφή κίνησης Ταμείου")));
        // Trn_Id NULL marks the free row, which now holds the edited 6.
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT Amnt FROM CASHTRN WHERE Trn_Id IS NULL")).toDouble(), 6.0);
        // A free row is linked to no payment, new or changed.
        const QString refused =
            QStringLiteral("Μια κίνηση ταμείου που καταχωρείται εδώ δεν συνδέεται με κίνηση Πληρωμής-Είσπραξης");
        c.Rows()->Edit();
        c.Rows()->FieldByName(QStringLiteral("Trn_Id"))->SetValue(70);
        // Giving an existing free row a Trn_Id is refused at post, and Cancel undoes it.
        QCOMPARE(ErrorOf([&] { c.Rows()->Post(); }), refused);
        c.Rows()->Cancel();
        c.Rows()->Insert();
        c.Rows()->FieldByName(QStringLiteral("Trn_Cd"))->SetValue(QStringLiteral("ΕΙΣ"));
        c.Rows()->FieldByName(QStringLiteral("Trn_Id"))->SetValue(71);
        QCOMPARE(ErrorOf([&] { c.Rows()->Post(); }), refused);
        c.Rows()->Cancel();
        // Neither refused post stored anything, so there is still one free row.
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM CASHTRN WHERE Trn_Id IS NULL")).toInt(), 1);
    }

    // With only the to-date box checked, every earlier row is listed; the
    // partner is named by the company's own partner, else the shared one.
    void cashFilterAndPartners()
    {
        TFixture f;
        TDmCash m(f.db(), f.ctx);
        AddCash(m, QDate(2025, 12, 31), QStringLiteral("ΕΙΣ"), 1, QStringLiteral("ΣΥΝ1"));
        AddCash(m, QDate(2026, 2, 1), QStringLiteral("ΤΑΜ"), 2, QStringLiteral("ΣΥΝ2"));
        AddCash(m, QDate(2026, 3, 1), QStringLiteral("ΕΙΣ"), 3);
        TCashCriteria c;
        c.toOn = true;
        c.to = QDate(2026, 2, 1);
        c.from = QDate(2026, 1, 1); // not checked: no lower bound
        m.ShowRows(true, c);
        // 31 Dec 2025 and 1 Feb 2026 fall on or before the to date, so the bound includes its own
        // day; the row of 1 Mar is left out.
        QCOMPARE(Amounts(m.Rows()), (QList<double>{1, 2}));
        c.type = QStringLiteral("ΕΙΣ");
        m.ShowRows(true, c);
        // The type filter keeps only the ΕΙΣ row of 1.
        QCOMPARE(Amounts(m.Rows()), QList<double>{1});
        QCOMPARE(m.Rows()->FieldByName(QStringLiteral("PartnerName"))->AsString(), QStringLiteral("Κοινός Συνεταίρος"));
        // std::nullopt applies no criteria, so all rows of the chosen companies are listed.
        m.ShowRows(true, std::nullopt);
        QVERIFY(m.Rows()->Locate(QStringLiteral("Partn_Cd"), {QStringLiteral("ΣΥΝ2")}));
        // ΣΥΝ2 is both shared and company 1's own, and the company 1 row shows company 1's name.
        QCOMPARE(m.Rows()->FieldByName(QStringLiteral("PartnerName"))->AsString(), QStringLiteral("Ιδιος της Τεχνικής"));
        f.db()->Exec(QStringLiteral("UPDATE CASHTRN SET Company_cd = 2 WHERE Amnt = 3"));
        m.ShowRows(true, std::nullopt);
        // With true only the session's company 1 is listed, so moving the 3 to company 2 hides it;
        // false lists every company.
        QCOMPARE(Amounts(m.Rows()), (QList<double>{1, 2}));
        m.ShowRows(false, std::nullopt);
        QCOMPARE(Amounts(m.Rows()), (QList<double>{1, 2, 3}));
    }

    // The date order of the cash book and of the documents needs the date
    // index in the database: without it the message tells how to rebuild it,
    // and the order in force stays.
    void dateOrderNeedsItsIndex()
    {
        TFixture f;
        TDmCash cash(f.db(), f.ctx);
        TDmDocuments docs(f.db(), FrmId::Documents, f.ctx);
        // Both date orders are set while the index still exists.
        cash.SetOrder(TCashOrder::Date);
        docs.SetOrder(TDocumentOrder::Date);
        for (const char* table : {"CASHTRN", "PRSTRN"}) {
            const TTableDef& def = TCatalogue::Instance().Get(QLatin1String(table));
            // PhysicalIndexName gives the database name of the catalogue index IDate, and Ident
            // quotes it.
            f.db()->Exec(QStringLiteral("DROP INDEX %1").arg(f.db()->Ident(PhysicalIndexName(def, QStringLiteral("IDate")))));
        }
        // CompanyDate does not need the dropped index, so this switch succeeds.
        cash.SetOrder(TCashOrder::CompanyDate);
        QCOMPARE(ErrorOf([&] { cash.SetOrder(TCashOrder::Date); }), MissingDateIndexMessage);
        // The failed switch leaves the previous order in force.
        QCOMPARE(cash.Order(), TCashOrder::CompanyDate);
        docs.SetOrder(TDocumentOrder::Entry);
        QCOMPARE(ErrorOf([&] { docs.SetOrder(TDocumentOrder::Date); }), MissingDateIndexMessage);
        QCOMPARE(docs.Order(), TDocumentOrder::Entry);
    }

    // The receipt prints the person and partner bands only when the row
    // names them, and the amount in its currency and converted.
    void cashReceipt()
    {
        TFixture f;
        f.db()->Exec(QStringLiteral("UPDATE PERSONS SET STR = 'Ερμού', StrNo = '5', Tel1 = '2101234567' WHERE CD = 'Π01'"));
        const QString row = QStringLiteral("INSERT INTO CASHTRN (Id, Company_cd, Trn_Dt, Trn_Cd, Amnt, IsEuroCash, "
                                           "Prs_Cd, Partn_Cd, Notes) VALUES (?, 1, '2026-05-04', 'ΕΙΣ', ?, ?, ?, ?, ?)");
        f.db()->Exec(row, {1, 100.0, "Euro", "Π01", "ΣΥΝ1", "Για τα υλικά"});
        f.db()->Exec(row, {2, 34075.0, "Δραχ", QVariant(), QVariant(), QVariant()});
        auto texts = [&f](int id) {
            TRFrmCash receipt(ReportContextOf(*Global().Session));
            receipt.SetContext(TReportContext{});
            receipt.SetData(TRFrmCash::ReceiptRows(f.db(), id));
            // Collects the quoted content of each text line of the dump, in layout order.
            static const QRegularExpression text(QStringLiteral("^text .*\"(.*)\"$"), QRegularExpression::MultilineOption);
            QStringList list;
            for (auto it = text.globalMatch(DumpPages(LayoutReport(receipt))); it.hasNext();)
                list << it.next().captured(1);
            return list;
        };
        QStringList full = texts(1);
        for (const char* t : {"Απόδειξη Κίνησης Ταμείου", "1  Τεχνική", "Πρόσωπο", "Π01  Σίδερα ΑΕ", "Ερμού 5",
                              "2101234567", "094014201", "04/05/2026", "ΕΙΣ  Είσπραξη μετρητών", "100,00 Ευρώ ",
                              "Συνεταίρος", "ΣΥΝ1  Κοινός Συνεταίρος", "Για τα υλικά", "Ο δικαιούχος"})
            QVERIFY2(full.contains(QString::fromUtf8(t)), t);
        // 100,00 appears twice: once converted and once as the total.
        QCOMPARE(full.count(QStringLiteral("100,00")), 2); // converted, and the total
        const QStringList bare = texts(2);
        QVERIFY(!bare.contains(QStringLiteral("Πρόσωπο")));
        QVERIFY(!bare.contains(QStringLiteral("Συνεταίρος")));
        // 34,075 drachmas at the fixed rate of 340.75 per euro give the approximate ~100,00 shown
        // below.
        QVERIFY(bare.contains(QStringLiteral("34.075 Δρχ. ")));
        QVERIFY(bare.contains(QStringLiteral("~100,00")));
        // An id with no cash row gives an error rather than an empty receipt.
        QVERIFY(!ErrorOf([&] { TRFrmCash::ReceiptRows(f.db(), 99); }).isEmpty());
    }

    // Movements written for a security are refused without a word; those of
    // a payment with the link guard's messages.
    void whoChangesBankMoves()
    {
        TFixture f;
        TBankMovement w;
        w.company = 1;
        w.trnId = 80;
        w.date = QDate(2026, 4, 1);
        w.type = QStringLiteral("ΚΑΤ");
        w.amount = 500;
        w.account = {QStringLiteral("ΕΤΕ"), QStringLiteral("01")};
        w.notes = QStringLiteral("Επιταγή 123\nπληρωμένη");
        // WriteBankMovement stores the movement with CanUpdate false, which the window reads as a
        // security's movement.
        const int id = WriteBankMovement(f.db(), w);
        TDmBankMoves m(f.db(), f.ctx);
        QVERIFY(m.Moves()->Locate(QStringLiteral("Id"), {id}));
        QVERIFY(!m.Moves()->FieldByName(QStringLiteral("CanUpdate"))->AsBoolean());
        // NotesLine joins the note's lines with a space; the account number comes from BANKS1, and
        // IBAN is empty.
        QCOMPARE(m.Moves()->FieldByName(QStringLiteral("NotesLine"))->AsString(), QStringLiteral("Επιταγή 123 πληρωμένη"));
        QCOMPARE(m.Moves()->FieldByName(QStringLiteral("IBAN"))->AsString(), QString());
        QCOMPARE(m.Moves()->FieldByName(QStringLiteral("AccountNo"))->AsString(), QStringLiteral("1234"));
        // IsAbort checks for the silent abort, with no message.
        QVERIFY(IsAbort([&] { m.Moves()->Edit(); }));
        QVERIFY(IsAbort([&] { m.Moves()->Delete(); }));

        f.AddPaymentWithCash(81, f.boss);
        // Making the row updatable and linking it to payment 81 turns the silent refusal into the
        // payment-link message.
        f.db()->Exec(QStringLiteral("UPDATE BANKS1TRN SET CanUpdate = ?, Trn_Id = 81"), {true});
        m.Moves()->Refresh();
        QCOMPARE(ErrorOf([&] { m.Moves()->Edit(); }),
                 QStringLiteral("Δεν μπορείτε να Αλλάξετε την Εγγραφή από αυτή τη φόρμα"));
        // The refused edit wrote nothing, so there is still one movement.
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM BANKS1TRN")).toInt(), 1);
    }

    // One account lists only its own movements (not the same code of
    // another bank); inflows and outflows, a type without side an outflow,
    // a type of another subsystem not counted.
    void bankListAndTotals()
    {
        TFixture f;
        TDmBankMoves m(f.db(), f.ctx);
        // 1000.005 is rounded to 1000.01 in the totals below.
        AddMove(m, QStringLiteral("ΕΤΕ"), QStringLiteral("01"), QStringLiteral("ΚΑΤ"), 1000.005);
        AddMove(m, QStringLiteral("ΕΤΕ"), QStringLiteral("01"), QStringLiteral("ΑΝΑ"), 200);
        AddMove(m, QStringLiteral("ΕΤΕ"), QStringLiteral("01"), QStringLiteral("ΠΡΟ"), 1.5);
        AddMove(m, QStringLiteral("ΠΕΙ"), QStringLiteral("01"), QStringLiteral("ΚΑΤ"), 70);
        // ΕΤΕ 02 with the cash type ΕΙΣ is outside the listed account and outside the bank totals.
        AddMove(m, QStringLiteral("ΕΤΕ"), QStringLiteral("02"), QStringLiteral("ΕΙΣ"), 9);
        // Only ΕΤΕ 01 is listed, not ΠΕΙ's account with the same code 01.
        m.ShowMoves(true, TBankAccountKey{QStringLiteral("ΕΤΕ"), QStringLiteral("01")});
        QCOMPARE(Amounts(m.Moves()), (QList<double>{1000.005, 200, 1.5}));
        const TBankTotals t = m.Totals();
        QCOMPARE(t.inflows, 1000.01);
        // The outflows are ΑΝΑ 200 plus ΠΡΟ 1.5, a type with no side.
        QCOMPARE(t.outflows, 201.5);
        // Thousands take a dot and decimals a comma; note there is no space after "Εκροές:".
        QCOMPARE(TDmBankMoves::TotalsText(t), QStringLiteral("Εισροές: 1.000,01  Εκροές:201,50"));
        m.ShowMoves(true, std::nullopt);
        // All accounts: 1000.005 + 70 = 1070.005, shown as 1070.01.
        QCOMPARE(m.Totals().inflows, 1070.01);
        QCOMPARE(m.Totals().outflows, 201.5); // the cash type of the 9 counts nowhere
    }

    // Clearing or changing the bank clears an account that is not its own;
    // an account chosen with no bank fills the bank.
    void bankAndAccount()
    {
        TFixture f;
        TDmBankMoves m(f.db(), f.ctx);
        m.Moves()->Insert();
        // A new row is updatable.
        QVERIFY(m.Moves()->FieldByName(QStringLiteral("CanUpdate"))->AsBoolean());
        // Choosing an account with no bank set fills the bank and the account description.
        m.ChooseAccount({QStringLiteral("ΕΤΕ"), QStringLiteral("02")});
        QCOMPARE(m.Moves()->FieldByName(QStringLiteral("Banks_Cd"))->AsString(), QStringLiteral("ΕΤΕ"));
        QCOMPARE(m.Moves()->FieldByName(QStringLiteral("AccountDescr"))->AsString(), QStringLiteral("Ταμιευτήριο"));
        // With ΕΤΕ set, an account of ΠΕΙ is refused.
        QVERIFY(!ErrorOf([&] { m.ChooseAccount({QStringLiteral("ΠΕΙ"), QStringLiteral("01")}); }).isEmpty());
        m.Moves()->FieldByName(QStringLiteral("Banks_Cd"))->SetValue(QStringLiteral("ΠΕΙ"));
        // ΠΕΙ has no account 02, so switching the bank clears it.
        QVERIFY(m.Moves()->FieldByName(QStringLiteral("Banks1_Cd"))->IsNull());
        m.Moves()->FieldByName(QStringLiteral("Banks1_Cd"))->SetValue(QStringLiteral("01"));
        m.Moves()->FieldByName(QStringLiteral("Banks_Cd"))->SetValue(QStringLiteral("ΕΤΕ"));
        // ΕΤΕ also has an account 01, so the switch keeps it.
        QCOMPARE(m.Moves()->FieldByName(QStringLiteral("Banks1_Cd"))->AsString(), QStringLiteral("01"));
        m.Moves()->FieldByName(QStringLiteral("Banks_Cd"))->Clear();
        QVERIFY(m.Moves()->FieldByName(QStringLiteral("Banks1_Cd"))->IsNull());
    }
};

QTEST_MAIN(TestCashBank)
#include "test_cashbank.moc"
