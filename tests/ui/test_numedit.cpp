/*
 * Checks the numeric box TNumEdit against the free functions that format, strip and check numbers,
 * making sure both give the same text and messages for the same input. Most tests place the box in
 * TForm, whose labelled box and second line edit let the focus really enter and leave it.
 * Characters are typed one at a time as key text. The messages the box would show go through the
 * dialog hook into m_errors. A TGlobalData is installed for the whole run and removed at its end.
 */
#include "core/globaldata.h"
#include "data/vareloerror.h"
#include "ui/applook.h"
#include "ui/dialogs.h"
#include "ui/errorhandler.h"
#include "ui/numedit.h"

#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QtTest>

using namespace varelo;

namespace {

// Each character is sent as key text with Key_unknown, so letters and signs that have no key code
// of their own are still typed.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A window with a labelled numeric box and another box to leave to.
struct TForm {
    QWidget form;
    // Members are set up in declaration order. Each widget is created without a parent and is
    // placed in the form when the constructor adds it to the layout.
    QFormLayout* layout = new QFormLayout(&form);
    QLabel* label = new QLabel(QStringLiteral("&Ποσότητα:"));
    TNumEdit* box = new TNumEdit;
    QLineEdit* other = new QLineEdit;
    explicit TForm(TEditFieldType type, int decimals = 0) {
        box->SetFieldType(type);
        box->SetDecimals(decimals);
        // The buddy label gives the box the field name used in its messages: 'Ποσότητα', without
        // the ampersand or the colon.
        label->setBuddy(box);
        layout->addRow(label, box);
        layout->addRow(QStringLiteral("Αλλο"), other);
    }
    // Shown with the focus in the other box, as the box is entered by the test.
    bool Show() {
        form.show();
        QApplication::setActiveWindow(&form);
        const bool active = QTest::qWaitForWindowActive(&form);
        other->setFocus(Qt::TabFocusReason);
        return active;
    }
    // Both moves use the Tab reason, as when the user tabs between the boxes.
    void Enter() { box->setFocus(Qt::TabFocusReason); }
    void Leave() { other->setFocus(Qt::TabFocusReason); }
};

} // namespace

class TestNumEdit : public QObject {
    Q_OBJECT
    TGlobalData m_global;
    QStringList m_errors;

private Q_SLOTS:
    void initTestCase() {
        SetGlobal(&m_global);
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_errors << text; };
    }
    void cleanupTestCase() {
        DialogHooks() = {};
        SetGlobal(nullptr);
    }
    void init() { m_errors.clear(); }

    void settingTheValue_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // Values outside the type's range are clamped to its limits, and whole types round to the
        // nearest integer. For example, a word of 70000 shows 65535, -5 shows 0, and an integer of
        // -2.5 shows -3.
        QTest::newRow("word above its range") << int(eftWord) << 0 << 70000.0 << QStringLiteral("65535");
        QTest::newRow("word below its range") << int(eftWord) << 0 << -5.0 << QStringLiteral("0");
        QTest::newRow("smallint above") << int(eftSmallInt) << 0 << 40000.0 << QStringLiteral("32767");
        QTest::newRow("smallint below") << int(eftSmallInt) << 0 << -40000.0 << QStringLiteral("-32768");
        QTest::newRow("integer to the nearest") << int(eftInteger) << 0 << 2.5 << QStringLiteral("3");
        QTest::newRow("integer, negative") << int(eftInteger) << 0 << -2.5 << QStringLiteral("-3");
        QTest::newRow("integer limit") << int(eftInteger) << 0 << 1e12 << QStringLiteral("2147483647");
        // Doubles show the set number of decimals with a comma separator, so 1234.5 with two
        // decimals reads "1234,50".
        QTest::newRow("double, 2 decimals") << int(eftDouble) << 2 << 1234.5 << QStringLiteral("1234,50");
        QTest::newRow("double, no decimals") << int(eftDouble) << 0 << 2.6 << QStringLiteral("3");
    }
    void settingTheValue() {
        QFETCH(int, type);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, shown);
        TNumEdit box;
        box.SetFieldType(TEditFieldType(type));
        box.SetDecimals(decimals);
        box.SetValue(value);
        QCOMPARE(box.text(), shown);
        // The free function gives the same text as the box.
        QCOMPARE(NumberPlainText(value, TEditFieldType(type), decimals), shown);
    }

    void displayAndEditForms_data() {
        QTest::addColumn<bool>("commas");
        QTest::addColumn<bool>("rate");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("edit");
        // The grouping dots and the " %" appear only in the display form; the edit form is always
        // the plain number.
        QTest::newRow("plain") << false << false << QStringLiteral("1234,50") << QStringLiteral("1234,50");
        QTest::newRow("commas") << true << false << QStringLiteral("1.234,50") << QStringLiteral("1234,50");
        QTest::newRow("rate") << false << true << QStringLiteral("1234,50 %") << QStringLiteral("1234,50");
        QTest::newRow("both") << true << true << QStringLiteral("1.234,50 %") << QStringLiteral("1234,50");
    }
    void displayAndEditForms() {
        QFETCH(bool, commas);
        QFETCH(bool, rate);
        QFETCH(QString, display);
        QFETCH(QString, edit);
        TForm f(eftDouble, 2);
        f.box->SetCommas(commas);
        f.box->SetIsRate(rate);
        f.box->SetValue(1234.5);
        QVERIFY(f.Show());
        QCOMPARE(f.box->text(), display);
        // Shown right-aligned when idle; on entry, the box switches to the left-aligned edit form
        // with all of its text selected.
        QCOMPARE(f.box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(f.box->Value(), 1234.5);
        f.Enter();
        QCOMPARE(f.box->text(), edit);
        QCOMPARE(f.box->selectedText(), edit);
        QCOMPARE(f.box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(f.box->Value(), 1234.5);
        f.Leave();
        QCOMPARE(f.box->text(), display);
        QCOMPARE(f.box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(NumberDisplayText(1234.5, eftDouble, 2, commas, rate), display);
        // StripNumberText turns each display form back into the edit form.
        QCOMPARE(StripNumberText(display), edit);
        QVERIFY(m_errors.isEmpty());
    }

    void outOfRangeIsRefusedAndTheEnteredValueComesBack() {
        TForm f(eftSmallInt);
        f.box->SetValue(100);
        QVERIFY(f.Show());
        f.Enter();
        Type(f.box, QStringLiteral("40000"));
        // While editing, out-of-range text is kept as typed; the check runs on leaving.
        QCOMPARE(f.box->text(), QStringLiteral("40000"));
        f.Leave();
        const QString message = QStringLiteral("Το 40000 δεν είναι έγκυρη τιμή για το πεδίο 'Ποσότητα'. Το "
                                               "επιτρεπτό όριο τιμών είναι από -32768 μέχρι 32767");
        QCOMPARE(m_errors, QStringList{message});
        QCOMPARE(RangeMessage(40000, QStringLiteral("Ποσότητα"), -32768, 32767), message);
        // The refusal keeps the focus in the box, still editing, with the value it had on entry,
        // 100, put back and selected.
        QVERIFY(f.box->hasFocus());
        QVERIFY(f.box->Editing());
        QCOMPARE(f.box->text(), QStringLiteral("100"));
        QCOMPARE(f.box->selectedText(), QStringLiteral("100"));
        // Leaving again raises no second message, and the value stays 100.
        f.Leave();
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(f.box->Value(), 100.0);
    }

    void validateHandlerRefusalKeepsTheTypedText() {
        TForm f(eftInteger);
        f.box->SetValue(5);
        // The handler throws for any value above 10; the exception's text becomes the message
        // shown.
        f.box->OnValidate = [](TNumEdit*, double v) {
            if (v > 10) throw VareloError(QStringLiteral("Το πολύ 10 τεμάχια"));
        };
        QVERIFY(f.Show());
        f.Enter();
        Type(f.box, QStringLiteral("12"));
        f.Leave();
        QCOMPARE(m_errors, QStringList{QStringLiteral("Το πολύ 10 τεμάχια")});
        QVERIFY(f.box->hasFocus());
        // Unlike a range refusal, a handler's refusal keeps the typed text, selected.
        QCOMPARE(f.box->text(), QStringLiteral("12"));
        QCOMPARE(f.box->selectedText(), QStringLiteral("12"));
        // Escape still goes back to the value the box had when first entered.
        QTest::keyClick(f.box, Qt::Key_Escape);
        QCOMPARE(f.box->text(), QStringLiteral("5"));
        f.Leave();
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(!f.box->Editing());
    }

    void keyFilter_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        const int d = int(eftDouble), s = int(eftSmallInt);
        // A sign is taken only where the text has none yet, and an exponent letter is taken once
        // and only in a double. Only the comma is taken as the decimal point, and only in a
        // double.
        QTest::newRow("digit") << s << QStringLiteral("12") << QStringLiteral("3") << true;
        QTest::newRow("first minus") << s << QStringLiteral("12") << QStringLiteral("-") << true;
        QTest::newRow("second minus") << d << QStringLiteral("-12") << QStringLiteral("-") << false;
        QTest::newRow("second plus") << s << QStringLiteral("+1") << QStringLiteral("+") << false;
        QTest::newRow("first E") << d << QStringLiteral("12") << QStringLiteral("E") << true;
        QTest::newRow("second E") << d << QStringLiteral("1E2") << QStringLiteral("E") << false;
        QTest::newRow("second e") << d << QStringLiteral("1e2") << QStringLiteral("e") << false;
        QTest::newRow("E in a whole number") << s << QStringLiteral("12") << QStringLiteral("E") << false;
        QTest::newRow("decimal separator") << d << QStringLiteral("12") << QStringLiteral(",") << true;
        QTest::newRow("decimal in a whole number")
            << s << QStringLiteral("12") << QStringLiteral(",") << false;
        QTest::newRow("other point") << d << QStringLiteral("12") << QStringLiteral(".") << false;
        QTest::newRow("letter") << d << QStringLiteral("12") << QStringLiteral("α") << false;
    }
    void keyFilter() {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        // The free filter and the box must agree; the form's two decimals let the double rows take
        // a comma.
        QCOMPARE(NumberKeyAccepted(key[0], text, TEditFieldType(type)), accepted);
        TForm f(TEditFieldType(type), 2);
        QVERIFY(f.Show());
        f.Enter();
        Type(f.box, text);
        Type(f.box, key);
        QCOMPARE(f.box->text(), accepted ? text + key : text);
    }

    void signTypedOverTheWholeTextIsTaken() {
        TForm f(eftSmallInt);
        f.box->SetValue(-5);
        QVERIFY(f.Show());
        // A minus is taken here although the text already has one, because the selected "-5" is
        // typed over.
        f.Enter(); // the text "-5" is selected and goes when typed over
        Type(f.box, QStringLiteral("-7"));
        QCOMPARE(f.box->text(), QStringLiteral("-7"));
    }

    void escapePutsTheEnteredValueBack() {
        TForm f(eftDouble, 2);
        f.box->SetCommas(true);
        f.box->SetValue(7);
        QVERIFY(f.Show());
        f.Enter();
        Type(f.box, QStringLiteral("123"));
        QTest::keyClick(f.box, Qt::Key_Escape);
        // Escape puts back the edit form of the value on entry, "7,00" without grouping, and
        // selects it.
        QCOMPARE(f.box->text(), QStringLiteral("7,00"));
        QCOMPARE(f.box->selectedText(), QStringLiteral("7,00"));
        f.Leave();
        QCOMPARE(f.box->Value(), 7.0);
    }

    // An action whose button takes no focus reads the box while it is being
    // typed into: a half-typed entry is an error, not 0.
    void valueOfAHalfTypedEntryIsAnError_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Text that does not parse is quoted in the message, while an out-of-range value is shown
        // as a bare number followed by the type's limits.
        QTest::newRow("not a number")
            << int(eftDouble) << QStringLiteral("12-")
            << QStringLiteral("Το '12-' δεν είναι έγκυρος αριθμός για το πεδίο 'Ποσότητα'");
        QTest::newRow("exponent without digits")
            << int(eftDouble) << QStringLiteral("1E")
            << QStringLiteral("Το '1E' δεν είναι έγκυρος αριθμός για το πεδίο 'Ποσότητα'");
        QTest::newRow("sign only")
            << int(eftSmallInt) << QStringLiteral("-")
            << QStringLiteral("Το '-' δεν είναι έγκυρος ακέραιος αριθμός για το πεδίο 'Ποσότητα'");
        QTest::newRow("out of range")
            << int(eftWord) << QStringLiteral("70000")
            << QStringLiteral("Το 70000 δεν είναι έγκυρη τιμή για το πεδίο 'Ποσότητα'. Το "
                              "επιτρεπτό όριο τιμών είναι από 0 μέχρι 65535");
    }
    void valueOfAHalfTypedEntryIsAnError() {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TForm f(TEditFieldType(type), 2);
        f.box->SetValue(3);
        QVERIFY(f.Show());
        f.Enter();
        Type(f.box, typed);
        QCOMPARE(f.box->text(), typed);
        QString thrown;
        try {
            // Reading the value of a half-typed entry throws a VareloError instead of returning 0.
            f.box->Value();
        } catch (const VareloError& e) {
            thrown = e.message();
        }
        QCOMPARE(thrown, message);
        QCOMPARE(f.box->text(), typed); // reading changes nothing
        f.Leave();
        QCOMPARE(m_errors, QStringList{message}); // the same as leaving says
    }

    void emptyTextReadsZero() {
        TForm f(eftDouble, 2);
        f.box->SetValue(3);
        QVERIFY(f.Show());
        f.Enter();
        QTest::keyClick(f.box, Qt::Key_Delete); // the selected text goes
        // Delete removes the selected text and leaves the box empty.
        QCOMPARE(f.box->text(), QString());
        QCOMPARE(f.box->Value(), 0.0);
        f.Leave();
        // An empty box is not refused on leaving; it stays empty and reads 0.
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(f.box->text(), QString());
        QCOMPARE(f.box->Value(), 0.0);
    }

    void pasteTakesOnlyANumber_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("taken");
        // Pasted text is taken only when it converts to the box's type. Grouped text and a decimal
        // pasted into a whole type are both refused, and the box keeps its text.
        QTest::newRow("decimal into double") << int(eftDouble) << QStringLiteral("12,5") << true;
        QTest::newRow("text into double") << int(eftDouble) << QStringLiteral("abc") << false;
        QTest::newRow("grouped into double") << int(eftDouble) << QStringLiteral("1.234,5") << false;
        QTest::newRow("decimal into smallint") << int(eftSmallInt) << QStringLiteral("12,5") << false;
        QTest::newRow("whole into smallint") << int(eftSmallInt) << QStringLiteral("-42") << true;
    }
    void pasteTakesOnlyANumber() {
        QFETCH(int, type);
        QFETCH(QString, clipboard);
        QFETCH(bool, taken);
        QCOMPARE(ConvertsToNumber(clipboard, TEditFieldType(type)), taken);
        TForm f(TEditFieldType(type), 1);
        f.box->SetValue(1);
        QVERIFY(f.Show());
        f.Enter();
        const QString before = f.box->text();
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
        // A paste that is taken replaces the whole text, since entering the box selected all of
        // it.
        QCOMPARE(f.box->text(), taken ? clipboard : before);
    }

    void theNameInMessages() {
        TForm f(eftSmallInt);
        // Without a set label, the name comes from the buddy label's text.
        QCOMPARE(f.box->FieldName(), QStringLiteral("Ποσότητα"));
        f.box->SetLabel(QStringLiteral("Ημέρες εργασίας"));
        QCOMPARE(f.box->FieldName(), QStringLiteral("Ημέρες εργασίας"));
    }

    void propertiesRenderTheText() {
        TNumEdit box;
        QCOMPARE(box.text(), QString());
        // Changing a property of an empty box leaves it empty instead of showing 0.
        box.SetDecimals(2); // an empty box stays empty
        QCOMPARE(box.text(), QString());
        box.SetFieldType(eftDouble);
        // Each setter below re-renders the text: 1234.567 shows "1234,57" with two decimals,
        // "1.234,57" with grouping, and "1.234,6" with one decimal.
        box.SetValue(1234.567);
        QCOMPARE(box.text(), QStringLiteral("1234,57"));
        box.SetCommas(true);
        QCOMPARE(box.text(), QStringLiteral("1.234,57"));
        box.SetDecimals(1);
        QCOMPARE(box.text(), QStringLiteral("1.234,6"));
        box.SetFieldType(eftSmallInt);
        // As a small integer, the value rounds to 1235, which IntValue also returns.
        QCOMPARE(box.text(), QStringLiteral("1.235"));
        QCOMPARE(box.IntValue(), 1235);
    }
};

int main(int argc, char** argv) {
    // The test object is run from main so the application is built and its look applied before
    // qExec runs the tests.
    TVareloApplication app(argc, argv);
    SetupApplicationLook(app);
    TestNumEdit test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_numedit.moc"
