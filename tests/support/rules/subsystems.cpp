#include "labour/labourrules.h"
#include "masters/mastersrules.h"
#include "money/moneyrules.h"
#include "support/testdatabase.h"

namespace varelo {

// Every subsystem with rules, without the application, in start-up's order:
// a company's movements go before its partners.
void RegisterTestRules()
{
    RegisterMoneyRules();
    RegisterLabourRules();
    RegisterMastersRules();
}

} // namespace varelo
