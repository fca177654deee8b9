#pragma once

#include <QStringList>

namespace varelo {

// The bank names offered by the description box of a bank and by the bank
// box of the directory window: an empty entry first, then the names of the
// banks of Greece. The list is fixed; a box that shows it also takes typed
// names.
QStringList BankNames();

} // namespace varelo
