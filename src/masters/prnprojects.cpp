/*
 * Builds the printed list of projects or cost centers. The constructor lays out three framed
 * columns under the title for the kind, and Rows fills a table whose CD, DESCR and IN_DATE columns
 * carry the same names, so a column renamed in one place must be renamed in the other as well.
 */
#include "prnprojects.h"

#include "reportengine/listlayout.h"

namespace varelo {

QString TPrnProjects::TitleOf(TTreeCodeKind kind)
{
    return kind == TTreeCodeKind::Projects ? QStringLiteral("Κατάσταση έργων")
                                           : QStringLiteral("Κατάσταση κέντρων κόστους");
}

TPrnProjects::TPrnProjects(const TReportContext& context, TTreeCodeKind kind)
    : TReport(context)
{
    BuildListLayout(*this, TitleOf(kind),
                    {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 22},
                     {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 128, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημ. Εισαγωγής"), 40, Qt::AlignHCenter}});
}

TReportTable TPrnProjects::Rows(const QList<TTreeCodeRow>& items)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date}});
    // Space for every row is reserved up front, one row per item in the same order as the list
    // passed in; nothing here sorts or drops rows.
    table.Reserve(int(items.size()));
    for (const TTreeCodeRow& r : items)
        table.AddRow({r.code, r.descr, r.inDate.isValid() ? QVariant(r.inDate) : QVariant()});
    return table;
}

} // namespace varelo
