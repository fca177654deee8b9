#include "corecommands.h"

#include "frmusers.h"

#include "ui/commands.h"

namespace varelo {

void RegisterCoreCommands()
{
    RegisterCommand(QStringLiteral("N46"), OpenUsersWindow); // "Χρήστες"
}

} // namespace varelo
