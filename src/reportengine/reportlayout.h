#pragma once

#include "reportpage.h"

#include <functional>

namespace varelo {

class TReport;

// Receives each page as soon as it is complete (and may take it over);
// returns false to stop the build.
using TPageSink = std::function<bool(TReportPage& page)>;

// Builds the printout: resets its run state (TReport::BeforeBuild), walks its
// rows once and lays its bands out on pages. The pages depend only on the
// definition and the rows, so building again gives the same pages.
TReportDocument LayoutReport(TReport& report);

// The same, handing the pages one by one to the sink instead of keeping them.
// Returns false when the sink stopped the build.
bool LayoutReport(TReport& report, const TPageSink& sink);

} // namespace varelo
