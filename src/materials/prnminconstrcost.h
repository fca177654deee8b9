#pragma once

#include "minconstrcost.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση Ελάχιστου Κόστους Κατασκευών": one framed line per category,
// in code order.
//     TPrnMinConstrCost printout;
//     printout.SetData(TPrnMinConstrCost::Rows(TMinConstrCost(db).List()));
//     ShowPreview(printout, this);
class TPrnMinConstrCost : public TReport {
public:
    explicit TPrnMinConstrCost(const TReportContext& context);

    // Code, description and date of entry, in the order given.
    static TReportTable Rows(const QList<TMinConstrCostRow>& categories);
};

} // namespace varelo
