#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <random>

namespace varelo {

// Pseudo-random numbers that are the same for the same seed on every machine:
// the generator's raw output only (the standard distributions may differ
// between libraries). One generator makes the whole demo office, so that a
// seed gives the same office.
class TRandom {
public:
    explicit TRandom(quint32 seed) : m_engine(seed) {}
    int Below(int n) { return n <= 1 ? 0 : int(m_engine() % quint32(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    double Unit() { return double(m_engine()) / 4294967296.0; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    template <typename T>
    const T& Pick(const QList<T>& list) { return list.at(Below(int(list.size()))); }
    QString Digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + Below(10));
        return s;
    }

private:
    std::mt19937 m_engine;
};

} // namespace varelo
