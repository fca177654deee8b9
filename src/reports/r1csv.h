#pragma once

#include "reports/r1criteria.h"

#include <QString>

namespace varelo {

class TEnhDatabase;
struct TReportContext;

// The CSV files of the document movements report, written once per run in a
// pass of their own over the same documents (never from a preview's pages,
// which are built again as they are viewed): code page 1253, ";" between
// fields, amounts in the amount format, empty where 0. The main file has a
// line for each company and person heading, document, person and company
// total and the grand total; with materials, a second file lists the
// documents' material lines.
struct TR1CsvFiles {
    QString main;
    QString materials; // empty: none
};

// The materials file's name beside the main one: only the name's suffix
// changes ("Κινήσεις.csv" gives "Κινήσεις_ΥΛΙΚΩΝ.csv"), never a folder.
QString MaterialsCsvPath(const QString& mainPath);

// Writes the files; the materials one when the criteria print materials and
// are not a summary. Returns what was written.
TR1CsvFiles WriteR1Csv(TEnhDatabase* db, const TR1Criteria& criteria, const TReportContext& context,
                       const QString& path);

} // namespace varelo
