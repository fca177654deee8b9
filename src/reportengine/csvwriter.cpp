#include "csvwriter.h"

#include "reportfiles.h"

#include "core/systemerrors.h"
#include "data/vareloerror.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cerrno>

namespace varelo {

namespace {

// Code page 1253 as a table from the character to its byte (0: none), built
// once from Qt's own decoder; a line is encoded with one look-up per
// character instead of a converter per line.
const std::array<quint8, 0x10000>& Cp1253Bytes() {
    static const std::array<quint8, 0x10000> table = [] {
        std::array<quint8, 0x10000> t{};
        for (int b = 1; b < 256; ++b) {
            const char byte = char(b);
            QStringDecoder decoder("windows-1253", QStringDecoder::Flag::Stateless);
            const QString ch = decoder.decode(QByteArrayView(&byte, 1));
            if (decoder.hasError() || ch.size() != 1 || ch[0] == QChar::ReplacementCharacter) continue;
            t[ch[0].unicode()] = quint8(b);
        }
        return t;
    }();
    return table;
}

// Appends the text in 1253, one byte per character written in place; false
// (with nothing appended) when it has a character 1253 lacks.
bool AppendCp1253(QStringView text, QByteArray& out) {
    const auto& table = Cp1253Bytes();
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    for (QChar c : text) {
        const ushort u = c.unicode();
        const quint8 b = u == 0 ? 0 : table[u];
        if (b == 0 && u != 0) {
            out.truncate(start);
            return false;
        }
        *to++ = char(b);
    }
    return true;
}

bool NeedsQuotes(QStringView field) {
    for (QChar c : field) {
        const ushort u = c.unicode();
        if (u == ';' || u == '"' || u == '\n' || u == '\r') return true;
    }
    return false;
}

// Written to the file in pieces of about this size.
constexpr qsizetype FlushSize = 1 << 16;

} // namespace

TCsvWriter::TCsvWriter() = default;

TCsvWriter::~TCsvWriter() {
    // A file not closed is not kept: a run that failed leaves no part of it.
    if (m_file) m_file->cancelWriting();
}

void TCsvWriter::Open(const QString& path) {
    if (m_file) m_file->cancelWriting();
    m_file.reset();
    m_buffer.clear();
    m_path = path;
    m_lines = 0;
    // Written under a temporary name beside the file, which takes the name
    // only when Close() finds it whole.
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) FileError(path, file->errorString());
    m_file = std::move(file);
}

bool TCsvWriter::IsOpen() const {
    return m_file != nullptr;
}

void TCsvWriter::WriteLine(const QStringList& fields) {
    if (!m_file) return;
    AppendLine(m_buffer, fields, m_lines + 1, m_columnNames, m_path);
    ++m_lines;
    if (m_buffer.size() >= FlushSize) WriteBuffer();
}

void TCsvWriter::Failed() {
    // The system's reason of the write that failed, before anything else
    // changes it.
    const int code = errno;
    const QString reason = code != 0 ? SystemErrorReason(code) : m_file->errorString();
    m_file->cancelWriting();
    m_file.reset();
    m_buffer.clear();
    FileError(m_path, reason);
}

void TCsvWriter::WriteBuffer() {
    if (m_buffer.isEmpty()) return;
    errno = 0;
    if (m_file->write(m_buffer) != m_buffer.size()) Failed();
    m_buffer.clear(); // the capacity stays for the next lines
}

void TCsvWriter::Close() {
    if (!m_file) return;
    WriteBuffer();
    errno = 0;
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError) Failed();
    if (!m_file->commit()) {
        const int code = errno;
        const QString reason = code != 0 ? SystemErrorReason(code) : m_file->errorString();
        m_file.reset();
        FileError(m_path, reason);
    }
    m_file.reset();
}

QString TCsvWriter::QuoteField(const QString& field) {
    if (!NeedsQuotes(field)) return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray TCsvWriter::EncodeLine(const QStringList& fields, int line, const QStringList& columnNames,
                                  const QString& path) {
    QByteArray out;
    AppendLine(out, fields, line, columnNames, path);
    return out;
}

void TCsvWriter::AppendLine(QByteArray& out, const QStringList& fields, int line, const QStringList& columnNames,
                            const QString& path) {
    const qsizetype lineStart = out.size();
    for (int c = 0; c < fields.size(); ++c) {
        if (c > 0) out.append(';');
        // Most fields need no quotes and go in as they are.
        if (!NeedsQuotes(fields[c]) && AppendCp1253(fields[c], out)) continue;
        const QString field = QuoteField(fields[c]);
        const qsizetype start = out.size();
        if (!AppendCp1253(field, out)) {
            // Find the character to name it.
            QString bad;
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
            if (bad.isEmpty()) {
                // Qt's converter takes what the table lacks: write it its way.
                QStringEncoder encoder("windows-1253", QStringConverter::Flag::Stateless);
                out.truncate(start);
                out.append(encoder.encode(field));
                continue;
            }
            const QString column = c < columnNames.size() && !columnNames[c].isEmpty()
                                       ? QStringLiteral("«%1»").arg(columnNames[c])
                                       : QString::number(c + 1);
            const uint code = bad.isEmpty() ? 0u : bad.toUcs4().value(0);
            out.truncate(lineStart);
            throw VareloError(
                QStringLiteral("Ο χαρακτήρας «%1» (U+%2) της γραμμής %3, στήλη %4, δεν υπάρχει "
                               "στην κωδικοσελίδα 1253 (αρχείο %5).")
                    .arg(bad, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')))
                    .arg(line)
                    .arg(column, QDir::toNativeSeparators(path)));
        }
    }
    out.append("\r\n");
}

} // namespace varelo
