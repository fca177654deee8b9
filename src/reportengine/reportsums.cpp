/*
 * Keeps a printout's running sums in one flat array of levels times count doubles, with the sum s
 * of level l at index l * count + s.
 */
#include "reportsums.h"

#include <algorithm>

namespace varelo {

TReportSums::TReportSums(int levels, int count)
    : m_levels(levels), m_count(count), m_values(std::size_t(levels * count), 0.0) {}

void TReportSums::Reset() {
    std::fill(m_values.begin(), m_values.end(), 0.0);
}

void TReportSums::Add(int sum, double value) {
    // The first count entries are level 0, so a plain sum index lands in the innermost level.
    m_values[std::size_t(sum)] += value;
}

void TReportSums::Clear(int level) {
    std::fill_n(m_values.begin() + level * m_count, m_count, 0.0);
}

void TReportSums::CarryUp(int level) {
    // The last level has none above it, so carrying it up does nothing.
    if (level + 1 >= m_levels) return;
    for (int i = 0; i < m_count; ++i)
        m_values[std::size_t((level + 1) * m_count + i)] += m_values[std::size_t(level * m_count + i)];
}

} // namespace varelo
