#include "masters/mastersrules.h"
#include "money/moneyrules.h"
#include "support/testdatabase.h"

namespace varelo {

// Money and what stands on it (statements, the demo office), in start-up's
// order: a company's movements go before its partners.
void RegisterTestRules()
{
    RegisterMoneyRules();
    RegisterMastersRules();
}

} // namespace varelo
