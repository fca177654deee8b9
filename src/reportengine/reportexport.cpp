/*
 * Writes a report's export rows to CSV, plain text, OpenDocument and Excel files, and chooses the
 * writer for a report format. Each writer reads its rows through a TReportSource: Rewind, then
 * Next until it returns false. The table overloads wrap the table in a TTableSource, and
 * OpenDocument goes the other way, reading a source whole into a table. Every file reaches disk
 * through QSaveFile, directly or through TChunkedFile, so a FileError thrown on any error path
 * leaves no partial file at the path. Excel is written by libxlsxwriter into a temporary folder,
 * checked by reopening it with libzip, and only then copied to the path.
 */
#include "reportexport.h"

#include "core/formats.h"
#include "core/systemerrors.h"
#include "csvwriter.h"
#include "report.h"
#include "reportfiles.h"
#include "reportpainter.h"
#include "reportsource.h"
#include "reporttable.h"

#include "data/vareloerror.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

namespace varelo {

namespace {

// Numeric columns are right-aligned in the text and OpenDocument output; dates and text are
// left-aligned.
bool IsNumeric(TColumnType type) {
    return type == TColumnType::Integer || type == TColumnType::Number || type == TColumnType::Amount;
}

// Writes bytes to the path through a temporary file, so that a failure
// leaves the previous file (or none) in place.
void SaveBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) FileError(path, file.errorString());
    if (file.write(bytes) != bytes.size()) FileError(path, file.errorString());
    // Only commit moves the written bytes onto the path. If FileError throws before that point,
    // QSaveFile discards its temporary when it is destroyed.
    if (!file.commit()) FileError(path, file.errorString());
}

// Reads a workbook back: a zip whose sheet ends whole with the last row
// written. The library writes its rows through temporary files and does not
// report a failed write there (a full disk), which would leave a workbook
// cut short that opens without a word.
void CheckWorkbook(const QString& file, const QString& path, long lastRow) {
    auto cutShort = [&path] { FileError(path, QStringLiteral("Το βιβλίο Excel δεν γράφτηκε ολόκληρο.")); };
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on opening, so an archive with a
    // cut-off directory fails here.
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) cutShort();
    // zip_discard closes the archive without writing anything back, because it is only read.
    const std::unique_ptr<zip_t, void (*)(zip_t*)> archive(z, [](zip_t* a) { zip_discard(a); });
    zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
    if (!f) cutShort();
    const std::unique_ptr<zip_file_t, void (*)(zip_file_t*)> sheet(f, [](zip_file_t* s) { zip_fclose(s); });
    // The text is read in pieces; the end of each piece goes on with the
    // next, so that a row's mark split between two is found.
    static const QByteArray Mark("<row r=\"");
    QByteArray text;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    long last = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) cutShort();
        if (n == 0) break;
        text.append(buffer.constData(), n);
        // Only the last row mark held in the text counts. Rows follow one another in order in the
        // sheet, so that mark carries the highest row number read so far.
        const qsizetype at = text.lastIndexOf(Mark);
        if (at >= 0) {
            const qsizetype from = at + Mark.size();
            const qsizetype to = text.indexOf('"', from);
            // If the closing quote has not been read yet, last keeps its previous value. The mark
            // stays in the kept tail and is parsed again once the next piece is appended.
            if (to > from) last = text.mid(from, to - from).toLong();
        }
        // Sixty-four bytes are enough to hold a split mark with its row number, and the closing
        // tag that is checked at the end.
        if (text.size() > 64) text = text.right(64);
    }
    // Example: three data rows make lastRow 4, so the sheet's last row mark must read 4 and its
    // text must end with the closing worksheet tag.
    if (last != lastRow || !text.trimmed().endsWith("</worksheet>")) cutShort();
}

// Checked before any work is done, so that without a QGuiApplication the export fails at once with
// a FileError naming the path.
void RequireGui(const QString& path) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        FileError(path, QStringLiteral("Η εγγραφή του χρειάζεται γραφικό περιβάλλον (QGuiApplication)."));
}

// Excel sheet names: at most 31 characters, some characters not allowed.
QByteArray SheetName(const QString& title) {
    QString name = title.trimmed();
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.remove(c);
    // A title that is empty, or made only of removed characters, gets a fixed default name.
    if (name.isEmpty()) name = QStringLiteral("Εκτύπωση");
    QByteArray utf8 = name.toUtf8();
    // Counted in bytes here, to be safe whatever the library counts.
    while (utf8.size() > 31) {
        name.chop(1);
        utf8 = name.toUtf8();
    }
    return utf8;
}

} // namespace

// FormatFromFileName tries the extensions in this order.
QList<TReportFormat> ReportFormats() {
    return {TReportFormat::Pdf, TReportFormat::Excel, TReportFormat::OpenDocument, TReportFormat::Text,
            TReportFormat::Csv};
}

QString FormatExtension(TReportFormat format) {
    switch (format) {
    case TReportFormat::Pdf:
        return QStringLiteral("pdf");
    case TReportFormat::Excel:
        return QStringLiteral("xlsx");
    case TReportFormat::OpenDocument:
        return QStringLiteral("odt");
    case TReportFormat::Text:
        return QStringLiteral("txt");
    case TReportFormat::Csv:
        return QStringLiteral("csv");
    }
    return QString();
}

QString FormatFilter(TReportFormat format) {
    switch (format) {
    case TReportFormat::Pdf:
        return QStringLiteral("Αρχείο PDF (*.pdf)");
    case TReportFormat::Excel:
        return QStringLiteral("Βιβλίο Excel (*.xlsx)");
    case TReportFormat::OpenDocument:
        return QStringLiteral("Κείμενο OpenDocument (*.odt)");
    case TReportFormat::Text:
        return QStringLiteral("Απλό κείμενο (*.txt)");
    case TReportFormat::Csv:
        return QStringLiteral("Αρχείο CSV (Excel) (*.csv)");
    }
    return QString();
}

std::optional<TReportFormat> FormatFromFileName(const QString& path) {
    // The suffix is compared in lower case, so "Report.XLSX" gives Excel. A name with no suffix,
    // or an unknown one, gives nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (TReportFormat format : ReportFormats())
        if (FormatExtension(format) == suffix) return format;
    return std::nullopt;
}

namespace {

// A file written through a temporary one in pieces of about a megabyte, so
// that a failure leaves the previous file (or none) in place and a long
// export does not hold all its bytes.
class TChunkedFile {
public:
    // The QSaveFile is opened at once, so a path that cannot be written fails before any row is
    // read.
    explicit TChunkedFile(const QString& path) : m_path(path), m_file(path) {
        if (!m_file.open(QIODevice::WriteOnly)) FileError(path, m_file.errorString());
        // The extra 4096 bytes let the append that crosses ChunkSize usually go through without a
        // reallocation.
        m_buffer.reserve(ChunkSize + 4096);
    }
    // Bytes collect in the buffer until it holds at least a megabyte; then the whole buffer is
    // written in one call.
    void Write(const QByteArray& bytes) {
        m_buffer += bytes;
        if (m_buffer.size() >= ChunkSize) Flush();
    }
    // The buffer to append to directly; call Written() after.
    QByteArray& Buffer() { return m_buffer; }
    // Applies the same threshold as Write, for bytes that were appended through Buffer().
    void Written() {
        if (m_buffer.size() >= ChunkSize) Flush();
    }
    // Writes the last, partial chunk before committing. A TChunkedFile destroyed without Commit,
    // as when FileError throws, leaves the previous file in place.
    void Commit() {
        Flush();
        if (!m_file.commit()) FileError(m_path, m_file.errorString());
    }

private:
    static constexpr qsizetype ChunkSize = 1 << 20;
    void Flush() {
        if (m_buffer.isEmpty()) return;
        if (m_file.write(m_buffer) != m_buffer.size()) FileError(m_path, m_file.errorString());
        m_buffer.clear();
    }
    QString m_path;
    QSaveFile m_file;
    QByteArray m_buffer;
};

} // namespace

void ExportCsv(TReportSource& rows, const QString& path, const TReportContext& context) {
    const QList<TReportColumn>& columns = rows.Columns();
    QStringList headings;
    for (const TReportColumn& column : columns)
        headings.append(column.Heading());
    TChunkedFile file(path);
    file.Write(TCsvWriter::EncodeLine(headings, 1, headings, path));
    rows.Rewind();
    QVariantList values;
    QStringList fields;
    int line = 1;
    while (rows.Next(values)) {
        fields.clear();
        for (int c = 0; c < columns.size(); ++c)
            fields.append(ValueText(values.value(c), columns[c].type, context.amountFormat));
        TCsvWriter::AppendLine(file.Buffer(), fields, ++line, headings, path);
        file.Written();
    }
    file.Commit();
}

void ExportCsv(const TReportTable& rows, const QString& path, const TReportContext& context) {
    TTableSource source(rows);
    ExportCsv(source, path, context);
}

void ExportText(TReportSource& rows, const QString& title, const QString& path, const TReportContext& context) {
    constexpr int WidestColumn = 60;
    const QList<TReportColumn>& columnList = rows.Columns();
    const int columns = int(columnList.size());
    // simplified() turns newlines and runs of blanks into single spaces, so each row stays on one
    // line of the file.
    auto cellText = [&](const QVariantList& values, int c) {
        QString text = ValueText(values.value(c), columnList[c].type, context.amountFormat).simplified();
        // A cell over 60 characters keeps 59 and gets an ellipsis, so it is exactly 60 wide.
        if (text.size() > WidestColumn) text = text.left(WidestColumn - 1) + QStringLiteral("…");
        return text;
    };

    // The first reading finds the widths of the columns, the second writes.
    QList<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c)
        widths[c] = int(columnList[c].Heading().size());
    QVariantList values;
    rows.Rewind();
    while (rows.Next(values))
        for (int c = 0; c < columns; ++c)
            widths[c] = qMax(widths[c], int(cellText(values, c).size()));
    // Example: a heading of 5 characters and a longest value of 80 give a width of 60. Values are
    // already cut at 60 by cellText; only a heading can be longer.
    for (int& w : widths)
        w = qMin(w, WidestColumn);

    auto pad = [&](const QString& text, int c) {
        const QString cut = text.size() > widths[c] ? text.left(widths[c]) : text;
        return IsNumeric(columnList[c].type) ? cut.rightJustified(widths[c]) : cut.leftJustified(widths[c]);
    };
    TChunkedFile file(path);
    QString out;
    // A title, when there is one, is followed by a blank line before the headings.
    if (!title.isEmpty()) out += title + QStringLiteral("\n\n");
    QStringList heading, rule;
    for (int c = 0; c < columns; ++c) {
        heading.append(pad(columnList[c].Heading(), c));
        rule.append(QString(widths[c], QLatin1Char('-')));
    }
    // trimmed() drops the padding after the last heading. The rule line keeps the full widths, so
    // it shows each column's extent.
    out += heading.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
    out += rule.join(QStringLiteral("  ")) + QLatin1Char('\n');
    file.Write(out.toUtf8());
    rows.Rewind();
    QStringList padded;
    while (rows.Next(values)) {
        padded.clear();
        for (int c = 0; c < columns; ++c)
            padded.append(pad(cellText(values, c), c));
        QString text = padded.join(QStringLiteral("  "));
        // Trailing blanks come from a left-justified last column, or from empty cells at the end;
        // they are removed from each row.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        file.Write((text + QLatin1Char('\n')).toUtf8());
    }
    file.Commit();
}

void ExportText(const TReportTable& rows, const QString& title, const QString& path, const TReportContext& context) {
    TTableSource source(rows);
    ExportText(source, title, path, context);
}

// Builds the whole document in memory: a bold title, then a table with one heading row and one row
// per data row, with numeric columns right-aligned in their headings and cells.
void ExportOdt(const TReportTable& rows, const QString& title, const QString& path, const TReportContext& context) {
    RequireGui(path);
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);

    QTextCharFormat titleFormat;
    titleFormat.setFontPointSize(13);
    titleFormat.setFontWeight(QFont::Bold);
    cursor.insertText(title, titleFormat);
    cursor.insertBlock();

    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);
    tableFormat.setBorder(0.5);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(2);
    // The table gets at least one column, so it can be inserted even when the rows have no
    // columns; the heading loop then writes nothing.
    const int columns = qMax(1, rows.ColumnCount());
    QTextTable* table = cursor.insertTable(rows.RowCount() + 1, columns, tableFormat);

    QTextCharFormat headFormat;
    headFormat.setFontWeight(QFont::Bold);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    for (int c = 0; c < rows.ColumnCount(); ++c) {
        QTextCursor cell = table->cellAt(0, c).firstCursorPosition();
        if (IsNumeric(rows.Column(c).type)) cell.setBlockFormat(right);
        cell.insertText(rows.Column(c).Heading(), headFormat);
    }
    for (int r = 0; r < rows.RowCount(); ++r)
        for (int c = 0; c < rows.ColumnCount(); ++c) {
            const QString text = ValueText(rows.Value(r, c), rows.Column(c).type, context.amountFormat);
            // An empty text leaves its cell untouched, so no block format is set on it either.
            if (text.isEmpty()) continue;
            QTextCursor cell = table->cellAt(r + 1, c).firstCursorPosition();
            if (IsNumeric(rows.Column(c).type)) cell.setBlockFormat(right);
            cell.insertText(text);
        }

    // The writer closes its device when done, so it writes to memory first.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document)) FileError(path, QStringLiteral("Η μετατροπή σε OpenDocument απέτυχε."));
    // The bytes reach the path only after the whole document was converted, through SaveBytes.
    SaveBytes(path, buffer.data());
}

void ExportOdt(TReportSource& rows, const QString& title, const QString& path, const TReportContext& context) {
    // The document is built whole in memory in any case.
    ExportOdt(ReadAll(rows), title, path, context);
}

void ExportXlsx(const TReportTable& rows, const QString& title, const QString& path, const TReportContext& context) {
    TTableSource source(rows);
    ExportXlsx(source, title, path, context);
}

void ExportXlsx(TReportSource& rows, const QString& title, const QString& path, const TReportContext& context) {
    // The library writes to a file name of its own choosing; it works in a
    // temporary folder and the result is then saved to the path.
    QTemporaryDir work;
    // QTemporaryDir removes the folder and everything in it when it goes out of scope, including
    // the library's own temporary files.
    if (!work.isValid()) FileError(path, work.errorString());
    const QByteArray workFile = QFile::encodeName(work.filePath(QStringLiteral("export.xlsx")));
    const QByteArray workDir = QFile::encodeName(work.path());

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows are written in order; keeps large exports small
    // Pointing the library's temporary files at the work folder keeps them next to the workbook,
    // so they are cleaned up with it.
    options.tmpdir = const_cast<char*>(workDir.constData());
    lxw_workbook* workbook = workbook_new_opt(workFile.constData(), &options);
    if (!workbook) FileError(path, QStringLiteral("Δεν δημιουργήθηκε το βιβλίο Excel."));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, SheetName(title).constData());
    // If the library refuses the name, the sheet is added with the library's default name instead
    // of failing.
    if (!sheet) sheet = workbook_add_worksheet(workbook, nullptr);

    lxw_format* head = workbook_add_format(workbook);
    format_set_bold(head);
    lxw_format* amount = workbook_add_format(workbook);
    const QByteArray amountFormat = CurrencyAmountFormat(context.euroMode).toLatin1();
    format_set_num_format(amount, amountFormat.constData());
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");

    const QList<TReportColumn>& columnList = rows.Columns();
    const int columns = int(columnList.size());
    for (int c = 0; c < columns; ++c) {
        const TReportColumn& column = columnList[c];
        // Text columns start 30 wide, integer columns 10, and every other type 12.
        double width = 12;
        if (column.type == TColumnType::Text) width = 30;
        if (column.type == TColumnType::Integer) width = 10;
        // A heading wider than the default widens its column: a heading of 20 characters gives a
        // width of 22.
        width = qMax(width, column.Heading().size() * 1.1);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columnList[c].Heading().toUtf8().constData(), head);
    // Freezes the heading row, so it stays visible while the sheet scrolls.
    worksheet_freeze_panes(sheet, 1, 0);

    rows.Rewind();
    QVariantList values;
    long lastRow = 1; // the headings' row, numbered from 1
    for (int r = 0; rows.Next(values); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns; ++c) {
            const QVariant value = values.value(c);
            if (value.isNull()) continue;
            // lastRow is the sheet's own 1-based number of the last row that holds a non-null
            // value. Data row r sits at zero-based row r+1, which the sheet numbers r+2.
            lastRow = long(row) + 1;
            const lxw_col_t col = lxw_col_t(c);
            switch (columnList[c].type) {
            case TColumnType::Integer:
            case TColumnType::Number:
                worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
                break;
            case TColumnType::Amount:
                worksheet_write_number(sheet, row, col, value.toDouble(), amount);
                break;
            case TColumnType::Date: {
                const QDate d = value.toDate();
                if (!d.isValid()) break;
                // The date is written without a time, and shown through the dd/mm/yyyy format.
                lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &when, date);
                break;
            }
            case TColumnType::Text: {
                const QByteArray text = value.toString().toUtf8();
                if (!text.isEmpty()) worksheet_write_string(sheet, row, col, text.constData(), nullptr);
                break;
            }
            }
        }
    }

    // errno is cleared first, so that only an error raised during the close is added to the
    // library's message.
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        QString reason = QString::fromUtf8(lxw_strerror(error));
        if (errno != 0) reason += QStringLiteral(": ") + SystemErrorReason(errno);
        FileError(path, reason);
    }
    // The check runs before the copy, so a workbook that was cut short never reaches the path.
    CheckWorkbook(work.filePath(QStringLiteral("export.xlsx")), path, lastRow);
    QFile produced(work.filePath(QStringLiteral("export.xlsx")));
    if (!produced.open(QIODevice::ReadOnly)) FileError(path, produced.errorString());
    SaveBytes(path, produced.readAll());
}

// PDF is laid out and painted by WritePdf. The other formats take the report's export rows,
// dereferenced, together with its title and context; CSV takes no title.
void WriteReport(TReport& report, TReportFormat format, const QString& path) {
    switch (format) {
    case TReportFormat::Pdf:
        RequireGui(path);
        WritePdf(report, path);
        return;
    case TReportFormat::Excel:
        ExportXlsx(*report.ExportRows(), report.Title(), path, report.Context());
        return;
    case TReportFormat::OpenDocument:
        ExportOdt(*report.ExportRows(), report.Title(), path, report.Context());
        return;
    case TReportFormat::Text:
        ExportText(*report.ExportRows(), report.Title(), path, report.Context());
        return;
    case TReportFormat::Csv:
        ExportCsv(*report.ExportRows(), path, report.Context());
        return;
    }
}

} // namespace varelo
