#pragma once

#include "money/dmbankmoves.h"
#include "ui/frmlistcard.h"

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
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

// "Κινήσεις Τραπεζικών Λογαριασμών": deposits and withdrawals by hand, and
// the movements written for securities (shown, never changed). The list can
// be narrowed to the company and to one account ("Επιλογή Λογαρασμού"); the
// tool bar shows the inflows and outflows of what is listed.
class TFrmBanks1Trans : public TFrmListCard {
    Q_OBJECT
public:
    explicit TFrmBanks1Trans(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmBanks1Trans"); }
    TDmBankMoves* Dm() const { return m_dm; }

    void CompanyOnlyClick(bool on);
    // Shows the working company's rows again after it changed.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Follows; }
    void CompanyChanged() override;
    void SortBy(TBankOrder order);
    // "Επιλογή Λογαρασμού" down shows the accounts; up lists all again.
    void ChooseAccountClick(bool down);
    // The current account of the accounts grid becomes the one listed.
    void AccountChosen();
    void ShowTotals();

    QAction* actCompanyOnly = nullptr;
    QToolButton* btnSort = nullptr;
    QAction* actChooseAccount = nullptr;
    QLabel* lblTotals = nullptr;
    TEnhDBGrid* grdAccounts = nullptr;
    QLineEdit* edChosenAccount = nullptr;

    TEnhDBDateEdit* edInDate = nullptr;
    TEnhDBEdit* edCompany = nullptr;
    TEnhDBDateEdit* edDate = nullptr;
    TDBLookupCombo* cbType = nullptr;
    TEnhDBEdit* edPerson = nullptr;
    TDBLookupCombo* cbPartner = nullptr;
    TEnhDBEdit* edAmount = nullptr;
    TDBLookupCombo* cbBank = nullptr;
    TDBLookupCombo* cbAccount = nullptr;
    TEnhDBEdit* edAccountNo = nullptr;
    TEnhDBEdit* edIban = nullptr;
    TEnhDBMemo* edNotes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyShown();
    void FollowBank();

    TDmBankMoves* m_dm;
    TEnhDataSource* m_accountsSource = nullptr;
    bool m_companyOnly = true;
    std::optional<TBankAccountKey> m_account;
};

void OpenBankMovesWindow();

} // namespace varelo
