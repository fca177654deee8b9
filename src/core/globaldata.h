#pragma once

#include "sessioncontext.h"

#include <QRgb>
#include <QString>
#include <array>
#include <memory>

namespace varelo {

class TEnhTable;
class TField;

// One data file of the program, as the back-up, file maintenance, the file
// check and the attachments address it by position.
struct TRegistryEntry {
    QString fileName;     // "PRSTRN.DB"
    QString description;  // Greek, as stored (most with a trailing blank)
    QString counterField; // field numbered from the counter table, or empty
};

constexpr int RegistrySize = 44;
using TTableRegistry = std::array<TRegistryEntry, RegistrySize>;

// Saved separators and date format, for UseInvariantFormats/RestoreFormats.
struct TFormatSettings {
    QChar dateSeparator;
    QChar timeSeparator;
    QChar decimalSeparator;
    QString shortDateFormat;
};

// The state the whole program shares during a run.
class TGlobalData {
public:
    TGlobalData();

    bool MaintenanceOnly = false;
    const TTableRegistry& Registry() const { return m_registry; }
    // The running program's session: made at login, changed by a company
    // change, the currency mode and the parameters. Windows hand it to the
    // data modules, printouts and exports they make; those read nothing else.
    std::shared_ptr<TSessionContext> Session = std::make_shared<TSessionContext>();

    // The folder of the data files; empty when unknown.
    QString DataFolder() const { return m_dataFolder; }
    void SetDataFolder(const QString& folder) { m_dataFolder = folder; }

    // The per-user settings file of the session's user: the user id as 8 upper-case hexadecimal
    // digits and ".INI", in the user's configuration folder.
    QString SettingsFileName() const;

    static bool CheckTaxNumber(const QString& text);
    // Positions the projects table on the code (index on "Cd"); a code that no
    // project has, other than "******", raises "Λάθος Κωδικός Εργου".
    static void CheckProjectCode(TEnhTable* projects, const TField* codeField);

    static void SetSixDecimalFormat(TField* field);
    static void SetThreeDecimalFormat(TField* field);
    void UseInvariantFormats(TFormatSettings& saved);
    void RestoreFormats(const TFormatSettings& saved);
    // Separators and date format the program currently formats and reads with.
    const TFormatSettings& Formats() const { return m_formats; }

private:
    TTableRegistry m_registry;
    QString m_dataFolder;
    TFormatSettings m_formats;
};

// The one object of the run; set by start-up (and by tests).
TGlobalData& Global();
void SetGlobal(TGlobalData* data);

} // namespace varelo
