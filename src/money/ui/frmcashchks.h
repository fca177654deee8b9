#pragma once

#include "ui/attachmentowner.h"
#include "ui/frmbasic.h"

class QAction;
class QGroupBox;
class QLabel;

namespace varelo {

class TDBNavigator;
class TDmCashChks;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDBMemo;
class TEnhDataSource;
class TEnhPageCtrl;

// "Μετρητά - Αξιόγραφα-Τραπεζική Κατάθεση": how the current payment of the
// payments window is settled. The group "Μετρητά" holds its cash rows with
// the notes of the current one; the sheet "Αξιόγραφα-Τραπεζική κατάθεση" its
// securities and deposits, "Λεπτομέριες" the current one read-only. The
// navigator works on the grid that last had the keys. Deposits show the
// payee's IBAN in place of the payee, number, place, receivable mark and
// status. The payments window owns the window and its module.
class TFrmCashChks : public TFrmBasic, public IAttachmentOwner {
    Q_OBJECT
public:
    TFrmCashChks(TDmCashChks* dm, QWidget* parent = nullptr);
    ~TFrmCashChks() override;

    TDmCashChks* Dm() const { return m_dm; }

    // Shows the rows of the payment now current in the payments window.
    void Range();
    // Placed below the owner's frame (same left edge); at the bottom right
    // corner of the area when it would not fit there.
    void PlaceBelow(QWidget* ownerFrame);
    // "Ελεγχος κανονικότητας ΙΒΑΝ" for the current deposit.
    void CheckIbanClick();
    void UpdateControls();

    // IAttachmentOwner: the current security.
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

    TDBNavigator* navigator = nullptr;
    QAction* actIban = nullptr;
    QLabel* lblWithholding = nullptr;
    QGroupBox* grpCash = nullptr;
    TEnhDBGrid* grdCash = nullptr;
    TEnhDBMemo* edCashNotes = nullptr;
    TEnhPageCtrl* pgcSecurities = nullptr;
    QWidget* tsSecurities = nullptr;
    QWidget* tsDetails = nullptr;
    TEnhDBGrid* grdSecurities = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSecuritiesGrid();
    void BuildDetails();
    void BindNavigator(TEnhDataSource* source);
    // Deposits and the other kinds show different columns and card fields.
    void ShowKind();

    TDmCashChks* m_dm;
    TEnhDataSource* m_cashSource = nullptr;
    TEnhDataSource* m_securitySource = nullptr;
    QList<QWidget*> m_securityOnly; // card fields and labels of cheques and notes
    QList<QWidget*> m_depositOnly;
    bool m_depositShown = false;
    bool m_kindShown = false;
};

} // namespace varelo
