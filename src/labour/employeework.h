#pragma once

#include <QDate>
#include <optional>

namespace varelo {

struct TCostRates;

// One row of an employee's daily work as its amounts go: the rates copied
// from the employee's cost rates in force, the days and overtime hours
// entered, and what they come to. An empty value is nothing (std::nullopt).
struct TEmployeeDay {
    std::optional<double> wage;      // net daily wage (daily-wage employees)
    std::optional<double> salary;    // net monthly salary (salaried employees)
    std::optional<double> overtime;  // pay per overtime hour
    std::optional<double> ika;       // insurance cost: per day, or per month when salaried
    std::optional<double> dayFactor; // working days the row stands for
    std::optional<double> overtimeHours;

    std::optional<double> wagePay;
    std::optional<double> overtimePay;
    std::optional<double> totalPay;
    std::optional<double> ikaCost;
    std::optional<double> salaryCost;
    std::optional<double> totalCost;

    // A row of a salaried employee: no daily wage in it.
    bool Salaried() const { return !wage.has_value(); }
};

// The working days of a span inside one month: 1 for a single day (no end
// date), 0 when a date is missing otherwise, |end day − start day| + 1 when
// both fall in the same year and month; nothing (invalid) when they do not.
std::optional<int> SpanDayCount(const QDate& from, const QDate& to);

// Wage pay, overtime pay, total pay and the costs of the row, each rounded
// to the cent: a salaried row's salary and insurance count per working day
// as 14 / (12 × 19) of a month's.
void PriceEmployeeDay(TEmployeeDay& day);

// The rates a row takes from the cost rates in force (nothing where a rate
// is below a millionth), or empties them when none are in force.
void TakeRates(TEmployeeDay& day, const std::optional<TCostRates>& rates);

// Whether the rates in force differ from the ones the row was priced with:
// all four compared, an empty value counting as 0, so that a rate added
// since is taken too.
bool RatesDiffer(const TEmployeeDay& day, const TCostRates& rates);

} // namespace varelo
