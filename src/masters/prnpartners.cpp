#include "prnpartners.h"

namespace varelo {

namespace {

// Columns across the 190 mm between the margins.
constexpr double AfmX = 0, AfmW = 28;
constexpr double NameX = 28, NameW = 70;
constexpr double DateX = 98, DateW = 25;
constexpr double CodeX = 123, CodeW = 20;
constexpr double DoyX = 143, DoyW = 47;
constexpr double Pad = 1.5;

} // namespace

TPrnPartners::TPrnPartners()
{
    SetTitle(QStringLiteral("Κατάσταση Συνεταίρων"));

    TReportBand& header = AddPageHeader(17);
    header.AddLabel({0, 0, 140, 8}, QStringLiteral("Κατάσταση Συνεταίρων")).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 11, 190, 6}, qRgb(235, 235, 235)).lineColour = true;
    for (double x : {NameX, DateX, CodeX, DoyX})
        header.AddLine({x, 11}, {x, 17}).lineColour = true;
    header.AddLabel({AfmX + Pad, 11, AfmW - 2 * Pad, 6}, QStringLiteral("Α.Φ.Μ.")).Bold();
    header.AddLabel({NameX + Pad, 11, NameW - 2 * Pad, 6}, QStringLiteral("Επώνυμο-Ονομα")).Bold();
    header.AddLabel({DateX + Pad, 11, DateW - 2 * Pad, 6}, QStringLiteral("Ημ. Εισαγωγής")).Bold().Center();
    header.AddLabel({CodeX + Pad, 11, CodeW - 2 * Pad, 6}, QStringLiteral("Κωδικός")).Bold();
    header.AddLabel({DoyX + Pad, 11, DoyW - 2 * Pad, 6}, QStringLiteral("Δ.Ο.Υ.")).Bold();

    // Framed in the report line colour of the settings.
    TReportBand& detail = AddDetail(5.5).Framed(FrameLeft | FrameRight | FrameBottom);
    for (double x : {NameX, DateX, CodeX, DoyX})
        detail.AddColumnRule(x);
    detail.AddField({AfmX + Pad, 0, AfmW - 2 * Pad, 5.5}, QStringLiteral("AFM"));
    detail.AddField({NameX + Pad, 0, NameW - 2 * Pad, 5.5}, QStringLiteral("Name")).Elide();
    detail.AddField({DateX + Pad, 0, DateW - 2 * Pad, 5.5}, QStringLiteral("IN_DATE")).Center();
    detail.AddField({CodeX + Pad, 0, CodeW - 2 * Pad, 5.5}, QStringLiteral("CD"));
    detail.AddField({DoyX + Pad, 0, DoyW - 2 * Pad, 5.5}, QStringLiteral("DOY")).Elide();
}

TReportTable TPrnPartners::Rows(const QList<TPartnerRow>& partners)
{
    TReportTable table({{QStringLiteral("AFM"), QStringLiteral("Α.Φ.Μ.")},
                        {QStringLiteral("Name"), QStringLiteral("Επώνυμο-Ονομα")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DOY"), QStringLiteral("Δ.Ο.Υ.")}});
    table.Reserve(int(partners.size()));
    for (const TPartnerRow& p : partners)
        table.AddRow({p.taxNumber, p.name, p.inDate.isValid() ? QVariant(p.inDate) : QVariant(), p.code,
                      p.taxOffice});
    return table;
}

} // namespace varelo
