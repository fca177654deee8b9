/*
 * Shows bank account movements as a list with an editing card, over a TDmBankMoves the window
 * creates on the session. Two filters belong to this window alone: the company-only toggle and a
 * chosen account. ApplyShown hands both to ShowMoves and refreshes the totals label. A checkable
 * action opens a grid of accounts; picking a row sets the account filter and shows it in a
 * read-only line, and releasing the action clears it. FollowBank keeps the account drop-down on
 * the current movement's bank.
 */
#include "frmbanks1trans.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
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

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// A QPointer, so it reads null once the window is deleted.
QPointer<TFrmBanks1Trans> FrmBanks1Trans;

struct TSortChoice {
    const char* caption;
    TBankOrder order;
};
// Each order under a caption that says what it is.
const TSortChoice SortChoices[] = {
    {"Ταξινόμηση κατά Εταιρία + Σειρά εισαγωγής", TBankOrder::CompanyEntry},
    {"Ταξινόμηση κατά Εταιρία + Κωδικό Συνεταίρου + Ημερομηνία", TBankOrder::CompanyPartnerDate},
};

} // namespace

// m_companyOnly starts from the session's flag, but later changes stay in this window.
TFrmBanks1Trans::TFrmBanks1Trans(TEnhDatabase* db, QWidget* parent)
    : TFrmListCard(parent), m_dm(Adopt(std::make_unique<TDmBankMoves>(db, Global().Session))),
      m_companyOnly(Global().Session->currentCompanyOnly)
{
    setObjectName(QStringLiteral("FrmBanks1Trans"));
    setWindowTitle(QStringLiteral("Κινήσεις Τραπεζικών Λογαριασμών"));
    SetUpListCard(m_dm->Moves(), QStringLiteral("Περιεχόμενα"), QStringLiteral("Λεπτομέρειες"),
                  {{QStringLiteral("Company_cd"), QStringLiteral("Κωδικός~Εταιρείας"), 6},
                   {QStringLiteral("Trn_Dt"), QStringLiteral("Ημ/νία~Κίνησης"), 12},
                   {QStringLiteral("Trn_Cd"), QStringLiteral("Κωδικός~Κίνησης"), 5},
                   {QStringLiteral("TrnDesc"), QStringLiteral("Περιγραφή~Κίνησης"), 20},
                   {QStringLiteral("Prs_Cd"), QStringLiteral("Πρόσωπο"), 7},
                   {QStringLiteral("Partn_Cd"), QStringLiteral("Κωδικός~Συνεταίρου"), 7},
                   {QStringLiteral("PartnerName"), QStringLiteral("Ονομα~Συνεταίρου"), 18},
                   {QStringLiteral("Amnt"), QStringLiteral("Ποσό"), 12},
                   {QStringLiteral("NotesLine"), QStringLiteral("Σημειώσεις"), 24},
                   {QStringLiteral("AccountDescr"), QStringLiteral("Λογαριασμός"), 18}});
    Source()->AfterEdit += [this](TEnhDataSet*) { ShowTotals(); };
    // Here the toggle filters this window only.
    actCompanyOnly = AddCompanyOnlyAction(m_companyOnly, [this](bool on) { CompanyOnlyClick(on); });
    // Captions in table order; the entry matching the data module's current order is marked, or
    // the first when none matches.
    QStringList sortCaptions;
    int currentSort = 0;
    for (int i = 0; i < int(std::size(SortChoices)); ++i) {
        sortCaptions << QString::fromUtf8(SortChoices[i].caption);
        if (SortChoices[i].order == m_dm->Order())
            currentSort = i;
    }
    // The button reports an index into SortChoices, which SortBy turns back into an order.
    btnSort = AddSortButton(tlbStd, this, sortCaptions, currentSort, [this](int i) { SortBy(SortChoices[i].order); });
    actChooseAccount = tlbStd->addAction(QStringLiteral("Επιλογή Λογαρασμού"));
    actChooseAccount->setObjectName(QStringLiteral("actChooseAccount"));
    actChooseAccount->setCheckable(true);
    // triggered carries the action's new checked state: down opens the grid, up drops the account
    // filter.
    connect(actChooseAccount, &QAction::triggered, this,
            [this](bool down) { RunGuarded([this, down] { ChooseAccountClick(down); }, this); });
    // The totals stand under the tool bar, where a narrow window keeps them.
    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    lblTotals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotals->setContentsMargins(4, 0, 8, 0);
    QFont bold = lblTotals->font();
    bold.setBold(true);
    lblTotals->setFont(bold);

    // The accounts to choose from, and the one chosen.
    m_accountsSource = new TEnhDataSource(m_dm->List(TBankList::Accounts), this);
    grdAccounts = new TEnhDBGrid(this);
    grdAccounts->setObjectName(QStringLiteral("grdAccounts"));
    grdAccounts->SetReadOnly(true);
    grdAccounts->SetRowSelect(true);
    grdAccounts->SetColumns({{QStringLiteral("BankDescr"), QStringLiteral("Τράπεζα"), 18},
                             {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 24},
                             {QStringLiteral("Account"), QStringLiteral("Αριθμός Λογαριασμού"), 16}});
    grdAccounts->SetDataSource(m_accountsSource);
    grdAccounts->OnRowChosen = [this](TEnhDBGrid*) { AccountChosen(); };
    grdAccounts->setMaximumHeight(160);
    // The window filters the grid's events so that focus leaving it hides it, and those of
    // edChosenAccount so that a click reopens the grid.
    grdAccounts->installEventFilter(this);
    grdAccounts->hide();
    edChosenAccount = new QLineEdit(this);
    edChosenAccount->setObjectName(QStringLiteral("edChosenAccount"));
    edChosenAccount->setReadOnly(true);
    edChosenAccount->setToolTip(QStringLiteral("Ο λογαριασμός που εμφανίζεται· κλικ για άλλον"));
    edChosenAccount->installEventFilter(this);
    edChosenAccount->hide();

    edInDate = CardDate("In_Date", "edInDate", true);
    edCompany = CardEdit("Company_cd", "edCompany");
    edDate = CardDate("Trn_Dt", "edDate");
    SetFirstCardField(edDate);
    for (QWidget* w : std::initializer_list<QWidget*>{edInDate, edCompany, edDate}) {
        w->setMinimumWidth(115);
        w->setMaximumWidth(130);
    }
    cbType = CardLookup("Trn_Cd", m_dm->List(TBankList::Types), "CD", "DESCR", "cbType");
    edPerson = CardEdit("Prs_Cd", "edPerson", true);
    edPerson->setMaximumWidth(130);
    cbPartner = CardLookup("Partn_Cd", m_dm->List(TBankList::Partners), "CD", "Name", "cbPartner");
    edAmount = CardEdit("Amnt", "edAmount");
    edAmount->setMaximumWidth(160);
    cbBank = CardLookup("Banks_Cd", m_dm->List(TBankList::Banks), "CD", "DESCR", "cbBank");
    // The account list starts from AccountsOf for no bank; FollowBank then passes the current
    // movement's bank.
    cbAccount = CardLookup("Banks1_Cd", m_dm->AccountsOf(QString()), "Cd", "DESCR", "cbAccount");
    edAccountNo = CardEdit("AccountNo", "edAccountNo", true);
    edIban = CardEdit("IBAN", "edIban", true);
    edNotes = CardMemo("Notes", "edNotes");

    auto add = [this](const QString& label, QWidget* w) { AddCardRow(label, w); };
    add(QStringLiteral("Ημ/νία Εισαγωγής"), edInDate);
    add(QStringLiteral("Κωδικός Εταιρείας"), edCompany);
    add(QStringLiteral("Ημ/νία Kίνησης"), edDate);
    add(QStringLiteral("Κωδικός Κίνησης"), cbType);
    add(QStringLiteral("Πρόσωπο"), edPerson);
    add(QStringLiteral("Κωδικός Συνεταίρου"), cbPartner);
    add(QStringLiteral("Ποσό"), edAmount);
    add(QStringLiteral("Τράπεζα"), cbBank);
    add(QStringLiteral("Κωδικός Λογαριασμού"), cbAccount);
    add(QStringLiteral("Αριθμός Λογαριασμού"), edAccountNo);
    add(QStringLiteral("IBAN"), edIban);
    AddCardNotes(QStringLiteral("Σημειώσεις"), edNotes);

    // Top to bottom: totals, chosen account, account grid, and the pages, which take the spare
    // height.
    MainLayout()->addWidget(lblTotals);
    MainLayout()->addWidget(edChosenAccount);
    MainLayout()->addWidget(grdAccounts);
    MainLayout()->addWidget(pgcMain, 1);
    resize(900, 580);

    // Totals follow row changes; the account list follows the current movement and any edit of its
    // Banks_Cd, compared without case.
    connect(m_dm->Moves(), &TEnhDataSet::rowsChanged, this, [this] { ShowTotals(); });
    connect(m_dm->Moves(), &TEnhDataSet::currentChanged, this, [this] { FollowBank(); });
    connect(m_dm->Moves(), &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        if (f->FieldName().compare(QStringLiteral("Banks_Cd"), Qt::CaseInsensitive) == 0)
            FollowBank();
    });
    FollowBank();
    ShowTotals();
}

void TFrmBanks1Trans::FollowBank()
{
    // The account drop-down lists the accounts of the movement's bank.
    const TEnhTable* m = m_dm->Moves();
    // With no rows and no edit there is no bank to read, so an empty code is passed. IsEmpty is
    // not const, hence the cast.
    const bool any = m->IsEditing() || !const_cast<TEnhTable*>(m)->IsEmpty();
    m_dm->AccountsOf(any ? m->FieldByName(QStringLiteral("Banks_Cd"))->AsString() : QString());
}

void TFrmBanks1Trans::ApplyShown()
{
    m_dm->ShowMoves(m_companyOnly, m_account);
    ShowTotals();
}

// Only m_companyOnly changes; the session's currentCompanyOnly keeps its value.
void TFrmBanks1Trans::CompanyOnlyClick(bool on)
{
    // Here the toggle filters this window only.
    m_companyOnly = on;
    ApplyShown();
}

void TFrmBanks1Trans::CompanyChanged()
{
    // Does nothing while a movement is being edited, so the list is not refiltered under the edit.
    if (m_dm->Moves()->IsEditing())
        return;
    // The toggle is this window's own: a new company shows its movements.
    m_companyOnly = true;
    // Blocks the action's signals while it is checked, so the list is refiltered once, by
    // ApplyShown below.
    const QSignalBlocker quiet(actCompanyOnly);
    actCompanyOnly->setChecked(true);
    ApplyShown();
}

void TFrmBanks1Trans::SortBy(TBankOrder order)
{
    m_dm->SetOrder(order);
    // Only an order found in SortChoices is marked on the button.
    for (int i = 0; i < int(std::size(SortChoices)); ++i)
        if (SortChoices[i].order == order)
            MarkSort(btnSort, i);
}

void TFrmBanks1Trans::ChooseAccountClick(bool down)
{
    if (down) {
        grdAccounts->show();
        grdAccounts->setFocus();
        return;
    }
    // Releasing the action hides both the grid and the chosen line, resets the account filter and
    // shows every account's movements.
    grdAccounts->hide();
    edChosenAccount->hide();
    m_account.reset();
    ApplyShown();
}

void TFrmBanks1Trans::AccountChosen()
{
    // The grid shows this list, so its current row is the one picked; an empty list leaves the
    // filter as it was.
    TEnhDataSet* accounts = m_dm->List(TBankList::Accounts);
    if (accounts->IsEmpty())
        return;
    // The filter key is the bank code plus the account code.
    m_account = TBankAccountKey{accounts->FieldByName(QStringLiteral("Bank_Cd"))->AsString(),
                                accounts->FieldByName(QStringLiteral("Cd"))->AsString()};
    edChosenAccount->setText(accounts->FieldByName(QStringLiteral("BankDescr"))->AsString() + QStringLiteral(" / ") +
                             accounts->FieldByName(QStringLiteral("DESCR"))->AsString() + QStringLiteral(" / ") +
                             accounts->FieldByName(QStringLiteral("Account"))->AsString());
    grdAccounts->hide();
    edChosenAccount->show();
    // Keeps the action down while a filter is set, including when the grid was reopened by a click
    // on the chosen line.
    actChooseAccount->setChecked(true);
    ApplyShown();
    grdList->setFocus();
}

void TFrmBanks1Trans::ShowTotals()
{
    RunGuarded([this] { lblTotals->setText(TDmBankMoves::TotalsText(m_dm->Totals())); }, this);
}

bool TFrmBanks1Trans::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the accounts grid hides it; a click on the chosen account
    // shows it again.
    if (watched == grdAccounts && event->type() == QEvent::FocusOut && grdAccounts->isVisible() &&
        !grdAccounts->isAncestorOf(QApplication::focusWidget())) {
        // Focus moved to a widget outside the grid. If no account is chosen yet, the action is
        // also released; setChecked does not emit triggered, so the filter is left alone. The
        // event is passed on in every case.
        grdAccounts->hide();
        if (!m_account)
            actChooseAccount->setChecked(false);
    }
    if (watched == edChosenAccount && event->type() == QEvent::MouseButtonPress) {
        grdAccounts->show();
        grdAccounts->setFocus();
    }
    return TFrmBasic::eventFilter(watched, event);
}

void OpenBankMovesWindow()
{
    // Does nothing before the main data module exists; otherwise OpenChildForm gets the stored
    // pointer together with a factory for a new window.
    if (!DmMain())
        return;
    FrmBanks1Trans = static_cast<TFrmBanks1Trans*>(OpenChildForm(
        FrmBanks1Trans, [](QWidget* owner) { return new TFrmBanks1Trans(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
