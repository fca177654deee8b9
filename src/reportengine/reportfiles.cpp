#include "reportfiles.h"

#include "core/systemerrors.h"
#include "data/vareloerror.h"

#include <QDir>

namespace varelo {

void FileError(const QString& path, const QString& reason) {
    throw VareloError(
        QStringLiteral("Σφάλμα στο αρχείο %1:\n%2").arg(QDir::toNativeSeparators(path), GreekErrorText(reason)));
}

} // namespace varelo
