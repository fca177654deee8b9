#pragma once

#include "reportengine/report.h"

namespace varelo {

class TEnhDatabase;

// "Απόδειξη Πληρωμής" for one payment: the company, the person with address,
// person in charge, telephone and tax number, the date, type and project,
// one line per cash row and per security of the payment (each amount in
// its own currency and converted to the program's, "~" marking a
// conversion), the total with its words and the beneficiary's lines.
class TRFrm9 : public TReport {
public:
    explicit TRFrm9(const TReportContext& context);

    // Reads the payment (company, Trn_Id, FrmId) with its cash rows and
    // securities. Throws when the payment is gone.
    void Load(TEnhDatabase* db, int company, int trnId, int frmId = 2);

    // The sum of the converted amounts of all lines, and how it is written
    // in words: "# <amount> λεπτά #" in euros, the feminine words of the
    // whole drachmas otherwise.
    double Total() const;
    QString TotalInWords() const;

private:
    double Converted(const TRowRef& row, const char* currencyColumn) const;
    TReportTable m_cash;
    TReportTable m_securities;
};

} // namespace varelo
