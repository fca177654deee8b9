/*
 * Runs the securities window over the CHKS table, which lists cheques and notes or transfers by
 * mode, company and criteria through ChequeCondition. Calculated fields take their texts from a
 * cache of PRMHLP, bank and account descriptions that the table's calc handler and the module
 * share through one shared pointer. Edits may change only the number, kind and status, and inserts
 * and deletes are always aborted. Paying takes two calls: PayProposal checks the current row and
 * remembers its id and status, then Pay books it with TPayCheque and forgets them, so each
 * proposal serves one Pay.
 */
#include "dmcheques.h"

#include "core/fieldhelpers.h"
#include "core/formats.h"
#include "core/referencedata.h"
#include "core/users.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/tabledef.h"
#include "data/unitofwork.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/moneyconstants.h"
#include "money/moneyoperations.h"
#include "money/moneyrows.h"
#include "money/paymentrules.h"
#include "money/rounding.h"
#include "reportengine/reportformats.h"

#include <QSqlQuery>
#include <QStringList>

namespace varelo {

namespace {

// Totals binds it as the upper limit of "Status < ?", so only statuses 0 to 3 are summed; rows
// with a null status drop out of that SQL comparison too.
constexpr int FirstClosedStatus = 4; // expired, void, protested, paid: left out of the totals

// Builds a cache key from the group, a bar and the trimmed, case-folded code. For example, group
// "c2" and code " 1 " give "c2|" followed by the folded "1". Both filling and reading the cache go
// through it, so the spacing and case of stored codes do not matter.
QString Key(const QString& group, const QString& code)
{
    return group + QLatin1Char('|') + FoldCase(code.trimmed());
}

// Fills one hash with four groups: "c" plus the PRMHLP category for parameter texts, "b" for bank
// names, and "a" and "i" for account descriptions and IBANs. Accounts are keyed by folded bank
// code, a bar and account code. A repeated key keeps the last row read, because QHash::insert
// replaces.
std::shared_ptr<QHash<QString, QString>> ReadDescriptions(TEnhDatabase* db)
{
    auto names = std::make_shared<QHash<QString, QString>>();
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {Category}, {CD}, {Dscr} FROM {PRMHLP}")));
    while (q.next())
        names->insert(Key(QStringLiteral("c") + q.value(0).toString().trimmed(), q.value(1).toString()),
                      q.value(2).toString().trimmed());
    q = db->Exec(db->Expand(QStringLiteral("SELECT {CD}, {DESCR} FROM {BANKS}")));
    while (q.next())
        names->insert(Key(QStringLiteral("b"), q.value(0).toString()), q.value(1).toString().trimmed());
    q = db->Exec(db->Expand(QStringLiteral("SELECT {Bank_Cd}, {Cd}, {DESCR}, {IBAN} FROM {BANKS1}")));
    while (q.next()) {
        // This bank-and-account form must match the one the calc handler builds for AccountDescr
        // and AccountIban, or those fields stay empty.
        const QString account = FoldCase(q.value(0).toString().trimmed()) + QLatin1Char('|') + q.value(1).toString();
        names->insert(Key(QStringLiteral("a"), account), q.value(2).toString().trimmed());
        names->insert(Key(QStringLiteral("i"), account), q.value(3).toString().trimmed());
    }
    return names;
}

// Several orders share an index: KindPaidPayDate and PayDate both use ICoKindPaidPay, and Person
// and TransferPerson both use ICoPrs. KindNumber and Entry get an empty index name.
QString IndexOf(TChequeOrder order)
{
    switch (order) {
    case TChequeOrder::KindNumber:
    case TChequeOrder::Entry:
        return {};
    case TChequeOrder::KindPaidPayDate:
    case TChequeOrder::PayDate:
        return QStringLiteral("ICoKindPaidPay");
    case TChequeOrder::PartnerDate:
        return QStringLiteral("ICoPartDate");
    case TChequeOrder::Person:
    case TChequeOrder::TransferPerson:
        return QStringLiteral("ICoPrs");
    case TChequeOrder::StatusKind:
        return QStringLiteral("ICoStPaid");
    }
    // Reached only for a value outside the enumerators; it yields an empty index name.
    return {};
}

} // namespace

// The first entry of each list is the order SetMode falls back to when the mode changes.
QList<TChequeOrder> ChequeOrders(TChequeMode mode)
{
    if (mode == TChequeMode::Securities)
        return {TChequeOrder::KindNumber, TChequeOrder::KindPaidPayDate, TChequeOrder::PartnerDate,
                TChequeOrder::Person, TChequeOrder::StatusKind};
    return {TChequeOrder::Entry, TChequeOrder::PayDate, TChequeOrder::TransferPerson};
}

QString ChequeOrderCaption(TChequeOrder order)
{
    switch (order) {
    case TChequeOrder::KindNumber:
        return QStringLiteral("Ταξινόμηση κατά Είδος, Αύξων Αριθμός");
    case TChequeOrder::KindPaidPayDate:
        return QStringLiteral("Ταξινόμηση κατά Είδος, Τύπο, Ημερομηνία Πληρωμής");
    case TChequeOrder::PartnerDate:
        return QStringLiteral("Ταξινόμηση κατά Συνεταίρο, Ημερομηνία Συναλλαγής");
    case TChequeOrder::Person:
    case TChequeOrder::TransferPerson:
        return QStringLiteral("Ταξινόμηση κατά Κωδικό Προσώπου");
    case TChequeOrder::StatusKind:
        return QStringLiteral("Ταξινόμηση κατά Κατάσταση, Είδος");
    case TChequeOrder::Entry:
        return QStringLiteral("Ταξινόμηση κατά Σειρά Εισαγωγής");
    case TChequeOrder::PayDate:
        return QStringLiteral("Ταξινόμηση κατά  Ημερομηνία Πληρωμής");
    }
    return {};
}

// Securities mode takes rows whose Kind is null or differs from DepositKind, and transfers mode
// takes deposits only. The values are appended to the caller's list, not substituted, in the order
// the SQL placeholders appear. Totals relies on this when it adds one more value after them.
QString ChequeCondition(TEnhDatabase* db, TChequeMode mode, bool companyOnly, int companyCode,
                        const TChequeCriteria* criteria, QVariantList& values)
{
    TConditionBuilder b;
    if (companyOnly)
        b.Equal("Company_cd", companyCode);
    if (mode == TChequeMode::Securities)
        b.NullOrDiffers("Kind", DepositKind);
    else
        b.Equal("Kind", DepositKind);
    if (criteria) {
        // The criteria are copied so that OrderDates can reorder from and to without changing the
        // caller's copy or m_criteria.
        TChequeCriteria c = *criteria;
        c.OrderDates();
        b.EqualCode("Prs_cd", c.person);
        b.EqualCode("Partn_Cd", c.partner);
        b.DateRange("Pay_date", c.from, c.to);
        // A type of 1 selects Paid "0" and 2 selects Paid "1"; any other type adds no Paid
        // condition.
        if (c.type == 1)
            b.Equal("Paid", QStringLiteral("0"));
        else if (c.type == 2)
            b.Equal("Paid", QStringLiteral("1"));
        // The account comes as "bank;code", so "01;A3" filters Bank_Cd "01" and BankAccCd "A3".
        // Without a semicolon, value(1) gives an empty string and BankAccCd is compared with "".
        if (!c.account.trimmed().isEmpty()) {
            const QStringList account = c.account.split(QLatin1Char(';'));
            b.Equal("Bank_Cd", account.value(0).trimmed());
            b.Equal("BankAccCd", account.value(1).trimmed());
        }
        if (c.status)
            b.Equal("Status", *c.status);
    }
    values << b.Values();
    return b.Sql(db);
}

TDmCheques::TDmCheques(TEnhDatabase* db, TContextSource context)
    : TDataModule(db), m_context(std::move(context)), m_names(db), m_descriptions(nullptr)
{
    // The statuses of transfers are completed when missing (an old folder).
    EnsureReferenceData(db);
    // Read after EnsureReferenceData, so the cache also holds the statuses it completed.
    m_descriptions = ReadDescriptions(db);
    m_cheques = NewTable(QStringLiteral("CHKS"));
    for (const char* name : {"CompanyName", "PersonName", "PartnerName", "StatusDescr", "PaidDescr", "KindDescr",
                             "BankDescr", "AccountDescr", "AccountIban"})
        m_cheques->AddCalcField(QLatin1String(name), TFieldType::String);
    // The descriptions are captured through the shared pointer, so the assignment into
    // *m_descriptions in ReferenceDataChanged reaches this handler without reinstalling it.
    m_cheques->OnCalcFields += [names = m_names, texts = m_descriptions](TEnhDataSet* ds) {
        auto text = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString().trimmed(); };
        auto set = [ds](const char* f, const QString& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
        auto find = [&texts](const QString& group, const QString& code) { return texts->value(Key(group, code)); };
        const int company = ds->FieldByName(QStringLiteral("Company_cd"))->AsInteger();
        set("CompanyName", names.Company(company));
        set("PersonName", names.Person(text("Prs_cd")));
        set("PartnerName", names.Partner(company, text("Partn_Cd")));
        const bool deposit = text("Kind") == DepositKind;
        // Deposit statuses are looked up in category 6 and all others in category 2. A null status
        // gives an empty text instead of a lookup of an empty code.
        const TField* status = ds->FieldByName(QStringLiteral("Status"));
        set("StatusDescr", status->IsNull() ? QString()
                                            : find(deposit ? QStringLiteral("c6") : QStringLiteral("c2"),
                                                   status->AsString()));
        set("PaidDescr", find(QStringLiteral("c4"), text("Paid")));
        set("KindDescr", find(QStringLiteral("c1"), text("Kind")));
        set("BankDescr", find(QStringLiteral("b"), text("Bank_Cd")));
        const QString account = FoldCase(text("Bank_Cd")) + QLatin1Char('|') + text("BankAccCd");
        set("AccountDescr", find(QStringLiteral("a"), account));
        set("AccountIban", find(QStringLiteral("i"), account));
    };
    // The rules and the filter are in place before Open, so the first open is already filtered and
    // its AfterOpen formats apply.
    InstallRules();
    ShowRows(true, std::nullopt);
    m_cheques->Open();
    m_unit = std::make_unique<TUnitOfWork>(m_cheques);
    // BeforePost checks the number with the last argument false. This handler repeats the check
    // with true while the unit of work applies the change.
    m_unit->OnApply += [](TEnhDataSet* ds) {
        CheckSecurityNumberUnique(ds->Database(), ds->FieldByName(QStringLiteral("Company_cd"))->Value(),
                                  ds->FieldByName(QStringLiteral("Kind"))->AsString(),
                                  ds->FieldByName(QStringLiteral("Aa"))->AsString(),
                                  ds->FieldByName(QStringLiteral("Id"))->Value(), true);
    };
}

TDmCheques::~TDmCheques()
{
    // The unit of work was built on m_cheques and is released first, at the start of destruction.
    m_unit.reset();
}

QString TDmCheques::Text(const char* field) const
{
    return m_cheques->FieldByName(QLatin1String(field))->AsString().trimmed();
}

void TDmCheques::InstallRules()
{
    TEnhTable* c = m_cheques;
    // Securities are born in the settlement of a payment and go with it.
    c->BeforeInsert += [](TEnhDataSet*) { Abort(); };
    c->BeforeDelete += [](TEnhDataSet*) { Abort(); };
    // Runs before the row enters edit mode, so a user without right 202, not the payment's owner,
    // or holding a booked security cannot start editing at all.
    c->BeforeEdit += [this](TEnhDataSet* ds) {
        const TSecurityRow security = SecurityRowOf(ds);
        CheckMayChange(security);
        CheckSecurityNotBooked(Database(), security, false);
    };
    c->BeforePost += [this](TEnhDataSet* ds) {
        auto field = [ds](const char* f) { return ds->FieldByName(QLatin1String(f)); };
        // Here a security changes its number, kind and status only: its
        // payment, amount and the rest are the settlement's.
        static const QStringList Editable{QStringLiteral("Aa"), QStringLiteral("Kind"), QStringLiteral("Status")};
        // Every field outside Editable is compared with its stored value, and any difference
        // rejects the post. Two nulls count as equal even when their QVariant types differ.
        const QVariantList& stored = ds->OldValues();
        for (const TFieldDef& f : m_cheques->Definition().fields) {
            if (Editable.contains(f.name, Qt::CaseInsensitive))
                continue;
            const TField* now = ds->FieldByName(f.name);
            const QVariant was = stored.value(now->Index());
            if (now->Value() != was && !(now->IsNull() && was.isNull()))
                throw VareloError(QStringLiteral("Από εδώ αλλάζουν μόνο ο αριθμός, το είδος και η κατάσταση του "
                                                 "αξιογράφου· τα υπόλοιπα αλλάζουν στην εξόφληση της κίνησης"));
        }
        const TSecurityRow now = SecurityRowOf(ds);
        const TSecurityRow was = SecurityRowOf(ds, TRowVersion::Stored);
        // Compares the new kind and status with the stored ones.
        CheckBookedStatusNotTyped(now.kind, now.status, was.kind, was.status, false);
        const QString kind = field("Kind")->AsString().trimmed();
        // Only securities mode limits the kind to promissory note or cheque; transfers mode does
        // not check the kind here.
        if (m_mode == TChequeMode::Securities && kind != PromissoryNoteKind && kind != ChequeKind)
            throw VareloError(QStringLiteral("Το είδος του αξιογράφου είναι Γραμμάτιο ή Επιταγή"));
        // The codes compare as strings, so "0" and "1" sort before DepositKind and need a number,
        // while a deposit may have none.
        if (kind < DepositKind)
            RequireValue(field("Aa"));
        RequireValue(field("Status"));
        RequireValue(field("Kind"));
        CheckSecurityNumberUnique(Database(), field("Company_cd")->Value(), kind, field("Aa")->AsString(),
                                  field("Id")->Value(), false);
    };
    c->AfterOpen += [this](TEnhDataSet* ds) {
        // AfterOpen runs on each open, so the amount format follows amountDecimals as it stands at
        // that moment.
        SetFloatFormat(ds->FieldByName(QStringLiteral("Amnt")), m_context().amountDecimals, false, true);
        ds->FieldByName(QStringLiteral("Aa"))->SetDisplayLabel(QStringLiteral("Αριθμός"));
        ds->FieldByName(QStringLiteral("Kind"))->SetDisplayLabel(QStringLiteral("Γραμμάτιο Επιταγή"));
    };
}

// Choosing the mode already shown keeps the current order. Otherwise CheckBrowseMode settles any
// pending edit first, the order resets to the new mode's first one, and the rows are filtered
// again with the same company flag and criteria.
void TDmCheques::SetMode(TChequeMode mode)
{
    if (m_mode == mode)
        return;
    m_cheques->CheckBrowseMode();
    m_mode = mode;
    m_order = ChequeOrders(mode).first();
    m_cheques->SetIndexName(IndexOf(m_order));
    ShowRows(m_companyOnly, m_criteria);
}

// The company flag and criteria are stored so SetMode and Totals can reuse them. The current Id is
// remembered, and after filtering the cursor returns to it if it is still listed, or else goes to
// the first row. Called from the constructor before Open, it only sets the filter.
void TDmCheques::ShowRows(bool companyOnly, const std::optional<TChequeCriteria>& criteria)
{
    m_companyOnly = companyOnly;
    m_criteria = criteria;
    const bool had = m_cheques->Active() && !m_cheques->IsEmpty();
    const QVariant id = had ? m_cheques->FieldByName(QStringLiteral("Id"))->Value() : QVariant();
    QVariantList values;
    const QString condition = ChequeCondition(Database(), m_mode, companyOnly, m_context().companyCode,
                                              criteria ? &*criteria : nullptr, values);
    m_cheques->SetFilter(condition, values);
    if (m_cheques->Active() && !(had && m_cheques->Locate(QStringLiteral("Id"), {id})))
        m_cheques->First();
}

// An order that belongs to the other mode is ignored silently, for example PayDate while
// securities are shown.
void TDmCheques::SetOrder(TChequeOrder order)
{
    if (!ChequeOrders(m_mode).contains(order))
        return;
    m_cheques->SetIndexName(IndexOf(order));
    m_order = order;
}

// Uses the listed rows' condition plus Status below FirstClosedStatus, summed per Paid and
// IsEuroChek. Each group's sum is multiplied by its currency factor, with Paid "0" added to
// receivable and "1" to payable; other Paid values are dropped. Rounding to 2 decimals happens
// once, after all the sums are added.
TChequeTotals TDmCheques::Totals() const
{
    QVariantList values;
    const QString condition = ChequeCondition(Database(), m_mode, m_companyOnly, m_context().companyCode,
                                              m_criteria ? &*m_criteria : nullptr, values);
    values << FirstClosedStatus;
    QSqlQuery q = Database()->Exec(
        Database()->Expand(QStringLiteral("SELECT {Paid}, {IsEuroChek}, SUM({Amnt}) FROM {CHKS} WHERE %1 AND {Status} < ? "
                                          "GROUP BY {Paid}, {IsEuroChek}"))
            .arg(condition),
        values);
    // Each currency is brought to the program's before it is added.
    const bool euro = m_context().euroMode;
    TChequeTotals t;
    while (q.next()) {
        const double amount = q.value(2).toDouble() * CurrencyFactor(q.value(1).toString(), euro);
        const QString paid = q.value(0).toString().trimmed();
        if (paid == QLatin1String("0"))
            t.receivable += amount;
        else if (paid == QLatin1String("1"))
            t.payable += amount;
    }
    t.receivable = RoundAmount(t.receivable, 2);
    t.payable = RoundAmount(t.payable, 2);
    return t;
}

// Securities show payable first; transfers show receivable as inflows and payable as outflows.
QString TDmCheques::TotalsText() const
{
    const TChequeTotals t = Totals();
    const QString format = CurrencyAmountFormat(true);
    if (m_mode == TChequeMode::Securities)
        return QStringLiteral("Πληρωτέα: %1  Εισπρακτέα:%2").arg(FormatFloat(format, t.payable), FormatFloat(format, t.receivable));
    return QStringLiteral("Εισροές: %1  Εκροές:%2").arg(FormatFloat(format, t.receivable), FormatFloat(format, t.payable));
}

// Returns false for no row or a null status. A transfer needs status 0. A security needs status 0,
// 1 or 2 together with a category 2 description for that status, so a status with no description
// cannot be paid.
bool TDmCheques::CanPay() const
{
    TEnhTable* c = m_cheques;
    if (!c->Active() || c->IsEmpty())
        return false;
    const TField* status = c->FieldByName(QStringLiteral("Status"));
    if (status->IsNull())
        return false;
    const int s = status->AsInteger();
    // Statuses compare as numbers; a transfer is booked once.
    if (m_mode == TChequeMode::Transfers)
        return s == 0;
    return s >= 0 && s <= 2 && m_descriptions->contains(Key(QStringLiteral("c2"), QString::number(s)));
}

// Builds the notes of the proposed bank movement from the kind text, number, Accept and pay date.
// Transfers also get "από" when Paid is "0", otherwise "σε", followed by the IBAN when there is
// one.
QString TDmCheques::PayDescription() const
{
    const QString kind = m_descriptions->value(Key(QStringLiteral("c1"), Text("Kind")));
    const QString date = FormatDate(m_cheques->FieldByName(QStringLiteral("Pay_date"))->AsDate());
    if (m_mode == TChequeMode::Securities)
        return QStringLiteral("%1 %2 %3 %4").arg(kind, Text("Aa"), Text("Accept"), date);
    QString direction = Text("Paid") == QLatin1String("0") ? QStringLiteral("από") : QStringLiteral("σε");
    if (!Text("IBAN").isEmpty())
        direction += QStringLiteral(" IBAN:") + Text("IBAN");
    return QStringLiteral("%1 %2 %3 %4 %5").arg(kind, direction, Text("Aa"), Text("Accept"), date);
}

// Checks right 202 first, then the owner of the PRSTRN row with the same company and Trn_Id. If no
// such row is found, only the right is checked.
void TDmCheques::CheckMayChange(const TSecurityRow& security) const
{
    // A security is its payment's: changing or paying it needs what
    // changing that payment needs, its right and its owner.
    TUsers(Database(), m_context).RequireRight(202);
    QSqlQuery q = Database()->Exec(
        Database()->Expand(QStringLiteral("SELECT {Usr_Cd} FROM {PRSTRN} WHERE {COMPANY_CD} = ? AND {Trn_Id} = ?")),
        {security.company, security.trnId});
    if (q.next())
        CheckRecordOwner(q.value(0), TOwnerAction::Edit, m_context());
}

// CheckBrowseMode runs before CanPay so the checks see the saved row. The amount is converted by
// the security's currency factor and rounded to cents. The row's id and status are kept for Pay,
// which uses the status to find a change made in the meantime.
TBankMovement TDmCheques::PayProposal()
{
    TEnhTable* c = m_cheques;
    c->CheckBrowseMode();
    if (!CanPay())
        throw VareloError(QStringLiteral("Η κίνηση δεν μπορεί να ενημερώσει λογαριασμό τράπεζας στην κατάστασή της"));
    const TSecurityRow security = SecurityRowOf(c);
    CheckMayChange(security);
    TBankMovement m;
    m.company = security.company.toInt();
    m.trnId = security.trnId;
    m.date = security.payDate;
    m.partner = security.partner;
    m.account = {security.bank, security.account};
    // Bank movements carry no currency: the program's, to the cent.
    const double factor = CurrencyFactor(security.currencyMark, m_context().euroMode);
    m.amount = RoundAmount(security.amount * factor, 2);
    m.notes = PayDescription();
    m_proposedId = security.id;
    m_proposedStatus = security.status;
    return m;
}

// Without a proposal this throws, and clearing the proposal afterwards means a second Pay needs a
// new PayProposal. The refresh shows the status TPayCheque wrote.
void TDmCheques::Pay(const TBankMovement& movement)
{
    if (m_proposedId.isNull())
        throw VareloError(QStringLiteral("Η κίνηση δεν μπορεί να ενημερώσει λογαριασμό τράπεζας στην κατάστασή της"));
    const int newStatus = m_mode == TChequeMode::Securities ? PaidStatus : BookedTransfer;
    TPayCheque({m_proposedId, m_proposedStatus, newStatus, movement}).Run(Database());
    m_proposedId.clear();
    m_proposedStatus.clear();
    m_cheques->Refresh();
}

// Each list is cached under its enum number by CachedList. The accounts list's Code column joins
// bank and code with ';', which is the form ChequeCondition splits. Kinds are limited to codes '0'
// and '1', so the deposit kind is not offered.
TEnhDataSet* TDmCheques::List(TChequeList list)
{
    QString sql;
    QVariantMap params;
    auto category = [&sql, &params](const QString& code) {
        sql = QStringLiteral("SELECT {CD}, {Dscr} FROM {PRMHLP} WHERE {Category} = :category ORDER BY {CD}");
        params.insert(QStringLiteral("category"), code);
    };
    switch (list) {
    case TChequeList::Persons:
        sql = QStringLiteral("SELECT {CD}, {FIRM} FROM {PERSONS} ORDER BY {CD}");
        break;
    case TChequeList::Partners:
        sql = QStringLiteral("SELECT DISTINCT {CD}, {Name} FROM {PARTNERS} ORDER BY {CD}, {Name}");
        break;
    case TChequeList::Accounts:
        sql = QStringLiteral("SELECT {Bank_Cd} || ';' || {Cd} AS {Code}, {Bank_Cd}, {Cd}, {DESCR}, {Account}, {IBAN} "
                           "FROM {BANKS1} ORDER BY {Bank_Cd}, {Cd}");
        break;
    case TChequeList::Statuses:
        category(ValueList::SecurityStatus);
        break;
    case TChequeList::TransferStates:
        category(ValueList::TransferStates);
        break;
    case TChequeList::Kinds:
        sql = QStringLiteral(
            "SELECT {CD}, {Dscr} FROM {PRMHLP} WHERE {Category} = :category AND {CD} IN ('0', '1') ORDER BY {CD}");
        params.insert(QStringLiteral("category"), ValueList::SecurityKinds);
        break;
    case TChequeList::Types:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {ACCTRNTB} WHERE {SubSys} = '4' ORDER BY {CD}");
        break;
    case TChequeList::Banks:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {BANKS} ORDER BY {CD}");
        break;
    }
    return CachedList(int(list), sql, params);
}

// A blank bank gives every account; otherwise the trimmed code is bound as a parameter. All
// returned values are trimmed.
QList<TDmCheques::TAccount> TDmCheques::Accounts(const QString& bank) const
{
    QList<TAccount> rows;
    const QString b = bank.trimmed();
    QSqlQuery q = Database()->Exec(
        Database()->Expand(QStringLiteral("SELECT {Bank_Cd}, {Cd}, {Account}, {DESCR}, {IBAN} FROM {BANKS1}%1 "
                                          "ORDER BY {Bank_Cd}, {Cd}")
                               .arg(b.isEmpty() ? QString() : QStringLiteral(" WHERE {Bank_Cd} = ?"))),
        b.isEmpty() ? QVariantList{} : QVariantList{b});
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed(), q.value(4).toString().trimmed()});
    return rows;
}

// The names are cleared and the descriptions are re-read into the existing hash that the calc
// handler shares. The table is refreshed only when no row is being edited, so a pending edit is
// left as it is.
void TDmCheques::ReferenceDataChanged()
{
    m_names.Clear();
    *m_descriptions = *ReadDescriptions(Database());
    if (m_cheques->Active() && !m_cheques->IsEditing())
        m_cheques->Refresh();
}

} // namespace varelo
