/*
 * Adds the shared parts of a receipt to a report's bands: a title with the company, a framed
 * person block, the movement's date and type, the total line and the signature. Callers pass the
 * names of the columns to read, so different receipts can feed the same helpers. The two
 * child-band helpers return the new band so the caller can add more to it.
 */
#include "receiptbands.h"

#include "core/formats.h"
#include "money/currency.h"
#include "reportengine/report.h"
#include "reportengine/reportband.h"
#include "reportengine/reporttable.h"

namespace varelo {

namespace {

constexpr double LineH = ReceiptLineHeight;

} // namespace

void AddReceiptTitle(TReportBand& title, const QString& caption, const QString& companyColumn)
{
    title.AddLabel({0, 0, 190, 9}, caption).Font(14, true).Center();
    title.AddLabel({0, 13, 25, LineH}, QStringLiteral("Εταιρεία :")).Bold();
    // Prints the code from the caller's companyColumn, then CompanyName from the row.
    title.AddText({25, 13, 165, LineH}, [companyColumn](const TBandPrint& p) {
        return p.Row().Text(companyColumn) + QStringLiteral("  ") + p.Row().Text(QStringLiteral("CompanyName"));
    });
}

TReportBand& AddReceiptPerson(TReportBand& parent, const QString& codeColumn, const QString& nameColumn)
{
    // Three lines of fields at y 1, 1+LineH and 1+2·LineH inside a frame four lines high.
    TReportBand& person = parent.AddChild(4 * LineH + 2);
    person.Framed();
    person.AddLabel({2, 1, 25, LineH}, QStringLiteral("Πρόσωπο")).Bold();
    person.AddText({27, 1, 160, LineH}, [codeColumn, nameColumn](const TBandPrint& p) {
        return p.Row().Text(codeColumn) + QStringLiteral("  ") + p.Row().Text(nameColumn);
    });
    person.AddLabel({2, 1 + LineH, 25, LineH}, QStringLiteral("Δ/νση:"));
    person.AddField({27, 1 + LineH, 75, LineH}, QStringLiteral("Street")).Elide();
    person.AddLabel({105, 1 + LineH, 25, LineH}, QStringLiteral("Υπέυθυνος: "));
    person.AddField({130, 1 + LineH, 58, LineH}, QStringLiteral("Responsible")).Elide();
    person.AddLabel({2, 1 + 2 * LineH, 25, LineH}, QStringLiteral("Τηλέφωνο:"));
    person.AddField({27, 1 + 2 * LineH, 75, LineH}, QStringLiteral("Tel1"));
    person.AddLabel({105, 1 + 2 * LineH, 25, LineH}, QStringLiteral("Α.Φ.Μ."));
    // The tax number and tax office are trimmed, so a missing office leaves no trailing gap.
    person.AddText({130, 1 + 2 * LineH, 58, LineH}, [](const TBandPrint& p) {
        return (p.Row().Text(QStringLiteral("TaxNumber")) + QStringLiteral("  ") +
                p.Row().Text(QStringLiteral("TaxOffice")))
            .trimmed();
    }).Elide();
    return person;
}

TReportBand& AddReceiptMovement(TReportBand& parent, const QString& typeColumn)
{
    TReportBand& movement = parent.AddChild(3 * LineH + 4);
    movement.AddLabel({2, 2, 25, LineH}, QStringLiteral("Ημ/νία"));
    movement.AddField({27, 2, 30, LineH}, QStringLiteral("Trn_Dt"));
    movement.AddLabel({2, 2 + LineH, 60, LineH}, QStringLiteral("Αιτία Κίνησης / Περιγραφή"));
    movement.AddText({62, 2 + LineH, 126, LineH}, [typeColumn](const TBandPrint& p) {
        return p.Row().Text(typeColumn) + QStringLiteral("  ") + p.Row().Text(QStringLiteral("TrnDesc"));
    }).Elide();
    return movement;
}

// The format and the word follow the row's own currency mark, not the program's currency.
QString ReceiptAmountWithCurrency(double amount, const QVariant& currencyMark)
{
    const bool euro = IsEuroMark(currencyMark);
    return FormatFloat(CurrencyAmountFormat(euro), amount) +
           (euro ? QStringLiteral(" Ευρώ ") : QStringLiteral(" Δρχ. "));
}

void AddReceiptTotal(TReportBand& band, const TReport& report, std::function<QString(const TBandPrint&)> amount)
{
    band.AddRule(1, 0, 190).lineColour = true;
    band.AddLabel({2, 3, 60, LineH}, QStringLiteral("Σύνολικό ποσό Εγγραφής")).Bold();
    band.AddText({62, 3, 40, LineH}, std::move(amount)).Right().Bold();
    // The program's currency as it is when the receipt is laid out.
    band.AddText({104, 3, 30, LineH}, [&report](const TBandPrint&) {
        return report.Context().euroMode ? QStringLiteral("Ευρώ") : QStringLiteral("Δραχμές");
    }).Bold();
}

// top is the caller's y. The date line and "Ο δικαιούχος" sit one under the other in the 80
// right-hand units from x 110.
void AddReceiptSignature(TReportBand& band, double top, const QString& dateLine)
{
    band.AddLabel({110, top, 80, LineH}, dateLine);
    band.AddLabel({110, top + LineH, 80, LineH}, QStringLiteral("Ο δικαιούχος")).Center();
}

} // namespace varelo
