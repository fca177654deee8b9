/*
 * Builds the form-codes window on the K_ENTYP table: a list and a card of code, description and
 * entry date, a sort drop-down and a print action. The two sort actions share an exclusive
 * QActionGroup, and both call SortBy. SortBy switches the table's index and returns the cursor to
 * the record that was current. The check mark is then set from the index actually in force.
 * UpdateActions enables the sort controls only while the table is open. Printing reads the full
 * list through a fresh TFormCodes on the form's database.
 */
#include "frmentypa.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "masters/codetables.h"
#include "masters/prncodetables.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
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

// Guarded pointer to the open window; it goes null when the window is destroyed.
QPointer<TFrmEntypa> FrmEntypa;

} // namespace

TFrmEntypa::TFrmEntypa(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TFormCodes>>(db, QStringLiteral("K_ENTYP")), QStringLiteral("FrmEntypa"), parent)
{
    setWindowTitle(QStringLiteral("Κωδικοί Εντύπων"));

    // A QActionGroup is exclusive by default, so checking one order unchecks the other.
    auto* sorts = new QActionGroup(this);
    auto addSort = [&](const QString& text, TOrder order, const char* name) {
        QAction* a = sorts->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // order is captured by value, so each action's slot keeps its own order after the
        // constructor returns.
        connect(a, &QAction::triggered, this, [this, order] { SortBy(order); });
        return a;
    };
    actSortCode = addSort(QStringLiteral("Ταξινόμηση κατά Κωδικό"), ByCode, "actSortCode");
    actSortDescr = addSort(QStringLiteral("Ταξινόμηση κατά Περιγραφή"), ByDescription, "actSortDescr");
    // Code order is marked at start. SortBy also treats an empty index name as code order.
    actSortCode->setChecked(true);
    auto* sortMenu = new QMenu(this);
    sortMenu->addActions(sorts->actions());
    btnSort = new QToolButton(this);
    btnSort->setObjectName(QStringLiteral("btnSort"));
    btnSort->setText(QStringLiteral("Ταξινόμηση"));
    btnSort->setToolTip(QStringLiteral("Ταξινόμηση"));
    btnSort->setMenu(sortMenu);
    // With InstantPopup a click opens the menu at once; the button has no action of its own.
    btnSort->setPopupMode(QToolButton::InstantPopup);
    btnSort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlbStd->addWidget(btnSort);
    actPrint = AddRecordAction(ImgPrint(), QStringLiteral("Εκτύπωση Εντύπων"), [this] { PrintForms(); }, "actPrint");

    SetListColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 6},
                    {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 40},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    AddCodeEdit(QStringLiteral("Κωδικός"));
    AddDescrEdit(QStringLiteral("Περιγραφή"));
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
    OpenTable();
}

void TFrmEntypa::UpdateActions()
{
    TFrmCodeTable::UpdateActions();
    if (!btnSort)
        return; // still being built
    // Both orders are offered while the table is open.
    const bool open = Table()->Active();
    btnSort->setEnabled(open);
    actSortCode->setEnabled(open);
    actSortDescr->setEnabled(open);
}

void TFrmEntypa::SortBy(TOrder order)
{
    RunGuarded(
        [this, order] {
            TEnhTable* t = Table();
            t->CheckBrowseMode();
            // The current code is remembered (empty on an empty table) so the cursor can return to
            // the same row once the order changes.
            const QString code = t->IsEmpty() ? QString() : t->FieldByName(QStringLiteral("CD"))->AsString();
            // Description order uses the "IDesc" index; code order is an empty index name.
            t->SetIndexName(order == ByDescription ? QStringLiteral("IDesc") : QString());
            // With no remembered code there is nothing to find, so the cursor stays where the
            // reindex left it.
            if (!code.isEmpty())
                t->Locate(QStringLiteral("CD"), {code});
        },
        this);
    // The mark follows the order in force, also when the change was refused.
    (Table()->IndexName().isEmpty() ? actSortCode : actSortDescr)->setChecked(true);
}

void TFrmEntypa::PrintForms()
{
    RunGuarded(
        [this] {
            Table()->CheckBrowseMode();
            TPrnFormCodes printout(ReportContextOf(*Global().Session));
            // A new TFormCodes on the form's database supplies all rows, independent of the grid's
            // order or position.
            printout.SetData(TPrnFormCodes::Rows(TFormCodes(Db()).List()));
            ShowPreview(printout, this);
        },
        this);
}

void OpenFrmEntypa()
{
    // Without the main data module there is no database, so the window is not opened.
    if (!DmMain())
        return;
    FrmEntypa = static_cast<TFrmEntypa*>(
        OpenChildForm(FrmEntypa, [](QWidget* owner) { return new TFrmEntypa(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
