/*
 * Registers the money windows' open functions under their menu command codes. OpenDocuments and
 * OpenPayments have overloads, so lambdas pick their no-argument forms, while the other open
 * functions are passed directly.
 */
#include "moneycommands.h"

#include "frmbanks1trans.h"
#include "frmcashiertrans.h"
#include "frmcheques.h"
#include "frmprnbanks1trn.h"
#include "frmtakingspayments.h"
#include "frmtransactions.h"

#include "ui/commands.h"

namespace varelo {

void RegisterMoneyCommands()
{
    RegisterCommand(QStringLiteral("N12"), [] { OpenDocuments(); }); // "Καταχώρηση Παραστατικών"
    RegisterCommand(QStringLiteral("N13"), [] { OpenPayments(); });    // "Πληρωμές-Εισπράξεις"
    RegisterCommand(QStringLiteral("N15"), OpenCashWindow);
    RegisterCommand(QStringLiteral("N8"), OpenCheques);               // "Επιταγές-Αξιόγραφα-Καταθέσεις"          // "Tαμείο"
    RegisterCommand(QStringLiteral("A1"), OpenBankMovesWindow);      // "Κινήσεις Τραπεζικών Λογαριασμών"
    RegisterCommand(QStringLiteral("N78"), OpenBankStatement);       // "Τραπεζικών Λογαριασμών"
}

} // namespace varelo
