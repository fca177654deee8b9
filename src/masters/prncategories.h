#pragma once

#include "categories.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση κατηγοριών": one framed line per category, in code order, with
// its roles as one text.
//     TPrnCategories printout;
//     printout.SetData(TPrnCategories::Rows(TCategories(db).List()));
//     ShowPreview(printout, this);
class TPrnCategories : public TReport {
public:
    explicit TPrnCategories(const TReportContext& context);

    // Code, description, date of entry and roles (TCategoryRow::RolesText).
    static TReportTable Rows(const QList<TCategoryRow>& categories);
};

} // namespace varelo
