#pragma once

#include "ui/frmcodetable.h"

#include <memory>

class QAction;
class QCheckBox;

namespace varelo {

class TCategories;

// "ΚΑΡΤΕΛΛΕΣ:  Κατηγορίες": the person categories, a list and a card of the
// same table; the rules are those of TCategories.
class TFrmCategories : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmCategories(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmCategories() override;

    void EditCategory() { EditCurrent(); }
    void PrintCategories();

    TEnhTable* Categories() const { return Table(); }

    QCheckBox* chkCustomer = nullptr;
    QCheckBox* chkSupplier = nullptr;
    QCheckBox* chkWorker = nullptr;
    QCheckBox* chkPieceWorker = nullptr;
    QAction* actPrint = nullptr;

protected:
    void UpdateActions() override;

private:
    void ReadFlags();
    void WriteFlag(const QString& field, bool on);

    std::unique_ptr<TCategories> m_rules;
    bool m_readingFlags = false;
};

// Opens the categories window (one at a time); the menu item "Κατηγορίες".
void OpenCategoriesWindow();

} // namespace varelo
