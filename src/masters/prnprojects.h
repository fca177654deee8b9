#pragma once

#include "projects.h"
#include "reportengine/report.h"

namespace varelo {

// "Κατάσταση έργων" / "Κατάσταση κέντρων κόστους": one framed line per
// project (cost center) with its code, description and date of entry, in code
// order; folders are not printed.
//     TPrnProjects printout(TTreeCodeKind::Projects);
//     printout.SetData(TPrnProjects::Rows(TProjects(db).List()));
//     ShowPreview(printout, this);
class TPrnProjects : public TReport {
public:
    TPrnProjects(const TReportContext& context, TTreeCodeKind kind);

    // The printout's title for the kind.
    static QString TitleOf(TTreeCodeKind kind);
    // Code, description and date of entry.
    static TReportTable Rows(const QList<TTreeCodeRow>& items);
};

} // namespace varelo
