/*
 * Keeps the machine list and the cost rates of the current machine in step, and guards both with
 * rules on insert, edit, post and delete. The constructor builds both tables, ties the rates to
 * the machine's Id as their master, and adds a calculated person name that is looked up by payroll
 * code through a cache it shares with PersonChoices. When another machine becomes current, the
 * rates move to their last row. A machine cannot be deleted while any cost, work or payment row
 * names it. A rate whose date is already used by later daily work keeps that date read-only while
 * it is edited, and it cannot be deleted.
 */
#include "dmmachines.h"

#include "core/fieldhelpers.h"
#include "core/formats.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "labour/machinework.h"

#include <QSqlQuery>

namespace varelo {

namespace {

// Returns the person's name for a payroll code and reads PERSONS at most once per code. An empty
// code gives an empty name without a query.
QString PersonNameOf(TEnhDatabase* db, QHash<QString, QString>& names, const QString& code)
{
    if (code.isEmpty())
        return {};
    const auto found = names.constFind(code);
    if (found != names.constEnd())
        return *found;
    // The answer is cached whatever it is, so a code that has no person is not queried again until
    // PersonChoices refills the cache.
    const QString name =
        db->Scalar(db->Expand(QStringLiteral("SELECT {FIRM} FROM {PERSONS} WHERE {CD} = ?")), {code}).toString();
    names.insert(code, name);
    return name;
}

} // namespace

TDmMachines::TDmMachines(TEnhDatabase* db) : TDataModule(db)
{
    m_machines = NewTable(QStringLiteral("MACHINE"));
    m_machines->SetIndexName(QStringLiteral("IName"));
    m_machines->SetAutoIncrement(QStringLiteral("Id"));
    // The payroll person's name beside the code; empty for a machine without one.
    m_machines->AddCalcField(QStringLiteral("PersonName"), TFieldType::String);
    // The handler captures the shared cache and the database instead of this. The code is trimmed
    // before the lookup, which matches the trimmed codes that PersonChoices stores.
    m_machines->OnCalcFields += [names = m_names, db](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("PersonName"))
            ->SetValue(PersonNameOf(db, *names, ds->FieldByName(QStringLiteral("PrsCd"))->AsString().trimmed()));
    };
    m_rates = NewTable(QStringLiteral("MACHINECOST"));
    m_rates->SetMasterSource(m_machines, QStringLiteral("Id"));
    // The rates start on the latest one whenever another machine comes up.
    connect(m_machines, &TEnhDataSet::currentChanged, m_rates, [this] {
        const QVariant machine = m_machines->FieldByName(QStringLiteral("Id"))->Value();
        if (!m_rates->Active() || m_rates->IsEditing() || machine == m_ratesOf)
            return;
        m_ratesOf = machine;
        m_rates->Last();
    });
    InstallMachines();
    InstallRates();
}

TDmMachines::~TDmMachines() = default;

void TDmMachines::Open()
{
    if (!m_machines->Active())
        m_machines->Open();
    m_machines->First();
    if (!m_rates->Active())
        m_rates->Open();
    // Records the first machine so that the next currentChanged for it does not move the rates a
    // second time.
    m_ratesOf = m_machines->FieldByName(QStringLiteral("Id"))->Value();
    m_rates->Last();
}

int TDmMachines::CurrentMachine() const
{
    // Gives 0 for a closed or empty table and for a machine that is still being inserted and so
    // has no saved Id. InstallRates relies on this 0 to refuse rates.
    if (!m_machines->Active() || m_machines->State() == TDataSetState::Insert || m_machines->IsEmpty())
        return 0;
    return m_machines->FieldByName(QStringLiteral("Id"))->AsInteger();
}

void TDmMachines::CheckMachineInUse(int machineId) const
{
    TEnhDatabase* db = Database();
    // Each query takes the machine id as its only parameter. The checks run in order and the first
    // one that finds a row throws, so the message names the first kind of use that is found.
    auto has = [db, machineId](const char* sql) {
        return db->Exists(db->Expand(QString::fromUtf8(sql)), {machineId});
    };
    if (has("SELECT 1 FROM {MACHINECOST} WHERE {MachineId} = ?"))
        throw VareloError(QStringLiteral("Το Μηχάνημα έχει κινήσεις κόστους"));
    if (has("SELECT 1 FROM {MACHINETRANS} WHERE {MachineId} = ?"))
        throw VareloError(QStringLiteral("Υπάρχουν κινήσεις μηχανημάτων"));
    if (has("SELECT 1 FROM {MACHINEPAYMENT} WHERE {MachineId} = ?"))
        throw VareloError(QStringLiteral("Το μηχάνημα έχει κινήσεις μισθοδοσίας"));
}

QList<TPayrollPersonChoice> TDmMachines::PersonChoices() const
{
    QList<TPayrollPersonChoice> choices;
    // Every person is listed, ordered by name and then code. As a side effect the name cache is
    // refilled, so later calculated names need no query.
    QSqlQuery q = Database()->Exec(Database()->Expand(QStringLiteral("SELECT {CD}, {FIRM} FROM {PERSONS} ORDER BY {FIRM}, {CD}")));
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        const QString name = q.value(1).toString();
        m_names->insert(code, name);
        choices << TPayrollPersonChoice{code, name};
    }
    return choices;
}

void TDmMachines::InstallMachines()
{
    TEnhTable* m = m_machines;
    // A new machine starts active, and BeforePost sets Active again if it was cleared.
    m->OnNewRecord += [](TEnhDataSet* ds) { ds->FieldByName(QStringLiteral("Active"))->SetValue(true); };
    m->BeforePost += [](TEnhDataSet* ds) {
        RequireText(ds->FieldByName(QStringLiteral("Name")));
        if (ds->FieldByName(QStringLiteral("Active"))->IsNull())
            ds->FieldByName(QStringLiteral("Active"))->SetValue(true);
    };
    m->BeforeDelete += [this](TEnhDataSet* ds) {
        CheckMachineInUse(ds->FieldByName(QStringLiteral("Id"))->AsInteger());
    };
    m->AfterOpen += [this](TEnhDataSet* ds) {
        // The name chosen in the list stores the person's code; no name, no person.
        ds->FieldByName(QStringLiteral("PersonName"))->OnChange = [this](TField* f) {
            TField* code = m_machines->FieldByName(QStringLiteral("PrsCd"));
            const QString text = f->AsString().trimmed();
            if (text.isEmpty()) {
                code->Clear();
                return;
            }
            for (const TPayrollPersonChoice& c : PersonChoices())
                if (c.name == text) {
                    code->SetValue(c.code);
                    return;
                }
        };
    };
}

void TDmMachines::InstallRates()
{
    TEnhTable* t = m_rates;
    // Rates belong to a saved machine.
    auto mayChange = [this](TEnhDataSet*) {
        if (CurrentMachine() == 0)
            Abort();
    };
    t->BeforeInsert += mayChange;
    t->BeforeEdit += [this, mayChange](TEnhDataSet* ds) {
        mayChange(ds);
        // Rates already used by the machine's daily work keep their date; the
        // amounts may change.
        TField* date = ds->FieldByName(QStringLiteral("OperativeDate"));
        // The rate counts as used only when it has a date and RowsAfterDate finds daily work of
        // this machine after that date. The read-only lock lasts until release runs after a post
        // or a cancel.
        const bool used = !date->IsNull() &&
                          TMachineCost(Database()).RowsAfterDate(ds->FieldByName(QStringLiteral("MachineId"))->AsInteger(),
                                                                date->AsDate());
        date->SetReadOnly(used);
        if (used && OnInformation)
            OnInformation(QStringLiteral("Υπάρχουν κινήσεις μηχανημάτων μετά την %1.\rΗ αλλαγή των αξιών απαιτεί "
                                         "επαναυπολογισμό των κινήσεων")
                              .arg(FormatDate(date->AsDate())));
    };
    t->OnNewRecord += [this](TEnhDataSet* ds) {
        // A new rate starts with a writable date, even if an earlier edit locked the date, and
        // takes the current machine's Id.
        ds->FieldByName(QStringLiteral("OperativeDate"))->SetReadOnly(false);
        ds->FieldByName(QStringLiteral("MachineId"))->SetAsInteger(CurrentMachine());
    };
    t->BeforePost += [](TEnhDataSet* ds) { CheckRate(ds); };
    auto release = [](TEnhDataSet* ds) { ds->FieldByName(QStringLiteral("OperativeDate"))->SetReadOnly(false); };
    t->AfterPost += release;
    t->AfterCancel += release;
    t->BeforeDelete += [this](TEnhDataSet* ds) {
        const QDate date = ds->FieldByName(QStringLiteral("OperativeDate"))->AsDate();
        // A rate that has no date can always be deleted; a dated one is refused while daily work
        // of the machine follows its date.
        if (date.isValid() &&
            TMachineCost(Database()).RowsAfterDate(ds->FieldByName(QStringLiteral("MachineId"))->AsInteger(), date))
            throw VareloError(QStringLiteral("Υπάρχουν κινήσεις μηχανημάτων μετά την %1").arg(FormatDate(date)));
    };
    t->AfterOpen += [](TEnhDataSet* ds) {
        // The three amounts are shown with two decimals.
        for (const char* name : {"Wage", "Overtime", "Itinerary"})
            SetFloatFormat(ds->FieldByName(QLatin1String(name)), 2, false, true);
        SetDateFormat(ds->FieldByName(QStringLiteral("OperativeDate")));
    };
}

void TDmMachines::CheckRate(TEnhDataSet* rates)
{
    // Refuses negatives in all three amounts. The method is static, so the check can run on any
    // rate dataset.
    for (const char* name : {"Wage", "Overtime", "Itinerary"})
        RefuseNegative(rates->FieldByName(QLatin1String(name)));
}

} // namespace varelo
