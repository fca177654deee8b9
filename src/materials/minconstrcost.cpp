/*
 * Looks up, lists and guards the categories of the minimum construction cost kept in
 * MINCONSTRCOST, reading through the database pointer given at construction. List maps each stored
 * row to a TMinConstrCostRow, and InstallOn attaches the delete check to an editing table through
 * the shared code-table rules.
 */
#include "minconstrcost.h"

#include "core/codetable.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

namespace varelo {

QString TMinConstrCost::IndexName(TOrder order)
{
    // Only ByPrintPriority names an index; ByCode and any other value give an empty name.
    return order == ByPrintPriority ? QStringLiteral("IPrintPriority") : QString();
}

bool TMinConstrCost::Exists(const QString& code) const
{
    return KeyExists(m_db, QStringLiteral("MINCONSTRCOST"), {QStringLiteral("CD")}, {code});
}

QList<TMinConstrCostRow> TMinConstrCost::List() const
{
    QSqlQuery q = m_db->Exec(m_db->Expand(
        QStringLiteral("SELECT {CD}, {DESCR}, {IN_DATE}, {PrintPriority} FROM {MINCONSTRCOST} ORDER BY {CD}")));
    QList<TMinConstrCostRow> rows;
    while (q.next()) {
        TMinConstrCostRow r;
        r.code = q.value(0).toString();
        r.descr = q.value(1).toString();
        r.inDate = StoredDate(q.value(2));
        // A null PrintPriority stays a null QVariant instead of becoming 0, so an unset priority
        // can be told apart from priority 0.
        r.printPriority = q.value(3).isNull() ? QVariant() : QVariant(q.value(3).toInt());
        rows.append(r);
    }
    return rows;
}

void TMinConstrCost::CheckMayDelete(const QString& code) const
{
    if (m_db->Exists(QStringLiteral("SELECT 1 FROM {PRSTRN} WHERE {EkkoCd} = ?"), {code}))
        throw VareloError(QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις"));
}

void TMinConstrCost::InstallOn(TEnhTable* categories)
{
    TEnhDatabase* db = m_db;
    TCodeTableRules rules;
    rules.table = QStringLiteral("MINCONSTRCOST");
    // The lambda captures the database pointer, not this, so it builds its own TMinConstrCost on
    // each delete and does not rely on this object still existing.
    rules.beforeDelete = [db](TEnhDataSet* ds) {
        TMinConstrCost(db).CheckMayDelete(ds->FieldByName(QStringLiteral("CD"))->AsString());
    };
    InstallCodeTableRules(db, categories, rules);
}

} // namespace varelo
