// Documents with their material lines: amounts and the final amount in both
// currencies, defaults from the parameters, the checks on saving (required
// fields, duplicate numbers), the creator rule, the copy, the delete with
// everything that goes with a document, and the line amounts and totals.
#include "core/parameters.h"
#include "core/sessioncontext.h"
#include "data/cachedtable.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/unitofwork.h"
#include "data/vareloerror.h"
#include "money/dmdocuments.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// The reference data of documents and a supervisor working in company 1.
struct TFixture {
    TTestDatabase t;
    TSessionContext ctx;
    QStringList problems;
    QList<QList<TDuplicateDocument>> duplicatesAsked;
    bool answerDuplicates = true;

    TFixture()
    {
        AddMoneyReferenceData(t.db());
        ctx.companyCode = 1;
        ctx.userId = AddTestUser(t.db(), QStringLiteral("boss"), true);
        ctx.supervisor = true;
    }
    TEnhDatabase* db() const { return t.db(); }

    std::unique_ptr<TDmDocuments> Open()
    {
        auto m = std::make_unique<TDmDocuments>(db(), FrmId::Documents, TContextSource(ctx));
        m->OnParameterProblem = [this](const QString& text) { problems << text; };
        m->OnDuplicates = [this](const QList<TDuplicateDocument>& others) {
            duplicatesAsked << others;
            return answerDuplicates;
        };
        return m;
    }
};

TField* F(TDmDocuments& m, const char* name)
{
    return m.Documents()->FieldByName(QLatin1String(name));
}
TField* L(TDmDocuments& m, const char* name)
{
    return m.Lines()->FieldByName(QLatin1String(name));
}

// A new document of the supplier, filled but not saved.
void NewDocument(TDmDocuments& m, const QString& person = QStringLiteral("Π01"), const QVariant& series = {},
                 const QVariant& number = {}, double amount = 100)
{
    m.Documents()->Insert();
    F(m, "TRN_CD")->SetValue(QStringLiteral("ΤΑΓ"));
    F(m, "Prs_CD")->SetValue(person);
    F(m, "INV_SER")->SetValue(series);
    F(m, "INV_AA")->SetValue(number);
    F(m, "AMNT")->SetValue(amount);
}

void AddLine(TDmDocuments& m, const QString& code, double quantity, double price, const QVariant& discountPerc = {})
{
    m.Lines()->Append();
    L(m, "MaterCode")->SetValue(code);
    L(m, "Quantity")->SetValue(quantity);
    L(m, "UnitPrice")->SetValue(price);
    if (discountPerc.isValid())
        L(m, "DiscountPerc")->SetValue(discountPerc);
    m.Lines()->Post();
}

double Stored(TEnhDatabase* db, const char* sql, const QVariantList& params = {})
{
    return db->Scalar(QString::fromUtf8(sql), params).toDouble();
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Net amount to VAT and total, and a final amount split into net and VAT
    // that add up to it exactly, in euros and in whole drachmas.
    void amountsAndFinalAmount_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("finalAmount");
        QTest::addColumn<double>("finalNet");
        QTest::addColumn<double>("finalVat");
        QTest::newRow("euro 23 %") << "Euro" << 100.0 << 23.0 << 100.0 << 81.30 << 18.70;
        QTest::newRow("euro negative") << "Euro" << -100.0 << -23.0 << -100.0 << -81.30 << -18.70;
        QTest::newRow("euro typed with noise") << "Euro" << 10.01 << 2.30 << 99.999999 << 81.30 << 18.70;
        QTest::newRow("drachmas") << "Δραχ" << 1001.0 << 230.0 << 1000.0 << 813.0 << 187.0;
        QTest::newRow("no mark is drachmas") << "" << -1001.0 << -230.0 << 50.0 << 41.0 << 9.0;
    }
    void amountsAndFinalAmount()
    {
        QFETCH(QString, mark);
        QFETCH(double, amount);
        QFETCH(double, vat);
        QFETCH(double, finalAmount);
        QFETCH(double, finalNet);
        QFETCH(double, finalVat);
        TFixture f;
        auto m = f.Open();
        NewDocument(*m);
        F(*m, "IsEuroPrs")->SetValue(mark.isEmpty() ? QVariant() : QVariant(mark));
        F(*m, "AMNT")->SetValue(amount);
        QCOMPARE(F(*m, "Vat_amnt")->AsFloat(), vat);
        QCOMPARE(F(*m, "Total")->AsFloat(), amount + vat);
        m->SetFinalAmount(finalAmount);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), finalNet);
        QCOMPARE(F(*m, "Vat_amnt")->AsFloat(), finalVat);
        m->Documents()->Post();
        // What is stored carries no binary noise: net plus VAT is the gross.
        const double net = Stored(f.db(), "SELECT AMNT FROM PRSTRN");
        const double storedVat = Stored(f.db(), "SELECT Vat_amnt FROM PRSTRN");
        QCOMPARE(net, finalNet);
        QCOMPARE(storedVat, finalVat);
        QCOMPARE(F(*m, "Total")->AsFloat(), finalNet + finalVat);
        QCOMPARE(m->FinalAmount(), 0.0);
    }

    // The VAT code must exist, and -100 % cannot be split.
    void vatCodesRefused()
    {
        TFixture f;
        auto m = f.Open();
        NewDocument(*m);
        QCOMPARE(ErrorOf([&] { F(*m, "Vat_perc")->SetValue(QStringLiteral("7")); }),
                 QStringLiteral("Λάθος Κωδικός Φ.Π.Α."));
        QCOMPARE(F(*m, "Vat_perc")->AsString(), QStringLiteral("1"));
        F(*m, "Vat_perc")->SetValue(QStringLiteral("9"));
        QVERIFY(ErrorOf([&] { m->SetFinalAmount(100); }).contains(QStringLiteral("-100%")));
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 100.0);
    }

    // A new document takes its defaults; parameter problems are told and the
    // insert goes on; the withholding proposal row is made when missing.
    void newDocumentDefaults()
    {
        TFixture f;
        f.db()->Exec(QStringLiteral("DELETE FROM PRMS WHERE COMPANY_CD = -6"));
        auto m = f.Open();
        m->Documents()->Insert();
        QCOMPARE(F(*m, "COMPANY_CD")->AsInteger(), 1);
        QCOMPARE(F(*m, "Usr_Cd")->AsInteger(), f.ctx.userId);
        QCOMPARE(F(*m, "FrmId")->AsInteger(), 1);
        QCOMPARE(F(*m, "Trn_Dt")->AsDate(), QDate::currentDate());
        QCOMPARE(F(*m, "CstCntr_Cd")->AsString(), QStringLiteral("******"));
        QCOMPARE(F(*m, "IsEuroPrs")->AsString(), QStringLiteral("Euro"));
        QCOMPARE(F(*m, "Prj_cd")->AsString(), QStringLiteral("Ε01"));
        QCOMPARE(F(*m, "Vat_perc")->AsString(), QStringLiteral("1"));
        QVERIFY(F(*m, "Trn_Id")->AsInteger() > 0);
        QCOMPARE(m->WithholdingPercent(), 3.0);
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT PrmVal FROM PRMS WHERE COMPANY_CD = -6")).toString(),
                 QStringLiteral("3"));
        QVERIFY(f.problems.isEmpty());
        m->Documents()->Cancel();

        f.db()->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = '' WHERE COMPANY_CD = 1 AND CD = '2'"));
        f.db()->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = '' WHERE COMPANY_CD = -1"));
        f.db()->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = 'τρία' WHERE COMPANY_CD = -6"));
        f.ctx.euroMode = false;
        auto d = f.Open();
        d->Documents()->Insert();
        QCOMPARE(f.problems, (QStringList{QStringLiteral("Πρόβλημα Στην Παράμετρο 2"),
                                          QStringLiteral("Πρόβλημα Στην Γενική Παράμετρο 1"),
                                          QStringLiteral("Πρόβλημα Στο Προτεινόμενο ποσοστό παρακράτησης [ τρία ]")}));
        QCOMPARE(d->Documents()->State(), TDataSetState::Insert);
        QVERIFY(F(*d, "IsEuroPrs")->IsNull());
        QVERIFY(F(*d, "Prj_cd")->IsNull());
    }

    // The withholding button computes only the withholding, from the net the
    // document holds; the final amount follows net and VAT as they change,
    // so a new percentage never puts back a net from a stale total.
    void withholding()
    {
        TFixture f;
        auto m = f.Open();
        NewDocument(*m);
        QCOMPARE(m->FinalAmount(), 123.0); // follows the net typed
        m->SetWithholdingPercent(4);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 100.0);
        m->ComputeWithholding();
        QCOMPARE(F(*m, "PARAKRATHSH")->AsFloat(), 4.0);
        QCOMPARE(F(*m, "Total_Clear")->AsFloat(), 119.0);
        m->Documents()->Post();

        // A stored document: the net is changed, then the button is pressed.
        m->Documents()->Edit();
        QCOMPARE(m->FinalAmount(), 123.0);
        QList<double> shown;
        QObject::connect(m.get(), &TDmDocuments::FinalAmountChanged, [&](double a) { shown << a; });
        F(*m, "AMNT")->SetValue(200.0);
        QCOMPARE(m->FinalAmount(), 246.0);
        QVERIFY(shown.contains(246.0));
        m->ComputeWithholding(20);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 200.0);
        QCOMPARE(F(*m, "Vat_amnt")->AsFloat(), 46.0);
        QCOMPARE(F(*m, "PARAKRATHSH")->AsFloat(), 40.0);
        m->SetWithholdingPercent(10);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 200.0);

        // A VAT typed from the invoice, a cent off the computed one, stays
        // when the percentage changes; the final amount takes it in.
        F(*m, "Vat_amnt")->SetValue(45.99);
        QCOMPARE(m->FinalAmount(), 245.99);
        m->SetWithholdingPercent(3);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 200.0);
        QCOMPARE(F(*m, "Vat_amnt")->AsFloat(), 45.99);
    }

    // Required fields, each with its message; the record stays in edit.
    void savingRefusesMissingValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("person") << "Prs_CD" << "Το πεδίο \"Κωδικός Προσώπου\" πρέπει να έχει τιμή";
        QTest::newRow("project") << "Prj_cd" << "Το πεδίο \"Κωδικός Εργου\" πρέπει να έχει τιμή";
        QTest::newRow("cost center") << "CstCntr_Cd" << "Το πεδίο \"Κέντρο Κόστους\" πρέπει να έχει τιμή";
        QTest::newRow("amount") << "AMNT" << "Συμπληρώστε Αξία Παραστατικού";
        QTest::newRow("vat") << "Vat_perc" << "Συμπληρώστε Κωδικό Φ.Π.Α.";
    }
    void savingRefusesMissingValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        TFixture f;
        auto m = f.Open();
        NewDocument(*m);
        m->Documents()->FieldByName(field)->Clear();
        QCOMPARE(ErrorOf([&] { m->Documents()->Post(); }), message);
        QCOMPARE(m->Documents()->State(), TDataSetState::Insert);
    }

    // The duplicate-number check: across companies and windows, series
    // without regard to case, an empty series equal to none, number 0 no
    // number, and an edit that keeps person, series and number unchecked.
    void duplicateNumbers()
    {
        TFixture f;
        {
            f.ctx.companyCode = 2;
            auto other = f.Open();
            NewDocument(*other, QStringLiteral("Π01"), QStringLiteral("α"), 15);
            other->Documents()->Post();
            NewDocument(*other, QStringLiteral("Π01"), QString(), 16);
            other->Documents()->Post();
            f.ctx.companyCode = 1;
        }
        auto m = f.Open();
        NewDocument(*m, QStringLiteral("Π01"), QStringLiteral("Α"), 15);
        f.answerDuplicates = false;
        QVERIFY(IsAbort([&] { m->Documents()->Post(); }));
        QCOMPARE(m->Documents()->State(), TDataSetState::Insert);
        QCOMPARE(f.duplicatesAsked.size(), 1);
        QCOMPARE(f.duplicatesAsked[0].size(), 1);
        QCOMPARE(f.duplicatesAsked[0][0].company, 2);
        QCOMPARE(f.duplicatesAsked[0][0].total, 123.0);
        QCOMPARE(f.duplicatesAsked[0][0].typeDescription, QStringLiteral("Τιμολόγιο αγοράς"));
        f.answerDuplicates = true;
        m->Documents()->Post();
        QCOMPARE(f.duplicatesAsked.size(), 2);

        // Unchanged person, series and number: no question on saving.
        m->Documents()->Edit();
        F(*m, "AMNT")->SetValue(50.0);
        m->Documents()->Post();
        QCOMPARE(f.duplicatesAsked.size(), 2);
        // A number another document of the person and series has: asked.
        m->Documents()->Edit();
        F(*m, "INV_SER")->Clear();
        F(*m, "INV_AA")->SetValue(16);
        m->Documents()->Post();
        QCOMPARE(f.duplicatesAsked.size(), 3);
        QCOMPARE(f.duplicatesAsked[2][0].trnId, f.db()->Scalar(QStringLiteral(
                                                     "SELECT Trn_Id FROM PRSTRN WHERE INV_AA = 16 AND COMPANY_CD = 2")).toInt());

        // Copies carry number 0: no copy warns against another.
        m->Copy();
        m->Documents()->Post();
        m->Copy();
        F(*m, "AMNT")->SetValue(10.0);
        m->Documents()->Post();
        QCOMPARE(f.duplicatesAsked.size(), 3);
    }

    // A copy keeps the person, type, project, cost center, date and VAT code,
    // and starts with no form code, series, number or amounts.
    void copy()
    {
        TFixture f;
        auto m = f.Open();
        NewDocument(*m, QStringLiteral("Π02"), QStringLiteral("Β"), 40);
        F(*m, "INV_CD")->SetValue(QStringLiteral("ΤΔΑ"));
        F(*m, "Trn_Dt")->SetValue(QDate(2026, 5, 20));
        F(*m, "Vat_perc")->SetValue(QStringLiteral("2"));
        F(*m, "WorkDays")->SetValue(3.5);
        F(*m, "Comment")->SetValue(QStringLiteral("σημείωση"));
        m->Documents()->Post();
        const int first = F(*m, "Trn_Id")->AsInteger();
        m->Copy();
        QCOMPARE(m->Documents()->State(), TDataSetState::Insert);
        QVERIFY(F(*m, "Trn_Id")->AsInteger() != first);
        QCOMPARE(F(*m, "Prs_CD")->AsString(), QStringLiteral("Π02"));
        QCOMPARE(F(*m, "Trn_Dt")->AsDate(), QDate(2026, 5, 20));
        QCOMPARE(F(*m, "Vat_perc")->AsString(), QStringLiteral("2"));
        QCOMPARE(F(*m, "WorkDays")->AsFloat(), 3.5);
        QCOMPARE(F(*m, "INV_AA")->AsInteger(), 0);
        QVERIFY(F(*m, "INV_CD")->IsNull());
        QVERIFY(F(*m, "INV_SER")->IsNull());
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 0.0);
        QVERIFY(F(*m, "Comment")->IsNull());
        const int copy = F(*m, "Trn_Id")->AsInteger();
        F(*m, "AMNT")->SetValue(5.0);
        m->Documents()->Post();
        QCOMPARE(F(*m, "Trn_Id")->AsInteger(), copy); // the saved copy stays current
    }

    // Only the creator changes or deletes a document, the supervisor
    // included; rights 101-103 for the others.
    void creatorAndRights()
    {
        TFixture f;
        const int boss = f.ctx.userId;
        {
            auto m = f.Open();
            NewDocument(*m);
            m->Documents()->Post();
        }
        f.ctx.userId = AddTestUser(f.db(), QStringLiteral("chief"), true);
        auto m = f.Open();
        QCOMPARE(ErrorOf([&] { m->Documents()->Edit(); }), QStringLiteral("Δεν Εχετε Δικαίωμα Αλλαγής στην Εγγραφή"));
        QCOMPARE(ErrorOf([&] { m->Documents()->Delete(); }), QStringLiteral("Δεν Εχετε Δικαίωμα Διαγραφής"));
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRSTRN")).toInt(), 1);

        f.ctx.userId = AddTestUser(f.db(), QStringLiteral("clerk"), false, {101});
        f.ctx.supervisor = false;
        auto clerk = f.Open();
        NewDocument(*clerk);
        clerk->Documents()->Post();
        QVERIFY(ErrorOf([&] { clerk->Documents()->Edit(); }).startsWith(QStringLiteral("Μεταβολή Παραστατικού")));
        f.ctx.userId = AddTestUser(f.db(), QStringLiteral("guest"), false);
        auto guest = f.Open();
        QVERIFY(ErrorOf([&] { guest->Documents()->Insert(); }).startsWith(QStringLiteral("Εισαγωγή Παραστατικού")));
        Q_UNUSED(boss);
    }

    // Deleting takes the lines, the attached files and the conversion marks
    // of the company's delivery notes with it, in one transaction; a number
    // that another company's row carries too keeps its lines and files.
    void deleteCascade_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("failAfterFirstRow");
        QTest::newRow("own number") << false << false;
        QTest::newRow("number shared with another company") << true << false;
        QTest::newRow("failure rolls everything back") << false << true;
    }
    void deleteCascade()
    {
        QFETCH(bool, shared);
        QFETCH(bool, failAfterFirstRow);
        TFixture f;
        auto m = f.Open();
        NewDocument(*m);
        m->Documents()->Post();
        const int id = F(*m, "Trn_Id")->AsInteger();
        m->BeginLines();
        AddLine(*m, QStringLiteral("S-8"), 2, 10);
        AddLine(*m, QStringLiteral("S-8"), 1, 5);
        m->EndLines();
        TEnhDatabase* db = f.db();
        db->Exec(QStringLiteral("INSERT INTO FATTACHMENT (Id, MasterTableName, MasterId, FileName) "
                                "VALUES (1, 'PRSTRN.DB', ?, 'τιμολόγιο.pdf')"),
                 {QString::number(id)});
        const QString note = QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, "
                                            "AMNT, Prj_cd, Trn_Dt, Vat_perc, ConvertedTo) "
                                            "VALUES (?, ?, ?, 'Π01', 'ΤΑΓ', '******', 1, '******', '2026-01-01', '1', ?)");
        db->Exec(note, {1, 9001, FrmId::MaterialDocuments, id});
        db->Exec(note, {2, 9002, FrmId::MaterialDocuments, id});
        db->Exec(note, {1, 9003, FrmId::Documents, id});
        if (shared)
            db->Exec(note, {2, id, FrmId::Documents, QVariant()});
        TEventGuard fail;
        if (failAfterFirstRow)
            fail = m->Unit()->OnApplyDelete.Add([](TEnhDataSet*) { throw VareloError(QStringLiteral("δίσκος")); });
        QVERIFY(m->Locate(1, id));
        const QString error = ErrorOf([&] { m->Documents()->Delete(); });
        auto count = [db](const char* sql) { return db->Scalar(QString::fromUtf8(sql)).toInt(); };
        if (failAfterFirstRow) {
            QCOMPARE(error, QStringLiteral("δίσκος"));
            QCOMPARE(count("SELECT count(*) FROM PRSTRN WHERE COMPANY_CD = 1 AND FrmId = 1"), 2);
            QCOMPARE(count("SELECT count(*) FROM INV"), 2);
            QCOMPARE(count("SELECT count(*) FROM FATTACHMENT"), 1);
            QCOMPARE(count("SELECT count(*) FROM PRSTRN WHERE ConvertedTo IS NOT NULL"), 3);
            return;
        }
        QCOMPARE(error, QString());
        QCOMPARE(count("SELECT count(*) FROM INV"), shared ? 2 : 0);
        QCOMPARE(count("SELECT count(*) FROM FATTACHMENT"), shared ? 1 : 0);
        // Only the company's delivery notes become free again.
        QCOMPARE(db->Scalar(QStringLiteral("SELECT Trn_Id FROM PRSTRN WHERE ConvertedTo IS NULL AND FrmId = 3")).toInt(),
                 9001);
        QCOMPARE(count("SELECT count(*) FROM PRSTRN WHERE ConvertedTo IS NOT NULL"), 2);
    }

    // A line of 3 x 10.005 with a 10 % discount: gross 30.02, net 27.02,
    // discount 3.00; the document's amounts follow its lines.
    void lineAmountsAndTotals()
    {
        TFixture f;
        auto m = f.Open();
        NewDocument(*m);
        m->Documents()->Post();
        m->BeginLines();
        AddLine(*m, QStringLiteral("S-8"), 3, 10.005, 10.0);
        QCOMPARE(L(*m, "MaterDescr")->AsString(), QStringLiteral("Σίδηρος Φ8"));
        QCOMPARE(L(*m, "VatCategory")->AsString(), QStringLiteral("1"));
        QCOMPARE(L(*m, "NetValue")->AsFloat(), 27.02);
        QCOMPARE(L(*m, "DiscountValue")->AsFloat(), 3.00);
        QVERIFY(L(*m, "IsDiscountPerc")->AsBoolean());
        QCOMPARE(L(*m, "VatValue")->AsFloat(), 6.21);
        QCOMPARE(L(*m, "Total")->AsFloat(), 33.23);
        // A discount value replaces the percentage.
        m->Lines()->Edit();
        L(*m, "DiscountValue")->SetValue(1.02);
        QVERIFY(!L(*m, "IsDiscountPerc")->AsBoolean());
        QVERIFY(L(*m, "DiscountPerc")->IsNull());
        QCOMPARE(L(*m, "NetValue")->AsFloat(), 29.0);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 29.0); // the line in edit counts as it stands
        m->Lines()->Post();
        AddLine(*m, QStringLiteral("S-8"), -2, 10.005);
        QCOMPARE(L(*m, "NetValue")->AsFloat(), -20.01);
        QCOMPARE(m->LineTotals().net, 8.99);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 8.99);
        QCOMPARE(F(*m, "Vat_amnt")->AsFloat(), R2Sum({6.67, -4.60}));
        m->EndLines();
        auto stored = [&f](const char* sql) { return Stored(f.db(), sql); };
        QCOMPARE(stored("SELECT AMNT FROM PRSTRN"), stored("SELECT sum(NetValue) FROM INV"));
        QCOMPARE(stored("SELECT Vat_amnt FROM PRSTRN"), 2.07);

        // A line given up, and the whole edit given up: what is stored still
        // adds up.
        m->BeginLines();
        m->Lines()->Append();
        L(*m, "MaterCode")->SetValue(QStringLiteral("S-8"));
        L(*m, "Quantity")->SetValue(100.0);
        L(*m, "UnitPrice")->SetValue(1.0);
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 108.99);
        m->Lines()->Cancel();
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 8.99);
        AddLine(*m, QStringLiteral("S-8"), 1, 50);
        m->Documents()->Cancel();
        QCOMPARE(stored("SELECT count(*) FROM INV"), 2.0);
        QCOMPARE(stored("SELECT AMNT FROM PRSTRN"), stored("SELECT sum(NetValue) FROM INV"));
        QCOMPARE(F(*m, "AMNT")->AsFloat(), 8.99);
    }

    // The supplier's code: one match fills the description; another code
    // offers the supplier's list, whose choice is taken and whose cancel
    // refuses the code.
    void materialCodes()
    {
        TFixture f;
        auto m = f.Open();
        NewDocument(*m);
        F(*m, "Prs_CD")->Clear();
        m->Documents()->Edit();
        m->Lines()->Append();
        QCOMPARE(ErrorOf([&] { L(*m, "MaterCode")->SetValue(QStringLiteral("S-8")); }),
                 QStringLiteral("Δεν έχει οριστεί ο Προμηθευτής"));
        F(*m, "Prs_CD")->SetValue(QStringLiteral("Π01"));
        QStringList offered;
        std::optional<QString> answer;
        m->OnChooseMaterial = [&](const QString& supplier, const QString& typed) {
            offered << supplier + QLatin1Char('/') + typed;
            return answer;
        };
        L(*m, "MaterCode")->SetValue(QStringLiteral("s-8"));
        QVERIFY(offered.isEmpty());
        QCOMPARE(L(*m, "MaterDescr")->AsString(), QStringLiteral("Σίδηρος Φ8"));
        QVERIFY(IsAbort([&] { L(*m, "MaterCode")->SetValue(QStringLiteral("S")); }));
        QCOMPARE(L(*m, "MaterCode")->AsString(), QStringLiteral("s-8"));
        answer = QStringLiteral("S-8");
        L(*m, "MaterCode")->SetValue(QStringLiteral("S"));
        QCOMPARE(offered, (QStringList{QStringLiteral("Π01/S"), QStringLiteral("Π01/S")}));
        QCOMPARE(L(*m, "MaterCode")->AsString(), QStringLiteral("S-8"));
        QCOMPARE(L(*m, "MaterDescr")->AsString(), QStringLiteral("Σίδηρος Φ8"));
    }

    // Earlier prices of the supplier's code, newest first, without the line
    // asked about; with every supplier whose code maps to the same material.
    void unitPriceHistory()
    {
        TFixture f;
        auto m = f.Open();
        auto document = [&](const QString& person, const QDate& day, const QString& code, double price) {
            NewDocument(*m, person);
            F(*m, "Trn_Dt")->SetValue(day);
            m->Documents()->Post();
            m->BeginLines();
            AddLine(*m, code, 1, price);
            const int invId = L(*m, "InvId")->AsInteger();
            m->EndLines();
            return invId;
        };
        document(QStringLiteral("Π01"), QDate(2026, 1, 10), QStringLiteral("S-8"), 1.10);
        document(QStringLiteral("Π02"), QDate(2026, 2, 10), QStringLiteral("F8"), 1.05);
        document(QStringLiteral("Π01"), QDate(2026, 3, 10), QStringLiteral("S-8"), 1.20);
        const int current = document(QStringLiteral("Π01"), QDate(2026, 4, 10), QStringLiteral("S-8"), 1.30);
        auto prices = [](const QList<TUnitPriceRow>& rows) {
            QList<double> list;
            for (const TUnitPriceRow& r : rows)
                list << r.unitPrice;
            return list;
        };
        QCOMPARE(prices(m->UnitPriceHistory(QStringLiteral("Π01"), QStringLiteral("S-8"), false, current)),
                 (QList<double>{1.20, 1.10}));
        const QList<TUnitPriceRow> all = m->UnitPriceHistory(QStringLiteral("Π01"), QStringLiteral("S-8"), true, current);
        QCOMPARE(prices(all), (QList<double>{1.20, 1.05, 1.10}));
        QCOMPARE(all[1].supplierName, QStringLiteral("Τσιμέντα ΟΕ"));
        QCOMPARE(ErrorOf([&] { m->UnitPriceHistory(QStringLiteral("Π01"), QString(), false, 0); }),
                 QStringLiteral("Δεν έχει οριστεί Υλικό"));
    }

    // The window's own documents, of the current company when asked, and the
    // filter's criteria: a number stands alone with the dates.
    void whichDocumentsAreShown()
    {
        TFixture f;
        auto m = f.Open();
        auto add = [&](const QString& person, int number, const QDate& day) {
            NewDocument(*m, person, QString(), number);
            F(*m, "Trn_Dt")->SetValue(day);
            m->Documents()->Post();
        };
        add(QStringLiteral("Π01"), 1, QDate(2026, 1, 5));
        add(QStringLiteral("Π02"), 2, QDate(2026, 2, 5));
        add(QStringLiteral("Π01"), 3, QDate(2026, 3, 5));
        f.db()->Exec(QStringLiteral("UPDATE PRSTRN SET COMPANY_CD = 2 WHERE INV_AA = 3"));
        auto shown = [&] {
            QList<int> numbers;
            m->Documents()->Refresh();
            for (m->Documents()->First(); !m->Documents()->Eof(); m->Documents()->Next())
                numbers << F(*m, "INV_AA")->AsInteger();
            return numbers;
        };
        m->ShowDocuments(true, std::nullopt);
        QCOMPARE(shown(), (QList<int>{1, 2}));
        m->ShowDocuments(false, std::nullopt);
        QCOMPARE(shown(), (QList<int>{1, 2, 3}));
        TDocumentCriteria c;
        c.person = QStringLiteral("π01");
        m->ShowDocuments(false, c.Applied());
        QCOMPARE(shown(), (QList<int>{1, 3}));
        c.fromOn = true;
        c.from = QDate(2026, 2, 1);
        m->ShowDocuments(false, c.Applied());
        QCOMPARE(shown(), (QList<int>{3}));
        c.number = 2; // the person goes, the dates stay
        m->ShowDocuments(false, c.Applied());
        QCOMPARE(shown(), (QList<int>{2}));
        // The current document stays current while it is shown.
        m->ShowDocuments(false, std::nullopt);
        QVERIFY(m->Documents()->Locate(QStringLiteral("INV_AA"), {1}));
        m->ShowDocuments(true, std::nullopt);
        QCOMPARE(F(*m, "INV_AA")->AsInteger(), 1);
        c = TDocumentCriteria();
        c.person = QStringLiteral("Π02");
        m->ShowDocuments(true, c);
        QCOMPARE(F(*m, "INV_AA")->AsInteger(), 2);
        m->SetOrder(TDocumentOrder::PersonDateType);
        m->ShowDocuments(false, std::nullopt);
        QCOMPARE(shown(), (QList<int>{1, 2, 3}));
    }

private:
    static double R2Sum(std::initializer_list<double> values)
    {
        double sum = 0;
        for (double v : values)
            sum += v;
        return std::round(sum * 100) / 100;
    }
};

QTEST_GUILESS_MAIN(TestDocuments)
#include "test_documents.moc"
