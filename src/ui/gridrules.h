#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace varelo {

enum class TFieldType;

// Rules of the data grid that need no widget: title lines, column widths,
// the edit mask of a cell editor and the saved column layout.

// The first `lines` lines of a title whose "~" (or line break) starts a new line.
QString TitleLinesText(const QString& title, int lines);

// Height of the title row: `lines` text lines plus 4 pixels and the header's
// own margins.
int TitleRowHeight(int lines, int lineHeight, int margins);

// Width of a column in characters when the window gives none.
int DefaultColumnChars(TFieldType type, int size);

// Stretching the columns to the grid's width.
struct TWidthAdjustment {
    QList<int> widths; // new widths, one per column
    int lastExtra = 0; // width given to the last column beyond its share; taken back next time
};
// `widths` are the current widths of the visible columns, the first `fixedCols`
// of them fixed; `available` is the client width to fill and `previousExtra`
// what the previous adjustment added to the last column. The free width (or
// the overflow) is spread evenly over the columns after the fixed ones, none
// narrower than MinColumnWidth; what stays free (the remainder of the
// division) goes to the last column.
constexpr int MinColumnWidth = 10;
TWidthAdjustment AdjustColumnWidths(QList<int> widths, int fixedCols, int available, int previousExtra);

// Saved column layout: the columns in their shown order with their widths.
struct TColumnLayoutEntry {
    QString fieldName;
    int width = 0;
    friend bool operator==(const TColumnLayoutEntry&, const TColumnLayoutEntry&) = default;
};
QStringList EncodeColumnLayout(const QList<TColumnLayoutEntry>& layout);
QList<TColumnLayoutEntry> DecodeColumnLayout(const QStringList& stored);

} // namespace varelo
