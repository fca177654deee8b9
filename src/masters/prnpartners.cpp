/*
 * Prints the partners list on the shared list layout and builds its table from partner rows, with
 * the tax number as the first column and the code as the fourth.
 */
#include "prnpartners.h"

#include "reportengine/listlayout.h"

namespace varelo {

TPrnPartners::TPrnPartners(const TReportContext& context)
    : TReport(context)
{
    // Framed in the report line colour of the settings.
    BuildListLayout(*this, QStringLiteral("Κατάσταση Συνεταίρων"),
                    {{QStringLiteral("AFM"), QStringLiteral("Α.Φ.Μ."), 28},
                     {QStringLiteral("Name"), QStringLiteral("Επώνυμο-Ονομα"), 70, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημ. Εισαγωγής"), 25, Qt::AlignHCenter},
                     {QStringLiteral("CD"), QStringLiteral("Κωδικός"), 20},
                     {QStringLiteral("DOY"), QStringLiteral("Δ.Ο.Υ."), 47, Qt::AlignLeft, true}});
}

TReportTable TPrnPartners::Rows(const QList<TPartnerRow>& partners)
{
    // The column names must match the layout's fields above (AFM, Name, IN_DATE, CD, DOY), and
    // AddRow gives its values in this same order; the layout's widths add up to 28 + 70 + 25 + 20
    // + 47 = 190.
    TReportTable table({{QStringLiteral("AFM"), QStringLiteral("Α.Φ.Μ.")},
                        {QStringLiteral("Name"), QStringLiteral("Επώνυμο-Ονομα")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DOY"), QStringLiteral("Δ.Ο.Υ.")}});
    table.Reserve(int(partners.size()));
    // An invalid date of entry becomes a null value, so its cell prints empty.
    for (const TPartnerRow& p : partners)
        table.AddRow({p.taxNumber, p.name, p.inDate.isValid() ? QVariant(p.inDate) : QVariant(), p.code, p.taxOffice});
    return table;
}

} // namespace varelo
