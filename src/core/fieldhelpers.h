#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace varelo {

class TField;

// Edit and display formats of a number field: edit "0." and the decimals as
// "0" (or "#" when optional); display the same plus "," for thousands and
// "\" %\"" for a percentage. Decimals above 9 count as 9.
void MakeNumberFormats(int decimals, bool percent, bool thousands, bool optionalDigits, QString& editFormat,
                       QString& displayFormat);
// Applies MakeNumberFormats and records the decimals in the field's tag
// (tag |= decimals * 512 + 256), where the numeric edit reads them.
void SetFloatFormat(TField* field, int decimals, bool percent, bool thousands);
// Edit mask "!99/99/9999;1; " and display "dd/mm/yyyy"; does nothing without a field.
void SetDateFormat(TField* field);

// Fields shown as pick lists: the field holds a position in, or a code of, a
// list of texts. Texts are matched ignoring letter case; an unknown text clears
// the field.
void SetIndexFromText(TField* field, const QStringList& texts, const QString& text);
void SetCodeFromText(TField* field, const QStringList& texts, const QStringList& codes, const QString& text);
// The text for the field's value; empty when null or unknown. Never throws.
QString TextFromIndex(const TField* field, const QStringList& texts);
QString TextFromCode(const TField* field, const QStringList& texts, const QStringList& codes);

// Raise "Το πεδίο \"<label>\" πρέπει να έχει τιμή" for a null field, or for a
// text field that is empty (blanks only count as empty). The error names the
// field, so that the window puts the keys on its control.
void RequireValue(TField* field);
void RequireText(TField* field);

// Article codes of the article library: five groups of widths 5, 3, 3, 3, 2,
// each padded with leading zeros ("12A.7" -> "00012A.007"). A "-" among the
// first three characters separates the first group and is kept in the result.
QString FormatArticleCode(const QString& text);
// Filter of each key typed into an article-code field: returns the character to
// enter, or a null QChar when the key is suppressed.
QChar ArticleCodeKeyFilter(QChar key);
// A Greek capital for a key: Latin letters by the Greek keyboard layout, Greek
// lower-case and accented vowels folded to capitals, anything else upper-cased.
QChar GreekCapital(QChar c);

} // namespace varelo
