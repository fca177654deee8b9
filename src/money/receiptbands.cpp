#include "receiptbands.h"

#include "reportengine/reportband.h"
#include "reportengine/reporttable.h"

namespace varelo {

namespace {

constexpr double LineH = 5.5;

} // namespace

TReportBand& AddReceiptPerson(TReportBand& parent, const QString& codeColumn, const QString& nameColumn)
{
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
    person.AddText({130, 1 + 2 * LineH, 58, LineH}, [](const TBandPrint& p) {
        return (p.Row().Text(QStringLiteral("TaxNumber")) + QStringLiteral("  ") +
                p.Row().Text(QStringLiteral("TaxOffice")))
            .trimmed();
    }).Elide();
    return person;
}

void AddReceiptSignature(TReportBand& band, double top, const QString& dateLine)
{
    band.AddLabel({110, top, 80, LineH}, dateLine);
    band.AddLabel({110, top + LineH, 80, LineH}, QStringLiteral("Ο δικαιούχος")).Center();
}

} // namespace varelo
