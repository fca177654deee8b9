#include "prncodetables.h"

namespace varelo {

namespace {

constexpr double Pad = 1.5;

// A column of a plain list: where it starts, how wide, its heading and field.
struct TListColumn {
    double x, width;
    const char* heading;
    const char* field;
    bool centred;
};

// Page header with the title, the page number and the headings, and a framed
// detail line, for a list of columns across the page.
void BuildList(TReport& report, const QString& title, std::initializer_list<TListColumn> columns)
{
    report.SetTitle(title);
    double right = 0;
    for (const TListColumn& c : columns)
        right = std::max(right, c.x + c.width);

    TReportBand& header = report.AddPageHeader(17);
    header.AddLabel({0, 0, 140, 8}, title).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 11, right, 6}, qRgb(235, 235, 235)).lineColour = true;
    TReportBand& detail = report.AddDetail(5.5).Framed(FrameLeft | FrameRight | FrameBottom);
    for (const TListColumn& c : columns) {
        if (c.x > 0) {
            header.AddLine({c.x, 11}, {c.x, 17}).lineColour = true;
            detail.AddColumnRule(c.x);
        }
        auto& heading = header.AddLabel({c.x + Pad, 11, c.width - 2 * Pad, 6}, QString::fromUtf8(c.heading)).Bold();
        auto& field = detail.AddField({c.x + Pad, 0, c.width - 2 * Pad, 5.5}, QString::fromLatin1(c.field)).Elide();
        if (c.centred) {
            heading.Center();
            field.Center();
        }
    }
}

} // namespace

TPrnPayWays::TPrnPayWays()
{
    BuildList(*this, QStringLiteral("Τρόποι Συναλλαγής"),
              {{0, 18, "Κωδικός", "CD", false},
               {18, 72, "Περιγραφή", "DESCR", false},
               {90, 25, "Ημ. Εισαγωγής", "IN_DATE", true},
               {115, 20, "Ημέρες", "DAYS", true}});
}

TReportTable TPrnPayWays::Rows(const QList<TPayWayRow>& payWays)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("DAYS"), QStringLiteral("Ημέρες"), TColumnType::Integer}});
    table.Reserve(int(payWays.size()));
    for (const TPayWayRow& p : payWays)
        table.AddRow({p.code, p.descr, p.inDate.isValid() ? QVariant(p.inDate) : QVariant(), p.days});
    return table;
}

TPrnFormCodes::TPrnFormCodes()
{
    BuildList(*this, QStringLiteral("Κατάσταση Εντύπων"),
              {{0, 18, "Κωδικός", "CD", false},
               {18, 100, "Περιγραφή", "DESCR", false},
               {118, 25, "Ημ. Εισαγωγής", "IN_DATE", true}});
}

TReportTable TPrnFormCodes::Rows(const QList<TFormCodeRow>& forms)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date}});
    table.Reserve(int(forms.size()));
    for (const TFormCodeRow& f : forms)
        table.AddRow({f.code, f.descr, f.inDate.isValid() ? QVariant(f.inDate) : QVariant()});
    return table;
}

} // namespace varelo
