#pragma once

#include "data/datamodule.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace varelo {

class TEnhTable;

// A person a machine's pay may go to: the code stored and the name shown.
struct TPayrollPersonChoice {
    QString code;
    QString name;
};

// The machines (MACHINE), in name order, and the cost rates (MACHINECOST) of
// the current machine, which follow it and start on its latest rate. A new
// machine is active; it may be saved without a payroll person, and it shows
// in the list all the same. A machine is deleted only when nothing names it;
// a rate already used by the machine's daily work keeps its date and is not
// deleted.
class TDmMachines : public TDataModule {
    Q_OBJECT
public:
    explicit TDmMachines(TEnhDatabase* db);
    ~TDmMachines() override;

    TEnhTable* Machines() const { return m_machines; }
    TEnhTable* Rates() const { return m_rates; }
    // Opens both tables, on the first machine by name.
    void Open();

    // The refusals of a machine's deletion, in order: its cost rates, its
    // daily work, its payroll.
    void CheckMachineInUse(int machineId) const;

    // The persons a machine's pay may go to, by name.
    QList<TPayrollPersonChoice> PersonChoices() const;

    // Shows an information message (the window sets it; by default nothing).
    std::function<void(const QString&)> OnInformation;

    // The checks of a rate row before it is saved.
    static void CheckRate(TEnhDataSet* rates);

private:
    void InstallMachines();
    void InstallRates();
    int CurrentMachine() const;

    TEnhTable* m_machines = nullptr;
    TEnhTable* m_rates = nullptr;
    QVariant m_ratesOf; // the machine whose rates are shown
    // Names of persons by code; the handler holds the store itself, as the
    // module's base closes the tables after the members are gone.
    std::shared_ptr<QHash<QString, QString>> m_names = std::make_shared<QHash<QString, QString>>();
};

} // namespace varelo
