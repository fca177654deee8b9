/*
 * Keeps the daily work rows of machines for one project, prices each row from the machine's rates
 * in force on its day, and moves the machine's pay settlement with the rows saved behind it.
 * OpenProject filters the table by project. Field handlers react to changes of date, end date,
 * machine and quantities by taking rates (TakeRatesInForce) and repricing (Price). m_computing
 * keeps those handlers from running again while the module writes fields itself. BeforePost checks
 * the row and records whether it is an insert. Then, inside the save's transaction, the unit of
 * work credits an inserted row's cost, debits a deleted row's cost, and refuses an edit that lands
 * behind a settlement. The carried fields of the last saved row seed the next new row.
 */
#include "dmmachinetrans.h"

#include "core/fieldhelpers.h"
#include "core/formats.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/unitofwork.h"
#include "data/vareloerror.h"
#include "labour/employeework.h"
#include "labour/machinework.h"
#include "labour/payrunledger.h"

#include <QScopedValueRollback>
#include <QSqlQuery>
#include <cmath>

namespace varelo {

namespace {

// Shown whenever SpanDayCount gives no count for the row's date and end date.
const QString MonthMessage = QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται");
// The order matters: AfterPost fills m_carried in this order and NewRow reads it back by index.
const char* const CarriedFields[] = {"Date", "DateEos", "ResponsibleId", "WageFactor"};
const char* const MoneyFields[] = {"Wage", "WageCost", "Overtime", "OvertimeCost", "Itinenary", "ItinenaryCost"};

// An empty field becomes an empty optional, so an amount that was never entered stays apart from 0
// in TMachineDay.
std::optional<double> Value(const TField* f)
{
    return f->IsNull() ? std::nullopt : std::optional<double>(f->AsFloat());
}

// The reverse of Value: an empty optional clears the field instead of storing 0.
void Put(TField* f, const std::optional<double>& v)
{
    if (v)
        f->SetValue(*v);
    else
        f->Clear();
}

// "%.2n": two decimals with the thousands grouped.
QString N2(double v)
{
    return FormatFloat(QStringLiteral("#,##0.00"), v);
}

// Returns the name for an id and reads the database at most once per id; a null id gives an empty
// name without a query. The SQL must take the id as its single parameter.
QString NameOf(TEnhDatabase* db, QHash<int, QString>& names, const char* sql, const QVariant& id)
{
    if (id.isNull())
        return {};
    const int key = id.toInt();
    const auto found = names.constFind(key);
    if (found != names.constEnd())
        return *found;
    const QString name = db->Scalar(db->Expand(QString::fromUtf8(sql)), {key}).toString();
    names.insert(key, name);
    return name;
}

const char* const MachineNameSql = "SELECT {Name} FROM {MACHINE} WHERE {Id} = ?";
const char* const PersonNameSql = "SELECT {FIRM} FROM {PERSONS} WHERE {Id} = ?";

QString BehindText(const QDate& day)
{
    return QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την %1").arg(FormatDate(day));
}

// What a row moves on its machine's settlement: its whole cost.
double RowCost(const TEnhDataSet* ds)
{
    // Adds the three cost fields. For example, costs of 80, 15 and 5 move the settlement by 100.
    double total = 0;
    for (const char* f : {"WageCost", "OvertimeCost", "ItinenaryCost"})
        total += ds->FieldByName(QLatin1String(f))->AsFloat();
    return total;
}

} // namespace

TDmMachineTrans::TDmMachineTrans(TEnhDatabase* db) : TDataModule(db)
{
    m_rows = NewTable(QStringLiteral("MACHINETRANS"));
    m_rows->SetIndexName(QStringLiteral("IDate"));
    m_rows->AddCalcField(QStringLiteral("MachineName"), TFieldType::String);
    m_rows->AddCalcField(QStringLiteral("ResponsibleName"), TFieldType::String);
    m_rows->AddCalcField(QStringLiteral("calcTotalCost"), TFieldType::Float);
    // The calculation captures the two name caches and the database instead of this. It fills both
    // names and the total cost for every record shown.
    m_rows->OnCalcFields += [machines = m_machineNames, persons = m_personNames, db](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("MachineName"))
            ->SetValue(NameOf(db, *machines, MachineNameSql, ds->FieldByName(QStringLiteral("MachineId"))->Value()));
        ds->FieldByName(QStringLiteral("ResponsibleName"))
            ->SetValue(NameOf(db, *persons, PersonNameSql, ds->FieldByName(QStringLiteral("ResponsibleId"))->Value()));
        ds->FieldByName(QStringLiteral("calcTotalCost"))->SetValue(RowCost(ds));
    };
    // The unit of work's OnApply and OnApplyDelete, set in InstallRules, run while a row is saved
    // or deleted.
    m_unit = std::make_unique<TUnitOfWork>(m_rows);
    InstallRules();
}

TDmMachineTrans::~TDmMachineTrans() = default;

void TDmMachineTrans::OpenProject(int projectId)
{
    // Nothing happens when the same project is already open. Otherwise any open edit is ended
    // first. m_project is set before the filter so that NewRow stamps new rows with the new
    // project.
    if (projectId == m_project && m_rows->Active())
        return;
    m_rows->CheckBrowseMode();
    m_project = projectId;
    m_rows->SetFilter(Database()->Expand(QStringLiteral("{ContractId} = ?")), {projectId});
    if (!m_rows->Active())
        m_rows->Open();
    m_rows->First();
}

bool TDmMachineTrans::Ask(const QString& question) const
{
    // Without a handler every question is answered no. So an insert behind a settlement is
    // aborted, a rate change is declined, and a day factor that differs from the span is refused.
    return OnQuestion && OnQuestion(question);
}

void TDmMachineTrans::Inform(const QString& message) const
{
    if (OnInformation)
        OnInformation(message);
}

// A row with no machine or no valid date is never behind a settlement.
bool TDmMachineTrans::BehindPayRun(const QVariant& machine, const QDate& day) const
{
    if (machine.isNull() || !day.isValid())
        return false;
    return TPayRunLedger(Database(), TPayRunOwner::Machine)
        .SettledOnOrAfter(machine.toInt(), day, SettlementTypes(TPayRunOwner::Machine));
}

bool TDmMachineTrans::RowBehindPayRun(const TEnhDataSet* ds) const
{
    return BehindPayRun(ds->FieldByName(QStringLiteral("MachineId"))->Value(),
                        ds->FieldByName(QStringLiteral("Date"))->AsDate());
}

// Lists the active machines plus the kept one, so a row whose machine is no longer active can
// still show its machine. The list is ordered by name and then Id, and it refills the machine name
// cache.
QList<TMachineChoice> TDmMachineTrans::MachineChoices(const QVariant& kept) const
{
    QString sql = QStringLiteral("SELECT {Id}, {Name} FROM {MACHINE} WHERE {Active} = ?");
    QVariantList values{true};
    if (!kept.isNull()) {
        sql += QStringLiteral(" OR {Id} = ?");
        values << kept.toInt();
    }
    sql += QStringLiteral(" ORDER BY {Name}, {Id}");
    QList<TMachineChoice> choices;
    QSqlQuery q = Database()->Exec(Database()->Expand(sql), values);
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString name = q.value(1).toString();
        m_machineNames->insert(id, name);
        choices << TMachineChoice{id, name};
    }
    return choices;
}

// The text reads name, two spaces, then the trimmed code in brackets. The cache keeps only the
// name, so the calculated column shows the name without the code.
QList<TMachineChoice> TDmMachineTrans::ResponsibleChoices() const
{
    QList<TMachineChoice> choices;
    QSqlQuery q = Database()->Exec(
        Database()->Expand(QStringLiteral(
            "SELECT {Id}, {CD}, {FIRM} FROM {PERSONS} WHERE {Active} = ? AND {Responsible} = ? ORDER BY {FIRM}, {CD}")),
        {true, true});
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString name = q.value(2).toString();
        m_personNames->insert(id, name);
        choices << TMachineChoice{id, QStringLiteral("%1  (%2)").arg(name, q.value(1).toString().trimmed())};
    }
    return choices;
}

QString TDmMachineTrans::MachineName(const QVariant& id) const
{
    return NameOf(Database(), *m_machineNames, MachineNameSql, id);
}

QString TDmMachineTrans::PersonName(const QVariant& id) const
{
    return NameOf(Database(), *m_personNames, PersonNameSql, id);
}

TMachineDay TDmMachineTrans::Day() const
{
    auto v = [this](const char* f) { return Value(m_rows->FieldByName(QLatin1String(f))); };
    TMachineDay d;
    d.wage = v("Wage");
    d.overtime = v("Overtime");
    d.itinerary = v("Itinenary");
    d.wageFactor = v("WageFactor");
    d.overtimeHours = v("OvertimeHours1");
    d.itineraryCount = v("ItinenaryCount");
    d.wageCost = v("WageCost");
    d.overtimeCost = v("OvertimeCost");
    d.itineraryCost = v("ItinenaryCost");
    return d;
}

// The guard holds m_computing true while the costs are written, so the field handlers do not price
// again. On leaving, the guard restores the earlier value.
void TDmMachineTrans::Price()
{
    QScopedValueRollback guard(m_computing, true);
    TMachineDay d = Day();
    PriceMachineDay(d);
    Put(m_rows->FieldByName(QStringLiteral("WageCost")), d.wageCost);
    Put(m_rows->FieldByName(QStringLiteral("OvertimeCost")), d.overtimeCost);
    Put(m_rows->FieldByName(QStringLiteral("ItinenaryCost")), d.itineraryCost);
}

// Does nothing until the row has both a date and a machine. The rates are taken without a question
// when none are in force or when the row is new; otherwise the user is asked only if they differ.
// For example, an edited row priced at a day wage of 100 when the rate is now 120 asks: yes takes
// 120, no keeps 100. The row is repriced in every case once it has a date and a machine.
void TDmMachineTrans::TakeRatesInForce()
{
    TEnhTable* r = m_rows;
    const TField* date = r->FieldByName(QStringLiteral("Date"));
    const TField* machine = r->FieldByName(QStringLiteral("MachineId"));
    if (date->IsNull() || machine->IsNull())
        return;
    TMachineRates found;
    const bool inForce = TMachineCost(Database()).RatesInForce(machine->AsInteger(), date->AsDate(), &found);
    TMachineDay d = Day();
    bool take = !inForce || r->State() == TDataSetState::Insert;
    // Every rate counts, an empty one as 0: a rate added since is taken too.
    if (!take && MachineRatesDiffer(d, found)) {
        take = Ask(QStringLiteral("Ο υπολογισμός του κόστους έχει γίνει με Αμοιβή Ημέρας %1, Αμοιβή Ωρας %2 και "
                                  "Δρομολόγιο %3.\rΘα γίνει νέος υπολογισμός με Αμοιβή Ημέρας %4, Αμοιβή Ωρας %5 και "
                                  "Δρομολόγιο %6.\rΑποδοχή νεων τιμών;")
                       .arg(N2(d.wage.value_or(0)), N2(d.overtime.value_or(0)), N2(d.itinerary.value_or(0)),
                            N2(found.wage), N2(found.overtime), N2(found.itinerary)));
    }
    if (take) {
        QScopedValueRollback guard(m_computing, true);
        TakeMachineRates(d, inForce ? std::optional<TMachineRates>(found) : std::nullopt);
        Put(r->FieldByName(QStringLiteral("Wage")), d.wage);
        Put(r->FieldByName(QStringLiteral("Overtime")), d.overtime);
        Put(r->FieldByName(QStringLiteral("Itinenary")), d.itinerary);
    }
    Price();
}

void TDmMachineTrans::NewRow(TEnhDataSet* ds)
{
    // The guard keeps the Date handler from taking rates while the defaults are set. Carried
    // values overwrite the defaults, but null ones leave them in place. Before the first save
    // m_carried is empty, so only the defaults apply.
    QScopedValueRollback guard(m_computing, true);
    ds->FieldByName(QStringLiteral("ContractId"))->SetValue(m_project);
    // One day's work today, unless the row last saved says otherwise.
    ds->FieldByName(QStringLiteral("Date"))->SetValue(QDate::currentDate());
    ds->FieldByName(QStringLiteral("WageFactor"))->SetValue(1);
    for (int i = 0; i < m_carried.size(); ++i)
        if (!m_carried[i].isNull())
            ds->FieldByName(QLatin1String(CarriedFields[i]))->SetValue(m_carried[i]);
}

void TDmMachineTrans::InstallRules()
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
        // Recorded here while the state still tells an insert from an edit; OnApply reads it.
        m_inserting = ds->State() == TDataSetState::Insert;
    };
    // Keeps the carried fields of this row for the next NewRow.
    r->AfterPost += [this](TEnhDataSet* ds) {
        m_carried.clear();
        for (const char* f : CarriedFields)
            m_carried << ds->FieldByName(QLatin1String(f))->Value();
    };
    // Asked before the delete starts; the balance follows inside its
    // transaction.
    r->BeforeDelete += [this](TEnhDataSet* ds) {
        // The question is asked only when the row lies behind a settlement, and a no answer stops
        // the delete through Abort.
        if (RowBehindPayRun(ds) && !Ask(QStringLiteral("Η Συνολική αμοιβή ημέρας θα ενημερώσει το υπόλοιπο της "
                                                       "τελευταίας μισθοδοσίας.\rΝα γίνει η διαγραφή;")))
            Abort();
    };

    // The balance of the settlement a row lies behind moves with the row, in
    // its transaction; whether it lies behind one is asked again there, where
    // another workstation's pay run can no longer slip in between.
    auto adjust = [this](TEnhDataSet* ds, bool inserted) {
        // Checks the ledger again inside the transaction and returns without a change when no
        // settlement lies on or after the day. Otherwise the row's cost is added on insert and
        // taken off on delete; for a cost of 100 that is +100 or −100, with a note that gives the
        // amount and the day.
        const QDate day = ds->FieldByName(QStringLiteral("Date"))->AsDate();
        const int machine = ds->FieldByName(QStringLiteral("MachineId"))->AsInteger();
        const QList<int> types = SettlementTypes(TPayRunOwner::Machine);
        TPayRunLedger ledger(Database(), TPayRunOwner::Machine);
        if (!ledger.SettledOnOrAfter(machine, day, types))
            return;
        const double cost = RowCost(ds);
        ledger.Adjust(machine, types, inserted ? cost : -cost,
                      (inserted ? QStringLiteral("Ποσό %1 πιστώθηκε από εισαγωγή κίνησης της %2\r")
                                : QStringLiteral("Ποσό %1 χρεώθηκε από διαγραφή κίνησης της %2\r"))
                          .arg(N2(cost), FormatDate(day)));
    };
    // Only inserts and deletes move a balance. An edit only checks the row again and throws if it
    // now lies behind a settlement.
    m_unit->OnApply += [this, adjust](TEnhDataSet* ds) {
        if (m_inserting) {
            adjust(ds, true);
            return;
        }
        // An edit may not move a row behind a pay run (another day, another
        // machine), where it would never be paid.
        if (RowBehindPayRun(ds))
            throw VareloError(BehindText(ds->FieldByName(QStringLiteral("Date"))->AsDate()));
    };
    m_unit->OnApplyDelete += [adjust](TEnhDataSet* ds) { adjust(ds, false); };

    // The field rules are set each time the table opens.
    r->AfterOpen += [this](TEnhDataSet* ds) { InstallFieldRules(ds); };
}

void TDmMachineTrans::InstallFieldRules(TEnhDataSet* ds)
{
    for (const char* f : MoneyFields)
        SetFloatFormat(ds->FieldByName(QLatin1String(f)), 2, false, true);
    SetFloatFormat(ds->FieldByName(QStringLiteral("calcTotalCost")), 2, false, true);
    for (const char* f : {"WageFactor", "OvertimeHours1"})
        SetFloatFormat(ds->FieldByName(QLatin1String(f)), 2, false, false);
    // The labels the messages name the fields by.
    const std::pair<const char*, const char*> labels[] = {
        {"DateEos", "Εως Ημερομηνία"},        {"WageFactor", "Συντελεστής Ημέρας"},
        {"Wage", "Αμοιβή Ημέρας"},            {"WageCost", "Κόστος Ημέρας"},
        {"OvertimeHours1", "Ωρες Υπερωρίας"}, {"Overtime", "Αμοιβή Ωρας"},
        {"OvertimeCost", "Κόστος Υπερωρίας"}, {"ItinenaryCount", "Πλήθος Δρομολογίων"},
        {"Itinenary", "Αμοιβή Δρομολογίου"},  {"ItinenaryCost", "Κόστος Δρομολογίου"},
        {"calcTotalCost", "Συνολικό κόστος ημέρας"}};
    // These labels are what DisplayName returns, so the messages, such as the one for a negative
    // count, name the fields by them.
    for (const auto& [field, label] : labels)
        ds->FieldByName(QLatin1String(field))->SetDisplayLabel(QString::fromUtf8(label));

    // An empty end date is filled with the new date under the guard, so the end date handler does
    // not recount the day factor at that point. Rates are then taken for the new day.
    ds->FieldByName(QStringLiteral("Date"))->OnChange = [this](TField* f) {
        if (m_computing)
            return;
        TField* end = m_rows->FieldByName(QStringLiteral("DateEos"));
        if (!f->IsNull() && end->IsNull()) {
            QScopedValueRollback guard(m_computing, true);
            end->SetValue(f->Value());
        }
        TakeRatesInForce();
    };
    ds->FieldByName(QStringLiteral("DateEos"))->OnChange = [this](TField* f) {
        if (m_computing)
            return;
        // When there is no count, the user is informed and the day factor stays as it was. For
        // example, a span with a count of 3 sets the factor to 3: the factor's check sees no
        // difference and asks nothing, and its change handler reprices the row.
        const std::optional<int> count = SpanDayCount(m_rows->FieldByName(QStringLiteral("Date"))->AsDate(), f->AsDate());
        if (!count) {
            Inform(MonthMessage);
            return;
        }
        // Through the day factor's own rules: the count needs no question.
        m_rows->FieldByName(QStringLiteral("WageFactor"))->SetValue(*count);
    };
    // Changing the machine takes that machine's rates in force on the row's day.
    ds->FieldByName(QStringLiteral("MachineId"))->OnChange = [this](TField*) {
        if (!m_computing)
            TakeRatesInForce();
    };
    ds->FieldByName(QStringLiteral("WageFactor"))->OnValidate = [this](TField*, const QVariant& value) {
        // The factor is not checked while the module writes it or when it is empty. A negative
        // value is stopped through Abort. A value that differs from the span's count by 0.000001
        // or more asks the user; for example, 2.5 against a count of 3. When the dates give no
        // count, any value that is not negative passes.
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
    // Hours and trips are counted, never taken back by a negative number.
    for (const char* f : {"OvertimeHours1", "ItinenaryCount"})
        ds->FieldByName(QLatin1String(f))->OnValidate = [](TField* field, const QVariant& value) {
            // A negative count is refused with the field's label; an empty one is allowed.
            if (!value.isNull() && value.toDouble() < 0)
                throw VareloError(
                    QStringLiteral("Το πεδίο '%1' δεν μπορεί να έχει αρνητική τιμή").arg(field->DisplayName()));
        };
    for (const char* f : {"WageFactor", "OvertimeHours1", "ItinenaryCount"})
        ds->FieldByName(QLatin1String(f))->OnChange = [this](TField*) {
            // A change in quantity reprices the row unless the module itself is writing.
            if (!m_computing)
                Price();
        };
}

void TDmMachineTrans::CheckBeforePost(TEnhDataSet* ds)
{
    // The checks run in order: at least one rate, a valid span, a factor that is not negative, no
    // negative counts or rates, then the end date is filled, then the settlement check. The first
    // check that fails stops the post.
    auto field = [ds](const char* f) { return ds->FieldByName(QLatin1String(f)); };
    if (field("Wage")->IsNull() && field("Overtime")->IsNull() && field("Itinenary")->IsNull())
        throw VareloError(QStringLiteral("Δεν έχουν οριστεί τα στοιχεία μισθοδοσίας του μηχανήματος"));
    if (!SpanDayCount(field("Date")->AsDate(), field("DateEos")->AsDate()))
        throw VareloError(MonthMessage);
    // Empty required values are refused by the table's own check after these.
    if (field("WageFactor")->AsFloat() < 0)
        throw VareloError(QStringLiteral("Ο συντελεστής ημέρας δεν μπορεί να είναι αρνητικός"));
    for (const char* f : {"OvertimeHours1", "ItinenaryCount", "Wage", "Overtime", "Itinenary"})
        RefuseNegative(field(f));
    // A single day is stored with its end date, as every printout reads it.
    if (field("DateEos")->IsNull()) {
        QScopedValueRollback guard(m_computing, true);
        field("DateEos")->SetValue(field("Date")->Value());
    }
    // The row is checked for a settlement after the end date is filled. A new row behind one needs
    // a yes answer, while an edited row behind one is refused outright.
    const QDate day = field("Date")->AsDate();
    const bool behind = RowBehindPayRun(ds);
    if (ds->State() == TDataSetState::Insert) {
        if (behind && !Ask(QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την %1\rΗ Συνολική αμοιβή ημέρας θα "
                                          "ενημερώσει το υπόλοιπο της τελευταίας μισθοδοσίας.\rΝα γίνει η εισαγωγή;")
                                .arg(FormatDate(day))))
            Abort();
    } else if (behind) {
        // An edit that moves the row behind a pay run (another day, another
        // machine) would leave it unpaid.
        throw VareloError(BehindText(day));
    }
}

} // namespace varelo
