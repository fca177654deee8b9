#pragma once

namespace varelo {

// The main menu entries of daily work and payroll.
void RegisterLabourCommands();

} // namespace varelo
