/*
 * Tests the users window and its user dialog against a fresh test database. It covers a supervisor
 * adding, editing and deleting users and granting rights, an ordinary user being refused at each
 * step, and the dialog's checks for a duplicate login and a missing password. init replaces the
 * dialog hooks so that every message lands in m_messages and every question is answered yes.
 * cleanup clears those hooks and restores the real dialog runner saved in initTestCase, so any
 * test may assign its own TFrmUsers::UserDialogRunner. LogInAs must run before the window is
 * built, because the window reads the global session.
 */
#include "core/dmusers.h"
#include "core/globaldata.h"
#include "core/ui/frmusers.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using namespace varelo;

namespace {

// Inserts a user whose name is the login in upper case and whose protected password is "pw", and
// returns the new UsrId from the RETURNING clause.
int AddUser(TEnhDatabase* db, const QString& login, bool supervisor)
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login.toUpper(), ProtectPassword(QStringLiteral("pw")), supervisor});
    // next() has to move onto the single returned row before value(0) can be read.
    q.next();
    return q.value(0).toInt();
}

} // namespace

class TestFrmUsers : public QObject {
    Q_OBJECT
    QStringList m_messages;
    // Holds the runner as it was before any test replaced it, so cleanup can put it back.
    std::function<bool(TEnhTable*, bool, QWidget*)> m_realDialog;

    // Only the global session changes, so the id and flag given here should match the row inserted
    // for that user.
    void LogInAs(int id, bool supervisor)
    {
        Global().Session->userId = id;
        Global().Session->supervisor = supervisor;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Copied once, before any test assigns a runner of its own.
        m_realDialog = TFrmUsers::UserDialogRunner();
    }
    void init()
    {
        m_messages.clear();
        // Records each message in the order shown, so tests can check it with takeFirst or value.
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        // Answers every confirmation with yes, so a delete goes ahead without showing a dialog.
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        // The test lambdas capture locals of a finished test, so they must not stay installed for
        // the next one.
        DialogHooks() = {};
        TFrmUsers::UserDialogRunner() = m_realDialog;
    }

    void supervisorManagesUsersAndRights()
    {
        TTestDatabase t;
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        LogInAs(boss, true);
        TFrmUsers w(t.db());
        QVERIFY(w.Ready());
        QCOMPARE(w.windowTitle(), QStringLiteral("Χρήστες εφαρμογής"));
        QCOMPARE(w.lblUser->text(), QStringLiteral("Χρήστης εφαρμογής : boss - BOSS"));
        // Both inserted users are listed.
        QCOMPARE(w.Users()->RecordCount(), 2);
        // His own row is held: another workstation cannot change it meanwhile.
        auto other = t.connectAgain();
        auto theirs = other->NewTable(QStringLiteral("FUSERS"), true);
        QVERIFY(theirs->FindKey({boss}));
        QVERIFY_THROWS_EXCEPTION(VareloError, theirs->Edit());

        // A new user goes through the dialog, with the supervisor box enabled,
        // and is saved only with a password.
        bool boxOffered = false;
        // The first TrySave, made without a password, must fail and show the password message. The
        // runner then sets a matching pair of passwords and saves again. Its return value tells
        // InsertUser whether the new row was kept.
        TFrmUsers::UserDialogRunner() = [&](TEnhTable* view, bool box, QWidget* parent) {
            boxOffered = box;
            TFrmUserDlg dlg(view, box, parent);
            view->FieldByName(QStringLiteral("UsrLogName"))->SetValue(QStringLiteral("νέος"));
            view->FieldByName(QStringLiteral("UsrName"))->SetValue(QStringLiteral("Νέος Χρήστης"));
            if (dlg.TrySave())
                return false;
            dlg.ChangePassword(QStringLiteral("κλειδί"), QStringLiteral("κλειδί"));
            return dlg.TrySave();
        };
        w.InsertUser();
        QVERIFY(boxOffered);
        QCOMPARE(m_messages.takeFirst(), QStringLiteral("Ο χρήστης πρέπει να έχει κωδικό ασφαλείας"));
        // The new user is the current record, and UsrSupervisor stays false because the box was
        // offered but never ticked.
        QCOMPARE(w.Users()->RecordCount(), 3);
        QCOMPARE(w.Users()->FieldByName(QStringLiteral("UsrLogName"))->AsString(), QStringLiteral("νέος"));
        QCOMPARE(w.Users()->FieldByName(QStringLiteral("UsrSupervisor"))->AsBoolean(), false);

        // Editing himself: no supervisor box.
        QVERIFY(w.Users()->Locate(QStringLiteral("UsrId"), {boss}));
        // This runner posts the view itself and opens no dialog.
        TFrmUsers::UserDialogRunner() = [&](TEnhTable* view, bool box, QWidget*) {
            boxOffered = box;
            view->FieldByName(QStringLiteral("UsrName"))->SetValue(QStringLiteral("Ο Διευθυντής"));
            view->Post();
            return true;
        };
        w.EditUser();
        QVERIFY(!boxOffered);
        // The label is refreshed from the edited row of the logged-in user.
        QCOMPARE(w.lblUser->text(), QStringLiteral("Χρήστης εφαρμογής : boss - Ο Διευθυντής"));

        // Rights of the clerk: a picked name becomes its code; no code, no row.
        QVERIFY(w.Users()->Locate(QStringLiteral("UsrId"), {clerk}));
        // Holds the rights of the located user, here the clerk.
        TEnhTable* rights = w.Rights();
        rights->Append();
        // Posting a right whose task was never set throws the no-task error.
        try {
            rights->Post();
            QFAIL("a right without its task was saved");
        } catch (const VareloError& e) {
            QCOMPARE(e.message(), QStringLiteral("Δεν έχει οριστεί εργασία"));
        }
        rights->FieldByName(QStringLiteral("RightName"))->SetValue(QStringLiteral("Χωρίς διαχείριση κινήσεων"));
        // Setting RightName looks up its code, and this name gives RegId 2.
        QCOMPARE(rights->FieldByName(QStringLiteral("RegId"))->AsInteger(), 2);
        rights->Post();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT RegId FROM FRIGHTS WHERE UsrId = ?"), {clerk}).toInt(), 2);

        // He cannot delete himself; deleting the clerk takes his rights too.
        QVERIFY(w.Users()->Locate(QStringLiteral("UsrId"), {boss}));
        // Deleting the logged-in user only shows a message. value(0) returns an empty string when
        // nothing was shown, so a missing message fails the compare instead of crashing.
        w.DeleteUser();
        QCOMPARE(m_messages.value(0), QStringLiteral("Δεν επιτρέπεται η διαγραφή του τρέχοντος χρήστη"));
        QVERIFY(w.Users()->Locate(QStringLiteral("UsrId"), {clerk}));
        // The question hook says yes, so the clerk is deleted together with his one right: two
        // users remain and FRIGHTS is empty.
        w.DeleteUser();
        QCOMPARE(w.Users()->RecordCount(), 2);
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FRIGHTS")).toInt(), 0);

        w.close();
        // Edit from the second connection now succeeds, and Cancel leaves the row as it was.
        theirs->Edit(); // released when the window closed
        theirs->Cancel();
    }

    // An ordinary user cannot insert users, because the runner is never called, and cannot edit
    // another user. He can edit himself without the box, and appending a right throws and leaves
    // Rights in Browse.
    void ordinaryUserPaths()
    {
        TTestDatabase t;
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        LogInAs(clerk, false);
        TFrmUsers w(t.db());
        // boxOffered starts true so that the later check proves the runner set it to false.
        bool called = false, boxOffered = true;
        TFrmUsers::UserDialogRunner() = [&](TEnhTable*, bool box, QWidget*) {
            called = true;
            boxOffered = box;
            return false;
        };
        w.InsertUser();
        QVERIFY(!called);
        QCOMPARE(m_messages.takeFirst(), QStringLiteral("Δεν υπάρχουν δικαιώματα εισαγωγής χρηστών"));
        QVERIFY(w.Users()->Locate(QStringLiteral("UsrId"), {boss}));
        w.EditUser();
        QCOMPARE(m_messages.takeFirst(), QStringLiteral("Δεν υπάρχουν δικαιώματα μεταβολής χρηστών"));
        QVERIFY(w.Users()->Locate(QStringLiteral("UsrId"), {clerk}));
        w.EditUser();
        QVERIFY(called);
        QVERIFY(!boxOffered); // his own name and password, never the supervisor box
        try {
            w.Rights()->Append();
            QFAIL("an ordinary user added a right");
        } catch (const VareloError& e) {
            QCOMPARE(e.message(), QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
        }
        QCOMPARE(w.Rights()->State(), TDataSetState::Browse);
    }

    // Drives TFrmUserDlg on a new-user view from TDmUsers, with no window involved.
    void userDialogRefusesExistingLogin()
    {
        TTestDatabase t;
        AddUser(t.db(), QStringLiteral("Μαρία"), false);
        LogInAs(AddUser(t.db(), QStringLiteral("boss"), true), true);
        TDmUsers dm(t.db(), Global().Session);
        const std::unique_ptr<TEnhTable> view = dm.NewUserView();
        TFrmUserDlg dlg(view.get(), true);
        // Logins are compared ignoring case, so "ΜΑΡΊΑ" collides with the existing "Μαρία". The
        // save is refused and the view stays in Insert.
        view->FieldByName(QStringLiteral("UsrLogName"))->SetValue(QStringLiteral("ΜΑΡΊΑ"));
        QVERIFY(!dlg.TrySave());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ο χρήστης ΜΑΡΊΑ υπάρχει ήδη")});
        QCOMPARE(view->State(), TDataSetState::Insert);
        // A mismatched password pair throws at once.
        QVERIFY_THROWS_EXCEPTION(VareloError, dlg.ChangePassword(QStringLiteral("a"), QStringLiteral("b")));
        dlg.ChangePassword(QStringLiteral("abc"), QStringLiteral("abc"));
        view->FieldByName(QStringLiteral("UsrLogName"))->SetValue(QStringLiteral("Πέτρος"));
        QVERIFY(dlg.TrySave());
        // A lower-case login with an upper-case password still finds the saved user, so both are
        // matched ignoring case.
        QVERIFY(TUsers(t.db(), Global().Session).CheckLogin(QStringLiteral("πέτρος"), QStringLiteral("ABC")).id > 0);
    }
};

QTEST_MAIN(TestFrmUsers)
#include "test_frmusers.moc"
