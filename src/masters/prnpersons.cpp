/*
 * Lists persons for printing and for CSV export. PersonsQuery builds one SELECT over the persons
 * joined to their category, filtered and ordered by TPersonsCriteria. ListPersons loads its result
 * into records, and PersonRows streams it as a report source; both shape each person with
 * PrintValues into the twelve columns of PrintColumns. TPrnPersons lays each entry out as two
 * framed lines on a landscape page. Both WriteCsv overloads go through WritePersonsCsv, one from
 * records in memory and one reading query values straight into each line.
 */
#include "prnpersons.h"

#include "data/enhdatabase.h"
#include "data/rowstream.h"
#include "reportengine/csvwriter.h"

#include <QFile>

namespace varelo {

namespace {

QString YesNo(bool on) { return on ? QStringLiteral("Ναι") : QStringLiteral("Οχι"); }

// Columns across the 277 mm of a landscape page; the second line of an entry
// reuses the same grid.
constexpr double Pad = 1.2;
constexpr double LineH = 4.6;

struct TCol {
    double x, w;
};
// First line.
constexpr TCol Code{0, 16}, Firm{16, 62}, Afm{78, 22}, Doy{100, 46}, Contact{146, 46}, Fax{192, 22}, City{214, 33},
    Flags{247, 30};
// Second line.
constexpr TCol Category{16, 62}, Phones{100, 46}, Zip{192, 22}, Address{214, 63};

// The printable rectangle of a column at height y, inset by Pad on both sides: Firm at 0.2 gives x
// 17.2 and width 59.6. The first-line widths add up to 277, and each second-line column sits under
// a first-line one, with Address spanning City and Flags (214 to 277).
QRectF Cell(const TCol& c, double y) { return {c.x + Pad, y, c.w - 2 * Pad, LineH}; }

} // namespace

QString TPersonsCriteria::Title() const
{
    QString title = QStringLiteral("Κατάσταση Προσώπων");
    if (activeOnly)
        title += QStringLiteral("-Μόνο οι Ενεργοί");
    if (responsibleOnly)
        title += QStringLiteral("-Μόνο οι Υπεύθυνοι");
    return title;
}

namespace {

struct TPersonsQuery {
    QString sql;
    QVariantList params;
};

TPersonsQuery PersonsQuery(TEnhDatabase* db, const TPersonsCriteria& criteria)
{
    // Each persons column goes through the database's Ident and gets the alias p.
    auto f = [db](const char* name) { return QStringLiteral("p.") + db->Ident(QString::fromLatin1(name)); };
    QStringList where;
    if (criteria.activeOnly)
        where << f("Active") + QStringLiteral(" = ?");
    if (criteria.responsibleOnly)
        where << f("Responsible") + QStringLiteral(" = ?");
    QVariantList params;
    // One true parameter per condition, in the order the conditions were added, matching the
    // placeholders.
    for (int i = 0; i < where.size(); ++i)
        params << true;
    QString order;
    switch (criteria.order) {
    case TPersonsCriteria::ByCode: order = f("CD"); break;
    // The name and tax-number orders add the code to break ties, so equal names or tax numbers
    // keep a fixed order.
    case TPersonsCriteria::ByName: order = f("FIRM") + QStringLiteral(", ") + f("CD"); break;
    case TPersonsCriteria::ByTaxNumber: order = f("AFM") + QStringLiteral(", ") + f("CD"); break;
    }
    // Sixteen persons columns, then the category description as index 16; the LEFT JOIN keeps
    // persons whose category code matches no category, with a null description. PersonFrom and the
    // CSV column map both rely on this order.
    const QString sql =
        QStringLiteral("SELECT %1, c.%2 FROM %3 p LEFT JOIN %4 c ON c.%5 = p.%6 %7 ORDER BY %8")
            .arg(QStringList{f("CD"), f("FIRM"), f("AFM"), f("DOY"), f("RESP"), f("STR"), f("StrNo"), f("City"),
                             f("ZIP_CD"), f("Tel1"), f("Tel2"), f("FAX"), f("email"), f("Comments"), f("Active"),
                             f("Responsible")}
                     .join(QStringLiteral(", ")),
                 db->Ident(QStringLiteral("DESCR")), db->Ident(QStringLiteral("PERSONS")),
                 db->Ident(QStringLiteral("PRSCAT")), db->Ident(QStringLiteral("CD")),
                 db->Ident(QStringLiteral("CAT_CD")),
                 where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" OR ")), order);
    return {sql, params};
}

TPersonListRow PersonFrom(const TRowStream& q)
{
    TPersonListRow r;
    // The indices follow the SELECT order of PersonsQuery; a null value, such as an unmatched
    // category, reads as an empty string.
    r.code = q.Value(0).toString();
    r.firm = q.Value(1).toString();
    r.taxNumber = q.Value(2).toString();
    r.taxOffice = q.Value(3).toString();
    r.contact = q.Value(4).toString();
    r.street = q.Value(5).toString();
    r.streetNo = q.Value(6).toString();
    r.city = q.Value(7).toString();
    r.zip = q.Value(8).toString();
    r.tel1 = q.Value(9).toString();
    r.tel2 = q.Value(10).toString();
    r.fax = q.Value(11).toString();
    r.email = q.Value(12).toString();
    r.comments = q.Value(13).toString();
    r.active = q.Value(14).toBool();
    r.responsible = q.Value(15).toBool();
    r.category = q.Value(16).toString();
    return r;
}

QList<TReportColumn> PrintColumns()
{
    // Twelve columns in the order PrintValues fills them; the header and detail fields refer to
    // them by these names.
    return {{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
            {QStringLiteral("FIRM"), QStringLiteral("Επωνυμία")},
            {QStringLiteral("AFM"), QStringLiteral("Α.Φ.Μ.")},
            {QStringLiteral("DOY"), QStringLiteral("Δ.Ο.Υ.")},
            {QStringLiteral("RESP"), QStringLiteral("Υπεύθυνος")},
            {QStringLiteral("FAX"), QStringLiteral("FAX")},
            {QStringLiteral("City"), QStringLiteral("Πόλη")},
            {QStringLiteral("FLAGS"), QStringLiteral("Ενεργός/Υπεύθυνος")},
            {QStringLiteral("CATEGORY"), QStringLiteral("Κατηγορία")},
            {QStringLiteral("PHONES"), QStringLiteral("Τηλέφωνα")},
            {QStringLiteral("ZIP_CD"), QStringLiteral("Τ.Κ.")},
            {QStringLiteral("ADDRESS"), QStringLiteral("Διεύθυνση")}};
}

// A person as the printout's columns hold it.
void PrintValues(const TPersonListRow& p, QVariantList& values)
{
    // Phones are joined as "tel1, tel2" only when both are given: tel1 "210" with an empty tel2
    // gives "210", and an empty tel1 gives tel2 alone.
    QString phones = p.tel1.trimmed();
    const QString tel2 = p.tel2.trimmed();
    if (!tel2.isEmpty())
        phones = phones.isEmpty() ? tel2 : phones + QStringLiteral(", ") + tel2;
    // The outer trim drops the joining space when the street or the number is empty.
    const QString address = (p.street.trimmed() + QLatin1Char(' ') + p.streetNo.trimmed()).trimmed();
    values = {p.code, p.firm, p.taxNumber, p.taxOffice, p.contact, p.fax, p.city,
              YesNo(p.active) + QLatin1Char('/') + YesNo(p.responsible), p.category, phones, p.zip, address};
}

QStringList CsvFields(const TPersonListRow& p)
{
    // Fourteen fields in the order of CsvHeadings; street and number are concatenated directly.
    return {p.code, p.firm, p.contact, p.street + p.streetNo, p.city, p.zip, p.tel1, p.tel2, p.fax,
            p.email, p.taxNumber, p.taxOffice, p.category, p.comments};
}

// Writes the list's CSV file from persons handed out one by one by next();
// line() gives the fields of the person next() moved to, when given.
void WritePersonsCsv(const std::function<bool(TPersonListRow&)>& next,
                     const std::function<const QStringList&()>& line, const QString& title, const QString& path)
{
    // Written whole from the rows, so that the file never depends on how the
    // pages were laid out or how far the preview got. A failure (a
    // character code page 1253 lacks, a full disk) leaves no partial file.
    TCsvWriter csv;
    csv.Open(path);
    csv.SetColumnNames(TPrnPersons::CsvHeadings());
    // A title line with the title in the fourth field, then the headings line, before any person.
    csv.WriteLine({QString(), QString(), QString(), title});
    csv.WriteLine(TPrnPersons::CsvHeadings());
    TPersonListRow p;
    while (next(p))
        csv.WriteLine(line ? line() : CsvFields(p));
    csv.Close();
}

} // namespace

QList<TPersonListRow> ListPersons(TEnhDatabase* db, const TPersonsCriteria& criteria)
{
    const TPersonsQuery query = PersonsQuery(db, criteria);
    // The whole result is read into memory, whereas PersonRows hands the same query to a report
    // source.
    TRowStream q(db, query.sql, query.params);
    QList<TPersonListRow> rows;
    for (q.Start(); q.Next();)
        rows.append(PersonFrom(q));
    return rows;
}

TPrnPersons::TPrnPersons(const TReportContext& context, const QString& title)
    : TReport(context)
{
    SetTitle(title);
    Page().landscape = true;

    // A header of 23: title and page number on top, then a grey box from 12 to 23 holding two
    // heading rows, at 12.8 and 17.6, that mirror the entry's two lines.
    TReportBand& header = AddPageHeader(23);
    header.AddLabel({0, 0, 220, 8}, title).Font(13, true);
    header.AddPageNumber({220, 0, 57, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 12, 277, 11}, qRgb(235, 235, 235)).lineColour = true;
    auto heading = [&](const TCol& c, double y, const QString& text) {
        header.AddLabel(Cell(c, y), text).Bold().Shrink();
    };
    heading(Code, 12.8, QStringLiteral("Κωδικός"));
    heading(Firm, 12.8, QStringLiteral("Επωνυμία"));
    heading(Afm, 12.8, QStringLiteral("Α.Φ.Μ."));
    heading(Doy, 12.8, QStringLiteral("Δ.Ο.Υ."));
    heading(Contact, 12.8, QStringLiteral("Υπεύθυνος"));
    heading(Fax, 12.8, QStringLiteral("FAX"));
    heading(City, 12.8, QStringLiteral("Πόλη"));
    heading(Flags, 12.8, QStringLiteral("Ενεργός/Υπεύθυνος"));
    heading(Category, 17.6, QStringLiteral("Κατηγορία"));
    heading(Phones, 17.6, QStringLiteral("Τηλέφωνα"));
    heading(Zip, 17.6, QStringLiteral("Τ.Κ."));
    heading(Address, 17.6, QStringLiteral("Διεύθυνση"));

    // Each person framed in the report line colour, two lines.
    TReportBand& detail = AddDetail(2 * LineH + 0.8).Framed(FrameLeft | FrameRight | FrameBottom);
    // The first line sits at 0.2 and the second at 0.2 + 4.6 = 4.8, inside the entry's height of 2
    // × 4.6 + 0.8 = 10.
    detail.AddField(Cell(Code, 0.2), QStringLiteral("CD")).Bold();
    detail.AddField(Cell(Firm, 0.2), QStringLiteral("FIRM")).Bold().Elide();
    detail.AddField(Cell(Afm, 0.2), QStringLiteral("AFM"));
    detail.AddField(Cell(Doy, 0.2), QStringLiteral("DOY")).Elide();
    detail.AddField(Cell(Contact, 0.2), QStringLiteral("RESP")).Elide();
    detail.AddField(Cell(Fax, 0.2), QStringLiteral("FAX"));
    detail.AddField(Cell(City, 0.2), QStringLiteral("City")).Elide();
    detail.AddField(Cell(Flags, 0.2), QStringLiteral("FLAGS")).Center();
    detail.AddField(Cell(Category, 0.2 + LineH), QStringLiteral("CATEGORY")).Elide();
    detail.AddField(Cell(Phones, 0.2 + LineH), QStringLiteral("PHONES")).Elide();
    detail.AddField(Cell(Zip, 0.2 + LineH), QStringLiteral("ZIP_CD"));
    detail.AddField(Cell(Address, 0.2 + LineH), QStringLiteral("ADDRESS")).Elide();
}

TReportTable TPrnPersons::Rows(const QList<TPersonListRow>& persons)
{
    // Uses the same columns and PrintValues as PersonRows, so a printout from records and one from
    // the query come out alike.
    TReportTable table(PrintColumns());
    table.Reserve(int(persons.size()));
    QVariantList values;
    for (const TPersonListRow& p : persons) {
        PrintValues(p, values);
        table.AddRow(values);
    }
    return table;
}

std::unique_ptr<TReportSource> TPrnPersons::PersonRows(TEnhDatabase* db, const TPersonsCriteria& criteria)
{
    const TPersonsQuery query = PersonsQuery(db, criteria);
    // The source runs PersonsQuery and converts each of its rows through PersonFrom and
    // PrintValues.
    return std::make_unique<TQuerySource>(db, query.sql, query.params, PrintColumns(),
                                          [](const TRowStream& q, QVariantList& values) {
                                              PrintValues(PersonFrom(q), values);
                                          });
}

QStringList TPrnPersons::CsvHeadings()
{
    // Fourteen headings in the order of CsvFields.
    return QStringLiteral("Κωδικός;Επωνυμία;Υπεύθυνος;Διεύθυνση;Πόλη;Τ.Κ.;Τηλ1;Τηλ2.;FAX.;email;Α.Φ.Μ.;Δ.Ο.Υ;"
                          "Κατηγορία;Σχόλια")
        .split(QLatin1Char(';'));
}

void TPrnPersons::WriteCsv(const QList<TPersonListRow>& persons, const QString& title, const QString& path)
{
    // The index of the next record; next() copies that record into p and returns false past the
    // end. No line function is passed, so each line comes from CsvFields of the copied record.
    qsizetype next = 0;
    WritePersonsCsv(
        [&](TPersonListRow& p) {
            if (next >= persons.size())
                return false;
            p = persons[next++];
            return true;
        },
        {}, title, path);
}

void TPrnPersons::WriteCsv(TEnhDatabase* db, const TPersonsCriteria& criteria, const QString& path)
{
    // The same query as the printout, filters and order included, and the file is titled with the
    // criteria's title.
    const TPersonsQuery query = PersonsQuery(db, criteria);
    TRowStream q(db, query.sql, query.params);
    q.Start();
    // The fields go from the query's values straight into the line, in the
    // order of CsvFields, with no person record in between.
    static constexpr int Columns[] = {0, 1, 4, -1, 7, 8, 9, 10, 11, 12, 2, 3, 16, 13};
    // Columns maps each CSV field to a query index: -1 stands for street (5) and number (6)
    // concatenated, 2 and 3 give the tax number and office, and 16 gives the category. The list is
    // sized once to fourteen and refilled for each row.
    QStringList fields;
    fields.resize(std::size(Columns));
    WritePersonsCsv(
        [&](TPersonListRow&) { return q.Next(); },
        [&]() -> const QStringList& {
            // Refills fields from the row q has just moved to; the returned reference stays valid
            // because fields outlives the writing.
            for (qsizetype i = 0; i < fields.size(); ++i)
                fields[i] = Columns[i] < 0 ? q.Value(5).toString() + q.Value(6).toString()
                                           : q.Value(Columns[i]).toString();
            return fields;
        },
        criteria.Title(), path);
}

} // namespace varelo
