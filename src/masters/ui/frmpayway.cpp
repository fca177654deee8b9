/*
 * Builds the payment-ways window on the PAYWAY table. It has a list and a card of code,
 * description, credit days and entry date, plus a print action. This table's code field is spelled
 * "Cd", so both the list column and the code edit name it explicitly. Printing reads all rows
 * through a fresh TPayWays on the form's database, not through the grid.
 */
#include "frmpayway.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "data/enhtable.h"
#include "masters/codetables.h"
#include "masters/prncodetables.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QAction>
#include <QPointer>

namespace varelo {

namespace {

// Guarded pointer to the open window; it goes null when the window is destroyed.
QPointer<TFrmPayWay> FrmPayWay;

} // namespace

TFrmPayWay::TFrmPayWay(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TPayWays>>(db, QStringLiteral("PAYWAY")), QStringLiteral("FrmPayWay"), parent)
{
    setWindowTitle(QStringLiteral("Τρόποι Συναλλαγής"));
    actPrint = AddRecordAction(ImgPrint(), QStringLiteral("Εκτύπωση Τρόπων Συναλλαγής"), [this] { PrintPayWays(); },
                               "actPrint");
    SetListColumns({{QStringLiteral("Cd"), QStringLiteral("Κωδικός"), 6},
                    {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 30},
                    {QStringLiteral("Days"), QStringLiteral("Ημέρες"), 8},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    // The field is passed explicitly because this table spells its code column "Cd".
    AddCodeEdit(QStringLiteral("Κωδικός"), QStringLiteral("Cd"));
    AddDescrEdit(QStringLiteral("Περιγραφή"));
    // The days edit is kept in edDays so callers can reach it.
    edDays = AddEdit(QStringLiteral("Ημέρες"), QStringLiteral("Days"), 80, "edDays");
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
    OpenTable();
}

void TFrmPayWay::PrintPayWays()
{
    RunGuarded(
        [this] {
            // The table is brought back to browse mode before the report reads the list.
            Table()->CheckBrowseMode();
            TPrnPayWays printout(ReportContextOf(*Global().Session));
            // A fresh TPayWays supplies every row, independent of the grid's position.
            printout.SetData(TPrnPayWays::Rows(TPayWays(Db()).List()));
            ShowPreview(printout, this);
        },
        this);
}

void OpenFrmPayWay()
{
    // Without the main data module there is no database, so the window is not opened.
    if (!DmMain())
        return;
    FrmPayWay = static_cast<TFrmPayWay*>(
        OpenChildForm(FrmPayWay, [](QWidget* owner) { return new TFrmPayWay(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
