#pragma once

#include "partners.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση Συνεταίρων": one framed line per partner, in code order, with
// tax number, name, date of entry, code and tax office.
//     TPrnPartners printout;
//     printout.SetData(TPrnPartners::Rows(TPartners(db).List()));
//     ShowPreview(printout, this);
class TPrnPartners : public TReport {
public:
    explicit TPrnPartners(const TReportContext& context);

    static TReportTable Rows(const QList<TPartnerRow>& partners);
};

} // namespace varelo
