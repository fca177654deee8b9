/*
 * Widget-free helpers for the grid. They split captions into title lines, give the title-row
 * height, give default column widths by field type, stretch columns to the grid's width, and turn
 * the saved column layout into strings and back. The title header calls the first two with the
 * style's measured values.
 */
#include "gridrules.h"

#include "data/field.h"

#include <algorithm>
#include <numeric>

namespace varelo {

QString TitleLinesText(const QString& title, int lines) {
    QString text = title;
    text.replace(QLatin1Char('~'), QLatin1Char('\n'));
    QStringList parts = text.split(QLatin1Char('\n'));
    // A count below 1 keeps every line. Example: "A~B~C" with 2 lines gives "A\nB".
    if (lines >= 1 && parts.size() > lines) parts = parts.mid(0, lines);
    return parts.join(QLatin1Char('\n'));
}

int TitleRowHeight(int lines, int lineHeight, int margins) {
    return std::max(lines, 1) * lineHeight + 4 + margins;
}

int DefaultColumnChars(TFieldType type, int size) {
    switch (type) {
    case TFieldType::String:
        // A positive size is clamped to 3..40 characters (60 gives 40). Zero or a negative size
        // gives 20.
        return size > 0 ? std::clamp(size, 3, 40) : 20;
    case TFieldType::Memo:
        return 30;
    case TFieldType::SmallInt:
        return 6;
    case TFieldType::Integer:
    case TFieldType::AutoInc:
        return 10;
    case TFieldType::Float:
        return 14;
    case TFieldType::Boolean:
        return 3;
    case TFieldType::Date:
        return 10;
    case TFieldType::Time:
        return 5;
    case TFieldType::DateTime:
        return 16;
    case TFieldType::Blob:
        return 10;
    }
    // Reached only for a type value outside the listed cases.
    return 10;
}

TWidthAdjustment AdjustColumnWidths(QList<int> widths, int fixedCols, int available, int previousExtra) {
    TWidthAdjustment result;
    if (widths.isEmpty()) {
        result.widths = widths;
        return result;
    }
    // Take back what the last adjustment gave the last column beyond its share.
    widths.last() = std::max(MinColumnWidth, widths.last() - previousExtra);
    const int count = int(widths.size());
    // A negative count fixes nothing. A count above the column count fixes every column, and then
    // nothing stretches.
    const int first = std::clamp(fixedCols, 0, count);
    const int scrolling = count - first;
    if (scrolling > 0) {
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        // Rounded down, so that narrowing never leaves the columns wider
        // than the grid by the remainder of the division.
        const int diff = available - total;
        // Example with 3 scrolling columns: diff 7 gives share 2, and 1 is left for the last
        // column. Diff -7 gives share -(9/3) = -3.
        const int share = diff >= 0 ? diff / scrolling : -((-diff + scrolling - 1) / scrolling);
        for (int i = first; i < count; ++i)
            widths[i] = std::max(MinColumnWidth, widths[i] + share);
        // The MinColumnWidth floor can keep free below zero. Then the columns stay wider than the
        // grid and lastExtra stays 0.
        const int free = available - std::accumulate(widths.begin(), widths.end(), 0);
        if (free > 0) {
            widths.last() += free;
            result.lastExtra = free;
        }
    }
    result.widths = widths;
    return result;
}

QStringList EncodeColumnLayout(const QList<TColumnLayoutEntry>& layout) {
    QStringList out;
    for (const TColumnLayoutEntry& e : layout)
        out << QStringLiteral("%1:%2").arg(e.fieldName).arg(e.width);
    return out;
}

QList<TColumnLayoutEntry> DecodeColumnLayout(const QStringList& stored) {
    QList<TColumnLayoutEntry> out;
    for (const QString& s : stored) {
        const int colon = s.lastIndexOf(QLatin1Char(':'));
        // The last colon separates the width, so a field name may itself contain colons. No colon,
        // or an empty field name, drops the entry.
        if (colon <= 0) continue;
        bool ok = false;
        const int width = s.mid(colon + 1).toInt(&ok);
        // Entries whose width is not a whole number, or is not positive, are dropped.
        if (!ok || width <= 0) continue;
        out.append({s.left(colon), width});
    }
    return out;
}

} // namespace varelo
