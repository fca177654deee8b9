/*
 * Holds one master's detail rows in memory in three lists: m_rows, the rows the window shows and
 * edits; m_saved, the state last loaded or committed; and m_staged, the rows as ApplyUpdates wrote
 * them. LoadLinked fills m_rows and m_saved from one query, and edits made through the base data
 * set's row hooks only raise m_dirty. ApplyUpdates compares m_saved with m_rows by the number each
 * row carries just past its data fields, and writes the differences through TRowWriter. After a
 * committed transaction CommitUpdates adopts the staged rows, while CancelUpdates goes back to
 * m_saved.
 */
#include "cachedtable.h"

#include "enhdatabase.h"
#include "rowwriter.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QHash>
#include <QSqlQuery>

namespace varelo {

TCachedTable::~TCachedTable()
{
    // An edit still open is dropped before Close, so no half-edited row is carried into closing.
    if (IsEditing())
        Cancel();
    Close();
}

QString TCachedTable::TableName() const { return m_def ? m_def->name : QString(); }

void TCachedTable::SetTableName(const QString& name)
{
    // The definition decides which fields DoOpen defines, so it cannot change under an open table.
    if (Active())
        throw VareloError(QStringLiteral("Ο πίνακας πρέπει να είναι κλειστός"));
    m_def = &TCatalogue::Instance().Get(name);
}

const TTableDef& TCachedTable::Definition() const
{
    if (!m_def)
        throw VareloError(QStringLiteral("Δεν έχει οριστεί πίνακας"));
    return *m_def;
}

void TCachedTable::SetLinkFields(const QString& names)
{
    m_linkFields.clear();
    // Empty parts are skipped and each part is trimmed, so "A; B;" gives the two names A and B.
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_linkFields << n.trimmed();
}

void TCachedTable::DoOpen()
{
    // Fields are defined in catalogue order, which sets the column order of every row and of the
    // SELECT in LoadLinked.
    for (const TFieldDef& f : Definition().fields)
        DefineField(f);
    m_rows.clear();
    m_saved.clear();
    m_staged.clear();
    m_loadedLink.clear();
    m_dirty = false;
    DoInvalidate();
}

void TCachedTable::DoClose()
{
    m_rows.clear();
    m_saved.clear();
    m_staged.clear();
    m_dirty = false;
    DoInvalidate();
}

void TCachedTable::ShowRows(const QList<QVariantList>& rows)
{
    m_rows = rows;
    DoInvalidate();
    ReloadCurrent(0);
    NotifyRowsChanged();
}

void TCachedTable::LoadLinked(const QVariantList& values)
{
    if (!Active())
        Open();
    if (IsEditing())
        Cancel();
    m_loadedLink = values;
    m_dirty = false;
    m_staged.clear();
    m_applied = false;
    // With link fields A;B and values {5}, or with any null value, no query runs and the list
    // stays empty, so a new master shows no rows.
    const bool none = values.size() < m_linkFields.size() ||
                      std::any_of(values.begin(), values.end(), [](const QVariant& v) { return v.isNull(); });
    if (none) {
        m_rows.clear();
    } else {
        TEnhDatabase* db = Database();
        QStringList cols, where, order;
        QVariantList params;
        for (int i = 0; i < DataFieldCount(); ++i)
            cols << db->Ident(Fields(i)->FieldName());
        for (int i = 0; i < m_linkFields.size(); ++i) {
            where << QStringLiteral("%1 = ?").arg(db->Ident(FieldByName(m_linkFields[i])->FieldName()));
            params << FieldByName(m_linkFields[i])->Convert(values[i]);
        }
        // Ordering by the primary key keeps the rows in the same order on every load.
        for (const QString& k : Definition().primaryKey)
            order << db->Ident(k);
        QSqlQuery q = db->Exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                   .arg(cols.join(QStringLiteral(", ")), db->Ident(Definition().name),
                                        where.join(QStringLiteral(" AND ")), order.join(QStringLiteral(", "))),
                               params);
        LoadRows(q);
    }
    m_saved = m_rows;
    ShowRows(m_rows);
}

void TCachedTable::DoInsertRow(QVariantList& row)
{
    TEnhMemDataSet::DoInsertRow(row);
    m_dirty = true;
}

void TCachedTable::DoUpdateRow(const QVariantList& oldRow, QVariantList& row)
{
    TEnhMemDataSet::DoUpdateRow(oldRow, row);
    m_dirty = true;
}

void TCachedTable::DoDeleteRow(const QVariantList& row)
{
    TEnhMemDataSet::DoDeleteRow(row);
    m_dirty = true;
}

void TCachedTable::ApplyUpdates(const QVariantList& linkValues)
{
    CheckActive();
    const int n = DataFieldCount();
    const TRowWriter writer(Database(), Definition(), DataFieldNames());
    QHash<qint64, int> saved, now;
    // Index n, just past the data fields, holds the number that identifies a row in both lists;
    // the two hashes map that number to its position.
    for (int i = 0; i < m_saved.size(); ++i)
        saved.insert(m_saved[i].value(n).toLongLong(), i);
    for (int i = 0; i < m_rows.size(); ++i)
        now.insert(m_rows[i].value(n).toLongLong(), i);
    QList<int> link;
    for (const QString& f : m_linkFields)
        link << FieldByName(f)->Index();

    QList<QVariantList> staged = m_rows;
    try {
        // With saved ids 1,2 and current ids 2,3, row 1 is deleted, row 2 is updated from its
        // saved values and row 3 is inserted. Because deletes run before inserts, a new row can
        // take a key that a deleted row held.
        for (const QVariantList& row : std::as_const(m_saved))
            if (!now.contains(row.value(n).toLongLong()))
                writer.Delete(row);
        for (QVariantList& row : staged) {
            // Only as many link values as both lists hold are written; extra values are ignored.
            for (int k = 0; k < link.size() && k < linkValues.size(); ++k)
                row[link[k]] = Fields(link[k])->Convert(linkValues[k]);
            const auto was = saved.constFind(row.value(n).toLongLong());
            if (was != saved.cend())
                writer.Update(m_saved[*was], row);
        }
        for (QVariantList& row : staged)
            if (!saved.contains(row.value(n).toLongLong()))
                writer.Insert(row);
    } catch (const TDuplicateKeyError& e) {
        // A duplicate key is reported with the fields' display names, or with the raw name when
        // the field is not in this data set.
        QStringList labels;
        for (const QString& f : e.fields())
            labels << (FindField(f) ? FindField(f)->DisplayName() : f);
        throw VareloError(DuplicateKeyMessage(labels));
    }
    // This line is reached only when every write succeeded, so a throw leaves m_staged and
    // m_applied as they were.
    m_staged = staged;
    m_applied = true;
}

void TCachedTable::CommitUpdates()
{
    if (!Active())
        return;
    // Without an apply, the rows stand as they are and only become the saved state.
    if (m_applied)
        m_rows = m_staged;
    m_staged.clear();
    m_applied = false;
    m_saved = m_rows;
    m_dirty = false;
    // A RecNo below zero, meaning no current row, is clamped to the first row.
    const int pos = std::max(RecNo(), 0);
    DoInvalidate();
    ReloadCurrent(pos);
    NotifyRowsChanged();
}

void TCachedTable::CancelUpdates()
{
    if (!Active())
        return;
    if (IsEditing())
        Cancel();
    m_staged.clear();
    m_applied = false;
    // If nothing was edited, the shown rows already equal m_saved, so they are not reloaded.
    if (!m_dirty)
        return;
    m_dirty = false;
    ShowRows(m_saved);
}

void TCachedTable::DeleteLinked(const QVariantList& linkValues)
{
    TEnhDatabase* db = Database();
    QStringList where;
    QVariantList params;
    for (int i = 0; i < m_linkFields.size(); ++i) {
        // A missing or null link value returns without deleting anything, so a partial key never
        // widens the delete.
        const QVariant v = i < linkValues.size() ? linkValues[i] : QVariant();
        if (v.isNull())
            return;
        const TFieldDef* f = Definition().Field(m_linkFields[i]);
        if (!f)
            throw VareloError(QStringLiteral("Το πεδίο '%1' δεν υπάρχει").arg(m_linkFields[i]));
        where << QStringLiteral("%1 = ?").arg(db->Ident(f->name));
        params << v;
    }
    // With no link fields no DELETE runs; without this check it would have no WHERE and would
    // remove every row of the table.
    if (where.isEmpty())
        return;
    db->Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(db->Ident(Definition().name), where.join(QStringLiteral(" AND "))),
             params);
}

} // namespace varelo
