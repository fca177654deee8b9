/*
 * Edits the piece-work rows of one project in a grid, through a TDmPieceWorkTrans data module that
 * holds the rows and opens the project chosen in the TFrmProjectWork base. Two toolbar actions
 * work on the current row: one opens the piece-work window on the row's item, subcontractor and
 * date, the other prints the project's rows for that item. Both reach the other windows through
 * static std::function hooks that tests can replace. A file-level QPointer keeps the window to a
 * single instance.
 */
#include "frmpieceworktrans.h"

#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmpieceworktrans.h"
#include "labour/ui/frmpiecework.h"
#include "labour/ui/frmprnpieceworktrans.h"
#include "ui/dbgroupedgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/errorhandler.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QToolBar>

namespace varelo {

namespace {

// QPointer becomes null by itself once the window is destroyed, so OpenPieceWorkTransWindow then
// gets null instead of a dangling pointer.
QPointer<TFrmPieceWorkTrans> FrmPieceWorkTrans;

} // namespace

// Function-local static, built on the first call. The returned reference lets a test assign
// another function, and an empty one makes ShowPieceWork do nothing.
std::function<void(int, int, const QDate&)>& TFrmPieceWorkTrans::PieceWorkWindow()
{
    static std::function<void(int, int, const QDate&)> open = [](int item, int person, const QDate& day) {
        OpenPieceWorkWindow(item, person, day);
    };
    return open;
}

std::function<void(QWidget*, int, int)>& TFrmPieceWorkTrans::Printer()
{
    static std::function<void(QWidget*, int, int)> printer = [](QWidget* owner, int project, int item) {
        PrintPieceWorkTrans(owner, project, item);
    };
    return printer;
}

TFrmPieceWorkTrans::TFrmPieceWorkTrans(TEnhDatabase* db, QWidget* parent)
    : TFrmProjectWork(QStringLiteral("Αναλυτικές κινήσεις Συνεργείων - Φατούρας Εργου \"%1\""), parent),
      m_dm(Adopt(std::make_unique<TDmPieceWorkTrans>(db)))
{
    setObjectName(QStringLiteral("FrmPieceWorkTrans"));
    // Questions and notices raised by the data module come up as dialogs owned by this window, and
    // a question's answer goes back as the lambda's result.
    m_dm->OnQuestion = [this](const QString& text) { return AskYesNo(this, Lines(text)); };
    m_dm->OnInformation = [this](const QString& text) { ShowInfo(this, Lines(text)); };
    SetUpProjectWork(
        m_dm->Rows(), [this](int id) { m_dm->OpenProject(id); }, [this] { return m_dm->Project(); });

    // Each action runs its handler through RunGuarded, with this window as owner.
    actPieceWork =
        tlbStd->addAction(QStringLiteral("Φατούρα"), this, [this] { RunGuarded([this] { ShowPieceWork(); }, this); });
    actPieceWork->setObjectName(QStringLiteral("actPieceWork"));
    actPrint = tlbStd->addAction(QStringLiteral("Εκτύπωση Κινήσεων"), this,
                                 [this] { RunGuarded([this] { PrintRows(); }, this); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    SetWindowShortcut(this, actPrint, QKeySequence(Qt::CTRL | Qt::Key_P));

    TGridColumn item{QStringLiteral("PieceWorkName"), QStringLiteral("Φατούρα"), 26};
    // The drop-down texts are asked of the data module each time the list is needed, not fixed
    // here.
    item.pickSource = [this] { return m_dm->ItemTexts(); };
    TGridColumn person{QStringLiteral("PrsName"), QStringLiteral("Υπεργολάβος"), 26};
    person.pickSource = [this] { return m_dm->PersonTexts(); };
    StartProjectWork({{QStringLiteral("Date"), QStringLiteral("Ημερομηνία"), 10},
                      {QStringLiteral("DateEos"), QStringLiteral("Εως~ημερομηνία"), 10},
                      item,
                      person,
                      {QStringLiteral("Quantity"), QStringLiteral("Ποσότητα"), 10},
                      {QStringLiteral("UnitPrice"), QStringLiteral("Τιμή~μονάδας"), 10},
                      {QStringLiteral("Cost"), QStringLiteral("Αξία"), 12, true}});
    resize(1020, 540);
}

TFrmPieceWorkTrans::~TFrmPieceWorkTrans() = default;

void TFrmPieceWorkTrans::UpdateActions()
{
    // Printing only needs an open rows table; if the table is empty, PrintRows prints with item 0.
    actPrint->setEnabled(m_dm->Rows()->Active());
}

void TFrmPieceWorkTrans::ShowPieceWork()
{
    TEnhTable* rows = m_dm->Rows();
    int item = 0, person = 0;
    QDate day;
    // A row being edited counts even when no saved row exists yet. Otherwise item and person stay
    // 0 and the date null; for example, on an empty project the window gets (0, 0, invalid date).
    if (rows->Active() && (rows->IsEditing() || !rows->IsEmpty())) {
        item = rows->FieldByName(QStringLiteral("PieceWorkId"))->AsInteger();
        person = rows->FieldByName(QStringLiteral("PrsId"))->AsInteger();
        day = rows->FieldByName(QStringLiteral("Date"))->AsDate();
    }
    if (PieceWorkWindow()) PieceWorkWindow()(item, person, day);
}

void TFrmPieceWorkTrans::PrintRows()
{
    TEnhTable* rows = m_dm->Rows();
    if (!rows->Active()) return;
    // The cell editor is committed first and the row posted next, so a value still being typed
    // reaches the table before the item is read and printed.
    grdRows->SubmitEditor();
    rows->CheckBrowseMode();
    const int item = rows->IsEmpty() ? 0 : rows->FieldByName(QStringLiteral("PieceWorkId"))->AsInteger();
    if (Printer()) Printer()(this, ProjectId(), item);
}

void TFrmPieceWorkTrans::showEvent(QShowEvent* event)
{
    TFrmProjectWork::showEvent(event);
    // Names changed in the piece-work window meanwhile show as they are now.
    m_dm->Reread();
}

void OpenPieceWorkTransWindow()
{
    if (!DmMain()) return;
    // OpenChildForm receives the current instance, or null if there is none, plus a factory that
    // builds a new window on the main database. The cast is needed because it returns a base
    // pointer.
    FrmPieceWorkTrans = static_cast<TFrmPieceWorkTrans*>(OpenChildForm(
        FrmPieceWorkTrans, [](QWidget* owner) { return new TFrmPieceWorkTrans(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
