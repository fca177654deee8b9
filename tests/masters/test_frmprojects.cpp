/*
 * Exercises the tree-coded master windows for projects and for cost centers, their picker dialogs,
 * and the code lookup box used by documents, each against a fresh test database. Fixture rows are
 * written straight into PRJS and CSTCNTR with explicit parent ids, sibling indexes and dotted
 * paths, so each test knows the shape of the tree before the window loads it. The tests then check
 * which actions each sheet enables, how paths are renumbered after insert, paste and re-index, and
 * which deletions are refused. Dialog hooks record message and question texts and answer every
 * question yes; PreviewHook replaces the report preview so the printed row count can be read.
 */
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "data/treetable.h"
#include "masters/projects.h"
#include "masters/ui/frmprojects.h"
#include "masters/ui/dbtreecodelookup.h"
#include "masters/ui/frmprojectselect.h"
#include "reportengine/report.h"
#include "reportengine/ui/frmpreview.h"
#include "support/testdatabase.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dbtreeview.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbedit.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace varelo;

namespace {

// Builds one INSERT with each table and column name passed through db->Ident and one placeholder
// per field, binding values in the same order, so fields and values must have the same length; for
// example, IKA with Code and Name becomes an insert of two columns with two placeholders.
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

// Writes one tree node; an empty code is stored as NULL, which is how the folder rows here carry
// no code, and every node gets the same IN_DATE.
void AddNode(TEnhDatabase* db, const QString& table, int id, int parent, int index, const QString& path, int flags,
             const QString& code, const QString& descr)
{
    Insert(db, table, {"ID", "HeadProyp", "NodeIndex", "Path", "FLAGS", "CD", "DESCR", "IN_DATE"},
           {id, parent, index, path, flags, code.isEmpty() ? QVariant() : QVariant(code), descr, QDate(2004, 3, 2)});
}

// Top level: folder "Οικοδομές" (2) with the project Ε01 (3) and the folder
// "Πάτρα" (4) holding Ε02 (5); then the project Ε03 (6), named by a document.
void AddProjects(TEnhDatabase* db)
{
    const QString t = QStringLiteral("PRJS");
    // Top-level nodes have parent 1, and each level adds a four-digit sibling index followed by a
    // dot: node 5 is child 0 of node 4, which is child 1 of node 2, child 0 of the top, giving
    // 0000.0001.0000.; flags 1 marks the folder rows here and 0 the projects.
    AddNode(db, t, 2, 1, 0, "0000.", 1, "", "Οικοδομές");
    AddNode(db, t, 3, 2, 0, "0000.0000.", 0, "Ε01", "Πολυκατοικία Αθήνα");
    AddNode(db, t, 4, 2, 1, "0000.0001.", 1, "", "Πάτρα");
    AddNode(db, t, 5, 4, 0, "0000.0001.0000.", 0, "Ε02", "Μονοκατοικία Ρίο");
    AddNode(db, t, 6, 1, 1, "0001.", 0, "Ε03", "Γέφυρα");
    // The person becomes the only employer choice, and the PRSTRN row records a movement on
    // project Ε03 (node 6), which later blocks deleting that node.
    Insert(db, QStringLiteral("COMPANIS"), {"CD", "DESCR"}, {1, "Τεχνική"});
    Insert(db, QStringLiteral("PERSONS"), {"Id", "CD", "FIRM"}, {7, "Π01", "Ζαχαρίου Νίκος"});
    Insert(db, QStringLiteral("IKA"), {"Code", "Name"}, {"051", "ΠΑΤΡΩΝ"});
    Insert(db, QStringLiteral("IKA"), {"Code", "Name"}, {"001", "ΑΘΗΝΩΝ"});
    Insert(db, QStringLiteral("PRSTRN"),
           {"COMPANY_CD", "Trn_Id", "FrmId", "Prs_CD", "TRN_CD", "CstCntr_Cd", "AMNT", "Prj_cd", "Trn_Dt", "Vat_perc"},
           {1, 1, 1, "Π01", "ΑΓΟ", "******", 10.0, "Ε03", QDate(2005, 1, 1), "1"});
}

// Same per-character typing helper as in the persons test: press and release events carry the
// text, with Key_unknown as the key.
void Type(QWidget* box, const QString& text)
{
    box->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

// Counts every row of the table, with the braced name passed through db->Expand in the same way as
// the other queries here name tables and columns.
int Count(TEnhDatabase* db, const QString& table)
{
    return db->Scalar(db->Expand(QStringLiteral("SELECT count(*) FROM {%1}").arg(table))).toInt();
}

int CurrentId(TFrmTreeCodes& w) { return w.Table()->FieldByName(QStringLiteral("ID"))->AsInteger(); }

// Selects a node by locating the path the table holds for that id and checks that the tree now
// reports it as selected; a failed QVERIFY here returns only from this helper, while the failure
// is still recorded for the test.
void SelectNode(TFrmTreeCodes& w, int id)
{
    QVERIFY(w.tvTree->FindNodeByPath(w.Table()->PathOf(id)));
    QCOMPARE(w.tvTree->SelectedId(), id);
}

} // namespace

class TestFrmProjects : public QObject {
    Q_OBJECT
    QStringList m_messages;
    // Text of every question asked, in order; each question is answered yes by the hook.
    QStringList m_questions;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        // Answering yes lets pastes and deletions go ahead, so the tests can see whether a refusal
        // comes from the window's own checks.
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_questions << text;
            return true;
        };
    }
    // PreviewHook is cleared as well, since projectsWindow installs one that captures a local
    // variable by reference.
    void cleanup()
    {
        DialogHooks() = {};
        PreviewHook() = {};
    }

    // Open, insert from the list, save, switch to the tree and back keeping
    // the selection, refusals of deletion, a new item from the tree.
    void projectsWindow()
    {
        TTestDatabase t;
        AddProjects(t.db());
        TFrmProjects w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Εργα"));
        const QStringList tabs{"Περιεχόμενα", "Δένδρο", "Λεπτομέρειες"};
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(w.pgcMain->tabText(i), tabs[i]);
        // The list holds the projects only.
        QCOMPARE(w.Table()->RecordCount(), 3);
        QCOMPARE(w.Table()->FieldByName("CD")->AsString(), QStringLiteral("Ε01"));
        // On the list sheet, sorting and new-from-list are available, while the folder, cut and
        // delete actions belong to the tree sheet and are disabled.
        QVERIFY(w.actSortCode->isEnabled() && w.actNewFromList->isEnabled());
        QVERIFY(!w.actNewFolder->isEnabled() && !w.actCut->isEnabled() && !w.actDelete->isEnabled());
        QCOMPARE(w.GetCaption(), QStringLiteral("Ε01 - Πολυκατοικία Αθήνα"));
        // The master key is the node id 3 rather than the code, so the attachment below names
        // MasterId 3 under PRJS.DB, and the image index moves from 34 to 35.
        QCOMPARE(w.GetMasterKey(), QVariant(3));
        QCOMPARE(w.GetRegistryIndex(), 13);
        QCOMPARE(w.GetImageIndex(), 34);
        Insert(t.db(), QStringLiteral("FATTACHMENT"), {"Id", "MasterTableName", "MasterId"}, {1, "PRJS.DB", "3"});
        QCOMPARE(w.GetImageIndex(), 35);

        // A new project from the list: the card, code first; it becomes the
        // last top-level node.
        w.actNewFromList->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.edCode));
        QVERIFY(!w.edCode->ReadOnly());
        Type(w.edCode, QStringLiteral("Ε10"));
        Type(w.edDescr, QStringLiteral("Σχολείο"));
        Type(w.edCity, QStringLiteral("Λάρισα"));
        // The employer and the insurance branch are picked from what there is.
        QCOMPARE(w.cbEmployer->Items(), QStringList{QStringLiteral("Π01  Ζαχαρίου Νίκος")});
        w.cbEmployer->setCurrentIndex(0);
        Q_EMIT w.cbEmployer->activated(0);
        QCOMPARE(w.cbIkaName->Items(), (QStringList{QStringLiteral("ΑΘΗΝΩΝ"), QStringLiteral("ΠΑΤΡΩΝ")}));
        w.cbIkaName->setCurrentIndex(1);
        Q_EMIT w.cbIkaName->activated(1);
        // Choosing the name ΠΑΤΡΩΝ stores its code 051, and the code box then shows the matching
        // description.
        QCOMPARE(w.Table()->FieldByName("IKA")->AsString(), QStringLiteral("051"));
        QCOMPARE(w.cbIkaCode->Description(), QStringLiteral("ΠΑΤΡΩΝ"));
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QCOMPARE(w.Table()->State(), TDataSetState::Browse);
        QVERIFY(w.edCode->ReadOnly());
        // The new project becomes the last top-level node: parent 1, NodeIndex 2 after Οικοδομές
        // (0) and Ε03 (1), so its path is 0002., with FLAGS 0 for a project.
        const int added = CurrentId(w);
        QSqlQuery q = t.db()->Exec(t.db()->Expand("SELECT {HeadProyp}, {NodeIndex}, {Path}, {FLAGS}, {City}, {EmployerId}, "
                                                  "{IKA} FROM {PRJS} WHERE {ID} = ?"),
                                   {added});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 2);
        QCOMPARE(q.value(2).toString(), QStringLiteral("0002."));
        QCOMPARE(q.value(3).toInt(), 0);
        QCOMPARE(q.value(4).toString(), QStringLiteral("Λάρισα"));
        QCOMPARE(q.value(5).toInt(), 7);
        QCOMPARE(q.value(6).toString(), QStringLiteral("051"));

        // A duplicate code is refused on the card.
        w.actNewFromList->trigger();
        // The lower-case ε02 is still refused as a duplicate of Ε02, so the code check ignores
        // case.
        Type(w.edCode, QStringLiteral("ε02"));
        Type(w.edDescr, QStringLiteral("Διπλό"));
        w.navigator->actPost->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ο Κωδικός υπάρχει ήδη")});
        w.navigator->actCancel->trigger();
        m_messages.clear();

        // The tree shows the record of the list, folders included, and back.
        QVERIFY(w.Table()->Locate("ID", {5}));
        w.pgcMain->setCurrentWidget(w.tsTree);
        QVERIFY(w.OnTreeSheet());
        QCOMPARE(w.tvTree->SelectedId(), 5);
        QCOMPARE(CurrentId(w), 5);
        QVERIFY(!w.navigator->actInsert->isEnabled() && !w.navigator->actEdit->isEnabled());
        QVERIFY(!w.actSortCode->isEnabled() && !w.actNewFromList->isEnabled());
        QVERIFY(w.actNewFolder->isEnabled() && w.actCut->isEnabled() && w.actDelete->isEnabled());
        QVERIFY(!w.actNewSubFolder->isEnabled() && !w.actPaste->isEnabled());
        // Folder 2, project Ε03 and the new Ε10 are the three top-level items.
        QCOMPARE(w.tvTree->topLevelItemCount(), 3);
        // Screenshots are taken only when VARELO_SHOTS names a directory.
        const QString shots = qEnvironmentVariable("VARELO_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            w.tvTree->expandAll();
            w.grab().save(shots + QStringLiteral("/projects-tree.png"));
        }
        SelectNode(w, 3);
        w.pgcMain->setCurrentWidget(w.tsContents);
        QVERIFY(!w.OnTreeSheet());
        QCOMPARE(CurrentId(w), 3);
        // Switching back keeps node 3 current; the list holds the four projects Ε01, Ε02, Ε03 and
        // Ε10, with folders excluded.
        QCOMPARE(w.Table()->RecordCount(), 4);
        QVERIFY(w.navigator->actInsert->isEnabled());

        // Enter on a folder does not edit; on a project it opens the card.
        w.pgcMain->setCurrentWidget(w.tsTree);
        SelectNode(w, 4);
        // Return on folder 4 changes nothing and stays on the tree, while Return on project 5 puts
        // the table in Edit on the details sheet with the code read-only.
        QTest::keyClick(w.tvTree, Qt::Key_Return);
        QCOMPARE(w.Table()->State(), TDataSetState::Browse);
        QVERIFY(w.OnTreeSheet());
        SelectNode(w, 5);
        QTest::keyClick(w.tvTree, Qt::Key_Return);
        QCOMPARE(w.Table()->State(), TDataSetState::Edit);
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QCOMPARE(CurrentId(w), 5);
        QVERIFY(w.edCode->ReadOnly());
        w.navigator->actCancel->trigger();

        // Cut and paste: Ε03 moves in front of Ε01, into the folder.
        w.pgcMain->setCurrentWidget(w.tsTree);
        SelectNode(w, 6);
        w.actCut->trigger();
        SelectNode(w, 3);
        QVERIFY(w.actPaste->isEnabled());
        w.actPaste->trigger();
        QCOMPARE(m_questions, QStringList{QStringLiteral("Επικόλληση εγγραφής;")});
        QCOMPARE(w.Table()->PathOf(6), QStringLiteral("0000.0000."));
        QCOMPARE(w.Table()->PathOf(3), QStringLiteral("0000.0001."));
        QCOMPARE(w.Table()->PathOf(added), QStringLiteral("0001."));
        m_questions.clear();

        // Deleting in the tree: a project in use, a folder that is not empty.
        w.pgcMain->setCurrentWidget(w.tsTree);
        // Node 6 has a PRSTRN movement, so the delete asks first and is then refused; folder 2
        // still has children, so it is refused too. The count of 7 is one more than the six nodes
        // written so far, matching the single row that closingDropsAnItemWithoutCode counts once
        // its item is gone.
        SelectNode(w, 6);
        w.actDelete->trigger();
        QCOMPARE(m_questions, QStringList{QStringLiteral("Διαγραφή έργου;")});
        QCOMPARE(m_messages, QStringList{QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις")});
        SelectNode(w, 2);
        // With a folder selected, the sub-folder and new-item-in-folder actions become enabled.
        QVERIFY(w.actNewSubFolder->isEnabled() && w.actNewItemInFolder->isEnabled());
        w.actDelete->trigger();
        QCOMPARE(m_messages.last(), QStringLiteral("Ο φάκελος δεν είναι άδειος, αδύνατος η διαγραφή"));
        QCOMPARE(Count(t.db(), "PRJS"), 7);
        m_messages.clear();
        m_questions.clear();

        // A new project in a folder: the card opens for its code; cancelling
        // takes it away again.
        SelectNode(w, 4);
        // New item in folder writes the row at once (count 8) and opens it in Edit with the
        // default description and an editable code; cancelling deletes the row again.
        w.actNewItemInFolder->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QCOMPARE(w.Table()->State(), TDataSetState::Edit);
        QCOMPARE(w.Table()->FieldByName("DESCR")->AsString(), QStringLiteral("Νέο έργο"));
        QVERIFY(!w.edCode->ReadOnly());
        QCOMPARE(Count(t.db(), "PRJS"), 8);
        w.navigator->actCancel->trigger();
        QCOMPARE(Count(t.db(), "PRJS"), 7);

        // Again, now completed with a code: it stays in the folder.
        w.pgcMain->setCurrentWidget(w.tsTree);
        SelectNode(w, 4);
        w.actNewItemInFolder->trigger();
        Type(w.edCode, QStringLiteral("Ε11"));
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        const int made = CurrentId(w);
        // Folder 4 now sits at 0000.0002. after the paste, and Ε02 is its child 0, so Ε11 becomes
        // child 1.
        QCOMPARE(w.Table()->PathOf(made), QStringLiteral("0000.0002.0001."));

        // An unused project is deleted after the question.
        w.pgcMain->setCurrentWidget(w.tsTree);
        SelectNode(w, made);
        // A project with no movements is deleted after the question, with a success message, and
        // its node leaves the tree.
        w.actDelete->trigger();
        QCOMPARE(m_questions, QStringList{QStringLiteral("Διαγραφή έργου;")});
        QCOMPARE(m_messages, QStringList{QStringLiteral("Το έργο διαγραφηκε επιτυχώς")});
        QCOMPARE(Count(t.db(), "PRJS"), 7);
        QVERIFY(!w.tvTree->FindNode(made));

        // The printed list: the projects in code order.
        int printed = -1;
        // The hook replaces the preview and records the report's row count: the four projects,
        // with folders excluded.
        PreviewHook() = [&](TReport& report, QWidget*) { printed = report.Data().RowCount(); };
        w.actPrint->trigger();
        QCOMPARE(printed, 4);
    }

    // The cost-centers window: its own captions; the re-index repairs the
    // tree and keeps the selection.
    void costCentersWindow()
    {
        TTestDatabase t;
        const QString c = QStringLiteral("CSTCNTR");
        // Node 3 has sibling index 4 although it is the only child, and node 4 has parent 0 while
        // reusing the path 0000. of folder 2, so the stored tree is inconsistent until it is
        // re-indexed.
        AddNode(t.db(), c, 2, 1, 0, "0000.", 1, "", "Γραφεία");
        AddNode(t.db(), c, 3, 2, 4, "0000.0004.", 0, "Κ01", "Λογιστήριο");
        AddNode(t.db(), c, 4, 0, 0, "0000.", 0, "Κ02", "Αποθήκη");
        TFrmCostCenters w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Κέντρα Κόστους"));
        QCOMPARE(w.btnNew->text(), QStringLiteral("Νέο Κέντρο Κόστους"));
        QCOMPARE(w.actNewItemHere->text(), QStringLiteral("Νέο Κ.Κόστους (εισαγωγή στην τρέχουσα θέση)"));
        QCOMPARE(w.actNewItemLast->text(), QStringLiteral("Νέο Κ.Κόστους (τελευταίο στην σειρά)"));
        QCOMPARE(w.actNewItemInFolder->text(), QStringLiteral("Νέο Κ.Κόστους (εισαγωγή στην κατηγορία)"));
        QCOMPARE(w.actPrint->text(), QStringLiteral("Εκτύπωση κέντρων κόστους"));
        QCOMPARE(w.GetRegistryIndex(), 8);
        // The list holds only the two cost centers Κ01 and Κ02, not the folder.
        QCOMPARE(w.Table()->RecordCount(), 2);
        QVERIFY(w.Table()->Locate("ID", {3}));
        w.pgcMain->setCurrentWidget(w.tsTree);
        QCOMPARE(w.tvTree->SelectedId(), 3);
        // Κ02 hangs under 0: not in the tree until the re-index.
        QCOMPARE(w.tvTree->topLevelItemCount(), 1);
        // The re-index renumbers Κ01 as child 0 of the folder (0000.0000.) and moves Κ02 to the
        // top level as 0001., keeping node 3 selected.
        w.actReindex->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QCOMPARE(w.tvTree->topLevelItemCount(), 2);
        QCOMPARE(w.tvTree->SelectedId(), 3);
        QCOMPARE(w.Table()->PathOf(3), QStringLiteral("0000.0000."));
        QCOMPARE(w.Table()->PathOf(4), QStringLiteral("0001."));

        // Sorting by description on the list keeps the record.
        w.pgcMain->setCurrentWidget(w.tsContents);
        // Sorting by description keeps node 3 current; First is then Κ02, because Αποθήκη sorts
        // before Λογιστήριο.
        w.actSortDescr->trigger();
        QCOMPARE(CurrentId(w), 3);
        w.Table()->First();
        QCOMPARE(w.Table()->FieldByName("CD")->AsString(), QStringLiteral("Κ02"));
    }

    // In an empty tree the first folder can be made; its name is typed in
    // place, and a cost center goes into it.
    void firstFolderOfAnEmptyTree()
    {
        TTestDatabase t;
        TFrmCostCenters w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.pgcMain->setCurrentWidget(w.tsTree);
        // With nothing in the tree, only the actions that need no selection are enabled.
        QCOMPARE(w.tvTree->topLevelItemCount(), 0);
        QVERIFY(w.actNewFolder->isEnabled() && w.actNewItemHere->isEnabled());
        QVERIFY(!w.actDelete->isEnabled() && !w.actNewSubFolder->isEnabled());
        // The new folder is selected and its default name is opened for in-place editing; Escape
        // goes to the focused inline editor, and once editing has ended the selected folder allows
        // a new item inside it.
        w.actNewFolder->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QVERIFY(w.tvTree->IsEditingNode());
        QCOMPARE(w.tvTree->topLevelItemCount(), 1);
        const int folder = w.tvTree->SelectedId();
        QVERIFY(w.Rules()->IsFolder(folder));
        QCOMPARE(w.Table()->TextOf(folder, true), QStringLiteral("Νέος φάκελος"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.tvTree->IsEditingNode());
        QVERIFY(w.actNewItemInFolder->isEnabled());
        w.actNewItemInFolder->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        Type(w.edCode, QStringLiteral("Κ01"));
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        // The first item of the first folder gets path 0000.0000., and the description defaults to
        // Νέο κέντρο κόστους.
        QCOMPARE(w.Table()->PathOf(CurrentId(w)), QStringLiteral("0000.0000."));
        QCOMPARE(w.Table()->FieldByName("DESCR")->AsString(), QStringLiteral("Νέο κέντρο κόστους"));
        QCOMPARE(w.Table()->RecordCount(), 1);
    }

    // Closing the window with the card of a new tree item still open takes
    // the item away.
    void closingDropsAnItemWithoutCode()
    {
        TTestDatabase t;
        {
            // The inner scope destroys the window at its closing brace; two blocks check that both
            // close and plain destruction drop an unposted item.
            TFrmProjects w(t.db());
            w.show();
            w.pgcMain->setCurrentWidget(w.tsTree);
            // New item here writes the row at once, so the count rises from 1 to 2 while the card
            // is open.
            w.actNewItemHere->trigger();
            QCOMPARE(w.Table()->State(), TDataSetState::Edit);
            QCOMPARE(Count(t.db(), "PRJS"), 2);
            w.close();
            QCOMPARE(Count(t.db(), "PRJS"), 1);
        }
        {
            // This window is never shown: a description is typed but no code, and the destructor
            // at the end of the block still removes the row.
            TFrmProjects w(t.db());
            w.pgcMain->setCurrentWidget(w.tsTree);
            w.actNewItemHere->trigger();
            Type(w.edDescr, QStringLiteral("Μισό"));
            QCOMPARE(Count(t.db(), "PRJS"), 2);
        }
        QCOMPARE(Count(t.db(), "PRJS"), 1);
    }

    // The pickers: preselection by code, folders cannot be chosen, an unknown
    // code opens with nothing selected.
    void pickers()
    {
        TTestDatabase t;
        AddProjects(t.db());
        // The picker is not shown; Position matches ε02 to Ε02 regardless of case, while Code
        // returns the stored spelling.
        TFrmProjectSelect picker(t.db());
        QCOMPARE(picker.windowTitle(), QStringLiteral("Επιλογή έργου"));
        QVERIFY(picker.Position(QStringLiteral("ε02")));
        QCOMPARE(picker.tvTree->SelectedId(), 5);
        QVERIFY(picker.btnOk->isEnabled());
        QCOMPARE(picker.Code(), QStringLiteral("Ε02"));

        // A folder: no choice, confirming does nothing.
        picker.tvTree->Select(picker.tvTree->FindNode(4));
        QVERIFY(!picker.CanChoose());
        QVERIFY(!picker.btnOk->isEnabled());
        QCOMPARE(picker.Code(), QString());
        picker.show();
        picker.Confirm();
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Rejected));

        // Enter on a project confirms it.
        picker.tvTree->Select(picker.tvTree->FindNode(5));
        QTest::keyClick(picker.tvTree, Qt::Key_Return);
        QCOMPARE(picker.result(), int(QDialog::Accepted));

        // An unknown code leaves nothing selected (id 0) and OK disabled.
        TFrmProjectSelect unknown(t.db());
        QVERIFY(!unknown.Position(QStringLiteral("Χ99")));
        QCOMPARE(unknown.tvTree->SelectedId(), 0);
        QVERIFY(!unknown.btnOk->isEnabled());

        // An empty tree still offers "no cost center".
        TFrmCostCenterSelect centers(t.db());
        QCOMPARE(centers.windowTitle(), QStringLiteral("Επιλογή κέντρου κόστους"));
        QCOMPARE(centers.tvTree->topLevelItemCount(), 1);
        QCOMPARE(centers.tvTree->topLevelItem(0)->text(0), QStringLiteral("Χωρίς κέντρο κόστους"));
    }

    // "******" (no project) in the picker: the node above the tree, shown with
    // the reserved row's description, preselected by its code and chosen like
    // a project.
    void pickerOffersNoProject()
    {
        TTestDatabase t;
        AddProjects(t.db());
        // The description set on row 1 is what the extra top-level node shows, so the picker has
        // that node followed by folder 2 and project Ε03.
        EnsureTreeRoots(t.db());
        t.db()->Exec(t.db()->Expand(QStringLiteral("UPDATE {PRJS} SET {DESCR} = ? WHERE {ID} = 1")),
                     {QStringLiteral("Γενικά έξοδα")});
        TFrmProjectSelect picker(t.db());
        QCOMPARE(picker.tvTree->topLevelItemCount(), 3);
        auto* none = static_cast<TDBTreeNode*>(picker.tvTree->topLevelItem(0));
        QCOMPARE(none->Text(), QStringLiteral("Γενικά έξοδα"));
        QVERIFY(picker.Position(QStringLiteral("******")));
        QCOMPARE(picker.tvTree->Selected(), none);
        QVERIFY(picker.btnOk->isEnabled());
        QCOMPARE(picker.Code(), QStringLiteral("******"));
        // Positioning on a project by its path is not thrown off by the extra node.
        QVERIFY(picker.Position(QStringLiteral("Ε03")));
        QCOMPARE(picker.tvTree->SelectedId(), 6);

        // A double click on it chooses it.
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // The double click lands at the centre of the extra node's row and accepts the dialog with
        // ****** as the code.
        const QPoint at = picker.tvTree->visualItemRect(none).center();
        QTest::mouseDClick(picker.tvTree->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.Code(), QStringLiteral("******"));
    }

    // The project box of a document: "******" listed first with its
    // description and chosen from the list or typed; folders are no choice and
    // a folder's code is refused like an unknown one; the cost-center box the same.
    void lookupOffersNoProject()
    {
        TTestDatabase t;
        AddProjects(t.db());
        // A folder that kept the code of the project it was.
        AddNode(t.db(), QStringLiteral("PRJS"), 7, 1, 2, "0002.", 1, "Φ01", "Παλιό");
        // A client dataset stands in for a document row, with Prj_cd limited to 6 characters; its
        // display label appears in the unknown-code message, and Append leaves the row holding Ε01
        // so the box starts with that project's description.
        TEnhClientDataset docs(nullptr);
        docs.AddFieldDef(QStringLiteral("Prj_cd"), TFieldType::String, 6);
        docs.AddFieldDef(QStringLiteral("CstCntr_Cd"), TFieldType::String, 15);
        docs.CreateDataSet();
        docs.FieldByName(QStringLiteral("Prj_cd"))->SetDisplayLabel(QStringLiteral("Κωδικός Εργου"));
        docs.Append();
        docs.FieldByName(QStringLiteral("Prj_cd"))->SetValue(QStringLiteral("Ε01"));
        TEnhDataSource source(&docs);
        QWidget form;
        auto* project = new TDBTreeCodeLookup(t.db(), TTreeCodeKind::Projects, &form);
        project->Bind(&source, QStringLiteral("Prj_cd"));
        auto* center = new TDBTreeCodeLookup(t.db(), TTreeCodeKind::CostCenters, &form);
        center->Bind(&source, QStringLiteral("CstCntr_Cd"));
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(project);
        layout->addWidget(center);
        form.resize(420, form.sizeHint().height());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The entries list ****** first and then the projects; folder Φ01 is left out even though
        // it has a code, and the codes are trimmed before comparing.
        QStringList codes;
        for (const TLookupEntry& e : project->Entries())
            codes << e.code.trimmed();
        QCOMPARE(codes, (QStringList{"******", "Ε01", "Ε02", "Ε03"}));
        QCOMPARE(project->Entries().first().description, QStringLiteral("Χωρίς έργο"));
        QCOMPARE(project->Description(), QStringLiteral("Πολυκατοικία Αθήνα"));

        // Chosen in the list: the first entry.
        QTest::keyClick(project, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(project->IsDroppedDown());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!project->IsDroppedDown());
        QCOMPARE(docs.FieldByName(QStringLiteral("Prj_cd"))->AsString(), QStringLiteral("******"));
        QCOMPARE(project->Description(), QStringLiteral("Χωρίς έργο"));

        // A folder's code is refused; "******" typed is taken.
        project->setFocus();
        project->selectAll();
        // A folder's code fails UpdateRecord with the same message as an unknown code, built from
        // the field's display label.
        Type(project, QStringLiteral("Φ01"));
        QVERIFY(!project->UpdateRecord());
        QCOMPARE(m_messages.value(0), UnknownCodeMessage(QStringLiteral("Φ01"), QStringLiteral("Κωδικός Εργου")));
        project->selectAll();
        Type(project, QStringLiteral("Ε02"));
        QVERIFY(project->UpdateRecord());
        // "..." opens the picker on the code in the box; "no project" chosen there.
        QTimer::singleShot(0, &form, [] {
            auto* picker = qobject_cast<TFrmTreeCodeSelect*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QCOMPARE(picker->tvTree->SelectedId(), 5);
            picker->tvTree->Select(static_cast<TDBTreeNode*>(picker->tvTree->topLevelItem(0)));
            picker->Confirm();
        });
        QVERIFY(project->Pick());
        QCOMPARE(docs.FieldByName(QStringLiteral("Prj_cd"))->AsString(), QStringLiteral("******"));
        project->selectAll();
        Type(project, QStringLiteral("Ε03"));
        QVERIFY(project->UpdateRecord());
        project->selectAll();
        Type(project, QStringLiteral("******"));
        QVERIFY(project->UpdateRecord());
        QCOMPARE(docs.FieldByName(QStringLiteral("Prj_cd"))->AsString(), QStringLiteral("******"));

        // The cost-center box also accepts a typed ****** and shows its own no-cost-center
        // description.
        center->setFocus();
        Type(center, QStringLiteral("******"));
        QVERIFY(center->UpdateRecord());
        QCOMPARE(docs.FieldByName(QStringLiteral("CstCntr_Cd"))->AsString(), QStringLiteral("******"));
        QCOMPARE(center->Description(), QStringLiteral("Χωρίς κέντρο κόστους"));
        // Post completes the row that Append started.
        docs.Post();
    }
};

// QTEST_MAIN creates the application and runs the slots with init and cleanup around each test;
// the moc include serves the Q_OBJECT class declared in this file.
QTEST_MAIN(TestFrmProjects)
#include "test_frmprojects.moc"
