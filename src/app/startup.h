#pragma once

class QWidget;

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSettings;

namespace varelo {

struct TCommandLine {
    bool privateEngineFolder = false; // "b"
    bool maintenanceOnly = false;     // "m"
    QString dataFolder;               // --data DIR
    QStringList unknown;              // anything else, reported to the user
};

// Switches "b" and "m" with "-" or "/" in any case; "--data DIR" (or --data=DIR).
TCommandLine ParseCommandLine(const QStringList& arguments);

// The data folder for this run: from the command line, else the one saved in
// the settings, else the default folder.
QString ChooseDataFolder(const TCommandLine& line, const QSettings& settings);

// The settings of the program that are not per user of the program: the data
// folder last used and the article library's file.
QString ProgramSettingsFile();

// What a maintenance-only run does once the program has started.
void SetMaintenanceRunner(std::function<void()> runner);

class TDmMain;

class TEnhDatabase;
class TGlobalData;
class TFrmMain;

// The start-up sequence once the application object exists: data folder
// (created on first start), database, global state, then the main window to
// show — or none when the run ends here (maintenance-only run).
std::unique_ptr<TFrmMain> StartUp(const TCommandLine& line, TDmMain& dm, TGlobalData& global);

// The login of a run (first supervisor, then the login dialog); replaceable
// for tests. An empty function puts the dialogs back.
void SetLoginRunner(std::function<bool(TEnhDatabase*)> runner);

// The question before a conversion of the data (supervisor flag → go on);
// replaceable for tests. An empty function puts the dialog back.
void SetConversionAsker(std::function<bool(bool supervisor)> asker);

// The daily back-up offered once the main window exists (parent): false
// ends the run. Replaceable for tests; an empty function puts the program's
// own back (OfferDailyBackup).
void SetBackupRunner(std::function<bool(TEnhDatabase* db, const QString& folder, QWidget* parent)> runner);
// Runs a back-up when one is due: the first without asking, later ones at
// the first start of a day after the newest archive's, when the user agrees.
// A failed back-up is shown and ends the run (false).
bool OfferDailyBackup(TEnhDatabase* db, const QString& folder, QWidget* parent);

// Lets every subsystem register what it adds to the layers below it (in-use
// checks, company-purge steps); done once before any data is changed, by the
// program, the command-line tool and the tests.
void RegisterSubsystemRules();

// The whole run of the desktop program; returns the exit code.
int RunVarelo(int argc, char* argv[]);

} // namespace varelo
