#pragma once

#include "ui/frmcodetable.h"

class QAction;
class QToolButton;

namespace varelo {

// "Κωδικοί Εντύπων": the form codes; the rules are those of TFormCodes. The
// list is sorted by code or by description; the sort drop-down marks the
// order in force.
class TFrmEntypa : public TFrmCodeTable {
    Q_OBJECT
public:
    enum TOrder { ByCode, ByDescription };

    explicit TFrmEntypa(TEnhDatabase* db, QWidget* parent = nullptr);

    void SortBy(TOrder order);
    void PrintForms();

    TEnhTable* Forms() const { return Table(); }

    QToolButton* btnSort = nullptr;
    QAction* actSortCode = nullptr;
    QAction* actSortDescr = nullptr;
    QAction* actPrint = nullptr;

protected:
    void UpdateActions() override;
};

// Opens the form-codes window (one at a time); the menu item "Κωδικοί Εντύπων".
void OpenFrmEntypa();

} // namespace varelo
