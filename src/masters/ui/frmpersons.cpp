/*
 * Builds the persons window: a tool bar with the navigator, a sort drop-down, print and tax-number
 * check, above four sheets (list, card, insurance data, cost rates). One data source on the
 * persons table from TDmPersons feeds the list, card and insurance editors; the cost rates get
 * their own source. Inserting a person, or editing one from the list, jumps to the card through
 * ShowDetails. Changing sheet moves the navigator between the two sources and brings the other
 * dataset back to browse mode. UpdateControls reruns on state, record and category changes to keep
 * the code box, the crew-leader box and the tax check in step.
 */
#include "frmpersons.h"

#include "core/dmmain.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/greekfold.h"
#include "masters/dmpersons.h"
#include "masters/persons.h"
#include "masters/ui/frmprnpersons.h"
#include "masters/ui/frmselectdoy.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/fielddatalink.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// The one open persons window; QPointer turns null once it is destroyed, and OpenFrmPersons hands
// it to OpenChildForm together with a factory for a new one.
QPointer<TFrmPersons> FrmPersons;

// Field names used in several places; they are matched against TField names case-insensitively.
const QString CodeField = QStringLiteral("CD");
const QString NameField = QStringLiteral("FIRM");
const QString CategoryField = QStringLiteral("CAT_CD");
const QString CategoryNameField = QStringLiteral("CatDescr");

// A check box bound to a boolean field.
class TDBCheckBox : public QCheckBox {
public:
    // The link and the box follow each other both ways. A data change sets the check state with
    // the box's signals blocked, so toggled listeners hear nothing of changes that came from the
    // record; a missing field shows as unchecked.
    TDBCheckBox(const QString& text, TEnhDataSource* source, const QString& field, QWidget* parent)
        : QCheckBox(text, parent), m_link(new TFieldDataLink(this))
    {
        m_link->SetDataSource(source);
        m_link->SetFieldName(field);
        m_link->OnDataChange = [this] {
            const QSignalBlocker block(this);
            setChecked(m_link->Field() && m_link->Field()->AsBoolean());
        };
        // A click writes the field only if the field exists and Edit() succeeds; otherwise the
        // link is reset. Errors are reported against the top-level window by RunGuarded.
        connect(this, &QCheckBox::clicked, this, [this](bool on) {
            RunGuarded(
                [this, on] {
                    if (m_link->Field() && m_link->Edit())
                        m_link->Field()->SetAsBoolean(on);
                    else
                        m_link->Reset();
                },
                window());
            // Re-read after every click, so a refused or failed edit makes the box fall back to
            // what the field actually holds.
            const QSignalBlocker block(this);
            setChecked(m_link->Field() && m_link->Field()->AsBoolean());
        });
    }

private:
    TFieldDataLink* m_link;
};

// Creates an edit on parent, gives it the object name, and binds it to field of source.
TEnhDBEdit* BoundEdit(QWidget* parent, TEnhDataSource* source, const QString& field, const char* name)
{
    auto* e = new TEnhDBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->Bind(source, field);
    return e;
}

// items are the texts shown and values the stored values, paired by position. The value list is
// switched on before Bind.
TEnhDBComboBox* BoundChoice(QWidget* parent, TEnhDataSource* source, const QString& field, const char* name,
                            const QStringList& items, const QStringList& values)
{
    auto* c = new TEnhDBComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->SetItems(items);
    c->SetValues(values);
    c->SetValuesEnabled(true);
    c->Bind(source, field);
    return c;
}

} // namespace

// The data module goes to Adopt, and the returned pointer is kept in m_dm; every table below comes
// from it.
TFrmPersons::TFrmPersons(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_db(db), m_dm(Adopt(std::make_unique<TDmPersons>(db, Global().Session)))
{
    setWindowTitle(QStringLiteral("Καρτέλλες Πρόσωπα"));
    setObjectName(QStringLiteral("FrmPersons"));

    m_persons = m_dm->Persons();
    m_categories = m_dm->Categories();
    m_costs = m_dm->Costs();
    // The rates are shown and guarded as the window's own.
    RegisterDataSet(m_costs->Table());
    // Shared by the list grid, the card and the insurance sheet, so all three always show the same
    // current person.
    m_source = new TEnhDataSource(m_persons, this);
    // A new person is entered on the card, code first; a change from the list
    // goes to the card too.
    m_source->AfterInsert += [this](TEnhDataSet*) { ShowDetails(edCode); };
    // Only an edit started while the list is showing moves to the card; an edit begun on the card
    // or another sheet leaves the page alone.
    m_source->AfterEdit += [this](TEnhDataSet*) {
        if (pgcMain->ActivePage() == tsContents)
            ShowDetails(edFirm);
    };

    // Information messages from the cost rates appear as info boxes over this window.
    m_costs->OnInformation = [this](const QString& text) { ShowInfo(this, text); };
    m_costSource = new TEnhDataSource(m_costs->Table(), this);

    // The navigator starts on the persons; PageChanging and ShowDetails later switch its source.
    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();

    auto* sorts = new QActionGroup(this);
    // order is captured by value, so each action calls SortBy with its own 0, 1 or 2. The
    // QActionGroup is exclusive by default, so only one sort stays checked.
    auto addSort = [&](const QString& text, int order, const char* name) {
        QAction* a = sorts->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, order] { SortBy(order); });
        return a;
    };
    actSortCode = addSort(QStringLiteral("Ταξινόμηση κατά Κωδικό"), 0, "actSortCode");
    actSortFirm = addSort(QStringLiteral("Ταξινόμηση κατά Επωνυμία"), 1, "actSortFirm");
    actSortAfm = addSort(QStringLiteral("Ταξινόμηση κατά ΑΦΜ"), 2, "actSortAfm");
    // Code order is the starting order, matching SortBy(0).
    actSortCode->setChecked(true);
    auto* sortMenu = new QMenu(this);
    sortMenu->addActions(sorts->actions());
    btnSort = new QToolButton(this);
    btnSort->setObjectName(QStringLiteral("btnSort"));
    btnSort->setText(QStringLiteral("Ταξινόμηση"));
    btnSort->setToolTip(QStringLiteral("Ταξινόμηση"));
    btnSort->setMenu(sortMenu);
    // InstantPopup opens the menu on the first click instead of needing the arrow.
    btnSort->setPopupMode(QToolButton::InstantPopup);
    btnSort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The widget action is kept so the drop-down can be hidden on the cost sheet.
    actSort = tlbStd->addWidget(btnSort);

    actPrint = tlbStd->addAction(QStringLiteral("Εκτύπωση προσώπων"), this, [this] { PrintPersons(); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actPrint->setToolTip(actPrint->text());
    actCheckAfm = tlbStd->addAction(QStringLiteral("Ελεγχος ΑΦΜ"), this, [this] { CheckTaxNumber(); });
    actCheckAfm->setObjectName(QStringLiteral("actCheckAfm"));
    actCheckAfm->setToolTip(actCheckAfm->text());

    pgcMain = new TEnhPageCtrl(this);
    tsContents = new QWidget;
    tsDetails = new QWidget;
    tsIka = new QWidget;
    tsCost = new QWidget;
    pgcMain->addTab(tsContents, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsDetails, QStringLiteral("Λεπτομέρειες"));
    pgcMain->addTab(tsIka, QStringLiteral("Στοιχεία ΙΚΑ"));
    pgcMain->addTab(tsCost, QStringLiteral("Οικονομικά Στοιχεία"));
    // Every sheet change goes through PageChanging.
    pgcMain->OnNewTabSheet = [this](TEnhPageCtrl*, QWidget* sheet) { PageChanging(sheet); };

    // The builders must run before UpdateControls below, because it uses edCode, chkResponsible
    // and actCheckAfm.
    BuildList();
    BuildCard();
    BuildInsurance();
    BuildCosts();

    // Insurance data and pay rates are not for every user.
    const bool payroll = m_dm->Rules().MaySeeInsuranceAndCosts();
    // The two sheets are only hidden, not removed; their editors stay bound to the record.
    pgcMain->setTabVisible(pgcMain->indexOf(tsIka), payroll);
    pgcMain->setTabVisible(pgcMain->indexOf(tsCost), payroll);

    MainLayout()->addWidget(pgcMain, 1);
    resize(760, 560);

    connect(m_persons, &TEnhDataSet::stateChanged, this, [this] { UpdateControls(); });
    connect(m_persons, &TEnhDataSet::currentChanged, this, [this] { UpdateControls(); });
    // Only the category field matters here, because whether the person may lead a crew depends on
    // it.
    connect(m_persons, &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        if (f->FieldName().compare(CategoryField, Qt::CaseInsensitive) == 0)
            UpdateControls();
    });
    // Sets the initial state for whatever record is current when the window opens.
    UpdateControls();
}

TEnhTable* TFrmPersons::Costs() const { return m_costs->Table(); }

void TFrmPersons::BuildList()
{
    grdPersons = new TEnhDBGrid(tsContents);
    grdPersons->setObjectName(QStringLiteral("grdPersons"));
    // Each entry gives field, title and width; the category column shows the description field
    // CatDescr rather than the stored code.
    grdPersons->SetColumns({{CodeField, QStringLiteral("Κωδικός"), 7},
                            {NameField, QStringLiteral("Επωνυμία"), 30},
                            {QStringLiteral("AFM"), QStringLiteral("Α.Φ.Μ."), 10},
                            {QStringLiteral("DOY"), QStringLiteral("Δ.Ο.Υ."), 16},
                            {CategoryNameField, QStringLiteral("Κατηγορία"), 18},
                            {QStringLiteral("RESP"), QStringLiteral("Υπεύθυνος~επαφών"), 18},
                            {QStringLiteral("Active"), QStringLiteral("Ενεργός"), 7, false, true, true},
                            {QStringLiteral("Responsible"), QStringLiteral("Υπεύθυνος~συνεργείου"), 9, false, true, true},
                            {QStringLiteral("City"), QStringLiteral("Πόλη"), 14},
                            {QStringLiteral("STR"), QStringLiteral("Οδός"), 18},
                            {QStringLiteral("Tel1"), QStringLiteral("Τηλέφωνο 1"), 11},
                            {QStringLiteral("Tel2"), QStringLiteral("Τηλέφωνο 2"), 11},
                            {QStringLiteral("FAX"), QStringLiteral("FAX"), 11},
                            {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}});
    grdPersons->SetTitleLines(2);
    grdPersons->SetDataSource(m_source);
    // The list is read-only; a chosen row goes to EditPerson, which opens the record for editing.
    grdPersons->SetReadOnly(true);
    grdPersons->SetRowSelect(true);
    // The cost grid stores its layout under this same section.
    grdPersons->SetLayoutSection(IniSection());
    grdPersons->OnRowChosen = [this](TEnhDBGrid*) { EditPerson(); };
    auto* layout = new QVBoxLayout(tsContents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdPersons);
}

void TFrmPersons::showEvent(QShowEvent* event)
{
    // Calling the base first lets the stored grid layout be applied, so FitCodeColumns corrects
    // the final widths rather than being overwritten.
    TFrmBasic::showEvent(event); // the grid has its stored layout by now
    FitCodeColumns();
}

// Needed width is field size times the widest glyph plus a margin. Code columns use the widest
// Greek or Latin capital (never less than a digit), and AFM uses the widest digit. For example, a
// code field of size 7, a widest letter of 11 px and a focus margin of 1 give 7*11 + (2*(1+1)+4) =
// 85 px.
void TFrmPersons::FitCodeColumns()
{
    // Codes and tax numbers are read whole: their columns are never narrower
    // than the widest value their fields hold, whatever layout was stored.
    const QFontMetrics fm(grdPersons->font());
    auto widest = [&](const QString& letters) {
        int w = 0;
        for (QChar c : letters)
            w = std::max(w, fm.horizontalAdvance(c));
        return w;
    };
    const int digit = widest(QStringLiteral("0123456789"));
    const int letter = std::max(
        digit, widest(QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    // Without a model there are no columns to measure.
    if (!grdPersons->model())
        return;
    const int margin = 2 * (grdPersons->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdPersons) + 1) + 4;
    for (int c = 0; c < grdPersons->model()->columnCount(); ++c) {
        // Columns without a field cannot be measured and are skipped.
        const TField* field = grdPersons->ColumnField(c);
        if (!field)
            continue;
        const QString name = field->FieldName();
        const bool code = name.compare(CodeField, Qt::CaseInsensitive) == 0;
        if (!code && name.compare(QStringLiteral("AFM"), Qt::CaseInsensitive) != 0)
            continue;
        const int need = field->Size() * (code ? letter : digit) + margin;
        // Only widens; a column the user stored wider is kept.
        if (grdPersons->columnWidth(c) < need)
            grdPersons->setColumnWidth(c, need);
    }
}

// A four-column grid of label, editor, label, editor, with the two editor columns taking the spare
// width. pair fills one row, wide spans columns 1 to 3, and both advance the shared row counter.
void TFrmPersons::BuildCard()
{
    QWidget* p = tsDetails;
    edCode = BoundEdit(p, m_source, CodeField, "edCode");
    edCode->setMaximumWidth(90);
    edFirm = BoundEdit(p, m_source, NameField, "edFirm");
    edAfm = BoundEdit(p, m_source, QStringLiteral("AFM"), "edAfm");
    edAfm->setMaximumWidth(120);
    // The tax office is picked from the list of offices or typed.
    edDoy = new TDBDlgEdit(p);
    edDoy->setObjectName(QStringLiteral("edDoy"));
    edDoy->Bind(m_source, QStringLiteral("DOY"));
    edDoy->OnButtonClick = [this](TDBDlgEdit*) { PickTaxOffice(); };
    // Stores the category's CD in CAT_CD and shows its DESCR.
    cbCategory = new TDBLookupCombo(p);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    cbCategory->Bind(m_source, CategoryField);
    cbCategory->SetListSource(m_categories, QStringLiteral("CD"), QStringLiteral("DESCR"));
    edResp = BoundEdit(p, m_source, QStringLiteral("RESP"), "edResp");
    edDelAddr = BoundEdit(p, m_source, QStringLiteral("DEL_ADDR"), "edDelAddr");
    edStr = BoundEdit(p, m_source, QStringLiteral("STR"), "edStr");
    edStrNo = BoundEdit(p, m_source, QStringLiteral("StrNo"), "edStrNo");
    edStrNo->setMaximumWidth(90);
    edCity = BoundEdit(p, m_source, QStringLiteral("City"), "edCity");
    edZip = BoundEdit(p, m_source, QStringLiteral("ZIP_CD"), "edZip");
    edZip->setMaximumWidth(90);
    edTel1 = BoundEdit(p, m_source, QStringLiteral("Tel1"), "edTel1");
    edTel2 = BoundEdit(p, m_source, QStringLiteral("Tel2"), "edTel2");
    edFax = BoundEdit(p, m_source, QStringLiteral("FAX"), "edFax");
    edEmail = BoundEdit(p, m_source, QStringLiteral("email"), "edEmail");
    edInDate = new TEnhDBDateEdit(p);
    edInDate->setObjectName(QStringLiteral("edInDate"));
    edInDate->Bind(m_source, QStringLiteral("IN_DATE"));
    // The entry date is shown but never typed.
    edInDate->SetReadOnly(true);
    edInDate->setMaximumWidth(130);
    chkActive = new TDBCheckBox(QStringLiteral("Είναι Ενεργός"), m_source, QStringLiteral("Active"), p);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkResponsible = new TDBCheckBox(QStringLiteral("Είναι Υπεύθυνος συνεργείου"), m_source,
                                     QStringLiteral("Responsible"), p);
    chkResponsible->setObjectName(QStringLiteral("chkResponsible"));
    edComments = new TEnhDBMemo(p);
    edComments->setObjectName(QStringLiteral("edComments"));
    edComments->Bind(m_source, QStringLiteral("Comments"));

    auto* g = new QGridLayout(p);
    g->setHorizontalSpacing(10);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    int row = 0;
    auto label = [&](const QString& text, int r, int c) { g->addWidget(new QLabel(text, p), r, c); };
    auto pair = [&](const QString& l1, QWidget* w1, const QString& l2, QWidget* w2) {
        label(l1, row, 0);
        g->addWidget(w1, row, 1);
        label(l2, row, 2);
        g->addWidget(w2, row, 3);
        ++row;
    };
    auto wide = [&](const QString& l, QWidget* w) {
        label(l, row, 0);
        g->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    pair(QStringLiteral("Κωδικός"), edCode, QStringLiteral("Ημερομηνία Εισαγωγής"), edInDate);
    wide(QStringLiteral("Επωνυμία"), edFirm);
    pair(QStringLiteral("Α.Φ.Μ."), edAfm, QStringLiteral("Δ.Ο.Υ."), edDoy);
    wide(QStringLiteral("Κατηγορία"), cbCategory);
    wide(QStringLiteral("Υπευθύνος επαφών"), edResp);
    wide(QStringLiteral("Διεύθυνση αποστολής"), edDelAddr);
    pair(QStringLiteral("Οδός"), edStr, QStringLiteral("Αριθμός"), edStrNo);
    pair(QStringLiteral("Πόλη"), edCity, QStringLiteral("Τ.Κ."), edZip);
    pair(QStringLiteral("Τηλέφωνο 1"), edTel1, QStringLiteral("Τηλέφωνο 2"), edTel2);
    pair(QStringLiteral("FAX"), edFax, QStringLiteral("email"), edEmail);
    // The two check boxes carry their own text, so their row has no labels.
    g->addWidget(chkActive, row, 1);
    g->addWidget(chkResponsible, row, 3);
    ++row;
    label(QStringLiteral("Σχόλια"), row, 0);
    // The label sits at the top beside the memo, and the memo's row takes all extra height.
    g->itemAtPosition(row, 0)->setAlignment(Qt::AlignTop);
    g->addWidget(edComments, row, 1, 1, 3);
    g->setRowStretch(row, 1);
}

// A plain label-and-field form bound to the same person source.
void TFrmPersons::BuildInsurance()
{
    QWidget* p = tsIka;
    edIkaSurname = BoundEdit(p, m_source, QStringLiteral("IkaSurname"), "edIkaSurname");
    edIkaName = BoundEdit(p, m_source, QStringLiteral("IkaName"), "edIkaName");
    edFathName = BoundEdit(p, m_source, QStringLiteral("FathName"), "edFathName");
    edMothName = BoundEdit(p, m_source, QStringLiteral("MothName"), "edMothName");
    edDateBirth = new TEnhDBDateEdit(p);
    edDateBirth->setObjectName(QStringLiteral("edDateBirth"));
    edDateBirth->Bind(m_source, QStringLiteral("DateBirth"));
    edAMika = BoundEdit(p, m_source, QStringLiteral("AMika"), "edAMika");
    edAME = BoundEdit(p, m_source, QStringLiteral("AME"), "edAME");
    edAmka = BoundEdit(p, m_source, QStringLiteral("amka"), "edAmka");
    cbMaritalStatus = BoundChoice(p, m_source, QStringLiteral("MaritalStatus"), "cbMaritalStatus",
                                  MaritalStatusTexts(), MaritalStatusValues());
    // Period3 values serve as both texts and values, so what is shown is what is stored.
    cbPeriod3 = BoundChoice(p, m_source, QStringLiteral("Period3"), "cbPeriod3", Period3Values(), Period3Values());
    cbSpeciality = BoundChoice(p, m_source, QStringLiteral("Speciality"), "cbSpeciality", SpecialityTexts(),
                               SpecialityValues());
    // Short fields are capped at 160 px; the name fields grow with the form.
    for (QWidget* w : std::initializer_list<QWidget*>{edDateBirth, edAMika, edAME, edAmka, cbMaritalStatus,
                                                      cbPeriod3, cbSpeciality})
        w->setMaximumWidth(160);

    auto* form = new QFormLayout(p);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Επώνυμο"), edIkaSurname);
    form->addRow(QStringLiteral("Ονομα"), edIkaName);
    form->addRow(QStringLiteral("Ονομα Πατέρα"), edFathName);
    form->addRow(QStringLiteral("Ονομα Μητέρας"), edMothName);
    form->addRow(QStringLiteral("Ημερομηνία Γέννησης"), edDateBirth);
    form->addRow(QStringLiteral("Αριθμός Μητρώου Ασφαλισμένου"), edAMika);
    form->addRow(QStringLiteral("Αριθμός Μητρώου Εργοδότη"), edAME);
    form->addRow(QStringLiteral("ΑΜΚΑ"), edAmka);
    form->addRow(QStringLiteral("Οικογενειακή Κατάσταση"), cbMaritalStatus);
    form->addRow(QStringLiteral("Τριετίες"), cbPeriod3);
    form->addRow(QStringLiteral("Ειδικότητα"), cbSpeciality);
}

// Unlike the list, this grid is editable; it works on the cost source, not the persons.
void TFrmPersons::BuildCosts()
{
    grdCost = new TEnhDBGrid(tsCost);
    grdCost->setObjectName(QStringLiteral("grdCost"));
    grdCost->SetColumns({{QStringLiteral("OperativeDate"), QStringLiteral("Ημερομηνία~ισχύος"), 12},
                         {QStringLiteral("Salary"), QStringLiteral("Καθαρός~Μισθός"), 12},
                         {QStringLiteral("Wage"), QStringLiteral("Καθαρό~Ημερομίσθιο"), 12},
                         {QStringLiteral("Overtime"), QStringLiteral("Αμοιβή~Υπερωρίας"), 12},
                         {QStringLiteral("Ika"), QStringLiteral("ΙΚΑ"), 12}});
    grdCost->SetTitleLines(2);
    grdCost->SetDataSource(m_costSource);
    grdCost->SetLayoutSection(IniSection());
    auto* layout = new QVBoxLayout(tsCost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdCost);
}

// Rates belong to the current person, so the persons table returns to browse mode before they are
// shown, and the rates do the same when any other sheet is chosen.
void TFrmPersons::PageChanging(QWidget* newSheet)
{
    const bool costs = newSheet == tsCost;
    if (costs)
        m_persons->CheckBrowseMode();
    else
        m_costs->Table()->CheckBrowseMode();
    // On the cost sheet the navigator works on the rates; sorting means nothing there.
    navigator->SetDataSource(costs ? m_costSource : m_source);
    actSort->setVisible(!costs);
    actPrint->setVisible(!costs);
    UpdateControls();
}

// UpdateControls runs first so the code box is already writable for an insert when it gets focus.
// Leaving the cost sheet restores the persons navigator, and both actions are shown again before
// the card is activated.
void TFrmPersons::ShowDetails(QWidget* focus)
{
    UpdateControls();
    if (pgcMain->ActivePage() == tsCost)
        navigator->SetDataSource(m_source);
    actSort->setVisible(true);
    actPrint->setVisible(true);
    pgcMain->SetActivePage(tsDetails);
    focus->setFocus();
}

// The code box is writable only in Insert state.
void TFrmPersons::UpdateControls()
{
    // The code is given once, when the person is entered.
    edCode->SetReadOnly(m_persons->State() != TDataSetState::Insert);
    // True when rows exist, or when the first person is being entered into an empty table; an
    // empty table not being edited disables both controls.
    const bool hasPerson = !m_persons->IsEmpty() || m_persons->IsEditing();
    const bool mayLead =
        hasPerson && m_dm->Rules().CategoryMayLeadCrew(m_persons->FieldByName(CategoryField)->AsString());
    chkResponsible->setEnabled(mayLead);
    actCheckAfm->setEnabled(hasPerson);
}

// On an empty table nothing happens. While editing, it simply shows the card. Otherwise Edit()
// fires AfterEdit, which switches to the card with the name focused, because the list is the
// active sheet.
void TFrmPersons::EditPerson()
{
    RunGuarded(
        [this] {
            if (m_persons->IsEmpty())
                return;
            if (m_persons->IsEditing())
                ShowDetails(edFirm);
            else
                m_persons->Edit();
        },
        this);
}

void TFrmPersons::CheckTaxNumber()
{
    RunGuarded(
        [this] {
            // Moves text still being typed in the box into the field, so the check sees it.
            edAfm->UpdateRecord();
            const QString verdict = TPersons::TaxNumberVerdict(m_persons->FieldByName(QStringLiteral("AFM"))->AsString());
            // The OK verdict appears as information, any other text as an error, and an empty
            // verdict shows nothing.
            if (verdict == TaxNumberOk)
                ShowInfo(this, verdict);
            else if (!verdict.isEmpty())
                ShowError(this, verdict);
        },
        this);
}

void TFrmPersons::PickTaxOffice()
{
    RunGuarded(
        [this] {
            // The box's current text, including unposted typing, is given to the picker as the
            // starting name.
            edDoy->UpdateRecord();
            QString name = edDoy->text();
            // On a false return (cancelled) the record is left untouched.
            if (!TaxOfficePicker()(this, &name))
                return;
            if (!m_persons->IsEditing())
                m_persons->Edit();
            TField* doy = m_persons->FieldByName(QStringLiteral("DOY"));
            // The name is cut to the field size; a 25-character office name in a 20-character
            // field keeps its first 20 characters.
            doy->SetAsString(name.left(doy->Size()));
        },
        this);
}

std::function<bool(QWidget*, QString*)>& TFrmPersons::TaxOfficePicker()
{
    // A static that callers may replace; by default it calls SelectDOY with nullptr as its second
    // argument.
    static std::function<bool(QWidget*, QString*)> picker = [](QWidget* parent, QString* name) {
        return SelectDOY(parent, nullptr, name);
    };
    return picker;
}

void TFrmPersons::PrintPersons()
{
    RunGuarded(
        [this] {
            // The persons table returns to browse mode before the criteria dialog opens.
            m_persons->CheckBrowseMode();
            PrintPersonsList(this);
        },
        this);
}

void TFrmPersons::SortBy(int order)
{
    RunGuarded(
        [this, order] {
            m_persons->CheckBrowseMode();
            // The current code is remembered so the same person can be found again after the order
            // changes.
            const QString code = m_persons->IsEmpty() ? QString() : m_persons->FieldByName(CodeField)->AsString();
            static const QString Indexes[] = {QString(), QStringLiteral("IFirm"), QStringLiteral("IAfm")};
            // order is clamped to 0..2, so 5 sorts by IAfm and -1 by the first entry.
            m_persons->SetIndexName(Indexes[qBound(0, order, 2)]);
            if (!code.isEmpty())
                m_persons->Locate(CodeField, {code});
            QAction* checked[] = {actSortCode, actSortFirm, actSortAfm};
            // The matching action is checked too, so a call from code keeps the menu in step.
            checked[qBound(0, order, 2)]->setChecked(true);
        },
        this);
}

QString TFrmPersons::GetCaption()
{
    // With no person there is no caption; otherwise code A1 and name X give "A1 - X".
    if (m_persons->IsEmpty())
        return {};
    return QStringLiteral("%1 - %2").arg(m_persons->FieldByName(CodeField)->AsString(),
                                         m_persons->FieldByName(NameField)->AsString());
}

int TFrmPersons::GetRegistryIndex() { return PersonsRegistryIndex; }

QVariant TFrmPersons::GetMasterKey()
{
    // A null variant on an empty table, else the current code as a string.
    return m_persons->IsEmpty() ? QVariant() : QVariant(m_persons->FieldByName(CodeField)->AsString());
}

int TFrmPersons::GetImageIndex()
{
    // CanAttach is tested first, so attachments are counted only for a saved, current person.
    return CanAttach() && m_dm->Rules().AttachmentCount(m_persons->FieldByName(CodeField)->AsString()) > 0
               ? imgAttachmentFull
               : imgAttachment;
}

bool TFrmPersons::CanAttach()
{
    // A person not saved yet has no code to file attachments under.
    return m_persons->State() == TDataSetState::Browse && !m_persons->IsEmpty();
}

void OpenFrmPersons()
{
    // Without the main data module no window is opened.
    if (!DmMain())
        return;
    // OpenChildForm returns the window to keep, and its result is cast back to TFrmPersons.
    FrmPersons = static_cast<TFrmPersons*>(
        OpenChildForm(FrmPersons, [](QWidget* owner) { return new TFrmPersons(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
