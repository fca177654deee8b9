/*
 * Hangs the plain code tables' shared rules on a table's events and checks keys against stored
 * rows. A new row is dated, then gets the table's defaults; a save checks the required code,
 * refuses the reserved code, rejects a taken key on insert, then runs the table's checks.
 */
#include "codetable.h"

#include "fieldhelpers.h"

#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

#include <QDate>

namespace varelo {

bool KeyExists(TEnhDatabase* db, const QString& table, const QStringList& fields, const QVariantList& values)
{
    QStringList where;
    for (const QString& f : fields)
        where << QStringLiteral("%1 = ?").arg(db->Ident(f));
    // One "field = ?" per key field, joined by AND; values must come in the same order as fields.
    return db->Exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(db->Ident(table), where.join(QStringLiteral(" AND "))),
                      values);
}

void InstallCodeTableRules(TEnhDatabase* db, TEnhTable* table, const TCodeTableRules& rules)
{
    // The rules are copied into each handler, so later changes to the caller's struct have no
    // effect on them.
    table->OnNewRecord += [rules](TEnhDataSet* ds) {
        if (!rules.dateField.isEmpty())
            ds->FieldByName(rules.dateField)->SetValue(QDate::currentDate());
        if (rules.onNewRecord)
            rules.onNewRecord(ds);
    };
    table->BeforePost += [db, rules](TEnhDataSet* ds) {
        if (rules.requireCode)
            RequireText(ds->FieldByName(rules.codeField));
        if (!rules.reservedCode.isEmpty() && ds->FieldByName(rules.codeField)->AsString() == rules.reservedCode)
            throw VareloError(rules.reservedMessage);
        if (ds->State() == TDataSetState::Insert) {
            QVariantList key;
            for (const QString& f : rules.keyFields)
                key << ds->FieldByName(f)->Value();
            if (KeyExists(db, rules.table, rules.keyFields, key))
                throw VareloError(rules.duplicateMessage);
        }
        if (rules.beforePost)
            rules.beforePost(ds);
    };
    table->BeforeDelete += [rules](TEnhDataSet* ds) {
        if (rules.beforeDelete)
            rules.beforeDelete(ds);
    };
}

} // namespace varelo
