/*
 * Binds main-menu command identifiers to the functions that open the master-data windows. Six
 * identifiers share one scenario launcher and differ only in the kind it carries. The rest are
 * given each window's open function directly. Here the functions are only passed to
 * RegisterCommand, never called.
 */
#include "masterscommands.h"

#include "frmbanks.h"
#include "frmcategories.h"
#include "frmentypa.h"
#include "frmexpencestype.h"
#include "frmgrbanks.h"
#include "frmpartners.h"
#include "frmpayway.h"
#include "frmpersons.h"
#include "frmprojects.h"
#include "frmscenario.h"
#include "frmtransactiontypes.h"
#include "frmvat.h"

#include "core/dmmain.h"
#include "ui/commands.h"

namespace varelo {

void RegisterMastersCommands()
{
    // The scenario windows of the six kinds ("Σενάρια").
    auto scenario = [](TScenarioKind kind) {
        // The returned closure captures the kind by value, so each command keeps its own kind
        // after the factory returns.
        return [kind] {
            // The main module is checked when the command runs, not when it is registered, so
            // running it without one does nothing.
            if (DmMain())
                RunScenario(DmMain()->dbMain(), kind);
        };
    };
    RegisterCommand(QStringLiteral("N53"), scenario(TScenarioKind::Persons));
    RegisterCommand(QStringLiteral("N52"), scenario(TScenarioKind::Projects));
    RegisterCommand(QStringLiteral("N51"), scenario(TScenarioKind::CostCenters));
    RegisterCommand(QStringLiteral("N58"), scenario(TScenarioKind::TransactionTypes));
    RegisterCommand(QStringLiteral("N74"), scenario(TScenarioKind::Materials));
    RegisterCommand(QStringLiteral("N85"), scenario(TScenarioKind::ExpenseTypes));
    // These open functions do their own checks when run; OpenFrmVat, for example, returns early
    // without the main data module.
    RegisterCommand(QStringLiteral("N23"), OpenCategoriesWindow);    // "Κατηγορίες"
    RegisterCommand(QStringLiteral("N24"), OpenFrmPersons);          // "Πρόσωπα - Εργαζόμενοι"
    RegisterCommand(QStringLiteral("N9"), OpenFrmProjects);          // "Εργα"
    RegisterCommand(QStringLiteral("N14"), OpenFrmCostCenters);      // "Κέντρα Κόστους"
    RegisterCommand(QStringLiteral("N20"), OpenFrmTransactionTypes); // "Είδη Κινήσεων"
    RegisterCommand(QStringLiteral("N56"), OpenFrmEntypa);           // "Κωδικοί Εντύπων"
    RegisterCommand(QStringLiteral("N31"), OpenFrmPayWay);           // "Τρόποι Συναλλαγής"
    RegisterCommand(QStringLiteral("N26"), OpenFrmVat);              // "Κωδικοί Φ.Π.Α."
    RegisterCommand(QStringLiteral("N33"), OpenFrmPartners);         // "ΣυνΕταίροι"
    RegisterCommand(QStringLiteral("N32"), OpenFrmBanks);            // "Τράπεζες εφαρμογής χρήστη"
    RegisterCommand(QStringLiteral("N88"), OpenFrmGRBanks);          // "Ενωση Ελληνικών Τραπεζών"
    RegisterCommand(QStringLiteral("N62"), OpenFrmExpencesType);     // "Τύποι Δαπανών"
}

} // namespace varelo
