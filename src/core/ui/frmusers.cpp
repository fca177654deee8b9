/*
 * Builds the users window: an upper grid of users and a lower grid of the selected user's rights.
 * The window also has the user dialog and the password dialog. The grid's own insert, edit and
 * delete on users are stopped by hooks and replaced by queued calls to InsertUser, EditUser and
 * DeleteUser. Those calls run the user dialog on a separate table view through UserDialogRunner,
 * then refresh and relocate the grid. The TDmUsers module supplies both tables, the TUsers rules
 * and the held row of a supervisor's own record. That held row is taken in the constructor and
 * released in WindowClosing.
 */
#include "frmusers.h"

#include "core/dmmain.h"
#include "core/dmusers.h"
#include "core/globaldata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "ui/commands.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"
#include "ui/windowmodel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// QPointer clears itself when the window is destroyed, so OpenUsersWindow never hands a deleted
// window back to OpenChildForm.
QPointer<TFrmUsers> FrmUsers;

const QString RightNameField = QStringLiteral("RightName");

} // namespace

// The runner is a function-local static, so a test's replacement stays in force for every later
// call. The default runs a modal TFrmUserDlg and reports true only when it was accepted.
std::function<bool(TEnhTable*, bool, QWidget*)>& TFrmUsers::UserDialogRunner()
{
    static std::function<bool(TEnhTable*, bool, QWidget*)> runner = [](TEnhTable* view, bool box, QWidget* parent) {
        TFrmUserDlg dlg(view, box, parent);
        return dlg.exec() == QDialog::Accepted;
    };
    return runner;
}

// The data module is passed to Adopt, and the returned pointer is kept in m_dm.
TFrmUsers::TFrmUsers(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_db(db), m_dm(Adopt(std::make_unique<TDmUsers>(db, Global().Session)))
{
    setWindowTitle(QStringLiteral("Χρήστες εφαρμογής"));
    setObjectName(QStringLiteral("FrmUsers"));

    lblUser = new QLabel(this);
    QFont bold = lblUser->font();
    bold.setBold(true);
    lblUser->setFont(bold);

    // Users by login name; rights of the selected user below.
    m_users = m_dm->Users();
    m_rights = m_dm->Rights();
    m_usersSource = new TEnhDataSource(m_users, this);
    m_rightsSource = new TEnhDataSource(m_rights, this);

    // The grid never inserts, changes or deletes users itself: the dialog does.
    Hooks() << m_users->BeforeInsert.Add([this](TEnhDataSet*) {
        QMetaObject::invokeMethod(this, [this] { InsertUser(); }, Qt::QueuedConnection);
        Abort();
    });
    Hooks() << m_users->BeforeEdit.Add([this](TEnhDataSet*) {
        QMetaObject::invokeMethod(this, [this] { EditUser(); }, Qt::QueuedConnection);
        Abort();
    });
    Hooks() << m_users->BeforeDelete.Add([this](TEnhDataSet*) {
        QMetaObject::invokeMethod(this, [this] { DeleteUser(); }, Qt::QueuedConnection);
        Abort();
    });

    grdUsers = new TEnhDBGrid(this);
    grdUsers->setObjectName(QStringLiteral("grdUsers"));
    grdUsers->SetColumns({{QStringLiteral("UsrLogName"), QStringLiteral("Κωδικός"), 12, true},
                          {QStringLiteral("UsrName"), QStringLiteral("Ονοματεπώνυμο"), 32, true},
                          {QStringLiteral("UsrSupervisor"), QStringLiteral("Supervisor"), 10, true},
                          {QStringLiteral("UsrId"), QStringLiteral("Αριθμός"), 8, true}});
    grdUsers->SetDataSource(m_usersSource);
    grdUsers->SetLayoutSection(IniSection());
    // Filters go on both the grid and its viewport; mouse double clicks arrive at the viewport,
    // which eventFilter checks.
    grdUsers->installEventFilter(this);
    grdUsers->viewport()->installEventFilter(this);

    // The pick list shows the right names in RightsList order; the rights grid stores the chosen
    // text in the RightName field.
    QStringList names;
    for (const TRightInfo& r : RightsList())
        names << r.name;
    grdRights = new TEnhDBGrid(this);
    grdRights->setObjectName(QStringLiteral("grdRights"));
    TGridColumn rightColumn{RightNameField, QStringLiteral("Εργασίες που εκτελεί ο χρήστης"), 45};
    rightColumn.pickList = names;
    grdRights->SetColumns({rightColumn});
    grdRights->SetDataSource(m_rightsSource);
    grdRights->SetLayoutSection(IniSection());
    grdRights->SetAdjustColumnWidth(true);

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_usersSource);
    // The navigator works on whichever grid has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == grdUsers || grdUsers->isAncestorOf(now))
            navigator->SetDataSource(m_usersSource);
        else if (now == grdRights || grdRights->isAncestorOf(now))
            navigator->SetDataSource(m_rightsSource);
    });

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(grdUsers);
    split->addWidget(grdRights);
    // The users grid gets three parts of the height for every two of the rights grid.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    MainLayout()->addWidget(lblUser);
    MainLayout()->addWidget(split, 1);
    resize(640, 480);

    // Without the current user nothing here can be decided.
    TUserRow me;
    // Returning here leaves m_ready false, and OpenUsersWindow then closes the window.
    if (!m_dm->Rules().FindUser(Global().Session->userId, &me)) {
        ShowError(this, QStringLiteral("Δεν βρέθηκε ο τρέχων χρήστης της εφαρμογής"));
        return;
    }
    if (me.supervisor) {
        // A supervisor's own row stays held while the window is open.
        m_dm->HoldSelf(me.id);
    }
    ShowCurrentUser();
    // Starts with the cursor on the logged-in user's own row.
    m_users->Locate(QStringLiteral("UsrId"), {me.id});
    m_ready = true;
}

void TFrmUsers::ShowCurrentUser()
{
    TUserRow me;
    if (m_dm->Rules().FindUser(Global().Session->userId, &me))
        lblUser->setText(QStringLiteral("Χρήστης εφαρμογής : %1 - %2").arg(me.login, me.name));
}

// Refresh drops the cursor position, so the saved row is located again by id. The label is redrawn
// because the saved row may be the current user's own name.
void TFrmUsers::AfterUserSaved(int id)
{
    m_users->Refresh();
    m_users->Locate(QStringLiteral("UsrId"), {id});
    ShowCurrentUser();
}

void TFrmUsers::InsertUser()
{
    RunGuarded(
        [this] {
            // The view belongs to this scope and is destroyed when the lambda ends. For a new user
            // the supervisor box is always enabled. The id is read only after an accepted dialog
            // has posted the row.
            const std::unique_ptr<TEnhTable> view = m_dm->NewUserView();
            if (UserDialogRunner()(view.get(), true, this))
                AfterUserSaved(view->FieldByName(QStringLiteral("UsrId"))->AsInteger());
            else if (view->IsEditing())
                view->Cancel();
        },
        this);
}

void TFrmUsers::EditUser()
{
    RunGuarded(
        [this] {
            if (m_users->IsEmpty())
                return;
            // The check throws for an ordinary user choosing someone else, which leaves the lambda
            // before any dialog opens. For the user's own row it returns false, which disables the
            // box.
            const int id = m_users->FieldByName(QStringLiteral("UsrId"))->AsInteger();
            const bool box = m_dm->Rules().CheckMayEditUser(id);
            // Only a supervisor holds his own row, so this branch never runs for an ordinary user.
            if (m_dm->HoldsSelf() && id == Global().Session->userId) {
                // A supervisor edits himself through the row already held.
                TEnhTable* self = m_dm->Self();
                UserDialogRunner()(self, false, this);
                // Whatever the dialog did, the held row is put back into edit state so it stays
                // held until WindowClosing.
                if (!self->IsEditing())
                    self->Edit();
                AfterUserSaved(id);
                return;
            }
            const std::unique_ptr<TEnhTable> view = m_dm->UserView(id);
            if (UserDialogRunner()(view.get(), box, this))
                AfterUserSaved(id);
            else if (view->IsEditing())
                view->Cancel();
        },
        this);
}

void TFrmUsers::DeleteUser()
{
    RunGuarded(
        [this] {
            if (m_users->IsEmpty())
                return;
            const int id = m_users->FieldByName(QStringLiteral("UsrId"))->AsInteger();
            // The permission check and the deletion of both the user and his rights rows happen
            // inside the rules. The rights grid is refreshed as well, because its rows for that
            // user are gone.
            m_dm->Rules().DeleteUser(id);
            m_users->Refresh();
            m_rights->Refresh();
        },
        this);
}

void TFrmUsers::WindowClosing()
{
    // Released before the base closing so the held row is not kept past the window.
    m_dm->ReleaseSelf();
    TFrmBasic::WindowClosing();
}

bool TFrmUsers::eventFilter(QObject* watched, QEvent* event)
{
    // Double click on a user, or Enter, opens him in the dialog.
    if (event->type() == QEvent::MouseButtonDblClick && watched == grdUsers->viewport()) {
        // The event is consumed so the grid does not start its own in-place edit on the double
        // click.
        EditUser();
        return true;
    }
    return TFrmBasic::eventFilter(watched, event);
}

TFrmUserDlg::TFrmUserDlg(TEnhTable* view, bool supervisorBox, QWidget* parent)
    : QDialog(parent), m_view(view), m_source(new TEnhDataSource(view, this))
{
    setWindowTitle(QStringLiteral("Στοιχεία χρήστη"));
    edLogin = new TEnhDBEdit(this);
    edLogin->Bind(m_source, QStringLiteral("UsrLogName"));
    edName = new TEnhDBEdit(this);
    edName->Bind(m_source, QStringLiteral("UsrName"));
    chkSupervisor = new QCheckBox(QStringLiteral("Είναι supervisor"), this);
    // The box is not data-bound: it starts from the field's value and each toggle writes back
    // through the guarded call below.
    chkSupervisor->setChecked(view->FieldByName(QStringLiteral("UsrSupervisor"))->AsBoolean());
    chkSupervisor->setEnabled(supervisorBox);
    connect(chkSupervisor, &QCheckBox::toggled, this, [this](bool on) {
        RunGuarded([&] { m_view->FieldByName(QStringLiteral("UsrSupervisor"))->SetValue(on); }, this);
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ονομα πρόσβασης χρήστη"), edLogin);
    form->addRow(QStringLiteral("Πλήρες ονοματεπώνυμο χρήστη"), edName);
    form->addRow(QString(), chkSupervisor);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* password = buttons->addButton(QStringLiteral("Κωδικός ασφαλείας"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Ακυρο"), QDialogButtonBox::RejectRole);
    // The dialog closes only when saving succeeded; on an error it stays open with the entered
    // values.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (TrySave())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        if (m_view->IsEditing())
            m_view->Cancel();
        reject();
    });
    connect(password, &QPushButton::clicked, this, [this] {
        TFrmPasswordDlg dlg(this);
        // A refused pair of passwords reopens the password dialog. For example, "abc" against
        // "abd" throws a mismatch error, RunGuarded returns false and the loop shows the dialog
        // again. Cancelling that dialog ends the loop.
        while (dlg.exec() == QDialog::Accepted) {
            if (RunGuarded([&] { ChangePassword(dlg.edPassword->text(), dlg.edConfirm->text()); }, this))
                break;
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TFrmUserDlg::TrySave()
{
    return RunGuarded(
        [this] {
            // The editors push their text into the record first; otherwise Post would save the
            // values from before typing.
            edLogin->UpdateRecord();
            edName->UpdateRecord();
            m_view->Post();
        },
        this);
}

void TFrmUserDlg::ChangePassword(const QString& password, const QString& confirmation)
{
    // Checked first, so a mismatch leaves the row untouched and never puts it into edit state.
    CheckPasswordPair(password, confirmation);
    if (!m_view->IsEditing())
        m_view->Edit();
    // Only the hashed form produced by ProtectPassword is stored, never the typed text.
    m_view->FieldByName(QStringLiteral("UsrPassword"))->SetValue(ProtectPassword(password));
}

TFrmPasswordDlg::TFrmPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Κωδικός ασφαλείας χρήστη"));
    auto box = [this] {
        auto* e = new QLineEdit(this);
        e->setEchoMode(QLineEdit::Password);
        // Same limit that ProtectPassword enforces, so typing cannot go past it.
        e->setMaxLength(MaxPasswordLength);
        return e;
    };
    edPassword = box();
    edConfirm = box();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Κωδικός ασφαλείας:"), edPassword);
    form->addRow(QStringLiteral("Επιβεβαίωση κωδικού ασφαλείας:"), edConfirm);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Ακυρο"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void OpenUsersWindow()
{
    // Without the main data module there is no database to open the window on.
    if (!DmMain())
        return;
    QWidget* w = OpenChildForm(FrmUsers, [](QWidget* owner) { return new TFrmUsers(DmMain()->dbMain(), owner); });
    FrmUsers = static_cast<TFrmUsers*>(w);
    if (FrmUsers && !FrmUsers->Ready())
        FrmUsers->CloseWindow();
}

} // namespace varelo
