/*
 * Imports a semicolon-separated text directory of bank branches into the BanksGR table and reads
 * it back. Import reads the file and hands its text to ImportText. ParseText splits each line into
 * a fixed number of fields, Branches treats the first kept line as a header and checks the rest,
 * and Write inserts or updates every branch by its Bank_HEBIC code in one transaction. Parse and
 * check errors carry the line number, and Import adds the file name. Find and Count query the
 * table, and InstallOn sets the code-table rules and Greek labels on a table that shows it.
 */
#include "bankdirectory.h"

#include "core/codetable.h"
#include "core/fieldhelpers.h"
#include "core/textfile.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>

namespace varelo {

namespace {

const QString Table = QStringLiteral("BanksGR");

// The directory's fields in the order of the file's columns.
const char* const FileFields[TBankDirectory::FieldCount] = {"Bank_Name", "Bank_HEBIC", "Branch", "Region",
                                                            "Address",   "Telefon",    "Fax"};

[[noreturn]] void BadLine(int line, const QString& reason)
{
    throw VareloError(QStringLiteral("Γραμμή %1: %2").arg(line).arg(reason));
}

} // namespace

// Takes the next field off the front of line and shortens line. A quoted field ends at the quote
// followed by ';', or at a closing quote at the end, and its doubled quotes become single ones.
// For example, "X;Y";Z gives X;Y and leaves Z. An unclosed quote throws. An unquoted field runs to
// the next ';' or to the end. An empty line gives an empty field.
QString TBankDirectory::NextTok(QString& line)
{
    QString field;
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype end = line.indexOf(QStringLiteral("\";"), 1);
        if (end >= 0) {
            field = line.mid(1, end - 1);
            line.remove(0, end + 2);
        } else if (line.size() >= 2 && line.endsWith(QLatin1Char('"'))) {
            field = line.mid(1, line.size() - 2);
            line.clear();
        } else {
            throw VareloError(QStringLiteral("error in NextTok"));
        }
        field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return field;
    }
    const qsizetype end = line.indexOf(QLatin1Char(';'));
    if (end < 0) {
        field = line;
        line.clear();
    } else {
        field = line.left(end);
        line.remove(0, end + 1);
    }
    return field;
}

QStringList TBankDirectory::SplitLine(const QString& line)
{
    QString rest = line;
    QStringList fields;
    // Always gives FieldCount trimmed fields: fields missing at the end are empty and extra fields
    // are dropped.
    for (int i = 0; i < FieldCount; ++i)
        fields << NextTok(rest).trimmed();
    return fields;
}

QList<TDirectoryLine> TBankDirectory::ParseText(const QString& text)
{
    QList<TDirectoryLine> lines;
    const QStringList all = SplitTextLines(text);
    CheckControlCharacters(all);
    for (int i = 0; i < all.size(); ++i) {
        // Line numbers count every line of the text from 1, skipped ones included, so messages
        // point at the file's own lines.
        const QString line = all.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        try {
            lines.append({i + 1, SplitLine(line)});
        } catch (const VareloError& e) {
            // Errors from NextTok are rethrown with the line number in front.
            BadLine(i + 1, e.message());
        }
    }
    return lines;
}

QList<TBankBranch> TBankDirectory::Branches(const QList<TDirectoryLine>& lines)
{
    const TTableDef& def = TCatalogue::Instance().Get(Table);
    QList<TBankBranch> branches;
    // Index 0 is skipped as the header, meaning the first line that is neither blank nor a ';'
    // comment.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const TDirectoryLine& line = lines.at(i);
        // A value the directory cannot hold would stop the writing half-way
        // on one engine and be kept whole on the other: refuse it here.
        for (int f = 0; f < FieldCount; ++f) {
            const TFieldDef* field = def.Field(QString::fromLatin1(FileFields[f]));
            const QString& value = line.fields.at(f);
            // Fields that are unknown to the catalogue or have no size are not checked; the
            // message numbers the columns from 1.
            if (field && field->size > 0 && value.size() > field->size)
                BadLine(line.lineNumber, QStringLiteral("το πεδίο %1 (\"%2\") έχει πάνω από %3 χαρακτήρες")
                                             .arg(f + 1)
                                             .arg(FieldForMessage(value))
                                             .arg(field->size));
        }
        // A line without a branch code in column 2 stops the whole import.
        if (line.fields.at(1).isEmpty())
            BadLine(line.lineNumber, QStringLiteral("λείπει ο κωδικός του καταστήματος (πεδίο 2)"));
        const QStringList& v = line.fields;
        branches.append({v.at(1), v.at(0), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6)});
    }
    return branches;
}

int TBankDirectory::Write(const QList<TBankBranch>& branches)
{
    const QString exists = m_db->Expand(QStringLiteral("SELECT 1 FROM {BanksGR} WHERE {Bank_HEBIC} = ?"));
    const QString insert = m_db->Expand(
        QStringLiteral("INSERT INTO {BanksGR} ({Bank_Name}, {Branch}, {Region}, {Address}, {Telefon}, {Fax}, "
                       "{IN_DATE}, {Bank_HEBIC}) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString update = m_db->Expand(
        QStringLiteral("UPDATE {BanksGR} SET {Bank_Name} = ?, {Branch} = ?, {Region} = ?, {Address} = ?, "
                       "{Telefon} = ?, {Fax} = ? WHERE {Bank_HEBIC} = ?"));
    const QDate today = QDate::currentDate();
    // Every branch is written inside one transaction, which is committed only after the last row.
    TTransaction tx(m_db);
    for (const TBankBranch& b : branches) {
        // An existing code has its values updated but keeps its IN_DATE; a new code is inserted
        // with today's date.
        if (m_db->Exists(exists, {b.hebic}))
            m_db->Exec(update, {b.bankName, b.branch, b.region, b.address, b.phone, b.fax, b.hebic});
        else
            m_db->Exec(insert, {b.bankName, b.branch, b.region, b.address, b.phone, b.fax, today, b.hebic});
    }
    tx.Commit();
    // Returns the number of branches written, inserted and updated alike.
    return int(branches.size());
}

int TBankDirectory::ImportText(const QString& text, QList<TDirectoryLine>* shown)
{
    const QList<TDirectoryLine> lines = ParseText(text);
    const QList<TBankBranch> branches = Branches(lines);
    // A file that holds only a header, or nothing, is refused before anything is written.
    if (branches.isEmpty())
        throw VareloError(
            QStringLiteral("Δεν υπάρχουν γραμμές δεδομένων για εισαγωγή (η πρώτη γραμμή είναι η επικεφαλίδα)"));
    // The caller receives every parsed line, the header included, and only once all the checks
    // have passed.
    if (shown)
        *shown = lines;
    return Write(branches);
}

QString TBankDirectory::ReadFile(const QString& path)
{
    return ReadTextFile(path);
}

int TBankDirectory::Import(const QString& path)
{
    const QString text = ReadFile(path);
    try {
        return ImportText(text);
    } catch (const VareloError& e) {
        // Only errors from parsing, checking and writing get the file path in front; errors from
        // ReadFile pass through unchanged.
        throw VareloError(QStringLiteral("Αρχείο %1\n%2").arg(QDir::toNativeSeparators(path), e.message()));
    }
}

bool TBankDirectory::Find(const QString& hebic, TBankBranch* branch) const
{
    // A blank code returns false without querying; otherwise the code is trimmed before the
    // lookup.
    if (hebic.trimmed().isEmpty())
        return false;
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral(
                                 "SELECT {Bank_HEBIC}, {Bank_Name}, {Branch}, {Region}, {Address}, {Telefon}, {Fax} "
                                 "FROM {BanksGR} WHERE {Bank_HEBIC} = ?")),
                             {hebic.trimmed()});
    if (!q.next())
        return false;
    // branch may be null when only the code's presence matters.
    if (branch)
        *branch = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toString(),  q.value(5).toString(), q.value(6).toString()};
    return true;
}

int TBankDirectory::Count() const
{
    return m_db->Scalar(m_db->Expand(QStringLiteral("SELECT count(*) FROM {BanksGR}"))).toInt();
}

void TBankDirectory::InstallOn(TEnhTable* directory)
{
    TCodeTableRules rules;
    rules.table = Table;
    rules.keyFields = {QStringLiteral("Bank_HEBIC")};
    rules.codeField = QStringLiteral("Bank_HEBIC");
    rules.duplicateMessage = QStringLiteral("Ο Κωδικός Υπάρχει ήδη");
    rules.requireCode = true;
    InstallCodeTableRules(m_db, directory, rules);
    auto labels = [](TEnhDataSet* ds) {
        static const char* const Labels[][2] = {{"Bank_HEBIC", "Κωδικός"},  {"Bank_Name", "Τράπεζα"},
                                                 {"Branch", "Κατάστημα"},   {"Region", "Περιοχή"},
                                                 {"Address", "Διεύθυνση"},  {"Telefon", "Τηλέφωνο"},
                                                 {"Fax", "Fax"},            {"IN_DATE", "Ημερομηνία Εισαγωγής"}};
        for (const auto& l : Labels)
            ds->FieldByName(QString::fromLatin1(l[0]))->SetDisplayLabel(QString::fromUtf8(l[1]));
    };
    // The labels are set again after every open, and at once if the table is already open.
    directory->AfterOpen += labels;
    if (directory->Active())
        labels(directory);
}

} // namespace varelo
