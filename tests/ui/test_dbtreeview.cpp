/*
 * Tests a tree view bound to a tree table: children load when a node is expanded, text is edited
 * in place, new nodes are created, nodes are deleted, nodes move by cut/paste and drops, and nodes
 * are found by path. Each test builds a TreeWindow that empties PRJS, seeds A(A1,A2),B,C, shows
 * the view and replaces the global dialog hooks so that questions are recorded and answered yes.
 * After each action the test renders the stored tree as text and compares it with the expected
 * string. It then uses mismatch to check that every loaded level of the view agrees with the
 * table. One test database serves the whole run.
 */
#include "data/treetable.h"
#include "data/vareloerror.h"
#include "support/testdatabase.h"
#include "ui/dbtreeview.h"
#include "ui/dialogs.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace varelo;

namespace {

// A window with a tree view over the projects table holding
//   A (A1, A2), B, C
// under the root parent 0.
struct TreeWindow {
    QWidget window;
    TTreeTable table;
    TDBTreeView* view;
    // Maps each seeded node's text to the ID that AppendChild returned, so tests can name nodes
    // instead of IDs.
    QHash<QString, int> ids;
    // Texts passed to the question and message hooks, in call order, so tests can assert exactly
    // which prompts appeared.
    QStringList asked, messages;

    explicit TreeWindow(TTestDatabase& t) : table(t.db())
    {
        // The database is shared by every test, so each fixture starts from an empty table rather
        // than from the previous test's leftovers.
        t.db()->Exec(t.db()->Expand(QStringLiteral("DELETE FROM {PRJS}")));
        table.SetTableName(QStringLiteral("PRJS"));
        table.Open();
        // Roots are appended under parent 0 in the order A, B, C, which fixes the sibling order
        // that the expected strings rely on.
        for (const QString& n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            ids[n] = table.AppendChild(0, n);
        ids[QStringLiteral("A1")] = table.AppendChild(ids[QStringLiteral("A")], QStringLiteral("A1"));
        ids[QStringLiteral("A2")] = table.AppendChild(ids[QStringLiteral("A")], QStringLiteral("A2"));
        // addWidget reparents the view to window, so the view is owned by window and needs no
        // explicit delete.
        view = new TDBTreeView;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        view->SetDataSet(&table);
        // Loads only the top level; A's children stay unloaded until A is expanded.
        view->Reload(0);
        window.resize(300, 400);
        window.show();
        // The hooks are global, so they stay in place for the fixture's lifetime; every yes/no
        // question returns true.
        DialogHooks().question = [this](QWidget*, const QString& text) {
            asked << text;
            return true;
        };
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { messages << text; };
    }
    // Resets the hooks so that lambdas capturing this cannot run after the fixture is destroyed.
    ~TreeWindow() { DialogHooks() = {}; }

    TDBTreeNode* node(const QString& name) { return view->FindNode(ids.value(name)); }
    void select(const QString& name) { view->Select(node(name)); }
    QLineEdit* editor() { return view->findChild<QLineEdit*>(); }
    // Delivers pending events and then the deleteLater requests, so an editor closed by the last
    // key is really gone before editor() or IsEditingNode is checked.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The stored tree, "A(A1,A2),B,C".
    QString stored(int parent = 0)
    {
        QStringList parts;
        for (int id : table.ChildIds(parent)) {
            const QString below = stored(id);
            parts << table.TextOf(id, true) + (below.isEmpty() ? QString() : QLatin1Char('(') + below + QLatin1Char(')'));
        }
        return parts.join(QLatin1Char(','));
    }

    // Every loaded level shows the stored children of its parent, in order,
    // with their IDs and texts.
    QString mismatch(QTreeWidgetItem* holder = nullptr, int parentId = 0)
    {
        if (!holder)
            holder = view->invisibleRootItem();
        // A holder with no child items is taken as unloaded and skipped, so a collapsed node is
        // never compared with its stored children.
        if (holder->childCount() == 0)
            return {};
        const QList<int> stored = table.ChildIds(parentId);
        QList<int> shown;
        for (int i = 0; i < holder->childCount(); ++i)
            shown << static_cast<TDBTreeNode*>(holder->child(i))->ID();
        // The IDs must match both in content and in order; a missing, extra or reordered node
        // fails here before the texts are compared.
        if (shown != stored)
            return QStringLiteral("children of %1 differ").arg(parentId);
        for (int i = 0; i < holder->childCount(); ++i) {
            auto* n = static_cast<TDBTreeNode*>(holder->child(i));
            if (n->Text() != table.TextOf(n->ID(), true))
                return QStringLiteral("text of %1").arg(n->ID());
            const QString below = mismatch(n, n->ID());
            if (!below.isEmpty())
                return below;
        }
        return {};
    }
};

} // namespace

class TestDBTreeView : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestDatabase> m_db;

private Q_SLOTS:
    // Created once for the run; each TreeWindow clears the table, so tests do not depend on their
    // order.
    void initTestCase() { m_db = std::make_unique<TTestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }

    void expandLoadsAndCollapseDiscards()
    {
        TreeWindow w(*m_db);
        QCOMPARE(w.view->topLevelItemCount(), 3);
        TDBTreeNode* a = w.node(QStringLiteral("A"));
        QCOMPARE(a->childCount(), 0);
        // A shows an expand indicator even though none of its children are loaded yet.
        QCOMPARE(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        a->setExpanded(true);
        QCOMPARE(a->childCount(), 2);
        QCOMPARE(a->ChildNode(1)->Text(), QStringLiteral("A2"));
        TDBTreeNode* b = w.node(QStringLiteral("B"));
        QCOMPARE(b->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator); // nothing under it
        b->setExpanded(true);
        QCOMPARE(b->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        // Collapsing discards the loaded children and restores the indicator, so a later expand
        // reloads them from the table.
        a->setExpanded(false);
        QCOMPARE(a->childCount(), 0);
        QCOMPARE(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // A selection follows into the table.
        w.select(QStringLiteral("C"));
        QCOMPARE(w.table.FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("C"));
    }

    void f2EditsTextInPlace()
    {
        TreeWindow w(*m_db);
        w.select(QStringLiteral("B"));
        QTest::keyClick(w.view, Qt::Key_F2);
        QLineEdit* edit = w.editor();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("B"));
        // The in-place editor limits input to 40 characters.
        QCOMPARE(edit->maxLength(), 40);
        // Non-ASCII text checks that the edit reaches both the table and the node unchanged.
        edit->setText(QStringLiteral("Βήτα"));
        QTest::keyClick(edit, Qt::Key_Return);
        w.settle();
        QCOMPARE(w.table.TextOf(w.ids[QStringLiteral("B")], true), QStringLiteral("Βήτα"));
        QCOMPARE(w.node(QStringLiteral("B"))->Text(), QStringLiteral("Βήτα"));
        QVERIFY(!w.view->IsEditingNode());
    }

    // A node being created is stored when its edit ends, unless it is
    // cancelled with no text; a refused insert removes it and shows why.
    void newNodeEditEnds_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed"); // "-": leave the default text
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("tree");
        // The key column holds the key that ends the edit: Return commits, Escape cancels.
        const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
        QTest::newRow("cancel without text") << QStringLiteral("before") << QString() << escape << QStringLiteral("A,B,C");
        QTest::newRow("cancel keeps default text")
            << QStringLiteral("before") << QStringLiteral("-") << escape << QStringLiteral("A,Νέα εγγραφή,B,C");
        QTest::newRow("insert before") << QStringLiteral("before") << QStringLiteral("X") << enter << QStringLiteral("A,X,B,C");
        QTest::newRow("add at end") << QStringLiteral("end") << QStringLiteral("-") << enter
                                    << QStringLiteral("A,B,C,Προσθήκη στο τέλος");
        QTest::newRow("add child") << QStringLiteral("child") << QStringLiteral("-") << enter
                                   << QStringLiteral("A,B(Νέα εγγραφή επόμενου επιπέδου),C");
        QTest::newRow("refused by the rules") << QStringLiteral("refused") << QStringLiteral("X") << enter
                                              << QStringLiteral("A,B,C");
    }
    void newNodeEditEnds()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, tree);
        TreeWindow w(*m_db);
        w.select(QStringLiteral("B"));
        // Throwing from BeforePost makes the table refuse the insert; the thrown text must then
        // reach the message hook.
        if (action == QLatin1String("refused"))
            w.table.BeforePost += [](TEnhDataSet*) { throw VareloError(QStringLiteral("Ο Κωδικός υπάρχει ήδη")); };
        // The "before" and "refused" rows both insert in front of the selected node B.
        TDBTreeNode* created = action == QLatin1String("end")     ? w.view->AddAtEnd()
                               : action == QLatin1String("child") ? w.view->AddChild()
                                                                  : w.view->InsertBefore();
        QVERIFY(created && created->IsNew());
        QLineEdit* edit = w.editor();
        QVERIFY(edit);
        if (typed != QLatin1String("-"))
            edit->setText(typed);
        QTest::keyClick(edit, Qt::Key(key));
        w.settle();
        // A's stored children are removed from the text so the expected strings show only the top
        // level and the new node.
        QCOMPARE(w.stored().remove(QRegularExpression(QStringLiteral("\\(A1,A2\\)"))), tree);
        QCOMPARE(w.mismatch(), QString());
        // Only "cancel without text" and "refused" leave the tree as "A,B,C"; in the other rows a
        // row was stored.
        const bool stored = tree != QLatin1String("A,B,C");
        // A stored node has a fresh ID that is not among the seeded ones and becomes the
        // selection; otherwise the selection is 0 or a seeded node.
        QCOMPARE(w.view->SelectedId() != 0 && !w.ids.values().contains(w.view->SelectedId()), stored);
        QCOMPARE(w.messages, action == QLatin1String("refused") ? QStringList{QStringLiteral("Ο Κωδικός υπάρχει ήδη")}
                                                                 : QStringList());
    }

    void deleteKeyFollowsAllowDeleteItem_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("tree");
        QTest::newRow("not allowed") << false << QStringLiteral("A(A1,A2),B,C");
        QTest::newRow("allowed") << true << QStringLiteral("A(A2),B,C");
    }
    void deleteKeyFollowsAllowDeleteItem()
    {
        QFETCH(bool, allowed);
        QFETCH(QString, tree);
        TreeWindow w(*m_db);
        // With deletion disallowed, Delete asks nothing and the tree keeps A1; when allowed, one
        // confirmation is asked first.
        w.view->SetAllowDeleteItem(allowed);
        w.node(QStringLiteral("A"))->setExpanded(true);
        w.select(QStringLiteral("A1"));
        QTest::keyClick(w.view, Qt::Key_Delete);
        QCOMPARE(w.stored(), tree);
        QCOMPARE(w.asked, allowed ? QStringList{QStringLiteral("Διαγραφή εγγραφής?")} : QStringList());
        QCOMPARE(w.mismatch(), QString());
        if (allowed)
            QCOMPARE(w.view->SelectedId(), w.ids[QStringLiteral("A2")]);
    }

    void cutAndPasteMoves()
    {
        TreeWindow w(*m_db);
        // Only C counts as a container, so pasting onto C asks the three-way question instead of
        // the plain one.
        w.view->IsContainerNode = [](TDBTreeView*, TDBTreeNode* n) { return n->Text() == QLatin1String("C"); };
        w.node(QStringLiteral("A"))->setExpanded(true);
        w.select(QStringLiteral("A1"));
        // The node marked for cut is shown in bold until a paste clears the mark.
        w.view->MarkForCut();
        QVERIFY(w.node(QStringLiteral("A1"))->font(0).bold());
        // In front of an ordinary node: asked, moved, selected, mark cleared.
        w.select(QStringLiteral("B"));
        // With no target, Paste puts the marked node in front of the selected node B, taking A1
        // out of A.
        QVERIFY(w.view->Paste());
        QCOMPARE(w.asked, QStringList{QStringLiteral("Επικόλληση εγγραφής;")});
        QCOMPARE(w.stored(), QStringLiteral("A(A2),A1,B,C"));
        QCOMPARE(w.view->SelectedId(), w.ids[QStringLiteral("A1")]);
        QVERIFY(!w.view->HasMark());
        QVERIFY(!w.node(QStringLiteral("A1"))->font(0).bold());
        QCOMPARE(w.mismatch(), QString());
        // Onto a container: Yes moves it in as the last child, shown expanded.
        w.asked.clear();
        // Captures w by reference; the fixture's destructor resets this hook along with the
        // others.
        DialogHooks().question3 = [&](QWidget*, const QString& text) {
            w.asked << text;
            return TYesNoCancel::Yes;
        };
        w.select(QStringLiteral("B"));
        w.view->MarkForCut();
        // Answering Yes makes B the last child of C; C was shown expanded, so mismatch also
        // compares C's loaded children.
        QVERIFY(w.view->Paste(w.node(QStringLiteral("C"))));
        QCOMPARE(w.asked, QStringList{QStringLiteral("Μετακίνηση στο επόμενο επίπεδο;")});
        QCOMPARE(w.stored(), QStringLiteral("A(A2),A1,C(B)"));
        QCOMPARE(w.view->SelectedId(), w.ids[QStringLiteral("B")]);
        QCOMPARE(w.mismatch(), QString());
        // Dragging onto the next sibling is not accepted; a drop asks first.
        QVERIFY(!w.view->CanDropOn(w.node(QStringLiteral("A")), w.node(QStringLiteral("A1"))));
        w.asked.clear();
        // Moves A1 in front of A after asking, which gives "A1,A(A2),C(B)".
        QVERIFY(w.view->DropOn(w.node(QStringLiteral("A1")), w.node(QStringLiteral("A"))));
        QCOMPARE(w.asked, QStringList{QStringLiteral("Μετακίνηση εγγραφής;")});
        QCOMPARE(w.stored(), QStringLiteral("A1,A(A2),C(B)"));
        QCOMPARE(w.mismatch(), QString());
    }

    // Paths are walked level by level in either case of the hexadecimal digits.
    void findNodeByPathSelects_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("found");
        // Each four-digit segment is a zero-based child position at its level: 0000 is A, and 0001
        // under it is A2.
        QTest::newRow("second level") << QStringLiteral("0000.0001.") << QStringLiteral("A2");
        // 0001 is B; N0..N10 are appended under B, so position 000A (ten) is N10.
        QTest::newRow("upper case") << QStringLiteral("0001.000A.") << QStringLiteral("N10");
        QTest::newRow("lower case") << QStringLiteral("0001.000a.") << QStringLiteral("N10");
        // A has only two children, so position 0009 does not exist and nothing is selected.
        QTest::newRow("missing") << QStringLiteral("0000.0009.") << QString();
    }
    void findNodeByPathSelects()
    {
        QFETCH(QString, path);
        QFETCH(QString, found);
        TreeWindow w(*m_db);
        for (int i = 0; i <= 10; ++i)
            w.ids[QStringLiteral("N%1").arg(i)] = w.table.AppendChild(w.ids[QStringLiteral("B")], QStringLiteral("N%1").arg(i));
        // Reloads the top level so the view picks up the children added under B after the
        // fixture's own load.
        w.view->Reload(0);
        // FindNodeByPath reports whether the path resolved, and the next check shows it selects
        // the node it found.
        QCOMPARE(w.view->FindNodeByPath(path), !found.isEmpty());
        if (!found.isEmpty())
            QCOMPARE(w.view->SelectedId(), w.ids[found]);
    }
};

QTEST_MAIN(TestDBTreeView)
#include "test_dbtreeview.moc"
