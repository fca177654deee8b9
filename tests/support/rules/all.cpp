#include "app/startup.h"
#include "support/testdatabase.h"

namespace varelo {

// The application's tests see every subsystem, registered as at start-up.
void RegisterTestRules() { RegisterSubsystemRules(); }

} // namespace varelo
