/*
 * Guards cash rows, securities and bank movements that belong to a payment document. A lookup on
 * PRSTRN by (company, Trn_Id) decides whether a row is linked, and CheckLinkedRow turns a linked
 * row into an error after the owner check.
 */
#include "moneylink.h"

#include "core/sessioncontext.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"

#include <QSqlQuery>

namespace varelo {

bool IsLinkedRow(TEnhDatabase* db, const QVariant& company, const QVariant& trnId)
{
    if (trnId.isNull() || company.isNull())
        return false;
    return db->Exists(QStringLiteral("SELECT 1 FROM {PRSTRN} WHERE {COMPANY_CD} = ? AND {Trn_Id} = ?"),
                      {company, trnId});
}

void CheckLinkedRow(TEnhDatabase* db, const QVariant& company, const QVariant& trnId, TOwnerAction action,
                    const TSessionContext& context)
{
    if (trnId.isNull() || company.isNull())
        return;
    QSqlQuery q = db->Exec(
        db->Expand(QStringLiteral("SELECT {Usr_Cd} FROM {PRSTRN} WHERE {COMPANY_CD} = ? AND {Trn_Id} = ?")),
        {company, trnId});
    if (!q.next())
        return;
    CheckRecordOwner(q.value(0), action, context);
    // Even when the owner check returns, the linked row is refused, because it changes only
    // through its document.
    throw VareloError(action == TOwnerAction::Edit
                          ? QStringLiteral("Δεν μπορείτε να Αλλάξετε την Εγγραφή από αυτή τη φόρμα")
                          : QStringLiteral("Δεν μπορείτε να Διαγράψετε την Εγγραφή από αυτή τη φόρμα"));
}

} // namespace varelo
