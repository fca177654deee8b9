#include "rounding.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace varelo {

namespace {

// The bias for a number of decimals: 1e-5 up to 3 decimals, then one tenth
// for each further decimal, down to 1e-14 from 12 decimals on.
double Bias(int decimals)
{
    if (decimals <= 3)
        return 1e-5;
    return std::pow(10.0, -(std::min(decimals, 12) + 2));
}

} // namespace

double RoundToDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0) {
        const double scale = std::pow(10.0, -decimals);
        return std::round(value / scale) * scale;
    }
    // The biased value written with `decimals` decimals, to the nearest, and
    // read back; QString::number uses the C form whatever the system locale.
    const double biased = value + std::copysign(Bias(decimals), value);
    return QString::number(biased, 'f', decimals).toDouble();
}

double RoundAmount(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::trunc(value * scale + std::copysign(0.5001, value)) / scale;
}

} // namespace varelo
