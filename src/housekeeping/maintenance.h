#pragma once

#include <QStringList>
#include <functional>

namespace varelo {

class TEnhDatabase;

// File maintenance over the catalogue's tables. The engine keeps its own
// files: everything here runs through SQL, never by deleting a file.
using TMaintenanceStep = std::function<void(const QString& step)>;

// A table whose indexes could not be rebuilt, and the reason.
using TMaintenanceFailure = std::function<void(const QString& table, const QString& reason)>;

// Creates the secondary indexes of the tables again from the catalogue (the
// engine's re-index); with dropFirst, drops them and creates them anew. Each
// table in a transaction of its own: with failed given, a table that fails
// is left as it was, reported, and the run goes on with the next one;
// without it, the failure ends the run.
void RebuildTableIndexes(TEnhDatabase* db, const QStringList& tables, bool dropFirst, const TMaintenanceStep& step = {},
                         const TMaintenanceFailure& failed = {});
// The maintenance list's line of a table ("Κινήσεις Ταμείου (CASHTRN.DB)"),
// and the message of a table whose indexes were not rebuilt.
QString MaintenanceLine(const QString& table);
QString IndexRebuildFailedText(const QString& table, const QString& reason);

// Packs the data: the engine's vacuum, which gives back the space of
// deleted rows.
void PackData(TEnhDatabase* db, const TMaintenanceStep& step = {});
// The numbering table from the numbers in use: for every table numbered
// from it, its counter becomes the larger of its present value and the
// table's highest number, so no number already handed out comes again.
// Returns the counters changed.
int RebuildNumbering(TEnhDatabase* db, const TMaintenanceStep& step = {});

} // namespace varelo
