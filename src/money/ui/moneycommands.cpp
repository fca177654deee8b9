#include "moneycommands.h"

#include "frmtransactions.h"

#include "ui/commands.h"

namespace varelo {

void RegisterMoneyCommands()
{
    RegisterCommand(QStringLiteral("N12"), [] { OpenDocuments(); }); // "Καταχώρηση Παραστατικών"
}

} // namespace varelo
