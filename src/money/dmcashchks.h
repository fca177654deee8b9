#pragma once

#include "core/sessioncontext.h"
#include "data/datamodule.h"
#include "money/moneynames.h"
#include "money/paymentrules.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace varelo {

class TDmDocuments;
class TEnhTable;
class TUnitOfWork;

// The value lists the settlement's drop-downs offer.
enum class TSettleList { Partners, Kinds, Receivable, Statuses, TransferStates, Banks, Accounts };

// How the current payment of the payments window is settled: its cash rows
// (CASHTRN) and its securities and deposits (CHKS), each saved on its own.
// New rows take the payment's company, number, dates, type, person and
// currency and propose what is still due. After every change the module
// checks that the rows add up to the payment and, when they do not, says so
// through OnInformation; the change stays stored.
//
// The rows change only while the user may change the payment: it must be
// stored, made by him or by nobody, and he needs right 202. A security's
// number is unique per company and kind (promissory notes and cheques),
// checked again inside its save's transaction so that two workstations
// cannot both store it. A security booked to a bank account is not changed
// or deleted. Deleting a security deletes its attached files with it.
class TDmCashChks : public TDataModule {
    Q_OBJECT
public:
    explicit TDmCashChks(TDmDocuments* payments, TContextSource context);
    ~TDmCashChks() override;

    TEnhTable* Cash() const { return m_cash; }
    TEnhTable* Securities() const { return m_securities; }
    TDmDocuments* Payments() const { return m_payments; }

    // Shows the stored rows of the current payment (none while it is new).
    void Range();
    // The payment's key as stored (company, Trn_Id); nulls while it is new.
    QVariantList PaymentKey() const;
    // D, from the payment as edited; S, from the stored rows.
    double Due() const;
    double Settled() const;
    bool Reconciled() const;

    // Whether the user may change the settlement; the refusal's message.
    bool MayEdit() const;
    void CheckMayEdit() const;

    // Non-blocking information: an IBAN that is not acceptable, amounts
    // that do not agree. Without a hook nothing is shown.
    std::function<void(const QString& message)> OnInformation;

    // A Greek IBAN (GR, at least 20 characters) whose bank and branch code
    // (7 characters from the 5th) is in the bank directory.
    bool IbanAcceptable(const QString& iban) const;
    std::optional<TIbanBranch> IbanBranch(const QString& iban) const;

    // The texts of a drop-down, in code order (partners by name). The
    // accounts are those of the current security's bank, or all accounts
    // when it names none; banks and accounts start with an empty choice.
    QStringList Texts(TSettleList list);

    // The current security is a deposit (kind "2").
    bool CurrentIsDeposit() const;

    void ReferenceDataChanged();

private:
    void InstallCashRules();
    void InstallSecurityRules();
    void NewRow(TEnhDataSet* ds, bool security);
    void CheckLinkedToPayment(TEnhDataSet* ds) const;
    void CheckSecurity(TEnhDataSet* ds);
    void CheckUniqueNumber(TEnhDataSet* ds, bool locked);
    void AfterChange();
    void BankChanged();
    void ChooseAccount(const QString& description);
    QList<QPair<QString, QString>> PartnerChoices() const;

    TDmDocuments* m_payments;
    TContextSource m_context;
    TEnhTable* m_cash = nullptr;
    TEnhTable* m_securities = nullptr;
    std::unique_ptr<TUnitOfWork> m_securityUnit;
    TMoneyNames m_names;
    std::shared_ptr<struct TSettleNames> m_lookup;
    bool m_settingAccount = false;
};

} // namespace varelo
