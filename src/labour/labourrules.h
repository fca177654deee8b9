#pragma once

namespace varelo {

// Registers what the labour subsystem (daily work of employees, machines and
// piece-work crews, their payroll, the insurance declaration) adds to the
// layers below it: a person or project that its rows name is in use, and
// whether daily work is dated on or after a date.
void RegisterLabourRules();

} // namespace varelo
