/*
 * Runs the payments and takings window, built on TFrmBasicTransactions, together with a settlement
 * module and a settlement window that is created on first use. Posting a document, moving through
 * documents and closing all drive the settlement. AfterSave shows the settlement window after an
 * insert or when the payment is not reconciled, FollowPayment re-ranges that window while it is
 * visible, and CloseQuery asks before closing when nothing is settled or the payment is not
 * reconciled. OpenPayments keeps a single window, and SettleInPayments switches company when
 * needed, then opens that window and inserts a payment for a document.
 */
#include "frmtakingspayments.h"

#include "core/companies.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "core/ui/frmselectcompany.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/currency.h"
#include "money/dmcashchks.h"
#include "money/paymentrules.h"
#include "money/rfrm9.h"
#include "money/ui/frmcashchks.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/errorhandler.h"
#include "ui/numedit.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QToolBar>

namespace varelo {

namespace {

// The QPointer becomes null when the window is destroyed, so OpenPayments then builds a new one.
QPointer<TFrmTakingsPayments> FrmTakingsPayments;

} // namespace

std::function<void(TReport&, QWidget*)>& TFrmTakingsPayments::Preview()
{
    static std::function<void(TReport&, QWidget*)> preview = [](TReport& report, QWidget* parent) {
        ShowPreview(report, parent);
    };
    return preview;
}

TFrmTakingsPayments::TFrmTakingsPayments(TEnhDatabase* db, QWidget* parent)
    : TFrmBasicTransactions(db, FrmId::Payments, parent)
{
    setObjectName(QStringLiteral("FrmTakingsPayments"));
    setWindowTitle(QStringLiteral("Πληρωμές - Εισπράξεις"));
    m_settlement = Adopt(std::make_unique<TDmCashChks>(Dm(), Global().Session));

    actShowCash = tlbStd->addAction(QStringLiteral("Μετρητά - Αξιόγραφα"), this,
                                    [this] { RunGuarded([this] { ShowCashChks(); }, this); });
    actShowCash->setObjectName(QStringLiteral("actShowCash"));
    actShowCash->setToolTip(QStringLiteral("Εμφάνιση Μετρητών - Αξιογράφων"));
    actReceipt = tlbStd->addAction(QStringLiteral("Απόδειξη"), this,
                                   [this] { RunGuarded([this] { PrintReceipt(); }, this); });
    actReceipt->setObjectName(QStringLiteral("actReceipt"));
    actReceipt->setToolTip(QStringLiteral("Εκτύπωση απόδειξης κίνησης"));
    SetWindowShortcut(this, actShowCash, QKeySequence(Qt::Key_F8));
    SetWindowShortcut(this, actReceipt, QKeySequence(Qt::CTRL | Qt::Key_P));

    resize(1120, 640); // room for the two actions of payments on the tool bar
    // The AfterPost hook is kept in Hooks() together with the window's other hooks.
    Hooks() << Documents()->AfterPost.Add([this](TEnhDataSet*) { AfterSave(); });
    connect(Documents(), &TEnhDataSet::currentChanged, this, [this] { FollowPayment(); });
    connect(Documents(), &TEnhDataSet::rowsChanged, this, [this] { FollowPayment(); });
    UpdateControls();
}

TFrmTakingsPayments::~TFrmTakingsPayments()
{
    // The settlement window goes before the module it shows.
    delete m_cashChks.data();
}

TFrmCashChks* TFrmTakingsPayments::CashChks() const
{
    return m_cashChks;
}

void TFrmTakingsPayments::UpdateControls()
{
    TFrmBasicTransactions::UpdateControls();
    // UpdateControls can run before the actions exist, and then only the base controls are
    // updated.
    if (!actShowCash)
        return;
    TEnhTable* d = Documents();
    // Showing the settlement needs only an open table with rows, even while editing; the receipt
    // also needs browse state.
    actShowCash->setEnabled(d->Active() && !d->IsEmpty());
    actReceipt->setEnabled(d->State() == TDataSetState::Browse && !d->IsEmpty());
    if (m_cashChks)
        m_cashChks->UpdateControls();
}

void TFrmTakingsPayments::FollowPayment()
{
    // The settlement window, when shown, always shows the current payment's rows.
    if (m_cashChks && m_cashChks->isVisible() && !Documents()->IsEditing())
        RunGuarded([this] { m_cashChks->Range(); }, this);
}

void TFrmTakingsPayments::ShowCashChks()
{
    // The settlement window is created once and reused; closing it only hides it.
    const bool fresh = !m_cashChks;
    if (fresh) {
        m_cashChks = new TFrmCashChks(m_settlement, this);
        // A window of its own beside the payments (or in the same MDI area);
        // closing it only hides it.
        if (!AddToMdiHost(m_cashChks))
            m_cashChks->setWindowFlag(Qt::Window);
    }
    m_cashChks->Range();
    ActivateForm(m_cashChks);
    // It is placed below the frame only on creation, so later shows keep wherever the user moved
    // it.
    if (fresh)
        m_cashChks->PlaceBelow(FrameWidget());
}

void TFrmTakingsPayments::AfterSave()
{
    // After an insert the settlement window is always shown, and ShowCashChks ranges it there.
    if (Dm()->LastPostInserted()) {
        ShowCashChks();
        return;
    }
    // After an update, the module and the open window are re-ranged first, so Reconciled() judges
    // the saved rows.
    m_settlement->Range();
    if (m_cashChks)
        m_cashChks->Range();
    if (!m_settlement->Reconciled()) {
        ShowCashChks();
        ShowInfo(this, NotReconciledMessage);
    }
}

void TFrmTakingsPayments::PrintReceipt()
{
    TEnhTable* d = Documents();
    if (d->IsEmpty())
        return;
    // The table is brought to browse mode before the company and transaction keys are read.
    d->CheckBrowseMode();
    TRFrm9 receipt(ReportContextOf(*Global().Session));
    receipt.Load(Dm()->Database(), d->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger(),
                 d->FieldByName(QStringLiteral("Trn_Id"))->AsInteger(), FrmId::Payments);
    Preview()(receipt, this);
}

void TFrmTakingsPayments::SettleDocument(const QVariantHash& values)
{
    ShowCard(nullptr);
    Dm()->InsertPayment(values);
    // The final amount and withholding percent computed by the module after the insert are copied
    // into their edits.
    edFinalAmount->SetValue(Dm()->FinalAmount());
    edWithholdingPercent->SetValue(Dm()->WithholdingPercent());
    ShowCard(cbType);
}

bool TFrmTakingsPayments::CloseQuery()
{
    if (!TFrmBasicTransactions::CloseQuery())
        return false;
    m_settlement->Range();
    const double settled = m_settlement->Settled();
    QString question;
    // With nothing settled, the first question is asked; otherwise an unreconciled payment asks
    // the second; a reconciled one closes without asking.
    if (IsZeroAmount(settled))
        question = QStringLiteral("Δεν έχετε καταχωρήσει εγγραφή Πληρωμής-Είσπραξης.\nΕξοδος;");
    else if (!m_settlement->Reconciled())
        question = NotReconciledMessage + QStringLiteral(".\nΕξοδος;");
    if (question.isEmpty())
        return true;
    // The settlement window is shown before the question, so the user can see the rows it refers
    // to.
    ShowCashChks();
    return AskYesNo(this, question);
}

void OpenPayments()
{
    if (DmMain())
        OpenPayments(DmMain()->dbMain());
}

TFrmTakingsPayments* OpenPayments(TEnhDatabase* db)
{
    // An existing window that is not editing is refreshed and moved to its last row; a new one is
    // left as built.
    const bool existed = FrmTakingsPayments;
    FrmTakingsPayments = static_cast<TFrmTakingsPayments*>(OpenChildForm(
        FrmTakingsPayments, [db](QWidget* owner) { return new TFrmTakingsPayments(db, owner); }));
    if (existed && FrmTakingsPayments && !FrmTakingsPayments->Documents()->IsEditing()) {
        FrmTakingsPayments->Documents()->Refresh();
        FrmTakingsPayments->Documents()->Last();
    }
    return FrmTakingsPayments;
}

void SettleInPayments(TDmDocuments* documents)
{
    TEnhTable* d = documents->Documents();
    d->CheckBrowseMode();
    if (d->IsEmpty())
        return;
    const QVariantHash values = documents->SettleValues();
    const int company = values.value(QStringLiteral("COMPANY_CD")).toInt();
    // A document of another company first makes the session switch to that company; if
    // PrepareCompanyChange refuses, nothing is settled.
    if (company != Global().Session->companyCode) {
        // Every open window follows the company or closes; one that keeps
        // its unsaved changes keeps the company too.
        if (!PrepareCompanyChange())
            return;
        const QString panel = SetWorkingCompany(documents->Database(), company, *Global().Session);
        // The panel hook is optional and only called when set.
        if (CompanyPanelHook())
            CompanyPanelHook()(panel);
        AnnounceCompanyChange();
    }
    TFrmTakingsPayments* payments = OpenPayments(documents->Database());
    // The window can be null after OpenPayments, and then no payment is inserted.
    if (!payments)
        return;
    payments->SettleDocument(values);
}

} // namespace varelo
