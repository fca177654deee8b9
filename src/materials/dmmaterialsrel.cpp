/*
 * Data module over one supplier's rows of MATERIALSREL, each showing its material's description
 * through a calculated field. The descriptions come from a hash of every material keyed by folded
 * code. The hash is filled before the table opens and refilled by MaterialsChanged, which then
 * refreshes the table so the field is recalculated.
 */
#include "dmmaterialsrel.h"

#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "materials/materials.h"
#include "materials/materialsrel.h"

namespace varelo {

TDmMaterialsRel::TDmMaterialsRel(TEnhDatabase* db, const QString& supplier, const QString& materialCode)
    : TDataModule(db), m_codes(NewTable(QStringLiteral("MATERIALSREL"))),
      m_descriptions(std::make_shared<QHash<QString, QString>>())
{
    // Read before Open, so the first calculation already finds the descriptions.
    ReadMaterials();
    // The supplier's rows only, in supplier-code order.
    m_codes->SetIndexName(QStringLiteral("ICdSupCode"));
    m_codes->SetRange({supplier}, {supplier});
    m_codes->AddCalcField(DescriptionField(), TFieldType::String);
    // The handler holds its own copy of the shared pointer, so the hash outlives this module for
    // as long as the handler lives. The lookup folds the row's code the same way the keys were
    // folded, and an unknown code gives an empty description.
    m_codes->OnCalcFields += [names = m_descriptions](TEnhDataSet* ds) {
        ds->FieldByName(DescriptionField())
            ->SetValue(names->value(FoldCase(ds->FieldByName(QStringLiteral("MaterialCode"))->AsString())));
    };
    TMaterialsRel(db).InstallOn(m_codes, supplier);
    m_codes->Open();
    m_codes->FindNearest({supplier, materialCode});
}

QString TDmMaterialsRel::SupplierCode() const
{
    // With no rows in the supplier's range, both this and MaterialDescription return empty
    // strings.
    return m_codes->IsEmpty() ? QString() : m_codes->FieldByName(QStringLiteral("SupCode"))->AsString();
}

QString TDmMaterialsRel::MaterialDescription() const
{
    return m_codes->IsEmpty() ? QString() : m_codes->FieldByName(DescriptionField())->AsString();
}

void TDmMaterialsRel::MaterialsChanged()
{
    ReadMaterials();
    m_codes->Refresh();
}

void TDmMaterialsRel::ReadMaterials()
{
    // Cleared first, so a deleted material loses its description.
    m_descriptions->clear();
    for (const TMaterialRow& m : TMaterials(Database()).List())
        m_descriptions->insert(FoldCase(m.code), m.descr);
}

} // namespace varelo
