/*
 * Holds the delete checks of three small code tables and installs them, together with the shared
 * code-table rules, on their tables. VAT codes and form codes refuse deleting a code that records
 * still carry. Payment ways get only the shared rules. The list methods read rows in code order
 * for printing.
 */
#include "codetables.h"

#include "core/codetable.h"
#include "core/parameters.h"
#include "core/subsystemrules.h"

#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"

#include <QSqlQuery>

namespace varelo {

// ---------------------------------------------------------------- VAT codes

void TVatCodes::CheckMayDelete(const QString& code) const
{
    // What the subsystems keep of the code (documents and their material lines).
    CheckNotInUse(m_db, QStringLiteral("VATACC"), code);
    // With no stored parameter there is no default to protect. The comparison trims both sides and
    // folds case, and a blank code is never matched against the default.
    const std::optional<QString> byDefault = ParameterValue(m_db, Param::VatCode, Param::AppCode);
    if (byDefault && !code.trimmed().isEmpty() && EqualFolded(byDefault->trimmed(), code.trimmed()))
        throw VareloError(QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Ο κωδικός είναι ο προεπιλεγμένος "
                                         "κωδικός Φ.Π.Α. της Γενικής Παραμέτρου 1"));
}

void TVatCodes::InstallOn(TEnhTable* vat)
{
    TEnhDatabase* db = m_db;
    TCodeTableRules rules;
    rules.table = QStringLiteral("VATACC");
    rules.beforeDelete = [db](TEnhDataSet* ds) {
        TVatCodes(db).CheckMayDelete(ds->FieldByName(QStringLiteral("CD"))->AsString());
    };
    InstallCodeTableRules(db, vat, rules);
}

// ---------------------------------------------------------------- payment ways

QList<TPayWayRow> TPayWays::List() const
{
    // Days stays a null QVariant when the column is NULL, so a list can tell "no days" from zero.
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral("SELECT {Cd}, {DESCR}, {IN_DATE}, {Days} FROM {PAYWAY} "
                                                         "ORDER BY {Cd}")));
    QList<TPayWayRow> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), StoredDate(q.value(2)),
                     q.value(3).isNull() ? QVariant() : QVariant(q.value(3).toInt())});
    return rows;
}

void TPayWays::InstallOn(TEnhTable* payWays)
{
    TCodeTableRules rules;
    rules.table = QStringLiteral("PAYWAY");
    // The key and code column are named explicitly, because this table spells its code column
    // "Cd".
    rules.keyFields = {QStringLiteral("Cd")};
    rules.codeField = QStringLiteral("Cd");
    InstallCodeTableRules(m_db, payWays, rules);
}

// ---------------------------------------------------------------- form codes

QList<TFormCodeRow> TFormCodes::List() const
{
    QSqlQuery q =
        m_db->Exec(m_db->Expand(QStringLiteral("SELECT {CD}, {DESCR}, {IN_DATE} FROM {K_ENTYP} ORDER BY {CD}")));
    QList<TFormCodeRow> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), StoredDate(q.value(2))});
    return rows;
}

void TFormCodes::CheckMayDelete(const QString& code) const
{
    // What the subsystems keep of the code (documents).
    CheckNotInUse(m_db, QStringLiteral("K_ENTYP"), code);
}

void TFormCodes::InstallOn(TEnhTable* forms)
{
    TEnhDatabase* db = m_db;
    TCodeTableRules rules;
    rules.table = QStringLiteral("K_ENTYP");
    rules.duplicateMessage = QStringLiteral("Ο Κωδικός Υπάρχει ήδη");
    // Refuses "***" as a code with its own message, separately from the duplicate check.
    rules.reservedCode = ReservedCode();
    rules.reservedMessage = QStringLiteral("Δεσμευμένος Κωδικός");
    rules.beforeDelete = [db](TEnhDataSet* ds) {
        TFormCodes(db).CheckMayDelete(ds->FieldByName(QStringLiteral("CD"))->AsString());
    };
    InstallCodeTableRules(db, forms, rules);
}

} // namespace varelo
