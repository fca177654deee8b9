#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace varelo {

class TReport;
struct TReportContext;
class TReportSource;
class TReportTable;

// The files a printout can be written to: its pages as PDF, its export rows
// (TReport::ExportTable) as the other formats.
enum class TReportFormat { Pdf, Excel, OpenDocument, Text, Csv };

QList<TReportFormat> ReportFormats();
QString FormatExtension(TReportFormat format); // "pdf", "xlsx", "odt", "txt", "csv"
QString FormatFilter(TReportFormat format);    // for file dialogs: "Αρχείο PDF (*.pdf)"
std::optional<TReportFormat> FormatFromFileName(const QString& path);

// Export rows to a file; numbers stay numbers in Excel, text is UTF-8 except
// in CSV (code page 1253, see TCsvWriter). Errors throw VareloError naming the
// file and the reason; a failed export leaves no partial file behind. CSV,
// Excel and text are written as the rows are read (text reads them twice, for
// the widths of its columns); OpenDocument holds its document in memory.
void ExportXlsx(TReportSource& rows, const QString& title, const QString& path, const TReportContext& context);
void ExportOdt(TReportSource& rows, const QString& title, const QString& path, const TReportContext& context);
void ExportText(TReportSource& rows, const QString& title, const QString& path, const TReportContext& context);
void ExportCsv(TReportSource& rows, const QString& path, const TReportContext& context);
void ExportXlsx(const TReportTable& rows, const QString& title, const QString& path, const TReportContext& context);
void ExportOdt(const TReportTable& rows, const QString& title, const QString& path, const TReportContext& context);
void ExportText(const TReportTable& rows, const QString& title, const QString& path, const TReportContext& context);
void ExportCsv(const TReportTable& rows, const QString& path, const TReportContext& context);

// Writes a printout to a file without any window, as the command-line tool
// does: PDF builds the pages (this and OpenDocument need a QGuiApplication, on
// the "offscreen" platform when there is no screen); CSV, Excel and text
// write the export rows and need no more than a QCoreApplication.
void WriteReport(TReport& report, TReportFormat format, const QString& path);

} // namespace varelo
