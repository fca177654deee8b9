#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <Qt>

namespace varelo {

class TReport;
class TReportBand;

// A column of a plain list printout, laid beside the one before it.
struct TListColumn {
    QString field;                       // the row column printed
    QString heading;                     // its caption in the heading row
    double width;                        // millimetres
    Qt::Alignment align = Qt::AlignLeft; // of the caption and the text
    bool elide = false;                  // a text too long ends in "..."
};

// A column of a printout laid out by hand: its left edge and width (mm).
struct TPrintColumn {
    double x, w;
};
// Where a column's text goes at y: the column inset by pad on each side.
inline QRectF ColumnCell(const TPrintColumn& c, double y, double height, double pad)
{
    return {c.x + pad, y, c.w - 2 * pad, height};
}

// The plain list printout of the code tables: the title as heading with the
// page number beside it, a grey heading row with the captions, and one framed
// detail line per row with the column dividers, all in the report line
// colour. The columns start at the left margin; the page number stands from
// `titleWidth` to the right margin of a portrait page (or the columns' end when
// they are wider). Returns the detail band.
TReportBand& BuildListLayout(TReport& report, const QString& title, const QList<TListColumn>& columns,
                             double titleWidth = 140);

} // namespace varelo
