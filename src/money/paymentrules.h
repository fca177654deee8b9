#pragma once

#include "money/moneyconstants.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace varelo {

class TEnhDatabase;
struct TPaymentRow;
struct TSecurityRow;

// The rules that tie a payment (a PRSTRN row of FrmId 2) to the rows that
// settle it: its cash rows (CASHTRN) and its securities and deposits (CHKS),
// all carrying the payment's (company, Trn_Id). Moving and deleting a
// payment's rows, and paying a security, are the named operations of
// moneyoperations.h.

inline const QString NotReconciledMessage = QStringLiteral("H εγγραφή δεν έχει συμφωνημένα ποσά");

// What a settling row repeats of its payment.
struct TPaymentLink {
    QVariant company;
    QVariant trnId;
    QDate date;
    QString type;
    QString person;
};

// The amount a payment settles: net plus VAT less withholding.
double DueAmount(double net, double vat, double withheld);
// The sum of the stored cash rows and securities of a payment, each brought
// into the payment's currency (paymentMark) at 340,75 drachmas to the euro.
double SettledAmount(TEnhDatabase* db, const QVariant& company, const QVariant& trnId, const QVariant& paymentMark);
// What a row in its own currency (rowMark) is worth in the payment's.
double InPaymentCurrency(double amount, const QVariant& rowMark, const QVariant& paymentMark);
// Settled and due agree to 0.000001.
bool IsReconciled(double due, double settled);
// What a new settling row proposes: what is still due, never below 0,
// rounded to the decimals of the payment's currency.
double ProposedRemainder(double due, double settled, const QVariant& currencyMark);

// The status of a security paid into a bank account (9) or of a transfer
// booked to one (a deposit, kind "2", with status 1).
bool IsBookedStatus(const QVariant& kind, const QVariant& status);
// A security is booked when it stands in that status and the bank movement
// written for it exists (a movement of its payment not entered by hand): no
// window may change it while the bank movement stands. A status set by hand,
// with no movement written, can be set back.
bool IsBookedSecurity(TEnhDatabase* db, const TSecurityRow& security);
// The booked securities of a payment, in their order.
QList<TSecurityRow> BookedSecuritiesOf(TEnhDatabase* db, const QVariant& company, const QVariant& trnId);
// Refuses a booked status (IsBookedStatus) given by hand: a new row in it,
// or a row moved into it. Only paying a security or booking a transfer,
// which writes the bank movement, sets it.
void CheckBookedStatusNotTyped(const QVariant& kind, const QVariant& status, const QVariant& storedKind,
                               const QVariant& storedStatus, bool inserting);
// Refuses a change of a booked security with a message naming it.
void CheckSecurityNotBooked(TEnhDatabase* db, const TSecurityRow& security, bool deleting);

// A stored payment one of whose securities is booked keeps what the bank
// movement stands on: its company, date (whole days), type, person and
// amounts. A change of any of these is refused naming the security; other
// changes (comments, project) pass.
void CheckPaymentChangeAllowed(TEnhDatabase* db, const TPaymentRow& stored, const TPaymentRow& edited);

// A promissory note's or cheque's number is unique in its company and kind:
// refuses another stored security (not `id`) with the same number. With
// `locked`, runs inside the save's transaction after a lock on the number,
// so that two workstations saving it at once cannot both store it. Deposits
// (kind "2") have no number to check.
void CheckSecurityNumberUnique(TEnhDatabase* db, const QVariant& company, const QString& kind, const QString& number,
                               const QVariant& id, bool locked);

// The branch of the bank directory an IBAN names: a Greek IBAN ("GR") whose
// 7 characters from the 5th (bank and branch) are a directory code.
struct TIbanBranch {
    QString bank;
    QString branch;
    QString address;
};
std::optional<TIbanBranch> IbanBranch(TEnhDatabase* db, const QString& iban);
// Shown by the IBAN check: the bank, branch and address on three lines, or
// "Δεν βρέθηκε!!".
QString IbanBranchText(TEnhDatabase* db, const QString& iban);

} // namespace varelo
