#pragma once

#include <QString>
#include <QVariantList>

namespace varelo {

class TEnhDatabase;

// Serializes, until the current transaction ends, the programs that check
// something and then write it (a number that must stay unique, a row to add
// only once). On PostgreSQL: a transaction-scoped advisory lock on the name
// and key, released by the commit or the rollback. On SQLite the write
// transaction (BEGIN IMMEDIATE) already keeps every other writer out.
// Throws when no transaction is open.
void LockForTransaction(TEnhDatabase* db, const QString& name, const QVariantList& key);

} // namespace varelo
