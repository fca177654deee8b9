/*
 * Provides helpers for fields edited in forms: number and date formats, pick-list fields that
 * store a position or a code for a shown text, required-value checks that raise field errors, and
 * article codes. The pick-list setters and readers all find a text through IndexOfText, a
 * case-insensitive linear search. FormatArticleCode normalises a whole code once it has been
 * entered, while ArticleCodeKeyFilter screens each typed key and uses GreekCapital to map Latin
 * keys and fold Greek letters to capitals.
 */
#include "fieldhelpers.h"

#include "data/field.h"
#include "data/vareloerror.h"

#include <algorithm>

namespace varelo {

namespace {

// Returns the first match, so with duplicate texts the earlier position wins; returns -1 when
// there is no match.
int IndexOfText(const QStringList& list, const QString& text) {
    for (int i = 0; i < list.size(); ++i)
        if (QString::compare(list[i], text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

[[noreturn]] void RaiseRequired(TField* field) {
    // The error carries the dataset and the field name as well as the message, which is how the
    // caller can find the control to focus.
    throw TFieldError(QStringLiteral("Το πεδίο \"%1\" πρέπει να έχει τιμή").arg(field->DisplayName()),
                      field->DataSet(), field->FieldName());
}

// Point 1 is the check on the typed text and point 2 the check after padding, so the message tells
// which of the two failed.
QString ArticleCodeTooLong(int point) {
    return QStringLiteral("Κωδικός άρθρου : το μέγιστο πλήθος χαρακτήρων είναι 20") + QLatin1Char('\n') +
           QStringLiteral("(Σημείο %1)").arg(point);
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

void MakeNumberFormats(int decimals, bool percent, bool thousands, bool optionalDigits, QString& editFormat,
                       QString& displayFormat) {
    // Clamped at both ends: -3 decimals gives the edit format "0." and 12 decimals gives nine
    // placeholders.
    decimals = std::clamp(decimals, 0, 9);
    editFormat =
        QStringLiteral("0.") + QString(decimals, optionalDigits ? QLatin1Char('#') : QLatin1Char('0'));
    displayFormat = editFormat;
    if (thousands) displayFormat += QLatin1Char(',');
    if (percent) displayFormat += QStringLiteral("\" %\"");
}

void SetFloatFormat(TField* field, int decimals, bool percent, bool thousands) {
    QString editFormat, displayFormat;
    MakeNumberFormats(decimals, percent, thousands, false, editFormat, displayFormat);
    field->SetDisplayFormat(displayFormat);
    field->SetEditFormat(editFormat);
    // With 2 decimals the tag gains 2*512+256 = 1280. Bits already in the tag are kept, because
    // the value is OR-ed in.
    field->SetTag(field->Tag() | (std::clamp(decimals, 0, 9) * 512 + 256));
}

void SetDateFormat(TField* field) {
    if (!field) return;
    field->SetEditMask(QStringLiteral("!99/99/9999;1; "));
    field->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

void SetIndexFromText(TField* field, const QStringList& texts, const QString& text) {
    const int i = IndexOfText(texts, text);
    if (i < 0)
        field->Clear();
    else
        field->SetValue(i);
}

void SetCodeFromText(TField* field, const QStringList& texts, const QStringList& codes, const QString& text) {
    const int i = IndexOfText(texts, text);
    // When codes is shorter than texts, a text past the last code also clears the field.
    if (i < 0 || i >= codes.size())
        field->Clear();
    else
        field->SetValue(codes[i]);
}

QString TextFromIndex(const TField* field, const QStringList& texts) {
    // Any exception raised while reading the field, for example converting a non-numeric value,
    // ends in an empty text, not an error.
    try {
        if (!field || field->IsNull()) return {};
        const int i = field->AsInteger();
        return i >= 0 && i < texts.size() ? texts[i] : QString();
    } catch (...) {
        return {};
    }
}

QString TextFromCode(const TField* field, const QStringList& texts, const QStringList& codes) {
    try {
        if (!field || field->IsNull()) return {};
        const int i = IndexOfText(codes, field->AsString());
        return i >= 0 && i < texts.size() ? texts[i] : QString();
    } catch (...) {
        return {};
    }
}

void RequireValue(TField* field) {
    if (field->IsNull()) RaiseRequired(field);
}

void RequireText(TField* field) {
    // A value of blanks only, such as "   ", counts as missing, just like null.
    if (field->IsNull() || field->AsString().trimmed().isEmpty()) RaiseRequired(field);
}

QString FormatArticleCode(const QString& text) {
    static constexpr int Widths[] = {5, 3, 3, 3, 2};
    constexpr int MaxLength = 20;

    // A "-" among the first three characters separates the first group, unless
    // a "." stands before it or right after it.
    QString code = text;
    bool dash = false;
    const int dashPos = int(code.indexOf(QLatin1Char('-')));
    if (dashPos >= 0 && dashPos < 3) {
        const int dotPos = int(code.indexOf(QLatin1Char('.')));
        // Example "1-5": the dash is at 1 and there is no dot, so it becomes "1.5"; the result
        // "00001.005" turns back into "00001-005".
        if (dotPos < 0 || dotPos >= dashPos + 2) {
            dash = true;
            code[dashPos] = QLatin1Char('.');
        }
    }
    // This checks the raw text; the padded result is checked again at the end.
    if (code.size() > MaxLength) throw VareloError(ArticleCodeTooLong(1));

    const QStringList groups = code.split(QLatin1Char('.'));
    if (groups.size() > int(std::size(Widths)))
        throw VareloError(
            QStringLiteral("Κωδικός άρθρου : το μέγιστο πλήθος ομάδων είναι %1").arg(int(std::size(Widths))));

    QStringList formatted;
    for (int g = 0; g < groups.size(); ++g) {
        const QString& group = groups[g];
        // Example "12..5" gives only "00012". A code that starts with "." gives an empty result.
        if (group.isEmpty()) break; // an empty group ends the code
        // The first character and the digits right after it are padded; the
        // rest, from the first non-digit on, follows unchanged.
        int split = 1;
        // Example group "12A": the split stops at "A" (split 2), so "12" pads to "00012" and "A"
        // is appended, giving "00012A". A group longer than its width is never cut.
        while (split < group.size() && IsDigit(group[split]))
            ++split;
        formatted.append(group.left(split).rightJustified(Widths[g], QLatin1Char('0')) + group.mid(split));
    }
    QString result = formatted.join(QLatin1Char('.'));
    if (dash) {
        const int dot = int(result.indexOf(QLatin1Char('.')));
        if (dot >= 0)
            result[dot] = QLatin1Char('-');
        else if (result.isEmpty())
            result = QStringLiteral("-");
    }
    // Padding may take the code past the length the field holds.
    if (result.size() > MaxLength) throw VareloError(ArticleCodeTooLong(2));
    return result;
}

QChar ArticleCodeKeyFilter(QChar key) {
    // The blank and control characters such as backspace or enter pass unchanged.
    if (key < QLatin1Char('!')) return key; // control keys and the blank
    const QChar c = GreekCapital(key);
    // A comma is entered as the group separator ".".
    if (c == QLatin1Char(',')) return QLatin1Char('.');
    // A Latin letter enters what the Greek keyboard gives for it ("q" gives ":").
    const bool latinLetter = (key >= QLatin1Char('a') && key <= QLatin1Char('z')) ||
                             (key >= QLatin1Char('A') && key <= QLatin1Char('Z'));
    if (latinLetter) return c;
    // Greek letters: Α..ω of the Greek block, without the unassigned U+03A2.
    const char16_t u = c.unicode();
    // Greek lower-case letters were folded to capitals by GreekCapital already, so this range
    // mostly sees capitals.
    if (u >= 0x0391 && u <= 0x03CE && u != 0x03A2) return c;
    // Any other character, for example "/", is suppressed with a null QChar.
    if (c == QLatin1Char('\'') || c == QLatin1Char('-') || c == QLatin1Char('.') || IsDigit(c)) return c;
    return {};
}

QChar GreekCapital(QChar c) {
    // Latin letters as the Greek keyboard layout places them, A..Z.
    static const char16_t Latin[] = u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ:ΡΣΤΘΩΣΧΥΖ";
    const char16_t u = c.unicode();
    // Both cases index the same 26 entries by their distance from 'A' or 'a', so a Latin key maps
    // the same way whatever its case.
    if (u >= 'A' && u <= 'Z') return QChar(Latin[u - 'A']);
    if (u >= 'a' && u <= 'z') return QChar(Latin[u - 'a']);
    switch (u) {
    // The cases below drop accents and diaeresis, which upper-casing alone would keep, and turn
    // the final sigma into Σ.
    case u'ά':
    case u'α':
        return QChar(u'Α');
    case u'έ':
    case u'ε':
        return QChar(u'Ε');
    case u'ή':
    case u'η':
        return QChar(u'Η');
    case u'ί':
    case u'ι':
    case u'ϊ':
        return QChar(u'Ι');
    case u'ό':
    case u'ο':
        return QChar(u'Ο');
    case u'ς':
        return QChar(u'Σ');
    case u'ύ':
    case u'υ':
    case u'ϋ':
        return QChar(u'Υ');
    case u'ώ':
    case u'ω':
        return QChar(u'Ω');
    default:
        return c.toUpper();
    }
}

} // namespace varelo
