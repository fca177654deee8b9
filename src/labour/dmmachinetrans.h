#pragma once

#include "data/datamodule.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace varelo {

class TEnhTable;
class TUnitOfWork;
struct TMachineDay;

// A machine one may choose for a row: the id stored and the name shown.
struct TMachineChoice {
    int id = 0;
    QString name;
};

// The daily work of machines on one project (MACHINETRANS), newest day
// first. A row takes the machine's cost rates in force on its day and
// prices itself (day, overtime and trips); a row entered or deleted behind
// the machine's last settlement moves that settlement's balance in the same
// transaction as the row, and no row is edited, or moved by an edit, behind
// one. Questions go to OnQuestion (none: no), messages to OnInformation.
class TDmMachineTrans : public TDataModule {
    Q_OBJECT
public:
    explicit TDmMachineTrans(TEnhDatabase* db);
    ~TDmMachineTrans() override;

    TEnhTable* Rows() const { return m_rows; }
    // Shows the rows of a project; nothing changes when it is shown already.
    void OpenProject(int projectId);
    int Project() const { return m_project; }

    std::function<bool(const QString& question)> OnQuestion;
    std::function<void(const QString& message)> OnInformation;

    // The amounts of the current row as they stand.
    TMachineDay Day() const;

    // The machines a row may name: the active ones by name, and the one the
    // row names already when it is no longer active.
    QList<TMachineChoice> MachineChoices(const QVariant& kept = {}) const;
    // The responsible persons a row may name: active and responsible for a
    // crew, by name (text: "name  (code)").
    QList<TMachineChoice> ResponsibleChoices() const;
    // Names read once per id ("" for none).
    QString MachineName(const QVariant& id) const;
    QString PersonName(const QVariant& id) const;

private:
    void InstallRules();
    void InstallFieldRules(TEnhDataSet* ds);
    void NewRow(TEnhDataSet* ds);
    void TakeRatesInForce();
    void Price();
    void CheckBeforePost(TEnhDataSet* ds);
    bool Ask(const QString& question) const;
    void Inform(const QString& message) const;
    // Whether the machine has a settlement dated on or after the day.
    bool BehindPayRun(const QVariant& machine, const QDate& day) const;
    bool RowBehindPayRun(const TEnhDataSet* ds) const;

    TEnhTable* m_rows = nullptr;
    std::unique_ptr<TUnitOfWork> m_unit;
    int m_project = -1;
    bool m_computing = false;
    bool m_inserting = false;
    QVariantList m_carried; // Date, DateEos, ResponsibleId, WageFactor of the row last saved
    // Names by id; the handler holds the stores themselves, as the module's
    // base closes the table after the members are gone.
    std::shared_ptr<QHash<int, QString>> m_machineNames = std::make_shared<QHash<int, QString>>();
    std::shared_ptr<QHash<int, QString>> m_personNames = std::make_shared<QHash<int, QString>>();
};

} // namespace varelo
