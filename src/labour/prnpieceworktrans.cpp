/*
 * Builds the "Ημερήσιες κινήσεις φατούρας" printout, its row export and its own CSV file from one
 * set of criteria. PieceWorkTransSql turns the criteria into a query over the movement rows,
 * joined to projects, items and persons, with every choice as a bound value. TForm decides the
 * heading, cell and total texts, so the pages, ExportRows and WritePieceWorkTransCsv print the
 * same text. The report fixes column positions in its constructor, then builds the page bands, a
 * group per project or subcontractor, a detail band and a summary band. Detail rows add to level 0
 * of m_sums; each group footer carries level 0 into level 1 and clears it; the summary prints
 * level 1. The CSV writer repeats this grouping in a pass of its own, and TDmPrnPieceWorkTrans
 * opens the lists the criteria are chosen from.
 */
#include "prnpieceworktrans.h"

#include "core/formats.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "reportengine/csvwriter.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportsource.h"

#include <QSqlQuery>
#include <array>

namespace varelo {

namespace {

// Printed column order. ColumnCount sizes BaseWidth and bounds every per-column loop, so a new
// column needs a width, a heading and a cell case.
enum TColumn { ColDateEos, ColDate, ColName, ColItem, ColUnit, ColQuantity, ColPrice, ColCost, ColumnCount };

// Widths on a portrait page (190 mm); the name and the item take what is left.
constexpr std::array<double, ColumnCount> BaseWidth{15, 18, 0, 0, 13, 20, 20, 22};

// Value slots per sum level; SumCount sizes each TReportSums level.
enum TSum { SumQuantity, SumCost, SumCount };

const QString SumMask = QStringLiteral("#,##0.00"); // "%.2n"
const QString CellMask = QStringLiteral("0.00");
const QString PriceMask = QStringLiteral("0.00###");

// Page units are millimetres, as the 190 mm width implies; this is the height of one text line.
constexpr double LineH = 4.2;
// Inset on each side of a cell so its text keeps off the column rules; a cell's text width is its
// column width minus 2 * Pad.
constexpr double Pad = 0.8;

// Listed in the same order as the SELECT list in PieceWorkTransSql. TForm and the CSV pass look
// the values up by these names, so renaming one means changing those lookups too.
QList<TReportColumn> RowColumns()
{
    const auto number = TColumnType::Number;
    return {{QStringLiteral("ContractId"), QStringLiteral("Εργολαβία"), TColumnType::Integer},
            {QStringLiteral("PrjCd"), QStringLiteral("Κωδικός Εργου")},
            {QStringLiteral("PrjDescr"), QStringLiteral("Εργο")},
            {QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), TColumnType::Date},
            {QStringLiteral("DateEos"), QStringLiteral("Εως ημερομηνία"), TColumnType::Date},
            {QStringLiteral("PieceWorkId"), QStringLiteral("Κωδ. Φατούρας"), TColumnType::Integer},
            {QStringLiteral("PieceWorkName"), QStringLiteral("Φατούρα")},
            {QStringLiteral("MesCode"), QStringLiteral("Μονάδα")},
            {QStringLiteral("PrsId"), QStringLiteral("Κωδ. Υπεργολάβου"), TColumnType::Integer},
            {QStringLiteral("PrsName"), QStringLiteral("Υπεργολάβος")},
            {QStringLiteral("Quantity"), QStringLiteral("Ποσότητα"), number},
            {QStringLiteral("UnitPrice"), QStringLiteral("Τιμή μονάδας"), number},
            {QStringLiteral("Cost"), QStringLiteral("Αξία"), number}};
}

// A null value prints as an empty cell rather than as a formatted zero.
QString Masked(const QVariant& value, const QString& mask)
{
    return value.isNull() ? QString() : FormatFloat(mask, value.toDouble());
}

// What the printout prints: headings, the texts of a row and of the totals.
// The printout and its CSV file share it.
class TForm {
public:
    // Holds its own copy of the criteria, so lambdas that capture a TForm by value do not depend
    // on the caller's object.
    explicit TForm(const TPieceWorkTransCriteria& c) : m_c(c) {}

    bool ByProject() const { return m_c.sort == TPieceWorkTransCriteria::ByProject; }

    QString Heading(int col) const
    {
        switch (col) {
        case ColDateEos:
            // The space after the hyphen lets the wrapping heading break the word inside the 15 mm
            // column.
            return QStringLiteral("Εως Ημε- ρομηνία");
        case ColDate:
            return QStringLiteral("Ημερομηνία");
        case ColName:
            // The totals-only form names its groups there.
            if (m_c.summary) return ByProject() ? QStringLiteral("Εργολαβία") : QStringLiteral("Υπεργολάβος");
            // Otherwise the column names the other side of each row: the subcontractor under a
            // project group, the project under a subcontractor group.
            return ByProject() ? QStringLiteral("Υπεργολάβος") : QStringLiteral("Εργολαβία");
        case ColItem:
            return QStringLiteral("Συνεργείο-Φατούρα");
        case ColUnit:
            return QStringLiteral("Είδος Μονάδ.");
        case ColQuantity:
            return QStringLiteral("Ποσότητα");
        case ColPrice:
            return QStringLiteral("Τιμή Μονάδας");
        case ColCost:
            return QStringLiteral("Κόστος");
        }
        // Any index outside the enum gets no heading.
        return {};
    }

    QStringList Headings() const
    {
        QStringList list;
        for (int col = 0; col < ColumnCount; ++col)
            list << Heading(col);
        return list;
    }

    // ContractId or PrsId, the first ORDER BY column of PieceWorkTransSql. Equal keys therefore
    // arrive one after another, so each group appears once.
    QVariant GroupKey(const TRowRef& row) const
    {
        return row.Value(ByProject() ? QStringLiteral("ContractId") : QStringLiteral("PrsId"));
    }
    QString GroupName(const TRowRef& row) const
    {
        // The project's description, or the subcontractor's FIRM, which is read as PrsName.
        return row.Text(ByProject() ? QStringLiteral("PrjDescr") : QStringLiteral("PrsName"));
    }

    QString Cell(int col, const TRowRef& row) const
    {
        switch (col) {
        case ColDateEos:
            // Only the first five characters of the formatted date are kept, so it fits the 15 mm
            // column.
            return FormatDate(row.Date(QStringLiteral("DateEos"))).left(5);
        case ColDate:
            return FormatDate(row.Date(QStringLiteral("Date")));
        case ColName:
            return ByProject() ? row.Text(QStringLiteral("PrsName"))
                               : QLatin1Char(' ') + row.Text(QStringLiteral("PrjDescr"));
        case ColItem:
            return row.Text(QStringLiteral("PieceWorkName"));
        case ColUnit:
            // Trimmed so any padding stored with the code does not show in the narrow column.
            return row.Text(QStringLiteral("MesCode")).trimmed();
        case ColQuantity:
            return Masked(row.Value(QStringLiteral("Quantity")), CellMask);
        case ColPrice:
            return Masked(row.Value(QStringLiteral("UnitPrice")), PriceMask);
        case ColCost:
            return Masked(row.Value(QStringLiteral("Cost")), CellMask);
        }
        return {};
    }

    QStringList Cells(const TRowRef& row) const
    {
        QStringList list;
        for (int col = 0; col < ColumnCount; ++col)
            list << Cell(col, row);
        return list;
    }

    // Called once per row by both the detail band and the CSV pass. It also runs in summary form,
    // where the row itself is not printed, so the totals still count it.
    static void Add(TReportSums& sums, const TRowRef& row)
    {
        sums.Add(SumQuantity, row.Number(QStringLiteral("Quantity")));
        sums.Add(SumCost, row.Number(QStringLiteral("Cost")));
    }

    // The total under a column; empty under the columns that have none. The
    // quantities add up only for a single item; the grand total is of the
    // value alone.
    QString Total(int col, const TReportSums& sums, int level) const
    {
        // Quantities show only on a group line and only when at most one item is chosen. With
        // items {5}, a group prints its quantity sum. With items {5, 8}, the quantity column stays
        // blank, and it is always blank at level 1.
        if (col == ColQuantity && level == 0 && m_c.QuantityTotals())
            return FormatFloat(SumMask, sums.Value(level, SumQuantity));
        if (col == ColCost) return FormatFloat(SumMask, sums.Value(level, SumCost));
        return {};
    }

    // "( name )" without "Συγκεντρωτική"; nothing with it.
    QString FooterName(const TRowRef& last) const
    {
        // Used on the group footer line in detail form, e.g. "( name )" after "Σύνολα".
        return m_c.summary ? QString() : QStringLiteral("( ") + GroupName(last) + QStringLiteral(" )");
    }
    QString FooterLabel() const { return m_c.summary ? QString() : QStringLiteral("Σύνολα"); }

private:
    TPieceWorkTransCriteria m_c;
};

// Reads the first column of each result row as an int, in the query's order. An empty result gives
// an empty list, which PieceWorkTransSql turns into "no rows".
QList<int> Ids(TEnhDatabase* db, const QString& sql, const QVariantList& params = {})
{
    QList<int> ids;
    QSqlQuery q = db->Exec(db->Expand(sql), params);
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace

// No date bounds are set, so every day is taken. Subcontractors come only from the movement rows
// themselves; a row whose PrsId is null matches no IN list and is not selected.
TPieceWorkTransCriteria PieceWorkTransEverything(TEnhDatabase* db)
{
    TPieceWorkTransCriteria c;
    // The same FLAGS test as the data module's project filter, so both offer the same projects.
    c.projects = Ids(db, QStringLiteral("SELECT {ID} FROM {PRJS} WHERE {FLAGS} IS NULL OR {FLAGS} <> 1 "
                                        "ORDER BY {Path}, {ID}"));
    c.items = Ids(db, QStringLiteral("SELECT {Id} FROM {PIECEWORK} ORDER BY {Name}, {Id}"));
    c.subcontractors = Ids(db, QStringLiteral("SELECT DISTINCT {PrsId} FROM {PIECEWORKTRANS} WHERE {PrsId} IS NOT NULL "
                                              "ORDER BY {PrsId}"));
    return c;
}

QString PieceWorkTransSql(TEnhDatabase* db, const TPieceWorkTransCriteria& c, QVariantList& values)
{
    // A bound the criteria leave unset is left out of the range. With from = 1 March and to unset,
    // LastDay() is also 1 March, so both bounds are that one day.
    TConditionBuilder where(QStringLiteral("t"));
    where.DateRange("Date", c.from.has_value(), c.from.value_or(QDate()), c.LastDay().has_value(),
                    c.LastDay().value_or(QDate()));
    QStringList parts;
    // The builder stays empty when neither date is set. It then adds no SQL part and no values.
    if (!where.IsEmpty()) parts << where.Sql(db);
    // Bound values must follow the order of their placeholders: the dates first, then the project,
    // item and subcontractor ids. Each call below appends its SQL and its values together, which
    // keeps that order.
    values << where.Values();
    // The lists, each value bound; only the one on the order's first column
    // may choose the index, so that the engine walks it in the printout's
    // order.
    const bool byProject = c.sort == TPieceWorkTransCriteria::ByProject;
    auto in = [&](const char* field, const QList<int>& ids, bool leading) {
        // An empty list adds a condition that is always false, so choosing nothing selects no row
        // instead of every row.
        if (ids.isEmpty()) {
            parts << QStringLiteral("1 = 0");
            return;
        }
        QStringList marks;
        // One "?" per id. For example, projects {3, 7} give "t.{ContractId} IN (?,?)" and append 3
        // and 7 to values; a non-leading list gets "+" before the column.
        for (int id : ids) {
            marks << QStringLiteral("?");
            values << id;
        }
        parts << db->Expand(
            QStringLiteral("%1t.{%2} IN (%3)")
                .arg(leading ? QString() : QStringLiteral("+"), QLatin1String(field), marks.join(QLatin1Char(','))));
    };
    // The three lists always add a part each, so the WHERE clause below is never empty.
    in("ContractId", c.projects, byProject);
    in("PieceWorkId", c.items, false);
    in("PrsId", c.subcontractors, !byProject);

    // The table's key (project, day, item, subcontractor) or its index
    // IPrsDateContr (subcontractor, day, project).
    const QString order = byProject ? QStringLiteral("t.{ContractId}, t.{Date}, t.{PrsId}, t.{PieceWorkId}")
                                    : QStringLiteral("t.{PrsId}, t.{Date}, t.{ContractId}, t.{PieceWorkId}");
    // The SELECT columns must stay in RowColumns' order. The LEFT JOINs keep a movement even when
    // its project, item or person row is missing; those columns are then null.
    return db->Expand(
        QStringLiteral("SELECT t.{ContractId}, j.{CD}, j.{DESCR}, t.{Date}, t.{DateEos}, t.{PieceWorkId}, w.{Name}, "
                       "w.{MesCode}, t.{PrsId}, p.{FIRM}, t.{Quantity}, t.{UnitPrice}, t.{Cost} "
                       "FROM {PIECEWORKTRANS} t LEFT JOIN {PRJS} j ON j.{ID} = t.{ContractId} "
                       "LEFT JOIN {PIECEWORK} w ON w.{Id} = t.{PieceWorkId} "
                       "LEFT JOIN {PERSONS} p ON p.{Id} = t.{PrsId} "
                       "WHERE %1 ORDER BY %2")
            .arg(parts.join(QStringLiteral(" AND ")), order));
}

// The SQL is built first because building it fills values. The query and its bound values then go
// to the source together.
std::unique_ptr<TReportSource> PieceWorkTransRows(TEnhDatabase* db, const TPieceWorkTransCriteria& criteria)
{
    QVariantList values;
    const QString sql = PieceWorkTransSql(db, criteria, values);
    return std::make_unique<TQuerySource>(db, sql, values, RowColumns());
}

// Uses to, not LastDay(), so a start date alone shows only "Από". The project's description is
// looked up only when exactly one project is chosen.
QString PieceWorkTransTitle(TEnhDatabase* db, const TPieceWorkTransCriteria& c)
{
    QString title = QStringLiteral("Kατάσταση Κινήσεων Υπεργολάβων-Συνεργείων");
    if (c.from) title += QStringLiteral(" Από ") + FormatDate(*c.from);
    if (c.to) title += QStringLiteral(" Εως ") + FormatDate(*c.to);
    if (c.projects.size() == 1)
        title +=
            QStringLiteral(" Εργολαβίας: ") +
            db->Scalar(db->Expand(QStringLiteral("SELECT {DESCR} FROM {PRJS} WHERE {ID} = ?")), {c.projects.first()})
                .toString();
    return title;
}

QStringList PieceWorkTransHeadings(const TPieceWorkTransCriteria& criteria)
{
    // A throwaway TForm gives the same texts the printout prints.
    return TForm(criteria).Headings();
}

QStringList PieceWorkTransCells(const TPieceWorkTransCriteria& criteria, const TRowRef& row)
{
    return TForm(criteria).Cells(row);
}

// m_sums has two levels: level 0 for the current group and level 1 for the grand total.
TPrnPieceWorkTrans::TPrnPieceWorkTrans(const TReportContext& context, TEnhDatabase* db,
                                       const TPieceWorkTransCriteria& criteria, const QDate& printDate)
    : TReport(context), m_criteria(criteria), m_sums(2, SumCount)
{
    SetTitle(QStringLiteral("Ημερήσιες κινήσεις φατούρας"));
    Page().landscape = false;
    // The fixed widths add up to 108 mm. On a 190 mm print width, spare is 82 mm, so the name
    // column gets 0 + 45.1 and the item column 0 + 36.9.
    double fixed = 0;
    for (double w : BaseWidth)
        fixed += w;
    const double spare = Page().PrintWidth() - fixed;
    double x = 0;
    for (int col = 0; col < ColumnCount; ++col) {
        double w = BaseWidth[std::size_t(col)];
        if (col == ColName)
            w += spare * 0.55;
        else if (col == ColItem)
            w += spare * 0.45;
        // m_x holds each column's left edge, used by the header and footer lines. m_x[ColItem] is
        // also the width of everything to the left of the item column.
        m_x << x;
        m_width << w;
        x += w;
    }

    // The title is read from the database once, here, and reused by the title band and the page
    // footer.
    BuildPage(PieceWorkTransTitle(db, criteria), printDate);
    BuildGroup();
    BuildDetail();

    // Printed after the last group; it shows level 1, which the group footers filled.
    TReportBand& summary = AddSummary(LineH + 2);
    summary.AddRule(0.5);
    summary.AddLabel({0, 1, m_x[ColItem], LineH}, QStringLiteral("Γενικό Σύνολο")).Font(7, true);
    AddTotals(summary, 1, 1);
}

void TPrnPieceWorkTrans::BuildPage(const QString& title, const QDate& printDate)
{
    const double width = Page().PrintWidth();
    TReportBand& titleBand = AddTitle(9);
    titleBand.AddLabel({0, 0, width, 7}, title).Font(11, true).Wrap(true);

    const TForm form(m_criteria);
    TReportBand& header = AddPageHeader(10);
    // One shaded box spans all headings, and a vertical line at each column's left edge, except
    // the first, divides them.
    header.AddBox({0, 0, width, 9}, qRgb(235, 235, 235)).lineColour = true;
    for (int col = 0; col < ColumnCount; ++col) {
        TReportItem& item = header.AddLabel({m_x[col] + Pad, 0.3, m_width[col] - 2 * Pad, 8.4}, form.Heading(col))
                                .Font(6.5, true)
                                .Wrap();
        // The number columns (quantity, price, cost) have right-aligned headings to match their
        // values.
        if (col >= ColQuantity) item.Right();
        if (col > 0) header.AddLine({m_x[col], 0}, {m_x[col], 9}).lineColour = true;
    }

    TReportBand& footer = AddPageFooter(6);
    footer.AddRule(0.5);
    footer.AddLabel({0, 1, 30, 4.5}, FormatDate(printDate)).Font(7);
    // Sits to the right of the 30 mm date label, and is elided when the long title does not fit.
    footer.AddPageNumber({30, 1, width - 30, 4.5}, title + QStringLiteral("  Σελίδα: ")).Font(7).Right().Elide();
}

void TPrnPieceWorkTrans::BuildGroup()
{
    const TForm form(m_criteria);
    // The group breaks on this key, so it relies on the rows arriving sorted by it, as
    // PieceWorkTransSql orders them.
    TReportGroup& group = AddGroup([form](const TRowRef& row) { return form.GroupKey(row); });

    TReportBand& header = group.AddHeader(LineH + 2);
    header.AddLabel({0, 1, 25, LineH}, form.ByProject() ? QStringLiteral("Εργολαβία") : QStringLiteral("Υπεργολάβος"))
        .Font(8, true);
    header.AddText({25, 1, 150, LineH}, [form](const TBandPrint& p) { return form.GroupName(p.Row()); })
        .Font(8, true)
        .Elide();
    header.beforePrint = [this](TBandPrint& p) {
        // In summary form only the footers print, and the footer names the group itself.
        if (m_criteria.summary) p.Suppress();
    };
    // Starts each group from zero. The footer also clears level 0 after carrying it up.
    header.afterPrint = [this](TBandPrint&) { m_sums.Clear(0); };

    TReportBand& footer = group.AddFooter(LineH + 1.5);
    footer.AddRule(0.3);
    // The label takes the space left of the name column and is empty in summary form.
    footer.AddLabel({0, 0.5, m_x[ColName], LineH}, form.FooterLabel()).Font(7, true);
    // In the totals-only form the name column names the group.
    footer
        .AddText({m_x[ColName] + Pad, 0.5, m_x[ColUnit] - m_x[ColName] - 2 * Pad, LineH},
                 [this, form](const TBandPrint& p) {
                     // In summary form the group's plain name; otherwise the parenthesised name
                     // from FooterName.
                     return m_criteria.summary ? form.GroupName(p.Row()) : form.FooterName(p.Row());
                 })
        .Font(7, true)
        .Elide();
    AddTotals(footer, 0, 0.5);
    footer.afterPrint = [this](TBandPrint&) {
        // Carrying up must come before clearing; the other order would add zero to the grand
        // total.
        m_sums.CarryUp(0);
        m_sums.Clear(0);
    };
}

// Quantity and cost texts are computed when the band prints, so they show the sums reached at that
// moment. The lambda copies the form and reaches m_sums through this.
void TPrnPieceWorkTrans::AddTotals(TReportBand& band, int level, double y)
{
    const TForm form(m_criteria);
    for (int col : {int(ColQuantity), int(ColCost)})
        band.AddText({m_x[col] + Pad, y, m_width[col] - 2 * Pad, LineH},
                     [this, form, col, level](const TBandPrint&) { return form.Total(col, m_sums, level); })
            .Font(7, true)
            .Right()
            .Shrink();
}

void TPrnPieceWorkTrans::BuildDetail()
{
    // The frame lines take the report line colour.
    TReportBand& detail = AddDetail(LineH).Framed(FrameLeft | FrameRight | FrameBottom);
    for (int col = 0; col < ColumnCount; ++col) {
        TReportItem& item = detail
                                .AddText({m_x[col] + Pad, 0, m_width[col] - 2 * Pad, LineH},
                                         [this, col](const TBandPrint&) { return m_cells.value(col); })
                                .Font(7);
        // Numbers shrink to fit, right-aligned; texts are cut short instead.
        if (col >= ColQuantity)
            item.Right().Shrink();
        else
            item.Elide();
        // A vertical rule at each column's left edge, except the first, continues the header's
        // lines.
        if (col > 0) detail.AddColumnRule(m_x[col]);
    }
    detail.beforePrint = [this](TBandPrint& p) {
        // The sums are added before the summary check, so suppressed rows still count in the
        // totals.
        TForm::Add(m_sums, p.Row());
        if (m_criteria.summary) {
            p.Suppress();
            return;
        }
        // Computed once per row and then read by all eight text items of the band.
        m_cells = TForm(m_criteria).Cells(p.Row());
    };
}

// Clears the totals and cells of an earlier build, so building the report again starts from zero.
void TPrnPieceWorkTrans::BeforeBuild()
{
    m_sums.Reset();
    m_cells.clear();
}

// Columns C0..C7 carry the printed headings, and each row holds the detail cells from TForm. The
// export has no group or total lines, and it includes every row even in summary form.
std::unique_ptr<TReportSource> TPrnPieceWorkTrans::ExportRows() const
{
    const TForm form(m_criteria);
    QList<TReportColumn> columns;
    const QStringList headings = form.Headings();
    for (qsizetype i = 0; i < headings.size(); ++i)
        columns << TReportColumn{QStringLiteral("C%1").arg(i), headings[i]};
    // Reads from a clone of the report's source, so the export's own pass over the rows is
    // separate from the report's reading.
    return std::make_unique<TComputedSource>(Source().Clone(), columns, [form](const TRowRef& in, QVariantList& out) {
        out.clear();
        for (const QString& cell : form.Cells(in))
            out << cell;
    });
}

void WritePieceWorkTransCsv(TEnhDatabase* db, const TPieceWorkTransCriteria& c, const QString& path)
{
    // Written whole from the rows, never from pages a preview laid out; a
    // failure leaves no partial file.
    const TForm form(c);
    // An extra first column holds the group's name, since CSV lines have no group headers of their
    // own.
    const QStringList headings =
        QStringList{form.ByProject() ? QStringLiteral("Εργολαβία") : QStringLiteral("Υπεργολάβος")} + form.Headings();
    TCsvWriter csv;
    csv.Open(path);
    csv.SetColumnNames(headings);
    csv.WriteLine({PieceWorkTransTitle(db, c)});
    csv.WriteLine(headings);

    TReportSums sums(2, SumCount);
    // Writes a totals line: the name first, then the label under the first printed column and the
    // totals under quantity and cost.
    auto totals = [&](const QString& first, const QString& label, int level) {
        QStringList line{first};
        for (int col = 0; col < ColumnCount; ++col)
            line << (col == ColDateEos ? label : form.Total(col, sums, level));
        csv.WriteLine(line);
    };

    std::unique_ptr<TReportSource> rows = PieceWorkTransRows(db, c);
    const TReportTable schema(rows->Columns());
    QVariantList values, last;
    QVariant group;
    bool any = false;
    rows->Rewind();
    while (rows->Next(values)) {
        const TRowRef row(&schema, &values, 0);
        const QVariant key = form.GroupKey(row);
        // A key change after at least one row closes the previous group, named after its last row.
        // For keys 3, 3, 7, the third row writes project 3's "Σύνολα" line before its own line.
        if (any && key != group) {
            totals(form.GroupName(TRowRef(&schema, &last, 0)), QStringLiteral("Σύνολα"), 0);
            sums.CarryUp(0);
            sums.Clear(0);
        }
        group = key;
        any = true;
        TForm::Add(sums, row);
        // In summary form the rows only add to the sums; no row lines are written.
        if (!c.summary) csv.WriteLine(QStringList{form.GroupName(row)} + form.Cells(row));
        // Keeps the row just processed in last, to name its group when the group's total line is
        // written.
        last.swap(values);
    }
    // Closes the last group. With no rows, the file holds only the title, the headings and the
    // grand total line.
    if (any) {
        totals(form.GroupName(TRowRef(&schema, &last, 0)), QStringLiteral("Σύνολα"), 0);
        sums.CarryUp(0);
    }
    // Level 1 holds every group's carried sums; Total leaves its quantity blank.
    totals(QStringLiteral("Γενικό Σύνολο"), QString(), 1);
    csv.Close();
}

TDmPrnPieceWorkTrans::TDmPrnPieceWorkTrans(TEnhDatabase* db) : TDataModule(db)
{
    // Folders of the tree (and the reserved row) are no projects.
    m_projects = NewTable(QStringLiteral("PRJS"));
    // The same condition PieceWorkTransEverything uses for its project ids.
    m_projects->SetFilter(db->Expand(QStringLiteral("({FLAGS} IS NULL OR {FLAGS} <> 1)")));
    m_projects->SetIndexName(QStringLiteral("IPath"));
    m_items = NewTable(QStringLiteral("PIECEWORK"));
    m_items->SetIndexName(QStringLiteral("IName"));
    // Both tables are opened only after their filter and index are set.
    for (TEnhTable* t : {m_projects, m_items})
        t->Open();
    // Every subcontractor that has rows, by name.
    m_subcontractors = CachedList(0, QStringLiteral("SELECT p.{Id}, p.{CD}, p.{FIRM} FROM {PERSONS} p WHERE EXISTS "
                                                    "(SELECT 1 FROM {PIECEWORKTRANS} t WHERE t.{PrsId} = p.{Id}) "
                                                    "ORDER BY p.{FIRM}, p.{CD}"));
}

} // namespace varelo
