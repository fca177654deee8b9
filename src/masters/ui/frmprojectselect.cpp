/*
 * Shows the modal picker for projects or cost centers. A data module of the given kind, opened for
 * browsing, supplies a table that is loaded into a read-only tree view, and an extra "none" node
 * is inserted above the top level. Each change of the current node goes through UpdateButtons,
 * Confirm accepts only when CanChoose holds, and Code turns the chosen id back into a code through
 * the rules. SelectProject and SelectCostCenter position a picker on the caller's code, run it
 * modally and write a code back only after acceptance.
 */
#include "frmprojectselect.h"

#include "core/dmmain.h"
#include "data/treetable.h"
#include "masters/dmtreecodes.h"
#include "masters/ui/frmtreecodes.h"
#include "ui/dbtreeview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

TFrmTreeCodeSelect::TFrmTreeCodeSelect(TEnhDatabase* db, TTreeCodeKind kind, QWidget* parent) : QDialog(parent)
{
    // The kind picks only the title and the object name; the data module and its rules do the
    // rest.
    const bool projects = kind == TTreeCodeKind::Projects;
    setWindowTitle(projects ? QStringLiteral("Επιλογή έργου") : QStringLiteral("Επιλογή κέντρου κόστους"));
    setObjectName(projects ? QStringLiteral("FrmProjectSelect") : QStringLiteral("FrmCostCenterSelect"));
    m_dm = std::make_unique<TDmTreeCodes>(db, kind, TDmTreeCodes::Browse);
    m_rules = m_dm->Rules();
    m_table = m_dm->Table();
    // The IPath index is set before Open, so the table is already in that order when the tree
    // loads from it.
    m_table->SetIndexName(QStringLiteral("IPath"));
    m_table->Open();

    tvTree = new TDBTreeView(this);
    tvTree->setObjectName(QStringLiteral("tvTree"));
    tvTree->SetDataSet(m_table);
    tvTree->SetReadOnly(true);
    MarkNodesOnLoad(tvTree);
    // Double clicks arrive at the viewport, while key presses arrive at the view itself, so
    // eventFilter has to watch both objects.
    tvTree->viewport()->installEventFilter(this);
    tvTree->installEventFilter(this);
    tvTree->Reload(TreeRootId);
    // The none node is added after Reload and inserted at position 0, so it stands above the
    // loaded top-level nodes.
    AddNoneNode();

    btnOk = new QPushButton(QStringLiteral("Επιλογή"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // With auto-default off, Enter on the tree is not taken by a button; eventFilter handles it
    // and confirms only a node that can be chosen.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Ακυρο"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any move of the current node re-checks CanChoose, so the choose button is enabled only on a
    // choosable node.
    connect(tvTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvTree, 1);
    layout->addLayout(buttons);
    resize(420, 480);
    tvTree->setFocus();
    UpdateButtons();
}

// The view is deleted in the body, which runs before m_dm is destroyed; the view therefore goes
// while the module's table it shows still exists. Left to QDialog, the view would be deleted only
// after the members.
TFrmTreeCodeSelect::~TFrmTreeCodeSelect()
{
    delete tvTree;
    tvTree = nullptr;
}

void TFrmTreeCodeSelect::AddNoneNode()
{
    // The reserved row is no node of the tree (it is the parent of the top
    // level): the choice "******" is an item node of its own above the top
    // level, matched by no path.
    m_noneNode = new TDBTreeNode;
    m_noneNode->SetID(TreeRootId);
    m_noneNode->SetSiblingIndex(-1);
    m_noneNode->setText(0, m_rules->NoneDescription());
    m_noneNode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    MarkTreeNode(m_noneNode, false);
    tvTree->insertTopLevelItem(0, m_noneNode);
}

bool TFrmTreeCodeSelect::Position(const QString& code)
{
    // The reserved code maps to the root id, so it selects the none node and always reports
    // success.
    if (m_rules->IdOfCode(code) == TreeRootId) {
        tvTree->Select(m_noneNode);
        UpdateButtons();
        return true;
    }
    const QString path = m_rules->PathOfCode(code);
    // An empty path means the rules know no such code, and it is treated as not found without
    // searching the tree; clearing the current item then disables the choose button.
    const bool found = !path.isEmpty() && tvTree->FindNodeByPath(path);
    if (!found)
        tvTree->setCurrentItem(nullptr);
    UpdateButtons();
    return found;
}

bool TFrmTreeCodeSelect::CanChoose() const
{
    TDBTreeNode* node = tvTree->Selected();
    // No selection, a new node and a folder node are refused; any other node can be chosen.
    return node && !node->IsNew() && !IsFolderNode(node, *m_rules);
}

QString TFrmTreeCodeSelect::Code() const
{
    if (!CanChoose())
        return {};
    const int id = tvTree->Selected()->ID();
    // The none node carries the root id, which is answered with ReservedTreeCode instead of a
    // lookup through the rules.
    return id == TreeRootId ? ReservedTreeCode : m_rules->CodeOf(id);
}

void TFrmTreeCodeSelect::Confirm()
{
    if (CanChoose())
        accept();
}

void TFrmTreeCodeSelect::UpdateButtons() { btnOk->setEnabled(CanChoose()); }

bool TFrmTreeCodeSelect::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on an item selects it and confirms. A double click on a folder or on empty
    // space falls through to the default handling, so folders still open and close.
    if (tvTree && event->type() == QEvent::MouseButtonDblClick && watched == tvTree->viewport()) {
        auto* node = static_cast<TDBTreeNode*>(tvTree->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        if (node && !IsFolderNode(node, *m_rules)) {
            tvTree->Select(node);
            Confirm();
            return true;
        }
    }
    if (tvTree && event->type() == QEvent::KeyPress && watched == tvTree) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed even on a folder; Confirm then does nothing, so the dialog stays open.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

bool Run(TFrmTreeCodeSelect& picker, QString& code)
{
    // The result of Position is ignored; an unknown code simply opens the picker with nothing
    // selected.
    picker.Position(code);
    if (picker.exec() != QDialog::Accepted)
        return false;
    // Acceptance only happens through Confirm, which required CanChoose, so the returned code is
    // never empty.
    code = picker.Code();
    return true;
}

} // namespace

bool SelectProject(QWidget* parent, QString& code)
{
    // Without the main data module, no picker is shown and the code is left unchanged.
    if (!DmMain())
        return false;
    TFrmProjectSelect picker(DmMain()->dbMain(), parent);
    return Run(picker, code);
}

bool SelectCostCenter(QWidget* parent, QString& code)
{
    if (!DmMain())
        return false;
    TFrmCostCenterSelect picker(DmMain()->dbMain(), parent);
    return Run(picker, code);
}

} // namespace varelo
