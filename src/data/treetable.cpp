/*
 * Keeps a tree in a flat table: each row names its parent and its place among its siblings
 * (index), and may hold a path built from the indexes of every level in hexadecimal. Every change
 * goes through Run, which wraps it in a transaction and refreshes the open rows once the outermost
 * call ends. Tree operations such as MoveBefore or DeleteSubtree compose single steps (shift
 * siblings, insert, move, copy, recompute paths) so that the whole operation commits or fails
 * together. Children are read through a separate read-only cursor, and the OnSelectChildren hook
 * narrows every query over one parent's children.
 */
#include "treetable.h"

#include "autoincrement.h"
#include "enhdatabase.h"
#include "enhmemdataset.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QSet>
#include <QSqlQuery>

namespace varelo {

namespace {

const QString NodeNotFound = QStringLiteral("Αποτυχία ανεύρεσης του κόμβου στο αρχείο");

// Deepest level that path computations follow; a path of 255 characters holds 51.
constexpr int MaxDepth = 64;

} // namespace

// The rows of one statement over the tree table, with every field of the table
// under its catalogue name and type; read-only.
class TTreeCursor : public TEnhMemDataSet {
public:
    // Holds a reference to the definition, so the definition must outlive the cursor.
    TTreeCursor(TEnhDatabase* db, const TTableDef& def, QString sql, QVariantList params)
        : TEnhMemDataSet(db), m_def(def), m_sql(std::move(sql)), m_params(std::move(params))
    {
    }

protected:
    // Fields are defined from the catalogue before the rows are loaded, so FieldByName finds them
    // by catalogue name and type.
    void DoOpen() override
    {
        for (const TFieldDef& f : m_def.fields)
            DefineField(f);
        QSqlQuery q = Database()->Exec(m_sql, m_params);
        LoadRows(q);
    }
    void DoClose() override
    {
        m_rows.clear();
        DoInvalidate();
    }

private:
    const TTableDef& m_def;
    QString m_sql;
    QVariantList m_params;
};

// The standard field names can be replaced afterwards; SetFieldID also changes the auto-increment
// field.
TTreeTable::TTreeTable(TEnhDatabase* db, QObject* parent) : TEnhTable(db, parent)
{
    SetStandardTreeFields();
}

TTreeTable::~TTreeTable() = default;

// The id field is also the one the table numbers automatically.
void TTreeTable::SetFieldID(const QString& name)
{
    m_fieldId = name;
    SetAutoIncrement(name);
}

void TTreeTable::SetStandardTreeFields()
{
    SetFieldID(QStringLiteral("ID"));
    m_fieldParent = QStringLiteral("HeadProyp");
    m_fieldIndex = QStringLiteral("NodeIndex");
    m_fieldText = QStringLiteral("DESCR");
    m_fieldPath = QStringLiteral("Path");
}

// 0 when there is no text field or the definition does not list it.
int TTreeTable::TextSize() const
{
    if (m_fieldText.isEmpty())
        return 0;
    const TFieldDef* f = Definition().Field(m_fieldText);
    return f ? f->size : 0;
}

// Quotes a name as the engine requires, so every SQL piece below goes through it.
QString TTreeTable::Id(const QString& name) const { return Database()->Ident(name); }

// Returns the hook's condition as "(cond) AND ", ready to stand in front of the parent comparison,
// or an empty string. The hook may append its own parameters, so callers call this before
// appending the parent id: the parameters then follow the order of the placeholders.
QString TTreeTable::Cond(int parentId, QVariantList& params)
{
    if (!OnSelectChildren)
        return {};
    const QString cond = OnSelectChildren(this, parentId, params).trimmed();
    return cond.isEmpty() ? QString() : QLatin1Char('(') + Database()->Expand(cond) + QStringLiteral(") AND ");
}

void TTreeTable::Run(const std::function<void()>& work)
{
    // m_workDepth counts nested Run calls; only the outermost one refreshes the rows, once, after
    // everything is done.
    const bool outermost = m_workDepth == 0;
    ++m_workDepth;
    try {
        {
            TTransaction tx(Database());
            work();
            tx.Commit();
        }
        // Decremented after the transaction's scope, so a failing commit lands in the catch and
        // the depth is decremented there only once.
        --m_workDepth;
    } catch (...) {
        --m_workDepth;
        if (outermost)
            Finish();
        throw;
    }
    if (outermost)
        Finish();
}

// Skipped while the table is inactive, while a record is being edited (a refresh would lose it) or
// while a caller's transaction is still open.
void TTreeTable::Finish()
{
    if (!Active() || IsEditing() || Database()->InTransaction())
        return;
    try {
        Refresh();
    } catch (const VareloError&) {
        // The change itself stands; the rows are read again on the next move.
    }
}

// ---------------------------------------------------------------- cursor

QString TTreeTable::OrderSql(const QString& alias) const
{
    // Nodes with an index sort after those without a NULL index, then by index, then by id for
    // ties; e.g. indexes 2, NULL, 0 on ids 5, 6, 7 give 7, 5, 6. The CASE makes this the same on
    // both engines, which place NULLs differently by default.
    const QString idx = alias + Id(m_fieldIndex);
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1, %2").arg(idx, alias + Id(m_fieldId));
}

QString TTreeTable::SelectAllSql() const
{
    // Every catalogue field is named explicitly, in catalogue order.
    QStringList cols;
    for (const TFieldDef& f : Definition().fields)
        cols << Id(f.name);
    return QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), Id(TableName()));
}

// Replaces any previous children cursor; returns whether the parent has at least one child that
// passes the hook's condition.
bool TTreeTable::OpenChildren(int parentId)
{
    CloseChildren();
    QVariantList params;
    const QString cond = Cond(parentId, params);
    params << parentId;
    const QString sql = SelectAllSql() +
                        QStringLiteral(" WHERE %1%2 = ? ORDER BY %3").arg(cond, Id(m_fieldParent), OrderSql({}));
    m_children = std::make_unique<TTreeCursor>(Database(), Definition(), sql, params);
    m_children->Open();
    return !m_children->IsEmpty();
}

// Returns true only when the cursor moved onto another row.
bool TTreeTable::NextChild()
{
    if (ChildrenEof())
        return false;
    m_children->Next();
    return !m_children->Eof();
}

void TTreeTable::CloseChildren() { m_children.reset(); }

// True when there is no cursor, it is closed, it has no rows or it is past its last row.
bool TTreeTable::ChildrenEof() const
{
    return !m_children || !m_children->Active() || m_children->RecordCount() == 0 || m_children->Eof();
}

TEnhDataSet* TTreeTable::Children() const { return m_children.get(); }

// 0 when there is no current child.
int TTreeTable::ChildId() const { return ChildrenEof() ? 0 : m_children->FieldByName(m_fieldId)->AsInteger(); }

int TTreeTable::ChildIndex() const
{
    return ChildrenEof() ? 0 : m_children->FieldByName(m_fieldIndex)->AsInteger();
}

// Starts from the text field of the record's current row (empty for a null, closed or empty
// record); OnGetNodeText may then change it, and it is called even when the text is empty.
QString TTreeTable::TextFrom(TEnhDataSet* record, bool display)
{
    QString text;
    if (!m_fieldText.isEmpty() && record && record->Active() && !record->IsEmpty())
        text = record->FieldByName(m_fieldText)->AsString();
    if (OnGetNodeText)
        OnGetNodeText(this, record, display, text);
    return text;
}

QString TTreeTable::NodeText(bool display) const
{
    // TextFrom is not const because it passes this to the hook, hence the cast.
    return const_cast<TTreeTable*>(this)->TextFrom(m_children.get(), display);
}

QString TTreeTable::RecordText(bool display) { return TextFrom(this, display); }

// Reads the one row through a temporary cursor; an id with no row gives an empty string without
// calling the hook.
QString TTreeTable::TextOf(int id, bool display)
{
    TTreeCursor one(Database(), Definition(), SelectAllSql() + QStringLiteral(" WHERE %1 = ?").arg(Id(m_fieldId)),
                    {id});
    one.Open();
    if (one.IsEmpty())
        return {};
    return TextFrom(&one, display);
}

// ---------------------------------------------------------------- reading

bool TTreeTable::LocateNode(int id) { return Active() && Locate(m_fieldId, {id}); }

// Throws when the table is closed as well, since LocateNode is then false.
void TTreeTable::RequireNode(int id)
{
    if (!LocateNode(id))
        throw VareloError(NodeNotFound);
}

// Reads from the database rather than the open rows, so it sees changes made earlier in the same
// transaction.
std::optional<TTreeNodeRow> TTreeTable::ReadNode(int id)
{
    // Without a path field the literal NULL keeps the column count, and toString then gives an
    // empty path.
    const QString path = m_fieldPath.isEmpty() ? QStringLiteral("NULL") : Id(m_fieldPath);
    QSqlQuery q = Database()->Exec(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 = ?")
                                       .arg(Id(m_fieldId), Id(m_fieldParent), Id(m_fieldIndex), path,
                                            Id(TableName())),
                                   {id});
    if (!q.next())
        return std::nullopt;
    TTreeNodeRow row;
    row.id = q.value(0).toInt();
    // A NULL parent reads as 0.
    row.parentId = q.value(1).toInt();
    row.index = q.value(2).toInt();
    row.path = q.value(3).toString();
    return row;
}

// Empty when the node is missing or there is no path field.
QString TTreeTable::PathOf(int id)
{
    const auto row = ReadNode(id);
    return row ? row->path : QString();
}

int TTreeTable::ChildCount(int parentId)
{
    QVariantList params;
    const QString cond = Cond(parentId, params);
    params << parentId;
    return Database()
        ->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2%3 = ?").arg(Id(TableName()), cond, Id(m_fieldParent)),
                 params)
        .toInt();
}

QList<int> TTreeTable::ChildIds(int parentId)
{
    QVariantList params;
    const QString cond = Cond(parentId, params);
    params << parentId;
    QSqlQuery q = Database()->Exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 = ? ORDER BY %5")
                                       .arg(Id(m_fieldId), Id(TableName()), cond, Id(m_fieldParent), OrderSql({})),
                                   params);
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// One past the highest index, or 0 for no children; e.g. indexes 0, 1, 4 give 5, so a gap is not
// filled.
int TTreeTable::NextIndex(int parentId)
{
    QVariantList params;
    const QString cond = Cond(parentId, params);
    params << parentId;
    return Database()
        ->Scalar(QStringLiteral("SELECT COALESCE(MAX(%1) + 1, 0) FROM %2 WHERE %3%4 = ?")
                     .arg(Id(m_fieldIndex), Id(TableName()), cond, Id(m_fieldParent)),
                 params)
        .toInt();
}

// Walks up the parents from node; true when ancestor is reached, including node == ancestor. A
// missing row (such as the parent of a top node) ends the walk with false.
bool TTreeTable::IsInSubtree(int node, int ancestor)
{
    QSet<int> seen;
    int current = node;
    // The set of visited ids stops a walk that would otherwise circle forever.
    while (!seen.contains(current)) {
        if (current == ancestor)
            return true;
        seen.insert(current);
        const auto row = ReadNode(current);
        if (!row)
            return false;
        current = row->parentId;
    }
    return false; // a loop in damaged data
}

// Four upper-case hexadecimal digits and a dot per level; e.g. parent path "0001." and index 26
// give "0001001A.". An index above 65535 gives more digits.
QString TTreeTable::ChildPath(const QString& parentPath, int index)
{
    return parentPath + QStringLiteral("%1").arg(index, 4, 16, QLatin1Char('0')).toUpper() + QLatin1Char('.');
}

// ---------------------------------------------------------------- SQL pieces

QString TTreeTable::HexIndexSql(const QString& column) const
{
    // SQL version of ChildPath. PostgreSQL's lpad cuts a longer string down to the given length,
    // so it is applied only up to 65535.
    if (Database()->Engine() == TEngine::SQLite)
        return QStringLiteral("printf('%04X.', ") + column + QLatin1Char(')');
    return QStringLiteral("(CASE WHEN %1 > 65535 THEN upper(to_hex(%1)) ELSE lpad(upper(to_hex(%1)), 4, '0') END || '.')")
        .arg(column);
}

// Builds the text of a recursive common table expression named tree_sub and appends its parameters
// in placeholder order. With includeRoot it starts at the root id itself; otherwise at the root's
// direct children that pass the hook's condition.
QString TTreeTable::DescendantsCte(int rootId, QVariantList& params, bool includeRoot)
{
    // tree_sub(tree_node_id): the nodes below the root (and the root itself
    // when asked). UNION stops at a loop in damaged data.
    const QString table = Id(TableName());
    const QString parent = QStringLiteral("c.") + Id(m_fieldParent);
    QString start;
    if (includeRoot) {
        start = QStringLiteral("SELECT CAST(? AS INTEGER)");
        params << rootId;
    } else {
        const QString cond = Cond(rootId, params);
        start = QStringLiteral("SELECT c.%1 FROM %2 c WHERE %3%4 = ?").arg(Id(m_fieldId), table, cond, parent);
        params << rootId;
    }
    // The recursive step's condition is built for rootId and applied at every depth. Since Cond
    // ends in " AND ", the trailing "1 = 1" completes it, or stands alone when it is empty.
    const QString cond = Cond(rootId, params);
    return QStringLiteral("tree_sub(tree_node_id) AS (%1 UNION SELECT c.%2 FROM %3 c JOIN tree_sub s ON %4 = "
                          "s.tree_node_id WHERE %5 1 = 1)")
        .arg(start, Id(m_fieldId), table, parent, cond);
}

// ---------------------------------------------------------------- single steps

int TTreeTable::InsertNode(int parentId, int siblingIndex, const QString& text)
{
    // Goes through the table's own Insert and Post, so the row is written as any edit would be. An
    // id left empty is taken from the counter table.
    int newId = 0;
    Run([&] {
        CheckBrowseMode();
        Insert();
        try {
            FieldByName(m_fieldParent)->SetValue(parentId);
        FieldByName(m_fieldIndex)->SetValue(siblingIndex);
        if (!m_fieldText.isEmpty())
            FieldByName(m_fieldText)->SetValue(text);
        if (!m_fieldPath.isEmpty())
            FieldByName(m_fieldPath)->SetValue(ChildPath(PathOf(parentId), siblingIndex));
        TField* id = FieldByName(m_fieldId);
        if (id->IsNull())
            id->SetValue(Database()->NumberingProvider()->NextValue(CounterTableName()));
        Post();
        } catch (...) {
            if (IsEditing())
                Cancel();
            throw;
        }
        // Read after Post, once the id is final.
        newId = FieldByName(m_fieldId)->AsInteger();
        // Rewrites the paths of the parent's whole subtree, since a preceding shift may have
        // changed sibling indexes.
        RecomputePaths(parentId, StoredParentPath(), true);
    });
    return newId;
}

// Deletes the node and every node below it in one statement; the siblings' indexes are left as
// they are (DeleteSubtree closes the gap).
void TTreeTable::DeleteNode(int id)
{
    Run([&] {
        QVariantList params;
        const QString cte = DescendantsCte(id, params, true);
        Database()->Exec(QStringLiteral("WITH RECURSIVE %1 DELETE FROM %2 WHERE %3 IN (SELECT tree_node_id FROM tree_sub)")
                             .arg(cte, Id(TableName()), Id(m_fieldId)),
                         params);
    });
}

// Adds delta to the index of each child of parentId whose index lies from first to last. The
// parameters go in placeholder order: delta for SET, then the hook's, then parent, first and last.
void TTreeTable::ShiftSiblings(int parentId, int first, int delta, int last)
{
    Run([&] {
        QVariantList params;
        params << delta;
        const QString cond = Cond(parentId, params);
        params << parentId << first << last;
        const QString idx = Id(m_fieldIndex);
        Database()->Exec(QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE %3%4 = ? AND %2 >= ? AND %2 <= ?")
                             .arg(Id(TableName()), idx, cond, Id(m_fieldParent)),
                         params);
    });
}

// Changes only parent and index; shifting siblings and paths is up to the caller.
void TTreeTable::MoveNode(int id, int newParentId, int newIndex)
{
    Run([&] {
        Database()->Exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                             .arg(Id(TableName()), Id(m_fieldParent), Id(m_fieldIndex), Id(m_fieldId)),
                         {newParentId, newIndex, id});
    });
}

// Copies one row with INSERT ... SELECT: new id, parent and index, every other field (path
// included) taken from the source row. Callers recompute paths afterwards. OnAfterPaste receives
// the source and the new id.
int TTreeTable::CopyOne(int sourceId, int newParentId, int index)
{
    if (!ReadNode(sourceId))
        throw VareloError(NodeNotFound);
    // Numbered only after the source row is known to exist.
    const int newId = Database()->NumberingProvider()->NextValue(CounterTableName());
    QStringList cols, values;
    QVariantList params;
    cols << Id(m_fieldId) << Id(m_fieldParent) << Id(m_fieldIndex);
    values << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    params << newId << newParentId << index;
    for (const TFieldDef& f : Definition().fields) {
        if (f.name.compare(m_fieldId, Qt::CaseInsensitive) == 0 ||
            f.name.compare(m_fieldParent, Qt::CaseInsensitive) == 0 ||
            f.name.compare(m_fieldIndex, Qt::CaseInsensitive) == 0)
            continue;
        cols << Id(f.name);
        values << Id(f.name);
    }
    params << sourceId;
    Database()->Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
                         .arg(Id(TableName()), cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                              Id(m_fieldId)),
                     params);
    if (OnAfterPaste)
        OnAfterPaste(this, sourceId, newId);
    return newId;
}

// The child list is read in full before any copy is made, so the inserts cannot show up in the
// list being walked.
void TTreeTable::CopyChildren(int sourceId, int newId, QSet<int>& created)
{
    QVariantList params;
    const QString cond = Cond(sourceId, params);
    params << sourceId;
    QSqlQuery q = Database()->Exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4%5 = ? ORDER BY %6")
                                       .arg(Id(m_fieldId), Id(m_fieldIndex), Id(TableName()), cond,
                                            Id(m_fieldParent), OrderSql({})),
                                   params);
    QList<QPair<int, int>> children;
    while (q.next())
        children.append({q.value(0).toInt(), q.value(1).toInt()});
    for (const auto& [childId, childIndex] : children) {
        // Without this check, a copy placed under its own source would be read as a child and
        // copied again without end.
        if (created.contains(childId))
            continue; // a copy made by this very operation
        const int copy = CopyOne(childId, newId, childIndex);
        created.insert(copy);
        CopyChildren(childId, copy, created);
    }
}

// The index applies to the top copy only; copied children keep the indexes of their sources.
int TTreeTable::CopyNode(int sourceId, int newParentId, bool withChildren, int index)
{
    int newId = 0;
    Run([&] {
        newId = CopyOne(sourceId, newParentId, index);
        if (withChildren) {
            QSet<int> created{newId};
            CopyChildren(sourceId, newId, created);
        }
    });
    return newId;
}

// StoredParentPath() stands for "read the parent's path from the table". Without recursion only
// the direct children are rewritten as parent path plus their hexadecimal index. With recursion
// the whole subtree is rewritten; e.g. base "0002.", a child at index 3 gets "00020003." and its
// child at index 0 gets "000200030000.".
void TTreeTable::RecomputePaths(int parentId, const QString& parentPath, bool recursive)
{
    if (m_fieldPath.isEmpty())
        return;
    Run([&] {
        const QString base = parentPath == StoredParentPath() ? PathOf(parentId) : parentPath;
        const QString table = Id(TableName());
        const QString path = Id(m_fieldPath);
        const QString parent = Id(m_fieldParent);
        const QString id = Id(m_fieldId);
        QVariantList params;
        if (!recursive) {
            params << base;
            const QString cond = Cond(parentId, params);
            params << parentId;
            // COALESCE makes a NULL parent path (a top node) count as empty.
            Database()->Exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(CAST(? AS VARCHAR(255)), '') || %3 WHERE %4%5 = ?")
                                 .arg(table, path, HexIndexSql(Id(m_fieldIndex)), cond, parent),
                             params);
            return;
        }
        params << base;
        const QString cond1 = Cond(parentId, params);
        params << parentId;
        const QString cond2 = Cond(parentId, params);
        // Parameters follow the placeholders: base, the hook's, the parent id, the hook's again,
        // then the depth limit.
        params << MaxDepth;
        const QString cte =
            QStringLiteral("WITH RECURSIVE tree_paths(tree_node_id, tree_path, tree_depth) AS ("
                           "SELECT c.%1, COALESCE(CAST(? AS VARCHAR(255)), '') || %2, 1 FROM %3 c WHERE %4c.%5 = ? "
                           "UNION ALL SELECT c.%1, p.tree_path || %2, p.tree_depth + 1 FROM %3 c "
                           "JOIN tree_paths p ON c.%5 = p.tree_node_id WHERE %6p.tree_depth < ?) ")
                .arg(id, HexIndexSql(QStringLiteral("c.") + Id(m_fieldIndex)), table, cond1, parent, cond2);
        // UNION ALL with the depth limit ends a loop in damaged data; a node reached more than
        // once takes its shallowest path.
        Database()->Exec(cte + QStringLiteral("UPDATE %1 SET %2 = (SELECT p.tree_path FROM tree_paths p WHERE "
                                              "p.tree_node_id = %1.%3 ORDER BY p.tree_depth LIMIT 1) "
                                              "WHERE %3 IN (SELECT tree_node_id FROM tree_paths)")
                                   .arg(table, path, id),
                         params);
    });
}

// Numbers children 0, 1, 2 ... in their current order, closing gaps; e.g. indexes 0, 2, 5, NULL
// become 0, 1, 2, 3. With recursion every level below parentId is numbered, each sibling group on
// its own (PARTITION BY parent).
void TTreeTable::Renumber(int parentId, bool recursive)
{
    Run([&] {
        const QString table = Id(TableName());
        const QString id = Id(m_fieldId);
        QVariantList params;
        QString sub;
        if (recursive) {
            sub = DescendantsCte(parentId, params, false);
        } else {
            const QString cond = Cond(parentId, params);
            sub = QStringLiteral("tree_sub(tree_node_id) AS (SELECT c.%1 FROM %2 c WHERE %3c.%4 = ?)")
                      .arg(id, table, cond, Id(m_fieldParent));
            // Appended after Cond, matching the order of the placeholders.
            params << parentId;
        }
        const QString numbered =
            QStringLiteral("tree_rn(rid, rn) AS (SELECT c.%1, ROW_NUMBER() OVER (PARTITION BY c.%2 ORDER BY %3) - 1 "
                           "FROM %4 c WHERE c.%1 IN (SELECT tree_node_id FROM tree_sub))")
                .arg(id, Id(m_fieldParent), OrderSql(QStringLiteral("c.")), table);
        Database()->Exec(QStringLiteral("WITH RECURSIVE %1, %2 UPDATE %3 SET %4 = (SELECT r.rn FROM tree_rn r WHERE "
                                        "r.rid = %3.%5) WHERE %5 IN (SELECT rid FROM tree_rn)")
                             .arg(sub, numbered, table, Id(m_fieldIndex), id),
                         params);
        RecomputePaths(parentId, StoredParentPath(), recursive);
    });
}

void TTreeTable::SetNodeField(int id, const QString& field, const QVariant& value)
{
    // The name is checked against the catalogue before it goes into SQL, and the catalogue's
    // spelling is used.
    const TFieldDef* f = Definition().Field(field);
    if (!f)
        throw VareloError(QStringLiteral("Ο πίνακας %1 δεν έχει πεδίο %2").arg(TableName(), field));
    Run([&] {
        Database()->Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(Id(TableName()), Id(f->name), Id(m_fieldId)),
                         {value, id});
    });
}

// ---------------------------------------------------------------- tree operations

int TTreeTable::InsertAt(int parentId, int index, const QString& text)
{
    int newId = 0;
    Run([&] {
        // Makes room first: the sibling at index and every later one move up by one.
        ShiftSiblings(parentId, index, +1);
        newId = InsertNode(parentId, index, text);
    });
    return newId;
}

int TTreeTable::AppendChild(int parentId, const QString& text)
{
    int newId = 0;
    // The new child goes after the last one.
    Run([&] { newId = InsertNode(parentId, NextIndex(parentId), text); });
    return newId;
}

// Returns false, changing nothing, when the node does not exist.
bool TTreeTable::DeleteSubtree(int id)
{
    const auto node = ReadNode(id);
    if (!node)
        return false;
    Run([&] {
        DeleteNode(id);
        // Closes the gap; e.g. deleting index 2 of 0..4 moves 3 and 4 to 2 and 3.
        ShiftSiblings(node->parentId, node->index + 1, -1);
        RecomputePaths(node->parentId, StoredParentPath(), true);
    });
    return true;
}

bool TTreeTable::MoveBefore(int sourceId, int targetId)
{
    const auto s = ReadNode(sourceId);
    const auto t = ReadNode(targetId);
    // Refused when either node is missing, they are the same, or the target lies below the source.
    if (!s || !t || sourceId == targetId || IsInSubtree(targetId, sourceId))
        return false;
    if (s->parentId == t->parentId && t->index == s->index + 1)
        return false; // already in front of it
    Run([&] {
        if (s->parentId == t->parentId) {
            const int p = s->parentId;
            // Moving up: siblings from the target to just before the source move up one and the
            // source takes the target's index. Moving down: e.g. A0 B1 C2 D3 E4, B before E: C and
            // D become 1 and 2, B takes 3, E stays 4.
            if (t->index < s->index) {
                ShiftSiblings(p, t->index, +1, s->index - 1);
                MoveNode(sourceId, p, t->index);
            } else {
                ShiftSiblings(p, s->index + 1, -1, t->index - 1);
                MoveNode(sourceId, p, t->index - 1);
            }
            RecomputePaths(p, StoredParentPath(), true);
        } else {
            // Across parents: the gap at the old parent is closed and a place opened at the
            // target's.
            ShiftSiblings(s->parentId, s->index + 1, -1);
            ShiftSiblings(t->parentId, t->index, +1);
            MoveNode(sourceId, t->parentId, t->index);
            RecomputePaths(s->parentId, StoredParentPath(), true);
            RecomputePaths(t->parentId, StoredParentPath(), true);
        }
    });
    return true;
}

bool TTreeTable::MoveInto(int sourceId, int containerId)
{
    const auto s = ReadNode(sourceId);
    const auto c = ReadNode(containerId);
    if (!s || !c || sourceId == containerId || IsInSubtree(containerId, sourceId))
        return false;
    // The source is already the container's last child when its index is the highest there.
    if (s->parentId == containerId && s->index + 1 >= NextIndex(containerId))
        return false; // already its last child
    Run([&] {
        // After closing the gap, the next free index of the container is the
        // place of its last child (also when the source was one of its children).
        ShiftSiblings(s->parentId, s->index + 1, -1);
        MoveNode(sourceId, containerId, NextIndex(containerId));
        if (s->parentId != containerId)
            RecomputePaths(s->parentId, StoredParentPath(), true);
        RecomputePaths(containerId, StoredParentPath(), true);
    });
    return true;
}

int TTreeTable::CopyBefore(int sourceId, int targetId, bool withChildren)
{
    const auto s = ReadNode(sourceId);
    const auto t = ReadNode(targetId);
    // The source may be the target (the copy goes in front of it); otherwise the target must not
    // lie below the source.
    if (!s || !t || (sourceId != targetId && IsInSubtree(targetId, sourceId)))
        return 0;
    int newId = 0;
    Run([&] {
        // The target and later siblings move up one; the copy takes the target's old index.
        ShiftSiblings(t->parentId, t->index, +1);
        newId = CopyNode(sourceId, t->parentId, withChildren, t->index);
        RecomputePaths(t->parentId, StoredParentPath(), true);
    });
    return newId;
}

int TTreeTable::CopyInto(int sourceId, int containerId, bool withChildren)
{
    // The copy becomes the container's last child.
    if (!ReadNode(sourceId) || !ReadNode(containerId) || IsInSubtree(containerId, sourceId))
        return 0;
    int newId = 0;
    Run([&] {
        newId = CopyNode(sourceId, containerId, withChildren, NextIndex(containerId));
        RecomputePaths(containerId, StoredParentPath(), true);
    });
    return newId;
}

} // namespace varelo
