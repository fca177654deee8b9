#include "greekfold.h"

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace varelo {

namespace {

// Per BMP code point: the primary form (accents removed, case folded) and the
// secondary form (case folded, accents kept). Built once.
struct FoldTables {
    std::array<char16_t, 65536> primary;
    std::array<char16_t, 65536> secondary;
    FoldTables()
    {
        for (int c = 0; c < 65536; ++c) {
            const QChar ch(static_cast<char16_t>(c));
            if (ch.isSurrogate()) {
                primary[c] = secondary[c] = char16_t(c);
                continue;
            }
            const char16_t folded = ch.toCaseFolded().unicode();
            secondary[c] = folded;
            char16_t base = folded;
            if (ch.decompositionTag() == QChar::Canonical) {
                const QString d = ch.decomposition();
                if (!d.isEmpty())
                    base = d.at(0).toCaseFolded().unicode();
            }
            primary[c] = base;
        }
    }
};

const FoldTables& Tables()
{
    static const FoldTables tables;
    return tables;
}

// Compares two UTF-16 sequences under the rule.
int Compare16(const char16_t* a, qsizetype na, const char16_t* b, qsizetype nb)
{
    const FoldTables& t = Tables();
    const qsizetype n = std::min(na, nb);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t pa = t.primary[a[i]], pb = t.primary[b[i]];
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (na != nb)
        return na < nb ? -1 : 1;
    // Same letters: the plain letter sorts before its accented forms.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t sa = t.secondary[a[i]], sb = t.secondary[b[i]];
        if (sa == sb)
            continue;
        const bool accentA = sa != t.primary[a[i]], accentB = sb != t.primary[b[i]];
        if (accentA != accentB)
            return accentA ? 1 : -1;
        return sa < sb ? -1 : 1;
    }
    return 0;
}

int Collate(void*, int na, const void* a, int nb, const void* b)
{
    const auto* ua = static_cast<const unsigned char*>(a);
    const auto* ub = static_cast<const unsigned char*>(b);
    // Fast path for plain ASCII on both sides: fold A-Z only.
    bool ascii = true;
    for (int i = 0; i < na && ascii; ++i)
        ascii = ua[i] < 0x80;
    for (int i = 0; i < nb && ascii; ++i)
        ascii = ub[i] < 0x80;
    if (ascii) {
        const int n = std::min(na, nb);
        for (int i = 0; i < n; ++i) {
            int ca = ua[i], cb = ub[i];
            if (ca >= 'A' && ca <= 'Z')
                ca += 32;
            if (cb >= 'A' && cb <= 'Z')
                cb += 32;
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), na);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), nb);
    return CompareFolded(sa, sb);
}

} // namespace

int CompareFolded(const QString& a, const QString& b)
{
    return Compare16(reinterpret_cast<const char16_t*>(a.utf16()), a.size(),
                     reinterpret_cast<const char16_t*>(b.utf16()), b.size());
}

bool EqualFolded(const QString& a, const QString& b) { return CompareFolded(a, b) == 0; }

QString FoldCase(const QString& s)
{
    const FoldTables& t = Tables();
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        r[i] = QChar(t.secondary[s.at(i).unicode()]);
    return r;
}

void RegisterFoldCollation(sqlite3* handle)
{
    sqlite3_create_collation_v2(handle, SqliteFoldCollation, SQLITE_UTF8, nullptr, &Collate, nullptr);
}

} // namespace varelo
