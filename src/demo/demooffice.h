#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace varelo {

class TEnhDatabase;
struct TConnectionInfo;

// What the demo office is made of.
struct TDemoOptions {
    qint64 documents = 20'000; // documents of the documents window, payments not counted
    quint32 seed = 1;
    // The last day of the five years the documents span; an invalid date means
    // today. The same seed and the same last day give the same data.
    QDate until;
};

// How many rows of each kind were written.
struct TDemoCounts {
    int companies = 0;
    int persons = 0;
    int projects = 0;
    int costCenters = 0;
    int materials = 0;
    qint64 documents = 0;
    qint64 lines = 0;
    qint64 payments = 0;
    qint64 cashRows = 0;
    qint64 securities = 0;
    qint64 bankMoves = 0;
    qint64 costRates = 0; // employees' cost-rate rows
    qint64 dailyWork = 0; // rows of employees' daily work
    qint64 machines = 0;
    qint64 machineRates = 0; // machines' cost-rate rows
    qint64 machineDays = 0;  // rows of machines' daily work
    qint64 pieceWorkItems = 0;
    qint64 pieceWorkCrews = 0;  // subcontractors assigned to the items
    qint64 pieceWorkPrices = 0; // dated unit prices of the assignments
    qint64 pieceWorkRows = 0;   // rows of piece work done
};

// A step of the work, with how much of it is done out of how much.
using TDemoProgress = std::function<void(const QString& step, qint64 done, qint64 total)>;

// Fills a database that has the schema and nothing of its own yet (a new data
// folder) with an office to try the program on: three companies, about 2,000
// persons in their categories with valid tax numbers, 300 projects in folders,
// 50 cost centers in folders, the transaction types, form codes, payment ways,
// banks with their accounts, partners, materials with the suppliers' codes, and
// the documents over five years: material lines, payments settled by cash,
// cheques and bank deposits, cheques paid into the bank, free cash and bank
// movements; the employees' cost rates, and their daily work on the projects
// over the last three years (crews on more projects at once the more
// documents there are); the machines with their rates and the piece-work
// items with their subcontractors and prices, and on the crews' sites and
// days the machines' daily work and the piece work done. Greek names and
// texts. Written in transactions of a few thousand documents (daily work,
// machine days and piece work: a month each); the numbering follows the
// numbers written. Refuses a database that already holds persons or
// documents.
TDemoCounts BuildDemoOffice(TEnhDatabase* db, const TDemoOptions& options, const TDemoProgress& progress = {});

// A new data folder (SQLite, or the server database `server` names) holding
// the demo office. Refuses a folder that already holds a database; a new
// SQLite folder is removed again when the work fails.
TDemoCounts CreateDemoFolder(const QString& folder, const TDemoOptions& options, const TDemoProgress& progress = {},
                             const TConnectionInfo* server = nullptr);

// The Greek tax-number check digit makes these nine digits valid: eight digits
// followed by their check digit.
QString TaxNumberWithCheckDigit(const QString& eightDigits);
// A Greek IBAN (27 characters) for a bank code, branch and 16-digit account,
// with its check digits.
QString GreekIban(const QString& bank3, const QString& branch4, const QString& account16);

} // namespace varelo
