#pragma once

#include "ui/frmbasic.h"

namespace varelo {

class TDBNavigator;
class TDmMachines;
class TEnhDBGrid;
class TEnhDBMemo;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;

// "Μηχανήματα": the machines in name order with their payroll person and
// whether they are active, their notes below ("Περιεχόμενα"), and the cost
// rates of the current machine ("Οικονομικά Στοιχεία"), where the navigator
// works on the rates.
class TFrmMachines : public TFrmBasic {
    Q_OBJECT
public:
    explicit TFrmMachines(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmMachines() override;

    QString IniSection() const override { return QStringLiteral("Machines"); }
    // Machines belong to no company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }

    TDmMachines* Dm() const { return m_dm; }

    TDBNavigator* navigator = nullptr;
    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsContents = nullptr;
    QWidget* tsCost = nullptr;
    TEnhDBGrid* grdMachines = nullptr;
    TEnhDBMemo* edComments = nullptr;
    TEnhDBGrid* grdCost = nullptr;

private:
    void PageChanging(QWidget* newSheet);

    TDmMachines* m_dm;
    TEnhDataSource* m_source = nullptr;
    TEnhDataSource* m_costSource = nullptr;
};

// Opens the window (one instance) on the main database.
void OpenMachinesWindow();

} // namespace varelo
