#pragma once

#include <vector>

namespace varelo {

// Sums of a printout at its group levels: level 0 is the innermost group,
// the last level the whole report. A printout keeps one in its run state,
// resets it at the start of every build, adds each row's amounts to level 0,
// clears a level when that group's header has printed and carries a level up
// when its footer prints.
class TReportSums {
public:
    // levels: group levels plus one for the report; count: sums per level.
    TReportSums(int levels, int count);

    int Levels() const { return m_levels; }
    int Count() const { return m_count; }

    void Reset();                    // every sum of every level to 0
    void Add(int sum, double value); // to the innermost level
    void Clear(int level);           // one level to 0
    void CarryUp(int level);         // adds a level to the next one up
    double Value(int level, int sum) const { return m_values[std::size_t(level * m_count + sum)]; }

private:
    int m_levels;
    int m_count;
    std::vector<double> m_values;
};

} // namespace varelo
