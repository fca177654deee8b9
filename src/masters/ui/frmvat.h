#pragma once

#include "ui/frmcodetable.h"

namespace varelo {

// "Κωδικοί Φ.Π.Α.": the VAT codes with their percentage; the rules are those
// of TVatCodes.
class TFrmVat : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmVat(TEnhDatabase* db, QWidget* parent = nullptr);

    TEnhTable* Vat() const { return Table(); }

    TEnhDBEdit* edPerc = nullptr;
};

// Opens the VAT-codes window (one at a time); the menu item "Κωδικοί Φ.Π.Α.".
void OpenFrmVat();

} // namespace varelo
