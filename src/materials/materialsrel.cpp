/*
 * Rules and queries for supplier material codes (MATERIALSREL). Each row links a supplier (CD) and
 * that supplier's own code (SupCode) to a material. CheckBeforePost requires all three fields,
 * checks that the material and the person exist, and keeps the supplier/code pair unique.
 * CheckMayDelete refuses a pair that document lines still hold. InstallOn wires these checks into
 * a table's events, and List reads a range of suppliers joined with names and material data.
 */
#include "materialsrel.h"

#include "core/fieldhelpers.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"
#include "materials.h"

namespace varelo {

namespace {

const QString MaterialField = QStringLiteral("MaterialCode");
const QString SupplierField = QStringLiteral("CD");
const QString SupCodeField = QStringLiteral("SupCode");

QString OldText(TEnhDataSet* ds, const QString& field)
{
    // Reads the field's value from before the edit, by field index, as text; it is used to see
    // whether the pair changed.
    return ds->OldValues().value(ds->FieldByName(field)->Index()).toString();
}

} // namespace

bool TMaterialsRel::SupplierCodeExists(const QString& supplier, const QString& supCode) const
{
    return m_db->Exists(QStringLiteral("SELECT 1 FROM {MATERIALSREL} WHERE {CD} = ? AND {SupCode} = ?"),
                        {supplier, supCode});
}

// A line stores the supplier's code in MaterCode, so supCode is matched there, not the material
// code.
bool TMaterialsRel::SupplierCodeInUse(const QString& supplier, const QString& supCode) const
{
    // A line belongs to its document (TrnId = Trn_Id); the document's person
    // is the supplier whose code the line holds.
    return m_db->Exists(QStringLiteral("SELECT 1 FROM {INV} i JOIN {PRSTRN} p ON p.{Trn_Id} = i.{TrnId} "
                                       "WHERE i.{MaterCode} = ? AND p.{Prs_CD} = ?"),
                        {supCode, supplier});
}

int TMaterialsRel::CodeCount(const QString& supplier) const
{
    return m_db->Scalar(m_db->Expand(QStringLiteral("SELECT count(*) FROM {MATERIALSREL} WHERE {CD} = ?")), {supplier})
        .toInt();
}

void TMaterialsRel::CheckBeforePost(TEnhDataSet* row) const
{
    TField* material = row->FieldByName(MaterialField);
    TField* supplier = row->FieldByName(SupplierField);
    TField* supCode = row->FieldByName(SupCodeField);
    RequireText(material);
    RequireText(supplier);
    RequireText(supCode);
    // A row that points nowhere could never be used by a document line.
    if (!TMaterials(m_db).Exists(material->AsString()))
        throw VareloError(QStringLiteral("Δεν υπάρχει υλικό με κωδικό \"%1\"").arg(material->AsString()));
    // The supplier must be an existing person.
    if (!m_db->Exists(QStringLiteral("SELECT 1 FROM {PERSONS} WHERE {CD} = ?"), {supplier->AsString()}))
        throw VareloError(QStringLiteral("Δεν υπάρχει πρόσωπο με κωδικό \"%1\"").arg(supplier->AsString()));

    // An insert always counts as a new pair. An edit counts only if the supplier or the code
    // differs under EqualFolded. Changing only MaterialCode keeps codeIsNew false, so the row can
    // point to another material with neither the in-use nor the uniqueness check.
    bool codeIsNew = row->State() == TDataSetState::Insert;
    if (!codeIsNew) {
        const QString oldSupplier = OldText(row, SupplierField);
        const QString oldSupCode = OldText(row, SupCodeField);
        codeIsNew = !EqualFolded(oldSupplier, supplier->AsString()) || !EqualFolded(oldSupCode, supCode->AsString());
        // Lines of the supplier's documents keep the old code: it must stay.
        if (codeIsNew && SupplierCodeInUse(oldSupplier, oldSupCode))
            throw VareloError(
                QStringLiteral("Δεν μπορεί να γίνει Αλλαγή!! Υπάρχουν Κινήσεις παραστατικών με αυτό το υλικό"));
    }
    // Skipped for an edit that keeps its pair, since the row's own stored record would match.
    if (codeIsNew && SupplierCodeExists(supplier->AsString(), supCode->AsString()))
        throw VareloError(QStringLiteral("Ο κωδικός υπάρχει ήδη"));
}

void TMaterialsRel::CheckMayDelete(const QString& supplier, const QString& supCode) const
{
    if (SupplierCodeInUse(supplier, supCode))
        throw VareloError(
            QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις παραστατικών με αυτό το υλικό"));
}

QList<TSupplierMaterialRow> TMaterialsRel::List(const QString& fromSupplier, const QString& toSupplier) const
{
    TConditionBuilder where(QStringLiteral("r"));
    where.CodeRange("CD", fromSupplier, toSupplier);
    // The LEFT JOINs keep rows whose person or material is missing; their name or description
    // comes back empty.
    const QString sql =
        m_db->Expand(QStringLiteral("SELECT r.{CD}, p.{FIRM}, r.{MaterialCode}, m.{MaterialDescription}, r.{SupCode}, "
                                    "m.{MaterialNotes} FROM {MATERIALSREL} r "
                                    "LEFT JOIN {PERSONS} p ON p.{CD} = r.{CD} "
                                    "LEFT JOIN {MATERIALS} m ON m.{MaterialCode} = r.{MaterialCode} WHERE 1 = 1")) +
        (where.IsEmpty() ? QString() : QStringLiteral(" AND ") + where.Sql(m_db)) +
        m_db->Expand(QStringLiteral(" ORDER BY r.{CD}, r.{SupCode}"));
    QSqlQuery q = m_db->Exec(sql, where.Values());
    QList<TSupplierMaterialRow> rows;
    while (q.next()) {
        TSupplierMaterialRow r;
        r.supplier = q.value(0).toString();
        r.supplierName = q.value(1).toString();
        r.materialCode = q.value(2).toString();
        r.materialDescr = q.value(3).toString();
        r.supCode = q.value(4).toString();
        r.notes = q.value(5).toString();
        rows.append(r);
    }
    return rows;
}

void TMaterialsRel::InstallOn(TEnhTable* rel, const QString& supplier)
{
    TEnhDatabase* db = m_db;
    // The supplier is captured by value. An empty one leaves CD for the user to fill in.
    rel->OnNewRecord += [supplier](TEnhDataSet* ds) {
        if (!supplier.isEmpty())
            ds->FieldByName(SupplierField)->SetValue(supplier);
    };
    // Each handler builds a TMaterialsRel from the captured database pointer when it runs, so none
    // refers to this object.
    rel->BeforePost += [db](TEnhDataSet* ds) { TMaterialsRel(db).CheckBeforePost(ds); };
    rel->BeforeDelete += [db](TEnhDataSet* ds) {
        TMaterialsRel(db).CheckMayDelete(ds->FieldByName(SupplierField)->AsString(),
                                         ds->FieldByName(SupCodeField)->AsString());
    };
    // The material code has no label of its own; messages name it.
    auto label = [](TEnhDataSet* ds) {
        ds->FieldByName(MaterialField)->SetDisplayLabel(QStringLiteral("Κωδικός Υλικού"));
    };
    // Set on every open, and at once when the table is already open, so the label is there
    // whichever comes first.
    rel->AfterOpen += label;
    if (rel->Active())
        label(rel);
}

} // namespace varelo
