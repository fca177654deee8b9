/*
 * A number edit box, plus the free functions it uses to check, format and filter numbers. Focus
 * drives two modes. On entry the box records its value, strips the display formatting and aligns
 * left. On leaving it checks the text with CheckNumberText and calls OnValidate, then shows the
 * display format and the chosen alignment. If either throws, it takes focus back and reports the
 * error. Typed keys, pastes and middle-button pastes are filtered to characters that can form a
 * number of the field type. The property setters re-render the current value at once.
 */
#include "numedit.h"

#include "core/formats.h"
#include "core/globaldata.h"
#include "data/vareloerror.h"
#include "enhdbedit.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace varelo {

namespace {

const QString RateSuffix = QStringLiteral(" %");

QChar DecimalSeparator() {
    return Global().Formats().decimalSeparator;
}

// Number as "%g" writes it: up to 15 significant digits, the program's separator.
QString GeneralNumber(double value) {
    return FormatFloat(QString(), value);
}

bool ReadWhole(const QString& text, double* value) {
    // Only an optional sign and digits; separators and exponents do not match.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch()) return false;
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

bool ReadDecimal(const QString& text, double* value) {
    // The separator is escaped because it may be a regex metacharacter such as ".". With ",":
    // "1,5", ",5", "1," and "1e3" match, but "1.5" does not.
    const QString sep = QRegularExpression::escape(QString(DecimalSeparator()));
    const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+(%1[0-9]*)?|%1[0-9]+)([eE][+-]?[0-9]+)?$").arg(sep));
    QString t = text.trimmed();
    if (!decimal.match(t).hasMatch()) return false;
    t.replace(DecimalSeparator(), QLatin1Char('.'));
    bool ok = false;
    *value = t.toDouble(&ok);
    // The isfinite check refuses a text that reads as infinite, even when ok is true.
    return ok && std::isfinite(*value);
}

} // namespace

// ------------------------------------------------------------------ rules

TNumberRange RangeOf(TEditFieldType type) {
    switch (type) {
    // The whole types have fixed ranges. eftDouble falls through to the default range, and
    // CheckNumberText never range-checks doubles.
    case eftSmallInt:
        return {-32768, 32767, true};
    case eftWord:
        return {0, 65535, true};
    case eftInteger:
        return {-2147483648.0, 2147483647.0, true};
    case eftDouble:
        break;
    }
    return {};
}

QString RangeMessage(double value, const QString& fieldName, double min, double max) {
    return QStringLiteral(
               "Το %1 δεν είναι έγκυρη τιμή για το πεδίο '%2'. Το επιτρεπτό όριο τιμών είναι από %3 μέχρι %4")
        .arg(GeneralNumber(value), fieldName, GeneralNumber(min), GeneralNumber(max));
}

double CheckNumberText(const QString& editText, TEditFieldType type, const QString& fieldName) {
    // A blank box reads as 0, not as an error. Doubles get only a syntax check; whole types get a
    // syntax check and a range check. Example: "40000" for eftSmallInt throws the range message.
    if (editText.trimmed().isEmpty()) return 0;
    double value = 0;
    if (type == eftDouble) {
        if (!ReadDecimal(editText, &value))
            throw VareloError(QStringLiteral("Το '%1' δεν είναι έγκυρος αριθμός για το πεδίο '%2'")
                                  .arg(editText.trimmed(), fieldName));
        return value;
    }
    if (!ReadWhole(editText, &value))
        throw VareloError(QStringLiteral("Το '%1' δεν είναι έγκυρος ακέραιος αριθμός για το πεδίο '%2'")
                              .arg(editText.trimmed(), fieldName));
    const TNumberRange range = RangeOf(type);
    if (value < range.min || value > range.max)
        throw VareloError(RangeMessage(value, fieldName, range.min, range.max));
    return value;
}

bool ConvertsToNumber(const QString& text, TEditFieldType type) {
    double value = 0;
    // A non-throwing form of the syntax checks. Empty text fails both patterns.
    return type == eftDouble ? ReadDecimal(text, &value) : ReadWhole(text, &value);
}

QString NumberDisplayText(double value, TEditFieldType type, int decimals, bool commas, bool isRate) {
    // The format string for FormatFloat is "0." plus one "0" per decimal (doubles only), then ","
    // when commas are on. Example: a double with 2 decimals and commas gives "0.00,".
    QString format = QStringLiteral("0.");
    if (type == eftDouble) format += QString(std::clamp(decimals, 0, 15), QLatin1Char('0'));
    if (commas) format += QLatin1Char(',');
    QString text = FormatFloat(format, value);
    if (isRate) text += RateSuffix;
    return text;
}

QString NumberPlainText(double value, TEditFieldType type, int decimals) {
    if (type == eftDouble)
        return FormatFloat(QStringLiteral("0.") + QString(std::clamp(decimals, 0, 15), QLatin1Char('0')),
                           value);
    const TNumberRange range = RangeOf(type);
    // Whole types are clamped to their range and rounded. Example: 40000.4 for eftSmallInt gives
    // "32767".
    const double whole = std::round(std::clamp(value, range.min, range.max));
    return QString::number(qint64(whole));
}

QString StripNumberText(const QString& displayText) {
    QString text = displayText;
    const int suffix = int(text.indexOf(RateSuffix));
    // This undoes NumberDisplayText: the first rate suffix goes, then every thousand separator.
    if (suffix >= 0) text.remove(suffix, RateSuffix.size());
    text.remove(ThousandSeparator());
    return text;
}

bool NumberKeyAccepted(QChar key, const QString& otherText, TEditFieldType type) {
    static const QString once = QStringLiteral("+-Ee");
    // A sign or exponent letter already in the rest of the text is refused. Only ASCII digits pass
    // the digit test.
    if (once.contains(key) && otherText.contains(key)) return false;
    if (key.isDigit() && key.unicode() < 128) return true;
    if (key == QLatin1Char('+') || key == QLatin1Char('-')) return true;
    if (type != eftDouble) return false;
    return key == QLatin1Char('E') || key == QLatin1Char('e') || key == DecimalSeparator();
}

// ------------------------------------------------------------------ TNumEdit

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(m_alignment);
    setDragEnabled(false);
    setAcceptDrops(false);
    // textEdited is not emitted by setText, so OnChange fires only for the user's edits.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange) OnChange(this);
    });
}

void TNumEdit::SetFieldType(TEditFieldType type) {
    m_fieldType = type;
    Rerender();
}

void TNumEdit::SetDecimals(int decimals) {
    m_decimals = std::clamp(decimals, 0, 15);
    Rerender();
}

void TNumEdit::SetCommas(bool commas) {
    m_commas = commas;
    Rerender();
}

void TNumEdit::SetIsRate(bool isRate) {
    m_isRate = isRate;
    Rerender();
}

void TNumEdit::SetAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    // While editing, the box stays left-aligned; focusOutEvent applies the stored alignment.
    if (!m_editing) setAlignment(m_alignment);
}

QString TNumEdit::FieldName() const {
    // Order of choice: explicit label, the control's caption, accessible name, object name.
    if (!m_label.isEmpty()) return m_label;
    const QString caption = ControlCaption(this);
    if (!caption.isEmpty()) return caption;
    return accessibleName().isEmpty() ? objectName() : accessibleName();
}

QString TNumEdit::EditText() const {
    // Out of editing the text carries rate suffix and thousand separators, so it is stripped
    // before reading.
    return m_editing ? text() : StripNumberText(text());
}

double TNumEdit::Value() const {
    return CheckNumberText(EditText(), m_fieldType, FieldName());
}

qint64 TNumEdit::IntValue() const {
    return qint64(std::trunc(Value()));
}

double TNumEdit::ReadValue() const {
    try {
        return Value();
    } catch (const VareloError&) {
        // Re-rendering after a property change: what does not convert counts as 0.
        double value = 0;
        // The fallback uses the decimal syntax for every type, so a whole-type box holding "1,5"
        // still reads 1.5 when "," is the separator.
        return ReadDecimal(EditText(), &value) ? value : 0;
    }
}

void TNumEdit::SetValue(double value) {
    setText(NumberPlainText(value, m_fieldType, m_decimals));
    // The plain text is written first. The display format is added only outside editing.
    if (!m_editing) ApplyDisplayFormat();
}

void TNumEdit::RestoreEntered() {
    // A box that was empty on entry goes back to empty, not to 0.
    if (m_enterEmpty)
        setText(QString());
    else
        SetValue(m_enterValue);
}

void TNumEdit::Rerender() {
    if (text().isEmpty()) return; // an empty box stays empty (it reads 0)
    SetValue(ReadValue());
}

void TNumEdit::ApplyDisplayFormat() {
    if (text().isEmpty()) return;
    setText(NumberDisplayText(ReadValue(), m_fieldType, m_decimals, m_commas, m_isRate));
}

bool TNumEdit::PasteAccepted(const QString& text) const {
    return !isReadOnly() && ConvertsToNumber(text, m_fieldType);
}

void TNumEdit::Refuse() {
    QApplication::beep();
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        RestoreEntered();
        selectAll();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The whole clipboard text must be a number, or the paste is swallowed without a beep.
        if (PasteAccepted(QApplication::clipboard()->text())) QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Control characters, DEL, modifier shortcuts and read-only boxes go to the base unfiltered.
    if (typed.isEmpty() || typed[0].unicode() < 0x20 || typed[0].unicode() == 0x7f || command ||
        isReadOnly()) {
        QLineEdit::keyPressEvent(event); // control keys: navigation, deletion, shortcuts
        return;
    }
    QChar key = typed[0];
    // The keypad's decimal key gives the program's decimal separator.
    if ((event->modifiers() & Qt::KeypadModifier) && (key == QLatin1Char('.') || key == QLatin1Char(',')))
        key = DecimalSeparator();
    QString other = text();
    // The selection is about to be replaced, so it is left out. Selecting a "-" and typing "-" is
    // therefore allowed.
    if (hasSelectedText()) other.remove(selectionStart(), selectedText().size());
    // Input of more than one character at once, such as from an input method, is refused.
    if (typed.size() != 1 || !NumberKeyAccepted(key, other, m_fieldType)) {
        Refuse();
        event->accept();
        return;
    }
    // The keypad key was swapped for the separator, so it is inserted by hand; the base would
    // insert the original character.
    if (key != typed[0]) {
        insert(QString(key));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Coming back after a refusal the box is still being edited: it keeps
    // the value it had when first entered.
    if (!m_editing && event->reason() != Qt::PopupFocusReason) {
        // The entry state is recorded before stripping, while ReadValue still sees the shown text.
        m_enterValue = ReadValue();
        m_enterEmpty = text().isEmpty();
        setText(StripNumberText(text()));
        m_editing = true;
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    QLineEdit::focusInEvent(event);
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!m_editing || !IsLeavingFocus(event->reason())) return;
    // builtIn tells which step threw. If the check failed, the entered value comes back. If
    // OnValidate threw, the typed text stays for correction.
    bool builtIn = true;
    try {
        const double value = CheckNumberText(text(), m_fieldType, FieldName());
        builtIn = false;
        if (OnValidate) OnValidate(this, value);
    } catch (...) {
        if (builtIn) RestoreEntered();
        // m_editing stays true, so the focus-in this causes does not record a new entry value.
        setFocus(Qt::OtherFocusReason);
        selectAll();
        VareloEvents::HandleException(std::current_exception(), this);
        return;
    }
    m_editing = false;
    ApplyDisplayFormat();
    setAlignment(m_alignment);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The paste item's state depends on whether the clipboard holds a number. The menu runs
    // modally and is deleted right after.
    TEditMenu* menu = CreateLineEditMenu(this, PasteAccepted(QApplication::clipboard()->text()));
    menu->exec(event->globalPos());
    delete menu;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection of another program: only a number.
    if (event->button() == Qt::MiddleButton &&
        !PasteAccepted(QApplication::clipboard()->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace varelo
