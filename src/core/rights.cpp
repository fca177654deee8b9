/*
 * Answers whether a user holds one right code by counting the FRIGHTS rows that match both ids.
 */
#include "rights.h"

#include "data/enhdatabase.h"

namespace varelo {

bool UserHoldsRight(TEnhDatabase* db, int userId, int code)
{
    // With no database or no live connection the answer is false, not an error.
    if (!db || !db->Connected())
        return false;
    return db->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                          .arg(db->Ident(QStringLiteral("FRIGHTS")), db->Ident(QStringLiteral("UsrId")),
                               db->Ident(QStringLiteral("RegId"))),
                      {userId, code})
               .toInt() > 0;
}

} // namespace varelo
