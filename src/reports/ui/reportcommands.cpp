#include "reportcommands.h"

#include "frmr1.h"

#include "ui/commands.h"

namespace varelo {

void RegisterReportCommands()
{
    RegisterCommand(QStringLiteral("N48"), OpenPersonMovementsReport); // "Κινήσεις Παραστατικών" → "Ανά Πρόσωπο"
}

} // namespace varelo
