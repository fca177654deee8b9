/*
 * Serves the cash book CASHTRN to the cash window. The constructor sets the sort index and the
 * calculated columns that name each row's type, partner and person through m_names, then installs
 * the rules, sets the filter, opens the table and moves to its last row. InstallRules hooks the
 * table's events: inserting, editing and deleting each need a user right, editing and deleting
 * also pass the linked-row check, and posting accepts only free rows with a type and an existing
 * company. ShowRows rebuilds the filter from CashCondition, SetOrder switches the index, List
 * serves the look-up lists and ReferenceDataChanged drops cached names and re-reads the rows.
 */
#include "dmcash.h"

#include "core/fieldhelpers.h"
#include "core/users.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/schema.h"
#include "money/moneyconstants.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/moneylink.h"

#include <QStringList>

namespace varelo {

namespace {

// Rights the user must hold to insert, edit and delete a cash row here; FreeRow is the FrmId that
// marks a row entered in this window.
constexpr int RightInsert = 301;
constexpr int RightEdit = 302;
constexpr int RightDelete = 303;
constexpr int FreeRow = 3;

// Each sort order maps to a CASHTRN index name; the empty result after the switch is reached only
// by a value outside the enum.
QString IndexOf(TCashOrder order)
{
    switch (order) {
    case TCashOrder::CompanyDate:
        return QStringLiteral("ICoDate");
    case TCashOrder::CompanyPartnerDate:
        return QStringLiteral("ICoPartDate");
    case TCashOrder::Date:
        return QStringLiteral("IDate");
    case TCashOrder::CompanyEntry:
        return QStringLiteral("ICoTrnId");
    }
    return {};
}

} // namespace

// Each part is added only when asked for: companyOnly adds the company, and the criteria add
// partner, person, type and the date range through the builder. values is appended to, not
// cleared, in the order the builder collected them.
QString CashCondition(TEnhDatabase* db, bool companyOnly, int companyCode, const TCashCriteria* criteria,
                      QVariantList& values)
{
    TConditionBuilder c;
    if (companyOnly)
        c.Equal("Company_cd", companyCode);
    if (criteria) {
        c.EqualCode("Partn_Cd", criteria->partner);
        c.EqualCode("Prs_Cd", criteria->person);
        c.EqualCode("Trn_Cd", criteria->type);
        c.DateRange("Trn_Dt", criteria->fromOn, criteria->from, criteria->toOn, criteria->to);
    }
    values << c.Values();
    return c.Sql(db);
}

TDmCash::TDmCash(TEnhDatabase* db, TContextSource context)
    : TDataModule(db), m_context(std::move(context)), m_names(db)
{
    // The index comes from m_order before anything else. The table is opened only after ShowRows
    // has set its filter, and Last then makes the final row of that order current.
    m_rows = NewTable(QStringLiteral("CASHTRN"));
    m_rows->SetIndexName(IndexOf(m_order));
    for (const char* name : {"TrnDesc", "PartnerName", "PersonName"})
        m_rows->AddCalcField(QLatin1String(name), TFieldType::String);
    // The handler captures m_names and the context source by value rather than this, and names
    // each row's partner for the session's company.
    m_rows->OnCalcFields += [names = m_names, context = m_context](TEnhDataSet* ds) {
        auto text = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
        auto set = [ds](const char* f, const QString& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
        set("TrnDesc", names.Type(text("Trn_Cd")));
        // Partners are named as the user's company knows them.
        set("PartnerName", names.Partner(context().companyCode, text("Partn_Cd")));
        set("PersonName", names.Person(text("Prs_Cd")));
    };
    InstallRules();
    ShowRows(m_context().currentCompanyOnly, std::nullopt);
    m_rows->Open();
    m_rows->Last();
}

void TDmCash::InstallRules()
{
    TEnhTable* r = m_rows;
    // Insertion asks for right 301 before the new row exists; OnNewRecord then fills both dates
    // with today, the session company and the free-row mark, and the euro mark in euro mode.
    r->BeforeInsert += [this](TEnhDataSet*) { TUsers(Database(), m_context).RequireRight(RightInsert); };
    r->OnNewRecord += [this](TEnhDataSet* ds) {
        const TSessionContext ctx = m_context();
        auto set = [ds](const char* f, const QVariant& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
        const QDate today = QDate::currentDate();
        set("In_Date", today);
        set("Trn_Dt", today);
        set("Company_cd", ctx.companyCode);
        set("FrmId", FreeRow);
        if (ctx.euroMode)
            set("IsEuroCash", EuroMark);
    };
    // Shared by edit and delete: the user's right first, then CheckLinkedRow with the row's
    // company, Trn_Id and the action. Deletion runs it from both BeforeDelete and CheckDelete.
    auto guard = [this](TEnhDataSet* ds, int right, TOwnerAction action) {
        TUsers(Database(), m_context).RequireRight(right);
        CheckLinkedRow(Database(), ds->FieldByName(QStringLiteral("Company_cd"))->Value(),
                       ds->FieldByName(QStringLiteral("Trn_Id"))->Value(), action, m_context());
    };
    r->BeforeEdit += [guard](TEnhDataSet* ds) { guard(ds, RightEdit, TOwnerAction::Edit); };
    r->BeforeDelete += [guard](TEnhDataSet* ds) { guard(ds, RightDelete, TOwnerAction::Delete); };
    r->CheckDelete += [guard](TEnhDataSet* ds) { guard(ds, RightDelete, TOwnerAction::Delete); };
    r->BeforePost += [this](TEnhDataSet* ds) {
        // Here only free rows are entered and changed: a row of a payment is
        // written by its settlement, under that payment's owner and right.
        const TField* trnId = ds->FieldByName(QStringLiteral("Trn_Id"));
        const TField* frmId = ds->FieldByName(QStringLiteral("FrmId"));
        const bool inserting = ds->State() == TDataSetState::Insert;
        // A field is unchanged when it and its value in OldValues, found by field index, are both
        // null, or both non-null with equal integer values.
        auto unchanged = [ds](const TField* f) {
            const QVariant was = ds->OldValues().value(f->Index());
            return f->IsNull() ? was.isNull() : !was.isNull() && f->AsInteger() == was.toInt();
        };
        // On insert, a row passes only with Trn_Id null and FrmId 3; FrmId 0, a null FrmId or any
        // Trn_Id is refused. On edit, changing Trn_Id or FrmId is refused, and so is moving a row
        // that has a Trn_Id to another company.
        const bool linked = inserting ? !trnId->IsNull() || frmId->IsNull() || frmId->AsInteger() != FreeRow
                                      : !unchanged(trnId) || !unchanged(frmId) ||
                                            (!unchanged(ds->FieldByName(QStringLiteral("Company_cd"))) && !trnId->IsNull());
        if (linked)
            throw VareloError(QStringLiteral("Μια κίνηση ταμείου που καταχωρείται εδώ δεν συνδέεται με κίνηση "
                                             "Πληρωμής-Είσπραξης"));
        RequireValue(ds->FieldByName(QStringLiteral("Trn_Cd")));
        // A free row's company is typed on the card: it must be one.
        TField* company = ds->FieldByName(QStringLiteral("Company_cd"));
        RequireValue(company);
        // Checked only after a type and a company are present, so an empty company fails in
        // RequireValue and not in this query.
        if (!Database()->Exists(QStringLiteral("SELECT 1 FROM {COMPANIS} WHERE {CD} = ?"), {company->Value()}))
            throw VareloError(QStringLiteral("Δεν υπάρχει εταιρεία με κωδικό %1").arg(company->AsString()));
    };
    // The amount's format follows the session's decimals and is set again on every open.
    r->AfterOpen += [this](TEnhDataSet* ds) {
        SetFloatFormat(ds->FieldByName(QStringLiteral("Amnt")), m_context().amountDecimals, false, true);
    };
}

void TDmCash::ShowRows(bool companyOnly, const std::optional<TCashCriteria>& criteria)
{
    // The current row's Id is remembered before the filter changes; a closed or empty table
    // remembers nothing.
    const bool had = m_rows->Active() && !m_rows->IsEmpty();
    const QVariant id = had ? m_rows->FieldByName(QStringLiteral("Id"))->Value() : QVariant();
    QVariantList values;
    const QString condition =
        CashCondition(Database(), companyOnly, m_context().companyCode, criteria ? &*criteria : nullptr, values);
    m_rows->SetFilter(condition, values);
    // The last row becomes current when there was no row or the old one is no longer listed. A
    // table not yet open, as during construction, is left alone.
    if (m_rows->Active() && !(had && m_rows->Locate(QStringLiteral("Id"), {id})))
        m_rows->Last();
}

void TDmCash::SetOrder(TCashOrder order)
{
    // Only the Date order checks that its index physically exists. It throws before anything
    // changes, so the index and m_order stay as they were.
    if (order == TCashOrder::Date && !PhysicalIndexExists(Database(), m_rows->Definition(), IndexOf(order)))
        throw VareloError(MissingDateIndexMessage);
    m_rows->SetIndexName(IndexOf(order));
    m_order = order;
}

bool TDmCash::CurrentIsLinked()
{
    // An empty table has no current row, so it counts as not linked.
    if (m_rows->IsEmpty())
        return false;
    return IsLinkedRow(Database(), m_rows->FieldByName(QStringLiteral("Company_cd"))->Value(),
                       m_rows->FieldByName(QStringLiteral("Trn_Id"))->Value());
}

// The enum value is the key passed to CachedList. The Partners list binds the session company, and
// 0 adds the shared partners.
TEnhDataSet* TDmCash::List(TCashList list)
{
    QString sql;
    QVariantMap params;
    switch (list) {
    case TCashList::Types:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {ACCTRNTB} WHERE {SubSys} = '3' ORDER BY {DESCR}, {CD}");
        break;
    case TCashList::Partners:
        // The company's partners and the shared ones, by name.
        sql = QStringLiteral(
            "SELECT {CD}, {Name} FROM {PARTNERS} WHERE {Company_Cd} IN (:company, 0) ORDER BY {Name}, {CD}");
        params.insert(QStringLiteral("company"), m_context().companyCode);
        break;
    case TCashList::Persons:
        sql = QStringLiteral("SELECT {CD}, {FIRM} FROM {PERSONS} ORDER BY {CD}");
        break;
    }
    return CachedList(int(list), sql, params);
}

void TDmCash::ReferenceDataChanged()
{
    // Clearing the names makes the calculated columns read them again; the refresh is skipped
    // while a row is being edited or inserted.
    m_names.Clear();
    if (m_rows->Active() && !m_rows->IsEditing())
        m_rows->Refresh();
}

} // namespace varelo
