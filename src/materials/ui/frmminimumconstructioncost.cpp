/*
 * The minimum construction cost window: a TFrmCodeTable over a module for table MINCONSTRCOST,
 * with a sort drop-down shared by the tool bar button and the list's context menu, a print action,
 * the list columns and card edits, after which the table is opened. SortBy switches the table's
 * index while keeping the current code, and the checked sort action follows m_order even when the
 * switch fails. Printing takes its rows from the module's rules, not from the list on screen.
 * OpenMinConstrCostWindow keeps the open window in a guarded pointer.
 */
#include "frmminimumconstructioncost.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "materials/prnminconstrcost.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace varelo {

namespace {

// QPointer turns null by itself once the window is destroyed.
QPointer<TFrmMinimumConstructionCost> FrmMinimumConstructionCost;

} // namespace

TFrmMinimumConstructionCost::TFrmMinimumConstructionCost(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TMinConstrCost>>(db, QStringLiteral("MINCONSTRCOST")), QStringLiteral("FrmMinimumConstructionCost"), parent)
{
    // The base was given exactly this module type in the initializer, so the cast holds.
    m_module = static_cast<TDmCodeTableOf<TMinConstrCost>*>(Dm());
    setWindowTitle(QStringLiteral("Ελάχιστο Κόστος Κατασκευών"));

    // The two orders, on a drop-down of the tool bar and on the list's pop-up.
    auto* sorts = new QActionGroup(this);
    auto addSort = [&](const QString& text, TMinConstrCost::TOrder order, const char* name) {
        QAction* a = sorts->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // Each action captures its own order by value.
        connect(a, &QAction::triggered, this, [this, order] { SortBy(order); });
        return a;
    };
    actSortCode = addSort(QStringLiteral("Ταξινόμηση κατά Κωδικό"), TMinConstrCost::ByCode, "actSortCode");
    actSortPriority =
        addSort(QStringLiteral("Ταξινόμηση κατά Σειρά Εκτύπωσης"), TMinConstrCost::ByPrintPriority, "actSortPriority");
    // Matches the starting m_order.
    actSortCode->setChecked(true);
    pmSort = new QMenu(this);
    pmSort->setObjectName(QStringLiteral("pmSort"));
    pmSort->addActions(sorts->actions());
    btnSort = new QToolButton(this);
    btnSort->setObjectName(QStringLiteral("btnSort"));
    btnSort->setText(QStringLiteral("Ταξινόμηση"));
    btnSort->setToolTip(QStringLiteral("Ταξινόμηση"));
    btnSort->setMenu(pmSort);
    // A click opens the menu at once; the button has no default action of its own.
    btnSort->setPopupMode(QToolButton::InstantPopup);
    btnSort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlbStd->addWidget(btnSort);
    grdList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, hence the mapping
    // through the viewport.
    connect(grdList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmSort->popup(grdList->viewport()->mapToGlobal(pos)); });

    actPrint = AddAction(
        ImgPrint(), QStringLiteral("Εκτύπωση Ελάχιστου Κόστους Κατασκευών"), [this] { PrintCategories(); }, "actPrint");

    SetListColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 8},
                    {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 40},
                    {QStringLiteral("PrintPriority"), QStringLiteral("Σειρά~Εκτύπωσης"), 9},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    AddCodeEdit(QStringLiteral("Κωδικός"));
    AddDescrEdit(QStringLiteral("Περιγραφή"), QStringLiteral("DESCR"), 440);
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
    AddEdit(QStringLiteral("Σειρά Εκτύπωσης"), QStringLiteral("PrintPriority"), 80, "edPrintPriority");
    // Opened last, once the list columns and the card edits are bound.
    OpenTable();
}

// Example: on category "05", switching to print order changes the index and Locate finds "05"
// again; on an empty table the code is empty and Locate is skipped.
void TFrmMinimumConstructionCost::SortBy(TMinConstrCost::TOrder order)
{
    RunGuarded(
        [this, order] {
            TEnhTable* t = Table();
            t->CheckBrowseMode();
            const QString code = t->IsEmpty() ? QString() : t->FieldByName(QStringLiteral("CD"))->AsString();
            t->SetIndexName(TMinConstrCost::IndexName(order));
            if (!code.isEmpty())
                t->Locate(QStringLiteral("CD"), {code});
            // Set only after the switch succeeded; if anything above throws, m_order keeps the old
            // order and the line below checks its action again, undoing the click's check mark.
            m_order = order;
        },
        this);
    (m_order == TMinConstrCost::ByCode ? actSortCode : actSortPriority)->setChecked(true);
}

void TFrmMinimumConstructionCost::PrintCategories()
{
    RunGuarded(
        [this] {
            // A pending card is settled before the rules read the categories.
            Table()->CheckBrowseMode();
            TPrnMinConstrCost printout(ReportContextOf(*Global().Session));
            // The rows come from the rules' own list, whatever order the grid shows.
            printout.SetData(TPrnMinConstrCost::Rows(m_module->Rules().List()));
            ShowPreview(printout, this);
        },
        this);
}

void OpenMinConstrCostWindow()
{
    // Without the main data module no window opens.
    if (!DmMain())
        return;
    // The result is kept so a later call finds the window already open.
    FrmMinimumConstructionCost =
        static_cast<TFrmMinimumConstructionCost*>(OpenChildForm(FrmMinimumConstructionCost, [](QWidget* owner) {
            return new TFrmMinimumConstructionCost(DmMain()->dbMain(), owner);
        }));
}

} // namespace varelo
