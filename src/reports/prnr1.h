#pragma once

#include "reportengine/report.h"
#include "reports/r1criteria.h"
#include "reports/statementsums.h"

namespace varelo {

class TEnhDatabase;

// "Κινήσεις Παραστατικών  Προσώπων": the documents per company and person,
// each with its net amount and VAT on the debit or the credit side (by its
// type's effect on the person) and the side's gross amount; totals and
// balances per person and company, and the sums of the whole report. Amounts
// are in the program's currency; a converted one carries "~". In summary form
// only the totals print. The documents are read as the pages are laid out;
// building again gives the same pages.
class TPrnR1 : public TReport {
public:
    TPrnR1(const TReportContext& context, TEnhDatabase* db, const TR1Criteria& criteria);

    void BeforeBuild() override;
    std::unique_ptr<TReportSource> ExportRows() const override;

    // The document text: form code, series and number (when not 0).
    static QString DocumentText(const TRowRef& row);

private:
    void BuildHeader();
    void BuildDetail();
    void BuildFooters();
    // Sums and balances of one level, in the footers' layout.
    void AddSumLines(TReportBand& band, double top, const TSides* sums, bool balances);
    QString Money(double value, bool converted = false) const;
    QString Shown(double value) const; // balances: "0" shown

    TEnhDatabase* m_db;
    TR1Criteria m_criteria;
    TLevelSums m_sums;
    TSides m_row;
    double m_factor = 1;
    bool m_firstPerson = true;
};

} // namespace varelo
