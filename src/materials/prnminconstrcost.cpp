/*
 * Builds the minimum construction cost printout from the shared list layout, with three columns
 * whose names match the fields of the table that Rows makes from the categories.
 */
#include "prnminconstrcost.h"

#include "reportengine/listlayout.h"

namespace varelo {

TPrnMinConstrCost::TPrnMinConstrCost(const TReportContext& context)
    : TReport(context)
{
    // The widths 22 + 123 + 45 add up to 190; only the description column gets the extra flag
    // after its alignment.
    BuildListLayout(*this, QStringLiteral("Κατάσταση Ελάχιστου Κόστους Κατασκευών"),
                    {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 22},
                     {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 123, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), 45, Qt::AlignHCenter}},
                    150);
}

TReportTable TPrnMinConstrCost::Rows(const QList<TMinConstrCostRow>& categories)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date}});
    table.Reserve(int(categories.size()));
    for (const TMinConstrCostRow& c : categories)
        table.AddRow({c.code, c.descr, c.inDate.isValid() ? QVariant(c.inDate) : QVariant()});
    return table;
}

} // namespace varelo
