/*
 * A dataset over one catalogue table that never holds all of its rows. It reads pages of PageSize
 * rows with ORDER BY and LIMIT, keeps at most 64 pages in a least-recently-used cache, and finds a
 * neighbouring page by comparing keys with the cached page next to it (Beyond) rather than by
 * OFFSET. The order comes from a named index, from listed fields or from the primary key, and the
 * primary key is appended to it. A master link, a range and an SQL filter narrow the rows;
 * WhereClause combines them for every select and count. Positions can be relative: after a jump to
 * a row (Anchor), positions are counted from a chosen number, and the shift to true positions is
 * worked out only when needed. Any change of order or narrowing must call DoInvalidate before rows
 * are read again.
 */
#include "enhtable.h"

#include "enhdatabase.h"
#include "oldrecord.h"
#include "rowwriter.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QSqlQuery>

namespace varelo {

namespace {

// Once this many pages are cached, the least recently used page is evicted before another is
// added.
constexpr int MaxCachedPages = 64;
// Serves as the upper bound of a prefix match: the prefix "ab" matches values >= "ab" and < "ab"
// followed by this character.
const QChar HighestChar(0xFFFF); // sorts after every character on both engines

} // namespace

TEnhTable::TEnhTable(TEnhDatabase* db, QObject* parent) : TEnhDataSet(db, parent) {}

// A pending edit is cancelled before the table closes.
TEnhTable::~TEnhTable()
{
    if (IsEditing())
        Cancel();
    Close();
}

void TEnhTable::SetTableName(const QString& name)
{
    if (Active())
        throw VareloError(QStringLiteral("Ο πίνακας πρέπει να είναι κλειστός"));
    m_def = &TCatalogue::Instance().Get(name);
    m_tableName = m_def->name;
}

const TTableDef& TEnhTable::Definition() const
{
    if (!m_def)
        throw VareloError(QStringLiteral("Δεν έχει οριστεί πίνακας"));
    return *m_def;
}

// While a named index is in effect this returns an empty string; field names are reported only
// when the order was set by them.
QString TEnhTable::IndexFieldNames() const { return m_indexName.isEmpty() ? m_indexFields.join(QLatin1Char(';')) : QString(); }

// An empty name falls back to the listed fields or to the primary key. The field list is cleared
// so only one of the two settings is ever in effect. While open, the order is rebuilt and the
// current row is found again under it.
void TEnhTable::SetIndexName(const QString& name)
{
    if (!name.isEmpty() && !Definition().Index(name))
        throw VareloError(QStringLiteral("Ο πίνακας %1 δεν έχει ευρετήριο %2").arg(m_tableName, name));
    m_indexName = name;
    m_indexFields.clear();
    if (Active()) {
        BuildOrder();
        Reposition();
    }
}

void TEnhTable::SetIndexFieldNames(const QString& names)
{
    m_indexName.clear();
    // Example: "A; B ;" gives ["A", "B"].
    m_indexFields = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& f : m_indexFields)
        f = f.trimmed();
    if (Active()) {
        BuildOrder();
        Reposition();
    }
}

// Each entry holds a field index, a direction and whether the field can be empty, meaning it is
// neither required nor a key field. Example: an index on a non-required Name over a key Id gives
// [Name ascending nullable, Id ascending not nullable].
void TEnhTable::BuildOrder()
{
    const TTableDef& def = Definition();
    m_order.clear();
    QStringList names;
    bool descending = false;
    if (!m_indexName.isEmpty()) {
        const TIndexDef* idx = def.Index(m_indexName);
        names = idx->fields;
        descending = idx->descending;
    } else if (!m_indexFields.isEmpty()) {
        names = m_indexFields;
    } else {
        names = def.primaryKey;
    }
    // A field already in the order is not added again, so a key field that the index lists keeps
    // the index's direction.
    auto add = [&](const QString& n, bool desc) {
        TField* f = FieldByName(n);
        for (const OrderField& o : m_order)
            if (o.field == f->Index())
                return;
        const TFieldDef* fd = def.Field(n);
        m_order.append({f->Index(), desc, !(fd->required || def.IsKeyField(n))});
    };
    for (const QString& n : names)
        add(n, descending);
    // The primary key makes the order total, which paging by key needs.
    for (const QString& n : def.primaryKey)
        add(n, false);
}

// The current row is looked up under the new order, which may anchor positions to it. With no
// current row, or when it can't be found (-1), the dataset moves to position 0.
void TEnhTable::Reposition()
{
    DoInvalidate();
    const int pos = RecNo() >= 0 ? DoPositionOf(ActiveBuffer()) : 0;
    ReloadCurrent(std::max(pos, 0));
    NotifyRowsChanged();
}

// Start and end line up with the order fields; an empty bound leaves that side open. The position
// goes back to 0.
void TEnhTable::SetRange(const QVariantList& start, const QVariantList& end)
{
    CheckBrowseMode();
    m_rangeStart = start;
    m_rangeEnd = end;
    m_rangeOn = true;
    if (Active()) {
        DoInvalidate();
        ReloadCurrent(0);
        NotifyRowsChanged();
    }
}

void TEnhTable::CancelRange()
{
    if (!m_rangeOn)
        return;
    m_rangeOn = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    if (Active())
        Reposition();
}

// The condition is an SQL fragment whose "?" marks take the values in order. fixedFields names
// fields the filter holds to one value, so that seeks can skip them; they are ignored when the
// condition is empty.
void TEnhTable::SetFilter(const QString& condition, const QVariantList& values, const QStringList& fixedFields)
{
    CheckBrowseMode();
    m_filter = condition.trimmed();
    m_filterParams = values;
    m_filterFixed = m_filter.isEmpty() ? QStringList() : fixedFields;
    if (Active()) {
        DoInvalidate();
        ReloadCurrent(0);
        NotifyRowsChanged();
    }
}

// The master fields match the leading order fields by position. When the master moves, this table
// rereads only if the linked values changed, so moving between master rows with equal values reads
// nothing.
void TEnhTable::SetMasterSource(TEnhDataSet* master, const QString& masterFields)
{
    if (m_master)
        disconnect(m_masterConnection);
    m_master = master;
    m_masterFields = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_masterValues.clear();
    if (m_master) {
        m_masterConnection = connect(m_master, &TEnhDataSet::currentChanged, this, [this] {
            if (!Active())
                return;
            const QVariantList before = m_masterValues;
            ApplyMasterValues();
            if (before == m_masterValues)
                return;
            CheckBrowseMode();
            DoInvalidate();
            ReloadCurrent(0);
            NotifyRowsChanged();
            if (AfterScroll)
                AfterScroll(this);
        });
    }
    if (Active()) {
        ApplyMasterValues();
        DoInvalidate();
        ReloadCurrent(0);
        NotifyRowsChanged();
    }
}

// An empty master that is not editing gives empty values, which WhereClause turns into IS NULL. An
// inactive master leaves the list empty, which removes the link condition altogether.
void TEnhTable::ApplyMasterValues()
{
    m_masterValues.clear();
    if (!m_master || !m_master->Active())
        return;
    for (const QString& f : m_masterFields)
        m_masterValues << (m_master->RecordCount() > 0 || m_master->IsEditing() ? m_master->FieldByName(f)->Value()
                                                                                   : QVariant());
}

// The values match the leading order fields; values beyond the order's length are ignored.
bool TEnhTable::FindKey(const QVariantList& values)
{
    QStringList names;
    for (int i = 0; i < values.size() && i < m_order.size(); ++i)
        names << Fields(m_order[i].field)->FieldName();
    return Locate(names.join(QLatin1Char(';')), values);
}

// The position is the count of rows before the probe: for each field i, the rows equal on the
// fields before i and earlier on field i. Example, order (A ascending, B ascending) and values (5,
// 7): "(A < ?) OR (A = ? AND B < ?)".
void TEnhTable::FindNearest(const QVariantList& values)
{
    CheckActive();
    CheckBrowseMode();
    // The first row at or after the values in index order.
    QVariantList probe(DataFieldCount());
    const int n = std::min<int>(values.size(), m_order.size());
    for (int i = 0; i < n; ++i)
        probe[m_order[i].field] = Fields(m_order[i].field)->Convert(values[i]);
    QVariantList params;
    QStringList conds;
    // Rows strictly before the probe on its leading fields.
    for (int i = 0; i < n; ++i) {
        QStringList eq;
        QVariantList eqParams;
        for (int j = 0; j < i; ++j) {
            const QVariant& v = probe[m_order[j].field];
            eq << (v.isNull() ? QStringLiteral("%1 IS NULL").arg(Database()->Ident(Fields(m_order[j].field)->FieldName()))
                              : QStringLiteral("%1 = ?").arg(Database()->Ident(Fields(m_order[j].field)->FieldName())));
            if (!v.isNull())
                eqParams << v;
        }
        const OrderField& o = m_order[i];
        const QString col = Database()->Ident(Fields(o.field)->FieldName());
        const QVariant& v = probe[o.field];
        QString before;
        if (!o.descending)
            before = v.isNull() ? QString() : (o.nullable ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(col) : QStringLiteral("%1 < ?").arg(col));
        else
            before = v.isNull() ? QStringLiteral("%1 IS NOT NULL").arg(col) : QStringLiteral("%1 > ?").arg(col);
        if (before.isEmpty())
            continue;
        eq << before;
        if (!v.isNull() && before.contains(QLatin1Char('?')))
            eqParams << v;
        conds << QLatin1Char('(') + eq.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        params << eqParams;
    }
    // With no condition, for example when every value is empty and ascending, the position is 0.
    const int pos = conds.isEmpty() ? 0 : CountWhere(conds.join(QStringLiteral(" OR ")), params);
    MoveTo(pos);
}

// Made on first request and kept for the table's lifetime.
TOldRecord* TEnhTable::OldRecord()
{
    if (!m_oldRecord)
        m_oldRecord = std::make_unique<TOldRecord>(this);
    return m_oldRecord.get();
}

// The clone is owned by this table as its QObject parent and gets the same table and order, but
// not the range, filter or master link.
TEnhTable* TEnhTable::CloneTable()
{
    auto* clone = new TEnhTable(Database(), this);
    clone->SetTableName(m_tableName);
    if (!m_indexName.isEmpty())
        clone->SetIndexName(m_indexName);
    else
        clone->SetIndexFieldNames(m_indexFields.join(QLatin1Char(';')));
    clone->Open();
    return clone;
}

// ---------------------------------------------------------------- SQL

QString TEnhTable::SelectList() const
{
    // Columns are listed in field-index order so that each row's list lines up with Fields(i).
    QStringList cols;
    for (int i = 0; i < DataFieldCount(); ++i)
        cols << Database()->Ident(Fields(i)->FieldName());
    return cols.join(QStringLiteral(", "));
}

// Counts the leading order fields held to one value: those of the master link, or those where the
// range's start equals its end and neither is empty. Example: range start (3, 1), end (3, 9) gives
// 1.
int TEnhTable::FixedFields() const
{
    int fixed = 0;
    if (m_master)
        fixed = std::min<int>(m_masterValues.size(), m_order.size());
    if (m_rangeOn) {
        int i = 0;
        for (; i < m_order.size() && i < m_rangeStart.size() && i < m_rangeEnd.size(); ++i) {
            const TField* f = Fields(m_order[i].field);
            const QVariant s = f->Convert(m_rangeStart[i]);
            const QVariant e = f->Convert(m_rangeEnd[i]);
            if (s.isNull() || e.isNull() || s != e)
                break;
        }
        fixed = std::max(fixed, i);
    }
    return fixed;
}

// Fields the filter declares fixed count only when they come straight after the fields already
// fixed.
int TEnhTable::SeekFixedFields() const
{
    int fixed = FixedFields();
    while (fixed < m_order.size() &&
           m_filterFixed.contains(Fields(m_order[fixed].field)->FieldName(), Qt::CaseInsensitive))
        ++fixed;
    return fixed;
}

// The seek mode tells which range bound to leave out on the first field not held to one value.
QString TEnhTable::WhereClause(QVariantList& params, TSeek seek) const
{
    QStringList conds;
    TEnhDatabase* db = Database();
    const int fixed = FixedFields();
    if (m_master) {
        for (int i = 0; i < m_masterValues.size() && i < m_order.size(); ++i) {
            const QString col = db->Ident(Fields(m_order[i].field)->FieldName());
            const QVariant v = m_masterValues[i];
            if (v.isNull()) {
                conds << QStringLiteral("%1 IS NULL").arg(col);
            } else {
                conds << QStringLiteral("%1 = ?").arg(col);
                params << Fields(m_order[i].field)->Convert(v);
            }
        }
    }
    if (m_rangeOn) {
        for (int i = 0; i < m_order.size(); ++i) {
            const OrderField& o = m_order[i];
            const QString col = db->Ident(Fields(o.field)->FieldName());
            const QVariant s = i < m_rangeStart.size() ? Fields(o.field)->Convert(m_rangeStart[i]) : QVariant();
            const QVariant e = i < m_rangeEnd.size() ? Fields(o.field)->Convert(m_rangeEnd[i]) : QVariant();
            if (i < fixed) {
                // A field held to one value: an equality, so that the engine
                // seeks the index on it and on the fields after it.
                if (!(m_master && i < m_masterValues.size()) && !s.isNull()) {
                    conds << QStringLiteral("%1 = ?").arg(col);
                    params << s;
                }
                continue;
            }
            // The first free field's bound that the seek implies is left out:
            // with it the engine would scan from the range's start instead of
            // seeking the row.
            const bool seekField = i == fixed;
            // The start is the first row in the order, descending or not.
            if (!s.isNull() && !(seekField && seek == TSeek::After)) {
                conds << QStringLiteral("%1 %2 ?").arg(col, o.descending ? QStringLiteral("<=") : QStringLiteral(">="));
                params << s;
            }
            // Example: range on A from 10 to 20, nothing fixed, seek After: only "A <= ?" is added
            // here, and the caller's own "A > ?" condition replaces the start bound.
            if (!e.isNull() && !(seekField && seek == TSeek::Before)) {
                conds << QStringLiteral("%1 %2 ?").arg(col, o.descending ? QStringLiteral(">=") : QStringLiteral("<="));
                params << e;
            }
        }
    }
    if (!m_filter.isEmpty()) {
        // The filter comes last, in parentheses, so that its values follow every other parameter
        // in the order of the "?" marks.
        conds << QLatin1Char('(') + m_filter + QLatin1Char(')');
        params << m_filterParams;
    }
    return conds.join(QStringLiteral(" AND "));
}

// reverse flips every field's direction; it serves reading from the end, and Select turns the rows
// back into forward order.
QString TEnhTable::OrderBy(bool reverse) const
{
    QStringList parts;
    for (const OrderField& o : m_order) {
        const bool desc = o.descending != reverse;
        QString p = Database()->Ident(Fields(o.field)->FieldName()) + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        // Empty values first in ascending order, on both engines alike
        // (SQLite's own default; PostgreSQL needs telling).
        if (o.nullable && Database()->Engine() == TEngine::PostgreSQL)
            p += desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        parts << p;
    }
    return parts.join(QStringLiteral(", "));
}

// Builds the condition for rows strictly after (after true) or strictly before the given row in
// the current order, or also the row itself when orEqual is set, appending its values to params.
QString TEnhTable::Beyond(const QVariantList& row, bool after, bool orEqual, QVariantList& params) const
{
    TEnhDatabase* db = Database();
    // Fields the range or the master link hold to one value are equal in
    // every row shown: only the fields after them order the rows.
    const QList<OrderField> order = m_order.mid(SeekFixedFields());
    // Every order field is held to one value, so all rows shown are equal to this row in the
    // order.
    if (order.isEmpty())
        return orEqual ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
    // Usual case (primary key order, or an index on required fields): one
    // row-value comparison, which both engines answer by seeking the index.
    const bool uniform = std::all_of(order.begin(), order.end(), [&](const OrderField& o) {
        return !o.nullable && o.descending == order.first().descending && !row.value(o.field).isNull();
    });
    // Example: ascending (A, B), row (5, 7), after: "(A, B) > (?, ?)" with 5 and 7.
    if (uniform) {
        QStringList cols, marks;
        for (const OrderField& o : order) {
            cols << db->Ident(Fields(o.field)->FieldName());
            marks << QStringLiteral("?");
            params << row.value(o.field);
        }
        // In a descending order, "after" means smaller values.
        const bool greater = after != order.first().descending;
        const QString op = greater ? (orEqual ? QStringLiteral(">=") : QStringLiteral(">"))
                                   : (orEqual ? QStringLiteral("<=") : QStringLiteral("<"));
        if (cols.size() == 1)
            return QStringLiteral("%1 %2 ?").arg(cols.first(), op);
        return QStringLiteral("(%1) %2 (%3)").arg(cols.join(QStringLiteral(", ")), op, marks.join(QStringLiteral(", ")));
    }
    // General case: an OR of terms, each made of equalities on the earlier fields and one step on
    // this field, so that empty values and mixed directions are ordered correctly.
    QStringList terms;
    QStringList eqSoFar;
    QVariantList eqParams;
    for (int i = 0; i < order.size(); ++i) {
        const OrderField& o = order[i];
        const QString col = db->Ident(Fields(o.field)->FieldName());
        const QVariant v = row.value(o.field);
        // "Later" in the order of this field: ascending with empty values
        // first, or descending with empty values last.
        const bool greater = after != o.descending;
        QString step;
        QVariantList stepParams;
        // After an empty value, only non-empty values come later, and only if the field can be
        // empty at all.
        if (greater) {
            if (v.isNull())
                step = o.nullable ? QStringLiteral("%1 IS NOT NULL").arg(col) : QString();
            else {
                step = QStringLiteral("%1 > ?").arg(col);
                stepParams << v;
            }
            if (v.isNull() && !o.nullable)
                step.clear();
        } else {
            if (v.isNull())
                step.clear(); // nothing sorts below an empty value
            else {
                step = o.nullable ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(col) : QStringLiteral("%1 < ?").arg(col);
                stepParams << v;
            }
        }
        if (!step.isEmpty()) {
            QStringList t = eqSoFar;
            t << step;
            terms << QLatin1Char('(') + t.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            params << eqParams << stepParams;
        }
        // Later terms need this field equal to the row's value; an empty value needs IS NULL,
        // since "= ?" never matches it.
        if (v.isNull()) {
            eqSoFar << QStringLiteral("%1 IS NULL").arg(col);
        } else {
            eqSoFar << QStringLiteral("%1 = ?").arg(col);
            eqParams << v;
        }
    }
    // The row itself, equal on every field.
    if (orEqual) {
        terms << QLatin1Char('(') + eqSoFar.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        params << eqParams;
    }
    // No row can come before or after, for example before a row that is empty on every field, all
    // of them ascending.
    if (terms.isEmpty())
        return QStringLiteral("1 = 0");
    QString cond = QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // A plain bound on the first field lets the engine start from the index.
    const OrderField& first = order.first();
    const QVariant v = row.value(first.field);
    if (!v.isNull()) {
        const bool greater = after != first.descending;
        const QString col = db->Ident(Fields(first.field)->FieldName());
        if (greater) {
            // Every term already implies this bound; it only gives the engine a starting point in
            // the index.
            cond = QStringLiteral("%1 >= ? AND ").arg(col) + cond;
            params.prepend(v);
        } else if (!first.nullable) {
            cond = QStringLiteral("%1 <= ? AND ").arg(col) + cond;
            params.prepend(v);
        }
    }
    return cond;
}

// Rows shown by WhereClause that also meet the extra condition, in the order, at most limit of
// them, skipping offset. With reverse set, they are read from the end but returned in forward
// order.
QList<QVariantList> TEnhTable::Select(const QString& extraCondition, const QVariantList& extraParams, bool reverse,
                                      int limit, int offset, TSeek seek)
{
    QVariantList params;
    QString where = WhereClause(params, seek);
    if (!extraCondition.isEmpty()) {
        where = where.isEmpty() ? extraCondition : where + QStringLiteral(" AND (") + extraCondition + QLatin1Char(')');
        params << extraParams;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(SelectList(), Database()->Ident(m_tableName));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + OrderBy(reverse);
    // Every select here has a LIMIT.
    sql += QStringLiteral(" LIMIT %1").arg(limit);
    if (offset > 0)
        sql += QStringLiteral(" OFFSET %1").arg(offset);
    QSqlQuery q = Database()->Exec(sql, params);
    QList<QVariantList> rows;
    rows.reserve(limit);
    const int n = DataFieldCount();
    // The type each field's values come in when the engine already gives it.
    QList<int> ready(n);
    for (int i = 0; i < n; ++i) {
        switch (Fields(i)->DataType()) {
        case TFieldType::String:
        case TFieldType::Memo: ready[i] = QMetaType::QString; break;
        case TFieldType::Float: ready[i] = QMetaType::Double; break;
        case TFieldType::Integer:
        case TFieldType::SmallInt:
        case TFieldType::AutoInc: ready[i] = QMetaType::Int; break;
        case TFieldType::Date: ready[i] = QMetaType::QDate; break;
        default: ready[i] = QMetaType::UnknownType;
        }
    }
    while (q.next()) {
        QVariantList row(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                continue;
            // A column whose type already matches its field is taken as it is; any other is passed
            // through the field's Convert. Empty columns stay empty.
            row[i] = v.typeId() == ready[i] ? v : Fields(i)->Convert(v);
        }
        rows.append(std::move(row));
    }
    // Counts every row read, across all selects.
    m_rowsRead += rows.size();
    if (reverse)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// Counts with the same narrowing as Select, so counts and positions agree.
int TEnhTable::CountWhere(const QString& extraCondition, const QVariantList& extraParams, TSeek seek)
{
    QVariantList params;
    QString where = WhereClause(params, seek);
    if (!extraCondition.isEmpty()) {
        where = where.isEmpty() ? extraCondition : where + QStringLiteral(" AND (") + extraCondition + QLatin1Char(')');
        params << extraParams;
    }
    QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(Database()->Ident(m_tableName));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return Database()->Scalar(sql, params).toInt();
}

// Primary-key values in key order; a short row yields empty values for the missing fields.
QVariantList TEnhTable::KeyOf(const QVariantList& row) const
{
    QVariantList key;
    key.reserve(m_keyFields.size());
    for (int k : m_keyFields)
        key << row.value(k);
    return key;
}

// ---------------------------------------------------------------- provider

void TEnhTable::DoOpen()
{
    // A count kept from before the open must not be reused.
    m_keptCount = -1;
    const TTableDef& def = Definition();
    if (!Database() || !Database()->Connected())
        throw VareloError(QStringLiteral("Η βάση δεδομένων δεν είναι ανοιχτή"));
    if (!Database()->TableExists(def.name))
        throw VareloError(QStringLiteral("Ο πίνακας %1 δεν υπάρχει στα δεδομένα").arg(def.name));
    // Fields are defined in catalogue order, and the key indexes, order and master values depend
    // on them, so they come first.
    for (const TFieldDef& f : def.fields)
        DefineField(f);
    m_keyFields.clear();
    for (const QString& k : def.primaryKey)
        m_keyFields << FieldByName(k)->Index();
    BuildOrder();
    ApplyMasterValues();
    DoInvalidate();
    m_rowsRead = 0;
}

void TEnhTable::DoClose()
{
    m_lock.reset();
    DoInvalidate();
}

// Empties the page cache and drops the anchor, so positions are true positions again (shift 0,
// known). m_readPage -2 means no page counts as following the last one read. m_keptCount survives,
// so DoCount can reuse it when the narrowing is unchanged.
void TEnhTable::DoInvalidate()
{
    m_lastPage = -1;
    m_readPage = -2;
    m_readAhead = 1;
    m_pages.clear();
    m_pageUse.clear();
    m_count = -1;
    m_anchorRow.clear();
    m_shift = 0;
    m_shiftKnown = true;
    m_anchorRowsToEnd = -1;
}

// The WHERE text plus each parameter's text and type id, joined by control characters, so the same
// narrowing gives the same key.
QString TEnhTable::CountKey() const
{
    QVariantList params;
    QString key = WhereClause(params, TSeek::None);
    for (const QVariant& p : params)
        key += QChar(0x1f) + p.toString() + QChar(0x1e) + QString::number(p.typeId());
    return key;
}

// Example: changing the index keeps the WHERE clause, so the count from before is reused and no
// statement runs.
int TEnhTable::DoCount()
{
    if (m_count < 0) {
        const QString key = CountKey();
        if (m_keptCount >= 0 && key == m_countKey) {
            m_count = m_keptCount;
        } else {
            m_count = CountWhere({}, {});
            m_countKey = key;
        }
        m_keptCount = m_count;
    }
    return m_count;
}

// The shift is the anchor's position minus its true position. When the rows from the anchor to the
// end are known, the true position is count minus that number; otherwise the rows before the
// anchor are counted. Example: anchor at 1000, 40 rows to the end, count 540: true position 500,
// shift 500.
int TEnhTable::DoPositionShift()
{
    if (!m_shiftKnown) {
        if (m_anchorRowsToEnd >= 0) {
            m_shift = m_anchorPosition - (DoCount() - m_anchorRowsToEnd);
        } else {
            QVariantList params;
            const QString before = Beyond(m_anchorRow, false, false, params);
            m_shift = m_anchorPosition - CountWhere(before, params, TSeek::Before);
        }
        m_shiftKnown = true;
    }
    return m_shift;
}

// Gives the row the chosen position and caches the page read from it. Every other cached page is
// dropped, since its positions no longer agree; the shift is worked out only when needed.
void TEnhTable::Anchor(const QVariantList& row, const QList<QVariantList>& page, int position)
{
    m_lastPage = -1;
    m_pages.clear();
    m_pageUse.clear();
    m_anchorRow = row;
    m_anchorPosition = position;
    m_shiftKnown = false;
    m_anchorRowsToEnd = -1;
    m_readPage = position / PageSize;
    m_readStep = 1;
    m_readAhead = 1;
    CachePage(position / PageSize, page);
}

// m_pageUse lists pages from least to most recently used; a page cached again moves to its end.
// m_lastPage is cleared so the next look-up marks its page as used again.
void TEnhTable::CachePage(int page, const QList<QVariantList>& rows)
{
    m_lastPage = -1;
    // Make room first: removing from the hash may move the entries.
    m_pageUse.removeOne(page);
    while (m_pageUse.size() >= MaxCachedPages)
        m_pages.remove(m_pageUse.takeFirst());
    m_pages.insert(page, rows);
    m_pageUse.append(page);
}

bool TEnhTable::DoRowExists(int position) { return RowPtr(position) != nullptr; }

bool TEnhTable::DoFetch(int position, QVariantList& row)
{
    const QVariantList* r = RowPtr(position);
    if (!r)
        return false;
    row = *r;
    return true;
}

// Returns a pointer into the cache, which holds only until the cache next changes. Empty row lists
// stand for positions before the first row.
const QVariantList* TEnhTable::RowPtr(int position)
{
    if (position < 0)
        return nullptr;
    const int page = position / PageSize;
    if (page == m_lastPage) {
        // Scrolling within one page: no look-up, no reordering of the pages.
        const QList<QVariantList>& rows = *m_pages.constFind(page);
        const int i = position % PageSize;
        return i < rows.size() && !rows.at(i).isEmpty() ? &rows.at(i) : nullptr;
    }
    // A missing page is read after the full page before it, or before the page after it, both by
    // key; failing both, by true position.
    if (!m_pages.contains(page)) {
        QList<QVariantList> rows;
        auto prev = m_pages.constFind(page - 1);
        auto next = m_pages.constFind(page + 1);
        // Reading on in one direction reads ahead more pages at a time (up
        // to 16), so that scrolling through many rows takes few statements.
        const int step = page > m_readPage ? 1 : -1;
        // Example: pages read one after another forwards ask for 1, 2, 4, 8, then 16 pages at a
        // time; a change of direction or a gap goes back to 1.
        m_readAhead = page == m_readPage + step && step == m_readStep ? std::min(m_readAhead * 2, 16) : 1;
        m_readStep = step;
        if (prev != m_pages.cend() && prev->size() == PageSize) {
            // Continue after the page before, by key.
            QVariantList params;
            const QString cond = Beyond(prev->last(), true, false, params);
            const int wanted = PageSize * m_readAhead;
            rows = Select(cond, params, false, wanted, 0, TSeek::After);
            // Fewer rows than asked for means the end was reached, so the count follows: the true
            // position of the last row plus one, for example 2 * PageSize + 30 - shift when page 2
            // gets 30 rows.
            if (rows.size() < wanted && m_shiftKnown) {
                m_count = page * PageSize + int(rows.size()) - m_shift;
                m_keptCount = m_count;
                m_countKey = CountKey();
            }
            int p = page;
            for (qsizetype at = PageSize; at < rows.size(); at += PageSize)
                if (!m_pages.contains(++p))
                    CachePage(p, rows.mid(at, PageSize));
            rows = rows.mid(0, PageSize);
            m_readPage = p;
        } else if (next != m_pages.cend() && !next->isEmpty() && !next->first().isEmpty()) {
            // Continue before the page after, by key. Fewer rows than asked
            // for: the first row of all, whose true position is then known.
            QVariantList params;
            const QString cond = Beyond(next->first(), false, false, params);
            const int wanted = PageSize * m_readAhead;
            rows = Select(cond, params, true, wanted, 0, TSeek::Before);
            // Rows are grouped into whole pages ending with this one; missing is the number of
            // placeholders needed in front. Example: PageSize + 10 rows give 2 pages and PageSize
            // - 10 placeholders.
            const int pages = (int(rows.size()) + PageSize - 1) / PageSize;
            const int missing = pages * PageSize - int(rows.size());
            if (rows.size() < wanted) {
                // The first row of all now stands at (page - pages + 1) * PageSize + missing,
                // while its true position is 0, which gives the shift.
                m_shift = (page - pages + 1) * PageSize + missing;
                m_shiftKnown = true;
            }
            for (int i = 0; i < missing; ++i)
                rows.prepend(QVariantList());
            // Pages below this one, lowest first; this one is cached last.
            for (int k = 0; k + 1 < pages; ++k)
                if (!m_pages.contains(page - pages + 1 + k))
                    CachePage(page - pages + 1 + k, rows.mid(qsizetype(k) * PageSize, PageSize));
            m_readPage = page - pages + 1;
            rows = pages > 0 ? rows.mid(qsizetype(pages - 1) * PageSize) : QList<QVariantList>();
        } else {
            // A jump: by the true position, from whichever end is nearer
            // (counting only when the distance from the start is large).
            const int shift = DoPositionShift();
            // The true position of the page's first slot; slots before row 0 become placeholders,
            // and a page wholly before row 0 has no rows.
            const int first = page * PageSize - shift;
            if (first + PageSize <= 0)
                return nullptr;
            const int start = std::max(first, 0);
            constexpr int CheapOffset = 50'000;
            // A small offset is read directly. Otherwise the rows are counted and read from the
            // nearer end; example: count 100000 and start 90000 read backwards with OFFSET 100000
            // - end.
            if (start <= CheapOffset) {
                rows = Select({}, {}, false, PageSize - (start - first), start);
            } else {
                const int count = DoCount();
                if (start >= count)
                    return nullptr;
                const int end = std::min(first + PageSize, count);
                if (start > count / 2)
                    rows = Select({}, {}, true, end - start, count - end);
                else
                    rows = Select({}, {}, false, end - start, start);
            }
            for (int i = first; i < start; ++i)
                rows.prepend(QVariantList());
            m_readPage = page;
        }
        CachePage(page, rows);
    } else {
        m_pageUse.removeOne(page);
        m_pageUse.append(page);
    }
    m_lastPage = page;
    const QList<QVariantList>& rows = *m_pages.constFind(page);
    const int i = position % PageSize;
    return i < rows.size() && !rows.at(i).isEmpty() ? &rows.at(i) : nullptr;
}

// -1 when there is no order, when the row lacks a key value, or when the row is not among the rows
// shown. A row already cached gives its cached position without any statement.
int TEnhTable::DoPositionOf(const QVariantList& row)
{
    if (m_order.isEmpty())
        return -1;
    const QVariantList key = KeyOf(row);
    if (std::any_of(key.begin(), key.end(), [](const QVariant& v) { return v.isNull(); }))
        return -1;
    // A row already read: its position is known.
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it)
        for (int i = 0; i < it->size(); ++i)
            if (!it->at(i).isEmpty() && KeyOf(it->at(i)) == key)
                return it.key() * PageSize + i;
    // The row must still be among the rows shown.
    QVariantList params;
    QStringList eq;
    const QStringList& pk = Definition().primaryKey;
    for (int k = 0; k < pk.size(); ++k) {
        eq << QStringLiteral("%1 = ?").arg(Database()->Ident(pk[k]));
        params << key[k];
    }
    const QList<QVariantList> found = Select(eq.join(QStringLiteral(" AND ")), params, false, 1, 0);
    if (found.isEmpty())
        return -1;
    // Read its page onwards by key, and leave the rows before it uncounted.
    const QVariantList& stored = found.first();
    QVariantList p;
    const QList<QVariantList> page = Select(Beyond(stored, true, true, p), p, false, PageSize, 0, TSeek::After);
    // Never where the current record stands: that would pass for "already there".
    const int at = CurrentPosition() / PageSize == AnchorPosition / PageSize ? AnchorPosition + 10 * PageSize
                                                                             : AnchorPosition;
    Anchor(stored, page, at);
    // A short page means the row is in the last page, so the rows from it to the end are known and
    // the shift can come from the count alone.
    if (page.size() < PageSize)
        m_anchorRowsToEnd = int(page.size());
    return at;
}

// When positions are shifted the cache is dropped, so that position 0 is the true first row.
int TEnhTable::DoFirstPosition()
{
    if (!m_shiftKnown || m_shift != 0)
        DoInvalidate();
    return 0;
}

// With fewer than PageSize rows in all, the count is known and the rows are page 0. Otherwise the
// last page's first row is anchored, so the last row stands PageSize - 1 after it.
bool TEnhTable::DoLastPosition(int& position)
{
    // The last page read backwards; its rows before the end stay uncounted.
    QList<QVariantList> rows = Select({}, {}, true, PageSize, 0);
    DoInvalidate();
    if (rows.size() < PageSize) {
        m_count = int(rows.size());
        m_keptCount = m_count;
        m_countKey = CountKey();
        CachePage(0, rows);
        position = std::max(0, int(rows.size()) - 1);
        return true;
    }
    const int at = CurrentPosition() / PageSize == AnchorPosition / PageSize ? AnchorPosition + 10 * PageSize
                                                                             : AnchorPosition;
    Anchor(rows.first(), rows, at);
    m_anchorRowsToEnd = PageSize;
    position = at + PageSize - 1;
    return true;
}

// Values line up with fields. An empty value matches IS NULL, and with partialKey the last field,
// if it is a String, matches as a prefix. Only rows shown can be found, since Select applies the
// narrowing.
QList<QVariantList> TEnhTable::FindRows(const QList<int>& fields, const QVariantList& values, TLocateOptions options,
                                        int limit)
{
    QStringList conds;
    QVariantList params;
    for (int i = 0; i < fields.size(); ++i) {
        const TField* f = Fields(fields[i]);
        const QString col = Database()->Ident(f->FieldName());
        const QVariant& v = values[i];
        if (v.isNull()) {
            conds << QStringLiteral("%1 IS NULL").arg(col);
        } else if (options.partialKey && i == fields.size() - 1 && f->DataType() == TFieldType::String) {
            // Prefix match by range, so that the folding rule and the index apply.
            conds << QStringLiteral("%1 >= ? AND %1 < ?").arg(col);
            params << v << v.toString() + HighestChar;
        } else {
            conds << QStringLiteral("%1 = ?").arg(col);
            params << v;
        }
    }
    return Select(conds.join(QStringLiteral(" AND ")), params, false, limit, 0);
}

// The position comes from DoPositionOf, which may anchor positions to the row found.
int TEnhTable::DoFind(const QList<int>& fields, const QVariantList& values, TLocateOptions options)
{
    const QList<QVariantList> found = FindRows(fields, values, options, 1);
    if (found.isEmpty())
        return -1;
    return DoPositionOf(found.first());
}

// Gives the row without looking up its position, so nothing is anchored.
bool TEnhTable::DoFindRow(const QList<int>& fields, const QVariantList& values, TLocateOptions options,
                          QVariantList& row)
{
    const QList<QVariantList> found = FindRows(fields, values, options, 1);
    if (found.isEmpty())
        return false;
    row = found.first();
    return true;
}

// Adjusts the kept count instead of counting again. An empty oldRow marks an insert and an empty
// row a delete. Example: an update that moves the row out of the range gives -1 + 0.
void TEnhTable::DoRowWritten(const QVariantList& oldRow, const QVariantList& row)
{
    if (m_keptCount < 0)
        return;
    // The row before the write was one of the rows shown (it was the
    // current one); the row written may or may not be.
    int delta = oldRow.isEmpty() ? 0 : -1;
    if (!row.isEmpty() && Shows(row))
        ++delta;
    m_keptCount += delta;
    if (m_count >= 0)
        m_count = m_keptCount;
}

// Asks the database whether a row with this key meets the current narrowing.
bool TEnhTable::Shows(const QVariantList& row)
{
    QVariantList params;
    const QString where = WhereClause(params, TSeek::None);
    QStringList conds;
    if (!where.isEmpty())
        conds << QLatin1Char('(') + where + QLatin1Char(')');
    const QVariantList key = KeyOf(row);
    const QStringList& pk = Definition().primaryKey;
    for (int k = 0; k < pk.size(); ++k) {
        conds << QStringLiteral("%1 = ?").arg(Database()->Ident(pk[k]));
        params << key.value(k);
    }
    return Database()->Exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                  .arg(Database()->Ident(m_tableName), conds.join(QStringLiteral(" AND "))),
                              params);
}

void TEnhTable::DoInsertRow(QVariantList& row)
{
    // A row writer is built for each write, over the catalogue definition and the data field
    // names.
    TRowWriter(Database(), Definition(), DataFieldNames()).Insert(row);
}

void TEnhTable::DoUpdateRow(const QVariantList& oldRow, QVariantList& row)
{
    TRowWriter(Database(), Definition(), DataFieldNames()).Update(oldRow, row);
}

void TEnhTable::DoDeleteRow(const QVariantList& row)
{
    TRowWriter(Database(), Definition(), DataFieldNames()).Delete(row);
}

void TEnhTable::DoLockRecord(const QVariantList& row)
{
    // The lock is held until the record is unlocked or the table closes.
    m_lock = Database()->LockRecord(m_tableName, KeyOf(row), 0);
}

void TEnhTable::DoUnlockRecord() { m_lock.reset(); }

} // namespace varelo
