/*
 * Drives the data-aware editing controls on a real, active window. The controls are a plain edit
 * box, a masked date box with a pop-up calendar, a combo box of fixed items or stored values, and
 * a look-up combo over a list of codes. It also tests the free helpers they use for formats,
 * masks, pop-up placement and type-ahead. Each test binds a control either to an in-memory client
 * dataset or to a table in a fresh TTestDatabase. TCard hosts the control beside a second box, so
 * moving the focus away makes the control write its text back. initTestCase sends every message
 * into m_errors, and init empties it before each test, so tests can assert exact messages.
 */
#include "core/fieldhelpers.h"
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "support/testdatabase.h"
#include "ui/applook.h"
#include "ui/dblookupcombo.h"
#include "ui/dialogs.h"
#include "ui/enhcalendar.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbmemo.h"
#include "ui/errorhandler.h"
#include "ui/numedit.h"

#include <QFormLayout>
#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace varelo;

namespace {

// Types text as the keyboard does, one character at a time (Greek included).
void Type(QWidget* w, const QString& text) {
    // Each character goes as a click with Key_unknown and the character as its text, so Greek
    // letters arrive as typed text rather than as key codes.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Appends and posts one row, so the table holds it before the controls bind.
void AddCompany(TEnhTable* t, int code, const QString& name) {
    t->Append();
    t->FieldByName(QStringLiteral("CD"))->SetValue(code);
    t->FieldByName(QStringLiteral("DESCR"))->SetValue(name);
    t->Post();
}

// Like AddCompany, but each row also gets SubSys "1".
void AddType(TEnhTable* t, const QString& code, const QString& name) {
    t->Append();
    t->FieldByName(QStringLiteral("CD"))->SetValue(code);
    t->FieldByName(QStringLiteral("DESCR"))->SetValue(name);
    t->FieldByName(QStringLiteral("SubSys"))->SetValue(QStringLiteral("1"));
    t->Post();
}

// A small card window: the controls under test and a box to move the focus to.
struct TCard {
    QWidget form;
    // The layout is parented to form, so every widget added through it becomes a child of form and
    // is deleted with it.
    QFormLayout* layout = new QFormLayout(&form);
    QLineEdit* other = new QLineEdit(&form);
    // other is the first row. Leave gives it the focus with TabFocusReason, which makes the
    // control under test lose focus and write its text.
    TCard() { layout->addRow(QStringLiteral("Αλλο"), other); }
    template <class W> W* Add(const QString& label, W* w) {
        layout->addRow(label, w);
        return w;
    }
    // Returns false when the window never becomes active; tests wrap it in QVERIFY because focus
    // and key events need an active window.
    bool Show() {
        form.show();
        QApplication::setActiveWindow(&form);
        return QTest::qWaitForWindowActive(&form);
    }
    void Leave() { other->setFocus(Qt::TabFocusReason); }
};

} // namespace

class TestDbEdits : public QObject {
    Q_OBJECT
    TGlobalData m_global;
    QStringList m_errors;

private Q_SLOTS:
    void initTestCase() {
        // The global data is set once for the whole class and cleared in cleanupTestCase, where
        // the dialog hooks are also reset.
        SetGlobal(&m_global);
        // Each message becomes a string in m_errors instead of a dialog that would block the test.
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_errors << text; };
    }
    void cleanupTestCase() {
        DialogHooks() = {};
        SetGlobal(nullptr);
    }
    void init() { m_errors.clear(); }

    // ------------------------------------------------------------ TEnhDBEdit

    void greekTypingReachesTheTableOnLeavingAndOnPost() {
        TTestDatabase db;
        TEnhTable companies(db.db());
        companies.SetTableName(QStringLiteral("COMPANIS"));
        companies.Open();
        AddCompany(&companies, 1, QStringLiteral("Αλφα"));
        AddCompany(&companies, 2, QStringLiteral("Βήτα"));
        companies.First();
        TEnhDataSource source(&companies);
        TCard card;
        auto* name = card.Add(QStringLiteral("Επωνυμία"), new TEnhDBEdit);
        name->Bind(&source, QStringLiteral("DESCR"));
        QVERIFY(card.Show());
        QCOMPARE(name->text(), QStringLiteral("Αλφα"));
        // The box's maximum length follows the DESCR field's size.
        QCOMPARE(name->maxLength(), 40);
        QVERIFY(!name->isReadOnly());

        // Typing: the record goes into edit and counts as changed at once.
        name->setFocus(Qt::TabFocusReason);
        Type(name, QStringLiteral("Ωμέγα Α.Ε."));
        QCOMPARE(companies.State(), TDataSetState::Edit);
        QVERIFY(companies.Modified());
        // While the box has the focus, the field still holds the old text, even though the record
        // already counts as changed.
        QCOMPARE(companies.FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Αλφα"));
        // Focus leaving the box writes the text into the field.
        card.Leave();
        QCOMPARE(companies.FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Ωμέγα Α.Ε."));
        companies.Post();

        // Moving shows the other record; typing and posting without leaving writes it too.
        companies.Next();
        QCOMPARE(name->text(), QStringLiteral("Βήτα"));
        name->setFocus(Qt::TabFocusReason);
        Type(name, QStringLiteral("Σίγμας"));
        // Post without leaving the box also pulls the pending text in first.
        companies.Post();
        QCOMPARE(name->text(), QStringLiteral("Σίγμας"));

        // A second table on the same database reads the rows back, proving that both posts reached
        // storage.
        TEnhTable check(db.db());
        check.SetTableName(QStringLiteral("COMPANIS"));
        check.Open();
        QVERIFY(check.FindKey({1}));
        QCOMPARE(check.FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Ωμέγα Α.Ε."));
        QVERIFY(check.FindKey({2}));
        QCOMPARE(check.FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Σίγμας"));
        QVERIFY(m_errors.isEmpty());
    }

    void escapeRestoresTheFieldsValue() {
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("Name"), TFieldType::String, 20);
        data.CreateDataSet();
        data.Append();
        data.FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Παπαδόπουλος"));
        data.Post();
        TEnhDataSource source(&data);
        TCard card;
        auto* name = card.Add(QStringLiteral("Ονομα"), new TEnhDBEdit);
        name->Bind(&source, QStringLiteral("Name"));
        QVERIFY(card.Show());
        name->setFocus(Qt::TabFocusReason);
        Type(name, QStringLiteral("Ξ"));
        QVERIFY(name->IsModified());
        // Escape puts the field's value back in the box and clears the box's modified state, so
        // leaving writes nothing.
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(name->text(), QStringLiteral("Παπαδόπουλος"));
        QVERIFY(!name->IsModified());
        card.Leave();
        QCOMPARE(data.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Παπαδόπουλος"));
    }

    // Three ways to fail: text that is not an integer, an integer that OnValidate refuses, and a
    // date that does not exist. Each message names the field by its display label 'Πλήθος'.
    void refusedTextStaysInTheBoxWithTheFocus_data() {
        QTest::addColumn<TFieldType>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number")
            << TFieldType::Integer << QStringLiteral("1-2")
            << QStringLiteral("Η τιμή \"1-2\" δεν είναι έγκυρος ακέραιος για το πεδίο 'Πλήθος'");
        QTest::newRow("refused by the field") << TFieldType::Integer << QStringLiteral("-5")
                                              << QStringLiteral("Το πλήθος δεν μπορεί να είναι αρνητικό");
        QTest::newRow("no such day")
            << TFieldType::Date << QStringLiteral("31022024")
            << QStringLiteral("Η τιμή \"31/02/2024\" δεν είναι έγκυρη ημερομηνία για το πεδίο 'Πλήθος'");
    }
    void refusedTextStaysInTheBoxWithTheFocus() {
        QFETCH(TFieldType, type);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("Qty"), type);
        data.CreateDataSet();
        TField* qty = data.FieldByName(QStringLiteral("Qty"));
        qty->SetDisplayLabel(QStringLiteral("Πλήθος"));
        // With the date format, the typed digits "31022024" fill the mask and the message quotes
        // them as "31/02/2024".
        if (type == TFieldType::Date) SetDateFormat(qty);
        qty->OnValidate = [](TField*, const QVariant& v) {
            // Only negative integers reach this refusal; "1-2" already fails to convert, so the
            // hook never runs for it.
            if (v.typeId() == QMetaType::Int && v.toInt() < 0)
                throw VareloError(QStringLiteral("Το πλήθος δεν μπορεί να είναι αρνητικό"));
        };
        TEnhDataSource source(&data);
        TCard card;
        auto* box = card.Add(QStringLiteral("Πλήθος"), new TEnhDBEdit);
        box->Bind(&source, QStringLiteral("Qty"));
        QVERIFY(card.Show());
        box->setFocus(Qt::TabFocusReason);
        // The cursor goes to the start so that typed digits fill a masked box from its first slot.
        box->home(false);
        Type(box, typed);
        // What the box shows after typing, with any mask separators, is kept to compare after the
        // refusal.
        const QString shown = box->text();
        card.Leave();
        // Exactly one message. The box keeps the focus with all its text selected, the field stays
        // null and the box stays modified.
        QCOMPARE(m_errors, QStringList{message});
        QVERIFY(box->hasFocus());
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->selectedText(), shown);
        QVERIFY(qty->IsNull());
        QVERIFY(box->IsModified());
        // Enter gives the same answer and keeps the text.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(m_errors.size(), 2);
        QCOMPARE(box->text(), shown);
    }

    void readOnlyFollowsTheField() {
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("Name"), TFieldType::String, 8);
        data.CreateDataSet();
        TEnhDataSource source(&data);
        TEnhDBEdit box;
        // An unbound box is read-only.
        QVERIFY(box.isReadOnly()); // unbound
        box.Bind(&source, QStringLiteral("Name"));
        QVERIFY(!box.isReadOnly());
        QCOMPARE(box.maxLength(), 8);
        data.FieldByName(QStringLiteral("Name"))->SetReadOnly(true);
        // SetReadOnly re-evaluates the state. The box is read-only when either the field or the
        // box itself says so: field read-only with box false gives read-only, and field writable
        // with box true gives read-only too.
        box.SetReadOnly(false); // refreshes the state
        QVERIFY(box.isReadOnly());
        data.FieldByName(QStringLiteral("Name"))->SetReadOnly(false);
        box.SetReadOnly(true);
        QVERIFY(box.isReadOnly());
    }

    void fieldTextsFollowTheFormats_data() {
        QTest::addColumn<TFieldType>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("edit");
        // Each row gives a value and its expected display and edit texts; the Float rows get two
        // decimals with grouping. 1234.5 displays as "1.234,50" but edits as "1234,50" without
        // grouping. A date shows the same both ways, and null gives empty texts.
        QTest::newRow("amount") << TFieldType::Float << QVariant(1234.5) << QStringLiteral("1.234,50")
                                << QStringLiteral("1234,50");
        QTest::newRow("date") << TFieldType::Date << QVariant(QDate(2024, 3, 5))
                              << QStringLiteral("05/03/2024") << QStringLiteral("05/03/2024");
        QTest::newRow("null") << TFieldType::Float << QVariant() << QString() << QString();
    }
    void fieldTextsFollowTheFormats() {
        QFETCH(TFieldType, type);
        QFETCH(QVariant, value);
        QFETCH(QString, display);
        QFETCH(QString, edit);
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("F"), type);
        data.CreateDataSet();
        TField* f = data.FieldByName(QStringLiteral("F"));
        if (type == TFieldType::Float) SetFloatFormat(f, 2, false, true);
        data.Append();
        f->SetValue(value);
        QCOMPARE(FieldDisplayText(f), display);
        QCOMPARE(FieldEditText(f), edit);
        // The edit text must parse back to exactly the stored value.
        QCOMPARE(FieldValueFromText(f, edit), f->Value());
    }

    void editMasksBecomeInputMasks() {
        // In these cases a '9' becomes '0' and a '0' becomes '9', the leading '!' and the ";1" go
        // away, and a '_' blank stays as ";_". With a space blank, no blank part is kept. Empty
        // stays empty.
        QCOMPARE(InputMaskFromEditMask(QStringLiteral("!99/99/9999;1; ")), QStringLiteral("00/00/0000"));
        QCOMPARE(InputMaskFromEditMask(QStringLiteral("!90:00;1;_")), QStringLiteral("09:99;_"));
        QCOMPARE(InputMaskFromEditMask(QString()), QString());
    }

    // ------------------------------------------------------------ calendar

    void popupPosition_data() {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("popup");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        // Each row is traced on a 1920×1080 screen with a 200×180 pop-up. Below: the anchor's
        // bottom is 122, so y is 122. Just fits: 900+180 reaches 1080 exactly, so the pop-up stays
        // below. Above: 1022+180 overflows, so y is 1000−180=820. Right edge: 1850+200 passes
        // 1920, so x is 1720. On a screen starting at 1920, x is raised to 1920. Taller than both
        // sides: 900 high fits neither below nor above, so y is clamped to 0.
        const QRect screen(0, 0, 1920, 1080);
        const QSize popup(200, 180);
        QTest::newRow("below") << QRect(100, 100, 120, 22) << popup << screen << QPoint(100, 122);
        QTest::newRow("just fits below") << QRect(100, 878, 120, 22) << popup << screen << QPoint(100, 900);
        QTest::newRow("above at the bottom")
            << QRect(100, 1000, 120, 22) << popup << screen << QPoint(100, 820);
        QTest::newRow("kept left of the right edge")
            << QRect(1850, 100, 60, 22) << popup << screen << QPoint(1720, 122);
        QTest::newRow("kept right of the left edge")
            << QRect(1900, 300, 60, 22) << popup << QRect(1920, 0, 1920, 1080) << QPoint(1920, 322);
        QTest::newRow("bottom right corner")
            << QRect(1880, 1050, 40, 22) << popup << screen << QPoint(1720, 870);
        QTest::newRow("taller than both sides")
            << QRect(100, 500, 120, 22) << QSize(200, 900) << screen << QPoint(100, 0);
    }
    void popupPosition() {
        QFETCH(QRect, anchor);
        QFETCH(QSize, popup);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(PopupPosition(anchor, popup, screen), expected);
    }

    void calendarStartsOnTheTypedDateOrToday() {
        // A blank mask or an impossible date falls back to today.
        QCOMPARE(CalendarStartDate(QStringLiteral("12/03/2024")), QDate(2024, 3, 12));
        QCOMPARE(CalendarStartDate(QStringLiteral("  /  /    ")), QDate::currentDate());
        QCOMPARE(CalendarStartDate(QStringLiteral("31/02/2024")), QDate::currentDate());
    }

    void chooseInTheCalendarStoresTheDate() {
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("DocDate"), TFieldType::Date);
        data.CreateDataSet();
        data.Append();
        data.FieldByName(QStringLiteral("DocDate"))->SetValue(QDate(2024, 3, 12));
        data.Post();
        TEnhDataSource source(&data);
        TCard card;
        auto* date = card.Add(QStringLiteral("Ημερομηνία"), new TEnhDBDateEdit);
        date->Bind(&source, QStringLiteral("DocDate"));
        QVERIFY(card.Show());
        QCOMPARE(date->text(), QStringLiteral("12/03/2024"));
        date->setFocus(Qt::TabFocusReason);

        // F4 opens the pop-up on the stored date. It is placed by PopupPosition over the box's
        // global rectangle and the available area of its screen.
        QTest::keyClick(date, Qt::Key_F4);
        TEnhPopupCalendar* popup = date->Calendar();
        QVERIFY(popup->IsOpen());
        QCOMPARE(popup->Calendar()->Date(), QDate(2024, 3, 12));
        const QRect box(date->mapToGlobal(QPoint(0, 0)), date->size());
        QCOMPARE(popup->pos(), PopupPosition(box, popup->size(), date->screen()->availableGeometry()));
        // The keys reach the calendar: a week back is the 5th.
        QWidget* keys = QApplication::focusWidget();
        QVERIFY(keys && popup->isAncestorOf(keys));
        QTest::keyClick(keys, Qt::Key_Up);
        QCOMPARE(popup->Calendar()->Date(), QDate(2024, 3, 5));
        // Return takes the date, closes the pop-up and writes the field, leaving the dataset in
        // edit until Post.
        QTest::keyClick(keys, Qt::Key_Return);
        QVERIFY(!popup->IsOpen());
        QCOMPARE(data.FieldByName(QStringLiteral("DocDate"))->AsDate(), QDate(2024, 3, 5));
        QCOMPARE(date->text(), QStringLiteral("05/03/2024"));
        QCOMPARE(data.State(), TDataSetState::Edit);

        // Escape closes and changes nothing; the button opens and closes.
        data.Post();
        date->ButtonClick();
        QVERIFY(popup->IsOpen());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Escape closes the pop-up without writing, so after the earlier Post the dataset stays in
        // Browse on the 5th.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!popup->IsOpen());
        QCOMPARE(data.FieldByName(QStringLiteral("DocDate"))->AsDate(), QDate(2024, 3, 5));
        QCOMPARE(data.State(), TDataSetState::Browse);
        // The button toggles the pop-up: one click opens it and the next closes it.
        date->ButtonClick();
        QVERIFY(date->IsDroppedDown());
        date->ButtonClick();
        QVERIFY(!date->IsDroppedDown());
        QVERIFY(m_errors.isEmpty());
    }

    void calendarOnAnEmptyBoxOpensOnTodayAndReadOnlyTakesNothing() {
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("DocDate"), TFieldType::Date);
        data.CreateDataSet();
        TEnhDataSource source(&data);
        TCard card;
        auto* date = card.Add(QStringLiteral("Ημερομηνία"), new TEnhDBDateEdit);
        date->Bind(&source, QStringLiteral("DocDate"));
        date->SetReadOnly(true);
        QVERIFY(card.Show());
        date->DropDown();
        // An empty box opens the calendar on today.
        QCOMPARE(date->Calendar()->Calendar()->Date(), QDate::currentDate());
        // In a read-only box, choosing a date closes the pop-up but starts no edit and appends no
        // record.
        date->Calendar()->Choose(QDate(2024, 3, 5));
        QVERIFY(!date->IsDroppedDown());
        QCOMPARE(data.State(), TDataSetState::Browse);
        QVERIFY(data.IsEmpty());
    }

    void typedDateIsWrittenThroughTheMask() {
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("DocDate"), TFieldType::Date);
        data.CreateDataSet();
        TEnhDataSource source(&data);
        TCard card;
        auto* date = card.Add(QStringLiteral("Ημερομηνία"), new TEnhDBDateEdit);
        date->Bind(&source, QStringLiteral("DocDate"));
        QVERIFY(card.Show());
        // A date field gets the same mask that InputMaskFromEditMask builds from "!99/99/9999;1;
        // ".
        QCOMPARE(date->inputMask(), QStringLiteral("00/00/0000"));
        date->setFocus(Qt::TabFocusReason);
        date->home(false);
        // Eight digits fill the mask: "01022024" becomes 01/02/2024, the 1st of February, once
        // focus leaves.
        Type(date, QStringLiteral("01022024"));
        card.Leave();
        QCOMPARE(data.FieldByName(QStringLiteral("DocDate"))->AsDate(), QDate(2024, 2, 1));
        QCOMPARE(date->text(), QStringLiteral("01/02/2024"));
    }

    // ------------------------------------------------------------ TEnhDBComboBox

    void comboValues_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("index");
        // With values enabled, the stored "0" or "1" picks its item by position in the values
        // list. An unknown "7" or a null gives index −1 and empty text.
        QTest::newRow("0 shows Αγαμος") << QVariant(QStringLiteral("0")) << 0;
        QTest::newRow("1 shows Εγγαμος") << QVariant(QStringLiteral("1")) << 1;
        QTest::newRow("unknown shows nothing") << QVariant(QStringLiteral("7")) << -1;
        QTest::newRow("null shows nothing") << QVariant() << -1;
    }
    void comboValues() {
        QFETCH(QVariant, stored);
        QFETCH(int, index);
        const QStringList items{QStringLiteral("Αγαμος"), QStringLiteral("Εγγαμος")};
        const QStringList values{QStringLiteral("0"), QStringLiteral("1")};
        // The free helper is checked first, then the same mapping through a bound combo.
        QCOMPARE(ComboIndexOfValue(items, values, true, stored.toString()), index);
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("Marital"), TFieldType::String, 1);
        data.CreateDataSet();
        data.Append();
        data.FieldByName(QStringLiteral("Marital"))->SetValue(stored);
        data.Post();
        TEnhDataSource source(&data);
        TEnhDBComboBox combo;
        combo.SetItems(items);
        combo.SetValues(values);
        combo.SetValuesEnabled(true);
        combo.Bind(&source, QStringLiteral("Marital"));
        // A combo with stored values is not editable; compare the combo at 1090, which has items
        // but no values and is editable.
        QVERIFY(!combo.isEditable());
        QCOMPARE(combo.currentIndex(), index);
        QCOMPARE(combo.currentText(), index < 0 ? QString() : items[index]);
    }

    void comboPickStoresTheValueAndDeleteClears() {
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("Marital"), TFieldType::String, 1);
        data.CreateDataSet();
        data.Append();
        data.FieldByName(QStringLiteral("Marital"))->SetValue(QStringLiteral("0"));
        data.Post();
        TEnhDataSource source(&data);
        TCard card;
        auto* combo = card.Add(QStringLiteral("Οικογενειακή κατάσταση"), new TEnhDBComboBox);
        combo->SetItems({QStringLiteral("Αγαμος"), QStringLiteral("Εγγαμος")});
        combo->SetValues({QStringLiteral("0"), QStringLiteral("1")});
        combo->SetValuesEnabled(true);
        combo->Bind(&source, QStringLiteral("Marital"));
        QVERIFY(card.Show());
        combo->setFocus(Qt::TabFocusReason);
        QCOMPARE(combo->currentText(), QStringLiteral("Αγαμος"));

        // Down moves to the next item and writes its value "1" at once, starting an edit.
        QTest::keyClick(combo, Qt::Key_Down); // picks "Εγγαμος"
        QCOMPARE(data.State(), TDataSetState::Edit);
        QCOMPARE(data.FieldByName(QStringLiteral("Marital"))->AsString(), QStringLiteral("1"));
        QCOMPARE(combo->currentText(), QStringLiteral("Εγγαμος"));

        // Delete empties the combo and sets the field to null.
        QTest::keyClick(combo, Qt::Key_Delete);
        QVERIFY(data.FieldByName(QStringLiteral("Marital"))->IsNull());
        QCOMPARE(combo->currentIndex(), -1);
        data.Post();
        data.FieldByName(QStringLiteral("Marital"))->SetReadOnly(true);
        // The field is now read-only and SetReadOnly refreshes the combo's state, so Down changes
        // nothing and the dataset stays in Browse.
        combo->SetReadOnly(false);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(data.State(), TDataSetState::Browse);
        QVERIFY(data.FieldByName(QStringLiteral("Marital"))->IsNull());
        QVERIFY(m_errors.isEmpty());
    }

    void editableComboShowsAnUnknownValueAndStoresTypedText() {
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("Speciality"), TFieldType::String, 20);
        data.CreateDataSet();
        data.Append();
        data.FieldByName(QStringLiteral("Speciality"))->SetValue(QStringLiteral("Ηλεκτρολόγος"));
        data.Post();
        TEnhDataSource source(&data);
        TCard card;
        auto* combo = card.Add(QStringLiteral("Ειδικότητα"), new TEnhDBComboBox);
        combo->SetItems({QStringLiteral("Κτίστης"), QStringLiteral("Υδραυλικός")});
        combo->Bind(&source, QStringLiteral("Speciality"));
        QVERIFY(card.Show());
        QVERIFY(combo->isEditable());
        // An editable combo shows a stored text that is not among its items, with index −1.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), QStringLiteral("Ηλεκτρολόγος"));
        combo->setFocus(Qt::TabFocusReason);
        // Selecting all makes the typed text replace the old text rather than add to it.
        combo->lineEdit()->selectAll();
        Type(combo, QStringLiteral("Μηχανικός"));
        QVERIFY(data.Modified());
        card.Leave();
        QCOMPARE(data.FieldByName(QStringLiteral("Speciality"))->AsString(), QStringLiteral("Μηχανικός"));
    }

    // ------------------------------------------------------------ look-up combo

    void lookupTypeAhead_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        // A code match wins. 'π' finds code "ΠΛ1" at row 2, although two descriptions also start
        // with π. Latin codes ignore case: "b0" finds "B01". Descriptions match ignoring case and
        // accents, from the start ("ΑΓΟΡ") or from inside ("επιστροφ" finds row 3). A σ in the
        // final position matches a final ς. No match and empty text both give −1.
        QTest::newRow("code first") << QStringLiteral("π") << 2;
        QTest::newRow("code, Latin any case") << QStringLiteral("b0") << 1;
        QTest::newRow("description start") << QStringLiteral("ΑΓΟΡ") << 0;
        QTest::newRow("description, final sigma") << QStringLiteral("πωλησεισ") << 1;
        QTest::newRow("inside a description") << QStringLiteral("επιστροφ") << 3;
        QTest::newRow("nothing") << QStringLiteral("ζζ") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void lookupTypeAhead() {
        QFETCH(QString, typed);
        QFETCH(int, row);
        const QList<TLookupEntry> entries{{QStringLiteral("A01"), QStringLiteral("Αγορές")},
                                          {QStringLiteral("B01"), QStringLiteral("Πωλησεις")},
                                          {QStringLiteral("ΠΛ1"), QStringLiteral("Πληρωμή")},
                                          {QStringLiteral("X09"), QStringLiteral("Ποσό επιστροφής")}};
        QCOMPARE(LookupTypeAhead(entries, typed), row);
    }

    void lookupStoresTheCodeAndRefusesAnUnknownOne() {
        TTestDatabase db;
        TEnhTable types(db.db());
        types.SetTableName(QStringLiteral("ACCTRNTB"));
        types.Open();
        AddType(&types, QStringLiteral("ΑΓ1"), QStringLiteral("Αγορά υλικών"));
        AddType(&types, QStringLiteral("ΠΛ1"), QStringLiteral("Πληρωμή προμηθευτή"));
        AddType(&types, QStringLiteral("ΤΙΜ"), QStringLiteral("Τιμολόγιο πώλησης"));
        TEnhClientDataset docs(nullptr);
        docs.AddFieldDef(QStringLiteral("TrnType"), TFieldType::String, 3);
        docs.CreateDataSet();
        docs.FieldByName(QStringLiteral("TrnType"))->SetDisplayLabel(QStringLiteral("Τύπος Κίνησης"));
        TEnhDataSource source(&docs);
        TCard card;
        auto* type = card.Add(QStringLiteral("Τύπος Κίνησης"), new TDBLookupCombo);
        type->Bind(&source, QStringLiteral("TrnType"));
        type->SetListSource(&types, QStringLiteral("CD"), QStringLiteral("DESCR"));
        // The form is widened so there is room for the description beside the code.
        card.form.resize(420, card.form.sizeHint().height());
        QVERIFY(card.Show());
        // The entries come from all three rows just added to ACCTRNTB.
        QCOMPARE(type->Entries().size(), 3);

        // A code in other letter case is stored as the list spells it.
        type->setFocus(Qt::TabFocusReason);
        // A code typed in lower case finds its description at once; on leaving, the list's own
        // spelling "ΠΛ1" is stored.
        Type(type, QStringLiteral("πλ1"));
        QCOMPARE(type->Description(), QStringLiteral("Πληρωμή προμηθευτή"));
        card.Leave();
        QCOMPARE(docs.FieldByName(QStringLiteral("TrnType"))->AsString(), QStringLiteral("ΠΛ1"));
        QCOMPARE(type->text(), QStringLiteral("ΠΛ1"));

        // An unknown code is refused with the field's name; the text stays.
        type->setFocus(Qt::TabFocusReason);
        type->selectAll();
        Type(type, QStringLiteral("ΧΧ9"));
        QCOMPARE(type->Description(), QString());
        // An unknown code gives one message built by UnknownCodeMessage. The text stays selected
        // in the focused box, and the field keeps "ΠΛ1".
        card.Leave();
        QCOMPARE(m_errors,
                 QStringList{UnknownCodeMessage(QStringLiteral("ΧΧ9"), QStringLiteral("Τύπος Κίνησης"))});
        QCOMPARE(m_errors.first(),
                 QStringLiteral("Δεν υπάρχει κωδικός \"ΧΧ9\" για το πεδίο 'Τύπος Κίνησης'"));
        QVERIFY(type->hasFocus());
        QCOMPARE(type->text(), QStringLiteral("ΧΧ9"));
        QCOMPARE(type->selectedText(), QStringLiteral("ΧΧ9"));
        QCOMPARE(docs.FieldByName(QStringLiteral("TrnType"))->AsString(), QStringLiteral("ΠΛ1"));
        // While the refused text is pending, Post throws.
        QVERIFY_THROWS_EXCEPTION(VareloError, docs.Post());

        // The list: typing searches the descriptions; Return takes the row.
        QTest::keyClick(type, Qt::Key_Escape);
        QCOMPARE(type->text(), QStringLiteral("ΠΛ1"));
        // Alt+Down opens the list on the row of the code in the box and gives the list the focus.
        QTest::keyClick(type, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(type->IsDroppedDown());
        auto* list = type->findChild<QTableView*>(QStringLiteral("lookupList"));
        QVERIFY(list);
        QCOMPARE(list->currentIndex().row(), 1); // on the code in the box
        QWidget* keys = QApplication::focusWidget();
        QCOMPARE(keys, list);
        // Typing in the open list searches the descriptions: "τιμολ" moves to row 2, and Return
        // stores that row's code.
        Type(keys, QStringLiteral("τιμολ"));
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(keys, Qt::Key_Return);
        QVERIFY(!type->IsDroppedDown());
        QCOMPARE(docs.FieldByName(QStringLiteral("TrnType"))->AsString(), QStringLiteral("ΤΙΜ"));
        QCOMPARE(type->Description(), QStringLiteral("Τιμολόγιο πώλησης"));
        docs.Post();
        // No new message since the unknown code: the only error is that first one.
        QCOMPARE(m_errors.size(), 1);
    }

    void lookupFollowsChangesOfTheList() {
        TEnhClientDataset list(nullptr);
        list.AddFieldDef(QStringLiteral("CD"), TFieldType::String, 6);
        list.AddFieldDef(QStringLiteral("DESCR"), TFieldType::String, 40);
        list.CreateDataSet();
        TEnhClientDataset docs(nullptr);
        docs.AddFieldDef(QStringLiteral("Prj_cd"), TFieldType::String, 6);
        docs.CreateDataSet();
        docs.Append();
        docs.FieldByName(QStringLiteral("Prj_cd"))->SetValue(QStringLiteral("Ε001"));
        // docs stays in insert, since its appended row is never posted.
        TEnhDataSource source(&docs);
        TDBLookupCombo project;
        project.resize(360, 24);
        project.Bind(&source, QStringLiteral("Prj_cd"));
        project.SetListSource(&list, QStringLiteral("CD"), QStringLiteral("DESCR"));
        // The code is not in the list yet, so the description is empty.
        QCOMPARE(project.Description(), QString());
        list.Append();
        list.FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("Ε001"));
        list.FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Σχολείο Καλαμάτας"));
        list.Post();
        // Adding the code to the list updates the description without rebinding, and shows the
        // label named "description".
        QCOMPARE(project.Description(), QStringLiteral("Σχολείο Καλαμάτας"));
        auto* label = project.findChild<QLabel*>(QStringLiteral("description"));
        QVERIFY(label && label->isVisibleTo(&project));
        QCOMPARE(label->text(), QStringLiteral("Σχολείο Καλαμάτας"));
    }

    // ------------------------------------------------------------ a look at the controls

    void grabAForm() {
        // The test only runs when VARELO_GRAB_DIR names a folder, and saves its pictures of the
        // controls there.
        const QString file = qEnvironmentVariable("VARELO_GRAB_DIR");
        if (file.isEmpty()) QSKIP("set VARELO_GRAB_DIR to look at the controls");
        TEnhClientDataset list(nullptr);
        list.AddFieldDef(QStringLiteral("CD"), TFieldType::String, 6);
        list.AddFieldDef(QStringLiteral("DESCR"), TFieldType::String, 40);
        list.CreateDataSet();
        for (const auto& [cd, descr] :
             {std::pair{"Ε001", "Σχολείο Καλαμάτας"}, std::pair{"Ε002", "Γέφυρα Αλφειού"},
              std::pair{"Ε003", "Πολυκατοικία οδού Ερμού 12"}}) {
            list.Append();
            list.FieldByName(QStringLiteral("CD"))->SetValue(QString::fromUtf8(cd));
            list.FieldByName(QStringLiteral("DESCR"))->SetValue(QString::fromUtf8(descr));
            list.Post();
        }
        TEnhClientDataset data(nullptr);
        data.AddFieldDef(QStringLiteral("Name"), TFieldType::String, 40);
        data.AddFieldDef(QStringLiteral("DocDate"), TFieldType::Date);
        data.AddFieldDef(QStringLiteral("Prj_cd"), TFieldType::String, 6);
        data.AddFieldDef(QStringLiteral("Marital"), TFieldType::String, 1);
        data.AddFieldDef(QStringLiteral("Notes"), TFieldType::Memo);
        data.CreateDataSet();
        data.Append();
        data.FieldByName(QStringLiteral("Notes"))
            ->SetValue(QStringLiteral("Εργάζεται από 2019.\nΑδεια έως 10/3."));
        data.FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Παπαδόπουλος Γεώργιος"));
        data.FieldByName(QStringLiteral("DocDate"))->SetValue(QDate(2024, 3, 5));
        data.FieldByName(QStringLiteral("Prj_cd"))->SetValue(QStringLiteral("Ε002"));
        data.FieldByName(QStringLiteral("Marital"))->SetValue(QStringLiteral("1"));
        data.Post();
        TEnhDataSource source(&data);
        TCard card;
        card.Add(QStringLiteral("Ονοματεπώνυμο"), new TEnhDBEdit)->Bind(&source, QStringLiteral("Name"));
        card.Add(QStringLiteral("Ημερομηνία"), new TEnhDBDateEdit)->Bind(&source, QStringLiteral("DocDate"));
        auto* prj = card.Add(QStringLiteral("Εργο"), new TDBLookupCombo);
        prj->Bind(&source, QStringLiteral("Prj_cd"));
        prj->SetListSource(&list, QStringLiteral("CD"), QStringLiteral("DESCR"));
        auto* combo = card.Add(QStringLiteral("Οικογ. κατάσταση"), new TEnhDBComboBox);
        combo->SetItems({QStringLiteral("Αγαμος"), QStringLiteral("Εγγαμος")});
        combo->SetValues({QStringLiteral("0"), QStringLiteral("1")});
        combo->SetValuesEnabled(true);
        combo->Bind(&source, QStringLiteral("Marital"));
        auto* amount = card.Add(QStringLiteral("Ποσό"), new TNumEdit);
        amount->SetFieldType(eftDouble);
        amount->SetDecimals(2);
        amount->SetCommas(true);
        amount->SetValue(1234.5);
        auto* memo = card.Add(QStringLiteral("Σημειώσεις"), new TEnhDBMemo);
        memo->setFixedHeight(60);
        memo->Bind(&source, QStringLiteral("Notes"));
        card.form.resize(420, card.form.sizeHint().height());
        QVERIFY(card.Show());
        card.form.grab().save(file + QStringLiteral("/dbedits.png"));
        // The look-up box is also saved at three times its size.
        prj->grab().scaled(prj->size() * 3).save(file + QStringLiteral("/lookup_box.png"));
        prj->DropDown();
        // Events are processed so the dropped-down list becomes the active pop-up before it is
        // grabbed.
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        popup->grab().save(file + QStringLiteral("/lookup_list.png"));
        prj->CloseUp();
        auto* date = card.form.findChild<TEnhDBDateEdit*>();
        date->DropDown();
        date->Calendar()->grab().save(file + QStringLiteral("/calendar.png"));
        date->CloseUp();
    }
};

int main(int argc, char** argv) {
    // The application and its look are set up before qExec, which runs initTestCase, then each
    // slot with init before it.
    TVareloApplication app(argc, argv);
    SetupApplicationLook(app);
    TestDbEdits test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_dbedits.moc"
