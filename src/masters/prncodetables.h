#pragma once

#include "codetables.h"
#include "reportengine/report.h"

namespace varelo {

// "Τρόποι Συναλλαγής": one framed line per payment way, in code order.
//     TPrnPayWays printout;
//     printout.SetData(TPrnPayWays::Rows(TPayWays(db).List()));
//     ShowPreview(printout, this);
class TPrnPayWays : public TReport {
public:
    explicit TPrnPayWays(const TReportContext& context);

    // Code, description, date of entry and days of credit.
    static TReportTable Rows(const QList<TPayWayRow>& payWays);
};

// "Κατάσταση Εντύπων": one framed line per form code, in code order.
//     TPrnFormCodes printout;
//     printout.SetData(TPrnFormCodes::Rows(TFormCodes(db).List()));
class TPrnFormCodes : public TReport {
public:
    explicit TPrnFormCodes(const TReportContext& context);

    // Code, description and date of entry.
    static TReportTable Rows(const QList<TFormCodeRow>& forms);
};

} // namespace varelo
