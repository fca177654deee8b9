/*
 * Reads, checks and stores the list of tax offices. The path is Import, then ReadImportBytes,
 * DecodeFile, the control-character check and ParseText, and finally Replace. SplitLine handles
 * the quoting of a single line. ParseText refuses the file at its first bad line, so Replace runs
 * only on a list that passed every check. List and Count read the stored table directly.
 */
#include "doy.h"

#include "core/systemerrors.h"
#include "core/textfile.h"

#include "data/enhdatabase.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace varelo {

namespace {

// The code and name limits are counted in QChars of the decoded text.
constexpr int CodeSize = 4;
constexpr int NameSize = 64;

[[noreturn]] void BadLine(int line, const QString& reason)
{
    // Each parse error carries the 1-based line number of the text, blank lines included.
    throw VareloError(QStringLiteral("Γραμμή %1: %2").arg(line).arg(reason));
}

// The fields of one line: ";" between fields, a field in quotes may hold ";"
// and doubled quotes. Returns false for a quote left open.
bool SplitLine(const QString& line, QStringList* fields)
{
    // Example: `"a;b"; x` gives the fields `a;b` and `x`, and `"q""r"` gives `q"r`. A quote opens
    // a field only when nothing but spaces comes before it, so in `ab"c` the quote is kept as an
    // ordinary character.
    fields->clear();
    QString field;
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(';')) {
            *fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    if (quoted)
        return false;
    *fields << (wasQuoted ? field : field.trimmed());
    return true;
}

} // namespace

QList<TTaxOffice> TTaxOffices::List() const
{
    // The rows come back in code order; the names are quoted through Ident.
    QSqlQuery q = m_db->Exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                 .arg(m_db->Ident(QStringLiteral("Code")), m_db->Ident(QStringLiteral("Name")),
                                      m_db->Ident(QStringLiteral("DOY"))));
    QList<TTaxOffice> offices;
    while (q.next())
        offices.append({q.value(0).toString(), q.value(1).toString()});
    return offices;
}

int TTaxOffices::Count() const
{
    return m_db->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(m_db->Ident(QStringLiteral("DOY")))).toInt();
}

QString TTaxOffices::DecodeFile(const QByteArray& bytes)
{
    return DecodeTextFile(bytes);
}

QList<TTaxOffice> TTaxOffices::ParseText(const QString& text)
{
    QList<TTaxOffice> offices;
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QString line = lines.at(i);
        // Removing the trailing "\r" lets files with CRLF line endings parse the same as files
        // with LF.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A blank line is skipped but still counts, so later error numbers match the line numbers
        // of the file.
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        if (!SplitLine(line, &fields))
            BadLine(number, QStringLiteral("δεν κλείνουν τα εισαγωγικά"));
        // "a;b;c" splits into three fields and is refused; a quoted ";" does not count as a
        // separator.
        if (fields.size() != 2)
            BadLine(number, QStringLiteral("αναμένονται δύο πεδία, κωδικός;όνομα (βρέθηκαν %1)").arg(fields.size()));
        const QString code = fields.at(0);
        const QString name = fields.at(1);
        if (code.isEmpty())
            BadLine(number, QStringLiteral("λείπει ο κωδικός"));
        if (code.size() > CodeSize)
            BadLine(number, QStringLiteral("ο κωδικός \"%1\" έχει πάνω από %2 χαρακτήρες").arg(FieldForMessage(code)).arg(CodeSize));
        if (name.isEmpty())
            BadLine(number, QStringLiteral("λείπει το όνομα"));
        if (name.size() > NameSize)
            BadLine(number, QStringLiteral("το όνομα έχει πάνω από %1 χαρακτήρες").arg(NameSize));
        // Duplicates are found by the case-folded code, so codes that differ only in letter case
        // collide, and the message quotes the later line's code as typed.
        const QString key = FoldCase(code);
        if (seen.contains(key))
            BadLine(number, QStringLiteral("ο κωδικός \"%1\" υπάρχει ήδη σε προηγούμενη γραμμή").arg(code));
        seen.insert(key);
        offices.append({code, name});
    }
    return offices;
}

int TTaxOffices::Import(const QString& path)
{
    // Reading the file happens outside the try, so its errors are not wrapped with the path and
    // the no-change note.
    const QByteArray bytes = ReadImportBytes(path);
    const QList<TTaxOffice> offices = [&] {
        try {
            const QString text = DecodeFile(bytes);
            CheckControlCharacters(SplitTextLines(text));
            QList<TTaxOffice> read = ParseText(text);
            // A file made only of blank lines parses to an empty list. It is refused here rather
            // than being allowed to empty the table.
            if (read.isEmpty())
                throw VareloError(QStringLiteral("Το αρχείο δεν έχει γραμμές δεδομένων"));
            return read;
        } catch (const VareloError& e) {
            // Every check error is re-thrown with the native path and a note that nothing was
            // changed. This is true because Replace has not run yet.
            throw VareloError(QStringLiteral("Αρχείο %1\n%2\nΔεν έγινε καμία αλλαγή στις Δ.Ο.Υ.")
                                  .arg(QDir::toNativeSeparators(path), e.message()));
        }
    }();
    // The table is written only after the whole file has passed every check.
    Replace(offices);
    return int(offices.size());
}

void TTaxOffices::Replace(const QList<TTaxOffice>& offices)
{
    const QString table = m_db->Ident(QStringLiteral("DOY"));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                               .arg(table, m_db->Ident(QStringLiteral("Code")), m_db->Ident(QStringLiteral("Name")));
    // Commit is reached only after the delete and every insert have run; an exception from any of
    // them skips it.
    TTransaction tx(m_db);
    // The old list is removed in full, so offices absent from the new list disappear. An empty
    // list would leave the table empty.
    m_db->Exec(QStringLiteral("DELETE FROM %1").arg(table));
    for (const TTaxOffice& o : offices)
        m_db->Exec(insert, {o.code, o.name});
    tx.Commit();
}

} // namespace varelo
