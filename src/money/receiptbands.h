#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace varelo {

class TReport;
class TReportBand;
struct TBandPrint;

// The pieces the money receipts share. Both read the row's columns by name.

// The height of a receipt's line of text (mm).
constexpr double ReceiptLineHeight = 5.5;

// The title band's contents: the caption, large and bold, centred, and below
// it "Εταιρεία :" with the company's code (companyColumn) and name
// ("CompanyName").
void AddReceiptTitle(TReportBand& title, const QString& caption, const QString& companyColumn);

// The framed person block: "Πρόσωπο" with the code and name, the street
// ("Street"), the person in charge ("Responsible"), the telephone ("Tel1")
// and the tax number with its office ("TaxNumber", "TaxOffice"). Returns the
// band, a child of `parent`.
TReportBand& AddReceiptPerson(TReportBand& parent, const QString& codeColumn, const QString& nameColumn);

// The movement block, a child of `parent`, three lines high: the date
// ("Trn_Dt") and the type's code (typeColumn) with its description
// ("TrnDesc"). Each receipt writes its own third line, at 2 + 2 lines.
TReportBand& AddReceiptMovement(TReportBand& parent, const QString& typeColumn);

// An amount in its own currency, thousands grouped and the currency named:
// "1.234,56 Ευρώ " or "1.234 Δρχ. ".
QString ReceiptAmountWithCurrency(double amount, const QVariant& currencyMark);

// The total of the receipt: a rule, "Σύνολικό ποσό Εγγραφής" with the amount
// in the program's currency and that currency's name.
void AddReceiptTotal(TReportBand& band, const TReport& report, std::function<QString(const TBandPrint&)> amount);

// The beneficiary's date line (each receipt spaces it its own way) and
// signature, from `top` (mm) on.
void AddReceiptSignature(TReportBand& band, double top, const QString& dateLine);

} // namespace varelo
