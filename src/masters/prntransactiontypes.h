#pragma once

#include "transactiontypes.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση Κινήσεων": one framed line per transaction type, ordered by
// subsystem description, then code.
//     TPrnTransactionTypes printout;
//     printout.SetData(TPrnTransactionTypes::Rows(TTransactionTypes(db).List()));
//     ShowPreview(printout, this);
class TPrnTransactionTypes : public TReport {
public:
    explicit TPrnTransactionTypes(const TReportContext& context);

    // Code, description, date of entry, person-category and subsystem descriptions.
    static TReportTable Rows(const QList<TTransactionTypeRow>& types);
};

} // namespace varelo
