#pragma once

#include "core/nonecode.h"
#include "core/sessioncontext.h"
#include "data/datamodule.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace varelo {

class TEnhDatabase;
class TEnhDataSet;
class TEnhTable;

// Registry entry of the persons table; attachments of a person are filed
// under its file name with the person's code as key.
constexpr int PersonsRegistryIndex = 12;

// The code that stands for "none"; no person may take it.
inline const QString& ReservedPersonCode = NoneCode;

// The refusals of a person's deletion run in this order, the persons' own
// checks among those the subsystems register on "PERSONS" (key: the
// person's code); see CheckNotInUse.
namespace PersonInUseRank {
constexpr int Documents = 0;         // documents of any company
constexpr int DailyWork = 10;        // employees' daily work names the person, as employee or responsible
constexpr int CostRates = 20;        // the employee's cost rates (the persons' own)
constexpr int Payroll = 30;          // the employee's payroll
constexpr int Machines = 40;         // payroll person of a machine
constexpr int Employer = 50;         // employer of a project (the persons' own)
constexpr int CrewMember = 60;       // subcontractor of a piece-work crew
constexpr int PieceWork = 70;        // piece-work crews' daily work
constexpr int PieceWorkPayroll = 80; // piece-work crews' payroll
constexpr int CashBook = 90;         // cash rows entered without a document
} // namespace PersonInUseRank

// Usage query (AskUsage) whether an employee's daily work is dated on or
// after a date; the argument is the list (employee id, date).
inline const QString EmployeeWorkFromDateQuery = QStringLiteral("employee work from date");

// What the tax-number check of the persons window shows.
inline const QString TaxNumberOk = QStringLiteral("Α.Φ.Μ. O.K");
inline const QString TaxNumberWrong = QStringLiteral("Λανθασμένος Α.Φ.Μ.");

// Choices of the insurance sheet, as shown and as stored.
QStringList MaritalStatusTexts();   // "Αγαμος", "Εγγαμος"
QStringList MaritalStatusValues();  // "0", "1"
QStringList SpecialityTexts();      // "Tεχνίτης", "Bοηθός", "Eργάτης"
QStringList SpecialityValues();     // "933110", "933120", "933130"
QStringList Period3Values();        // "0" .. "20"

// Persons: customers, suppliers, employees and piece-work crews, and what
// saving and deleting one means for the rest of the data. The rights asked
// are those of the context's user (by default the run's).
class TPersons {
public:
    explicit TPersons(TEnhDatabase* db, TContextSource context) : m_db(db), m_context(std::move(context)) {}

    // Whether the category has the flag "Υπάλληλος ή Εργάτης"; only such
    // persons may be crew-responsible.
    bool CategoryIsWorker(const QString& categoryCode) const;
    // Whether the card offers the crew-responsible box: a worker category or
    // a piece-work one ("Φατουρατζής - Συνεργείο"). Saving still keeps the
    // flag only for worker categories (CheckBeforePost).
    bool CategoryMayLeadCrew(const QString& categoryCode) const;
    QString CategoryDescription(const QString& categoryCode) const;

    bool CodeExists(const QString& code) const;

    // The record checks before a save: code and name given, the code not the
    // reserved one, a new code not in use. Then a person outside a worker
    // category loses the crew-responsible flag.
    void CheckBeforePost(TEnhDataSet* persons) const;

    // The refusals of a deletion, in order; the first that applies is raised.
    void CheckMayDelete(const QString& code) const;
    // Deletes the person and its attached files in one transaction, after
    // CheckMayDelete.
    void DeletePerson(const QString& code) const;

    int AttachmentCount(const QString& code) const;

    // "" for an empty text (nothing to say), else TaxNumberOk or TaxNumberWrong.
    static QString TaxNumberVerdict(const QString& text);

    // The insurance and cost-rate sheets are for the supervisor, and for a
    // user who holds neither restriction 1 nor restriction 3.
    bool MaySeeInsuranceAndCosts() const;

    // Makes a persons table follow these rules: numbering of Id from the
    // counter table, the defaults of a new person, the saving checks, the
    // marital status that follows the insurance number, and deletion through
    // DeletePerson.
    void InstallOn(TEnhTable* persons);

private:
    QString Sql(const char* text) const;
    bool Any(const char* sql, const QVariantList& params) const;
    QString First(const char* sql, const QVariantList& params) const;
    TEnhDatabase* m_db;
    TContextSource m_context;
};

// Rates a person's cost-rate row gives.
struct TCostRates {
    double salary = 0;
    double ika = 0;
    double wage = 0;
    double overtime = 0;
};

// The cost rates of employees (EMPLOYEECOST), one row per employee and date
// from which the rates apply.
class TEmployeeCost : public TDataModule {
    Q_OBJECT
public:
    explicit TEmployeeCost(TEnhDatabase* db);

    // The rates table, ordered by employee and date.
    TEnhTable* Table() const { return m_table; }
    // Shows only the rows of one employee; new rows get that employee. Opens
    // the table when needed.
    void RangeOn(int employeeId);
    // Follows the current record of a persons table instead (by Id).
    void FollowPersons(TEnhDataSet* persons);

    // The rates of the last row dated on or before the date; false when none.
    bool RatesInForce(int employeeId, const QDate& date, TCostRates* rates) const;
    // "Ο Εργαζόμενος έχει κινήσεις κόστους" when the employee has any row.
    void CheckEmployeeInUse(int employeeId) const;
    // Whether the employee's daily work is dated on or after the date: the
    // rates in force then were used (another employee's work has no part).
    bool RowsAfterDate(int employeeId, const QDate& date) const;

    // Shows an information message (the window sets it; by default nothing).
    std::function<void(const QString&)> OnInformation;
    // Whether there is a person to give rates to; new or changed rows are
    // refused silently when there is none.
    std::function<bool()> HasEmployee;

    // The checks of one row before it is saved.
    static void CheckRow(TEnhDataSet* costs);

private:
    void Install();
    int CurrentEmployee() const;
    TEnhDatabase* m_db;
    TEnhTable* m_table;
    TEnhDataSet* m_persons = nullptr;
    int m_employeeId = 0;
};

} // namespace varelo
