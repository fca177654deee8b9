#include "corecommands.h"

#include "frmcompanies.h"
#include "frmparams.h"
#include "frmselectcompany.h"
#include "frmusers.h"

#include "ui/commands.h"

namespace varelo {

void RegisterCoreCommands()
{
    RegisterCommand(QStringLiteral("N22"), OpenCompaniesWindow);  // "Εταιρείες"
    RegisterCommand(QStringLiteral("N46"), OpenUsersWindow);      // "Χρήστες"
    RegisterCommand(QStringLiteral("N38"), OpenParametersWindow); // "Παράμετροι"
    RegisterCommand(QStringLiteral("N25"), SelectCompany);        // "Αλλαγή Εταιρείας", also the tool bar
}

} // namespace varelo
