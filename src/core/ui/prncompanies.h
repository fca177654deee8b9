#pragma once

#include "core/companies.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση Εταιριών": one framed line per company, in code order.
//     TPrnCompanies printout(ReportContextOf(session));
//     printout.SetData(TPrnCompanies::Rows(TCompanies(db, session).List()));
//     ShowPreview(printout, this);
class TPrnCompanies : public TReport {
public:
    explicit TPrnCompanies(const TReportContext& context);

    // The printout's rows: code, description and creation date, in the
    // order given; the column titles are the headings of the exports.
    static TReportTable Rows(const QList<TCompanyRow>& companies);
};

} // namespace varelo
