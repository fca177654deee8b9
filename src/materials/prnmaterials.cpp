/*
 * Lays out the "Κατάσταση Υλικών" printout: a page header with title, page number and a shaded row
 * of six column headings, then a framed detail band whose first line holds the six fields and
 * whose second line holds the notes. Rows turns materials into a report table whose column names
 * are the field names the bands read. AddMaterialNotesLine is also used by the supplier materials
 * printout.
 */
#include "prnmaterials.h"

namespace varelo {

namespace {

// Columns across the 190 mm between the margins.
constexpr double CodeX = 0, CodeW = 26;
// Each X is the previous column's X plus its width: 0+26=26, 26+56=82, 82+22=104, 104+22=126,
// 126+38=164, and 164+26=190 ends exactly at Width.
constexpr double DescrX = 26, DescrW = 56;
constexpr double DateX = 82, DateW = 22;
constexpr double LibX = 104, LibW = 22;
constexpr double ArtX = 126, ArtW = 38;
constexpr double MesX = 164, MesW = 26;
constexpr double Width = 190;
constexpr double Pad = 1.5;
// The header band is HeadTop + HeadH = 20 mm high, with the title and page number above the
// headings.
constexpr double HeadTop = 11, HeadH = 9;

} // namespace

void AddMaterialNotesLine(TReportBand& detail, double left, double right)
{
    const QString notes = QStringLiteral("notes");
    // The notes field starts at y = MaterialLineHeight, the band's second line, and is inset by
    // Pad on both sides.
    detail.AddField({left + Pad, MaterialLineHeight, right - left - 2 * Pad, MaterialLineHeight},
                    QStringLiteral("MaterialNotes"))
        .Named(notes)
        .Italic()
        .Wrap(true);
    // Runs for each printed row: when the notes are empty or only whitespace, the band shrinks to
    // one line and the notes field is hidden. Assigning beforePrint replaces any hook set on the
    // band before.
    detail.beforePrint = [notes](TBandPrint& p) {
        if (p.Row().Text(QStringLiteral("MaterialNotes")).trimmed().isEmpty()) {
            p.SetHeight(MaterialLineHeight);
            p.SetVisible(notes, false);
        }
    };
}

TPrnMaterials::TPrnMaterials(const TReportContext& context)
    : TReport(context)
{
    SetTitle(QStringLiteral("Κατάσταση Υλικών"));

    TReportBand& header = AddPageHeader(HeadTop + HeadH);
    header.AddLabel({0, 0, 140, 8}, QStringLiteral("Υλικά")).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    // The shaded box covers the heading row across the full width; the five lines at each column's
    // left edge, except the first, split it into six cells.
    header.AddBox({0, HeadTop, Width, HeadH}, qRgb(235, 235, 235)).lineColour = true;
    for (double x : {DescrX, DateX, LibX, ArtX, MesX})
        header.AddLine({x, HeadTop}, {x, HeadTop + HeadH}).lineColour = true;
    auto heading = [&](double x, double w, const QString& text) {
        // Returns a pointer so a caller can chain an alignment such as Center onto the label.
        return &header.AddLabel({x + Pad, HeadTop, w - 2 * Pad, HeadH}, text).Bold().Wrap();
    };
    heading(CodeX, CodeW, QStringLiteral("Κωδικός"));
    heading(DescrX, DescrW, QStringLiteral("Περιγραφή"));
    heading(DateX, DateW, QStringLiteral("Ημερομηνία Εισαγωγής"))->Center();
    heading(LibX, LibW, QStringLiteral("Βιβλιοθήκη"))->Center();
    heading(ArtX, ArtW, QStringLiteral("Κωδικός άρθρου"));
    heading(MesX, MesW, QStringLiteral("Μονάδα Μέτρησης"))->Center();

    // Framed in the report line colour; the column rules divide the first line only.
    TReportBand& detail = AddDetail(MaterialNotesBandHeight).Framed(FrameLeft | FrameRight | FrameBottom);
    // The rules stop at MaterialLineHeight, so the notes line below runs undivided.
    for (double x : {DescrX, DateX, LibX, ArtX, MesX})
        detail.AddLine({x, 0}, {x, MaterialLineHeight}).lineColour = true;
    const double h = MaterialLineHeight;
    detail.AddField({CodeX + Pad, 0, CodeW - 2 * Pad, h}, QStringLiteral("MaterialCode")).Elide();
    detail.AddField({DescrX + Pad, 0, DescrW - 2 * Pad, h}, QStringLiteral("MaterialDescription")).Elide();
    detail.AddField({DateX + Pad, 0, DateW - 2 * Pad, h}, QStringLiteral("DateInserted")).Center();
    detail.AddField({LibX + Pad, 0, LibW - 2 * Pad, h}, QStringLiteral("LibCode3")).Center();
    detail.AddField({ArtX + Pad, 0, ArtW - 2 * Pad, h}, QStringLiteral("ArtCode")).Elide();
    detail.AddField({MesX + Pad, 0, MesW - 2 * Pad, h}, QStringLiteral("MesCode")).Center();
    AddMaterialNotesLine(detail, DescrX, Width);
}

TReportTable TPrnMaterials::Rows(const QList<TMaterialRow>& materials)
{
    TReportTable table({{QStringLiteral("MaterialCode"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("MaterialDescription"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("DateInserted"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("LibCode3"), QStringLiteral("Βιβλιοθήκη")},
                        {QStringLiteral("ArtCode"), QStringLiteral("Κωδικός άρθρου")},
                        {QStringLiteral("MesCode"), QStringLiteral("Μονάδα Μέτρησης")},
                        {QStringLiteral("MaterialNotes"), QStringLiteral("Σημειώσεις")}});
    table.Reserve(int(materials.size()));
    for (const TMaterialRow& m : materials)
        table.AddRow({m.code, m.descr, m.inserted.isValid() ? QVariant(m.inserted) : QVariant(), m.libCode, m.artCode,
                      m.mesCode, m.notes});
    return table;
}

} // namespace varelo
