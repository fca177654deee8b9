/*
 * Reads the user's banks and their accounts for the list, and hooks the editing rules onto generic
 * tables. List joins each bank to the branch directory by branch code, then runs one account query
 * per bank. InstallOn adds the shared code-table rules and field labels to the banks table.
 * InstallOnAccounts attaches handlers to the accounts table that read the banks dataset passed in
 * at insert, edit, save and delete time, so that dataset must stay valid for as long as the
 * accounts table can fire them. SetBranch stores a directory code in the current bank.
 */
#include "banks.h"

#include "bankdirectory.h"

#include "core/codetable.h"
#include "core/fieldhelpers.h"
#include "core/subsystemrules.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

#include <QHash>
#include <QSqlQuery>

namespace varelo {

namespace {

// Column names of BANKS1 used by the account handlers; the banks table's own code column is "CD".
const QString BankCode = QStringLiteral("Bank_Cd");
const QString AccountCode = QStringLiteral("Cd");
const QString AccountNumber = QStringLiteral("Account");

// True only when the banks dataset is open, browsing (not inserting or editing) and has a row. An
// unsaved new bank, or a bank being edited, therefore blocks account changes.
bool BankHasRecord(TEnhDataSet* banks)
{
    return banks->Active() && banks->State() == TDataSetState::Browse && !banks->IsEmpty();
}

} // namespace

QList<TBankRow> TBanks::List() const
{
    QList<TBankRow> banks;
    QHash<QString, int> position;
    // The LEFT JOIN keeps banks whose branch code has no directory row; for them, directoryBank
    // and directoryBranch come back as empty strings.
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral(
        "SELECT b.{CD}, b.{DESCR}, b.{HEBIC}, b.{IN_DATE}, g.{Bank_Name}, g.{Branch} FROM {BANKS} b "
        "LEFT JOIN {BanksGR} g ON g.{Bank_HEBIC} = b.{HEBIC} ORDER BY b.{CD}")));
    while (q.next()) {
        TBankRow r;
        r.code = q.value(0).toString();
        r.descr = q.value(1).toString();
        r.hebic = q.value(2).toString();
        r.inDate = StoredDate(q.value(3));
        r.directoryBank = q.value(4).toString();
        r.directoryBranch = q.value(5).toString();
        position.insert(r.code, int(banks.size()));
        banks.append(r);
    }
    // Accounts are read per bank, so that the folding of codes stays the database's.
    const QString accounts = m_db->Expand(QStringLiteral(
        "SELECT {Cd}, {DESCR}, {Account}, {IBAN} FROM {BANKS1} WHERE {Bank_Cd} = ? ORDER BY {Cd}"));
    // Each bank's code is bound as the parameter of the same query, so a bank with no accounts
    // keeps an empty list, and the query count grows with the number of banks.
    for (TBankRow& bank : banks) {
        QSqlQuery a = m_db->Exec(accounts, {bank.code});
        while (a.next())
            bank.accounts.append(
                {a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString()});
    }
    return banks;
}

bool TBanks::Exists(const QString& code) const
{
    return KeyExists(m_db, QStringLiteral("BANKS"), {QStringLiteral("CD")}, {code});
}

bool TBanks::HasAccounts(const QString& bank) const
{
    return m_db->Exists(m_db->Expand(QStringLiteral("SELECT 1 FROM {BANKS1} WHERE {Bank_Cd} = ?")), {bank});
}

bool TBanks::AccountExists(const QString& bank, const QString& account) const
{
    // The key is the pair of bank and account code, so the same account code may exist under two
    // banks.
    return KeyExists(m_db, QStringLiteral("BANKS1"), {BankCode, AccountCode}, {bank, account});
}

void TBanks::CheckMayDeleteBank(const QString& code) const
{
    if (HasAccounts(code))
        throw VareloError(QStringLiteral("Αδύνατος η διαγραφή γιατί έχουν οριστεί λογαριασμοί"));
}

void TBanks::CheckAccountNotInUse(const QString& bank, const QString& account) const
{
    // An account code is unique only within its bank: the key is both.
    CheckNotInUse(m_db, QStringLiteral("BANKS1"), QVariantList{bank, account});
}

void TBanks::InstallOn(TEnhTable* banks)
{
    TEnhDatabase* db = m_db;
    TCodeTableRules rules;
    rules.table = QStringLiteral("BANKS");
    rules.duplicateMessage = QStringLiteral("Ο Κωδικός Υπάρχει ήδη");
    // Captures the database rather than this object and builds a temporary TBanks at delete time,
    // so the handler keeps working after this TBanks is gone.
    rules.beforeDelete = [db](TEnhDataSet* ds) {
        TBanks(db).CheckMayDeleteBank(ds->FieldByName(QStringLiteral("CD"))->AsString());
    };
    // The code is asked for before it is looked up.
    rules.requireCode = true;
    InstallCodeTableRules(db, banks, rules);
    // Fields are made anew at every open.
    auto hookFields = [](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("CD"))->SetDisplayLabel(QStringLiteral("Κωδικός"));
        ds->FieldByName(QStringLiteral("HEBIC"))->SetDisplayLabel(QStringLiteral("Κωδικός Καταστήματος"));
        // Several names of the pick list are longer than the description.
        ds->FieldByName(QStringLiteral("DESCR"))->OnChange = [](TField* f) {
            if (f->Size() > 0 && f->AsString().size() > f->Size())
                f->SetAsString(f->AsString().left(f->Size()));
        };
    };
    banks->AfterOpen += hookFields;
    if (banks->Active())
        hookFields(banks);
}

void TBanks::InstallOnAccounts(TEnhTable* accounts, TEnhDataSet* banks)
{
    TEnhDatabase* db = m_db;
    // Accounts change only under a bank that is itself saved.
    auto mayChange = [banks](TEnhDataSet*) {
        if (!BankHasRecord(banks))
            Abort();
    };
    accounts->BeforeInsert += mayChange;
    accounts->BeforeEdit += mayChange;
    // The new account takes the current bank's code as its bank and is dated today.
    accounts->OnNewRecord += [banks](TEnhDataSet* ds) {
        ds->FieldByName(BankCode)->SetValue(banks->FieldByName(QStringLiteral("CD"))->Value());
        ds->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate::currentDate());
    };
    accounts->BeforePost += [db, banks](TEnhDataSet* ds) {
        TBanks rules(db);
        TField* bank = ds->FieldByName(BankCode);
        // A bank code still empty at save time is filled from the current bank, so an account is
        // never saved without a bank.
        if (bank->IsNull())
            bank->SetValue(banks->FieldByName(QStringLiteral("CD"))->Value());
        TField* code = ds->FieldByName(AccountCode);
        RequireText(code);
        // A new row only needs its key to be free; the in-use check below applies to existing
        // accounts.
        if (ds->State() == TDataSetState::Insert) {
            if (rules.AccountExists(bank->AsString(), code->AsString()))
                throw VareloError(QStringLiteral("Ο Κωδικός Υπάρχει ήδη"));
            return;
        }
        // A changed code or number must not leave securities or bank
        // movements pointing at an account that is no longer there.
        const QVariantList& old = ds->OldValues();
        const QString oldBank = old.value(bank->Index()).toString();
        const QString oldCode = old.value(code->Index()).toString();
        const QString oldNumber = old.value(ds->FieldByName(AccountNumber)->Index()).toString();
        // Both key parts compare without regard to case, so renaming "a1" to "A1" is not a key
        // change. The account number compares exactly: changing "123" to "124" still runs the
        // in-use check on the old bank and code.
        const bool keyChanged = oldBank.compare(bank->AsString(), Qt::CaseInsensitive) != 0 ||
                                oldCode.compare(code->AsString(), Qt::CaseInsensitive) != 0;
        if (keyChanged || oldNumber != ds->FieldByName(AccountNumber)->AsString())
            rules.CheckAccountNotInUse(oldBank, oldCode);
        // The duplicate check runs only when the key changed; otherwise an unchanged row would
        // find itself and be refused.
        if (keyChanged && rules.AccountExists(bank->AsString(), code->AsString()))
            throw VareloError(QStringLiteral("Ο Κωδικός Υπάρχει ήδη"));
    };
    accounts->BeforeDelete += [db, banks](TEnhDataSet* ds) {
        // Deleting needs the same browsing bank as inserting and editing, and is then refused for
        // an account still in use.
        if (!BankHasRecord(banks))
            Abort();
        TBanks(db).CheckAccountNotInUse(ds->FieldByName(BankCode)->AsString(),
                                        ds->FieldByName(AccountCode)->AsString());
    };
    // Puts an editing bank back into browsing through CheckBrowseMode, so the next account change
    // passes mayChange.
    auto bankBrowsing = [banks](TEnhDataSet*) {
        if (banks->IsEditing())
            banks->CheckBrowseMode();
    };
    accounts->AfterPost += bankBrowsing;
    accounts->AfterCancel += bankBrowsing;
    accounts->AfterDelete += bankBrowsing;
    auto labels = [](TEnhDataSet* ds) {
        ds->FieldByName(AccountCode)->SetDisplayLabel(QStringLiteral("Κωδικός"));
        ds->FieldByName(QStringLiteral("DESCR"))->SetDisplayLabel(QStringLiteral("Περιγραφή"));
        ds->FieldByName(AccountNumber)->SetDisplayLabel(QStringLiteral("Αριθμός Λογαριασμού"));
    };
    accounts->AfterOpen += labels;
    if (accounts->Active())
        labels(accounts);
}

void TBanks::SetBranch(TEnhDataSet* banks, const QString& hebic)
{
    // With nothing to edit and no row, the call does nothing. If the bank is already being
    // inserted or edited, that pending change is saved together with the code.
    if (!banks->IsEditing()) {
        if (banks->IsEmpty())
            return;
        banks->Edit();
    }
    banks->FieldByName(QStringLiteral("HEBIC"))->SetAsString(hebic.trimmed());
    banks->Post();
}

} // namespace varelo
