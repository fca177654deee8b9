#include "labourcommands.h"

#include "frmemployeetrans.h"
#include "frmmachines.h"
#include "frmmachinetrans.h"
#include "frmpiecework.h"
#include "frmpieceworktrans.h"

#include "ui/commands.h"

namespace varelo {

void RegisterLabourCommands()
{
    RegisterCommand(QStringLiteral("miMachines"), OpenMachinesWindow);  // "Μηχανήματα"
    RegisterCommand(QStringLiteral("N18"), [] { OpenPieceWorkWindow(); }); // "Συνεργεία - Φατούρα"
    RegisterCommand(QStringLiteral("N59"), OpenEmployeeTransWindow);    // "Ημερήσιες κινήσεις Υπαλλήλων"
    RegisterCommand(QStringLiteral("N61"), OpenMachineTransWindow);     // "Ημερήσιες κινήσεις Μηχανημάτων"
    RegisterCommand(QStringLiteral("N19"), OpenPieceWorkTransWindow);   // "Αναλυτικές κινήσεις Συνεργείων - Φατούρας"
}

} // namespace varelo
