#include "reportfiles.h"

#include "core/systemerrors.h"
#include "data/vareloerror.h"

#include <QDir>

#include <cerrno>

namespace varelo {

void FileError(const QString& path, const QString& reason) {
    // Qt's files say no more than "Unknown error" when a buffered write
    // failed; the system's reason of that write is then the one to give.
    const int code = errno;
    const bool unknown = reason.trimmed().isEmpty() || reason == QLatin1String("Unknown error");
    throw VareloError(QStringLiteral("Σφάλμα στο αρχείο %1:\n%2")
                          .arg(QDir::toNativeSeparators(path),
                               unknown && code != 0 ? SystemErrorReason(code) : GreekErrorText(reason)));
}

} // namespace varelo
