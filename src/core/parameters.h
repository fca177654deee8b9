#pragma once

#include "sessioncontext.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

namespace varelo {

class TEnhDatabase;

// The parameters table PRMS: a row per (group or company, code). A negative
// COMPANY_CD names an application-wide group (its code is always "1"); a
// company code holds that company's own parameters.
namespace Param {
constexpr int VatCode = -1;          // default VAT code of new documents
constexpr int EmployeePayType = -3;  // transaction type of employee payroll documents
constexpr int MachinePayType = -4;   // transaction type of machine payroll documents
constexpr int ReportLineColour = -5; // frame colour of the detail lines of printouts
constexpr int Withholding = -6;      // proposed withholding percentage
inline const QString AppCode = QStringLiteral("1");
inline const QString LockUsedTypes = QStringLiteral("1"); // company: "1" locks used transaction types
inline const QString DefaultProject = QStringLiteral("2"); // company: default project code
} // namespace Param

// A row the program creates when it is missing, with its description and default.
struct TParameterDefault {
    int companyCode; // group (negative) or 0 for "the company"
    QString cd;
    QString description;
    QString value;
};

// The application rows, in the order they are created.
const QList<TParameterDefault>& ApplicationParameterDefaults();
// The rows every company has (companyCode 0 stands for the company).
const QList<TParameterDefault>& CompanyParameterDefaults();

// Refuses a value that the parameter cannot take, with the parameter's own
// message; parameters without a rule take any value.
void CheckParameterValue(TEnhDatabase* db, int companyCode, const QString& cd, const QString& value);

// Only a supervisor changes parameters (the context's user, as the users
// table has him now).
bool MayChangeParameters(TEnhDatabase* db, const TSessionContext& context);
void RequireParametersSupervisor(TEnhDatabase* db, const TSessionContext& context);

// Changes one existing value: supervisor, value rule, then the row. A missing
// row is refused; rows are made only by EnsureParameters.
void SetParameterValue(TEnhDatabase* db, int companyCode, const QString& cd, const QString& value,
                       const TSessionContext& context);

// Creates every missing row of the application groups and of the company (with
// IN_DATE today). The VAT row takes the first VAT code in code order; without
// VAT codes it stays empty until a later call finds one. Safe to call any
// number of times, also from several workstations at once. Returns how many
// rows it created.
int EnsureParameters(TEnhDatabase* db, int companyCode);
// The same for every company of the companies table.
int EnsureParametersForAllCompanies(TEnhDatabase* db);

// The stored value; nothing when the row does not exist.
std::optional<QString> ParameterValue(TEnhDatabase* db, int companyCode, const QString& cd);
// The value of a company parameter; a missing or empty one raises
// "Πρόβλημα Στην Παράμετρο <cd>".
QString RequireCompanyParameter(TEnhDatabase* db, int companyCode, const QString& cd);
// The value of an application group; a missing or empty one raises
// "Πρόβλημα Στην Γενική Παράμετρο <group without sign>".
QString RequireApplicationParameter(TEnhDatabase* db, int group);

// The colour row as the report line colour of the run (black without it);
// returns the colour.
QRgb ApplyReportLineColour(TEnhDatabase* db, TSessionContext& session);

} // namespace varelo
