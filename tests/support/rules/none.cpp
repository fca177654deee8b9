#include "support/testdatabase.h"

namespace varelo {

// The data and core layers, the report engine, house-keeping and the shared
// controls register nothing: their tests see no subsystem's rules.
void RegisterTestRules() {}

} // namespace varelo
