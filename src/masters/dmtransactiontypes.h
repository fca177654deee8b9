#pragma once

#include "core/dmcodetable.h"
#include "masters/transactiontypes.h"

namespace varelo {

// The transaction types (Table(), ACCTRNTB) with the rules of
// TTransactionTypes, and the person categories (PRSCAT, open) the category
// of a type is picked from.
class TDmTransactionTypes : public TDmCodeTableOf<TTransactionTypes> {
    Q_OBJECT
public:
    TDmTransactionTypes(TEnhDatabase* db, TContextSource context);

    TEnhTable* Types() const { return Table(); }
    TEnhTable* Categories() const { return m_categories; }

private:
    TEnhTable* m_categories;
};

} // namespace varelo
