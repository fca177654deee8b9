/*
 * Qt Test suite for the transaction-type master rules (TTransactionTypes) attached to an ACCTRNTB
 * table, and for the printout built from their list. Each test builds a fresh TTestDatabase and
 * seeds rows with the helpers. It then creates the rules on the global session and opens the table
 * through OpenTypes, which installs the rules before Open. Finally it drives Append, Edit, Post
 * and Delete, and compares stored columns, the error texts caught by ErrorOf and the messages sent
 * to OnInformation. init fixes the session company at 1 before every test, so rows written for
 * company 2 serve only as decoys.
 */
#include "core/globaldata.h"
#include "core/referencedata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "masters/prntransactiontypes.h"
#include "masters/transactiontypes.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Writes a type row straight into ACCTRNTB, bypassing the rules, with Prs fixed at 1,
// ConsignmentCollection false and IN_DATE 2004-02-03; an empty category is stored as NULL rather
// than as an empty string.
void AddType(TEnhDatabase* db, const QString& code, const QString& descr, const QString& subSys,
             const QString& category = QString())
{
    db->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, GRP_ACC, Prs, ConsignmentCollection, IN_DATE) "
                            "VALUES (?, ?, ?, ?, 1, ?, ?)"),
             {code, descr, subSys, category.isEmpty() ? QVariant() : QVariant(category), false, QDate(2004, 2, 3)});
}

// One money record of a table naming a transaction type.
void UseType(TEnhDatabase* db, const QString& table, const QString& code)
{
    // Each branch writes one company-7 row with the code in its transaction-code column. Any other
    // table name, including the empty one used by the "unused" data row, writes nothing.
    // inUseRefusals expects these rows to count as uses even though the session company is 1.
    if (table == QLatin1String("PRSTRN"))
        db->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, AMNT, "
                                "Prj_cd, Trn_Dt, Vat_perc) VALUES (7, 1, 1, 'Π01', ?, '******', 100, '******', ?, '1')"),
                 {code, QDate(2005, 1, 1)});
    else if (table == QLatin1String("CASHTRN"))
        db->Exec(QStringLiteral("INSERT INTO CASHTRN (FrmId, Company_cd, Trn_Id, Trn_Dt, Trn_Cd, Amnt) "
                                "VALUES (2, 7, 5, ?, ?, 10)"),
                 {QDate(2005, 1, 1), code});
    else if (table == QLatin1String("BANKS1TRN"))
        db->Exec(QStringLiteral("INSERT INTO BANKS1TRN (Id, Company_cd, Trn_Dt, Trn_Cd, Amnt, Banks_Cd, Banks1_Cd) "
                                "VALUES (1, 7, ?, ?, 10, 'ΕΤΕ', '01')"),
                 {QDate(2005, 1, 1), code});
    else if (table == QLatin1String("CHKS"))
        db->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Trn_Id, Kind, Aa, Trn_cd, Amnt, Status) "
                                "VALUES (1, 7, 5, '1', '123', ?, 10, 0)"),
                 {code});
}

// Stores parameter "1" for one company. editLock treats "1" as locked and "0" as open, and also
// covers the case where no row exists at all.
void SetLock(TEnhDatabase* db, int company, const QString& value)
{
    db->Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, Dscr, PrmVal) VALUES (?, '1', 'Κλείδωμα', ?)"),
             {company, value});
}

// The caller owns the returned table; `rules` stays alive in the calling test for as long as the
// table is used.
std::unique_ptr<TEnhTable> OpenTypes(TEnhDatabase* db, TTransactionTypes& rules)
{
    auto types = std::make_unique<TEnhTable>(db);
    types->SetTableName(QStringLiteral("ACCTRNTB"));
    rules.InstallOn(types.get());
    types->Open();
    return types;
}

} // namespace

class TestTransactionTypes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so the parameter rows SetLock writes for company 1 are the
    // ones that apply.
    void init() { Global().Session->companyCode = 1; }

    // The flags are stored as the value lists' codes and read back as their
    // Greek texts; the bank flag has texts of its own.
    void effectFlags_data()
    {
        QTest::addColumn<QVariant>("effect");
        QTest::addColumn<QVariant>("bank");
        QTest::addColumn<QString>("effectText");
        QTest::addColumn<QString>("bankText");
        QTest::newRow("debit, outflow") << QVariant(0) << QVariant(0) << QStringLiteral("Χρέωση (-)")
                                        << QStringLiteral("Εκροές");
        QTest::newRow("credit, inflow") << QVariant(1) << QVariant(1) << QStringLiteral("Πίστωση (+)")
                                        << QStringLiteral("Εισροές");
        QTest::newRow("none") << QVariant() << QVariant() << QString() << QString();
    }
    void effectFlags()
    {
        QFETCH(QVariant, effect);
        QFETCH(QVariant, bank);
        QFETCH(QString, effectText);
        QFETCH(QString, bankText);
        TTestDatabase t;
        EnsureReferenceData(t.db());
        TTransactionTypes rules(t.db(), Global().Session);
        auto types = OpenTypes(t.db(), rules);
        types->Append();
        // Append is expected to default IN_DATE to today and ConsignmentCollection to false before
        // any field is set.
        QCOMPARE(types->FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate::currentDate());
        QCOMPARE(types->FieldByName(QStringLiteral("ConsignmentCollection"))->AsBoolean(), false);
        types->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΤΙΜ"));
        types->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Τιμολόγιο"));
        types->FieldByName(QStringLiteral("SubSys"))->SetValue(QStringLiteral("1"));
        // The drop-downs write the codes as text, an empty one for none.
        auto asPicked = [](const QVariant& v) { return v.isNull() ? QVariant(QString()) : QVariant(v.toString()); };
        for (const char* f : {"Prs", "Prj", "Partner", "Cash"})
            types->FieldByName(QString::fromLatin1(f))->SetValue(asPicked(effect));
        types->FieldByName(QStringLiteral("Banks"))->SetValue(asPicked(bank));
        types->Post();

        // Post is expected to turn the text codes back into integers and the empty text into NULL,
        // which the "none" row checks.
        QSqlQuery q = t.db()->Exec(QStringLiteral("SELECT Prs, Prj, Partner, Cash, Banks FROM ACCTRNTB"));
        QVERIFY(q.next());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toInt()), effect);
        QCOMPARE(q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toInt()), bank);

        // List maps code 0 to "Χρέωση (-)" for the four flags but to "Εκροές" for Banks. SubSys
        // "1" resolves to "Παραστατικά" through the reference data loaded above.
        const QList<TTransactionTypeRow> rows = rules.List();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].prs, effectText);
        QCOMPARE(rows[0].prj, effectText);
        QCOMPARE(rows[0].partner, effectText);
        QCOMPARE(rows[0].cash, effectText);
        QCOMPARE(rows[0].banks, bankText);
        QCOMPARE(rows[0].subSysDescr, QStringLiteral("Παραστατικά"));
    }

    // A type named by any money record, in any letter case, is neither
    // deleted nor given another code.
    void inUseRefusals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("unused") << QString();
        QTest::newRow("document") << QStringLiteral("PRSTRN");
        QTest::newRow("cash row only") << QStringLiteral("CASHTRN");
        QTest::newRow("bank movement only") << QStringLiteral("BANKS1TRN");
        QTest::newRow("security only") << QStringLiteral("CHKS");
    }
    void inUseRefusals()
    {
        QFETCH(QString, table);
        TTestDatabase t;
        AddType(t.db(), QStringLiteral("ΠΛ1"), QStringLiteral("Πληρωμή"), QStringLiteral("2"));
        // The usage row names the code in lower case ("πλ1" against "ΠΛ1"), so every in-use check
        // here must match codes regardless of letter case.
        UseType(t.db(), table, QStringLiteral("πλ1"));
        // The lock is left open so that Edit itself succeeds; only the code-change and delete
        // refusals are under test.
        SetLock(t.db(), 1, QStringLiteral("0"));
        TTransactionTypes rules(t.db(), Global().Session);
        QStringList infos;
        rules.OnInformation = [&](const QString& text) { infos << text; };
        auto types = OpenTypes(t.db(), rules);
        const bool used = !table.isEmpty();
        QCOMPARE(rules.InUse(QStringLiteral("ΠΛ1")), used);

        types->Edit();
        // Entering edit on a used type is expected to send one information message and nothing
        // when unused.
        QCOMPARE(infos.size(), used ? 1 : 0);
        types->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΠΛ2"));
        // Renaming a used code is refused at Post with an error, and the record must stay in edit
        // mode, as the next check confirms.
        QCOMPARE(ErrorOf([&] { types->Post(); }),
                 used ? QStringLiteral("Δεν Επιτρέπεται η Αλλαγή στον Κωδικό \r\nΥπάρχουν Κινήσεις") : QString());
        if (used) {
            QVERIFY(types->IsEditing());
            // Cancel leaves edit mode so that Delete is tried on the unchanged ΠΛ1 row.
            types->Cancel();
            QCOMPARE(ErrorOf([&] { types->Delete(); }),
                     QStringLiteral("Δεν μπορεί να γίνει Διαγραφή. Υπάρχουν Κινήσεις"));
            QVERIFY(rules.Exists(QStringLiteral("ΠΛ1")));
        } else {
            // When unused, the rename is saved under ΠΛ2 and that row can then be deleted, which
            // leaves the table empty.
            QVERIFY(rules.Exists(QStringLiteral("ΠΛ2")));
            QCOMPARE(ErrorOf([&] { types->Delete(); }), QString());
            QVERIFY(types->IsEmpty());
        }
    }

    // Editing a type in use follows the current company's parameter "1".
    void editLock_data()
    {
        // Data rows cover both parameter values and the missing row, each with a used and an
        // unused type where relevant.
        QTest::addColumn<QString>("lock"); // "-": no parameter row
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("warned");
        QTest::newRow("locked, used") << QStringLiteral("1") << true
                                      << QStringLiteral("Δεν μπορεί να γίνει Μεταβολή. Υπάρχουν Κινήσεις") << false;
        QTest::newRow("open, used") << QStringLiteral("0") << true << QString() << true;
        // A missing parameter is reported only when the type is in use; the "missing, unused" row
        // expects Edit to succeed silently.
        QTest::newRow("missing, used") << QStringLiteral("-") << true << QStringLiteral("Πρόβλημα Στην Παράμετρο 1")
                                       << false;
        QTest::newRow("locked, unused") << QStringLiteral("1") << false << QString() << false;
        QTest::newRow("missing, unused") << QStringLiteral("-") << false << QString() << false;
    }
    void editLock()
    {
        QFETCH(QString, lock);
        QFETCH(bool, used);
        QFETCH(QString, error);
        QFETCH(bool, warned);
        TTestDatabase t;
        AddType(t.db(), QStringLiteral("ΤΙΜ"), QStringLiteral("Τιμολόγιο"), QStringLiteral("1"));
        if (used)
            UseType(t.db(), QStringLiteral("PRSTRN"), QStringLiteral("ΤΙΜ"));
        if (lock != QLatin1String("-"))
            SetLock(t.db(), 1, lock);
        // Another company's switch does not count.
        SetLock(t.db(), 2, lock == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
        TTransactionTypes rules(t.db(), Global().Session);
        QStringList infos;
        rules.OnInformation = [&](const QString& text) { infos << text; };
        auto types = OpenTypes(t.db(), rules);
        // Edit either raises the expected text or succeeds; a refused Edit must leave the table
        // out of edit mode.
        QCOMPARE(ErrorOf([&] { types->Edit(); }), error);
        QCOMPARE(types->IsEditing(), error.isEmpty());
        QCOMPARE(infos, warned ? QStringList{QStringLiteral("Προσοχή!! Υπάρχουν Κινήσεις")} : QStringList());
        if (types->IsEditing()) {
            types->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Τιμολόγιο πώλησης"));
            types->Post();
            // Saving a plain description change on an editable type must reach the stored row,
            // here read back through List.
            QCOMPARE(rules.List().at(0).descr, QStringLiteral("Τιμολόγιο πώλησης"));
        }
    }

    // Material documents never collect delivery notes: choosing subsystem "5"
    // clears the mark, and saving keeps it cleared.
    void subsystemFiveClearsCollection()
    {
        TTestDatabase t;
        TTransactionTypes rules(t.db(), Global().Session);
        auto types = OpenTypes(t.db(), rules);
        types->Append();
        types->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΔΑ"));
        types->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Δελτίο αποστολής"));
        types->FieldByName(QStringLiteral("SubSys"))->SetValue(QStringLiteral("1"));
        types->FieldByName(QStringLiteral("ConsignmentCollection"))->SetValue(true);
        // The SubSys field's change handler is expected to clear the collection mark as soon as
        // "5" is chosen.
        types->FieldByName(QStringLiteral("SubSys"))->SetValue(QStringLiteral("5"));
        QCOMPARE(types->FieldByName(QStringLiteral("ConsignmentCollection"))->AsBoolean(), false);
        QVERIFY(!TTransactionTypes::MayCollect(QStringLiteral("5")));
        // Switching back to "1" does not restore the mark; it must be set again by hand.
        types->FieldByName(QStringLiteral("SubSys"))->SetValue(QStringLiteral("1"));
        QCOMPARE(types->FieldByName(QStringLiteral("ConsignmentCollection"))->AsBoolean(), false);
        types->FieldByName(QStringLiteral("ConsignmentCollection"))->SetValue(true);
        types->Post();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT ConsignmentCollection FROM ACCTRNTB")).toBool(), true);
        // A row written without the field rule is put right on saving.
        types->Edit();
        // Removing the change handler lets SubSys become "5" with the mark still set, so only the
        // rule applied at Post can clear it, as the stored false shows.
        types->FieldByName(QStringLiteral("SubSys"))->OnChange = nullptr;
        types->FieldByName(QStringLiteral("SubSys"))->SetValue(QStringLiteral("5"));
        types->Post();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT ConsignmentCollection FROM ACCTRNTB")).toBool(), false);
    }

    void duplicateCodeRefused()
    {
        TTestDatabase t;
        AddType(t.db(), QStringLiteral("ΜΕ"), QStringLiteral("Μισθοδοσία"), QStringLiteral("2"));
        TTransactionTypes rules(t.db(), Global().Session);
        auto types = OpenTypes(t.db(), rules);
        types->Append();
        // "με" differs from the stored "ΜΕ" only by letter case, yet Post must reject it as a
        // duplicate and keep the record in edit mode.
        types->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("με"));
        types->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Άλλο"));
        types->FieldByName(QStringLiteral("SubSys"))->SetValue(QStringLiteral("2"));
        QCOMPARE(ErrorOf([&] { types->Post(); }), QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        QVERIFY(types->IsEditing());
    }

    // "Κατάσταση Κινήσεων": by subsystem description, then code, with the
    // person category's and the subsystem's descriptions.
    void printoutRows()
    {
        TTestDatabase t;
        EnsureReferenceData(t.db());
        // The category is stored as "ΠΡΟ" while ΤΙΜ refers to "προ", so the lookup behind CATEGORY
        // must ignore letter case.
        t.db()->Exec(QStringLiteral("INSERT INTO PRSCAT (CD, DESCR) VALUES ('ΠΡΟ', 'Προμηθευτές')"));
        AddType(t.db(), QStringLiteral("ΤΑ2"), QStringLiteral("Είσπραξη ταμείου"), QStringLiteral("3"));
        AddType(t.db(), QStringLiteral("ΤΙΜ"), QStringLiteral("Τιμολόγιο αγοράς"), QStringLiteral("1"),
                QStringLiteral("προ"));
        AddType(t.db(), QStringLiteral("ΑΓΟ"), QStringLiteral("Αγορά"), QStringLiteral("1"));
        AddType(t.db(), QStringLiteral("ΠΛΗ"), QStringLiteral("Πληρωμή"), QStringLiteral("2"));
        AddType(t.db(), QStringLiteral("ΤΑ1"), QStringLiteral("Πληρωμή ταμείου"), QStringLiteral("3"));
        // Rows are ordered by subsystem description, then code. Παραστατικά (1) gives ΑΓΟ and ΤΙΜ,
        // Πληρωμές - Εισπράξεις (2) gives ΠΛΗ, and Ταμείο (3) gives ΤΑ1 and ΤΑ2. Row 1 is
        // therefore ΤΙΜ, the only row with a category, and row 4 is ΤΑ2.
        const TReportTable rows = TPrnTransactionTypes::Rows(TTransactionTypes(t.db(), Global().Session).List());
        QStringList codes;
        for (int i = 0; i < rows.RowCount(); ++i)
            codes << rows.Row(i).Text(QStringLiteral("CD"));
        // Παραστατικά, Πληρωμές - Εισπράξεις, Ταμείο.
        QCOMPARE(codes, (QStringList{"ΑΓΟ", "ΤΙΜ", "ΠΛΗ", "ΤΑ1", "ΤΑ2"}));
        QCOMPARE(rows.Row(1).Text(QStringLiteral("CATEGORY")), QStringLiteral("Προμηθευτές"));
        QCOMPARE(rows.Row(1).Text(QStringLiteral("SUBSYS")), QStringLiteral("Παραστατικά"));
        QCOMPARE(rows.Row(4).Text(QStringLiteral("SUBSYS")), QStringLiteral("Ταμείο"));
        // IN_DATE comes through unchanged from the date AddType writes.
        QCOMPARE(rows.Row(0).Date(QStringLiteral("IN_DATE")), QDate(2004, 2, 3));

        // The report is laid out from the same rows; the dump must hold the title, keep ΑΓΟ before
        // ΤΑ2 and show the second subsystem's description.
        TPrnTransactionTypes printout(ReportContextOf(*Global().Session));
        printout.SetData(rows);
        const QString dump = DumpPages(LayoutReport(printout));
        QVERIFY2(dump.contains(QStringLiteral("\"Κατάσταση Κινήσεων\"")), qPrintable(dump));
        QVERIFY(dump.indexOf(QStringLiteral("\"ΑΓΟ\"")) < dump.indexOf(QStringLiteral("\"ΤΑ2\"")));
        QVERIFY(dump.contains(QStringLiteral("\"Πληρωμές - Εισπράξεις\"")));
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs every private slot,
// calling init before each one.
QTEST_MAIN(TestTransactionTypes)
#include "test_transactiontypes.moc"
