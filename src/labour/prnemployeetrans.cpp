/*
 * Builds the employees' pay-and-cost printout and its CSV file from EMPLOYEETRANS rows.
 * EmployeeTransSql turns the criteria into one query whose order matches the grouping, so the rows
 * arrive group by group. TForm decides, from the same criteria, which columns appear, their
 * headings, the cell texts and the totals; both the report and WriteEmployeeTransCsv go through
 * it. Sums are kept on two levels: level 0 for the current group, added into level 1 at each group
 * footer for the grand total. TDmPrnEmployeeTrans opens the project and person lists that the
 * criteria are chosen from.
 */
#include "prnemployeetrans.h"

#include "core/formats.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "masters/projects.h"
#include "reportengine/csvwriter.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportsource.h"

#include <QSqlQuery>
#include <array>

namespace varelo {

namespace {

// The columns a form may print, left to right; the numbers in brackets are
// the ones the headings' formulas name.
enum TColumn {
    ColDateEos,
    ColDate,
    ColName, // the employee, or the project when grouped by employee
    ColResponsible,
    ColRate,        // (1) wage, or salary on a salaried row
    ColOvertime,    // (2)
    ColIka,         // (3)
    ColDays,        // (4)
    ColHours,       // (5)
    ColOvertimePay, // (6)
    ColPay,         // (7) wage pay, or salary share on a salaried row
    ColTotalPay,    // (8)
    ColIkaCost,
    ColTotalCost,
    // ColumnCount sets the size of BaseWidth and ends TForm's loop over the columns, so a new
    // column goes before it and needs a width of its own.
    ColumnCount
};

// Widths on a landscape page (277 mm); the two name columns take up what
// the form leaves or lacks.
constexpr std::array<double, ColumnCount> BaseWidth{11, 18, 43, 36, 18, 15, 15, 13, 15, 18, 20, 19, 17, 19};

// The sums of the footers.
enum TSum { SumDays, SumHours, SumOvertimePay, SumIkaCost, SumTotalCost, SumWagePay, SumSalaryCost, SumTotalPay, SumCount };

const QString MoneyMask = QStringLiteral("#,##0.00");
const QString CellMask = QStringLiteral("0.00");
const QString CountMask = QStringLiteral("#.##");

// Sizes in millimetres, like the page widths: LineH is one printed line.
constexpr double LineH = 4.2;
// Kept on both sides of a cell, so a cell's text is 2 × Pad narrower than its column.
constexpr double Pad = 0.8;

QList<TReportColumn> RowColumns()
{
    const auto number = TColumnType::Number;
    // Listed in the SELECT's order. The query's own column names differ from these (FIRM appears
    // twice, for the employee and for the responsible), so the two lists match only by position.
    return {{QStringLiteral("ContractId"), QStringLiteral("Εργολαβία"), TColumnType::Integer},
            {QStringLiteral("PrjCd"), QStringLiteral("Κωδικός Εργου")},
            {QStringLiteral("PrjDescr"), QStringLiteral("Εργο")},
            {QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), TColumnType::Date},
            {QStringLiteral("DateEos"), QStringLiteral("Εως Ημερομηνία"), TColumnType::Date},
            {QStringLiteral("EmployeeId"), QStringLiteral("Κωδ. Εργαζόμενου"), TColumnType::Integer},
            {QStringLiteral("EmployeeName"), QStringLiteral("Εργαζόμενος")},
            {QStringLiteral("ResponsibleId"), QStringLiteral("Κωδ. Υπεύθυνου"), TColumnType::Integer},
            {QStringLiteral("ResponsibleName"), QStringLiteral("Υπεύθυνος")},
            {QStringLiteral("Wage"), QStringLiteral("Ημερομίσθιο"), number},
            {QStringLiteral("Salary"), QStringLiteral("Μισθός"), number},
            {QStringLiteral("Overtime"), QStringLiteral("Υπερωρία"), number},
            {QStringLiteral("Ika"), QStringLiteral("ΙΚΑ"), number},
            {QStringLiteral("DayFactor"), QStringLiteral("Συντελεστής Ημέρας"), number},
            {QStringLiteral("OvertimeHours1"), QStringLiteral("Ωρες Υπερωρίας"), number},
            {QStringLiteral("WagePay"), QStringLiteral("Αμοιβή καθαρή ημερομισθίου"), number},
            {QStringLiteral("OvertimePay"), QStringLiteral("Αμοιβή Υπερωριών"), number},
            {QStringLiteral("TotalPay"), QStringLiteral("Συνολική αμοιβή ημέρας"), number},
            {QStringLiteral("IkaCost"), QStringLiteral("ΙΚΑ ημέρας"), number},
            {QStringLiteral("SalaryCost"), QStringLiteral("Αμοιβή μισθού ανά ημέρα"), number},
            {QStringLiteral("TotalCost"), QStringLiteral("Συνολικό κόστος ημέρας"), number}};
}

// A value as a cell shows it: empty when there is none, or, for the cells
// that print blank at zero, when it formats as zero.
QString Masked(const QVariant& value, const QString& mask, bool blankAtZero = false)
{
    // A NULL value prints blank even where zero would not.
    if (value.isNull())
        return {};
    const QString text = FormatFloat(mask, value.toDouble());
    // Compared as formatted text, so a value that rounds to zero under the mask also prints blank.
    if (blankAtZero && text == FormatFloat(mask, 0.0))
        return {};
    return text;
}

// What one form of the printout prints: its columns, their headings, the
// texts of a row and of the totals. The printout and its CSV file share it.
class TForm {
public:
    explicit TForm(const TEmployeeTransCriteria& c) : m_c(c)
    {
        // Columns keep their enum order; the loop only leaves out the ones the form does not
        // print.
        for (int col = 0; col < ColumnCount; ++col) {
            // Salaried rows have no total pay of their own; the pay-only form
            // leaves out the insurance and the costs.
            if (col == ColTotalPay && (c.kind == TEmployeeTransCriteria::Salaried || c.wagesOnly))
                continue;
            if (c.wagesOnly && (col == ColIka || col == ColIkaCost || col == ColTotalCost))
                continue;
            m_columns << col;
        }
    }

    const QList<int>& Columns() const { return m_columns; }
    bool Salaried() const { return m_c.kind == TEmployeeTransCriteria::Salaried; }

    QString Heading(int col) const
    {
        const bool s = Salaried();
        switch (col) {
        case ColDateEos: return QStringLiteral("Εως Ημερο- μηνία");
        case ColDate: return QStringLiteral("Ημερομηνία");
        case ColName:
            return m_c.sort == TEmployeeTransCriteria::ByProject ? QStringLiteral("Εργαζόμενος")
                                                                 : QStringLiteral("Εργο");
        case ColResponsible: return QStringLiteral("Υπεύθυνος Συνεργείου");
        case ColRate: return s ? QStringLiteral("Καθαρός  μισθός      (1)") : QStringLiteral("Καθαρό Ημ/μίσθιο (1)");
        case ColOvertime: return QStringLiteral("Αμοιβή υπερωρίας (2)");
        case ColIka: return s ? QStringLiteral("ΙΚΑ μισθού   (3)") : QStringLiteral("ΙΚΑ Ημ/μισθίου (3)");
        case ColDays: return QStringLiteral("Ημερο- μίσθια  (4)");
        case ColHours: return QStringLiteral("Πλήθος υπερωριών (5)");
        case ColOvertimePay: return QStringLiteral("Αμοιβή Υπερωριών (6)=(2)*(5)");
        case ColPay:
            return s ? QStringLiteral("Αμοιβή μισθού ανά ημέρα (7)= (1)*(4)*14/{12*19}")
                     : QStringLiteral("Αμοιβή καθαρή Ημερομισθίου (7)=(1)*(4)");
        case ColTotalPay: return QStringLiteral("Συνολική αμοιβή Ημέρας (8)=(6)+(7)");
        case ColIkaCost:
            return s ? QStringLiteral("ΙΚΑ μισθού ημέρας  (8) = (3)*(4)*14/{12*19}")
                     : QStringLiteral("ΙΚΑ ημέρας (9)=(3)*(4)");
        case ColTotalCost:
            return s ? QStringLiteral("Συνολικό κόστος ημέρας (9)=(6)+(7)+(8)")
                     : QStringLiteral("Συνολικό κόστος ημέρας (10)=(8)+(9)");
        }
        return {};
    }

    QStringList Headings() const
    {
        QStringList list;
        for (int col : m_columns)
            list << Heading(col);
        return list;
    }

    // The group a row belongs to, and its name.
    QVariant GroupKey(const TRowRef& row) const
    {
        return row.Value(ByProject() ? QStringLiteral("ContractId") : QStringLiteral("EmployeeId"));
    }
    QString GroupName(const TRowRef& row) const
    {
        return row.Text(ByProject() ? QStringLiteral("PrjDescr") : QStringLiteral("EmployeeName"));
    }
    bool ByProject() const { return m_c.sort == TEmployeeTransCriteria::ByProject; }

    // The text of one cell of a row. A salaried row (salary not 0) shows its
    // salary in (1), its salary share in (7) and its salary share with the
    // overtime pay as its total pay; any other row its wage, wage pay and
    // total pay.
    QString Cell(int col, const TRowRef& row) const
    {
        const QVariant salary = row.Value(QStringLiteral("Salary"));
        // Whether a row is salaried is decided by the row's own Salary, not by the form's kind, so
        // a form that mixes both kinds prints each row by its own kind.
        const bool salaried = !IsZeroAmount(salary.toDouble());
        switch (col) {
        // Keeps only the first five characters of the formatted date, to fit the narrow column.
        case ColDateEos: return FormatDate(row.Date(QStringLiteral("DateEos"))).left(5);
        case ColDate: return FormatDate(row.Date(QStringLiteral("Date")));
        case ColName:
            return ByProject() ? row.Text(QStringLiteral("EmployeeName"))
                               : QLatin1Char(' ') + row.Text(QStringLiteral("PrjDescr"));
        case ColResponsible: return row.Text(QStringLiteral("ResponsibleName"));
        case ColRate:
            // A nonzero salary is shown first. Otherwise the wage is shown, except in the salaried
            // form, where the cell stays blank.
            if (const QString text = Masked(salary, MoneyMask, true); !text.isEmpty())
                return text;
            return Salaried() ? QString() : Masked(row.Value(QStringLiteral("Wage")), MoneyMask, true);
        case ColOvertime: return Masked(row.Value(QStringLiteral("Overtime")), CellMask);
        case ColIka: return Masked(row.Value(QStringLiteral("Ika")), CellMask);
        case ColDays: return Masked(row.Value(QStringLiteral("DayFactor")), CountMask);
        case ColHours: return Masked(row.Value(QStringLiteral("OvertimeHours1")), CountMask);
        case ColOvertimePay: return Masked(row.Value(QStringLiteral("OvertimePay")), CellMask, true);
        case ColPay:
            return salaried ? Masked(row.Value(QStringLiteral("SalaryCost")), MoneyMask)
                            : Masked(row.Value(QStringLiteral("WagePay")), CellMask);
        case ColTotalPay: {
            if (!salaried)
                return Masked(row.Value(QStringLiteral("TotalPay")), CellMask);
            const QVariant share = row.Value(QStringLiteral("SalaryCost"));
            const QVariant overtime = row.Value(QStringLiteral("OvertimePay"));
            // Blank when both are empty; otherwise an empty one counts as 0. Example: a share of
            // 57.00 and an overtime pay of 12.50 print 69.50.
            if (share.isNull() && overtime.isNull())
                return {};
            return Masked(share.toDouble() + overtime.toDouble(), CellMask);
        }
        case ColIkaCost: return Masked(row.Value(QStringLiteral("IkaCost")), CellMask);
        case ColTotalCost: return Masked(row.Value(QStringLiteral("TotalCost")), CellMask);
        }
        return {};
    }

    QStringList Cells(const TRowRef& row) const
    {
        QStringList list;
        for (int col : m_columns)
            list << Cell(col, row);
        return list;
    }

    // A row's amounts added to the sums.
    static void Add(TReportSums& sums, const TRowRef& row)
    {
        // Every row adds to all eight sums, whatever columns the form prints.
        sums.Add(SumDays, row.Number(QStringLiteral("DayFactor")));
        sums.Add(SumHours, row.Number(QStringLiteral("OvertimeHours1")));
        sums.Add(SumOvertimePay, row.Number(QStringLiteral("OvertimePay")));
        sums.Add(SumIkaCost, row.Number(QStringLiteral("IkaCost")));
        sums.Add(SumTotalCost, row.Number(QStringLiteral("TotalCost")));
        sums.Add(SumWagePay, row.Number(QStringLiteral("WagePay")));
        sums.Add(SumSalaryCost, row.Number(QStringLiteral("SalaryCost")));
        sums.Add(SumTotalPay, row.Number(QStringLiteral("TotalPay")));
    }

    // The total under a column; empty under the columns that have none.
    QString Total(int col, const TReportSums& sums, int level) const
    {
        auto v = [&](int sum) { return sums.Value(level, sum); };
        switch (col) {
        case ColDays: return FormatFloat(CountMask, v(SumDays));
        case ColHours: return FormatFloat(CountMask, v(SumHours));
        case ColOvertimePay: return FormatFloat(MoneyMask, v(SumOvertimePay));
        case ColPay:
            // Outside the salaried form, a row shows either a wage pay or a salary share, so the
            // total adds both. Example: wage pays of 300.00 and a salary share of 57.00 total
            // 357.00.
            return FormatFloat(MoneyMask, Salaried() ? v(SumSalaryCost) : v(SumWagePay) + v(SumSalaryCost));
        // A salaried row's stored total pay holds only its overtime pay, because it has no wage
        // pay. Adding the salary shares makes this total match the cells that row shows.
        case ColTotalPay: return FormatFloat(MoneyMask, v(SumTotalPay) + v(SumSalaryCost));
        case ColIkaCost: return FormatFloat(MoneyMask, v(SumIkaCost));
        case ColTotalCost: return FormatFloat(MoneyMask, v(SumTotalCost));
        default: return {};
        }
    }

    static bool HasTotal(int col)
    {
        return col == ColDays || col == ColHours || col == ColOvertimePay || col == ColPay || col == ColTotalPay ||
               col == ColIkaCost || col == ColTotalCost;
    }

    // Grouped by employee, the footer repeats the rates of the group's last row.
    static bool IsRate(int col) { return col == ColRate || col == ColOvertime || col == ColIka; }

    // "( name )", or the name alone in the totals-only form.
    QString FooterName(const TRowRef& last) const
    {
        const QString name = GroupName(last);
        // In the totals-only form the footer is the group's only line, so the name appears without
        // brackets.
        return m_c.summary ? name : QStringLiteral("( ") + name + QStringLiteral(" )");
    }

private:
    TEmployeeTransCriteria m_c;
    QList<int> m_columns;
};

} // namespace

namespace {

QList<int> Ids(TEnhDatabase* db, const QString& sql, const QVariantList& params = {})
{
    QList<int> ids;
    QSqlQuery q = db->Exec(db->Expand(sql), params);
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace

TEmployeeTransCriteria EmployeeTransEverything(TEnhDatabase* db)
{
    TEmployeeTransCriteria c;
    // Every project except the tree's folders (FLAGS 1), every person, and the active
    // responsibles: criteria that choose everything.
    c.projects = Ids(db, QStringLiteral("SELECT {ID} FROM {PRJS} WHERE {FLAGS} IS NULL OR {FLAGS} <> 1 "
                                        "ORDER BY {Path}, {ID}"));
    c.employees = Ids(db, QStringLiteral("SELECT {Id} FROM {PERSONS} ORDER BY {FIRM}, {CD}"));
    c.responsibles = Ids(db, QStringLiteral("SELECT {Id} FROM {PERSONS} WHERE {Active} = ? AND {Responsible} = ? "
                                            "ORDER BY {FIRM}, {CD}"),
                         {true, true});
    return c;
}

int EmployeeTransProjectId(TEnhDatabase* db, const QString& code)
{
    const int id = TProjects(db).IdOfCode(code);
    // The tree's root gives 0.
    return id == TreeRootId ? 0 : id;
}

int EmployeeTransPersonId(TEnhDatabase* db, const QString& code)
{
    // A blank code gives 0 without a query. Codes are matched with their spaces trimmed.
    if (code.trimmed().isEmpty())
        return 0;
    const QList<int> ids = Ids(db, QStringLiteral("SELECT {Id} FROM {PERSONS} WHERE {CD} = ?"), {code.trimmed()});
    // When several persons share the code, the first one the query returns is taken.
    return ids.isEmpty() ? 0 : ids.first();
}

QString EmployeeTransSql(TEnhDatabase* db, const TEmployeeTransCriteria& c, QVariantList& values)
{
    // The date range runs from c.from to c.LastDay(), and either end may be absent.
    TConditionBuilder where(QStringLiteral("t"));
    where.DateRange("Date", c.from.has_value(), c.from.value_or(QDate()), c.LastDay().has_value(),
                    c.LastDay().value_or(QDate()));
    // The daily-wage form keeps rows whose salary is NULL or zero.
    if (c.kind == TEmployeeTransCriteria::DailyWage)
        where.NullOrZero("Salary");
    QStringList parts;
    if (!where.IsEmpty())
        parts << where.Sql(db);
    values << where.Values();
    // A NULL salary does not pass "<> 0" in SQL, so the salaried form keeps only rows with a
    // nonzero salary.
    if (c.kind == TEmployeeTransCriteria::Salaried)
        parts << db->Expand(QStringLiteral("t.{Salary} <> 0"));
    // The lists, each value bound. Only the list on the order's first column
    // may choose the index: the engine then walks that index in the
    // printout's order rather than sorting every row (SQLite takes "+t.X" as
    // a test on a value, not on an indexed column).
    const bool byProject = c.sort == TEmployeeTransCriteria::ByProject;
    auto in = [&](const char* field, const QList<int>& ids, bool leading) {
        // An empty list adds a condition that is never true, so the query returns no rows at all
        // rather than skipping the test.
        if (ids.isEmpty()) {
            // Nothing chosen in a list: no row.
            parts << QStringLiteral("1 = 0");
            return;
        }
        QStringList marks;
        for (int id : ids) {
            marks << QStringLiteral("?");
            values << id;
        }
        // Example: three projects in the leading list give t.{ContractId} IN (?,?,?) with their
        // Ids bound in order; in a list that does not lead, the same test starts with "+".
        parts << db->Expand(QStringLiteral("%1t.{%2} IN (%3)")
                                .arg(leading ? QString() : QStringLiteral("+"), QLatin1String(field),
                                     marks.join(QLatin1Char(','))));
    };
    // The values are bound in the order their placeholders appear: the date range first, then
    // projects, employees and responsibles.
    in("ContractId", c.projects, byProject);
    in("EmployeeId", c.employees, !byProject);
    in("ResponsibleId", c.responsibles, false);

    // The order of the table's key (project, day, employee) or of its index
    // IEmpDateContr (employee, day, project), so that the engine walks an
    // index instead of sorting every row first: memory stays the same
    // however many rows there are.
    const QString order = c.sort == TEmployeeTransCriteria::ByProject
                              ? QStringLiteral("t.{ContractId}, t.{Date}, t.{EmployeeId}, t.{ResponsibleId}")
                              : QStringLiteral("t.{EmployeeId}, t.{Date}, t.{ContractId}, t.{ResponsibleId}");
    // Each of the three lists always adds a part, so the WHERE clause is never empty.
    return db->Expand(
        QStringLiteral("SELECT t.{ContractId}, j.{CD}, j.{DESCR}, t.{Date}, t.{DateEos}, t.{EmployeeId}, e.{FIRM}, "
                       "t.{ResponsibleId}, r.{FIRM}, t.{Wage}, t.{Salary}, t.{Overtime}, t.{Ika}, t.{DayFactor}, "
                       "t.{OvertimeHours1}, t.{WagePay}, t.{OvertimePay}, t.{TotalPay}, t.{IkaCost}, t.{SalaryCost}, "
                       "t.{TotalCost} "
                       "FROM {EMPLOYEETRANS} t LEFT JOIN {PRJS} j ON j.{ID} = t.{ContractId} "
                       "LEFT JOIN {PERSONS} e ON e.{Id} = t.{EmployeeId} "
                       "LEFT JOIN {PERSONS} r ON r.{Id} = t.{ResponsibleId} "
                       "WHERE %1 ORDER BY %2")
            .arg(parts.join(QStringLiteral(" AND ")), order));
}

std::unique_ptr<TReportSource> EmployeeTransRows(TEnhDatabase* db, const TEmployeeTransCriteria& criteria)
{
    QVariantList values;
    const QString sql = EmployeeTransSql(db, criteria, values);
    // The query is built here and handed to the source with its values and the column list in
    // SELECT order.
    return std::make_unique<TQuerySource>(db, sql, values, RowColumns());
}

QString EmployeeTransTitle(TEnhDatabase* db, const TEmployeeTransCriteria& c)
{
    QString title = c.wagesOnly ? QStringLiteral("Kατάσταση Αμοιβών Εργαζομένων")
                                : QStringLiteral("Kατάσταση Αμοιβών καί κόστος Εργαζομένων");
    if (c.from)
        title += QStringLiteral(" Από ") + FormatDate(*c.from);
    if (c.to)
        title += QStringLiteral(" Εως ") + FormatDate(*c.to);
    // Only a single chosen project is named in the title; two or more projects add nothing to it.
    if (c.projects.size() == 1)
        title += QStringLiteral(" Εργολαβίας: ") +
                 db->Scalar(db->Expand(QStringLiteral("SELECT {DESCR} FROM {PRJS} WHERE {ID} = ?")), {c.projects.first()})
                     .toString();
    return title;
}

QStringList EmployeeTransHeadings(const TEmployeeTransCriteria& criteria)
{
    return TForm(criteria).Headings();
}

QStringList EmployeeTransCells(const TEmployeeTransCriteria& criteria, const TRowRef& row)
{
    return TForm(criteria).Cells(row);
}

TPrnEmployeeTrans::TPrnEmployeeTrans(const TReportContext& context, TEnhDatabase* db,
                                     const TEmployeeTransCriteria& criteria, const QDate& printDate)
    : TReport(context), m_criteria(criteria), m_sums(2, SumCount)
{
    SetTitle(QStringLiteral("Αμοιβές και κόστη εργαζομένων"));
    // Pay alone fits a portrait page.
    Page().landscape = !criteria.wagesOnly;

    const TForm form(criteria);
    m_columns = form.Columns();
    double total = 0;
    for (int col : m_columns)
        total += BaseWidth[std::size_t(col)];
    // Example: the salaried form leaves out total pay, so its base widths come to 258 mm. On a 277
    // mm print width this leaves 19 mm spare: the name column gets 10.45 mm more and the
    // responsible column 8.55 mm. A narrower page gives a negative spare, which shrinks those two
    // columns.
    const double spare = Page().PrintWidth() - total;
    double x = 0;
    for (int col : m_columns) {
        double w = BaseWidth[std::size_t(col)];
        if (col == ColName)
            w += spare * 0.55;
        else if (col == ColResponsible)
            w += spare * 0.45;
        // m_x and m_width run parallel to m_columns; every band places its items by the index i
        // into these lists.
        m_x << x;
        m_width << w;
        x += w;
    }

    BuildPage(EmployeeTransTitle(db, criteria), printDate);
    BuildGroup();
    BuildDetail();

    TReportBand& summary = AddSummary(LineH + 2);
    summary.AddRule(0.5);
    // The label runs from the left edge up to the rate column, across the date, name and
    // responsible columns; the totals start further right.
    summary.AddLabel({0, 1, X(ColRate), LineH}, QStringLiteral("Γενικό Σύνολο"))
        .Font(7, true);
    AddTotals(summary, 1, 1);
}

double TPrnEmployeeTrans::X(int column) const
{
    // A column the form leaves out has an index of −1, for which value() returns 0.
    return m_x.value(int(m_columns.indexOf(column)));
}

void TPrnEmployeeTrans::BuildPage(const QString& title, const QDate& printDate)
{
    const double width = Page().PrintWidth();
    // A long title (a project's description) takes a second line.
    TReportBand& titleBand = AddTitle(9);
    // Wrapping lets a long title, such as a project's description, take a second line.
    titleBand.AddLabel({0, 0, width, 7}, title).Font(11, true).Wrap(true);

    const TForm form(m_criteria);
    TReportBand& header = AddPageHeader(16);
    header.AddBox({0, 0, width, 15}, qRgb(235, 235, 235)).lineColour = true;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int col = m_columns[i];
        TReportItem& item = header.AddLabel({m_x[i] + Pad, 0.3, m_width[i] - 2 * Pad, 14.4}, form.Heading(col))
                                .Font(6, true)
                                .Wrap();
        // The columns after the responsible hold numbers and are right-aligned.
        if (col > ColResponsible)
            item.Right();
        if (i > 0)
            header.AddLine({m_x[i], 0}, {m_x[i], 15}).lineColour = true;
    }

    TReportBand& footer = AddPageFooter(6);
    footer.AddRule(0.5);
    footer.AddLabel({0, 1, 30, 4.5}, FormatDate(printDate)).Font(7);
    footer.AddPageNumber({30, 1, width - 30, 4.5}, title + QStringLiteral("  Σελίδα: ")).Font(7).Right().Elide();
}

void TPrnEmployeeTrans::BuildGroup()
{
    const TForm form(m_criteria);
    const bool byProject = form.ByProject();
    // A new group starts whenever ContractId or EmployeeId changes. This is correct only because
    // the query orders by that same column first.
    TReportGroup& group = AddGroup([form](const TRowRef& row) { return form.GroupKey(row); });
    // A page per project; not in the totals-only form, whose footers are a line each.
    group.newPageBefore = byProject && !m_criteria.summary;

    TReportBand& header = group.AddHeader(LineH + 2);
    header.AddLabel({0, 1, 25, LineH}, byProject ? QStringLiteral("Εργολαβία") : QStringLiteral("Eργαζόμενος"))
        .Font(8, true);
    header.AddText({25, 1, 150, LineH}, [form](const TBandPrint& p) { return form.GroupName(p.Row()); })
        .Font(8, true)
        .Elide();
    // In the totals-only form the header is suppressed, and only the footers and the grand total
    // print.
    header.beforePrint = [this](TBandPrint& p) {
        if (m_criteria.summary)
            p.Suppress();
    };
    // Level 0 is cleared once the header has printed, so the group's sums start from its first
    // row.
    header.afterPrint = [this](TBandPrint&) { m_sums.Clear(0); };

    TReportBand& footer = group.AddFooter(LineH + 1.5);
    footer.AddRule(0.3);
    footer.AddLabel({0, 0.5, X(ColName), LineH}, QStringLiteral("Σύνολα")).Font(7, true);
    // The group's name fills the space between the start of the name column and the rate column.
    footer.AddText({X(ColName) + Pad, 0.5, X(ColRate) - X(ColName) - 2 * Pad, LineH},
                   [form](const TBandPrint& p) { return form.FooterName(p.Row()); })
        .Font(7, true)
        .Elide();
    // Grouped by employee, the footer also shows the rate cells of the row it was printed with,
    // which is the group's last row.
    if (!byProject) {
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const int col = m_columns[i];
            if (!TForm::IsRate(col))
                continue;
            footer.AddText({m_x[i] + Pad, 0.5, m_width[i] - 2 * Pad, LineH},
                           [form, col](const TBandPrint& p) { return form.Cell(col, p.Row()); })
                .Font(7)
                .Right()
                .Shrink();
        }
    }
    AddTotals(footer, 0, 0.5);
    // The group's sums must be added into level 1 before level 0 is cleared, or the grand total
    // would leave this group out.
    footer.afterPrint = [this](TBandPrint&) {
        m_sums.CarryUp(0);
        m_sums.Clear(0);
    };
}

void TPrnEmployeeTrans::AddTotals(TReportBand& band, int level, double y)
{
    const TForm form(m_criteria);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int col = m_columns[i];
        if (!TForm::HasTotal(col))
            continue;
        // The text is worked out at print time, after the detail bands have added their rows.
        // Level 0 gives the group's totals and level 1 the grand total.
        band.AddText({m_x[i] + Pad, y, m_width[i] - 2 * Pad, LineH},
                     [this, form, col, level](const TBandPrint&) { return form.Total(col, m_sums, level); })
            .Font(7, true)
            .Right()
            .Shrink();
    }
}

void TPrnEmployeeTrans::BuildDetail()
{
    TReportBand& detail = AddDetail(LineH).Framed(FrameLeft | FrameRight | FrameBottom);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const int col = m_columns[i];
        TReportItem& item = detail.AddText({m_x[i] + Pad, 0, m_width[i] - 2 * Pad, LineH},
                                           [this, i](const TBandPrint&) { return m_cells.value(i); })
                                .Font(7);
        if (col > ColResponsible)
            item.Right().Shrink();
        else
            item.Elide();
        if (i > 0)
            detail.AddColumnRule(m_x[i]);
    }
    // The row is added to the sums before the suppression check, so the totals-only form still
    // counts every row.
    detail.beforePrint = [this](TBandPrint& p) {
        TForm::Add(m_sums, p.Row());
        if (m_criteria.summary) {
            p.Suppress();
            return;
        }
        // A row's cells are worked out once; each column's text then reads its own cell by index
        // i.
        m_cells = TForm(m_criteria).Cells(p.Row());
    };
}

void TPrnEmployeeTrans::BeforeBuild()
{
    // Clears the sums and cells before each build, so a second build does not start from the
    // totals of the first.
    m_sums.Reset();
    m_cells.clear();
}

std::unique_ptr<TReportSource> TPrnEmployeeTrans::ExportRows() const
{
    const TForm form(m_criteria);
    QList<TReportColumn> columns;
    const QStringList headings = form.Headings();
    for (qsizetype i = 0; i < headings.size(); ++i)
        columns << TReportColumn{QStringLiteral("C%1").arg(i), headings[i]};
    // The export reads a clone of the report's source and turns each row into the texts the
    // printout shows, in columns named C0, C1 and so on.
    return std::make_unique<TComputedSource>(Source().Clone(), columns,
                                             [form](const TRowRef& in, QVariantList& out) {
                                                 out.clear();
                                                 for (const QString& cell : form.Cells(in))
                                                     out << cell;
                                             });
}

void WriteEmployeeTransCsv(TEnhDatabase* db, const TEmployeeTransCriteria& c, const QString& path)
{
    // Written whole from the rows, never from pages a preview laid out; a
    // failure leaves no partial file.
    const TForm form(c);
    // The CSV has no group headers, so a first column naming each row's group comes before the
    // printed columns.
    const QStringList headings = QStringList{form.ByProject() ? QStringLiteral("Εργολαβία")
                                                             : QStringLiteral("Eργαζόμενος")} +
                                 form.Headings();
    TCsvWriter csv;
    csv.Open(path);
    csv.SetColumnNames(headings);
    csv.WriteLine({EmployeeTransTitle(db, c)});
    csv.WriteLine(headings);

    TReportSums sums(2, SumCount);
    // A totals line: the label in the first printed column, then the totals
    // (and, grouped by employee, the last row's rates).
    auto totals = [&](const QString& first, const QString& label, int level, const TRowRef* rates) {
        QStringList line{first};
        for (int col : form.Columns()) {
            // ColDateEos is always among the form's columns, so the label always has a place.
            if (col == ColDateEos)
                line << label;
            else if (rates && TForm::IsRate(col))
                line << form.Cell(col, *rates);
            else
                line << form.Total(col, sums, level);
        }
        csv.WriteLine(line);
    };

    std::unique_ptr<TReportSource> rows = EmployeeTransRows(db, c);
    const TReportTable schema(rows->Columns());
    // last holds the previous row, so the totals line of a group can show that group's name and,
    // grouped by employee, its last rates.
    QVariantList values, last;
    QVariant group;
    bool any = false;
    rows->Rewind();
    while (rows->Next(values)) {
        const TRowRef row(&schema, &values, 0);
        const QVariant key = form.GroupKey(row);
        // Reaching the first row of a new group closes the previous one: its totals line, then its
        // sums are added into level 1 and level 0 is cleared.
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
        // Keeps the row just written as the previous row for the next group change.
        last.swap(values);
    }
    // With no rows, no group line is written and the grand total comes out as zeros.
    if (any) {
        const TRowRef previous(&schema, &last, 0);
        totals(form.GroupName(previous), QStringLiteral("Σύνολα"), 0, form.ByProject() ? nullptr : &previous);
        sums.CarryUp(0);
    }
    // Level 1 holds every group's sums, added in at each group change and once more after the last
    // row.
    totals(QStringLiteral("Γενικό Σύνολο"), QString(), 1, nullptr);
    csv.Close();
}

TDmPrnEmployeeTrans::TDmPrnEmployeeTrans(TEnhDatabase* db) : TDataModule(db)
{
    // Folders of the tree (and the reserved row) are no projects.
    m_projects = NewTable(QStringLiteral("PRJS"));
    // Folders and the reserved row have FLAGS 1; a NULL FLAGS is kept, since "<> 1" alone would
    // drop it.
    m_projects->SetFilter(db->Expand(QStringLiteral("({FLAGS} IS NULL OR {FLAGS} <> 1)")));
    m_projects->SetIndexName(QStringLiteral("IPath"));
    m_employees = NewTable(QStringLiteral("PERSONS"));
    m_employees->SetIndexName(QStringLiteral("IFirm"));
    m_responsibles = NewTable(QStringLiteral("PERSONS"));
    // The responsibles list is the same persons table, narrowed to active persons marked as
    // responsible.
    m_responsibles->SetFilter(db->Expand(QStringLiteral("{Active} = ? AND {Responsible} = ?")), {true, true});
    m_responsibles->SetIndexName(QStringLiteral("IFirm"));
    for (TEnhTable* t : {m_projects, m_employees, m_responsibles})
        t->Open();
}

} // namespace varelo
