/*
 * Lays out the supplier materials printout: a page header with three column headings, a group on
 * the supplier code whose header shows the code and firm name, and a framed detail band with the
 * material's code, description and supplier code above its notes line. Rows flattens supplier rows
 * into the table the bands and the group read, and ExportRows gives exports a copy of the report's
 * source.
 */
#include "prnsuppliermaterials.h"

#include "prnmaterials.h"

namespace varelo {

namespace {

// Columns across the 190 mm between the margins.
constexpr double CodeX = 0, CodeW = 40;
// The columns meet end to end: 0+40=40, 40+105=145, and 145+45=190 ends at Width.
constexpr double DescrX = 40, DescrW = 105;
constexpr double SupX = 145, SupW = 45;
constexpr double Width = 190;
constexpr double Pad = 1.5;
constexpr double HeadTop = 11, HeadH = 6;

} // namespace

TPrnSupplierMaterials::TPrnSupplierMaterials(const TReportContext& context)
    : TReport(context)
{
    SetTitle(QStringLiteral("Κατάσταση υλικών προμηθευτή"));

    TReportBand& header = AddPageHeader(HeadTop + HeadH);
    header.AddLabel({0, 0, 140, 8}, QStringLiteral("Υλικά Προμηθευτών")).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, HeadTop, Width, HeadH}, qRgb(235, 235, 235)).lineColour = true;
    for (double x : {DescrX, SupX})
        header.AddLine({x, HeadTop}, {x, HeadTop + HeadH}).lineColour = true;
    header.AddLabel({CodeX + Pad, HeadTop, CodeW - 2 * Pad, HeadH}, QStringLiteral("Κωδικός")).Bold();
    header.AddLabel({DescrX + Pad, HeadTop, DescrW - 2 * Pad, HeadH}, QStringLiteral("Περιγραφή")).Bold();
    header.AddLabel({SupX + Pad, HeadTop, SupW - 2 * Pad, HeadH}, QStringLiteral("Κωδικός προμηθευτή")).Bold();

    // The group and its header read CD and FIRM from each row of the table that Rows builds.
    TReportGroup& supplier = AddGroup(QStringLiteral("CD"));
    TReportBand& supplierHeader = supplier.AddHeader(8);
    supplierHeader.AddLabel({0, 2, 28, 6}, QStringLiteral("Προμηθευτής:")).Bold();
    supplierHeader.AddField({28, 2, 20, 6}, QStringLiteral("CD")).Bold();
    supplierHeader.AddField({48, 2, Width - 48, 6}, QStringLiteral("FIRM")).Bold().Elide();

    // Framed in the report line colour; the column rules divide the first line only.
    TReportBand& detail = AddDetail(MaterialNotesBandHeight).Framed(FrameLeft | FrameRight | FrameBottom | FrameTop);
    // The rules stop at MaterialLineHeight, so the notes line below runs undivided; unlike the
    // materials printout, this frame also draws the top edge.
    for (double x : {DescrX, SupX})
        detail.AddLine({x, 0}, {x, MaterialLineHeight}).lineColour = true;
    const double h = MaterialLineHeight;
    detail.AddField({CodeX + Pad, 0, CodeW - 2 * Pad, h}, QStringLiteral("MaterialCode")).Elide();
    detail.AddField({DescrX + Pad, 0, DescrW - 2 * Pad, h}, QStringLiteral("MaterialDescription")).Elide();
    detail.AddField({SupX + Pad, 0, SupW - 2 * Pad, h}, QStringLiteral("SupCode")).Elide();
    // Notes run from the description column to the right edge, and a row without notes shrinks to
    // one line through the shared hook.
    AddMaterialNotesLine(detail, DescrX, Width);
}

TReportTable TPrnSupplierMaterials::Rows(const QList<TSupplierMaterialRow>& rows)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Προμηθευτής")},
                        {QStringLiteral("FIRM"), QStringLiteral("Επωνυμία")},
                        {QStringLiteral("MaterialCode"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("MaterialDescription"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("SupCode"), QStringLiteral("Κωδικός προμηθευτή")},
                        {QStringLiteral("MaterialNotes"), QStringLiteral("Σημειώσεις")}});
    table.Reserve(int(rows.size()));
    for (const TSupplierMaterialRow& r : rows)
        table.AddRow({r.supplier, r.supplierName, r.materialCode, r.materialDescr, r.supCode, r.notes});
    return table;
}

std::unique_ptr<TReportSource> TPrnSupplierMaterials::ExportRows() const
{
    // The caller owns the returned clone of the report's source, which holds the same columns the
    // printout uses.
    return Source().Clone();
}

} // namespace varelo
