#pragma once

#include "reportformats.h"
#include "reportpage.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

namespace varelo {

class TBandPrint;

enum class TItemKind {
    Label,      // fixed text
    Field,      // a value of the band's row, shown by its column type
    Text,       // text supplied by the printout at print time
    PageNumber, // "Σελίδα: " and the page number
    Currency,   // "Ευρώ" or "Δραχμές"
    Line,       // a line from the rect's top left to its bottom right corner
    Box,        // a rectangle, filled and/or outlined
    Image
};

// What happens to a text wider than its item. Texts never spill over a neighbour.
enum class TOverflow {
    Clip,     // cut after the last character that fits
    Ellipsis, // cut and end with "…"
    Wrap,     // broken into lines at blanks, as many as the item's height holds
              // (or all of them, with the band growing, when stretch is on)
    Shrink    // a smaller font, down to 60 %, then cut; for amounts, which must not lose digits
};

// One item of a band. Positions are millimetres from the band's top left
// corner (the left margin). Built with the Add... functions of TReportBand and
// the chained setters below:
//     detail.AddField({150, 0, 25, 5}, "AMNT").Right();
struct TReportItem {
    TItemKind kind = TItemKind::Label;
    QString name; // for TBandPrint::SetText and SetVisible
    QRectF rect;
    QString text;                                    // label text; page-number prefix; a text item's default
    QString column;                                  // field: the column shown
    std::function<QString(const TBandPrint&)> value; // text item: its text at print time
    TItemFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    TOverflow overflow = TOverflow::Clip;
    bool stretch = false; // wrapped text: the band grows to hold every line
    bool visible = true;
    TZeroText zero = TZeroText::Blank; // amount and number fields
    QString format;                    // number fields: a FormatFloat format instead of the column's
    QRgb colour = 0xff000000;          // text and line colour
    bool lineColour = false;           // lines and boxes: the report line colour instead
    bool fullHeight = false;           // vertical line over the band's printed height
    bool toRightMargin = false;        // horizontal rule up to the right margin
    double penWidth = 0.2;             // lines and box outlines, mm; 0: no outline
    QRgb fill = 0;                     // boxes: fill colour, 0 for none
    QImage image;

    TReportItem& Named(const QString& itemName) {
        name = itemName;
        return *this;
    }
    TReportItem& Left() { return Align(Qt::AlignLeft); }
    TReportItem& Right() { return Align(Qt::AlignRight); }
    TReportItem& Center() { return Align(Qt::AlignHCenter); }
    TReportItem& Align(Qt::Alignment horizontal) {
        align = horizontal | Qt::AlignVCenter;
        return *this;
    }
    TReportItem& Font(double size, bool bold = false, bool italic = false) {
        font.size = size;
        font.bold = bold;
        font.italic = italic;
        return *this;
    }
    TReportItem& Bold(bool on = true) {
        font.bold = on;
        return *this;
    }
    TReportItem& Italic(bool on = true) {
        font.italic = on;
        return *this;
    }
    TReportItem& Elide() {
        overflow = TOverflow::Ellipsis;
        return *this;
    }
    TReportItem& Wrap(bool grow = false) {
        overflow = TOverflow::Wrap;
        stretch = grow;
        return *this;
    }
    TReportItem& Shrink() {
        overflow = TOverflow::Shrink;
        return *this;
    }
    TReportItem& ZeroShown() {
        zero = TZeroText::Shown;
        return *this;
    }
    TReportItem& Format(const QString& numberFormat) {
        format = numberFormat;
        return *this;
    }
    TReportItem& Colour(QRgb rgb) {
        colour = rgb;
        lineColour = false;
        return *this;
    }
    TReportItem& Pen(double mm) {
        penWidth = mm;
        return *this;
    }
    TReportItem& Hidden(bool hidden = true) {
        visible = !hidden;
        return *this;
    }
};

} // namespace varelo
