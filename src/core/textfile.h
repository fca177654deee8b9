#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varelo {

// Text files read by the imports. A file is decoded whole before anything is
// written, so that a file the program cannot read with certainty is refused
// instead of stored garbled.

// The bytes of a file as text, lines joined by "\n":
// - a byte-order mark decides: UTF-8, UTF-16 or UTF-32 (little or big end);
// - without one, UTF-8 when the bytes are valid UTF-8; Greek code page 1253
//   when they hold no UTF-8 multi-byte sequence at all;
// - otherwise (UTF-8 with a bad byte) the file is refused naming the line of
//   the first bad byte, as is a byte code page 1253 does not define, a file
//   whose content does not match its mark, and a UTF-16 or UTF-32 file
//   without a mark.
QString DecodeTextFile(const QByteArray& bytes);
// What an import reads at most: more than any file the imports take (the
// bank directory, the tax offices, a scenario) ever holds.
constexpr qint64 MaxImportBytes = 64 * 1024 * 1024;
// The bytes of a file for an import: only a regular file (not a device or a
// pipe), of at most MaxImportBytes; refused with its name and the reason
// otherwise, before anything is read.
QByteArray ReadImportBytes(const QString& path);
// The file decoded as above, its lines checked by CheckControlCharacters. A
// file that does not open is refused with its name and the system's reason;
// a file refused for its content, with "Αρχείο <name>" and a line break
// before the reason.
QString ReadTextFile(const QString& path, bool allowTab = false);

// The lines of a text; a line ends in CR, LF or CRLF. A line end after the
// last line adds no empty line.
QStringList SplitTextLines(const QString& text);
// Refuses a control character (NUL and the like, also DEL; a tab only when
// the format does not allow it) naming its line and position: a value that
// one database engine keeps and the other refuses never reaches either.
void CheckControlCharacters(const QStringList& lines, bool allowTab = false);

// A field's value as a message quotes it: at most its first 40 characters,
// with "…" when there were more.
QString FieldForMessage(const QString& value);

} // namespace varelo
