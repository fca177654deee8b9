#pragma once

#include <QString>

namespace varelo {

// Amounts and currencies as printouts show them. Every printout formats its
// amounts through these, so that all of them read alike.

// Drachmas to the euro, the fixed rate of every conversion in printouts.
constexpr double DrachmasPerEuro = 340.75;

// An amount is zero when its magnitude is below this.
constexpr double AmountTolerance = 0.000001;
inline bool IsZeroAmount(double value) {
    return value < AmountTolerance && value > -AmountTolerance;
}

// The factor that brings a record's amount into the currency mode: 1 when the
// record is in the mode's currency, 1/340.75 for a drachma record in euro
// mode, 340.75 for a euro record in drachma mode. A record is in euros when
// its currency mark is exactly "Euro".
// The currency mode is a printout's (see TReport::Factor).
double CurrencyFactor(const QString& currencyMark, bool euroMode);
// A row whose factor is not 1 is a converted row; its amounts print with "~".
inline bool IsConverted(double factor) {
    return factor != 1.0;
}

enum class TZeroText {
    Blank, // zero prints as an empty text
    Shown  // zero prints as "0"
};

// An amount in the given amount format (a printout's, see TReport::Amount:
// "1.234,56" in euros, "1.235" in drachmas), blank or "0" when zero, with the
// prefix "~" when converted.
QString AmountText(double value, TZeroText zero, bool converted, const QString& amountFormat);

// "Ευρώ" in euro mode, "Δραχμές" in drachma mode.
QString ReportCurrencyCaption(bool euroMode);

} // namespace varelo
