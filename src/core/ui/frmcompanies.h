#pragma once

#include "ui/attachmentowner.h"
#include "ui/frmbasic.h"

#include <functional>
#include <memory>

class QAction;
class QLabel;

namespace varelo {

template <class TRules>
class TDmCodeTableOf;

class TCompanies;
class TDBNavigator;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;
class TEnhTable;
class TReport;

// "Εταιρείες": the companies whose books are kept. A list and a card of the
// same table; the rules of creating and deleting a company, and of deleting
// its movements, are those of TCompanies.
class TFrmCompanies : public TFrmBasic, public IAttachmentOwner {
    Q_OBJECT
public:
    explicit TFrmCompanies(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmCompanies"); }

    // What the user starts from the tool bar and the grid.
    void InsertCompany();
    void EditCompany();
    void PrintCompanies();
    void DeleteMovements();

    TEnhTable* Companies() const { return m_companies; }

    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsContents = nullptr;
    QWidget* tsDetails = nullptr;
    TEnhDBGrid* grdCompanies = nullptr;
    TEnhDBEdit* edCode = nullptr;
    TEnhDBEdit* edDescr = nullptr;
    TEnhDBDateEdit* edInDate = nullptr;
    TDBNavigator* navigator = nullptr;
    QAction* actPrint = nullptr;
    QAction* actDeleteMovements = nullptr;

    // IAttachmentOwner: the company's description, registry entry 6, its code.
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

protected:

private:
    void UpdateActions();
    void ShowDetails(QWidget* focus);
    int SelectedCode();

    TEnhDatabase* m_db;
    TDmCodeTableOf<TCompanies>* m_dm;
    TEnhTable* m_companies = nullptr;
    TEnhDataSource* m_source = nullptr;
};

// Opens the companies window (one at a time), on the current company.
void OpenCompaniesWindow();

} // namespace varelo
