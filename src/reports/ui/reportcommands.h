#pragma once

namespace varelo {

// Registers the report windows' menu items.
void RegisterReportCommands();

} // namespace varelo
