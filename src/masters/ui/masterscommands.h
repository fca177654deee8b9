#pragma once

namespace varelo {

// Enables the main menu items whose windows the master data provide.
void RegisterMastersCommands();

} // namespace varelo
