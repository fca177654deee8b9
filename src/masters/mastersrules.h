#pragma once

namespace varelo {

// Registers what master data adds to the core's work: a company's partners
// go with its movements.
void RegisterMastersRules();

} // namespace varelo
