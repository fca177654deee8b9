/*
 * Measures, cuts and wraps report text in hundredths of a millimetre, using fonts built by
 * ReportFont with no hinting or kerning. TTextMeasure keeps one TMetrics per distinct TItemFont,
 * created on first use and kept for its lifetime; each caches the advances of characters below
 * 0x400. Cut finds the longest fitting prefix by halving, and Wrap fills lines word by word,
 * calling Cut for words wider than a line. Font families are numbered in a process-wide list whose
 * first entry is the default.
 */
#include "textmeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <array>

namespace varelo {

namespace {

QStringList& Families() {
    // Index 0 is the default family, returned for any index the list does not have.
    static QStringList families{QStringLiteral("DejaVu Sans")};
    return families;
}

// Characters below this code point have their advances cached per font; any higher one makes the
// whole text be measured directly.
constexpr int CachedChars = 0x400; // Latin and Greek

} // namespace

int FontFamilyIndex(const QString& family) {
    QStringList& families = Families();
    const int index = int(families.indexOf(family));
    if (index >= 0) return index;
    // An unknown family is appended and keeps its index for the rest of the process.
    families.append(family);
    return int(families.size()) - 1;
}

QString FontFamilyName(int index) {
    return Families().value(index, Families().first());
}

QFont ReportFont(int family, double size, bool bold, bool italic) {
    QFont font(FontFamilyName(family));
    // Points to units: 10 pt is 10 * 25.4 / 72 = 3.528 mm, times 100 gives 352.8, rounded to a
    // pixel size of 353; the size is never below 1.
    font.setPixelSize(qMax(1, qRound(size * 25.4 / 72.0 * FontUnitsPerMm)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

struct TTextMeasure::TMetrics {
    TItemFont key;
    QFont font;
    QFontMetricsF metrics;
    std::array<float, CachedChars> advance; // font units; < 0 when not yet measured

    explicit TMetrics(const TItemFont& s)
        : key(s), font(ReportFont(FontFamilyIndex(s.family), s.size, s.bold, s.italic)), metrics(font) {
        // -1 marks an advance as not yet measured, because a real advance is never negative.
        advance.fill(-1);
    }

    // Width in font units: the sum of the characters' advances, which is the
    // drawn width for Greek and Latin without kerning; where ligatures could
    // make it differ near the limit, the text is measured as a whole.
    double Units(const QString& text, double limit) {
        double sum = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            // One character outside the cache sends the whole text to the font metrics, which also
            // covers pairs the summing would misjudge.
            if (u >= CachedChars) return metrics.horizontalAdvance(text);
            float& a = advance[u];
            if (a < 0) a = float(metrics.horizontalAdvance(c));
            sum += a;
        }
        // A sum within 2% of a positive limit is checked by measuring the text as a whole, so the
        // fit decision near the edge matches drawing.
        if (limit > 0 && sum > limit * 0.98) return metrics.horizontalAdvance(text);
        return sum;
    }
};

TTextMeasure::TTextMeasure() = default;
TTextMeasure::~TTextMeasure() = default;

TTextMeasure::TMetrics& TTextMeasure::MetricsOf(const TItemFont& font) {
    // Fonts are compared by linear search; TMetrics sits behind unique_ptr so the returned
    // reference stays valid when the vector grows.
    for (const auto& m : m_metrics)
        if (m->key == font) return *m;
    m_metrics.push_back(std::make_unique<TMetrics>(font));
    return *m_metrics.back();
}

double TTextMeasure::Width(const TItemFont& font, const QString& text) {
    // A limit of 0 turns off the near-limit check, so Width is the summed advance for cached
    // characters.
    return MetricsOf(font).Units(text, 0) / FontUnitsPerMm;
}

double TTextMeasure::LineSpacing(const TItemFont& font) {
    return MetricsOf(font).metrics.lineSpacing() / FontUnitsPerMm;
}

QString TTextMeasure::Cut(const TItemFont& font, const QString& text, double width, bool ellipsis) {
    TMetrics& m = MetricsOf(font);
    const double limit = width * FontUnitsPerMm;
    // A text that fits is returned whole, without an ellipsis.
    if (m.Units(text, limit) <= limit) return text;
    const QString tail = ellipsis ? QStringLiteral("…") : QString();
    // The longest prefix (plus the ellipsis) that fits, by halving.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        // Rounding mid up makes lo grow on success, so the loop ends; with the tail counted, lo is
        // the longest prefix that still leaves room for it.
        const int mid = (lo + hi + 1) / 2;
        if (m.Units(text.left(mid) + tail, limit) <= limit)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Never leave half of a surrogate pair.
    if (lo > 0 && text.at(lo - 1).isHighSurrogate()) --lo;
    QString cut = text.left(lo);
    if (ellipsis) {
        // Trailing blanks are removed before the ellipsis so it sits right after the last visible
        // character.
        while (cut.endsWith(QLatin1Char(' ')))
            cut.chop(1);
        // The ellipsis is added only if it still fits after the blanks were removed.
        if (m.Units(cut + tail, limit) <= limit) cut += tail;
    }
    return cut;
}

QStringList TTextMeasure::Wrap(const TItemFont& font, const QString& text, double width) {
    TMetrics& m = MetricsOf(font);
    const double limit = width * FontUnitsPerMm;
    QStringList lines;
    const QStringList paragraphs =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QString line;
        // Runs of blanks split as one, so a wrapped line never holds two blanks in a row.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            // An empty paragraph still gives one empty line, keeping blank lines of the text.
            lines.append(QString());
            continue;
        }
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (m.Units(candidate, limit) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) lines.append(line);
            line.clear();
            // A word wider than the line is broken where it must be.
            while (m.Units(word, limit) > limit) {
                QString piece = Cut(font, word, width, false);
                // When not even one character fits the width, one is taken anyway so the loop
                // always shortens the word.
                if (piece.isEmpty()) piece = word.left(1);
                lines.append(piece);
                word = word.mid(piece.size());
            }
            // The last piece of a broken word starts the next line, so following words can join
            // it.
            line = word;
        }
        if (!line.isEmpty()) lines.append(line);
    }
    return lines;
}

} // namespace varelo
