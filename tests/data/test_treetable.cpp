/*
 * Tests a tree kept in the projects table, where each row has a parent id, an index among its
 * siblings and a path made of the parent's path plus four hex digits. The Tree fixture empties the
 * table, builds one five-node tree, and offers a nested text dump, a raw row snapshot and a
 * consistency checker. The data-driven test parses one insert, move, copy or delete from a string
 * and checks the resulting order and consistency, and that refused operations leave every row
 * untouched. The other tests make event handlers throw part-way through to check rollback, and
 * cover hex paths, Renumber repairs and the child cursor with its hooks.
 */
#include "data/treetable.h"
#include "data/vareloerror.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QSqlQuery>
#include <QtTest>

using namespace varelo;

namespace {

// The projects table as a tree table, with the tree
//   A (A1, A2), B, C
// under the root parent 0, on an emptied table; names lead to IDs.
struct Tree {
    // Only a reference: the fixture does not own the database, which lives in the test class for
    // the whole run.
    TTestDatabase& t;
    TTreeTable table;
    QHash<QString, int> ids;

    // A, B and C are appended under root 0 first, so they get indexes 0, 1 and 2, and then A1 and
    // A2 get 0 and 1 under A.
    explicit Tree(TTestDatabase& db) : t(db), table(db.db())
    {
        // The table is emptied before Open, so every test starts from the same five rows even
        // though all tests share one database.
        t.db()->Exec(t.db()->Expand(QStringLiteral("DELETE FROM {PRJS}")));
        table.SetTableName(QStringLiteral("PRJS"));
        table.SetIndexName(QStringLiteral("IPath"));
        table.Open();
        for (const QString& n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            ids[n] = table.AppendChild(0, n);
        ids[QStringLiteral("A1")] = table.AppendChild(ids[QStringLiteral("A")], QStringLiteral("A1"));
        ids[QStringLiteral("A2")] = table.AppendChild(ids[QStringLiteral("A")], QStringLiteral("A2"));
    }
    // An unknown name gives 999999, which the "Z" rows use as an id the operations cannot find.
    int operator[](const QString& name) const { return ids.value(name, 999999); }

    // "A(A1,A2),B,C": texts in stored sibling order.
    QString Dump(int parent = 0)
    {
        QStringList parts;
        // Recursion depth follows the tree. For the root, A's children dump to "A1,A2", so A
        // prints as "A(A1,A2)", while leaves print their text alone.
        for (int id : table.ChildIds(parent)) {
            const QString below = Dump(id);
            parts << table.TextOf(id, true) + (below.isEmpty() ? QString() : QLatin1Char('(') + below + QLatin1Char(')'));
        }
        return parts.join(QLatin1Char(','));
    }

    // Every row, for checking that a refused or failed operation changed nothing.
    QStringList Rows()
    {
        QStringList rows;
        // Ordering by ID rather than by sibling order makes the before and after lists comparable
        // line by line.
        QSqlQuery q = t.db()->Exec(t.db()->Expand(
            QStringLiteral("SELECT {ID}, {HeadProyp}, {NodeIndex}, {Path}, {DESCR} FROM {PRJS} ORDER BY {ID}")));
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString());
        return rows;
    }

    // Within every parent the indexes are 0..n-1 without gaps, and every path
    // is the parent's path (empty for a parent with no row) followed by the
    // index as four upper-case hexadecimal digits and ".".
    QString Inconsistency()
    {
        // Paths are indexed by id, and children are grouped by parent as (index, id) pairs, so
        // each parent's siblings can be sorted and checked.
        QHash<int, QString> paths;
        QMultiHash<int, QPair<int, int>> children; // parent -> (index, id)
        QSqlQuery q = t.db()->Exec(
            t.db()->Expand(QStringLiteral("SELECT {ID}, {HeadProyp}, {NodeIndex}, {Path} FROM {PRJS}")));
        while (q.next()) {
            paths[q.value(0).toInt()] = q.value(3).toString();
            children.insert(q.value(1).toInt(), {q.value(2).toInt(), q.value(0).toInt()});
        }
        for (int parent : children.uniqueKeys()) {
            QList<QPair<int, int>> list = children.values(parent);
            // Pairs sort by index and then by id, so a repeated index shows up as a mismatch.
            // Indexes 0 and 0, for example, put 0 at place 1.
            std::sort(list.begin(), list.end());
            for (int i = 0; i < list.size(); ++i) {
                if (list[i].first != i)
                    return QStringLiteral("parent %1: index %2 at place %3").arg(parent).arg(list[i].first).arg(i);
                // The root 0 has no row, so its path is empty and its first child expects "0000.".
                // A child at 26 under "0000." expects "0000.001A.". toUpper is needed because
                // base-16 arg gives lower case.
                const QString expected = paths.value(parent) + QStringLiteral("%1.").arg(i, 4, 16, QLatin1Char('0')).toUpper();
                if (paths[list[i].second] != expected)
                    return QStringLiteral("node %1: path %2, expected %3").arg(list[i].second).arg(paths[list[i].second], expected);
            }
        }
        // An empty string means consistent, and the tests compare it with QString().
        return {};
    }
};

} // namespace

class TestTreeTable : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestDatabase> m_db; // one database; every test empties the table

private Q_SLOTS:
    void initTestCase() { m_db = std::make_unique<TTestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }

    // One operation on the tree A(A1,A2),B,C: the resulting order, and the
    // whole table consistent; refused moves change nothing.
    void operations_data()
    {
        // op is a verb followed by node names, where "0" stands for the root. Insert also takes a
        // numeric position.
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("tree");
        const QString same = QStringLiteral("A(A1,A2),B,C");
        QTest::newRow("insert before") << QStringLiteral("insert 0 1 X") << true << QStringLiteral("A(A1,A2),X,B,C");
        QTest::newRow("insert first child") << QStringLiteral("insert A 0 X") << true << QStringLiteral("A(X,A1,A2),B,C");
        QTest::newRow("add at end") << QStringLiteral("append 0 X") << true << QStringLiteral("A(A1,A2),B,C,X");
        QTest::newRow("add child") << QStringLiteral("append A X") << true << QStringLiteral("A(A1,A2,X),B,C");
        QTest::newRow("add child to leaf") << QStringLiteral("append B X") << true << QStringLiteral("A(A1,A2),B(X),C");
        QTest::newRow("last in front of first") << QStringLiteral("before C A") << true << QStringLiteral("C,A(A1,A2),B");
        QTest::newRow("first in front of last") << QStringLiteral("before A C") << true << QStringLiteral("B,A(A1,A2),C");
        QTest::newRow("between parents") << QStringLiteral("before A1 B") << true << QStringLiteral("A(A2),A1,B,C");
        QTest::newRow("up into a subtree") << QStringLiteral("before C A2") << true << QStringLiteral("A(A1,C,A2),B");
        QTest::newRow("into non-empty container") << QStringLiteral("into B A") << true << QStringLiteral("A(A1,A2,B),C");
        QTest::newRow("into empty container") << QStringLiteral("into A C") << true << QStringLiteral("B,C(A(A1,A2))");
        QTest::newRow("to the end of own parent") << QStringLiteral("into A1 A") << true << QStringLiteral("A(A2,A1),B,C");
        QTest::newRow("delete middle") << QStringLiteral("delete B") << true << QStringLiteral("A(A1,A2),C");
        QTest::newRow("delete with subtree") << QStringLiteral("delete A") << true << QStringLiteral("B,C");
        QTest::newRow("copy in front") << QStringLiteral("copy A C") << true << QStringLiteral("A(A1,A2),B,A(A1,A2),C");
        QTest::newRow("copy into") << QStringLiteral("copyinto A C") << true << QStringLiteral("A(A1,A2),B,C(A(A1,A2))");
        QTest::newRow("copy in front of itself") << QStringLiteral("copy A1 A1") << true << QStringLiteral("A(A1,A1,A2),B,C");
        QTest::newRow("refused: onto own child") << QStringLiteral("before A A1") << false << same;
        QTest::newRow("refused: into own child") << QStringLiteral("into A A2") << false << same;
        // Moving A before its own next sibling would leave the order as it is, so the move is
        // refused.
        QTest::newRow("refused: next sibling") << QStringLiteral("before A B") << false << same;
        QTest::newRow("refused: same node") << QStringLiteral("before B B") << false << same;
        QTest::newRow("refused: missing target") << QStringLiteral("before B Z") << false << same;
        QTest::newRow("refused: already last child") << QStringLiteral("into A2 A") << false << same;
        QTest::newRow("refused: copy into own subtree") << QStringLiteral("copy A A1") << false << same;
        QTest::newRow("refused: delete missing") << QStringLiteral("delete Z") << false << same;
    }
    void operations()
    {
        QFETCH(QString, op);
        QFETCH(bool, done);
        QFETCH(QString, tree);
        Tree tr(*m_db);
        const QStringList before = tr.Rows();
        // w[1] to w[3] mean different things per verb: insert takes parent, position and text, and
        // the moves take the node and then the target.
        const QStringList w = op.split(QLatin1Char(' '));
        auto node = [&](const QString& n) { return n == QLatin1String("0") ? 0 : tr[n]; };
        bool result = false;
        // Insert, append and the copies count as done when they return a positive id. The moves
        // and the delete return a bool.
        if (w[0] == QLatin1String("insert"))
            result = tr.table.InsertAt(node(w[1]), w[2].toInt(), w[3]) > 0;
        else if (w[0] == QLatin1String("append"))
            result = tr.table.AppendChild(node(w[1]), w[2]) > 0;
        else if (w[0] == QLatin1String("before"))
            result = tr.table.MoveBefore(node(w[1]), node(w[2]));
        else if (w[0] == QLatin1String("into"))
            result = tr.table.MoveInto(node(w[1]), node(w[2]));
        else if (w[0] == QLatin1String("delete"))
            result = tr.table.DeleteSubtree(node(w[1]));
        else if (w[0] == QLatin1String("copy"))
            result = tr.table.CopyBefore(node(w[1]), node(w[2])) > 0;
        else if (w[0] == QLatin1String("copyinto"))
            result = tr.table.CopyInto(node(w[1]), node(w[2])) > 0;
        QCOMPARE(result, done);
        QCOMPARE(tr.Dump(), tree);
        QCOMPARE(tr.Inconsistency(), QString());
        // Only refused operations compare raw rows. Successful ones are judged by Dump and
        // Inconsistency.
        if (!done)
            QCOMPARE(tr.Rows(), before);
    }

    // A step that fails inside an operation leaves the table exactly as it was.
    void failureLeavesTableUnchanged_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("insert refused by BeforePost") << QStringLiteral("insert");
        QTest::newRow("copy refused by OnAfterPaste") << QStringLiteral("copy");
        QTest::newRow("move failing half-way") << QStringLiteral("move");
        QTest::newRow("delete failing half-way") << QStringLiteral("delete");
    }
    void failureLeavesTableUnchanged()
    {
        QFETCH(QString, op);
        Tree tr(*m_db);
        const QStringList before = tr.Rows();
        const QString refusal = QStringLiteral("Δεν επιτρέπεται");
        // Fails at the n-th generated statement that consults the restriction,
        // that is after the first steps of the operation have run.
        int calls = 0;
        // The counter spans every OnSelectChildren call in the operation and throws on the third,
        // so earlier steps have already written rows and rollback must undo them.
        auto failLater = [&](TTreeTable*, int, QVariantList&) -> QString {
            if (++calls == 3)
                throw VareloError(refusal);
            return {};
        };
        QString error;
        TEventGuard refuse;
        if (op == QLatin1String("insert")) {
            refuse = tr.table.BeforePost.Add([&](TEnhDataSet*) { throw VareloError(refusal); });
            error = ErrorOf([&] { tr.table.InsertAt(0, 0, QStringLiteral("X")); });
            // A BeforePost refusal must return the dataset to Browse rather than leave it in
            // Insert.
            QCOMPARE(tr.table.State(), TDataSetState::Browse);
        } else if (op == QLatin1String("copy")) {
            int copies = 0;
            // OnAfterPaste fires once per copied node. Copying A then its child means the second
            // call comes after A's copy is already written.
            tr.table.OnAfterPaste = [&](TTreeTable*, int, int) {
                if (++copies == 2)
                    throw VareloError(refusal); // the first child's copy
            };
            error = ErrorOf([&] { tr.table.CopyBefore(tr[QStringLiteral("A")], tr[QStringLiteral("C")]); });
        } else if (op == QLatin1String("move")) {
            tr.table.OnSelectChildren = failLater;
            error = ErrorOf([&] { tr.table.MoveBefore(tr[QStringLiteral("A1")], tr[QStringLiteral("C")]); });
        } else {
            tr.table.OnSelectChildren = failLater;
            error = ErrorOf([&] { tr.table.DeleteSubtree(tr[QStringLiteral("A")]); });
        }
        QCOMPARE(error, refusal);
        // The hook is cleared before the follow-up move, so it cannot throw again there.
        tr.table.OnSelectChildren = nullptr;
        QCOMPARE(tr.Rows(), before);
        // The failure must not leave a transaction open on the shared connection.
        QVERIFY(!tr.t.db()->InTransaction());
        // The table works on afterwards.
        refuse.Remove();
        tr.table.OnAfterPaste = nullptr;
        // Moving C before A succeeding shows the table still works after a failed operation.
        QVERIFY(tr.table.MoveBefore(tr[QStringLiteral("C")], tr[QStringLiteral("A")]));
        QCOMPARE(tr.Dump(), QStringLiteral("C,A(A1,A2),B"));
    }

    void pathOfIndex26IsUpperCaseHex()
    {
        // 26 is 1A in hex, padded to four digits and followed by ".".
        QCOMPARE(TTreeTable::ChildPath(QStringLiteral("0000."), 26), QStringLiteral("0000.001A."));
        Tree tr(*m_db);
        const int a = tr[QStringLiteral("A")];
        // A already holds A1 and A2 at indexes 0 and 1, so N2 to N26 add 25 children at 2 to 26,
        // and the last one sits at index 26.
        for (int i = 2; i <= 26; ++i)
            tr.table.AppendChild(a, QStringLiteral("N%1").arg(i));
        const int last = tr.table.ChildIds(a).last();
        QCOMPARE(tr.table.ReadNode(last)->index, 26);
        QCOMPARE(tr.table.PathOf(last), QStringLiteral("0000.001A."));
        QCOMPARE(tr.Inconsistency(), QString());
    }

    // Old rows with gaps, repeated indexes and lower-case paths are repaired.
    void renumberRepairsIndexesAndPaths()
    {
        Tree tr(*m_db);
        TEnhDatabase* db = tr.t.db();
        const QString set = db->Expand(QStringLiteral("UPDATE {PRJS} SET {NodeIndex} = ?, {Path} = ? WHERE {ID} = ?"));
        // The writes below leave gaps (3, 10), a repeated index 10 for B and C, lower-case paths,
        // a malformed "x" and an empty path.
        db->Exec(set, {3, QStringLiteral("000a."), tr[QStringLiteral("A")]});
        db->Exec(set, {10, QStringLiteral("000b."), tr[QStringLiteral("B")]});
        db->Exec(set, {10, QStringLiteral("x"), tr[QStringLiteral("C")]});
        db->Exec(set, {7, QStringLiteral("000a.000c."), tr[QStringLiteral("A1")]});
        db->Exec(set, {9, QString(), tr[QStringLiteral("A2")]});
        // The corruption is confirmed first, so the later clean result proves the repair.
        QVERIFY(!tr.Inconsistency().isEmpty());
        tr.table.Renumber(0, true);
        QCOMPARE(tr.Inconsistency(), QString());
        // Sibling order survives the repair: A (3) before B and C (10), and A1 (7) before A2 (9).
        QCOMPARE(tr.Dump(), QStringLiteral("A(A1,A2),B,C"));
        // A2 becomes index 1 under A at index 0, giving "0000.0001.".
        QCOMPARE(tr.table.PathOf(tr[QStringLiteral("A2")]), QStringLiteral("0000.0001."));
    }

    // Children come in sibling order, restricted by OnSelectChildren, with
    // their text through OnGetNodeText; a missing node is refused by name.
    void childrenCursorAndNodes()
    {
        Tree tr(*m_db);
        // FLAGS = 1 on B drives both the bracketed display text and the filter below.
        tr.table.SetNodeField(tr[QStringLiteral("B")], QStringLiteral("FLAGS"), 1);
        // Only display text is changed, so TextOf with false still gives the plain "B".
        tr.table.OnGetNodeText = [](TTreeTable*, TEnhDataSet* rec, bool display, QString& text) {
            if (display)
                text = rec->FieldByName(QStringLiteral("FLAGS"))->AsInteger() == 1 ? QLatin1Char('[') + text + QLatin1Char(']') : text;
        };
        QStringList seen;
        // OpenChildren reports whether a first child exists and NextChild advances, with
        // ChildIndex giving the stored index. CloseChildren ends the cursor.
        for (bool more = tr.table.OpenChildren(0); more; more = tr.table.NextChild())
            seen << tr.table.NodeText(true) + QString::number(tr.table.ChildIndex());
        tr.table.CloseChildren();
        QCOMPARE(seen, QStringList({"A0", "[B]1", "C2"}));
        QCOMPARE(tr.table.TextOf(tr[QStringLiteral("B")], false), QStringLiteral("B"));

        // The handler appends its own parameter for the "?" in the returned condition. FLAGS NULL
        // or 0 keeps A and C and drops B, so the root counts 2.
        tr.table.OnSelectChildren = [](TTreeTable*, int, QVariantList& params) {
            params << 0;
            return QStringLiteral("{FLAGS} IS NULL OR {FLAGS} = ?");
        };
        QCOMPARE(tr.table.ChildCount(0), 2);
        // B has no children, so its cursor opens empty.
        QVERIFY(!tr.table.OpenChildren(tr[QStringLiteral("B")]));

        QVERIFY(tr.table.LocateNode(tr[QStringLiteral("A2")]));
        QCOMPARE(tr.table.FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("A2"));
        // An unknown id is refused with the data layer's message rather than returning quietly.
        QCOMPARE(ErrorOf([&] { tr.table.RequireNode(424242); }), QStringLiteral("Αποτυχία ανεύρεσης του κόμβου στο αρχείο"));
        // IsInSubtree takes the node first and the ancestor second, so swapping them gives false.
        QVERIFY(tr.table.IsInSubtree(tr[QStringLiteral("A2")], tr[QStringLiteral("A")]));
        QVERIFY(!tr.table.IsInSubtree(tr[QStringLiteral("A")], tr[QStringLiteral("A2")]));
    }
};

// The test runs without a GUI application, since only the database layer is involved.
QTEST_GUILESS_MAIN(TestTreeTable)
#include "test_treetable.moc"
