#pragma once

#include <QPointer>
#include <QSet>
#include <QTreeWidget>
#include <functional>

namespace varelo {

class TEnhDataSet;
class TTreeTable;
class TDBTreeView;

// A node of the tree view; holds the ID of its record and the sibling index
// the record had when the node was loaded.
class TDBTreeNode : public QTreeWidgetItem {
public:
    TDBTreeNode();

    int ID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    int SiblingIndex() const { return m_index; }
    void SetSiblingIndex(int index) { m_index = index; }
    // True for a node being created whose record is not stored yet.
    bool IsNew() const { return m_new; }

    QString Text() const { return text(0); }
    TDBTreeNode* ParentNode() const;
    TDBTreeNode* ChildNode(int i) const;
    int ChildNodeCount() const { return childCount(); }
    // Position among the loaded siblings.
    int Position() const;
    // The loaded sibling after this one; null when last.
    TDBTreeNode* NextSibling() const;

private:
    friend class TDBTreeView;
    int m_id = 0;
    int m_index = 0;
    bool m_new = false;
};

// Which new-node operation asks for a node's text.
enum class TNewNodeMode { InsertBefore = 0, AddAtEnd = 1, AddChild = 2 };

// A tree view over a TTreeTable. Nodes are loaded when their parent is
// expanded and dropped when it collapses. Nodes can be created, renamed in
// place (F2), deleted (Delete key when allowed), moved by drag and drop or by
// cut and paste; every change goes through the table's one-transaction
// operations and the affected siblings are then read again, so that the view
// always shows the stored order, parents and IDs. Expanded nodes and the
// selection are kept across such re-reads.
class TDBTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TDBTreeView(QWidget* parent = nullptr);
    ~TDBTreeView() override;

    // --- properties
    TTreeTable* DataSet() const; // null once the table is destroyed
    void SetDataSet(TTreeTable* table);
    // When the selection changes the table is positioned on the node's record.
    bool SyncToTable() const { return m_syncToTable; }
    void SetSyncToTable(bool on) { m_syncToTable = on; }
    bool ConfirmDelete() const { return m_confirmDelete; }       // ask before deleting (true)
    void SetConfirmDelete(bool on) { m_confirmDelete = on; }
    bool ConfirmDragDrop() const { return m_confirmDragDrop; }   // ask before a move or paste (true)
    void SetConfirmDragDrop(bool on) { m_confirmDragDrop = on; }
    bool AllowDeleteItem() const { return m_allowDeleteItem; }   // Delete key deletes (false)
    void SetAllowDeleteItem(bool on) { m_allowDeleteItem = on; }
    // A read-only view (pickers): no in-place editing, no dragging, no changes.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    int RootParentId() const { return m_rootParentId; }

    // --- events
    // Text of a node being created; starts as "Νέα εγγραφή", "Προσθήκη στο
    // τέλος" or "Νέα εγγραφή επόμενου επιπέδου" by mode. Cut to the text field's size.
    std::function<void(TDBTreeView* sender, TNewNodeMode mode, QString& text)> OnGetNewNodeText;
    // New text of an existing node (UpdateNode); starts as the stored text.
    std::function<void(TDBTreeView* sender, int id, QString& text)> OnUpdateNode;
    std::function<void(TDBTreeView* sender, TDBTreeNode* source, TDBTreeNode* destination)> OnItemMoved;
    std::function<void(TDBTreeView* sender, TDBTreeNode* source, TDBTreeNode* destination)> OnItemCopied;
    // True when a node accepts children on drop or paste; without it no node does.
    std::function<bool(TDBTreeView* sender, TDBTreeNode* node)> IsContainerNode;
    // A node was loaded from its record (the table's children cursor, current
    // on that record): the owner may set its icon or keep data on it.
    std::function<void(TDBTreeView* sender, TDBTreeNode* node, TEnhDataSet* record)> OnNodeLoaded;
    // A node created by AddAtEnd, InsertBefore or AddChild was stored under its new ID.
    std::function<void(TDBTreeView* sender, TDBTreeNode* node)> OnNodeInserted;

    // --- operations
    // Clears the tree and loads the root parent's children as top-level nodes.
    void Reload(int rootParentId);
    // Reads the children of a node again (null: the top level), keeping
    // expanded nodes and the selection.
    void RefreshChildren(TDBTreeNode* parent);
    // New node after the last sibling of the selection (mode 1), before the
    // selection (mode 0; the later siblings move down when it is stored), or as
    // the last child of the selection (mode 2). With edit the in-place edit
    // starts and the node is stored when it ends; without, it is stored at once
    // (errors are thrown). Returns the node, or null (AddChild with no selection).
    TDBTreeNode* AddAtEnd(bool edit = true);
    TDBTreeNode* InsertBefore(bool edit = true);
    TDBTreeNode* AddChild(bool edit = true);
    // Deletes the selection with its subtree (asks "Διαγραφή εγγραφής?" when
    // ConfirmDelete); true when deleted.
    bool DeleteSelected();
    // Takes out of the view the node of a record that the owner deleted with
    // DeleteSubtree (or otherwise), and re-reads its siblings.
    void RemoveNode(int id);
    // Marks the selection for a later paste: moved (cut, shown in bold) or copied.
    void MarkForCut();
    void MarkForCopy();
    void ClearMark();
    int MarkedId() const { return m_markedId; } // 0: nothing marked
    bool HasMark() const { return m_markedId != 0; }
    TDBTreeNode* MarkedNode() const; // null when not loaded
    // Moves (or copies) the marked node by the drop rules onto the target
    // (null: the selection). True when something changed.
    bool Paste(TDBTreeNode* target = nullptr);
    // The drop rules: asks, then moves the node in front of the target or into
    // a container. True when something changed.
    bool DropOn(TDBTreeNode* dragged, TDBTreeNode* target);
    // Whether dragging a node over a target shows acceptance.
    bool CanDropOn(TDBTreeNode* dragged, TDBTreeNode* target) const;
    // Moves without asking: in front of the target / into the container as its
    // last child. True when moved.
    bool MoveNodeBefore(TDBTreeNode* source, TDBTreeNode* target);
    bool MoveNodeInto(TDBTreeNode* source, TDBTreeNode* container);
    // Renumbers (and recomputes paths) in the table and reloads the tree.
    void Renumber(int parentId, bool recursive);
    // Asks OnUpdateNode for the new text of the node with that ID (-1: the
    // selection; below -1: every loaded node) and sets it when it differs.
    void UpdateNode(int id);
    // The loaded node with that ID, or null.
    TDBTreeNode* FindNode(int id) const;
    // Walks a path ("0000.001A.", either case), expanding each level; selects
    // the node and returns true when the whole path was found.
    bool FindNodeByPath(const QString& path);
    void BeginUpdate();
    void EndUpdate();

    TDBTreeNode* Selected() const;
    void Select(TDBTreeNode* node);
    int SelectedId() const; // 0 when nothing (or a new node) is selected
    // Starts the in-place edit of a node (F2 on the selection). Throws
    // "Αποτυχία ανεύρεσης του κόμβου στο αρχείο" when its record is gone.
    void StartEdit(TDBTreeNode* node);
    bool IsEditingNode() const { return m_editNode != nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;
    friend class Delegate;

    void LoadChildren(TDBTreeNode* parent);
    void NodeExpanded(QTreeWidgetItem* item);
    void NodeCollapsed(QTreeWidgetItem* item);
    void SelectionMoved(QTreeWidgetItem* current);
    TDBTreeNode* NewNode(TNewNodeMode mode, QTreeWidgetItem* parent, int position, bool edit);
    TDBTreeNode* StoreNewNode(TDBTreeNode* node, const QString& text);
    void EditFinished(TDBTreeNode* node, bool confirmed, const QString& text);
    int ParentIdOf(QTreeWidgetItem* node) const;
    QString NewNodeText(TNewNodeMode mode);
    // Re-reads the children of the parent with that ID (the root parent id:
    // the top level) when it is loaded; keeps expansion and selection.
    void RefreshParent(int parentId);
    void RefreshParents(int firstParentId, int secondParentId);
    void CollectExpanded(QTreeWidgetItem* item, QSet<int>& ids) const;
    void ExpandAgain(QTreeWidgetItem* item, const QSet<int>& ids);
    // Expands the ancestors of the node with that ID and returns its node.
    TDBTreeNode* Reveal(int id);
    static bool IsWithin(QTreeWidgetItem* item, QTreeWidgetItem* ancestor);
    void SyncTable();
    void SetBold(TDBTreeNode* node, bool bold);
    bool PasteOrDrop(int sourceId, TDBTreeNode* target, bool paste, bool copy);
    bool MoveIdBefore(int sourceId, TDBTreeNode* target);
    bool MoveIdInto(int sourceId, TDBTreeNode* container);
    bool CopyIdTo(int sourceId, TDBTreeNode* target, bool into);
    void SelectNear(QTreeWidgetItem* parent, int position);

    TTreeTable* m_table = nullptr;
    QPointer<QObject> m_tableGuard; // clears m_table's use when the table goes
    bool m_syncToTable = true;
    bool m_confirmDelete = true;
    bool m_confirmDragDrop = true;
    bool m_allowDeleteItem = false;
    bool m_readOnly = false;
    int m_rootParentId = 0;
    int m_markedId = 0;
    bool m_markCopy = false;
    int m_syncLock = 0;     // internal work: no positioning of the table
    int m_keepChildren = 0; // internal work: collapsing keeps loaded children
    int m_updateDepth = 0;
    TDBTreeNode* m_editNode = nullptr;
    QString m_editStart;
    QString m_editCommitted;
    bool m_editCommit = false;
    int m_dragId = 0;
    Delegate* m_delegate = nullptr;
};

} // namespace varelo
