/*
 * Keeps an in-memory dataset's rows in a list, each stored row ending with a hidden identity
 * number. The rows are shown through a view of row indexes, rebuilt on demand from the filter and
 * the index fields. Writes, finds and positions go through that identity, so a record keeps its
 * place across reorders. Any change to rows, filter or order marks the view stale for the next
 * count, fetch or find. The client dataset takes field definitions while closed, and rows may be
 * loaded from a query.
 */
#include "enhmemdataset.h"

#include "greekfold.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QSqlQuery>
#include <algorithm>

namespace varelo {

namespace {

// Order of two values of one field: empty first, text by the folding rule.
int CompareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return CompareFolded(a.toString(), b.toString());
    // Values that cannot be ordered against each other count as equal.
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

bool Matches(const QVariant& stored, const QVariant& wanted, bool caseInsensitive, bool partial)
{
    // A null key matches only a null value.
    if (wanted.isNull())
        return stored.isNull();
    if (stored.isNull())
        return false;
    if (stored.typeId() == QMetaType::QString) {
        const QString s = stored.toString(), w = wanted.toString();
        // Only the leading part of the stored text is compared: stored "Alpha" and wanted "al"
        // compare "Al" with "al".
        if (partial) {
            const QString head = s.left(w.size());
            return caseInsensitive ? EqualFolded(head, w) : head == w;
        }
        return caseInsensitive ? EqualFolded(s, w) : s == w;
    }
    // A text key against a non-text value still goes through the folded text comparison.
    return CompareValues(stored, wanted) == 0;
}

} // namespace

void TEnhMemDataSet::SetIndexFieldNames(const QString& names)
{
    m_indexFields = names;
    if (Active()) {
        CheckBrowseMode();
        const QVariantList current = ActiveBuffer();
        m_viewValid = false;
        // The current row is found again by its identity in the new order; an empty dataset, or a
        // row no longer shown, falls back to the first row.
        const int pos = RecNo() >= 0 ? DoPositionOf(current) : 0;
        ReloadCurrent(std::max(pos, 0));
        NotifyRowsChanged();
    }
}

void TEnhMemDataSet::SetFilter(std::function<bool(TEnhDataSet*)> predicate)
{
    m_filter = std::move(predicate);
    if (Active()) {
        CheckBrowseMode();
        m_viewValid = false;
        // A new filter may drop the current row, so the first row shown becomes current.
        ReloadCurrent(0);
        NotifyRowsChanged();
    }
}

void TEnhMemDataSet::RebuildView()
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_view.append(i);
    if (m_filter) {
        // The predicate reads fields, which read the active buffer: point it at each row in turn.
        QList<int> kept;
        for (int i : std::as_const(m_view)) {
            QVariantList row = ToBuffer(m_rows[i]);
            bool keep = false;
            {
                struct Swap {
                    QVariantList& buf;
                    QVariantList saved;
                    // The destructor puts the buffer back even when the predicate throws, so the
                    // current record survives.
                    Swap(QVariantList& b, QVariantList& row) : buf(b), saved(b) { buf = row; }
                    ~Swap() { buf = saved; }
                } swap(ActiveBuffer(), row);
                keep = m_filter(this);
            }
            if (keep)
                kept.append(i);
        }
        m_view = kept;
    }
    if (!m_indexFields.isEmpty()) {
        const QList<int> idx = FieldIndexes(m_indexFields);
        // Stable sorting keeps stored order among rows with equal keys, and empty values sort
        // first.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (int f : idx) {
                const int c = CompareValues(m_rows[a].value(f), m_rows[b].value(f));
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    m_viewValid = true;
}

int TEnhMemDataSet::DoCount()
{
    if (!m_viewValid)
        RebuildView();
    return m_view.size();
}

bool TEnhMemDataSet::DoFetch(int position, QVariantList& row)
{
    if (!m_viewValid)
        RebuildView();
    if (position < 0 || position >= m_view.size())
        return false;
    row = ToBuffer(m_rows[m_view[position]]);
    return true;
}

// Stored rows are the data fields followed by a hidden identity; the current
// record's buffer has the calculated fields between them.
QVariantList TEnhMemDataSet::ToBuffer(const QVariantList& stored) const
{
    // Example with two data fields and one calculated field: stored [a, b, 7] becomes [a, b, null,
    // 7].
    QVariantList row = stored.mid(0, DataFieldCount());
    while (row.size() < FieldCount())
        row.append(QVariant());
    row.append(stored.value(DataFieldCount()));
    return row;
}

int TEnhMemDataSet::RowIndexOf(const QVariantList& row) const
{
    // In the buffer the identity sits after every field; a record without a valid identity finds
    // no row.
    const QVariant id = row.value(FieldCount());
    if (id.isValid())
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].value(DataFieldCount()) == id)
                return i;
    return -1;
}

void TEnhMemDataSet::DoInsertRow(QVariantList& row)
{
    QVariantList stored = row.mid(0, DataFieldCount());
    // Identities only grow, so a deleted row's number is not given again until the rows are
    // cleared.
    stored.append(m_nextId++);
    m_rows.append(stored);
    // The row is rewritten in buffer form so the caller holds the new identity.
    row = ToBuffer(stored);
    m_viewValid = false;
}

void TEnhMemDataSet::DoUpdateRow(const QVariantList& oldRow, QVariantList& row)
{
    const int i = RowIndexOf(oldRow);
    if (i < 0)
        throw VareloError(QStringLiteral("Η εγγραφή δεν βρέθηκε"));
    QVariantList stored = row.mid(0, DataFieldCount());
    // The update keeps the row's identity, so it stays the same record for positioning.
    stored.append(m_rows[i].value(DataFieldCount()));
    m_rows[i] = stored;
    row = ToBuffer(stored);
    m_viewValid = false;
}

void TEnhMemDataSet::DoDeleteRow(const QVariantList& row)
{
    const int i = RowIndexOf(row);
    // A row already gone is ignored.
    if (i >= 0)
        m_rows.removeAt(i);
    m_viewValid = false;
}

int TEnhMemDataSet::DoFind(const QList<int>& fields, const QVariantList& values, TLocateOptions options)
{
    if (!m_viewValid)
        RebuildView();
    for (int p = 0; p < m_view.size(); ++p) {
        const QVariantList& r = m_rows[m_view[p]];
        bool ok = true;
        // A missing value counts as null, so it matches only empty fields; a partial key applies
        // only to the last field.
        for (int i = 0; i < fields.size() && ok; ++i)
            ok = Matches(r.value(fields[i]), values.value(i), options.caseInsensitive,
                         options.partialKey && i == fields.size() - 1);
        // The first match in view order wins.
        if (ok)
            return p;
    }
    return -1;
}

int TEnhMemDataSet::DoPositionOf(const QVariantList& row)
{
    if (!m_viewValid)
        RebuildView();
    const int i = RowIndexOf(row);
    // A row the filter now hides has no position (-1).
    return i < 0 ? -1 : int(m_view.indexOf(i));
}

// ---------------------------------------------------------------- client dataset

void TEnhClientDataset::AddFieldDef(const QString& name, TFieldType type, int size, bool required)
{
    if (Active())
        throw VareloError(QStringLiteral("Πεδίο προστίθεται μόνο σε κλειστό πίνακα"));
    m_defs.append(TFieldDef{name, type, size, required, {}});
}

void TEnhClientDataset::DoOpen()
{
    // Field objects are defined again from the stored definitions at every open, and the rows
    // start empty with identities from 1.
    for (const TFieldDef& d : m_defs)
        DefineField(d);
    m_rows.clear();
    m_nextId = 1;
    DoInvalidate();
}

void TEnhClientDataset::DoClose()
{
    m_rows.clear();
    DoInvalidate();
}

void TEnhClientDataset::EmptyDataSet()
{
    CheckActive();
    // A pending edit is cancelled before the rows go, so nothing is posted against a removed row.
    if (IsEditing())
        Cancel();
    m_rows.clear();
    DoInvalidate();
    ReloadCurrent(0);
    NotifyRowsChanged();
}

void TEnhMemDataSet::LoadRows(QSqlQuery& q)
{
    m_rows.clear();
    m_nextId = 1;
    const int n = DataFieldCount();
    while (q.next()) {
        QVariantList row(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            // Query columns are read by position in data field order; each value is converted by
            // its field and a null stays an empty value.
            row[i] = v.isNull() ? QVariant() : Fields(i)->Convert(v);
        }
        row.append(m_nextId++);
        m_rows.append(row);
    }
    DoInvalidate();
}

} // namespace varelo
