// The shared controls used fast from the keyboard, in the program's own
// windows: what a bound control shows first, saving with Ctrl+S, the focus
// after a message, new grid rows, the names in refusals, the default answer of
// questions that lose data, and the length of typed text.
#include "core/globaldata.h"
#include "core/referencedata.h"
#include "core/ui/frmusers.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/treetable.h"
#include "masters/ui/frmbanks.h"
#include "masters/ui/frmexpencestype.h"
#include "masters/ui/frmpersons.h"
#include "masters/ui/frmprojects.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dbtreeview.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/numedit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace varelo;

namespace {

// Inserts one user and returns the UsrId the insert hands back, which the tests store as the
// session's user. The display name is the login in upper case, and the password is the protected
// form of "pw".
int AddUser(TEnhDatabase* db, const QString& login, bool supervisor)
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login.toUpper(), ProtectPassword(QStringLiteral("pw")), supervisor});
    // The RETURNING clause yields a single row, and next() moves onto it; without that call,
    // value(0) would read before the first row.
    q.next();
    return q.value(0).toInt();
}

// Adds company 1, three person categories and two persons, both in category ΕΡΓ. The card tests
// depend on Π01 coming first with both flags set and Π02 coming next with both flags clear.
void AddPersons(TEnhDatabase* db)
{
    // Company 1 is the company that init() puts in the session.
    db->Exec(QStringLiteral("INSERT INTO COMPANIS (CD, DESCR) VALUES (1, 'Τεχνική')"));
    const QString cat = QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, Worker, PieceWorker) VALUES (?, ?, ?, ?)");
    db->Exec(cat, {"ΕΡΓ", "Εργάτες", true, false});
    db->Exec(cat, {"ΦΑΤ", "Συνεργεία", false, true});
    // ΥΠΑ is the category the save test reaches by typing "υπα" in lower case after a refused
    // code.
    db->Exec(cat, {"ΥΠΑ", "Υπάλληλοι", false, false});
    const QString prs = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, CAT_CD, Active, Responsible) "
                                       "VALUES (?, ?, ?, ?, ?, ?)");
    // Π01 has Active and Responsible both true and Π02 has both false, so moving to the next
    // record must clear both check boxes.
    db->Exec(prs, {7, "Π01", "Ζαχαρίου Νίκος", "ΕΡΓ", true, true});
    db->Exec(prs, {8, "Π02", "Αντωνίου Ελένη", "ΕΡΓ", false, false});
}

// Adds the reference data and then two expense types in PRMHLP category '5'. The grid tests expect
// exactly these two rows to remain after a refused delete.
void AddExpenseTypes(TEnhDatabase* db)
{
    EnsureReferenceData(db);
    // The codes are UTF-8 byte literals, so each one goes through fromUtf8 before it is bound to
    // the query.
    for (const char* code : {"ΚΑΥ", "ΕΝΟ"})
        db->Exec(QStringLiteral("INSERT INTO PRMHLP (Category, CD, Dscr) VALUES ('5', ?, 'Δαπάνη')"),
                 {QString::fromUtf8(code)});
}

// Top level: the folder "Οικοδομές" (2) with the projects Ε01 (3) and Ε02 (4).
void AddProjects(TEnhDatabase* db)
{
    // Each node row holds its parent's ID in HeadProyp, its place among its siblings in NodeIndex,
    // and a path with one segment per level. The folder has FLAGS 1 and the projects have 0, and
    // the delete test counts FLAGS = 0 rows to see that both projects are gone.
    const QString node = QStringLiteral(
        "INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The folder has a null code; only the two projects carry one.
    db->Exec(node, {2, 1, 0, "0000.", 1, QVariant(), "Οικοδομές"});
    db->Exec(node, {3, 2, 0, "0000.0000.", 0, "Ε01", "Πολυκατοικία"});
    db->Exec(node, {4, 2, 1, "0000.0001.", 0, "Ε02", "Μονοκατοικία"});
}

// Scans every model column and returns the first one whose bound field has this name, skipping
// columns with no field. It returns -1 when the grid shows no such field.
int ColumnOf(TEnhDBGrid* grid, const QString& field)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->ColumnField(c) && grid->ColumnField(c)->FieldName() == field)
            return c;
    return -1;
}

// Answers the real message boxes as they come up, from the event loop each
// box runs: keeps the text and the default button of each, and presses Yes
// or No (OK on a message).
class TBoxAnswerer : public QObject {
public:
    // What one message box showed. defaultButton holds the caption of the default button, mnemonic
    // included, or an empty string when the box has no default.
    struct TSeen {
        QString text;
        QString defaultButton;
    };
    // Boxes in the order they came up; tests count them to prove that exactly the expected boxes
    // appeared.
    QList<TSeen> seen;
    // Decides whether a Yes-role or a No-role button is pressed. A button with the accept role,
    // such as the OK on a plain message, is pressed either way.
    bool answerYes = true;

    // The 1 ms timer keeps firing inside the event loop each modal box runs, so a box is answered
    // while the code that opened it is still waiting for it.
    TBoxAnswerer()
    {
        // Clearing the hooks makes the dialog functions show real boxes instead of calling the
        // recording lambdas that init() installs.
        DialogHooks() = {};
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &TBoxAnswerer::Answer);
        m_timer.start();
    }

private:
    // On each tick, takes the active modal widget and acts only on a visible QMessageBox. It
    // records the box, then clicks the last button whose role matches. For example, with a Yes/No
    // box and answerYes false, the No button is clicked.
    void Answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks with no modal widget, with another kind of modal dialog, or with a box not yet on
        // screen do nothing, so each box is recorded once it is up.
        if (!box || !box->isVisible())
            return;
        seen.append({box->text(), box->defaultButton() ? box->defaultButton()->text() : QString()});
        QAbstractButton* press = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(b);
            if (role == QMessageBox::AcceptRole || role == (answerYes ? QMessageBox::YesRole : QMessageBox::NoRole))
                press = b;
        }
        (press ? press : box->buttons().value(0))->click();
    }

    // Owned by the answerer, so polling stops when the answerer goes out of scope.
    QTimer m_timer;
};

// A window of bound controls over an in-memory record whose fields have no
// labels of their own, so that messages must take the window's captions.
struct TCaptionWindow {
    // Owns the dataset, the data source and, through the layout, every control below.
    QWidget window;
    TEnhClientDataset* data;
    TEnhDataSource* source;
    TEnhDBEdit* edQty;
    TEnhDBEdit* edDay;
    TNumEdit* edPieces;
    TEnhDBGrid* grid;

    TCaptionWindow()
    {
        // Parented to the window, so the dataset lives exactly as long as the window does.
        data = new TEnhClientDataset(nullptr, &window);
        data->AddFieldDef(QStringLiteral("QTY"), TFieldType::Integer);
        data->AddFieldDef(QStringLiteral("DAY"), TFieldType::Date);
        data->AddFieldDef(QStringLiteral("CNT"), TFieldType::Integer);
        data->CreateDataSet();
        // One empty record is appended and posted so the bound controls have a current record to
        // show and edit.
        data->Append();
        data->Post();
        source = new TEnhDataSource(data, &window);
        auto* form = new QFormLayout;
        edQty = new TEnhDBEdit;
        edQty->Bind(source, QStringLiteral("QTY"));
        // This caption is given only as the form row's text, with no buddy label; the refusal test
        // expects 'Ποσότητα' in the message.
        form->addRow(QStringLiteral("Ποσότητα"), edQty);
        edDay = new TEnhDBEdit;
        edDay->Bind(source, QStringLiteral("DAY"));
        // The label carries a mnemonic ampersand and a colon, while the expected message names the
        // field 'Ημέρα' without either.
        auto* dayLabel = new QLabel(QStringLiteral("&Ημέρα:"));
        dayLabel->setBuddy(edDay);
        form->addRow(dayLabel, edDay);
        auto* grid2 = new QGridLayout;
        // This box is unbound and set to the small-integer range, and its caption is a plain label
        // in the grid cell to its left.
        edPieces = new TNumEdit;
        edPieces->SetFieldType(eftSmallInt);
        grid2->addWidget(new QLabel(QStringLiteral("Τεμάχια")), 0, 0);
        grid2->addWidget(edPieces, 0, 1);
        grid = new TEnhDBGrid;
        // The column caption contains '~', which the refusal test expects to read as a space in
        // the message.
        grid->SetColumns({{QStringLiteral("CNT"), QStringLiteral("Μετρά~στο σύνολο")}});
        grid->SetDataSource(source);
        auto* layout = new QVBoxLayout(&window);
        layout->addLayout(form);
        layout->addLayout(grid2);
        layout->addWidget(grid);
        window.resize(500, 400);
    }
};

} // namespace

// Collects what the dialog hooks would have shown: message texts go into m_messages and question
// texts into m_questions.
class TestKeyboard : public QObject {
    Q_OBJECT
    QStringList m_messages;
    QStringList m_questions;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every test function, so each test starts with empty lists, hooks that record
    // instead of showing boxes, and company 1 in the session.
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        // Every question is answered yes unless a test replaces this hook.
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_questions << text;
            return true;
        };
        Global().Session->companyCode = 1;
    }
    // Resets the hooks, including any a TBoxAnswerer cleared, so no test's hooks carry over to the
    // next.
    void cleanup() { DialogHooks() = {}; }

    // The card's check boxes show the person's flags the first time the card
    // is seen, before any record moves.
    void checkBoxShowsItsFieldOnFirstPaint()
    {
        TTestDatabase t;
        AddPersons(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        TFrmPersons w(t.db());
        QVERIFY(ShowActive(w));
        // The card page is made current before the window is exposed, so the check boxes are first
        // painted with the first record already in place.
        w.pgcMain->setCurrentWidget(w.tsDetails);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Persons()->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("Π01"));
        QVERIFY(w.chkActive->isChecked());
        QVERIFY(w.chkResponsible->isChecked());
        // Moving to Π02, whose flags are both false, must clear the boxes.
        w.Persons()->Next();
        QVERIFY(!w.chkActive->isChecked());
    }

    // Ctrl+PageDown (and Ctrl+Tab) in the list go to the card and
    // Ctrl+PageUp back, so the card is reached without the mouse.
    void ctrlTabLeavesTheListForTheCard()
    {
        TTestDatabase t;
        AddPersons(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        TFrmPersons w(t.db());
        QVERIFY(ShowActive(w));
        w.grdPersons->setFocus();
        // The card is expected to be the page right after the list.
        const int list = w.pgcMain->currentIndex();
        QTest::keyClick(w.grdPersons, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.pgcMain->currentIndex(), list + 1);
        // Goes back to the list so the second shortcut is tried from the same place.
        w.pgcMain->setCurrentIndex(list);
        w.grdPersons->setFocus();
        QTest::keyClick(w.grdPersons, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.pgcMain->currentIndex(), list + 1);
        // The keys go on in the card, so that Insert there starts a new person.
        QVERIFY(w.tsDetails->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        QCOMPARE(w.Persons()->State(), TDataSetState::Insert);
        // Cancel drops the new record, so the following keys work on a browsed record.
        w.Persons()->Cancel();
        w.pgcMain->setCurrentWidget(w.tsDetails);
        w.edFirm->setFocus();
        // Falls back to the page control when nothing has focus, so keyClick is never given a null
        // widget.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.pgcMain, Qt::Key_PageUp,
                        Qt::ControlModifier);
        QCOMPARE(w.pgcMain->currentIndex(), list);
        w.grdPersons->setFocus();
        QTest::keyClick(w.grdPersons, Qt::Key_Down);
        QCOMPARE(w.pgcMain->currentIndex(), list); // plain keys stay in the grid
    }

    // Enter on a list row opens its card; Escape in a box where nothing was
    // typed cancels the record's edit, asking first when something changed.
    void enterOpensTheCardAndEscapeCancels_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("cancel") << true;
        QTest::newRow("keep") << false;
    }
    void enterOpensTheCardAndEscapeCancels()
    {
        QFETCH(bool, answerYes);
        TTestDatabase t;
        AddPersons(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        // Replaces the default yes with this row's answer, so both outcomes of the cancel question
        // are checked.
        DialogHooks().question = [this, answerYes](QWidget*, const QString& text) {
            m_questions << text;
            return answerYes;
        };
        TFrmPersons w(t.db());
        QVERIFY(ShowActive(w));
        w.grdPersons->setFocus();
        const QString firm = w.Persons()->FieldByName(QStringLiteral("FIRM"))->AsString();
        QTest::keyClick(w.grdPersons, Qt::Key_Return);
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QCOMPARE(w.Persons()->State(), TDataSetState::Edit);
        w.edFirm->setFocus();
        w.edFirm->selectAll();
        Type(w.edFirm, QStringLiteral("Αλλαγμένη"));
        // Tab moves on from the changed box, so Escape is pressed in a box where nothing was
        // typed.
        QTest::keyClick(w.edFirm, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next && next != w.edFirm);
        QTest::keyClick(next, Qt::Key_Escape);
        // Exactly one question is asked for the whole Escape.
        QCOMPARE(m_questions, QStringList{QStringLiteral("Εχουν γίνει αλλαγές. Να ακυρωθούν;")});
        if (answerYes) {
            QCOMPARE(w.Persons()->State(), TDataSetState::Browse);
            QCOMPARE(w.Persons()->FieldByName(QStringLiteral("FIRM"))->AsString(), firm);
        } else {
            QCOMPARE(w.Persons()->State(), TDataSetState::Edit);
            QCOMPARE(w.Persons()->FieldByName(QStringLiteral("FIRM"))->AsString(), QStringLiteral("Αλλαγμένη"));
        }
        // Whatever the answer, the focus stays in the box where Escape was pressed.
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // Insert on the card starts a new person, as on the list: the keys typed
    // next never go over the person shown.
    void insertFromTheCard()
    {
        TTestDatabase t;
        AddPersons(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        TFrmPersons w(t.db());
        QVERIFY(ShowActive(w));
        w.pgcMain->setCurrentWidget(w.tsDetails);
        w.edFirm->setFocus();
        QTest::keyClick(w.edFirm, Qt::Key_Insert);
        QCOMPARE(w.Persons()->State(), TDataSetState::Insert);
        // The focus moves to the code box, so the next keys typed start the new person's code.
        QCOMPARE(QApplication::focusWidget(), w.edCode);
    }

    // A file dialog starts in the folder where the last file of its kind went,
    // and a saved name without extension gets it.
    void fileDialogsStartWhereTheLastFileWent()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Global().Session->userId = 0x5A;
        // Removing the settings file leaves no remembered folder, so the first dialog is expected
        // to start in the home folder.
        QFile::remove(Global().SettingsFileName());
        QDir(dir.path()).mkpath(QStringLiteral("exports"));
        const QString exports = QDir(dir.path()).filePath(QStringLiteral("exports"));
        QStringList startedIn;
        QString answer;
        QTimer timer;
        timer.setInterval(1);
        // Polls for a visible modal file dialog, records the folder it opened in, selects the
        // current answer and accepts. The lambda captures answer by reference, so changing answer
        // between the two calls changes what is picked.
        connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            startedIn << QDir(box->directory()).absolutePath();
            box->selectFile(answer);
            QMetaObject::invokeMethod(box, "accept");
        });
        timer.start();
        // The name has no extension; the expected result gets ".csv" added from the default suffix
        // passed to ChooseSaveFile.
        answer = QDir(exports).filePath(QStringLiteral("list"));
        QCOMPARE(ChooseSaveFile(nullptr, QStringLiteral("Αρχείο"), QStringLiteral("list.csv"), QStringLiteral("csv (*.csv)"),
                                QStringLiteral("Csv"), QStringLiteral("csv")),
                 answer + QStringLiteral(".csv"));
        answer = QDir(exports).filePath(QStringLiteral("list.csv"));
        QFile made(answer);
        QVERIFY(made.open(QIODevice::WriteOnly)); // an open dialog takes only a file that is there
        made.close();
        QCOMPARE(ChooseOpenFile(nullptr, QStringLiteral("Αρχείο"), QStringLiteral("csv (*.csv)"), QStringLiteral("Csv")),
                 answer);
        // The second dialog starts in the folder where the first file was saved.
        QCOMPARE(startedIn, (QStringList{QDir::homePath(), exports}));
        // A kind with no saved file still starts in the home folder, so folders are kept per kind.
        QCOMPARE(LastFileFolder(QStringLiteral("Other")), QDir::homePath());
        QFile::remove(Global().SettingsFileName());
    }

    // Ctrl+S saves as the tool bar's button does: after a code refused in a
    // look-up box and typed again, and with a grid's drop-down cell open.
    void saveFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("Ctrl+S") << true;
        QTest::newRow("tool bar") << false;
    }
    void saveFromTheKeyboard()
    {
        QFETCH(bool, shortcut);
        TTestDatabase t;
        AddPersons(t.db());
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        Global().Session->userId = boss;
        Global().Session->supervisor = true;
        // Saves either with Ctrl+S sent to the focused widget or with the navigator's post action,
        // so both paths must give the same result.
        auto save = [shortcut](QWidget* focused, TDBNavigator* navigator) {
            if (shortcut)
                QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
            else
                navigator->actPost->trigger();
        };
        // Real message boxes: the refusal's box must leave the keys working.
        TBoxAnswerer boxes;
        {
            // Each window lives in its own block and is destroyed before the next one is built.
            TFrmPersons w(t.db());
            QVERIFY(ShowActive(w));
            w.pgcMain->setCurrentWidget(w.tsDetails);
            w.cbCategory->setFocus();
            w.cbCategory->selectAll();
            // "ΧΧ9" is not a category code, so leaving the box must bring up a refusal.
            Type(w.cbCategory, QStringLiteral("ΧΧ9"));
            QTest::keyClick(w.cbCategory, Qt::Key_Tab);
            QApplication::processEvents();
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].text, QStringLiteral("Δεν υπάρχει κωδικός \"ΧΧ9\" για το πεδίο 'Κατηγορία'"));
            // After the refusal, the focus is back in the look-up box with its text selected, so
            // the next typing replaces the bad code.
            QCOMPARE(QApplication::focusWidget(), w.cbCategory);
            QVERIFY(w.cbCategory->hasSelectedText());
            Type(w.cbCategory, QStringLiteral("υπα"));
            save(w.cbCategory, w.navigator);
            // No new box came up, so the save raised nothing.
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(w.Persons()->State(), TDataSetState::Browse);
            QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT CAT_CD FROM PERSONS WHERE CD = 'Π01'")).toString(),
                     QStringLiteral("ΥΠΑ"));
        }
        {
            TFrmUsers w(t.db());
            QVERIFY(w.Ready());
            QVERIFY(ShowActive(w));
            QVERIFY(w.Users()->Locate(QStringLiteral("UsrId"), {clerk}));
            w.grdRights->setFocus();
            // Insert starts a new rights row for the clerk located above.
            QTest::keyClick(w.grdRights, Qt::Key_Insert);
            QCOMPARE(w.Rights()->State(), TDataSetState::Insert);
            // F2 opens the cell's editor, which must be a combo box holding the focus.
            QTest::keyClick(w.grdRights, Qt::Key_F2);
            auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
            QVERIFY(combo);
            const int pick = combo->findText(QStringLiteral("Χωρίς διαχείριση κινήσεων"));
            QVERIFY(pick >= 0);
            combo->setCurrentIndex(pick);
            // The save happens while the drop-down cell is still open, and the picked entry must
            // still reach the database.
            save(combo, w.navigator);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(w.Rights()->State(), TDataSetState::Browse);
            // The saved row holds 2, the value behind the picked text.
            QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT RegId FROM FRIGHTS WHERE UsrId = ?"), {clerk}).toInt(), 2);
        }
    }

    // After a message the keys go on where they were typed: Delete in the
    // projects tree deletes one project after another without a click.
    void focusComesBackAfterAMessage()
    {
        TTestDatabase t;
        AddProjects(t.db());
        TFrmProjects w(t.db());
        QVERIFY(ShowActive(w));
        w.pgcMain->setCurrentWidget(w.tsTree);
        w.tvTree->setFocus();
        // Built after the window is shown, so only the boxes raised by the deletions are recorded.
        TBoxAnswerer boxes;
        for (int id : {3, 4}) {
            QVERIFY(w.tvTree->FindNodeByPath(w.Table()->PathOf(id)));
            // On the second pass, this proves the focus came back to the tree after the first
            // deletion's boxes.
            QCOMPARE(QApplication::focusWidget(), w.tvTree);
            QTest::keyClick(w.tvTree, Qt::Key_Delete);
            QApplication::processEvents();
            QVERIFY(!w.tvTree->FindNode(id));
        }
        // Two boxes come up for each deletion; the second box of the first pair is the success
        // message.
        QCOMPARE(boxes.seen.size(), 4);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Το έργο διαγραφηκε επιτυχώς"));
        QCOMPARE(QApplication::focusWidget(), w.tvTree);
        // No FLAGS = 0 row is left, so both projects were deleted; the folder's FLAGS 1 row is not
        // counted.
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRJS WHERE FLAGS = 0")).toInt(), 0);
    }

    // A new row starts in the first column that takes typing, whichever column
    // was current: typed text goes into the code.
    void newRowStartsInTheFirstEditableColumn_data()
    {
        QTest::addColumn<bool>("insertKey");
        QTest::newRow("Insert key") << true;
        QTest::newRow("tool bar") << false;
    }
    void newRowStartsInTheFirstEditableColumn()
    {
        QFETCH(bool, insertKey);
        TTestDatabase t;
        AddExpenseTypes(t.db());
        TFrmExpencesType w(t.db());
        QVERIFY(ShowActive(w));
        TEnhDBGrid* grid = w.grdTypes;
        grid->setFocus();
        // Makes the description cell of row 1 current, so the new row has to move away from that
        // column.
        grid->setCurrentIndex(grid->model()->index(1, ColumnOf(grid, QStringLiteral("Dscr"))));
        if (insertKey)
            QTest::keyClick(grid, Qt::Key_Insert);
        else
            w.navigator->actInsert->trigger();
        QCOMPARE(w.ExpencesType()->State(), TDataSetState::Insert);
        QCOMPARE(grid->currentIndex().column(), ColumnOf(grid, QStringLiteral("CD")));
        // The first key goes to the grid and opens the editor with it; the rest is sent to
        // whatever widget then has focus.
        QTest::keyClick(grid, 'Z');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
        // Return commits the cell, giving the code "Z9" while the description stays null.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.ExpencesType()->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("Z9"));
        QVERIFY(w.ExpencesType()->FieldByName(QStringLiteral("Dscr"))->IsNull());
    }

    // A refused text is named by the caption the window shows for its box.
    void refusalsNameTheFieldByItsLabel_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit in a form") << "qty" << "12α"
                                        << "Η τιμή \"12α\" δεν είναι έγκυρος ακέραιος για το πεδίο 'Ποσότητα'";
        QTest::newRow("edit with a buddy") << "day" << "99/99/2024"
                                           << "Η τιμή \"99/99/2024\" δεν είναι έγκυρη ημερομηνία για το πεδίο 'Ημέρα'";
        QTest::newRow("number box in a grid layout")
            << "pieces" << "99999"
            << "Το 99999 δεν είναι έγκυρη τιμή για το πεδίο 'Τεμάχια'. Το επιτρεπτό όριο τιμών είναι από -32768 "
               "μέχρι 32767";
        QTest::newRow("grid cell") << "grid" << "x1"
                                   << "Η τιμή \"x1\" δεν είναι έγκυρος ακέραιος για το πεδίο 'Μετρά στο σύνολο'";
    }
    void refusalsNameTheFieldByItsLabel()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TCaptionWindow w;
        QVERIFY(ShowActive(w.window));
        // Picks the widget named by the data row, and the grid itself for "grid".
        QWidget* target = box == QLatin1String("qty")      ? static_cast<QWidget*>(w.edQty)
                          : box == QLatin1String("day")    ? w.edDay
                          : box == QLatin1String("pieces") ? static_cast<QWidget*>(w.edPieces)
                                                           : w.grid;
        target->setFocus();
        // In a grid, F2 opens the cell's line editor, and the typing goes there.
        if (target == w.grid) {
            QTest::keyClick(w.grid, Qt::Key_F2);
            target = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit*>(target));
        }
        // Selecting all makes the typed text replace what the box held.
        if (auto* line = qobject_cast<QLineEdit*>(target))
            line->selectAll();
        Type(target, typed);
        // The number box is checked on leaving, so it gets Tab; the bound boxes and the grid cell
        // get Return.
        if (box == QLatin1String("pieces"))
            QTest::keyClick(target, Qt::Key_Tab);
        else
            QTest::keyClick(target, Qt::Key_Return);
        // Exactly one message, naming the field by the caption the window shows.
        QCOMPARE(m_messages, QStringList{message});
    }

    // Questions that delete data or drop typed changes have "Οχι" as the
    // default button, so that a hurried Enter keeps the data.
    void questionsThatLoseDataDefaultToNo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("question");
        QTest::newRow("Delete in the grid") << "grid" << "Διαγραφή εγγραφής;";
        QTest::newRow("delete button") << "navigator" << "Διαγραφή εγγραφής;";
        QTest::newRow("closing with changes") << "close" << "Εχουν γίνει αλλαγές. Να ακυρωθούν;";
    }
    void questionsThatLoseDataDefaultToNo()
    {
        QFETCH(QString, how);
        QFETCH(QString, question);
        TTestDatabase t;
        AddExpenseTypes(t.db());
        TFrmExpencesType w(t.db());
        QVERIFY(ShowActive(w));
        w.grdTypes->setFocus();
        // Built after the window is shown, so only the one question is recorded; answerYes false
        // presses No.
        TBoxAnswerer boxes;
        boxes.answerYes = false;
        if (how == QLatin1String("grid")) {
            QTest::keyClick(w.grdTypes, Qt::Key_Delete);
        } else if (how == QLatin1String("navigator")) {
            w.navigator->actDelete->trigger();
        } else {
            w.ExpencesType()->Edit();
            w.ExpencesType()->FieldByName(QStringLiteral("Dscr"))->SetValue(QStringLiteral("Αλλαγή"));
            // Answering No to the close question keeps the window open and the record in edit.
            w.close();
            QVERIFY(w.isVisible());
            QVERIFY(w.ExpencesType()->IsEditing());
            // Cancel ends the edit that the No answer left open.
            w.ExpencesType()->Cancel();
        }
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, question);
        // The default button's caption keeps its mnemonic ampersand.
        QCOMPARE(boxes.seen[0].defaultButton, QStringLiteral("&Οχι"));
        // The No answer kept both expense types.
        QCOMPARE(w.ExpencesType()->RecordCount(), 2);
    }

    // Typing stops at the size of a text field: what is saved is what was shown.
    void boundBoxesStopAtTheFieldSize_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("bound edit") << "edit";
        QTest::newRow("bound combo box that takes typing") << "combo";
    }
    void boundBoxesStopAtTheFieldSize()
    {
        QFETCH(QString, box);
        TTestDatabase t;
        AddPersons(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        // 45 copies of one character, longer than the 30 characters the checks below keep.
        const QString tooLong(45, QChar(0x03A9));
        if (box == QLatin1String("edit")) {
            TFrmPersons w(t.db());
            QVERIFY(ShowActive(w));
            w.pgcMain->setCurrentWidget(w.tsDetails);
            w.edFirm->setFocus();
            w.edFirm->selectAll();
            Type(w.edFirm, tooLong);
            // Typing stops at 30 characters, and the box shows only those.
            QCOMPARE(w.edFirm->text(), tooLong.left(30));
            w.navigator->actPost->trigger();
            // Posting raises no message, and the stored value is exactly the 30 characters that
            // were shown.
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
            QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT FIRM FROM PERSONS WHERE CD = 'Π01'")).toString(),
                     tooLong.left(30));
        } else {
            TFrmBanks w(t.db());
            QVERIFY(ShowActive(w));
            w.navigator->actInsert->trigger();
            // The code is set on the field directly, so only the description is typed.
            w.Banks()->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΑΛΦ"));
            // The editable combo box takes typing through its line edit, and the test types there.
            QLineEdit* line = w.cbDescr->lineEdit();
            QVERIFY(line);
            line->setFocus();
            line->selectAll();
            Type(line, tooLong);
            QCOMPARE(w.cbDescr->currentText(), tooLong.left(30));
            w.navigator->actPost->trigger();
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
            QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT DESCR FROM BANKS WHERE CD = 'ΑΛΦ'")).toString(),
                     tooLong.left(30));
        }
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
