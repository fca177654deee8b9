/*
 * Prices a machine's daily row and reads the machine's cost rates. TakeMachineRates copies the
 * rates in force into a row, PriceMachineDay works out the three costs from them and the counts
 * entered, and MachineRatesDiffer tells whether the stored rates are out of date. TMachineCost
 * looks up the rates in force on a day, and whether work is already dated on or after a day.
 */
#include "machinework.h"

#include "data/enhdatabase.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "money/rounding.h"

#include <QSqlQuery>
#include <cmath>

namespace varelo {

namespace {

constexpr double Tiny = 0.000001;

std::optional<double> Cost(const std::optional<double>& a, const std::optional<double>& b)
{
    // Example: 45.5 per trip and 3 trips give 136.50. An empty trip count leaves the cost empty
    // rather than 0.
    return a && b ? std::optional<double>(RoundAmount(*a * *b, 2)) : std::nullopt;
}

} // namespace

double TMachineDay::TotalCost() const
{
    // Not rounded again: each part was already rounded to the cent when the row was priced.
    return wageCost.value_or(0) + overtimeCost.value_or(0) + itineraryCost.value_or(0);
}

void PriceMachineDay(TMachineDay& d)
{
    d.wageCost = Cost(d.wage, d.wageFactor);
    d.overtimeCost = Cost(d.overtime, d.overtimeHours);
    d.itineraryCost = Cost(d.itineraryCount, d.itinerary);
}

void TakeMachineRates(TMachineDay& d, const std::optional<TMachineRates>& rates)
{
    // Unlike employee rates, a zero rate is kept as 0 here, so the cost it prices comes out as
    // 0.00 rather than empty.
    d.wage = rates ? std::optional<double>(rates->wage) : std::nullopt;
    d.overtime = rates ? std::optional<double>(rates->overtime) : std::nullopt;
    d.itinerary = rates ? std::optional<double>(rates->itinerary) : std::nullopt;
}

bool MachineRatesDiffer(const TMachineDay& d, const TMachineRates& r)
{
    auto differs = [](const std::optional<double>& had, double now) { return std::fabs(had.value_or(0) - now) >= Tiny; };
    return differs(d.wage, r.wage) || differs(d.overtime, r.overtime) || differs(d.itinerary, r.itinerary);
}

void RefuseNegative(const TField* field)
{
    // A NULL field passes and 0 is allowed; only a value below zero is refused.
    if (!field->IsNull() && field->AsFloat() < 0)
        throw VareloError(QStringLiteral("Το πεδίο '%1' δεν μπορεί να έχει αρνητική τιμή").arg(field->DisplayName()));
}

bool TMachineCost::RatesInForce(int machineId, const QDate& day, TMachineRates* rates) const
{
    // Rows dated after the day are left out, and the newest operative date comes first, so the
    // first row read is the one in force.
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral("SELECT {Wage}, {Overtime}, {Itinerary} FROM {MACHINECOST} "
                                                         "WHERE {MachineId} = ? AND {OperativeDate} <= ? "
                                                         "ORDER BY {OperativeDate} DESC")),
                             {machineId, day});
    if (!q.next())
        return false;
    // The rates pointer may be null when the caller only asks whether rates exist.
    if (rates)
        *rates = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    return true;
}

bool TMachineCost::RowsAfterDate(int machineId, const QDate& day) const
{
    // On the index (MachineId, Date, ContractId).
    return m_db->Exists(m_db->Expand(QStringLiteral("SELECT 1 FROM {MACHINETRANS} WHERE {MachineId} = ? AND {Date} >= ?")),
                        {machineId, day});
}

} // namespace varelo
