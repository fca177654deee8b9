#pragma once

#include "vareloerror.h"

#include <QString>

namespace varelo {

class TEnhDatabase;
struct TTableDef;

// The schema version this program writes; numbered migrations bring older
// databases up to it.
int SchemaVersion();
// The version recorded in a database (0 for a database without one).
int StoredSchemaVersion(TEnhDatabase* db);

// Refuses a database written by a newer version of the program.
void CheckSchemaNotNewer(TEnhDatabase* db);

// Creates what the engine needs before any table (the folding collation on
// PostgreSQL).
void PrepareEngine(TEnhDatabase* db);
// Creates a table of the catalogue with its primary key and indexes.
void CreateTable(TEnhDatabase* db, const TTableDef& def);
// With ifMissing, an index that exists already is left as it is.
void CreateIndexes(TEnhDatabase* db, const TTableDef& def, bool ifMissing = false);
void DropIndexes(TEnhDatabase* db, const TTableDef& def);
// Drops and creates the secondary indexes of a table again from the catalogue.
void RebuildIndexes(TEnhDatabase* db, const TTableDef& def);
// The engine's statistics of every table and index (ANALYZE), from which it
// chooses how to read: without them SQLite takes an equality on a key's
// first field for selective and sorts a million rows instead of walking an
// index in order. PostgreSQL keeps its own as well; this brings them up to date.
void UpdateStatistics(TEnhDatabase* db);
// A step of UpgradeSchema failed on one table: the table and the engine's
// text, for the file check to tell in its own words.
class TSchemaStepError : public VareloError {
public:
    TSchemaStepError(QString table, QString cause)
        : VareloError(QStringLiteral("%1: %2").arg(table, cause)), m_table(std::move(table)), m_cause(std::move(cause))
    {
    }
    const QString& table() const { return m_table; }
    const QString& cause() const { return m_cause; }

private:
    QString m_table;
    QString m_cause;
};

// Creates every missing catalogue table and runs the migrations the database
// has not had yet, each in its own transaction. A step that fails on a
// table throws TSchemaStepError naming it; what the step's transaction did
// is undone.
void UpgradeSchema(TEnhDatabase* db);

// What a database holds that the catalogue does not make, or lacks of what
// it makes, one Greek line each: a missing table or column, a column of
// another type (SQLite), a table, trigger or view of its own. A table or
// column the catalogue brought in after `version` may be missing (the
// upgrade adds it). A snapshot to restore may hold no index of its own
// either (SQLite); with `tablesMayBeMissing`, for the file check of the
// database in use, any table may be missing (the check creates it) and
// indexes are left to index maintenance.
QStringList SchemaDifferences(TEnhDatabase* db, int version, bool tablesMayBeMissing = false);

// Physical name of a secondary index (index names are unique per database).
QString PhysicalIndexName(const TTableDef& def, const QString& indexName);
// Whether the database holds the table's secondary index (a maintenance run
// that failed half-way may have left it out).
bool PhysicalIndexExists(TEnhDatabase* db, const TTableDef& def, const QString& indexName);

} // namespace varelo
