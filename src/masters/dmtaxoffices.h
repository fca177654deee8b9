#pragma once

#include "data/datamodule.h"

namespace varelo {

class TEnhTable;

// The tax offices (DOY) in name order, open, for picking one.
class TDmTaxOffices : public TDataModule {
    Q_OBJECT
public:
    explicit TDmTaxOffices(TEnhDatabase* db);

    TEnhTable* Offices() const { return m_offices; }

private:
    TEnhTable* m_offices;
};

} // namespace varelo
