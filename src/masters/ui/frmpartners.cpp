/*
 * Builds the partners window on the PARTNERS table and answers the IAttachmentOwner hooks that let
 * files be attached to the current partner. The constructor adds a print action and a tax-number
 * check, the list columns and the card edits, then opens the table. Every attachment hook reads
 * the current row. The caption joins CD and Name. The key comes from Company_Cd and CD through
 * TPartners::AttachmentKey. The image index shows whether the partner already has attachments.
 * CanAttach allows attaching only on a saved row in browse mode.
 */
#include "frmpartners.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "masters/partners.h"
#include "masters/prnpartners.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QAction>
#include <QPointer>

namespace varelo {

namespace {

// Guarded pointer to the open window; it goes null when the window is destroyed.
QPointer<TFrmPartners> FrmPartners;

} // namespace

TFrmPartners::TFrmPartners(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TPartners>>(db, QStringLiteral("PARTNERS")), QStringLiteral("FrmPartners"), parent)
{
    // The cast holds because the base initialiser was given a TDmCodeTableOf<TPartners>.
    // PrintPartners and GetImageIndex use its Rules().
    m_module = static_cast<TDmCodeTableOf<TPartners>*>(Dm());
    setWindowTitle(QStringLiteral("Συνεταίροι"));
    actPrint = AddAction(ImgPrint(), QStringLiteral("Εκτύπωση Συνεταίρων"), [this] { PrintPartners(); }, "actPrint");
    actCheckAfm = AddRecordAction(QIcon(), QStringLiteral("Ελεγχος Α.Φ.Μ."), [this] { CheckTaxNumber(); },
                                  "actCheckAfm");

    SetListColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 7},
                    {QStringLiteral("Name"), QStringLiteral("Επώνυμο-Ονομα"), 30},
                    {QStringLiteral("AFM"), QStringLiteral("Α.Φ.Μ."), 11},
                    {QStringLiteral("DOY"), QStringLiteral("Δ.Ο.Υ."), 11},
                    {QStringLiteral("Grp"), QStringLiteral("Ομαδοποίηση"), 8},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    AddCodeEdit(QStringLiteral("Κωδικός"), QStringLiteral("CD"), 90);
    AddDescrEdit(QStringLiteral("Επώνυμο-Ονομα"), QStringLiteral("Name"));
    edAfm = AddEdit(QStringLiteral("Α.Φ.Μ."), QStringLiteral("AFM"), 120, "edAfm");
    edDoy = AddEdit(QStringLiteral("Δ.Ο.Υ."), QStringLiteral("DOY"), 120, "edDoy");
    edGrp = AddEdit(QStringLiteral("Ομαδοποίηση"), QStringLiteral("Grp"), 80, "edGrp");
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
    OpenTable();
}

void TFrmPartners::CheckTaxNumber()
{
    RunGuarded(
        [this] {
            edAfm->UpdateRecord();
            // With no row and no edit in progress there is nothing to check, so it returns without
            // a message.
            if (Table()->IsEmpty() && !Table()->IsEditing())
                return;
            // The AFM is read from the record after the edit box has updated it.
            const QString message = TPartners::TaxNumberMessage(Table()->FieldByName(QStringLiteral("AFM"))->AsString());
            // An empty message means the number passed, so only a failure is shown.
            if (!message.isEmpty())
                ShowInfo(this, message);
        },
        this);
}

void TFrmPartners::PrintPartners()
{
    RunGuarded(
        [this] {
            Table()->CheckBrowseMode();
            TPrnPartners printout(ReportContextOf(*Global().Session));
            printout.SetData(TPrnPartners::Rows(m_module->Rules().List()));
            ShowPreview(printout, this);
        },
        this);
}

QString TFrmPartners::GetCaption()
{
    // An empty table gives an empty caption.
    if (Table()->IsEmpty())
        return {};
    // For example, CD "12" and Name "A" give "12 - A".
    return QStringLiteral("%1 - %2").arg(Table()->FieldByName(QStringLiteral("CD"))->AsString(),
                                         Table()->FieldByName(QStringLiteral("Name"))->AsString());
}

int TFrmPartners::GetRegistryIndex() { return PartnersRegistryIndex; }

QVariant TFrmPartners::GetMasterKey()
{
    // An empty table gives an invalid QVariant, so there is no key.
    if (Table()->IsEmpty())
        return {};
    // The key joins the company code and the partner code, so the same CD under another company
    // gets its own attachments.
    return TPartners::AttachmentKey(Table()->FieldByName(QStringLiteral("Company_Cd"))->AsInteger(),
                                    Table()->FieldByName(QStringLiteral("CD"))->AsString());
}

int TFrmPartners::GetImageIndex()
{
    // && stops at CanAttach, so the count is asked only for a saved row in browse mode. Empty, new
    // or edited rows get imgAttachment; a saved row with at least one attachment gets
    // imgAttachmentFull.
    return CanAttach() && m_module->Rules().AttachmentCount(Table()->FieldByName(QStringLiteral("Company_Cd"))->AsInteger(),
                                                   Table()->FieldByName(QStringLiteral("CD"))->AsString()) > 0
               ? imgAttachmentFull
               : imgAttachment;
}

bool TFrmPartners::CanAttach()
{
    // A partner not saved yet has no key to file attachments under.
    return Table()->State() == TDataSetState::Browse && !Table()->IsEmpty();
}

void OpenFrmPartners()
{
    // Without the main data module there is no database to open on.
    if (!DmMain())
        return;
    FrmPartners = static_cast<TFrmPartners*>(
        OpenChildForm(FrmPartners, [](QWidget* owner) { return new TFrmPartners(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
