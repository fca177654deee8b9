#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// One branch of the directory of the banks of Greece (BanksGR).
struct TBankBranch {
    QString hebic; // the branch code, the directory's key
    QString bankName;
    QString branch;
    QString region;
    QString address;
    QString phone;
    QString fax;
};

// A line of an import file that is not skipped, split into its seven fields.
struct TDirectoryLine {
    int lineNumber = 0; // 1-based, in the file
    QStringList fields; // always seven
};

// The bank directory and its import from the banks' association's
// semicolon-separated file.
class TBankDirectory {
public:
    static constexpr int FieldCount = 7;

    explicit TBankDirectory(TEnhDatabase* db) : m_db(db) {}

    // Takes the next field off the front of the line. A field that starts
    // with a double quote runs to the first quote followed by ";" (or to a
    // closing quote at the end of the line); its quotes are removed and each
    // doubled quote becomes one. Any other field runs to the next ";" or the
    // end of the line. An open quote throws "error in NextTok".
    static QString NextTok(QString& line);
    // The seven fields of a trimmed line; fields the line lacks are empty,
    // fields beyond the seventh are ignored.
    static QStringList SplitLine(const QString& line);
    // Every line of a file's text that counts: trimmed, empty lines and lines
    // starting with ";" skipped; lines end in CR, LF or CRLF. A control
    // character anywhere, or a line the tokenizer refuses, throws its message
    // after "Γραμμή <n>: ".
    static QList<TDirectoryLine> ParseText(const QString& text);
    // The branches of the parsed lines: the first line is the header and is
    // left out. A line without a code, or with a field longer than the
    // directory keeps, throws an error naming its line (and quoting at most
    // the first 40 characters of the field).
    static QList<TBankBranch> Branches(const QList<TDirectoryLine>& lines);

    // Writes the branches in one transaction: a new code is inserted, a code
    // already in the directory has its row brought up to date. Returns the
    // number of branches written.
    int Write(const QList<TBankBranch>& branches);
    // Parses the whole text first, then writes; a bad line, or a text with
    // no line after the header, leaves the directory as it was. The parsed
    // lines (header first) go to `shown`.
    int ImportText(const QString& text, QList<TDirectoryLine>* shown = nullptr);
    // The same for a file, read as ReadTextFile reads import files (its
    // encoding by its mark or its bytes; refused when uncertain).
    int Import(const QString& path);
    // The text of an import file, decoded as Import reads it.
    static QString ReadFile(const QString& path);

    // The branch with the code; false when the directory has none.
    bool Find(const QString& hebic, TBankBranch* branch) const;
    int Count() const;

    // Makes a directory table follow the rules of a code table: a new row is
    // dated today, its code is required and must be free.
    void InstallOn(TEnhTable* directory);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
