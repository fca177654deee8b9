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

QPointer<TFrmCashierTrans> FrmCashierTrans;

struct TSortChoice {
    const char* caption;
    TCashOrder order;
};
const TSortChoice SortChoices[] = {
    {"Ταξινόμηση κατά Εταιρία + Ημερομηνία", TCashOrder::CompanyDate},
    {"Ταξινόμηση κατά Εταιρία + Κωδικό Συνεταίρου + Ημερομηνία", TCashOrder::CompanyPartnerDate},
    {"Ταξινόμηση κατά Ημερομηνία Κίνησης", TCashOrder::Date},
    {"Ταξινόμηση κατά Εταιρία + Σειρά εισαγωγής", TCashOrder::CompanyEntry},
};

} // namespace

std::function<bool(TDmCash*, QWidget*)>& TFrmCashierTrans::FilterDialog()
{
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
    : TFrmBasic(parent), m_dm(Adopt(std::make_unique<TDmCash>(db, Global().Session)))
{
    setObjectName(QStringLiteral("FrmCashierTrans"));
    setWindowTitle(QStringLiteral("Κινήσεις Ταμείου"));
    m_source = new TEnhDataSource(m_dm->Rows(), this);
    m_source->AfterInsert += [this](TEnhDataSet*) { ShowCard(edDate); };
    m_source->AfterEdit += [this](TEnhDataSet*) { ShowCard(edDate); };

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();
    QStringList sortCaptions;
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
    actCompanyOnly = tlbStd->addAction(QStringLiteral("Τρέχουσα εταιρεία"));
    actCompanyOnly->setObjectName(QStringLiteral("actCompanyOnly"));
    actCompanyOnly->setToolTip(QStringLiteral("Μόνο στη τρέχουσα εταιρεία"));
    actCompanyOnly->setCheckable(true);
    actCompanyOnly->setChecked(Global().Session->currentCompanyOnly);
    connect(actCompanyOnly, &QAction::triggered, this,
            [this](bool on) { RunGuarded([this, on] { CompanyOnlyClick(on); }, this); });
    actReceipt = tlbStd->addAction(QStringLiteral("Εκτύπωση απόδειξης"), this,
                                   [this] { RunGuarded([this] { PrintReceipt(); }, this); });
    actReceipt->setObjectName(QStringLiteral("actReceipt"));
    actReceipt->setToolTip(actReceipt->text());

    pgcMain = new TEnhPageCtrl(this);
    tsList = new QWidget;
    tsCard = new QWidget;
    pgcMain->addTab(tsList, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsCard, QStringLiteral("Λεπτομέρειες"));
    pgcMain->OnNewTabSheet = [this](TEnhPageCtrl*, QWidget*) { UpdateControls(); };

    grdList = new TEnhDBGrid(tsList);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetReadOnly(true);
    grdList->SetRowSelect(true);
    grdList->SetTitleLines(2);
    grdList->SetLayoutSection(IniSection());
    grdList->SetColumns({{QStringLiteral("Company_cd"), QStringLiteral("Κωδικός~Εταιρείας"), 6},
                         {QStringLiteral("Trn_Dt"), QStringLiteral("Ημερ/νια"), 12},
                         {QStringLiteral("Trn_Cd"), QStringLiteral("Κωδικός~Κίνησης"), 5},
                         {QStringLiteral("TrnDesc"), QStringLiteral("Περιγραφή~Κίνησης"), 22},
                         {QStringLiteral("Prs_Cd"), QStringLiteral("Κωδικός~ Προσώπου"), 7},
                         {QStringLiteral("Partn_Cd"), QStringLiteral("Κωδικός~Συνεταίρου"), 7},
                         {QStringLiteral("PartnerName"), QStringLiteral("Ονομα~Συνεταίρου"), 22},
                         {QStringLiteral("Amnt"), QStringLiteral("~Ποσό"), 12},
                         {QStringLiteral("IsEuroCash"), QStringLiteral("Ευρώ~Δραχ"), 5}});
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
    auto lookup = [&](const char* field, TCashList list, const char* descr, const char* name) {
        auto* c = new TDBLookupCombo(p);
        c->setObjectName(QLatin1String(name));
        c->Bind(m_source, QLatin1String(field));
        c->SetListSource(m_dm->List(list), QStringLiteral("CD"), QLatin1String(descr));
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
    cbType = lookup("Trn_Cd", TCashList::Types, "DESCR", "cbType");
    edTypeDescr = edit("TrnDesc", "edTypeDescr", true);
    cbPartner = lookup("Partn_Cd", TCashList::Partners, "Name", "cbPartner");
    cbPerson = lookup("Prs_Cd", TCashList::Persons, "FIRM", "cbPerson");
    edAmount = edit("Amnt", "edAmount");
    edAmount->setMaximumWidth(160);
    rbDrachma = new QRadioButton(QStringLiteral("Δραχμές"), p);
    rbEuro = new QRadioButton(QStringLiteral("Ευρώ"), p);
    for (QRadioButton* r : {rbDrachma, rbEuro}) {
        r->setEnabled(false); // the currency of a row is not changed here
        r->setAutoExclusive(false);
    }
    edNotes = new TEnhDBMemo(p);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->Bind(m_source, QStringLiteral("Notes"));

    auto* g = new QGridLayout(p);
    g->setColumnStretch(1, 1);
    int row = 0;
    auto add = [&](const QString& label, QWidget* w, QWidget* second = nullptr) {
        auto* l = new QLabel(label, p);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        if (second) {
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(second, 1);
            g->addLayout(h, row, 1);
        } else {
            g->addWidget(w, row, 1);
        }
        ++row;
    };
    add(QStringLiteral("Ημ/νία Εισαγωγής"), edInDate);
    add(QStringLiteral("Κωδικός Εταιρείας"), edCompany);
    add(QStringLiteral("Ημ/νία Kίνησης"), edDate);
    add(QStringLiteral("Κωδικός Κίνησης"), cbType, edTypeDescr);
    add(QStringLiteral("Κωδικός Συνεταίρου"), cbPartner);
    add(QStringLiteral("Πρόσωπο"), cbPerson);
    auto* amount = new QHBoxLayout;
    amount->addWidget(edAmount);
    amount->addSpacing(20);
    amount->addWidget(rbDrachma);
    amount->addWidget(rbEuro);
    amount->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Ποσό"), p), row, 0);
    g->addLayout(amount, row++, 1);
    auto* notes = new QLabel(QStringLiteral("Σημειώσεις"), p);
    notes->setBuddy(edNotes);
    g->addWidget(notes, row, 0, Qt::AlignTop);
    g->addWidget(edNotes, row, 1);
    g->setRowStretch(row, 1);

    MainLayout()->addWidget(pgcMain, 1);
    resize(860, 560);
    connect(m_dm->Rows(), &TEnhDataSet::stateChanged, this, [this] { UpdateControls(); });
    connect(m_dm->Rows(), &TEnhDataSet::currentChanged, this, [this] { UpdateControls(); });
    ApplyShown();
    m_dm->Rows()->Last();
    UpdateControls();
}

void TFrmCashierTrans::ShowCard(QWidget* focus)
{
    UpdateControls();
    pgcMain->SetActivePage(tsCard);
    if (focus)
        focus->setFocus();
}

void TFrmCashierTrans::UpdateControls()
{
    TEnhTable* r = m_dm->Rows();
    // The type is chosen only for a new row; a stored row shows it.
    const bool inserting = r->State() == TDataSetState::Insert;
    cbType->setVisible(inserting);
    edTypeDescr->setVisible(!inserting);
    const bool any = inserting || !r->IsEmpty();
    const QVariant mark = any ? r->FieldByName(QStringLiteral("IsEuroCash"))->Value() : QVariant();
    rbEuro->setChecked(any && IsEuroMark(mark));
    rbDrachma->setChecked(any && !IsEuroMark(mark));
    actReceipt->setEnabled(!r->IsEmpty());
}

void TFrmCashierTrans::EditRow()
{
    RunGuarded(
        [this] {
            TEnhTable* r = m_dm->Rows();
            if (r->IsEmpty())
                return;
            if (r->IsEditing())
                ShowCard(edDate);
            else
                r->Edit();
        },
        this);
}

void TFrmCashierTrans::ApplyShown()
{
    std::optional<TCashCriteria> criteria;
    if (actFilter->isChecked())
        criteria = Global().Session->choices.cash.criteria;
    m_dm->ShowRows(Global().Session->currentCompanyOnly, criteria);
    UpdateControls();
}

void TFrmCashierTrans::FilterClick(bool down)
{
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

void TFrmCashierTrans::SortBy(TCashOrder order)
{
    m_dm->SetOrder(order);
    for (int i = 0; i < int(std::size(SortChoices)); ++i)
        if (SortChoices[i].order == order)
            MarkSort(btnSort, i);
}

void TFrmCashierTrans::PrintReceipt()
{
    TEnhTable* r = m_dm->Rows();
    if (r->IsEmpty())
        return;
    r->CheckBrowseMode();
    TRFrmCash receipt(ReportContextOf(*Global().Session));
    receipt.SetData(TRFrmCash::ReceiptRows(m_dm->Database(), r->FieldByName(QStringLiteral("Id"))->AsInteger()));
    Preview()(receipt, this);
}

void OpenCashWindow()
{
    if (!DmMain())
        return;
    FrmCashierTrans = static_cast<TFrmCashierTrans*>(OpenChildForm(
        FrmCashierTrans, [](QWidget* owner) { return new TFrmCashierTrans(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
