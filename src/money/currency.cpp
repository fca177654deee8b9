/*
 * Money helpers: the currency mark decides the decimals used in rounding, amounts are compared
 * with a fixed tolerance, and CheckRecordOwner throws a VareloError when anyone but a record's
 * creator changes or deletes it.
 */
#include "currency.h"

#include "core/sessioncontext.h"
#include "data/vareloerror.h"
#include "money/rounding.h"

#include <cmath>

namespace varelo {

bool IsEuroMark(const QVariant& mark)
{
    return mark.toString() == EuroMark;
}

int CurrencyDecimals(const QVariant& mark)
{
    // Example: "Euro" gives 2; any other mark, an empty one included, gives 0. The match is exact
    // and case-sensitive.
    return IsEuroMark(mark) ? 2 : 0;
}

double RoundDocumentAmount(double value, const QVariant& mark)
{
    return RoundToDecimals(value, CurrencyDecimals(mark));
}

double R2(double value)
{
    return RoundAmount(value, 2);
}

bool AmountsAgree(double a, double b)
{
    // Example: 0.1 + 0.2 and 0.3 differ by about 5.5e-17 and so agree.
    return std::fabs(a - b) < 0.000001;
}

bool IsZeroAmount(double value)
{
    return std::fabs(value) < 0.000001;
}

void CheckRecordOwner(const QVariant& creator, TOwnerAction action, const TSessionContext& context)
{
    // A null or blank creator passes; otherwise the creator is compared as an integer with the
    // session's user id.
    if (creator.isNull() || creator.toString().trimmed().isEmpty())
        return;
    if (creator.toInt() == context.userId)
        return;
    throw VareloError(action == TOwnerAction::Edit ? QStringLiteral("Δεν Εχετε Δικαίωμα Αλλαγής στην Εγγραφή")
                                                   : QStringLiteral("Δεν Εχετε Δικαίωμα Διαγραφής"));
}

} // namespace varelo
