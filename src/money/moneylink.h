#pragma once

#include "money/currency.h"

#include <QVariant>

namespace varelo {

class TEnhDatabase;
struct TSessionContext;

// A cash row, security or bank movement whose (company, Trn_Id) names a
// document (a payment) belongs to it and changes only through it: refused
// with the owner's message when another user made the document, otherwise
// with "Δεν μπορείτε να Αλλάξετε (Διαγράψετε) την Εγγραφή από αυτή τη φόρμα".
// A row without a document passes.
void CheckLinkedRow(TEnhDatabase* db, const QVariant& company, const QVariant& trnId, TOwnerAction action,
                    const TSessionContext& context);
// Whether (company, Trn_Id) names a document.
bool IsLinkedRow(TEnhDatabase* db, const QVariant& company, const QVariant& trnId);

} // namespace varelo
