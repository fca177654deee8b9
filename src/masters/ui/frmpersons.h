#pragma once

#include "ui/attachmentowner.h"
#include "ui/frmbasic.h"

#include <QHash>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QToolButton;

namespace varelo {

class TDBDlgEdit;
class TDBLookupCombo;
class TDBNavigator;
class TDmPersons;
class TEmployeeCost;
class TEnhDBComboBox;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDBMemo;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;
class TEnhTable;
class TPersons;

// "Καρτέλλες Πρόσωπα": customers, suppliers, employees and crews. A list, a
// card, the insurance data and the cost rates of the same person; the rules
// are those of TPersons and TEmployeeCost.
class TFrmPersons : public TFrmBasic, public IAttachmentOwner {
    Q_OBJECT
public:
    // Its rows belong to no company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }
    explicit TFrmPersons(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmPersons"); }

    void EditPerson();
    void CheckTaxNumber();
    // 0 by code, 1 by name, 2 by tax number.
    void SortBy(int order);
    // "Δ.Ο.Υ.": the picker on the box's text writes the chosen office's name.
    void PickTaxOffice();
    void PrintPersons();
    // The tax-office picker (given the current name, true with the chosen
    // one); SelectDOY by default, replaceable in tests.
    static std::function<bool(QWidget* parent, QString* name)>& TaxOfficePicker();

    TEnhTable* Persons() const { return m_persons; }
    TEnhTable* Categories() const { return m_categories; }
    TEnhTable* Costs() const;

    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsContents = nullptr;
    QWidget* tsDetails = nullptr;
    QWidget* tsIka = nullptr;
    QWidget* tsCost = nullptr;
    TEnhDBGrid* grdPersons = nullptr;
    TEnhDBGrid* grdCost = nullptr;
    TDBNavigator* navigator = nullptr;

    TEnhDBEdit* edCode = nullptr;
    TEnhDBEdit* edFirm = nullptr;
    TEnhDBEdit* edAfm = nullptr;
    TDBDlgEdit* edDoy = nullptr;
    TDBLookupCombo* cbCategory = nullptr;
    TEnhDBEdit* edResp = nullptr;
    TEnhDBEdit* edDelAddr = nullptr;
    TEnhDBEdit* edStr = nullptr;
    TEnhDBEdit* edStrNo = nullptr;
    TEnhDBEdit* edCity = nullptr;
    TEnhDBEdit* edZip = nullptr;
    TEnhDBEdit* edTel1 = nullptr;
    TEnhDBEdit* edTel2 = nullptr;
    TEnhDBEdit* edFax = nullptr;
    TEnhDBEdit* edEmail = nullptr;
    TEnhDBDateEdit* edInDate = nullptr;
    QCheckBox* chkActive = nullptr;
    QCheckBox* chkResponsible = nullptr;
    TEnhDBMemo* edComments = nullptr;

    TEnhDBEdit* edIkaSurname = nullptr;
    TEnhDBEdit* edIkaName = nullptr;
    TEnhDBEdit* edFathName = nullptr;
    TEnhDBEdit* edMothName = nullptr;
    TEnhDBDateEdit* edDateBirth = nullptr;
    TEnhDBEdit* edAMika = nullptr;
    TEnhDBEdit* edAME = nullptr;
    TEnhDBEdit* edAmka = nullptr;
    TEnhDBComboBox* cbMaritalStatus = nullptr;
    TEnhDBComboBox* cbPeriod3 = nullptr;
    TEnhDBComboBox* cbSpeciality = nullptr;

    QAction* actSortCode = nullptr;
    QAction* actSortFirm = nullptr;
    QAction* actSortAfm = nullptr;
    QToolButton* btnSort = nullptr;
    QAction* actSort = nullptr; // the drop-down on the tool bar
    QAction* actCheckAfm = nullptr;
    QAction* actPrint = nullptr;

    // IAttachmentOwner: "code - name", registry entry 12, the code.
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildList();
    void FitCodeColumns();
    void BuildCard();
    void BuildInsurance();
    void BuildCosts();
    void PageChanging(QWidget* newSheet);
    void ShowDetails(QWidget* focus);
    void UpdateControls();

    TEnhDatabase* m_db;
    TDmPersons* m_dm;
    TEnhTable* m_persons = nullptr;
    TEnhTable* m_categories = nullptr;
    TEmployeeCost* m_costs = nullptr;
    TEnhDataSource* m_source = nullptr;
    TEnhDataSource* m_costSource = nullptr;
};

// Opens the persons window (one at a time): menu "Πρόσωπα - Εργαζόμενοι".
void OpenFrmPersons();

} // namespace varelo
