#pragma once

#include <QString>

class QDate;
class QTime;

namespace varelo {

struct TSessionContext;

// The one place numbers, dates and times are shown and read. They follow the
// separators of Global().Formats() (Greek by default: "1.234,56", "dd/mm/yyyy",
// "hh:mm"), never the system locale.

// Formats a number by a format string of digit placeholders:
//   "0" a digit always shown, "#" a digit shown only when significant,
//   "." where the decimal separator goes, "," anywhere: thousands separators,
//   "..." or '...' literal text, other characters are copied;
//   up to three sections "positive;negative;zero". A missing or empty negative
//   section uses the positive one with a leading "-"; a value that rounds to
//   zero uses the zero section (or the positive one, without sign). An empty
//   format gives the general form with 15 significant digits.
// Rounds half away from zero on the shown decimals.
QString FormatFloat(const QString& format, double value);

// An amount in the session's currency mode format (its amountFormat).
QString FormatAmount(double value, const TSessionContext& session);

// The format of an amount with its thousands grouped, as totals, receipts and
// spreadsheet cells show it: "#,##0.00" for euros, "#,##0" for drachmas,
// which have no decimals.
QString CurrencyAmountFormat(bool euro);

// The separator of thousands: "." when the decimal separator is ",", else ",".
QChar ThousandSeparator();

// "dd/mm/yyyy" (the current short date format); empty for an invalid date.
QString FormatDate(const QDate& date);
// "hh:mm"; empty for an invalid time.
QString FormatTime(const QTime& time);

// Reads a date typed in the current short date format's order, day and month
// of 1 or 2 digits, year of 2 or 4 digits; blanks around the parts (the edit
// mask's empty places) are ignored. Invalid QDate for anything else.
QDate ParseDate(const QString& text);
// Reads "hh:mm" or "hh:mm:ss"; invalid QTime for anything else.
QTime ParseTime(const QString& text);

// Reads a number typed with the current decimal separator and optional,
// correctly grouped thousands separators ("1.234,5", "1234,5", "-0,5").
// Sets *ok and returns 0 when the text is not a number.
double ParseFloat(const QString& text, bool* ok = nullptr);

} // namespace varelo
