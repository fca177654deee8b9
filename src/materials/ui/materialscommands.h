#pragma once

namespace varelo {

// Enables the main menu items whose windows the materials provide.
void RegisterMaterialsCommands();

} // namespace varelo
