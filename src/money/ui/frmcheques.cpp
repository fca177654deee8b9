/*
 * Shows securities or bank transfers from TDmCheques in a read-only grid, with a card of bound
 * editors beside it. SetMode first switches the data module's mode. It then shows only that mode's
 * widgets and grid columns, limits the sort menu to the mode's orders and reloads rows through
 * ApplyShown. ApplyShown passes the session's company-only flag to the data module, along with the
 * session's stored criteria when the filter action is checked, and then refreshes the totals label
 * and the action states. The filter, payment and preview steps go through replaceable static
 * function objects. Column layout is loaded on the first show and saved on close.
 */
#include "frmcheques.h"

#include "core/attachments.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
#include "money/paymentrules.h"
#include "money/prncheques.h"
#include "money/ui/filtercheques.h"
#include "money/ui/frmpaycheque.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/columnsettings.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"
#include "ui/sortbutton.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// The one open window, passed to OpenChildForm by OpenCheques; as a QPointer it turns null once
// the window is destroyed.
QPointer<TFrmCheques> FrmCheques;
// Image indices that GetImageIndex returns for a row without and with attachments.
constexpr int ImageNoAttachment = 34;
constexpr int ImageAttachment = 35;

// Every order of both modes, in the drop-down; those of the other mode hidden.
const TChequeOrder AllOrders[] = {TChequeOrder::KindNumber, TChequeOrder::KindPaidPayDate, TChequeOrder::PartnerDate,
                                  TChequeOrder::Person,     TChequeOrder::StatusKind,      TChequeOrder::Entry,
                                  TChequeOrder::PayDate,    TChequeOrder::TransferPerson};

// Columns of the securities mode only, and of the transfers mode only.
const char* const SecurityColumns[] = {"Place", "KindDescr", "Aa"};
const char* const TransferColumns[] = {"IBAN"};

// Matches columns by field name, ignoring case, and hides or shows every match; names missing from
// the grid change nothing, and a grid without a model is left as it is.
void ShowColumn(TEnhDBGrid* grid, const char* field, bool visible)
{
    for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c) {
        // Columns that have no field give null here and are skipped.
        const TField* f = grid->ColumnField(c);
        if (f && f->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            grid->setColumnHidden(c, !visible);
    }
}

} // namespace

// A function-local static, so every call returns the same object; a replacement assigned to it
// stays for the rest of the process. The result tells FilterClick whether to keep the filter on.
std::function<bool(TDmCheques*, QWidget*)>& TFrmCheques::FilterDialog()
{
    static std::function<bool(TDmCheques*, QWidget*)> dialog = [](TDmCheques* dm, QWidget* parent) {
        return EditChequeFilter(dm, parent);
    };
    return dialog;
}

// The default runs TFrmPayCheque modally. Only on acceptance is the dialog's movement copied back
// into the caller's movement; on cancel the movement is untouched and false tells PayClick to book
// nothing.
std::function<bool(TDmCheques*, TBankMovement&, QWidget*)>& TFrmCheques::PayDialog()
{
    static std::function<bool(TDmCheques*, TBankMovement&, QWidget*)> dialog =
        [](TDmCheques* dm, TBankMovement& movement, QWidget* parent) {
            TFrmPayCheque d(dm, movement, parent);
            if (d.exec() != QDialog::Accepted)
                return false;
            movement = d.Movement();
            return true;
        };
    return dialog;
}

std::function<void(TReport&, QWidget*)>& TFrmCheques::Preview()
{
    static std::function<void(TReport&, QWidget*)> preview = [](TReport& report, QWidget* parent) {
        ShowPreview(report, parent);
    };
    return preview;
}

// The data module made here is handed to Adopt, and the pointer it returns is the one kept in
// m_dm.
TFrmCheques::TFrmCheques(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_dm(Adopt(std::make_unique<TDmCheques>(db, Global().Session)))
{
    setObjectName(QStringLiteral("FrmCheques"));
    setWindowTitle(QStringLiteral("Επιταγές-Αξιόγραφα / Τραπεζικές Μεταφορές"));
    // The source must exist before the navigator, the grid and BuildCard bind to it.
    m_source = new TEnhDataSource(m_dm->Cheques(), this);

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    // Securities come from the payments' settlement and go with them.
    navigator->actInsert->setVisible(false);
    // Deleting is hidden as well, for the same reason as inserting.
    navigator->actDelete->setVisible(false);
    tlbStd->addSeparator();
    QStringList captions;
    for (TChequeOrder o : AllOrders)
        captions << ChequeOrderCaption(o);
    // Menu entry i stands for AllOrders[i]; SetMode and SortBy depend on this one-to-one order.
    btnSort = AddSortButton(tlbStd, this, captions, 0, [this](int i) { SortBy(AllOrders[i]); });
    actFilter = tlbStd->addAction(QStringLiteral("Φίλτρα"));
    actFilter->setObjectName(QStringLiteral("actFilter"));
    actFilter->setCheckable(true);
    connect(actFilter, &QAction::triggered, this,
            [this](bool down) { RunGuarded([this, down] { FilterClick(down); }, this); });
    actCompanyOnly = tlbStd->addAction(QStringLiteral("Τρέχουσα εταιρεία"));
    actCompanyOnly->setObjectName(QStringLiteral("actCompanyOnly"));
    actCompanyOnly->setToolTip(QStringLiteral("Μόνο στην τρέχουσα εταιρεία"));
    actCompanyOnly->setCheckable(true);
    // Starts from the session flag, which CompanyOnlyClick writes back and CompanyChanged reads
    // again.
    actCompanyOnly->setChecked(Global().Session->currentCompanyOnly);
    connect(actCompanyOnly, &QAction::triggered, this,
            [this](bool on) { RunGuarded([this, on] { CompanyOnlyClick(on); }, this); });
    actPrint = tlbStd->addAction(QStringLiteral("Εκτύπωση"), this, [this] { RunGuarded([this] { PrintClick(); }, this); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actPay = tlbStd->addAction(QStringLiteral("Πληρωμή"), this, [this] { RunGuarded([this] { PayClick(); }, this); });
    actPay->setObjectName(QStringLiteral("actPay"));
    actIban = tlbStd->addAction(QStringLiteral("IBAN"), this, [this] { RunGuarded([this] { CheckIbanClick(); }, this); });
    actIban->setObjectName(QStringLiteral("actIban"));
    actIban->setToolTip(QStringLiteral("Ελεγχος κανονικότητας ΙΒΑΝ"));
    SetWindowShortcut(this, actFilter, QKeySequence(Qt::CTRL | Qt::Key_F));
    SetWindowShortcut(this, actPrint, QKeySequence(Qt::CTRL | Qt::Key_P));
    SetWindowShortcut(this, actPay, QKeySequence(Qt::Key_F9));
    tlbStd->addSeparator();
    lblTotals = new QLabel(tlbStd);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    lblTotals->setToolTip(QStringLiteral("Δεν περιλαμβάνονται τα ληγμένα, άκυρα, \nδιαμαρτυρημένα και εξοφλημένα Αξιόγραφα"));
    tlbStd->addWidget(lblTotals);

    // The two modes.
    auto* modes = new QWidget(this);
    rbSecurities = new QRadioButton(QStringLiteral(" Επιταγές-Αξιόγραφα"), modes);
    rbSecurities->setObjectName(QStringLiteral("rbSecurities"));
    rbTransfers = new QRadioButton(QStringLiteral("Τραπεζικές Μεταφορές"), modes);
    rbTransfers->setObjectName(QStringLiteral("rbTransfers"));
    // Checked before the toggled connection below exists, so no SetMode runs here; the constructor
    // calls SetMode itself at its end.
    rbSecurities->setChecked(true);
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->setContentsMargins(4, 2, 4, 2);
    modeLayout->addWidget(rbSecurities);
    modeLayout->addWidget(rbTransfers);
    modeLayout->addStretch(1);
    // Only this button is connected. The two radio buttons share a parent and are auto-exclusive,
    // so choosing transfers unchecks this one and emits toggled(false); each switch therefore
    // makes exactly one SetMode call.
    connect(rbSecurities, &QRadioButton::toggled, this, [this](bool on) {
        RunGuarded([this, on] { SetMode(on ? TChequeMode::Securities : TChequeMode::Transfers); }, this);
    });

    grdList = new TEnhDBGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetReadOnly(true);
    grdList->SetRowSelect(true);
    grdList->SetTitleLines(2);
    grdList->SetColumns({{QStringLiteral("CompanyName"), QStringLiteral("Εταιρία"), 14},
                         {QStringLiteral("Aa"), QStringLiteral("Αριθμός"), 10},
                         {QStringLiteral("PersonName"), QStringLiteral("Πρόσωπο"), 20},
                         {QStringLiteral("PartnerName"), QStringLiteral("Συνεταίρος"), 14},
                         {QStringLiteral("IsEuroChek"), QStringLiteral("Ευρώ~Δραχ"), 5, true, false},
                         {QStringLiteral("Amnt"), QStringLiteral("Ποσό"), 11},
                         {QStringLiteral("In_date"), QStringLiteral("Ημ/νία~ Εισαγωγής"), 10},
                         {QStringLiteral("Pay_date"), QStringLiteral("Ημ/νία~Πληρωμής"), 10},
                         {QStringLiteral("StatusDescr"), QStringLiteral("Κατάσταση"), 16},
                         {QStringLiteral("PaidDescr"), QStringLiteral("Πληρωτέο~Εισπρακτέο"), 10},
                         {QStringLiteral("Place"), QStringLiteral("Τόπος"), 10},
                         {QStringLiteral("Accept"), QStringLiteral("Αποδέκτης"), 18},
                         {QStringLiteral("KindDescr"), QStringLiteral("Γραμμάτιο~Επιταγή"), 9},
                         {QStringLiteral("BankDescr"), QStringLiteral("Τράπεζα"), 14},
                         {QStringLiteral("AccountDescr"), QStringLiteral("Αρ. Λογ/σμου"), 14},
                         {QStringLiteral("IBAN"), QStringLiteral("IBAN"), 27, true, false}});
    grdList->SetDataSource(m_source);
    // Choosing a row opens it for change and moves the focus to the number editor.
    grdList->OnRowChosen = [this](TEnhDBGrid*) {
        RunGuarded([this] {
            // Editing starts only on a non-empty list and only when no edit is already running, so
            // an edit in progress is not restarted.
            if (!m_dm->Cheques()->IsEmpty() && !m_dm->Cheques()->IsEditing())
                m_dm->Cheques()->Edit();
            edNumber->setFocus();
        }, this);
    };

    auto* card = new QWidget(this);
    BuildCard(card);
    // The grid takes three parts of any extra width to the card's one; the card stays between 300
    // and 440 pixels wide.
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grdList);
    split->addWidget(card);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    card->setMinimumWidth(300);
    card->setMaximumWidth(440);
    split->setSizes({780, 400});
    MainLayout()->addWidget(modes);
    MainLayout()->addWidget(split, 1);
    resize(1180, 600);

    // Moving the row or changing the edit state re-evaluates whether Print, Pay and IBAN are
    // enabled.
    connect(m_dm->Cheques(), &TEnhDataSet::currentChanged, this, [this] { UpdateControls(); });
    connect(m_dm->Cheques(), &TEnhDataSet::stateChanged, this, [this] { UpdateControls(); });
    // After a change to number, kind or status is saved, the totals are recalculated.
    Hooks() << m_dm->Cheques()->AfterPost.Add([this](TEnhDataSet*) { ShowTotals(); });
    ApplyShown();
    // Sets up the securities widgets, columns and first sort order, and reloads the rows.
    SetMode(TChequeMode::Securities);
}

// Only number, kind and status can be edited; every other field is a read-only bound editor.
// Controls of one mode only are collected in m_securityOnly or m_transferOnly, and SetMode shows
// or hides them as a group.
void TFrmCheques::BuildCard(QWidget* card)
{
    auto* form = new QFormLayout(card);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Builds a read-only bound editor with its buddy label and, when a list is given, appends both
    // to it so the row hides as a whole.
    auto shown = [&](const char* label, const char* field, QList<QWidget*>* only = nullptr) {
        auto* e = new TEnhDBEdit(card);
        // The object name is "ed" followed by the field name, for example "edCompanyName".
        e->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        e->Bind(m_source, QLatin1String(field));
        e->SetReadOnly(true);
        auto* l = new QLabel(QString::fromUtf8(label), card);
        l->setBuddy(e);
        form->addRow(l, e);
        if (only)
            *only << l << e;
        return e;
    };
    shown("Εταιρία", "CompanyName");
    shown("Πρόσωπο", "PersonName");
    shown("Συνεταίρος", "PartnerName");
    shown("Αποδέκτης", "Accept", &m_securityOnly);
    shown("Ποσό", "Amnt");
    shown("Νόμισμα", "IsEuroChek");
    shown("Ημ/νία Εισαγωγής", "In_date");
    shown("Ημ/νία Πληρωμής", "Pay_date");
    shown("Τόπος", "Place", &m_securityOnly);
    shown("Τράπεζα", "BankDescr");
    shown("Λογαριασμός", "AccountDescr");
    // The account's IBAN shows in both modes, while the recipient's IBAN below shows for transfers
    // only.
    shown("IBAN", "AccountIban");
    shown("IBAN Αποδέκτη", "IBAN", &m_transferOnly);
    // Disabled on top of being read-only.
    shown("Πληρωτέο Εισπρακτέο", "PaidDescr")->setEnabled(false);

    edNumber = new TEnhDBEdit(card);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    edNumber->Bind(m_source, QStringLiteral("Aa"));
    auto* numberLabel = new QLabel(QStringLiteral("Αριθμός"), card);
    form->addRow(numberLabel, edNumber);
    m_securityOnly << numberLabel << edNumber;
    cbKind = new TDBLookupCombo(card);
    cbKind->setObjectName(QStringLiteral("cbKind"));
    cbKind->Bind(m_source, QStringLiteral("Kind"));
    cbKind->SetListSource(m_dm->List(TChequeList::Kinds), QStringLiteral("CD"), QStringLiteral("Dscr"));
    auto* kindLabel = new QLabel(QStringLiteral("Είδος"), card);
    form->addRow(kindLabel, cbKind);
    m_securityOnly << kindLabel << cbKind;
    cbStatus = new TDBLookupCombo(card);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->Bind(m_source, QStringLiteral("Status"));
    cbStatus->SetListSource(m_dm->List(TChequeList::Statuses), QStringLiteral("CD"), QStringLiteral("Dscr"));
    // Bound to the same Status field as cbStatus but with the transfer states list; only one of
    // the two is visible in each mode, and the shared label stays visible in both.
    cbTransferState = new TDBLookupCombo(card);
    cbTransferState->setObjectName(QStringLiteral("cbTransferState"));
    cbTransferState->Bind(m_source, QStringLiteral("Status"));
    cbTransferState->SetListSource(m_dm->List(TChequeList::TransferStates), QStringLiteral("CD"),
                                   QStringLiteral("Dscr"));
    auto* statusLabel = new QLabel(QStringLiteral("Κατάσταση"), card);
    auto* statusBoxes = new QHBoxLayout;
    statusBoxes->addWidget(cbStatus);
    statusBoxes->addWidget(cbTransferState);
    form->addRow(statusLabel, statusBoxes);
    m_securityOnly << cbStatus;
    m_transferOnly << cbTransferState;
}

// The data module's mode is set first, so ChequeOrders, the sort and ApplyShown below all work on
// the new mode.
void TFrmCheques::SetMode(TChequeMode mode)
{
    m_dm->SetMode(mode);
    const bool securities = mode == TChequeMode::Securities;
    {
        // Blocks toggled while the buttons are synced, so a call from code does not run SetMode
        // again through the connection.
        const QSignalBlocker block1(rbSecurities), block2(rbTransfers);
        rbSecurities->setChecked(securities);
        rbTransfers->setChecked(!securities);
    }
    // The mode not chosen is drawn grey.
    rbSecurities->setStyleSheet(securities ? QString() : QStringLiteral("color: grey"));
    rbTransfers->setStyleSheet(securities ? QStringLiteral("color: grey") : QString());
    for (QWidget* w : std::as_const(m_securityOnly))
        w->setVisible(securities);
    for (QWidget* w : std::as_const(m_transferOnly))
        w->setVisible(!securities);
    for (const char* f : SecurityColumns)
        ShowColumn(grdList, f, securities);
    for (const char* f : TransferColumns)
        ShowColumn(grdList, f, !securities);
    // Hides the menu entries of orders that do not belong to this mode, then sorts by the mode's
    // first order; ChequeOrders must therefore return at least one order.
    const QList<TChequeOrder> orders = ChequeOrders(mode);
    const QList<QAction*> entries = btnSort->menu()->actions();
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setVisible(orders.contains(AllOrders[i]));
    SortBy(orders.first());
    actPay->setText(securities ? QStringLiteral("Πληρωμή") : QStringLiteral("Ενημέρωση Λογαριασμού Τράπεζας"));
    actPrint->setToolTip(securities ? QStringLiteral("Εκτύπωση αξιογράφων")
                                    : QStringLiteral("Εκτύπωση τραπεζικών συναλλαγών"));
    // The IBAN check is offered for transfers only.
    actIban->setVisible(!securities);
    ApplyShown();
}

// With the filter unchecked, the criteria stay empty, so the stored criteria are ignored but not
// cleared; they apply again once the filter is back on.
void TFrmCheques::ApplyShown()
{
    std::optional<TChequeCriteria> criteria;
    if (actFilter->isChecked())
        criteria = Global().Session->choices.cheques;
    m_dm->ShowRows(Global().Session->currentCompanyOnly, criteria);
    ShowTotals();
    UpdateControls();
}

void TFrmCheques::ShowTotals()
{
    lblTotals->setText(QStringLiteral("  ") + m_dm->TotalsText());
}

// Print and IBAN need at least one row. Pay needs no edit in progress and the data module's
// CanPay.
void TFrmCheques::UpdateControls()
{
    TEnhTable* c = m_dm->Cheques();
    actPrint->setEnabled(!c->IsEmpty());
    actPay->setEnabled(!c->IsEditing() && m_dm->CanPay());
    actIban->setEnabled(!c->IsEmpty());
}

// Pressing the filter opens the dialog. A cancel unchecks the action and leaves the rows as they
// are. Releasing the filter never opens the dialog; it only reloads the rows.
void TFrmCheques::FilterClick(bool down)
{
    if (down && !FilterDialog()(m_dm, this)) {
        // setChecked emits toggled, not triggered, so FilterClick does not run again.
        actFilter->setChecked(false);
        return;
    }
    ApplyShown();
}

// The flag lives in the session, so PrintClick and CompanyChanged read this same value.
void TFrmCheques::CompanyOnlyClick(bool on)
{
    Global().Session->currentCompanyOnly = on;
    ApplyShown();
}

void TFrmCheques::CompanyChanged()
{
    // Skipped while the current row is being edited, so a reload does not cut the edit short.
    if (m_dm->Cheques()->IsEditing())
        return;
    // Syncs the check mark with the session without emitting the action's signals.
    const QSignalBlocker quiet(actCompanyOnly);
    actCompanyOnly->setChecked(Global().Session->currentCompanyOnly);
    ApplyShown();
}

// Marks the menu entry at the position of the order in AllOrders; an order not found there marks
// nothing.
void TFrmCheques::SortBy(TChequeOrder order)
{
    m_dm->SetOrder(order);
    for (int i = 0; i < int(std::size(AllOrders)); ++i)
        if (AllOrders[i] == order)
            MarkSort(btnSort, i);
}

void TFrmCheques::PrintClick()
{
    // Brings the row set back to browse mode before the report is built.
    m_dm->Cheques()->CheckBrowseMode();
    // The choice copies mode, company scope, filter criteria (only when the filter is checked) and
    // order, so the report matches the screen. The report still reads its rows anew through
    // ChequeRows and does not use the grid.
    TChequePrintChoice choice;
    choice.mode = m_dm->Mode();
    choice.companyOnly = Global().Session->currentCompanyOnly;
    choice.company = Global().Session->companyCode;
    choice.companyName = Global().Session->companyName;
    if (actFilter->isChecked())
        choice.criteria = Global().Session->choices.cheques;
    choice.order = m_dm->Order();
    TPrnCheques report(ReportContextOf(*Global().Session), choice);
    report.SetSource(TPrnCheques::ChequeRows(m_dm->Database(), choice, report.Context()));
    Preview()(report, this);
}

void TFrmCheques::PayClick()
{
    // The data module proposes the movement; the dialog may change it, and only an accepted dialog
    // books it.
    TBankMovement movement = m_dm->PayProposal();
    if (!PayDialog()(m_dm, movement, this))
        return;
    m_dm->Pay(movement);
    ShowTotals();
    UpdateControls();
}

void TFrmCheques::CheckIbanClick()
{
    TEnhTable* c = m_dm->Cheques();
    if (c->IsEmpty())
        return;
    // Checks the recipient IBAN of the current row and shows the text IbanBranchText returns.
    ShowInfo(this, IbanBranchText(m_dm->Database(), c->FieldByName(QStringLiteral("IBAN"))->AsString()));
}

// ---------------------------------------------------------------- attachments

QString TFrmCheques::GetCaption()
{
    // Bank description and pay date as displayed, joined by one space.
    const TEnhTable* c = m_dm->Cheques();
    return c->FieldByName(QStringLiteral("BankDescr"))->AsString() + QLatin1Char(' ') +
           FieldDisplayText(c->FieldByName(QStringLiteral("Pay_date")));
}

int TFrmCheques::GetRegistryIndex()
{
    // Every row uses the same registry index, so attachments are told apart only by the row Id
    // from GetMasterKey, which GetLinkKey also returns.
    return SecuritiesRegistryIndex;
}

QVariant TFrmCheques::GetMasterKey()
{
    return m_dm->Cheques()->FieldByName(QStringLiteral("Id"))->Value();
}

int TFrmCheques::GetImageIndex()
{
    if (!CanAttach())
        return ImageNoAttachment;
    // Counts the attachments stored under the row Id as a string; one or more gives the attachment
    // image.
    return TAttachments(m_dm->Database()).Count(SecuritiesRegistryIndex, GetMasterKey().toString()) > 0
               ? ImageAttachment
               : ImageNoAttachment;
}

bool TFrmCheques::CanAttach()
{
    TEnhTable* c = m_dm->Cheques();
    // No attachments while the row is being edited or the list is empty.
    return c->State() == TDataSetState::Browse && !c->IsEmpty();
}

// ---------------------------------------------------------------- layout memory

void TFrmCheques::showEvent(QShowEvent* event)
{
    TFrmBasic::showEvent(event);
    // Loads column settings only on the first show, so later shows keep the user's changes;
    // nothing is loaded when OpenSettingsFile gives null.
    if (m_columnsLoaded)
        return;
    m_columnsLoaded = true;
    if (const std::unique_ptr<QSettings> ini = OpenSettingsFile()) {
        ini->beginGroup(IniSection());
        LoadColumnSettings(*ini, grdList);
    }
}

void TFrmCheques::WindowClosing()
{
    // Saves the column layout in the same section it was loaded from, before the base close
    // handling runs.
    if (const std::unique_ptr<QSettings> ini = OpenSettingsFile()) {
        ini->beginGroup(IniSection());
        SaveColumnSettings(*ini, grdList);
    }
    TFrmBasic::WindowClosing();
}

void OpenCheques()
{
    // Without the main data module no window opens.
    if (!DmMain())
        return;
    // OpenChildForm receives the current window pointer and a factory; the cast assumes that what
    // it returns is a TFrmCheques.
    FrmCheques = static_cast<TFrmCheques*>(
        OpenChildForm(FrmCheques, [](QWidget* owner) { return new TFrmCheques(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
