#pragma once

#include "enhtable.h"

#include <QSet>

#include <climits>
#include <functional>
#include <memory>
#include <optional>

namespace varelo {

class TEnhMemDataSet;

// One stored node as the tree fields describe it.
struct TTreeNodeRow {
    int id = 0;
    int parentId = 0;
    int index = 0;
    QString path;
};

// A table that stores a hierarchy in four of its fields: the node's own ID,
// the ID of its parent, its position among its siblings (0, 1, 2, ... without
// gaps) and a materialised path. The path of a node is its parent's path
// followed by its position as exactly four upper-case hexadecimal digits and
// a "." ("0000.001A."), so that ordering by path lists the tree depth first in
// sibling order.
//
// Every change is made with SQL statements on the table. The operations that
// change several rows (InsertAt, DeleteSubtree, MoveBefore, MoveInto,
// CopyBefore, CopyInto, Renumber) run in one transaction: when a step fails,
// the table is left exactly as it was and the error is passed on. After a
// change the table's rows are read again.
class TTreeTable : public TEnhTable {
    Q_OBJECT
public:
    explicit TTreeTable(TEnhDatabase* db, QObject* parent = nullptr);
    ~TTreeTable() override;

    // --- field names (set before use; FieldText and FieldPath may be empty:
    // no editable text, no paths maintained)
    QString FieldID() const { return m_fieldId; }
    void SetFieldID(const QString& name); // also the table's automatic numbering
    QString FieldParentId() const { return m_fieldParent; }
    void SetFieldParentId(const QString& name) { m_fieldParent = name; }
    QString FieldSiblingIndex() const { return m_fieldIndex; }
    void SetFieldSiblingIndex(const QString& name) { m_fieldIndex = name; }
    QString FieldText() const { return m_fieldText; }
    void SetFieldText(const QString& name) { m_fieldText = name; }
    QString FieldPath() const { return m_fieldPath; }
    void SetFieldPath(const QString& name) { m_fieldPath = name; }
    // The fields of the projects and cost-centers tables: ID, HeadProyp,
    // NodeIndex, DESCR, Path.
    void SetStandardTreeFields();
    // Characters the text field holds (0: no text field or no limit).
    int TextSize() const;

    // --- events
    // Builds a node's text from a record (the children cursor or this table's
    // current record); display is false for the starting text of an in-place edit.
    std::function<void(TTreeTable* sender, TEnhDataSet* record, bool display, QString& text)> OnGetNodeText;
    // Restricts the nodes of the tree: returns an SQL condition on this table's
    // fields (written with "{Name}" identifiers and "?" for values, appended to
    // params) that every generated statement tests before the parent test.
    // Empty: no restriction.
    std::function<QString(TTreeTable* sender, int parentId, QVariantList& params)> OnSelectChildren;
    // Called after a record was copied (CopyNode), inside the copy's transaction;
    // throwing undoes the whole copy.
    std::function<void(TTreeTable* sender, int sourceId, int newId)> OnAfterPaste;

    // --- children cursor: the children of one parent in sibling order, with
    // every field of the table
    bool OpenChildren(int parentId); // true when a child exists
    bool NextChild();                // true while on a child
    void CloseChildren();
    bool ChildrenEof() const;
    TEnhDataSet* Children() const;   // the cursor, positioned on the current child
    int ChildId() const;
    int ChildIndex() const;
    // The text of the current child through OnGetNodeText.
    QString NodeText(bool display) const;
    // The text of this table's current record through OnGetNodeText.
    QString RecordText(bool display);
    // The display (or edit) text of the stored node with that ID; empty when missing.
    QString TextOf(int id, bool display);

    // --- reading nodes
    bool LocateNode(int id);  // positions this table on the node's record
    void RequireNode(int id); // the same; throws "Αποτυχία ανεύρεσης του κόμβου στο αρχείο"
    std::optional<TTreeNodeRow> ReadNode(int id);
    bool NodeExists(int id) { return ReadNode(id).has_value(); }
    QString PathOf(int id);   // the stored path; empty when missing or none
    int ChildCount(int parentId);
    QList<int> ChildIds(int parentId); // in sibling order
    // True when node lies in the subtree of ancestor (the ancestor itself included).
    bool IsInSubtree(int node, int ancestor);
    // The path a child at that index has under a parent with that path.
    static QString ChildPath(const QString& parentPath, int index);

    // --- single steps (each one statement; no paths recomputed unless said)
    // Inserts and posts a record through this table (so its OnNewRecord and
    // BeforePost rules apply) with these parent, index and text; its ID comes
    // from the numbering. Then the paths under the parent are recomputed.
    // Returns the new ID. On any error nothing stays stored and the error is passed on.
    int InsertNode(int parentId, int siblingIndex, const QString& text);
    // Deletes the record and all its descendants.
    void DeleteNode(int id);
    // Adds delta to the index of every child of the parent whose index lies
    // between first and last inclusive.
    void ShiftSiblings(int parentId, int first, int delta, int last = INT_MAX);
    // Sets parent and index of one record.
    void MoveNode(int id, int newParentId, int newIndex);
    // Inserts a copy of the source record (every field but the ID, empty values
    // stay empty) under the new parent at the index, calls OnAfterPaste, and
    // with children copies the whole subtree under the copy keeping the
    // indexes. Returns the new ID. No paths recomputed.
    int CopyNode(int sourceId, int newParentId, bool withChildren, int index);
    // Sets the path of every child of the parent (recursive: of all
    // descendants). StoredParentPath() as parent path: read the parent's own
    // stored path first (empty when the parent does not exist).
    static QString StoredParentPath() { return QStringLiteral("_????_"); }
    void RecomputePaths(int parentId, const QString& parentPath = StoredParentPath(), bool recursive = true);
    // Sets the index of the parent's children to 0, 1, 2, ... in their current
    // order (recursive: for all descendants), then recomputes their paths in
    // the same transaction. Repairs gaps, repeats and old lower-case paths.
    void Renumber(int parentId, bool recursive);
    // Sets one field of one record ("field" must be a field of this table).
    void SetNodeField(int id, const QString& field, const QVariant& value);

    // --- tree operations (one transaction each)
    // Inserts a node at index among the parent's children: that child and the
    // later ones move one place down. Returns the new ID.
    int InsertAt(int parentId, int index, const QString& text);
    // Appends a node as the parent's last child. Returns the new ID.
    int AppendChild(int parentId, const QString& text);
    // The index a node appended under the parent takes.
    int NextIndex(int parentId);
    // Deletes the node with its subtree, closes the gap among its siblings and
    // recomputes their paths. False when the node does not exist.
    bool DeleteSubtree(int id);
    // Moves the source in front of the target, under the target's parent.
    // Refused (false, nothing changed) when either is missing, they are the
    // same node, the target lies inside the source's subtree or the target is
    // the source's next sibling.
    bool MoveBefore(int sourceId, int targetId);
    // Moves the source into the container as its last child. Refused (false)
    // when either is missing, they are the same node, the container lies
    // inside the source's subtree or the source already is its last child.
    bool MoveInto(int sourceId, int containerId);
    // Copies the source (with its subtree when asked) in front of the target.
    // Returns the copy's ID; 0 when refused (missing, or target inside the
    // source's subtree).
    int CopyBefore(int sourceId, int targetId, bool withChildren = true);
    // Copies the source as the container's last child; the copy's ID or 0.
    int CopyInto(int sourceId, int containerId, bool withChildren = true);

private:
    QString Cond(int parentId, QVariantList& params);
    QString Id(const QString& name) const;
    // Runs a change in one transaction; the outermost one reads the rows again.
    void Run(const std::function<void()>& work);
    void Finish();
    QString OrderSql(const QString& alias) const;
    QString SelectAllSql() const;
    QString TextFrom(TEnhDataSet* record, bool display);
    int CopyOne(int sourceId, int newParentId, int index);
    void CopyChildren(int sourceId, int newId, QSet<int>& created);
    QString HexIndexSql(const QString& column) const;
    QString DescendantsCte(int rootId, QVariantList& params, bool includeRoot);

    QString m_fieldId, m_fieldParent, m_fieldIndex, m_fieldText, m_fieldPath;
    std::unique_ptr<TEnhMemDataSet> m_children;
    int m_workDepth = 0;
};

} // namespace varelo
