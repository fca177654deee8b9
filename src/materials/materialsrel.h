#pragma once

#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;
class TEnhDataSet;
class TEnhTable;

// One supplier code with its supplier and material, as the supplier
// materials printout lists it.
struct TSupplierMaterialRow {
    QString supplier;     // the supplier's person code
    QString supplierName; // the person's firm name
    QString materialCode; // the company's material
    QString materialDescr;
    QString supCode; // the supplier's own code of the material
    QString notes;   // the material's notes
};

// Suppliers' own codes of the company's materials (MATERIALSREL): per
// supplier, each supplier code names one material. Material document lines
// (INV) hold the supplier code as their material code, so a code in use by
// the supplier's documents stays as it is.
class TMaterialsRel {
public:
    explicit TMaterialsRel(TEnhDatabase* db) : m_db(db) {}

    // Whether the supplier already has this supplier code.
    bool SupplierCodeExists(const QString& supplier, const QString& supCode) const;
    // Whether a material line of a document of this supplier holds the
    // supplier code as its material code.
    bool SupplierCodeInUse(const QString& supplier, const QString& supCode) const;
    // How many supplier codes the supplier has.
    int CodeCount(const QString& supplier) const;

    // The checks of a row before it is saved: it names an existing material
    // and an existing person; a new (or changed) supplier code is free for
    // the supplier; the supplier code or supplier of a row is not changed
    // while the supplier's documents use the old code.
    void CheckBeforePost(TEnhDataSet* row) const;
    // "Δεν μπορεί να γίνει Διαγραφή!! ..." while the supplier's documents use the code.
    void CheckMayDelete(const QString& supplier, const QString& supCode) const;

    // The supplier codes of the suppliers from one code to another (an empty
    // bound does not bound), by supplier and supplier code.
    QList<TSupplierMaterialRow> List(const QString& fromSupplier, const QString& toSupplier) const;

    // Makes a supplier-codes table follow these rules; a new row gets the
    // supplier when one is given.
    void InstallOn(TEnhTable* rel, const QString& supplier = {});

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
