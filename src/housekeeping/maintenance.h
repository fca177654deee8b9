#pragma once

#include <QStringList>
#include <functional>

namespace varelo {

class TEnhDatabase;

// File maintenance over the catalogue's tables. The engine keeps its own
// files: everything here runs through SQL, never by deleting a file.
using TMaintenanceStep = std::function<void(const QString& step)>;

// Creates the secondary indexes of the tables again from the catalogue (the
// engine's re-index); with dropFirst, drops them and creates them anew.
void RebuildTableIndexes(TEnhDatabase* db, const QStringList& tables, bool dropFirst, const TMaintenanceStep& step = {});
// Packs the data: the engine's vacuum, which gives back the space of
// deleted rows.
void PackData(TEnhDatabase* db, const TMaintenanceStep& step = {});
// The numbering table from the numbers in use: for every table numbered
// from it, its counter becomes the larger of its present value and the
// table's highest number, so no number already handed out comes again.
// Returns the counters changed.
int RebuildNumbering(TEnhDatabase* db, const TMaintenanceStep& step = {});

} // namespace varelo
