#pragma once

namespace varelo {

// Registers what the money subsystem (documents, cash, securities, bank
// movements) adds to the layers below it: a person, project, cost center or
// partner that its rows name is in use (a person also while cash rows name
// it), so are the VAT codes, form codes, expense types, transaction types
// and bank accounts its rows carry, and a company's movements are deleted
// with their attached files.
void RegisterMoneyRules();

} // namespace varelo
