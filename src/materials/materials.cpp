/*
 * Queries and rules for the materials catalogue: existence, description, the full list, and the
 * checks around creating and deleting a material. InstallOn gives a table the generic code-table
 * rules and a delete handler. Deleting a row there therefore runs DeleteMaterial, which refuses
 * materials linked to a supplier, then removes the row and its attachments in one transaction.
 */
#include "materials.h"

#include "core/attachments.h"

#include "core/codetable.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

namespace varelo {

bool TMaterials::Exists(const QString& code) const
{
    return KeyExists(m_db, QStringLiteral("MATERIALS"), {QStringLiteral("MaterialCode")}, {code});
}

QString TMaterials::Description(const QString& code) const
{
    return m_db
        ->Scalar(m_db->Expand(QStringLiteral("SELECT {MaterialDescription} FROM {MATERIALS} WHERE {MaterialCode} = ?")),
                 {code})
        .toString();
}

QList<TMaterialRow> TMaterials::List() const
{
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral(
        "SELECT {MaterialCode}, {MaterialDescription}, {LibCode3}, {ArtCode}, {MesCode}, {DateInserted}, "
        "{MaterialNotes} FROM {MATERIALS} ORDER BY {MaterialCode}")));
    QList<TMaterialRow> rows;
    while (q.next()) {
        TMaterialRow r;
        r.code = q.value(0).toString();
        r.descr = q.value(1).toString();
        r.libCode = q.value(2).toString();
        r.artCode = q.value(3).toString();
        r.mesCode = q.value(4).toString();
        r.inserted = StoredDate(q.value(5));
        r.notes = q.value(6).toString();
        rows.append(r);
    }
    return rows;
}

void TMaterials::CheckNewCode(const QString& code) const
{
    if (Exists(code))
        throw VareloError(QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
}

void TMaterials::CheckMayDelete(const QString& code) const
{
    // Any MATERIALSREL row naming the code blocks the deletion, whichever supplier it belongs to.
    if (m_db->Exists(QStringLiteral("SELECT 1 FROM {MATERIALSREL} WHERE {MaterialCode} = ?"), {code}))
        throw VareloError(QStringLiteral("Το υλικό έχει ήδη ανατεθεί σε προμηθευτή"));
}

void TMaterials::DeleteMaterial(const QString& code)
{
    // The transaction is opened before the check so that the check and both deletions run inside
    // it; Commit is reached only if none of them throws.
    TTransaction tx(m_db);
    CheckMayDelete(code);
    m_db->Exec(m_db->Expand(QStringLiteral("DELETE FROM {MATERIALS} WHERE {MaterialCode} = ?")), {code});
    // Attachments are found by the materials registry index and the material's code, the same key
    // AttachmentCount uses.
    TAttachments(m_db).DeleteOf(MaterialsRegistryIndex, code);
    tx.Commit();
}

int TMaterials::AttachmentCount(const QString& code) const
{
    return TAttachments(m_db).Count(MaterialsRegistryIndex, code);
}

void TMaterials::InstallOn(TEnhTable* materials)
{
    // The handler captures the database pointer rather than this object, so it stays valid after
    // this TMaterials is gone.
    TEnhDatabase* db = m_db;
    TCodeTableRules rules;
    rules.table = QStringLiteral("MATERIALS");
    rules.keyFields = {QStringLiteral("MaterialCode")};
    rules.codeField = QStringLiteral("MaterialCode");
    rules.dateField = QStringLiteral("DateInserted");
    InstallCodeTableRules(db, materials, rules);
    // The whole deletion happens here; the table's own delete then finds the row gone.
    materials->BeforeDelete += [db](TEnhDataSet* ds) {
        // A fresh TMaterials is built for each deletion from the row's current code.
        TMaterials(db).DeleteMaterial(ds->FieldByName(QStringLiteral("MaterialCode"))->AsString());
    };
}

} // namespace varelo
