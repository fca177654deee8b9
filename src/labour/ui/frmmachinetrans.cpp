/*
 * Builds the machine work window of a project and its modeless detail dialog. The window hands its
 * rows table, a project opener and a project getter to TFrmProjectWork, shows the rows in a
 * read-only grid, and opens the dialog from F2, the toolbar or a chosen row; NewDetails and
 * PrepareDetails override the base class's hooks that create and refresh it. Every box of the
 * dialog binds to the window's Source(), so it edits the row the grid is on, and it saves by
 * posting that row or cancels it when closed any other way. Printing and the machines window go
 * through replaceable static functions.
 */
#include "frmmachinetrans.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmmachinetrans.h"
#include "labour/ui/frmmachines.h"
#include "labour/ui/frmprnmachinetrans.h"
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

// Holds the open window between calls and turns null once it is destroyed.
QPointer<TFrmMachineTrans> FrmMachineTrans;

} // namespace

// ---------------------------------------------------------------- the dialog

TFrmMachineTransEdit::TFrmMachineTransEdit(TFrmMachineTrans* owner) : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("FrmMachineTransEdit"));
    setModal(false);
    TEnhDataSource* source = owner->Source();
    // Makes a text box bound to one field of the window's source; readOnly is true for the rates
    // copied from the machine and for the costs, which are not typed.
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
    // Combo boxes whose stored value differs from the shown text: Prepare fills names as items and
    // ids as values, so the bound field receives the id.
    auto person = [&](QWidget* parent, const char* field, const char* name) {
        auto* c = new TEnhDBComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->SetValuesEnabled(true);
        c->Bind(source, QLatin1String(field));
        c->setMinimumWidth(320);
        return c;
    };
    // Each group box gets its own form layout with right-aligned labels; the pair lets the caller
    // name both with structured bindings.
    auto group = [this](const char* title) {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        auto* form = new QFormLayout(g);
        form->setLabelAlignment(Qt::AlignRight);
        return std::pair{g, form};
    };

    auto [general, generalForm] = group("Γενικά στοιχεία");
    edDate = date(general, "Date", "edDate");
    cbMachine = person(general, "MachineId", "cbMachine");
    cbResponsible = person(general, "ResponsibleId", "cbResponsible");
    edDateEos = date(general, "DateEos", "edDateEos");
    generalForm->addRow(QStringLiteral("Ημερομηνία"), edDate);
    generalForm->addRow(QStringLiteral("Μηχάνημα"), cbMachine);
    generalForm->addRow(QStringLiteral("Υπεύθυνος"), cbResponsible);
    generalForm->addRow(QStringLiteral("Εως Ημερομηνία"), edDateEos);

    auto [pay, payForm] = group("Μισθοδοσία");
    edWageFactor = edit(pay, "WageFactor", "edWageFactor", false);
    edOvertimeHours = edit(pay, "OvertimeHours1", "edOvertimeHours", false);
    edItineraryCount = edit(pay, "ItinenaryCount", "edItineraryCount", false);
    payForm->addRow(QStringLiteral("Συντελεστής ημέρας"), edWageFactor);
    payForm->addRow(QStringLiteral("Ωρες Υπερωρίας"), edOvertimeHours);
    payForm->addRow(QStringLiteral("Δρομολόγια"), edItineraryCount);

    auto [rates, ratesForm] = group("Οικονομικά στοιχεία μηχανήματος");
    edItinerary = edit(rates, "Itinenary", "edItinerary", true);
    edWage = edit(rates, "Wage", "edWage", true);
    edOvertime = edit(rates, "Overtime", "edOvertime", true);
    ratesForm->addRow(QStringLiteral("Δρομολόγιο"), edItinerary);
    ratesForm->addRow(QStringLiteral("Αμοιβή ημέρας"), edWage);
    ratesForm->addRow(QStringLiteral("Αμοιβή ώρας"), edOvertime);

    auto [cost, costForm] = group("Κόστος");
    edWageCost = edit(cost, "WageCost", "edWageCost", true);
    edOvertimeCost = edit(cost, "OvertimeCost", "edOvertimeCost", true);
    edTotalCost = edit(cost, "calcTotalCost", "edTotalCost", true);
    edItineraryCost = edit(cost, "ItinenaryCost", "edItineraryCost", true);
    costForm->addRow(QStringLiteral("Κόστος ημέρας"), edWageCost);
    costForm->addRow(QStringLiteral("Κόστος υπερωρίας"), edOvertimeCost);
    costForm->addRow(QStringLiteral("Συνολικό κόστος ημέρας"), edTotalCost);
    costForm->addRow(QStringLiteral("Κόστος δρομολογίων"), edItineraryCost);

    // Focus given to the dialog goes to the date box, the first field.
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
    // The dialog closes only when Save reports success; a refused row stays open for correction.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(general, 0, 0, 1, 2);
    grid->addWidget(pay, 1, 0);
    grid->addWidget(rates, 1, 1);
    grid->addWidget(cost, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TFrmMachineTransEdit::Prepare()
{
    // Built on each call, so the caption follows the project the window shows at that moment.
    setWindowTitle(QStringLiteral("Κίνηση Μηχανήματος Εργολαβίας \"%1\"").arg(m_owner->ProjectName()));
    TDmMachineTrans* dm = m_owner->Dm();
    // Active machines, and the row's own when it is no longer active.
    const QVariant kept = dm->Rows()->FieldByName(QStringLiteral("MachineId"))->Value();
    // Both boxes are filled the same way from lists of TMachineChoice with items and values kept
    // parallel, so a choice with id 7 named "X" shows "X" and stores "7". The lists are replaced
    // on each call, picking up machines added or made inactive since.
    for (auto [box, choices] : {std::pair{cbMachine, dm->MachineChoices(kept)}, std::pair{cbResponsible, dm->ResponsibleChoices()}}) {
        QStringList items, values;
        for (const TMachineChoice& c : choices) {
            items << c.name;
            values << QString::number(c.id);
        }
        box->SetItems(items);
        box->SetValues(values);
    }
}

bool TFrmMachineTransEdit::Save()
{
    // The box holding focus may not have written its text to the row yet; if that fails, nothing
    // is posted and Save reports refusal.
    if (!SubmitFocusedControl())
        return false;
    TEnhTable* rows = m_owner->Dm()->Rows();
    // With no insert or edit pending there is nothing to save, and the dialog may close.
    if (!rows->IsEditing())
        return true;
    // Counted as refused both when RunGuarded reports failure and when the row is still being
    // edited after Post.
    return RunGuarded([rows] { rows->Post(); }, this) && !rows->IsEditing();
}

void TFrmMachineTransEdit::done(int result)
{
    // Escape and closing leave nothing half-entered behind.
    TEnhTable* rows = m_owner->Dm()->Rows();
    // An accepted close has already posted through Save, so only other results cancel, and only
    // when an edit is pending.
    if (result != QDialog::Accepted && rows->IsEditing())
        rows->Cancel();
    QDialog::done(result);
}

// ---------------------------------------------------------------- the window

std::function<void(QWidget*, int, int)>& TFrmMachineTrans::Printer()
{
    // The default runs the printout for the project and machine given; being a function-local
    // static returned by reference, it lives for the whole program and tests can assign another
    // function to it.
    static std::function<void(QWidget*, int, int)> printer = [](QWidget* owner, int project, int machine) {
        PrintMachineTrans(owner, project, machine);
    };
    return printer;
}

std::function<void()>& TFrmMachineTrans::MachinesWindow()
{
    // Opens the machines window unless replaced, by the same static-reference pattern as Printer.
    static std::function<void()> open = [] { OpenMachinesWindow(); };
    return open;
}

TFrmMachineTrans::TFrmMachineTrans(TEnhDatabase* db, QWidget* parent)
    : TFrmProjectWork(QStringLiteral("Ημερήσιες κινήσεις Μηχανημάτων Εργου \"%1\""), parent),
      m_dm(Adopt(std::make_unique<TDmMachineTrans>(db)))
{
    setObjectName(QStringLiteral("FrmMachineTrans"));
    // Questions and notices from the data module appear as dialogs owned by this window, the text
    // passed through Lines first; the yes/no answer goes back as the lambda's result.
    m_dm->OnQuestion = [this](const QString& text) { return AskYesNo(this, Lines(text)); };
    m_dm->OnInformation = [this](const QString& text) { ShowInfo(this, Lines(text)); };
    // The base class gets the rows table, a callback opening the project with a given id, and one
    // returning the project now open.
    SetUpProjectWork(
        m_dm->Rows(), [this](int id) { m_dm->OpenProject(id); }, [this] { return m_dm->Project(); });

    // The action bodies run under RunGuarded with this window as owner, as does the chosen-row
    // handler below.
    actDetails = tlbStd->addAction(QStringLiteral("Λεπτομέρειες"), this, [this] { RunGuarded([this] { ShowDetails(); }, this); });
    actDetails->setObjectName(QStringLiteral("actDetails"));
    actMachines = tlbStd->addAction(QStringLiteral("Μηχανήματα"), this, [this] { MachinesWindow()(); });
    actMachines->setObjectName(QStringLiteral("actMachines"));
    actPrint = tlbStd->addAction(QStringLiteral("Εκτύπωση Κινήσεων"), this, [this] { RunGuarded([this] { PrintRows(); }, this); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    // F2 opens the details and Ctrl+P prints, both bound to this window.
    SetWindowShortcut(this, actDetails, QKeySequence(Qt::Key_F2));
    SetWindowShortcut(this, actPrint, QKeySequence(Qt::CTRL | Qt::Key_P));

    // Rows are entered and changed in the dialog, not in the cells.
    grdRows->SetReadOnly(true);
    grdRows->SetRowSelect(true);
    // Choosing a row opens the dialog on it, the same path as the details action.
    grdRows->OnRowChosen = [this](TEnhDBGrid*) { RunGuarded([this] { ShowDetails(); }, this); };
    StartProjectWork({{QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), 10},
                         {QStringLiteral("DateEos"), QStringLiteral("Εως~Ημερομηνία"), 10},
                         {QStringLiteral("MachineName"), QStringLiteral("Μηχάνημα"), 22},
                         {QStringLiteral("ResponsibleName"), QStringLiteral("Υπεύθυνος"), 20},
                         {QStringLiteral("WageFactor"), QStringLiteral("Συντελεστής~Ημέρας"), 9},
                         {QStringLiteral("Wage"), QStringLiteral("Αμοιβή~Ημέρας"), 9},
                         {QStringLiteral("WageCost"), QStringLiteral("Κόστος~Ημέρας"), 10},
                         {QStringLiteral("OvertimeHours1"), QStringLiteral("Ωρες~Υπερωρίας"), 8},
                         {QStringLiteral("Overtime"), QStringLiteral("Αμοιβή~Ωρας"), 9},
                         {QStringLiteral("OvertimeCost"), QStringLiteral("Κόστος~Υπερωρίας"), 10},
                         {QStringLiteral("ItinenaryCount"), QStringLiteral("Πλήθος~Δρομολογίων"), 9},
                         {QStringLiteral("Itinenary"), QStringLiteral("Δρομολόγιο"), 9},
                         {QStringLiteral("ItinenaryCost"), QStringLiteral("Κόστος~Δρομολογίων"), 10}});
    resize(1100, 560);
}

TFrmMachineTrans::~TFrmMachineTrans() = default;

void TFrmMachineTrans::UpdateActions()
{
    // Printing needs only an open table; the details need a row to show or a pending insert, so an
    // open but empty table disables them until a new row is started.
    const bool open = m_dm->Rows()->Active();
    actPrint->setEnabled(open);
    actDetails->setEnabled(open && (!m_dm->Rows()->IsEmpty() || m_dm->Rows()->IsEditing()));
}

TFrmMachineTransEdit* TFrmMachineTrans::Details() const
{
    // The cast relies on NewDetails, which builds only TFrmMachineTransEdit; a null dialog stays
    // null.
    return static_cast<TFrmMachineTransEdit*>(DetailsDialog());
}

QDialog* TFrmMachineTrans::NewDetails()
{
    return new TFrmMachineTransEdit(this);
}

void TFrmMachineTrans::PrepareDetails(QDialog* details)
{
    // The cast relies on the dialog having come from NewDetails, which builds only this type.
    static_cast<TFrmMachineTransEdit*>(details)->Prepare();
}

void TFrmMachineTrans::PrintRows()
{
    TEnhTable* rows = m_dm->Rows();
    if (!rows->Active())
        return;
    // A pending edit is settled before the machine id is read, so the printout receives the row as
    // it stands.
    rows->CheckBrowseMode();
    // An empty table passes -1 as the machine id instead of reading a field with no row behind it.
    const int machine = rows->IsEmpty() ? -1 : rows->FieldByName(QStringLiteral("MachineId"))->AsInteger();
    Printer()(this, ProjectId(), machine);
}

void OpenMachineTransWindow()
{
    // Without the main data module there is no database to open on, so nothing is shown.
    if (!DmMain())
        return;
    // The window returned by OpenChildForm is kept so the next call can pass it back.
    FrmMachineTrans = static_cast<TFrmMachineTrans*>(OpenChildForm(
        FrmMachineTrans, [](QWidget* owner) { return new TFrmMachineTrans(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
