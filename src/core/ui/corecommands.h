#pragma once

namespace varelo {

// Enables the main menu items whose windows this subsystem provides.
void RegisterCoreCommands();

} // namespace varelo
