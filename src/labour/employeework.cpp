/*
 * Turns one row of an employee's daily work into its amounts. TakeRates copies the cost rates in
 * force into the row, PriceEmployeeDay works out the pays and costs from those rates and the days
 * and hours entered, and RatesDiffer tells a caller when the stored rates no longer match the ones
 * in force. SpanDayCount counts the working days of a dated span. Every amount is rounded to the
 * cent, and an empty optional stands for a value that is not there.
 */
#include "employeework.h"

#include "masters/persons.h"
#include "money/rounding.h"

#include <cmath>
#include <cstdlib>

namespace varelo {

namespace {

// The gap below which a rate counts as absent, and below which two rates count as equal.
constexpr double Tiny = 0.000001;

double R2(double value)
{
    return RoundAmount(value, 2);
}

double Or0(const std::optional<double>& v)
{
    return v.value_or(0);
}

std::optional<double> Rate(double value)
{
    // Any rate within a millionth of zero becomes empty. A zero wage therefore leaves the row
    // without a wage, and Salaried() then counts it as a salaried row.
    return std::fabs(value) < Tiny ? std::nullopt : std::optional<double>(value);
}

} // namespace

std::optional<int> SpanDayCount(const QDate& from, const QDate& to)
{
    if (from.isValid() && !to.isValid())
        return 1;
    if (!from.isValid() || !to.isValid())
        return 0;
    if (from.year() != to.year() || from.month() != to.month())
        return std::nullopt;
    // Example: the 3rd to the 7th of one month gives |7 − 3| + 1 = 5. The 7th to the 3rd also
    // gives 5, so the order of the dates does not matter.
    return std::abs(to.day() - from.day()) + 1;
}

void PriceEmployeeDay(TEmployeeDay& d)
{
    // Wage pay and overtime pay, then the total pay.
    d.wagePay = d.dayFactor && d.wage ? std::optional<double>(R2(*d.wage * *d.dayFactor)) : std::nullopt;
    d.overtimePay =
        d.overtime && d.overtimeHours ? std::optional<double>(R2(*d.overtimeHours * *d.overtime)) : std::nullopt;
    // Empty only when both parts are empty; one empty part counts as 0. Example: no wage pay and
    // an overtime pay of 12.50 give a total pay of 12.50.
    d.totalPay = !d.wagePay && !d.overtimePay ? std::nullopt : std::optional<double>(R2(Or0(d.wagePay) + Or0(d.overtimePay)));
    // The costs: a month's amounts by the working day for a salaried row
    // (the product first, then × 14 and ÷ 228, then rounded).
    if (d.Salaried()) {
        // Example: an ika of 228 and a dayFactor of 2 give 228 × 2 × 14 / 228 = 28.00. With an
        // empty dayFactor the cost is 0.00, not empty.
        d.ikaCost = d.ika ? std::optional<double>(R2(*d.ika * Or0(d.dayFactor) * 14 / 228)) : std::nullopt;
        d.salaryCost = R2(Or0(d.salary) * Or0(d.dayFactor) * 14 / 228);
        // The stored total pay is not used here: a salaried row has no wage pay, so the salary
        // share takes its place in the total cost.
        d.totalCost = R2(*d.salaryCost + Or0(d.ikaCost) + Or0(d.overtimePay));
    } else {
        d.ikaCost = d.ika ? std::optional<double>(R2(*d.ika * Or0(d.dayFactor))) : std::nullopt;
        d.salaryCost.reset();
        d.totalCost = R2(Or0(d.totalPay) + Or0(d.ikaCost));
    }
}

void TakeRates(TEmployeeDay& d, const std::optional<TCostRates>& rates)
{
    d.salary = rates ? Rate(rates->salary) : std::nullopt;
    d.ika = rates ? Rate(rates->ika) : std::nullopt;
    d.wage = rates ? Rate(rates->wage) : std::nullopt;
    d.overtime = rates ? Rate(rates->overtime) : std::nullopt;
}

bool RatesDiffer(const TEmployeeDay& d, const TCostRates& r)
{
    auto differs = [](const std::optional<double>& had, double now) { return std::fabs(Or0(had) - now) >= Tiny; };
    return differs(d.salary, r.salary) || differs(d.ika, r.ika) || differs(d.wage, r.wage) ||
           differs(d.overtime, r.overtime);
}

} // namespace varelo
