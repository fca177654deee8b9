/*
 * Builds and runs the person-categories window, a code-table form over the PRSCAT table. The
 * constructor sets up the list columns and the card, in order: code, description, four role check
 * boxes bound to the current record, and the entry date. Only then does it open the table.
 * UpdateActions, reached through the base class, enables the check boxes only while there is a
 * record to show them for. Printing reads the full list through the module's rules, not through
 * the grid.
 */
#include "frmcategories.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/categories.h"
#include "masters/prncategories.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
#include "ui/enhdbcheckbox.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QAction>
#include <QFormLayout>
#include <QPointer>

namespace varelo {

namespace {

// QPointer goes null when the window is destroyed, so the value handed to OpenChildForm never
// dangles.
QPointer<TFrmCategories> FrmCategories;

} // namespace

TFrmCategories::TFrmCategories(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TCategories>>(db, QStringLiteral("PRSCAT")), QStringLiteral("FrmCategories"), parent)
{
    // Dm() returns the base module type. The cast holds because the base initialiser above was
    // given a TDmCodeTableOf<TCategories>. The typed pointer lets PrintCategories reach Rules().
    m_module = static_cast<TDmCodeTableOf<TCategories>*>(Dm());
    setWindowTitle(QStringLiteral("ΚΑΡΤΕΛΛΕΣ:  Κατηγορίες"));
    SetListCaption(QStringLiteral("Περεχόμενα"));
    actPrint = AddRecordAction(ImgPrint(), QStringLiteral("Εκτύπωση κατηγοριών"), [this] { PrintCategories(); }, "actPrint");

    // Field names are given as the table spells them ("Suplier"), so a caption and its field can
    // differ.
    SetListColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 6},
                    {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 30},
                    {QStringLiteral("Customer"), QStringLiteral("Πελάτης"), 8},
                    {QStringLiteral("Suplier"), QStringLiteral("Προμηθευτής"), 10},
                    {QStringLiteral("Worker"), QStringLiteral("Υπάλληλος~Εργάτης"), 10},
                    {QStringLiteral("PieceWorker"), QStringLiteral("Φατουρατζής~Συνεργείο"), 11},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    AddCodeEdit(QStringLiteral("Κωδικός"));
    AddDescrEdit(QStringLiteral("Περιγραφή"));

    // The role flags: a tick puts the record into editing and writes the field.
    auto flagBox = [this](const QString& caption, const QString& field, const char* name) {
        // Each box sits on the details page in a card row with an empty label, because the caption
        // is on the box itself.
        auto* box = new TEnhDBCheckBox(caption, tsDetails);
        box->setObjectName(QString::fromLatin1(name));
        box->Bind(Source(), field);
        Card()->addRow(QString(), box);
        return box;
    };
    chkCustomer = flagBox(QStringLiteral("Πελάτης"), QStringLiteral("Customer"), "chkCustomer");
    chkSupplier = flagBox(QStringLiteral("Προμηθευτής"), QStringLiteral("Suplier"), "chkSupplier");
    chkWorker = flagBox(QStringLiteral("Υπάλληλος ή Εργάτης"), QStringLiteral("Worker"), "chkWorker");
    chkPieceWorker = flagBox(QStringLiteral("Φατουρατζής - Συνεργείο"), QStringLiteral("PieceWorker"), "chkPieceWorker");
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));

    OpenTable();
}

void TFrmCategories::UpdateActions()
{
    TFrmCodeTable::UpdateActions();
    if (!chkCustomer)
        return; // still being built
    // A record counts while one is being edited, or when the table is open with at least one row.
    // On a closed or empty table all four boxes are greyed out.
    const bool hasRecord = Table()->IsEditing() || (Table()->Active() && !Table()->IsEmpty());
    for (TEnhDBCheckBox* box : {chkCustomer, chkSupplier, chkWorker, chkPieceWorker})
        box->setEnabled(hasRecord);
}

void TFrmCategories::PrintCategories()
{
    RunGuarded(
        [this] {
            // The table is brought back to browse mode before the report reads the list.
            Table()->CheckBrowseMode();
            TPrnCategories printout(ReportContextOf(*Global().Session));
            printout.SetData(TPrnCategories::Rows(m_module->Rules().List()));
            ShowPreview(printout, this);
        },
        this);
}

void OpenCategoriesWindow()
{
    // Without the main data module there is no database to build the window on, so nothing opens.
    if (!DmMain())
        return;
    // The factory builds the window on the main database, parented to the owner OpenChildForm
    // passes. The result is stored back into the guarded pointer.
    FrmCategories = static_cast<TFrmCategories*>(
        OpenChildForm(FrmCategories, [](QWidget* owner) { return new TFrmCategories(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
