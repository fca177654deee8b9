#pragma once

#include "core/sessioncontext.h"
#include "data/datamodule.h"

#include <QDate>
#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>

namespace varelo {

class TEnhTable;
class TUnitOfWork;
struct TEmployeeDay;

// A person one may choose for a row: the id stored and the text shown.
struct TPersonChoice {
    int id = 0;
    QString text;
};

// The daily work of employees on one project (EMPLOYEETRANS), newest day
// first. A row takes the employee's cost rates in force on its day and
// prices itself (pay and cost); a row entered or deleted behind the
// employee's last settlement of the kind that pays it moves that
// settlement's balance in the same transaction as the row, and no row is
// edited, or moved by an edit, behind one. Questions go to OnQuestion
// (none: no), messages to OnInformation.
class TDmEmployeeTrans : public TDataModule {
    Q_OBJECT
public:
    TDmEmployeeTrans(TEnhDatabase* db, TContextSource context);
    ~TDmEmployeeTrans() override;

    TEnhTable* Rows() const { return m_rows; }
    // Shows the rows of a project; nothing changes when it is shown already.
    void OpenProject(int projectId);
    int Project() const { return m_project; }

    std::function<bool(const QString& question)> OnQuestion;
    std::function<void(const QString& message)> OnInformation;

    // The amounts of the current row as they stand.
    TEmployeeDay Day() const;

    // The choices of a row's employee (the active persons with cost rates)
    // and of its responsible (the active persons responsible for a crew),
    // by name.
    QList<TPersonChoice> PersonChoices(bool responsibleOnly) const;
    // The name of a person, read once per id ("" for none).
    QString PersonName(const QVariant& id) const;

private:
    void InstallRules();
    void NewRow(TEnhDataSet* ds);
    void TakeRatesInForce();
    void Price();
    void CheckBeforePost(TEnhDataSet* ds);
    bool Ask(const QString& question) const;
    void Inform(const QString& message) const;
    // Whether the employee has a settlement of the kind that pays the row,
    // dated on or after the day.
    bool BehindPayRun(const QVariant& employee, const QDate& day, bool salaried) const;
    // The same for the row as it stands in the dataset (a row without a wage
    // is paid by the salaried settlements).
    bool RowBehindPayRun(const TEnhDataSet* ds) const;

    TContextSource m_context;
    TEnhTable* m_rows = nullptr;
    std::unique_ptr<TUnitOfWork> m_unit;
    int m_project = -1;
    bool m_computing = false;
    bool m_inserting = false;
    QVariantList m_carried;
    std::shared_ptr<QHash<int, QString>> m_names = std::make_shared<QHash<int, QString>>(); // Date, DateEos, ResponsibleId, DayFactor of the row last saved
};

} // namespace varelo
