#pragma once

#include "banks.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση Λογαριασμών Τραπεζών": per bank its code, description, date of
// entry, the directory's bank name and branch for its branch code, and the
// code; under it the bank's accounts (code, description, account number,
// IBAN).
//     TPrnBanks printout;
//     printout.SetData(TPrnBanks::Rows(TBanks(db).List()));
//     ShowPreview(printout, this);
class TPrnBanks : public TReport {
public:
    explicit TPrnBanks(const TReportContext& context);

    // One row per account with its bank's fields; a bank without accounts
    // gives one row of its own (HAS_ACCOUNT false).
    static TReportTable Rows(const QList<TBankRow>& banks);

    // The rows without the internal mark.
    std::unique_ptr<TReportSource> ExportRows() const override;
};

} // namespace varelo
