#pragma once

#include "money/dmcheques.h"
#include "ui/attachmentowner.h"
#include "ui/frmbasic.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace varelo {

class TDBLookupCombo;
class TDBNavigator;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDataSource;
class TReport;

// "Επιταγές-Αξιόγραφα / Τραπεζικές Μεταφορές": the securities of the
// company in two modes, cheques and promissory notes or bank transfers. The
// list and, beside it, the current one, whose number, kind and status may
// change. "Πληρωμή" ("Ενημέρωση Λογαριασμού Τράπεζας" for transfers) books
// it to a bank account. The totals leave out the closed securities.
class TFrmCheques : public TFrmBasic, public IAttachmentOwner {
    Q_OBJECT
public:
    explicit TFrmCheques(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmCheques"); }
    TDmCheques* Dm() const { return m_dm; }

    void SetMode(TChequeMode mode);
    void FilterClick(bool down);
    void CompanyOnlyClick(bool on);
    // Shows the working company's rows again after it changed.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Follows; }
    void CompanyChanged() override;
    void SortBy(TChequeOrder order);
    void PrintClick();
    void PayClick();
    void CheckIbanClick();

    // The filter dialog, the payment dialog and the preview; replaceable in tests.
    static std::function<bool(TDmCheques* dm, QWidget* parent)>& FilterDialog();
    static std::function<bool(TDmCheques* dm, TBankMovement& movement, QWidget* parent)>& PayDialog();
    static std::function<void(TReport& report, QWidget* parent)>& Preview();

    // IAttachmentOwner: the current security.
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

    QRadioButton* rbSecurities = nullptr;
    QRadioButton* rbTransfers = nullptr;
    TDBNavigator* navigator = nullptr;
    QToolButton* btnSort = nullptr;
    QAction* actFilter = nullptr;
    QAction* actCompanyOnly = nullptr;
    QAction* actPrint = nullptr;
    QAction* actPay = nullptr;
    QAction* actIban = nullptr;
    QLabel* lblTotals = nullptr;
    TEnhDBGrid* grdList = nullptr;
    TEnhDBEdit* edNumber = nullptr;
    TDBLookupCombo* cbKind = nullptr;
    TDBLookupCombo* cbStatus = nullptr;
    TDBLookupCombo* cbTransferState = nullptr;

protected:
    void WindowClosing() override;

private:
    void BuildCard(QWidget* card);
    void ApplyShown();
    void UpdateControls();
    void ShowTotals();

    TDmCheques* m_dm;
    TEnhDataSource* m_source = nullptr;
    QList<QWidget*> m_securityOnly;
    QList<QWidget*> m_transferOnly;
    bool m_columnsLoaded = false;

protected:
    void showEvent(QShowEvent* event) override;
};

void OpenCheques();

} // namespace varelo
