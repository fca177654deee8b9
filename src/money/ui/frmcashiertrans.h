#pragma once

#include "money/dmcash.h"
#include "ui/frmlistcard.h"

#include <functional>

class QAction;
class QLabel;
class QRadioButton;
class QToolButton;

namespace varelo {

class TDBLookupCombo;
class TDBNavigator;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDBMemo;
class TEnhDataSource;
class TEnhPageCtrl;
class TReport;

// "Κινήσεις Ταμείου": the cash book of the company. Free rows are entered
// and changed on the card; rows of a payment show read-only (the module
// refuses their change). The type of a stored row is shown, not changed.
class TFrmCashierTrans : public TFrmListCard {
    Q_OBJECT
public:
    explicit TFrmCashierTrans(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmCashierTrans"); }
    TDmCash* Dm() const { return m_dm; }

    void FilterClick(bool down);
    void CompanyOnlyClick(bool on);
    // Shows the working company's rows again after it changed.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Follows; }
    void CompanyChanged() override;
    void SortBy(TCashOrder order);
    void PrintReceipt();

    // The filter dialog and the preview; replaceable in tests.
    static std::function<bool(TDmCash* dm, QWidget* parent)>& FilterDialog();
    static std::function<void(TReport& report, QWidget* parent)>& Preview();

    QToolButton* btnSort = nullptr;
    QAction* actFilter = nullptr;
    QAction* actCompanyOnly = nullptr;
    QAction* actReceipt = nullptr;

    TEnhDBDateEdit* edInDate = nullptr;
    TEnhDBEdit* edCompany = nullptr;
    TEnhDBDateEdit* edDate = nullptr;
    TDBLookupCombo* cbType = nullptr;
    TEnhDBEdit* edTypeDescr = nullptr;
    TDBLookupCombo* cbPartner = nullptr;
    TDBLookupCombo* cbPerson = nullptr;
    TEnhDBEdit* edAmount = nullptr;
    QRadioButton* rbDrachma = nullptr;
    QRadioButton* rbEuro = nullptr;
    TEnhDBMemo* edNotes = nullptr;

private:
    void ApplyShown();
    void UpdateControls();
    void ShowCard(QWidget* focus) override;

    TDmCash* m_dm;
};

void OpenCashWindow();

} // namespace varelo
