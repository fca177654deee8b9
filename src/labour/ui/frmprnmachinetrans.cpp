/*
 * Criteria dialog for the daily machine movements-and-costs printout, built like the employee one
 * but with a single order choice, one form check box and no employee kind. The constructor makes a
 * one-row in-memory dataset for the two date bounds. It adds three multi-select grids over the
 * projects, machines and responsible persons lists of a TDmPrnMachineTrans, then loads the saved
 * choices over the defaults. Criteria() collects the widgets into a TMachineTransCriteria.
 * RunReport uses those criteria both for the printout and to fetch its rows before previewing.
 */
#include "frmprnmachinetrans.h"

#include "workcriteria.h"

#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/dbmsgrid.h"
#include "ui/enhdbdateedit.h"
#include "ui/errorhandler.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Settings group for LoadChoices and SaveChoices; the two names below are the columns of m_dates.
const QString Section = QStringLiteral("PrnMachineTrans");
const QString FromField = QStringLiteral("FromDate");
const QString ToField = QStringLiteral("ToDate");

} // namespace

TFrmPrnMachineTrans::TFrmPrnMachineTrans(TEnhDatabase* db, int projectId, int machineId, QWidget* parent)
    : TCriteriaDialog(QStringLiteral("ΟΚ"), parent), m_db(db), m_lists(std::make_unique<TDmPrnMachineTrans>(db))
{
    setObjectName(QStringLiteral("FrmPrnMachineTrans"));
    setWindowTitle(QStringLiteral("Ημερήσιες κινήσεις και κόστη μηχανημάτων"));

    // "Ορια εκτύπωσης": each bound counts when ticked; none at first.
    m_dates = new TEnhClientDataset(nullptr, this);
    // The appended row gives the date editors and SetDates a record to work on.
    m_dates->AddFieldDef(FromField, TFieldType::Date);
    m_dates->AddFieldDef(ToField, TFieldType::Date);
    m_dates->CreateDataSet();
    m_dates->Append();
    m_datesSource = new TEnhDataSource(m_dates, this);
    const TDateRange range = AddDates(QStringLiteral("Ορια εκτύπωσης"), m_datesSource, FromField, ToField, true);
    chkFrom = range.chkFrom;
    chkTo = range.chkTo;
    edFrom = range.edFrom;
    edTo = range.edTo;
    chkFrom->setText(QStringLiteral("Ημερομηνία"));
    chkTo->setText(QStringLiteral("έως"));
    chkFrom->setChecked(false);
    chkTo->setChecked(false);
    const QDate today = QDate::currentDate();
    // These defaults stay for any bound that LoadChoices finds no saved date for: 1 January of the
    // current year to today.
    SetDates(QDate(today.year(), 1, 1), today);

    auto* sort = new QGroupBox(QStringLiteral("Ταξινόμηση"), this);
    rbByProject = new QRadioButton(QStringLiteral("Εργολαβία + Ημερομηνία + Μηχάνημα"), sort);
    rbByMachine = new QRadioButton(QStringLiteral("Μηχάνημα + Ημερομηνία + Εργαλαβία"), sort);
    rbByProject->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(rbByProject);
    sortLayout->addWidget(rbByMachine);

    chkSummary = new QCheckBox(QStringLiteral("Συγκεντρωτική"), this);
    chkSummary->setObjectName(QStringLiteral("chkSummary"));
    auto* forms = new QVBoxLayout;
    forms->addWidget(chkSummary);
    forms->addStretch(1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(range.box);
    choices->addWidget(sort);
    choices->addLayout(forms);
    Body()->addLayout(choices);

    auto* grids = new QHBoxLayout;
    // Each grid's group box goes into the row with stretch 1, so the three take equal widths. The
    // kind decides the columns in AddGrid.
    auto grid = [&](const QString& title, TEnhTable* table, const QString& key, TListKind kind, const char* name) {
        auto* source = new TEnhDataSource(table, this);
        TDBMSGrid* g = AddGrid(title, source, key, kind);
        g->setObjectName(QLatin1String(name));
        grids->addWidget(g->parentWidget(), 1);
        return g;
    };
    grdProjects = grid(QStringLiteral("Πολλαπλή επιλογή Εργων"), m_lists->Projects(), QStringLiteral("ID"),
                       ProjectList, "grdProjects");
    grdMachines = grid(QStringLiteral("Πολλαπλή επιλογή Μηχανημάτων"), m_lists->Machines(), QStringLiteral("Id"),
                       MachineList, "grdMachines");
    grdResponsibles = grid(QStringLiteral("Πολλαπλή επιλογή Υπευθύνων"), m_lists->Responsibles(),
                           QStringLiteral("Id"), PersonList, "grdResponsibles");
    Body()->addLayout(grids, 1);

    // On the caller's project and machine; every responsible person chosen.
    if (projectId > 0)
        m_lists->Projects()->Locate(QStringLiteral("ID"), {projectId});
    // Locate moves the current row only and marks nothing; an id of 0 or less leaves the grid on
    // its first row.
    if (machineId > 0)
        m_lists->Machines()->Locate(QStringLiteral("Id"), {machineId});
    // Every responsible person is marked from the start; LoadChoices does not touch the grids.
    grdResponsibles->SetSelection(AllKeys(grdResponsibles));

    btnOk = OkButton();
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = CancelButton();
    // Runs after the defaults above, so missing settings fall back on them.
    LoadChoices();
    UpdateOk();
    resize(980, 560);
}

// Members are destroyed before the QWidget base deletes its child widgets. Without these deletes,
// the grids would outlive m_lists, whose tables they show. Their group boxes are left to the base.
TFrmPrnMachineTrans::~TFrmPrnMachineTrans()
{
    // The grids go before the lists they show.
    delete grdProjects;
    delete grdMachines;
    delete grdResponsibles;
}

// Machines show only a type column, read from Name; projects show code and description; persons
// show code and FIRM.
TDBMSGrid* TFrmPrnMachineTrans::AddGrid(const QString& title, TEnhDataSource* source, const QString& keyField,
                                        TListKind kind)
{
    auto* box = new QGroupBox(title, this);
    auto* g = new TDBMSGrid(box);
    g->SetTitleLines(1);
    switch (kind) {
    case PersonList:
        g->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 7},
                       {QStringLiteral("FIRM"), QStringLiteral("Επωνυμία"), 28}});
        break;
    case ProjectList:
        g->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 7},
                       {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 28}});
        break;
    case MachineList: g->SetColumns({{QStringLiteral("Name"), QStringLiteral("Τύπος"), 30}}); break;
    }
    g->SetDataSource(source);
    g->SetKeyField(keyField);
    g->setMinimumHeight(220);
    auto* selectAll = new QAction(QStringLiteral("Επιλογή όλων των εγγραφών"), g);
    selectAll->setObjectName(QStringLiteral("actSelectAll"));
    // The connection uses the grid as its context, so it ends with the grid; both actions are
    // children of the grid.
    connect(selectAll, &QAction::triggered, g, [g] { g->SetSelection(AllKeys(g)); });
    auto* clear = new QAction(QStringLiteral("Καθαρισμός επιλογών"), g);
    clear->setObjectName(QStringLiteral("actClearSelection"));
    connect(clear, &QAction::triggered, g, [g] { g->SetSelection({}); });
    g->addAction(selectAll);
    g->addAction(clear);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(g);
    return g;
}

// Checked once, from the constructor.
void TFrmPrnMachineTrans::UpdateOk()
{
    // Something to print needs a project and a machine to choose from.
    btnOk->setEnabled(!m_lists->Projects()->IsEmpty() && !m_lists->Machines()->IsEmpty());
}

QDate TFrmPrnMachineTrans::FromDate() const
{
    return m_dates->FieldByName(FromField)->AsDate();
}

QDate TFrmPrnMachineTrans::ToDate() const
{
    return m_dates->FieldByName(ToField)->AsDate();
}

void TFrmPrnMachineTrans::SetDates(const QDate& from, const QDate& to)
{
    m_dates->FieldByName(FromField)->SetValue(from);
    m_dates->FieldByName(ToField)->SetValue(to);
}

TMachineTransCriteria TFrmPrnMachineTrans::Criteria() const
{
    TMachineTransCriteria c;
    // A bound is filled only when it is ticked and its date is valid; otherwise it keeps the
    // criteria default. For example, "to" ticked with a valid date and "from" unticked sets only
    // "to".
    if (chkFrom->isChecked() && FromDate().isValid())
        c.from = FromDate();
    if (chkTo->isChecked() && ToDate().isValid())
        c.to = ToDate();
    c.projects = Chosen(grdProjects);
    c.machines = Chosen(grdMachines);
    c.responsibles = Chosen(grdResponsibles);
    // The order is by machine when that button is checked, and by project otherwise.
    c.sort = rbByMachine->isChecked() ? TMachineTransCriteria::ByMachine : TMachineTransCriteria::ByProject;
    c.summary = chkSummary->isChecked();
    return c;
}

// Reads what SaveChoices wrote. A day number that gives a valid date ticks the bound and sets it.
// Anything else clears the tick and leaves the constructor's date in the editor.
void TFrmPrnMachineTrans::LoadChoices()
{
    QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
    ini.beginGroup(Section);
    const QDate from = FromDayNumber(ini.value(QStringLiteral("DateFrom"), 0).toInt());
    const QDate to = FromDayNumber(ini.value(QStringLiteral("DateTo"), 0).toInt());
    chkFrom->setChecked(from.isValid());
    chkTo->setChecked(to.isValid());
    SetDates(from.isValid() ? from : FromDate(), to.isValid() ? to : ToDate());
    (ini.value(QStringLiteral("Classify"), 0).toInt() == 1 ? rbByMachine : rbByProject)->setChecked(true);
    chkSummary->setChecked(ini.value(QStringLiteral("Centralized"), 0).toInt() == 1);
}

void TFrmPrnMachineTrans::SaveChoices() const
{
    QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
    ini.beginGroup(Section);
    // An unticked bound is written as 0, not as its date.
    ini.setValue(QStringLiteral("DateFrom"), chkFrom->isChecked() ? DayNumber(FromDate()) : 0);
    ini.setValue(QStringLiteral("DateTo"), chkTo->isChecked() ? DayNumber(ToDate()) : 0);
    ini.setValue(QStringLiteral("Classify"), rbByMachine->isChecked() ? 1 : 0);
    ini.setValue(QStringLiteral("Centralized"), chkSummary->isChecked() ? 1 : 0);
}

// accept() runs only when both date editors take their text into the dataset; otherwise the dialog
// stays open unchanged.
void TFrmPrnMachineTrans::OkClicked()
{
    // Dates typed but not yet left count too.
    if (!edFrom->UpdateRecord() || !edTo->UpdateRecord())
        return;
    accept();
}

// Saving comes first, so the choices are kept even if the report fails. The same criteria drive
// both the printout and MachineTransRows, which supplies its rows.
void TFrmPrnMachineTrans::RunReport()
{
    // A failure is shown and the dialog comes back for another try.
    RunGuarded(
        [this] {
            SaveChoices();
            const TMachineTransCriteria criteria = Criteria();
            TPrnMachineTrans printout(ReportContextOf(*Global().Session), m_db, criteria);
            printout.SetSource(MachineTransRows(m_db, criteria));
            RunWithOkDisabled([&] { ShowPreview(printout, this); });
        },
        this);
}

// Nothing opens without a main data module. The factory keeps copies of both ids for when
// RunReportDialog builds the dialog on the main database.
void PrintMachineTrans(QWidget* owner, int projectId, int machineId)
{
    if (!DmMain())
        return;
    RunReportDialog(
        [projectId, machineId](QWidget* parent) {
            return new TFrmPrnMachineTrans(DmMain()->dbMain(), projectId, machineId, parent);
        },
        owner);
}

} // namespace varelo
