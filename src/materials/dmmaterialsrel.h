#pragma once

#include "data/datamodule.h"

#include <QHash>
#include <QString>
#include <memory>

namespace varelo {

class TEnhTable;

// The codes one supplier gives to the materials (MATERIALSREL), in
// supplier-code order, with the rules of TMaterialsRel; each row shows its
// material's description ("MaterialDescription"). Open after construction.
class TDmMaterialsRel : public TDataModule {
    Q_OBJECT
public:
    // Starts at the supplier's row of the material, or the nearest after it.
    TDmMaterialsRel(TEnhDatabase* db, const QString& supplier, const QString& materialCode);

    TEnhTable* Codes() const { return m_codes; }
    // The current row's supplier code and material description; empty when none.
    QString SupplierCode() const;
    QString MaterialDescription() const;
    // The materials may have changed: their descriptions are read again.
    void MaterialsChanged();

    static QString DescriptionField() { return QStringLiteral("MaterialDescription"); }

private:
    void ReadMaterials();

    TEnhTable* m_codes;
    // Folded material code -> description; shared with the rows' handler.
    std::shared_ptr<QHash<QString, QString>> m_descriptions;
};

} // namespace varelo
