#pragma once

#include "core/nonecode.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace varelo {

class TEnhDataSet;
class TEnhDatabase;
class TEnhQuery;
class TTreeTable;

// Projects (PRJS) and cost centers (CSTCNTR) are trees of folders and items.
// Row 1 of each table is the reserved row that stands for "no project" / "no
// cost center": code "******", stored as a folder (so it is never listed,
// printed or shown in the tree window) and the parent of every top-level node.
// Where a document chooses a project or cost center it is a choice like an
// item: the look-ups accept "******" and the drop-downs and pickers offer it.
constexpr int TreeRootId = 1;
constexpr int TreeItemFlag = 0;   // FLAGS of a project or cost center
constexpr int TreeFolderFlag = 1; // FLAGS of a folder
inline const QString& ReservedTreeCode = NoneCode;

// Registry entries of the two tables; attachments of a record are filed under
// the entry's file name with the record's ID as key.
constexpr int CostCentersRegistryIndex = 8;
constexpr int ProjectsRegistryIndex = 13;

enum class TTreeCodeKind { Projects, CostCenters };

// Creates the reserved row 1 of both tables where it is missing and moves the
// tables' record numbering past every stored ID (so 1 is never handed out
// again). Does nothing on a read-only connection.
void EnsureTreeRoots(TEnhDatabase* db);

// One project or cost center as the printed list shows it.
struct TTreeCodeRow {
    int id = 0;
    QString code;
    QString descr;
    QDate inDate;
};

// What projects and cost centers share: saving and deleting a record, the
// lists, the look-ups of the pickers and the repair of the tree. TProjects
// and TCostCenters add what is their own.
class TTreeCodes {
public:
    TTreeCodes(TEnhDatabase* db, TTreeCodeKind kind);
    virtual ~TTreeCodes();

    TEnhDatabase* Database() const { return m_db; }
    TTreeCodeKind Kind() const { return m_kind; }
    QString TableName() const;  // "PRJS" / "CSTCNTR"
    int RegistryIndex() const;
    // "Δεσμευμένος Κωδικός Εργου" / "Δεσμευμένος Κωδικός Κέντρου Κόστους"
    QString ReservedMessage() const;

    // The condition that keeps a table of this kind to its items (for the list).
    QString ItemFilter() const;
    // Every item (not the folders), in code order.
    QList<TTreeCodeRow> List() const;

    // The look-up of a code typed or chosen where a document names a project
    // (cost center): the ID of the item with the code (codes compare without
    // regard to case), TreeRootId for "******", 0 for anything else (a
    // folder's code, an unknown or empty one).
    int IdOfCode(const QString& code) const;
    // The stored path of the item with the code; empty when none (and for
    // "******": the reserved row is no node of the tree).
    QString PathOfCode(const QString& code) const;
    // The text the choice "******" is shown with: the stored description of
    // the reserved row, or "Χωρίς έργο" / "Χωρίς κέντρο κόστους" when it has none.
    QString NoneDescription() const;
    // The choices of a drop-down, open: "******" with NoneDescription() first,
    // then every item that has a code, in code order; fields CD and DESCR.
    std::unique_ptr<TEnhQuery> NewChoices() const;
    QString CodeOf(int id) const;
    bool IsFolder(int id) const;
    bool HasChildren(int id) const;
    // Whether an item other than exceptId already has the code.
    bool CodeTaken(const QString& code, int exceptId = 0) const;

    // New records start as items; the tree's folder actions set the folder
    // flag for the node they create, and set it back after.
    void SetNewRecordFlags(int flags) { m_newFlags = flags; }
    int NewRecordFlags() const { return m_newFlags; }
    // While on, an item may be inserted without a code: a node the tree
    // creates gets its code on the card right after. Off by default.
    void SetCodeOptionalOnInsert(bool on) { m_codeOptionalOnInsert = on; }

    // The checks of a record before it is saved, then the place of a record
    // inserted from the list (a new top-level node, last among them).
    void CheckBeforePost(TEnhDataSet* ds) const;

    // The refusals of a deletion, in order; the first that applies is raised:
    // the root, a node with children ("Ο φάκελος δεν είναι άδειος, αδύνατος η
    // διαγραφή"), what the subsystems register on the kind's table (key: the
    // item's ID; documents of any company, daily work ...), then what each
    // kind adds (CheckItemInUse).
    void CheckMayDelete(int id) const;
    // Deletes the record and its attached files after CheckMayDelete, closes
    // the gap among its siblings and corrects their paths, all in one
    // transaction.
    void DeleteRecord(int id);
    // Removes an item created in the tree whose card was cancelled before it
    // got a code (nothing when it has one by now).
    void DiscardNewItem(int id);

    // "Ενημέρωση δεικτών δένδρου": every row but the root gets FLAGS 0 where
    // empty and the root as parent where it has none (empty, 0, or a row that
    // does not exist); then the order numbers and paths of the whole tree are
    // computed again from the root. One transaction.
    void Reindex();

    int AttachmentCount(int id) const;

    // Makes a tree table of this kind follow these rules: numbering of ID,
    // the defaults of a new record (date of entry, flags), the saving checks
    // and deletion through DeleteRecord.
    void InstallOn(TTreeTable* table);
    // Configures the tree fields of a table of this kind (ID, HeadProyp,
    // NodeIndex, DESCR, Path) and names the table.
    void Configure(TTreeTable* table) const;

protected:
    // The refusals of an item that are the kind's own (after the documents).
    virtual void CheckItemInUse(int id, const QString& code) const;
    bool Any(const QString& sql, const QVariantList& params) const;
    QString Sql(const QString& text) const; // "{T}" is this kind's table

    TEnhDatabase* m_db;

private:
    TTreeCodeKind m_kind;
    int m_newFlags = TreeItemFlag;
    bool m_codeOptionalOnInsert = false;
};

// The order of the checks the subsystems register on "PRJS" (key: the
// project's ID); the projects' own check, the default project, comes after.
namespace ProjectInUseRank {
constexpr int Documents = 0;             // documents of any company
constexpr int MachineWork = 10;          // machines' daily work
constexpr int EmployeeWork = 20;         // employees' daily work
constexpr int PieceWork = 30;            // piece-work crews' daily work
constexpr int InsuranceDeclaration = 40; // rows of the insurance declaration
} // namespace ProjectInUseRank

// Projects: a project named by documents, labour, insurance declarations or
// a company's default-project parameter is kept.
class TProjects : public TTreeCodes {
public:
    explicit TProjects(TEnhDatabase* db) : TTreeCodes(db, TTreeCodeKind::Projects) {}

protected:
    // A company's default project.
    void CheckItemInUse(int id, const QString& code) const override;
};

// Cost centers: one named by documents is kept (the shared checks).
class TCostCenters : public TTreeCodes {
public:
    explicit TCostCenters(TEnhDatabase* db) : TTreeCodes(db, TTreeCodeKind::CostCenters) {}
};

} // namespace varelo
