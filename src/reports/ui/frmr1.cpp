/*
 * Builds and runs the criteria dialog of the per-person document movements report. Its controls
 * are code-range boxes for persons, projects, cost centers and transaction types (their lists come
 * from TDmReportLists), an expense-type scenario group, a date range kept in a one-record
 * in-memory dataset, print options and a CSV option. Criteria() reads every control into a
 * TR1Criteria. OkClick() has each code box and date edit commit its text, builds the TPrnR1 report
 * from those criteria, optionally writes the CSV files, gives the report its rows and shows the
 * preview. The preview, the save dialog and the file opening go through three replaceable static
 * function objects.
 */
#include "frmr1.h"

#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "masters/scenarios.h"
#include "masters/ui/frmscenario.h"
#include "reports/codefilter.h"
#include "reportengine/report.h"
#include "reportengine/ui/frmpreview.h"
#include "reports/prnr1.h"
#include "reports/r1csv.h"
#include "reports/reportlists.h"
#include "reports/ui/coderangebox.h"
#include "ui/daterangebox.h"
#include "ui/dialogs.h"
#include "ui/enhdbdateedit.h"
#include "ui/errorhandler.h"
#include "ui/waitcursor.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace varelo {

std::function<void(TReport&, QWidget*)>& TFrmR1::Preview()
{
    // A function-local static, built on the first call and returned by reference, so whatever is
    // assigned to it is what every later OkClick calls.
    static std::function<void(TReport&, QWidget*)> preview = [](TReport& report, QWidget* parent) {
        ShowPreview(report, parent);
    };
    return preview;
}

std::function<QString(QWidget*)>& TFrmR1::CsvFileChooser()
{
    // The default asks for a save path with a csv filter; the result is used as the CSV path only
    // when it is not empty.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return ChooseSaveFile(parent, QStringLiteral("Δημιουργία αρχείου CSV (Excel)"), QString(),
                              QStringLiteral("csv (*.csv)"), QStringLiteral("ReportCsv"), QStringLiteral("csv"));
    };
    return chooser;
}

std::function<void(const QString&)>& TFrmR1::OpenFile()
{
    // The default hands the file to the desktop as a local-file URL, so the system's own program
    // for it opens it.
    static std::function<void(const QString&)> open = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

TFrmR1::TFrmR1(TEnhDatabase* db, QWidget* parent)
    : QDialog(parent), m_db(db), m_lists(std::make_unique<TDmReportLists>(db))
{
    setObjectName(QStringLiteral("FrmR1"));
    setWindowTitle(QStringLiteral("Κινήσεις Παραστατικών - Ανά Πρόσωπο"));
    // One defaults object supplies the initial state of the date, expense, hide, comments and
    // margin controls.
    const TR1Criteria defaults = TR1Criteria::Defaults();

    chkCompanyOnly = new QCheckBox(QStringLiteral("Μόνο η Τρέχουσα Εταρεία"), this);
    chkSummary = new QCheckBox(QStringLiteral("Συγκεντρωτική"), this);
    // Each box's scenario button runs RunScenario against this dialog's database, with the dialog
    // as parent.
    auto scenario = [this](TScenarioKind kind) { return RunScenario(m_db, kind, this); };
    boxPersons = new TCodeRangeBox(QStringLiteral("Πρόσωπα"), m_lists->List(TReportList::Persons),
                                   TScenarioKind::Persons, false, this);
    boxProjects = new TCodeRangeBox(QStringLiteral("Εργα"), m_lists->List(TReportList::Projects),
                                    TScenarioKind::Projects, false, this);
    boxCostCenters = new TCodeRangeBox(QStringLiteral("Κέντρα Κόστους"), m_lists->List(TReportList::CostCenters),
                                       TScenarioKind::CostCenters, false, this);
    boxTypes = new TCodeRangeBox(QStringLiteral("Ειδη Κινήσεως"), m_lists->List(TReportList::Types),
                                 TScenarioKind::TransactionTypes, true, this);
    // Every one of the four boxes gets the same scenario callback.
    for (TCodeRangeBox* box : {boxPersons, boxProjects, boxCostCenters, boxTypes})
        box->OnRunScenario = scenario;
    // The scenarios accepted in the program so far.
    boxPersons->SetScenario(ScenarioSelection(TScenarioKind::Persons));
    boxProjects->SetScenario(ScenarioSelection(TScenarioKind::Projects));
    boxCostCenters->SetScenario(ScenarioSelection(TScenarioKind::CostCenters));
    boxTypes->SetScenario(ScenarioSelection(TScenarioKind::TransactionTypes));

    grpExpense = new QGroupBox(QStringLiteral("Τύποι Δαπανών"), this);
    rbExpenseAll = new QRadioButton(QStringLiteral("  Ολοι"), grpExpense);
    rbExpenseScenario = new QRadioButton(QStringLiteral("  Σενάριο"), grpExpense);
    // "All" starts checked; SetExpenseScenario below switches to the scenario button whenever the
    // stored selection is not empty.
    rbExpenseAll->setChecked(true);
    btnExpenseScenario = new QPushButton(QStringLiteral("Σενάριο"), grpExpense);
    edExpenseScenario = new QLineEdit(grpExpense);
    edExpenseScenario->setReadOnly(true);
    chkUndetermined = new QCheckBox(QStringLiteral("Αποδοχή και των Απροσδιόριστων"), grpExpense);
    chkUndetermined->setChecked(defaults.acceptUndetermined);
    auto* eg = new QGridLayout(grpExpense);
    eg->addWidget(rbExpenseAll, 0, 0);
    eg->addWidget(rbExpenseScenario, 0, 1);
    eg->addWidget(btnExpenseScenario, 0, 3);
    eg->addWidget(edExpenseScenario, 1, 0, 1, 4);
    eg->addWidget(chkUndetermined, 2, 0, 1, 4);
    eg->setColumnStretch(2, 1);
    connect(rbExpenseScenario, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(btnExpenseScenario, &QPushButton::clicked, this, [this] {
        RunGuarded(
            [this] {
                // The selection is reloaded only when RunScenario reports true, so a cancelled
                // scenario leaves the shown one as it was.
                if (RunScenario(m_db, TScenarioKind::ExpenseTypes, this))
                    SetExpenseScenario(ScenarioSelection(TScenarioKind::ExpenseTypes));
            },
            this);
    });
    // Runs before chkComments exists; UpdateControls returns early for that reason.
    SetExpenseScenario(ScenarioSelection(TScenarioKind::ExpenseTypes));

    // A one-record in-memory dataset with a FromDate and a ToDate field, so the date edits can be
    // bound to fields through m_datesSource. Append creates the single record that holds the
    // defaults.
    m_dates = new TEnhClientDataset(nullptr, this);
    m_dates->AddFieldDef(QStringLiteral("FromDate"), TFieldType::Date);
    m_dates->AddFieldDef(QStringLiteral("ToDate"), TFieldType::Date);
    m_dates->CreateDataSet();
    m_dates->Append();
    m_dates->FieldByName(QStringLiteral("FromDate"))->SetValue(defaults.from);
    m_dates->FieldByName(QStringLiteral("ToDate"))->SetValue(defaults.to);
    m_datesSource = new TEnhDataSource(m_dates, this);
    // AddDateRange builds the tick boxes and the two edits bound to FromDate and ToDate; this
    // dialog keeps pointers to them for Criteria and OkClick.
    const TDateRange range = AddDateRange(this, QStringLiteral("Ημερομηνία "), m_datesSource, QStringLiteral("FromDate"),
                                          QStringLiteral("ToDate"), true);
    QGroupBox* dates = range.box;
    chkFrom = range.chkFrom;
    chkTo = range.chkTo;
    edFrom = range.edFrom;
    edTo = range.edTo;

    chkHideConverted = new QCheckBox(QStringLiteral("Απόκρυψη Μετασχηματισμένων Δελτίων Αποστολής"), this);
    chkHideConverted->setChecked(defaults.hideConverted);
    chkMaterials = new QCheckBox(QStringLiteral("Εκτύπωση Υλικών"), this);
    chkComments = new QCheckBox(QStringLiteral("Εκτύπωση Σχολίων"), this);
    chkComments->setChecked(defaults.printComments);
    chkCostCenter = new QCheckBox(QStringLiteral("Εκτύπωση Κέντρου Κόστους"), this);
    chkPagePerPerson = new QCheckBox(QStringLiteral("Αλλαγή Σελίδας Ανά Πρόσωπο"), this);
    chkOneColumn = new QCheckBox(QStringLiteral("Ποσά \"Πιστωτικά\" σε ΜΙΑ στήλη"), this);
    spnMargin = new QSpinBox(this);
    // Margin in millimetres from 8 to 80; QSpinBox clamps a default outside that range to the
    // nearest end.
    spnMargin->setRange(8, 80);
    spnMargin->setValue(defaults.bottomMargin);
    spnMargin->setSuffix(QStringLiteral(" mm"));
    spnMargin->setToolTip(QStringLiteral("Κάτω Περιθόριο χαρτιού σε χιλιοστά"));
    chkCsv = new QCheckBox(QStringLiteral("Δημιουργία αρχείου CSV (Excel)"), this);
    // Switching Summary on or off enables or disables Comments and Materials.
    connect(chkSummary, &QCheckBox::toggled, this, [this] { UpdateControls(); });

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Ακυρο"), this);
    // OkClick runs under the error handler, so an exception from it is reported and the dialog
    // stays open.
    connect(btnOk, &QPushButton::clicked, this, [this] { RunGuarded([this] { OkClick(); }, this); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(boxPersons);
    left->addWidget(boxProjects);
    left->addWidget(boxCostCenters);
    left->addWidget(boxTypes);
    left->addWidget(grpExpense);
    auto* right = new QVBoxLayout;
    right->addWidget(chkCompanyOnly);
    right->addWidget(chkSummary);
    right->addWidget(dates);
    for (QWidget* w : std::initializer_list<QWidget*>{chkHideConverted, chkMaterials, chkComments, chkCostCenter,
                                                      chkPagePerPerson, chkOneColumn})
        right->addWidget(w);
    auto* margin = new QHBoxLayout;
    margin->addWidget(spnMargin);
    margin->addStretch(1);
    right->addLayout(margin);
    right->addWidget(chkCsv);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    // The left column gets three parts of the width and the right column two.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    // Makes the initial states visible; for example "Undetermined" is hidden while "All" is
    // checked.
    UpdateControls();
}

// Members such as m_lists are destroyed before the QDialog base deletes its child widgets, so
// without these deletes the boxes would outlive the lists they show.
TFrmR1::~TFrmR1()
{
    // The boxes go before the lists they show.
    delete boxPersons;
    delete boxProjects;
    delete boxCostCenters;
    delete boxTypes;
}

void TFrmR1::SetExpenseScenario(const QStringList& ids)
{
    // The ids are stored sorted, and Criteria passes them on in that order.
    m_expenseTypes = ids;
    m_expenseTypes.sort();
    edExpenseScenario->setText(TCodeFilter::ScenarioText(m_expenseTypes));
    // An empty selection leaves the radio buttons as they are; a non-empty one selects the
    // scenario button.
    if (!m_expenseTypes.isEmpty())
        rbExpenseScenario->setChecked(true);
    UpdateControls();
}

void TFrmR1::UpdateControls()
{
    // The undetermined box is only hidden, never cleared, so Criteria still reads its check state
    // under "All".
    chkUndetermined->setVisible(rbExpenseScenario->isChecked());
    // chkComments is the last of the controls used below to be created, so a null pointer here
    // means construction is still under way.
    if (!chkComments)
        return; // still being built
    // A summary prints no document, so neither its comments nor its materials.
    chkComments->setEnabled(!chkSummary->isChecked());
    chkMaterials->setEnabled(!chkSummary->isChecked());
}

TR1Criteria TFrmR1::Criteria()
{
    TR1Criteria c;
    c.currentCompanyOnly = chkCompanyOnly->isChecked();
    // The session's company code is filled in whatever the company-only box says.
    c.company = Global().Session->companyCode;
    c.summary = chkSummary->isChecked();
    c.persons = boxPersons->Filter();
    c.projects = boxProjects->Filter();
    c.costCenters = boxCostCenters->Filter();
    // The type box's filter is split into three fields: its scenario, its from-code (which becomes
    // the single type) and its code list.
    const TCodeFilter types = boxTypes->Filter();
    c.typeScenario = types.scenario;
    c.type = types.from;
    c.types = types.codes;
    c.expenseScenario = rbExpenseScenario->isChecked();
    c.expenseTypes = m_expenseTypes;
    c.acceptUndetermined = chkUndetermined->isChecked();
    c.fromOn = chkFrom->isChecked();
    c.toOn = chkTo->isChecked();
    c.from = m_dates->FieldByName(QStringLiteral("FromDate"))->AsDate();
    c.to = m_dates->FieldByName(QStringLiteral("ToDate"))->AsDate();
    c.hideConverted = chkHideConverted->isChecked();
    // A disabled box keeps its check, so Summary is applied here too; for example, with Materials
    // and Summary both checked, printMaterials is false.
    c.printMaterials = chkMaterials->isChecked() && !c.summary;
    c.printComments = chkComments->isChecked() && !c.summary;
    c.printCostCenter = chkCostCenter->isChecked();
    c.pagePerPerson = chkPagePerPerson->isChecked();
    c.creditsInOneColumn = chkOneColumn->isChecked();
    c.bottomMargin = spnMargin->value();
    return c;
}

void TFrmR1::OkClick()
{
    // Each box must commit its typed text first; if any refuses, OkClick stops before anything is
    // read or printed.
    for (TCodeRangeBox* box : {boxPersons, boxProjects, boxCostCenters, boxTypes})
        if (!box->UpdateRecord())
            return;
    // The date edits write their text into m_dates, which Criteria reads by field name.
    if (!edFrom->UpdateRecord() || !edTo->UpdateRecord())
        return;
    const TR1Criteria criteria = Criteria();
    // OK stays disabled while the CSV and the preview run, so no second run can start. TEnable
    // re-enables it on every way out of OkClick, including an exception.
    btnOk->setEnabled(false);
    struct TEnable {
        QPushButton* b;
        ~TEnable() { b->setEnabled(true); }
    } enable{btnOk};

    // The report is built first because the CSV writer takes its context.
    TPrnR1 report(ReportContextOf(*Global().Session), m_db, criteria);
    TR1CsvFiles files;
    if (chkCsv->isChecked()) {
        // When the path is empty, files keeps empty paths, so the loop after the preview offers
        // nothing to open.
        const QString path = CsvFileChooser()(this);
        if (!path.isEmpty()) {
            // The wait cursor lasts only while the CSV files are written.
            TWaitCursor wait;
            files = WriteR1Csv(m_db, criteria, report.Context(), path);
        }
    }
    // The rows are given to the report only after the CSV step, just before the preview.
    report.SetSource(PersonMovementRows(m_db, criteria));
    Preview()(report, this);
    // The main file comes first, then the materials file. Each non-empty path is offered
    // separately, only after the preview has returned.
    for (const QString& path : {files.main, files.materials}) {
        if (path.isEmpty())
            continue;
        if (AskYesNo(this, QStringLiteral("Προβολή του αρχείου %1 ?").arg(QDir::toNativeSeparators(path))))
            OpenFile()(path);
    }
}

void OpenPersonMovementsReport()
{
    // Without the main data module no dialog is opened.
    if (!DmMain())
        return;
    // The dialog is modal and lives on the stack, so it is destroyed when exec returns.
    TFrmR1 dialog(DmMain()->dbMain());
    dialog.exec();
}

} // namespace varelo
