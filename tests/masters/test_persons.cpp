/*
 * Tests the person rules that TPersons installs on a PERSONS table, and the EMPLOYEECOST rows that
 * TEmployeeCost keeps for the current person. Each test builds its own test database through small
 * helpers. Insert writes one row of any table, AddUser creates a login with rights rows, and
 * AddPerson adds an active person who is not responsible. The cases check defaults and new Ids,
 * refusals on save, the responsible flag that only worker categories keep, the tax-number verdict,
 * the checks that block a delete and their order, and the attachments removed with a person. They
 * also check which users may see insurance and costs, the rules of a cost row, the rate in force
 * on a date, and the lock on a rate's date once the employee has later daily work. init resets the
 * shared global session to user 0, not a supervisor, in company 1.
 */
#include "core/globaldata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "masters/persons.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Builds "INSERT INTO t (a, b) VALUES (?, ?)" with table and column names passed through Ident,
// and binds values to the marks in order. For example, two fields and two values give two marks.
// fields and values must have the same length and order.
void Insert(TEnhDatabase* db, const QString& table, const QStringList& fields, const QVariantList& values)
{
    QStringList cols, marks;
    for (const QString& f : fields) {
        cols << db->Ident(f);
        marks << QStringLiteral("?");
    }
    // Values are bound rather than spliced into the text, so Greek codes and dates need no
    // quoting.
    db->Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(db->Ident(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
}

int Count(TEnhDatabase* db, const QString& table)
{
    // Counts all rows of a table.
    return db->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db->Ident(table))).toInt();
}

int AddUser(TEnhDatabase* db, const QString& login, bool supervisor, const QList<int>& rights = {})
{
    // RETURNING hands back the new UsrId in the query result; the password stored is
    // ProtectPassword of "pw".
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login.toUpper(), ProtectPassword(QStringLiteral("pw")), supervisor});
    // The query stands before its first row, so next() is needed before value(0) can read the
    // returned id.
    q.next();
    const int id = q.value(0).toInt();
    // Each right becomes one FRIGHTS row pairing the new user with that RegId.
    for (int r : rights)
        Insert(db, QStringLiteral("FRIGHTS"), {"UsrId", "RegId"}, {id, r});
    return id;
}

// Categories: workers "ΕΡΓ", piece-work crews "ΦΑΤ", customers "ΠΕΛ".
void AddCategories(TEnhDatabase* db)
{
    // Each category sets exactly one of the Customer, Worker and PieceWorker flags.
    const QStringList f{"CD", "DESCR", "Customer", "Worker", "PieceWorker"};
    Insert(db, QStringLiteral("PRSCAT"), f, {"ΕΡΓ", "Εργάτες", false, true, false});
    Insert(db, QStringLiteral("PRSCAT"), f, {"ΦΑΤ", "Συνεργεία", false, false, true});
    Insert(db, QStringLiteral("PRSCAT"), f, {"ΠΕΛ", "Πελάτες", true, false, false});
}

void AddPerson(TEnhDatabase* db, int id, const QString& code, const QString& name, const QString& cat = "ΕΡΓ")
{
    // Active is true and Responsible false; CAT_CD is ΕΡΓ, the worker category, unless another is
    // given.
    Insert(db, QStringLiteral("PERSONS"), {"Id", "CD", "FIRM", "CAT_CD", "Active", "Responsible"},
           {id, code, name, cat, true, false});
}

std::unique_ptr<TEnhTable> OpenPersons(TEnhDatabase* db)
{
    auto t = std::make_unique<TEnhTable>(db);
    t->SetTableName(QStringLiteral("PERSONS"));
    // The rules read the global session, so they see the user and company set in init.
    TPersons(db, Global().Session).InstallOn(t.get());
    t->Open();
    return t;
}

// Sets a field by its name given as a Latin-1 literal.
void Set(TEnhDataSet* ds, const char* field, const QVariant& v) { ds->FieldByName(QString::fromLatin1(field))->SetValue(v); }

} // namespace

class TestPersons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The session is global and outlives each test, so it is set back here;
    // rightsDecideTheInsuranceSheets uses a session of its own instead.
    void init()
    {
        Global().Session->userId = 0;
        Global().Session->supervisor = false;
        Global().Session->companyCode = 1;
    }

    void newPersonGetsDefaultsAndANumber()
    {
        TTestDatabase t;
        AddCategories(t.db());
        auto persons = OpenPersons(t.db());
        // A new record starts active, not responsible (false, not null), and dated today.
        persons->Insert();
        QCOMPARE(persons->FieldByName("IN_DATE")->AsDate(), QDate::currentDate());
        QVERIFY(persons->FieldByName("Active")->AsBoolean());
        QVERIFY(!persons->FieldByName("Responsible")->IsNull());
        QVERIFY(!persons->FieldByName("Responsible")->AsBoolean());
        Set(persons.get(), "CD", "Π01");
        Set(persons.get(), "FIRM", "Παπαδόπουλος Γιώργος");
        Set(persons.get(), "CAT_CD", "ΕΡΓ");
        persons->Post();
        // The Id is filled in when the record is posted; the second person gets a larger one.
        const int first = persons->FieldByName("Id")->AsInteger();
        QVERIFY(first > 0);
        // This person has no category and is still saved.
        persons->Insert();
        Set(persons.get(), "CD", "Π02");
        Set(persons.get(), "FIRM", "Νικολάου Μαρία");
        persons->Post();
        QVERIFY(persons->FieldByName("Id")->AsInteger() > first);
    }

    void savingRefuses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "" << "Κάποιος" << "Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή";
        // A code of blanks counts as no code.
        QTest::newRow("blank code") << "  " << "Κάποιος" << "Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή";
        QTest::newRow("no name") << "Π09" << "" << "Το πεδίο \"Επωνυμία\" πρέπει να έχει τιμή";
        QTest::newRow("reserved code") << "******" << "Κανείς" << "Δεσμευμένος Κωδικός Προσώπου";
        QTest::newRow("code in use") << "Π01" << "Αλλος" << "Ο Κωδικός Υπάρχει ήδη";
        // The stored code is Α01; its lower-case form is refused as taken, so the comparison
        // ignores case.
        QTest::newRow("code in use, other case") << "α01" << "Αλλος" << "Ο Κωδικός Υπάρχει ήδη";
    }
    void savingRefuses()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TTestDatabase t;
        AddCategories(t.db());
        AddPerson(t.db(), 1, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        AddPerson(t.db(), 2, QStringLiteral("Α01"), QStringLiteral("Αλφα"));
        auto persons = OpenPersons(t.db());
        persons->Insert();
        // An empty data value leaves the field untouched instead of setting an empty string.
        if (!code.isEmpty())
            Set(persons.get(), "CD", code);
        if (!name.isEmpty())
            Set(persons.get(), "FIRM", name);
        QCOMPARE(ErrorOf([&] { persons->Post(); }), message);
        // A refused post keeps the record in Insert and writes nothing, so the table still holds
        // the two persons added above.
        QCOMPARE(persons->State(), TDataSetState::Insert);
        QCOMPARE(Count(t.db(), QStringLiteral("PERSONS")), 2);
    }

    void onlyWorkersKeepTheResponsibleFlag_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("kept");
        QTest::newRow("worker") << "ΕΡΓ" << true;
        QTest::newRow("piece-work crew") << "ΦΑΤ" << false;
        QTest::newRow("customer") << "ΠΕΛ" << false;
        QTest::newRow("no category") << "" << false;
    }
    void onlyWorkersKeepTheResponsibleFlag()
    {
        QFETCH(QString, category);
        QFETCH(bool, kept);
        TTestDatabase t;
        AddCategories(t.db());
        TPersons rules(t.db(), Global().Session);
        // Only ΕΡΓ, the category with the Worker flag, counts as worker; a piece-work crew, a
        // customer or no category do not.
        QCOMPARE(rules.CategoryIsWorker(category), kept);
        auto persons = OpenPersons(t.db());
        persons->Insert();
        Set(persons.get(), "CD", "Π05");
        Set(persons.get(), "FIRM", "Υπεύθυνος");
        if (!category.isEmpty())
            Set(persons.get(), "CAT_CD", category);
        Set(persons.get(), "Responsible", true);
        // The post goes through whatever the category, but the stored Responsible flag is true
        // only for a worker.
        persons->Post();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT Responsible FROM PERSONS WHERE CD = 'Π05'")).toBool(), kept);
    }

    void insuranceNumberMakesSingle()
    {
        TTestDatabase t;
        AddPerson(t.db(), 1, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        auto persons = OpenPersons(t.db());
        persons->Edit();
        // AddPerson leaves MaritalStatus out; entering an insurance number sets it to 0, not null.
        Set(persons.get(), "AMika", "1234567");
        QCOMPARE(persons->FieldByName("MaritalStatus")->AsInteger(), 0);
        QVERIFY(!persons->FieldByName("MaritalStatus")->IsNull());
        Set(persons.get(), "MaritalStatus", 1);
        // Once a status is set, a new insurance number leaves it as it is.
        Set(persons.get(), "AMika", "7654321");
        QCOMPARE(persons->FieldByName("MaritalStatus")->AsInteger(), 1);
    }

    void taxNumberVerdict_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("verdict");
        // Eight or nine digits with the right check digit are accepted; ten characters, a letter
        // or a wrong last digit are not; an empty text gives an empty verdict.
        QTest::newRow("valid") << "123456783" << TaxNumberOk;
        QTest::newRow("eight digits") << "23456780" << TaxNumberOk;
        QTest::newRow("wrong check digit") << "123456784" << TaxNumberWrong;
        QTest::newRow("ten characters") << "1234567830" << TaxNumberWrong;
        QTest::newRow("letter") << "12345A783" << TaxNumberWrong;
        QTest::newRow("empty") << "" << "";
    }
    void taxNumberVerdict()
    {
        QFETCH(QString, text);
        QFETCH(QString, verdict);
        QCOMPARE(TPersons::TaxNumberVerdict(text), verdict);
    }

    void deleteRefuses_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("message");
        // The person is Π01 with Id 7; company 2 is not the current one.
        QTest::newRow("document of another company")
            << "PRSTRN" << QStringList{"COMPANY_CD", "Trn_Id", "FrmId", "Prs_CD", "TRN_CD", "CstCntr_Cd", "AMNT", "Prj_cd", "Trn_Dt", "Vat_perc"}
            << QVariantList{2, 1, 1, "Π01", "ΤΙΜ", "******", 10.0, "******", QDate(2005, 1, 1), "1"}
            << "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις";
        // Daily work blocks deleting the person whether they are the employee or the responsible
        // one; both rows also name person 8, Π02.
        QTest::newRow("daily work as employee")
            << "EMPLOYEETRANS" << QStringList{"ContractId", "Date", "EmployeeId", "ResponsibleId", "DayFactor"}
            << QVariantList{1, QDate(2005, 1, 3), 7, 8, 1.0} << "Υπάρχουν κινήσεις υπαλλήλων με αυτόν τον υπεύθυνο";
        QTest::newRow("daily work as responsible")
            << "EMPLOYEETRANS" << QStringList{"ContractId", "Date", "EmployeeId", "ResponsibleId", "DayFactor"}
            << QVariantList{1, QDate(2005, 1, 3), 8, 7, 1.0} << "Υπάρχουν κινήσεις υπαλλήλων με αυτόν τον υπεύθυνο";
        QTest::newRow("cost rates") << "EMPLOYEECOST" << QStringList{"EmployeeId", "OperativeDate", "Wage"}
                                    << QVariantList{7, QDate(2005, 1, 1), 40.0} << "Ο Εργαζόμενος έχει κινήσεις κόστους";
        QTest::newRow("payroll") << "PAYMENT" << QStringList{"Id", "EmployeeId", "Date"}
                                 << QVariantList{1, 7, QDate(2005, 2, 1)} << "Ο εργαζόμενος έχει κινήσεις μισθοδοσίας";
        // The machine names the person as "π01", in lower case, and still blocks the delete.
        QTest::newRow("machine") << "MACHINE" << QStringList{"Id", "Name", "Active", "PrsCd"}
                                 << QVariantList{1, "Εκσκαφέας JCB", true, "π01"}
                                 << "Το πρόσωπο είναι υπέυθυνος μισθοδοσίας στο μηχάνημα \"Εκσκαφέας JCB\"";
        QTest::newRow("employer") << "PRJS" << QStringList{"ID", "FLAGS", "CD", "DESCR", "EmployerId"}
                                  << QVariantList{1, 0, "ΕΡ1", "Πολυκατοικία Κηφισιάς", 7}
                                  << "Το πρόσωπο είναι εργοδότης στο έργο \"Πολυκατοικία Κηφισιάς\"";
        QTest::newRow("crew member") << "PIECEWORKPERSON" << QStringList{"Id", "PWId", "PrsId"} << QVariantList{1, 1, 7}
                                     << "Το πρόσωπο έχει οριστεί σαν υπεργολάβος σε Φατούρα - Συνεργείο";
        QTest::newRow("piece-work daily")
            << "PIECEWORKTRANS" << QStringList{"ContractId", "Date", "PieceWorkId", "PrsId", "Quantity", "UnitPrice", "Cost"}
            << QVariantList{1, QDate(2005, 1, 3), 1, 7, 2.0, 3.0, 6.0} << "Υπάρχουν κινήσεις Συνεργείων - Φατούρας";
        QTest::newRow("piece-work payroll") << "PIECEWORKPAYMENT" << QStringList{"Id", "PrsId", "Date"}
                                            << QVariantList{1, 7, QDate(2005, 2, 1)}
                                            << "Υπάρχουν κινήσεις μισθοδοσίας συνεργείων - φατούρας";
        // A cash row that names the person gives its own message, one that names the cash
        // transactions.
        QTest::newRow("free cash row") << "CASHTRN" << QStringList{"Id", "Company_cd", "Trn_Cd", "Prs_Cd", "Amnt"}
                                       << QVariantList{1, 1, "ΕΙΣ", "Π01", 25.0}
                                       << "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις Ταμείου";
    }
    void deleteRefuses()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, values);
        QFETCH(QString, message);
        TTestDatabase t;
        // Companies 1 and 2 exist, so the document under company 2 in the data is valid although
        // the session company is 1.
        for (int code : {1, 2})
            Insert(t.db(), QStringLiteral("COMPANIS"), {"CD", "DESCR"}, {code, QStringLiteral("Εταιρία %1").arg(code)});
        AddCategories(t.db());
        AddPerson(t.db(), 7, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        AddPerson(t.db(), 8, QStringLiteral("Π02"), QStringLiteral("Δεύτερος"));
        // The attachment must still be there after a refused delete.
        Insert(t.db(), QStringLiteral("FATTACHMENT"), {"Id", "MasterTableName", "MasterId"}, {1, "PERSONS.DB", "Π01"});
        Insert(t.db(), table, fields, values);
        const int rows = Count(t.db(), table);

        // CheckMayDelete raises the same message that Delete on the table gives.
        QCOMPARE(ErrorOf([&] { TPersons(t.db(), Global().Session).CheckMayDelete(QStringLiteral("Π01")); }), message);
        auto persons = OpenPersons(t.db());
        QVERIFY(persons->Locate(QStringLiteral("CD"), {QStringLiteral("Π01")}));
        QCOMPARE(ErrorOf([&] { persons->Delete(); }), message);
        QCOMPARE(Count(t.db(), QStringLiteral("PERSONS")), 2);
        QCOMPARE(Count(t.db(), QStringLiteral("FATTACHMENT")), 1);
        // A refused delete changes nothing: both persons, the attachment and the blocking row all
        // stay.
        QCOMPARE(Count(t.db(), table), rows);
        // The other person has none of these and goes.
        if (table != QLatin1String("EMPLOYEETRANS")) {
            // Skipped for EMPLOYEETRANS, whose rows also name Π02 and so would block this delete
            // too.
            QVERIFY(persons->Locate(QStringLiteral("CD"), {QStringLiteral("Π02")}));
            persons->Delete();
            QCOMPARE(Count(t.db(), QStringLiteral("PERSONS")), 1);
        }
    }

    void checksRunInOrder()
    {
        // A person with both a document and a project: the document speaks first.
        TTestDatabase t;
        Insert(t.db(), QStringLiteral("COMPANIS"), {"CD", "DESCR"}, {1, "Εταιρία"});
        AddPerson(t.db(), 7, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        // The person is employer of a project, and a cash row names them as well.
        Insert(t.db(), QStringLiteral("PRJS"), {"ID", "DESCR", "EmployerId"}, {1, "Εργο", 7});
        Insert(t.db(), QStringLiteral("CASHTRN"), {"Id", "Trn_Cd", "Prs_Cd"}, {1, "ΕΙΣ", "Π01"});
        // The employer message comes although the cash row exists, so the employer check runs
        // before the cash check.
        QCOMPARE(ErrorOf([&] { TPersons(t.db(), Global().Session).CheckMayDelete(QStringLiteral("Π01")); }),
                 QStringLiteral("Το πρόσωπο είναι εργοδότης στο έργο \"Εργο\""));
        Insert(t.db(), QStringLiteral("PRSTRN"),
               {"COMPANY_CD", "Trn_Id", "FrmId", "Prs_CD", "TRN_CD", "CstCntr_Cd", "AMNT", "Prj_cd", "Trn_Dt", "Vat_perc"},
               {1, 1, 1, "Π01", "ΤΙΜ", "******", 1.0, "******", QDate(2005, 1, 1), "1"});
        // With a document added, its message wins, so the order is document, then employer, then
        // cash.
        QCOMPARE(ErrorOf([&] { TPersons(t.db(), Global().Session).CheckMayDelete(QStringLiteral("Π01")); }),
                 QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις"));
    }

    void deleteTakesTheAttachments()
    {
        TTestDatabase t;
        AddPerson(t.db(), 7, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        AddPerson(t.db(), 8, QStringLiteral("Π02"), QStringLiteral("Δεύτερος"));
        const QStringList f{"Id", "MasterTableName", "MasterId"};
        Insert(t.db(), QStringLiteral("FATTACHMENT"), f, {1, "PERSONS.DB", "Π01"});
        // Table names are compared without case, so "persons.db" counts; the PRSTRN.DB row and
        // Π02's row are not Π01's.
        Insert(t.db(), QStringLiteral("FATTACHMENT"), f, {2, "persons.db", "Π01"});
        Insert(t.db(), QStringLiteral("FATTACHMENT"), f, {3, "PERSONS.DB", "Π02"});
        Insert(t.db(), QStringLiteral("FATTACHMENT"), f, {4, "PRSTRN.DB", "Π01"});
        TPersons rules(t.db(), Global().Session);
        // The two PERSONS rows of Π01 are counted.
        QCOMPARE(rules.AttachmentCount(QStringLiteral("Π01")), 2);
        auto persons = OpenPersons(t.db());
        QVERIFY(persons->Locate(QStringLiteral("CD"), {QStringLiteral("Π01")}));
        // The delete removes Π01's two attachments and keeps the other two.
        persons->Delete();
        QCOMPARE(Count(t.db(), QStringLiteral("PERSONS")), 1);
        QCOMPARE(persons->RecordCount(), 1);
        QCOMPARE(rules.AttachmentCount(QStringLiteral("Π01")), 0);
        QCOMPARE(Count(t.db(), QStringLiteral("FATTACHMENT")), 2);
    }

    void rightsDecideTheInsuranceSheets_data()
    {
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<bool>("allowed");
        // No rights rows, or rights 101, 2 and 4, allow it; a user holding only right 1 or only
        // right 3 is refused.
        QTest::newRow("supervisor") << true << QList<int>{} << true;
        QTest::newRow("ordinary user") << false << QList<int>{} << true;
        QTest::newRow("ordinary user with grants") << false << QList<int>{101, 2, 4} << true;
        QTest::newRow("restricted user") << false << QList<int>{1} << false;
        QTest::newRow("no payroll") << false << QList<int>{3} << false;
    }
    void rightsDecideTheInsuranceSheets()
    {
        QFETCH(bool, supervisor);
        QFETCH(QList<int>, rights);
        QFETCH(bool, allowed);
        TTestDatabase t;
        // A session of its own, so the global session stays as init left it.
        TSessionContext user;
        user.userId = AddUser(t.db(), QStringLiteral("user"), supervisor, rights);
        user.supervisor = supervisor;
        QCOMPARE(TPersons(t.db(), user).MaySeeInsuranceAndCosts(), allowed);
    }

    void costRowRules_data()
    {
        QTest::addColumn<QVariant>("salary");
        QTest::addColumn<QVariant>("wage");
        QTest::addColumn<QVariant>("ika");
        QTest::addColumn<QString>("message");
        const QVariant none;
        // Exactly one of salary and wage must be set; a salary also needs Ika, while a wage alone
        // needs none.
        QTest::newRow("neither") << none << none << QVariant(10.0) << "Δεν έχει οριστεί ο Μισθός ή το Ημερομίσθιο";
        QTest::newRow("both") << QVariant(900.0) << QVariant(40.0) << QVariant(10.0)
                              << "Μόνο ο Μισθός ή το Ημερομίσθιο πρέπει να οριστούν";
        QTest::newRow("salary without ika") << QVariant(900.0) << none << none
                                            << "Το πεδίο \"ΙΚΑ\" πρέπει να έχει τιμή";
        QTest::newRow("salary with ika") << QVariant(900.0) << none << QVariant(300.0) << "";
        QTest::newRow("wage alone") << none << QVariant(40.0) << none << "";
    }
    void costRowRules()
    {
        QFETCH(QVariant, salary);
        QFETCH(QVariant, wage);
        QFETCH(QVariant, ika);
        QFETCH(QString, message);
        TTestDatabase t;
        AddPerson(t.db(), 7, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        auto persons = OpenPersons(t.db());
        TEmployeeCost costs(t.db());
        costs.FollowPersons(persons.get());
        costs.Table()->Insert();
        Set(costs.Table(), "OperativeDate", QDate(2005, 1, 1));
        Set(costs.Table(), "Salary", salary);
        Set(costs.Table(), "Wage", wage);
        Set(costs.Table(), "Ika", ika);
        QCOMPARE(ErrorOf([&] { costs.Table()->Post(); }), message);
        if (message.isEmpty()) {
            // An accepted row is posted and the table is back in Browse.
            QCOMPARE(costs.Table()->State(), TDataSetState::Browse);
            QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT EmployeeId FROM EMPLOYEECOST")).toInt(), 7);
        } else {
            // A refused row stays in edit with its values.
            QVERIFY(costs.Table()->IsEditing());
        }
    }

    void costRowsFollowThePerson()
    {
        TTestDatabase t;
        AddPerson(t.db(), 7, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        AddPerson(t.db(), 8, QStringLiteral("Π02"), QStringLiteral("Δεύτερος"));
        const QStringList f{"EmployeeId", "OperativeDate", "Wage"};
        Insert(t.db(), QStringLiteral("EMPLOYEECOST"), f, {7, QDate(2005, 1, 1), 40.0});
        Insert(t.db(), QStringLiteral("EMPLOYEECOST"), f, {7, QDate(2005, 3, 1), 45.0});
        Insert(t.db(), QStringLiteral("EMPLOYEECOST"), f, {8, QDate(2005, 1, 1), 50.0});
        auto persons = OpenPersons(t.db());
        TEmployeeCost costs(t.db());
        costs.FollowPersons(persons.get());
        // Person 7 has two rate rows, and the first shown is the 40.0 wage of 2005-01-01. After
        // Next only person 8's single row is shown.
        QCOMPARE(costs.Table()->RecordCount(), 2);
        QCOMPARE(costs.Table()->FieldByName("Wage")->AsFloat(), 40.0);
        persons->Next();
        QCOMPARE(costs.Table()->RecordCount(), 1);
        QCOMPARE(costs.Table()->FieldByName("Wage")->AsFloat(), 50.0);

        // The rate in force is the row with the latest date not after the one asked. For
        // 2005-02-28 that is the 2005-01-01 row with 40; on 2005-03-01 the new row already counts,
        // giving 45; before the first row there is none and false is returned.
        TCostRates r;
        QVERIFY(costs.RatesInForce(7, QDate(2005, 2, 28), &r));
        QCOMPARE(r.wage, 40.0);
        QVERIFY(costs.RatesInForce(7, QDate(2005, 3, 1), &r));
        QCOMPARE(r.wage, 45.0);
        QVERIFY(!costs.RatesInForce(7, QDate(2004, 12, 31), &r));
    }

    void costRowUsedByDailyWorkKeepsItsDate()
    {
        TTestDatabase t;
        AddPerson(t.db(), 7, QStringLiteral("Π01"), QStringLiteral("Πρώτος"));
        Insert(t.db(), QStringLiteral("EMPLOYEECOST"), {"EmployeeId", "OperativeDate", "Wage"}, {7, QDate(2005, 1, 1), 40.0});
        // Daily work of another employee does not count: a wrong rate of this
        // one can be mended although others worked later.
        const QStringList work{"ContractId", "Date", "EmployeeId", "ResponsibleId", "DayFactor"};
        // Daily work of employee 9 dated after the rate does not lock this employee's rate.
        Insert(t.db(), QStringLiteral("EMPLOYEETRANS"), work, {1, QDate(2005, 1, 10), 9, 9, 1.0});
        auto persons = OpenPersons(t.db());
        TEmployeeCost costs(t.db());
        QStringList shown;
        // Notices that the cost rules show go to this list instead of a dialog.
        costs.OnInformation = [&](const QString& text) { shown << text; };
        costs.FollowPersons(persons.get());
        costs.Table()->Edit();
        QVERIFY(!costs.Table()->FieldByName("OperativeDate")->ReadOnly());
        costs.Table()->Cancel();
        QVERIFY(shown.isEmpty());
        // Its own does.
        Insert(t.db(), QStringLiteral("EMPLOYEETRANS"), work, {1, QDate(2005, 1, 11), 7, 9, 1.0});
        // Now employee 7 has work on 2005-01-11, after the rate's date of 2005-01-01. Editing
        // locks the date and shows one notice that the values need recalculation.
        costs.Table()->Edit();
        QVERIFY(costs.Table()->FieldByName("OperativeDate")->ReadOnly());
        QCOMPARE(shown, QStringList{QStringLiteral("Υπάρχουν κινήσεις εργαζομένων μετά την 01/01/2005.\rΗ αλλαγή των "
                                                   "αξιών απαιτεί επαναυπολογισμό των κινήσεων")});
        Set(costs.Table(), "Wage", 42.0);
        // Posting lifts the lock, and the next edit decides again.
        costs.Table()->Post();
        QVERIFY(!costs.Table()->FieldByName("OperativeDate")->ReadOnly());
        // Delete is refused while later work exists, with a message that has only the first
        // sentence of the notice.
        QCOMPARE(ErrorOf([&] { costs.Table()->Delete(); }),
                 QStringLiteral("Υπάρχουν κινήσεις εργαζομένων μετά την 01/01/2005"));
        QCOMPARE(Count(t.db(), QStringLiteral("EMPLOYEECOST")), 1);
        // Without later daily work the row may go.
        t.db()->Exec(QStringLiteral("DELETE FROM EMPLOYEETRANS"));
        // Without any daily work the date is open again and the row can be deleted.
        costs.Table()->Edit();
        QVERIFY(!costs.Table()->FieldByName("OperativeDate")->ReadOnly());
        costs.Table()->Cancel();
        costs.Table()->Delete();
        QCOMPARE(Count(t.db(), QStringLiteral("EMPLOYEECOST")), 0);
    }

    void noRatesWithoutAPerson()
    {
        TTestDatabase t;
        // There are no persons, so the cost table has no person to follow.
        auto persons = OpenPersons(t.db());
        TEmployeeCost costs(t.db());
        costs.FollowPersons(persons.get());
        bool aborted = false;
        try {
            // Inserting a cost row with no person raises VareloAbort, and the table stays in
            // Browse.
            costs.Table()->Insert();
        } catch (const VareloAbort&) {
            aborted = true;
        }
        QVERIFY(aborted);
        QCOMPARE(costs.Table()->State(), TDataSetState::Browse);
    }
};

QTEST_GUILESS_MAIN(TestPersons)
#include "test_persons.moc"
