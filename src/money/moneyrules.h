#pragma once

namespace varelo {

// Registers what the money subsystem (documents, cash, securities, bank
// movements) adds to the layers below it: a person, project, cost center or
// partner that its rows name is in use, and a company's movements are
// deleted with their attached files.
void RegisterMoneyRules();

} // namespace varelo
