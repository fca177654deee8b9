#pragma once

#include "ui/frmbasic.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;

namespace varelo {

class TCategories;
class TDBNavigator;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;
class TEnhTable;
class TReport;

// "ΚΑΡΤΕΛΛΕΣ:  Κατηγορίες": the person categories, a list and a card of the
// same table; the rules are those of TCategories.
class TFrmCategories : public TFrmBasic {
    Q_OBJECT
public:
    explicit TFrmCategories(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmCategories() override;

    QString IniSection() const override { return QStringLiteral("FrmCategories"); }

    void EditCategory();
    void PrintCategories();

    TEnhTable* Categories() const { return m_categories.get(); }

    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsContents = nullptr;
    QWidget* tsDetails = nullptr;
    TEnhDBGrid* grdCategories = nullptr;
    TEnhDBEdit* edCode = nullptr;
    TEnhDBEdit* edDescr = nullptr;
    TEnhDBDateEdit* edInDate = nullptr;
    QCheckBox* chkCustomer = nullptr;
    QCheckBox* chkSupplier = nullptr;
    QCheckBox* chkWorker = nullptr;
    QCheckBox* chkPieceWorker = nullptr;
    TDBNavigator* navigator = nullptr;
    QAction* actPrint = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateActions();
    void ReadFlags();
    void WriteFlag(const QString& field, bool on);
    void ShowDetails(QWidget* focus);

    TEnhDatabase* m_db;
    std::unique_ptr<TCategories> m_rules;
    std::unique_ptr<TEnhTable> m_categories;
    TEnhDataSource* m_source = nullptr;
    bool m_readingFlags = false;
};

// Opens the categories window (one at a time); the menu item "Κατηγορίες".
void OpenCategoriesWindow();

} // namespace varelo
