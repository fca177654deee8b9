#include "masters/mastersrules.h"
#include "support/testdatabase.h"

namespace varelo {

// Master data and the materials above it: only master data registers rules.
void RegisterTestRules() { RegisterMastersRules(); }

} // namespace varelo
