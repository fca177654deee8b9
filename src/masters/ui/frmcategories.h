#pragma once

#include "ui/frmcodetable.h"

#include <memory>

class QAction;

namespace varelo {

template <class TRules>
class TDmCodeTableOf;

class TCategories;
class TEnhDBCheckBox;

// "ΚΑΡΤΕΛΛΕΣ:  Κατηγορίες": the person categories, a list and a card of the
// same table; the rules are those of TCategories.
class TFrmCategories : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmCategories(TEnhDatabase* db, QWidget* parent = nullptr);

    void EditCategory() { EditCurrent(); }
    void PrintCategories();

    TEnhTable* Categories() const { return Table(); }

    TEnhDBCheckBox* chkCustomer = nullptr;
    TEnhDBCheckBox* chkSupplier = nullptr;
    TEnhDBCheckBox* chkWorker = nullptr;
    TEnhDBCheckBox* chkPieceWorker = nullptr;
    QAction* actPrint = nullptr;

protected:
    void UpdateActions() override;

private:

    TDmCodeTableOf<TCategories>* m_module = nullptr;
};

// Opens the categories window (one at a time); the menu item "Κατηγορίες".
void OpenCategoriesWindow();

} // namespace varelo
