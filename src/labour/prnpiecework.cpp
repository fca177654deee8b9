/*
 * Builds the portrait piece-work price list. One query left-joins each item to its subcontractor
 * assignments and their dated prices, sorted so that the rows of one item, and within it of one
 * assignment, stay adjacent. The report groups on ItemId, then AssignmentId. An item with no
 * assignment, or an assignment with no price, still gives one row with null fields there, and the
 * band hooks suppress the header or price line such a row would print. ExportRows reads a clone of
 * the same source and writes the printed texts without the codes.
 */
#include "prnpiecework.h"

#include "core/formats.h"
#include "data/enhdatabase.h"
#include "reportengine/reportsource.h"

namespace varelo {

namespace {

// LineH is the height of one printed line; Pad insets each text from both edges of its column.
constexpr double LineH = 4.2;
constexpr double Pad = 0.8;
// The price columns, indented under the subcontractor.
constexpr double PriceX[] = {10, 34, 62, 90};
// Each price column ends where the next begins (10+24=34, 34+28=62, 62+28=90), so the rules drawn
// at PriceX[1..3] fall on the shared edges.
constexpr double PriceW[] = {24, 28, 28, 100};

// Listed in the same order as the ten values the query selects, with the types the bands and
// export read them as.
QList<TReportColumn> RowColumns()
{
    const auto number = TColumnType::Number;
    return {{QStringLiteral("ItemId"), QStringLiteral("Κωδ. Φατούρας"), TColumnType::Integer},
            {QStringLiteral("Name"), QStringLiteral("Ονομασία")},
            {QStringLiteral("MesCode"), QStringLiteral("Μονάδα Μέτρησης")},
            {QStringLiteral("AssignmentId"), QStringLiteral("Κωδ. Ανάθεσης"), TColumnType::Integer},
            {QStringLiteral("PrsName"), QStringLiteral("Υπεργολάβος")},
            {QStringLiteral("PriceId"), QStringLiteral("Κωδ. Τιμής"), TColumnType::Integer},
            {QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), TColumnType::Date},
            {QStringLiteral("Quantity"), QStringLiteral("Ποσότητα"), number},
            {QStringLiteral("Price"), QStringLiteral("Τιμή μονάδας"), number},
            {QStringLiteral("Comments"), QStringLiteral("Σχόλια")}};
}

// A null stays blank instead of printing 0.00; 1234.5 gives "1,234.50".
QString Masked(const QVariant& value)
{
    return value.isNull() ? QString() : FormatFloat(QStringLiteral("#,##0.00"), value.toDouble());
}

} // namespace

std::unique_ptr<TReportSource> PieceWorkListRows(TEnhDatabase* db)
{
    // w.Id follows Name and a.Id follows FIRM so that two items or assignments sharing a name
    // still keep their rows together, which the ItemId and AssignmentId groups need.
    const QString sql = db->Expand(QStringLiteral(
        "SELECT w.{Id}, w.{Name}, w.{MesCode}, a.{Id}, p.{FIRM}, c.{Id}, c.{Date}, c.{Quantity}, c.{Price}, "
        "c.{Comments} FROM {PIECEWORK} w LEFT JOIN {PIECEWORKPERSON} a ON a.{PWId} = w.{Id} "
        "LEFT JOIN {PERSONS} p ON p.{Id} = a.{PrsId} LEFT JOIN {PIECEWORKCOST} c ON c.{PwPId} = a.{Id} "
        "ORDER BY w.{Name}, w.{Id}, p.{FIRM}, a.{Id}, c.{Date}, c.{Id}"));
    return std::make_unique<TQuerySource>(db, sql, QVariantList{}, RowColumns());
}

TPrnPieceWork::TPrnPieceWork(const TReportContext& context, const QDate& printDate) : TReport(context)
{
    SetTitle(QStringLiteral("Συνεργεία - Φατούρα"));
    Page().landscape = false;
    const double width = Page().PrintWidth();

    TReportBand& title = AddTitle(10);
    title.AddLabel({0, 0, width, 7}, QStringLiteral("Συνεργεία - Φατούρα")).Font(12, true);

    TReportGroup& item = AddGroup(QStringLiteral("ItemId"));
    TReportBand& itemHeader = item.AddHeader(LineH + 2);
    itemHeader
        .AddText({0, 1, width, LineH},
                 [](const TBandPrint& p) {
                     // The unit code is trimmed of surrounding spaces before it is joined to the
                     // name.
                     return p.Row().Text(QStringLiteral("Name")) + QStringLiteral(" / ") +
                            p.Row().Text(QStringLiteral("MesCode")).trimmed();
                 })
        .Font(9, true)
        .Elide();

    // A subcontractor's name and the headings of its prices; none for an
    // item without subcontractors.
    TReportGroup& assignment = AddGroup(QStringLiteral("AssignmentId"));
    // Two lines tall: the subcontractor's name, then the headings of the price columns below it.
    TReportBand& assignmentHeader = assignment.AddHeader(2 * LineH + 1);
    assignmentHeader.AddField({4, 0.5, width - 4, LineH}, QStringLiteral("PrsName")).Font(8, true).Elide();
    const QStringList headings{QStringLiteral("Ημερομηνία"), QStringLiteral("Ποσότητα"), QStringLiteral("Τιμή μονάδας"),
                               QStringLiteral("Σχόλια")};
    for (int i = 0; i < 4; ++i) {
        TReportItem& h =
            assignmentHeader.AddLabel({PriceX[i] + Pad, LineH + 0.5, PriceW[i] - 2 * Pad, LineH}, headings[i])
                .Font(7, true);
        // Quantity and price headings are right-aligned to sit over their right-aligned numbers.
        if (i == 1 || i == 2) h.Right();
    }
    // The left join gives a null AssignmentId for an item without subcontractors; that row still
    // opens the item group but prints no subcontractor header.
    assignmentHeader.beforePrint = [](TBandPrint& p) {
        if (p.Row().Value(QStringLiteral("AssignmentId")).isNull()) p.Suppress();
    };

    // The price rows, framed in the report line colour.
    TReportBand& detail = AddDetail(LineH).Framed(FrameLeft | FrameRight | FrameBottom);
    detail
        .AddText({PriceX[0] + Pad, 0, PriceW[0] - 2 * Pad, LineH},
                 [](const TBandPrint& p) { return FormatDate(p.Row().Date(QStringLiteral("Date"))); })
        .Font(7);
    detail
        .AddText({PriceX[1] + Pad, 0, PriceW[1] - 2 * Pad, LineH},
                 [](const TBandPrint& p) { return Masked(p.Row().Value(QStringLiteral("Quantity"))); })
        .Font(7)
        .Right();
    detail
        .AddText({PriceX[2] + Pad, 0, PriceW[2] - 2 * Pad, LineH},
                 [](const TBandPrint& p) { return Masked(p.Row().Value(QStringLiteral("Price"))); })
        .Font(7)
        .Right();
    detail
        .AddText({PriceX[3] + Pad, 0, PriceW[3] - 2 * Pad, LineH},
                 [](const TBandPrint& p) { return p.Row().Text(QStringLiteral("Comments")).simplified(); })
        .Font(7)
        .Elide();
    // Vertical rules between the four price columns, inside the left, right and bottom frame.
    for (int i = 1; i < 4; ++i)
        detail.AddColumnRule(PriceX[i]);
    // An assignment without prices yields one row with a null PriceId; suppressing it keeps an
    // empty framed line off the page.
    detail.beforePrint = [](TBandPrint& p) {
        if (p.Row().Value(QStringLiteral("PriceId")).isNull()) p.Suppress();
    };

    TReportBand& footer = AddPageFooter(6);
    footer.AddRule(0.5);
    footer.AddLabel({0, 1, 30, 4.5}, FormatDate(printDate)).Font(7);
    footer.AddPageNumber({30, 1, width - 30, 4.5}, QStringLiteral("Συνεργεία - Φατούρα  Σελίδα: ")).Font(7).Right();
}

std::unique_ptr<TReportSource> TPrnPieceWork::ExportRows() const
{
    const QList<TReportColumn> columns{{QStringLiteral("Name"), QStringLiteral("Ονομασία")},
                                       {QStringLiteral("MesCode"), QStringLiteral("Μονάδα Μέτρησης")},
                                       {QStringLiteral("PrsName"), QStringLiteral("Υπεργολάβος")},
                                       {QStringLiteral("Date"), QStringLiteral("Ημερομηνία")},
                                       {QStringLiteral("Quantity"), QStringLiteral("Ποσότητα")},
                                       {QStringLiteral("Price"), QStringLiteral("Τιμή μονάδας")},
                                       {QStringLiteral("Comments"), QStringLiteral("Σχόλια")}};
    // Reads a clone of the print source, so the export makes a pass of its own over the rows.
    return std::make_unique<TComputedSource>(Source().Clone(), columns, [](const TRowRef& in, QVariantList& out) {
        // No row is suppressed here, so items and assignments without prices appear with blank
        // fields.
        out = {in.Text(QStringLiteral("Name")),
               in.Text(QStringLiteral("MesCode")).trimmed(),
               in.Text(QStringLiteral("PrsName")),
               FormatDate(in.Date(QStringLiteral("Date"))),
               Masked(in.Value(QStringLiteral("Quantity"))),
               Masked(in.Value(QStringLiteral("Price"))),
               in.Text(QStringLiteral("Comments"))};
    });
}

} // namespace varelo
