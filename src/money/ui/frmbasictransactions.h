#pragma once

#include "money/dmdocuments.h"
#include "ui/attachmentowner.h"
#include "ui/frmbasic.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QGridLayout;
class QLineEdit;
class QPushButton;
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
class TEnhDatabase;
class TEnhPageCtrl;
class TEnhTable;
class TNumEdit;

// The shared document window: a list of the window's documents (read-only; a
// double click or Enter edits) and the card of one document, over
// TDmDocuments. The tool bar carries the navigator, the column-layout memory
// switch, the six sort orders, "Αντιγραφή", "Φίλτρα" and "Κινήσεις
// επιλεγμένης εταιρίας" (both toggles), and "Εξώφληση".
//
// The window keeps, besides its placement, "AUTOSAVE" and, when that is "1",
// the order and widths of the list's columns ("Column%d", "Column%dWidth")
// in its section of the settings file.
class TFrmBasicTransactions : public TFrmBasic, public IAttachmentOwner {
    Q_OBJECT
public:
    TFrmBasicTransactions(TEnhDatabase* db, int frmId, QWidget* parent = nullptr);
    ~TFrmBasicTransactions() override;

    QString IniSection() const override { return QStringLiteral("Form4"); }

    TDmDocuments* Dm() const { return m_dm; }
    TEnhTable* Documents() const;
    TEnhDataSource* Source() const { return m_source; }

    // Tool bar and card actions.
    void EditDocument();
    void CopyClick();
    // "Φίλτρα" pressed down opens the dialog (a cancel leaves it up);
    // released, the criteria no longer apply.
    void FilterClick(bool down);
    void CompanyOnlyClick(bool on);
    // Shows the working company's rows again after it changed.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Follows; }
    void CompanyChanged() override;
    void SortBy(TDocumentOrder order);
    void WithholdingClick();
    void PickProject();
    void PickCostCenter();
    void PersonByTaxNumber();
    // Positions the window on a document of a company; turns the filters off
    // when they hide it. False when the window does not have it.
    bool ShowDocument(int company, int trnId);

    // The filter dialog; replaceable in tests.
    static std::function<bool(TDmDocuments* dm, QWidget* parent)>& FilterDialog();

    // IAttachmentOwner
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

    TDBNavigator* navigator = nullptr;
    QCheckBox* chkAutoSave = nullptr;
    QToolButton* btnSort = nullptr;
    QAction* actCopy = nullptr;
    QAction* actFilter = nullptr;
    QAction* actCompanyOnly = nullptr;
    QAction* actSettle = nullptr;

    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsList = nullptr;
    QWidget* tsCard = nullptr;
    TEnhDBGrid* grdList = nullptr;

    TEnhDBDateEdit* edInDate = nullptr;
    TDBLookupCombo* cbCompany = nullptr;
    TDBLookupCombo* cbType = nullptr;
    TDBLookupCombo* cbPerson = nullptr;
    QLineEdit* edTaxNumber = nullptr;
    TDBLookupCombo* cbProject = nullptr;
    QToolButton* btnProject = nullptr;
    TDBLookupCombo* cbCostCenter = nullptr;
    QToolButton* btnCostCenter = nullptr;
    TDBLookupCombo* cbEkko = nullptr;
    TDBLookupCombo* cbExpenseType = nullptr;
    TDBLookupCombo* cbFormCode = nullptr;
    TEnhDBEdit* edSeries = nullptr;
    TEnhDBEdit* edNumber = nullptr;
    TEnhDBDateEdit* edDate = nullptr;
    TEnhDBEdit* edAmount = nullptr;
    TDBLookupCombo* cbVat = nullptr;
    TEnhDBEdit* edVatAmount = nullptr;
    TEnhDBEdit* edTotal = nullptr;
    TEnhDBEdit* edWorkDays = nullptr;
    QComboBox* cbPayWay = nullptr;
    QRadioButton* rbDrachma = nullptr;
    QRadioButton* rbEuro = nullptr;
    TNumEdit* edWithholdingPercent = nullptr;
    QPushButton* btnWithholding = nullptr;
    TEnhDBEdit* edWithholding = nullptr;
    TNumEdit* edFinalAmount = nullptr;
    QLabel* lblFinalAmount = nullptr;
    TEnhDBMemo* edComment = nullptr;

protected:
    // Called once the page control shows another page; throwing keeps the
    // page that was shown.
    virtual void PageChanging(QWidget* newSheet, QWidget* oldSheet);
    virtual void UpdateControls();
    void ShowCard(QWidget* focus);
    void showEvent(QShowEvent* event) override;
    void WindowClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* m_shownSheet = nullptr;

private:
    void BuildToolBar();
    void BuildList();
    void BuildCard();
    void ApplyShown();
    // The picker of a tree code writes the chosen code into the field.
    void PickTreeCode(const QString& field, bool (*select)(QWidget*, QString&));
    void ShowCurrency();
    void ShowTaxNumber();
    void SetCurrency(const QString& mark);
    void LoadColumns();
    void SaveColumns();

    TDmDocuments* m_dm;
    TEnhDataSource* m_source = nullptr;
    bool m_columnsLoaded = false;
};

} // namespace varelo
