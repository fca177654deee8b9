#pragma once

#include <QString>

namespace varelo {

// Reasons of failed file operations in Greek. The operating system and Qt
// give them in English ("No such file or directory"); the messages of the
// program show the Greek reason for the common cases and the system's own
// text only for a case not known here.

// The Greek reason for a system error number (errno); the system's text for
// a number not known here.
QString SystemErrorReason(int code);

// A system error text, as QFile::errorString() or strerror() give it, in
// Greek; a text not known comes back as it is.
QString GreekErrorText(const QString& systemText);

} // namespace varelo
