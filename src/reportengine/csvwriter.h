#pragma once

#include <QByteArray>
#include <QStringList>
#include <memory>

class QSaveFile;

namespace varelo {

// CSV files as the program writes them: Greek code page 1253, ";" between
// fields, a field in quotes when it holds ";", a quote or a line break (its
// quotes doubled), CR LF after each line. A character that 1253 has no code
// for is an error naming the line and the column, never a silent "?".
//
// Printouts that keep a CSV file of their own write it line by line while
// their bands print:
//     m_csv.Open(path);
//     m_csv.SetColumnNames(headings);
//     m_csv.WriteLine(headings);
//     ...
//     m_csv.Close();
class TCsvWriter {
public:
    TCsvWriter();
    ~TCsvWriter(); // closes an open file, quietly
    TCsvWriter(const TCsvWriter&) = delete;
    TCsvWriter& operator=(const TCsvWriter&) = delete;

    // Starts the file; it replaces one of the same name only when Close()
    // finds it whole (a writer destroyed before that, or a failure, leaves
    // the earlier file, or none, as it was).
    void Open(const QString& path);
    bool IsOpen() const;
    QString FileName() const { return m_path; }
    int LinesWritten() const { return m_lines; }

    // Column names for error messages; without them columns are named by number.
    void SetColumnNames(const QStringList& names) { m_columnNames = names; }

    void WriteLine(const QStringList& fields);
    void Close();

    // A field as written: quoted when it must be.
    static QString QuoteField(const QString& field);
    // One line in 1253 with its CR LF. line is the line's number in the file
    // and path the file's name, both for the error message.
    static QByteArray EncodeLine(const QStringList& fields, int line, const QStringList& columnNames,
                                 const QString& path);
    // The same line appended to out (nothing appended when it fails).
    static void AppendLine(QByteArray& out, const QStringList& fields, int line, const QStringList& columnNames,
                           const QString& path);

private:
    void WriteBuffer();
    [[noreturn]] void Failed();

    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_buffer; // lines not yet handed to the file
    QString m_path;
    QStringList m_columnNames;
    int m_lines = 0;
};

} // namespace varelo
