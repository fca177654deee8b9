#pragma once

#include <QString>

namespace varelo {

// Every failure of a file that a printout writes raises this: a VareloError
// naming the file and giving the system's reason.
[[noreturn]] void FileError(const QString& path, const QString& reason);

} // namespace varelo
