/*
 * Runs the file maintenance jobs as SQL on the catalogue's tables: index rebuilds, a pack by the
 * engine's vacuum, and bringing the numbering table up to the numbers in use. RebuildTableIndexes
 * walks the given tables, skips those the database lacks, and hands each to RebuildOne, which uses
 * a transaction of its own, so one table's failure leaves the others alone. The rebuild and the
 * pack refresh the engine's statistics at the end. All three jobs end with an empty step, which a
 * caller can use to clear its status line.
 */
#include "maintenance.h"

#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"

namespace varelo {

namespace {

// One table's indexes in a transaction of its own.
void RebuildOne(TEnhDatabase* db, const TTableDef& def, bool dropFirst, const TMaintenanceStep& step)
{
    // The commit comes only after every statement for this table has run, so a throw from any of
    // them skips it.
    TTransaction tx(db);
    if (dropFirst) {
        if (step)
            step(QStringLiteral("Διαγραφή δεικτών του αρχείου %1...").arg(def.name));
        // The drop must come first: CreateIndexes then builds every index afresh from the
        // catalogue.
        DropIndexes(db, def);
        if (step)
            step(QStringLiteral("Αναδημιουργία δεικτών του αρχείου %1...").arg(def.name));
        CreateIndexes(db, def);
    } else {
        // Without dropping, the engine re-indexes in place, and CreateIndexes is called with its
        // extra argument set to true.
        if (step)
            step(QStringLiteral("Αναδημιουργία δεικτών του αρχείου %1...").arg(def.name));
        // The engine's own rebuild of every index of the table.
        db->Exec(db->Engine() == TEngine::SQLite ? QStringLiteral("REINDEX %1").arg(db->Ident(def.name))
                                                 : QStringLiteral("REINDEX TABLE %1").arg(db->Ident(def.name)));
        // An index the catalogue has and the table lacks comes back.
        CreateIndexes(db, def, true);
    }
    tx.Commit();
}

} // namespace

QString MaintenanceLine(const QString& table)
{
    // The match ignores case: "cashtrn" becomes "CASHTRN.DB" and matches a registry entry
    // "CashTrn.db", giving "description (CashTrn.db)".
    const QString file = table.toUpper() + QStringLiteral(".DB");
    for (const TRegistryEntry& e : Global().Registry())
        if (e.fileName.toUpper() == file)
            return QStringLiteral("%1 (%2)").arg(e.description.trimmed(), e.fileName);
    // A table with no registry entry is shown by its bare name.
    return table;
}

QString IndexRebuildFailedText(const QString& table, const QString& reason)
{
    // The second argument is a line break, so the cause starts on a line of its own.
    return QStringLiteral("Δεν αναδημιουργήθηκαν οι δείκτες γιά το αρχείο %1.%2Αιτία: %3")
        .arg(MaintenanceLine(table), QStringLiteral("\n"), reason);
}

void RebuildTableIndexes(TEnhDatabase* db, const QStringList& tables, bool dropFirst, const TMaintenanceStep& step,
                         const TMaintenanceFailure& failed)
{
    for (const QString& name : tables) {
        const TTableDef& def = TCatalogue::Instance().Get(name);
        // A catalogue table that the database does not have is skipped without any report.
        if (!db->TableExists(def.name))
            continue;
        try {
            RebuildOne(db, def, dropFirst, step);
        } catch (const VareloError& e) {
            // Without a failure callback the error ends the run: tables already done stay
            // committed, and the statistics are not refreshed.
            if (!failed)
                throw;
            failed(def.name, e.message());
        }
    }
    if (step)
        step(QStringLiteral("Στατιστικά δεικτών..."));
    // Statistics are refreshed once, after every table, even when some of them failed.
    UpdateStatistics(db);
    if (step)
        step(QString());
}


void PackData(TEnhDatabase* db, const TMaintenanceStep& step)
{
    // This check turns a call made inside an open transaction into the program's own message
    // before VACUUM runs.
    if (db->InTransaction())
        throw VareloError(QStringLiteral("Η συμπίεση δεν γίνεται μέσα σε συναλλαγή"));
    if (step)
        step(QStringLiteral("Packing αρχείου δεδομένων..."));
    db->Exec(QStringLiteral("VACUUM"));
    if (step)
        step(QStringLiteral("Στατιστικά δεικτών..."));
    UpdateStatistics(db);
    if (step)
        step(QString());
}

int RebuildNumbering(TEnhDatabase* db, const TMaintenanceStep& step)
{
    int changed = 0;
    TTransaction tx(db);
    for (const TTableDef& def : TCatalogue::Instance().Tables()) {
        // Only tables that have a counter field and exist in the database are renumbered.
        if (def.counterField.isEmpty() || !db->TableExists(def.name))
            continue;
        if (step)
            step(QStringLiteral("Αρίθμηση εγγραφών του αρχείου %1...").arg(def.name));
        const int highest =
            db->Scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(db->Ident(def.counterField), db->Ident(def.name))).toInt();
        // An empty table gives max() as NULL, so toInt() returns 0 and the table's counter is left
        // as it is.
        if (highest <= 0)
            continue;
        const QVariant stored = db->Scalar(db->Expand(QStringLiteral("SELECT {AUTOINC} FROM {FAUTOINC} WHERE {TABLENAME} = ?")),
                                           {def.name});
        // Both a missing row and a row whose counter is NULL read back as null, so the Exists
        // query tells them apart: a missing row is inserted, and a NULL counter is updated.
        if (stored.isNull() &&
            !db->Exists(QStringLiteral("SELECT 1 FROM {FAUTOINC} WHERE {TABLENAME} = ?"), {def.name})) {
            db->Exec(db->Expand(QStringLiteral("INSERT INTO {FAUTOINC} ({TABLENAME}, {AUTOINC}) VALUES (?, ?)")),
                     {def.name, highest});
            ++changed;
        } else if (stored.isNull() || stored.toInt() < highest) {
            db->Exec(db->Expand(QStringLiteral("UPDATE {FAUTOINC} SET {AUTOINC} = ? WHERE {TABLENAME} = ?")),
                     {highest, def.name});
            ++changed;
        }
    }
    // Every counter is written in the one transaction opened above, so a failure on any table
    // skips the commit.
    tx.Commit();
    if (step)
        step(QString());
    return changed;
}

} // namespace varelo
