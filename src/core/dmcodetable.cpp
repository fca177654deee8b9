/*
 * Builds a code-table module around a single table created through the module's NewTable.
 */
#include "dmcodetable.h"

#include "data/enhtable.h"

namespace varelo {

TDmCodeTable::TDmCodeTable(TEnhDatabase* db, const QString& tableName)
    : TDataModule(db), m_table(NewTable(tableName))
{
}

} // namespace varelo
