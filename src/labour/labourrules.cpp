/*
 * Registers the checks that keep persons, projects and units of measure from being removed while
 * labour rows still name them. It also registers the usage query that tells whether an employee's
 * daily work is dated on or after a date. Each check runs one lookup and throws VareloError with
 * its message when a row is found. The rank given to each check places it among the other checks
 * registered on the same table. Most person checks go through the Id found for the person's code,
 * so a person without an Id passes them; the machine check matches the code directly.
 */
#include "labourrules.h"

#include "core/subsystemrules.h"
#include "masters/persons.h"
#include "masters/projects.h"

#include "data/enhdatabase.h"
#include "data/vareloerror.h"

#include <QSqlQuery>
#include <optional>

namespace varelo {

namespace {

bool Has(TEnhDatabase* db, const char* sql, const QVariantList& params)
{
    return db->Exists(QString::fromUtf8(sql), params);
}

// The Id of the person with that code; labour rows name persons by it. A
// person without one (imported) is named by none of them.
std::optional<int> PersonId(TEnhDatabase* db, const QVariant& code)
{
    // A missing row and a NULL Id both give nothing, and then none of the Id-based person checks
    // runs.
    const QVariant id = db->Scalar(db->Expand(QStringLiteral("SELECT {Id} FROM {PERSONS} WHERE {CD} = ?")), {code});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

// A check on a person that applies only to a person with an Id.
void RegisterPersonCheck(const QString& name, int rank, std::function<void(TEnhDatabase*, int id)> check)
{
    RegisterInUseCheck(
        QStringLiteral("PERSONS"), name,
        [check = std::move(check)](TEnhDatabase* db, const QVariant& code) {
            // When the code finds no Id, the check is skipped and the person passes it.
            if (const std::optional<int> id = PersonId(db, code))
                check(db, *id);
        },
        rank);
}

// A check on a project (by its ID) that refuses with the message when the query finds a row.
void RegisterProjectCheck(const QString& name, int rank, const char* sql, const QString& message)
{
    RegisterInUseCheck(
        QStringLiteral("PRJS"), name,
        [sql, message](TEnhDatabase* db, const QVariant& id) {
            // The project's ID is bound to the query's one placeholder, so every query registered
            // this way must have exactly one.
            if (Has(db, sql, {id}))
                throw VareloError(message);
        },
        rank);
}

} // namespace

// Only registers checks: eleven in-use checks (six on persons, four on projects, one on units of
// measure) and one usage query. None of them runs here.
void RegisterLabourRules()
{
    // Persons.
    RegisterPersonCheck(QStringLiteral("employees' daily work"), PersonInUseRank::DailyWork,
                        [](TEnhDatabase* db, int id) {
                            // Each on its own index.
                            if (Has(db, "SELECT 1 FROM {EMPLOYEETRANS} WHERE {EmployeeId} = ?", {id}) ||
                                Has(db, "SELECT 1 FROM {EMPLOYEETRANS} WHERE {ResponsibleId} = ?", {id}))
                                throw VareloError(QStringLiteral("Υπάρχουν κινήσεις υπαλλήλων με αυτόν τον υπεύθυνο"));
                        });
    // Only the employee column of PAYMENT is looked at.
    RegisterPersonCheck(QStringLiteral("employees' payroll"), PersonInUseRank::Payroll, [](TEnhDatabase* db, int id) {
        if (Has(db, "SELECT 1 FROM {PAYMENT} WHERE {EmployeeId} = ?", {id}))
            throw VareloError(QStringLiteral("Ο εργαζόμενος έχει κινήσεις μισθοδοσίας"));
    });
    // Machines name their payroll person by code, so also a person without an Id.
    RegisterInUseCheck(
        QStringLiteral("PERSONS"), QStringLiteral("machines"),
        [](TEnhDatabase* db, const QVariant& code) {
            // Ordered by Id, so when several machines name the person, the message names the one
            // entered first.
            QSqlQuery machine =
                db->Exec(db->Expand(QStringLiteral("SELECT {Name} FROM {MACHINE} WHERE {PrsCd} = ? ORDER BY {Id}")),
                         {code});
            // Only the first row is read; one is enough to refuse.
            if (machine.next())
                throw VareloError(QStringLiteral("Το πρόσωπο είναι υπέυθυνος μισθοδοσίας στο μηχάνημα \"%1\"")
                                      .arg(machine.value(0).toString()));
        },
        PersonInUseRank::Machines);
    // Membership of a crew (PIECEWORKPERSON) and piece-work rows (PIECEWORKTRANS, next check) are
    // refused separately, each with its own message.
    RegisterPersonCheck(QStringLiteral("piece-work crews"), PersonInUseRank::CrewMember, [](TEnhDatabase* db, int id) {
        if (Has(db, "SELECT 1 FROM {PIECEWORKPERSON} WHERE {PrsId} = ?", {id}))
            throw VareloError(QStringLiteral("Το πρόσωπο έχει οριστεί σαν υπεργολάβος σε Φατούρα - Συνεργείο"));
    });
    RegisterPersonCheck(QStringLiteral("piece-work daily work"), PersonInUseRank::PieceWork,
                        [](TEnhDatabase* db, int id) {
                            if (Has(db, "SELECT 1 FROM {PIECEWORKTRANS} WHERE {PrsId} = ?", {id}))
                                throw VareloError(QStringLiteral("Υπάρχουν κινήσεις Συνεργείων - Φατούρας"));
                        });
    // Piece-work pay runs name their subcontractor by PrsId, the same column the piece-work rows
    // use.
    RegisterPersonCheck(QStringLiteral("piece-work payroll"), PersonInUseRank::PieceWorkPayroll,
                        [](TEnhDatabase* db, int id) {
                            if (Has(db, "SELECT 1 FROM {PIECEWORKPAYMENT} WHERE {PrsId} = ?", {id}))
                                throw VareloError(
                                    QStringLiteral("Υπάρχουν κινήσεις μισθοδοσίας συνεργείων - φατούρας"));
                        });

    // Projects.
    RegisterProjectCheck(QStringLiteral("machines' daily work"), ProjectInUseRank::MachineWork,
                         "SELECT 1 FROM {MACHINETRANS} WHERE {ContractId} = ?",
                         QStringLiteral("Το Εργο έχει κινήσεις μηχανημάτων"));
    RegisterProjectCheck(QStringLiteral("employees' daily work"), ProjectInUseRank::EmployeeWork,
                         "SELECT 1 FROM {EMPLOYEETRANS} WHERE {ContractId} = ?",
                         QStringLiteral("Το Εργο έχει κινήσεις μισθοδοσίας υπαλλήλων"));
    RegisterProjectCheck(QStringLiteral("piece-work daily work"), ProjectInUseRank::PieceWork,
                         "SELECT 1 FROM {PIECEWORKTRANS} WHERE {ContractId} = ?",
                         QStringLiteral("Το Εργο έχει κινήσεις συνεργείων"));
    // The insurance declaration names its project by PrjId; the daily-work tables above use
    // ContractId.
    RegisterProjectCheck(QStringLiteral("insurance declaration"), ProjectInUseRank::InsuranceDeclaration,
                         "SELECT 1 FROM {APD} WHERE {PrjId} = ?", QStringLiteral("Το Εργο έχει εγγραφές Α.Π.Δ."));

    // Units of measure (by code) that a piece-work item is measured in.
    RegisterInUseCheck(QStringLiteral("FMEASURE"), QStringLiteral("piece-work items"),
                       [](TEnhDatabase* db, const QVariant& code) {
                           // Ordered by Name, so the refusal names the alphabetically first item
                           // measured in that unit. No rank is passed for this check.
                           QSqlQuery item = db->Exec(
                               db->Expand(QStringLiteral("SELECT {Name} FROM {PIECEWORK} WHERE {MesCode} = ? ORDER BY {Name}")),
                               {code});
                           if (item.next())
                               throw VareloError(QStringLiteral("Η μονάδα μέτρησης χρησιμοποιείται στη Φατούρα \"%1\"")
                                                     .arg(item.value(0).toString()));
                       });

    // Cost rates already used by daily work keep their date.
    RegisterUsageQuery(EmployeeWorkFromDateQuery, QStringLiteral("labour"), [](TEnhDatabase* db, const QVariant& arg) {
        // The argument is a list holding the employee Id first and the date second; a missing
        // element reads as an invalid QVariant and is bound as it is.
        const QVariantList employeeAndDate = arg.toList();
        // True when any row of the employee is dated on or after the date, which means cost rates
        // in force from that date have already been used.
        return Has(db, "SELECT 1 FROM {EMPLOYEETRANS} WHERE {EmployeeId} = ? AND {Date} >= ?",
                   {employeeAndDate.value(0), employeeAndDate.value(1)});
    });
}

} // namespace varelo
