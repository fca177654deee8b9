#include "masterscommands.h"

#include "frmcategories.h"
#include "frmpersons.h"

#include "ui/commands.h"

namespace varelo {

void RegisterMastersCommands()
{
    RegisterCommand(QStringLiteral("N23"), OpenCategoriesWindow); // "Κατηγορίες"
    RegisterCommand(QStringLiteral("N24"), OpenFrmPersons);       // "Πρόσωπα - Εργαζόμενοι"
}

} // namespace varelo
