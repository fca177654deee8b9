#pragma once

#include "core/sessioncontext.h"
#include "data/datamodule.h"
#include "money/dmbankmoves.h"
#include "money/moneynames.h"

#include <QDate>
#include <QHash>
#include <memory>
#include <optional>

namespace varelo {

struct TSecurityRow;

class TEnhTable;
class TUnitOfWork;

// The securities window shows cheques and promissory notes, or bank
// transfers (deposits, kind "2").
enum class TChequeMode { Securities, Transfers };

// Sort orders; the first five are the securities mode's, the others the
// transfers mode's, in the order of their drop-downs.
enum class TChequeOrder { KindNumber, KindPaidPayDate, PartnerDate, Person, StatusKind, Entry, PayDate, TransferPerson };
QList<TChequeOrder> ChequeOrders(TChequeMode mode);
QString ChequeOrderCaption(TChequeOrder order);

// The condition (identifiers expanded) and its values for the securities a
// window or printout shows: the company's when companyOnly, the mode's kinds,
// and the criteria when given.
QString ChequeCondition(TEnhDatabase* db, TChequeMode mode, bool companyOnly, int companyCode,
                        const TChequeCriteria* criteria, QVariantList& values);

// The open securities' totals in the program's currency: receivable
// (inflows) and payable (outflows).
struct TChequeTotals {
    double receivable = 0;
    double payable = 0;
};

// The look-up lists of the window and its dialogs.
enum class TChequeList { Persons, Partners, Accounts, Statuses, TransferStates, Kinds, Types, Banks };

// The securities and transfers (CHKS) as the securities window follows them:
// listed by mode, company and criteria; their number, kind and status
// changed (the number checked as the settlement checks it; a booked security
// not at all); none inserted or deleted here. Paying a security books it to
// a bank account: its status and the bank movement change together, once.
class TDmCheques : public TDataModule {
    Q_OBJECT
public:
    explicit TDmCheques(TEnhDatabase* db, TContextSource context);
    ~TDmCheques() override;

    TEnhTable* Cheques() const { return m_cheques; }

    TChequeMode Mode() const { return m_mode; }
    void SetMode(TChequeMode mode);
    // The rows listed: the current company's when companyOnly, those meeting
    // the criteria when given.
    void ShowRows(bool companyOnly, const std::optional<TChequeCriteria>& criteria);
    void SetOrder(TChequeOrder order);
    TChequeOrder Order() const { return m_order; }

    // Over the listed rows with status below 4, converted to the program's
    // currency; and the label's text.
    TChequeTotals Totals() const;
    QString TotalsText() const;

    // The pay action: an open security ("Πληρωμή", status 0 to 2) or a
    // pending transfer (status 0).
    bool CanPay() const;
    // The bank movement proposed for the current security: its date, bank,
    // account, amount (in the program's currency), partner and description.
    // Saves pending edits of the security first.
    TBankMovement PayProposal();
    // Books the security proposed: in one transaction its status becomes 9
    // (a transfer: 1), provided no one changed it since the proposal, and
    // the movement is written under the security's company. Refused when a
    // type, bank or account is missing.
    void Pay(const TBankMovement& movement);

    // A look-up list (opened on first use; the accounts of a bank when given).
    TEnhDataSet* List(TChequeList list);
    // The accounts of a bank (all when empty): code, number, description, IBAN.
    struct TAccount {
        QString bank, code, number, description, iban;
    };
    QList<TAccount> Accounts(const QString& bank) const;

    void ReferenceDataChanged();

private:
    void CheckMayChange(const TSecurityRow& security) const;
    void InstallRules();
    QString Text(const char* field) const;
    QString PayDescription() const;

    TContextSource m_context;
    TEnhTable* m_cheques = nullptr;
    std::unique_ptr<TUnitOfWork> m_unit;
    TChequeMode m_mode = TChequeMode::Securities;
    TChequeOrder m_order = TChequeOrder::KindNumber;
    bool m_companyOnly = true;
    std::optional<TChequeCriteria> m_criteria;
    TMoneyNames m_names;
    std::shared_ptr<QHash<QString, QString>> m_descriptions; // "category|code" and "bank|code" texts
    // The security a payment was proposed for, with its status then.
    QVariant m_proposedId;
    QVariant m_proposedStatus;
};

} // namespace varelo
