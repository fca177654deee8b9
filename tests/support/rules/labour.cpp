#include "labour/labourrules.h"
#include "masters/mastersrules.h"
#include "support/testdatabase.h"

namespace varelo {

// Labour over master data, in start-up's order.
void RegisterTestRules()
{
    RegisterLabourRules();
    RegisterMastersRules();
}

} // namespace varelo
