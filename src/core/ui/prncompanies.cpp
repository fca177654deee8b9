/*
 * Defines the companies printout: the constructor lays out a titled list with three columns. Rows
 * turns company records into the matching report table, keyed by the same CD, DESCR and IN_DATE
 * names.
 */
#include "prncompanies.h"

#include "reportengine/listlayout.h"

namespace varelo {

TPrnCompanies::TPrnCompanies(const TReportContext& context)
    : TReport(context)
{
    // Detail lines framed in the report line colour, with the column dividers.
    BuildListLayout(*this, QStringLiteral("Κατάσταση Εταιριών"),
                    {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 22, Qt::AlignRight},
                     {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 123, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), 45, Qt::AlignHCenter}});
}

TReportTable TPrnCompanies::Rows(const QList<TCompanyRow>& companies)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), TColumnType::Integer},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date}});
    table.Reserve(int(companies.size()));
    for (const TCompanyRow& c : companies)
        table.AddRow({c.code, c.name, c.inDate.isValid() ? QVariant(c.inDate) : QVariant()});
    return table;
}

} // namespace varelo
