/*
 * Criteria dialog for the employee wages-and-costs printout. The constructor builds a one-row
 * in-memory dataset for the two date bounds, radio groups for the order and the employee kind, and
 * two form check boxes. It also adds three multi-select grids over lists held by a
 * TDmPrnEmployeeTrans, then loads the saved choices over the defaults. Criteria() turns the
 * widgets into a TEmployeeTransCriteria. RunReport saves the choices, builds the printout from
 * those criteria and the rows fetched for them, and previews it. LoadChoices and SaveChoices use
 * the same keys and codes, so the dialog reopens as it was left.
 */
#include "frmprnemployeetrans.h"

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

// Settings group shared by LoadChoices and SaveChoices; the two names below are the columns of
// m_dates.
const QString Section = QStringLiteral("PrnEmployeeTrans");
const QString FromField = QStringLiteral("FromDate");
const QString ToField = QStringLiteral("ToDate");

} // namespace

TFrmPrnEmployeeTrans::TFrmPrnEmployeeTrans(TEnhDatabase* db, int projectId, int employeeId, QWidget* parent)
    : TCriteriaDialog(QStringLiteral("ΟΚ"), parent), m_db(db), m_lists(std::make_unique<TDmPrnEmployeeTrans>(db))
{
    setObjectName(QStringLiteral("FrmPrnEmployeeTrans"));
    setWindowTitle(QStringLiteral("Αμοιβές και κόστη εργαζομένων"));

    // "Ορια εκτύπωσης": each bound counts when ticked; none at first.
    m_dates = new TEnhClientDataset(nullptr, this);
    // The dataset gets both date columns and one appended row, which gives the date editors and
    // SetDates a record to read and write.
    m_dates->AddFieldDef(FromField, TFieldType::Date);
    m_dates->AddFieldDef(ToField, TFieldType::Date);
    m_dates->CreateDataSet();
    m_dates->Append();
    m_datesSource = new TEnhDataSource(m_dates, this);
    // AddDates builds the bounds box, with a check box and an editor for each bound, tied to
    // m_datesSource.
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
    // These defaults stay for any bound with no saved date: from 1 January of the current year to
    // today.
    SetDates(QDate(today.year(), 1, 1), today);

    auto* sort = new QGroupBox(QStringLiteral("Ταξινόμηση"), this);
    rbByProject = new QRadioButton(QStringLiteral("Εργο + Ημερομηνία + Εργαζόμενος"), sort);
    rbByEmployee = new QRadioButton(QStringLiteral("Εργαζόμενος + Ημερομηνία + Εργο"), sort);
    rbByProject->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(rbByProject);
    sortLayout->addWidget(rbByEmployee);

    auto* kind = new QGroupBox(QStringLiteral("Τύπος Εργαζόμενων"), this);
    rbDailyWage = new QRadioButton(QStringLiteral("Ημερομίσθιοι"), kind);
    rbSalaried = new QRadioButton(QStringLiteral("Μισθωτοί"), kind);
    rbAllKinds = new QRadioButton(QStringLiteral("Ολοι"), kind);
    rbDailyWage->setChecked(true);
    auto* kindLayout = new QVBoxLayout(kind);
    for (QRadioButton* rb : {rbDailyWage, rbSalaried, rbAllKinds})
        kindLayout->addWidget(rb);

    chkSummary = new QCheckBox(QStringLiteral("Συγκεντρωτική"), this);
    chkSummary->setObjectName(QStringLiteral("chkSummary"));
    chkWagesOnly = new QCheckBox(QStringLiteral("Mόνο Αμοιβές"), this);
    chkWagesOnly->setObjectName(QStringLiteral("chkWagesOnly"));
    auto* forms = new QVBoxLayout;
    forms->addWidget(chkSummary);
    forms->addWidget(chkWagesOnly);
    forms->addStretch(1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(range.box);
    choices->addWidget(sort);
    choices->addWidget(kind);
    choices->addLayout(forms);
    Body()->addLayout(choices);

    auto* grids = new QHBoxLayout;
    // Each grid sits in its own group box. The box, not the grid, goes into the row of grids with
    // stretch 1, so the three share the width evenly.
    auto grid = [&](const QString& title, TEnhTable* table, const QString& key, bool persons, const char* name) {
        auto* source = new TEnhDataSource(table, this);
        TDBMSGrid* g = AddGrid(title, source, key, persons);
        g->setObjectName(QLatin1String(name));
        grids->addWidget(g->parentWidget(), 1);
        return g;
    };
    grdProjects = grid(QStringLiteral("Πολλαπλή επιλογή Εργων"), m_lists->Projects(), QStringLiteral("ID"), false,
                       "grdProjects");
    // The persons flag gives the code and FIRM columns; projects, with the flag false, show code
    // and description.
    grdEmployees = grid(QStringLiteral("Πολλαπλή επιλογή Εργαζομένων"), m_lists->Employees(), QStringLiteral("Id"),
                        true, "grdEmployees");
    grdResponsibles = grid(QStringLiteral("Πολλαπλή επιλογή Υπευθύνων"), m_lists->Responsibles(),
                           QStringLiteral("Id"), true, "grdResponsibles");
    Body()->addLayout(grids, 1);

    // On the caller's project and employee; every responsible person chosen.
    if (projectId > 0)
        m_lists->Projects()->Locate(QStringLiteral("ID"), {projectId});
    // Locate only moves the current row and marks nothing; an id of 0 or less leaves the grid on
    // its first row.
    if (employeeId > 0)
        m_lists->Employees()->Locate(QStringLiteral("Id"), {employeeId});
    // Every responsible person is marked here. LoadChoices, which runs next, leaves the grids
    // alone.
    grdResponsibles->SetSelection(AllKeys(grdResponsibles));

    btnOk = OkButton();
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = CancelButton();
    // LoadChoices runs after the defaults above, so a missing setting falls back on them.
    LoadChoices();
    UpdateOk();
    resize(980, 560);
}

// Members such as m_lists are destroyed before the QWidget base deletes its child widgets. Without
// these deletes, the grids would still exist after the lists they read are gone. Their group boxes
// are left for the base to delete.
TFrmPrnEmployeeTrans::~TFrmPrnEmployeeTrans()
{
    // The grids go before the lists they show.
    delete grdProjects;
    delete grdEmployees;
    delete grdResponsibles;
}

// Builds a titled group box holding a TDBMSGrid on source, keyed by keyField, with a right-click
// menu that marks every row or none.
TDBMSGrid* TFrmPrnEmployeeTrans::AddGrid(const QString& title, TEnhDataSource* source, const QString& keyField,
                                         bool persons)
{
    auto* box = new QGroupBox(title, this);
    auto* g = new TDBMSGrid(box);
    g->SetTitleLines(1);
    if (persons)
        g->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 7},
                       {QStringLiteral("FIRM"), QStringLiteral("Επωνυμία"), 28}});
    else
        g->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 7},
                       {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 28}});
    g->SetDataSource(source);
    g->SetKeyField(keyField);
    g->setMinimumHeight(220);
    auto* selectAll = new QAction(QStringLiteral("Επιλογή όλων των εγγραφών"), g);
    selectAll->setObjectName(QStringLiteral("actSelectAll"));
    // The connection uses the grid as its context, so it ends when the grid is deleted; both
    // actions are children of the grid and go with it.
    connect(selectAll, &QAction::triggered, g, [g] { g->SetSelection(AllKeys(g)); });
    auto* clear = new QAction(QStringLiteral("Καθαρισμός επιλογών"), g);
    clear->setObjectName(QStringLiteral("actClearSelection"));
    connect(clear, &QAction::triggered, g, [g] { g->SetSelection({}); });
    g->addAction(selectAll);
    g->addAction(clear);
    // ActionsContextMenu makes a right click show the grid's own two actions.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(g);
    return g;
}

// Checked once, from the constructor.
void TFrmPrnEmployeeTrans::UpdateOk()
{
    // Something to print needs a project and a person to choose from.
    btnOk->setEnabled(!m_lists->Projects()->IsEmpty() && !m_lists->Employees()->IsEmpty());
}

QDate TFrmPrnEmployeeTrans::FromDate() const
{
    return m_dates->FieldByName(FromField)->AsDate();
}

QDate TFrmPrnEmployeeTrans::ToDate() const
{
    return m_dates->FieldByName(ToField)->AsDate();
}

void TFrmPrnEmployeeTrans::SetDates(const QDate& from, const QDate& to)
{
    m_dates->FieldByName(FromField)->SetValue(from);
    m_dates->FieldByName(ToField)->SetValue(to);
}

TEmployeeTransCriteria TFrmPrnEmployeeTrans::Criteria() const
{
    TEmployeeTransCriteria c;
    // A bound is set only when its box is ticked and its date is valid; otherwise it keeps the
    // criteria's own default. For example, "from" ticked with a valid date and "to" unticked sets
    // only "from".
    if (chkFrom->isChecked() && FromDate().isValid())
        c.from = FromDate();
    if (chkTo->isChecked() && ToDate().isValid())
        c.to = ToDate();
    // Each list comes from Chosen on its grid.
    c.projects = Chosen(grdProjects);
    c.employees = Chosen(grdEmployees);
    c.responsibles = Chosen(grdResponsibles);
    c.sort = rbByEmployee->isChecked() ? TEmployeeTransCriteria::ByEmployee : TEmployeeTransCriteria::ByProject;
    // Salaried wins, then all kinds; with neither checked, the kind is daily wage.
    c.kind = rbSalaried->isChecked()   ? TEmployeeTransCriteria::Salaried
             : rbAllKinds->isChecked() ? TEmployeeTransCriteria::AllKinds
                                       : TEmployeeTransCriteria::DailyWage;
    c.summary = chkSummary->isChecked();
    c.wagesOnly = chkWagesOnly->isChecked();
    return c;
}

// Reads the section that SaveChoices writes. A stored day number that gives a valid date ticks its
// box and sets the date. Anything else clears the tick and keeps the constructor's date in the
// editor.
void TFrmPrnEmployeeTrans::LoadChoices()
{
    QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
    ini.beginGroup(Section);
    const QDate from = FromDayNumber(ini.value(QStringLiteral("DateFrom"), 0).toInt());
    const QDate to = FromDayNumber(ini.value(QStringLiteral("DateTo"), 0).toInt());
    chkFrom->setChecked(from.isValid());
    chkTo->setChecked(to.isValid());
    SetDates(from.isValid() ? from : FromDate(), to.isValid() ? to : ToDate());
    (ini.value(QStringLiteral("Classify"), 0).toInt() == 1 ? rbByEmployee : rbByProject)->setChecked(true);
    // EmployeeKind 1 means salaried and 2 means all. Any other value, for example 5 or a missing
    // key, falls back to daily wage, matching the codes SaveChoices writes.
    switch (ini.value(QStringLiteral("EmployeeKind"), 0).toInt()) {
    case 1: rbSalaried->setChecked(true); break;
    case 2: rbAllKinds->setChecked(true); break;
    default: rbDailyWage->setChecked(true); break;
    }
    chkSummary->setChecked(ini.value(QStringLiteral("Centralized"), 0).toInt() == 1);
    chkWagesOnly->setChecked(ini.value(QStringLiteral("WagesOnly"), 0).toInt() == 1);
}

void TFrmPrnEmployeeTrans::SaveChoices() const
{
    QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
    ini.beginGroup(Section);
    // An unticked bound is stored as 0 rather than as its date.
    ini.setValue(QStringLiteral("DateFrom"), chkFrom->isChecked() ? DayNumber(FromDate()) : 0);
    ini.setValue(QStringLiteral("DateTo"), chkTo->isChecked() ? DayNumber(ToDate()) : 0);
    ini.setValue(QStringLiteral("Classify"), rbByEmployee->isChecked() ? 1 : 0);
    ini.setValue(QStringLiteral("EmployeeKind"), rbSalaried->isChecked() ? 1 : rbAllKinds->isChecked() ? 2 : 0);
    ini.setValue(QStringLiteral("Centralized"), chkSummary->isChecked() ? 1 : 0);
    ini.setValue(QStringLiteral("WagesOnly"), chkWagesOnly->isChecked() ? 1 : 0);
}

// accept() is reached only when both editors take their text into the dataset; if either refuses,
// the dialog stays open unchanged.
void TFrmPrnEmployeeTrans::OkClicked()
{
    // Dates typed but not yet left count too.
    if (!edFrom->UpdateRecord() || !edTo->UpdateRecord())
        return;
    accept();
}

// Choices are saved before the criteria are read, so they are kept even if building or previewing
// the report fails. The printout gets the criteria, and separately the rows that EmployeeTransRows
// fetches for the same criteria.
void TFrmPrnEmployeeTrans::RunReport()
{
    // A failure is shown and the dialog comes back for another try.
    RunGuarded(
        [this] {
            SaveChoices();
            const TEmployeeTransCriteria criteria = Criteria();
            TPrnEmployeeTrans printout(ReportContextOf(*Global().Session), m_db, criteria);
            printout.SetSource(EmployeeTransRows(m_db, criteria));
            RunWithOkDisabled([&] { ShowPreview(printout, this); });
        },
        this);
}

// Nothing opens without a main data module. The factory keeps copies of both ids, so
// RunReportDialog can build the dialog on the main database whenever it calls it.
void PrintEmployeeTrans(QWidget* owner, int projectId, int employeeId)
{
    if (!DmMain())
        return;
    RunReportDialog(
        [projectId, employeeId](QWidget* parent) {
            return new TFrmPrnEmployeeTrans(DmMain()->dbMain(), projectId, employeeId, parent);
        },
        owner);
}

} // namespace varelo
