#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;
class TEnhDataSet;
class TEnhTable;

// One account of a bank.
struct TBankAccountRow {
    QString code;
    QString descr;
    QString account; // the account number
    QString iban;
};

// One of the user's banks with its accounts, as the list prints it.
struct TBankRow {
    QString code;
    QString descr;
    QString hebic;
    QDate inDate;
    QString directoryBank;   // the directory's bank name for the branch code
    QString directoryBranch; // and its branch
    QList<TBankAccountRow> accounts; // in code order
};

// The user's banks (BANKS) and their accounts (BANKS1, keyed by bank and
// account code).
class TBanks {
public:
    explicit TBanks(TEnhDatabase* db) : m_db(db) {}

    // Every bank in code order, each with its accounts.
    QList<TBankRow> List() const;

    bool Exists(const QString& code) const;
    bool HasAccounts(const QString& bank) const;
    bool AccountExists(const QString& bank, const QString& account) const;

    // A bank with accounts is kept: "Αδύνατος η διαγραφή γιατί έχουν οριστεί
    // λογαριασμοί".
    void CheckMayDeleteBank(const QString& code) const;
    // An account that securities or bank movements of any company name is
    // kept as it is: "Υπάρχουν Αξιόγραφα με αυτόν τον Κωδικό Λογ/σμού",
    // "Υπάρχουν Κινήσεις Τραπεζών με αυτόν τον Κωδικό Λογ/σμού" (the checks
    // registered on "BANKS1", key: the list of bank and account codes).
    void CheckAccountNotInUse(const QString& bank, const QString& account) const;

    // Makes a banks table follow these rules: a new bank is dated today; its
    // code is required ("Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή") and must be
    // free; a bank with accounts is not deleted; a description longer than
    // the field (the longer names of the pick list) keeps its first 30
    // characters.
    void InstallOn(TEnhTable* banks);
    // Makes an accounts table, the detail of the banks table, follow these
    // rules: accounts change only while the bank is browsing and there is a
    // bank; a new account belongs to the current bank; its code is required
    // and unique within the bank; an account in use is neither deleted nor
    // given another code or number; after an account is saved, cancelled or
    // deleted the bank is back in browsing.
    void InstallOnAccounts(TEnhTable* accounts, TEnhDataSet* banks);

    // Writes a directory branch code into the current bank and saves it.
    static void SetBranch(TEnhDataSet* banks, const QString& hebic);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
