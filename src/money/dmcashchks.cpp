/*
 * Manages the settlement rows of one payment held in a TDmDocuments module: cash rows (CASHTRN)
 * and securities (CHKS) that carry that payment's company and Trn_Id. Range filters both tables to
 * the payment's stored key. Every insert, edit and delete first passes CheckMayEdit, which needs
 * the payment saved, its owner's permission and right 202. New rows copy their key, dates, type,
 * person and a proposed amount from the payment, posting checks again that each row belongs to it,
 * and after every change the user is told when due and settled no longer agree. TSettleNames,
 * shared through m_lookup, holds the value lists, banks and accounts that name codes in the
 * calculated columns and turn descriptions chosen in the grid back into codes.
 */
#include "dmcashchks.h"

#include "core/attachments.h"
#include "core/fieldhelpers.h"
#include "core/nonecode.h"
#include "core/referencedata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/unitofwork.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/dmdocuments.h"
#include "money/moneyconstants.h"
#include "money/moneyrows.h"
#include "money/paymentrules.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>
#include <QSqlQuery>

namespace varelo {

namespace {

// The right to edit the payment, needed for any change to its settling rows.
constexpr int RightEditPayment = 202;
// Passed to OnInformation, not thrown, when a deposit's IBAN fails IbanAcceptable.
const QString IbanRefused = QStringLiteral("Το ΙΒΑΝ δεν είναι αποδεκτό (Ελληνικά ΙΒΑΝ GR και 25 αριθμοί)");

// One row of BANKS1, every column trimmed on load.
struct TAccountRow {
    QString bank;
    QString code;
    QString number;
    QString description;
    QString iban;
};

QString Trimmed(const TEnhDataSet* ds, const char* field)
{
    return ds->FieldByName(QLatin1String(field))->AsString().trimmed();
}

// Bank and account codes match regardless of surrounding spaces and of what FoldCase folds; the
// 0x1f separator keeps pairs such as ("AB", "C") and ("A", "BC") apart.
QString AccountKey(const QString& bank, const QString& code)
{
    return FoldCase(bank.trimmed()) + QChar(0x1f) + FoldCase(code.trimmed());
}

} // namespace

// Descriptions of the codes a security shows, read once: the value lists,
// the banks and their accounts (small tables).
struct TSettleNames {
    QList<QPair<QString, QString>> kinds, receivable, statuses, transfers, banks; // code, description
    QList<TAccountRow> accounts;

    // Both the code asked for and each listed code are folded before comparing; the first match
    // wins, and no match gives an empty description.
    static QString Find(const QList<QPair<QString, QString>>& list, const QString& code)
    {
        const QString key = FoldCase(code.trimmed());
        for (const auto& [c, d] : list)
            if (FoldCase(c) == key)
                return d;
        return {};
    }
    // Descriptions are compared exactly; when two codes share a description, the first code in the
    // list is returned.
    static std::optional<QString> CodeOf(const QList<QPair<QString, QString>>& list, const QString& text)
    {
        for (const auto& [c, d] : list)
            if (d == text)
                return c;
        return std::nullopt;
    }
    // Linear search by the folded bank and account key; null when the pair is not in BANKS1.
    const TAccountRow* Account(const QString& bank, const QString& code) const
    {
        const QString key = AccountKey(bank, code);
        for (const TAccountRow& a : accounts)
            if (AccountKey(a.bank, a.code) == key)
                return &a;
        return nullptr;
    }

    // Each list is replaced, not appended to. The object behind m_lookup is shared with the
    // calculated-field handlers and with the grid's OnChange handlers, so a reload changes what
    // they read without reinstalling them.
    void Load(TEnhDatabase* db)
    {
        auto list = [db](const QString& category) {
            QList<QPair<QString, QString>> rows;
            QSqlQuery q = db->Exec(
                db->Expand(QStringLiteral("SELECT {CD}, {Dscr} FROM {PRMHLP} WHERE {Category} = ? ORDER BY {CD}")),
                {category});
            while (q.next())
                rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
            return rows;
        };
        kinds = list(ValueList::SecurityKinds);
        receivable = list(ValueList::Receivable);
        statuses = list(ValueList::SecurityStatus);
        transfers = list(ValueList::TransferStates);
        banks.clear();
        QSqlQuery b = db->Exec(db->Expand(QStringLiteral("SELECT {CD}, {DESCR} FROM {BANKS} ORDER BY {CD}")));
        while (b.next())
            banks.append({b.value(0).toString().trimmed(), b.value(1).toString().trimmed()});
        accounts.clear();
        QSqlQuery a = db->Exec(db->Expand(QStringLiteral(
            "SELECT {Bank_Cd}, {Cd}, {Account}, {DESCR}, {IBAN} FROM {BANKS1} ORDER BY {Bank_Cd}, {Cd}")));
        while (a.next())
            accounts.append({a.value(0).toString().trimmed(), a.value(1).toString().trimmed(),
                             a.value(2).toString().trimmed(), a.value(3).toString().trimmed(),
                             a.value(4).toString().trimmed()});
    }
};

TDmCashChks::TDmCashChks(TDmDocuments* payments, TContextSource context)
    : TDataModule(payments->Database()), m_payments(payments), m_context(std::move(context)),
      m_names(payments->Database()), m_lookup(std::make_shared<TSettleNames>())
{
    // The value lists the securities name are completed when rows are
    // missing (an old data folder).
    EnsureReferenceData(Database());
    m_lookup->Load(Database());

    m_cash = NewTable(QStringLiteral("CASHTRN"));
    m_cash->SetIndexName(QStringLiteral("ICoTrnId"));
    for (const char* name : {"PartnerName", "Firm"})
        m_cash->AddCalcField(QLatin1String(name), TFieldType::String);
    // The partner is named for the row's own company, not the session's.
    m_cash->OnCalcFields += [names = m_names](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("PartnerName"))
            ->SetValue(names.Partner(ds->FieldByName(QStringLiteral("Company_cd"))->AsInteger(),
                                     Trimmed(ds, "Partn_Cd")));
        ds->FieldByName(QStringLiteral("Firm"))->SetValue(names.Person(Trimmed(ds, "Prs_Cd")));
    };

    m_securities = NewTable(QStringLiteral("CHKS"));
    m_securities->SetIndexName(QStringLiteral("ICoTrnId"));
    m_securities->SetAutoIncrement(QStringLiteral("Id"));
    for (const char* name : {"PartnerName", "Firm", "KindDescr", "PaidDescr", "StatusDescr", "BankDescr",
                             "AccountDescr", "AccountNumber", "AccountIban"})
        m_securities->AddCalcField(QLatin1String(name), TFieldType::String);
    // A status reads from the transfer states for a deposit and from the security statuses
    // otherwise; a null status gives an empty description.
    m_securities->OnCalcFields += [names = m_names, lookup = m_lookup](TEnhDataSet* ds) {
        auto set = [ds](const char* f, const QString& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
        set("PartnerName", names.Partner(ds->FieldByName(QStringLiteral("Company_cd"))->AsInteger(),
                                         Trimmed(ds, "Partn_Cd")));
        set("Firm", names.Person(Trimmed(ds, "Prs_cd")));
        const QString kind = Trimmed(ds, "Kind");
        set("KindDescr", TSettleNames::Find(lookup->kinds, kind));
        set("PaidDescr", TSettleNames::Find(lookup->receivable, Trimmed(ds, "Paid")));
        const TField* status = ds->FieldByName(QStringLiteral("Status"));
        set("StatusDescr", status->IsNull() ? QString()
                                            : TSettleNames::Find(kind == DepositKind ? lookup->transfers
                                                                                     : lookup->statuses,
                                                                 status->AsString()));
        set("BankDescr", TSettleNames::Find(lookup->banks, Trimmed(ds, "Bank_Cd")));
        // The account is found by its bank and account code together; with no match, all three
        // account columns stay empty.
        const TAccountRow* account = lookup->Account(Trimmed(ds, "Bank_Cd"), Trimmed(ds, "BankAccCd"));
        set("AccountDescr", account ? account->description : QString());
        set("AccountNumber", account ? account->number : QString());
        set("AccountIban", account ? account->iban : QString());
    };

    // The rules go in before Range first opens the tables, so the AfterOpen hooks (formats, labels
    // and OnChange handlers) apply from the first open.
    InstallCashRules();
    InstallSecurityRules();
    Range();
}

TDmCashChks::~TDmCashChks()
{
    m_securityUnit.reset();
}

// ---------------------------------------------------------------- the payment

QVariantList TDmCashChks::PaymentKey() const
{
    // A payment being inserted has no stored key yet, so it gives two nulls, like a closed or
    // empty table. Otherwise the stored company and Trn_Id are used, not values still being
    // edited.
    TEnhTable* p = m_payments->Documents();
    if (!p->Active() || p->State() == TDataSetState::Insert || p->IsEmpty())
        return {QVariant(), QVariant()};
    const TPaymentRow stored = PaymentRowOf(p, TRowVersion::Stored);
    return {stored.company, stored.trnId};
}

double TDmCashChks::Due() const
{
    // Due reads the payment's current values, unsaved edits included, while Settled uses the
    // stored key and currency mark.
    TEnhTable* p = m_payments->Documents();
    if (!p->Active() || (!p->IsEditing() && p->IsEmpty()))
        return 0;
    return PaymentRowOf(p).Due();
}

double TDmCashChks::Settled() const
{
    const QVariantList key = PaymentKey();
    // Summed by SettledAmount over the rows of the stored key, in the stored payment's currency
    // mark.
    return SettledAmount(Database(), key.value(0), key.value(1),
                         PaymentRowOf(m_payments->Documents(), TRowVersion::Stored).currencyMark);
}

bool TDmCashChks::Reconciled() const
{
    return IsReconciled(Due(), Settled());
}

void TDmCashChks::CheckMayEdit() const
{
    // Checked in order: a saved payment, then the payment's owner for editing, then right 202. The
    // first check that fails throws.
    if (PaymentKey().value(1).isNull())
        throw VareloError(QStringLiteral("Αποθηκεύστε πρώτα την κίνηση Πληρωμής-Είσπραξης"));
    CheckRecordOwner(PaymentRowOf(m_payments->Documents()).owner, TOwnerAction::Edit, m_context());
    TUsers(Database(), m_context).RequireRight(RightEditPayment);
}

bool TDmCashChks::MayEdit() const
{
    // Only VareloError becomes false; any other exception passes through.
    try {
        CheckMayEdit();
        return true;
    } catch (const VareloError&) {
        return false;
    }
}

void TDmCashChks::Range()
{
    // Any row being edited is brought back to browse mode before the filter changes under it.
    for (TEnhTable* t : {m_cash, m_securities})
        if (t->IsEditing())
            t->CheckBrowseMode();
    const QVariantList key = PaymentKey();
    for (TEnhTable* t : {m_cash, m_securities}) {
        // With no saved payment, the filter "1 = 0" lists nothing; otherwise both tables list the
        // stored company and Trn_Id. Each table is opened only the first time.
        if (key.value(1).isNull())
            t->SetFilter(QStringLiteral("1 = 0"));
        else
            t->SetFilter(Database()->Expand(QStringLiteral("{Company_cd} = ? AND {Trn_Id} = ?")), key);
        if (!t->Active())
            t->Open();
    }
}

// ---------------------------------------------------------------- rows

void TDmCashChks::NewRow(TEnhDataSet* ds, bool security)
{
    auto set = [ds](const char* f, const QVariant& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
    const QVariantList key = PaymentKey();
    const TPaymentRow payment = PaymentRowOf(m_payments->Documents());
    // The key comes from the stored payment, the other values from its current version. The amount
    // is what ProposedRemainder makes of due and settled in the payment's currency. Cash and
    // security tables spell the date, type and person fields with different case.
    const QVariant mark = payment.currencyMark;
    set("Company_cd", key.value(0));
    set("Trn_Id", key.value(1));
    set(security ? "In_date" : "In_Date", payment.entered);
    set("Trn_Dt", payment.date.isValid() ? QVariant(payment.date) : QVariant());
    set("Amnt", ProposedRemainder(Due(), Settled(), mark));
    set(security ? "Trn_cd" : "Trn_Cd", payment.type);
    set(security ? "Prs_cd" : "Prs_Cd", payment.person);
    set("Partn_Cd", NoneCode);
    // A settling row is in the payment's currency.
    if (IsEuroMark(mark))
        set(security ? "IsEuroChek" : "IsEuroCash", EuroMark);
    // Cash rows stop here; a security also gets the entry date as payment date, status 0 and the
    // cheque kind.
    if (!security)
        return;
    set("Pay_date", payment.entered);
    set("Status", 0);
    set("Kind", ChequeKind);
    // A type that credits the person: the person hands over a receivable
    // security; otherwise the company gives the person a payable one.
    const int credits = Database()
                            ->Scalar(Database()->Expand(QStringLiteral("SELECT {Prs} FROM {ACCTRNTB} WHERE {CD} = ?")),
                                     {payment.type})
                            .toInt();
    // Only Prs 1 on the payment's type gives Paid "0". Any other value, including a type missing
    // from ACCTRNTB, which reads as 0, gives "1" and puts the person's name, cut to 40 characters,
    // in Accept.
    if (credits == 1) {
        set("Paid", QStringLiteral("0"));
    } else {
        set("Paid", QStringLiteral("1"));
        set("Accept", m_names.Person(payment.person).left(40));
    }
}

void TDmCashChks::InstallCashRules()
{
    TEnhTable* c = m_cash;
    // Cash rows take the payment's guard for insert, edit and delete alike; no check of their own
    // is made.
    auto guard = [this](TEnhDataSet*) { CheckMayEdit(); };
    c->BeforeInsert += guard;
    c->BeforeEdit += guard;
    c->BeforeDelete += guard;
    c->OnNewRecord += [this](TEnhDataSet* ds) { NewRow(ds, false); };
    c->BeforePost += [this](TEnhDataSet* ds) {
        CheckLinkedToPayment(ds);
        for (const char* f : {"Trn_Dt", "Partn_Cd", "Amnt"})
            RequireValue(ds->FieldByName(QLatin1String(f)));
    };
    // After a save, cancel or delete, reconciliation is checked again through AfterChange.
    auto changed = [this](TEnhDataSet*) { AfterChange(); };
    c->AfterPost += changed;
    c->AfterCancel += changed;
    c->AfterDelete += changed;
    c->AfterOpen += [this](TEnhDataSet* ds) {
        SetFloatFormat(ds->FieldByName(QStringLiteral("Amnt")), m_context().amountDecimals, false, true);
        ds->FieldByName(QStringLiteral("Trn_Dt"))->SetDisplayLabel(QStringLiteral("Ημ/νία Kίνησης"));
        ds->FieldByName(QStringLiteral("Partn_Cd"))->SetDisplayLabel(QStringLiteral("Συνεταίρος"));
        ds->FieldByName(QStringLiteral("Amnt"))->SetDisplayLabel(QStringLiteral("Ποσό"));
        // The grid writes a partner's name into the calculated column. The first partner in
        // PartnerChoices with exactly that name sets Partn_Cd, and an unknown name leaves the code
        // as it was. PartnerChoices queries the database on each change.
        ds->FieldByName(QStringLiteral("PartnerName"))->OnChange = [this](TField* f) {
            const QString text = f->AsString();
            for (const auto& [code, name] : PartnerChoices())
                if (name == text) {
                    m_cash->FieldByName(QStringLiteral("Partn_Cd"))->SetValue(code);
                    return;
                }
        };
    };
}

void TDmCashChks::InstallSecurityRules()
{
    TEnhTable* s = m_securities;
    s->BeforeInsert += [this](TEnhDataSet*) { CheckMayEdit(); };
    // Editing and deleting a security also pass CheckSecurityNotBooked, told whether the row is
    // being deleted.
    auto notBooked = [this](TEnhDataSet* ds, bool deleting) {
        CheckMayEdit();
        const TSecurityRow security = SecurityRowOf(ds);
        CheckSecurityNotBooked(Database(), security, deleting);
    };
    s->BeforeEdit += [notBooked](TEnhDataSet* ds) { notBooked(ds, false); };
    s->BeforeDelete += [notBooked](TEnhDataSet* ds) { notBooked(ds, true); };
    s->OnNewRecord += [this](TEnhDataSet* ds) { NewRow(ds, true); };
    s->BeforePost += [this](TEnhDataSet* ds) { CheckSecurity(ds); };
    auto changed = [this](TEnhDataSet*) { AfterChange(); };
    s->AfterPost += changed;
    s->AfterCancel += changed;
    s->AfterDelete += changed;

    // A security is saved, and deleted with its attached files, in a
    // transaction of its own: the number is checked again there, after
    // other workstations' saves of the same number.
    m_securityUnit = std::make_unique<TUnitOfWork>(s);
    // Inside the unit's own transaction the number is checked with locked true. BeforePost made
    // the same check earlier with locked false.
    m_securityUnit->OnApply += [this](TEnhDataSet* ds) { CheckUniqueNumber(ds, true); };
    // Attached files are found by the security's Id as text under the securities registry.
    m_securityUnit->OnApplyDelete += [](TEnhDataSet* ds) {
        TAttachments(ds->Database())
            .DeleteOf(SecuritiesRegistryIndex, ds->FieldByName(QStringLiteral("Id"))->AsString());
    };

    s->AfterOpen += [this](TEnhDataSet* ds) {
        SetFloatFormat(ds->FieldByName(QStringLiteral("Amnt")), m_context().amountDecimals, false, true);
        auto label = [ds](const char* f, const char* text) {
            ds->FieldByName(QLatin1String(f))->SetDisplayLabel(QString::fromUtf8(text));
        };
        label("Trn_Dt", "Ημερομηνία κίνησης");
        label("Partn_Cd", "Συνεταίρος");
        label("Amnt", "Αξία");
        label("Aa", "Αριθμός Αξιογράφου");
        label("Status", "Κατάσταση");
        label("Pay_date", "Ημερομηνία Πληρωμής");
        label("Kind", "Γραμμάτιο Επιταγή");
        label("Paid", "Εισπρακτέο Πληρωτέο");
        // The drop-downs of the grid write descriptions: each becomes its code.
        auto byText = [this](const char* codeField, const QList<QPair<QString, QString>>* list) {
            return [this, codeField, list](TField* f) {
                const std::optional<QString> code = TSettleNames::CodeOf(*list, f->AsString());
                if (code)
                    m_securities->FieldByName(QLatin1String(codeField))->SetValue(*code);
            };
        };
        ds->FieldByName(QStringLiteral("KindDescr"))->OnChange = byText("Kind", &m_lookup->kinds);
        ds->FieldByName(QStringLiteral("PaidDescr"))->OnChange = byText("Paid", &m_lookup->receivable);
        // The description is looked up in the list that matches the row's current kind, and its
        // code is stored as an integer.
        ds->FieldByName(QStringLiteral("StatusDescr"))->OnChange = [this](TField* f) {
            const bool deposit = Trimmed(m_securities, "Kind") == DepositKind;
            const std::optional<QString> code =
                TSettleNames::CodeOf(deposit ? m_lookup->transfers : m_lookup->statuses, f->AsString());
            if (code)
                m_securities->FieldByName(QStringLiteral("Status"))->SetValue(code->toInt());
        };
        // An empty description clears Bank_Cd; a description not in the list leaves it as it was.
        ds->FieldByName(QStringLiteral("BankDescr"))->OnChange = [this](TField* f) {
            TField* bank = m_securities->FieldByName(QStringLiteral("Bank_Cd"));
            if (f->AsString().isEmpty()) {
                bank->Clear();
                return;
            }
            const std::optional<QString> code = TSettleNames::CodeOf(m_lookup->banks, f->AsString());
            if (code)
                bank->SetValue(*code);
        };
        ds->FieldByName(QStringLiteral("AccountDescr"))->OnChange = [this](TField* f) { ChooseAccount(f->AsString()); };
        ds->FieldByName(QStringLiteral("PartnerName"))->OnChange = [this](TField* f) {
            const QString text = f->AsString();
            for (const auto& [code, name] : PartnerChoices())
                if (name == text) {
                    m_securities->FieldByName(QStringLiteral("Partn_Cd"))->SetValue(code);
                    return;
                }
        };
        // Every change of the bank code passes through BankChanged, which keeps the account code
        // consistent with the new bank.
        ds->FieldByName(QStringLiteral("Bank_Cd"))->OnChange = [this](TField*) { BankChanged(); };
    };
}

void TDmCashChks::CheckLinkedToPayment(TEnhDataSet* ds) const
{
    // Whoever calls the module, a settling row belongs to the payment being
    // settled, under that payment's owner and right.
    CheckMayEdit();
    const QVariantList key = PaymentKey();
    const QVariant company = ds->FieldByName(QStringLiteral("Company_cd"))->Value();
    const QVariant trnId = ds->FieldByName(QStringLiteral("Trn_Id"))->Value();
    // Both fields are required, and the row's company and Trn_Id are compared as integers with the
    // stored payment key.
    if (company.isNull() || trnId.isNull() || company.toInt() != key.value(0).toInt() ||
        trnId.toInt() != key.value(1).toInt())
        throw VareloError(QStringLiteral("Η εγγραφή ανήκει μόνο στην κίνηση Πληρωμής-Είσπραξης που εξοφλεί"));
}

void TDmCashChks::CheckSecurity(TEnhDataSet* ds)
{
    CheckLinkedToPayment(ds);
    {
        // The booked-status check compares the status being saved with the stored one and is told
        // whether the row is new.
        const TSecurityRow now = SecurityRowOf(ds);
        const TSecurityRow stored = SecurityRowOf(ds, TRowVersion::Stored);
        CheckBookedStatusNotTyped(now.kind, now.status, stored.kind, stored.status,
                                  ds->State() == TDataSetState::Insert);
    }
    auto field = [ds](const char* f) { return ds->FieldByName(QLatin1String(f)); };
    RequireValue(field("Trn_Dt"));
    RequireValue(field("Partn_Cd"));
    RequireValue(field("Amnt"));
    const QString kind = Trimmed(ds, "Kind");
    if (kind < DepositKind)
        RequireValue(field("Aa"));
    for (const char* f : {"Status", "Pay_date", "Kind", "Paid"})
        RequireValue(field(f));
    // A deposit's IBAN failing the check only informs the user and the save goes on. Every other
    // kind needs a number that is unique, checked here without the lock.
    if (kind == DepositKind) {
        if (!IbanAcceptable(Trimmed(ds, "IBAN")) && OnInformation)
            OnInformation(IbanRefused);
    } else {
        RequireValue(field("Aa"));
        CheckUniqueNumber(ds, false);
    }
    // A bank without an account code is refused; an account without a bank is not checked here.
    if (!Trimmed(ds, "Bank_Cd").isEmpty() && Trimmed(ds, "BankAccCd").isEmpty())
        throw VareloError(QStringLiteral("Δεν έχει οριστεί ο Κωδικός Λογαριασμού"));
}

void TDmCashChks::CheckUniqueNumber(TEnhDataSet* ds, bool locked)
{
    // The payment's company, which the row carries.
    const TSecurityRow security = SecurityRowOf(ds);
    // locked is false from BeforePost and true from the unit of work's apply.
    CheckSecurityNumberUnique(Database(), security.company, security.kind, security.number, security.id, locked);
}

void TDmCashChks::AfterChange()
{
    // Nothing is said while there is no saved payment or when due and settled reconcile; otherwise
    // the user only gets the message, and no change is undone.
    if (PaymentKey().value(1).isNull() || Reconciled())
        return;
    if (OnInformation)
        OnInformation(NotReconciledMessage);
}

// ---------------------------------------------------------------- bank and account

void TDmCashChks::BankChanged()
{
    // ChooseAccount sets Bank_Cd while this flag is up, and the bank's OnChange would otherwise
    // come here and overwrite the account being set. QScopedValueRollback drops the flag on every
    // return.
    if (m_settingAccount)
        return;
    QScopedValueRollback guard(m_settingAccount, true);
    const QString bank = Trimmed(m_securities, "Bank_Cd");
    TField* account = m_securities->FieldByName(QStringLiteral("BankAccCd"));
    QStringList codes;
    for (const TAccountRow& a : std::as_const(m_lookup->accounts))
        if (!bank.isEmpty() && EqualFolded(a.bank, bank))
            codes << a.code;
    // A bank with exactly one account gets that account. With several, the current account stays
    // if it belongs to the bank and is cleared otherwise. An empty bank has no accounts, so any
    // account is cleared.
    if (codes.size() == 1) {
        account->SetValue(codes.first());
        return;
    }
    const QString current = account->AsString().trimmed();
    const bool belongs = std::any_of(codes.begin(), codes.end(), [&](const QString& c) { return EqualFolded(c, current); });
    if (!current.isEmpty() && !belongs)
        account->Clear();
}

void TDmCashChks::ChooseAccount(const QString& description)
{
    TField* account = m_securities->FieldByName(QStringLiteral("BankAccCd"));
    // An empty description clears the account. Otherwise the first account with exactly that
    // description is taken, within the set bank when there is one; with no bank set, its bank is
    // filled too. No match changes nothing.
    if (description.isEmpty()) {
        account->Clear();
        return;
    }
    const QString bank = Trimmed(m_securities, "Bank_Cd");
    for (const TAccountRow& a : std::as_const(m_lookup->accounts)) {
        if ((!bank.isEmpty() && !EqualFolded(a.bank, bank)) || a.description != description)
            continue;
        QScopedValueRollback guard(m_settingAccount, true);
        if (bank.isEmpty())
            m_securities->FieldByName(QStringLiteral("Bank_Cd"))->SetValue(a.bank);
        account->SetValue(a.code);
        return;
    }
}

// ---------------------------------------------------------------- look-ups

QList<QPair<QString, QString>> TDmCashChks::PartnerChoices() const
{
    // The partners of the payment's company and the shared ones, by name.
    QVariant company = PaymentKey().value(0);
    // With no saved payment, the session's company is used.
    if (company.isNull())
        company = m_context().companyCode;
    QList<QPair<QString, QString>> rows;
    QSqlQuery q = Database()->Exec(
        Database()->Expand(QStringLiteral("SELECT {CD}, {Name} FROM {PARTNERS} WHERE {Company_Cd} IN (?, 0) "
                                          "ORDER BY {Name}, {CD}, {Company_Cd} DESC")),
        {company});
    QSet<QString> seen;
    // Codes are kept once, folded. Among rows of the same name and code, Company_Cd DESC puts the
    // company's row before the shared row 0 when the company code is positive, so the company's
    // partner is the one kept.
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        if (seen.contains(FoldCase(code)))
            continue;
        seen.insert(FoldCase(code));
        rows.append({code, q.value(1).toString().trimmed()});
    }
    return rows;
}

QStringList TDmCashChks::Texts(TSettleList list)
{
    QStringList texts;
    auto descriptions = [&texts](const QList<QPair<QString, QString>>& rows) {
        for (const auto& row : rows)
            texts << row.second;
    };
    switch (list) {
    case TSettleList::Partners:
        descriptions(PartnerChoices());
        break;
    case TSettleList::Kinds:
        descriptions(m_lookup->kinds);
        break;
    case TSettleList::Receivable:
        descriptions(m_lookup->receivable);
        break;
    case TSettleList::Statuses:
        descriptions(m_lookup->statuses);
        break;
    case TSettleList::TransferStates:
        descriptions(m_lookup->transfers);
        break;
    case TSettleList::Banks:
        // The empty first entry lets the grid choose no bank; the BankDescr handler clears Bank_Cd
        // on it.
        texts << QString();
        descriptions(m_lookup->banks);
        break;
    case TSettleList::Accounts: {
        // The empty first entry clears the account through ChooseAccount. Accounts are limited to
        // the current security's bank, and with no row or no bank every account is listed.
        texts << QString();
        const QString bank =
            m_securities->Active() && (m_securities->IsEditing() || !m_securities->IsEmpty())
                ? Trimmed(m_securities, "Bank_Cd")
                : QString();
        for (const TAccountRow& a : std::as_const(m_lookup->accounts))
            if (bank.isEmpty() || EqualFolded(a.bank, bank))
                texts << a.description;
        break;
    }
    }
    return texts;
}

bool TDmCashChks::CurrentIsDeposit() const
{
    TEnhTable* s = m_securities;
    // A closed table, or an empty one with nothing being inserted, has no current security, so it
    // is not a deposit.
    if (!s->Active() || (!s->IsEditing() && s->IsEmpty()))
        return false;
    return Trimmed(s, "Kind") == DepositKind;
}

std::optional<TIbanBranch> TDmCashChks::IbanBranch(const QString& iban) const
{
    return varelo::IbanBranch(Database(), iban);
}

bool TDmCashChks::IbanAcceptable(const QString& iban) const
{
    const QString text = iban.trimmed();
    // Trimmed text of at least 20 characters starting with "GR" whose branch IbanBranch finds in
    // the database.
    return text.size() >= 20 && text.left(2) == QLatin1String("GR") && IbanBranch(text).has_value();
}

void TDmCashChks::ReferenceDataChanged()
{
    // Names and value lists are read again. Tables with a row being edited are not refreshed, so
    // their calculated columns keep the old text until the next refresh.
    m_names.Clear();
    m_lookup->Load(Database());
    for (TEnhTable* t : {m_cash, m_securities})
        if (t->Active() && !t->IsEditing())
            t->Refresh();
}

} // namespace varelo
