#pragma once

#include "reportengine/report.h"

#include <QDate>
#include <memory>

namespace varelo {

class TEnhDatabase;

// The items with their subcontractors and dated prices, in the list's order
// (item by name, subcontractor by name, price by date); an item without
// subcontractors, or a subcontractor without prices, is one row with the
// rest empty.
std::unique_ptr<TReportSource> PieceWorkListRows(TEnhDatabase* db);

// "Συνεργεία - Φατούρα": for each item a line "Name / MesCode", under it
// each subcontractor's name and, under each, the price rows ("Ημερομηνία",
// "Ποσότητα", "Τιμή μονάδας", "Σχόλια"); portrait.
//     TPrnPieceWork printout(ReportContextOf(session));
//     printout.SetSource(PieceWorkListRows(db));
//     ShowPreview(printout, this);
class TPrnPieceWork : public TReport {
public:
    explicit TPrnPieceWork(const TReportContext& context, const QDate& printDate = QDate::currentDate());

    // A line per price row (or per item or subcontractor without one): the
    // item, its unit, the subcontractor and the price's values.
    std::unique_ptr<TReportSource> ExportRows() const override;
};

} // namespace varelo
