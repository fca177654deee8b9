#pragma once

#include "masters/projects.h"
#include "ui/attachmentowner.h"
#include "ui/frmbasic.h"

#include <memory>

class QAction;
class QToolButton;

namespace varelo {

class TDBNavigator;
class TDBTreeNode;
class TDBTreeView;
class TDmTreeCodes;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDataSet;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;
class TTreeTable;

// Folder and item nodes of the project and cost-center trees: the kind is
// kept on the node (read from the record's FLAGS when the node is loaded)
// and shown by its image.
void MarkTreeNode(TDBTreeNode* node, bool folder);
// Whether the node is a folder; nodes not yet marked are looked up.
bool IsFolderNode(TDBTreeNode* node, const TTreeCodes& rules);
// Makes a tree view mark its nodes as they load.
void MarkNodesOnLoad(TDBTreeView* view);

// What the projects and cost-centers windows share: the list of the items
// ("Περιεχόμενα", filtered to FLAGS = 0), the whole tree ("Δένδρο") and the
// card ("Λεπτομέρειες") over one tree table; the tree actions, sorting,
// deletion, the repair of the tree, the printed list and attachments.
// A subclass fills tsDetails, then calls OpenTable().
class TFrmTreeCodes : public TFrmBasic, public IAttachmentOwner {
    Q_OBJECT
public:
    // Its rows belong to no company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }
    TFrmTreeCodes(std::unique_ptr<TDmTreeCodes> dm, QWidget* parent = nullptr);
    ~TFrmTreeCodes() override;

    QString IniSection() const override;

    TDmTreeCodes* Dm() const { return m_dm; }
    TTreeTable* Table() const { return m_table; }
    TTreeCodes* Rules() const { return m_rules; }
    TEnhDataSource* Source() const { return m_source; }
    TTreeCodeKind Kind() const { return m_kind; }
    bool OnTreeSheet() const { return m_inTree; }

    // Starts editing the current item (a double click or Enter on the list or
    // on an item node); folders are not edited.
    void EditCurrent();
    // 0 by code, 1 by description.
    void SortBy(int order);
    // The tree actions.
    void NewFolder(bool asSubFolder);
    enum class TNewItemPlace { Here, Last, InFolder };
    void NewItem(TNewItemPlace place);
    void NewFromList();
    void CutNode();
    void PasteNode();
    void DeleteNode();
    void RefreshTree();
    void Reindex();
    void PrintList();

    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsContents = nullptr;
    QWidget* tsTree = nullptr;
    QWidget* tsDetails = nullptr;
    TEnhDBGrid* grdList = nullptr;
    TDBTreeView* tvTree = nullptr;
    TDBNavigator* navigator = nullptr;
    TEnhDBEdit* edCode = nullptr;
    TEnhDBEdit* edDescr = nullptr;
    TEnhDBDateEdit* edInDate = nullptr;

    QToolButton* btnNew = nullptr;
    QToolButton* btnSort = nullptr;
    QToolButton* btnTree = nullptr;
    QAction* actSortCode = nullptr;
    QAction* actSortDescr = nullptr;
    QAction* actNewFromList = nullptr;
    QAction* actNewFolder = nullptr;
    QAction* actNewSubFolder = nullptr;
    QAction* actNewItemHere = nullptr;
    QAction* actNewItemLast = nullptr;
    QAction* actNewItemInFolder = nullptr;
    QAction* actCut = nullptr;
    QAction* actPaste = nullptr;
    QAction* actDelete = nullptr;
    QAction* actRefresh = nullptr;
    QAction* actReindex = nullptr;
    QAction* actPrint = nullptr;

    // IAttachmentOwner: "code - description", the table's registry entry, the ID.
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

protected:
    // Opens the table on the list sheet; called by the subclass once its card
    // is built. The base makes edCode, edDescr and edInDate on tsDetails; the
    // subclass places them.
    void OpenTable();
    void UpdateActions();
    // Takes the sheets and their controls down (before the tables they show).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void WindowClosing() override;

private:
    void BuildActions();
    void BuildSheets();
    void PageChanging(QWidget* newSheet);
    void EnterTree();
    void LeaveTree(int id);
    void SelectNodeOf(int id);
    int CurrentId() const;
    void ShowDetails(QWidget* focus);
    TDBTreeNode* InsertTreeNode(bool folder, int mode);
    void NewCardClosed();
    QString ListFilter() const;

    TEnhDatabase* m_db;
    TTreeCodeKind m_kind;
    TDmTreeCodes* m_dm;
    TTreeCodes* m_rules;
    TTreeTable* m_table;
    TEnhDataSource* m_source = nullptr;
    QString m_listIndex = QStringLiteral("ICD");
    bool m_inTree = false;
    bool m_treeWork = false;  // the tree is storing a node: no sheet changes
    int m_newItemId = 0;      // an item made in the tree whose card is open
    QString m_newNodeText;
};

} // namespace varelo
