/*
 * Builds the machines window: a navigator, and a page control whose first sheet holds the machine
 * grid with a notes memo on the same source, and whose second holds the rate grid on a second
 * source over the data module's rates table. Switching sheets checks any pending edit of the table
 * left behind and moves the navigator to the source of the sheet now shown. OpenMachinesWindow
 * keeps the window in a guarded pointer between calls.
 */
#include "frmmachines.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "labour/dmmachines.h"
#include "ui/datasetmodel.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"
#include "ui/windowmodel.h"

#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Holds the open window between calls; QPointer turns null once the window is destroyed, so
// OpenChildForm then gets null.
QPointer<TFrmMachines> FrmMachines;

} // namespace

TFrmMachines::TFrmMachines(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_dm(Adopt(std::make_unique<TDmMachines>(db)))
{
    setObjectName(QStringLiteral("FrmMachines"));
    setWindowTitle(QStringLiteral("Μηχανήματα"));
    // Each '\r' in the module's message becomes '\n', so a text such as "a\rb" is shown on two
    // lines.
    m_dm->OnInformation = [this](const QString& text) {
        ShowInfo(this, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    };
    m_source = new TEnhDataSource(m_dm->Machines(), this);
    m_costSource = new TEnhDataSource(m_dm->Rates(), this);

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);

    pgcMain = new TEnhPageCtrl(this);
    tsContents = new QWidget;
    tsCost = new QWidget;
    pgcMain->addTab(tsContents, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsCost, QStringLiteral("Οικονομικά Στοιχεία"));
    pgcMain->OnNewTabSheet = [this](TEnhPageCtrl*, QWidget* sheet) { PageChanging(sheet); };

    grdMachines = new TEnhDBGrid(tsContents);
    grdMachines->setObjectName(QStringLiteral("grdMachines"));
    TGridColumn person{QStringLiteral("PersonName"), QStringLiteral("Πρόσωπο μισθοδοσίας"), 30};
    // The persons' names, and an empty line for a machine paid to nobody yet.
    person.pickSource = [this] {
        // The list is built anew on each call, so it reflects the persons the module holds at that
        // moment.
        QStringList names{QString()};
        for (const TPayrollPersonChoice& c : m_dm->PersonChoices())
            names << c.name;
        return names;
    };
    TGridColumn active{QStringLiteral("Active"), QStringLiteral("Ενεργό"), 7};
    active.checkBox = true;
    grdMachines->SetColumns({{QStringLiteral("Name"), QStringLiteral("Τύπος"), 30}, person, active});
    grdMachines->SetDataSource(m_source);
    edComments = new TEnhDBMemo(tsContents);
    edComments->setObjectName(QStringLiteral("edComments"));
    edComments->setToolTip(QStringLiteral("Σχόλια"));
    edComments->Bind(m_source, QStringLiteral("Comments"));
    edComments->setMaximumHeight(120);
    auto* contents = new QVBoxLayout(tsContents);
    contents->setContentsMargins(0, 0, 0, 0);
    contents->addWidget(grdMachines, 1);
    contents->addWidget(edComments);

    grdCost = new TEnhDBGrid(tsCost);
    grdCost->setObjectName(QStringLiteral("grdCost"));
    grdCost->SetColumns({{QStringLiteral("OperativeDate"), QStringLiteral("Ημερομηνία~ισχύος"), 12},
                         {QStringLiteral("Wage"), QStringLiteral("Αμοιβή~ημέρας"), 12},
                         {QStringLiteral("Overtime"), QStringLiteral("Αμοιβή~ώρας"), 12},
                         {QStringLiteral("Itinerary"), QStringLiteral("Δρομολόγιο"), 12}});
    // The rate grid's header is given two lines to fit its titles.
    grdCost->SetTitleLines(2);
    grdCost->SetDataSource(m_costSource);
    auto* cost = new QVBoxLayout(tsCost);
    cost->setContentsMargins(0, 0, 0, 0);
    cost->addWidget(grdCost);

    MainLayout()->addWidget(pgcMain, 1);
    // The module is opened only after every grid, the memo and the navigator are bound to their
    // sources.
    m_dm->Open();
    resize(620, 480);
}

TFrmMachines::~TFrmMachines() = default;

void TFrmMachines::PageChanging(QWidget* newSheet)
{
    // Only the table of the sheet being left is checked: going to the cost sheet checks the
    // machines, any other sheet checks the rates.
    const bool costs = newSheet == tsCost;
    // What is being typed on the sheet left is saved first.
    if (costs)
        m_dm->Machines()->CheckBrowseMode();
    else
        m_dm->Rates()->CheckBrowseMode();
    navigator->SetDataSource(costs ? m_costSource : m_source);
}

void OpenMachinesWindow()
{
    // Without the main data module there is no database to open on, so nothing is shown.
    if (!DmMain())
        return;
    // OpenChildForm gets the window kept so far and a factory building a new one on the main
    // database; what it returns is kept for the next call.
    FrmMachines = static_cast<TFrmMachines*>(
        OpenChildForm(FrmMachines, [](QWidget* owner) { return new TFrmMachines(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
