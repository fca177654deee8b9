/*
 * Adds two sides field by field, and puts a document's net amount and VAT on one side according to
 * its type's effect, scaled by the currency factor.
 */
#include "statementsums.h"

namespace varelo {

void TSides::Add(const TSides& other)
{
    debit += other.debit;
    credit += other.credit;
    debitVat += other.debitVat;
    creditVat += other.creditVat;
}

TSides DocumentSides(const QVariant& typeEffect, double amount, double vat, double factor)
{
    TSides s;
    // A null or blank effect, or any value other than 0 or 1, leaves all four fields at 0. Effect
    // 1 with amount 100, VAT 24 and factor 1 gives credit 100 and credit VAT 24.
    if (typeEffect.isNull() || typeEffect.toString().trimmed().isEmpty())
        return s;
    switch (typeEffect.toInt()) {
    case 0:
        s.debit = amount * factor;
        s.debitVat = vat * factor;
        break;
    case 1:
        s.credit = amount * factor;
        s.creditVat = vat * factor;
        break;
    default:
        break;
    }
    return s;
}

} // namespace varelo
