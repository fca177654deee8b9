#include "moneycommands.h"

#include "frmcashiertrans.h"
#include "frmtransactions.h"

#include "ui/commands.h"

namespace varelo {

void RegisterMoneyCommands()
{
    RegisterCommand(QStringLiteral("N12"), [] { OpenDocuments(); }); // "Καταχώρηση Παραστατικών"
    RegisterCommand(QStringLiteral("N15"), OpenCashWindow);          // "Tαμείο"
}

} // namespace varelo
