#include "labourcommands.h"

#include "frmemployeetrans.h"

#include "ui/commands.h"

namespace varelo {

void RegisterLabourCommands()
{
    RegisterCommand(QStringLiteral("N59"), OpenEmployeeTransWindow); // "Ημερήσιες κινήσεις Υπαλλήλων"
}

} // namespace varelo
