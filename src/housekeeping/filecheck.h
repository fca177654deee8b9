#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace varelo {

class TEnhDatabase;

// What the file check at login finds to do on a database: tables the
// catalogue has and the database lacks, and migrations not yet run. Fixed
// reference rows are added without asking and do not count here.
struct TFileCheckPlan {
    QStringList missingTables;
    // What the database holds that the program does not make, or lacks
    // besides whole tables (SchemaDifferences): the check refuses to go on.
    QStringList differences;
    int storedVersion = 0;
    int programVersion = 0;
    bool NeedsConversion() const { return !missingTables.isEmpty() || storedVersion < programVersion; }
};
TFileCheckPlan PlanFileCheck(TEnhDatabase* db);

// The conversion dialog's text for a supervisor (who may go on) or an
// ordinary user (who may not).
QString ConversionText(bool supervisor);

// The file check at login. When the structure must change, `askConversion`
// is asked first (with the supervisor flag; an ordinary user cannot agree)
// and a "no" leaves everything as it was and returns false. Then the schema
// is brought up to date (each migration in its own transaction) and the
// fixed rows are added when missing: the subsystems, the value lists, the
// payroll movement types "ΜΕ" and "ΜΜ" with their parameters (-3, "1") and
// (-4, "1"). On data that is up to date it changes nothing and asks nothing.
// A conversion step that fails ends the check with ConversionFailedText; a
// structure the program does not make (a column missing or of another
// type, a trigger or view of its own) ends it with StructureRefusedText,
// before anything is changed.
bool RunFileCheck(TEnhDatabase* db, bool supervisor, const std::function<bool(bool supervisor)>& askConversion,
                  const std::function<void(const QString& step)>& notice = {});

// The refusal of a database whose structure is not the program's.
QString StructureRefusedText(const QStringList& differences);
// The message of a conversion step that failed on a table: the table's
// description and file name, and the cause.
QString ConversionFailedText(const QString& table, const QString& cause);

// The payroll movement types and their parameters, when missing.
void EnsurePayrollTypes(TEnhDatabase* db);

} // namespace varelo
