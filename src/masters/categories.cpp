/*
 * Reads person categories, checks codes before a category is created or deleted, and installs
 * those checks on a categories table. List reads every row in code order. The delete check counts
 * the persons filed under a code and refuses while any remain. InstallOn hands a new-row handler
 * and a delete handler to the shared code-table rules. The delete handler builds a fresh
 * TCategories on the captured database, so it does not depend on the installing object.
 */
#include "categories.h"

#include "core/codetable.h"

#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

namespace varelo {

// Each role after the customer is appended with a leading ", ", and a leading separator is
// stripped at the end. For example, supplier and worker give ", Προμηθευτής, Υπάλληλος/Εργάτης",
// which becomes "Προμηθευτής, Υπάλληλος/Εργάτης". No roles give an empty text.
QString TCategoryRow::RolesText() const
{
    QString text;
    if (customer)
        text += QStringLiteral("Πελάτης");
    if (supplier)
        text += QStringLiteral(", Προμηθευτής");
    if (worker)
        text += QStringLiteral(", Υπάλληλος/Εργάτης");
    if (pieceWorker)
        text += QStringLiteral(", Φατουρατζής-συνεργείο");
    if (text.startsWith(QStringLiteral(", ")))
        text.remove(0, 2);
    return text;
}

bool TCategories::Exists(const QString& code) const
{
    // Text columns compare by the program's folding rule: case does not count.
    return KeyExists(m_db, QStringLiteral("PRSCAT"), {QStringLiteral("CD")}, {code});
}

QList<TCategoryRow> TCategories::List() const
{
    QStringList fields;
    // The columns are read back by position 0 to 7, so this order must match the q.value indexes
    // below. "Suplier" is the column's name as it stands.
    for (const char* f : {"CD", "DESCR", "Customer", "Suplier", "Partner", "Worker", "PieceWorker", "IN_DATE"})
        fields << m_db->Ident(QString::fromLatin1(f));
    QSqlQuery q = m_db->Exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(fields.join(QStringLiteral(", ")), m_db->Ident(QStringLiteral("PRSCAT")),
                                      m_db->Ident(QStringLiteral("CD"))));
    QList<TCategoryRow> rows;
    while (q.next()) {
        TCategoryRow r;
        r.code = q.value(0).toString();
        r.descr = q.value(1).toString();
        r.customer = q.value(2).toBool();
        r.supplier = q.value(3).toBool();
        r.partner = q.value(4).toBool();
        r.worker = q.value(5).toBool();
        r.pieceWorker = q.value(6).toBool();
        r.inDate = StoredDate(q.value(7));
        rows.append(r);
    }
    return rows;
}

int TCategories::PersonCount(const QString& code) const
{
    // Counts the persons whose CAT_CD matches, with the code bound as a parameter; the comparison
    // is the database's.
    return m_db
        ->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                     .arg(m_db->Ident(QStringLiteral("PERSONS")), m_db->Ident(QStringLiteral("CAT_CD"))),
                 {code})
        .toInt();
}

void TCategories::CheckNewCode(const QString& code) const
{
    if (Exists(code))
        throw VareloError(QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
}

void TCategories::CheckMayDelete(const QString& code) const
{
    const int persons = PersonCount(code);
    // The message names the code and the count, for example "A" with 3 persons.
    if (persons > 0)
        throw VareloError(QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Η κατηγορία \"%1\" έχει %2 πρόσωπα.\n"
                                         "Αλλάξτε πρώτα την κατηγορία των προσώπων.")
                              .arg(code)
                              .arg(persons));
}

void TCategories::InstallOn(TEnhTable* categories)
{
    TEnhDatabase* db = m_db;
    TCodeTableRules rules;
    rules.table = QStringLiteral("PRSCAT");
    // Only these three flags are set; Partner and PieceWorker keep whatever value a new row starts
    // with.
    rules.onNewRecord = [](TEnhDataSet* ds) {
        for (const char* flag : {"Customer", "Suplier", "Worker"})
            ds->FieldByName(QString::fromLatin1(flag))->SetValue(false);
    };
    rules.beforeDelete = [db](TEnhDataSet* ds) {
        TCategories(db).CheckMayDelete(ds->FieldByName(QStringLiteral("CD"))->AsString());
    };
    InstallCodeTableRules(db, categories, rules);
}

} // namespace varelo
