#pragma once

#include "ui/frmcodetable.h"

class QAction;

namespace varelo {

// "Τρόποι Συναλλαγής": the payment ways with their days of credit; the rules
// are those of TPayWays.
class TFrmPayWay : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmPayWay(TEnhDatabase* db, QWidget* parent = nullptr);

    void PrintPayWays();

    TEnhTable* PayWays() const { return Table(); }

    TEnhDBEdit* edDays = nullptr;
    QAction* actPrint = nullptr;
};

// Opens the payment-ways window (one at a time); the menu item "Τρόποι Συναλλαγής".
void OpenFrmPayWay();

} // namespace varelo
