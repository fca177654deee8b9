#include "listlayout.h"

#include "report.h"

#include <algorithm>

namespace varelo {

namespace {

constexpr double Pad = 1.5;
constexpr double HeadTop = 11, HeadH = 6, LineH = 5.5;
constexpr double PortraitWidth = 190; // between the margins of a portrait A4 page

} // namespace

TReportBand& BuildListLayout(TReport& report, const QString& title, const QList<TListColumn>& columns,
                             double titleWidth)
{
    double right = 0;
    for (const TListColumn& c : columns)
        right += c.width;

    report.SetTitle(title);
    TReportBand& header = report.AddPageHeader(HeadTop + HeadH);
    header.AddLabel({0, 0, titleWidth, 8}, title).Font(13, true);
    // At the page's right margin, or further right when the columns are wider.
    const double pageRight = std::max(right, PortraitWidth);
    header.AddPageNumber({titleWidth, 0, pageRight - titleWidth, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, HeadTop, right, HeadH}, qRgb(235, 235, 235)).lineColour = true;
    TReportBand& detail = report.AddDetail(LineH);
    if (right >= PortraitWidth - 0.01) {
        detail.Framed(FrameLeft | FrameRight | FrameBottom);
    } else {
        // A list narrower than the page: the frame ends with the last column,
        // as the heading row does.
        detail.AddColumnRule(0);
        detail.AddColumnRule(right);
        detail.AddRule(LineH, 0, right);
    }
    double x = 0;
    // A caption wider than its column gets a smaller font rather than losing letters.
    for (const TListColumn& c : columns) {
        if (x > 0) {
            header.AddLine({x, HeadTop}, {x, HeadTop + HeadH}).lineColour = true;
            detail.AddColumnRule(x);
        }
        header.AddLabel({x + Pad, HeadTop, c.width - 2 * Pad, HeadH}, c.heading).Bold().Align(c.align).Shrink();
        TReportItem& field = detail.AddField({x + Pad, 0, c.width - 2 * Pad, LineH}, c.field).Align(c.align);
        if (c.elide) field.Elide();
        x += c.width;
    }
    return detail;
}

} // namespace varelo
