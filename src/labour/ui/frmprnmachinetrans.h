#pragma once

#include "labour/prnmachinetrans.h"
#include "ui/criteriadialog.h"
#include "ui/windowmodel.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace varelo {

class TDBMSGrid;
class TEnhClientDataset;
class TEnhDBDateEdit;
class TEnhDataSource;
class TEnhDatabase;

// Criteria of "Ημερήσιες κινήσεις και κόστη μηχανημάτων": the period, the
// projects, machines and responsible persons (a grid each, rows marked into
// a selection; none marked: the grid's current row), the order and the
// form. "ΟΚ" previews; the dialog comes back for another print until
// "Ακυρο". The choices other than the lists are kept per user in the
// settings section PrnMachineTrans.
class TFrmPrnMachineTrans : public TCriteriaDialog, public IReportCriteria {
    Q_OBJECT
public:
    // Stands on the project and the machine given (0: the first row); every
    // responsible person is selected.
    TFrmPrnMachineTrans(TEnhDatabase* db, int projectId, int machineId, QWidget* parent = nullptr);
    ~TFrmPrnMachineTrans() override;

    TMachineTransCriteria Criteria() const;

    // IReportCriteria
    void SetCurrencyCaption(const QString&) override {}
    void RunReport() override;

    // The choices as kept in the settings file, and back.
    void LoadChoices();
    void SaveChoices() const;

    QCheckBox* chkFrom = nullptr;
    QCheckBox* chkTo = nullptr;
    TEnhDBDateEdit* edFrom = nullptr;
    TEnhDBDateEdit* edTo = nullptr;
    TDBMSGrid* grdProjects = nullptr;
    TDBMSGrid* grdMachines = nullptr;
    TDBMSGrid* grdResponsibles = nullptr;
    QRadioButton* rbByProject = nullptr;
    QRadioButton* rbByMachine = nullptr;
    QCheckBox* chkSummary = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    QDate FromDate() const;
    QDate ToDate() const;
    void SetDates(const QDate& from, const QDate& to);

protected:
    void OkClicked() override;

private:
    // The columns a grid shows: code and name of a person, code and
    // description of a project, the name of a machine.
    enum TListKind { ProjectList, MachineList, PersonList };
    TDBMSGrid* AddGrid(const QString& title, TEnhDataSource* source, const QString& keyField, TListKind kind);
    void UpdateOk();

    TEnhDatabase* m_db;
    std::unique_ptr<TDmPrnMachineTrans> m_lists;
    TEnhClientDataset* m_dates = nullptr;
    TEnhDataSource* m_datesSource = nullptr;
};

// "Εκτύπωση Κινήσεων" of the machines' daily work: the criteria dialog on
// the main database, on the project and the machine given.
void PrintMachineTrans(QWidget* owner, int projectId, int machineId);

} // namespace varelo
