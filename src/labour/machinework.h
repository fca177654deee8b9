#pragma once

#include <QDate>
#include <optional>

namespace varelo {

class TEnhDatabase;
class TField;

// The rates a machine's cost-rate row gives: per working day, per overtime
// hour and per trip.
struct TMachineRates {
    double wage = 0;
    double overtime = 0;
    double itinerary = 0;
};

// One row of a machine's daily work as its amounts go: the rates copied from
// the machine's rates in force, the days, hours and trips entered, and what
// they cost. An empty value is nothing (std::nullopt).
struct TMachineDay {
    std::optional<double> wage;      // per working day
    std::optional<double> overtime;  // per overtime hour
    std::optional<double> itinerary; // per trip
    std::optional<double> wageFactor;
    std::optional<double> overtimeHours;
    std::optional<double> itineraryCount;

    std::optional<double> wageCost;
    std::optional<double> overtimeCost;
    std::optional<double> itineraryCost;

    // The day's total cost: the three costs, an empty one counting as 0.
    double TotalCost() const;
};

// The three costs of the row, each rounded to the cent and empty when one of
// its two terms is.
void PriceMachineDay(TMachineDay& day);

// The rates a row takes from the rates in force, as they are (a zero stays
// 0), or empties them when none are in force.
void TakeMachineRates(TMachineDay& day, const std::optional<TMachineRates>& rates);

// Whether the rates in force differ from the ones the row was priced with:
// all three compared, an empty value counting as 0, so that a rate added
// since is taken too.
bool MachineRatesDiffer(const TMachineDay& day, const TMachineRates& rates);

// Refuses a negative rate, number of hours or of trips with a message that
// names the field.
void RefuseNegative(const TField* field);

// The cost rates of machines (MACHINECOST) as daily work reads them.
class TMachineCost {
public:
    explicit TMachineCost(TEnhDatabase* db) : m_db(db) {}

    // The rates of the machine's last row dated on or before the day; false
    // when none is.
    bool RatesInForce(int machineId, const QDate& day, TMachineRates* rates) const;
    // Whether the machine's daily work is dated on or after the day: the
    // rates in force then were used. Another machine's work has no part.
    bool RowsAfterDate(int machineId, const QDate& day) const;

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
