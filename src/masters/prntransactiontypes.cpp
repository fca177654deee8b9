/*
 * Prints the list of transaction types. The constructor lays out five framed columns under
 * "Κατάσταση Κινήσεων", and Rows fills a table with the same five column names in the same order
 * from the rows it is given. The printed order is the order of that list, since nothing here sorts
 * it. A column added to one of the two must be added to the other as well.
 */
#include "prntransactiontypes.h"

#include "reportengine/listlayout.h"

namespace varelo {

TPrnTransactionTypes::TPrnTransactionTypes(const TReportContext& context)
    : TReport(context)
{
    // The five widths sum to 190 (16 + 62 + 25 + 42 + 45), the same total as the projects list (22
    // + 128 + 40).
    BuildListLayout(*this, QStringLiteral("Κατάσταση Κινήσεων"),
                    {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 16},
                     {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 62, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημ. Εισαγωγής"), 25, Qt::AlignHCenter},
                     {QStringLiteral("CATEGORY"), QStringLiteral("Κατηγορία Προσώπου"), 42, Qt::AlignLeft, true},
                     {QStringLiteral("SUBSYS"), QStringLiteral("Υποσύστημα"), 45, Qt::AlignLeft, true}});
}

TReportTable TPrnTransactionTypes::Rows(const QList<TTransactionTypeRow>& types)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("CATEGORY"), QStringLiteral("Κατηγορία Προσώπου")},
                        {QStringLiteral("SUBSYS"), QStringLiteral("Υποσύστημα")}});
    table.Reserve(int(types.size()));
    for (const TTransactionTypeRow& t : types)
        table.AddRow(
            {t.code, t.descr, t.inDate.isValid() ? QVariant(t.inDate) : QVariant(), t.categoryDescr, t.subSysDescr});
    return table;
}

} // namespace varelo
