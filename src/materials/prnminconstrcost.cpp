#include "prnminconstrcost.h"

namespace varelo {

namespace {

// Columns across the 190 mm between the margins: code, description, date.
constexpr double CodeX = 0, CodeW = 22;
constexpr double DescrX = 22, DescrW = 123;
constexpr double DateX = 145, DateW = 45;
constexpr double Pad = 1.5;

} // namespace

TPrnMinConstrCost::TPrnMinConstrCost()
{
    const QString title = QStringLiteral("Κατάσταση Ελάχιστου Κόστους Κατασκευών");
    SetTitle(title);

    TReportBand& header = AddPageHeader(17);
    header.AddLabel({0, 0, 150, 8}, title).Font(13, true);
    header.AddPageNumber({150, 0, 40, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 11, 190, 6}, qRgb(235, 235, 235)).lineColour = true;
    for (double x : {DescrX, DateX})
        header.AddLine({x, 11}, {x, 17}).lineColour = true;
    header.AddLabel({CodeX + Pad, 11, CodeW - 2 * Pad, 6}, QStringLiteral("Κωδικός")).Bold();
    header.AddLabel({DescrX + Pad, 11, DescrW - 2 * Pad, 6}, QStringLiteral("Περιγραφή")).Bold();
    header.AddLabel({DateX + Pad, 11, DateW - 2 * Pad, 6}, QStringLiteral("Ημερομηνία Εισαγωγής")).Bold().Center();

    TReportBand& detail = AddDetail(5.5).Framed(FrameLeft | FrameRight | FrameBottom);
    detail.AddColumnRule(DescrX);
    detail.AddColumnRule(DateX);
    detail.AddField({CodeX + Pad, 0, CodeW - 2 * Pad, 5.5}, QStringLiteral("CD"));
    detail.AddField({DescrX + Pad, 0, DescrW - 2 * Pad, 5.5}, QStringLiteral("DESCR")).Elide();
    detail.AddField({DateX + Pad, 0, DateW - 2 * Pad, 5.5}, QStringLiteral("IN_DATE")).Center();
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
