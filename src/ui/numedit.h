#pragma once

#include <QLineEdit>
#include <functional>

namespace varelo {

// Numeric kinds of a TNumEdit: whole numbers of three ranges, or decimals.
enum TEditFieldType { eftSmallInt, eftWord, eftInteger, eftDouble };

// --- The rules of the numeric box, without a widget.

// The range of a whole-number kind; eftDouble has none (bounded false).
struct TNumberRange {
    double min = 0;
    double max = 0;
    bool bounded = false;
};
TNumberRange RangeOf(TEditFieldType type);

// "Το 40000 δεν είναι έγκυρη τιμή για το πεδίο 'Ποσότητα'. Το επιτρεπτό όριο
// τιμών είναι από -32768 μέχρι 32767"
QString RangeMessage(double value, const QString& fieldName, double min, double max);

// The number the text of a box being edited stands for, checked as leaving
// the box checks it: an empty text is 0; a whole-number kind needs a whole
// number within its range; eftDouble a decimal number (the decimal separator of
// the program's formats, an exponent allowed). Throws VareloError with the
// message the user sees, naming the field.
double CheckNumberText(const QString& editText, TEditFieldType type, const QString& fieldName);
// Whether a text converts to a number of the kind (a paste is taken only then).
bool ConvertsToNumber(const QString& text, TEditFieldType type);
// The text shown while not editing: "0." and the decimals (eftDouble, at most
// 15), thousands separators with `commas`, " %" with `isRate`.
QString NumberDisplayText(double value, TEditFieldType type, int decimals, bool commas, bool isRate);
// The text of a value set into the box: whole-number kinds clamped to their
// range and rounded to the nearest whole number, decimals in fixed point.
QString NumberPlainText(double value, TEditFieldType type, int decimals);
// The displayed text made editable: the first " %" and every thousands
// separator removed.
QString StripNumberText(const QString& displayText);
// Whether a typed character goes into a box of the kind whose text would
// otherwise be `otherText` (the text less its selection): digits, "+", "-",
// and for eftDouble also "E", "e" and the decimal separator; "+", "-", "E" and
// "e" only when the text does not already hold that character.
bool NumberKeyAccepted(QChar key, const QString& otherText, TEditFieldType type);

// An unbound box for a number of a declared kind, with range checking,
// display formatting and an optional percent suffix.
//  - While the box has the focus it shows the plain number ("1234,50"),
//    otherwise the display form ("1.234,50 %"), aligned as `Alignment` says.
//  - Keys that cannot be part of a number are refused with a beep; Escape puts
//    back the value the box had when it was entered.
//  - Leaving checks the text (range message with the box's label) and then
//    calls OnValidate; a refusal keeps the focus in the box with the text
//    selected, and a text that does not convert or is out of range gives way
//    to the value the box had when entered.
//  - Value() checks the text the same way, so that an action reading a
//    half-typed entry gets the error instead of a number.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    TEditFieldType FieldType() const { return m_fieldType; }
    void SetFieldType(TEditFieldType type);
    int Decimals() const { return m_decimals; }
    void SetDecimals(int decimals);
    bool Commas() const { return m_commas; }
    void SetCommas(bool commas);
    bool IsRate() const { return m_isRate; }
    void SetIsRate(bool isRate);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    // The name of the value in messages; empty: the box's caption (the label
    // whose buddy it is, or the label beside it).
    QString Label() const { return m_label; }
    void SetLabel(const QString& label) { m_label = label; }
    // The name messages use (Label, the caption, else the object name).
    QString FieldName() const;

    // The number in the box. An empty text is 0; a text that does not convert
    // or lies outside the range throws VareloError with the message leaving
    // the box would give.
    double Value() const;
    // Value() truncated to a whole number.
    qint64 IntValue() const;
    void SetValue(double value);
    // Whether the box is being edited (it has the focus).
    bool Editing() const { return m_editing; }

    // Called when the user leaves the box, after the built-in checks; throws to refuse.
    std::function<void(TNumEdit*, double)> OnValidate;
    // Called when the user changes the text.
    std::function<void(TNumEdit*)> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The text as it reads while editing (without suffix and separators).
    QString EditText() const;
    // The value without checks (0 when the text does not convert), for re-rendering.
    double ReadValue() const;
    void Rerender();
    void ApplyDisplayFormat();
    bool PasteAccepted(const QString& text) const;
    void Refuse();
    // The value (or the empty text) the box had when it was entered.
    void RestoreEntered();

    TEditFieldType m_fieldType = eftSmallInt;
    int m_decimals = 0;
    bool m_commas = false;
    bool m_isRate = false;
    Qt::Alignment m_alignment = Qt::AlignRight;
    QString m_label;
    bool m_editing = false;
    double m_enterValue = 0;
    bool m_enterEmpty = true;
};

} // namespace varelo
