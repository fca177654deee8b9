#include "dmtransactiontypes.h"

#include "data/enhtable.h"

namespace varelo {

TDmTransactionTypes::TDmTransactionTypes(TEnhDatabase* db)
    : TDmCodeTableOf<TTransactionTypes>(db, QStringLiteral("ACCTRNTB")), m_categories(NewTable(QStringLiteral("PRSCAT")))
{
    m_categories->Open();
}

} // namespace varelo
