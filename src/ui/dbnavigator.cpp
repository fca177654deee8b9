/*
 * Binds a row of tool bar actions to whichever dataset a data source currently exposes. Each
 * navigation or editing operation runs through RunGuarded, and the enabled state of the actions is
 * recomputed after it and whenever the dataset reports a state, current-row or row-set change.
 * Switching the source, or the source announcing a new dataset, drops the earlier signal
 * connections before making new ones, so the navigator stops reacting to a dataset it no longer
 * drives. Saving first pushes the focused control's pending value through SubmitFocusedControl,
 * and deleting checks with the dataset before asking the user.
 */
#include "dbnavigator.h"

#include "dialogs.h"
#include "enhdbedit.h"
#include "enhdbgrid.h"
#include "errorhandler.h"
#include "frmbasic.h"

#include "data/enhdatasource.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolBar>

namespace varelo {

// Walks from the focus widget up through its parents, and the nearest grid or bound edit decides
// the result; with neither in the chain there is nothing to write, so the result is true.
bool SubmitFocusedControl()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TEnhDBGrid*>(w))
            return grid->SubmitEditor();
        if (auto* edit = qobject_cast<TEnhDBEdit*>(w))
            return !edit->IsModified() || edit->UpdateRecord();
    }
    return true;
}

// With no parent given the tool bar owns the navigator, so the navigator is destroyed together
// with the tool bar.
TDBNavigator::TDBNavigator(QToolBar* toolBar, QObject* parent) : QObject(parent ? parent : toolBar)
{
    QStyle* style = toolBar->style();
    auto add = [&](QStyle::StandardPixmap icon, const QString& hint, const QKeySequence& key = {}) {
        QAction* a = toolBar->addAction(style->standardIcon(icon), hint);
        a->setToolTip(hint);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // WindowShortcut lets the key work from any widget in the window, not only from the
            // tool bar.
            a->setShortcutContext(Qt::WindowShortcut);
            ShowShortcutInHint(a);
        }
        return a;
    };
    actFirst = add(QStyle::SP_MediaSkipBackward, QStringLiteral("Πρώτη εγγραφή"));
    actPrior = add(QStyle::SP_MediaSeekBackward, QStringLiteral("Προηγούμενη εγγραφή"));
    actNext = add(QStyle::SP_MediaSeekForward, QStringLiteral("Επόμενη εγγραφή"));
    actLast = add(QStyle::SP_MediaSkipForward, QStringLiteral("Τελευταία εγγραφή"));
    toolBar->addSeparator();
    // Insert starts a new record from anywhere in the window, the card too;
    // a grid that adds its own rows takes the key first.
    actInsert = add(QStyle::SP_FileDialogNewFolder, QStringLiteral("Νέα εγγραφή"), QKeySequence(Qt::Key_Insert));
    actDelete = add(QStyle::SP_TrashIcon, QStringLiteral("Διαγραφή εγγραφής"));
    actEdit = add(QStyle::SP_FileDialogDetailedView, QStringLiteral("Μεταβολή εγγραφής"));
    actPost = add(QStyle::SP_DialogApplyButton, QStringLiteral("Αποθήκευση"), QKeySequence(Qt::CTRL | Qt::Key_S));
    actCancel = add(QStyle::SP_DialogCancelButton, QStringLiteral("Ακύρωση αλλαγών"));
    actRefresh = add(QStyle::SP_BrowserReload, QStringLiteral("Ανανέωση"), QKeySequence(Qt::Key_F5));

    connect(actFirst, &QAction::triggered, this, [this] { Run(&TEnhDataSet::First); });
    connect(actPrior, &QAction::triggered, this, [this] { Run(&TEnhDataSet::Prior); });
    connect(actNext, &QAction::triggered, this, [this] { Run(&TEnhDataSet::Next); });
    connect(actLast, &QAction::triggered, this, [this] { Run(&TEnhDataSet::Last); });
    connect(actInsert, &QAction::triggered, this, [this] { Run(&TEnhDataSet::Insert); });
    connect(actDelete, &QAction::triggered, this, &TDBNavigator::DeleteRecord);
    connect(actEdit, &QAction::triggered, this, [this] { Run(&TEnhDataSet::Edit); });
    connect(actPost, &QAction::triggered, this, &TDBNavigator::PostRecord);
    connect(actCancel, &QAction::triggered, this, [this] { Run(&TEnhDataSet::Cancel); });
    connect(actRefresh, &QAction::triggered, this, [this] { Run(&TEnhDataSet::Refresh); });
    UpdateButtons();
}

TEnhDataSet* TDBNavigator::DataSet() const { return m_source ? m_source->DataSet() : nullptr; }

void TDBNavigator::SetDataSource(TEnhDataSource* source)
{
    // The old connections are dropped first, so repeated calls never stack duplicate slots on the
    // same signals.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (m_source) {
        // When the source swaps its dataset, calling SetDataSource again with the same source
        // rewires the signals to the new dataset.
        m_connections << connect(m_source, &TEnhDataSource::dataSetChanged, this, [this] { SetDataSource(m_source); });
        if (TEnhDataSet* ds = DataSet()) {
            m_connections << connect(ds, &TEnhDataSet::stateChanged, this, &TDBNavigator::UpdateButtons);
            m_connections << connect(ds, &TEnhDataSet::currentChanged, this, &TDBNavigator::UpdateButtons);
            m_connections << connect(ds, &TEnhDataSet::rowsChanged, this, &TDBNavigator::UpdateButtons);
        }
    }
    UpdateButtons();
}

void TDBNavigator::UpdateButtons()
{
    TEnhDataSet* ds = DataSet();
    // There are three states: inactive, where nothing is enabled; editing, where only save and
    // cancel are enabled; and browsing, where navigation, insert and refresh are enabled, plus
    // delete and edit when there are rows.
    const bool active = ds && ds->Active();
    const bool editing = active && ds->IsEditing();
    const bool browsing = active && !editing;
    // The neighbouring rows tell, without counting a table of millions.
    const bool rows = active && !ds->IsEmpty();
    // First and Prior share the prior test and Next and Last share the next test, so on the first
    // row both backward buttons are off.
    const bool prior = browsing && rows && ds->HasPrior();
    const bool next = browsing && rows && ds->HasNext();
    actFirst->setEnabled(prior);
    actPrior->setEnabled(prior);
    actNext->setEnabled(next);
    actLast->setEnabled(next);
    actInsert->setEnabled(browsing);
    actDelete->setEnabled(browsing && rows);
    actEdit->setEnabled(browsing && rows);
    actPost->setEnabled(editing);
    actCancel->setEnabled(editing);
    actRefresh->setEnabled(browsing);
}

void TDBNavigator::Run(void (TEnhDataSet::*operation)())
{
    TEnhDataSet* ds = DataSet();
    if (!ds)
        return;
    // The pointer to member lets one helper run any parameterless dataset operation, and the
    // buttons are recomputed once the guarded call returns.
    RunGuarded([&] { (ds->*operation)(); });
    UpdateButtons();
}

void TDBNavigator::PostRecord()
{
    // A refused submit leaves the record unposted, with the focus on the control that reported the
    // problem.
    if (!DataSet() || !SubmitFocusedControl())
        return;
    Run(&TEnhDataSet::Post);
}

void TDBNavigator::DeleteRecord()
{
    TEnhDataSet* ds = DataSet();
    // Only what may be deleted is asked about; a refusal is said first.
    if (!ds || !RunGuarded([ds] { ds->CheckMayDelete(); }) ||
        !AskYesNo(nullptr, QStringLiteral("Διαγραφή εγγραφής;"), TDefaultButton::No))
        return;
    RunGuarded([&] { ds->Delete(); });
    UpdateButtons();
}

} // namespace varelo
