#pragma once

#include <QString>

namespace varelo {

class TReportBand;

// The pieces the money receipts share. Both read the row's columns by name.

// The framed person block: "Πρόσωπο" with the code and name, the street
// ("Street"), the person in charge ("Responsible"), the telephone ("Tel1")
// and the tax number with its office ("TaxNumber", "TaxOffice"). Returns the
// band, a child of `parent`.
TReportBand& AddReceiptPerson(TReportBand& parent, const QString& codeColumn, const QString& nameColumn);

// The beneficiary's date line (each receipt spaces it its own way) and
// signature, from `top` (mm) on.
void AddReceiptSignature(TReportBand& band, double top, const QString& dateLine);

} // namespace varelo
