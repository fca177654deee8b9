/*
 * Writes semicolon-separated lines to a file in code page windows-1253, each ending in CRLF. Open
 * truncates the file and restarts the line count, WriteLine encodes and appends one line, and
 * Close flushes and releases the file. File failures go through FileError, and a character the
 * code page lacks throws VareloError naming the line, the column and the file.
 */
#include "csvwriter.h"

#include "reportfiles.h"

#include "data/vareloerror.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace varelo {

TCsvWriter::TCsvWriter() = default;

TCsvWriter::~TCsvWriter() {
    if (m_file) m_file->close();
}

void TCsvWriter::Open(const QString& path) {
    if (m_file) m_file->close();
    m_path = path;
    m_lines = 0;
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString reason = m_file->errorString();
        // The file is dropped before the error is reported, so IsOpen is false after a failed
        // Open.
        m_file.reset();
        FileError(path, reason);
    }
}

bool TCsvWriter::IsOpen() const {
    return m_file != nullptr;
}

void TCsvWriter::WriteLine(const QStringList& fields) {
    if (!m_file) return;
    // Lines are counted from 1 for the error text.
    const QByteArray bytes = EncodeLine(fields, m_lines + 1, m_columnNames, m_path);
    if (m_file->write(bytes) != bytes.size()) FileError(m_path, m_file->errorString());
    ++m_lines;
}

void TCsvWriter::Close() {
    if (!m_file) return;
    // The flush result and the error text are taken before close and reset destroy the file, and
    // the file is released even when the flush failed.
    const bool flushed = m_file->flush();
    const QString reason = m_file->errorString();
    m_file->close();
    m_file.reset();
    if (!flushed) FileError(m_path, reason);
}

QString TCsvWriter::QuoteField(const QString& field) {
    const bool quote = field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!quote) return field;
    QString quoted = field;
    // A field holding the separator, a quote or a line break is quoted, with inner quotes doubled:
    // a;"b becomes "a;""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray TCsvWriter::EncodeLine(const QStringList& fields, int line, const QStringList& columnNames,
                                  const QString& path) {
    QStringEncoder encoder("windows-1253", QStringConverter::Flag::Stateless);
    QByteArray out;
    for (int c = 0; c < fields.size(); ++c) {
        if (c > 0) out.append(';');
        const QString field = QuoteField(fields[c]);
        QByteArray bytes = encoder.encode(field);
        if (encoder.hasError()) {
            // Find the character to name it.
            QString bad;
            // A field that failed is probed one character at a time, with a surrogate pair taken
            // as one, to name the first character the code page can't hold.
            for (int i = 0; i < field.size(); ++i) {
                const bool pair = field[i].isHighSurrogate() && i + 1 < field.size();
                const QString ch = field.mid(i, pair ? 2 : 1);
                QStringEncoder probe("windows-1253", QStringConverter::Flag::Stateless);
                const QByteArray probed = probe.encode(ch);
                if (probe.hasError()) {
                    bad = ch;
                    break;
                }
                if (pair) ++i;
            }
            const QString column = c < columnNames.size() && !columnNames[c].isEmpty()
                                       ? QStringLiteral("«%1»").arg(columnNames[c])
                                       : QString::number(c + 1);
            // The code point prints as upper-case hex padded to four digits, so 0xE9 gives 00E9.
            const uint code = bad.isEmpty() ? 0u : bad.toUcs4().value(0);
            throw VareloError(
                QStringLiteral("Ο χαρακτήρας «%1» (U+%2) της γραμμής %3, στήλη %4, δεν υπάρχει "
                               "στην κωδικοσελίδα 1253 (αρχείο %5).")
                    .arg(bad, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')))
                    .arg(line)
                    .arg(column, QDir::toNativeSeparators(path)));
        }
        out.append(bytes);
    }
    out.append("\r\n");
    return out;
}

} // namespace varelo
