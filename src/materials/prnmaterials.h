#pragma once

#include "materials.h"
#include "reportengine/report.h"

namespace varelo {

// Heights of the detail band of the material printouts: the designed band
// holds a line of columns and, under it, the material's notes; a material
// without notes prints the first line only, 20 design pixels (at 96 per inch)
// high, so that the notes line is cut off.
constexpr double MaterialLineHeight = 20 * 25.4 / 96;
constexpr double MaterialNotesBandHeight = 2 * MaterialLineHeight;

// The notes line under the columns of a material printout's detail band, from
// `left` to `right`; a row without notes prints the first line only.
void AddMaterialNotesLine(TReportBand& detail, double left, double right);

// "Κατάσταση Υλικών": the catalogue of materials under the heading "Υλικά",
// one framed entry per material in code order with its notes under it.
//     TPrnMaterials printout;
//     printout.SetData(TPrnMaterials::Rows(TMaterials(db).List()));
//     ShowPreview(printout, this);
class TPrnMaterials : public TReport {
public:
    explicit TPrnMaterials(const TReportContext& context);

    // Code, description, date of entry, library, article code, unit, notes.
    static TReportTable Rows(const QList<TMaterialRow>& materials);
};

} // namespace varelo
