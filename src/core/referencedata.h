#pragma once

#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;

// The value lists of PRMHLP, by category.
namespace ValueList {
inline const QString Effects = QStringLiteral("0");        // "0" debit, "1" credit
inline const QString SecurityKinds = QStringLiteral("1");  // promissory note, cheque, deposit
inline const QString SecurityStatus = QStringLiteral("2"); // where a security stands
inline const QString Reversal = QStringLiteral("3");       // reversal marks
inline const QString Receivable = QStringLiteral("4");     // "0" receivable, "1" payable
inline const QString ExpenseTypes = QStringLiteral("5");   // edited by the expense-types window
inline const QString TransferStates = QStringLiteral("6"); // bank transfer pending / booked
} // namespace ValueList

// One row of the data that comes with every data folder: a subsystem, an
// entry of a value list or a VAT code.
struct TReferenceRow {
    QString group; // SYSTEMS, VATACC, or the PRMHLP category
    QString code;
    QString text;
    double percent = 0; // VAT codes only
};

// The subsystems a transaction type belongs to ("1" documents ... "5"
// material documents), in code order.
const QList<TReferenceRow>& DeliveredSubsystems();
// The value lists of PRMHLP but the expense types, by category and code.
const QList<TReferenceRow>& DeliveredValueLists();
// The VAT codes of a new data folder: the rates in force in Greece.
const QList<TReferenceRow>& DeliveredVatCodes();
// The code of the standard rate among them.
QString StandardVatCode();

// Puts the reference data in place, in one transaction: every missing
// subsystem and value-list row; the VAT codes when the folder has none at
// all (codes the user deleted stay deleted while others remain); and the
// default VAT code of the application parameter (-1, "1") when that row is
// missing or empty and the standard code exists. Rows that exist are never
// changed. Safe to run at every opening and from several workstations at
// once. Returns how many rows it added or filled.
int EnsureReferenceData(TEnhDatabase* db);

} // namespace varelo
