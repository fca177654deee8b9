/*
 * Prints the category list on the shared list layout and turns category rows into its table: code,
 * description, date of entry, and the roles joined into one text by RolesText.
 */
#include "prncategories.h"

#include "reportengine/listlayout.h"

namespace varelo {

TPrnCategories::TPrnCategories(const TReportContext& context)
    : TReport(context)
{
    // The widths 18 + 62 + 25 + 85 add up to 190; the date column is centred.
    BuildListLayout(*this, QStringLiteral("Κατάσταση κατηγοριών"),
                    {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 18},
                     {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 62, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημ. Εισαγωγής"), 25, Qt::AlignHCenter},
                     {QStringLiteral("ROLES"), QStringLiteral("Κατηγορία"), 85, Qt::AlignLeft, true}});
}

TReportTable TPrnCategories::Rows(const QList<TCategoryRow>& categories)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("ROLES"), QStringLiteral("Κατηγορία")}});
    table.Reserve(int(categories.size()));
    // An invalid date of entry is stored as a null value, so its cell stays empty.
    for (const TCategoryRow& c : categories)
        table.AddRow({c.code, c.descr, c.inDate.isValid() ? QVariant(c.inDate) : QVariant(), c.RolesText()});
    return table;
}

} // namespace varelo
