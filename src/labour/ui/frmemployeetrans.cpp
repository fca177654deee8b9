/*
 * A project's daily employee movements: a grid over the rows of TDmEmployeeTrans and a dialog,
 * shown without blocking the window, where one row is entered or changed. The window connects the
 * data module's question and information callbacks to dialogs. It hands the rows table and the
 * project open/query functions to the project-work base, adds toolbar actions for details, the
 * employees window and printing, and keeps the grid read-only so that changes go through the
 * dialog. The dialog binds its boxes to the window's data source, refills its two person lists in
 * Prepare and posts the row on Save; closing it any other way cancels a pending edit. Printing and
 * the persons window are called through static function objects that can be reassigned, and
 * OpenEmployeeTransWindow tracks the window through a QPointer.
 */
#include "frmemployeetrans.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmemployeetrans.h"
#include "labour/ui/frmprnemployeetrans.h"
#include "masters/ui/frmpersons.h"
#include "core/globaldata.h"
#include "ui/dbgroupedgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/errorhandler.h"
#include "ui/windowmodel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Becomes null when the window is destroyed, so OpenChildForm is never given a deleted window.
QPointer<TFrmEmployeeTrans> FrmEmployeeTrans;

} // namespace

// ---------------------------------------------------------------- the dialog

TFrmEmployeeTransEdit::TFrmEmployeeTransEdit(TFrmEmployeeTrans* owner) : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("FrmEmployeeTransEdit"));
    setModal(false);
    TEnhDataSource* source = owner->Source();
    // Every box binds to the owner's data source, so it shows and edits the row the grid is on.
    // Read-only boxes only display their field.
    auto edit = [&](QWidget* parent, const char* field, const char* name, bool readOnly) {
        auto* e = new TEnhDBEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->Bind(source, QLatin1String(field));
        e->SetReadOnly(readOnly);
        e->setMaximumWidth(140);
        return e;
    };
    auto date = [&](QWidget* parent, const char* field, const char* name) {
        auto* e = new TEnhDBDateEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->Bind(source, QLatin1String(field));
        e->setMaximumWidth(140);
        return e;
    };
    // The combo keeps a value list beside its shown items; Prepare fills both before the dialog is
    // shown.
    auto person = [&](QWidget* parent, const char* field, const char* name) {
        auto* c = new TEnhDBComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->SetValuesEnabled(true);
        c->Bind(source, QLatin1String(field));
        c->setMinimumWidth(320);
        return c;
    };
    // Returns the box together with its form layout, so each section can add its labelled rows.
    auto group = [this](const char* title) {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        auto* form = new QFormLayout(g);
        form->setLabelAlignment(Qt::AlignRight);
        return std::pair{g, form};
    };

    auto [general, generalForm] = group("Γενικά στοιχεία");
    edDate = date(general, "Date", "edDate");
    cbEmployee = person(general, "EmployeeId", "cbEmployee");
    cbResponsible = person(general, "ResponsibleId", "cbResponsible");
    edDateEos = date(general, "DateEos", "edDateEos");
    generalForm->addRow(QStringLiteral("Ημερομηνία"), edDate);
    generalForm->addRow(QStringLiteral("Εργαζόμενος"), cbEmployee);
    generalForm->addRow(QStringLiteral("Υπεύθυνος"), cbResponsible);
    generalForm->addRow(QStringLiteral("Εως Ημερομηνία"), edDateEos);

    auto [pay, payForm] = group("Μισθοδοσία");
    edDayFactor = edit(pay, "DayFactor", "edDayFactor", false);
    edWagePay = edit(pay, "WagePay", "edWagePay", true);
    edOvertimeHours = edit(pay, "OvertimeHours1", "edOvertimeHours", false);
    edOvertimePay = edit(pay, "OvertimePay", "edOvertimePay", true);
    edTotalPay = edit(pay, "TotalPay", "edTotalPay", true);
    payForm->addRow(QStringLiteral("Συντελεστής ημέρας"), edDayFactor);
    payForm->addRow(QStringLiteral("Αμοιβή καθαρή ημερομισθίου"), edWagePay);
    payForm->addRow(QStringLiteral("Ωρες Υπερωρίας"), edOvertimeHours);
    payForm->addRow(QStringLiteral("Αμοιβή Υπερωριών"), edOvertimePay);
    payForm->addRow(QStringLiteral("Συνολική αμοιβή ημέρας"), edTotalPay);

    auto [rates, ratesForm] = group("Οικονομικά στοιχεία εργαζόμενου");
    edSalary = edit(rates, "Salary", "edSalary", true);
    edIka = edit(rates, "Ika", "edIka", true);
    edWage = edit(rates, "Wage", "edWage", true);
    edOvertime = edit(rates, "Overtime", "edOvertime", true);
    ratesForm->addRow(QStringLiteral("Μισθός"), edSalary);
    ratesForm->addRow(QStringLiteral("ΙΚΑ"), edIka);
    ratesForm->addRow(QStringLiteral("Ημερομίσθιο"), edWage);
    ratesForm->addRow(QStringLiteral("Υπερωρία"), edOvertime);

    auto [cost, costForm] = group("Κόστος");
    edIkaCost = edit(cost, "IkaCost", "edIkaCost", true);
    edSalaryCost = edit(cost, "SalaryCost", "edSalaryCost", true);
    edTotalCost = edit(cost, "TotalCost", "edTotalCost", true);
    costForm->addRow(QStringLiteral("ΙΚΑ ημέρας"), edIkaCost);
    costForm->addRow(QStringLiteral("Αμοιβή μισθού ανά ημέρα"), edSalaryCost);
    costForm->addRow(QStringLiteral("Συνολικό κόστος ημέρας"), edTotalCost);

    // Focus given to the dialog goes to the date box first.
    setFocusProxy(edDate);

    btnSave = new QPushButton(QStringLiteral("Αποθήκευση"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setToolTip(QStringLiteral("Αποθήκευση (Ctrl+S)"));
    btnSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    btnCancel = new QPushButton(QStringLiteral("Ακυρο"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter moves between the boxes; the row is saved only on purpose.
    btnSave->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    // A failed save keeps the dialog open with the row still being edited.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The general section spans both columns. Pay sits below it on the left, and the employee's
    // rates and the costs are stacked on the right.
    auto* grid = new QGridLayout;
    grid->addWidget(general, 0, 0, 1, 2);
    grid->addWidget(pay, 1, 0);
    grid->addWidget(rates, 1, 1);
    grid->addWidget(cost, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Run before each showing. It sets the title with the current project's name and refills both
// person lists, employees for the first combo and responsible persons for the second.
void TFrmEmployeeTransEdit::Prepare()
{
    setWindowTitle(QStringLiteral("Κίνηση Υπαλλήλου Εργολαβίας \"%1\"").arg(m_owner->ProjectName()));
    for (auto [box, responsible] : {std::pair{cbEmployee, false}, std::pair{cbResponsible, true}}) {
        QStringList items, values;
        // Texts and ids are appended in step, so the i-th shown name stands for the i-th id value.
        for (const TPersonChoice& c : m_owner->Dm()->PersonChoices(responsible)) {
            items << c.text;
            values << QString::number(c.id);
        }
        box->SetItems(items);
        box->SetValues(values);
    }
}

// The focused box is submitted first, so a value still being typed reaches the row before posting;
// if that fails, nothing is saved. With no edit pending there is nothing to post and the dialog
// may close.
bool TFrmEmployeeTransEdit::Save()
{
    if (!SubmitFocusedControl())
        return false;
    TEnhTable* rows = m_owner->Dm()->Rows();
    if (!rows->IsEditing())
        return true;
    // Counts as saved only if the guarded Post ran and the table really left edit mode.
    return RunGuarded([rows] { rows->Post(); }, this) && !rows->IsEditing();
}

void TFrmEmployeeTransEdit::done(int result)
{
    // Escape and closing leave nothing half-entered behind.
    TEnhTable* rows = m_owner->Dm()->Rows();
    // An accepted close comes only after a successful Save, so only other closes can find the
    // table still editing.
    if (result != QDialog::Accepted && rows->IsEditing())
        rows->Cancel();
    QDialog::done(result);
}

// ---------------------------------------------------------------- the window

std::function<void(QWidget*, int, int)>& TFrmEmployeeTrans::Printer()
{
    // A function-local static returned by reference, so other code can assign a different printing
    // function.
    static std::function<void(QWidget*, int, int)> printer = [](QWidget* owner, int project, int employee) {
        PrintEmployeeTrans(owner, project, employee);
    };
    return printer;
}

std::function<void()>& TFrmEmployeeTrans::PersonsWindow()
{
    // The same kind of reassignable hook, for opening the persons window.
    static std::function<void()> open = [] { OpenFrmPersons(); };
    return open;
}

TFrmEmployeeTrans::TFrmEmployeeTrans(TEnhDatabase* db, QWidget* parent)
    : TFrmProjectWork(QStringLiteral("Ημερήσιες κινήσεις Υπαλλήλων Εργου \"%1\""), parent),
      m_dm(Adopt(std::make_unique<TDmEmployeeTrans>(db, Global().Session)))
{
    setObjectName(QStringLiteral("FrmEmployeeTrans"));
    // Questions and messages from the data module appear as dialogs owned by this window.
    m_dm->OnQuestion = [this](const QString& text) { return AskYesNo(this, Lines(text)); };
    m_dm->OnInformation = [this](const QString& text) { ShowInfo(this, Lines(text)); };
    // The base gets the rows table, a way to open a project by its id, and a way to ask for the
    // current project.
    SetUpProjectWork(
        m_dm->Rows(), [this](int id) { m_dm->OpenProject(id); }, [this] { return m_dm->Project(); });

    // Details and printing run guarded, like the grid's row choice below.
    actDetails = tlbStd->addAction(QStringLiteral("Λεπτομέρειες"), this, [this] { RunGuarded([this] { ShowDetails(); }, this); });
    actDetails->setObjectName(QStringLiteral("actDetails"));
    actEmployees = tlbStd->addAction(QStringLiteral("Εργαζόμενοι"), this, [this] { PersonsWindow()(); });
    actEmployees->setObjectName(QStringLiteral("actEmployees"));
    actPrint = tlbStd->addAction(QStringLiteral("Εκτύπωση Κινήσεων"), this, [this] { RunGuarded([this] { PrintRows(); }, this); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    SetWindowShortcut(this, actDetails, QKeySequence(Qt::Key_F2));
    SetWindowShortcut(this, actPrint, QKeySequence(Qt::CTRL | Qt::Key_P));

    // Rows are entered and changed in the dialog, not in the cells.
    grdRows->SetReadOnly(true);
    grdRows->SetRowSelect(true);
    // Choosing a row opens the same details dialog as the F2 action.
    grdRows->OnRowChosen = [this](TEnhDBGrid*) { RunGuarded([this] { ShowDetails(); }, this); };
    StartProjectWork({{QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), 10},
                      {QStringLiteral("DateEos"), QStringLiteral("Εως~Ημερομηνία"), 10},
                      {QStringLiteral("EmployeeName"), QStringLiteral("Εργαζόμενος"), 24},
                      {QStringLiteral("ResponsibleName"), QStringLiteral("Υπεύθυνος"), 20},
                      {QStringLiteral("Wage"), QStringLiteral("Ημερομίσθιο"), 9},
                      {QStringLiteral("Salary"), QStringLiteral("Μισθός"), 9},
                      {QStringLiteral("Overtime"), QStringLiteral("Υπερωρία"), 8},
                      {QStringLiteral("Ika"), QStringLiteral("ΙΚΑ"), 8},
                      {QStringLiteral("DayFactor"), QStringLiteral("Συντελεστής~Ημερομισθίου"), 9},
                      {QStringLiteral("OvertimeHours1"), QStringLiteral("Ωρες~Υπερωρίας"), 8},
                      {QStringLiteral("WagePay"), QStringLiteral("Αμοιβή καθαρή~ημερομισθίου"), 10},
                      {QStringLiteral("OvertimePay"), QStringLiteral("Αμοιβή~Υπερωριών"), 9},
                      {QStringLiteral("TotalPay"), QStringLiteral("Συνολική αμοιβή~ημέρας"), 10},
                      {QStringLiteral("IkaCost"), QStringLiteral("ΙΚΑ~ημέρας"), 9},
                      {QStringLiteral("SalaryCost"), QStringLiteral("Αμοιβή μισθού~ανά ημέρα"), 10},
                      {QStringLiteral("TotalCost"), QStringLiteral("Συνολικό κόστος~ημέρας"), 10}});
    resize(1100, 560);
}

TFrmEmployeeTrans::~TFrmEmployeeTrans() = default;

void TFrmEmployeeTrans::UpdateActions()
{
    // Printing needs only an open table. Details also needs a row, or an insert in progress, so a
    // new row on an empty table can still be opened.
    const bool open = m_dm->Rows()->Active();
    actPrint->setEnabled(open);
    actDetails->setEnabled(open && (!m_dm->Rows()->IsEmpty() || m_dm->Rows()->IsEditing()));
}

TFrmEmployeeTransEdit* TFrmEmployeeTrans::Details() const
{
    // The cast holds because NewDetails always creates a TFrmEmployeeTransEdit.
    return static_cast<TFrmEmployeeTransEdit*>(DetailsDialog());
}

QDialog* TFrmEmployeeTrans::NewDetails()
{
    return new TFrmEmployeeTransEdit(this);
}

void TFrmEmployeeTrans::PrepareDetails(QDialog* details)
{
    static_cast<TFrmEmployeeTransEdit*>(details)->Prepare();
}

void TFrmEmployeeTrans::PrintRows()
{
    TEnhTable* rows = m_dm->Rows();
    if (!rows->Active())
        return;
    // The table is brought to browse mode before the current row's employee is read.
    rows->CheckBrowseMode();
    // -1 is passed when there is no row, otherwise the current row's employee.
    const int employee = rows->IsEmpty() ? -1 : rows->FieldByName(QStringLiteral("EmployeeId"))->AsInteger();
    Printer()(this, ProjectId(), employee);
}

void OpenEmployeeTransWindow()
{
    // Without the main data module no window is opened.
    if (!DmMain())
        return;
    FrmEmployeeTrans = static_cast<TFrmEmployeeTrans*>(OpenChildForm(
        FrmEmployeeTrans, [](QWidget* owner) { return new TFrmEmployeeTrans(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
