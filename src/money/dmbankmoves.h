#pragma once

#include "core/sessioncontext.h"
#include "data/datamodule.h"
#include "money/moneynames.h"

#include <QDate>
#include <QHash>
#include <optional>

namespace varelo {

class TEnhTable;

// A bank account: a bank's code and the account's code within it.
struct TBankAccountKey {
    QString bank;
    QString account;
};

// Inflows and outflows of the listed movements, each rounded to cents.
struct TBankTotals {
    double inflows = 0;
    double outflows = 0;
};

// The look-up lists of the bank card and statement.
enum class TBankList { Types, Partners, Banks, Accounts };

// The bank window's sort orders.
enum class TBankOrder { CompanyEntry, CompanyPartnerDate };

// A movement written for a security: its payment's (company, Trn_Id), date,
// type, partner, amount, account and notes.
struct TBankMovement {
    int company = 0;
    QVariant trnId;
    QDate date;
    QString type;
    QString partner;
    double amount = 0;
    TBankAccountKey account;
    QString notes;
};

// The movements of the bank accounts (BANKS1TRN). Movements entered by hand
// (CanUpdate) are changed here under the owner and link guard; those written
// for a security are refused without a word. A movement's type (subsystem
// "4") decides its side: Banks 1 an inflow, 0 or empty an outflow.
class TDmBankMoves : public TDataModule {
    Q_OBJECT
public:
    explicit TDmBankMoves(TEnhDatabase* db, TContextSource context);

    TEnhTable* Moves() const { return m_moves; }

    // The current company's movements when companyOnly, of one account when
    // given.
    void ShowMoves(bool companyOnly, const std::optional<TBankAccountKey>& account);
    void SetOrder(TBankOrder order);
    TBankOrder Order() const { return m_order; }

    // Over the listed movements whose type is a bank type.
    TBankTotals Totals() const;
    // "Εισροές: 1.234,50  Εκροές:200,00"
    static QString TotalsText(const TBankTotals& totals);

    // The account chosen on the card: the bank is filled when empty; an
    // account of another bank than the one set is refused.
    void ChooseAccount(const TBankAccountKey& account);

    void ReferenceDataChanged();

    // A look-up list, opened on first use: the bank types (subsystem "4"),
    // the partners of the company and the shared ones, the banks, and every
    // account (Bank_Cd, Cd, Account, DESCR, IBAN) by bank and code.
    TEnhDataSet* List(TBankList list);
    // The accounts of one bank, read again for each bank asked.
    TEnhDataSet* AccountsOf(const QString& bank);

private:
    void InstallRules();
    TContextSource m_context;
    TEnhTable* m_moves = nullptr;
    TBankOrder m_order = TBankOrder::CompanyEntry;
    TMoneyNames m_names;
    // The listed movements: "{Company_cd} = ? AND ..." with its values, the
    // fields prefixed by the table alias ("b" gives "b.{Company_cd}") when given.
    QString Condition(const QString& alias, QVariantList& values) const;
    bool m_companyOnly = true;
    std::optional<TBankAccountKey> m_account;
    bool m_accountSync = false;
    TEnhDataSet* m_bankAccounts = nullptr;
};

// Writes a movement for a security (CanUpdate false), inside the caller's
// transaction when there is one; returns its Id.
int WriteBankMovement(TEnhDatabase* db, const TBankMovement& movement);

} // namespace varelo
