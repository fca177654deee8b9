#pragma once

#include "labour/prnpieceworktrans.h"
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
struct TGridColumn;

// Criteria of "Ημερήσιες κινήσεις φατούρας": the period, the projects,
// items and subcontractors (a grid each, rows marked into a selection; none
// marked: the grid's current row), the order and the form. "ΟΚ" previews;
// the dialog comes back for another print until "Ακυρο". The choices other
// than the lists are kept per user in the settings section
// PrnPieceWorkTrans.
class TFrmPrnPieceWorkTrans : public TCriteriaDialog, public IReportCriteria {
    Q_OBJECT
public:
    // Stands on the project and the item given (0: the first row); every
    // subcontractor is selected.
    TFrmPrnPieceWorkTrans(TEnhDatabase* db, int projectId, int itemId, QWidget* parent = nullptr);
    ~TFrmPrnPieceWorkTrans() override;

    TPieceWorkTransCriteria Criteria() const;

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
    TDBMSGrid* grdItems = nullptr;
    TDBMSGrid* grdSubcontractors = nullptr;
    QRadioButton* rbByProject = nullptr;
    QRadioButton* rbBySubcontractor = nullptr;
    QCheckBox* chkSummary = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    QDate FromDate() const;
    QDate ToDate() const;
    void SetDates(const QDate& from, const QDate& to);

protected:
    void OkClicked() override;

private:
    TDBMSGrid* AddGrid(const QString& title, TEnhDataSource* source, const QList<TGridColumn>& columns,
                       const QString& keyField);
    void UpdateOk();

    TEnhDatabase* m_db;
    std::unique_ptr<TDmPrnPieceWorkTrans> m_lists;
    TEnhClientDataset* m_dates = nullptr;
    TEnhDataSource* m_datesSource = nullptr;
};

// "Εκτύπωση Κινήσεων" of the piece-work rows: the criteria dialog on the
// main database, on the project and the item given.
void PrintPieceWorkTrans(QWidget* owner, int projectId, int itemId);
// "Εκτύπωση" of the piece-work window: the list of items, subcontractors and
// prices previewed.
void PreviewPieceWorkList(QWidget* owner, TEnhDatabase* db);

} // namespace varelo
