#pragma once

#include "materials/minconstrcost.h"
#include "ui/frmcodetable.h"

#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace varelo {

template <class TRules>
class TDmCodeTableOf;

// "Ελάχιστο Κόστος Κατασκευών": the categories of the minimum construction
// cost, a list and a card of the same table; the rules are those of
// TMinConstrCost. The list is sorted by code or by the order in printouts.
class TFrmMinimumConstructionCost : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmMinimumConstructionCost(TEnhDatabase* db, QWidget* parent = nullptr);

    TEnhTable* Categories() const { return Table(); }

    // Sorts the list, staying on the current category; marks the order in force.
    void SortBy(TMinConstrCost::TOrder order);
    TMinConstrCost::TOrder Order() const { return m_order; }
    void PrintCategories();

    QAction* actSortCode = nullptr;
    QAction* actSortPriority = nullptr;
    QMenu* pmSort = nullptr; // the pop-up of the list and of the sort button
    QToolButton* btnSort = nullptr;
    QAction* actPrint = nullptr;

private:
    TDmCodeTableOf<TMinConstrCost>* m_module = nullptr;
    TMinConstrCost::TOrder m_order = TMinConstrCost::ByCode;
};

// Opens the window (one at a time); the menu item "Ελάχιστο Κόστος Κατασκευής".
void OpenMinConstrCostWindow();

} // namespace varelo
