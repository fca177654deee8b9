/*
 * Binds the materials' main menu command codes to the functions that open their windows.
 */
#include "materialscommands.h"

#include "frmmaterials.h"
#include "frmminimumconstructioncost.h"

#include "ui/commands.h"

namespace varelo {

void RegisterMaterialsCommands()
{
    RegisterCommand(QStringLiteral("N65"), OpenMaterialsWindow);     // "Υλικά"
    RegisterCommand(QStringLiteral("N29"), OpenMinConstrCostWindow); // "Ελάχιστο Κόστος Κατασκευής"
}

} // namespace varelo
