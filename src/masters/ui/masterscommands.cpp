#include "masterscommands.h"

#include "frmcategories.h"

#include "ui/commands.h"

namespace varelo {

void RegisterMastersCommands()
{
    RegisterCommand(QStringLiteral("N23"), OpenCategoriesWindow); // "Κατηγορίες"
}

} // namespace varelo
