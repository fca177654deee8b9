#include "prncategories.h"

namespace varelo {

namespace {

// Columns across the 190 mm between the margins.
constexpr double CodeX = 0, CodeW = 18;
constexpr double DescrX = 18, DescrW = 62;
constexpr double DateX = 80, DateW = 25;
constexpr double RolesX = 105, RolesW = 85;
constexpr double Pad = 1.5;

} // namespace

TPrnCategories::TPrnCategories()
{
    SetTitle(QStringLiteral("Κατάσταση κατηγοριών"));

    TReportBand& header = AddPageHeader(17);
    header.AddLabel({0, 0, 140, 8}, QStringLiteral("Κατάσταση κατηγοριών")).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 11, 190, 6}, qRgb(235, 235, 235)).lineColour = true;
    for (double x : {DescrX, DateX, RolesX})
        header.AddLine({x, 11}, {x, 17}).lineColour = true;
    header.AddLabel({CodeX + Pad, 11, CodeW - 2 * Pad, 6}, QStringLiteral("Κωδικός")).Bold();
    header.AddLabel({DescrX + Pad, 11, DescrW - 2 * Pad, 6}, QStringLiteral("Περιγραφή")).Bold();
    header.AddLabel({DateX + Pad, 11, DateW - 2 * Pad, 6}, QStringLiteral("Ημ. Εισαγωγής")).Bold().Center();
    header.AddLabel({RolesX + Pad, 11, RolesW - 2 * Pad, 6}, QStringLiteral("Κατηγορία")).Bold();

    TReportBand& detail = AddDetail(5.5).Framed(FrameLeft | FrameRight | FrameBottom);
    for (double x : {DescrX, DateX, RolesX})
        detail.AddColumnRule(x);
    detail.AddField({CodeX + Pad, 0, CodeW - 2 * Pad, 5.5}, QStringLiteral("CD"));
    detail.AddField({DescrX + Pad, 0, DescrW - 2 * Pad, 5.5}, QStringLiteral("DESCR")).Elide();
    detail.AddField({DateX + Pad, 0, DateW - 2 * Pad, 5.5}, QStringLiteral("IN_DATE")).Center();
    detail.AddField({RolesX + Pad, 0, RolesW - 2 * Pad, 5.5}, QStringLiteral("ROLES")).Elide();
}

TReportTable TPrnCategories::Rows(const QList<TCategoryRow>& categories)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("ROLES"), QStringLiteral("Κατηγορία")}});
    table.Reserve(int(categories.size()));
    for (const TCategoryRow& c : categories)
        table.AddRow({c.code, c.descr, c.inDate.isValid() ? QVariant(c.inDate) : QVariant(), c.RolesText()});
    return table;
}

} // namespace varelo
