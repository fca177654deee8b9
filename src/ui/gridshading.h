#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace varelo {

// Which groups of a grouped grid are shaded. Keys are kept sorted (ignoring
// letter case), each with a flag, so that neighbouring groups always differ:
// a key added after the first alternates the flags from the first key on
// (keeping its flag); a key added before all others alternates them from the
// last key back (keeping the last key's flag). A lone key is not shaded.
class TGroupShading {
public:
    // Adds a key not yet known and re-alternates; true when it was new.
    bool AddKey(const QString& key);
    // Whether rows with this key are shaded (false for an unknown key).
    bool IsShaded(const QString& key) const;
    // When more keys are known than the rows the grid holds plus 10, forgets
    // every key that none of those rows has; true when it pruned.
    bool Prune(const QStringList& keysInUse, int bufferedRows);
    void Clear() { m_keys.clear(); }

    int Count() const { return int(m_keys.size()); }
    QStringList Keys() const;

private:
    struct Entry {
        QString key;
        bool shaded = false;
    };
    int Find(const QString& key, bool* found) const;
    QList<Entry> m_keys;
};

} // namespace varelo
