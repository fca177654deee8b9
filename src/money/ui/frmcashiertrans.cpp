/*
 * Runs the "Κινήσεις Ταμείου" list and card window over the Rows table of a TDmCash module, with a
 * sort menu, a filter toggle, a current-company toggle and receipt printing. ApplyShown is the one
 * path that reloads rows. It hands the module the session's company-only flag and, while "Φίλτρα"
 * is down, the session's saved cash criteria. UpdateControls follows every state change and row
 * change of the table: it swaps the type lookup for the type description and mirrors the row's
 * currency in two disabled radio buttons. FilterDialog and Preview are static hooks that can be
 * replaced. OpenCashWindow passes the guarded pointer and a factory to OpenChildForm.
 */
#include "frmcashiertrans.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/currency.h"
#include "money/documentfilter.h"
#include "money/rfrmcash.h"
#include "money/ui/frmfiltercash.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/dblookupcombo.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/sortbutton.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// QPointer becomes null when the window is destroyed.
QPointer<TFrmCashierTrans> FrmCashierTrans;

struct TSortChoice {
    const char* caption;
    TCashOrder order;
};
// A menu index is a position in this table. The constructor and SortBy convert between index and
// order by searching it.
const TSortChoice SortChoices[] = {
    {"Ταξινόμηση κατά Εταιρία + Ημερομηνία", TCashOrder::CompanyDate},
    {"Ταξινόμηση κατά Εταιρία + Κωδικό Συνεταίρου + Ημερομηνία", TCashOrder::CompanyPartnerDate},
    {"Ταξινόμηση κατά Ημερομηνία Κίνησης", TCashOrder::Date},
    {"Ταξινόμηση κατά Εταιρία + Σειρά εισαγωγής", TCashOrder::CompanyEntry},
};

} // namespace

std::function<bool(TDmCash*, QWidget*)>& TFrmCashierTrans::FilterDialog()
{
    // A function-local static created on the first call. Assigning another callable through the
    // returned reference changes the dialog for every later call.
    static std::function<bool(TDmCash*, QWidget*)> dialog = [](TDmCash* dm, QWidget* parent) {
        return EditCashFilter(dm, parent);
    };
    return dialog;
}

std::function<void(TReport&, QWidget*)>& TFrmCashierTrans::Preview()
{
    static std::function<void(TReport&, QWidget*)> preview = [](TReport& report, QWidget* parent) {
        ShowPreview(report, parent);
    };
    return preview;
}

TFrmCashierTrans::TFrmCashierTrans(TEnhDatabase* db, QWidget* parent)
    : TFrmListCard(parent), m_dm(Adopt(std::make_unique<TDmCash>(db, Global().Session)))
{
    setObjectName(QStringLiteral("FrmCashierTrans"));
    setWindowTitle(QStringLiteral("Κινήσεις Ταμείου"));
    SetUpListCard(m_dm->Rows(), QStringLiteral("Περιεχόμενα"), QStringLiteral("Λεπτομέρειες"),
                  {{QStringLiteral("Company_cd"), QStringLiteral("Κωδικός~Εταιρείας"), 6},
                   {QStringLiteral("Trn_Dt"), QStringLiteral("Ημερ/νια"), 12},
                   {QStringLiteral("Trn_Cd"), QStringLiteral("Κωδικός~Κίνησης"), 5},
                   {QStringLiteral("TrnDesc"), QStringLiteral("Περιγραφή~Κίνησης"), 22},
                   {QStringLiteral("Prs_Cd"), QStringLiteral("Κωδικός~ Προσώπου"), 7},
                   {QStringLiteral("Partn_Cd"), QStringLiteral("Κωδικός~Συνεταίρου"), 7},
                   {QStringLiteral("PartnerName"), QStringLiteral("Ονομα~Συνεταίρου"), 22},
                   {QStringLiteral("Amnt"), QStringLiteral("~Ποσό"), 12},
                   {QStringLiteral("IsEuroCash"), QStringLiteral("Ευρώ~Δραχ"), 5}});
    pgcMain->OnNewTabSheet = [this](TEnhPageCtrl*, QWidget*) { UpdateControls(); };
    QStringList sortCaptions;
    // Preselects the entry that matches the module's current order. If no entry matches, the first
    // entry stays marked.
    int currentSort = 0;
    for (int i = 0; i < int(std::size(SortChoices)); ++i) {
        sortCaptions << QString::fromUtf8(SortChoices[i].caption);
        if (SortChoices[i].order == m_dm->Order())
            currentSort = i;
    }
    btnSort = AddSortButton(tlbStd, this, sortCaptions, currentSort, [this](int i) { SortBy(SortChoices[i].order); });
    actFilter = tlbStd->addAction(QStringLiteral("Φίλτρα"));
    actFilter->setObjectName(QStringLiteral("actFilter"));
    actFilter->setCheckable(true);
    actFilter->setChecked(true); // the window opens with the last criteria
    connect(actFilter, &QAction::triggered, this,
            [this](bool down) { RunGuarded([this, down] { FilterClick(down); }, this); });
    actCompanyOnly = AddCompanyOnlyAction(Global().Session->currentCompanyOnly, [this](bool on) { CompanyOnlyClick(on); });
    actReceipt = tlbStd->addAction(QStringLiteral("Εκτύπωση απόδειξης"), this,
                                   [this] { RunGuarded([this] { PrintReceipt(); }, this); });
    actReceipt->setObjectName(QStringLiteral("actReceipt"));
    actReceipt->setToolTip(actReceipt->text());
    SetWindowShortcut(this, actFilter, QKeySequence(Qt::CTRL | Qt::Key_F));
    SetWindowShortcut(this, actReceipt, QKeySequence(Qt::CTRL | Qt::Key_P));

    // Every card lookup keys on the list's "CD" column and shows the given description column.
    auto lookup = [this](const char* field, TCashList list, const char* descr, const char* name) {
        return CardLookup(field, m_dm->List(list), "CD", descr, name);
    };
    edInDate = CardDate("In_Date", "edInDate", true);
    edCompany = CardEdit("Company_cd", "edCompany");
    edDate = CardDate("Trn_Dt", "edDate");
    SetFirstCardField(edDate);
    // The three short fields share one width range, 115 to 130.
    for (QWidget* w : std::initializer_list<QWidget*>{edInDate, edCompany, edDate}) {
        w->setMinimumWidth(115);
        w->setMaximumWidth(130);
    }
    cbType = lookup("Trn_Cd", TCashList::Types, "DESCR", "cbType");
    edTypeDescr = CardEdit("TrnDesc", "edTypeDescr", true);
    cbPartner = lookup("Partn_Cd", TCashList::Partners, "Name", "cbPartner");
    cbPerson = lookup("Prs_Cd", TCashList::Persons, "FIRM", "cbPerson");
    edAmount = CardEdit("Amnt", "edAmount");
    edAmount->setMaximumWidth(160);
    rbDrachma = new QRadioButton(QStringLiteral("Δραχμές"), tsCard);
    rbEuro = new QRadioButton(QStringLiteral("Ευρώ"), tsCard);
    for (QRadioButton* r : {rbDrachma, rbEuro}) {
        r->setEnabled(false); // the currency of a row is not changed here
        // With auto-exclusivity off, both buttons can be unchecked, as on an empty table.
        // UpdateControls sets each one explicitly.
        r->setAutoExclusive(false);
    }
    edNotes = CardMemo("Notes", "edNotes");

    AddCardRow(QStringLiteral("Ημ/νία Εισαγωγής"), edInDate);
    AddCardRow(QStringLiteral("Κωδικός Εταιρείας"), edCompany);
    AddCardRow(QStringLiteral("Ημ/νία Kίνησης"), edDate);
    AddCardRow(QStringLiteral("Κωδικός Κίνησης"), cbType, edTypeDescr);
    AddCardRow(QStringLiteral("Κωδικός Συνεταίρου"), cbPartner);
    AddCardRow(QStringLiteral("Πρόσωπο"), cbPerson);
    auto* amount = new QHBoxLayout;
    amount->addWidget(edAmount);
    amount->addSpacing(20);
    amount->addWidget(rbDrachma);
    amount->addWidget(rbEuro);
    amount->addStretch(1);
    AddCardRow(QStringLiteral("Ποσό"), amount);
    AddCardNotes(QStringLiteral("Σημειώσεις"), edNotes);

    MainLayout()->addWidget(pgcMain, 1);
    resize(860, 560);
    // The connections are made before ApplyShown, so the load and the move to the last row both
    // update the controls.
    connect(m_dm->Rows(), &TEnhDataSet::stateChanged, this, [this] { UpdateControls(); });
    connect(m_dm->Rows(), &TEnhDataSet::currentChanged, this, [this] { UpdateControls(); });
    ApplyShown();
    m_dm->Rows()->Last();
    UpdateControls();
}

void TFrmCashierTrans::ShowCard(QWidget* focus)
{
    UpdateControls();
    TFrmListCard::ShowCard(focus);
}

void TFrmCashierTrans::UpdateControls()
{
    TEnhTable* r = m_dm->Rows();
    // The type is chosen only for a new row; a stored row shows it.
    const bool inserting = r->State() == TDataSetState::Insert;
    // Example: while inserting, the cbType lookup is shown and edTypeDescr is hidden. A stored row
    // shows the reverse.
    cbType->setVisible(inserting);
    edTypeDescr->setVisible(!inserting);
    // On an empty table that is not inserting, no field is read, both currency buttons are
    // unchecked and the receipt action is disabled.
    const bool any = inserting || !r->IsEmpty();
    const QVariant mark = any ? r->FieldByName(QStringLiteral("IsEuroCash"))->Value() : QVariant();
    rbEuro->setChecked(any && IsEuroMark(mark));
    rbDrachma->setChecked(any && !IsEuroMark(mark));
    actReceipt->setEnabled(!r->IsEmpty());
}

void TFrmCashierTrans::ApplyShown()
{
    // While "Φίλτρα" is up, the criteria stay empty and the module shows rows without them.
    std::optional<TCashCriteria> criteria;
    if (actFilter->isChecked())
        criteria = Global().Session->choices.cash.criteria;
    m_dm->ShowRows(Global().Session->currentCompanyOnly, criteria);
    UpdateControls();
}

void TFrmCashierTrans::FilterClick(bool down)
{
    // If the dialog is cancelled when the button goes down, the button pops back up and the rows
    // are not reloaded. Releasing the button reloads the rows without criteria.
    if (down && !FilterDialog()(m_dm, this)) {
        actFilter->setChecked(false);
        return;
    }
    ApplyShown();
}

void TFrmCashierTrans::CompanyOnlyClick(bool on)
{
    Global().Session->currentCompanyOnly = on;
    ApplyShown();
}

void TFrmCashierTrans::CompanyChanged()
{
    // While a row is being edited, the company change is ignored, so the rows are not reloaded
    // under the edit.
    if (m_dm->Rows()->IsEditing())
        return;
    // Keeps the action silent while its check mark is synced with the session, so the only reload
    // is the ApplyShown below.
    const QSignalBlocker quiet(actCompanyOnly);
    actCompanyOnly->setChecked(Global().Session->currentCompanyOnly);
    ApplyShown();
}

void TFrmCashierTrans::SortBy(TCashOrder order)
{
    m_dm->SetOrder(order);
    // Marks the menu entry whose order matches. An order missing from the table leaves the marks
    // as they were.
    for (int i = 0; i < int(std::size(SortChoices)); ++i)
        if (SortChoices[i].order == order)
            MarkSort(btnSort, i);
}

void TFrmCashierTrans::PrintReceipt()
{
    TEnhTable* r = m_dm->Rows();
    // An empty table prints nothing.
    if (r->IsEmpty())
        return;
    r->CheckBrowseMode();
    TRFrmCash receipt(ReportContextOf(*Global().Session));
    // The receipt rows are loaded from the database by the current row's Id and shown through the
    // replaceable Preview hook.
    receipt.SetData(TRFrmCash::ReceiptRows(m_dm->Database(), r->FieldByName(QStringLiteral("Id"))->AsInteger()));
    Preview()(receipt, this);
}

void OpenCashWindow()
{
    // Without the main data module, no window opens and the pointer is unchanged.
    if (!DmMain())
        return;
    FrmCashierTrans = static_cast<TFrmCashierTrans*>(OpenChildForm(
        FrmCashierTrans, [](QWidget* owner) { return new TFrmCashierTrans(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
