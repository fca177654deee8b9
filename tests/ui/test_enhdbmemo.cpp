/*
 * Exercises TEnhDBMemo bound to the memo field of an in-memory dataset. It covers typed text
 * reaching the field, the popup edit menu, caret line and column reports, and Escape asking before
 * changes are discarded. Every test builds a TNotesForm with two records and a second box that
 * focus can move to. It shows the form as the active window so key events reach the memo, then
 * checks the dataset state, the stored field text or the recorded events. Question dialogs go
 * through DialogHooks to a lambda that logs the text and returns m_answer, so a test picks the
 * user's reply without a modal box.
 */
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "ui/applook.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbmemo.h"
#include "ui/errorhandler.h"

#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace varelo;

namespace {

// Sends one click per character, carrying the character as text and no key code, so Greek letters
// arrive as typed input.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Notes of two records, shown in a memo on a small window.
struct TNotesForm {
    QStringList events; // outlives the memo that reports into it
    QWidget form;
    TEnhClientDataset data{nullptr};
    TEnhDataSource source{&data};
    // The memo and the box start without a parent; adding them to the layout below makes form
    // their parent and owner.
    TEnhDBMemo* memo = new TEnhDBMemo;
    QLineEdit* other = new QLineEdit;
    TNotesForm() {
        data.AddFieldDef(QStringLiteral("Notes"), TFieldType::Memo);
        data.CreateDataSet();
        // The first note spans two lines so the caret tests can move down a line; the second
        // record gives Next a different text to load.
        for (const QString& text :
             {QStringLiteral("Πρώτη γραμμή\nδεύτερη"), QStringLiteral("Αλλο κείμενο")}) {
            data.Append();
            data.FieldByName(QStringLiteral("Notes"))->SetValue(text);
            data.Post();
        }
        data.First();
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(memo);
        layout->addWidget(other);
        // The popup menu takes its name from this one: menuFollowsTheMemo expects "pclNotes".
        memo->setObjectName(QStringLiteral("Notes"));
        // Both callbacks are set before Bind, so the report made when the first record loads lands
        // in events as "L1" then "C1".
        memo->OnLineChanged = [this](TEnhDBMemo*, int line) { events << QStringLiteral("L%1").arg(line); };
        memo->OnColumnChanged = [this](TEnhDBMemo*, int column) {
            events << QStringLiteral("C%1").arg(column);
        };
        memo->Bind(&source, QStringLiteral("Notes"));
    }
    QString Stored() const { return data.FieldByName(QStringLiteral("Notes"))->AsString(); }
    // The window must be active for focus and simulated keys to work; false means it did not
    // become active in time.
    bool Show() {
        form.show();
        QApplication::setActiveWindow(&form);
        return QTest::qWaitForWindowActive(&form);
    }
    // Enabled state is refreshed first, then read from the memo's own actions in menu order (undo,
    // cut, copy, paste, delete, select all); an action a test adds to the menu is not among them.
    QList<bool> MenuEnabled() {
        memo->UpdateMenuItems();
        QList<bool> enabled;
        for (QAction* a : memo->PopupMenu()->OwnActions())
            enabled << a->isEnabled();
        return enabled;
    }
};

} // namespace

class TestEnhDBMemo : public QObject {
    Q_OBJECT
    TGlobalData m_global;
    QStringList m_asked;
    bool m_answer = false;

private Q_SLOTS:
    void initTestCase() {
        SetGlobal(&m_global);
        // Records each question and replies with m_answer, which a test sets before the key that
        // triggers the question.
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_asked << text;
            return m_answer;
        };
    }
    void cleanupTestCase() {
        // Clearing the hooks drops the lambda that captures this before the test object goes away.
        DialogHooks() = {};
        SetGlobal(nullptr);
    }
    void init() { m_asked.clear(); }

    void greekTypingReachesTheField() {
        TNotesForm f;
        QVERIFY(f.Show());
        f.memo->setFocus(Qt::TabFocusReason);
        f.memo->moveCursor(QTextCursor::End);
        Type(f.memo, QStringLiteral(" σημείωση"));
        // Typing alone puts the dataset into Edit and marks it modified, while the field keeps the
        // old text until the memo hands its text over on leaving.
        QCOMPARE(f.data.State(), TDataSetState::Edit);
        QVERIFY(f.data.Modified());
        QCOMPARE(f.Stored(), QStringLiteral("Πρώτη γραμμή\nδεύτερη"));
        f.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.Stored(), QStringLiteral("Πρώτη γραμμή\nδεύτερη σημείωση"));
        f.data.Post();

        f.data.Next();
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("Αλλο κείμενο"));
        f.memo->setFocus(Qt::TabFocusReason);
        f.memo->moveCursor(QTextCursor::End);
        Type(f.memo, QStringLiteral("ς"));
        f.data.Post(); // without leaving the memo
        // Posting while the memo still has focus also takes its pending text.
        QCOMPARE(f.Stored(), QStringLiteral("Αλλο κείμενος"));
        f.data.First();
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("Πρώτη γραμμή\nδεύτερη σημείωση"));
    }

    // In "browsing, selected" only copy and select all are on, because cut, paste and delete need
    // editing even with a clipboard and a selection. In "empty memo" paste stays on, since editing
    // and a clipboard are enough, while select all goes off for lack of text.
    void menuItems_data() {
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<bool>("text");
        // undo, cut, copy, paste, delete, select all
        QTest::addColumn<QList<bool>>("enabled");
        using L = QList<bool>;
        QTest::newRow("browsing, nothing selected")
            << false << false << false << true << true << L{false, false, false, false, false, true};
        QTest::newRow("browsing, selected")
            << false << false << true << true << true << L{false, false, true, false, false, true};
        QTest::newRow("editing, selected, clipboard")
            << true << true << true << true << true << L{true, true, true, true, true, true};
        QTest::newRow("editing, empty clipboard")
            << false << true << false << false << true << L{false, false, false, false, false, true};
        QTest::newRow("empty memo") << false << true << false << true << false
                                    << L{false, false, false, true, false, false};
    }
    void menuItems() {
        QFETCH(bool, canUndo);
        QFETCH(bool, editing);
        QFETCH(bool, selection);
        QFETCH(bool, clipboard);
        QFETCH(bool, text);
        QFETCH(QList<bool>, enabled);
        const TMemoMenuState s = MemoMenuState(canUndo, editing, selection, clipboard, text);
        QCOMPARE((QList<bool>{s.undo, s.cut, s.copy, s.paste, s.remove, s.selectAll}), enabled);
    }

    void menuFollowsTheMemo() {
        TNotesForm f;
        QVERIFY(f.Show());
        TEditMenu* menu = f.memo->PopupMenu();
        QVERIFY(menu);
        // Named "pcl" followed by the memo's object name.
        QCOMPARE(menu->objectName(), QStringLiteral("pclNotes"));
        QStringList titles;
        for (QAction* a : menu->actions())
            titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(titles, (QStringList{QStringLiteral("Αναίρεση"), QStringLiteral("-"),
                                      QStringLiteral("Αποκοπή"), QStringLiteral("Αντιγραφή"),
                                      QStringLiteral("Επικόλληση"), QStringLiteral("Διαγραφή"),
                                      QStringLiteral("-"), QStringLiteral("Επιλογή όλων")}));
        // An extra action on the menu is not one of the memo's own six; it is handed to
        // OnPopupMemoMenu when the menu updates, as checked below.
        QAction* own = menu->addAction(QStringLiteral("Ημερομηνία"));
        QList<QAction*> offered;
        f.memo->OnPopupMemoMenu = [&offered](QAction* a) { offered << a; };
        QApplication::clipboard()->setText(QStringLiteral("κείμενο"));

        // Browsing with a selection: only copy and select all.
        f.memo->selectAll();
        QCOMPARE(f.MenuEnabled(), (QList<bool>{false, false, true, false, false, true}));
        QCOMPARE(offered, QList<QAction*>{own});

        // After typing the record is being edited: everything.
        f.memo->setFocus(Qt::TabFocusReason);
        f.memo->moveCursor(QTextCursor::End);
        // Typing one letter puts the record into editing, which enables cut, paste and delete.
        Type(f.memo, QStringLiteral("α"));
        f.memo->selectAll();
        QCOMPARE(f.MenuEnabled(), (QList<bool>{true, true, true, true, true, true}));

        // Delete clears the selection; an empty memo has nothing to select.
        menu->DeleteAction()->trigger();
        QCOMPARE(f.memo->toPlainText(), QString());
        // After everything is deleted, undo and paste stay on; cut, copy, delete and select all go
        // off because the memo is empty.
        QCOMPARE(f.MenuEnabled(), (QList<bool>{true, false, false, true, false, false}));
        menu->PasteAction()->trigger();
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("κείμενο"));
        // Turning the automatic menu off removes it, so PopupMenu then returns null.
        f.memo->SetAutoPopupMenu(false);
        QVERIFY(!f.memo->PopupMenu());
    }

    void caretLineAndColumn() {
        TNotesForm f;
        // Lines and columns count from 1, and this report arrives during construction, before the
        // window is shown.
        QCOMPARE(f.events, (QStringList{QStringLiteral("L1"), QStringLiteral("C1")}));
        QVERIFY(f.Show());
        f.memo->setFocus(Qt::TabFocusReason);
        f.events.clear();
        QTest::keyClick(f.memo, Qt::Key_Right);
        QTest::keyClick(f.memo, Qt::Key_Right);
        // Each Right moves one column and reports it; there is no line event because the line did
        // not change.
        QCOMPARE(f.events, (QStringList{QStringLiteral("C2"), QStringLiteral("C3")}));
        f.events.clear();
        QTest::keyClick(f.memo, Qt::Key_Down); // "δεύτερη": the same column
        QCOMPARE(f.events, QStringList{QStringLiteral("L2")});
        QCOMPARE(f.memo->CaretLine(), 2);
        QCOMPARE(f.memo->CaretColumn(), 3);
        f.events.clear();
        QTest::keyClick(f.memo, Qt::Key_End);
        // The second line has seven letters, so End puts the caret after the seventh, at column 8.
        QCOMPARE(f.events, QStringList{QStringLiteral("C8")});
        f.events.clear();
        Type(f.memo, QStringLiteral("ς"));
        QCOMPARE(f.events, QStringList{QStringLiteral("C9")});
        f.data.Post();
        // Loading another record reports both.
        f.events.clear();
        f.data.Next();
        QCOMPARE(f.events, (QStringList{QStringLiteral("L1"), QStringLiteral("C1")}));
    }

    void escapeAsksBeforeDiscarding() {
        TNotesForm f;
        QVERIFY(f.Show());
        f.memo->setFocus(Qt::TabFocusReason);
        // Nothing changed: no question.
        QTest::keyClick(f.memo, Qt::Key_Escape);
        QVERIFY(m_asked.isEmpty());

        f.memo->moveCursor(QTextCursor::End);
        Type(f.memo, QStringLiteral("ω"));
        m_answer = false;
        QTest::keyClick(f.memo, Qt::Key_Escape);
        QCOMPARE(m_asked, QStringList{QStringLiteral("Το κείμενο έχει αλλάξει.\nΝα ακυρωθούν οι αλλαγές;")});
        // Answering no keeps the typed letter and the modified flag.
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("Πρώτη γραμμή\nδεύτερηω"));
        QVERIFY(f.memo->IsModified());

        m_answer = true;
        QTest::keyClick(f.memo, Qt::Key_Escape);
        QCOMPARE(m_asked.size(), 2);
        // Answering yes restores the field's text and clears the modified flag.
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("Πρώτη γραμμή\nδεύτερη"));
        QVERIFY(!f.memo->IsModified());
        f.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.Stored(), QStringLiteral("Πρώτη γραμμή\nδεύτερη"));
    }
};

int main(int argc, char** argv) {
    TVareloApplication app(argc, argv);
    SetupApplicationLook(app);
    TestEnhDBMemo test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_enhdbmemo.moc"
