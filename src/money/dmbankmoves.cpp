/*
 * Bank movements on table BANKS1TRN: one table with calculated display fields, rules attached to
 * its events, a filter by company and by bank account, and two orders kept as indexes. Totals sums
 * inflows and outflows under the same condition the filter uses, while List and AccountsOf feed
 * the drop-downs. m_accountSync stops the bank field's change handler from clearing the account
 * while ChooseAccount, or the handler itself, sets fields. WriteBankMovement inserts a movement
 * directly with CanUpdate false, which the edit and delete guard then refuses without a message.
 */
#include "dmbankmoves.h"

#include "core/fieldhelpers.h"
#include "core/formats.h"
#include "data/autoincrement.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/moneylink.h"

#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QStringList>

namespace varelo {

namespace {

QString IndexOf(TBankOrder order)
{
    // CompanyEntry uses ICoTrnId; any other order uses ICoPartDate.
    return order == TBankOrder::CompanyEntry ? QStringLiteral("ICoTrnId") : QStringLiteral("ICoPartDate");
}

} // namespace

TDmBankMoves::TDmBankMoves(TEnhDatabase* db, TContextSource context)
    : TDataModule(db), m_context(std::move(context)), m_names(db)
{
    m_moves = NewTable(QStringLiteral("BANKS1TRN"));
    m_moves->SetAutoIncrement(QStringLiteral("Id"));
    m_moves->SetIndexName(IndexOf(m_order));
    // Display-only fields, filled on each row by the calc handler below.
    for (const char* name : {"TrnDesc", "PartnerName", "PersonName", "BankDescr", "AccountDescr", "AccountNo",
                             "IBAN", "NotesLine"})
        m_moves->AddCalcField(QLatin1String(name), TFieldType::String);
    // The handler captures the database, the names and the context source, not the module.
    m_moves->OnCalcFields += [db, names = m_names, context = m_context](TEnhDataSet* ds) {
        auto text = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
        auto set = [ds](const char* f, const QVariant& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
        set("TrnDesc", names.Type(text("Trn_Cd")));
        set("PartnerName", names.Partner(context().companyCode, text("Partn_Cd")));
        set("PersonName", names.Person(text("Prs_Cd")));
        // The list shows the notes on one line.
        QString notes = text("Notes");
        // CRLF goes first so a pair becomes one space, not two; lone LF and CR follow. Example:
        // "a\r\nb\nc" becomes "a b c".
        notes.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        set("NotesLine", notes.replace(QLatin1Char('\r'), QLatin1Char(' ')));
        const QString bank = text("Banks_Cd").trimmed();
        const QString account = text("Banks1_Cd").trimmed();
        // Without a bank all four bank columns are null and no query runs.
        if (bank.isEmpty()) {
            for (const char* f : {"BankDescr", "AccountDescr", "AccountNo", "IBAN"})
                set(f, QVariant());
            return;
        }
        set("BankDescr", db->Scalar(db->Expand(QStringLiteral("SELECT {DESCR} FROM {BANKS} WHERE {CD} = ?")), {bank}));
        // Looks up the account by both bank and account code; when nothing matches, the three
        // account columns are null.
        QSqlQuery q = db->Exec(db->Expand(QStringLiteral(
                                   "SELECT {DESCR}, {Account}, {IBAN} FROM {BANKS1} WHERE {Bank_Cd} = ? AND {Cd} = ?")),
                               {bank, account});
        const bool found = q.next();
        set("AccountDescr", found ? q.value(0) : QVariant());
        set("AccountNo", found ? q.value(1) : QVariant());
        set("IBAN", found ? q.value(2) : QVariant());
    };
    // The rules go in before the table opens, so the AfterOpen handler runs on the first open too.
    InstallRules();
    // Starts on the company's movements of every account; the table is still closed, so only the
    // filter is set here.
    ShowMoves(true, std::nullopt);
    m_moves->Open();
    m_moves->Last();
}

void TDmBankMoves::InstallRules()
{
    TEnhTable* m = m_moves;
    // New rows are editable, dated today and belong to the session's company.
    m->OnNewRecord += [this](TEnhDataSet* ds) {
        auto set = [ds](const char* f, const QVariant& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
        const QDate today = QDate::currentDate();
        set("CanUpdate", true);
        set("In_Date", today);
        set("Trn_Dt", today);
        set("Company_cd", m_context().companyCode);
    };
    // Shared by BeforeEdit, BeforeDelete and CheckDelete: a row with CanUpdate false aborts
    // quietly, and any other row goes through CheckLinkedRow with its company, Trn_Id and the
    // action.
    auto guard = [this](TEnhDataSet* ds, TOwnerAction action) {
        // Movements written for a security stay as written, without a word.
        if (!ds->FieldByName(QStringLiteral("CanUpdate"))->AsBoolean())
            Abort();
        CheckLinkedRow(Database(), ds->FieldByName(QStringLiteral("Company_cd"))->Value(),
                       ds->FieldByName(QStringLiteral("Trn_Id"))->Value(), action, m_context());
    };
    m->BeforeEdit += [guard](TEnhDataSet* ds) { guard(ds, TOwnerAction::Edit); };
    m->BeforeDelete += [guard](TEnhDataSet* ds) { guard(ds, TOwnerAction::Delete); };
    m->CheckDelete += [guard](TEnhDataSet* ds) { guard(ds, TOwnerAction::Delete); };
    m->AfterOpen += [this](TEnhDataSet* ds) {
        // The amount's decimals follow the session context on each open.
        SetFloatFormat(ds->FieldByName(QStringLiteral("Amnt")), m_context().amountDecimals, false, true);
        // Clearing or changing the bank clears an account that is not its own.
        ds->FieldByName(QStringLiteral("Banks_Cd"))->OnChange = [this](TField* bank) {
            if (m_accountSync)
                return;
            TField* account = m_moves->FieldByName(QStringLiteral("Banks1_Cd"));
            if (account->IsNull())
                return;
            // Example: the bank changes from A to B with account 01; if B has an account 01 it
            // stays, otherwise it is cleared; clearing the bank always clears the account.
            const bool own = !bank->AsString().trimmed().isEmpty() &&
                             Database()->Exists(QStringLiteral("SELECT 1 FROM {BANKS1} WHERE {Bank_Cd} = ? AND {Cd} = ?"),
                                                {bank->AsString().trimmed(), account->AsString().trimmed()});
            if (!own) {
                // The flag is restored when the scope ends, even if Clear throws.
                QScopedValueRollback sync(m_accountSync, true);
                account->Clear();
            }
        };
    };
}

void TDmBankMoves::ChooseAccount(const TBankAccountKey& account)
{
    TEnhTable* m = m_moves;
    if (!m->IsEditing())
        m->Edit();
    TField* bank = m->FieldByName(QStringLiteral("Banks_Cd"));
    const QString current = bank->AsString().trimmed();
    // The bank is compared trimmed and folded, so " 01 " matches "01"; an account of another bank
    // is refused with the current bank's code.
    if (!current.isEmpty() && !EqualFolded(current, account.bank.trimmed()))
        throw VareloError(QStringLiteral("Ο λογαριασμός δεν ανήκει στην τράπεζα %1").arg(current));
    // With the flag up, setting the bank doesn't let its change handler clear the account; the
    // bank is written before the account so both end up set.
    QScopedValueRollback sync(m_accountSync, true);
    if (current.isEmpty())
        bank->SetValue(account.bank.trimmed());
    m->FieldByName(QStringLiteral("Banks1_Cd"))->SetValue(account.account.trimmed());
}

// The values are appended to the caller's list in the order of the SQL placeholders; with neither
// company nor account limits the condition is empty.
QString TDmBankMoves::Condition(const QString& alias, QVariantList& values) const
{
    TConditionBuilder c(alias);
    if (m_companyOnly)
        c.Equal("Company_cd", m_context().companyCode);
    if (m_account) {
        c.Equal("Banks_Cd", m_account->bank.trimmed());
        c.Equal("Banks1_Cd", m_account->account.trimmed());
    }
    values << c.Values();
    return c.Sql(Database());
}

void TDmBankMoves::ShowMoves(bool companyOnly, const std::optional<TBankAccountKey>& account)
{
    m_companyOnly = companyOnly;
    m_account = account;
    QVariantList values;
    const QString condition = Condition({}, values);
    // Remembers the current row's Id so the new filter can return to it.
    const bool had = m_moves->Active() && !m_moves->IsEmpty();
    const QVariant id = had ? m_moves->FieldByName(QStringLiteral("Id"))->Value() : QVariant();
    m_moves->SetFilter(condition, values);
    // On a closed table only the filter is set; otherwise a lost or missing row falls back to the
    // last one.
    if (m_moves->Active() && !(had && m_moves->Locate(QStringLiteral("Id"), {id})))
        m_moves->Last();
}

void TDmBankMoves::SetOrder(TBankOrder order)
{
    // m_order changes only after the index switch succeeded.
    m_moves->SetIndexName(IndexOf(order));
    m_order = order;
}

TBankTotals TDmBankMoves::Totals() const
{
    TEnhDatabase* db = Database();
    QVariantList values;
    // Aliased "b" to match the movements table in the join below.
    const QString where = Condition(QStringLiteral("b"), values);
    // A type whose side is not set counts as an outflow, as the statement
    // counts it.
    QSqlQuery q = db->Exec(
        db->Expand(QStringLiteral("SELECT sum(CASE WHEN t.{Banks} = 1 THEN b.{Amnt} ELSE 0 END), "
                                  "sum(CASE WHEN t.{Banks} = 1 THEN 0 ELSE b.{Amnt} END) "
                                  "FROM {BANKS1TRN} b JOIN {ACCTRNTB} t ON t.{CD} = b.{Trn_Cd} AND t.{SubSys} = '4'%1")
                       .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)),
        values);
    TBankTotals totals;
    if (q.next()) {
        totals.inflows = R2(q.value(0).toDouble());
        totals.outflows = R2(q.value(1).toDouble());
    }
    return totals;
}

QString TDmBankMoves::TotalsText(const TBankTotals& totals)
{
    // Both amounts use the same currency format.
    const QString format = CurrencyAmountFormat(true);
    return QStringLiteral("Εισροές: %1  Εκροές:%2").arg(FormatFloat(format, totals.inflows),
                                                        FormatFloat(format, totals.outflows));
}

void TDmBankMoves::ReferenceDataChanged()
{
    // Clears the names so the calc fields look them up again; the refresh is skipped while a row
    // is being edited.
    m_names.Clear();
    if (m_moves->Active() && !m_moves->IsEditing())
        m_moves->Refresh();
}

TEnhDataSet* TDmBankMoves::List(TBankList list)
{
    QString sql;
    QVariantMap params;
    switch (list) {
    case TBankList::Types:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {ACCTRNTB} WHERE {SubSys} = '4' ORDER BY {DESCR}, {CD}");
        break;
    case TBankList::Partners:
        sql = QStringLiteral(
            "SELECT {CD}, {Name} FROM {PARTNERS} WHERE {Company_Cd} IN (:company, 0) ORDER BY {Name}, {CD}");
        params.insert(QStringLiteral("company"), m_context().companyCode);
        break;
    case TBankList::Banks:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {BANKS} ORDER BY {CD}");
        break;
    case TBankList::Accounts:
        sql = QStringLiteral(
            "SELECT a.{Bank_Cd}, a.{Cd}, a.{Account}, a.{DESCR}, a.{IBAN}, b.{DESCR} AS {BankDescr} "
            "FROM {BANKS1} a LEFT JOIN {BANKS} b ON b.{CD} = a.{Bank_Cd} ORDER BY a.{Bank_Cd}, a.{Cd}");
        break;
    }
    // Each kind of list is cached under its enum value; partners are those of the session's
    // company and those with company 0.
    return CachedList(int(list), sql, params);
}

TEnhDataSet* TDmBankMoves::AccountsOf(const QString& bank)
{
    auto* q = static_cast<TEnhQuery*>(m_bankAccounts);
    // The query is built once, handed to the module with Own, and reused on every call.
    if (!q) {
        std::unique_ptr<TEnhQuery> made = Database()->NewQuery();
        made->SetSQL(Database()->Expand(QStringLiteral(
            "SELECT {Cd}, {DESCR}, {Account} FROM {BANKS1} WHERE {Bank_Cd} = :bank ORDER BY {Cd}")));
        q = made.release();
        Own(q);
        m_bankAccounts = q;
    }
    // Closed, given the trimmed bank and reopened, so the same dataset is returned and any earlier
    // caller now sees this bank's accounts.
    q->Close();
    q->SetParam(QStringLiteral("bank"), bank.trimmed());
    q->Open();
    return q;
}

int WriteBankMovement(TEnhDatabase* db, const TBankMovement& m)
{
    // The Id comes from the numbering provider under the table's name; In_Date is today and Trn_Dt
    // the movement's own date.
    const int id = db->NumberingProvider()->NextValue(QStringLiteral("BANKS1TRN"));
    db->Exec(db->Expand(QStringLiteral(
                 "INSERT INTO {BANKS1TRN} ({Id}, {Company_cd}, {Trn_Id}, {In_Date}, {Trn_Dt}, {Trn_Cd}, {Partn_Cd}, "
                 "{Amnt}, {Banks_Cd}, {Banks1_Cd}, {CanUpdate}, {Notes}) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
             {id, m.company, m.trnId, QDate::currentDate(), m.date, m.type,
              m.partner.isEmpty() ? QVariant() : QVariant(m.partner), m.amount, m.account.bank, m.account.account,
              false, m.notes.isEmpty() ? QVariant() : QVariant(m.notes)});
    // Empty partner and notes were stored as NULL; CanUpdate false makes the row refuse later
    // edits and deletes.
    return id;
}

} // namespace varelo
