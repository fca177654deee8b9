#include "prnprojects.h"

namespace varelo {

namespace {

// Columns across the 190 mm between the margins.
constexpr double CodeX = 0, CodeW = 22;
constexpr double DescrX = 22, DescrW = 128;
constexpr double DateX = 150, DateW = 40;
constexpr double Pad = 1.5;

} // namespace

QString TPrnProjects::TitleOf(TTreeCodeKind kind)
{
    return kind == TTreeCodeKind::Projects ? QStringLiteral("Κατάσταση έργων")
                                           : QStringLiteral("Κατάσταση κέντρων κόστους");
}

TPrnProjects::TPrnProjects(TTreeCodeKind kind)
{
    const QString title = TitleOf(kind);
    SetTitle(title);

    TReportBand& header = AddPageHeader(17);
    header.AddLabel({0, 0, 140, 8}, title).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 11, 190, 6}, qRgb(235, 235, 235)).lineColour = true;
    for (double x : {DescrX, DateX})
        header.AddLine({x, 11}, {x, 17}).lineColour = true;
    header.AddLabel({CodeX + Pad, 11, CodeW - 2 * Pad, 6}, QStringLiteral("Κωδικός")).Bold();
    header.AddLabel({DescrX + Pad, 11, DescrW - 2 * Pad, 6}, QStringLiteral("Περιγραφή")).Bold();
    header.AddLabel({DateX + Pad, 11, DateW - 2 * Pad, 6}, QStringLiteral("Ημ. Εισαγωγής")).Bold().Center();

    TReportBand& detail = AddDetail(5.5).Framed(FrameLeft | FrameRight | FrameBottom);
    for (double x : {DescrX, DateX})
        detail.AddColumnRule(x);
    detail.AddField({CodeX + Pad, 0, CodeW - 2 * Pad, 5.5}, QStringLiteral("CD"));
    detail.AddField({DescrX + Pad, 0, DescrW - 2 * Pad, 5.5}, QStringLiteral("DESCR")).Elide();
    detail.AddField({DateX + Pad, 0, DateW - 2 * Pad, 5.5}, QStringLiteral("IN_DATE")).Center();
}

TReportTable TPrnProjects::Rows(const QList<TTreeCodeRow>& items)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date}});
    table.Reserve(int(items.size()));
    for (const TTreeCodeRow& r : items)
        table.AddRow({r.code, r.descr, r.inDate.isValid() ? QVariant(r.inDate) : QVariant()});
    return table;
}

} // namespace varelo
