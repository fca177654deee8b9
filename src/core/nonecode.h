#pragma once

#include <QString>

namespace varelo {

// The code that stands for "none" wherever a row names a project, cost
// center, partner or person it may lack: the reserved tree row, the partner
// a settling row carries when it has none, the default project of a company.
// No real project, cost center, partner or person may take it.
inline const QString NoneCode = QStringLiteral("******");

} // namespace varelo
