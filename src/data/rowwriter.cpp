/*
 * Builds INSERT, UPDATE and DELETE statements for one catalogue table from rows whose values
 * follow a list of field names. The constructor maps each name to its place in the definition, and
 * each primary-key field to its place among the values, once. Insert, Update and Delete then use
 * those maps, and KeyCondition turns the key values into a WHERE clause.
 */
#include "rowwriter.h"

#include "enhdatabase.h"
#include "tabledef.h"
#include "vareloerror.h"

namespace varelo {

TRowWriter::TRowWriter(TEnhDatabase* db, const TTableDef& def, const QStringList& fieldNames) : m_db(db), m_def(def)
{
    for (const QString& n : fieldNames) {
        int at = -1;
        // Names compare without case; a name with no field stays -1, and its value is skipped by
        // every statement.
        for (int i = 0; i < def.fields.size(); ++i)
            if (def.fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
                at = i;
        m_defIndex << at;
    }
    for (const QString& k : def.primaryKey) {
        int at = -1;
        for (int i = 0; i < fieldNames.size(); ++i)
            if (fieldNames[i].compare(k, Qt::CaseInsensitive) == 0)
                at = i;
        m_keyPos << at;
    }
}

QString TRowWriter::KeyCondition(const QVariantList& row, QVariantList& params) const
{
    QStringList keys;
    for (int k = 0; k < m_keyPos.size(); ++k) {
        // A key field missing from the values leaves the row unlocatable, so Update and Delete
        // fail instead of running without a full key condition.
        if (m_keyPos[k] < 0)
            throw VareloError(QStringLiteral("Η αναζήτηση δεν περιέχει το κλειδί του πίνακα %1").arg(m_def.name));
        keys << QStringLiteral("%1 = ?").arg(m_db->Ident(m_def.primaryKey[k]));
        params << row.value(m_keyPos[k]);
    }
    return keys.join(QStringLiteral(" AND "));
}

void TRowWriter::Insert(QVariantList& row) const
{
    QStringList cols, marks;
    QVariantList params;
    QString returning;
    int returningPos = -1;
    for (int i = 0; i < m_defIndex.size(); ++i) {
        if (m_defIndex[i] < 0)
            continue;
        const TFieldDef& f = m_def.fields[m_defIndex[i]];
        // An engine-numbered field left empty is omitted and read back through RETURNING. For
        // example, a null ID gives "INSERT INTO T (NAME) VALUES (?) RETURNING ID", and the new
        // number is stored at that value's place in the row.
        if (f.type == TFieldType::AutoInc && row.value(i).isNull()) {
            returning = m_db->Ident(f.name);
            returningPos = i;
            continue;
        }
        cols << m_db->Ident(f.name);
        marks << QStringLiteral("?");
        params << row.value(i);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_db->Ident(m_def.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!returning.isEmpty())
        sql += QStringLiteral(" RETURNING ") + returning;
    QSqlQuery q = m_db->Exec(sql, params);
    if (returningPos >= 0 && q.next())
        row[returningPos] = q.value(0).toInt();
}

void TRowWriter::Update(const QVariantList& oldRow, const QVariantList& row) const
{
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < m_defIndex.size(); ++i) {
        if (m_defIndex[i] < 0)
            continue;
        const QVariant& was = oldRow.value(i);
        const QVariant& now = row.value(i);
        // A field counts as changed when the values differ or only one of them is null; only such
        // fields go into SET.
        if (was == now && was.isNull() == now.isNull())
            continue;
        sets << QStringLiteral("%1 = ?").arg(m_db->Ident(m_def.fields[m_defIndex[i]].name));
        params << now;
    }
    if (sets.isEmpty())
        return;
    // The key comes from the old row, so a row whose key field was edited is still found under its
    // stored key.
    const QString where = KeyCondition(oldRow, params);
    QSqlQuery q = m_db->Exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_db->Ident(m_def.name), sets.join(QStringLiteral(", ")), where),
        params);
    // No row matched the old key, so the row is reported as deleted elsewhere.
    if (q.numRowsAffected() == 0)
        throw VareloError(QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
}

void TRowWriter::Delete(const QVariantList& row) const
{
    QVariantList params;
    const QString where = KeyCondition(row, params);
    m_db->Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_db->Ident(m_def.name), where), params);
}

} // namespace varelo
