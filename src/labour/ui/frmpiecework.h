#pragma once

#include "ui/frmbasic.h"

#include <QDate>
#include <functional>

class QAction;
class QLabel;

namespace varelo {

class TDBNavigator;
class TDmPieceWork;
class TEnhDBGrid;
class TEnhDBMemo;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;

// "Συνεργεία - Φατούρα": the piece-work items ("Περιεχόμενα"), the
// subcontractors of the current item ("Υπεργολάβοι") and the dated prices of
// the current subcontractor ("Οικονομικά Στοιχεία"), each edited in its
// grid. The navigator works on the grid of the sheet shown.
class TFrmPieceWork : public TFrmBasic {
    Q_OBJECT
public:
    explicit TFrmPieceWork(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmPieceWork() override;

    QString IniSection() const override { return QStringLiteral("PieceWork"); }
    // Piece-work belongs to no company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }

    TDmPieceWork* Dm() const { return m_dm; }
    // Goes to the item and shows its subcontractors; when the subcontractor
    // is assigned to it, shows the prices standing on the one in force on
    // the day.
    void ShowTarget(int itemId, int personId, const QDate& day);
    // "Εκτύπωση": the list previewed.
    void PrintList();

    // Replaceable in tests: the preview of the list.
    static std::function<void(QWidget* owner, TEnhDatabase* db)>& Printer();

    TDBNavigator* navigator = nullptr;
    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsContents = nullptr;
    QWidget* tsPersons = nullptr;
    QWidget* tsCost = nullptr;
    TEnhDBGrid* grdItems = nullptr;
    TEnhDBGrid* grdPersons = nullptr;
    TEnhDBGrid* grdPrices = nullptr;
    TEnhDBMemo* edComments = nullptr;
    QLabel* lblItem = nullptr;     // on "Υπεργολάβοι"
    QLabel* lblCostItem = nullptr; // on "Οικονομικά Στοιχεία"
    QLabel* lblPerson = nullptr;
    QAction* actPrint = nullptr;

private:
    void SheetShown(QWidget* sheet);
    void UpdateLabels();

    TDmPieceWork* m_dm;
    TEnhDatabase* m_db;
    TEnhDataSource* m_itemSource = nullptr;
    TEnhDataSource* m_personSource = nullptr;
    TEnhDataSource* m_priceSource = nullptr;
};

// Opens the window (one instance) on the main database, and brings it to the
// front; the second form goes to a target as ShowTarget does.
void OpenPieceWorkWindow();
void OpenPieceWorkWindow(int itemId, int personId, const QDate& day);

} // namespace varelo
