/*
 * Holds the rules for persons and for their cost rates. TPersons validates posts and decides
 * deletion: ranked usage checks for cost rates and project employers are merged into
 * CheckNotInUse, and DeletePerson then removes the row and its attachments in one transaction.
 * InstallOn wires these rules into a persons table through hooks. TEmployeeCost is the
 * EMPLOYEECOST table, tied either to one employee (RangeOn) or to the current row of a persons
 * dataset (FollowPersons). Its hooks block changes when there is no employee, lock a rate's date
 * once daily work uses it, and require either a salary or a wage, but not both.
 */
#include "persons.h"

#include "core/attachments.h"
#include "core/subsystemrules.h"

#include "core/fieldhelpers.h"
#include "core/globaldata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

#include <QSqlQuery>

namespace varelo {

namespace {

// Restrictions of an ordinary user that hide the insurance and cost sheets.
constexpr int RestrictedUser = 1;
constexpr int NoPayroll = 3;

// Formats a date as day/month/year with zero padding, for messages.
QString ShortDate(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// "{Name}" stands for a table or field name of the catalogue, quoted for the engine.
QString SqlOf(TEnhDatabase* db, const char* text)
{
    return db->Expand(QString::fromUtf8(text));
}

// Only NULL counts as unset: a zero amount is set, so a zero salary together with a wage counts as
// both.
bool IsSet(const TField* f) { return !f->IsNull(); }

} // namespace

// The texts and the stored values pair by position: the first text is stored as "0".
QStringList MaritalStatusTexts() { return {QStringLiteral("Αγαμος"), QStringLiteral("Εγγαμος")}; }
QStringList MaritalStatusValues() { return {QStringLiteral("0"), QStringLiteral("1")}; }
QStringList SpecialityTexts()
{
    // The three specialities pair by position with the three codes of SpecialityValues.
    return {QStringLiteral("Tεχνίτης"), QStringLiteral("Bοηθός"), QStringLiteral("Eργάτης")};
}
QStringList SpecialityValues()
{
    return {QStringLiteral("933110"), QStringLiteral("933120"), QStringLiteral("933130")};
}
QStringList Period3Values()
{
    // Gives the 21 strings "0" to "20".
    QStringList values;
    for (int i = 0; i <= 20; ++i)
        values << QString::number(i);
    return values;
}

// ---------------------------------------------------------------- TPersons

QString TPersons::Sql(const char* text) const { return SqlOf(m_db, text); }

bool TPersons::Any(const char* sql, const QVariantList& params) const
{
    // The query is wrapped in EXISTS, so any row gives true, and the database returns a single 0
    // or 1.
    return m_db->Scalar(QStringLiteral("SELECT CASE WHEN EXISTS (%1) THEN 1 ELSE 0 END").arg(Sql(sql)), params)
               .toInt() != 0;
}

QString TPersons::First(const char* sql, const QVariantList& params) const
{
    QSqlQuery q = m_db->Exec(Sql(sql), params);
    // Gives the first column of the first row, or a null string when the query returns no row.
    return q.next() ? q.value(0).toString() : QString();
}

bool TPersons::CategoryIsWorker(const QString& categoryCode) const
{
    // A blank category returns false without a query, and so does an unknown code.
    if (categoryCode.trimmed().isEmpty())
        return false;
    QSqlQuery q = m_db->Exec(Sql("SELECT {Worker} FROM {PRSCAT} WHERE {CD} = ?"), {categoryCode});
    return q.next() && q.value(0).toBool();
}

bool TPersons::CategoryMayLeadCrew(const QString& categoryCode) const
{
    if (categoryCode.trimmed().isEmpty())
        return false;
    QSqlQuery q = m_db->Exec(Sql("SELECT {Worker}, {PieceWorker} FROM {PRSCAT} WHERE {CD} = ?"), {categoryCode});
    // The flags are OR'd: a category marked either worker or piece worker qualifies.
    return q.next() && (q.value(0).toBool() || q.value(1).toBool());
}

QString TPersons::CategoryDescription(const QString& categoryCode) const
{
    return First("SELECT {DESCR} FROM {PRSCAT} WHERE {CD} = ?", {categoryCode});
}

bool TPersons::CodeExists(const QString& code) const
{
    return Any("SELECT 1 FROM {PERSONS} WHERE {CD} = ?", {code});
}

void TPersons::CheckBeforePost(TEnhDataSet* persons) const
{
    TField* code = persons->FieldByName(QStringLiteral("CD"));
    // Both code and name are required before anything else is checked.
    RequireText(code);
    RequireText(persons->FieldByName(QStringLiteral("FIRM")));
    if (code->AsString().trimmed() == ReservedPersonCode)
        throw VareloError(QStringLiteral("Δεσμευμένος Κωδικός Προσώπου"));
    // Duplicate codes are checked only when inserting; an edit is not compared here.
    if (persons->State() == TDataSetState::Insert && CodeExists(code->AsString()))
        throw VareloError(QStringLiteral("Ο Κωδικός Υπάρχει ήδη"));
    // Only employees and labourers lead a crew; anyone else loses the flag
    // even when the box was ticked.
    TField* responsible = persons->FieldByName(QStringLiteral("Responsible"));
    // The ticked flag is cleared silently, without an error. A blank or unknown category counts as
    // not a worker.
    if (!CategoryIsWorker(persons->FieldByName(QStringLiteral("CAT_CD"))->AsString()) && responsible->AsBoolean())
        responsible->SetAsBoolean(false);
}

void TPersons::CheckMayDelete(const QString& code) const
{
    const QVariant idValue = m_db->Scalar(Sql("SELECT {Id} FROM {PERSONS} WHERE {CD} = ?"), {code});
    // A code with no row has no Id, and then only the checks in CheckNotInUse that go by code run.
    const bool hasId = idValue.isValid() && !idValue.isNull();
    const int id = idValue.toInt();

    // What the subsystems above keep of the person (documents, daily work,
    // payroll, machines, crews, cash), with the persons' own checks between.
    QList<TRankedCheck> own;
    if (hasId) {
        // The cost-rate check refuses deletion while any EMPLOYEECOST row names this Id.
        own.append({PersonInUseRank::CostRates, [this, id] { TEmployeeCost(m_db).CheckEmployeeInUse(id); }});
        own.append({PersonInUseRank::Employer, [this, id] {
                        // The message names the first matching project in ID order, even when
                        // several projects use the person as employer.
                        if (Any("SELECT 1 FROM {PRJS} WHERE {EmployerId} = ?", {id}))
                            throw VareloError(
                                QStringLiteral("Το πρόσωπο είναι εργοδότης στο έργο \"%1\"")
                                    .arg(First("SELECT {DESCR} FROM {PRJS} WHERE {EmployerId} = ? ORDER BY {ID}", {id})));
                    }});
    }
    // The ranks place these checks among the usage checks of the other subsystems inside
    // CheckNotInUse.
    CheckNotInUse(m_db, QStringLiteral("PERSONS"), code, own);
}

void TPersons::DeletePerson(const QString& code) const
{
    // Commit is reached only after the check, the row delete and the attachment delete have all
    // run; a refusal throws before anything is deleted.
    TTransaction tx(m_db);
    CheckMayDelete(code);
    m_db->Exec(Sql("DELETE FROM {PERSONS} WHERE {CD} = ?"), {code});
    TAttachments(m_db).DeleteOf(PersonsRegistryIndex, code);
    tx.Commit();
}

int TPersons::AttachmentCount(const QString& code) const
{
    return TAttachments(m_db).Count(PersonsRegistryIndex, code);
}

QString TPersons::TaxNumberVerdict(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    // The verdict is either blank, for an empty number, or one of the two verdict texts.
    return TGlobalData::CheckTaxNumber(text) ? TaxNumberOk : TaxNumberWrong;
}

bool TPersons::MaySeeInsuranceAndCosts() const
{
    // The context is fetched at call time, so each call sees the session as it is then.
    const TSessionContext context = m_context();
    TUsers users(m_db, context);
    TUserRow me;
    // When the user row is not found, the session's supervisor flag decides.
    if (!users.FindUser(context.userId, &me))
        return context.supervisor;
    if (me.supervisor)
        return true;
    // An ordinary user is refused when either restriction is held.
    return !users.HasRight(RestrictedUser) && !users.HasRight(NoPayroll);
}

void TPersons::InstallOn(TEnhTable* persons)
{
    // Each hook holds its own copy, so the hooks keep working after this TPersons is gone.
    const TPersons rules = *this; // the hooks answer for this object's context
    // Id is filled automatically; it is what cost rates and projects refer to.
    persons->SetAutoIncrement(QStringLiteral("Id"));
    persons->OnNewRecord += [](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate::currentDate());
        ds->FieldByName(QStringLiteral("Active"))->SetAsBoolean(true);
        // A new person starts active and not leading a crew; CheckBeforePost may clear the crew
        // flag again on post.
        ds->FieldByName(QStringLiteral("Responsible"))->SetAsBoolean(false);
    };
    persons->BeforePost += [rules](TEnhDataSet* ds) { rules.CheckBeforePost(ds); };
    // The whole deletion happens here; the table's own delete then finds the row gone.
    persons->BeforeDelete += [rules](TEnhDataSet* ds) {
        // A refusal thrown by DeletePerson stops the delete.
        rules.DeletePerson(ds->FieldByName(QStringLiteral("CD"))->AsString());
    };
    // An insured person is single until told otherwise. Fields are made anew
    // at every open.
    auto hookFields = [](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("AMika"))->OnChange = [](TField* f) {
            TField* marital = f->DataSet()->FieldByName(QStringLiteral("MaritalStatus"));
            // Only an unset status is filled in; a status already chosen is kept.
            if (marital->IsNull())
                marital->SetAsInteger(0);
        };
    };
    persons->AfterOpen += hookFields;
    // When the table is already open, the field is hooked now, since AfterOpen has passed.
    if (persons->Active())
        hookFields(persons);
}

// ----------------------------------------------------------- TEmployeeCost

TEmployeeCost::TEmployeeCost(TEnhDatabase* db)
    : TDataModule(db), m_db(db), m_table(NewTable(QStringLiteral("EMPLOYEECOST")))
{
    // The hooks are installed at construction, before any call to RangeOn or FollowPersons opens
    // the table.
    Install();
}

int TEmployeeCost::CurrentEmployee() const
{
    // When following a persons dataset, its current row decides. An inactive dataset, or an empty
    // one that is not being edited, gives 0.
    if (m_persons) {
        if (!m_persons->Active() || (m_persons->IsEmpty() && !m_persons->IsEditing()))
            return 0;
        return m_persons->FieldByName(QStringLiteral("Id"))->AsInteger();
    }
    // Without a persons dataset, the employee fixed by RangeOn is used.
    return m_employeeId;
}

void TEmployeeCost::RangeOn(int employeeId)
{
    // Clearing the dataset makes CurrentEmployee use the fixed Id.
    m_persons = nullptr;
    m_employeeId = employeeId;
    // Equal lower and upper bounds restrict the table to that one employee's rows.
    m_table->SetRange({employeeId}, {employeeId});
    if (!m_table->Active())
        m_table->Open();
}

void TEmployeeCost::FollowPersons(TEnhDataSet* persons)
{
    m_persons = persons;
    // The cost rows follow the persons dataset's current Id.
    m_table->SetMasterSource(persons, QStringLiteral("Id"));
    if (!m_table->Active())
        m_table->Open();
}

void TEmployeeCost::Install()
{
    TEnhTable* t = m_table;
    auto mayChange = [this](TEnhDataSet*) {
        // With no current employee, or when the optional HasEmployee callback says no, the insert
        // or edit is stopped through Abort.
        if (CurrentEmployee() == 0 || (HasEmployee && !HasEmployee()))
            Abort();
    };
    t->BeforeInsert += mayChange;
    t->BeforeEdit += [this, mayChange](TEnhDataSet* ds) {
        mayChange(ds);
        // Rates already used by daily work keep their date; the amounts may change.
        TField* date = ds->FieldByName(QStringLiteral("OperativeDate"));
        const bool used =
            !date->IsNull() && RowsAfterDate(ds->FieldByName(QStringLiteral("EmployeeId"))->AsInteger(), date->AsDate());
        // The date is locked only for this edit; release unlocks it after a post or cancel.
        date->SetReadOnly(used);
        // The information callback is optional; without it, the lock is applied silently.
        if (used && OnInformation)
            OnInformation(QStringLiteral("Υπάρχουν κινήσεις εργαζομένων μετά την %1.\rΗ αλλαγή των αξιών απαιτεί "
                                         "επαναυπολογισμό των κινήσεων")
                              .arg(ShortDate(date->AsDate())));
    };
    t->OnNewRecord += [this](TEnhDataSet* ds) {
        // Clears any lock left from an earlier edit, so a new row's date can always be typed.
        ds->FieldByName(QStringLiteral("OperativeDate"))->SetReadOnly(false);
        // The new row is tied to the current employee, so RangeOn or FollowPersons must have run
        // first.
        ds->FieldByName(QStringLiteral("EmployeeId"))->SetAsInteger(CurrentEmployee());
    };
    t->BeforePost += [](TEnhDataSet* ds) { CheckRow(ds); };
    auto release = [](TEnhDataSet* ds) { ds->FieldByName(QStringLiteral("OperativeDate"))->SetReadOnly(false); };
    t->AfterPost += release;
    t->AfterCancel += release;
    t->BeforeDelete += [this](TEnhDataSet* ds) {
        const QDate date = ds->FieldByName(QStringLiteral("OperativeDate"))->AsDate();
        // A row whose date is not valid is deleted without the daily-work check.
        if (date.isValid() && RowsAfterDate(ds->FieldByName(QStringLiteral("EmployeeId"))->AsInteger(), date))
            throw VareloError(QStringLiteral("Υπάρχουν κινήσεις εργαζομένων μετά την %1").arg(ShortDate(date)));
    };
    t->AfterOpen += [](TEnhDataSet* ds) {
        for (const char* name : {"Salary", "Wage", "Overtime", "Ika"})
            SetFloatFormat(ds->FieldByName(QString::fromLatin1(name)), 2, false, true);
        SetDateFormat(ds->FieldByName(QStringLiteral("OperativeDate")));
    };
}

void TEmployeeCost::CheckRow(TEnhDataSet* costs)
{
    TField* salary = costs->FieldByName(QStringLiteral("Salary"));
    TField* wage = costs->FieldByName(QStringLiteral("Wage"));
    // The date is required first, then exactly one of salary and wage. Salary alone needs Ika as
    // well; wage alone needs nothing more; both, or neither, are refused.
    RequireValue(costs->FieldByName(QStringLiteral("OperativeDate")));
    if (!IsSet(salary) && !IsSet(wage))
        throw VareloError(QStringLiteral("Δεν έχει οριστεί ο Μισθός ή το Ημερομίσθιο"));
    if (IsSet(salary) && IsSet(wage))
        throw VareloError(QStringLiteral("Μόνο ο Μισθός ή το Ημερομίσθιο πρέπει να οριστούν"));
    if (IsSet(salary))
        RequireValue(costs->FieldByName(QStringLiteral("Ika")));
}

bool TEmployeeCost::RatesInForce(int employeeId, const QDate& date, TCostRates* rates) const
{
    // Rows are sorted newest first, so the first row is the rate in force. Example: rows dated D1
    // < D2, asked for a date between them, give D1's amounts; asked for a date before D1, the call
    // returns false.
    QSqlQuery q = m_db->Exec(SqlOf(m_db, "SELECT {Salary}, {Ika}, {Wage}, {Overtime} FROM {EMPLOYEECOST} "
                                         "WHERE {EmployeeId} = ? AND {OperativeDate} <= ? "
                                         "ORDER BY {OperativeDate} DESC"),
                             {employeeId, date});
    if (!q.next())
        return false;
    // A null rates pointer turns the call into a pure existence check.
    if (rates)
        *rates = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
    return true;
}

void TEmployeeCost::CheckEmployeeInUse(int employeeId) const
{
    // Any cost row at all blocks deletion of the person, whatever its date.
    if (m_db->Scalar(SqlOf(m_db, "SELECT count(*) FROM {EMPLOYEECOST} WHERE {EmployeeId} = ?"), {employeeId}).toInt() > 0)
        throw VareloError(QStringLiteral("Ο Εργαζόμενος έχει κινήσεις κόστους"));
}

bool TEmployeeCost::RowsAfterDate(int employeeId, const QDate& date) const
{
    // Daily work belongs to the labour subsystem, which answers.
    return AskUsage(m_db, EmployeeWorkFromDateQuery, QVariantList{employeeId, date});
}

} // namespace varelo
