#include "frmbanks1trans.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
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

TFrmBanks1Trans::TFrmBanks1Trans(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_dm(Adopt(std::make_unique<TDmBankMoves>(db, Global().Session))), m_companyOnly(Global().Session->currentCompanyOnly)
{
    setObjectName(QStringLiteral("FrmBanks1Trans"));
    setWindowTitle(QStringLiteral("Κινήσεις Τραπεζικών Λογαριασμών"));
    m_source = new TEnhDataSource(m_dm->Moves(), this);
    m_source->AfterInsert += [this](TEnhDataSet*) { ShowCard(edDate); };
    m_source->AfterEdit += [this](TEnhDataSet*) {
        ShowTotals();
        ShowCard(edDate);
    };

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();
    actCompanyOnly = tlbStd->addAction(QStringLiteral("Τρέχουσα εταιρεία"));
    actCompanyOnly->setObjectName(QStringLiteral("actCompanyOnly"));
    actCompanyOnly->setToolTip(QStringLiteral("Μόνο στη τρέχουσα εταιρεία"));
    actCompanyOnly->setCheckable(true);
    actCompanyOnly->setChecked(m_companyOnly);
    connect(actCompanyOnly, &QAction::triggered, this,
            [this](bool on) { RunGuarded([this, on] { CompanyOnlyClick(on); }, this); });
    QStringList sortCaptions;
    int currentSort = 0;
    for (int i = 0; i < int(std::size(SortChoices)); ++i) {
        sortCaptions << QString::fromUtf8(SortChoices[i].caption);
        if (SortChoices[i].order == m_dm->Order())
            currentSort = i;
    }
    btnSort = AddSortButton(tlbStd, this, sortCaptions, currentSort, [this](int i) { SortBy(SortChoices[i].order); });
    actChooseAccount = tlbStd->addAction(QStringLiteral("Επιλογή Λογαρασμού"));
    actChooseAccount->setObjectName(QStringLiteral("actChooseAccount"));
    actChooseAccount->setCheckable(true);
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
    grdAccounts->installEventFilter(this);
    grdAccounts->hide();
    edChosenAccount = new QLineEdit(this);
    edChosenAccount->setObjectName(QStringLiteral("edChosenAccount"));
    edChosenAccount->setReadOnly(true);
    edChosenAccount->setToolTip(QStringLiteral("Ο λογαριασμός που εμφανίζεται· κλικ για άλλον"));
    edChosenAccount->installEventFilter(this);
    edChosenAccount->hide();

    pgcMain = new TEnhPageCtrl(this);
    tsList = new QWidget;
    tsCard = new QWidget;
    pgcMain->addTab(tsList, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsCard, QStringLiteral("Λεπτομέρειες"));

    grdList = new TEnhDBGrid(tsList);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetReadOnly(true);
    grdList->SetRowSelect(true);
    grdList->SetTitleLines(2);
    grdList->SetLayoutSection(IniSection());
    grdList->SetColumns({{QStringLiteral("Company_cd"), QStringLiteral("Κωδικός~Εταιρείας"), 6},
                         {QStringLiteral("Trn_Dt"), QStringLiteral("Ημ/νία~Κίνησης"), 12},
                         {QStringLiteral("Trn_Cd"), QStringLiteral("Κωδικός~Κίνησης"), 5},
                         {QStringLiteral("TrnDesc"), QStringLiteral("Περιγραφή~Κίνησης"), 20},
                         {QStringLiteral("Prs_Cd"), QStringLiteral("Πρόσωπο"), 7},
                         {QStringLiteral("Partn_Cd"), QStringLiteral("Κωδικός~Συνεταίρου"), 7},
                         {QStringLiteral("PartnerName"), QStringLiteral("Ονομα~Συνεταίρου"), 18},
                         {QStringLiteral("Amnt"), QStringLiteral("Ποσό"), 12},
                         {QStringLiteral("NotesLine"), QStringLiteral("Σημειώσεις"), 24},
                         {QStringLiteral("AccountDescr"), QStringLiteral("Λογαριασμός"), 18}});
    grdList->SetDataSource(m_source);
    grdList->OnRowChosen = [this](TEnhDBGrid*) { EditRow(); };
    auto* listLayout = new QVBoxLayout(tsList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(grdList);

    QWidget* p = tsCard;
    auto edit = [&](const char* field, const char* name, bool readOnly = false) {
        auto* e = new TEnhDBEdit(p);
        e->setObjectName(QLatin1String(name));
        e->Bind(m_source, QLatin1String(field));
        e->SetReadOnly(readOnly);
        return e;
    };
    auto lookup = [&](const char* field, TEnhDataSet* list, const char* key, const char* descr, const char* name) {
        auto* c = new TDBLookupCombo(p);
        c->setObjectName(QLatin1String(name));
        c->Bind(m_source, QLatin1String(field));
        c->SetListSource(list, QLatin1String(key), QLatin1String(descr));
        return c;
    };
    edInDate = new TEnhDBDateEdit(p);
    edInDate->setObjectName(QStringLiteral("edInDate"));
    edInDate->Bind(m_source, QStringLiteral("In_Date"));
    edInDate->SetReadOnly(true);
    edCompany = edit("Company_cd", "edCompany");
    edDate = new TEnhDBDateEdit(p);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->Bind(m_source, QStringLiteral("Trn_Dt"));
    for (QWidget* w : std::initializer_list<QWidget*>{edInDate, edCompany, edDate}) {
        w->setMinimumWidth(115);
        w->setMaximumWidth(130);
    }
    cbType = lookup("Trn_Cd", m_dm->List(TBankList::Types), "CD", "DESCR", "cbType");
    edPerson = edit("Prs_Cd", "edPerson", true);
    edPerson->setMaximumWidth(130);
    cbPartner = lookup("Partn_Cd", m_dm->List(TBankList::Partners), "CD", "Name", "cbPartner");
    edAmount = edit("Amnt", "edAmount");
    edAmount->setMaximumWidth(160);
    cbBank = lookup("Banks_Cd", m_dm->List(TBankList::Banks), "CD", "DESCR", "cbBank");
    cbAccount = lookup("Banks1_Cd", m_dm->AccountsOf(QString()), "Cd", "DESCR", "cbAccount");
    edAccountNo = edit("AccountNo", "edAccountNo", true);
    edIban = edit("IBAN", "edIban", true);
    edNotes = new TEnhDBMemo(p);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->Bind(m_source, QStringLiteral("Notes"));

    auto* g = new QGridLayout(p);
    g->setColumnStretch(1, 1);
    int row = 0;
    auto add = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label, p);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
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
    auto* notes = new QLabel(QStringLiteral("Σημειώσεις"), p);
    notes->setBuddy(edNotes);
    g->addWidget(notes, row, 0, Qt::AlignTop);
    g->addWidget(edNotes, row, 1);
    g->setRowStretch(row, 1);

    MainLayout()->addWidget(lblTotals);
    MainLayout()->addWidget(edChosenAccount);
    MainLayout()->addWidget(grdAccounts);
    MainLayout()->addWidget(pgcMain, 1);
    resize(900, 580);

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
    const bool any = m->IsEditing() || !const_cast<TEnhTable*>(m)->IsEmpty();
    m_dm->AccountsOf(any ? m->FieldByName(QStringLiteral("Banks_Cd"))->AsString() : QString());
}

void TFrmBanks1Trans::ShowCard(QWidget* focus)
{
    pgcMain->SetActivePage(tsCard);
    if (focus)
        focus->setFocus();
}

void TFrmBanks1Trans::EditRow()
{
    RunGuarded(
        [this] {
            TEnhTable* m = m_dm->Moves();
            if (m->IsEmpty())
                return;
            if (m->IsEditing())
                ShowCard(edDate);
            else
                m->Edit();
        },
        this);
}

void TFrmBanks1Trans::ApplyShown()
{
    m_dm->ShowMoves(m_companyOnly, m_account);
    ShowTotals();
}

void TFrmBanks1Trans::CompanyOnlyClick(bool on)
{
    // Here the toggle filters this window only.
    m_companyOnly = on;
    ApplyShown();
}

void TFrmBanks1Trans::SortBy(TBankOrder order)
{
    m_dm->SetOrder(order);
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
    grdAccounts->hide();
    edChosenAccount->hide();
    m_account.reset();
    ApplyShown();
}

void TFrmBanks1Trans::AccountChosen()
{
    TEnhDataSet* accounts = m_dm->List(TBankList::Accounts);
    if (accounts->IsEmpty())
        return;
    m_account = TBankAccountKey{accounts->FieldByName(QStringLiteral("Bank_Cd"))->AsString(),
                                accounts->FieldByName(QStringLiteral("Cd"))->AsString()};
    edChosenAccount->setText(accounts->FieldByName(QStringLiteral("BankDescr"))->AsString() + QStringLiteral(" / ") +
                             accounts->FieldByName(QStringLiteral("DESCR"))->AsString() + QStringLiteral(" / ") +
                             accounts->FieldByName(QStringLiteral("Account"))->AsString());
    grdAccounts->hide();
    edChosenAccount->show();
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
    if (!DmMain())
        return;
    FrmBanks1Trans = static_cast<TFrmBanks1Trans*>(OpenChildForm(
        FrmBanks1Trans, [](QWidget* owner) { return new TFrmBanks1Trans(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
