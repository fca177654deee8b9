/*
 * Builds a code-table window over one table taken from its module: a read-only list page, a form
 * card page, a navigator and subclass actions on the tool bar. Inserting or editing through the
 * data source switches to the card with the focus set. Every change of the table's state, current
 * row or rows reruns UpdateActions, which sets the code box's write access and enables the
 * window's actions. A subclass adds columns, card rows and actions, then calls OpenTable().
 */
#include "frmcodetable.h"

#include "core/dmcodetable.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "datasetmodel.h"
#include "dbnavigator.h"
#include "enhdbdateedit.h"
#include "enhdbedit.h"
#include "enhdbgrid.h"
#include "enhpagectrl.h"
#include "errorhandler.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

// Members initialise in declaration order (m_db, m_section, m_dm, m_table), so dm->Database() is
// read before dm is moved, and m_table reads the already set m_dm. Reordering those declarations
// would break this.
TFrmCodeTable::TFrmCodeTable(std::unique_ptr<TDmCodeTable> dm, const QString& section, QWidget* parent)
    : TFrmBasic(parent), m_db(dm->Database()), m_section(section), m_dm(Adopt(std::move(dm))), m_table(m_dm->Table())
{
    setObjectName(section);
    m_source = new TEnhDataSource(m_table, this);
    // Focus falls back to the other box when one was never added. If neither exists, ShowDetails
    // sets no focus.
    m_source->AfterInsert += [this](TEnhDataSet*) { ShowDetails(edCode ? static_cast<QWidget*>(edCode) : edDescr); };
    m_source->AfterEdit += [this](TEnhDataSet*) { ShowDetails(edDescr ? static_cast<QWidget*>(edDescr) : edCode); };

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();

    pgcMain = new TEnhPageCtrl(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsContents = new QWidget;
    tsDetails = new QWidget;
    pgcMain->addTab(tsContents, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsDetails, QStringLiteral("Λεπτομέρειες"));

    grdList = new TEnhDBGrid(tsContents);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetReadOnly(true);
    grdList->SetRowSelect(true);
    grdList->SetAdjustColumnWidth(true);
    grdList->SetLayoutSection(section);
    // Double clicks arrive at the viewport and key presses at the grid, so both are filtered.
    grdList->viewport()->installEventFilter(this);
    grdList->installEventFilter(this);
    auto* contents = new QVBoxLayout(tsContents);
    contents->setContentsMargins(0, 0, 0, 0);
    contents->addWidget(grdList);

    m_card = new QFormLayout(tsDetails);
    MainLayout()->addWidget(pgcMain, 1);
    resize(720, 420);

    // The same refresh runs for all three signals, so action states follow every move, state
    // change and row change.
    auto refresh = [this] { UpdateActions(); };
    connect(m_table, &TEnhDataSet::stateChanged, this, refresh);
    connect(m_table, &TEnhDataSet::currentChanged, this, refresh);
    connect(m_table, &TEnhDataSet::rowsChanged, this, refresh);
}

TEnhTable* TFrmCodeTable::Table() const { return m_table; }

void TFrmCodeTable::SetListColumns(const QList<TGridColumn>& columns, int titleLines)
{
    grdList->SetColumns(columns);
    grdList->SetTitleLines(titleLines);
}

void TFrmCodeTable::SetListCaption(const QString& caption)
{
    pgcMain->setTabText(pgcMain->indexOf(tsContents), caption);
}

TEnhDBEdit* TFrmCodeTable::AddEdit(const QString& label, const QString& field, int width, const char* name)
{
    auto* edit = new TEnhDBEdit(tsDetails);
    edit->setObjectName(QString::fromLatin1(name));
    edit->Bind(m_source, field);
    edit->setMaximumWidth(width);
    m_card->addRow(label, edit);
    return edit;
}

TEnhDBEdit* TFrmCodeTable::AddCodeEdit(const QString& label, const QString& field, int width)
{
    // Kept in edCode so UpdateActions can toggle its write access and an insert can focus it.
    edCode = AddEdit(label, field, width, "edCode");
    return edCode;
}

TEnhDBEdit* TFrmCodeTable::AddDescrEdit(const QString& label, const QString& field, int width)
{
    edDescr = AddEdit(label, field, width, "edDescr");
    return edDescr;
}

TEnhDBDateEdit* TFrmCodeTable::AddDateEdit(const QString& label, const QString& field)
{
    auto* edit = new TEnhDBDateEdit(tsDetails);
    edit->setObjectName(QStringLiteral("edInDate"));
    edit->Bind(m_source, field);
    edit->SetReadOnly(true);
    edit->setMaximumWidth(130);
    m_card->addRow(label, edit);
    return edit;
}

QAction* TFrmCodeTable::AddAction(const QIcon& icon, const QString& caption, std::function<void()> run, const char* name)
{
    // run is copied into the slot, and each trigger goes through RunGuarded with this window.
    QAction* action = tlbStd->addAction(icon, caption, this, [this, run] { RunGuarded(run, this); });
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(caption);
    m_openActions << action;
    return action;
}

QAction* TFrmCodeTable::AddRecordAction(const QIcon& icon, const QString& caption, std::function<void()> run,
                                        const char* name)
{
    QAction* action = AddAction(icon, caption, std::move(run), name);
    // AddAction has just appended the action to the open list, so removeLast moves exactly that
    // action to the record list.
    m_openActions.removeLast();
    m_recordActions << action;
    return action;
}

void TFrmCodeTable::OpenTable()
{
    // The table opens before the grid is given the source, and the actions are then set directly.
    m_table->Open();
    grdList->SetDataSource(m_source);
    UpdateActions();
}

void TFrmCodeTable::UpdateActions()
{
    const bool open = m_table->Active();
    if (edCode)
        edCode->SetReadOnly(m_table->State() != TDataSetState::Insert);
    for (QAction* a : m_openActions)
        a->setEnabled(open);
    for (QAction* a : m_recordActions)
        a->setEnabled(open && !m_table->IsEmpty());
}

void TFrmCodeTable::ShowDetails(QWidget* focus)
{
    // Runs first so that the code box's write access matches the new state before the focus lands
    // on it.
    UpdateActions();
    pgcMain->SetActivePage(tsDetails);
    if (focus)
        focus->setFocus();
}

void TFrmCodeTable::EditCurrent()
{
    RunGuarded(
        [this] {
            if (!m_table->Active() || m_table->IsEmpty())
                return;
            // A row already in edit only shows the card. Otherwise Edit() makes the AfterEdit
            // handler show it.
            if (m_table->IsEditing())
                ShowDetails(edDescr);
            else
                m_table->Edit();
        },
        this);
}

bool TFrmCodeTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == grdList->viewport()) {
        EditCurrent();
        // The event is consumed, so the grid does not also handle the double click or Enter.
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == grdList) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditCurrent();
            return true;
        }
    }
    return TFrmBasic::eventFilter(watched, event);
}

} // namespace varelo
