/*
 * Adds the person categories table, opened at construction, beside the transaction types code
 * table.
 */
#include "dmtransactiontypes.h"

#include "data/enhtable.h"

namespace varelo {

TDmTransactionTypes::TDmTransactionTypes(TEnhDatabase* db, TContextSource context)
    : TDmCodeTableOf<TTransactionTypes>(db, QStringLiteral("ACCTRNTB"), std::move(context)), m_categories(NewTable(QStringLiteral("PRSCAT")))
{
    m_categories->Open();
}

} // namespace varelo
