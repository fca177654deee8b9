/*
 * Keeps the project and cost-center tables as trees that hang from the reserved row 1 and enforces
 * the rules for saving and deleting their records. EnsureTreeRoots runs from every TTreeCodes
 * constructor and from Reindex; it creates that row and lifts the ID counter above every stored
 * ID. All of TTreeCodes' look-ups, checks and repairs build their SQL through Sql, which fills in
 * the kind's table and the item condition before the database expands the field names. InstallOn
 * hooks the checks onto a tree table's events, so edits made in the window go through
 * CheckBeforePost and DeleteRecord. TProjects adds the default-project refusal through
 * CheckItemInUse.
 */
#include "projects.h"

#include "core/attachments.h"
#include "core/subsystemrules.h"

#include "core/fieldhelpers.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "data/autoincrement.h"
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/treetable.h"
#include "data/vareloerror.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace varelo {

namespace {

// Field names for FieldByName on a data set; inside SQL text the same fields are written in braces
// for Expand.
const QString IdField = QStringLiteral("ID");
const QString ParentField = QStringLiteral("HeadProyp");
const QString IndexField = QStringLiteral("NodeIndex");
const QString PathField = QStringLiteral("Path");
const QString FlagsField = QStringLiteral("FLAGS");
const QString CodeField = QStringLiteral("CD");
const QString DescrField = QStringLiteral("DESCR");

// A row is an item (project or cost center) unless it is marked as a folder;
// rows of older versions may have no flags at all.
const QString ItemCondition = QStringLiteral("COALESCE({FLAGS}, 0) = 0");

QString TableOf(TTreeCodeKind kind)
{
    return kind == TTreeCodeKind::Projects ? QStringLiteral("PRJS") : QStringLiteral("CSTCNTR");
}

QString RootDescription(TTreeCodeKind kind)
{
    return kind == TTreeCodeKind::Projects ? QStringLiteral("Χωρίς έργο") : QStringLiteral("Χωρίς κέντρο κόστους");
}

// Works on one kind's table: the root row first, then the ID counter.
void EnsureRoot(TEnhDatabase* db, TTreeCodeKind kind)
{
    const QString table = TableOf(kind);
    // "{T}" becomes the braced table name before Expand, so the table name is expanded together
    // with the other braced names.
    auto sql = [&](QString text) { return db->Expand(text.replace(QStringLiteral("{T}"), QStringLiteral("{%1}").arg(table))); };
    // The root is a folder with parent 0, index 0 and an empty path. ON CONFLICT DO NOTHING keeps
    // the insert from failing when row 1 appears between the check and the insert.
    if (!db->Exists(sql(QStringLiteral("SELECT 1 FROM {T} WHERE {ID} = 1"))))
        db->Exec(sql(QStringLiteral("INSERT INTO {T} ({ID}, {HeadProyp}, {NodeIndex}, {Path}, {FLAGS}, {CD}, {DESCR}) "
                                    "VALUES (1, 0, 0, '', ?, ?, ?) ON CONFLICT ({ID}) DO NOTHING")),
                 {TreeFolderFlag, ReservedTreeCode, RootDescription(kind)});

    // The numbering must hand out only IDs above every stored one.
    TCustomAutoIncrement* numbering = db->NumberingProvider();
    numbering->Prepare();
    const QString key = numbering->CounterKey(table);
    // MAX of an empty column is null, which toInt reads as 0; the floor of 1 keeps the counter at
    // or above the root's ID.
    const int maxId = std::max(1, db->Scalar(sql(QStringLiteral("SELECT MAX({ID}) FROM {T}"))).toInt());
    const QVariant counter =
        db->Scalar(db->Expand(QStringLiteral("SELECT {AUTOINC} FROM {FAUTOINC} WHERE {TABLENAME} = ?")), {key});
    // Example: stored IDs up to 57 and a counter of 60 means there is nothing to do; a counter of
    // 40, or none, goes on to the upsert.
    if (counter.isValid() && !counter.isNull() && counter.toInt() >= maxId)
        return;
    // The WHERE on the update only raises the counter: a value already at or above maxId is left
    // as it is.
    db->Exec(db->Expand(QStringLiteral("INSERT INTO {FAUTOINC} ({TABLENAME}, {AUTOINC}) VALUES (?, ?) "
                                       "ON CONFLICT ({TABLENAME}) DO UPDATE SET {AUTOINC} = ? "
                                       "WHERE {FAUTOINC}.{AUTOINC} IS NULL OR {FAUTOINC}.{AUTOINC} < ?")),
             {key, maxId, maxId, maxId});
}

} // namespace

void EnsureTreeRoots(TEnhDatabase* db)
{
    // No write is attempted on a read-only connection, so the tables may lack their root there.
    if (db->Info().readOnly)
        return;
    EnsureRoot(db, TTreeCodeKind::Projects);
    EnsureRoot(db, TTreeCodeKind::CostCenters);
}

// ---------------------------------------------------------------- TTreeCodes

TTreeCodes::TTreeCodes(TEnhDatabase* db, TTreeCodeKind kind) : m_db(db), m_kind(kind) { EnsureTreeRoots(db); }

TTreeCodes::~TTreeCodes() = default;

QString TTreeCodes::TableName() const { return TableOf(m_kind); }

int TTreeCodes::RegistryIndex() const
{
    return m_kind == TTreeCodeKind::Projects ? ProjectsRegistryIndex : CostCentersRegistryIndex;
}

QString TTreeCodes::ReservedMessage() const
{
    return m_kind == TTreeCodeKind::Projects ? QStringLiteral("Δεσμευμένος Κωδικός Εργου")
                                             : QStringLiteral("Δεσμευμένος Κωδικός Κέντρου Κόστους");
}

// Both replacements must come before Expand, because the text they insert still holds braced names
// for Expand to resolve.
QString TTreeCodes::Sql(const QString& text) const
{
    QString s = text;
    s.replace(QStringLiteral("{T}"), QStringLiteral("{%1}").arg(TableName()));
    s.replace(QStringLiteral("{ITEM}"), ItemCondition);
    return m_db->Expand(s);
}

// The caller's query is wrapped in EXISTS, so its placeholders take the params; the result is true
// when it yields at least one row.
bool TTreeCodes::Any(const QString& sql, const QVariantList& params) const
{
    return m_db->Scalar(QStringLiteral("SELECT CASE WHEN EXISTS (%1) THEN 1 ELSE 0 END").arg(Sql(sql)), params).toInt() !=
           0;
}

QString TTreeCodes::ItemFilter() const { return m_db->Expand(ItemCondition); }

QList<TTreeCodeRow> TTreeCodes::List() const
{
    // The root is excluded by its ID as well, because a root whose FLAGS is 0 or null would
    // otherwise pass the item condition. Sorting on ID after CD keeps duplicate codes in a fixed
    // order.
    QSqlQuery q = m_db->Exec(Sql(QStringLiteral("SELECT {ID}, {CD}, {DESCR}, {IN_DATE} FROM {T} "
                                                "WHERE {ITEM} AND {ID} <> ? ORDER BY {CD}, {ID}")),
                             {TreeRootId});
    QList<TTreeCodeRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), StoredDate(q.value(3))});
    return rows;
}

// The code is trimmed before every comparison. The reserved code maps to the root without a query,
// and when several items share a code the lowest ID wins.
int TTreeCodes::IdOfCode(const QString& code) const
{
    if (code.trimmed().isEmpty())
        return 0;
    if (code.trimmed() == ReservedTreeCode)
        return TreeRootId;
    QSqlQuery q = m_db->Exec(
        Sql(QStringLiteral("SELECT {ID} FROM {T} WHERE {CD} = ? AND {ITEM} AND {ID} <> ? ORDER BY {ID}")),
        {code.trimmed(), TreeRootId});
    return q.next() ? q.value(0).toInt() : 0;
}

QString TTreeCodes::PathOfCode(const QString& code) const
{
    const int id = IdOfCode(code);
    // Neither an unknown code nor the root has a path.
    if (id == 0 || id == TreeRootId)
        return {};
    return m_db->Scalar(Sql(QStringLiteral("SELECT {Path} FROM {T} WHERE {ID} = ?")), {id}).toString();
}

QString TTreeCodes::NoneDescription() const
{
    // A description that is blank after trimming falls back to the built-in text for the kind.
    const QString stored =
        m_db->Scalar(Sql(QStringLiteral("SELECT {DESCR} FROM {T} WHERE {ID} = ?")), {TreeRootId}).toString().trimmed();
    return stored.isEmpty() ? RootDescription(m_kind) : stored;
}

std::unique_ptr<TEnhQuery> TTreeCodes::NewChoices() const
{
    auto choices = std::make_unique<TEnhQuery>(m_db);
    // The reserved row keeps its place at the top whatever its stored code.
    choices->SetSQL(Sql(QStringLiteral(
        "SELECT CASE WHEN {ID} = :root THEN :reserved ELSE {CD} END AS {CD}, "
        "CASE WHEN {ID} = :root THEN :none ELSE {DESCR} END AS {DESCR} FROM {T} "
        "WHERE {ID} = :root OR ({ITEM} AND COALESCE({CD}, '') <> '') "
        "ORDER BY CASE WHEN {ID} = :root THEN 0 ELSE 1 END, {CD}, {ID}")));
    choices->SetParam(QStringLiteral("root"), TreeRootId);
    choices->SetParam(QStringLiteral("reserved"), ReservedTreeCode);
    // The description is read once, here, so the open query keeps it even if the root row is
    // edited later.
    choices->SetParam(QStringLiteral("none"), NoneDescription());
    choices->Open();
    return choices;
}

QString TTreeCodes::CodeOf(int id) const
{
    return m_db->Scalar(Sql(QStringLiteral("SELECT {CD} FROM {T} WHERE {ID} = ?")), {id}).toString();
}

bool TTreeCodes::IsFolder(int id) const
{
    // Only FLAGS equal to the folder flag counts, so a null FLAGS is an item here as well, in line
    // with the item condition.
    return Any(QStringLiteral("SELECT 1 FROM {T} WHERE {ID} = ? AND {FLAGS} = ?"), {id, TreeFolderFlag});
}

bool TTreeCodes::HasChildren(int id) const
{
    // The ID <> id guard keeps a row that names itself as its own parent from counting as its own
    // child.
    return Any(QStringLiteral("SELECT 1 FROM {T} WHERE {HeadProyp} = ? AND {ID} <> ?"), {id, id});
}

bool TTreeCodes::CodeTaken(const QString& code, int exceptId) const
{
    // exceptId lets a record being edited skip its own row; only items are compared, so a folder's
    // code never blocks an item.
    return Any(QStringLiteral("SELECT 1 FROM {T} WHERE {CD} = ? AND {ITEM} AND {ID} <> ?"), {code.trimmed(), exceptId});
}

void TTreeCodes::CheckBeforePost(TEnhDataSet* ds) const
{
    TField* id = ds->FieldByName(IdField);
    TField* code = ds->FieldByName(CodeField);
    TField* flags = ds->FieldByName(FlagsField);
    // Insert mode decides both whether a missing code is allowed and which row is skipped in the
    // uniqueness check.
    const bool inserting = ds->State() == TDataSetState::Insert;
    const QString text = code->AsString().trimmed();
    // The row that stands for "none" keeps its code; no other row takes it.
    if (text == ReservedTreeCode || (!id->IsNull() && id->AsInteger() == TreeRootId))
        throw VareloError(ReservedMessage());

    // A null FLAGS or TreeItemFlag makes an item; a folder skips all the code checks below.
    const bool item = flags->IsNull() || flags->AsInteger() == TreeItemFlag;
    if (item) {
        if (text.isEmpty()) {
            // A node the tree has just created gets its code on the card next.
            if (!(inserting && m_codeOptionalOnInsert))
                RequireText(code);
        } else {
            // A new code, a changed one, or a folder turned item: the code must be free.
            const QVariantList& old = ds->OldValues();
            // Without old values the record counts as changed. Codes compare folded, so a stored
            // "pr1" edited to "PR1" is no change and is not looked up again; a folder turned item
            // always is.
            const bool changed = inserting || old.isEmpty() ||
                                 !EqualFolded(old.value(code->Index()).toString().trimmed(), text) ||
                                 old.value(flags->Index()).toInt() != TreeItemFlag;
            // An insert, or a row without an ID yet, passes 0, so every item with the code counts.
            if (changed && CodeTaken(text, inserting || id->IsNull() ? 0 : id->AsInteger()))
                throw VareloError(QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        }
    }

    // A record entered in the list becomes the last top-level node.
    TField* parent = ds->FieldByName(ParentField);
    if (parent->IsNull()) {
        const QVariant max =
            m_db->Scalar(Sql(QStringLiteral("SELECT MAX({NodeIndex}) FROM {T} WHERE {HeadProyp} = ? AND {ID} <> ?")),
                         {TreeRootId, TreeRootId});
        // Example: top-level indexes 0, 1 and 4 give index 5; with no top-level node the index is
        // 0. The ID guard keeps the root out of the count.
        const int index = max.isNull() ? 0 : max.toInt() + 1;
        parent->SetAsInteger(TreeRootId);
        ds->FieldByName(IndexField)->SetAsInteger(index);
        ds->FieldByName(PathField)->SetAsString(TTreeTable::ChildPath(QString(), index));
    }
}

// A node with children is refused even when it is an item.
void TTreeCodes::CheckMayDelete(int id) const
{
    if (id == TreeRootId)
        throw VareloError(ReservedMessage());
    // Deleting a node takes its subtree with it: only a node without children goes.
    if (HasChildren(id))
        throw VareloError(QStringLiteral("Ο φάκελος δεν είναι άδειος, αδύνατος η διαγραφή"));
    // An empty folder is deleted without the usage checks, which apply only to items.
    if (IsFolder(id))
        return;
    const QString code = CodeOf(id).trimmed();
    // What the subsystems above keep of the item (documents of every company,
    // daily work ...), by the item's ID.
    CheckNotInUse(m_db, TableName(), id);
    // The registered checks run first, so a document that uses the item is reported before a
    // kind's own refusal.
    CheckItemInUse(id, code);
}

// The base kind adds no checks of its own; cost centers rely on it as it is.
void TTreeCodes::CheckItemInUse(int, const QString&) const {}

void TTreeCodes::DeleteRecord(int id)
{
    // The checks run inside the transaction, so a refusal leaves before anything is deleted or
    // committed.
    TTransaction tx(m_db);
    CheckMayDelete(id);
    TTreeTable tree(m_db);
    Configure(&tree);
    tree.DeleteSubtree(id);
    // Attachments are keyed by the registry index and the ID as text, the same key AttachmentCount
    // reads.
    TAttachments(m_db).DeleteOf(RegistryIndex(), QString::number(id));
    tx.Commit();
}

void TTreeCodes::DiscardNewItem(int id)
{
    TTransaction tx(m_db);
    // It leaves silently, without committing, for the root, a node with children, a folder, a
    // missing row or an item that has a code by now.
    if (id == TreeRootId || HasChildren(id) ||
        !Any(QStringLiteral("SELECT 1 FROM {T} WHERE {ID} = ? AND {ITEM} AND COALESCE({CD}, '') = ''"), {id}))
        return;
    TTreeTable tree(m_db);
    Configure(&tree);
    tree.DeleteSubtree(id);
    tx.Commit();
}

void TTreeCodes::Reindex()
{
    // The root must exist before orphaned rows are hung on it below.
    EnsureTreeRoots(m_db);
    TTransaction tx(m_db);
    // A missing FLAGS becomes an item on every row except the root, which stays a folder.
    m_db->Exec(Sql(QStringLiteral("UPDATE {T} SET {FLAGS} = ? WHERE {FLAGS} IS NULL AND {ID} <> ?")),
               {TreeItemFlag, TreeRootId});
    // Rows without a parent, or under a parent that is gone, hang under the root.
    m_db->Exec(Sql(QStringLiteral("UPDATE {T} SET {HeadProyp} = ? WHERE {ID} <> ? AND ({HeadProyp} IS NULL OR "
                                  "{HeadProyp} = 0 OR {HeadProyp} NOT IN (SELECT {ID} FROM {T}))")),
               {TreeRootId, TreeRootId});
    // Rows caught in a loop of parents (one is its own ancestor) cannot be
    // reached from the root: the first of them moves to the top level, until
    // every row is reachable.
    for (;;) {
        // Each pass reads every parent link, walks breadth-first from the root and moves the
        // lowest unreached ID to the top level. Example: rows 5 and 6 naming each other as
        // parents: the first pass moves 5 under the root and the second reaches 6 through 5 and
        // stops.
        QHash<int, QList<int>> children;
        QList<int> ids;
        QSqlQuery q = m_db->Exec(Sql(QStringLiteral("SELECT {ID}, {HeadProyp} FROM {T} ORDER BY {ID}")));
        while (q.next()) {
            ids << q.value(0).toInt();
            children[q.value(1).toInt()] << q.value(0).toInt();
        }
        // A moved row becomes reachable and stays so, so the number of passes cannot exceed the
        // number of rows.
        QSet<int> reached{TreeRootId};
        QList<int> queue{TreeRootId};
        while (!queue.isEmpty()) {
            for (int child : children.value(queue.takeFirst()))
                if (!reached.contains(child)) {
                    reached.insert(child);
                    queue << child;
                }
        }
        int stray = 0;
        for (int id : ids)
            if (!reached.contains(id)) {
                stray = id;
                break;
            }
        if (stray == 0)
            break;
        m_db->Exec(Sql(QStringLiteral("UPDATE {T} SET {HeadProyp} = ? WHERE {ID} = ?")), {TreeRootId, stray});
    }
    TTreeTable tree(m_db);
    Configure(&tree);
    // Indexes and paths are computed again only after every row hangs from the root.
    tree.Renumber(TreeRootId, true);
    tx.Commit();
}

int TTreeCodes::AttachmentCount(int id) const
{
    return TAttachments(m_db).Count(RegistryIndex(), QString::number(id));
}

void TTreeCodes::Configure(TTreeTable* table) const
{
    // A table that already has a name keeps it; only an unnamed one gets the kind's table.
    if (table->TableName().isEmpty())
        table->SetTableName(TableName());
    table->SetStandardTreeFields();
}

void TTreeCodes::InstallOn(TTreeTable* table)
{
    Configure(table);
    table->SetAutoIncrement(IdField);
    // The handlers capture this, so this object must outlive the table's use of them.
    table->OnNewRecord += [this](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate::currentDate());
        // The flags are read when the record is created, so a folder action must set them before
        // it inserts.
        ds->FieldByName(FlagsField)->SetValue(m_newFlags);
    };
    table->BeforePost += [this](TEnhDataSet* ds) { CheckBeforePost(ds); };
    // The whole deletion happens here; the table's own delete then finds the row gone.
    table->BeforeDelete += [this](TEnhDataSet* ds) { DeleteRecord(ds->FieldByName(IdField)->AsInteger()); };
    // Messages name the fields by their captions. Fields are made anew at every open.
    auto labels = [](TEnhDataSet* ds) {
        ds->FieldByName(CodeField)->SetDisplayLabel(QStringLiteral("Κωδικός"));
        ds->FieldByName(DescrField)->SetDisplayLabel(QStringLiteral("Περιγραφή"));
        ds->FieldByName(QStringLiteral("IN_DATE"))->SetDisplayLabel(QStringLiteral("Ημερομηνία~Εισαγωγής"));
    };
    table->AfterOpen += labels;
    // AfterOpen covers only later opens, so a table that is already open gets its labels now.
    if (table->Active())
        labels(table);
}

// ----------------------------------------------------------------- TProjects

void TProjects::CheckItemInUse(int, const QString& code) const
{
    // With an empty code no parameter value can match, so there is nothing to look up.
    if (code.isEmpty())
        return;
    // A company whose new documents start with this project keeps it.
    QSqlQuery q = m_db->Exec(Sql(QStringLiteral("SELECT p.{COMPANY_CD}, c.{DESCR} FROM {PRMS} p "
                                                "LEFT JOIN {COMPANIS} c ON c.{CD} = p.{COMPANY_CD} "
                                                "WHERE p.{COMPANY_CD} >= 0 AND p.{CD} = ? AND p.{PrmVal} = ? "
                                                "ORDER BY p.{COMPANY_CD}")),
                             {Param::DefaultProject, code});
    if (q.next()) {
        const QString company = q.value(1).toString().trimmed();
        throw VareloError(QStringLiteral("Το Εργο είναι το προεπιλεγμένο έργο της εταιρίας \"%1\"")
                              .arg(company.isEmpty() ? q.value(0).toString() : company));
    }
}

} // namespace varelo
