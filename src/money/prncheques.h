#pragma once

#include "money/dmcheques.h"
#include "reportengine/report.h"

#include <optional>

namespace varelo {

class TEnhDatabase;

// What the securities window prints: its mode, company, criteria and order.
struct TChequePrintChoice {
    TChequeMode mode = TChequeMode::Securities;
    bool companyOnly = true;
    int company = 0;
    QString companyName;
    std::optional<TChequeCriteria> criteria;
    TChequeOrder order = TChequeOrder::KindNumber;

    // "Κατάσταση Αξιογράφων" or "Τραπεζικές Μεταφορές", with the company and
    // the criteria that are set.
    QString Title() const;
};

// "Εκτύπωση αξιογράφων": the securities (or transfers) the window lists, in
// its order, one line each with the amount in the receivable (inflows) or
// payable (outflows) column, converted to the program's currency ("~" when
// converted) and rounded to its decimals; "Σύνολα" adds every line, whatever
// its status. Rows are read as the pages are laid out.
class TPrnCheques : public TReport {
public:
    explicit TPrnCheques(const TReportContext& context, const TChequePrintChoice& choice);

    static std::unique_ptr<TReportSource> ChequeRows(TEnhDatabase* db, const TChequePrintChoice& choice,
                                                     const TReportContext& context);

    void BeforeBuild() override;
    std::unique_ptr<TReportSource> ExportRows() const override;

private:
    TChequePrintChoice m_choice;
    double m_receivable = 0;
    double m_payable = 0;
};

} // namespace varelo
