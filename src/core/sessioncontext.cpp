#include "sessioncontext.h"

#include "globaldata.h"

namespace varelo {

TSessionContext CurrentContext()
{
    const TGlobalData& g = Global();
    TSessionContext c;
    c.companyCode = g.CompanyCode;
    c.companyName = g.CompanyName;
    c.userId = g.UserId;
    c.supervisor = g.Supervisor;
    c.euroMode = g.EuroMode;
    c.amountDecimals = g.AmountDecimals;
    c.reportLineColour = g.ReportLineColour;
    return c;
}

} // namespace varelo
