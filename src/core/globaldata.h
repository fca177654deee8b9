#pragma once

#include <QDate>
#include <QRgb>
#include <QString>
#include <array>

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

// Remembered filter of the document, material-document and cash windows.
struct TDocumentFilter {
    QString personCode;
    QString projectCode;
    QString typeCode;
    int documentNumber = 0; // when non-zero it replaces the three codes
    QDate dateFrom;
    bool dateFromInUse = false;
    QDate dateTo;
    bool dateToInUse = false;
};

// Remembered choices of the cheques window (bank, account, status choice).
struct TChequeFilter {
    QString bankCode;
    QString accountCode;
    int statusIndex = 0;
};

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
    int UserId = 0;
    bool Supervisor = false;
    bool EuroMode = true;
    const TTableRegistry& Registry() const { return m_registry; }
    bool CurrentCompanyOnly = true;
    int AmountDecimals = 2;
    QString AmountFormat = QStringLiteral("0.00,");
    int CompanyCode = 32767;
    QString CompanyName;
    TDocumentFilter DocumentFilter;
    int InvTransformedFilter = 0;
    TDocumentFilter CashFilter;
    TChequeFilter ChequeFilter;
    QRgb ReportLineColour = 0xff000000; // black

    // Euro mode: format "0.00," with 2 decimals; drachma mode "#.##," with 0.
    void SetEuroMode(bool euro);

    // The folder of the data files; empty when unknown.
    QString DataFolder() const { return m_dataFolder; }
    void SetDataFolder(const QString& folder) { m_dataFolder = folder; }

    // The per-user settings file: the user id as 8 upper-case hexadecimal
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
