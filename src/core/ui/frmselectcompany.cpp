/*
 * Shows the companies table read-only in a dialog and switches the working company from the tool
 * bar action, a double click or Enter in the grid. The action is enabled only when
 * MaySelectCompany allows it for the number of open child windows, given by the function passed
 * in, and the table is open and not empty. It is re-evaluated on each row change and when the
 * dialog is shown. Selecting calls SelectWorkingCompany, hands its text to CompanyPanelHook when a
 * hook is set, and closes the dialog only when that succeeded.
 */
#include "frmselectcompany.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

std::function<void(const QString&)>& CompanyPanelHook()
{
    // Empty until assigned; every call in this file tests it before calling.
    static std::function<void(const QString&)> hook;
    return hook;
}

TFrmSelectCompany::TFrmSelectCompany(TEnhDatabase* db, std::function<int()> openChildWindows, QWidget* parent)
    : QDialog(parent), m_db(db), m_openChildWindows(std::move(openChildWindows))
{
    setWindowTitle(QStringLiteral("Επιλογή Εταιρείας"));
    setObjectName(QStringLiteral("FrmSelectCompany"));
    setModal(true);

    // The dialog owns the data module; m_companies is borrowed from it. If opening fails,
    // RunGuarded reports the error, the table stays inactive and the action stays disabled.
    m_dm = std::make_unique<TDmCodeTable>(db, QStringLiteral("COMPANIS"));
    m_companies = m_dm->Table();
    m_source = new TEnhDataSource(m_companies, this);
    RunGuarded([this] { m_companies->Open(); }, this);

    tlbSelect = new QToolBar(this);
    tlbSelect->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actSelect = tlbSelect->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                     QStringLiteral("Επιλογή Εταιρείας Εργασίας"));
    actSelect->setObjectName(QStringLiteral("actSelect"));
    connect(actSelect, &QAction::triggered, this, [this] { SelectCurrent(); });

    grdCompanies = new TEnhDBGrid(this);
    grdCompanies->setObjectName(QStringLiteral("grdCompanies"));
    grdCompanies->SetTitleLines(2);
    grdCompanies->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 8, true},
                              {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 40, true},
                              {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11, true}});
    grdCompanies->SetDataSource(m_source);
    grdCompanies->SetReadOnly(true);
    grdCompanies->SetRowSelect(true);
    grdCompanies->SetAdjustColumnWidth(true);
    grdCompanies->installEventFilter(this);
    grdCompanies->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tlbSelect);
    layout->addWidget(grdCompanies, 1);
    resize(560, 320);

    // The current company is located only on an open table; the Locate result is not checked.
    if (m_companies->Active())
        m_companies->Locate(QStringLiteral("CD"), {Global().Session->companyCode});
    connect(m_companies, &TEnhDataSet::currentChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

TFrmSelectCompany::~TFrmSelectCompany() = default;

void TFrmSelectCompany::UpdateActions()
{
    // Without a counting function, zero open child windows are assumed.
    const int open = m_openChildWindows ? m_openChildWindows() : 0;
    actSelect->setEnabled(MaySelectCompany(open) && m_companies->Active() && !m_companies->IsEmpty());
}

void TFrmSelectCompany::SelectCurrent()
{
    // Recomputed first, so a child window opened since the last update is counted. A double click
    // or Enter while selection is not allowed does nothing.
    UpdateActions();
    if (!actSelect->isEnabled())
        return;
    const bool done = RunGuarded(
        [this] {
            // The count is read again for the selection itself and passed to SelectWorkingCompany.
            const int open = m_openChildWindows ? m_openChildWindows() : 0;
            const QString panel =
                SelectWorkingCompany(m_db, m_companies->FieldByName(QStringLiteral("CD"))->AsInteger(), open,
                                     *Global().Session);
            if (CompanyPanelHook())
                CompanyPanelHook()(panel);
        },
        this);
    // The dialog closes only when the guarded block finished without an error; otherwise it stays
    // open on the same row.
    if (done)
        accept();
}

void TFrmSelectCompany::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The number of open child windows may have changed between construction and showing, so the
    // action is re-evaluated here.
    UpdateActions();
}

bool TFrmSelectCompany::eventFilter(QObject* watched, QEvent* event)
{
    // Double click on a company, or Enter in the grid, selects it.
    if (event->type() == QEvent::MouseButtonDblClick && watched == grdCompanies->viewport()) {
        SelectCurrent();
        // Consumed, so the grid does not also handle the double click.
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == grdCompanies) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SelectCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectCompany()
{
    if (!DmMain())
        return;
    QMdiArea* host = MdiHost();
    auto openChildren = [] {
        QMdiArea* area = MdiHost();
        // Looks the host up again on each call, so the count is taken when UpdateActions or
        // SelectCurrent runs, not when the dialog is built.
        return area ? int(area->subWindowList().size()) : 0;
    };
    // The dialog's parent is the top window that holds the host, or none when there is no host.
    TFrmSelectCompany dlg(DmMain()->dbMain(), openChildren, host ? host->window() : nullptr);
    dlg.exec();
}

} // namespace varelo
