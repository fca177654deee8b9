#pragma once

namespace varelo {

// Registers the open functions of the money windows with the main menu.
void RegisterMoneyCommands();

} // namespace varelo
