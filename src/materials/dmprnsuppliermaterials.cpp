/*
 * Criteria for the suppliers' materials printout: PERSONS, open for picking suppliers, and an
 * in-memory dataset with one row holding FromCd and ToCd. Both bounds start at the given supplier,
 * so the default range covers that supplier only.
 */
#include "dmprnsuppliermaterials.h"

#include "data/enhmemdataset.h"
#include "data/enhtable.h"
#include "data/field.h"

namespace varelo {

TDmPrnSupplierMaterials::TDmPrnSupplierMaterials(TEnhDatabase* db, const QString& supplier)
    : TDataModule(db), m_persons(NewTable(QStringLiteral("PERSONS"))), m_criteria(new TEnhClientDataset(db))
{
    m_persons->Open();

    Own(m_criteria);
    // Both bounds are six-character strings.
    m_criteria->AddFieldDef(FromField(), TFieldType::String, 6);
    m_criteria->AddFieldDef(ToField(), TFieldType::String, 6);
    m_criteria->CreateDataSet();
    m_criteria->Append();
    m_criteria->FieldByName(FromField())->SetValue(supplier);
    m_criteria->FieldByName(ToField())->SetValue(supplier);
    // Posted so the single row exists for FromSupplier and ToSupplier to read.
    m_criteria->Post();
}

QString TDmPrnSupplierMaterials::FromSupplier() const { return m_criteria->FieldByName(FromField())->AsString(); }

QString TDmPrnSupplierMaterials::ToSupplier() const { return m_criteria->FieldByName(ToField())->AsString(); }

} // namespace varelo
