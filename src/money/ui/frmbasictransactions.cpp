/*
 * Builds a two-page window for money documents, a read-only list grid and an editing card, both
 * bound through one data source to the documents table of a TDmDocuments data module that the
 * window adopts and owns. Signals from that table drive the window: state and current-row changes
 * re-enable the card controls and refresh the currency radio buttons and the tax-number box, and
 * inserting or editing a row moves the user to the card. The filter, company-only and sort
 * tool-bar actions change what is listed, and the first two do so through ApplyShown, which hands
 * the data module the session's company-only flag and, only while the filter action is checked,
 * the session's saved criteria. The withholding percentage and the final amount are not bound to
 * fields: they live in the data module and are pushed into two unbound number edits. Attachments
 * are keyed by the Trn_Id field, and the grid's column layout is read from the settings file on
 * first show and written back on close.
 */
#include "frmbasictransactions.h"

#include "core/attachments.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "masters/ui/frmprojectselect.h"
#include "money/currency.h"
#include "money/documentfilter.h"
#include "money/moneyconstants.h"
#include "money/ui/frmfiltertrn.h"
#include "money/ui/frmtransactionslist.h"
#include "ui/dblookupcombo.h"
#include "ui/columnsettings.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/sortbutton.h"
#include "ui/numedit.h"
#include "core/globaldata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Image indexes returned by GetImageIndex; the second is used only when the current document can
// take attachments and already has at least one.
constexpr int ImageNoAttachment = 34;
constexpr int ImageAttachment = 35;

// Pairs a sort-menu caption with the order it asks for. The menu position is the array index, so
// BuildToolBar and SortBy translate between position and TDocumentOrder by scanning SortChoices.
struct TSortChoice {
    const char* caption;
    TDocumentOrder order;
};
const TSortChoice SortChoices[] = {
    {"Ταξινόμηση κατά Σειρά καταχώρησης", TDocumentOrder::Entry},
    {"Ταξινόμηση κατά Κέντρο κόστους + Ημερoμηνία κίνησης", TDocumentOrder::CostCenterDate},
    {"Ταξινόμηση κατά Εργο + Ημερoμηνία κίνησης", TDocumentOrder::ProjectDate},
    {"Ταξινόμηση κατά Πρόσωπο + Ημερoμηνία κίνησης + Είδος κίνησης", TDocumentOrder::PersonDateType},
    {"Ταξινόμηση κατά Είδος κίνησης", TDocumentOrder::Type},
    {"Ταξινόμηση κατά Ημερoμηνία κίνησης", TDocumentOrder::Date},
};

// Creates a data-aware edit on parent, bound to the named field of source; readOnly is set for
// computed fields such as Total and PARAKRATHSH.
TEnhDBEdit* Edit(QWidget* parent, TEnhDataSource* source, const char* field, const char* name, bool readOnly = false)
{
    auto* e = new TEnhDBEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->Bind(source, QLatin1String(field));
    e->SetReadOnly(readOnly);
    return e;
}

} // namespace

// The connects, ApplyShown and Last come after BuildCard because their handlers reach card widgets
// such as edFinalAmount and cbType, which do not exist before it; the AfterInsert and AfterEdit
// lambdas touch them too, but they only run later.
TFrmBasicTransactions::TFrmBasicTransactions(TEnhDatabase* db, int frmId, QWidget* parent)
    : TFrmBasic(parent), m_dm(Adopt(std::make_unique<TDmDocuments>(db, frmId, Global().Session)))
{
    // The navigator, the list grid and every bound card control share this one source, so the
    // current row and the edit state are common to both pages.
    m_source = new TEnhDataSource(m_dm->Documents(), this);
    m_dm->OnParameterProblem = [this](const QString& text) { ShowError(this, text); };
    // When the data module finds other documents that clash with the one being saved, it asks
    // through DuplicatesQuestion with the current row's person, series and number and the clashing
    // documents; the answer is returned to the module.
    m_dm->OnDuplicates = [this](const QList<TDuplicateDocument>& others) {
        const TEnhTable* d = m_dm->Documents();
        return DuplicatesQuestion()(this, d->FieldByName(QStringLiteral("Prs_CD"))->AsString(),
                                    d->FieldByName(QStringLiteral("INV_SER"))->AsString(),
                                    d->FieldByName(QStringLiteral("INV_AA"))->Value(), others);
    };
    // A new document is entered on the card, type first; a change from the
    // list goes to the card too.
    m_source->AfterInsert += [this](TEnhDataSet*) {
        // Both edits are unbound, so a new row must seed them itself: the module's current
        // withholding percentage and a zero final amount.
        edWithholdingPercent->SetValue(m_dm->WithholdingPercent());
        edFinalAmount->SetValue(0);
        ShowCard(cbType);
    };
    m_source->AfterEdit += [this](TEnhDataSet*) {
        // An edit started from the list, for example by choosing a row in grdList, switches to the
        // card; an edit started on the card leaves the focus where it is.
        edFinalAmount->SetValue(m_dm->FinalAmount());
        if (pgcMain->ActivePage() == tsList)
            ShowCard(cbType);
    };

    BuildToolBar();
    pgcMain = new TEnhPageCtrl(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsList = new QWidget;
    tsCard = new QWidget;
    pgcMain->addTab(tsList, QStringLiteral("Λίστα περεχομένων"));
    pgcMain->addTab(tsCard, QStringLiteral("Λεπτομέρειες Παραστατικού"));
    // m_shownSheet remembers the visible sheet so OnNewTabSheet can pass the previous one to
    // PageChanging; ShowCard also updates it when it switches pages itself.
    m_shownSheet = tsList;
    pgcMain->OnNewTabSheet = [this](TEnhPageCtrl*, QWidget* sheet) {
        QWidget* old = m_shownSheet;
        PageChanging(sheet, old);
        m_shownSheet = sheet;
    };
    BuildList();
    BuildCard();
    MainLayout()->addWidget(pgcMain, 1);
    resize(980, 640);

    connect(m_dm->Documents(), &TEnhDataSet::stateChanged, this, [this] { UpdateControls(); });
    connect(m_dm->Documents(), &TEnhDataSet::currentChanged, this, [this] {
        UpdateControls();
        ShowCurrency();
        ShowTaxNumber();
    });
    // A change of person refreshes the tax-number box only if the user has not typed in it, so a
    // typed number still waiting for its lookup is not overwritten.
    connect(m_dm->Documents(), &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        if (f->FieldName().compare(QStringLiteral("IsEuroPrs"), Qt::CaseInsensitive) == 0)
            ShowCurrency();
        if (f->FieldName().compare(QStringLiteral("Prs_CD"), Qt::CaseInsensitive) == 0 && !edTaxNumber->isModified())
            ShowTaxNumber();
    });
    // Fills the table with the session's choices and moves to its last row, then brings the
    // controls and the currency buttons into line with that row.
    ApplyShown();
    m_dm->Documents()->Last();
    UpdateControls();
    ShowCurrency();
}

TFrmBasicTransactions::~TFrmBasicTransactions() = default;

TEnhTable* TFrmBasicTransactions::Documents() const
{
    return m_dm->Documents();
}

// One static function object serves every window of this class. Because a reference to it is
// returned, assigning a new function to it changes the filter dialog for all of them; the default
// opens EditDocumentFilter.
std::function<bool(TDmDocuments*, QWidget*)>& TFrmBasicTransactions::FilterDialog()
{
    static std::function<bool(TDmDocuments*, QWidget*)> dialog = [](TDmDocuments* dm, QWidget* parent) {
        return EditDocumentFilter(dm, parent);
    };
    return dialog;
}

void TFrmBasicTransactions::BuildToolBar()
{
    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();

    // The tick decides whether LoadColumns and SaveColumns use the stored column layout of the
    // list; LoadColumns overrides this starting value with the stored AUTOSAVE flag.
    chkAutoSave = new QCheckBox(tlbStd);
    chkAutoSave->setObjectName(QStringLiteral("chkAutoSave"));
    chkAutoSave->setChecked(true);
    chkAutoSave->setToolTip(QStringLiteral("Αυτόματη αποθήκευση και επαναφορά \nταξινόμησης  και πλάτους στηλών"));
    tlbStd->addWidget(chkAutoSave);

    // The sort button starts on the choice whose order equals the module's current order. For
    // example, if Order() is Date, currentSort becomes 5; if nothing matches, the first entry
    // stays marked.
    QStringList sortCaptions;
    int currentSort = 0;
    for (int i = 0; i < int(std::size(SortChoices)); ++i) {
        sortCaptions << QString::fromUtf8(SortChoices[i].caption);
        if (SortChoices[i].order == m_dm->Order())
            currentSort = i;
    }
    btnSort = AddSortButton(tlbStd, this, sortCaptions, currentSort, [this](int i) { SortBy(SortChoices[i].order); });

    actCopy = tlbStd->addAction(QStringLiteral("Αντιγραφή"), this, [this] { RunGuarded([this] { CopyClick(); }, this); });
    actCopy->setObjectName(QStringLiteral("actCopy"));
    actCopy->setToolTip(QStringLiteral("Αντιγραφή σε νέο παραστατικό"));
    actFilter = tlbStd->addAction(QStringLiteral("Φίλτρα"));
    actFilter->setObjectName(QStringLiteral("actFilter"));
    actFilter->setCheckable(true);
    actFilter->setChecked(true); // the window opens with the filter in force
    connect(actFilter, &QAction::triggered, this,
            [this](bool down) { RunGuarded([this, down] { FilterClick(down); }, this); });
    actCompanyOnly = tlbStd->addAction(QStringLiteral("Κινήσεις επιλεγμένης εταιρίας"));
    actCompanyOnly->setObjectName(QStringLiteral("actCompanyOnly"));
    actCompanyOnly->setCheckable(true);
    // The company-only flag is kept in the session, so the action starts from whatever value the
    // session holds.
    actCompanyOnly->setChecked(Global().Session->currentCompanyOnly);
    connect(actCompanyOnly, &QAction::triggered, this,
            [this](bool on) { RunGuarded([this, on] { CompanyOnlyClick(on); }, this); });
    // A document is settled by a payment; the documents window carries it out.
    actSettle = tlbStd->addAction(QStringLiteral("Εξώφληση"));
    actSettle->setObjectName(QStringLiteral("actSettle"));
    actSettle->setToolTip(QStringLiteral("Εξόφληση παραστατικού με Πληρωμή-Είσπραξη"));
    actSettle->setEnabled(false);
    actSettle->setVisible(m_dm->FrmIdShown() != FrmId::Payments);
    // Ctrl+F toggles the filter. F9 is bound only where the settle action is visible, that is,
    // outside the payments window.
    SetWindowShortcut(this, actFilter, QKeySequence(Qt::CTRL | Qt::Key_F));
    if (m_dm->FrmIdShown() != FrmId::Payments)
        SetWindowShortcut(this, actSettle, QKeySequence(Qt::Key_F9));
}

void TFrmBasicTransactions::BuildList()
{
    grdList = new TEnhDBGrid(tsList);
    grdList->setObjectName(QStringLiteral("grdList"));
    // The list never edits in place: a chosen row is edited on the card through EditDocument.
    grdList->SetReadOnly(true);
    grdList->SetRowSelect(true);
    grdList->SetTitleLines(2);
    // The payments window names a few columns its own way.
    const bool payments = m_dm->FrmIdShown() == FrmId::Payments;
    auto title = [payments](const char* document, const char* payment) {
        return QString::fromUtf8(payments ? payment : document);
    };
    grdList->SetColumns({{QStringLiteral("COMPANY_CD"), QStringLiteral("Εταιρεία"), 4},
                         {QStringLiteral("Trn_Dt"), title("Ημερομηνία~Κίνησης", "Ημερομηνία~κίνησης"), 10},
                         {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 10},
                         {QStringLiteral("TRN_CD"), QStringLiteral("Κωδικός~Κίνησης"), 4},
                         {QStringLiteral("TrnDesc"), QStringLiteral("Περιγραφή~Κίνησης"), 18},
                         {QStringLiteral("Prs_CD"), QStringLiteral("Κωδικός~Προσώπου"), 6},
                         {QStringLiteral("Firm"), QStringLiteral("Επωνυμία"), 22},
                         {QStringLiteral("Prj_cd"), title("Κωδικός~Εργου", "Kωδικός~Εργου"), 6},
                         {QStringLiteral("ErgoDesc"), QStringLiteral("Περιγραφή~Εργου"), 18},
                         {QStringLiteral("CstCntr_Cd"), QStringLiteral("Κέντρο~Κόστους"), 6},
                         {QStringLiteral("CstCntrDesc"), QStringLiteral("Περιγραφή~Κέντρου Κόστους"), 18},
                         {QStringLiteral("INV_CD"), title("Κωδικός~Εντύπου", "Κωδικός~Παραστατικού"), 4},
                         {QStringLiteral("INV_SER"), QStringLiteral("Σειρά"), 4},
                         {QStringLiteral("INV_AA"), QStringLiteral("Αριθμός"), 8},
                         {QStringLiteral("Pay_Date"), QStringLiteral("Ημερομηνία~Πληρωμής"), 10},
                         {QStringLiteral("IsEuroPrs"), QStringLiteral("Νόμισμα"), 5},
                         {QStringLiteral("AMNT"), QStringLiteral("Αξία~προ ΦΠΑ"), 11},
                         {QStringLiteral("perc"), QStringLiteral("ΦΠΑ~%"), 7},
                         {QStringLiteral("Vat_amnt"), QStringLiteral("Ποσό~ΦΠΑ"), 10},
                         {QStringLiteral("Total"), QStringLiteral("Σύνολο"), 11},
                         {QStringLiteral("PARAKRATHSH"), QStringLiteral("Παρακράτηση"), 10},
                         {QStringLiteral("Total_Clear"), QStringLiteral("Σύνολο Μείον~Παρακράτηση"), 11}});
    grdList->SetDataSource(m_source);
    // Choosing a row calls EditDocument, which puts the row into edit; the AfterEdit handler then
    // opens the card.
    grdList->OnRowChosen = [this](TEnhDBGrid*) { EditDocument(); };
    auto* layout = new QVBoxLayout(tsList);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdList, 1);
}

void TFrmBasicTransactions::BuildCard()
{
    QWidget* p = tsCard;
    // Creates a combo bound to a field of m_source, with its choices taken from one of the
    // module's lists. It is made on the card sheet and reparented later to its group box.
    auto lookup = [&](const char* field, TDocumentList list, const char* name) {
        auto* c = new TDBLookupCombo(p);
        c->setObjectName(QLatin1String(name));
        c->Bind(m_source, QLatin1String(field));
        c->SetListSource(m_dm->List(list), ListKeyField(list), ListDescriptionField(list));
        return c;
    };
    // Creates a "..." button that runs a member picker through RunGuarded. Qt::TabFocus lets the
    // button take focus by keyboard but not by a click, so clicking it leaves the focus in the
    // field being edited.
    auto picker = [&](const char* name, const char* hint, void (TFrmBasicTransactions::*pick)()) {
        auto* b = new QToolButton(p);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QString::fromUtf8(hint));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QToolButton::clicked, this, [this, pick] { RunGuarded([this, pick] { (this->*pick)(); }, this); });
        return b;
    };

    // " Στοιχεία Κίνησης "
    auto* movement = new QGroupBox(QStringLiteral(" Στοιχεία Κίνησης "), p);
    edInDate = new TEnhDBDateEdit(movement);
    edInDate->setObjectName(QStringLiteral("edInDate"));
    edInDate->Bind(m_source, QStringLiteral("IN_DATE"));
    edInDate->SetReadOnly(true);
    edInDate->setMinimumWidth(115);
    edInDate->setMaximumWidth(130);
    cbCompany = lookup("COMPANY_CD", TDocumentList::Companies, "cbCompany");
    cbType = lookup("TRN_CD", TDocumentList::Types, "cbType");
    cbPerson = lookup("Prs_CD", TDocumentList::Persons, "cbPerson");
    edTaxNumber = new QLineEdit(movement);
    edTaxNumber->setObjectName(QStringLiteral("edTaxNumber"));
    edTaxNumber->setMaxLength(12);
    edTaxNumber->setMaximumWidth(120);
    edTaxNumber->setPlaceholderText(QStringLiteral("Α.Φ.Μ."));
    edTaxNumber->setToolTip(QStringLiteral("Πρόσωπο με Α.Φ.Μ."));
    connect(edTaxNumber, &QLineEdit::editingFinished, this, [this] {
        if (edTaxNumber->isModified())
            RunGuarded([this] { PersonByTaxNumber(); }, this);
    });
    cbProject = lookup("Prj_cd", TDocumentList::Projects, "cbProject");
    btnProject = picker("btnProject", "Επιλογή έργου", &TFrmBasicTransactions::PickProject);
    cbCostCenter = lookup("CstCntr_Cd", TDocumentList::CostCenters, "cbCostCenter");
    btnCostCenter = picker("btnCostCenter", "Επιλογή κέντρου κόστους", &TFrmBasicTransactions::PickCostCenter);
    cbEkko = lookup("EkkoCd", TDocumentList::Ekko, "cbEkko");
    cbExpenseType = lookup("ExpencesType", TDocumentList::ExpenseTypes, "cbExpenseType");
    // The lookup helper made these combos on the card sheet, so they are moved into the movement
    // box before its layout places them.
    for (QWidget* w : std::initializer_list<QWidget*>{cbCompany, cbType, cbPerson, cbProject, cbCostCenter, cbEkko,
                                                      cbExpenseType})
        w->setParent(movement);
    btnProject->setParent(movement);
    btnCostCenter->setParent(movement);

    auto* mg = new QGridLayout(movement);
    mg->setColumnStretch(1, 1);
    int row = 0;
    // Puts a buddy label in column 0 and the widget in column 1 of the current row, with an
    // optional extra widget beside it and the main widget taking the spare width, then advances
    // the shared row counter.
    auto add = [&](QGridLayout* g, const QString& text, QWidget* w, QWidget* extra = nullptr) {
        auto* l = new QLabel(text, g->parentWidget());
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, row, 1);
        } else {
            g->addWidget(w, row, 1);
        }
        ++row;
    };
    add(mg, QStringLiteral("Ημερομηνία Εισαγωγής"), edInDate);
    add(mg, QStringLiteral("Εταιρεία"), cbCompany);
    add(mg, QStringLiteral("Κωδικός Κίνησης"), cbType);
    add(mg, QStringLiteral("Κωδικός Προσώπου"), cbPerson, edTaxNumber);
    add(mg, QStringLiteral("Κωδικός Εργου"), cbProject, btnProject);
    add(mg, QStringLiteral("Κέντρο Κόστους"), cbCostCenter, btnCostCenter);
    add(mg, QStringLiteral("Πίνακας ΕΚΚΟ"), cbEkko);
    add(mg, QStringLiteral("Τύπος δαπάνης"), cbExpenseType);

    // " Στοιχεία Παραστατικού "
    auto* paper = new QGroupBox(QStringLiteral(" Στοιχεία Παραστατικού "), p);
    cbFormCode = lookup("INV_CD", TDocumentList::FormCodes, "cbFormCode");
    cbFormCode->setParent(paper);
    edSeries = Edit(paper, m_source, "INV_SER", "edSeries");
    edSeries->setMaximumWidth(70);
    edNumber = Edit(paper, m_source, "INV_AA", "edNumber");
    edNumber->setMaximumWidth(120);
    edDate = new TEnhDBDateEdit(paper);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->Bind(m_source, QStringLiteral("Trn_Dt"));
    edDate->setMinimumWidth(115);
    edDate->setMaximumWidth(130);
    edAmount = Edit(paper, m_source, "AMNT", "edAmount");
    cbVat = lookup("Vat_perc", TDocumentList::VatCodes, "cbVat");
    cbVat->setParent(paper);
    // The window watches focus leaving the VAT combo; see eventFilter.
    cbVat->installEventFilter(this);
    edVatAmount = Edit(paper, m_source, "Vat_amnt", "edVatAmount");
    edTotal = Edit(paper, m_source, "Total", "edTotal", true);
    edWorkDays = Edit(paper, m_source, "WorkDays", "edWorkDays");
    cbPayWay = new QComboBox(paper);
    cbPayWay->setObjectName(QStringLiteral("cbPayWay"));
    {
        // The pay-way combo is not bound to a field. It gets an empty first entry, then each DESCR
        // with its Cd as item data, walking the list from First to Eof, which leaves that list's
        // cursor at its end.
        TEnhDataSet* ways = m_dm->List(TDocumentList::PayWays);
        cbPayWay->addItem(QString());
        for (ways->First(); !ways->Eof(); ways->Next())
            cbPayWay->addItem(ways->FieldByName(QStringLiteral("DESCR"))->AsString(),
                              ways->FieldByName(QStringLiteral("Cd"))->Value());
    }
    rbDrachma = new QRadioButton(QStringLiteral("Δραχμές"), paper);
    rbDrachma->setObjectName(QStringLiteral("rbDrachma"));
    rbEuro = new QRadioButton(QStringLiteral("Ευρώ"), paper);
    rbEuro->setObjectName(QStringLiteral("rbEuro"));
    // A click writes the chosen mark into IsEuroPrs through SetCurrency, which also starts editing
    // the row when needed.
    connect(rbDrachma, &QRadioButton::clicked, this, [this] { SetCurrency(DrachmaMark); });
    connect(rbEuro, &QRadioButton::clicked, this, [this] { SetCurrency(EuroMark); });
    edWithholdingPercent = new TNumEdit(paper);
    edWithholdingPercent->setObjectName(QStringLiteral("edWithholdingPercent"));
    edWithholdingPercent->SetFieldType(eftDouble);
    edWithholdingPercent->SetDecimals(2);
    edWithholdingPercent->SetLabel(QStringLiteral("Παρακράτηση  %"));
    edWithholdingPercent->setMaximumWidth(90);
    edWithholdingPercent->setMinimumWidth(70);
    // An accepted percentage is stored in the module, and the final amount it recomputes is shown
    // at once.
    edWithholdingPercent->OnValidate = [this](TNumEdit*, double value) {
        m_dm->SetWithholdingPercent(value);
        edFinalAmount->SetValue(m_dm->FinalAmount());
    };
    btnWithholding = new QPushButton(QStringLiteral("Υπολογισμός"), paper);
    btnWithholding->setObjectName(QStringLiteral("btnWithholding"));
    btnWithholding->setToolTip(QStringLiteral("Υπολογισμός παρακράτησης από την αξία"));
    connect(btnWithholding, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { WithholdingClick(); }, this); });
    edWithholding = Edit(paper, m_source, "PARAKRATHSH", "edWithholding", true);
    edFinalAmount = new TNumEdit(paper);
    edFinalAmount->setObjectName(QStringLiteral("edFinalAmount"));
    edFinalAmount->SetFieldType(eftDouble);
    edFinalAmount->SetDecimals(2);
    edFinalAmount->SetCommas(true);
    edFinalAmount->SetLabel(QStringLiteral("Τελικό ποσό"));
    // A typed final amount reaches the module only when AmountsAgree says it differs from the
    // module's value, so confirming the value already shown leaves the module untouched.
    edFinalAmount->OnValidate = [this](TNumEdit*, double value) {
        if (!AmountsAgree(value, m_dm->FinalAmount()))
            m_dm->SetFinalAmount(value);
    };
    // The box shows the total as net or VAT change, so that the withholding
    // percentage never splits a total the document no longer has.
    connect(m_dm, &TDmDocuments::FinalAmountChanged, edFinalAmount, [this](double amount) {
        // The new amount is shown only while editing; in browse mode UpdateControls keeps this
        // edit hidden and at zero.
        if (m_dm->Documents()->IsEditing())
            edFinalAmount->SetValue(amount);
    });
    lblFinalAmount = new QLabel(QStringLiteral("Τελικό ποσό"), paper);
    lblFinalAmount->setBuddy(edFinalAmount);
    edComment = new TEnhDBMemo(p);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->Bind(m_source, QStringLiteral("Comment"));

    // Four columns of label, field, label, field; only the two field columns stretch.
    auto* pg = new QGridLayout(paper);
    pg->setColumnStretch(1, 1);
    pg->setColumnStretch(3, 1);
    auto label = [&](const QString& text, QWidget* buddy, int r, int c) {
        auto* l = new QLabel(text, paper);
        l->setBuddy(buddy);
        pg->addWidget(l, r, c);
    };
    label(QStringLiteral("Κωδικός Εντύπου"), cbFormCode, 0, 0);
    pg->addWidget(cbFormCode, 0, 1, 1, 3);
    label(QStringLiteral("Σειρά"), edSeries, 1, 0);
    pg->addWidget(edSeries, 1, 1);
    label(QStringLiteral("Αριθμός"), edNumber, 1, 2);
    pg->addWidget(edNumber, 1, 3);
    const bool payments = m_dm->FrmIdShown() == FrmId::Payments;
    label(payments ? QStringLiteral("Ημερομηνία κίνησης") : QStringLiteral("Ημερομηνία"), edDate, 2, 0);
    pg->addWidget(edDate, 2, 1);
    label(payments ? QStringLiteral("Ημέρες Εργασίας") : QStringLiteral("Ημ. Εργασίας"), edWorkDays, 2, 2);
    pg->addWidget(edWorkDays, 2, 3);
    label(QStringLiteral("Αξία προ ΦΠΑ"), edAmount, 3, 0);
    pg->addWidget(edAmount, 3, 1);
    label(QStringLiteral("Συντελεστής ΦΠΑ"), cbVat, 3, 2);
    pg->addWidget(cbVat, 3, 3);
    label(QStringLiteral("Ποσό ΦΠΑ"), edVatAmount, 4, 0);
    pg->addWidget(edVatAmount, 4, 1);
    label(QStringLiteral("Σύνολο"), edTotal, 4, 2);
    pg->addWidget(edTotal, 4, 3);
    label(QStringLiteral("Παρακράτηση  %"), edWithholdingPercent, 5, 0);
    auto* wh = new QHBoxLayout;
    wh->addWidget(edWithholdingPercent);
    wh->addWidget(btnWithholding);
    wh->addWidget(edWithholding, 1);
    pg->addLayout(wh, 5, 1, 1, 3);
    pg->addWidget(lblFinalAmount, 6, 0);
    pg->addWidget(edFinalAmount, 6, 1);
    auto* currency = new QHBoxLayout;
    currency->addWidget(rbDrachma);
    currency->addWidget(rbEuro);
    currency->addStretch(1);
    pg->addLayout(currency, 6, 2, 1, 2);
    // A payment has no payment way.
    if (!payments) {
        label(QStringLiteral("Τρόπος Πληρωμής"), cbPayWay, 7, 0);
        pg->addWidget(cbPayWay, 7, 1, 1, 3);
    } else {
        // The combo stays in the tab chain and in UpdateControls' list, but it is never shown in
        // the payments window.
        cbPayWay->hide();
    }

    // The two group boxes sit side by side, and the comment label and memo span both columns below
    // them; the memo row takes any extra height.
    auto* layout = new QGridLayout(p);
    layout->addWidget(movement, 0, 0);
    layout->addWidget(paper, 0, 1);
    auto* comments = new QLabel(QStringLiteral("Σχόλια"), p);
    comments->setBuddy(edComment);
    layout->addWidget(comments, 1, 0, 1, 2);
    layout->addWidget(edComment, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // The keys go through the card in reading order: the movement first.
    QWidget* chain[] = {cbCompany, cbType,       cbPerson,  edTaxNumber, cbProject, btnProject, cbCostCenter,
                        btnCostCenter, cbEkko,   cbExpenseType, cbFormCode, edSeries, edNumber,  edDate,
                        edWorkDays, edAmount,    cbVat,     edVatAmount, edWithholdingPercent, btnWithholding,
                        edFinalAmount, cbPayWay, rbDrachma, rbEuro,      edComment};
    // Each setTabOrder call links a pair of neighbours, so the whole chain follows the array
    // order; widgets left out of the array, such as edInDate, edTotal and edWithholding, keep Qt's
    // default order.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

bool TFrmBasicTransactions::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the VAT box shows the document's total as the final amount.
    if (watched == cbVat && event->type() == QEvent::FocusOut && m_dm->Documents()->IsEditing()) {
        // Applies only while editing: the module takes the document's current total as its final
        // amount, and the unbound edit is refreshed to match.
        m_dm->TakeTotalAsFinalAmount();
        edFinalAmount->SetValue(m_dm->FinalAmount());
    }
    // Every event is passed on; the filter only watches and never consumes anything.
    return TFrmBasic::eventFilter(watched, event);
}

void TFrmBasicTransactions::ShowCard(QWidget* focus)
{
    // Runs before the page switch and the focus call, so the controls' enabled state matches the
    // table state. In browse mode the combos are disabled, so the focus request is skipped.
    UpdateControls();
    if (pgcMain->ActivePage() == tsList) {
        pgcMain->SetActivePage(tsCard);
        m_shownSheet = tsCard;
    }
    if (focus && focus->isEnabled())
        focus->setFocus();
}

void TFrmBasicTransactions::PageChanging(QWidget* newSheet, QWidget* oldSheet)
{
    // Neither sheet matters here; any page change only refreshes the controls.
    Q_UNUSED(newSheet);
    Q_UNUSED(oldSheet);
    UpdateControls();
}

void TFrmBasicTransactions::UpdateControls()
{
    // The listed card controls are enabled exactly while the table is editing. Bound edits such as
    // edSeries or edAmount are not toggled here.
    TEnhTable* d = m_dm->Documents();
    const bool editing = d->IsEditing();
    const bool hasRecords = !d->IsEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{cbCompany, cbType, cbPerson, edTaxNumber, cbProject, btnProject,
                                                      cbCostCenter, btnCostCenter, cbEkko, cbExpenseType, cbFormCode,
                                                      cbVat, cbPayWay, rbDrachma, rbEuro})
        w->setEnabled(editing);
    edFinalAmount->setVisible(editing);
    edFinalAmount->setEnabled(editing);
    lblFinalAmount->setVisible(editing);
    btnWithholding->setEnabled(editing);
    edWithholdingPercent->setEnabled(editing);
    actCopy->setEnabled(hasRecords);
    // Outside editing the unbound final amount is reset to zero, so a value from a cancelled edit
    // is not shown for the next row.
    if (!editing)
        edFinalAmount->SetValue(0);
}

void TFrmBasicTransactions::ShowCurrency()
{
    // The mark is read only when the table is open and there is a row or a row being entered;
    // otherwise it is null, and both buttons end up unchecked.
    const QVariant mark = m_dm->Documents()->Active() && (!m_dm->Documents()->IsEmpty() || m_dm->Documents()->IsEditing())
                              ? m_dm->Documents()->FieldByName(QStringLiteral("IsEuroPrs"))->Value()
                              : QVariant();
    const QSignalBlocker b1(rbEuro), b2(rbDrachma);
    const bool any = !mark.toString().isEmpty();
    // Auto-exclusive is switched off so that both buttons can be left unchecked when the mark is
    // empty; the blockers keep these setChecked calls from emitting toggled signals. For example,
    // an empty mark leaves both buttons unchecked, while a euro mark checks rbEuro only.
    rbEuro->setAutoExclusive(false);
    rbDrachma->setAutoExclusive(false);
    rbEuro->setChecked(any && IsEuroMark(mark));
    rbDrachma->setChecked(any && !IsEuroMark(mark));
    rbEuro->setAutoExclusive(true);
    rbDrachma->setAutoExclusive(true);
}

void TFrmBasicTransactions::ShowTaxNumber()
{
    const TEnhTable* d = m_dm->Documents();
    // Shows the tax number of the current Prs_CD, or clears the box when there is no row. Clearing
    // the modified flag keeps the next editingFinished from starting a lookup.
    const bool any = d->Active() && (d->IsEditing() || !const_cast<TEnhTable*>(d)->IsEmpty());
    edTaxNumber->setText(any ? m_dm->TaxNumberOf(d->FieldByName(QStringLiteral("Prs_CD"))->AsString()) : QString());
    edTaxNumber->setModified(false);
}

void TFrmBasicTransactions::SetCurrency(const QString& mark)
{
    RunGuarded(
        [this, &mark] {
            TEnhTable* d = m_dm->Documents();
            if (!d->IsEditing())
                d->Edit();
            d->FieldByName(QStringLiteral("IsEuroPrs"))->SetValue(mark);
        },
        this);
    ShowCurrency();
}

void TFrmBasicTransactions::EditDocument()
{
    RunGuarded(
        [this] {
            // Does nothing on an empty table. A row already being edited just brings up the card;
            // otherwise Edit starts editing, and the AfterEdit handler opens the card.
            TEnhTable* d = m_dm->Documents();
            if (d->IsEmpty())
                return;
            if (d->IsEditing())
                ShowCard(cbType);
            else
                d->Edit();
        },
        this);
}

void TFrmBasicTransactions::CopyClick()
{
    m_dm->Copy();
}

void TFrmBasicTransactions::ApplyShown()
{
    // Criteria are passed only while the filter action is checked; an empty optional lists without
    // the saved criteria.
    const TDocumentChoices& choices = Global().Session->choices.documents;
    std::optional<TDocumentCriteria> criteria;
    if (actFilter->isChecked())
        criteria = choices.criteria;
    m_dm->ShowDocuments(Global().Session->currentCompanyOnly, criteria);
    UpdateControls();
}

void TFrmBasicTransactions::FilterClick(bool down)
{
    // Pressing the action opens the filter dialog, and cancelling it releases the action again and
    // keeps the current listing. Releasing the action lists again without criteria.
    if (down && !FilterDialog()(m_dm, this)) {
        actFilter->setChecked(false);
        return;
    }
    ApplyShown();
}

void TFrmBasicTransactions::CompanyOnlyClick(bool on)
{
    // The flag lives in the session, so it also sets the starting state of the company-only action
    // in every window opened afterwards.
    Global().Session->currentCompanyOnly = on;
    ApplyShown();
}

void TFrmBasicTransactions::CompanyChanged()
{
    // Skipped while a row is being edited or entered, so the pending row is not reloaded away. The
    // blocker silences the action while its check mark is brought back in line with the session.
    if (m_dm->Documents()->IsEditing())
        return;
    const QSignalBlocker quiet(actCompanyOnly);
    actCompanyOnly->setChecked(Global().Session->currentCompanyOnly);
    ApplyShown();
}

void TFrmBasicTransactions::SortBy(TDocumentOrder order)
{
    // Re-marks the sort button entry that matches order, keeping the button in step when the order
    // is set from outside the menu.
    m_dm->SetOrder(order);
    for (int i = 0; i < int(std::size(SortChoices)); ++i)
        if (SortChoices[i].order == order)
            MarkSort(btnSort, i);
}

void TFrmBasicTransactions::WithholdingClick()
{
    // If the amount edit still has focus, its typed text is first written into the record; if that
    // fails, no withholding is computed.
    if (edAmount->hasFocus() && !edAmount->UpdateRecord())
        return;
    m_dm->ComputeWithholding(edWithholdingPercent->Value());
}

void TFrmBasicTransactions::PickProject()
{
    PickTreeCode(QStringLiteral("Prj_cd"), SelectProject);
}

void TFrmBasicTransactions::PickCostCenter()
{
    PickTreeCode(QStringLiteral("CstCntr_Cd"), SelectCostCenter);
}

void TFrmBasicTransactions::PickTreeCode(const QString& field, bool (*select)(QWidget*, QString&))
{
    // The picker starts from the field's current code. On cancel the row is left alone and not
    // even put into edit; on accept it is put into edit if needed and the new code is written.
    TEnhTable* d = m_dm->Documents();
    QString code = d->FieldByName(field)->AsString();
    if (!select(this, code))
        return;
    if (!d->IsEditing())
        d->Edit();
    d->FieldByName(field)->SetValue(code);
}

void TFrmBasicTransactions::PersonByTaxNumber()
{
    TEnhTable* d = m_dm->Documents();
    const QString taxNumber = edTaxNumber->text().trimmed();
    // The modified flag is cleared first, so a repeated editingFinished does not repeat the
    // lookup. A blank number, or a table that is not editing, is ignored.
    edTaxNumber->setModified(false);
    if (taxNumber.isEmpty() || !d->IsEditing())
        return;
    const QString person = m_dm->PersonOfTaxNumber(taxNumber);
    if (person.isEmpty()) {
        // An unknown number puts back the current person's tax number and raises an error naming
        // the number that was typed.
        edTaxNumber->setText(m_dm->TaxNumberOf(d->FieldByName(QStringLiteral("Prs_CD"))->AsString()));
        throw VareloError(QStringLiteral("Δεν υπάρχει πρόσωπο με Α.Φ.Μ. %1").arg(taxNumber));
    }
    d->FieldByName(QStringLiteral("Prs_CD"))->SetValue(person);
}

bool TFrmBasicTransactions::ShowDocument(int company, int trnId)
{
    // Widens the listing step by step until the document is found. For example, a document of
    // another company with the filter on: the first Locate fails, the filter is dropped and the
    // second fails, then company-only is dropped and the third finds it.
    TEnhTable* d = m_dm->Documents();
    d->CheckBrowseMode();
    if (m_dm->Locate(company, trnId))
        return true;
    if (actFilter->isChecked()) {
        actFilter->setChecked(false);
        ApplyShown();
        if (m_dm->Locate(company, trnId))
            return true;
    }
    if (Global().Session->currentCompanyOnly) {
        // setChecked does not emit triggered, so CompanyOnlyClick is called directly to clear the
        // session flag and list again.
        actCompanyOnly->setChecked(false);
        CompanyOnlyClick(false);
        return m_dm->Locate(company, trnId);
    }
    return false;
}

// ---------------------------------------------------------------- attachments

QString TFrmBasicTransactions::GetCaption()
{
    // The attachment caption is the current row's TrnDesc.
    return m_dm->Documents()->FieldByName(QStringLiteral("TrnDesc"))->AsString();
}

int TFrmBasicTransactions::GetRegistryIndex()
{
    // The same index is used by GetImageIndex to count attachments, so the two stay consistent.
    return DocumentsRegistryIndex;
}

QVariant TFrmBasicTransactions::GetMasterKey()
{
    // Attachments are filed under the document's Trn_Id.
    return m_dm->Documents()->FieldByName(QStringLiteral("Trn_Id"))->Value();
}

int TFrmBasicTransactions::GetImageIndex()
{
    if (!CanAttach())
        return ImageNoAttachment;
    // Counts the attachments stored for this registry index and the Trn_Id as text. A count of 0
    // gives the same image as a document that cannot take attachments.
    const int count = TAttachments(m_dm->Database()).Count(DocumentsRegistryIndex, GetMasterKey().toString());
    return count > 0 ? ImageAttachment : ImageNoAttachment;
}

bool TFrmBasicTransactions::CanAttach()
{
    // A document not saved yet has no number to file attachments under.
    const TEnhTable* d = m_dm->Documents();
    // True only in Browse state with at least one row; a row that is being entered or edited gives
    // false.
    return d->State() == TDataSetState::Browse && !const_cast<TEnhTable*>(d)->IsEmpty();
}

// ---------------------------------------------------------------- layout memory

void TFrmBasicTransactions::showEvent(QShowEvent* event)
{
    TFrmBasic::showEvent(event);
    // Column settings are loaded only on the first show; later shows keep any widths the user
    // changed.
    if (!m_columnsLoaded) {
        m_columnsLoaded = true;
        LoadColumns();
    }
}

void TFrmBasicTransactions::WindowClosing()
{
    // The layout is saved before the base class handles the closing.
    SaveColumns();
    TFrmBasic::WindowClosing();
}

void TFrmBasicTransactions::LoadColumns()
{
    const std::unique_ptr<QSettings> ini = OpenSettingsFile();
    if (!ini)
        return;
    ini->beginGroup(IniSection());
    // A missing AUTOSAVE key counts as "1", so stored column settings apply unless the user turned
    // them off.
    const bool autoSave = ini->value(QStringLiteral("AUTOSAVE"), QStringLiteral("1")).toString() == QLatin1String("1");
    chkAutoSave->setChecked(autoSave);
    if (autoSave)
        LoadColumnSettings(*ini, grdList);
}

void TFrmBasicTransactions::SaveColumns()
{
    const std::unique_ptr<QSettings> ini = OpenSettingsFile();
    if (!ini)
        return;
    ini->beginGroup(IniSection());
    // The AUTOSAVE flag is always written, but columns only while it is ticked, so unticking keeps
    // the last saved layout for later.
    ini->setValue(QStringLiteral("AUTOSAVE"), chkAutoSave->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (chkAutoSave->isChecked())
        SaveColumnSettings(*ini, grdList);
}

} // namespace varelo
