#pragma once

#include <QChar>
#include <QString>

namespace varelo {

// Grammatical gender of the noun that follows a number: drachmas are
// feminine, euros and cents are written in the neuter.
enum class TGender { Masculine = 1, Feminine = 2, Neuter = 3 };

// Writes a number in Greek words: "Μείον " for a negative value, the words of
// the whole part and, for a fractional part, " και " and the fraction as
// digits with two to six decimals ("Δώδεκα και 0,50"). With firstLetterOnly
// only the first letter is a capital, otherwise every letter of the words;
// capitals carry no accent. Zero gives " μηδέν", with its leading space.
// Throws VareloError when the whole part reaches 10^15 (a thousand trillions).
QString NumberInWords(TGender gender, bool firstLetterOnly, double value);

// An amount as printed on receipts: the whole units in words (neuter), then
// " και ", the hundredths in words with their own capital and `unit`
// (" λεπτά"). The amount is first rounded to two decimals, so that 99.997
// reads "Εκατό". Below one unit the minus sign goes with the hundredths.
QString AmountInWords(double value, bool firstLetterOnly, const QString& unit);

// Upper-case of one character of Windows-1253 text, without accent:
// ά→Α, ί and ϊ→Ι, ς→Σ, ύ and ϋ→Υ and so on; any other byte is unchanged.
unsigned char GreekUpperChar(unsigned char c);
// The same for a character of a QString (the Greek letters of that code page).
QChar GreekUpperChar(QChar c);

} // namespace varelo
