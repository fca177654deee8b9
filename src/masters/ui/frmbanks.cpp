/*
 * Builds the banks window: a code-table form over the banks table, with a card for name, branch
 * code and directory data, and an accounts grid under it. The HEBIC field drives ShowBranch, which
 * looks the code up in the bank directory and fills or hides the directory rows. The "..." button
 * opens a directory grid, and a row chosen there passes its code to TBanks::SetBranch. One
 * navigator serves both tables: focus changes and page switches move it between the banks and the
 * accounts, and its delete action is rerouted to DeleteCurrent. OpenFrmBanks keeps the one window
 * in FrmBanks.
 */
#include "frmbanks.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "masters/bankdirectory.h"
#include "masters/banknames.h"
#include "masters/banks.h"
#include "masters/dmbanks.h"
#include "masters/prnbanks.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
#include "ui/dialogs.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// A guarded pointer that becomes null when the window is destroyed; OpenFrmBanks passes it to
// OpenChildForm.
QPointer<TFrmBanks> FrmBanks;

bool IsInside(const QWidget* widget, const QWidget* container)
{
    // True for the container itself or any widget nested in it; a null on either side gives false.
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

TFrmBanks::TFrmBanks(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmBanks>(db), QStringLiteral("FrmBanks"), parent),
      m_dmBanks(static_cast<TDmBanks*>(Dm()))
{
    setWindowTitle(QStringLiteral("Τράπεζες"));
    SetListCaption(QStringLiteral("Κατάλογος"));
    actPrint = AddAction(ImgPrint(), QStringLiteral("Κατάσταση Λογαριασμών Τραπεζών"), [this] { PrintBanks(); },
                         "actPrint");

    SetListColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 6},
                    {QStringLiteral("DESCR"), QStringLiteral("Τράπεζα"), 30},
                    {QStringLiteral("HEBIC"), QStringLiteral("HEBIC"), 9},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    BuildCard();

    // Editing a bank goes to the card with the name box in focus.
    Source()->AfterEdit += [this](TEnhDataSet*) {
        UpdateActions();
        pgcMain->SetActivePage(tsDetails);
        // Focus already somewhere on the card is left where it is.
        if (!IsInside(focusWidget(), tsDetails))
            cbDescr->setFocus();
    };

    // The directory the "..." grid shows; opened when first needed.
    m_directorySource = new TEnhDataSource(Directory(), this);

    BuildAccounts();
    // Any HEBIC change refreshes the directory rows. The field name is compared ignoring case.
    connect(Table(), &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        if (f->FieldName().compare(QStringLiteral("HEBIC"), Qt::CaseInsensitive) == 0)
            ShowBranch();
    });
    // The signal is application-wide; FocusChanged ignores widgets of other windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    // A sheet of the banks brought into view makes the navigator work on the
    // banks again, even when the focus stayed in the accounts grid.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] {
        if (navigator->DataSource() != Source())
            navigator->SetDataSource(Source());
    });
    // Delete names what it deletes: the account or the bank the navigator
    // works on; Ctrl+Del in the accounts grid deletes the account.
    disconnect(navigator->actDelete, &QAction::triggered, navigator, nullptr);
    connect(navigator->actDelete, &QAction::triggered, this,
            [this] { DeleteCurrent(navigator->DataSource() == m_accountSource); });
    // Watched for Ctrl+Del in eventFilter.
    grdAccounts->installEventFilter(this);
    resize(760, 560);
    OpenTable();
    Accounts()->Open();
}

TFrmBanks::~TFrmBanks()
{
    // The application's focus signal is not the window's own: cut it before
    // the window comes apart.
    disconnect(qApp, nullptr, this, nullptr);
}

TEnhTable* TFrmBanks::Accounts() const { return m_dmBanks->Accounts(); }

TEnhTable* TFrmBanks::Directory() const { return m_dmBanks->Directory(); }

void TFrmBanks::BuildCard()
{
    AddCodeEdit(QStringLiteral("Κωδικός"));
    // The bank's name: one of the list, or typed.
    cbDescr = new TEnhDBComboBox(tsDetails);
    cbDescr->setObjectName(QStringLiteral("cbDescr"));
    // Editable, so a name missing from BankNames can still be typed.
    cbDescr->SetItems(BankNames());
    cbDescr->SetEditable(true);
    cbDescr->Bind(Source(), QStringLiteral("DESCR"));
    cbDescr->setMinimumWidth(360);
    Card()->addRow(QStringLiteral("Τράπεζα"), cbDescr);

    edHebic = new TEnhDBEdit(tsDetails);
    edHebic->setObjectName(QStringLiteral("edHebic"));
    edHebic->Bind(Source(), QStringLiteral("HEBIC"));
    edHebic->setMaximumWidth(110);
    btnBranch = new QToolButton(tsDetails);
    btnBranch->setObjectName(QStringLiteral("btnBranch"));
    btnBranch->setText(QStringLiteral("..."));
    btnBranch->setToolTip(QStringLiteral("Ενωση Ελληνικών Τραπεζών"));
    connect(btnBranch, &QToolButton::clicked, this, [this] { ShowDirectory(); });
    auto* hebicRow = new QHBoxLayout;
    hebicRow->addWidget(edHebic);
    hebicRow->addWidget(btnBranch);
    hebicRow->addStretch(1);
    Card()->addRow(QStringLiteral("Κωδικός Καταστήματος"), hebicRow);

    // Read-only boxes that ShowBranch fills from the directory.
    edDirBank = new QLineEdit(tsDetails);
    edDirBank->setObjectName(QStringLiteral("edDirBank"));
    edDirBank->setReadOnly(true);
    edDirBranch = new QLineEdit(tsDetails);
    edDirBranch->setObjectName(QStringLiteral("edDirBranch"));
    edDirBranch->setReadOnly(true);
    Card()->addRow(QStringLiteral("Τράπεζα Καταλόγου"), edDirBank);
    Card()->addRow(QStringLiteral("Κατάστημα"), edDirBranch);

    grdDirectory = new TEnhDBGrid(tsDetails);
    grdDirectory->setObjectName(QStringLiteral("grdDirectory"));
    grdDirectory->SetColumns({{QStringLiteral("Bank_Name"), QStringLiteral("Τράπεζα"), 30},
                              {QStringLiteral("Branch"), QStringLiteral("Κατάστημα"), 30},
                              {QStringLiteral("Bank_HEBIC"), QStringLiteral("Κωδικός"), 10}});
    grdDirectory->SetReadOnly(true);
    grdDirectory->SetRowSelect(true);
    grdDirectory->SetAdjustColumnWidth(true);
    grdDirectory->setMinimumHeight(140);
    // Choosing a row takes its code as the bank's branch.
    grdDirectory->OnRowChosen = [this](TEnhDBGrid*) { PickBranch(); };
    grdDirectory->installEventFilter(this);
    // Hidden until ShowDirectory; eventFilter hides it again when the focus leaves.
    grdDirectory->hide();
    Card()->addRow(grdDirectory);

    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
}

void TFrmBanks::BuildAccounts()
{
    m_accountSource = new TEnhDataSource(Accounts(), this);
    // Accounts are entered under a saved bank: a bank being typed is saved
    // first (one left untouched is dropped).
    auto saveBank = [this](TEnhDataSet*) { Table()->CheckBrowseMode(); };
    // The same hook runs before an account insert, edit or delete, so no account change starts
    // while the bank row is still in edit.
    m_accountSource->BeforeInsert += saveBank;
    m_accountSource->BeforeEdit += saveBank;
    m_accountSource->BeforeDelete += saveBank;

    auto* caption = new QLabel(QStringLiteral("Λογαριασμοί"), this);
    caption->setObjectName(QStringLiteral("lblAccounts"));
    caption->setContentsMargins(4, 6, 0, 2);
    grdAccounts = new TEnhDBGrid(this);
    grdAccounts->setObjectName(QStringLiteral("grdAccounts"));
    grdAccounts->SetColumns({{QStringLiteral("Cd"), QStringLiteral("Κωδικός"), 6},
                             {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 30},
                             {QStringLiteral("Account"), QStringLiteral("Αριθμός~Λογαριασμού"), 16},
                             {QStringLiteral("IBAN"), QStringLiteral("IBAN"), 30}});
    grdAccounts->SetTitleLines(2);
    grdAccounts->SetAdjustColumnWidth(true);
    // The accounts grid keeps its layout in the form's ini section.
    grdAccounts->SetLayoutSection(IniSection());
    grdAccounts->SetDataSource(m_accountSource);
    grdAccounts->setMinimumHeight(150);
    MainLayout()->addWidget(caption);
    MainLayout()->addWidget(grdAccounts, 1);
}

void TFrmBanks::UpdateActions()
{
    TFrmCodeTable::UpdateActions();
    // ShowBranch uses widgets made in BuildCard and BuildAccounts. grdAccounts is made last, so
    // its existence shows that both are done.
    if (!grdAccounts)
        return; // still being built
    ShowBranch();
}

void TFrmBanks::ShowBranch()
{
    TEnhTable* banks = Table();
    // A bank counts when the table is open and either in edit (a new row too) or not empty;
    // otherwise the code is treated as blank.
    const bool hasBank = banks->Active() && (banks->IsEditing() || !banks->IsEmpty());
    const QString hebic = hasBank ? banks->FieldByName(QStringLiteral("HEBIC"))->AsString().trimmed() : QString();
    TBankBranch branch;
    // Find runs only for a non-blank code. A code with no directory entry leaves both boxes empty
    // but the rows shown, since visibility follows the code, not the match.
    const bool known = !hebic.isEmpty() && m_dmBanks->DirectoryRules().Find(hebic, &branch);
    edDirBank->setText(known ? branch.bankName : QString());
    edDirBranch->setText(known ? branch.branch : QString());
    // The directory's names are shown only for a bank that has a branch code.
    Card()->setRowVisible(edDirBank, !hebic.isEmpty());
    Card()->setRowVisible(edDirBranch, !hebic.isEmpty());
}

void TFrmBanks::FocusChanged(QWidget* now)
{
    // Focus moving to another window, or to none, leaves the navigator as it is.
    if (!now || now->window() != window())
        return;
    // Focus in the accounts grid turns the navigator to the accounts, and focus elsewhere in the
    // page control turns it back to the banks. Focus anywhere else, such as on the navigator
    // itself, changes nothing.
    if (IsInside(now, grdAccounts)) {
        if (navigator->DataSource() != m_accountSource)
            navigator->SetDataSource(m_accountSource);
    } else if (IsInside(now, pgcMain)) {
        if (navigator->DataSource() != Source())
            navigator->SetDataSource(Source());
    }
}

void TFrmBanks::DeleteCurrent(bool account)
{
    TEnhTable* table = account ? Accounts() : Table();
    // Nothing is deleted from a closed or empty table, or while a row is in edit.
    if (!table->Active() || table->IsEmpty() || table->IsEditing())
        return;
    if (!AskYesNo(this, account ? QStringLiteral("Διαγραφή λογαριασμού;") : QStringLiteral("Διαγραφή εγγραφής;")))
        return;
    // The delete runs guarded by this window, and the navigator buttons are then brought up to
    // date for the new current row.
    RunGuarded([&] { (account ? m_accountSource->DataSet() : Source()->DataSet())->Delete(); }, this);
    navigator->UpdateButtons();
}

void TFrmBanks::ShowDirectory()
{
    RunGuarded(
        [this] {
            // With no bank row (not in edit and no rows), the directory is not shown.
            if (!Table()->IsEditing() && Table()->IsEmpty())
                return;
            // The directory table is opened and bound to its grid only on first use.
            if (!Directory()->Active()) {
                Directory()->Open();
                grdDirectory->SetDataSource(m_directorySource);
            }
            const QString hebic = Table()->FieldByName(QStringLiteral("HEBIC"))->AsString().trimmed();
            // The grid is positioned on the bank's current code when there is one; a blank code
            // leaves the directory's current row.
            if (!hebic.isEmpty())
                Directory()->Locate(QStringLiteral("Bank_HEBIC"), {hebic});
            pgcMain->SetActivePage(tsDetails);
            grdDirectory->show();
            grdDirectory->setFocus();
        },
        this);
}

void TFrmBanks::PickBranch()
{
    RunGuarded(
        [this] {
            if (!Directory()->Active() || Directory()->IsEmpty())
                return;
            // The code is read from the current directory row before the grid is hidden and the
            // banks row is given the branch.
            const QString hebic = Directory()->FieldByName(QStringLiteral("Bank_HEBIC"))->AsString();
            grdDirectory->hide();
            TBanks::SetBranch(Table(), hebic);
        },
        this);
}

void TFrmBanks::PrintBanks()
{
    RunGuarded(
        [this] {
            // Accounts are settled before banks, so no row is left in edit when the rules read the
            // list.
            Accounts()->CheckBrowseMode();
            Table()->CheckBrowseMode();
            TPrnBanks printout(ReportContextOf(*Global().Session));
            printout.SetData(TPrnBanks::Rows(m_dmBanks->Rules().List()));
            ShowPreview(printout, this);
        },
        this);
}

bool TFrmBanks::eventFilter(QObject* watched, QEvent* event)
{
    // Only Ctrl with no other modifier counts; the key is consumed, so the grid never sees it.
    if (watched == grdAccounts && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            DeleteCurrent(true);
            return true;
        }
    }
    if (grdDirectory) {
        // Leaving the directory grid hides it.
        if (event->type() == QEvent::FocusOut && watched == grdDirectory &&
            IsLeavingFocus(static_cast<QFocusEvent*>(event)->reason()) &&
            !IsInside(QApplication::focusWidget(), grdDirectory))
            grdDirectory->hide();
    }
    // Every event, including the directory's focus loss, still reaches the base filter.
    return TFrmCodeTable::eventFilter(watched, event);
}

void OpenFrmBanks()
{
    // Without the main data module, no window is opened.
    if (!DmMain())
        return;
    // The static_cast relies on OpenChildForm returning either the window in FrmBanks or the one
    // the lambda makes.
    FrmBanks = static_cast<TFrmBanks*>(
        OpenChildForm(FrmBanks, [](QWidget* owner) { return new TFrmBanks(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
