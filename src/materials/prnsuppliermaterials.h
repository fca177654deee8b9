#pragma once

#include "materialsrel.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση υλικών προμηθευτή": the supplier codes under the heading
// "Υλικά Προμηθευτών", grouped by supplier ("Προμηθευτής:" with code and
// name), each with the company's material and its notes.
//     TPrnSupplierMaterials printout;
//     printout.SetData(TPrnSupplierMaterials::Rows(TMaterialsRel(db).List(from, to)));
//     ShowPreview(printout, this);
class TPrnSupplierMaterials : public TReport {
public:
    explicit TPrnSupplierMaterials(const TReportContext& context);

    // Supplier and name, material code and description, supplier code, notes;
    // in the order given (by supplier, then supplier code).
    static TReportTable Rows(const QList<TSupplierMaterialRow>& rows);

    // Exports carry the supplier on every line.
    std::unique_ptr<TReportSource> ExportRows() const override;
};

} // namespace varelo
