/*
 * The companies window: a read-only grid and an edit card share one data source on COMPANIS, run
 * through a code-table data module. The tool bar adds navigation, a printout of the companies and
 * the deletion of a company's movements. Inserting or editing a row switches to the card through
 * data-source hooks. UpdateActions recomputes which commands are on whenever the table's state,
 * current row or rows change. OpenCompaniesWindow hands OpenChildForm the tracked instance
 * together with a factory.
 */
#include "frmcompanies.h"

#include "prncompanies.h"

#include "core/companies.h"
#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"

#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// QPointer becomes null once the window is destroyed.
QPointer<TFrmCompanies> FrmCompanies;

const QString CodeField = QStringLiteral("CD");

// The wait cursor for as long as the object lives.
struct TWaitCursor {
    // Restoring in the destructor brings the cursor back even when the purge throws inside
    // RunGuarded.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Tool-bar pictures of the two commands of this window, drawn like those of
// the shared image list: a printer, and a ledger page struck out in red.

QIcon DeleteMovementsIcon()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 80, 100), 1.2));
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(QRectF(3.5, 2.5, 14, 18));
    // Rules at y 6.5, 9.5, 12.5 and 15.5: four lines on the page.
    for (double y = 6.5; y < 18; y += 3)
        p.drawLine(QPointF(6, y), QPointF(15, y));
    p.setPen(QPen(QColor(200, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(21, 21));
    p.drawLine(QPointF(21, 12), QPointF(12, 21));
    return QIcon(pm);
}

} // namespace


TFrmCompanies::TFrmCompanies(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_db(db),
      m_dm(Adopt(std::make_unique<TDmCodeTableOf<TCompanies>>(db, QStringLiteral("COMPANIS"), Global().Session)))
{
    setWindowTitle(QStringLiteral("Εταιρείες"));
    setObjectName(QStringLiteral("FrmCompanies"));

    m_companies = m_dm->Table();
    m_source = new TEnhDataSource(m_companies, this);
    // A new company is entered, and a company changed, on the card.
    m_source->AfterInsert += [this](TEnhDataSet*) { ShowDetails(edCode); };
    m_source->AfterEdit += [this](TEnhDataSet*) { ShowDetails(edDescr); };
    m_companies->Open();

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();
    actPrint = tlbStd->addAction(ImgPrint(), QStringLiteral("Εκτύπωση Εταιρειών"),
                                 this, [this] { PrintCompanies(); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actDeleteMovements = tlbStd->addAction(DeleteMovementsIcon(),
                                           QStringLiteral("Διαγραφή Κινήσεων Εταιρίας"), this,
                                           [this] { DeleteMovements(); });
    actDeleteMovements->setObjectName(QStringLiteral("actDeleteMovements"));
    for (QAction* a : {actPrint, actDeleteMovements})
        a->setToolTip(a->text());

    pgcMain = new TEnhPageCtrl(this);
    tsContents = new QWidget;
    tsDetails = new QWidget;
    pgcMain->addTab(tsContents, QStringLiteral("Περιεχόμενα"));
    pgcMain->addTab(tsDetails, QStringLiteral("Λεπτομέρειες"));

    grdCompanies = new TEnhDBGrid(tsContents);
    grdCompanies->setObjectName(QStringLiteral("grdCompanies"));
    grdCompanies->SetColumns({{CodeField, QStringLiteral("Κωδικός"), 8},
                              {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 40},
                              {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 12}});
    grdCompanies->SetTitleLines(2);
    grdCompanies->SetDataSource(m_source);
    grdCompanies->SetReadOnly(true);
    grdCompanies->SetRowSelect(true);
    grdCompanies->SetAdjustColumnWidth(true);
    grdCompanies->SetLayoutSection(IniSection());
    // Choosing a row in the grid opens it for editing on the card.
    grdCompanies->OnRowChosen = [this](TEnhDBGrid*) { EditCompany(); };
    auto* contents = new QVBoxLayout(tsContents);
    contents->setContentsMargins(0, 0, 0, 0);
    contents->addWidget(grdCompanies);

    edCode = new TEnhDBEdit(tsDetails);
    edCode->setObjectName(QStringLiteral("edCode"));
    edCode->Bind(m_source, CodeField);
    edCode->setMaximumWidth(100);
    edDescr = new TEnhDBEdit(tsDetails);
    edDescr->setObjectName(QStringLiteral("edDescr"));
    edDescr->Bind(m_source, QStringLiteral("DESCR"));
    edInDate = new TEnhDBDateEdit(tsDetails);
    edInDate->setObjectName(QStringLiteral("edInDate"));
    edInDate->Bind(m_source, QStringLiteral("IN_DATE"));
    edInDate->SetReadOnly(true);
    edInDate->setMaximumWidth(130);
    auto* card = new QFormLayout(tsDetails);
    card->addRow(QStringLiteral("Κωδικός"), edCode);
    card->addRow(QStringLiteral("Περιγραφή"), edDescr);
    card->addRow(QStringLiteral("Ημερομηνία Εισαγωγής"), edInDate);

    MainLayout()->addWidget(pgcMain, 1);
    resize(600, 400);

    connect(m_companies, &TEnhDataSet::stateChanged, this, [this] { UpdateActions(); });
    connect(m_companies, &TEnhDataSet::currentChanged, this, [this] { UpdateActions(); });
    connect(m_companies, &TEnhDataSet::rowsChanged, this, [this] { UpdateActions(); });

    // The window opens on the session's company row.
    m_companies->Locate(CodeField, {Global().Session->companyCode});
    UpdateActions();
}

void TFrmCompanies::UpdateActions()
{
    const bool browsing = m_companies->State() == TDataSetState::Browse;
    // The code is given once, when the company is created.
    edCode->SetReadOnly(m_companies->State() != TDataSetState::Insert);
    // Printing asks for no particular state, because PrintCompanies brings the table to browse
    // mode itself.
    actPrint->setEnabled(m_companies->Active() && !m_companies->IsEmpty());
    // The session's own company cannot have its movements deleted. Example: with companyCode 5 and
    // row 5 selected, the command is off.
    actDeleteMovements->setEnabled(browsing && !m_companies->IsEmpty() && SelectedCode() != Global().Session->companyCode);
}

int TFrmCompanies::SelectedCode()
{
    // 0 when there are no rows.
    return m_companies->IsEmpty() ? 0 : m_companies->FieldByName(CodeField)->AsInteger();
}

void TFrmCompanies::ShowDetails(QWidget* focus)
{
    UpdateActions();
    pgcMain->SetActivePage(tsDetails);
    focus->setFocus();
}

void TFrmCompanies::InsertCompany()
{
    RunGuarded([this] { m_companies->Insert(); }, this);
}

void TFrmCompanies::EditCompany()
{
    RunGuarded(
        [this] {
            if (m_companies->IsEmpty())
                return;
            // A row already being edited is only shown on the card; otherwise Edit fires
            // AfterEdit, which shows it.
            if (m_companies->IsEditing())
                ShowDetails(edDescr);
            else
                m_companies->Edit();
        },
        this);
}

void TFrmCompanies::PrintCompanies()
{
    RunGuarded(
        [this] {
            // Pending edits are settled before printing; the printout's rows come from the rules'
            // List, not from the grid.
            m_companies->CheckBrowseMode();
            TPrnCompanies printout(ReportContextOf(*Global().Session));
            printout.SetData(TPrnCompanies::Rows(m_dm->Rules().List()));
            ShowPreview(printout, this);
        },
        this);
}

void TFrmCompanies::DeleteMovements()
{
    RunGuarded(
        [this] {
            // The confirmation defaults to No, so pressing Enter deletes nothing.
            if (m_companies->IsEmpty() ||
                !AskYesNo(this, QStringLiteral("Διαγραφή Κινήσεων Εταιρίας;"), TDefaultButton::No))
                return;
            TWaitCursor wait;
            // Each step's caption goes to the status line, when a status-line hook is set.
            m_dm->Rules().DeleteMovements(SelectedCode(), [](const QString& step) {
                if (StatusLineHook())
                    StatusLineHook()(step);
            });
        },
        this);
}

QString TFrmCompanies::GetCaption()
{
    return m_companies->IsEmpty() ? QString() : m_companies->FieldByName(QStringLiteral("DESCR"))->AsString();
}

int TFrmCompanies::GetRegistryIndex() { return CompaniesRegistryIndex; }

QVariant TFrmCompanies::GetMasterKey()
{
    return m_companies->IsEmpty() ? QVariant() : QVariant(SelectedCode());
}

int TFrmCompanies::GetImageIndex()
{
    // CanAttach is tested first, so AttachmentCount is not asked for an unsaved or missing row.
    return CanAttach() && m_dm->Rules().AttachmentCount(SelectedCode()) > 0 ? imgAttachmentFull : imgAttachment;
}

bool TFrmCompanies::CanAttach()
{
    // A company not saved yet has no key to attach files to.
    return m_companies->State() == TDataSetState::Browse && !m_companies->IsEmpty();
}

void OpenCompaniesWindow()
{
    // Without the main data module no window opens.
    if (!DmMain())
        return;
    FrmCompanies = static_cast<TFrmCompanies*>(
        OpenChildForm(FrmCompanies, [](QWidget* owner) { return new TFrmCompanies(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
