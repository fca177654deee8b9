#pragma once

#include "core/dmcodetable.h"
#include "masters/bankdirectory.h"
#include "masters/banks.h"

namespace varelo {

// The user's banks (Table(), BANKS) with the rules of TBanks, the accounts of
// the current bank (BANKS1, its detail) and the directory of the Greek bank
// branches (BanksGR) the branch code is picked from. All closed until opened.
class TDmBanks : public TDmCodeTableOf<TBanks> {
    Q_OBJECT
public:
    explicit TDmBanks(TEnhDatabase* db);

    TEnhTable* Banks() const { return Table(); }
    TEnhTable* Accounts() const { return m_accounts; }
    TEnhTable* Directory() const { return m_directory; }
    const TBankDirectory& DirectoryRules() const { return m_directoryRules; }

private:
    TBankDirectory m_directoryRules;
    TEnhTable* m_directory;
    TEnhTable* m_accounts;
};

} // namespace varelo
