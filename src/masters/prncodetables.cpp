/*
 * Two list printouts on the shared list layout, one for payment ways and one for form codes. Each
 * constructor lays out the columns, and each Rows builds a table whose column names match the
 * layout's field names, with one row per entry in the order given.
 */
#include "prncodetables.h"

#include "reportengine/listlayout.h"

namespace varelo {

TPrnPayWays::TPrnPayWays(const TReportContext& context)
    : TReport(context)
{
    // The widths are 18 + 72 + 25 + 20 = 135; the days of credit are centred.
    BuildListLayout(*this, QStringLiteral("Τρόποι Συναλλαγής"),
                    {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 18, Qt::AlignLeft, true},
                     {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 72, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημ. Εισαγωγής"), 25, Qt::AlignHCenter, true},
                     {QStringLiteral("DAYS"), QStringLiteral("Ημέρες"), 20, Qt::AlignHCenter, true}});
}

TReportTable TPrnPayWays::Rows(const QList<TPayWayRow>& payWays)
{
    // DAYS is declared an integer column, the only typed column besides the date.
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("DAYS"), QStringLiteral("Ημέρες"), TColumnType::Integer}});
    table.Reserve(int(payWays.size()));
    for (const TPayWayRow& p : payWays)
        table.AddRow({p.code, p.descr, p.inDate.isValid() ? QVariant(p.inDate) : QVariant(), p.days});
    return table;
}

TPrnFormCodes::TPrnFormCodes(const TReportContext& context)
    : TReport(context)
{
    // The payment-way layout without the days column and with a wider description: 18 + 100 + 25 =
    // 143.
    BuildListLayout(*this, QStringLiteral("Κατάσταση Εντύπων"),
                    {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 18, Qt::AlignLeft, true},
                     {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 100, Qt::AlignLeft, true},
                     {QStringLiteral("IN_DATE"), QStringLiteral("Ημ. Εισαγωγής"), 25, Qt::AlignHCenter, true}});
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
