/*
 * Keeps the sorted keys and their shade flags for a grouped grid. Find is a case-insensitive
 * lower-bound binary search, and AddKey and IsShaded both use it. AddKey inserts at the found spot
 * and then recomputes every flag, so neighbours always alternate. Prune drops unused keys only
 * once the list has grown past the threshold.
 */
#include "gridshading.h"

namespace varelo {

// Returns where the key is or would be inserted. *found is set when the key at that spot equals it
// ignoring case. m_keys must stay sorted for the search to hold.
int TGroupShading::Find(const QString& key, bool* found) const {
    int lo = 0, hi = int(m_keys.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(m_keys[mid].key, key, Qt::CaseInsensitive) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    *found = lo < m_keys.size() && QString::compare(m_keys[lo].key, key, Qt::CaseInsensitive) == 0;
    return lo;
}

bool TGroupShading::AddKey(const QString& key) {
    bool found = false;
    const int at = Find(key, &found);
    if (found) return false;
    m_keys.insert(at, Entry{key, false});
    const int last = int(m_keys.size()) - 1;
    // Example: keys A (not shaded) and C (shaded); adding B at 1 keeps A's flag, makes B shaded
    // and C not shaded.
    if (at != 0) {
        const bool first = m_keys[0].shaded;
        for (int i = 1; i <= last; ++i)
            m_keys[i].shaded = (i % 2 == 1) ? !first : first;
    } else if (last > 0) {
        const bool end = m_keys[last].shaded;
        for (int i = last - 1; i >= 0; --i)
            m_keys[i].shaded = ((last - i) % 2 == 1) ? !end : end;
    }
    return true;
}

bool TGroupShading::IsShaded(const QString& key) const {
    bool found = false;
    const int at = Find(key, &found);
    return found && m_keys[at].shaded;
}

bool TGroupShading::Prune(const QStringList& keysInUse, int bufferedRows) {
    // Below the threshold nothing is dropped. Keys in use are matched ignoring case, and kept
    // entries keep their flags.
    if (m_keys.size() <= bufferedRows + 10) return false;
    QList<Entry> kept;
    for (const Entry& e : m_keys)
        if (keysInUse.contains(e.key, Qt::CaseInsensitive)) kept.append(e);
    m_keys = kept;
    return true;
}

QStringList TGroupShading::Keys() const {
    QStringList out;
    for (const Entry& e : m_keys)
        out << e.key;
    return out;
}

} // namespace varelo
