/*
 * Builds the piece-work window over three tables of one data module: items on the first sheet,
 * subcontractor assignments on the second, and dated quantities and prices with their notes on the
 * third. Each sheet has its own data source, and the one navigator is moved to the source of the
 * sheet shown. Labels on the second and third sheets repeat the current item and subcontractor and
 * follow the current row of both tables. The second OpenPieceWorkWindow opens the window and then
 * moves it to a given item, person and day.
 */
#include "frmpiecework.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "labour/dmpiecework.h"
#include "labour/ui/frmprnpieceworktrans.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Holds the open window between calls; null once it is destroyed, which the overload taking a
// target checks before using it.
QPointer<TFrmPieceWork> FrmPieceWork;

// A caption and the text it names, side by side above a grid.
QLabel* AddCaption(QHBoxLayout* row, QWidget* parent, const QString& caption, const char* name)
{
    row->addWidget(new QLabel(caption, parent));
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(220);
    row->addWidget(label);
    return label;
}

} // namespace

std::function<void(QWidget*, TEnhDatabase*)>& TFrmPieceWork::Printer()
{
    // The default previews the piece-work list on the given database; tests assign another
    // function through the returned reference, and PrintList skips an emptied one.
    static std::function<void(QWidget*, TEnhDatabase*)> printer = [](QWidget* owner, TEnhDatabase* db) {
        PreviewPieceWorkList(owner, db);
    };
    return printer;
}

TFrmPieceWork::TFrmPieceWork(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_dm(Adopt(std::make_unique<TDmPieceWork>(db))), m_db(db)
{
    setObjectName(QStringLiteral("FrmPieceWork"));
    setWindowTitle(QStringLiteral("Συνεργεία - Φατούρα"));
    m_itemSource = new TEnhDataSource(m_dm->Items(), this);
    m_personSource = new TEnhDataSource(m_dm->Assignments(), this);
    m_priceSource = new TEnhDataSource(m_dm->Prices(), this);

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_itemSource);
    tlbStd->addSeparator();
    actPrint =
        tlbStd->addAction(QStringLiteral("Εκτύπωση"), this, [this] { RunGuarded([this] { PrintList(); }, this); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    SetWindowShortcut(this, actPrint, QKeySequence(Qt::CTRL | Qt::Key_P));

    pgcMain = new TEnhPageCtrl(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsContents = new QWidget;
    tsPersons = new QWidget;
    tsCost = new QWidget;
    pgcMain->addTab(tsContents, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsPersons, QStringLiteral("Υπεργολάβοι"));
    pgcMain->addTab(tsCost, QStringLiteral("Οικονομικά Στοιχεία"));

    // "Περιεχόμενα"
    grdItems = new TEnhDBGrid(tsContents);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    TGridColumn unit{QStringLiteral("MesText"), QStringLiteral("Μονάδα Μέτρησης"), 24};
    // The unit pick list comes through the lambda, so it holds the module's texts at the time it
    // is asked for.
    unit.pickSource = [this] { return m_dm->MeasureTexts(); };
    grdItems->SetColumns({{QStringLiteral("Name"), QStringLiteral("Ονομασία"), 40}, unit});
    grdItems->SetDataSource(m_itemSource);
    (new QVBoxLayout(tsContents))->addWidget(grdItems);

    // "Υπεργολάβοι"
    auto* personsLayout = new QVBoxLayout(tsPersons);
    auto* personsHead = new QHBoxLayout;
    lblItem = AddCaption(personsHead, tsPersons, QStringLiteral("Φατούρα:"), "lblItem");
    personsHead->addStretch(1);
    personsLayout->addLayout(personsHead);
    grdPersons = new TEnhDBGrid(tsPersons);
    grdPersons->setObjectName(QStringLiteral("grdPersons"));
    TGridColumn person{QStringLiteral("PrsName"), QStringLiteral("Υπεργολάβος"), 40};
    person.pickSource = [this] { return m_dm->SubcontractorTexts(); };
    grdPersons->SetColumns({person});
    grdPersons->SetDataSource(m_personSource);
    personsLayout->addWidget(grdPersons, 1);

    // "Οικονομικά Στοιχεία"
    auto* costLayout = new QVBoxLayout(tsCost);
    auto* costHead = new QHBoxLayout;
    lblCostItem = AddCaption(costHead, tsCost, QStringLiteral("Φατούρα:"), "lblCostItem");
    lblPerson = AddCaption(costHead, tsCost, QStringLiteral("Υπεργολάβος"), "lblPerson");
    costHead->addStretch(1);
    costLayout->addLayout(costHead);
    grdPrices = new TEnhDBGrid(tsCost);
    grdPrices->setObjectName(QStringLiteral("grdPrices"));
    grdPrices->SetColumns({{QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), 10},
                           {QStringLiteral("Quantity"), QStringLiteral("Ποσότητα"), 12},
                           {QStringLiteral("Price"), QStringLiteral("Τιμή μονάδας"), 12}});
    grdPrices->SetDataSource(m_priceSource);
    costLayout->addWidget(grdPrices, 1);
    edComments = new TEnhDBMemo(tsCost);
    edComments->setObjectName(QStringLiteral("edComments"));
    edComments->setToolTip(QStringLiteral("Σχόλια"));
    edComments->Bind(m_priceSource, QStringLiteral("Comments"));
    edComments->setMaximumHeight(90);
    costLayout->addWidget(edComments);

    // Wired after all three sheets exist, since the handler compares against them and touches
    // their labels.
    pgcMain->OnNewTabSheet = [this](TEnhPageCtrl*, QWidget* sheet) { SheetShown(sheet); };
    MainLayout()->addWidget(pgcMain, 1);

    // The module is opened before the labels are connected and filled, so the first UpdateLabels
    // reads open tables.
    m_dm->Open();
    // Labels follow moves in both the items and the assignments, whatever sheet is shown.
    connect(m_dm->Items(), &TEnhDataSet::currentChanged, this, [this] { UpdateLabels(); });
    connect(m_dm->Assignments(), &TEnhDataSet::currentChanged, this, [this] { UpdateLabels(); });
    UpdateLabels();
    resize(640, 480);
}

TFrmPieceWork::~TFrmPieceWork() = default;

void TFrmPieceWork::SheetShown(QWidget* sheet)
{
    // What is being typed on the sheet left is saved first.
    for (TEnhTable* t : {m_dm->Prices(), m_dm->Assignments(), m_dm->Items()})
        t->CheckBrowseMode();
    // The cost sheet drives the prices, the persons sheet the assignments, any other sheet the
    // items.
    navigator->SetDataSource(sheet == tsCost ? m_priceSource : sheet == tsPersons ? m_personSource : m_itemSource);
    UpdateLabels();
}

void TFrmPieceWork::UpdateLabels()
{
    // The item name is read once and put on the labels of both sheets.
    const QString item = m_dm->CurrentItemName();
    lblItem->setText(item);
    lblCostItem->setText(item);
    lblPerson->setText(m_dm->CurrentSubcontractorName());
}

void TFrmPieceWork::ShowTarget(int itemId, int personId, const QDate& day)
{
    // Locate reports how far it found the target: Nothing leaves sheet and navigator unchanged,
    // Assignment shows the cost sheet, any other result the persons sheet.
    const TPieceWorkFound found = m_dm->Locate(itemId, personId, day);
    if (found == TPieceWorkFound::Nothing) return;
    QWidget* sheet = found == TPieceWorkFound::Assignment ? tsCost : tsPersons;
    pgcMain->SetActivePage(sheet);
    // The navigator and labels are set here directly, as they are when the user switches sheets.
    navigator->SetDataSource(sheet == tsCost ? m_priceSource : m_personSource);
    UpdateLabels();
}

void TFrmPieceWork::PrintList()
{
    for (TEnhTable* t : {m_dm->Prices(), m_dm->Assignments(), m_dm->Items()})
        t->CheckBrowseMode();
    // Pending edits in all three tables are checked first; an empty Printer is skipped rather than
    // called.
    if (Printer()) Printer()(this, m_db);
}

void OpenPieceWorkWindow()
{
    if (!DmMain()) return;
    FrmPieceWork = static_cast<TFrmPieceWork*>(
        OpenChildForm(FrmPieceWork, [](QWidget* owner) { return new TFrmPieceWork(DmMain()->dbMain(), owner); }));
}

void OpenPieceWorkWindow(int itemId, int personId, const QDate& day)
{
    // When nothing could be opened, for instance without the main data module, the pointer stays
    // null and no target is shown.
    OpenPieceWorkWindow();
    if (FrmPieceWork) FrmPieceWork->ShowTarget(itemId, personId, day);
}

} // namespace varelo
