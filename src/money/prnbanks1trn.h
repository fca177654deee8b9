#pragma once

#include "reportengine/report.h"
#include "reportengine/reportsums.h"

#include <QDate>

namespace varelo {

class TEnhDatabase;

// What the account statement prints: a bank (empty: every bank) and one of
// its accounts (empty: all), the period (each bound counts when ticked),
// totals only, and a new page per account.
struct TBankStatementCriteria {
    QString bank;
    QString account;
    bool fromOn = true;
    bool toOn = true;
    QDate from;
    QDate to;
    bool totalsOnly = false;
    bool pagePerAccount = false;

    // From 1 January of this year to today, both ticked.
    static TBankStatementCriteria ThisYear();
    // "Τραπεζικοί λογαριασμοί από 01/01/2026 έως 14/12/2026"
    QString Title() const;
};

// "Τραπεζικοί λογαριασμοί": the movements of each account in date order,
// with the balance carried from before the period ("Προηγούμενο Υπόλοιπο"),
// the period's outflows and inflows and the new balance ("Νέο Υπόλοιπο").
// A movement whose type has Banks 1 is an inflow ("Πίστωση (+)"), any other
// an outflow ("Χρέωση (-)"). Movements of every company are read, up to the
// to-date, one by one as the pages are laid out.
class TPrnBanks1Trn : public TReport {
public:
    TPrnBanks1Trn(const TReportContext& context, const TBankStatementCriteria& criteria);

    // The movements of the criteria, ordered by bank, account and date.
    static std::unique_ptr<TReportSource> MovementRows(TEnhDatabase* db, const TBankStatementCriteria& criteria);

    void BeforeBuild() override;
    std::unique_ptr<TReportSource> ExportRows() const override;

private:
    bool BeforePeriod(const TRowRef& row) const;
    QString Money(double value) const;
    TBankStatementCriteria m_criteria;
    // Per account: carried outflows, carried inflows, period outflows, period inflows.
    double m_carriedOut = 0, m_carriedIn = 0, m_out = 0, m_in = 0;
    bool m_carriedShown = false;
    QString m_company;
};

} // namespace varelo
