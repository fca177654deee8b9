#pragma once

#include "reportengine/report.h"

namespace varelo {

class TEnhDatabase;

// "Απόδειξη Κίνησης Ταμείου" for one cash row: the company, the person (when
// the row names one), the date and reason, the amount in the row's currency
// and converted to the program's, the partner (when named), the notes, and
// the total with the beneficiary's signature lines.
class TRFrmCash : public TReport {
public:
    explicit TRFrmCash(const TReportContext& context);

    // The cash row with its company, person, type and partner, as one row.
    static TReportTable ReceiptRows(TEnhDatabase* db, int cashId);

private:
    double Converted(const TRowRef& row) const;
};

} // namespace varelo
