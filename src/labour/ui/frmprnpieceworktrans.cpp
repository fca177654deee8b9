/*
 * Builds the criteria dialog of the piece-work daily movements printout and runs the printout from
 * it. The constructor binds the date editors to a one-row in-memory dataset, adds the sort and
 * summary choices and three selection grids over the lists of TDmPrnPieceWorkTrans, then lays the
 * stored choices over its defaults. On "ΟΚ" the editors post any typed text before the dialog is
 * accepted. RunReport saves the choices, turns the widgets into a TPieceWorkTransCriteria through
 * Criteria and previews the printout, so every reader of the widgets needs the constructor to have
 * run first.
 */
#include "frmprnpieceworktrans.h"

#include "workcriteria.h"

#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/prnpiecework.h"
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

// The settings group that LoadChoices and SaveChoices share; its keys are DateFrom, DateTo,
// Classify and Centralized.
const QString Section = QStringLiteral("PrnPieceWorkTrans");
// Field names of the in-memory dates dataset, not settings keys.
const QString FromField = QStringLiteral("FromDate");
const QString ToField = QStringLiteral("ToDate");

} // namespace

TFrmPrnPieceWorkTrans::TFrmPrnPieceWorkTrans(TEnhDatabase* db, int projectId, int itemId, QWidget* parent)
    : TCriteriaDialog(QStringLiteral("ΟΚ"), parent), m_db(db), m_lists(std::make_unique<TDmPrnPieceWorkTrans>(db))
{
    setObjectName(QStringLiteral("FrmPrnPieceWorkTrans"));
    setWindowTitle(QStringLiteral("Ημερήσιες κινήσεις φατούρας"));

    // "Ορια εκτύπωσης": each bound counts when ticked; none at first.
    m_dates = new TEnhClientDataset(nullptr, this);
    m_dates->AddFieldDef(FromField, TFieldType::Date);
    m_dates->AddFieldDef(ToField, TFieldType::Date);
    m_dates->CreateDataSet();
    // The one appended row is the record that the editors, FromDate, ToDate and SetDates all read
    // and write.
    m_dates->Append();
    m_datesSource = new TEnhDataSource(m_dates, this);
    const TDateRange range = AddDates(QStringLiteral("Ορια εκτύπωσης"), m_datesSource, FromField, ToField, true);
    chkFrom = range.chkFrom;
    chkTo = range.chkTo;
    edFrom = range.edFrom;
    edTo = range.edTo;
    chkFrom->setText(QStringLiteral("Ημερομηνία"));
    chkTo->setText(QStringLiteral("έως"));
    // A bound counts only when its box is ticked, so the default dates below show in the editors
    // but leave the period open.
    chkFrom->setChecked(false);
    chkTo->setChecked(false);
    const QDate today = QDate::currentDate();
    // Defaults to 1 January of the current year up to today; LoadChoices replaces either date that
    // was stored.
    SetDates(QDate(today.year(), 1, 1), today);

    auto* sort = new QGroupBox(QStringLiteral("Ταξινόμηση"), this);
    rbByProject = new QRadioButton(QStringLiteral("Εργολαβία + Ημερομηνία + Υπεργολάβος"), sort);
    rbBySubcontractor = new QRadioButton(QStringLiteral("Υπεργολάβος + Ημερομηνία + Εργαλαβία"), sort);
    // Project order is the default; LoadChoices switches it when Classify was stored as 1.
    rbByProject->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(rbByProject);
    sortLayout->addWidget(rbBySubcontractor);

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
    // Each call wraps a list in its own data source and adds the grid's group box with stretch 1,
    // so the three grids share the width equally.
    auto grid = [&](const QString& title, TEnhDataSet* list, const QList<TGridColumn>& columns, const QString& key,
                    const char* name) {
        auto* source = new TEnhDataSource(list, this);
        TDBMSGrid* g = AddGrid(title, source, columns, key);
        g->setObjectName(QLatin1String(name));
        // The grid's parent is the QGroupBox made in AddGrid, so the whole titled box goes into
        // the row.
        grids->addWidget(g->parentWidget(), 1);
        return g;
    };
    // The code column shared by the project and subcontractor grids, 7 wide.
    const TGridColumn code{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 7};
    grdProjects =
        grid(QStringLiteral("Πολλαπλή επιλογή Εργων"), m_lists->Projects(),
             {code, {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 28}}, QStringLiteral("ID"), "grdProjects");
    grdItems = grid(QStringLiteral("Πολλαπλή επιλογή Φατούρας"), m_lists->Items(),
                    {{QStringLiteral("Name"), QStringLiteral("Ονομασία"), 28},
                     {QStringLiteral("MesCode"), QStringLiteral("Μονάδα"), 7}},
                    QStringLiteral("Id"), "grdItems");
    grdSubcontractors = grid(QStringLiteral("Πολλαπλή επιλογή Υπεργολάβων"), m_lists->Subcontractors(),
                             {code, {QStringLiteral("FIRM"), QStringLiteral("Επωνυμία"), 28}}, QStringLiteral("Id"),
                             "grdSubcontractors");
    Body()->addLayout(grids, 1);

    // On the caller's project and item; every subcontractor chosen.
    if (projectId > 0) m_lists->Projects()->Locate(QStringLiteral("ID"), {projectId});
    if (itemId > 0) m_lists->Items()->Locate(QStringLiteral("Id"), {itemId});
    // Every subcontractor is marked, so the default print covers all of them rather than only the
    // current row.
    grdSubcontractors->SetSelection(AllKeys(grdSubcontractors));

    btnOk = OkButton();
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = CancelButton();
    // Runs after every widget and default exists, so stored choices overwrite the defaults and
    // unstored ones keep them.
    LoadChoices();
    UpdateOk();
    resize(980, 560);
}

// The grids are children of the dialog and would otherwise be destroyed only by the QWidget base
// destructor, which runs after the m_lists member has been destroyed.
TFrmPrnPieceWorkTrans::~TFrmPrnPieceWorkTrans()
{
    // The grids go before the lists they show.
    delete grdProjects;
    delete grdItems;
    delete grdSubcontractors;
}

// Puts the grid in a titled group box, shows one title line, sets a minimum height of 220 and
// gives it a right-click menu that marks every row or clears the marks.
TDBMSGrid* TFrmPrnPieceWorkTrans::AddGrid(const QString& title, TEnhDataSource* source,
                                          const QList<TGridColumn>& columns, const QString& keyField)
{
    auto* box = new QGroupBox(title, this);
    auto* g = new TDBMSGrid(box);
    g->SetTitleLines(1);
    g->SetColumns(columns);
    g->SetDataSource(source);
    g->SetKeyField(keyField);
    g->setMinimumHeight(220);
    auto* selectAll = new QAction(QStringLiteral("Επιλογή όλων των εγγραφών"), g);
    selectAll->setObjectName(QStringLiteral("actSelectAll"));
    // Using g as the connection context ends the connection when the grid is destroyed.
    connect(selectAll, &QAction::triggered, g, [g] { g->SetSelection(AllKeys(g)); });
    auto* clear = new QAction(QStringLiteral("Καθαρισμός επιλογών"), g);
    clear->setObjectName(QStringLiteral("actClearSelection"));
    connect(clear, &QAction::triggered, g, [g] { g->SetSelection({}); });
    g->addAction(selectAll);
    g->addAction(clear);
    // Makes the two actions added above the grid's context menu.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(g);
    return g;
}

// Called only from the constructor, so the button reflects the lists as they were when the dialog
// opened; an empty subcontractor list does not disable it.
void TFrmPrnPieceWorkTrans::UpdateOk()
{
    // Something to print needs a project and an item to choose from.
    btnOk->setEnabled(!m_lists->Projects()->IsEmpty() && !m_lists->Items()->IsEmpty());
}

QDate TFrmPrnPieceWorkTrans::FromDate() const
{
    // Reads the dataset row, not the editor, so text still being typed is not seen until OkClicked
    // posts it.
    return m_dates->FieldByName(FromField)->AsDate();
}

QDate TFrmPrnPieceWorkTrans::ToDate() const
{
    return m_dates->FieldByName(ToField)->AsDate();
}

void TFrmPrnPieceWorkTrans::SetDates(const QDate& from, const QDate& to)
{
    m_dates->FieldByName(FromField)->SetValue(from);
    m_dates->FieldByName(ToField)->SetValue(to);
}

TPieceWorkTransCriteria TFrmPrnPieceWorkTrans::Criteria() const
{
    TPieceWorkTransCriteria c;
    // An unticked or invalid bound leaves the field at its default in the criteria, which leaves
    // that side of the period open.
    if (chkFrom->isChecked() && FromDate().isValid()) c.from = FromDate();
    if (chkTo->isChecked() && ToDate().isValid()) c.to = ToDate();
    // Chosen gives the marked rows' ids or, with none marked, the id of the current row.
    c.projects = Chosen(grdProjects);
    c.items = Chosen(grdItems);
    c.subcontractors = Chosen(grdSubcontractors);
    c.sort =
        rbBySubcontractor->isChecked() ? TPieceWorkTransCriteria::BySubcontractor : TPieceWorkTransCriteria::ByProject;
    c.summary = chkSummary->isChecked();
    return c;
}

void TFrmPrnPieceWorkTrans::LoadChoices()
{
    QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
    ini.beginGroup(Section);
    // A missing key reads as 0, which FromDayNumber turns into an invalid date; the box then stays
    // unticked and the editor keeps its current date.
    const QDate from = FromDayNumber(ini.value(QStringLiteral("DateFrom"), 0).toInt());
    const QDate to = FromDayNumber(ini.value(QStringLiteral("DateTo"), 0).toInt());
    chkFrom->setChecked(from.isValid());
    chkTo->setChecked(to.isValid());
    SetDates(from.isValid() ? from : FromDate(), to.isValid() ? to : ToDate());
    (ini.value(QStringLiteral("Classify"), 0).toInt() == 1 ? rbBySubcontractor : rbByProject)->setChecked(true);
    chkSummary->setChecked(ini.value(QStringLiteral("Centralized"), 0).toInt() == 1);
}

void TFrmPrnPieceWorkTrans::SaveChoices() const
{
    QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
    ini.beginGroup(Section);
    // An unticked bound is stored as 0, so on the next load it comes back unticked and its date is
    // not kept.
    ini.setValue(QStringLiteral("DateFrom"), chkFrom->isChecked() ? DayNumber(FromDate()) : 0);
    ini.setValue(QStringLiteral("DateTo"), chkTo->isChecked() ? DayNumber(ToDate()) : 0);
    ini.setValue(QStringLiteral("Classify"), rbBySubcontractor->isChecked() ? 1 : 0);
    ini.setValue(QStringLiteral("Centralized"), chkSummary->isChecked() ? 1 : 0);
}

void TFrmPrnPieceWorkTrans::OkClicked()
{
    // Dates typed but not yet left count too.
    if (!edFrom->UpdateRecord() || !edTo->UpdateRecord()) return;
    accept();
}

void TFrmPrnPieceWorkTrans::RunReport()
{
    // A failure is shown and the dialog comes back for another try.
    RunGuarded(
        [this] {
            // The choices are saved before the report is built, so they are kept even when
            // building or previewing fails.
            SaveChoices();
            const TPieceWorkTransCriteria criteria = Criteria();
            TPrnPieceWorkTrans printout(ReportContextOf(*Global().Session), m_db, criteria);
            printout.SetSource(PieceWorkTransRows(m_db, criteria));
            // The OK button is disabled while the preview is shown, so a second print cannot start
            // on top of it.
            RunWithOkDisabled([&] { ShowPreview(printout, this); });
        },
        this);
}

void PrintPieceWorkTrans(QWidget* owner, int projectId, int itemId)
{
    // With no main data module loaded the command does nothing.
    if (!DmMain()) return;
    RunReportDialog(
        [projectId, itemId](QWidget* parent) {
            // The dialog is made by this factory on the main database, with the caller's project
            // and item.
            return new TFrmPrnPieceWorkTrans(DmMain()->dbMain(), projectId, itemId, parent);
        },
        owner);
}

// Opens no criteria dialog: it previews the piece-work list straight from the database given.
void PreviewPieceWorkList(QWidget* owner, TEnhDatabase* db)
{
    TPrnPieceWork printout(ReportContextOf(*Global().Session));
    printout.SetSource(PieceWorkListRows(db));
    ShowPreview(printout, owner);
}

} // namespace varelo
