#pragma once

#include <QString>
#include <QStringList>

namespace varelo {

// Scenarios: saved selections of master records that the reports use in
// place of a from-to range.
enum class TScenarioKind { CostCenters, Projects, Persons, TransactionTypes, ExpenseTypes, Materials };

// What a kind's window and files are called.
struct TScenarioInfo {
    QString caption;    // "Σενάρια - Προσώπων"
    QString extension;  // "SPS"
    QString saveFilter; // file-dialog filter of the save dialog
    QString openFilter; // and of the open dialog
};
TScenarioInfo ScenarioInfo(TScenarioKind kind);

// The accepted selection of each kind (keys: codes, material codes, expense
// type ids), empty at every start of the program.
QStringList& ScenarioSelection(TScenarioKind kind);
void ClearScenarioSelections();

// The folder "Senaria" of a data folder, made when missing.
QString ScenarioFolder(const QString& dataFolder);

// A scenario file: one key per line. Read whole before anything changes:
// code page 1253 (or UTF-8 when the file is), LF or CR LF, keys trimmed,
// blank lines skipped, repeated keys dropped. Throws naming the file and the
// reason.
QStringList ReadScenarioFile(const QString& path);
// Written in code page 1253 with CR LF to a temporary file that then takes
// the file's place, so that a failed save leaves a saved scenario as it was.
void WriteScenarioFile(const QString& path, const QStringList& keys);

} // namespace varelo
