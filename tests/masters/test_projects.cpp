/*
 * Tests the tree-coded master tables of projects (PRJS) and cost centers (CSTCNTR). Their rules
 * come as TProjects or TCostCenters, installed on a TTreeTable or called directly. Helpers write
 * raw rows with an explicit parent, sibling index and path, so each test sets up exactly the tree
 * it needs, including broken ones. The tests cover the reserved row 1, ID numbering, code checks
 * on save, refused and allowed deletions, the Reindex repair, code look-ups, drop-down choices,
 * the shared project-code check and the printouts. CheckTree checks the tree's structure after
 * every change that moves rows.
 */
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/field.h"
#include "data/treetable.h"
#include "masters/prnprojects.h"
#include "masters/projects.h"
#include "reportengine/reportlayout.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Table and column names go through Ident and the values are bound in order, so fields and values
// must have the same length and order.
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

QString TableOf(TTreeCodeKind kind)
{
    // Any kind other than Projects maps to the cost-center table.
    return kind == TTreeCodeKind::Projects ? QStringLiteral("PRJS") : QStringLiteral("CSTCNTR");
}

// A node stored as the tree keeps it; an empty code and null flags are kept null.
void AddNode(TEnhDatabase* db, TTreeCodeKind kind, int id, const QVariant& parent, int index, const QString& path,
             const QVariant& flags, const QString& code, const QString& descr)
{
    // An empty code is stored as null, not as an empty string. Every row gets the same fixed
    // IN_DATE, which printoutRows expects to find on the page.
    Insert(db, TableOf(kind), {"ID", "HeadProyp", "NodeIndex", "Path", "FLAGS", "CD", "DESCR", "IN_DATE"},
           {id, parent, index, path, flags, code.isEmpty() ? QVariant() : QVariant(code), descr, QDate(2004, 3, 2)});
}

void AddItem(TEnhDatabase* db, TTreeCodeKind kind, int id, int parent, int index, const QString& path,
             const QString& code, const QString& descr)
{
    // An item carries TreeItemFlag and its code.
    AddNode(db, kind, id, parent, index, path, TreeItemFlag, code, descr);
}

void AddFolder(TEnhDatabase* db, TTreeCodeKind kind, int id, int parent, int index, const QString& path,
               const QString& descr)
{
    // A folder carries TreeFolderFlag and is stored without a code.
    AddNode(db, kind, id, parent, index, path, TreeFolderFlag, QString(), descr);
}

// Expand turns the braces into names the database accepts. A WHERE clause is added only when one
// is given, and its "?" marks take params. Example: Count(db, "PRJS", Expand("{HeadProyp} = 8"))
// counts the children of row 8.
int Count(TEnhDatabase* db, const QString& table, const QString& where = QString(), const QVariantList& params = {})
{
    return db
        ->Scalar(db->Expand(QStringLiteral("SELECT count(*) FROM {%1}%2")
                                .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)),
                 params)
        .toInt();
}

// The caller owns the rules. The tests keep the pointer alive for as long as any table opened with
// it.
std::unique_ptr<TTreeCodes> Rules(TEnhDatabase* db, TTreeCodeKind kind)
{
    if (kind == TTreeCodeKind::Projects)
        return std::make_unique<TProjects>(db);
    return std::make_unique<TCostCenters>(db);
}

std::unique_ptr<TTreeTable> OpenTree(TTreeCodes& rules)
{
    // The table uses the rules' own database, and the rules are installed before Open.
    auto t = std::make_unique<TTreeTable>(rules.Database());
    rules.InstallOn(t.get());
    t->Open();
    return t;
}

// Every row but the root: parent set and existing, indexes 0..n-1 per parent,
// path = parent's path + index as four upper-case hex digits and ".".
void CheckTree(TEnhDatabase* db, const QString& table)
{
    // Every id, the root included, maps to its path so a child can look up its parent's path.
    QHash<int, QString> paths;
    QHash<int, QList<int>> indexes;
    QList<std::tuple<int, int, int, QString>> rows;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {ID}, {HeadProyp}, {NodeIndex}, {Path}, {FLAGS} FROM {%1}")
                                          .arg(table)));
    while (q.next()) {
        paths.insert(q.value(0).toInt(), q.value(3).toString());
        // The root (parent 0, empty path) is kept in paths but not checked.
        if (q.value(0).toInt() == TreeRootId)
            continue;
        QVERIFY2(!q.value(4).isNull(), "flags missing");
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()});
        indexes[q.value(1).toInt()] << q.value(2).toInt();
    }
    for (const auto& [id, parent, index, path] : rows) {
        QVERIFY2(paths.contains(parent), qPrintable(QStringLiteral("row %1 under missing %2").arg(id).arg(parent)));
        // The path is the parent's path plus the index as four upper-case hex digits. Example:
        // parent "0000." with index 26 gives "0000.001A.".
        QCOMPARE(path, paths.value(parent) + QStringLiteral("%1.").arg(index, 4, 16, QLatin1Char('0')).toUpper());
    }
    // Sorted, each parent's indexes must read exactly 0, 1, 2, ...: no gap and no repeat.
    for (auto it = indexes.begin(); it != indexes.end(); ++it) {
        QList<int> sorted = it.value();
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < sorted.size(); ++i)
            QCOMPARE(sorted[i], i);
    }
}

} // namespace

class TestProjects : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The reserved row 1 of both tables, and numbering that never hands out
    // an ID in use.
    void rootsAndNumbering()
    {
        TTestDatabase t;
        // A project with ID 7 exists before the roots are made, so numbering must start above it.
        AddItem(t.db(), TTreeCodeKind::Projects, 7, 1, 0, QStringLiteral("0000."), QStringLiteral("Ε07"),
                QStringLiteral("Παλιό"));
        EnsureTreeRoots(t.db());
        // A second call must not add another row 1; the q.next() check below proves only one
        // exists.
        EnsureTreeRoots(t.db());
        for (TTreeCodeKind kind : {TTreeCodeKind::Projects, TTreeCodeKind::CostCenters}) {
            QSqlQuery q = t.db()->Exec(
                t.db()->Expand(QStringLiteral("SELECT {CD}, {DESCR}, {FLAGS}, {HeadProyp}, {NodeIndex}, {Path} FROM "
                                              "{%1} WHERE {ID} = 1")
                                   .arg(TableOf(kind))));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("******"));
            QCOMPARE(q.value(1).toString(), kind == TTreeCodeKind::Projects ? QStringLiteral("Χωρίς έργο")
                                                                             : QStringLiteral("Χωρίς κέντρο κόστους"));
            QCOMPARE(q.value(2).toInt(), 1);
            QCOMPARE(q.value(3).toInt(), 0);
            QCOMPARE(q.value(4).toInt(), 0);
            QCOMPARE(q.value(5).toString(), QString());
            QVERIFY(!q.next());
        }
        // New records: above 7 for projects, above the root for cost centers.
        for (TTreeCodeKind kind : {TTreeCodeKind::Projects, TTreeCodeKind::CostCenters}) {
            // The next ID is one above the highest: 8 for projects (after 7), 2 for cost centers
            // (only the root).
            auto rules = Rules(t.db(), kind);
            auto table = OpenTree(*rules);
            table->Append();
            table->FieldByName("CD")->SetValue("Ν1");
            table->FieldByName("DESCR")->SetValue("Νέο");
            table->Post();
            QCOMPARE(table->FieldByName("ID")->AsInteger(), kind == TTreeCodeKind::Projects ? 8 : 2);
            QCOMPARE(table->FieldByName("FLAGS")->AsInteger(), TreeItemFlag);
            // Post gives a new record today's date and the item flag.
            QCOMPARE(table->FieldByName("IN_DATE")->AsDate(), QDate::currentDate());
        }
        // The root is neither listed nor deleted; a look-up of "******" finds it.
        TProjects projects(t.db());
        // List leaves the root out, so only projects 7 and 8 are counted.
        QCOMPARE(projects.List().size(), 2);
        // ErrorOf gives the message of the refusal, or an empty string when there is none.
        QCOMPARE(ErrorOf([&] { projects.DeleteRecord(TreeRootId); }), QStringLiteral("Δεσμευμένος Κωδικός Εργου"));
        QCOMPARE(projects.IdOfCode(QStringLiteral("******")), TreeRootId);
    }

    // Saving: codes unique among items, folders need none, the reserved code
    // refused, an item never without a code.
    void saveRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const int p = int(TTreeCodeKind::Projects), c = int(TTreeCodeKind::CostCenters);
        // An empty message means the Post must succeed.
        QTest::newRow("new project") << p << TreeItemFlag << "Ε09" << "";
        QTest::newRow("code of another project") << p << TreeItemFlag << "Ε01" << "Ο Κωδικός υπάρχει ήδη";
        // Code comparison ignores case: "ε01" clashes with "Ε01".
        QTest::newRow("other case") << p << TreeItemFlag << "ε01" << "Ο Κωδικός υπάρχει ήδη";
        // Uniqueness is only within a table: a project may reuse a cost center's code.
        QTest::newRow("code of a cost center") << p << TreeItemFlag << "Κ01" << "";
        QTest::newRow("cost center taken") << c << TreeItemFlag << "κ01" << "Ο Κωδικός υπάρχει ήδη";
        QTest::newRow("reserved project") << p << TreeItemFlag << "******" << "Δεσμευμένος Κωδικός Εργου";
        QTest::newRow("reserved cost center") << c << TreeItemFlag << "******"
                                              << "Δεσμευμένος Κωδικός Κέντρου Κόστους";
        // The reserved code is refused on folders too, not only on items.
        QTest::newRow("reserved folder") << p << TreeFolderFlag << "******" << "Δεσμευμένος Κωδικός Εργου";
        QTest::newRow("project without code") << p << TreeItemFlag << "" << "Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή";
        // A code of spaces counts as no code.
        QTest::newRow("blank code") << c << TreeItemFlag << "   " << "Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή";
        // Folder 3 already has no code; a second folder without one is allowed.
        QTest::newRow("second empty folder") << p << TreeFolderFlag << "" << "";
    }
    void saveRules()
    {
        QFETCH(int, kind);
        QFETCH(int, flags);
        QFETCH(QString, code);
        QFETCH(QString, message);
        TTestDatabase t;
        AddItem(t.db(), TTreeCodeKind::Projects, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Ε01"),
                QStringLiteral("Εργο"));
        AddFolder(t.db(), TTreeCodeKind::Projects, 3, 1, 1, QStringLiteral("0001."), QStringLiteral("Φάκελος"));
        AddItem(t.db(), TTreeCodeKind::CostCenters, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Κ01"),
                QStringLiteral("Κέντρο"));
        auto rules = Rules(t.db(), TTreeCodeKind(kind));
        auto table = OpenTree(*rules);
        const int before = Count(t.db(), rules->TableName());
        // Flags must be set before Append so the new record takes them. They are reset right after
        // so later appends make items again.
        rules->SetNewRecordFlags(flags);
        table->Append();
        rules->SetNewRecordFlags(TreeItemFlag);
        // An empty code leaves CD untouched rather than setting it to "".
        if (!code.isEmpty())
            table->FieldByName("CD")->SetValue(code);
        table->FieldByName("DESCR")->SetValue("Νέα εγγραφή");
        QCOMPARE(ErrorOf([&] { table->Post(); }), message);
        if (message.isEmpty()) {
            QCOMPARE(Count(t.db(), rules->TableName()), before + 1);
            QCOMPARE(table->FieldByName("FLAGS")->AsInteger(), flags);
        } else {
            // A refused Post keeps the record in insert mode and writes nothing.
            QCOMPARE(table->State(), TDataSetState::Insert);
            QCOMPARE(Count(t.db(), rules->TableName()), before);
        }
    }

    // A code is checked whenever it is set: on a change, and on an item the
    // tree created without one.
    void codeCheckedOnChange()
    {
        TTestDatabase t;
        AddItem(t.db(), TTreeCodeKind::Projects, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Ε01"),
                QStringLiteral("Πρώτο"));
        AddItem(t.db(), TTreeCodeKind::Projects, 3, 1, 1, QStringLiteral("0001."), QStringLiteral("Ε02"),
                QStringLiteral("Δεύτερο"));
        TProjects rules(t.db());
        auto table = OpenTree(rules);
        QVERIFY(table->Locate("ID", {3}));
        table->Edit();
        table->FieldByName("DESCR")->SetValue("Δεύτερο έργο");
        table->Post(); // an unchanged code is not checked again
        table->Edit();
        // Changing to another project's code, in different case, is refused.
        table->FieldByName("CD")->SetValue("ε01");
        QCOMPARE(ErrorOf([&] { table->Post(); }), QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        table->FieldByName("CD")->SetValue("******");
        QCOMPARE(ErrorOf([&] { table->Post(); }), QStringLiteral("Δεσμευμένος Κωδικός Εργου"));
        table->FieldByName("CD")->SetValue("");
        QCOMPARE(ErrorOf([&] { table->Post(); }), QStringLiteral("Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή"));
        // Cancel ends the refused edit so InsertAt below starts from browsing.
        table->Cancel();

        // The tree stores a new item before its code is typed; the code is then required and checked.
        rules.SetCodeOptionalOnInsert(true);
        // Inserting at index 1 under the root pushes project 3 down; CheckTree at the end checks
        // the indexes were renumbered.
        const int id = table->InsertAt(TreeRootId, 1, QStringLiteral("Νέο έργο"));
        rules.SetCodeOptionalOnInsert(false);
        // The new ID is above 3, the highest in use.
        QVERIFY(id > 3);
        // The stored code is null, which CodeOf returns as an empty string.
        QCOMPARE(rules.CodeOf(id), QString());
        QVERIFY(table->Locate("ID", {id}));
        table->Edit();
        table->FieldByName("DESCR")->SetValue("Τρίτο");
        // Even with only the description changed, an item still without a code cannot be saved.
        QCOMPARE(ErrorOf([&] { table->Post(); }), QStringLiteral("Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή"));
        table->FieldByName("CD")->SetValue("Ε02");
        QCOMPARE(ErrorOf([&] { table->Post(); }), QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        table->FieldByName("CD")->SetValue("Ε03");
        table->Post();
        // The look-up also ignores case.
        QCOMPARE(rules.IdOfCode(QStringLiteral("ε03")), id);
        CheckTree(t.db(), QStringLiteral("PRJS"));
    }

    // A record entered in the list becomes the last top-level node.
    void listInsertGoesLastAtTheTop_data()
    {
        QTest::addColumn<int>("topLevel");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        // Examples: no top-level nodes gives index 0 and path "0000."; 26 gives index 26 and path
        // "001A.".
        QTest::newRow("empty") << 0 << 0 << "0000.";
        QTest::newRow("three") << 3 << 3 << "0003.";
        QTest::newRow("twenty-six") << 26 << 26 << "001A.";
    }
    void listInsertGoesLastAtTheTop()
    {
        QFETCH(int, topLevel);
        QFETCH(int, index);
        QFETCH(QString, path);
        TTestDatabase t;
        // Folders 10, 11, ... sit under the root at indexes 0..n-1.
        for (int i = 0; i < topLevel; ++i)
            AddFolder(t.db(), TTreeCodeKind::CostCenters, 10 + i, 1, i,
                      QStringLiteral("%1.").arg(i, 4, 16, QLatin1Char('0')).toUpper(), QStringLiteral("Φ%1").arg(i));
        // A deeper node with a larger index does not count.
        if (topLevel > 0)
            AddItem(t.db(), TTreeCodeKind::CostCenters, 99, 10, 40, QStringLiteral("0000.0028."),
                    QStringLiteral("Κ99"), QStringLiteral("Βαθιά"));
        TCostCenters rules(t.db());
        auto table = OpenTree(rules);
        table->Append();
        table->FieldByName("CD")->SetValue("Κ01");
        table->FieldByName("DESCR")->SetValue("Γραφείο");
        table->Post();
        // A record entered through Append always hangs under the root.
        QCOMPARE(table->FieldByName("HeadProyp")->AsInteger(), TreeRootId);
        QCOMPARE(table->FieldByName("NodeIndex")->AsInteger(), index);
        QCOMPARE(table->FieldByName("Path")->AsString(), path);
    }

    // The refusals of a deletion, each with its message; the project and its
    // attached files stay. Without any, both go.
    void deleteChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("message");
        const int p = int(TTreeCodeKind::Projects), c = int(TTreeCodeKind::CostCenters);
        const QDate d(2005, 6, 7);
        // Columns of a document row; each PRSTRN row below gives values in this order.
        const QStringList doc{"COMPANY_CD", "Trn_Id", "FrmId", "Prs_CD", "TRN_CD", "CstCntr_Cd", "AMNT", "Prj_cd",
                              "Trn_Dt", "Vat_perc"};
        QTest::newRow("project unused") << p << QString() << QStringList() << QVariantList() << "";
        // The document belongs to company 2 and names the project as "ε01". It still blocks
        // deletion of project 5 ("Ε01"), whatever the company and the case.
        QTest::newRow("document of another company")
            << p << "PRSTRN" << doc << QVariantList{2, 1, 1, "Π01", "ΑΓΟ", "******", 10.0, "ε01", d, "1"}
            << "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις";
        // The labour tables name the project by ID: ContractId 5 is the project about to be
        // deleted.
        QTest::newRow("machine work")
            << p << "MACHINETRANS"
            << QStringList{"ContractId", "Date", "MachineId", "ResponsibleId", "WageFactor", "Wage", "WageCost",
                           "Overtime", "Itinenary"}
            << QVariantList{5, d, 1, 1, 1.0, 50.0, 50.0, 0.0, 0.0} << "Το Εργο έχει κινήσεις μηχανημάτων";
        QTest::newRow("employee work")
            << p << "EMPLOYEETRANS" << QStringList{"ContractId", "Date", "EmployeeId", "ResponsibleId", "DayFactor"}
            << QVariantList{5, d, 1, 1, 1.0} << "Το Εργο έχει κινήσεις μισθοδοσίας υπαλλήλων";
        QTest::newRow("piece work")
            << p << "PIECEWORKTRANS"
            << QStringList{"ContractId", "Date", "PieceWorkId", "PrsId", "Quantity", "UnitPrice", "Cost"}
            << QVariantList{5, d, 1, 1, 2.0, 3.0, 6.0} << "Το Εργο έχει κινήσεις συνεργείων";
        QTest::newRow("insurance declaration")
            << p << "APD"
            << QStringList{"Id", "Year", "Month", "EmployeeId", "MaritalStatus", "Period3", "DateFrom", "DateTo",
                           "PrjId", "IsUserRec"}
            << QVariantList{1, 2005, 6, 1, 0, 0, d, d, 5, false} << "Το Εργο έχει εγγραφές Α.Π.Δ.";
        // A company whose default-project setting names the code blocks the deletion. The message
        // takes the company name from COMPANIS.
        QTest::newRow("default project of a company")
            << p << "PRMS" << QStringList{"COMPANY_CD", "CD", "PrmVal"} << QVariantList{2, "2", "Ε01"}
            << "Το Εργο είναι το προεπιλεγμένο έργο της εταιρίας \"Δομική\"";
        QTest::newRow("cost center unused") << c << QString() << QStringList() << QVariantList() << "";
        // The cost center's code is in CstCntr_Cd while Prj_cd holds "******", so only the
        // cost-center field counts.
        QTest::newRow("cost center in a document")
            << c << "PRSTRN" << doc << QVariantList{1, 1, 1, "Π01", "ΑΓΟ", "Ε01", 10.0, "******", d, "1"}
            << "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις";
        // Machine work refers to projects only, so it does not block a cost center with ID 5.
        QTest::newRow("cost center: labour is not its own")
            << c << "MACHINETRANS"
            << QStringList{"ContractId", "Date", "MachineId", "ResponsibleId", "WageFactor", "Wage", "WageCost",
                           "Overtime", "Itinenary"}
            << QVariantList{5, d, 1, 1, 1.0, 50.0, 50.0, 0.0, 0.0} << "";
    }
    void deleteChecks()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, values);
        QFETCH(QString, message);
        TTestDatabase t;
        const TTreeCodeKind k = TTreeCodeKind(kind);
        // Two companies, so the PRMS refusal can name company 2.
        Insert(t.db(), QStringLiteral("COMPANIS"), {"CD", "DESCR"}, {1, "Τεχνική"});
        Insert(t.db(), QStringLiteral("COMPANIS"), {"CD", "DESCR"}, {2, "Δομική"});
        // The same code serves the project and the cost center: each table's own field counts.
        AddItem(t.db(), k, 4, 1, 0, QStringLiteral("0000."), QStringLiteral("Ε00"), QStringLiteral("Πρώτο"));
        // Row 5 is the one deleted; row 6 after it shows whether the gap is closed.
        AddItem(t.db(), k, 5, 1, 1, QStringLiteral("0001."), QStringLiteral("Ε01"), QStringLiteral("Δεύτερο"));
        AddItem(t.db(), k, 6, 1, 2, QStringLiteral("0002."), QStringLiteral("Ε02"), QStringLiteral("Τρίτο"));
        const QString owner = k == TTreeCodeKind::Projects ? QStringLiteral("PRJS.DB") : QStringLiteral("CSTCNTR.DB");
        // Attachments name their owner table with a ".DB" suffix and their owner's ID as a string.
        // One belongs to 5 and one to 6.
        Insert(t.db(), QStringLiteral("FATTACHMENT"), {"Id", "MasterTableName", "MasterId"}, {1, owner, "5"});
        Insert(t.db(), QStringLiteral("FATTACHMENT"), {"Id", "MasterTableName", "MasterId"}, {2, owner, "6"});
        if (!table.isEmpty())
            Insert(t.db(), table, fields, values);
        auto rules = Rules(t.db(), k);
        const QString error = ErrorOf([&] { rules->DeleteRecord(5); });
        QCOMPARE(error, message);
        const QString prjs = rules->TableName();
        if (message.isEmpty()) {
            // Only row 5's attachment goes; row 6's stays.
            QCOMPARE(Count(t.db(), prjs, t.db()->Expand("{ID} = 5")), 0);
            QCOMPARE(Count(t.db(), QStringLiteral("FATTACHMENT")), 1);
            // The gap is closed: the third moves up.
            QCOMPARE(t.db()->Scalar(t.db()->Expand(QStringLiteral("SELECT {Path} FROM {%1} WHERE {ID} = 6").arg(prjs))).toString(),
                     QStringLiteral("0001."));
            CheckTree(t.db(), prjs);
        } else {
            // Nothing changed: the record, its siblings and its attached files.
            QCOMPARE(Count(t.db(), prjs), 4);
            QCOMPARE(Count(t.db(), QStringLiteral("FATTACHMENT")), 2);
            QCOMPARE(t.db()->Scalar(t.db()->Expand(QStringLiteral("SELECT {Path} FROM {%1} WHERE {ID} = 6").arg(prjs))).toString(),
                     QStringLiteral("0002."));
        }
    }

    // Through the table: a refused delete leaves the record; a folder with
    // children is refused, an empty one goes.
    void deleteThroughTheTable()
    {
        TTestDatabase t;
        AddFolder(t.db(), TTreeCodeKind::Projects, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Φάκελος"));
        AddItem(t.db(), TTreeCodeKind::Projects, 3, 2, 0, QStringLiteral("0000.0000."), QStringLiteral("Ε01"),
                QStringLiteral("Εργο"));
        AddFolder(t.db(), TTreeCodeKind::Projects, 4, 1, 1, QStringLiteral("0001."), QStringLiteral("Αδειος"));
        // Machine work on project 3 blocks its deletion.
        Insert(t.db(), QStringLiteral("MACHINETRANS"),
               {"ContractId", "Date", "MachineId", "ResponsibleId", "WageFactor", "Wage", "WageCost", "Overtime",
                "Itinenary"},
               {3, QDate(2005, 1, 1), 1, 1, 1.0, 1.0, 1.0, 0.0, 0.0});
        TProjects rules(t.db());
        auto table = OpenTree(rules);
        QVERIFY(table->Locate("ID", {3}));
        // Deleting through the table runs the same checks as DeleteRecord.
        QCOMPARE(ErrorOf([&] { table->Delete(); }), QStringLiteral("Το Εργο έχει κινήσεις μηχανημάτων"));
        QVERIFY(table->Locate("ID", {2}));
        // Folder 2 still holds project 3.
        QCOMPARE(ErrorOf([&] { table->Delete(); }), QStringLiteral("Ο φάκελος δεν είναι άδειος, αδύνατος η διαγραφή"));
        QCOMPARE(Count(t.db(), QStringLiteral("PRJS")), 4);
        QVERIFY(table->Locate("ID", {4}));
        // Folder 4 is empty and goes.
        table->Delete();
        QCOMPARE(Count(t.db(), QStringLiteral("PRJS")), 3);
        CheckTree(t.db(), QStringLiteral("PRJS"));
    }

    // An item made in the tree and left without a code goes when its card is
    // cancelled; one with a code stays.
    void discardNewItem()
    {
        TTestDatabase t;
        AddItem(t.db(), TTreeCodeKind::Projects, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Ε01"),
                QStringLiteral("Πρώτο"));
        AddItem(t.db(), TTreeCodeKind::Projects, 3, 1, 1, QStringLiteral("0001."), QStringLiteral("Ε02"),
                QStringLiteral("Δεύτερο"));
        TProjects rules(t.db());
        auto table = OpenTree(rules);
        rules.SetCodeOptionalOnInsert(true);
        // The codeless item is inserted at index 1, pushing project 3 to index 2.
        const int id = table->InsertAt(TreeRootId, 1, QStringLiteral("Νέο έργο"));
        rules.SetCodeOptionalOnInsert(false);
        QCOMPARE(Count(t.db(), QStringLiteral("PRJS")), 4);
        rules.DiscardNewItem(2); // has a code: stays
        // The codeless item is removed. CheckTree then needs project 3 back at index 1.
        rules.DiscardNewItem(id);
        QCOMPARE(Count(t.db(), QStringLiteral("PRJS")), 3);
        QCOMPARE(rules.IdOfCode(QStringLiteral("Ε02")), 3);
        CheckTree(t.db(), QStringLiteral("PRJS"));
    }

    // "Ενημέρωση δεικτών δένδρου" repairs what older versions left: no flags,
    // no parent or parent 0, a parent that is gone, gaps and repeats, paths in
    // lower case, a loop of parents.
    void reindexRepairs()
    {
        TTestDatabase t;
        const auto k = TTreeCodeKind::Projects;
        // Project 3 has null flags, and its index 5 leaves a gap.
        AddFolder(t.db(), k, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Α"));
        AddNode(t.db(), k, 3, 2, 5, QStringLiteral("0000.0005."), QVariant(), QStringLiteral("Ε01"), QStringLiteral("Β"));
        AddItem(t.db(), k, 4, 2, 9, QStringLiteral("0000.0009."), QStringLiteral("Ε02"), QStringLiteral("Γ"));
        // Project 5 has parent 0, project 6 a null parent and an empty path, and project 7 hangs
        // under the missing row 77 with a bad path.
        AddItem(t.db(), k, 5, 0, 0, QStringLiteral("0000."), QStringLiteral("Ε03"), QStringLiteral("Δ"));
        AddNode(t.db(), k, 6, QVariant(), 0, QString(), TreeItemFlag, QStringLiteral("Ε04"), QStringLiteral("Ε"));
        AddItem(t.db(), k, 7, 77, 0, QStringLiteral("x."), QStringLiteral("Ε05"), QStringLiteral("Ζ"));
        // Folder 8 has a lower-case path; its children 9 and 10 share index 12.
        AddFolder(t.db(), k, 8, 1, 12, QStringLiteral("000c."), QStringLiteral("Η"));
        AddItem(t.db(), k, 9, 8, 12, QStringLiteral("000c.000c."), QStringLiteral("Ε06"), QStringLiteral("Θ"));
        AddItem(t.db(), k, 10, 8, 12, QStringLiteral("000c.000c."), QStringLiteral("Ε07"), QStringLiteral("Ι"));
        // Folders 11 and 12 are each other's parent, so the loop never reaches the root.
        AddFolder(t.db(), k, 11, 12, 0, QString(), QStringLiteral("Κ"));
        AddFolder(t.db(), k, 12, 11, 0, QString(), QStringLiteral("Λ"));
        TProjects rules(t.db());
        rules.Reindex();
        CheckTree(t.db(), QStringLiteral("PRJS"));
        // What hung under a folder stays there, in its order.
        auto path = [&](int id) {
            return t.db()->Scalar(t.db()->Expand("SELECT {Path} FROM {PRJS} WHERE {ID} = ?"), {id}).toString();
        };
        // Children of folder 2 keep their order (5 before 9) and are renumbered 0 and 1.
        QCOMPARE(path(3), path(2) + QStringLiteral("0000."));
        QCOMPARE(path(4), path(2) + QStringLiteral("0001."));
        // Missing flags become the item flag.
        QCOMPARE(t.db()->Scalar(t.db()->Expand("SELECT {FLAGS} FROM {PRJS} WHERE {ID} = 3")).toInt(), TreeItemFlag);
        // Rows with no valid parent are moved under the root.
        for (int id : {5, 6, 7})
            QCOMPARE(t.db()->Scalar(t.db()->Expand("SELECT {HeadProyp} FROM {PRJS} WHERE {ID} = ?"), {id}).toInt(),
                     TreeRootId);
        // Both children with the repeated index stay under folder 8.
        QCOMPARE(Count(t.db(), QStringLiteral("PRJS"), t.db()->Expand("{HeadProyp} = 8")), 2);
        // The root keeps its place.
        QCOMPARE(t.db()->Scalar(t.db()->Expand("SELECT {HeadProyp} FROM {PRJS} WHERE {ID} = 1")).toInt(), 0);
    }

    // The look-ups of the pickers: by code among items, then the stored path.
    void lookups()
    {
        TTestDatabase t;
        AddFolder(t.db(), TTreeCodeKind::Projects, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Φάκελος"));
        AddItem(t.db(), TTreeCodeKind::Projects, 3, 2, 0, QStringLiteral("0000.0000."), QStringLiteral("Ε01"),
                QStringLiteral("Εργο"));
        TProjects rules(t.db());
        // Look-up by code ignores case.
        QCOMPARE(rules.IdOfCode(QStringLiteral("ε01")), 3);
        QCOMPARE(rules.PathOfCode(QStringLiteral("Ε01")), QStringLiteral("0000.0000."));
        // Unknown and empty codes both give an empty path.
        QCOMPARE(rules.PathOfCode(QStringLiteral("Χ99")), QString());
        QCOMPARE(rules.PathOfCode(QString()), QString());
        QVERIFY(rules.IsFolder(2));
        QVERIFY(!rules.IsFolder(3));
        QVERIFY(rules.HasChildren(2));
    }

    // The look-up of a code where a document names a project or cost center:
    // an item's code, or "******" for the reserved row; a folder's code (one
    // that was an item once) is refused like an unknown one.
    void codeLookup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("id");
        for (int kind : {int(TTreeCodeKind::Projects), int(TTreeCodeKind::CostCenters)}) {
            const char* name = kind == int(TTreeCodeKind::Projects) ? "projects" : "cost centers";
            QTest::addRow("%s: item", name) << kind << "Ε01" << 3;
            QTest::addRow("%s: item, other case", name) << kind << "ε01" << 3;
            QTest::addRow("%s: none", name) << kind << "******" << TreeRootId;
            // Spaces around the reserved code are ignored.
            QTest::addRow("%s: none, padded", name) << kind << " ****** " << TreeRootId;
            // A folder's code is never found; an ID of 0 means no match.
            QTest::addRow("%s: folder", name) << kind << "Φ01" << 0;
            QTest::addRow("%s: unknown", name) << kind << "Χ99" << 0;
            QTest::addRow("%s: empty", name) << kind << "" << 0;
        }
    }
    void codeLookup()
    {
        QFETCH(int, kind);
        const auto treeKind = TTreeCodeKind(kind);
        QFETCH(QString, code);
        QFETCH(int, id);
        TTestDatabase t;
        // The folder keeps a code, Φ01, which the look-ups must skip.
        AddNode(t.db(), treeKind, 2, 1, 0, QStringLiteral("0000."), TreeFolderFlag, QStringLiteral("Φ01"),
                QStringLiteral("Φάκελος"));
        AddItem(t.db(), treeKind, 3, 2, 0, QStringLiteral("0000.0000."), QStringLiteral("Ε01"), QStringLiteral("Εργο"));
        const auto rules = Rules(t.db(), treeKind);
        QCOMPARE(rules->IdOfCode(code), id);
        // The picker finds an item by its path; "******" is no node of the tree.
        QCOMPARE(rules->PathOfCode(code), id == 3 ? QStringLiteral("0000.0000.") : QString());
    }

    // The choices of a drop-down: "******" first with the reserved row's
    // description (a Greek one when it has none), then the items in code
    // order; no folder, no item still without a code.
    void choices_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const int p = int(TTreeCodeKind::Projects), c = int(TTreeCodeKind::CostCenters);
        // "-" leaves the reserved row's description as created.
        QTest::newRow("projects, as created") << p << "-" << "Χωρίς έργο";
        QTest::newRow("projects, empty") << p << "" << "Χωρίς έργο";
        QTest::newRow("projects, own text") << p << "Γενικά έξοδα" << "Γενικά έξοδα";
        QTest::newRow("cost centers, as created") << c << "-" << "Χωρίς κέντρο κόστους";
        // A description of spaces counts as none.
        QTest::newRow("cost centers, blank") << c << "  " << "Χωρίς κέντρο κόστους";
    }
    void choices()
    {
        QFETCH(int, kind);
        const auto treeKind = TTreeCodeKind(kind);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TTestDatabase t;
        AddFolder(t.db(), treeKind, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Φάκελος"));
        AddItem(t.db(), treeKind, 3, 2, 0, QStringLiteral("0000.0000."), QStringLiteral("Ε02"), QStringLiteral("Δεύτερο"));
        AddItem(t.db(), treeKind, 4, 1, 1, QStringLiteral("0001."), QStringLiteral("Ε01"), QStringLiteral("Πρώτο"));
        // Item 5 has no code yet, so it is not offered.
        AddItem(t.db(), treeKind, 5, 1, 2, QStringLiteral("0002."), QString(), QStringLiteral("Νέο"));
        const auto rules = Rules(t.db(), treeKind);
        if (stored != QLatin1String("-"))
            t.db()->Exec(
                t.db()->Expand(QStringLiteral("UPDATE {%1} SET {DESCR} = ? WHERE {ID} = 1").arg(TableOf(treeKind))),
                {stored});
        QCOMPARE(rules->NoneDescription(), shown);
        const auto list = rules->NewChoices();
        QStringList rows;
        for (int i = 0; i < list->RecordCount(); ++i) {
            const QVariantList row = list->RowAt(i);
            // Both fields are trimmed before comparing, so padding in stored values does not
            // matter.
            rows << row.value(list->FieldByName("CD")->Index()).toString().trimmed() + QLatin1Char('|') +
                        row.value(list->FieldByName("DESCR")->Index()).toString().trimmed();
        }
        // Ε01 comes before Ε02 by code, though Ε02 sits first in the tree.
        QCOMPARE(rows, (QStringList{QStringLiteral("******|") + shown, QStringLiteral("Ε01|Πρώτο"),
                                    QStringLiteral("Ε02|Δεύτερο")}));
    }

    // The shared project-code check: a project's code, or the reserved one.
    void checkProjectCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("positionedOn");
        QTest::newRow("project") << "Ε01" << true << 3;
        QTest::newRow("other case") << "ε01" << true << 3;
        QTest::newRow("reserved") << "******" << true << 1;
        QTest::newRow("unknown") << "Χ99" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("folder") << "Φ01" << false << 0;
    }
    void checkProjectCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QFETCH(int, positionedOn);
        TTestDatabase t;
        // Row 1 must exist, since the reserved code positions the table on it.
        EnsureTreeRoots(t.db());
        // A folder stored with an empty code by an older version.
        Insert(t.db(), QStringLiteral("PRJS"), {"ID", "HeadProyp", "NodeIndex", "Path", "FLAGS", "CD", "DESCR"},
               {2, 1, 0, "0000.", 1, "", "Φάκελος"});
        AddItem(t.db(), TTreeCodeKind::Projects, 3, 2, 0, QStringLiteral("0000.0000."), QStringLiteral("Ε01"),
                QStringLiteral("Εργο"));
        // A folder that kept the code of the item it was.
        AddNode(t.db(), TTreeCodeKind::Projects, 4, 1, 1, QStringLiteral("0001."), TreeFolderFlag,
                QStringLiteral("Φ01"), QStringLiteral("Παλιό έργο"));
        TEnhTable projects(t.db());
        projects.SetTableName(QStringLiteral("PRJS"));
        projects.Open();
        TEnhTable documents(t.db());
        documents.SetTableName(QStringLiteral("PRSTRN"));
        documents.Open();
        documents.Append();
        // An empty code is passed as null.
        documents.FieldByName("Prj_cd")->SetValue(code.isEmpty() ? QVariant() : QVariant(code));
        const QString error =
            ErrorOf([&] { TGlobalData::CheckProjectCode(&projects, documents.FieldByName("Prj_cd")); });
        QCOMPARE(error, valid ? QString() : QStringLiteral("Λάθος Κωδικός Εργου"));
        // On success the projects table is left on the matching row; on failure its position is
        // not checked.
        if (positionedOn)
            QCOMPARE(projects.FieldByName("ID")->AsInteger(), positionedOn);
        // Cancel drops the unsaved document row.
        documents.Cancel();
    }

    // The printed lists: items only, in code order, with their date of entry.
    void printoutRows()
    {
        TTestDatabase t;
        AddFolder(t.db(), TTreeCodeKind::Projects, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Φάκελος"));
        AddItem(t.db(), TTreeCodeKind::Projects, 3, 2, 0, QStringLiteral("0000.0000."), QStringLiteral("Ε02"),
                QStringLiteral("Οικοδομή; Πάτρα"));
        AddItem(t.db(), TTreeCodeKind::Projects, 4, 1, 1, QStringLiteral("0001."), QStringLiteral("Ε01"),
                QStringLiteral("Γέφυρα"));
        AddItem(t.db(), TTreeCodeKind::CostCenters, 2, 1, 0, QStringLiteral("0000."), QStringLiteral("Κ01"),
                QStringLiteral("Γραφείο"));
        // Rows keeps items only, sorted by code: Ε01 (ID 4) before Ε02 (ID 3).
        const TReportTable rows = TPrnProjects::Rows(TProjects(t.db()).List());
        QCOMPARE(rows.RowCount(), 2);
        QCOMPARE(rows.Row(0).Text("CD"), QStringLiteral("Ε01"));
        QCOMPARE(rows.Row(1).Text("CD"), QStringLiteral("Ε02"));
        // A ";" in the description is kept as it is.
        QCOMPARE(rows.Row(1).Text("DESCR"), QStringLiteral("Οικοδομή; Πάτρα"));
        QCOMPARE(rows.Row(1).Date("IN_DATE"), QDate(2004, 3, 2));
        // The laid-out page: the title, then the projects in code order.
        TPrnProjects projects(ReportContextOf(*Global().Session), TTreeCodeKind::Projects);
        projects.SetData(rows);
        const QString dump = DumpPages(LayoutReport(projects));
        QVERIFY2(dump.contains(QStringLiteral("\"Κατάσταση έργων\"")), qPrintable(dump));
        const qsizetype first = dump.indexOf(QStringLiteral("\"Ε01\""));
        QVERIFY(first > 0 && dump.indexOf(QStringLiteral("\"Ε02\"")) > first);
        // The fixed IN_DATE from AddNode prints day first.
        QVERIFY(dump.contains(QStringLiteral("\"02/03/2004\"")));
        // The folder's description never reaches the page.
        QVERIFY(!dump.contains(QStringLiteral("Φάκελος")));

        // The cost-center list reads its own table, which holds only Κ01.
        const TReportTable centers = TPrnProjects::Rows(TCostCenters(t.db()).List());
        QCOMPARE(centers.RowCount(), 1);
        TPrnProjects printout(ReportContextOf(*Global().Session), TTreeCodeKind::CostCenters);
        // The title follows the kind given to the printout.
        QCOMPARE(printout.Title(), QStringLiteral("Κατάσταση κέντρων κόστους"));
    }
};

QTEST_MAIN(TestProjects)
#include "test_projects.moc"
