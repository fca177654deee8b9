#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// Registry entry of the materials table; attachments of a material are filed
// under its file name with the material's code as key.
constexpr int MaterialsRegistryIndex = 24;

// One material of the company's catalogue.
struct TMaterialRow {
    QString code;
    QString descr;
    QString libCode; // the linked article of the article library, when any
    QString artCode;
    QString mesCode;
    QDate inserted;
    QString notes;
};

// The company's catalogue of building materials (MATERIALS), each optionally
// linked to an article of the article library.
class TMaterials {
public:
    explicit TMaterials(TEnhDatabase* db) : m_db(db) {}

    bool Exists(const QString& code) const;
    QString Description(const QString& code) const;
    // Every material in code order.
    QList<TMaterialRow> List() const;

    // A code a new material may take: "Ο Κωδικός υπάρχει ήδη" when taken
    // (codes compare without regard to case).
    void CheckNewCode(const QString& code) const;
    // A material that a supplier's code points to is kept: the supplier's
    // material documents would lose it.
    void CheckMayDelete(const QString& code) const;
    // Deletes the material and its attached files in one transaction, after
    // CheckMayDelete.
    void DeleteMaterial(const QString& code);

    int AttachmentCount(const QString& code) const;

    // Makes a materials table follow these rules: a new material is dated
    // today, a new code must be free, and deleting goes through DeleteMaterial.
    void InstallOn(TEnhTable* materials);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
