#pragma once

#include "labour/prnemployeetrans.h"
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

// Criteria of "Αμοιβές και κόστη εργαζομένων": the period, the projects,
// employees and responsible persons (a grid each, rows marked into a
// selection; none marked: the grid's current row), the order, which
// employees and the form. "ΟΚ" previews; the dialog comes back for another
// print until "Ακυρο". The choices other than the lists are kept per user
// in the settings section PrnEmployeeTrans.
class TFrmPrnEmployeeTrans : public TCriteriaDialog, public IReportCriteria {
    Q_OBJECT
public:
    // Stands on the project and the employee given (0: the first row);
    // every responsible person is selected.
    TFrmPrnEmployeeTrans(TEnhDatabase* db, int projectId, int employeeId, QWidget* parent = nullptr);
    ~TFrmPrnEmployeeTrans() override;

    TEmployeeTransCriteria Criteria() const;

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
    TDBMSGrid* grdEmployees = nullptr;
    TDBMSGrid* grdResponsibles = nullptr;
    QRadioButton* rbByProject = nullptr;
    QRadioButton* rbByEmployee = nullptr;
    QRadioButton* rbDailyWage = nullptr;
    QRadioButton* rbSalaried = nullptr;
    QRadioButton* rbAllKinds = nullptr;
    QCheckBox* chkSummary = nullptr;
    QCheckBox* chkWagesOnly = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    QDate FromDate() const;
    QDate ToDate() const;
    void SetDates(const QDate& from, const QDate& to);

protected:
    void OkClicked() override;

private:
    TDBMSGrid* AddGrid(const QString& title, TEnhDataSource* source, const QString& keyField, bool persons);
    void UpdateOk();

    TEnhDatabase* m_db;
    std::unique_ptr<TDmPrnEmployeeTrans> m_lists;
    TEnhClientDataset* m_dates = nullptr;
    TEnhDataSource* m_datesSource = nullptr;
};

// "Εκτύπωση Κινήσεων" of the daily work: the criteria dialog on the main
// database, on the project and the employee given.
void PrintEmployeeTrans(QWidget* owner, int projectId, int employeeId);

} // namespace varelo
