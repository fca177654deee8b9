/*
 * Builds the machine wages-and-costs printout and its CSV file from the MACHINETRANS rows.
 * MachineTransSql builds a query whose values are all bound, joining the project, machine and
 * responsible person; MachineTransRows wraps it as a report source. TForm turns a row into the
 * printed texts and totals, so the laid-out pages, ExportRows and WriteMachineTransCsv print the
 * same cells. The printout's constructor fixes the column edges before building the title, page,
 * group, detail and summary bands that read them. Totals live in a two-level TReportSums: level 0
 * collects a group, is carried into level 1 at each group footer and then cleared, and BeforeBuild
 * resets both.
 */
#include "prnmachinetrans.h"

#include "core/formats.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/greekfold.h"
#include "reportengine/csvwriter.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportsource.h"

#include <QSqlQuery>
#include <array>

namespace varelo {

namespace {

// The printed columns, left to right.
enum TColumn {
    // The order matters: Heading, Cell and BaseWidth follow it, and every column after
    // ColResponsible is handled as a number (right-aligned and shrunk to fit rather than elided).
    ColDateEos,
    ColDate,
    ColName, // the machine, or the project when grouped by machine
    ColResponsible,
    ColFactor,
    ColWage,
    ColWageCost,
    ColHours,
    ColOvertime,
    ColOvertimeCost,
    ColTrips,
    ColItinerary,
    ColItineraryCost,
    ColTotal,
    ColumnCount
};

// Widths on a landscape page (277 mm); the two name columns share what is left.
constexpr std::array<double, ColumnCount> BaseWidth{11, 18, 40, 34, 14, 16, 18, 14, 16, 18, 14, 16, 18, 20};

// The sums of the footers.
enum TSum { SumFactor, SumHours, SumTrips, SumWageCost, SumOvertimeCost, SumTripCost, SumTotal, SumCount };

// Wage and the footers' cost totals use MoneyMask, the row's other money values use CellMask, and
// factor, hours and trip counts use CountMask.
const QString MoneyMask = QStringLiteral("#,##0.00");
const QString CellMask = QStringLiteral("0.00");
const QString CountMask = QStringLiteral("#.##");

// In the same units as BaseWidth: LineH is the height of one text line, and Pad is the inset kept
// on each side of a cell within its column.
constexpr double LineH = 4.2;
constexpr double Pad = 0.8;

// There is one entry per field of the SELECT in MachineTransSql, in the same order. The names are
// the ones the TRowRef lookups below use, so a field added to the query needs an entry here too.
QList<TReportColumn> RowColumns()
{
    const auto number = TColumnType::Number;
    return {{QStringLiteral("ContractId"), QStringLiteral("Εργολαβία"), TColumnType::Integer},
            {QStringLiteral("PrjCd"), QStringLiteral("Κωδικός Εργου")},
            {QStringLiteral("PrjDescr"), QStringLiteral("Εργο")},
            {QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), TColumnType::Date},
            {QStringLiteral("DateEos"), QStringLiteral("Εως Ημερομηνία"), TColumnType::Date},
            {QStringLiteral("MachineId"), QStringLiteral("Κωδ. Μηχανήματος"), TColumnType::Integer},
            {QStringLiteral("MachineName"), QStringLiteral("Μηχάνημα")},
            {QStringLiteral("ResponsibleId"), QStringLiteral("Κωδ. Υπεύθυνου"), TColumnType::Integer},
            {QStringLiteral("ResponsibleName"), QStringLiteral("Υπεύθυνος")},
            {QStringLiteral("WageFactor"), QStringLiteral("Συντελεστής Ημέρας"), number},
            {QStringLiteral("Wage"), QStringLiteral("Αμοιβή Ημέρας"), number},
            {QStringLiteral("WageCost"), QStringLiteral("Κόστος Ημέρας"), number},
            {QStringLiteral("OvertimeHours1"), QStringLiteral("Ωρες Υπερωρίας"), number},
            {QStringLiteral("Overtime"), QStringLiteral("Αμοιβή Ωρας"), number},
            {QStringLiteral("OvertimeCost"), QStringLiteral("Κόστος Υπερωρίας"), number},
            {QStringLiteral("ItinenaryCount"), QStringLiteral("Πλήθος Δρομολογίων"), number},
            {QStringLiteral("Itinenary"), QStringLiteral("Αμοιβή Δρομολογίου"), number},
            {QStringLiteral("ItinenaryCost"), QStringLiteral("Κόστος Δρομολογίου"), number}};
}

// A null value gives an empty cell rather than a formatted zero, so a missing value prints blank
// while a stored 0 prints as a number.
QString Masked(const QVariant& value, const QString& mask)
{
    return value.isNull() ? QString() : FormatFloat(mask, value.toDouble());
}

// The row's day cost: its three costs, an empty one as 0.
double RowTotal(const TRowRef& row)
{
    // For example, a WageCost of 80, an OvertimeCost of 20 and an empty ItinenaryCost give 100.
    return row.Number(QStringLiteral("WageCost")) + row.Number(QStringLiteral("OvertimeCost")) +
           row.Number(QStringLiteral("ItinenaryCost"));
}

// What the printout prints: its headings, the texts of a row and of the
// totals. The printout and its CSV file share it.
class TForm {
public:
    // Keeps its own copy of the criteria, so the band lambdas that capture a TForm by value depend
    // on nothing outside it.
    explicit TForm(const TMachineTransCriteria& c) : m_c(c) {}

    bool ByProject() const { return m_c.sort == TMachineTransCriteria::ByProject; }

    // Only ColName's heading depends on the grouping. Grouped by project that column shows the
    // machine; grouped by machine it shows the project, headed "Εργολαβία".
    static QString Heading(int col, bool byProject)
    {
        switch (col) {
        case ColDateEos: return QStringLiteral("Εως Ημε- ρομηνία");
        case ColDate: return QStringLiteral("Ημερομηνία");
        case ColName: return byProject ? QStringLiteral("Μηχάνημα") : QStringLiteral("Εργολαβία");
        case ColResponsible: return QStringLiteral("Υπεύθυνος Συνεργείου");
        case ColFactor: return QStringLiteral("Συντελεστής Ημέρας");
        case ColWage: return QStringLiteral("Αμοιβή Ημέρας");
        case ColWageCost: return QStringLiteral("Κόστος Ημέρας");
        case ColHours: return QStringLiteral("Ωρες Υπερωρίας");
        case ColOvertime: return QStringLiteral("Αμοιβή Ωρας");
        case ColOvertimeCost: return QStringLiteral("Κόστος Υπερωρίας");
        case ColTrips: return QStringLiteral("Πλήθος Δρομολογίων");
        case ColItinerary: return QStringLiteral("Τιμή  δρο- μολογίου");
        case ColItineraryCost: return QStringLiteral("Κόστος Δρομ/γίων");
        case ColTotal: return QStringLiteral("Συνολικό κόστος ημέρας");
        }
        return {};
    }
    QString Heading(int col) const { return Heading(col, ByProject()); }

    // Gives one heading per TColumn, in the same order as Cells, so the export columns and the CSV
    // line up with the texts.
    QStringList Headings() const
    {
        QStringList list;
        for (int col = 0; col < ColumnCount; ++col)
            list << Heading(col);
        return list;
    }

    // The group breaks on ContractId or MachineId, which is the first ORDER BY column of
    // MachineTransSql for the same sort, so equal keys arrive one after another.
    QVariant GroupKey(const TRowRef& row) const
    {
        return row.Value(ByProject() ? QStringLiteral("ContractId") : QStringLiteral("MachineId"));
    }
    QString GroupName(const TRowRef& row) const
    {
        return row.Text(ByProject() ? QStringLiteral("PrjDescr") : QStringLiteral("MachineName"));
    }

    // The end date keeps only the first five characters of its formatted text. Grouped by machine,
    // the project's description gets a leading space. The total is computed by RowTotal, not read
    // from the row.
    QString Cell(int col, const TRowRef& row) const
    {
        switch (col) {
        case ColDateEos: return FormatDate(row.Date(QStringLiteral("DateEos"))).left(5);
        case ColDate: return FormatDate(row.Date(QStringLiteral("Date")));
        case ColName:
            return ByProject() ? row.Text(QStringLiteral("MachineName"))
                               : QLatin1Char(' ') + row.Text(QStringLiteral("PrjDescr"));
        case ColResponsible: return row.Text(QStringLiteral("ResponsibleName"));
        case ColFactor: return Masked(row.Value(QStringLiteral("WageFactor")), CountMask);
        case ColWage: return Masked(row.Value(QStringLiteral("Wage")), MoneyMask);
        case ColWageCost: return Masked(row.Value(QStringLiteral("WageCost")), CellMask);
        case ColHours: return Masked(row.Value(QStringLiteral("OvertimeHours1")), CountMask);
        case ColOvertime: return Masked(row.Value(QStringLiteral("Overtime")), CellMask);
        case ColOvertimeCost: return Masked(row.Value(QStringLiteral("OvertimeCost")), CellMask);
        case ColTrips: return Masked(row.Value(QStringLiteral("ItinenaryCount")), CountMask);
        case ColItinerary: return Masked(row.Value(QStringLiteral("Itinenary")), CellMask);
        case ColItineraryCost: return Masked(row.Value(QStringLiteral("ItinenaryCost")), CellMask);
        case ColTotal: return FormatFloat(CellMask, RowTotal(row));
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

    // Called for every row, also in the totals-only form where the detail band is suppressed, so
    // the totals never depend on which rows print.
    static void Add(TReportSums& sums, const TRowRef& row)
    {
        sums.Add(SumFactor, row.Number(QStringLiteral("WageFactor")));
        sums.Add(SumHours, row.Number(QStringLiteral("OvertimeHours1")));
        sums.Add(SumTrips, row.Number(QStringLiteral("ItinenaryCount")));
        sums.Add(SumWageCost, row.Number(QStringLiteral("WageCost")));
        sums.Add(SumOvertimeCost, row.Number(QStringLiteral("OvertimeCost")));
        sums.Add(SumTripCost, row.Number(QStringLiteral("ItinenaryCost")));
        sums.Add(SumTotal, RowTotal(row));
    }

    // The total under a column; empty under the columns that have none.
    static QString Total(int col, const TReportSums& sums, int level)
    {
        // Level 0 is the current group and level 1 the whole report. Counts use CountMask, and
        // costs and the day total use MoneyMask.
        auto v = [&](int sum) { return sums.Value(level, sum); };
        switch (col) {
        case ColFactor: return FormatFloat(CountMask, v(SumFactor));
        case ColHours: return FormatFloat(CountMask, v(SumHours));
        case ColTrips: return FormatFloat(CountMask, v(SumTrips));
        case ColWageCost: return FormatFloat(MoneyMask, v(SumWageCost));
        case ColOvertimeCost: return FormatFloat(MoneyMask, v(SumOvertimeCost));
        case ColItineraryCost: return FormatFloat(MoneyMask, v(SumTripCost));
        case ColTotal: return FormatFloat(MoneyMask, v(SumTotal));
        default: return {};
        }
    }

    // Must agree with the columns for which Total returns text, because AddTotals places a total
    // item only where this is true.
    static bool HasTotal(int col)
    {
        return col == ColFactor || col == ColHours || col == ColTrips || col == ColWageCost || col == ColOvertimeCost ||
               col == ColItineraryCost || col == ColTotal;
    }

    // Grouped by machine, the footer repeats the rates of the group's last row.
    static bool IsRate(int col) { return col == ColWage || col == ColOvertime || col == ColItinerary; }

    // "( name )", or the name alone in the totals-only form.
    QString FooterName(const TRowRef& last) const
    {
        // In the totals-only form the group header is suppressed, so this footer text is the only
        // place the group is named, and it prints without the parentheses.
        const QString name = GroupName(last);
        return m_c.summary ? name : QStringLiteral("( ") + name + QStringLiteral(" )");
    }

private:
    TMachineTransCriteria m_c;
};

// Runs the expanded SQL with its bound values and collects the first field of each result row as
// an int, in the query's own order.
QList<int> Ids(TEnhDatabase* db, const QString& sql, const QVariantList& params = {})
{
    QList<int> ids;
    QSqlQuery q = db->Exec(db->Expand(sql), params);
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace

// Projects come in path order with ID as a tie-break, persons must be both Active and Responsible
// (two bound true values), and machines are taken without any filter.
TMachineTransCriteria MachineTransEverything(TEnhDatabase* db)
{
    TMachineTransCriteria c;
    c.projects = Ids(db, QStringLiteral("SELECT {ID} FROM {PRJS} WHERE {FLAGS} IS NULL OR {FLAGS} <> 1 "
                                        "ORDER BY {Path}, {ID}"));
    c.machines = Ids(db, QStringLiteral("SELECT {Id} FROM {MACHINE} ORDER BY {Name}, {Id}"));
    c.responsibles = Ids(db, QStringLiteral("SELECT {Id} FROM {PERSONS} WHERE {Active} = ? AND {Responsible} = ? "
                                            "ORDER BY {FIRM}, {CD}"),
                         {true, true});
    return c;
}

// A text that parses as an integer is tried as an Id first. Failing that, the match is the
// lowest-Id machine whose trimmed name equals it after folding. For "12", machine 12 is returned
// even when a machine with a lower Id is named "12"; empty or blank text gives 0.
int MachineTransMachineId(TEnhDatabase* db, const QString& nameOrId)
{
    const QString wanted = nameOrId.trimmed();
    if (wanted.isEmpty())
        return 0;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {Id}, {Name} FROM {MACHINE} ORDER BY {Id}")));
    int byName = 0;
    bool number = false;
    const int asId = wanted.toInt(&number);
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (number && id == asId)
            return id;
        if (!byName && EqualFolded(q.value(1).toString().trimmed(), wanted))
            byName = id;
    }
    return byName;
}

// Values are appended in the same order as their "?" marks appear: the date range, then the
// projects, machines and responsible persons. Each of the three lists always adds one part, so the
// WHERE clause is never empty.
QString MachineTransSql(TEnhDatabase* db, const TMachineTransCriteria& c, QVariantList& values)
{
    // With only a start date, LastDay is that same date, so the range is that one day. With only
    // an end date, the range has no lower bound.
    TConditionBuilder where(QStringLiteral("t"));
    where.DateRange("Date", c.from.has_value(), c.from.value_or(QDate()), c.LastDay().has_value(),
                    c.LastDay().value_or(QDate()));
    QStringList parts;
    if (!where.IsEmpty())
        parts << where.Sql(db);
    values << where.Values();
    // Each value bound. Only the list on the order's first column may choose
    // the index, so that the engine walks it in the printout's order.
    const bool byProject = c.sort == TMachineTransCriteria::ByProject;
    // A list that is not leading gets "+" before its column; grouped by project, for example, this
    // gives "+t.{MachineId} IN (?,?)".
    auto in = [&](const char* field, const QList<int>& ids, bool leading) {
        if (ids.isEmpty()) {
            parts << QStringLiteral("1 = 0"); // nothing chosen in a list: no row
            return;
        }
        QStringList marks;
        for (int id : ids) {
            marks << QStringLiteral("?");
            values << id;
        }
        parts << db->Expand(QStringLiteral("%1t.{%2} IN (%3)")
                                .arg(leading ? QString() : QStringLiteral("+"), QLatin1String(field),
                                     marks.join(QLatin1Char(','))));
    };
    // Grouped by project the project list leads; grouped by machine the machine list leads. The
    // responsible persons' list never leads.
    in("ContractId", c.projects, byProject);
    in("MachineId", c.machines, !byProject);
    in("ResponsibleId", c.responsibles, false);

    // The order of the key (project, day, machine) or of IMachDateContr
    // (machine, day, project): an index walked, not every row sorted.
    const QString order = byProject ? QStringLiteral("t.{ContractId}, t.{Date}, t.{MachineId}, t.{ResponsibleId}")
                                    : QStringLiteral("t.{MachineId}, t.{Date}, t.{ContractId}, t.{ResponsibleId}");
    // The LEFT JOINs keep a row whose project, machine or person has no match; that row's code,
    // description or name field is then empty.
    return db->Expand(
        QStringLiteral("SELECT t.{ContractId}, j.{CD}, j.{DESCR}, t.{Date}, t.{DateEos}, t.{MachineId}, m.{Name}, "
                       "t.{ResponsibleId}, r.{FIRM}, t.{WageFactor}, t.{Wage}, t.{WageCost}, t.{OvertimeHours1}, "
                       "t.{Overtime}, t.{OvertimeCost}, t.{ItinenaryCount}, t.{Itinenary}, t.{ItinenaryCost} "
                       "FROM {MACHINETRANS} t LEFT JOIN {PRJS} j ON j.{ID} = t.{ContractId} "
                       "LEFT JOIN {MACHINE} m ON m.{Id} = t.{MachineId} "
                       "LEFT JOIN {PERSONS} r ON r.{Id} = t.{ResponsibleId} "
                       "WHERE %1 ORDER BY %2")
            .arg(parts.join(QStringLiteral(" AND ")), order));
}

// The values must be the list filled by this same MachineTransSql call, since they match its "?"
// marks one by one.
std::unique_ptr<TReportSource> MachineTransRows(TEnhDatabase* db, const TMachineTransCriteria& criteria)
{
    QVariantList values;
    const QString sql = MachineTransSql(db, criteria, values);
    return std::make_unique<TQuerySource>(db, sql, values, RowColumns());
}

// Appends only the bounds whose boxes are ticked. The project's description is looked up only when
// exactly one project is chosen.
QString MachineTransTitle(TEnhDatabase* db, const TMachineTransCriteria& c)
{
    QString title = QStringLiteral("Kατάσταση Αμοιβών καί κόστος Μηχανημάτων");
    if (c.from)
        title += QStringLiteral(" Από ") + FormatDate(*c.from);
    if (c.to)
        title += QStringLiteral(" Εως ") + FormatDate(*c.to);
    if (c.projects.size() == 1)
        title += QStringLiteral(" Εργολαβίας: ") +
                 db->Scalar(db->Expand(QStringLiteral("SELECT {DESCR} FROM {PRJS} WHERE {ID} = ?")), {c.projects.first()})
                     .toString();
    return title;
}

QStringList MachineTransHeadings(const TMachineTransCriteria& criteria)
{
    return TForm(criteria).Headings();
}

QStringList MachineTransCells(const TMachineTransCriteria& criteria, const TRowRef& row)
{
    return TForm(criteria).Cells(row);
}

// Two levels of SumCount sums. The column edges are computed first because BuildPage, BuildGroup,
// BuildDetail and the summary all read m_x and m_width.
TPrnMachineTrans::TPrnMachineTrans(const TReportContext& context, TEnhDatabase* db,
                                   const TMachineTransCriteria& criteria, const QDate& printDate)
    : TReport(context), m_criteria(criteria), m_sums(2, SumCount)
{
    SetTitle(QStringLiteral("Ημερήσιες κινήσεις και κόστη μηχανημάτων"));
    Page().landscape = true;

    double total = 0;
    for (double w : BaseWidth)
        total += w;
    // BaseWidth adds up to 267, so on a 277 mm print width spare is 10. ColName then gets 40 + 5.5
    // = 45.5 and ColResponsible 34 + 4.5 = 38.5.
    const double spare = Page().PrintWidth() - total;
    double x = 0;
    for (int col = 0; col < ColumnCount; ++col) {
        double w = BaseWidth[std::size_t(col)];
        if (col == ColName)
            w += spare * 0.55;
        else if (col == ColResponsible)
            w += spare * 0.45;
        m_x << x;
        m_width << w;
        x += w;
    }

    BuildPage(MachineTransTitle(db, criteria), printDate);
    BuildGroup();
    BuildDetail();

    // The "Γενικό Σύνολο" label spans every column before ColFactor, and the level-1 totals sit
    // under their columns.
    TReportBand& summary = AddSummary(LineH + 2);
    summary.AddRule(0.5);
    summary.AddLabel({0, 1, X(ColFactor), LineH}, QStringLiteral("Γενικό Σύνολο")).Font(7, true);
    AddTotals(summary, 1, 1);
}

// Returns 0 for a column outside the list, since QList::value falls back to a default-constructed
// value.
double TPrnMachineTrans::X(int column) const
{
    return m_x.value(column);
}

// The page header gives each column a wrapped heading, right-aligned from the column after
// ColResponsible onwards, with a separator line at every left edge except the first. The footer
// prints the print date and the title followed by the page number.
void TPrnMachineTrans::BuildPage(const QString& title, const QDate& printDate)
{
    const double width = Page().PrintWidth();
    TReportBand& titleBand = AddTitle(9);
    titleBand.AddLabel({0, 0, width, 7}, title).Font(11, true).Wrap(true);

    const TForm form(m_criteria);
    TReportBand& header = AddPageHeader(13);
    header.AddBox({0, 0, width, 12}, qRgb(235, 235, 235)).lineColour = true;
    for (int col = 0; col < ColumnCount; ++col) {
        TReportItem& item =
            header.AddLabel({m_x[col] + Pad, 0.3, m_width[col] - 2 * Pad, 11.4}, form.Heading(col)).Font(6, true).Wrap();
        if (col > ColResponsible)
            item.Right();
        if (col > 0)
            header.AddLine({m_x[col], 0}, {m_x[col], 12}).lineColour = true;
    }

    TReportBand& footer = AddPageFooter(6);
    footer.AddRule(0.5);
    footer.AddLabel({0, 1, 30, 4.5}, FormatDate(printDate)).Font(7);
    footer.AddPageNumber({30, 1, width - 30, 4.5}, title + QStringLiteral("  Σελίδα: ")).Font(7).Right().Elide();
}

// The header clears level 0 when a group starts. The footer carries level 0 into level 1 and
// clears it again, so the next group starts empty whether or not the header's own clear has run.
void TPrnMachineTrans::BuildGroup()
{
    const TForm form(m_criteria);
    const bool byProject = form.ByProject();
    TReportGroup& group = AddGroup([form](const TRowRef& row) { return form.GroupKey(row); });
    // A page per project; not in the totals-only form, whose footers are a line each.
    group.newPageBefore = byProject && !m_criteria.summary;

    TReportBand& header = group.AddHeader(LineH + 2);
    header.AddLabel({0, 1, 25, LineH}, byProject ? QStringLiteral("Εργολαβία") : QStringLiteral("Μηχάνημα"))
        .Font(8, true);
    header.AddText({25, 1, 150, LineH}, [form](const TBandPrint& p) { return form.GroupName(p.Row()); })
        .Font(8, true)
        .Elide();
    header.beforePrint = [this](TBandPrint& p) {
        if (m_criteria.summary)
            p.Suppress();
    };
    header.afterPrint = [this](TBandPrint&) { m_sums.Clear(0); };

    TReportBand& footer = group.AddFooter(LineH + 1.5);
    footer.AddRule(0.3);
    footer.AddLabel({0, 0.5, X(ColName), LineH}, QStringLiteral("Σύνολα")).Font(7, true);
    footer.AddText({X(ColName) + Pad, 0.5, X(ColFactor) - X(ColName) - 2 * Pad, LineH},
                   [form](const TBandPrint& p) { return form.FooterName(p.Row()); })
        .Font(7, true)
        .Elide();
    // Only when grouped by machine: the three rate columns get texts from the row the footer
    // prints with.
    if (!byProject) {
        for (int col = 0; col < ColumnCount; ++col) {
            if (!TForm::IsRate(col))
                continue;
            footer.AddText({m_x[col] + Pad, 0.5, m_width[col] - 2 * Pad, LineH},
                           [form, col](const TBandPrint& p) { return form.Cell(col, p.Row()); })
                .Font(7)
                .Right()
                .Shrink();
        }
    }
    AddTotals(footer, 0, 0.5);
    footer.afterPrint = [this](TBandPrint&) {
        m_sums.CarryUp(0);
        m_sums.Clear(0);
    };
}

// Each total is read when the band prints, not when it is built, because the lambda holds this and
// reads m_sums at that moment.
void TPrnMachineTrans::AddTotals(TReportBand& band, int level, double y)
{
    for (int col = 0; col < ColumnCount; ++col) {
        if (!TForm::HasTotal(col))
            continue;
        band.AddText({m_x[col] + Pad, y, m_width[col] - 2 * Pad, LineH},
                     [this, col, level](const TBandPrint&) { return TForm::Total(col, m_sums, level); })
            .Font(7, true)
            .Right()
            .Shrink();
    }
}

// The items read m_cells, which beforePrint fills once per row, so the row is formatted once and
// not once per item. Name columns are elided and number columns shrunk.
void TPrnMachineTrans::BuildDetail()
{
    TReportBand& detail = AddDetail(LineH).Framed(FrameLeft | FrameRight | FrameBottom);
    for (int col = 0; col < ColumnCount; ++col) {
        TReportItem& item = detail.AddText({m_x[col] + Pad, 0, m_width[col] - 2 * Pad, LineH},
                                           [this, col](const TBandPrint&) { return m_cells.value(col); })
                                .Font(7);
        if (col > ColResponsible)
            item.Right().Shrink();
        else
            item.Elide();
        if (col > 0)
            detail.AddColumnRule(m_x[col]);
    }
    // The row is added to the sums before the totals-only check, so a suppressed row still counts.
    detail.beforePrint = [this](TBandPrint& p) {
        TForm::Add(m_sums, p.Row());
        if (m_criteria.summary) {
            p.Suppress();
            return;
        }
        m_cells = TForm(m_criteria).Cells(p.Row());
    };
}

// Both levels of sums and the cached texts are reset, so each build starts its totals from zero.
void TPrnMachineTrans::BeforeBuild()
{
    m_sums.Reset();
    m_cells.clear();
}

// Yields one text column per heading, named C0, C1 and so on, computed from a clone of the source
// so the export reads its own pass. It has no group or total lines, unlike the CSV file.
std::unique_ptr<TReportSource> TPrnMachineTrans::ExportRows() const
{
    const TForm form(m_criteria);
    QList<TReportColumn> columns;
    const QStringList headings = form.Headings();
    for (qsizetype i = 0; i < headings.size(); ++i)
        columns << TReportColumn{QStringLiteral("C%1").arg(i), headings[i]};
    return std::make_unique<TComputedSource>(Source().Clone(), columns, [form](const TRowRef& in, QVariantList& out) {
        out.clear();
        for (const QString& cell : form.Cells(in))
            out << cell;
    });
}

void WriteMachineTransCsv(TEnhDatabase* db, const TMachineTransCriteria& c, const QString& path)
{
    // Written whole from the rows, never from pages a preview laid out; a
    // failure leaves no partial file.
    const TForm form(c);
    // The CSV adds a first column holding the group's name, both in the headings and before each
    // row's cells.
    const QStringList headings =
        QStringList{form.ByProject() ? QStringLiteral("Εργολαβία") : QStringLiteral("Μηχάνημα")} + form.Headings();
    TCsvWriter csv;
    csv.Open(path);
    csv.SetColumnNames(headings);
    csv.WriteLine({MachineTransTitle(db, c)});
    csv.WriteLine(headings);

    TReportSums sums(2, SumCount);
    // A totals line: the label in the first printed column, then the totals
    // (and, grouped by machine, the last row's rates).
    auto totals = [&](const QString& first, const QString& label, int level, const TRowRef* rates) {
        QStringList line{first};
        for (int col = 0; col < ColumnCount; ++col) {
            if (col == ColDateEos)
                line << label;
            else if (rates && TForm::IsRate(col))
                line << form.Cell(col, *rates);
            else
                line << TForm::Total(col, sums, level);
        }
        csv.WriteLine(line);
    };

    std::unique_ptr<TReportSource> rows = MachineTransRows(db, c);
    const TReportTable schema(rows->Columns());
    QVariantList values, last;
    QVariant group;
    // A group ends when a row's key differs from the previous one. For keys 5, 5, 7, the "Σύνολα"
    // line for group 5 is written from the second row, before the third row's line.
    bool any = false;
    rows->Rewind();
    while (rows->Next(values)) {
        const TRowRef row(&schema, &values, 0);
        const QVariant key = form.GroupKey(row);
        if (any && key != group) {
            const TRowRef previous(&schema, &last, 0);
            totals(form.GroupName(previous), QStringLiteral("Σύνολα"), 0, form.ByProject() ? nullptr : &previous);
            sums.CarryUp(0);
            sums.Clear(0);
        }
        group = key;
        any = true;
        TForm::Add(sums, row);
        if (!c.summary)
            csv.WriteLine(QStringList{form.GroupName(row)} + form.Cells(row));
        // Keeps the row just read, so the group's last row is still at hand when the next key
        // shows the group has ended.
        last.swap(values);
    }
    // With no rows, no "Σύνολα" line is written, but the "Γενικό Σύνολο" line still follows with
    // zero totals.
    if (any) {
        const TRowRef previous(&schema, &last, 0);
        totals(form.GroupName(previous), QStringLiteral("Σύνολα"), 0, form.ByProject() ? nullptr : &previous);
        sums.CarryUp(0);
    }
    totals(QStringLiteral("Γενικό Σύνολο"), QString(), 1, nullptr);
    csv.Close();
}

// Projects are shown in IPath order, only active machines in IName order, and the active
// responsible persons in IFirm order. Each table is opened only after its filter and index are
// set.
TDmPrnMachineTrans::TDmPrnMachineTrans(TEnhDatabase* db) : TDataModule(db)
{
    // Folders of the tree (and the reserved row) are no projects.
    m_projects = NewTable(QStringLiteral("PRJS"));
    m_projects->SetFilter(db->Expand(QStringLiteral("({FLAGS} IS NULL OR {FLAGS} <> 1)")));
    m_projects->SetIndexName(QStringLiteral("IPath"));
    m_machines = NewTable(QStringLiteral("MACHINE"));
    m_machines->SetFilter(db->Expand(QStringLiteral("{Active} = ?")), {true});
    m_machines->SetIndexName(QStringLiteral("IName"));
    m_responsibles = NewTable(QStringLiteral("PERSONS"));
    m_responsibles->SetFilter(db->Expand(QStringLiteral("{Active} = ? AND {Responsible} = ?")), {true, true});
    m_responsibles->SetIndexName(QStringLiteral("IFirm"));
    for (TEnhTable* t : {m_projects, m_machines, m_responsibles})
        t->Open();
}

} // namespace varelo
