/*
 * Turns amounts into printed text, and converts amounts between drachmas and euros at one fixed
 * rate, so that every printout shows them alike.
 */
#include "reportformats.h"

#include "core/formats.h"

namespace varelo {

double CurrencyFactor(const QString& currencyMark, bool euroMode) {
    const bool euroRecord = currencyMark == QLatin1String("Euro");
    // Example: a drachma record in euro mode gets a factor of 1/340.75, so 340.75 drachmas print
    // as 1 euro with the "~" mark.
    if (euroMode && !euroRecord) return 1.0 / DrachmasPerEuro;
    if (!euroMode && euroRecord) return DrachmasPerEuro;
    return 1.0;
}

QString AmountText(double value, TZeroText zero, bool converted, const QString& amountFormat) {
    if (IsZeroAmount(value)) return zero == TZeroText::Shown ? QStringLiteral("0") : QString();
    const QString text = FormatFloat(amountFormat, value);
    // The drachma format shows nothing for amounts that round to zero.
    if (text.isEmpty()) return zero == TZeroText::Shown ? QStringLiteral("0") : QString();
    return converted ? QLatin1Char('~') + text : text;
}

QString ReportCurrencyCaption(bool euroMode) {
    return euroMode ? QStringLiteral("Ευρώ") : QStringLiteral("Δραχμές");
}

} // namespace varelo
