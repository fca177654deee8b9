#pragma once

#include "data/datamodule.h"

#include <QString>

namespace varelo {

class TEnhClientDataset;
class TEnhTable;

// The criteria of the suppliers' materials printout: the persons to pick
// suppliers from (PERSONS, open) and one row holding the range of supplier
// codes (FromCd, ToCd), both bounds starting at one supplier.
class TDmPrnSupplierMaterials : public TDataModule {
    Q_OBJECT
public:
    TDmPrnSupplierMaterials(TEnhDatabase* db, const QString& supplier);

    TEnhTable* Persons() const { return m_persons; }
    TEnhClientDataset* Criteria() const { return m_criteria; }
    QString FromSupplier() const;
    QString ToSupplier() const;

    static QString FromField() { return QStringLiteral("FromCd"); }
    static QString ToField() { return QStringLiteral("ToCd"); }

private:
    TEnhTable* m_persons;
    TEnhClientDataset* m_criteria;
};

} // namespace varelo
