/*
 * Checks the order in which deleting a person and deleting a project are refused. For each record,
 * every table that refers to it gets a row at once. The tables are then emptied one at a time, and
 * each check must give the refusal of the first table still holding a row. Insert writes one
 * parameterised row with quoted identifiers, and DeleteAll empties a table. CheckOrder runs the
 * check through ErrorOf after each step and compares its text with the expected refusal; at the
 * end it expects an empty text, meaning deletion goes through.
 */
#include "masters/persons.h"
#include "core/globaldata.h"
#include "masters/projects.h"
#include "data/enhdatabase.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Names are quoted through db->Ident and values are bound by position, one ? per field. Fields and
// values must match in count and order.
void Insert(TEnhDatabase* db, const QString& table, const QStringList& fields, const QVariantList& values)
{
    QStringList cols, marks;
    for (const QString& f : fields) {
        cols << db->Ident(f);
        marks << QStringLiteral("?");
    }
    db->Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(db->Ident(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
}

// Empties the table, so the next use in the list becomes the first one left.
void DeleteAll(TEnhDatabase* db, const QString& table)
{
    db->Exec(QStringLiteral("DELETE FROM %1").arg(db->Ident(table)));
}

// A row that keeps a record, and the refusal it brings.
struct TUse {
    QString table;
    QStringList fields;
    QVariantList values;
    QString message;
};

// The one date used by every dated row of both tests.
const QDate Day(2005, 6, 7);
// Column lists shared by both tests' uses of the same tables.
const QStringList DocumentFields{"COMPANY_CD", "Trn_Id", "FrmId", "Prs_CD", "TRN_CD", "CstCntr_Cd", "AMNT", "Prj_cd",
                                 "Trn_Dt", "Vat_perc"};
const QStringList MachineWorkFields{"ContractId", "Date", "MachineId", "ResponsibleId", "WageFactor", "Wage",
                                    "WageCost", "Overtime", "Itinenary"};
const QStringList EmployeeWorkFields{"ContractId", "Date", "EmployeeId", "ResponsibleId", "DayFactor"};
const QStringList PieceWorkFields{"ContractId", "Date", "PieceWorkId", "PrsId", "Quantity", "UnitPrice", "Cost"};

// Every use of the record at once, then one table emptied after another:
// each time the first remaining use, in this order, is the one refused.
void CheckOrder(TEnhDatabase* db, const QList<TUse>& uses, const std::function<void()>& check)
{
    // Every use exists before the first check. If the code under test looked at a later table
    // before an earlier one, that later table's message would come out and the comparison would
    // fail.
    for (const TUse& use : uses)
        Insert(db, use.table, use.fields, use.values);
    for (const TUse& use : uses) {
        QCOMPARE(ErrorOf(check), use.message);
        DeleteAll(db, use.table);
    }
    // With every table emptied, the check must raise no message.
    QCOMPARE(ErrorOf(check), QString());
}

} // namespace

// The labour subsystem's rows keep persons and projects, its refusals placed
// among those of documents, cash and master data as they always were.
class TestLabourRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void personRefusalsInOrder()
    {
        TTestDatabase t;
        // Company 1 and person 7, coded Π01. PRSTRN, MACHINE and CASHTRN refer to him by code; the
        // other tables refer to him by id 7.
        Insert(t.db(), QStringLiteral("COMPANIS"), {"CD", "DESCR"}, {1, "Τεχνική"});
        Insert(t.db(), QStringLiteral("PERSONS"), {"Id", "CD", "FIRM", "Active", "Responsible"},
               {7, "Π01", "Πρώτος", true, false});
        const QList<TUse> uses{
            {"PRSTRN", DocumentFields, {1, 1, 1, "Π01", "ΤΙΜ", "******", 10.0, "******", Day, "1"},
             "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις"},
            {"EMPLOYEETRANS", EmployeeWorkFields, {1, Day, 8, 7, 1.0},
             "Υπάρχουν κινήσεις υπαλλήλων με αυτόν τον υπεύθυνο"},
            {"EMPLOYEECOST", {"EmployeeId", "OperativeDate", "Wage"}, {7, Day, 40.0},
             "Ο Εργαζόμενος έχει κινήσεις κόστους"},
            {"PAYMENT", {"Id", "EmployeeId", "Date"}, {1, 7, Day}, "Ο εργαζόμενος έχει κινήσεις μισθοδοσίας"},
            {"MACHINE", {"Id", "Name", "Active", "PrsCd"}, {1, "Γερανός", true, "Π01"},
             "Το πρόσωπο είναι υπέυθυνος μισθοδοσίας στο μηχάνημα \"Γερανός\""},
            {"PRJS", {"ID", "FLAGS", "CD", "DESCR", "EmployerId"}, {100, 0, "ΕΡ1", "Γέφυρα", 7},
             "Το πρόσωπο είναι εργοδότης στο έργο \"Γέφυρα\""},
            {"PIECEWORKPERSON", {"Id", "PWId", "PrsId"}, {1, 1, 7},
             "Το πρόσωπο έχει οριστεί σαν υπεργολάβος σε Φατούρα - Συνεργείο"},
            {"PIECEWORKTRANS", PieceWorkFields, {1, Day, 1, 7, 2.0, 3.0, 6.0},
             "Υπάρχουν κινήσεις Συνεργείων - Φατούρας"},
            {"PIECEWORKPAYMENT", {"Id", "PrsId", "Date"}, {1, 7, Day},
             "Υπάρχουν κινήσεις μισθοδοσίας συνεργείων - φατούρας"},
            {"CASHTRN", {"Id", "Company_cd", "Trn_Cd", "Prs_Cd", "Amnt"}, {1, 1, "ΕΙΣ", "Π01", 25.0},
             "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις Ταμείου"},
        };
        // The check runs on the person's code, not on his id.
        CheckOrder(t.db(), uses, [&] { TPersons(t.db(), Global().Session).CheckMayDelete(QStringLiteral("Π01")); });
    }

    void projectRefusalsInOrder()
    {
        TTestDatabase t;
        Insert(t.db(), QStringLiteral("COMPANIS"), {"CD", "DESCR"}, {2, "Δομική"});
        // Project 5, coded Ε01. The labour tables and APD refer to it by id; PRSTRN and PRMS refer
        // to it by code.
        Insert(t.db(), QStringLiteral("PRJS"), {"ID", "HeadProyp", "NodeIndex", "Path", "FLAGS", "CD", "DESCR"},
               {5, TreeRootId, 0, "0000.", TreeItemFlag, "Ε01", "Σχολείο"});
        const QList<TUse> uses{
            {"PRSTRN", DocumentFields, {2, 1, 1, "Π01", "ΑΓΟ", "******", 10.0, "Ε01", Day, "1"},
             "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις"},
            {"MACHINETRANS", MachineWorkFields, {5, Day, 1, 1, 1.0, 50.0, 50.0, 0.0, 0.0},
             "Το Εργο έχει κινήσεις μηχανημάτων"},
            {"EMPLOYEETRANS", EmployeeWorkFields, {5, Day, 1, 1, 1.0}, "Το Εργο έχει κινήσεις μισθοδοσίας υπαλλήλων"},
            {"PIECEWORKTRANS", PieceWorkFields, {5, Day, 1, 1, 2.0, 3.0, 6.0}, "Το Εργο έχει κινήσεις συνεργείων"},
            {"APD",
             {"Id", "Year", "Month", "EmployeeId", "MaritalStatus", "Period3", "DateFrom", "DateTo", "PrjId",
              "IsUserRec"},
             {1, 2005, 6, 1, 0, 0, Day, Day, 5, false},
             "Το Εργο έχει εγγραφές Α.Π.Δ."},
            {"PRMS", {"COMPANY_CD", "CD", "PrmVal"}, {2, "2", "Ε01"},
             "Το Εργο είναι το προεπιλεγμένο έργο της εταιρίας \"Δομική\""},
        };
        // Projects are checked by id.
        CheckOrder(t.db(), uses, [&] { TProjects(t.db()).CheckMayDelete(5); });
    }
};

QTEST_GUILESS_MAIN(TestLabourRules)
#include "test_labourrules.moc"
