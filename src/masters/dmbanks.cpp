/*
 * Builds the banks module: the banks table with its TBanks rules, the branch directory, and an
 * accounts table following the current bank.
 */
#include "dmbanks.h"

#include "data/enhtable.h"

namespace varelo {

TDmBanks::TDmBanks(TEnhDatabase* db)
    : TDmCodeTableOf<TBanks>(db, QStringLiteral("BANKS")), m_directoryRules(db),
      m_directory(NewTable(QStringLiteral("BanksGR"))), m_accounts(NewTable(QStringLiteral("BANKS1")))
{
    Rules().InstallOnAccounts(m_accounts, Table());
    m_accounts->SetMasterSource(Table(), QStringLiteral("CD"));
}

} // namespace varelo
