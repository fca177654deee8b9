/*
 * Provides the shared frame of the daily-work windows: a project selector, a navigator and a grid
 * shaded by day over one table of rows. A derived window calls SetUpProjectWork with its table and
 * two callbacks, one that opens a project's rows and one that reports the project shown, then adds
 * its own parts, then calls StartProjectWork, which sets the columns, wires the signals and opens
 * the first project. While a row is being edited, a detail dialog from NewDetails is opened once
 * the state change has finished. The grid's column layout is loaded on the first show and saved
 * when the window closes.
 */
#include "frmprojectwork.h"

#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "masters/projects.h"
#include "ui/columnsettings.h"
#include "ui/dbgroupedgrid.h"
#include "ui/dbnavigator.h"
#include "ui/errorhandler.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

TFrmProjectWork::TFrmProjectWork(const QString& caption, QWidget* parent) : TFrmBasic(parent), m_caption(caption) {}

// Replaces each carriage return with a line feed on the copy taken by value, so "a\rb" becomes
// "a\nb".
QString TFrmProjectWork::Lines(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void TFrmProjectWork::SetUpProjectWork(TEnhTable* rows, std::function<void(int)> open, std::function<int()> shown)
{
    m_rows = rows;
    m_open = std::move(open);
    m_shown = std::move(shown);
    m_source = new TEnhDataSource(rows, this);

    cbProject = new QComboBox(this);
    cbProject->setObjectName(QStringLiteral("cbProject"));
    cbProject->setToolTip(QStringLiteral("Επιλογή έργου"));
    cbProject->setMinimumWidth(320);
    cbProject->setMaxVisibleItems(25);
    tlbStd->addWidget(cbProject);
    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();
    // Ctrl+Del triggers the navigator's delete action from anywhere in the window.
    SetWindowShortcut(this, navigator->actDelete, QKeySequence(Qt::CTRL | Qt::Key_Delete));

    grdRows = new TDBGroupedGrid(this);
    grdRows->setObjectName(QStringLiteral("grdRows"));
    grdRows->SetTitleLines(2);
}

void TFrmProjectWork::StartProjectWork(const QList<TGridColumn>& columns)
{
    grdRows->SetColumns(columns);
    grdRows->SetDataSource(m_source);
    // Rows of one day share a shade.
    grdRows->OnGetRowKey = [](TDBGroupedGrid*, const TGridRow& row) {
        const QDate day = row.Value(QStringLiteral("Date")).toDate();
        return day.isValid() ? QStringLiteral("%1").arg(day.toJulianDay(), 10, 10, QLatin1Char('0')) : QString();
    };
    MainLayout()->addWidget(grdRows, 1);

    connect(cbProject, &QComboBox::activated, this, [this](int i) {
        // When choosing fails, the selector is set back to the project that m_shown reports, so it
        // matches the rows still on screen.
        if (!RunGuarded([this, i] { ChooseProject(i); }, this))
            cbProject->setCurrentIndex(cbProject->findData(m_shown())); // the rows shown stay
    });
    connect(m_rows, &TEnhDataSet::stateChanged, this, [this] { RowStateChanged(); });
    connect(m_rows, &TEnhDataSet::currentChanged, this, [this] { UpdateActions(); });

    FillProjects();
    // With no projects, index 0 is out of range and only the title and the actions are updated.
    ChooseProject(0);
}

void TFrmProjectWork::FillProjects()
{
    cbProject->clear();
    for (const TTreeCodeRow& p : TProjects(m_rows->Database()).List())
        cbProject->addItem(QStringLiteral("%1  %2").arg(p.code.trimmed(), p.descr), p.id);
}

int TFrmProjectWork::ProjectId() const
{
    // Returns -1 when nothing is selected.
    return cbProject->currentIndex() < 0 ? -1 : cbProject->currentData().toInt();
}

QString TFrmProjectWork::ProjectName() const
{
    const int i = cbProject->currentIndex();
    if (i < 0)
        return {};
    // The description, without the code in front of it.
    const QString text = cbProject->itemText(i);
    // FillProjects joins the trimmed code and the description with two spaces, so "12  Road" gives
    // "Road"; text without that gap is returned whole.
    const int gap = text.indexOf(QStringLiteral("  "));
    return gap < 0 ? text : text.mid(gap + 2);
}

void TFrmProjectWork::ChooseProject(int index)
{
    if (index >= 0 && index < cbProject->count()) {
        // Posting the open editor and the row comes before the switch; if either step throws, the
        // selector and the rows shown stay as they were.
        grdRows->SubmitEditor();
        m_rows->CheckBrowseMode();
        cbProject->setCurrentIndex(index);
        m_open(cbProject->itemData(index).toInt());
        // The groups are cleared after the new project's rows have been opened.
        grdRows->ClearGroups();
    }
    // "%1" in the caption takes the project's description, which is empty when there is none.
    setWindowTitle(m_caption.arg(ProjectName()));
    UpdateActions();
}

void TFrmProjectWork::RowStateChanged()
{
    UpdateActions();
    // Queues the dialog only while a row is being edited, only once, and only while the dialog is
    // not already showing.
    if (!m_rows->IsEditing() || m_detailsPending || (m_details && m_details->isVisible()))
        return;
    m_detailsPending = true;
    // After the row has entered its state: the dialog shows its values.
    QTimer::singleShot(0, this, [this] {
        m_detailsPending = false;
        if (m_rows->IsEditing())
            RunGuarded([this] { ShowDetails(); }, this);
    });
}

void TFrmProjectWork::ShowDetails()
{
    // Does nothing on a closed table or on an empty one that is not inserting a row.
    if (!m_rows->Active() || (m_rows->IsEmpty() && !m_rows->IsEditing()))
        return;
    // The dialog is made once and held in a QPointer, which becomes null if the dialog is
    // destroyed, so it is made again on the next use.
    if (!m_details)
        m_details = NewDetails();
    if (!m_details)
        return;
    PrepareDetails(m_details);
    // The dialog is centred on the window only when it is about to be shown; a dialog already open
    // keeps its place.
    if (!m_details->isVisible()) {
        m_details->adjustSize();
        const QRect frame = FrameWidget()->frameGeometry();
        m_details->move(frame.center() - m_details->rect().center());
        m_details->show();
    }
    m_details->raise();
    m_details->activateWindow();
    m_details->setFocus();
}

void TFrmProjectWork::showEvent(QShowEvent* event)
{
    TFrmBasic::showEvent(event);
    // The column layout is loaded on the first show only; later shows leave the user's layout
    // alone.
    if (!m_columnsLoaded) {
        m_columnsLoaded = true;
        LoadColumns();
    }
}

void TFrmProjectWork::WindowClosing()
{
    // The detail dialog is closed before the column layout is saved and the base class closes the
    // window.
    if (m_details)
        m_details->close();
    SaveColumns();
    TFrmBasic::WindowClosing();
}

void TFrmProjectWork::LoadColumns()
{
    const std::unique_ptr<QSettings> ini = OpenSettingsFile();
    if (!ini)
        return;
    ini->beginGroup(IniSection());
    LoadColumnSettings(*ini, grdRows);
    if (!EndDateSecond())
        return;
    // If any "ColumnN" key already names DateEos, the stored layout includes the end date and is
    // left as loaded; otherwise that column is moved to the second visual place.
    const QRegularExpression place(QStringLiteral("^Column\\d+$"));
    for (const QString& key : ini->childKeys())
        if (place.match(key).hasMatch() &&
            ini->value(key).toString().compare(QLatin1String("DateEos"), Qt::CaseInsensitive) == 0)
            return;
    QHeaderView* header = grdRows->horizontalHeader();
    for (int logical = 0; logical < header->count(); ++logical) {
        const TField* f = grdRows->ColumnField(logical);
        if (f && f->FieldName() == QLatin1String("DateEos"))
            header->moveSection(header->visualIndex(logical), 1);
    }
}

void TFrmProjectWork::SaveColumns()
{
    const std::unique_ptr<QSettings> ini = OpenSettingsFile();
    if (!ini)
        return;
    ini->beginGroup(IniSection());
    SaveColumnSettings(*ini, grdRows);
}

} // namespace varelo
