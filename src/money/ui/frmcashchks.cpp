/*
 * Builds and runs the window that shows how one payment is settled: a cash grid with a notes memo,
 * above a page control whose sheets list the securities and deposits and show the current one
 * read-only. Each grid binds through its own data source to the Cash or Securities table of the
 * TDmCashChks module. A single navigator is rebound to whichever grid last received focus.
 * ShowKind switches columns and card fields between the deposit layout and the other layout, and
 * caches the layout it last applied; Range clears that cache after the module reloads.
 * UpdateControls refreshes the IBAN action, the withholding label and the grids' read-only state
 * after every state change, current-row change or rebinding.
 */
#include "frmcashchks.h"

#include "core/attachments.h"
#include "core/formats.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/currency.h"
#include "money/dmcashchks.h"
#include "money/dmdocuments.h"
#include "money/paymentrules.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Icons that GetImageIndex returns, one for a security without attachments and one for a security
// with at least one.
constexpr int ImageNoAttachment = 34;
constexpr int ImageAttachment = 35;

// Columns of cheques and notes only, and of deposits only.
const char* const SecurityOnlyColumns[] = {"Accept", "PaidDescr", "Place", "StatusDescr", "Aa"};
const char* const DepositOnlyColumns[] = {"IBAN"};

// Hides or shows every column bound to the named field, matching names without regard to case.
// Columns with no field are skipped, and a field that has no column changes nothing.
void ShowColumn(TEnhDBGrid* grid, const char* field, bool visible)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const TField* f = grid->ColumnField(c);
        if (f && f->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            grid->setColumnHidden(c, !visible);
    }
}

} // namespace

TFrmCashChks::TFrmCashChks(TDmCashChks* dm, QWidget* parent) : TFrmBasic(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmCashChks"));
    setWindowTitle(QStringLiteral("Μετρητά - Αξιόγραφα-Τραπεζική Κατάθεση"));
    m_cashSource = new TEnhDataSource(dm->Cash(), this);
    m_securitySource = new TEnhDataSource(dm->Securities(), this);
    // The module's information texts appear as messages over this window for as long as the window
    // exists.
    dm->OnInformation = [this](const QString& text) { ShowInfo(this, text); };

    navigator = new TDBNavigator(tlbStd, this);
    tlbStd->addSeparator();
    // The click runs through RunGuarded, with this window passed as its parent.
    actIban = tlbStd->addAction(QStringLiteral("IBAN"), this, [this] { RunGuarded([this] { CheckIbanClick(); }, this); });
    actIban->setObjectName(QStringLiteral("actIban"));
    actIban->setToolTip(QStringLiteral("Ελεγχος κανονικότητας ΙΒΑΝ"));
    tlbStd->addSeparator();
    tlbStd->addWidget(new QLabel(QStringLiteral("  Παρακράτηση "), tlbStd));
    lblWithholding = new QLabel(tlbStd);
    lblWithholding->setObjectName(QStringLiteral("lblWithholding"));
    // Filled by UpdateControls with the current payment's withholding amount, or left blank when
    // there is no payment.
    lblWithholding->setMinimumWidth(90);
    lblWithholding->setFrameShape(QFrame::StyledPanel);
    lblWithholding->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tlbStd->addWidget(lblWithholding);

    // "Μετρητά"
    grpCash = new QGroupBox(QStringLiteral("Μετρητά"), this);
    grdCash = new TEnhDBGrid(grpCash);
    grdCash->setObjectName(QStringLiteral("grdCash"));
    grdCash->SetTitleLines(2);
    TGridColumn partner{QStringLiteral("PartnerName"), QStringLiteral("Συνεταίρος"), 22};
    // The partner choices come from the module's Partners list through a lambda, not from a fixed
    // list.
    partner.pickSource = [this] { return m_dm->Texts(TSettleList::Partners); };
    TGridColumn cashCurrency{QStringLiteral("IsEuroCash"), QStringLiteral("Ευρώ"), 5};
    // The currency column accepts only the euro mark and the drachma mark.
    cashCurrency.pickList = QStringList{EuroMark, DrachmaMark};
    grdCash->SetColumns({partner,
                         {QStringLiteral("Firm"), QStringLiteral("Πρόσωπο"), 24, true},
                         {QStringLiteral("Amnt"), QStringLiteral("Ποσό"), 12},
                         cashCurrency});
    grdCash->SetDataSource(m_cashSource);
    edCashNotes = new TEnhDBMemo(grpCash);
    edCashNotes->setObjectName(QStringLiteral("edCashNotes"));
    edCashNotes->Bind(m_cashSource, QStringLiteral("Notes"));
    edCashNotes->setToolTip(QStringLiteral("Παρατηρήσεις Μετρητών"));
    edCashNotes->setMaximumWidth(260);
    auto* cashLayout = new QHBoxLayout(grpCash);
    cashLayout->addWidget(grdCash, 1);
    cashLayout->addWidget(edCashNotes);

    pgcSecurities = new TEnhPageCtrl(this);
    pgcSecurities->setObjectName(QStringLiteral("pgcSecurities"));
    tsSecurities = new QWidget;
    tsDetails = new QWidget;
    pgcSecurities->addTab(tsSecurities, QStringLiteral("Αξιόγραφα-Τραπεζική κατάθεση"));
    pgcSecurities->addTab(tsDetails, QStringLiteral("Λεπτομέριες"));
    // Both builders place their widgets on the two sheets, so the sheets must exist first.
    // grdSecurities must also exist before the focus handler, the event filter and the table
    // connections below use it.
    BuildSecuritiesGrid();
    BuildDetails();

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(grpCash);
    split->addWidget(pgcSecurities);
    split->setStretchFactor(0, 1);
    // Ratio 1:2, so the securities page gets twice the extra height that the cash group gets.
    split->setStretchFactor(1, 2);
    MainLayout()->addWidget(split, 1);
    resize(980, 420);

    // The navigator follows the grid that last had the keys, cash first.
    BindNavigator(m_cashSource);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        // The cash notes count as the cash grid. Focus on any other widget, such as the toolbar or
        // the details sheet, keeps the last binding. A null focus is ignored.
        if (now == grdCash || grdCash->isAncestorOf(now) || now == edCashNotes)
            BindNavigator(m_cashSource);
        else if (now == grdSecurities || grdSecurities->isAncestorOf(now))
            BindNavigator(m_securitySource);
    });
    // FocusIn on this grid makes eventFilter call ShowKind, which catches up on the row changes
    // that the handler below skipped while the grid had focus.
    grdSecurities->installEventFilter(this);
    connect(dm->Securities(), &TEnhDataSet::currentChanged, this, [this] {
        // While the user moves through grdSecurities, the layout is not switched row by row. It is
        // applied on the grid's next FocusIn, or at once when Kind is edited.
        if (!grdSecurities->hasFocus())
            ShowKind();
        UpdateControls();
    });
    connect(dm->Securities(), &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        // Editing the Kind field switches the layout immediately, even while the grid has focus.
        if (f->FieldName().compare(QStringLiteral("Kind"), Qt::CaseInsensitive) == 0) {
            ShowKind();
            UpdateControls();
        }
    });
    connect(dm->Cash(), &TEnhDataSet::stateChanged, this, [this] { UpdateControls(); });
    connect(dm->Securities(), &TEnhDataSet::stateChanged, this, [this] { UpdateControls(); });
    pgcSecurities->SetActivePage(tsSecurities);
    // The first call sets m_kindShown, so the layout matches the first row.
    ShowKind();
    UpdateControls();
}

TFrmCashChks::~TFrmCashChks()
{
    // The module outlives the window: its messages no longer come here.
    m_dm->OnInformation = {};
}

void TFrmCashChks::BuildSecuritiesGrid()
{
    grdSecurities = new TEnhDBGrid(tsSecurities);
    grdSecurities->setObjectName(QStringLiteral("grdSecurities"));
    grdSecurities->SetTitleLines(2);
    // The list is captured by value, so each column's lambda keeps its own list after the helper
    // returns.
    auto pick = [this](const char* field, const char* title, int width, TSettleList list) {
        TGridColumn c{QLatin1String(field), QString::fromUtf8(title), width};
        c.pickSource = [this, list] { return m_dm->Texts(list); };
        return c;
    };
    TGridColumn status{QStringLiteral("StatusDescr"), QStringLiteral("Κατάσταση"), 16};
    // The choices depend on the row that is current when the lambda runs: transfer states for a
    // deposit, statuses for anything else.
    status.pickSource = [this] {
        return m_dm->Texts(m_dm->CurrentIsDeposit() ? TSettleList::TransferStates : TSettleList::Statuses);
    };
    TGridColumn currency{QStringLiteral("IsEuroChek"), QStringLiteral("Ευρώ"), 5};
    currency.pickList = QStringList{EuroMark, DrachmaMark};
    grdSecurities->SetColumns({pick("KindDescr", "Γραμμάτιο~Επιταγή", 10, TSettleList::Kinds),
                               pick("PartnerName", "Συνεταίρος", 16, TSettleList::Partners),
                               {QStringLiteral("Firm"), QStringLiteral("Πρόσωπο"), 18, true},
                               {QStringLiteral("Accept"), QStringLiteral("Αποδέκτης"), 18},
                               {QStringLiteral("Amnt"), QStringLiteral("Αξία"), 11},
                               {QStringLiteral("Pay_date"), QStringLiteral("Ημερομηνία~Πληρωμής"), 10},
                               {QStringLiteral("Place"), QStringLiteral("Τόπος"), 10},
                               {QStringLiteral("Aa"), QStringLiteral("Αριθμός~Αξιογράφου"), 12},
                               pick("BankDescr", "Τράπεζα", 16, TSettleList::Banks),
                               {QStringLiteral("AccountNumber"), QStringLiteral("Αριθμός~Λογαριασμού"), 14, true},
                               pick("AccountDescr", "Περιγραφή~Λογαριασμού", 16, TSettleList::Accounts),
                               currency,
                               pick("PaidDescr", "Εισπρακτέο~Πληρωτέο", 10, TSettleList::Receivable),
                               status,
                               {QStringLiteral("IBAN"), QStringLiteral("IBAN Αποδέκτη"), 27}});
    grdSecurities->SetDataSource(m_securitySource);
    auto* layout = new QVBoxLayout(tsSecurities);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdSecurities);
}

void TFrmCashChks::BuildDetails()
{
    QWidget* p = tsDetails;
    auto* g = new QGridLayout(p);
    int row = 0;
    int column = 0;
    // Two columns of read-only fields; "kind" puts a field among the cheque
    // (1) or deposit (2) fields that the kind shows or hides.
    auto add = [&](const char* label, const char* field, int kind = 0) {
        auto* l = new QLabel(QString::fromUtf8(label), p);
        auto* e = new TEnhDBEdit(p);
        // For example "edAccept" for the field Accept.
        e->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        e->Bind(m_securitySource, QLatin1String(field));
        e->SetReadOnly(true);
        l->setBuddy(e);
        g->addWidget(l, row, column);
        g->addWidget(e, row, column + 1);
        if (kind == 1)
            m_securityOnly << l << e;
        else if (kind == 2)
            m_depositOnly << l << e;
        if (column == 0) {
            column = 2;
        } else {
            column = 0;
            ++row;
        }
    };
    add("Αποδέκτης", "Accept", 1);
    add("Ημερομηνία Πληρωμής", "Pay_date");
    add("Κωδικός Προσώπου", "Prs_cd");
    add("IBAN Αποδέκτη", "IBAN", 2);
    add("Ποσό", "Amnt");
    add("Ημερομηνία Εισαγωγής", "In_date");
    add("Τόπος", "Place", 1);
    add("Κατάσταση", "StatusDescr", 1);
    add("Αριθμός Αξιογράφου", "Aa", 1);
    add("Τράπεζα", "BankDescr");
    add("Λογαριασμός", "AccountDescr");
    add("Συνεταίρος", "PartnerName");
    add("IBAN", "AccountIban");
    // Only the edit columns 1 and 3 stretch, so the labels keep their width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Row 7 takes all the spare height and pushes the fields to the top.
    g->setRowStretch(row + 1, 1);
}

// Rebinds only when the source differs. UpdateControls still runs on every call, because the IBAN
// action depends on which source is bound.
void TFrmCashChks::BindNavigator(TEnhDataSource* source)
{
    if (navigator->DataSource() != source)
        navigator->SetDataSource(source);
    UpdateControls();
}

bool TFrmCashChks::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only observes: the event always continues to TFrmBasic::eventFilter.
    if (watched == grdSecurities && event->type() == QEvent::FocusIn)
        ShowKind();
    return TFrmBasic::eventFilter(watched, event);
}

void TFrmCashChks::ShowKind()
{
    const bool deposit = m_dm->CurrentIsDeposit();
    // Nothing is redone when the same kind is already applied. Clearing m_kindShown forces the
    // next call to apply the layout.
    if (m_kindShown && deposit == m_depositShown)
        return;
    m_kindShown = true;
    m_depositShown = deposit;
    for (const char* f : SecurityOnlyColumns)
        ShowColumn(grdSecurities, f, !deposit);
    for (const char* f : DepositOnlyColumns)
        ShowColumn(grdSecurities, f, deposit);
    for (QWidget* w : std::as_const(m_securityOnly))
        w->setVisible(!deposit);
    for (QWidget* w : std::as_const(m_depositOnly))
        w->setVisible(deposit);
}

void TFrmCashChks::UpdateControls()
{
    // The IBAN action is visible only while the navigator is on the securities, and enabled only
    // when the current security is a deposit.
    const bool onSecurities = navigator->DataSource() == m_securitySource;
    actIban->setVisible(onSecurities);
    actIban->setEnabled(onSecurities && m_dm->CurrentIsDeposit());
    TEnhTable* payments = m_dm->Payments()->Documents();
    // A payment counts when its table is active and either being edited (for example a new row not
    // yet stored) or not empty. Otherwise the label is blank.
    const bool any = payments->Active() && (payments->IsEditing() || !payments->IsEmpty());
    const TField* withheld = payments->FieldByName(QStringLiteral("PARAKRATHSH"));
    lblWithholding->setText(any ? FormatFloat(CurrencyAmountFormat(true), withheld->AsFloat()) : QString());
    // The rows change only while the user may change the payment.
    const bool may = m_dm->MayEdit();
    grdCash->SetReadOnly(!may);
    grdSecurities->SetReadOnly(!may);
    edCashNotes->setEnabled(may);
}

void TFrmCashChks::Range()
{
    m_dm->Range();
    // After the module reloads, ShowKind must reapply the visibility for the new rows even if
    // their kind equals the last one shown.
    m_kindShown = false;
    ShowKind();
    UpdateControls();
}

// Example: the owner is at top 20 with height 300, so top is 320. With an area height of 600 and a
// frame height of 400, 720 > 600, so the frame moves to top 200 and left is the area width minus
// the frame width, at least 0. If neither an MDI area nor a screen is found, the area stays empty
// and the frame is always placed below.
void TFrmCashChks::PlaceBelow(QWidget* ownerFrame)
{
    QWidget* frame = FrameWidget();
    if (!ownerFrame || !frame)
        return;
    const QRect owner = ownerFrame->geometry();
    // The area the windows live in: the MDI area, or the screen.
    QSize area;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        area = sub->mdiArea()->viewport()->size();
    else if (const QScreen* screen = ownerFrame->screen())
        area = screen->availableGeometry().size();
    int left = owner.left();
    int top = owner.top() + owner.height();
    // No room below: the bottom right corner, so that the window is seen.
    if (!area.isEmpty() && top + frame->height() > area.height()) {
        left = std::max(0, area.width() - frame->width());
        top = std::max(0, area.height() - frame->height());
    }
    frame->move(left, top);
}

void TFrmCashChks::CheckIbanClick()
{
    // Does nothing unless the current security is a deposit.
    if (!m_dm->CurrentIsDeposit())
        return;
    // Shows the text that IbanBranchText returns for the deposit's IBAN field.
    ShowInfo(this, IbanBranchText(m_dm->Database(), m_dm->Securities()->FieldByName(QStringLiteral("IBAN"))->AsString()));
}

// ---------------------------------------------------------------- attachments

QString TFrmCashChks::GetCaption()
{
    // Built from the account description, a space, and the payment date as the field displays it.
    const TEnhTable* s = m_dm->Securities();
    return s->FieldByName(QStringLiteral("AccountDescr"))->AsString() + QLatin1Char(' ') +
           FieldDisplayText(s->FieldByName(QStringLiteral("Pay_date")));
}

int TFrmCashChks::GetRegistryIndex()
{
    return SecuritiesRegistryIndex;
}

QVariant TFrmCashChks::GetMasterKey()
{
    return m_dm->Securities()->FieldByName(QStringLiteral("Id"))->Value();
}

int TFrmCashChks::GetImageIndex()
{
    // When nothing may be attached, no attachment count is queried.
    if (!CanAttach())
        return ImageNoAttachment;
    // Counts the attachments stored under the securities registry for the current Id, with the Id
    // given as text.
    return TAttachments(m_dm->Database()).Count(SecuritiesRegistryIndex, GetMasterKey().toString()) > 0
               ? ImageAttachment
               : ImageNoAttachment;
}

bool TFrmCashChks::CanAttach()
{
    TEnhTable* s = m_dm->Securities();
    // Only a stored security qualifies: the table must be active, in browse state and not empty. A
    // row being inserted or edited cannot take attachments.
    return s->Active() && s->State() == TDataSetState::Browse && !s->IsEmpty();
}

} // namespace varelo
