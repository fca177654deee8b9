/*
 * The window for projects or cost centers, which shows one table three ways: a flat list of items,
 * a tree of folders and items, and a card of details. Tab changes go through PageChanging.
 * Entering the tree clears the list filter and switches to path order; leaving it restores the
 * list index and filter and finds the same record again. InsertTreeNode sets the rules' flags for
 * the record the tree is about to insert and resets them afterwards. A new item then moves to the
 * card and is discarded if the card is cancelled or the window closes. m_inTree and m_treeWork
 * decide what the data-source handlers and UpdateActions do.
 */
#include "frmtreecodes.h"

#include "data/enhdatasource.h"
#include "data/field.h"
#include "data/treetable.h"
#include "data/vareloerror.h"
#include "masters/dmtreecodes.h"
#include "masters/prnprojects.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/dbnavigator.h"
#include "ui/dbtreeview.h"
#include "ui/dialogs.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "core/globaldata.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Column names of the table that the list, tree and card share; ID is also the key for Locate,
// node lookups and attachments.
const QString IdField = QStringLiteral("ID");
const QString CodeField = QStringLiteral("CD");
const QString DescrField = QStringLiteral("DESCR");
const QString FlagsField = QStringLiteral("FLAGS");

// The node data that holds the kind: 1 folder, 0 item (absent: not known yet).
constexpr int KindRole = Qt::UserRole + 1;

// Sets and resets a flag for the length of a block.
struct TFlagScope {
    // The destructor sets the flag to false, not back to its earlier value, so an inner scope on
    // the same flag ends the outer one early.
    explicit TFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TFlagScope() { m_flag = false; }
    bool& m_flag;
};

} // namespace

// Caches the kind in KindRole so that IsFolderNode does not ask the rules again, and gives the
// node its folder or item icon.
void MarkTreeNode(TDBTreeNode* node, bool folder)
{
    node->setData(0, KindRole, folder ? TreeFolderFlag : TreeItemFlag);
    node->setIcon(0, folder ? ImgTreeFolder() : ImgTreeItem());
}

// A null node or an unsaved new node never counts as a folder. Otherwise the cached kind decides;
// without a cache the rules are asked by ID once and the answer is stored on the node.
bool IsFolderNode(TDBTreeNode* node, const TTreeCodes& rules)
{
    if (!node || node->IsNew())
        return false;
    const QVariant kind = node->data(0, KindRole);
    if (kind.isValid())
        return kind.toInt() == TreeFolderFlag;
    const bool folder = rules.IsFolder(node->ID());
    MarkTreeNode(node, folder);
    return folder;
}

// Marks each node while the tree loads, from the FLAGS column of its record. A missing or null
// FLAGS counts as an item, so loaded nodes need no later query to the rules.
void MarkNodesOnLoad(TDBTreeView* view)
{
    view->OnNodeLoaded = [](TDBTreeView*, TDBTreeNode* node, TEnhDataSet* record) {
        TField* flags = record->FindField(FlagsField);
        MarkTreeNode(node, flags && !flags->IsNull() && flags->AsInteger() == TreeFolderFlag);
    };
}

// ------------------------------------------------------------ TFrmTreeCodes

TFrmTreeCodes::TFrmTreeCodes(std::unique_ptr<TDmTreeCodes> dm, QWidget* parent)
    : TFrmBasic(parent), m_db(dm->Database()), m_kind(dm->Kind()), m_dm(Adopt(std::move(dm))),
      m_rules(m_dm->Rules()), m_table(m_dm->Table())
{
    // The kind chooses the window title, and through IniSection the object name and grid layout
    // section.
    const bool projects = m_kind == TTreeCodeKind::Projects;
    setWindowTitle(projects ? QStringLiteral("Εργα") : QStringLiteral("Κέντρα Κόστους"));
    setObjectName(IniSection());
    // The list starts in the remembered list order and shows only the rows of the rules' item
    // filter; EnterTree drops both, and LeaveTree puts them back.
    m_table->SetIndexName(m_listIndex);
    m_table->SetFilter(ListFilter());

    m_source = new TEnhDataSource(m_table, this);
    // Inserting from the list goes to the card, code first; a change from the
    // list goes to the card too. What the tree does to its records stays in the tree.
    m_source->AfterInsert += [this](TEnhDataSet*) {
        if (!m_inTree)
            ShowDetails(edCode);
    };
    m_source->AfterEdit += [this](TEnhDataSet*) {
        // Focus goes to the code when the record has none yet, so editing a record whose code is
        // blank lands on edCode, and one with code P01 lands on edDescr.
        if (!m_inTree)
            ShowDetails(edCode && m_table->FieldByName(CodeField)->AsString().trimmed().isEmpty() ? edCode : edDescr);
    };
    // Once posted, a new item from the tree is kept, so a later cancel or close does not discard
    // it.
    m_source->AfterPost += [this](TEnhDataSet*) { m_newItemId = 0; };
    // Cancelling the card removes an item that was made in the tree and never posted.
    m_source->AfterCancel += [this](TEnhDataSet*) { NewCardClosed(); };

    // The navigator works only on the list; EnterTree detaches it.
    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();
    // The actions must exist first, because BuildSheets adds them to the tree's context menu.
    BuildActions();
    BuildSheets();

    MainLayout()->addWidget(pgcMain, 1);
    resize(820, 540);

    // Command states follow the table's state, current row and rows, and the tree's selection.
    auto refresh = [this] { UpdateActions(); };
    connect(m_table, &TEnhDataSet::stateChanged, this, refresh);
    connect(m_table, &TEnhDataSet::currentChanged, this, refresh);
    connect(m_table, &TEnhDataSet::rowsChanged, this, refresh);
    connect(tvTree, &QTreeWidget::currentItemChanged, this, refresh);
}

TFrmTreeCodes::~TFrmTreeCodes()
{
    // An item made in the tree and still without a code does not stay behind.
    if (m_newItemId != 0 && m_table->IsEditing()) {
        // Errors from Cancel are swallowed so that none leaves the destructor.
        try {
            m_table->Cancel();
        } catch (const std::exception&) {
        }
    }
}

QString TFrmTreeCodes::IniSection() const
{
    return m_kind == TTreeCodeKind::Projects ? QStringLiteral("FrmProjects") : QStringLiteral("FrmCostCenters");
}

QString TFrmTreeCodes::ListFilter() const { return m_rules->ItemFilter(); }

void TFrmTreeCodes::BuildActions()
{
    const bool projects = m_kind == TTreeCodeKind::Projects;
    // Each action runs through RunGuarded, so an exception thrown by a command, such as the one
    // from DeleteNode, is handled there and does not escape the slot.
    auto action = [this](const QString& caption, const char* name, std::function<void()> run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(caption);
        connect(a, &QAction::triggered, this, [this, run] { RunGuarded(run, this); });
        return a;
    };

    // The sort orders of the list.
    auto* sorts = new QActionGroup(this);
    actSortCode = action(QStringLiteral("Ταξινόμηση κατά Κωδικό"), "actSortCode", [this] { SortBy(0); });
    actSortDescr = action(QStringLiteral("Ταξινόμηση κατά Περιγραφή"), "actSortDescr", [this] { SortBy(1); });
    // In the exclusive group only one sort order is checked at a time; SortBy keeps that check in
    // step when the order changes.
    for (QAction* a : {actSortCode, actSortDescr}) {
        a->setCheckable(true);
        sorts->addAction(a);
    }
    actSortCode->setChecked(true);
    auto* sortMenu = new QMenu(this);
    sortMenu->addActions(sorts->actions());
    btnSort = new QToolButton(this);
    btnSort->setObjectName(QStringLiteral("btnSort"));
    btnSort->setText(QStringLiteral("Ταξινόμηση"));
    btnSort->setToolTip(btnSort->text());
    btnSort->setMenu(sortMenu);
    // The button only opens its menu; it has no action of its own.
    btnSort->setPopupMode(QToolButton::InstantPopup);
    btnSort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlbStd->addWidget(btnSort);

    // New records: from the list, and the nodes of the tree.
    const QString menuTitle = projects ? QStringLiteral("Νέο έργο") : QStringLiteral("Νέο Κέντρο Κόστους");
    actNewFromList = action(menuTitle, "actNewFromList", [this] { NewFromList(); });
    actNewFolder = action(QStringLiteral("Νέος φάκελος (εισαγωγή στην τρέχουσα θέση)"), "actNewFolder",
                          [this] { NewFolder(false); });
    actNewSubFolder = action(QStringLiteral("Νέος υπο-φάκελος (τελευταίος στην σειρά)"), "actNewSubFolder",
                             [this] { NewFolder(true); });
    actNewItemHere = action(projects ? QStringLiteral("Νέο έργο (εισαγωγή στην τρέχουσα θέση)")
                                     : QStringLiteral("Νέο Κ.Κόστους (εισαγωγή στην τρέχουσα θέση)"),
                            "actNewItemHere", [this] { NewItem(TNewItemPlace::Here); });
    actNewItemLast = action(projects ? QStringLiteral("Νέο έργο (τελευταίο στην σειρά)")
                                     : QStringLiteral("Νέο Κ.Κόστους (τελευταίο στην σειρά)"),
                            "actNewItemLast", [this] { NewItem(TNewItemPlace::Last); });
    actNewItemInFolder = action(projects ? QStringLiteral("Νέο έργο (εισαγωγή στην κατηγορία)")
                                         : QStringLiteral("Νέο Κ.Κόστους (εισαγωγή στην κατηγορία)"),
                                "actNewItemInFolder", [this] { NewItem(TNewItemPlace::InFolder); });
    auto* newMenu = new QMenu(this);
    newMenu->addAction(actNewFromList);
    newMenu->addSeparator();
    newMenu->addActions({actNewFolder, actNewSubFolder});
    newMenu->addSeparator();
    newMenu->addActions({actNewItemHere, actNewItemLast, actNewItemInFolder});
    btnNew = new QToolButton(this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setText(menuTitle);
    btnNew->setToolTip(menuTitle);
    btnNew->setMenu(newMenu);
    btnNew->setPopupMode(QToolButton::InstantPopup);
    btnNew->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlbStd->addWidget(btnNew);

    actCut = action(QStringLiteral("Αποκοπή"), "actCut", [this] { CutNode(); });
    actPaste = action(QStringLiteral("Επικόλληση"), "actPaste", [this] { PasteNode(); });
    actDelete = action(QStringLiteral("Διαγραφή"), "actDelete", [this] { DeleteNode(); });
    actRefresh = action(QStringLiteral("Ανανέωση"), "actRefresh", [this] { RefreshTree(); });
    actReindex = action(QStringLiteral("Ενημέρωση δεικτών δένδρου"), "actReindex", [this] { Reindex(); });
    actPrint = action(projects ? QStringLiteral("Εκτύπωση έργων") : QStringLiteral("Εκτύπωση κέντρων κόστους"),
                      "actPrint", [this] { PrintList(); });
    actPrint->setIcon(ImgPrint());
    // The work on the tree: a menu of the tool bar, and the tree's own context
    // menu with the keys of the usual commands.
    auto* treeMenu = new QMenu(this);
    treeMenu->addActions({actCut, actPaste, actDelete});
    treeMenu->addSeparator();
    treeMenu->addActions({actRefresh, actReindex});
    btnTree = new QToolButton(this);
    btnTree->setObjectName(QStringLiteral("btnTree"));
    btnTree->setText(QStringLiteral("Δένδρο"));
    btnTree->setToolTip(btnTree->text());
    btnTree->setMenu(treeMenu);
    btnTree->setPopupMode(QToolButton::InstantPopup);
    btnTree->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlbStd->addWidget(btnTree);
    tlbStd->addSeparator();
    tlbStd->addAction(actPrint);
    actCut->setShortcut(QKeySequence::Cut);
    actPaste->setShortcut(QKeySequence::Paste);
    actDelete->setShortcut(QKeySequence::Delete);
    actRefresh->setShortcut(QKeySequence::Refresh);
    // These keys act only while the widget the action is added to has focus, which keeps Delete or
    // Paste in a card editor away from the tree.
    for (QAction* a : {actCut, actPaste, actDelete, actRefresh})
        a->setShortcutContext(Qt::WidgetShortcut);
}

void TFrmTreeCodes::BuildSheets()
{
    pgcMain = new TEnhPageCtrl(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsContents = new QWidget;
    tsTree = new QWidget;
    tsDetails = new QWidget;
    pgcMain->addTab(tsContents, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsTree, QStringLiteral("Δένδρο"));
    pgcMain->addTab(tsDetails, QStringLiteral("Λεπτομέρειες"));
    // Every tab change passes through PageChanging, which switches the table between list and tree
    // mode.
    pgcMain->OnNewTabSheet = [this](TEnhPageCtrl*, QWidget* sheet) { PageChanging(sheet); };

    grdList = new TEnhDBGrid(tsContents);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetColumns({{CodeField, QStringLiteral("Κωδικός"), 8},
                         {DescrField, QStringLiteral("Περιγραφή"), 40},
                         {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}});
    grdList->SetTitleLines(2);
    grdList->SetReadOnly(true);
    grdList->SetRowSelect(true);
    grdList->SetAdjustColumnWidth(true);
    grdList->SetLayoutSection(IniSection());
    // Double clicks reach the viewport and key presses reach the widget itself, so eventFilter
    // watches both.
    grdList->viewport()->installEventFilter(this);
    grdList->installEventFilter(this);
    auto* contents = new QVBoxLayout(tsContents);
    contents->setContentsMargins(0, 0, 0, 0);
    contents->addWidget(grdList);

    tvTree = new TDBTreeView(tsTree);
    tvTree->setObjectName(QStringLiteral("tvTree"));
    tvTree->SetDataSet(m_table);
    tvTree->SetSyncToTable(true);
    // The tree's own deletion is off; deleting goes through DeleteNode, which checks folders and
    // asks first.
    tvTree->SetAllowDeleteItem(false);
    MarkNodesOnLoad(tvTree);
    // The tree asks IsFolderNode whether a node can hold children.
    tvTree->IsContainerNode = [this](TDBTreeView*, TDBTreeNode* node) { return IsFolderNode(node, *m_rules); };
    // InsertTreeNode sets m_newNodeText for the length of one insert; outside that the tree keeps
    // its own text.
    tvTree->OnGetNewNodeText = [this](TDBTreeView*, TNewNodeMode, QString& text) {
        if (!m_newNodeText.isEmpty())
            text = m_newNodeText;
    };
    tvTree->viewport()->installEventFilter(this);
    tvTree->installEventFilter(this);
    // The context menu lists the actions added to the tree, in the order they were added.
    tvTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    tvTree->addActions({actNewFolder, actNewSubFolder, actNewItemHere, actNewItemLast, actNewItemInFolder});
    auto* separator = new QAction(tvTree);
    separator->setSeparator(true);
    tvTree->addAction(separator);
    tvTree->addActions({actCut, actPaste, actDelete, actRefresh});
    auto* tree = new QVBoxLayout(tsTree);
    tree->setContentsMargins(0, 0, 0, 0);
    tree->addWidget(tvTree);

    edCode = new TEnhDBEdit(tsDetails);
    edCode->setObjectName(QStringLiteral("edCode"));
    edCode->Bind(m_source, CodeField);
    edCode->setMaximumWidth(90);
    edDescr = new TEnhDBEdit(tsDetails);
    edDescr->setObjectName(QStringLiteral("edDescr"));
    edDescr->Bind(m_source, DescrField);
    edInDate = new TEnhDBDateEdit(tsDetails);
    edInDate->setObjectName(QStringLiteral("edInDate"));
    edInDate->Bind(m_source, QStringLiteral("IN_DATE"));
    // The entry date is shown but never typed.
    edInDate->SetReadOnly(true);
    edInDate->setMaximumWidth(130);
}

void TFrmTreeCodes::OpenTable()
{
    m_table->Open();
    // The grid gets its source only once the table is open.
    grdList->SetDataSource(m_source);
    UpdateActions();
}

// Returns 0 for a closed or empty table; callers treat 0 as no record.
int TFrmTreeCodes::CurrentId() const
{
    if (!m_table->Active() || m_table->IsEmpty())
        return 0;
    return m_table->FieldByName(IdField)->AsInteger();
}

void TFrmTreeCodes::UpdateActions()
{
    if (!actPrint || !tvTree)
        return; // still being built
    const bool open = m_table->Active();
    const bool editing = open && m_table->IsEditing();
    const bool browsing = open && !editing;
    // Tree commands need the tree tab, browsing, and no insert under way in InsertTreeNode.
    const bool tree = m_inTree && browsing && !m_treeWork;
    TDBTreeNode* node = tvTree->Selected();
    const bool hasNode = node && !node->IsNew();
    const bool folder = hasNode && IsFolderNode(node, *m_rules);
    // With no node at all the first folder or item can still be made.
    const bool emptyTree = tvTree->topLevelItemCount() == 0;

    actSortCode->setEnabled(!m_inTree && open);
    actSortDescr->setEnabled(!m_inTree && open);
    btnSort->setEnabled(!m_inTree && open);
    actNewFromList->setEnabled(!m_inTree && browsing);
    // An empty tree enables the plain insert commands, so the first node can still be made.
    actNewFolder->setEnabled(tree && (hasNode || emptyTree));
    actNewItemHere->setEnabled(tree && (hasNode || emptyTree));
    actNewItemLast->setEnabled(tree && (hasNode || emptyTree));
    actNewSubFolder->setEnabled(tree && folder);
    actNewItemInFolder->setEnabled(tree && folder);
    actCut->setEnabled(tree && hasNode);
    // Paste needs a node marked by CutNode.
    actPaste->setEnabled(tree && hasNode && tvTree->HasMark());
    actDelete->setEnabled(tree && hasNode);
    actRefresh->setEnabled(m_inTree && browsing);
    actReindex->setEnabled(browsing);
    actPrint->setEnabled(browsing);

    // The code is given while inserting, or later when the record has none.
    bool codeOpen = false;
    if (open && (editing || !m_table->IsEmpty())) {
        TField* code = m_table->FieldByName(CodeField);
        // While editing, the stored value decides, not the one being typed, so a record whose code
        // was empty keeps the code field open even after the user has typed a code.
        const QString stored = m_table->State() == TDataSetState::Edit
                                   ? m_table->OldValues().value(code->Index()).toString()
                                   : code->AsString();
        codeOpen = m_table->State() == TDataSetState::Insert || stored.trimmed().isEmpty();
    }
    edCode->SetReadOnly(!codeOpen);
}

void TFrmTreeCodes::ShowDetails(QWidget* focus)
{
    UpdateActions();
    // Switching to the card also runs PageChanging, which leaves the tree if it was shown.
    pgcMain->SetActivePage(tsDetails);
    if (focus)
        focus->setFocus();
}

void TFrmTreeCodes::PageChanging(QWidget* newSheet)
{
    // The table returns to browsing before it changes order or filter.
    m_table->CheckBrowseMode();
    if (newSheet == tsTree) {
        if (!m_inTree)
            EnterTree();
    } else if (m_inTree) {
        // The list locates the record that was selected in the tree.
        LeaveTree(tvTree->SelectedId());
    }
    UpdateActions();
}

void TFrmTreeCodes::EnterTree()
{
    // The current ID is read before the filter and index change, because those move the current
    // row.
    const int id = CurrentId();
    m_inTree = true;
    navigator->SetDataSource(nullptr);
    // The whole table in tree order, folders included.
    m_table->ClearFilter();
    // IPath gives the tree order, in which Reload builds the nodes from the root.
    m_table->SetIndexName(QStringLiteral("IPath"));
    tvTree->Reload(TreeRootId);
    SelectNodeOf(id);
    UpdateActions();
}

void TFrmTreeCodes::LeaveTree(int id)
{
    m_inTree = false;
    tvTree->ClearMark();
    m_table->SetIndexName(m_listIndex);
    m_table->SetFilter(ListFilter());
    // An ID of 0 leaves the row wherever the new filter put it.
    if (id != 0)
        m_table->Locate(IdField, {id});
    navigator->SetDataSource(m_source);
    UpdateActions();
}

void TFrmTreeCodes::SelectNodeOf(int id)
{
    // FindNodeByPath is tried with the record's path; with an ID of 0, no path, or no node found,
    // the first top-level node is selected when there is one.
    if (id != 0) {
        const QString path = m_table->PathOf(id);
        if (!path.isEmpty() && tvTree->FindNodeByPath(path))
            return;
    }
    if (tvTree->topLevelItemCount() > 0)
        tvTree->Select(static_cast<TDBTreeNode*>(tvTree->topLevelItem(0)));
}

void TFrmTreeCodes::SortBy(int order)
{
    m_table->CheckBrowseMode();
    // Order 1 is the description index IDesc, any other value is the code index ICD. In the tree
    // only the remembered order changes; LeaveTree applies it.
    m_listIndex = order == 1 ? QStringLiteral("IDesc") : QStringLiteral("ICD");
    (order == 1 ? actSortDescr : actSortCode)->setChecked(true);
    if (m_inTree)
        return;
    const int id = CurrentId();
    m_table->SetIndexName(m_listIndex);
    // The same record stays current in the new order.
    if (id != 0)
        m_table->Locate(IdField, {id});
}

// Opens the card on the current record. From the tree only items qualify; the tree is left onto
// that record first. A record already being edited just gets the card.
void TFrmTreeCodes::EditCurrent()
{
    RunGuarded(
        [this] {
            if (!m_table->Active())
                return;
            if (m_inTree) {
                TDBTreeNode* node = tvTree->Selected();
                if (!node || node->IsNew() || IsFolderNode(node, *m_rules))
                    return;
                m_table->CheckBrowseMode();
                LeaveTree(node->ID());
            }
            if (m_table->IsEditing()) {
                ShowDetails(edDescr);
                return;
            }
            if (m_table->IsEmpty())
                return;
            // With m_inTree now false, the AfterEdit handler shows the card.
            m_table->Edit();
        },
        this);
}

// Makes one node and its record through the tree. mode is a TNewNodeMode value. For that insert
// the rules give the record folder or item flags, and only items may be saved without a code;
// Restore puts item flags, a required code and the default text back even if the tree throws.
TDBTreeNode* TFrmTreeCodes::InsertTreeNode(bool folder, int mode)
{
    m_table->CheckBrowseMode();
    const bool projects = m_kind == TTreeCodeKind::Projects;
    m_newNodeText = folder ? QStringLiteral("Νέος φάκελος")
                           : (projects ? QStringLiteral("Νέο έργο") : QStringLiteral("Νέο κέντρο κόστους"));
    m_rules->SetNewRecordFlags(folder ? TreeFolderFlag : TreeItemFlag);
    m_rules->SetCodeOptionalOnInsert(!folder);
    struct Restore {
        TFrmTreeCodes* w;
        ~Restore()
        {
            w->m_rules->SetNewRecordFlags(TreeItemFlag);
            w->m_rules->SetCodeOptionalOnInsert(false);
            w->m_newNodeText.clear();
        }
    } restore{this};
    // Tree commands stay disabled for the length of the insert.
    TFlagScope work(m_treeWork);
    TDBTreeNode* node = nullptr;
    // With nothing selected (an empty tree) the node goes to the top level.
    if (mode == int(TNewNodeMode::AddChild))
        node = tvTree->AddChild(false);
    else if (mode == int(TNewNodeMode::AddAtEnd) && tvTree->Selected())
        node = tvTree->AddAtEnd(false);
    else
        node = tvTree->InsertBefore(false);
    if (node)
        MarkTreeNode(node, folder);
    return node;
}

void TFrmTreeCodes::NewFolder(bool asSubFolder)
{
    if (!m_inTree)
        return;
    TDBTreeNode* node =
        InsertTreeNode(true, int(asSubFolder ? TNewNodeMode::AddChild : TNewNodeMode::InsertBefore));
    UpdateActions();
    // The new folder's name is typed in place.
    if (node)
        tvTree->StartEdit(node);
}

void TFrmTreeCodes::NewItem(TNewItemPlace place)
{
    if (!m_inTree)
        return;
    // Here inserts before the selected node, Last appends after it, and InsertFolder adds the item
    // as a child of the selected folder.
    const TNewNodeMode mode = place == TNewItemPlace::Here   ? TNewNodeMode::InsertBefore
                              : place == TNewItemPlace::Last ? TNewNodeMode::AddAtEnd
                                                             : TNewNodeMode::AddChild;
    TDBTreeNode* node = InsertTreeNode(false, int(mode));
    if (!node)
        return;
    // The new item is completed on the card, code first; cancelling the card
    // takes it away again.
    const int id = node->ID();
    LeaveTree(id);
    // Set before Edit, so that cancelling the card or closing the window discards this item, and
    // AfterEdit focuses the still empty code.
    m_newItemId = id;
    m_table->Edit();
}

void TFrmTreeCodes::NewCardClosed()
{
    if (m_newItemId == 0)
        return;
    // The ID is cleared first, so a second cancel or a close does nothing more for this item.
    const int id = m_newItemId;
    m_newItemId = 0;
    RunGuarded(
        [&] {
            // The record goes through the rules, the table is refreshed, and the tree drops the
            // node by ID.
            m_rules->DiscardNewItem(id);
            m_table->Refresh();
            if (tvTree)
                tvTree->RemoveNode(id);
        },
        this);
}

void TFrmTreeCodes::NewFromList()
{
    if (m_inTree)
        return;
    m_table->CheckBrowseMode();
    // AfterInsert then opens the card with the code focused.
    m_table->Append();
}

void TFrmTreeCodes::CutNode()
{
    // Cut only marks the node; PasteNode moves it.
    if (m_inTree && tvTree->Selected())
        tvTree->MarkForCut();
    UpdateActions();
}

void TFrmTreeCodes::PasteNode()
{
    if (!m_inTree || !tvTree->HasMark())
        return;
    m_table->CheckBrowseMode();
    tvTree->Paste();
    UpdateActions();
}

void TFrmTreeCodes::DeleteNode()
{
    if (!m_inTree)
        return;
    TDBTreeNode* node = tvTree->Selected();
    if (!node || node->IsNew())
        return;
    m_table->CheckBrowseMode();
    const int id = node->ID();
    if (IsFolderNode(node, *m_rules)) {
        if (m_rules->HasChildren(id))
            throw VareloError(QStringLiteral("Ο φάκελος δεν είναι άδειος, αδύνατος η διαγραφή"));
        m_rules->DeleteRecord(id);
        m_table->Refresh();
        tvTree->RemoveNode(id);
    } else {
        if (!AskYesNo(this, QStringLiteral("Διαγραφή έργου;"), TDefaultButton::No))
            return;
        m_rules->DeleteRecord(id);
        m_table->Refresh();
        ShowInfo(this, QStringLiteral("Το έργο διαγραφηκε επιτυχώς"));
        tvTree->RemoveNode(id);
    }
    UpdateActions();
}

void TFrmTreeCodes::RefreshTree()
{
    if (!m_inTree)
        return;
    m_table->CheckBrowseMode();
    // The selection is kept by ID across the reload.
    const int id = tvTree->SelectedId();
    m_table->Refresh();
    tvTree->Reload(TreeRootId);
    SelectNodeOf(id);
    UpdateActions();
}

void TFrmTreeCodes::Reindex()
{
    m_table->CheckBrowseMode();
    // The current record is remembered from whichever view is shown, so that it can be selected
    // again after the rebuild.
    const int id = m_inTree ? tvTree->SelectedId() : CurrentId();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is restored on the way out, even when Reindex throws.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Rebuilds the rules' tree indexes; the table and, in tree mode, the nodes are then reloaded
    // from them.
    m_rules->Reindex();
    m_table->Refresh();
    if (m_inTree) {
        tvTree->Reload(TreeRootId);
        SelectNodeOf(id);
    }
    UpdateActions();
}

void TFrmTreeCodes::PrintList()
{
    m_table->CheckBrowseMode();
    // The printout gets a report context from the global session, and the rows come from the
    // rules' list, not from the grid.
    TPrnProjects printout(ReportContextOf(*Global().Session), m_kind);
    printout.SetData(TPrnProjects::Rows(m_rules->List()));
    ShowPreview(printout, this);
}

QString TFrmTreeCodes::GetCaption()
{
    // Empty with no current record; otherwise code and description, as in P01 - Offices.
    if (CurrentId() == 0)
        return {};
    return QStringLiteral("%1 - %2").arg(m_table->FieldByName(CodeField)->AsString(),
                                         m_table->FieldByName(DescrField)->AsString());
}

int TFrmTreeCodes::GetRegistryIndex() { return m_rules->RegistryIndex(); }

QVariant TFrmTreeCodes::GetMasterKey()
{
    const int id = CurrentId();
    // An empty QVariant stands for no record.
    return id == 0 ? QVariant() : QVariant(id);
}

int TFrmTreeCodes::GetImageIndex()
{
    // Shows the full attachment image only when the record can take attachments and already has at
    // least one.
    return CanAttach() && m_rules->AttachmentCount(CurrentId()) > 0 ? imgAttachmentFull : imgAttachment;
}

bool TFrmTreeCodes::CanAttach()
{
    // A record not saved yet has no ID to file attachments under.
    return m_table->State() == TDataSetState::Browse && CurrentId() != 0;
}

bool TFrmTreeCodes::eventFilter(QObject* watched, QEvent* event)
{
    const bool list = grdList && (watched == grdList || watched == grdList->viewport());
    const bool tree = tvTree && (watched == tvTree || watched == tvTree->viewport());
    // A double click on a list row or a tree item opens the card. On a folder, on empty space, or
    // while a node name is being typed, the tree handles it itself.
    if (event->type() == QEvent::MouseButtonDblClick && (list || tree)) {
        if (tree) {
            // A double click on a folder opens or closes it as usual.
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* node = static_cast<TDBTreeNode*>(tvTree->itemAt(mouse->position().toPoint()));
            if (!node || tvTree->IsEditingNode() || IsFolderNode(node, *m_rules))
                return TFrmBasic::eventFilter(watched, event);
            // The clicked node is selected first so that EditCurrent works on it.
            tvTree->Select(node);
        }
        EditCurrent();
        return true;
    }
    // Keys arrive at the widgets, not their viewports, so only those are checked.
    if (event->type() == QEvent::KeyPress && (watched == grdList || watched == tvTree)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter opens the card, except while a node name is typed or when a folder is
        // selected, where the tree keeps the key.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(tree && tvTree->IsEditingNode())) {
            if (tree && IsFolderNode(tvTree->Selected(), *m_rules))
                return TFrmBasic::eventFilter(watched, event);
            EditCurrent();
            return true;
        }
    }
    return TFrmBasic::eventFilter(watched, event);
}

void TFrmTreeCodes::WindowClosing()
{
    // An item made in the tree and left without a code does not stay behind.
    if (m_table->IsEditing() && m_newItemId != 0)
        RunGuarded([this] { m_table->Cancel(); }, this);
    TFrmBasic::WindowClosing();
}

} // namespace varelo
