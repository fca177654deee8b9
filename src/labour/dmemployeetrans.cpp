/*
 * Edits the labour rows of one project (table EMPLOYEETRANS, filtered by ContractId) and keeps
 * their pay and cost fields priced from the employee's rates in force. Field handlers fill the end
 * date, the day factor and the rates, and reprice. The flag m_computing makes them ignore the
 * module's own writes. Rows dated on or after a settled pay run of the employee are guarded: an
 * edit that lands behind one is refused, while an insert or delete, after a question, moves that
 * settlement's balance through the unit of work. Employee and responsible names come from a cache
 * shared by the calculated fields and PersonChoices.
 */
#include "dmemployeetrans.h"

#include "core/fieldhelpers.h"
#include "core/formats.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/unitofwork.h"
#include "data/vareloerror.h"
#include "labour/employeework.h"
#include "labour/payrunledger.h"
#include "masters/persons.h"

#include <QScopedValueRollback>
#include <cmath>

namespace varelo {

namespace {

// Shown whenever SpanDayCount gives no count for the row's start and end dates, both while typing
// the end date and before a post.
const QString MonthMessage = QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται");
// Order matters: AfterPost stores these values by position, and NewRow writes m_carried[i] back
// into CarriedFields[i].
const char* const CarriedFields[] = {"Date", "DateEos", "ResponsibleId", "DayFactor"};

// An empty field becomes nullopt, not 0, so a missing rate stays apart from a zero one.
std::optional<double> Value(const TField* f)
{
    return f->IsNull() ? std::nullopt : std::optional<double>(f->AsFloat());
}

// The inverse of Value: nullopt clears the field instead of writing zero.
void Put(TField* f, const std::optional<double>& v)
{
    if (v)
        f->SetValue(*v);
    else
        f->Clear();
}

// "%.2n": two decimals with the thousands grouped.
QString N2(const std::optional<double>& v)
{
    // A missing value prints as zero, so a null salary reads as 0.00 in the rate question.
    return FormatFloat(QStringLiteral("#,##0.00"), v.value_or(0));
}

// A null id gives an empty name without a query. Every id queried is cached, found or not, so
// later calculated-field passes for the same person do not query again.
QString NameOf(TEnhDatabase* db, QHash<int, QString>& names, const QVariant& id)
{
    if (id.isNull())
        return {};
    const int key = id.toInt();
    const auto found = names.constFind(key);
    if (found != names.constEnd())
        return *found;
    const QString name = db->Scalar(db->Expand(QStringLiteral("SELECT {FIRM} FROM {PERSONS} WHERE {Id} = ?")), {key}).toString();
    names.insert(key, name);
    return name;
}

// Refusal text shared by BeforeEdit, the apply step and CheckBeforePost, naming the row's date.
QString BehindText(const QDate& day)
{
    return QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την %1").arg(FormatDate(day));
}

} // namespace

TDmEmployeeTrans::TDmEmployeeTrans(TEnhDatabase* db, TContextSource context)
    : TDataModule(db), m_context(std::move(context))
{
    // Rows are kept in date order through the index IDate.
    m_rows = NewTable(QStringLiteral("EMPLOYEETRANS"));
    m_rows->SetIndexName(QStringLiteral("IDate"));
    // The names of the employee and of the responsible, beside their ids.
    m_rows->AddCalcField(QStringLiteral("EmployeeName"), TFieldType::String);
    m_rows->AddCalcField(QStringLiteral("ResponsibleName"), TFieldType::String);
    // The handler holds the store itself: the module's base closes the table
    // after the members are gone.
    m_rows->OnCalcFields += [names = m_names, db](TEnhDataSet* ds) {
        // Both names go through the same cache, so a null EmployeeId or ResponsibleId leaves that
        // calculated field empty.
        auto name = [&](const char* id) { return NameOf(db, *names, ds->FieldByName(QLatin1String(id))->Value()); };
        ds->FieldByName(QStringLiteral("EmployeeName"))->SetValue(name("EmployeeId"));
        ds->FieldByName(QStringLiteral("ResponsibleName"))->SetValue(name("ResponsibleId"));
    };
    // The unit of work must exist before InstallRules, which attaches OnApply and OnApplyDelete to
    // it.
    m_unit = std::make_unique<TUnitOfWork>(m_rows);
    InstallRules();
}

TDmEmployeeTrans::~TDmEmployeeTrans() = default;

// Reopening the same project on an open table does nothing. Otherwise any pending edit is brought
// to browse mode before the filter changes, and the cursor goes to the first row.
void TDmEmployeeTrans::OpenProject(int projectId)
{
    if (projectId == m_project && m_rows->Active())
        return;
    m_rows->CheckBrowseMode();
    // Set before the filter because NewRow copies m_project into ContractId.
    m_project = projectId;
    m_rows->SetFilter(Database()->Expand(QStringLiteral("{ContractId} = ?")), {projectId});
    if (!m_rows->Active())
        m_rows->Open();
    m_rows->First();
}

// With no OnQuestion handler every question counts as No, so each guarded action is aborted.
bool TDmEmployeeTrans::Ask(const QString& question) const
{
    return OnQuestion && OnQuestion(question);
}

// Without a handler the message is dropped.
void TDmEmployeeTrans::Inform(const QString& message) const
{
    if (OnInformation)
        OnInformation(message);
}

// False for a missing employee or an invalid date. Otherwise the ledger is asked whether the
// employee has a settlement of the salaried or wage kinds on or after that day.
bool TDmEmployeeTrans::BehindPayRun(const QVariant& employee, const QDate& day, bool salaried) const
{
    if (employee.isNull() || !day.isValid())
        return false;
    return TPayRunLedger(Database(), TPayRunOwner::Employee)
        .SettledOnOrAfter(employee.toInt(), day, SettlementTypes(TPayRunOwner::Employee, salaried));
}

// A row with no Wage counts as salaried when the settlement types are chosen.
bool TDmEmployeeTrans::RowBehindPayRun(const TEnhDataSet* ds) const
{
    return BehindPayRun(ds->FieldByName(QStringLiteral("EmployeeId"))->Value(),
                        ds->FieldByName(QStringLiteral("Date"))->AsDate(), ds->FieldByName(QStringLiteral("Wage"))->IsNull());
}

QList<TPersonChoice> TDmEmployeeTrans::PersonChoices(bool responsibleOnly) const
{
    QString sql = QStringLiteral("SELECT {Id}, {CD}, {FIRM} FROM {PERSONS} p WHERE {Active} = ?");
    // An employee without cost rates could not be saved: the list of
    // employees leaves out the suppliers and customers among the persons.
    if (responsibleOnly)
        sql += QStringLiteral(" AND {Responsible} = ?");
    else
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM {EMPLOYEECOST} c WHERE c.{EmployeeId} = p.{Id})");
    sql += QStringLiteral(" ORDER BY {FIRM}, {CD}");
    // The values follow the placeholders in order: Active always, then Responsible only for the
    // responsible list.
    QVariantList values{true};
    if (responsibleOnly)
        values << true;
    QList<TPersonChoice> choices;
    QSqlQuery q = Database()->Exec(Database()->Expand(sql), values);
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString name = q.value(2).toString();
        // Fills the shared name cache on the way, so calculated fields for these people need no
        // query.
        m_names->insert(id, name);
        // Shown as the name, two spaces and the trimmed code in brackets.
        choices << TPersonChoice{id, QStringLiteral("%1  (%2)").arg(name, q.value(1).toString().trimmed())};
    }
    return choices;
}

QString TDmEmployeeTrans::PersonName(const QVariant& id) const
{
    return NameOf(Database(), *m_names, id);
}

// Reads the current row's rates, quantities and results, keeping empty fields as nullopt.
TEmployeeDay TDmEmployeeTrans::Day() const
{
    auto v = [this](const char* f) { return Value(m_rows->FieldByName(QLatin1String(f))); };
    TEmployeeDay d;
    d.wage = v("Wage");
    d.salary = v("Salary");
    d.overtime = v("Overtime");
    d.ika = v("Ika");
    d.dayFactor = v("DayFactor");
    d.overtimeHours = v("OvertimeHours1");
    d.wagePay = v("WagePay");
    d.overtimePay = v("OvertimePay");
    d.totalPay = v("TotalPay");
    d.ikaCost = v("IkaCost");
    d.salaryCost = v("SalaryCost");
    d.totalCost = v("TotalCost");
    return d;
}

// Prices from the current row and writes back only the six result fields. m_computing is held so
// that the field handlers installed in InstallRules ignore these writes.
void TDmEmployeeTrans::Price()
{
    QScopedValueRollback guard(m_computing, true);
    TEmployeeDay d = Day();
    PriceEmployeeDay(d);
    auto put = [this](const char* f, const std::optional<double>& v) { Put(m_rows->FieldByName(QLatin1String(f)), v); };
    put("WagePay", d.wagePay);
    put("OvertimePay", d.overtimePay);
    put("TotalPay", d.totalPay);
    put("IkaCost", d.ikaCost);
    put("SalaryCost", d.salaryCost);
    put("TotalCost", d.totalCost);
}

// Needs both a date and an employee. Without either, nothing is taken and nothing is repriced.
void TDmEmployeeTrans::TakeRatesInForce()
{
    TEnhTable* r = m_rows;
    const TField* date = r->FieldByName(QStringLiteral("Date"));
    const TField* employee = r->FieldByName(QStringLiteral("EmployeeId"));
    if (date->IsNull() || employee->IsNull())
        return;
    TCostRates found;
    const bool inForce = TEmployeeCost(Database()).RatesInForce(employee->AsInteger(), date->AsDate(), &found);
    TEmployeeDay d = Day();
    const std::optional<TCostRates> rates = inForce ? std::optional<TCostRates>(found) : std::nullopt;
    // The rates are replaced without asking when none are in force (TakeRates then gets nullopt)
    // or on a new row. On an edited row whose rates differ, the user decides.
    bool take = !inForce || r->State() == TDataSetState::Insert;
    if (!take && RatesDiffer(d, found)) {
        take = Ask(QStringLiteral("Ο υπολογισμός του κόστους έχει γίνει με Μισθό %1, ΙΚΑ %2, Ημερομίσθιο %3 και "
                                  "Υπερωρία %4.\rΘα γίνει νέος υπολογισμός με Μισθό %5, ΙΚΑ %6, Hμερομίσθιο %7 και "
                                  "Υπερωρία %8.\rΑποδοχή νεων τιμών;")
                       .arg(N2(d.salary), N2(d.ika), N2(d.wage), N2(d.overtime), N2(found.salary), N2(found.ika),
                            N2(found.wage), N2(found.overtime)));
    }
    if (take) {
        // Held so that writing Salary does not start Price from its change handler before the
        // other rates are in.
        QScopedValueRollback guard(m_computing, true);
        TakeRates(d, rates);
        Put(r->FieldByName(QStringLiteral("Salary")), d.salary);
        Put(r->FieldByName(QStringLiteral("Ika")), d.ika);
        Put(r->FieldByName(QStringLiteral("Wage")), d.wage);
        Put(r->FieldByName(QStringLiteral("Overtime")), d.overtime);
    }
    // Repricing happens even when the user kept the old rates.
    Price();
}

void TDmEmployeeTrans::NewRow(TEnhDataSet* ds)
{
    QScopedValueRollback guard(m_computing, true);
    // The row belongs to the project opened last.
    ds->FieldByName(QStringLiteral("ContractId"))->SetValue(m_project);
    // One day's work today, unless the row last saved says otherwise. The end
    // date stays empty, so that the day typed fills it.
    ds->FieldByName(QStringLiteral("Date"))->SetValue(QDate::currentDate());
    ds->FieldByName(QStringLiteral("DayFactor"))->SetValue(1);
    // The fields carried from the row last saved, when set.
    for (int i = 0; i < m_carried.size(); ++i)
        if (!m_carried[i].isNull())
            ds->FieldByName(QLatin1String(CarriedFields[i]))->SetValue(m_carried[i]);
}

void TDmEmployeeTrans::InstallRules()
{
    TEnhTable* r = m_rows;
    r->OnNewRecord += [this](TEnhDataSet* ds) { NewRow(ds); };
    // A row behind a settlement is paid: it is not edited any more.
    r->BeforeEdit += [this](TEnhDataSet* ds) {
        if (RowBehindPayRun(ds))
            throw VareloError(BehindText(ds->FieldByName(QStringLiteral("Date"))->AsDate()));
    };
    r->BeforePost += [this](TEnhDataSet* ds) {
        CheckBeforePost(ds);
        m_inserting = ds->State() == TDataSetState::Insert;
    };
    // Keeps the four carried fields of the row just posted, nulls included; NewRow skips the
    // nulls.
    r->AfterPost += [this](TEnhDataSet* ds) {
        m_carried.clear();
        for (const char* f : CarriedFields)
            m_carried << ds->FieldByName(QLatin1String(f))->Value();
    };
    // Asked before the delete starts; the balance follows inside its
    // transaction.
    r->BeforeDelete += [this](TEnhDataSet* ds) {
        // The delete is cancelled when the row lies behind a pay run and the answer is No, or when
        // no question handler is set.
        if (RowBehindPayRun(ds) &&
            !Ask(QStringLiteral("Η \"Συνολική αμοιβή ημέρας\" θα ενημερώσει το υπόλοιπο της τελευταίας "
                                "μισθοδοσίας.\rΝα γίνει η διαγραφή;")))
            Abort();
    };

    // The balance of the settlement a row lies behind moves with the row, in
    // its transaction; whether it lies behind one is asked again there, where
    // another workstation's pay run can no longer slip in between.
    auto adjust = [this](TEnhDataSet* ds, bool inserted) {
        // Works on the row being written: an insert credits its TotalPay and a delete debits it.
        // For example, a TotalPay of 80 moves the balance by +80 on insert and by -80 on delete,
        // with a note naming the amount and the day.
        const QDate day = ds->FieldByName(QStringLiteral("Date"))->AsDate();
        const QVariant employee = ds->FieldByName(QStringLiteral("EmployeeId"))->Value();
        const bool salaried = ds->FieldByName(QStringLiteral("Wage"))->IsNull();
        const QList<int> types = SettlementTypes(TPayRunOwner::Employee, salaried);
        TPayRunLedger ledger(Database(), TPayRunOwner::Employee);
        if (!ledger.SettledOnOrAfter(employee.toInt(), day, types))
            return;
        const double pay = ds->FieldByName(QStringLiteral("TotalPay"))->AsFloat();
        ledger.Adjust(employee.toInt(), types, inserted ? pay : -pay,
                      (inserted ? QStringLiteral("Ποσό %1 πιστώθηκε από εισαγωγή κίνησης της %2\r")
                                : QStringLiteral("Ποσό %1 χρεώθηκε από διαγραφή κίνησης της %2\r"))
                          .arg(N2(pay), FormatDate(day)));
    };
    // OnApply reads the flag set in BeforePost, not the dataset's state. Inserts adjust the
    // balance; edits are only checked and never move it.
    m_unit->OnApply += [this, adjust](TEnhDataSet* ds) {
        if (m_inserting) {
            adjust(ds, true);
            return;
        }
        // An edit may not move a row behind a pay run, where it would never
        // be paid.
        if (RowBehindPayRun(ds))
            throw VareloError(BehindText(ds->FieldByName(QStringLiteral("Date"))->AsDate()));
    };
    m_unit->OnApplyDelete += [adjust](TEnhDataSet* ds) { adjust(ds, false); };

    // Formats and field handlers are attached on each open of the table.
    r->AfterOpen += [this](TEnhDataSet* ds) {
        for (const char* f : {"Wage", "Salary", "Overtime", "Ika", "DayFactor", "OvertimeHours1", "WagePay",
                              "OvertimePay", "TotalPay", "IkaCost", "SalaryCost", "TotalCost"})
            SetFloatFormat(ds->FieldByName(QLatin1String(f)), 2, false, true);
        TField* date = ds->FieldByName(QStringLiteral("Date"));
        // A new start date fills an empty end date, and then the rates in force on that day are
        // fetched.
        date->OnChange = [this](TField* f) {
            if (m_computing)
                return;
            TField* end = m_rows->FieldByName(QStringLiteral("DateEos"));
            if (!f->IsNull() && end->IsNull()) {
                QScopedValueRollback guard(m_computing, true);
                // Guarded so that the end date's own handler does not recount the day factor from
                // this copy.
                end->SetValue(f->Value());
            }
            TakeRatesInForce();
        };
        ds->FieldByName(QStringLiteral("DateEos"))->OnChange = [this](TField* f) {
            if (m_computing)
                return;
            // The count goes into DayFactor without m_computing, so the factor's validate and
            // change rules run, and the change reprices the row.
            const std::optional<int> count =
                SpanDayCount(m_rows->FieldByName(QStringLiteral("Date"))->AsDate(), f->AsDate());
            if (!count) {
                Inform(MonthMessage);
                return;
            }
            // Through the day factor's own rules: the count needs no question.
            m_rows->FieldByName(QStringLiteral("DayFactor"))->SetValue(*count);
        };
        // A different employee brings that employee's rates in force on the row's date.
        ds->FieldByName(QStringLiteral("EmployeeId"))->OnChange = [this](TField*) {
            if (!m_computing)
                TakeRatesInForce();
        };
        TField* factor = ds->FieldByName(QStringLiteral("DayFactor"));
        // Only typed values are checked. A negative factor aborts without a message. A factor that
        // differs from the date span's count by a millionth or more needs confirmation: with a
        // count of 3, typing 2.5 asks, while typing 3 passes.
        factor->OnValidate = [this](TField*, const QVariant& value) {
            if (m_computing || value.isNull())
                return;
            const double v = value.toDouble();
            if (v < 0)
                Abort();
            const std::optional<int> count = SpanDayCount(m_rows->FieldByName(QStringLiteral("Date"))->AsDate(),
                                                          m_rows->FieldByName(QStringLiteral("DateEos"))->AsDate());
            if (count && std::fabs(v - *count) >= 0.000001 &&
                !Ask(QStringLiteral("Επιβεβαίωση τιμής \"Συντελεστής ημέρας\".\rΕίναι αποδεκτή η τιμή;")))
                Abort();
        };
        // Any change to the factor, the overtime hours or the salary reprices the row, unless the
        // module itself is writing.
        for (const char* f : {"DayFactor", "OvertimeHours1", "Salary"})
            ds->FieldByName(QLatin1String(f))->OnChange = [this](TField*) {
                if (!m_computing)
                    Price();
            };
    };
}

void TDmEmployeeTrans::CheckBeforePost(TEnhDataSet* ds)
{
    auto field = [ds](const char* f) { return ds->FieldByName(QLatin1String(f)); };
    // All five fields must be set before any other check runs.
    for (const char* f : {"ContractId", "Date", "EmployeeId", "ResponsibleId", "DayFactor"})
        RequireValue(field(f));
    // Either Wage or Salary must be present. With Wage empty, the row counts as salaried in the
    // pay-run checks.
    if (field("Wage")->IsNull() && field("Salary")->IsNull())
        throw VareloError(QStringLiteral("Δεν έχουν οριστεί τα στοιχεία μισθοδοσίας του εργαζόμενου"));
    if (!SpanDayCount(field("Date")->AsDate(), field("DateEos")->AsDate()))
        throw VareloError(MonthMessage);
    // A single day is stored with its end date, as every printout reads it.
    if (field("DateEos")->IsNull()) {
        // Guarded so that copying the date does not recount the day factor through the end date's
        // handler.
        QScopedValueRollback guard(m_computing, true);
        field("DateEos")->SetValue(field("Date")->Value());
    }
    if (field("DayFactor")->AsFloat() < 0)
        throw VareloError(QStringLiteral("Ο συντελεστής ημέρας δεν μπορεί να είναι αρνητικός"));
    const QDate day = field("Date")->AsDate();
    const bool behind = RowBehindPayRun(ds);
    // A new row behind a pay run may go in after a Yes, and its pay is then credited in OnApply.
    // An edited row that lands behind one is refused outright.
    if (ds->State() == TDataSetState::Insert) {
        if (behind && !Ask(QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την %1\rΗ \"Συνολική αμοιβή ημέρας\" θα "
                                          "ενημερώσει το υπόλοιπο της τελευταίας μισθοδοσίας.\rΝα γίνει η εισαγωγή;")
                                .arg(FormatDate(day))))
            Abort();
    } else if (behind) {
        // An edit that moves the row behind a pay run (another day, another
        // employee) would leave it unpaid.
        throw VareloError(BehindText(day));
    }
}

} // namespace varelo
