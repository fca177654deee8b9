#include "textfile.h"

#include "core/systemerrors.h"
#include "data/vareloerror.h"

#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <QFile>
#include <QStringDecoder>

namespace varelo {

namespace {

constexpr qsizetype MessageFieldLength = 40;

struct TUtf8Scan {
    qsizetype firstBad = -1; // offset of the first byte that is not valid UTF-8
    bool multiByte = false;  // at least one valid sequence of two or more bytes
};

// Walks the whole text, so that a bad byte early does not hide whether the
// file is UTF-8 at all. Overlong forms, surrogates and code points past
// U+10FFFF are bad bytes.
TUtf8Scan ScanUtf8(const QByteArray& bytes)
{
    TUtf8Scan scan;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        }
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            const uchar d = uchar(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (d & 0x3F);
        }
        if (ok && ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) ||
                   cp > 0x10FFFF))
            ok = false;
        if (ok) {
            scan.multiByte = true;
            i += length;
        } else {
            if (scan.firstBad < 0)
                scan.firstBad = i;
            ++i;
        }
    }
    return scan;
}

// The 1-based line of a byte of an 8-bit text (lines end in CR, LF or CRLF).
int LineOfByte(const QByteArray& bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

QString Hex(uint value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Bytes that code page 1253 leaves without a character.
bool UndefinedIn1253(uchar c)
{
    switch (c) {
    case 0x81: case 0x88: case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F: case 0x90:
    case 0x98: case 0x9A: case 0x9C: case 0x9D: case 0x9E: case 0x9F: case 0xAA: case 0xD2: case 0xFF:
        return true;
    default:
        return false;
    }
}

// Lines joined by "\n". In a file whose lines end in LF (or CR LF), a CR
// that ends no line stands inside a line, where no field may have a line
// end: the file is refused naming the line (a file of CR line ends only is
// read as such).
QString Normalised(const QString& text)
{
    if (text.contains(QLatin1Char('\n'))) {
        int line = 1;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\n'))
                ++line;
            else if (c == QLatin1Char('\r') && (i + 1 == n || text.at(i + 1) != QLatin1Char('\n')))
                throw VareloError(QStringLiteral("Γραμμή %1: περιέχει αλλαγή γραμμής (CR) μέσα στη γραμμή· "
                                                 "ένα πεδίο δεν μπορεί να έχει αλλαγή γραμμής")
                                      .arg(line));
        }
    }
    return SplitTextLines(text).join(QLatin1Char('\n'));
}

QString DecodeMarked(const QByteArray& body, QStringConverter::Encoding encoding, const QString& name, int unit)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    const QString text = decoder(body);
    if (decoder.hasError() || body.size() % unit != 0)
        throw VareloError(
            QStringLiteral("Το αρχείο έχει σήμα %1 αλλά το περιεχόμενό του δεν είναι έγκυρο κείμενο %1").arg(name));
    return Normalised(text);
}

// Text in UTF-16 or UTF-32 without a mark: its NULs (the other half of every
// Latin character) stand all at even or all at odd places, or make up a
// quarter of the bytes and more. A stray NUL in an 8-bit file is left to the
// check of control characters.
bool LooksWideWithoutMark(const QByteArray& bytes)
{
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? even : odd);
    const qsizetype nuls = even + odd;
    return nuls >= 2 && (even == 0 || odd == 0 || nuls * 4 >= bytes.size());
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArray body = bytes.mid(3);
        const TUtf8Scan scan = ScanUtf8(body);
        if (scan.firstBad >= 0)
            throw VareloError(QStringLiteral("Γραμμή %1: το αρχείο είναι σε UTF-8 αλλά έχει μη έγκυρο byte (%2)")
                                  .arg(LineOfByte(body, scan.firstBad))
                                  .arg(Hex(uchar(body[scan.firstBad]))));
        return Normalised(QString::fromUtf8(body));
    }
    // The UTF-32 marks first: the little-end one begins as the UTF-16 one.
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
        return DecodeMarked(bytes.mid(4), QStringConverter::Utf32LE, QStringLiteral("UTF-32"), 4);
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return DecodeMarked(bytes.mid(4), QStringConverter::Utf32BE, QStringLiteral("UTF-32"), 4);
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeMarked(bytes.mid(2), QStringConverter::Utf16LE, QStringLiteral("UTF-16"), 2);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeMarked(bytes.mid(2), QStringConverter::Utf16BE, QStringLiteral("UTF-16"), 2);
    if (LooksWideWithoutMark(bytes))
        throw VareloError(QStringLiteral("Το αρχείο φαίνεται γραμμένο σε UTF-16 ή UTF-32 χωρίς σήμα σειράς byte (BOM) "
                                         "και δεν διαβάζεται. Αποθηκεύστε το σε UTF-8"));

    const TUtf8Scan scan = ScanUtf8(bytes);
    if (scan.firstBad < 0)
        return Normalised(QString::fromUtf8(bytes));
    if (scan.multiByte)
        throw VareloError(QStringLiteral("Γραμμή %1: το αρχείο είναι σε UTF-8 αλλά έχει μη έγκυρο byte (%2)")
                              .arg(LineOfByte(bytes, scan.firstBad))
                              .arg(Hex(uchar(bytes[scan.firstBad]))));
    // No UTF-8 sequence anywhere: the Greek code page.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (UndefinedIn1253(uchar(bytes[i])))
            throw VareloError(QStringLiteral("Γραμμή %1: το byte %2 δεν είναι χαρακτήρας της κωδικοσελίδας 1253")
                                  .arg(LineOfByte(bytes, i))
                                  .arg(Hex(uchar(bytes[i]))));
    }
    QStringDecoder greek("windows-1253");
    if (!greek.isValid())
        throw VareloError(QStringLiteral("Δεν υπάρχει η κωδικοσελίδα 1253 σε αυτό το σύστημα"));
    return Normalised(greek(bytes));
}

QByteArray ReadImportBytes(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Only a regular file, looked at before it is opened: a device gives
    // bytes without end, and opening a pipe waits for a writer for ever.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw VareloError(QStringLiteral("Δεν ανοίγει το αρχείο %1: %2").arg(shown, SystemErrorReason(errno)));
    if (!S_ISREG(st.st_mode))
        throw VareloError(QStringLiteral("Το %1 δεν είναι αρχείο κειμένου: εισάγεται μόνο κανονικό αρχείο").arg(shown));
    if (st.st_size > MaxImportBytes)
        throw VareloError(QStringLiteral("Το αρχείο %1 είναι πολύ μεγάλο για εισαγωγή (%2 MB· έως %3 MB)")
                              .arg(shown)
                              .arg(st.st_size / (1024 * 1024))
                              .arg(MaxImportBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VareloError(QStringLiteral("Δεν ανοίγει το αρχείο %1: %2").arg(shown, GreekErrorText(file.errorString())));
    // A file that grew since is read no further than the limit.
    const QByteArray bytes = file.read(MaxImportBytes + 1);
    if (bytes.size() > MaxImportBytes)
        throw VareloError(QStringLiteral("Το αρχείο %1 είναι πολύ μεγάλο για εισαγωγή (έως %2 MB)")
                              .arg(shown)
                              .arg(MaxImportBytes / (1024 * 1024)));
    return bytes;
}

QString ReadTextFile(const QString& path, bool allowTab)
{
    const QByteArray bytes = ReadImportBytes(path);
    try {
        const QString text = DecodeTextFile(bytes);
        CheckControlCharacters(SplitTextLines(text), allowTab);
        return text;
    } catch (const VareloError& e) {
        throw VareloError(QStringLiteral("Αρχείο %1\n%2").arg(QDir::toNativeSeparators(path), e.message()));
    }
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

void CheckControlCharacters(const QStringList& lines, bool allowTab)
{
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QString& line = lines.at(l);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line.at(i).unicode();
            const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
            if (!control || (allowTab && c == u'\t'))
                continue;
            throw VareloError(QStringLiteral("Γραμμή %1: χαρακτήρας ελέγχου (%2) στη θέση %3 της γραμμής")
                                  .arg(l + 1)
                                  .arg(Hex(c))
                                  .arg(i + 1));
        }
    }
}

QString FieldForMessage(const QString& value)
{
    if (value.size() <= MessageFieldLength)
        return value;
    return value.left(MessageFieldLength) + QStringLiteral("…");
}

} // namespace varelo
