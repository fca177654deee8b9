#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace varelo {

class TEnhDataSet;

// The fields of the money tables that the money rules read, each named once:
// a rule reads a row through these small typed views, not through field
// names spread over the code.

// Which values of a dataset's current row: as being edited, or as stored
// when the edit began (the record's old values; the current ones while the
// dataset browses or inserts).
enum class TRowVersion { Current, Stored };

// A document or payment (PRSTRN).
struct TPaymentRow {
    QVariant company; // COMPANY_CD
    QVariant trnId;   // Trn_Id
    QDate date;       // Trn_Dt
    QString type;     // TRN_CD
    QString person;   // Prs_CD
    double net = 0;      // AMNT
    double vat = 0;      // Vat_amnt
    double withheld = 0; // PARAKRATHSH
    QVariant currencyMark; // IsEuroPrs
    QVariant owner;        // Usr_Cd
    QVariant entered;      // IN_DATE

    // What the payment settles: net plus VAT less withholding.
    double Due() const;
    // The key its settling rows carry: (company, Trn_Id).
    bool HasKey() const { return !company.isNull() && !trnId.isNull(); }
};
TPaymentRow PaymentRowOf(const TEnhDataSet* payments, TRowVersion version = TRowVersion::Current);

// A security or deposit (CHKS).
struct TSecurityRow {
    QVariant id;      // Id
    QVariant company; // Company_cd
    QVariant trnId;   // Trn_Id: the payment it settles
    QString kind;     // Kind: "0" promissory note, "1" cheque, "2" deposit
    QVariant status;  // Status
    QString number;   // Aa
    QString bank;     // Bank_Cd
    QString account;  // BankAccCd
    QString partner;  // Partn_Cd
    QDate payDate;    // Pay_date
    double amount = 0;     // Amnt, in the row's currency
    QString currencyMark;  // IsEuroChek
    QString side;          // Paid: "0" receivable (inflow), "1" payable (outflow)
    QString iban;          // IBAN
    QString accepter;      // Accept
};
TSecurityRow SecurityRowOf(const TEnhDataSet* securities, TRowVersion version = TRowVersion::Current);

} // namespace varelo
