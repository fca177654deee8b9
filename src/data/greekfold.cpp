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

// UTF-8 to UTF-16 into a buffer of `room` units; false when the text does
// not fit or is not well-formed UTF-8 (the caller then lets Qt decode it).
bool DecodeUtf8(const unsigned char* s, int n, char16_t* out, int room, int& length)
{
    int o = 0;
    for (int i = 0; i < n;) {
        const unsigned c = s[i];
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned d = s[i + k];
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are left
        // to Qt, so that every text compares the same way whichever path.
        static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < Least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
        if (cp >= 0x10000) {
            if (o + 2 > room)
                return false;
            cp -= 0x10000;
            out[o++] = char16_t(0xD800 + (cp >> 10));
            out[o++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            if (o + 1 > room)
                return false;
            out[o++] = char16_t(cp);
        }
    }
    length = o;
    return true;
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
    if (na == nb && std::memcmp(a, b, size_t(na)) == 0)
        return 0;
    // Codes and names are short: decoded on the stack, without allocating,
    // since an index seek or a sort calls this for every row it passes.
    constexpr int Room = 128;
    char16_t ba[Room], bb[Room];
    int la = 0, lb = 0;
    if (DecodeUtf8(ua, na, ba, Room, la) && DecodeUtf8(ub, nb, bb, Room, lb))
        return Compare16(ba, la, bb, lb);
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
