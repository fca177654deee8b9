#pragma once

#include <QString>
#include <QVariant>

namespace varelo {

struct TSessionContext;

// The currency mark of a money record (PRSTRN IsEuroPrs, CASHTRN IsEuroCash,
// CHKS IsEuroChek): exactly "Euro" means euros, anything else drachmas.
inline const QString EuroMark = QStringLiteral("Euro");
inline const QString DrachmaMark = QStringLiteral("Δραχ");
bool IsEuroMark(const QVariant& mark);

// Decimals of a record's amounts: 2 for euros, 0 for drachmas.
int CurrencyDecimals(const QVariant& mark);

// A document amount (VAT, gross amount, withholding) rounded to the decimals
// of the record's own currency.
double RoundDocumentAmount(double value, const QVariant& mark);
// Material lines, totals and conversions: two decimals.
double R2(double value);

// Two amounts agree when they differ by less than 0.000001.
bool AmountsAgree(double a, double b);
bool IsZeroAmount(double value);

// The creator of a money record (Usr_Cd) alone changes or deletes it, the
// supervisor included; a record without a creator is anyone's.
enum class TOwnerAction { Edit, Delete };
void CheckRecordOwner(const QVariant& creator, TOwnerAction action, const TSessionContext& context);

} // namespace varelo
