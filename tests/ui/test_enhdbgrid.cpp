/*
 * Drives the data-bound grid through Qt Test, checking how keys, mouse presses, the wheel,
 * check-box cells, the popup calendar, titles, column widths and saved layouts act on the records
 * of the dataset behind it. Most slots build a fresh TGridWindow and show it so focus and painting
 * are real. They then move to a cell with GoTo, send input, and compare the dataset's state,
 * record number and field values with the grid's current index. The class sets up the global data
 * once per run and replaces the message and question dialogs, recording their texts so slots can
 * compare them and choose the answer. A few slots call helpers directly instead:
 * AdjustColumnWidths, TGroupShading, and a large table from TTestDatabase.
 */
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "support/testdatabase.h"
#include "ui/applook.h"
#include "ui/dbgroupedgrid.h"
#include "ui/dialogs.h"
#include "ui/enhcalendar.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"
#include "ui/gridrules.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace varelo;

namespace {

// A window with one grid over an in-memory table of people: code, name, a
// text flag and a whole number shown as check boxes, a boolean, a date of
// entry and an amount.
struct TGridWindow {
    QWidget window;
    TEnhClientDataset* data;
    TEnhDataSource* source;
    TEnhDBGrid* grid;
    // Stays 0 when the grid consumes every key; enterActsAsDown and typingGreekEditsTheRecord
    // check that it does.
    int keysReachingWindow = 0;

    // rows sets how many records are appended, and 0 gives an empty table for callers that add
    // their own. ownGrid lets a caller pass a grid subclass such as TDBGroupedGrid; without it a
    // plain TEnhDBGrid is made.
    explicit TGridWindow(int rows = 5, TEnhDBGrid* ownGrid = nullptr) {
        data = new TEnhClientDataset(nullptr, &window);
        data->AddFieldDef(QStringLiteral("Code"), TFieldType::String, 6);
        data->AddFieldDef(QStringLiteral("Name"), TFieldType::String, 30);
        data->AddFieldDef(QStringLiteral("Flag"), TFieldType::String, 1);
        data->AddFieldDef(QStringLiteral("Count"), TFieldType::Integer);
        data->AddFieldDef(QStringLiteral("Ok"), TFieldType::Boolean);
        data->AddFieldDef(QStringLiteral("Day"), TFieldType::Date);
        data->AddFieldDef(QStringLiteral("Amount"), TFieldType::Float);
        // The field definitions come before CreateDataSet, and the tags below are set on the
        // fields it creates.
        data->CreateDataSet();
        // Flag and Count get the same tag; the check-box tests use these two fields together with
        // the boolean Ok.
        data->FieldByName(QStringLiteral("Flag"))->SetTag(65536);
        data->FieldByName(QStringLiteral("Count"))->SetTag(65536);
        const QStringList names{QStringLiteral("Παπαδόπουλος Γιώργος"), QStringLiteral("Νικολάου Μαρία"),
                                QStringLiteral("Οικονόμου Κώστας"), QStringLiteral("Αλεξίου Ελένη"),
                                QStringLiteral("Δημητρίου Νίκος")};
        // Row i gets Code i+1 padded to three digits, a name cycling through the five, Flag F on
        // even rows and T on odd ones, and Count i % 2. Ok is true when i is a multiple of 3, Day
        // is 20/03/2024 plus i days, and Amount is 1234.5 times i+1. Row 1, for example, is 002,
        // T, 1, false, 21/03/2024, 2469.
        for (int i = 0; i < rows; ++i) {
            data->Append();
            Set(QStringLiteral("Code"), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
            Set(QStringLiteral("Name"), names[i % names.size()]);
            Set(QStringLiteral("Flag"), i % 2 ? QStringLiteral("T") : QStringLiteral("F"));
            Set(QStringLiteral("Count"), i % 2);
            Set(QStringLiteral("Ok"), i % 3 == 0);
            Set(QStringLiteral("Day"), QDate(2024, 3, 20).addDays(i));
            Set(QStringLiteral("Amount"), 1234.5 * (i + 1));
            data->Post();
        }
        // Back to the first record so each slot starts on row 0.
        data->First();
        source = new TEnhDataSource(data, &window);
        grid = ownGrid ? ownGrid : new TEnhDBGrid;
        grid->setObjectName(QStringLiteral("grdPersons"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        grid->SetDataSource(source);
        // Each column names a field and a title; a ~ in a title marks a second title line, which
        // titleLines shows with one and two lines allowed.
        grid->SetColumns({
            {QStringLiteral("Code"), QStringLiteral("Κωδικός")},
            {QStringLiteral("Name"), QStringLiteral("Ονοματεπώνυμο")},
            {QStringLiteral("Flag"), QStringLiteral("Ενεργός")},
            {QStringLiteral("Count"), QStringLiteral("Μετρά~στο σύνολο")},
            {QStringLiteral("Ok"), QStringLiteral("Ελεγμένος")},
            {QStringLiteral("Day"), QStringLiteral("Ημερομηνία~Εισαγωγής")},
            {QStringLiteral("Amount"), QStringLiteral("Ποσό")},
        });
        // The filter sits on the window, so it sees only events delivered to the window itself,
        // which for key presses means those the grid passed on to its parent.
        window.installEventFilter(&m_counter);
        m_counter.count = &keysReachingWindow;
        window.resize(760, 260);
    }

    // Callers put the dataset in Append or Edit before calling it, and Post afterwards.
    void Set(const QString& field, const QVariant& v) { data->FieldByName(field)->SetValue(v); }
    QVariant Value(const QString& field) const { return data->FieldByName(field)->Value(); }
    // Maps a field name to the grid column showing it by asking each column for its field. It
    // returns -1 when no column shows the field, as for Flag after tabPassesOverReadOnlyColumns
    // sets its four columns.
    int Column(const QString& field) const {
        for (int c = 0; c < grid->Model()->columnCount(); ++c)
            if (grid->ColumnField(c)->FieldName() == field) return c;
        return -1;
    }

    // Showing, activating and focusing the grid lets key events go to it. It returns false if the
    // window does not become active, which slots turn into a failure with QVERIFY.
    bool Show() {
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }

    // Goes through the grid's own model index, so the dataset's record follows the grid, as
    // fixedColumnKeys checks right after moving.
    void GoTo(int row, const QString& field) {
        grid->setCurrentIndex(grid->Model()->index(row, Column(field)));
    }

private:
    // Counts the keys that the grid let through to the window.
    struct TCounter : QObject {
        int* count = nullptr;
        // Only counts; returning false lets every event carry on to the window as usual.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) ++*count;
            return false;
        }
    } m_counter;
};

// After a key opens a cell editor, the focus widget is that editor, which slots cast to QLineEdit.
QWidget* Focused() {
    return QApplication::focusWidget();
}

// Each character goes as text with Qt::Key_unknown, so letters that have no Qt::Key value, such as
// Greek ones, still arrive as typed text.
void TypeText(QWidget* target, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Typing into a cell: the first key opens the editor, the rest go to it.
void TypeIntoCell(QWidget* grid, const QString& text) {
    // With a one-character text the second call sends nothing, leaving just the opened editor.
    TypeText(grid, text.left(1));
    TypeText(QApplication::focusWidget(), text.mid(1));
}

} // namespace

// Each private slot is one test. m_global is installed by SetGlobal in initTestCase and removed in
// cleanupTestCase, so it outlives every slot.
class TestEnhDBGrid : public QObject {
    Q_OBJECT
    TGlobalData m_global;
    // Texts of message dialogs shown since the last init; slots compare the list with the exact
    // error expected.
    QStringList m_errors;
    QStringList m_questions;
    // What the question hook answers; insertDeleteAndEscape sets it to false to refuse a delete.
    bool m_answer = true;

private Q_SLOTS:
    void initTestCase() {
        // Test mode points QStandardPaths at test folders, so the settings written by
        // columnLayoutIsKept stay apart from a user's own.
        QStandardPaths::setTestModeEnabled(true);
        SetGlobal(&m_global);
        m_global.Session->userId = 0x51;
        // Removing the settings file first means no column layout saved by an earlier run is
        // restored.
        QFile::remove(m_global.SettingsFileName());
        // Both hooks stand in for the dialogs. Messages are recorded, and questions are recorded
        // and answered from m_answer, so no slot waits on a modal box.
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_errors << text; };
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_questions << text;
            return m_answer;
        };
    }
    void cleanupTestCase() {
        QFile::remove(m_global.SettingsFileName());
        // Resetting the hooks drops the lambdas that capture this before the object goes.
        DialogHooks() = {};
        SetGlobal(nullptr);
    }
    // Runs before each slot and before each data row.
    void init() {
        m_errors.clear();
        m_questions.clear();
        m_answer = true;
    }

    // ------------------------------------------------------------ check boxes

    void checkBoxToggles_data() {
        // Each row names a field, the value it starts with, and whether to toggle by double click
        // or by Space. It also gives the values expected after the first and after the second
        // toggle.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        const QVariant null;
        // Text X becomes F then T, and Count 7 becomes 0 then 1. A start value other than the two
        // stored ones still leads to one of them, and the second toggle gives the other.
        QTest::newRow("text X, Space") << "Flag" << QVariant("X") << false << QVariant("F") << QVariant("T");
        QTest::newRow("text null, double click") << "Flag" << null << true << QVariant("T") << QVariant("F");
        QTest::newRow("integer null, Space") << "Count" << null << false << QVariant(1) << QVariant(0);
        QTest::newRow("integer 0, double click")
            << "Count" << QVariant(0) << true << QVariant(1) << QVariant(0);
        QTest::newRow("integer 7, Space") << "Count" << QVariant(7) << false << QVariant(0) << QVariant(1);
        QTest::newRow("boolean null, Space") << "Ok" << null << false << QVariant(true) << QVariant(false);
        QTest::newRow("boolean true, double click")
            << "Ok" << QVariant(true) << true << QVariant(false) << QVariant(true);
    }
    void checkBoxToggles() {
        QFETCH(QString, field);
        QFETCH(QVariant, start);
        QFETCH(bool, doubleClick);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        TGridWindow w;
        QVERIFY(w.Show());
        w.data->MoveTo(2);
        w.data->Edit();
        w.Set(field, start);
        w.data->Post();
        // The check state shown before any toggle must match TDataSetModel::CheckStateOf for the
        // start value, null included.
        QCOMPARE(w.grid->Model()->index(2, w.Column(field)).data(Qt::CheckStateRole).toInt(),
                 int(TDataSetModel::CheckStateOf(start)));
        w.GoTo(2, field);
        // The double click aims at the centre of the current cell in viewport coordinates; Space
        // goes to the grid itself.
        auto toggle = [&] {
            if (doubleClick)
                QTest::mouseDClick(w.grid->viewport(), Qt::LeftButton, {},
                                   w.grid->visualRect(w.grid->currentIndex()).center());
            else
                QTest::keyClick(w.grid, Qt::Key_Space);
        };
        toggle();
        QCOMPARE(w.Value(field), first);
        // The first toggle leaves the record in Edit without posting, and a check-box cell opens
        // no text editor.
        QCOMPARE(w.data->State(), TDataSetState::Edit);
        QVERIFY(!w.grid->EditorMode()); // never a text editor
        toggle();
        QCOMPARE(w.Value(field), second);
        // Neither toggle moves off record 2.
        QCOMPARE(w.data->RecNo(), 2);
    }

    void checkBoxStaysInReadOnlyGrid() {
        TGridWindow w;
        QVERIFY(w.Show());
        // With the grid read-only, Space on the Flag cell of row 0 leaves F in place and the
        // dataset in Browse.
        w.grid->SetReadOnly(true);
        w.GoTo(0, QStringLiteral("Flag"));
        QTest::keyClick(w.grid, Qt::Key_Space);
        QCOMPARE(w.Value(QStringLiteral("Flag")), QVariant("F"));
        QCOMPARE(w.data->State(), TDataSetState::Browse);
    }

    // ------------------------------------------------------------ keys

    void fixedColumnKeys_data() {
        // Row and field to start on, the key and modifiers sent, and the row and field expected
        // afterwards. With Code and Name fixed, Flag is the first column the cursor may take.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<QString>("to");
        const int none = Qt::NoModifier;
        QTest::newRow("Home: the third column") << 1 << "Ok" << int(Qt::Key_Home) << none << 1 << "Flag";
        QTest::newRow("Ctrl+Left: the third column")
            << 1 << "Amount" << int(Qt::Key_Left) << int(Qt::ControlModifier) << 1 << "Flag";
        QTest::newRow("Left stops at the third column")
            << 1 << "Flag" << int(Qt::Key_Left) << none << 1 << "Flag";
        QTest::newRow("Left moves among the others")
            << 1 << "Ok" << int(Qt::Key_Left) << none << 1 << "Count";
        QTest::newRow("Tab at the end: next row, third column")
            << 1 << "Amount" << int(Qt::Key_Tab) << none << 2 << "Flag";
        // Shift+Tab from Flag, the first movable column, wraps to Amount, the last, on the row
        // above.
        QTest::newRow("Shift+Tab at the third column: row above, last")
            << 1 << "Flag" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0 << "Amount";
        QTest::newRow("End: last column") << 3 << "Flag" << int(Qt::Key_End) << none << 3 << "Amount";
        QTest::newRow("Ctrl+Home: first row, same column")
            << 3 << "Ok" << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0 << "Ok";
    }
    void fixedColumnKeys() {
        QFETCH(int, row);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, toRow);
        QFETCH(QString, to);
        TGridWindow w;
        w.grid->SetFixedCols(2);
        QVERIFY(w.Show());
        w.GoTo(row, from);
        QCOMPARE(w.data->RecNo(), row);
        QTest::keyClick(w.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.grid->currentIndex().column(), w.Column(to));
        QCOMPARE(w.grid->currentIndex().row(), toRow);
        // The dataset's record number must follow the grid row after every key.
        QCOMPARE(w.data->RecNo(), toRow);
    }

    // Tab and Shift+Tab pass over the columns that take no typing; a grid
    // that takes none moves through every column.
    void tabPassesOverReadOnlyColumns() {
        TGridWindow w;
        // Name and Amount get a true fourth entry and are the columns Tab skips. Flag, Ok and Day
        // are left out, so Count is the third column here.
        QList<TGridColumn> columns{{QStringLiteral("Code"), QStringLiteral("Κωδικός")},
                                   {QStringLiteral("Name"), QStringLiteral("Ονοματεπώνυμο"), 0, true},
                                   {QStringLiteral("Count"), QStringLiteral("Πλήθος")},
                                   {QStringLiteral("Amount"), QStringLiteral("Ποσό"), 0, true}};
        w.grid->SetColumns(columns);
        QVERIFY(w.Show());
        w.GoTo(0, QStringLiteral("Code"));
        // Tab from Code skips Name and lands on Count. From Count only Amount lies ahead, so Tab
        // wraps to Code on row 1, and Shift+Tab from there goes back to Count on row 0.
        QTest::keyClick(w.grid, Qt::Key_Tab);
        QCOMPARE(w.grid->currentIndex().column(), w.Column(QStringLiteral("Count")));
        QTest::keyClick(w.grid, Qt::Key_Tab);
        QCOMPARE(w.grid->currentIndex().row(), 1);
        QCOMPARE(w.grid->currentIndex().column(), w.Column(QStringLiteral("Code")));
        QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.grid->currentIndex().row(), 0);
        QCOMPARE(w.grid->currentIndex().column(), w.Column(QStringLiteral("Count")));
        // After SetReadOnly, Tab from Code lands on Name, which was skipped above.
        w.grid->SetReadOnly(true);
        w.GoTo(0, QStringLiteral("Code"));
        QTest::keyClick(w.grid, Qt::Key_Tab);
        QCOMPARE(w.grid->currentIndex().column(), w.Column(QStringLiteral("Name")));
    }

    // Insert in an open cell writes the cell and adds a row.
    void insertFromAnOpenCell() {
        TGridWindow w;
        QVERIFY(w.Show());
        const int before = w.data->RecordCount();
        w.GoTo(0, QStringLiteral("Name"));
        // A letter key on a text cell opens the editor with that letter; the other letters go
        // straight into the editor.
        QTest::keyClick(w.grid, Qt::Key_A);
        QVERIFY(w.grid->EditorMode());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bc"));
        // Insert is sent to the editor, not the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        QCOMPARE(w.data->State(), TDataSetState::Insert);
        QCOMPARE(w.grid->model()->rowCount(), before + 1);
        QVERIFY(!w.grid->EditorMode());
        // Cancelling the new row leaves the edited record current, and its Name starting with abc
        // shows the typed text was kept.
        w.data->Cancel();
        QCOMPARE(w.Value(QStringLiteral("Name")).toString().left(3), QStringLiteral("abc"));
    }

    void fixedColumnsStayAndTakeMousePresses() {
        // Thirty rows, so the grid also scrolls down.
        TGridWindow w(30);
        w.grid->SetFixedCols(2);
        QVERIFY(w.Show());
        // Narrower than the columns: the grid scrolls sideways.
        w.window.resize(w.grid->horizontalHeader()->length() / 2 + 40, 260);
        // The first QTableView child is the part drawing the fixed columns; its width equals
        // columns 0 and 1 together.
        auto* frozen = w.grid->findChild<QTableView*>();
        QVERIFY(frozen && frozen->isVisible());
        QCOMPARE(frozen->width(), w.grid->columnWidth(0) + w.grid->columnWidth(1));
        const int x = frozen->x();
        w.GoTo(0, QStringLiteral("Amount"));
        QVERIFY(w.grid->horizontalScrollBar()->value() > 0);
        // Moving to Amount scrolls the grid sideways while the fixed part keeps its x.
        QCOMPARE(frozen->x(), x);
        // Back at the first scrolling column, it is not hidden under the fixed ones.
        QTest::keyClick(w.grid, Qt::Key_Home);
        QVERIFY(w.grid->visualRect(w.grid->currentIndex()).left() >= frozen->width());
        // A press on a fixed cell moves the record; the column stays a scrolling one.
        const QRect cell = frozen->visualRect(frozen->model()->index(3, 0));
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w.data->RecNo(), 3);
        QCOMPARE(w.grid->currentIndex().column(), w.Column(QStringLiteral("Flag")));
        // The rows of both parts scroll together.
        QTest::keyClick(w.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.data->RecNo(), 29);
        QVERIFY(w.grid->verticalScrollBar()->value() > 0);
        QCOMPARE(frozen->verticalScrollBar()->value(), w.grid->verticalScrollBar()->value());
    }

    void enterActsAsDown() {
        TGridWindow w;
        QVERIFY(w.Show());
        w.GoTo(0, QStringLiteral("Name"));
        // Return and keypad Enter each move one record down and keep the column.
        QTest::keyClick(w.grid, Qt::Key_Return);
        QCOMPARE(w.data->RecNo(), 1);
        QTest::keyClick(w.grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.data->RecNo(), 2);
        QCOMPARE(w.keysReachingWindow, 0); // the Enter itself is dropped
        QCOMPARE(w.grid->currentIndex().column(), w.Column(QStringLiteral("Name")));
    }

    void typingGreekEditsTheRecord() {
        TGridWindow w;
        QVERIFY(w.Show());
        w.GoTo(1, QStringLiteral("Name"));
        // The first Greek letter opens the editor and puts the dataset in Edit.
        TypeText(w.grid, QStringLiteral("α"));
        QVERIFY(w.grid->EditorMode());
        QCOMPARE(w.data->State(), TDataSetState::Edit);
        auto* editor = qobject_cast<QLineEdit*>(Focused());
        QVERIFY(editor);
        TypeText(editor, QStringLiteral("βγ"));
        // Enter with an open editor writes the cell and stays on the record.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(w.Value(QStringLiteral("Name")), QVariant(QStringLiteral("αβγ")));
        QCOMPARE(w.data->RecNo(), 1);
        QCOMPARE(w.data->State(), TDataSetState::Edit);
        // The next Enter moves down, which posts; the columns keep their widths.
        const int nameWidth = w.grid->columnWidth(w.Column(QStringLiteral("Name")));
        QTest::keyClick(w.grid, Qt::Key_Return);
        QCOMPARE(w.data->State(), TDataSetState::Browse);
        QCOMPARE(w.data->RecNo(), 2);
        // RowAt(1) reads the stored second row, where index 1 is Name in field order.
        QCOMPARE(w.data->RowAt(1).value(1).toString(), QStringLiteral("αβγ"));
        QCOMPARE(w.grid->columnWidth(w.Column(QStringLiteral("Name"))), nameWidth);
        QCOMPARE(w.keysReachingWindow, 0);
    }

    void numbersAndDatesInTheProgramsFormats() {
        TGridWindow w;
        QVERIFY(w.Show());
        const QModelIndex amount = w.grid->Model()->index(0, w.Column(QStringLiteral("Amount")));
        // Amount shows right-aligned with a comma as the decimal mark, and Day shows as
        // dd/MM/yyyy. For row 0, 1234.5 shows as 1234,5 and 20 March 2024 as 20/03/2024.
        QCOMPARE(amount.data().toString(), QStringLiteral("1234,5"));
        QVERIFY(Qt::Alignment(amount.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        QCOMPARE(w.grid->Model()->index(0, w.Column(QStringLiteral("Day"))).data().toString(),
                 QStringLiteral("20/03/2024"));
        w.GoTo(0, QStringLiteral("Amount"));
        // 2.500,75 is read with the dot as a group mark and the comma as the decimal mark, giving
        // 2500.75.
        TypeIntoCell(w.grid, QStringLiteral("2.500,75"));
        QTest::keyClick(Focused(), Qt::Key_Return);
        QCOMPARE(w.Value(QStringLiteral("Amount")).toDouble(), 2500.75);
        // A text that is not a number shows why and leaves the field as it was.
        QTest::keyClick(w.grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(Focused());
        QVERIFY(editor);
        // F2 opens the editor on the stored value, shown without group marks: 2500,75.
        QCOMPARE(editor->text(), QStringLiteral("2500,75"));
        editor->selectAll();
        TypeText(editor, QStringLiteral("12χ"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The error goes through the message hook and names both the typed text and the column
        // title.
        QCOMPARE(m_errors, QStringList{QStringLiteral(
                               "Η τιμή \"12χ\" δεν είναι έγκυρος αριθμός για το πεδίο 'Ποσό'")});
        QCOMPARE(w.Value(QStringLiteral("Amount")).toDouble(), 2500.75);
    }

    void followsTheDataSet() {
        TGridWindow w;
        QVERIFY(w.Show());
        w.GoTo(0, QStringLiteral("Amount"));
        // Moving the dataset alone moves the grid's current index to row 3, in the same column.
        w.data->MoveTo(3);
        QCOMPARE(w.grid->currentIndex(), w.grid->Model()->index(3, w.Column(QStringLiteral("Amount"))));
        // An editor left open when the record moves away writes nothing.
        TypeIntoCell(w.grid, QStringLiteral("99"));
        QVERIFY(w.grid->EditorMode());
        w.data->Cancel();
        w.data->First();
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.grid->currentIndex().row(), 0);
        // RowAt(3).value(6) is the Amount of the stored fourth row, and 1234.5 × 4 = 4938 shows
        // the 99 was not stored.
        QCOMPARE(w.data->RowAt(3).value(6).toDouble(), 1234.5 * 4);
        QCOMPARE(w.Value(QStringLiteral("Amount")).toDouble(), 1234.5);
    }

    void mouseEventsReachTheWindow() {
        TGridWindow w;
        w.grid->SetFixedCols(1);
        QStringList seen;
        // Builds a handler tagged with what, which stores each event as "what buttons modifiers
        // row,column", taking the cell from the grid's indexAt at the given point.
        auto record = [&](const char* what) {
            return [&seen, &w, what](TEnhDBGrid* sender, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers shift, QPoint pos) {
                // Presses on the fixed part must still be reported with the grid itself as sender.
                QCOMPARE(sender, w.grid);
                const QModelIndex at = sender->indexAt(pos);
                seen << QStringLiteral("%1 %2 %3 %4,%5")
                            .arg(QLatin1String(what))
                            .arg(int(buttons))
                            .arg(int(shift))
                            .arg(at.row())
                            .arg(at.column());
            };
        };
        w.grid->OnGridMouseDown = record("down");
        w.grid->OnGridMouseUp = record("up");
        QVERIFY(w.Show());
        const QRect cell = w.grid->visualRect(w.grid->Model()->index(2, w.Column(QStringLiteral("Name"))));
        // A Shift+left click on Name (column 1) of row 2, then a right click on row 4 of the fixed
        // part.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
        auto* frozen = w.grid->findChild<QTableView*>();
        QTest::mouseClick(frozen->viewport(), Qt::RightButton, {},
                          frozen->visualRect(frozen->model()->index(4, 0)).center());
        // Qt::LeftButton is 1 and Qt::RightButton is 2. The right click on the fixed part comes
        // out as row 4, column 0 by the grid's own indexAt.
        QCOMPARE(seen, (QStringList{QStringLiteral("down 1 %1 2,1").arg(int(Qt::ShiftModifier)),
                                    QStringLiteral("up 1 %1 2,1").arg(int(Qt::ShiftModifier)),
                                    QStringLiteral("down 2 0 4,0"), QStringLiteral("up 2 0 4,0")}));
        // The right click on the fixed part also moves the record to 4.
        QCOMPARE(w.data->RecNo(), 4);
    }

    void insertDeleteAndEscape() {
        TGridWindow w;
        QVERIFY(w.Show());
        w.GoTo(2, QStringLiteral("Name"));
        // Insert adds a row at the current position: row 2 of six.
        QTest::keyClick(w.grid, Qt::Key_Insert);
        QCOMPARE(w.data->State(), TDataSetState::Insert);
        QCOMPARE(w.grid->Model()->rowCount(), 6);
        QCOMPARE(w.grid->currentIndex().row(), 2);
        // The new row starts in its first editable column.
        QCOMPARE(w.grid->currentIndex().column(), w.Column(QStringLiteral("Code")));
        // Escape cancels the insert and removes the row, and the current index stays on the
        // dataset's current record.
        QTest::keyClick(w.grid, Qt::Key_Escape);
        QCOMPARE(w.data->State(), TDataSetState::Browse);
        QCOMPARE(w.grid->Model()->rowCount(), 5);
        QCOMPARE(w.grid->currentIndex().row(), w.data->RecNo());

        m_answer = false;
        // Ctrl+Delete asks the question first; answered no, nothing is deleted.
        QTest::keyClick(w.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m_questions, QStringList{QStringLiteral("Διαγραφή εγγραφής;")});
        QCOMPARE(w.data->RecordCount(), 5);
        m_answer = true;
        const QString code = w.Value(QStringLiteral("Code")).toString();
        // Answered yes, the current record is deleted, and the grid then sits on another record
        // with a different Code.
        QTest::keyClick(w.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(w.data->RecordCount(), 4);
        QVERIFY(w.Value(QStringLiteral("Code")).toString() != code);
        QCOMPARE(w.grid->currentIndex().row(), w.data->RecNo());
    }

    void refusedPostKeepsTheRow() {
        TGridWindow w;
        // BeforePost throws a VareloError when Name is empty, so any post of a cleared name fails.
        w.data->BeforePost += [](TEnhDataSet* ds) {
            if (ds->FieldByName(QStringLiteral("Name"))->AsString().isEmpty())
                throw VareloError(QStringLiteral("Το πεδίο 'Ονοματεπώνυμο' πρέπει να έχει τιμή"));
        };
        QVERIFY(w.Show());
        w.GoTo(1, QStringLiteral("Name"));
        QTest::keyClick(w.grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(Focused());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        // Return writes the emptied editor to the field as null, without posting.
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(w.Value(QStringLiteral("Name")).isNull());
        // Down tries to post. The error goes to the message hook, and the record stays in Edit on
        // row 1 with the grid row unchanged.
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(m_errors, QStringList{QStringLiteral("Το πεδίο 'Ονοματεπώνυμο' πρέπει να έχει τιμή")});
        QCOMPARE(w.data->State(), TDataSetState::Edit);
        QCOMPARE(w.data->RecNo(), 1);
        QCOMPARE(w.grid->currentIndex().row(), 1);
    }

    void wheelMovesTheRecordWhileFocused() {
        // Forty rows leave room to move both ways from record 5.
        TGridWindow w(40);
        QVERIFY(w.Show());
        w.GoTo(5, QStringLiteral("Name"));
        auto wheel = [&](int delta) {
            const QPointF pos = w.grid->viewport()->rect().center();
            // The event has an angle delta of (0, delta) and no pixel delta. -120 is one notch
            // down and moves one record on; +120 moves one back.
            QWheelEvent e(pos, w.grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.grid->viewport(), &e);
        };
        // From record 5, -120 reaches 6, then two notches of +120 reach 4.
        wheel(-120);
        QCOMPARE(w.data->RecNo(), 6);
        wheel(120);
        wheel(120);
        QCOMPARE(w.data->RecNo(), 4);
        // Without the focus the wheel only scrolls.
        auto* other = new QLineEdit(&w.window);
        w.window.layout()->addWidget(other);
        other->show();
        other->setFocus();
        QVERIFY(!w.grid->hasFocus());
        wheel(-120);
        QCOMPARE(w.data->RecNo(), 4);
    }

    // ------------------------------------------------------------ titles

    void titleLines_data() {
        // How many title lines are allowed, and the Day title expected. The ~ splits that title,
        // and one line keeps only the text before it.
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two lines") << 2 << QStringLiteral("Ημερομηνία\nΕισαγωγής");
        QTest::newRow("one line") << 1 << QStringLiteral("Ημερομηνία");
    }
    void titleLines() {
        QFETCH(int, lines);
        QFETCH(QString, shown);
        TGridWindow w;
        w.grid->SetTitleLines(lines);
        QVERIFY(w.Show());
        QCOMPARE(w.grid->TitleText(w.Column(QStringLiteral("Day"))), shown);
        // The header height must fit the given number of lines and stay below one more. With a
        // line spacing of 16 and two lines, for example, it must be 32 to 47.
        const int lineHeight = w.grid->horizontalHeader()->fontMetrics().lineSpacing();
        const int height = w.grid->horizontalHeader()->height();
        QVERIFY2(height >= lines * lineHeight && height < (lines + 1) * lineHeight,
                 qPrintable(QStringLiteral("%1 for %2 lines").arg(height).arg(lines)));
    }

    // ------------------------------------------------------------ calendar

    void calendarChoosesADate() {
        TGridWindow w;
        QVERIFY(w.Show());
        w.GoTo(1, QStringLiteral("Day")); // 21/03/2024
        const QRect cell = w.grid->visualRect(w.grid->currentIndex());
        // The point one pixel below the cell's bottom-left corner, in screen coordinates, where
        // the calendar's top-left is expected.
        const QPoint under = w.grid->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
        // F4 on the grid opens the calendar on the cell's date.
        QTest::keyClick(w.grid, Qt::Key_F4);
        TEnhPopupCalendar* calendar = w.grid->Calendar();
        QVERIFY(calendar && calendar->IsOpen());
        QCOMPARE(calendar->Calendar()->Date(), QDate(2024, 3, 21));
        QCOMPARE(calendar->pos(), under); // just under the cell
        calendar->Calendar()->SetDate(QDate(2024, 3, 5));
        // Return in the calendar closes it and writes the date. The record is left in Edit, and
        // the cell then shows 05/03/2024.
        QTest::keyClick(calendar->Calendar(), Qt::Key_Return);
        QVERIFY(!calendar->IsOpen());
        QCOMPARE(w.Value(QStringLiteral("Day")), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(w.data->State(), TDataSetState::Edit);
        QCOMPARE(w.grid->currentIndex().data().toString(), QStringLiteral("05/03/2024"));
    }

    void calendarEscapeLeavesTheDate() {
        TGridWindow w;
        QVERIFY(w.Show());
        // Near the bottom of the screen the calendar opens above the cell.
        const QRect screen = w.window.screen()->availableGeometry();
        // The window is placed 140 pixels above the bottom of the available area, so the cell plus
        // 100 pixels runs past it, as checked next.
        w.window.move(screen.left(), screen.bottom() - 140);
        w.GoTo(2, QStringLiteral("Day"));
        const QRect cell = w.grid->visualRect(w.grid->currentIndex());
        const QPoint cellTop = w.grid->viewport()->mapToGlobal(cell.topLeft());
        QVERIFY(cellTop.y() + cell.height() + 100 > screen.bottom());
        // Alt+Down also opens the calendar, and here its bottom edge meets the cell's top.
        QTest::keyClick(w.grid, Qt::Key_Down, Qt::AltModifier);
        TEnhPopupCalendar* calendar = w.grid->Calendar();
        QVERIFY(calendar && calendar->IsOpen());
        QCOMPARE(calendar->y() + calendar->height(), cellTop.y());
        calendar->Calendar()->SetDate(QDate(2024, 3, 5));
        // Escape closes without writing: row 2 keeps 22/03/2024 and the dataset stays in Browse.
        QTest::keyClick(calendar->Calendar(), Qt::Key_Escape);
        QVERIFY(!calendar->IsOpen());
        QCOMPARE(w.Value(QStringLiteral("Day")), QVariant(QDate(2024, 3, 22)));
        QCOMPARE(w.data->State(), TDataSetState::Browse);
    }

    void calendarStartsOnTheTypedDateOrToday() {
        TGridWindow w;
        QVERIFY(w.Show());
        w.GoTo(0, QStringLiteral("Day"));
        // Typing 1 opens the editor on the Day of row 0, and its text is then set directly.
        TypeText(w.grid, QStringLiteral("1"));
        auto* editor = qobject_cast<QLineEdit*>(Focused());
        QVERIFY(editor);
        editor->setText(QStringLiteral("07/08/2023"));
        // The editor's tool button opens the calendar on the date typed in the editor, not on the
        // stored one.
        auto* button = editor->findChild<QToolButton*>(); // the cell's button
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.grid->Calendar()->Calendar()->Date(), QDate(2023, 8, 7));
        QTest::keyClick(w.grid->Calendar()->Calendar(), Qt::Key_Escape);
        // Escaping the calendar leaves the stored date 20/03/2024 as it was.
        QCOMPARE(w.Value(QStringLiteral("Day")), QVariant(QDate(2024, 3, 20)));

        w.data->Edit();
        // With Day null, F4 opens the calendar on today's date.
        w.Set(QStringLiteral("Day"), QVariant());
        QTest::keyClick(w.grid, Qt::Key_F4);
        QCOMPARE(w.grid->Calendar()->Calendar()->Date(), QDate::currentDate());
        QTest::keyClick(w.grid->Calendar()->Calendar(), Qt::Key_Escape);
    }

    // ------------------------------------------------------------ widths and layout

    void adjustColumnWidths_data() {
        // The inputs are the widths, how many leading columns are fixed, the width to fill, and
        // the extra that the previous call gave the last column. The outputs are the widths and
        // extra expected.
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("previous");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<int>("extra");
        // The fixed 50 stays, so 201 - 50 = 151 is shared by two columns now 100 wide. The 51 more
        // is 25 each with 1 left over, giving 75 and 76 and a lastExtra of 1.
        QTest::newRow("widen, remainder to the last")
            << QList<int>{50, 50, 50} << 1 << 201 << 0 << QList<int>{50, 75, 76} << 1;
        // Taking the previous 1 off the last column gives 75 and 75, 1 short of 151, so the result
        // and the extra match the row before.
        QTest::newRow("the previous remainder is taken back")
            << QList<int>{50, 75, 76} << 1 << 201 << 1 << QList<int>{50, 75, 76} << 1;
        // 100 - 60 leaves 40 for two columns, 20 each with nothing over. With 101, the odd 1 goes
        // to the last column, making it 21.
        QTest::newRow("narrow, remainder to the last")
            << QList<int>{60, 60, 60} << 1 << 100 << 0 << QList<int>{60, 20, 20} << 0;
        QTest::newRow("narrow by an uneven amount")
            << QList<int>{60, 60, 60} << 1 << 101 << 0 << QList<int>{60, 20, 21} << 1;
        // No column is fixed and only 60 is to be filled. No column goes below 10, and the widths
        // expected are 13, 10 and 63 with no extra.
        QTest::newRow("narrow, never below 10")
            << QList<int>{50, 20, 100} << 0 << 60 << 0 << QList<int>{13, 10, 63} << 0;
        // When every column is fixed, the widths are unchanged and the extra is 0.
        QTest::newRow("only fixed columns") << QList<int>{40, 40} << 2 << 300 << 0 << QList<int>{40, 40} << 0;
    }
    void adjustColumnWidths() {
        QFETCH(QList<int>, widths);
        QFETCH(int, fixed);
        QFETCH(int, available);
        QFETCH(int, previous);
        QFETCH(QList<int>, expected);
        QFETCH(int, extra);
        const TWidthAdjustment r = AdjustColumnWidths(widths, fixed, available, previous);
        QCOMPARE(r.widths, expected);
        QCOMPARE(r.lastExtra, extra);
    }

    void columnsFillTheGridOnResize() {
        TGridWindow w;
        w.grid->SetFixedCols(1);
        // After each resize, the column widths must add up to the viewport width, and column 0
        // must keep the width read before the first resize.
        w.grid->SetAdjustColumnWidth(true);
        const int fixedWidth = w.grid->columnWidth(0);
        for (int width : {900, 640, 1100}) {
            w.window.resize(width, 260);
            QVERIFY(w.Show());
            int sum = 0;
            for (int c = 0; c < w.grid->Model()->columnCount(); ++c)
                sum += w.grid->columnWidth(c);
            QCOMPARE(sum, w.grid->viewport()->width());
            QCOMPARE(w.grid->columnWidth(0), fixedWidth);
        }
    }

    void columnLayoutIsKept() {
        {
            // The first window is gone when this block ends, and by then its column layout must be
            // in the settings file.
            TGridWindow w;
            w.grid->SetLayoutSection(QStringLiteral("FormTrans"));
            QVERIFY(w.Show());
            QHeaderView* titles = w.grid->horizontalHeader();
            // Amount is moved to visual position 1, and Name is widened to 222.
            titles->moveSection(titles->visualIndex(w.Column(QStringLiteral("Amount"))), 1);
            w.grid->setColumnWidth(w.Column(QStringLiteral("Name")), 222);
            w.window.hide();
        }
        QSettings settings(m_global.SettingsFileName(), QSettings::IniFormat);
        // The key is the layout section, then the grid's object name and Columns. Each entry is
        // field:width in visual order, seven in all.
        const QStringList saved =
            settings.value(QStringLiteral("FormTrans/grdPersonsColumns")).toStringList();
        QCOMPARE(saved.size(), 7);
        QVERIFY(saved[1].startsWith(QStringLiteral("Amount:")));
        QVERIFY(saved.contains(QStringLiteral("Name:222")));
        // A new window with the same section restores Amount at position 1 and the Name width of
        // 222.
        TGridWindow again;
        again.grid->SetLayoutSection(QStringLiteral("FormTrans"));
        QVERIFY(again.Show());
        QCOMPARE(again.grid->horizontalHeader()->logicalIndex(1), again.Column(QStringLiteral("Amount")));
        QCOMPARE(again.grid->columnWidth(again.Column(QStringLiteral("Name"))), 222);
    }

    // ------------------------------------------------------------ grouped grid

    void groupShadingOrder_data() {
        // The days in the order they are added, and the days expected to be shaded.
        QTest::addColumn<QList<int>>("drawn");
        QTest::addColumn<QList<int>>("shaded");
        QTest::newRow("day 1 drawn first") << QList<int>{1, 1, 2, 3, 3} << QList<int>{2};
        // All four rows fit one pattern in sorted key order: the first key added stays plain, and
        // keys an odd number of places from it are shaded. Here 2 comes first, so 1 and 3 are
        // shaded.
        QTest::newRow("day 2 drawn first") << QList<int>{2, 3, 3, 1, 1} << QList<int>{1, 3};
        QTest::newRow("day 3 drawn first") << QList<int>{3, 3, 2, 1, 1} << QList<int>{2};
        QTest::newRow("a lone day") << QList<int>{7, 7} << QList<int>{};
    }
    void groupShadingOrder() {
        QFETCH(QList<int>, drawn);
        QFETCH(QList<int>, shaded);
        // Keys are the day padded with zeros to ten digits, the same form the grouped-grid slot
        // uses for its row key.
        auto key = [](int day) { return QStringLiteral("%1").arg(day, 10, 10, QLatin1Char('0')); };
        TGroupShading shading;
        for (int day : drawn)
            shading.AddKey(key(day));
        for (int day : drawn)
            QCOMPARE(shading.IsShaded(key(day)), shaded.contains(day));
    }

    void groupShadingIgnoresCaseAndPrunes() {
        TGroupShading shading;
        // AddKey returns true for a new key and false for one already held. Keys that differ only
        // in case count as the same, so αλφα is refused.
        QVERIFY(shading.AddKey(QStringLiteral("Αλφα")));
        QVERIFY(!shading.AddKey(QStringLiteral("αλφα")));
        QVERIFY(shading.AddKey(QStringLiteral("Βήτα")));
        // Βήτα, the second key, is shaded, even when asked for in capitals.
        QVERIFY(shading.IsShaded(QStringLiteral("ΒΉΤΑ")));
        for (int i = 0; i < 30; ++i)
            shading.AddKey(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(!shading.Prune({QStringLiteral("k01")}, 25)); // 32 keys: within 25 + 10
        // With a limit of 20, 20 + 10 = 30 is below the 32 keys, so Prune drops all but the listed
        // keys, leaving k01 and k02.
        QVERIFY(shading.Prune({QStringLiteral("k01"), QStringLiteral("k02")}, 20));
        QCOMPARE(shading.Keys(), (QStringList{QStringLiteral("k01"), QStringLiteral("k02")}));
    }

    void groupedGridShadesEveryOtherDay() {
        // The grouped grid is passed in, so TGridWindow lays it out and binds it, starting with no
        // rows.
        auto* grid = new TDBGroupedGrid;
        TGridWindow w(0, grid);
        // Five records on days 1, 1, 2, 3 and 3 of May 2024, the same order as groupShadingOrder's
        // first row, where only day 2 is shaded.
        for (int day : {1, 1, 2, 3, 3}) {
            w.data->Append();
            w.Set(QStringLiteral("Name"), QStringLiteral("Εργασία"));
            w.Set(QStringLiteral("Day"), QDate(2024, 5, day));
            w.data->Post();
        }
        // The row key is the day of the month, padded with zeros to ten digits.
        grid->OnGetRowKey = [](TDBGroupedGrid*, const TGridRow& row) {
            return QStringLiteral("%1").arg(row.Value(QStringLiteral("Day")).toDate().day(), 10, 10,
                                            QLatin1Char('0'));
        };
        w.data->First();
        QVERIFY(w.Show());
        // The viewport is grabbed once, and each pixel is read just inside the right edge of a
        // Name cell.
        const QImage image = grid->viewport()->grab().toImage();
        // When VARELO_SNAPSHOT_DIR is set, a picture of the window is also saved there.
        const QString folder = qEnvironmentVariable("VARELO_SNAPSHOT_DIR");
        if (!folder.isEmpty()) QVERIFY(w.window.grab().save(folder + QStringLiteral("/groupedgrid.png")));
        const int nameColumn = w.Column(QStringLiteral("Name"));
        const QColor group = QColor::fromRgb(TDBGroupedGrid::GroupColour);
        for (int row = 1; row < 5; ++row) { // row 0 holds the selected cell
            const QRect cell = grid->visualRect(grid->Model()->index(row, nameColumn));
            const QColor pixel = image.pixelColor(cell.right() - 3, cell.center().y());
            // Only row 2, the day-2 record, has the group colour.
            QCOMPARE(pixel == group, row == 2);
        }
    }

    // ------------------------------------------------------------ large tables

    void largeTableOpensAndScrollsLazily() {
        TTestDatabase t;
        // 200,000 rows go in as 2,000 statements of 100 rows each, inside one transaction.
        constexpr int Rows = 200'000, PerInsert = 100;
        {
            const QString sql =
                QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, Dscr, PrmVal) VALUES ") +
                QStringList(PerInsert, QStringLiteral("(?, ?, ?, ?)")).join(QStringLiteral(", "));
            t.db()->StartTransaction();
            for (int start = 0; start < Rows; start += PerInsert) {
                QVariantList values;
                // COMPANY_CD is 0 for the first 100,000 rows and 1 after that. CD starts again at
                // 000000 with each company, and PrmVal is i mod 97.
                for (int i = start; i < start + PerInsert; ++i)
                    values << i / 100'000 << QStringLiteral("%1").arg(i % 100'000, 6, 10, QLatin1Char('0'))
                           << QStringLiteral("Παράμετρος %1").arg(i) << QString::number(i % 97);
                t.db()->Exec(sql, values);
            }
            t.db()->Commit();
        }
        auto prms = t.db()->NewTable(QStringLiteral("PRMS"), true);
        TEnhDataSource source(prms.get());
        QWidget window;
        auto* grid = new TEnhDBGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->SetDataSource(&source);
        window.resize(700, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The model reports all 200,000 rows at once.
        QCOMPARE(grid->Model()->rowCount(), Rows);
        grid->grab(); // paint the rows in sight
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        grid->grab();
        QCOMPARE(prms->RecNo(), Rows - 1);
        QCOMPARE(grid->currentIndex().row(), Rows - 1);
        QTest::keyClick(grid, Qt::Key_PageUp);
        QTest::keyClick(grid, Qt::Key_Up);
        grid->grab();
        // After reaching the end and coming back a page and a row, fewer than 2,000 rows, or 1% of
        // the table, have been read. The count is printed when it is not.
        QVERIFY2(prms->RowsRead() < 2'000, qPrintable(QString::number(prms->RowsRead())));
    }

    // ------------------------------------------------------------ look

    void looksTidy() {
        // The application look is set before the window is built, so the check below measures the
        // styled painting.
        SetupApplicationLook(*qApp);
        TGridWindow w;
        w.grid->SetTitleLines(2);
        w.grid->SetFixedCols(1);
        w.grid->SetAdjustColumnWidth(true);
        w.window.resize(900, 240);
        QVERIFY(w.Show());
        w.data->MoveTo(1);
        // Snapshots are saved only when VARELO_SNAPSHOT_DIR is set. That branch edits record 2 and
        // cancels, so the check below sees the stored values.
        const QString folder = qEnvironmentVariable("VARELO_SNAPSHOT_DIR");
        if (!folder.isEmpty()) {
            QVERIFY(w.window.grab().save(folder + QStringLiteral("/grid.png")));
            w.data->MoveTo(2);
            w.data->Edit();
            w.Set(QStringLiteral("Ok"), QVariant());
            w.GoTo(2, QStringLiteral("Day"));
            QTest::keyClick(w.grid, Qt::Key_F2);
            QVERIFY(w.window.grab().save(folder + QStringLiteral("/grid-editing.png")));
            QTest::keyClick(Focused(), Qt::Key_F4);
            QVERIFY(w.grid->Calendar()->grab().save(folder + QStringLiteral("/grid-calendar.png")));
            QTest::keyClick(w.grid->Calendar()->Calendar(), Qt::Key_Escape);
            w.data->Cancel();
        }
        // A check box sits in the middle of its cell: its marks are as far from
        // the left edge as from the right one.
        const QImage image = w.grid->viewport()->grab().toImage();
        // Ok is true on row 3, because 3 is a multiple of 3, so its box shows a mark.
        const QRect cell = w.grid->visualRect(w.grid->Model()->index(3, w.Column(QStringLiteral("Ok"))));
        // The pixel just inside the cell's left edge is taken as background. The scan along the
        // cell's middle line then finds the first and last pixels that differ from it.
        const QColor background = image.pixelColor(cell.left() + 1, cell.center().y());
        int left = -1, right = -1;
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, cell.center().y()) != background) {
                if (left < 0) left = x;
                right = x;
            }
        QVERIFY(left > cell.left());
        // The two gaps may differ by at most 3 pixels.
        QVERIFY(std::abs((left - cell.left()) - (cell.right() - right)) <= 3);
    }
};

// Constructs TVareloApplication rather than using QTEST_MAIN, then runs every private slot of
// TestEnhDBGrid through qExec.
int main(int argc, char** argv) {
    TVareloApplication app(argc, argv);
    TestEnhDBGrid test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_enhdbgrid.moc"
