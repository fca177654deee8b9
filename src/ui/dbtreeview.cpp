/*
 * Shows a tree table as a lazily loaded QTreeWidget: a level is read from the table only when its
 * parent is expanded, and collapsing discards the children again. Nodes carry the table id and
 * sibling index; a node created in the view but not yet stored is flagged new, and it gets an id
 * only when StoreNewNode writes it. Every structural change (insert, rename, delete, move, copy,
 * renumber) writes the table first and then rereads the affected parent levels, finding nodes
 * again by id. The m_syncLock counter, raised by Hold around this work, stops current-item changes
 * from moving the table's cursor midway, and SyncTable runs once the work is done. m_keepChildren
 * likewise stops collapses from discarding children during moves.
 */
#include "dbtreeview.h"

#include "waitcursor.h"

#include "data/treetable.h"
#include "data/vareloerror.h"
#include "dialogs.h"
#include "errorhandler.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace varelo {

namespace {

const QString DragFormat = QStringLiteral("application/x-varelo-treenode");

// Counts nested internal work for as long as it lives.
class Hold {
public:
    // Works as an RAII counter: construction increments and destruction decrements, so an
    // exception unwinding through a held block still restores the count, and several Holds can
    // nest.
    explicit Hold(int& counter) : m_counter(counter) { ++m_counter; }
    ~Hold() { --m_counter; }

private:
    int& m_counter;
};

// The view builds its items as TDBTreeNode; static_cast performs no check, and a null item stays
// null.
TDBTreeNode* Node(QTreeWidgetItem* item) { return static_cast<TDBTreeNode*>(item); }

} // namespace

// ---------------------------------------------------------------- TDBTreeNode

TDBTreeNode::TDBTreeNode()
{
    // A node can be selected, edited in place, dragged and dropped on, while the view itself
    // decides when editing and drops actually happen.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
             Qt::ItemIsDropEnabled);
}

TDBTreeNode* TDBTreeNode::ParentNode() const { return Node(parent()); }

TDBTreeNode* TDBTreeNode::ChildNode(int i) const { return Node(child(i)); }

// Gives the index among its siblings or among the top-level items, or -1 when the node is in no
// tree.
int TDBTreeNode::Position() const
{
    if (parent())
        return parent()->indexOfChild(const_cast<TDBTreeNode*>(this));
    return treeWidget() ? treeWidget()->indexOfTopLevelItem(const_cast<TDBTreeNode*>(this)) : -1;
}

TDBTreeNode* TDBTreeNode::NextSibling() const
{
    const int next = Position() + 1;
    if (parent())
        return next < parent()->childCount() ? Node(parent()->child(next)) : nullptr;
    if (!treeWidget())
        return nullptr;
    return next < treeWidget()->topLevelItemCount() ? Node(treeWidget()->topLevelItem(next)) : nullptr;
}

// ---------------------------------------------------------------- in-place editor

// The edit box of a node: starts with the node's edit text, holds at most the
// text field's characters, and hands a confirmed text to the view instead of
// writing the node.
class TDBTreeView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TDBTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

    // The length is capped only when the table reports a positive TextSize.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (m_view->m_table && m_view->m_table->TextSize() > 0)
            edit->setMaxLength(m_view->m_table->TextSize());
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        // The text comes from m_editStart, which StartEdit sets, and not from the item, so an
        // existing node starts from its record text, which can differ from the text shown in the
        // tree.
        static_cast<QLineEdit*>(editor)->setText(m_view->m_editStart);
        static_cast<QLineEdit*>(editor)->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        // Nothing is written to the model; the flag and the text let closeEditor tell a confirmed
        // edit from a cancelled one.
        m_view->m_editCommit = true;
        m_view->m_editCommitted = static_cast<QLineEdit*>(editor)->text();
    }

private:
    TDBTreeView* m_view;
};

// ---------------------------------------------------------------- TDBTreeView

TDBTreeView::TDBTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without edit triggers, editing starts only through StartEdit (F2 or a new node), which sets
    // m_editNode and m_editStart first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setAutoScroll(true);
    m_delegate = new Delegate(this);
    setItemDelegate(m_delegate);
    connect(this, &QTreeWidget::itemExpanded, this, &TDBTreeView::NodeExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TDBTreeView::NodeCollapsed);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { SelectionMoved(current); });
}

TDBTreeView::~TDBTreeView() { m_editNode = nullptr; }

// Returns null whenever m_tableGuard is null, whatever m_table still holds.
TTreeTable* TDBTreeView::DataSet() const { return m_tableGuard.isNull() ? nullptr : m_table; }

void TDBTreeView::SetDataSet(TTreeTable* table)
{
    m_table = table;
    m_tableGuard = table;
}

void TDBTreeView::SetReadOnly(bool on)
{
    m_readOnly = on;
    // Read-only mode turns dragging and dropping off, while editing and structural changes check
    // m_readOnly themselves.
    setDragEnabled(!on);
    setAcceptDrops(!on);
    setDragDropMode(on ? QAbstractItemView::NoDragDrop : QAbstractItemView::DragDrop);
}

// ---------------------------------------------------------------- loading

void TDBTreeView::LoadChildren(TDBTreeNode* parent)
{
    TTreeTable* table = DataSet();
    if (!table)
        return;
    // The top level reads the children of m_rootParentId.
    const int parentId = parent ? parent->ID() : m_rootParentId;
    QList<QTreeWidgetItem*> nodes;
    // Walks the table's child cursor, where OpenChildren and NextChild report whether a child row
    // is current and CloseChildren ends the walk.
    for (bool more = table->OpenChildren(parentId); more; more = table->NextChild()) {
        auto* node = new TDBTreeNode;
        node->m_id = table->ChildId();
        node->m_index = table->ChildIndex();
        node->setText(0, table->NodeText(true));
        // A cut-marked node is made bold again after every reload, while copy marks are never
        // shown bold.
        if (node->m_id == m_markedId && !m_markCopy)
            SetBold(node, true);
        if (OnNodeLoaded)
            OnNodeLoaded(this, node, table->Children());
        nodes << node;
    }
    table->CloseChildren();
    // The expand mark only on nodes that have children: a project is not
    // offered for opening when there is nothing under it. Their children are
    // still loaded when the node is first expanded.
    for (QTreeWidgetItem* item : nodes)
        item->setChildIndicatorPolicy(table->ChildCount(static_cast<TDBTreeNode*>(item)->m_id) > 0
                                          ? QTreeWidgetItem::ShowIndicator
                                          : QTreeWidgetItem::DontShowIndicator);
    // A parent whose level came back empty loses its expand mark.
    if (parent) {
        parent->addChildren(nodes);
        parent->setChildIndicatorPolicy(nodes.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                        : QTreeWidgetItem::ShowIndicator);
    } else {
        addTopLevelItems(nodes);
    }
}

void TDBTreeView::NodeExpanded(QTreeWidgetItem* item)
{
    // Children already present mean the level is loaded, so only an empty node reads the table,
    // and a collapse empties it again.
    if (item->childCount() > 0)
        return;
    RunGuarded([&] { LoadChildren(Node(item)); }, this);
}

void TDBTreeView::NodeCollapsed(QTreeWidgetItem* item)
{
    // While a move holds m_keepChildren, a collapse keeps the subtree loaded.
    if (m_keepChildren > 0 || item->childCount() == 0)
        return;
    Hold lock(m_syncLock);
    // A current item inside the subtree moves up to the collapsing node before the children are
    // deleted, so the current item never points at a deleted item, and m_syncLock keeps this move
    // away from the table.
    if (IsWithin(currentItem(), item) && currentItem() != item)
        setCurrentItem(item);
    if (m_editNode && IsWithin(m_editNode, item))
        m_editNode = nullptr; // a node being created goes with its parent's children
    // The deleted children are read again on the next expand, and the expand mark is restored so
    // the node can still be expanded.
    qDeleteAll(item->takeChildren());
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

bool TDBTreeView::IsWithin(QTreeWidgetItem* item, QTreeWidgetItem* ancestor)
{
    for (QTreeWidgetItem* i = item; i; i = i->parent())
        if (i == ancestor)
            return true;
    return false;
}

void TDBTreeView::Reload(int rootParentId)
{
    Hold lock(m_syncLock);
    BeginUpdate();
    m_editNode = nullptr;
    m_rootParentId = rootParentId;
    clear();
    // BeginUpdate and EndUpdate nest through a depth count, and the catch restores that depth
    // before the error propagates.
    try {
        LoadChildren(nullptr);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Collects, depth first, the ids of the expanded descendants, not including the item itself.
void TDBTreeView::CollectExpanded(QTreeWidgetItem* item, QSet<int>& ids) const
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* c = item->child(i);
        if (c->isExpanded())
            ids.insert(Node(c)->ID());
        CollectExpanded(c, ids);
    }
}

void TDBTreeView::ExpandAgain(QTreeWidgetItem* item, const QSet<int>& ids)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* c = item->child(i);
        if (ids.contains(Node(c)->ID())) {
            // Recursion enters only the nodes that are expanded again, so collapsed branches stay
            // unloaded.
            c->setExpanded(true); // loads its children
            ExpandAgain(c, ids);
        }
    }
}

void TDBTreeView::RefreshChildren(TDBTreeNode* parent)
{
    // invisibleRootItem stands for the top level, so the same routine refreshes any level.
    QTreeWidgetItem* holder = parent ? static_cast<QTreeWidgetItem*>(parent) : invisibleRootItem();
    QSet<int> expanded;
    CollectExpanded(holder, expanded);
    // The selection is kept by id because the items are destroyed; a new node has SelectedId 0 and
    // is not selected again.
    const int selected = SelectedId();
    Hold lock(m_syncLock);
    BeginUpdate();
    // An edited node inside the discarded level is forgotten, so closeEditor does not reach a
    // deleted item.
    if (m_editNode && IsWithin(m_editNode, holder) && m_editNode != holder)
        m_editNode = nullptr;
    try {
        qDeleteAll(holder->takeChildren());
        // A collapsed parent is not read and only gets its expand mark back for a later lazy load.
        if (!parent || parent->isExpanded()) {
            LoadChildren(parent);
            ExpandAgain(holder, expanded);
        } else {
            parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    if (TDBTreeNode* again = selected ? FindNode(selected) : nullptr)
        setCurrentItem(again);
    EndUpdate();
}

// A parentId equal to m_rootParentId means the top level, and a parent that is not currently shown
// needs no refresh.
void TDBTreeView::RefreshParent(int parentId)
{
    if (parentId == m_rootParentId)
        RefreshChildren(nullptr);
    else if (TDBTreeNode* node = FindNode(parentId))
        RefreshChildren(node);
}

// Example: a move from parent 5 to parent 9, where 9 lies under 5, refreshes only 5, because
// IsInSubtree(9, 5) is true and 5's refresh reloads its expanded branch.
void TDBTreeView::RefreshParents(int first, int second)
{
    TTreeTable* table = DataSet();
    if (first == second || !table) {
        RefreshParent(first);
        return;
    }
    // Reading an ancestor again reads its expanded descendants too.
    if (table->IsInSubtree(second, first)) {
        RefreshParent(first);
    } else if (table->IsInSubtree(first, second)) {
        RefreshParent(second);
    } else {
        RefreshParent(first);
        RefreshParent(second);
    }
}

// Expands each ancestor between the root and the node, from the top down, so lazy loading brings
// the node into view; returns null when an ancestor is not found in the view.
TDBTreeNode* TDBTreeView::Reveal(int id)
{
    TTreeTable* table = DataSet();
    if (!table)
        return nullptr;
    if (TDBTreeNode* node = FindNode(id))
        return node;
    QList<int> chain; // ancestors below the root, nearest first
    QSet<int> seen;
    // The walk stops at the root parent, at a missing row, or at a parent already seen, so a cycle
    // in the table cannot loop forever.
    for (auto row = table->ReadNode(id); row && row->parentId != m_rootParentId && !seen.contains(row->parentId);
         row = table->ReadNode(row->parentId)) {
        seen.insert(row->parentId);
        // prepend puts the topmost ancestor first, so each expansion makes the next ancestor
        // findable.
        chain.prepend(row->parentId);
    }
    for (int ancestor : chain) {
        TDBTreeNode* node = FindNode(ancestor);
        if (!node)
            return nullptr;
        node->setExpanded(true);
    }
    return FindNode(id);
}

// ---------------------------------------------------------------- selection

TDBTreeNode* TDBTreeView::Selected() const { return Node(currentItem()); }

void TDBTreeView::Select(TDBTreeNode* node)
{
    setCurrentItem(node);
    if (node)
        scrollToItem(node);
}

int TDBTreeView::SelectedId() const
{
    TDBTreeNode* node = Selected();
    // A new, unstored node reports 0, so no table lookup uses its id.
    return node && !node->IsNew() ? node->ID() : 0;
}

void TDBTreeView::SelectionMoved(QTreeWidgetItem*)
{
    // Selection changes are not pushed to the table during internal work, and the callers run
    // SyncTable afterwards.
    if (m_syncLock > 0)
        return;
    RunGuarded([this] { SyncTable(); }, this);
}

void TDBTreeView::SyncTable()
{
    TTreeTable* table = DataSet();
    const int id = SelectedId();
    // The table's cursor is not moved while a record is being edited or when nothing stored is
    // selected.
    if (!m_syncToTable || !table || !table->Active() || id == 0 || table->IsEditing())
        return;
    table->LocateNode(id);
}

// Selects the child now at position, clamped to the last child, or the parent when the level is
// empty; for example, removing the last of three children at position 2 selects child 1.
void TDBTreeView::SelectNear(QTreeWidgetItem* parent, int position)
{
    QTreeWidgetItem* holder = parent ? parent : invisibleRootItem();
    QTreeWidgetItem* pick = nullptr;
    if (holder->childCount() > 0)
        pick = holder->child(std::clamp(position, 0, holder->childCount() - 1));
    else
        pick = parent;
    Select(Node(pick));
}

TDBTreeNode* TDBTreeView::FindNode(int id) const
{
    // Walks only the levels that are loaded, so a node that has not been loaded is not found.
    for (QTreeWidgetItemIterator it(const_cast<TDBTreeView*>(this)); *it; ++it) {
        TDBTreeNode* node = Node(*it);
        if (node->ID() == id && !node->IsNew())
            return node;
    }
    return nullptr;
}

bool TDBTreeView::FindNodeByPath(const QString& path)
{
    TTreeTable* table = DataSet();
    if (!table)
        return false;
    // Groups are hexadecimal sibling indexes separated by dots, so "1.a" is child 10 of top-level
    // node 1.
    QStringList groups = path.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Paths of the top level begin with the root's own path, when it has one.
    const QStringList rootGroups = table->PathOf(m_rootParentId).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // The root prefix is stripped only from a longer path, so a path equal to the root's own path
    // is never emptied here.
    if (!rootGroups.isEmpty() && groups.size() > rootGroups.size()) {
        bool prefix = true;
        for (int i = 0; i < rootGroups.size() && prefix; ++i)
            prefix = groups[i].compare(rootGroups[i], Qt::CaseInsensitive) == 0;
        if (prefix)
            groups = groups.mid(rootGroups.size());
    }
    if (groups.isEmpty())
        return false;
    QTreeWidgetItem* holder = invisibleRootItem();
    TDBTreeNode* found = nullptr;
    for (const QString& g : groups) {
        bool ok = false;
        const int index = g.toInt(&ok, 16);
        if (!ok)
            return false;
        if (found)
            found->setExpanded(true); // loads its children
        found = nullptr;
        // Stored nodes are matched by SiblingIndex, not by their row position.
        for (int i = 0; i < holder->childCount() && !found; ++i)
            if (!Node(holder->child(i))->IsNew() && Node(holder->child(i))->SiblingIndex() == index)
                found = Node(holder->child(i));
        if (!found)
            return false;
        holder = found;
    }
    Select(found);
    return true;
}

void TDBTreeView::BeginUpdate()
{
    // Only the outermost BeginUpdate disables painting and only the matching last EndUpdate
    // enables it again; extra EndUpdate calls are ignored.
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void TDBTreeView::EndUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- new nodes

QString TDBTreeView::NewNodeText(TNewNodeMode mode)
{
    QString text = mode == TNewNodeMode::InsertBefore ? QStringLiteral("Νέα εγγραφή")
                   : mode == TNewNodeMode::AddAtEnd   ? QStringLiteral("Προσθήκη στο τέλος")
                                                      : QStringLiteral("Νέα εγγραφή επόμενου επιπέδου");
    if (OnGetNewNodeText)
        OnGetNewNodeText(this, mode, text);
    // The truncation also covers text from OnGetNewNodeText, so the node text fits the table's
    // text field.
    const int size = DataSet() ? DataSet()->TextSize() : 0;
    if (size > 0 && text.size() > size)
        text.truncate(size);
    return text;
}

int TDBTreeView::ParentIdOf(QTreeWidgetItem* node) const
{
    // Top-level nodes have no parent item and belong to m_rootParentId.
    return node && node->parent() ? Node(node->parent())->ID() : m_rootParentId;
}

// Places an unstored node at position under parent or at the top level and selects it without
// syncing the table, then either stores it at once or opens the editor, in which case EditFinished
// stores it.
TDBTreeNode* TDBTreeView::NewNode(TNewNodeMode mode, QTreeWidgetItem* parent, int position, bool edit)
{
    TTreeTable* table = DataSet();
    if (!table || m_readOnly)
        return nullptr;
    const QString text = NewNodeText(mode);
    auto* node = new TDBTreeNode;
    node->m_new = true;
    node->setText(0, text);
    {
        Hold lock(m_syncLock);
        if (parent) {
            parent->insertChild(position, node);
            parent->setExpanded(true);
        } else
            insertTopLevelItem(position, node);
        Select(node);
    }
    if (!edit)
        return StoreNewNode(node, text);
    try {
        StartEdit(node);
    } catch (...) {
        delete node;
        throw;
    }
    return node;
}

TDBTreeNode* TDBTreeView::AddAtEnd(bool edit)
{
    TDBTreeNode* sel = Selected();
    QTreeWidgetItem* parent = sel ? sel->parent() : nullptr;
    // Appends at the end of the selected node's level, or at the top level when nothing is
    // selected.
    const int position = parent ? parent->childCount() : topLevelItemCount();
    return NewNode(TNewNodeMode::AddAtEnd, parent, position, edit);
}

TDBTreeNode* TDBTreeView::InsertBefore(bool edit)
{
    TDBTreeNode* sel = Selected();
    // With nothing selected the new node goes to the end of the top level.
    if (!sel)
        return NewNode(TNewNodeMode::InsertBefore, nullptr, topLevelItemCount(), edit);
    return NewNode(TNewNodeMode::InsertBefore, sel->parent(), sel->Position(), edit);
}

TDBTreeNode* TDBTreeView::AddChild(bool edit)
{
    TDBTreeNode* sel = Selected();
    // A new node has no stored id, so it cannot become a parent.
    if (!sel || sel->IsNew())
        return nullptr;
    // Expansion comes before the new node is inserted because, once the parent has a child,
    // NodeExpanded no longer reads the table.
    sel->setExpanded(true); // loads its children
    return NewNode(TNewNodeMode::AddChild, sel, sel->childCount(), edit);
}

TDBTreeNode* TDBTreeView::StoreNewNode(TDBTreeNode* node, const QString& text)
{
    TTreeTable* table = DataSet();
    const int parentId = ParentIdOf(node);
    int id = 0;
    try {
        if (!table)
            throw VareloError(QStringLiteral("Αποτυχία ανεύρεσης του κόμβου στο αρχείο"));
        Hold lock(m_syncLock);
        // In front of the next stored sibling, or after the last one.
        int index = -1;
        // Example: a new node between stored siblings with indexes 3 and 5 is inserted at index 5,
        // and when only new nodes follow it, it is appended instead.
        for (TDBTreeNode* next = node->NextSibling(); next && index < 0; next = next->NextSibling())
            if (!next->IsNew())
                index = next->SiblingIndex();
        id = index < 0 ? table->AppendChild(parentId, text) : table->InsertAt(parentId, index, text);
    } catch (...) {
        // On failure the new node is forgotten as the edit node first, so closeEditor does not use
        // it, and is then deleted.
        Hold lock(m_syncLock);
        if (m_editNode == node)
            m_editNode = nullptr;
        delete node;
        throw;
    }
    node->m_id = id;
    node->m_new = false;
    TDBTreeNode* stored = nullptr;
    {
        Hold lock(m_syncLock);
        // The level is read again from the table, so the node returned is looked up by its new id.
        RefreshParent(parentId);
        stored = FindNode(id);
        Select(stored);
    }
    // SyncTable runs once the lock is released, so the table's cursor moves to the new record a
    // single time.
    SyncTable();
    if (stored && OnNodeInserted)
        OnNodeInserted(this, stored);
    return stored;
}

// ---------------------------------------------------------------- in-place editing

void TDBTreeView::StartEdit(TDBTreeNode* node)
{
    TTreeTable* table = DataSet();
    if (!node || !table || m_readOnly || !table->Active())
        return;
    // An existing node cannot be renamed when the table names no text field, but a new node can
    // still get its text.
    if (table->FieldText().isEmpty() && !node->IsNew())
        return;
    if (node->IsNew()) {
        m_editStart = node->text(0);
    } else {
        Hold lock(m_syncLock);
        table->RequireNode(node->ID());
        // The edit starts from RecordText(false) for the node's record, not from the
        // NodeText(true) shown in the tree.
        m_editStart = table->RecordText(false);
    }
    m_editNode = node;
    m_editCommit = false;
    m_editCommitted.clear();
    Select(node);
    editItem(node, 0);
}

void TDBTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    const QString typed = line ? line->text() : QString();
    // Tab ends the edit without moving on to edit another node.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::SubmitModelCache;
    QTreeWidget::closeEditor(editor, hint);
    // m_editNode is cleared before EditFinished runs, so the reloads and selection changes it
    // causes do not see an edit that has already ended.
    TDBTreeNode* node = m_editNode;
    m_editNode = nullptr;
    if (!node)
        return;
    const bool confirmed = m_editCommit;
    m_editCommit = false;
    // A cancelled edit passes on what was typed, which lets EditFinished drop a new node whose
    // text was cleared.
    EditFinished(node, confirmed, confirmed ? m_editCommitted : typed);
}

void TDBTreeView::EditFinished(TDBTreeNode* node, bool confirmed, const QString& text)
{
    TTreeTable* table = DataSet();
    if (node->IsNew()) {
        // A new node cancelled with an empty box is discarded, and the selection moves to the node
        // now in its place.
        if (!confirmed && text.isEmpty()) {
            Hold lock(m_syncLock);
            const int position = node->Position();
            QTreeWidgetItem* parent = node->parent();
            delete node;
            SelectNear(parent, position);
            return;
        }
        // A cancelled edit keeps the node's own text.
        RunGuarded([&] { StoreNewNode(node, confirmed ? text : node->text(0)); }, this);
        return;
    }
    // A cancelled or unchanged rename of a stored node writes nothing.
    if (!confirmed || !table || text == m_editStart)
        return;
    RunGuarded(
        [&] {
            Hold lock(m_syncLock);
            table->RequireNode(node->ID());
            try {
                table->Edit();
                table->FieldByName(table->FieldText())->SetValue(text);
                table->Post();
            } catch (...) {
                // On failure the pending table edit is cancelled before the error reaches
                // RunGuarded, so the table does not stay in edit state.
                if (table->IsEditing())
                    table->Cancel();
                throw;
            }
            // After posting, the tree text is read back in its displayed form.
            node->setText(0, table->RecordText(true));
        },
        this);
}

// ---------------------------------------------------------------- deleting

bool TDBTreeView::DeleteSelected()
{
    TTreeTable* table = DataSet();
    TDBTreeNode* node = Selected();
    if (!table || !node || m_readOnly)
        return false;
    // The confirmation's default answer is No.
    if (m_confirmDelete && !AskOkCancel(this, QStringLiteral("Διαγραφή εγγραφής?"), TDefaultButton::No))
        return false;
    // A new node exists only in the view, so deleting it touches no table.
    if (node->IsNew()) {
        Hold lock(m_syncLock);
        const int position = node->Position();
        QTreeWidgetItem* parent = node->parent();
        if (m_editNode == node)
            m_editNode = nullptr;
        delete node;
        SelectNear(parent, position);
        return true;
    }
    TWaitCursor wait;
    {
        Hold lock(m_syncLock);
        // A false result leaves the tree unchanged.
        if (!table->DeleteSubtree(node->ID()))
            return false;
    }
    // The id is read before RemoveNode runs, because its refresh destroys the item.
    RemoveNode(node->ID());
    return true;
}

void TDBTreeView::RemoveNode(int id)
{
    TTreeTable* table = DataSet();
    TDBTreeNode* node = FindNode(id);
    if (!node)
        return;
    {
        Hold lock(m_syncLock);
        // A mark whose record no longer exists is dropped, so it cannot point at a deleted record.
        if (m_markedId && table && !table->NodeExists(m_markedId))
            m_markedId = 0;
        // The parent id and position are taken before the refresh destroys the node.
        const int parentId = ParentIdOf(node);
        const int position = node->Position();
        RefreshParent(parentId);
        QTreeWidgetItem* parent = parentId == m_rootParentId ? nullptr : FindNode(parentId);
        SelectNear(parent, position);
    }
    SyncTable();
}

// ---------------------------------------------------------------- cut, copy, paste, drag

void TDBTreeView::SetBold(TDBTreeNode* node, bool bold)
{
    if (!node)
        return;
    QFont f = node->font(0);
    f.setBold(bold);
    node->setFont(0, f);
}

void TDBTreeView::MarkForCut()
{
    TDBTreeNode* node = Selected();
    if (!node || node->IsNew() || m_readOnly)
        return;
    ClearMark();
    // Marks are kept by id so they survive reloads.
    m_markedId = node->ID();
    m_markCopy = false;
    SetBold(node, true);
}

void TDBTreeView::MarkForCopy()
{
    TDBTreeNode* node = Selected();
    if (!node || node->IsNew() || m_readOnly)
        return;
    ClearMark();
    m_markedId = node->ID();
    m_markCopy = true;
}

void TDBTreeView::ClearMark()
{
    SetBold(MarkedNode(), false);
    m_markedId = 0;
    m_markCopy = false;
}

TDBTreeNode* TDBTreeView::MarkedNode() const { return m_markedId ? FindNode(m_markedId) : nullptr; }

bool TDBTreeView::Paste(TDBTreeNode* target)
{
    if (!target)
        target = Selected();
    if (!m_markedId || !target)
        return false;
    // The mark is copied before PasteOrDrop, which may reload the tree and ask questions, and it
    // is cleared only after success.
    const int source = m_markedId;
    const bool copy = m_markCopy;
    if (!PasteOrDrop(source, target, true, copy))
        return false;
    ClearMark();
    return true;
}

bool TDBTreeView::CanDropOn(TDBTreeNode* dragged, TDBTreeNode* target) const
{
    // A drop is refused on the node itself, on its next sibling (it is already in front of it), on
    // a new node, or inside its own subtree.
    return !m_readOnly && dragged && target && dragged != target && !dragged->IsNew() && !target->IsNew() &&
           target != dragged->NextSibling() && !IsWithin(target, dragged);
}

bool TDBTreeView::DropOn(TDBTreeNode* dragged, TDBTreeNode* target)
{
    if (!CanDropOn(dragged, target))
        return false;
    return PasteOrDrop(dragged->ID(), target, false, false);
}

bool TDBTreeView::PasteOrDrop(int sourceId, TDBTreeNode* target, bool paste, bool copy)
{
    TTreeTable* table = DataSet();
    if (!table || m_readOnly || !target || target->IsNew() || !sourceId)
        return false;
    const int targetId = target->ID();
    // A move into the node itself or into its own subtree is refused, while a copy may target the
    // source itself but not its descendants.
    if (!copy && (sourceId == targetId || table->IsInSubtree(targetId, sourceId)))
        return false;
    if (copy && sourceId != targetId && table->IsInSubtree(targetId, sourceId))
        return false;
    // For a container the user chooses: Yes places the node inside the target, No falls through to
    // placing it before the target, and Cancel stops.
    if (IsContainerNode && IsContainerNode(this, target)) {
        switch (AskYesNoCancel(this, QStringLiteral("Μετακίνηση στο επόμενο επίπεδο;"))) {
        case TYesNoCancel::Yes:
            return copy ? CopyIdTo(sourceId, target, true) : MoveIdInto(sourceId, target);
        case TYesNoCancel::No:
            break;
        case TYesNoCancel::Cancel:
            return false;
        }
    } else {
        const auto s = table->ReadNode(sourceId);
        // Example: a source at index 4 under the same parent as a target at index 5 is already in
        // front of it, so nothing moves.
        if (!copy && s && s->parentId == ParentIdOf(target) && target->SiblingIndex() == s->index + 1)
            return false; // already in front of it
        // This confirmation appears only for targets that are not containers, since a container
        // answer has already been given.
        if (m_confirmDragDrop &&
            !AskYesNo(this, paste ? QStringLiteral("Επικόλληση εγγραφής;") : QStringLiteral("Μετακίνηση εγγραφής;")))
            return false;
    }
    return copy ? CopyIdTo(sourceId, target, false) : MoveIdBefore(sourceId, target);
}

bool TDBTreeView::MoveNodeBefore(TDBTreeNode* source, TDBTreeNode* target)
{
    if (!source || source->IsNew())
        return false;
    return MoveIdBefore(source->ID(), target);
}

bool TDBTreeView::MoveNodeInto(TDBTreeNode* source, TDBTreeNode* container)
{
    if (!source || source->IsNew())
        return false;
    return MoveIdInto(source->ID(), container);
}

bool TDBTreeView::MoveIdBefore(int sourceId, TDBTreeNode* target)
{
    TTreeTable* table = DataSet();
    if (!table || !target || target->IsNew())
        return false;
    const auto s = table->ReadNode(sourceId);
    if (!s)
        return false;
    const int targetId = target->ID();
    const int newParent = ParentIdOf(target);
    {
        TWaitCursor wait;
        Hold lock(m_syncLock);
        // Any collapse during the refresh keeps its children, and Reveal expands down to the moved
        // node's new place before it is selected.
        Hold keep(m_keepChildren);
        if (!table->MoveBefore(sourceId, targetId))
            return false;
        // s was read before the move, so s->parentId is the old parent, and both the old and the
        // new levels are read again.
        RefreshParents(s->parentId, newParent);
        Select(Reveal(sourceId));
    }
    SyncTable();
    // The handler gets items looked up after the refresh, and either one is null when it is not
    // shown.
    if (OnItemMoved)
        OnItemMoved(this, FindNode(sourceId), FindNode(targetId));
    return true;
}

bool TDBTreeView::MoveIdInto(int sourceId, TDBTreeNode* container)
{
    TTreeTable* table = DataSet();
    if (!table || !container || container->IsNew())
        return false;
    const auto s = table->ReadNode(sourceId);
    if (!s)
        return false;
    const int containerId = container->ID();
    {
        TWaitCursor wait;
        Hold lock(m_syncLock);
        Hold keep(m_keepChildren);
        if (!table->MoveInto(sourceId, containerId))
            return false;
        RefreshParents(s->parentId, containerId);
        Select(Reveal(sourceId));
    }
    SyncTable();
    if (OnItemMoved)
        OnItemMoved(this, FindNode(sourceId), FindNode(containerId));
    return true;
}

bool TDBTreeView::CopyIdTo(int sourceId, TDBTreeNode* target, bool into)
{
    TTreeTable* table = DataSet();
    if (!table || !target || target->IsNew())
        return false;
    const int targetId = target->ID();
    // With into, the target becomes the copy's parent; otherwise the copy lands in the target's
    // level.
    const int parentId = into ? targetId : ParentIdOf(target);
    int copyId = 0;
    {
        TWaitCursor wait;
        Hold lock(m_syncLock);
        copyId = into ? table->CopyInto(sourceId, targetId) : table->CopyBefore(sourceId, targetId);
        // A zero id from the table means no copy was made.
        if (!copyId)
            return false;
        RefreshParent(parentId);
        Select(Reveal(copyId));
    }
    SyncTable();
    if (OnItemCopied)
        OnItemCopied(this, FindNode(sourceId), FindNode(copyId));
    return true;
}

void TDBTreeView::startDrag(Qt::DropActions)
{
    TDBTreeNode* node = Selected();
    if (m_readOnly || !node || node->IsNew())
        return;
    // m_dragId holds the dragged id while QDrag::exec blocks, and it is reset once the drag ends.
    m_dragId = node->ID();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(DragFormat, QByteArray::number(m_dragId));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    m_dragId = 0;
}

void TDBTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags started by this view and carrying its format are accepted.
    if (event->source() == this && m_dragId && event->mimeData()->hasFormat(DragFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDBTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event); // scrolls near the edges
    TDBTreeNode* target = Node(itemAt(event->position().toPoint()));
    // Acceptance is decided again at each position with CanDropOn, so the cursor shows where a
    // drop is refused.
    if (event->source() == this && CanDropOn(FindNode(m_dragId), target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDBTreeView::dropEvent(QDropEvent* event)
{
    TDBTreeNode* target = Node(itemAt(event->position().toPoint()));
    const int sourceId = m_dragId;
    const int targetId = target ? target->ID() : 0;
    // The view moves nothing itself; the move runs after the drag has ended,
    // so that its questions do not open inside the drag.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!sourceId || !target || event->source() != this)
        return;
    // The queued call runs from the event loop after exec has returned; ids are captured instead
    // of pointers, and a node that has gone by then makes FindNode return null, which DropOn
    // refuses.
    QMetaObject::invokeMethod(
        this,
        [this, sourceId, targetId] {
            RunGuarded([&] { DropOn(FindNode(sourceId), FindNode(targetId)); }, this);
        },
        Qt::QueuedConnection);
}

void TDBTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        RunGuarded([this] { StartEdit(Selected()); }, this);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // The Delete key is consumed even when deletion is disabled, so the base class does not
        // act on it.
        if (m_allowDeleteItem)
            RunGuarded([this] { DeleteSelected(); }, this);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- other operations

void TDBTreeView::Renumber(int parentId, bool recursive)
{
    TTreeTable* table = DataSet();
    if (!table)
        return;
    {
        TWaitCursor wait;
        Hold lock(m_syncLock);
        // The whole top level is refreshed whatever parentId is, keeping the expanded branches and
        // the selection.
        table->Renumber(parentId, recursive);
        RefreshChildren(nullptr);
    }
    SyncTable();
}

void TDBTreeView::UpdateNode(int id)
{
    TTreeTable* table = DataSet();
    if (!table)
        return;
    QList<TDBTreeNode*> nodes;
    // The id chooses the nodes: -1 the selected node, below -1 every loaded node, and otherwise
    // the node with that id.
    if (id == -1) {
        nodes << Selected();
    } else if (id < -1) {
        for (QTreeWidgetItemIterator it(this); *it; ++it)
            nodes << Node(*it);
    } else {
        nodes << FindNode(id);
    }
    for (TDBTreeNode* node : nodes) {
        // The node being edited is skipped so its editor is left alone, and so are new nodes and
        // nodes whose records are gone.
        if (!node || node->IsNew() || node == m_editNode || !table->NodeExists(node->ID()))
            continue;
        QString text = table->TextOf(node->ID(), true);
        if (OnUpdateNode)
            OnUpdateNode(this, node->ID(), text);
        // The text is set only when it differs from the current text.
        if (text != node->text(0))
            node->setText(0, text);
    }
}

} // namespace varelo
