/*
 * Opens the tax offices table sorted by name, with code breaking ties.
 */
#include "dmtaxoffices.h"

#include "data/enhtable.h"

namespace varelo {

TDmTaxOffices::TDmTaxOffices(TEnhDatabase* db) : TDataModule(db), m_offices(NewTable(QStringLiteral("DOY")))
{
    m_offices->SetIndexFieldNames(QStringLiteral("Name;Code"));
    m_offices->Open();
}

} // namespace varelo
