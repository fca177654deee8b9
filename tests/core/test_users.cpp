/*
 * Tests the user rules. It covers protecting and matching passwords, creating the first supervisor
 * and logging in, rights for ordinary users and supervisors, and rules answered for an explicit
 * TSessionContext instead of the global session. It also covers the password requirement for new
 * users, the refusals enforced by the TDmUsers tables themselves, and the fixed list of right
 * names. AddUser writes straight into FUSERS and LogInAs only changes the global session, so each
 * test first arranges the rows and then chooses who asks.
 */
#include "core/companies.h"
#include "core/dmusers.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "core/sessioncontext.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {


// The user's name is the login followed by " Όνομα", and the password is stored through
// ProtectPassword.
int AddUser(TEnhDatabase* db, const QString& login, bool supervisor, const QString& password = QStringLiteral("pw"))
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login + QStringLiteral(" Όνομα"), ProtectPassword(password), supervisor});
    q.next();
    return q.value(0).toInt();
}

void LogInAs(int id, bool supervisor)
{
    Global().Session->userId = id;
    Global().Session->supervisor = supervisor;
}

} // namespace

class TestUsers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passwordsIgnoreCaseAndAreNeverStoredPlain()
    {
        const QString stored = ProtectPassword(QStringLiteral("abc"));
        // The stored form must not hold the password in any letter case, yet matching ignores
        // case.
        QVERIFY(!stored.contains(QLatin1String("ABC"), Qt::CaseInsensitive));
        QVERIFY(PasswordMatches(stored, QStringLiteral("ABC")));
        QVERIFY(PasswordMatches(stored, QStringLiteral("aBc")));
        QVERIFY(!PasswordMatches(stored, QStringLiteral("abd")));
        // Protecting the same text twice gives two different strings.
        QVERIFY(ProtectPassword(QStringLiteral("abc")) != stored); // salted
        // Case is also ignored for Greek letters with accents.
        QVERIFY(PasswordMatches(ProtectPassword(QStringLiteral("κωδικός")), QStringLiteral("ΚΩΔΙΚΌΣ")));
        // An 11-character password is refused. Only the fact of an error is checked.
        QVERIFY(!ErrorOf([] { ProtectPassword(QStringLiteral("12345678901")); }).isEmpty());
        QCOMPARE(ErrorOf([] { CheckPasswordPair(QStringLiteral("a"), QStringLiteral("b")); }),
                 QStringLiteral("Ασυμφωνία στους κωδικούς ασφαλείας"));
    }

    void login()
    {
        TTestDatabase t;
        TUsers users(t.db(), Global().Session);
        // Empty holds before any user exists, and a blank login is refused with the field-required
        // message.
        QVERIFY(users.Empty());
        QCOMPARE(ErrorOf([&] { users.CreateFirstSupervisor(QStringLiteral("  "), {}, QStringLiteral("pw")); }),
                 QStringLiteral("Το πεδίο 'Κωδικός χρήστη' πρέπει να έχει τιμή"));
        const TUserRow first = users.CreateFirstSupervisor(QStringLiteral("Διαχ"), QStringLiteral("Πρώτος"), QStringLiteral("Secret1"));
        QVERIFY(first.supervisor);
        QVERIFY(!users.Empty());
        // Once a user exists, a second first supervisor is refused.
        QVERIFY(!ErrorOf([&] { users.CreateFirstSupervisor(QStringLiteral("x"), {}, QStringLiteral("y")); }).isEmpty());

        // The login lookup ignores case and returns the login as it was stored, "Διαχ".
        const TUserRow in = users.CheckLogin(QStringLiteral("ΔΙΑΧ"), QStringLiteral("secret1"));
        QCOMPARE(in.id, first.id);
        QCOMPARE(in.login, QStringLiteral("Διαχ"));
        // A wrong password and an unknown login give the same message.
        QCOMPARE(ErrorOf([&] { users.CheckLogin(QStringLiteral("διαχ"), QStringLiteral("wrong")); }), QStringLiteral("Λάθος στοιχεία"));
        QCOMPARE(ErrorOf([&] { users.CheckLogin(QStringLiteral("άλλος"), QStringLiteral("secret1")); }), QStringLiteral("Λάθος στοιχεία"));
        QVERIFY(users.LoginExists(QStringLiteral("ΔΙΑΧ")));
        // The second argument leaves that user id out, so a user's own login does not count as
        // taken.
        QVERIFY(!users.LoginExists(QStringLiteral("ΔΙΑΧ"), first.id));
    }

    void rightsOfOrdinaryUserAndSupervisor()
    {
        TTestDatabase t;
        TUsers users(t.db(), Global().Session);
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        // The clerk holds rights 301 and 2, but not 302.
        t.db()->Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (?, 301), (?, 2)"), {clerk, clerk});

        LogInAs(clerk, false);
        QVERIFY(users.HasRight(301));
        QVERIFY(!users.HasRight(302));
        // The refusal begins with the right's name and a line break.
        QCOMPARE(ErrorOf([&] { users.RequireRight(302); }),
                 QStringLiteral("Μεταβολή κίνησης Ταμείου : \nΔεν υπάρχουν δικαιώματα εκτέλεσης της εργασίας"));
        QCOMPARE(ErrorOf([&] { users.CheckMayInsertUser(); }), QStringLiteral("Δεν υπάρχουν δικαιώματα εισαγωγής χρηστών"));
        // CheckMayEditUser returns whether the supervisor box is offered, and throws when the user
        // may not edit at all.
        QCOMPARE(users.CheckMayEditUser(clerk), false); // himself, without the supervisor box
        QCOMPARE(ErrorOf([&] { users.CheckMayEditUser(boss); }), QStringLiteral("Δεν υπάρχουν δικαιώματα μεταβολής χρηστών"));
        QCOMPARE(ErrorOf([&] { users.CheckMayChangeRights(); }),
                 QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
        // The delete-rights check comes before the self-delete check here, since boss is not the
        // clerk.
        QCOMPARE(ErrorOf([&] { users.DeleteUser(boss); }), QStringLiteral("Δεν υπάρχουν δικαιώματα διαγραφής χρηστών"));

        LogInAs(boss, true);
        QVERIFY(users.HasRight(302)); // a supervisor holds every right
        QCOMPARE(users.CheckMayEditUser(clerk), true);
        // The boss may edit himself, but without the box.
        QCOMPARE(users.CheckMayEditUser(boss), false);
        QCOMPARE(ErrorOf([&] { users.DeleteUser(boss); }), QStringLiteral("Δεν επιτρέπεται η διαγραφή του τρέχοντος χρήστη"));
        // Deleting the clerk also removes his FRIGHTS rows.
        users.DeleteUser(clerk);
        QVERIFY(!users.FindUser(clerk));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FRIGHTS")).toInt(), 0);

        // An id with no FUSERS row throws even when the flag says supervisor.
        LogInAs(9999, true);
        QCOMPARE(ErrorOf([&] { users.HasRight(101); }),
                 QStringLiteral("Δεν βρέθηκε ο τρέχων χρήστης της εφαρμογής. Η εργασία δεν μπορεί να εκτελεστεί"));
    }

    // Rules given a context answer for its user and company, not for the
    // run's: on one database, the clerk and the boss get different answers
    // from the same rules while the run's user is nobody.
    void contextsDecideWhoAsks_data()
    {
        // Each row gives the answers expected for a context of that kind. An empty message means
        // allowed.
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<bool>("right302");
        QTest::addColumn<QString>("insertUser");
        QTest::addColumn<bool>("parameters");
        QTest::addColumn<QString>("deleteCompany");
        QTest::newRow("ordinary user")
            << false << false << "Δεν υπάρχουν δικαιώματα εισαγωγής χρηστών" << false
            << "Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία";
        // The context's company is the current one, not the run's.
        QTest::newRow("supervisor") << true << true << "" << true
                                    << "Δεν μπορεί να διαγραφεί η τρέχουσα Εταιρία\nΑλλάξτε Εταιρία και Δοκιμάστε ξανά";
    }
    void contextsDecideWhoAsks()
    {
        QFETCH(bool, supervisor);
        QFETCH(bool, right302);
        QFETCH(QString, insertUser);
        QFETCH(bool, parameters);
        QFETCH(QString, deleteCompany);
        TTestDatabase t;
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        // The run's user is id 0 with company 1, while the context uses company 2.
        LogInAs(0, false);
        Global().Session->companyCode = 1;

        TSessionContext context;
        context.userId = supervisor ? boss : clerk;
        context.supervisor = supervisor;
        context.companyCode = 2;
        // The rules are built from the context, not from Global().Session.
        const TUsers users(t.db(), context);
        QCOMPARE(users.HasRight(302), right302);
        QCOMPARE(ErrorOf([&] { users.CheckMayInsertUser(); }), insertUser);
        QCOMPARE(MayChangeParameters(t.db(), context), parameters);
        // The supervisor row expects the current-company refusal for company 2, which shows the
        // context's company is used.
        QCOMPARE(ErrorOf([&] { TCompanies(t.db(), context).CheckMayDelete(2); }), deleteCompany);
        // Without a context the same rules ask for the run's user, who is nobody.
        QCOMPARE(ErrorOf([&] { TUsers(t.db(), Global().Session).HasRight(302); }),
                 QStringLiteral("Δεν βρέθηκε ο τρέχων χρήστης της εφαρμογής. Η εργασία δεν μπορεί να εκτελεστεί"));
    }

    // A user without a password could never log in: no caller saves one.
    void newUserNeedsAPassword()
    {
        TTestDatabase t;
        LogInAs(AddUser(t.db(), QStringLiteral("boss"), true), true);
        // A user already exists, yet the password-required error is the one reported.
        QCOMPARE(ErrorOf([&] { TUsers(t.db(), Global().Session).CreateFirstSupervisor(QStringLiteral("x"), {}, {}); }),
                 QStringLiteral("Το πεδίο 'Κωδικός ασφαλείας' πρέπει να έχει τιμή"));
        TDmUsers dm(t.db(), Global().Session);
        const std::unique_ptr<TEnhTable> view = dm.NewUserView();
        // Both the Users table and a new-user view refuse to post without a password and stay in
        // Insert. The view may already be editing, so Append runs only when it is not.
        for (TEnhTable* users : {dm.Users(), view.get()}) {
            if (!users->IsEditing())
                users->Append();
            users->FieldByName(QStringLiteral("UsrLogName"))->SetValue(QStringLiteral("νέος"));
            QCOMPARE(ErrorOf([&] { users->Post(); }), QStringLiteral("Ο χρήστης πρέπει να έχει κωδικό ασφαλείας"));
            QCOMPARE(users->State(), TDataSetState::Insert);
            users->Cancel();
        }
        // Neither refused post left a row behind.
        QVERIFY(!TUsers(t.db(), Global().Session).LoginExists(QStringLiteral("νέος")));
        TEnhTable* users = dm.Users();
        users->Append();
        users->FieldByName(QStringLiteral("UsrLogName"))->SetValue(QStringLiteral("νέος"));
        // Post succeeds once UsrPassword holds a protected value, and the new user is not a
        // supervisor.
        users->FieldByName(QStringLiteral("UsrPassword"))->SetValue(ProtectPassword(QStringLiteral("κλειδί")));
        users->Post();
        QCOMPARE(TUsers(t.db(), Global().Session).CheckLogin(QStringLiteral("ΝΈΟΣ"), QStringLiteral("ΚΛΕΙΔΊ")).supervisor, false);
    }

    // What an ordinary user may not do is refused by the module's tables for
    // every caller, and nothing is written.
    void ordinaryUserRefusedByTheRules_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        const QString users = QStringLiteral("Δεν υπάρχουν δικαιώματα μεταβολής χρηστών");
        const QString supervisorsOnly =
            QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία");
        // The action column names the step tried, and the error column gives the expected message.
        QTest::newRow("own supervisor box") << "own box" << users;
        QTest::newRow("own supervisor box, user view") << "own box in view" << users;
        QTest::newRow("another user") << "edit boss" << users;
        QTest::newRow("new user") << "insert" << QStringLiteral("Δεν υπάρχουν δικαιώματα εισαγωγής χρηστών");
        QTest::newRow("delete another user") << "delete boss" << QStringLiteral("Δεν υπάρχουν δικαιώματα διαγραφής χρηστών");
        QTest::newRow("delete himself") << "delete self" << QStringLiteral("Δεν επιτρέπεται η διαγραφή του τρέχοντος χρήστη");
        QTest::newRow("delete his own restriction") << "delete right" << supervisorsOnly;
        QTest::newRow("change his own restriction") << "edit right" << supervisorsOnly;
        QTest::newRow("add a right") << "insert right" << supervisorsOnly;
    }
    void ordinaryUserRefusedByTheRules()
    {
        QFETCH(QString, action);
        QFETCH(QString, error);
        TTestDatabase t;
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        // The clerk's single right row is checked at the end to prove nothing was deleted.
        t.db()->Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (?, 1)"), {clerk});
        LogInAs(clerk, false);
        TDmUsers dm(t.db(), Global().Session);
        TEnhTable* users = dm.Users();
        // Actions aimed at the boss locate his row, and every other action locates the clerk.
        QVERIFY(users->Locate(QStringLiteral("UsrId"), {action == QLatin1String("edit boss") ||
                                                                action == QLatin1String("delete boss")
                                                            ? boss
                                                            : clerk}));
        std::unique_ptr<TEnhTable> view;
        const QString message = ErrorOf([&] {
            if (action == QLatin1String("own box")) {
                users->Edit();
                users->FieldByName(QStringLiteral("UsrSupervisor"))->SetValue(true);
                users->Post();
            } else if (action == QLatin1String("own box in view")) {
                // UserView(clerk) is edited directly, without Edit.
                view = dm.UserView(clerk);
                view->FieldByName(QStringLiteral("UsrSupervisor"))->SetValue(true);
                view->Post();
            } else if (action == QLatin1String("edit boss")) {
                users->Edit();
            } else if (action == QLatin1String("insert")) {
                users->Append();
            } else if (action.startsWith(QLatin1String("delete ")) && !action.endsWith(QLatin1String("right"))) {
                users->Delete();
            } else if (action == QLatin1String("delete right")) {
                dm.Rights()->Delete();
            } else if (action == QLatin1String("edit right")) {
                dm.Rights()->Edit();
            } else if (action == QLatin1String("insert right")) {
                dm.Rights()->Append();
            }
        });
        QCOMPARE(message, error);
        if (view && view->IsEditing())
            view->Cancel();
        view.reset();
        // A supervisor holds every right, so a false answer shows the clerk's flag was never
        // stored.
        QVERIFY(!TUsers(t.db(), Global().Session).HasRight(101)); // still no supervisor
        // Still two users and one clerk right: nothing was written.
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FUSERS")).toInt(), 2);
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FRIGHTS WHERE UsrId = ?"), {clerk}).toInt(), 1);
        // A refused append must not leave Rights in Insert.
        QVERIFY(dm.Rights()->State() != TDataSetState::Insert);

        // His own name and password stay his to change.
        if (users->IsEditing())
            users->Cancel();
        // After any refusal, the clerk can still edit his own name.
        QVERIFY(users->Locate(QStringLiteral("UsrId"), {clerk}));
        users->Edit();
        users->FieldByName(QStringLiteral("UsrName"))->SetValue(QStringLiteral("Υπάλληλος"));
        users->Post();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT UsrName FROM FUSERS WHERE UsrId = ?"), {clerk}).toString(),
                 QStringLiteral("Υπάλληλος"));
    }

    // A supervisor keeps the others' boxes but never changes his own; a user
    // he deletes through the table takes his rights rows with him.
    void supervisorThroughTheRules()
    {
        TTestDatabase t;
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        t.db()->Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (?, 1), (?, 2)"), {clerk, clerk});
        LogInAs(boss, true);
        TDmUsers dm(t.db(), Global().Session);
        TEnhTable* users = dm.Users();
        QVERIFY(users->Locate(QStringLiteral("UsrId"), {boss}));
        // A supervisor clearing his own box is refused at Post.
        users->Edit();
        users->FieldByName(QStringLiteral("UsrSupervisor"))->SetValue(false);
        QCOMPARE(ErrorOf([&] { users->Post(); }),
                 QStringLiteral("Δεν επιτρέπεται η μεταβολή του supervisor στον τρέχοντα χρήστη"));
        users->Cancel();

        QVERIFY(users->Locate(QStringLiteral("UsrId"), {clerk}));
        users->Edit();
        // The duplicate check ignores case, so "BOSS" collides with "boss".
        users->FieldByName(QStringLiteral("UsrLogName"))->SetValue(QStringLiteral("BOSS"));
        QCOMPARE(ErrorOf([&] { users->Post(); }), QStringLiteral("Ο χρήστης BOSS υπάρχει ήδη"));
        users->FieldByName(QStringLiteral("UsrLogName"))->SetValue(QStringLiteral("clerk"));
        // Setting the box on another user is allowed.
        users->FieldByName(QStringLiteral("UsrSupervisor"))->SetValue(true);
        users->Post();
        QVERIFY(TUsers(t.db(), Global().Session).FindUser(clerk, nullptr));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT UsrSupervisor FROM FUSERS WHERE UsrId = ?"), {clerk}).toBool(),
                 true);

        QVERIFY(users->Locate(QStringLiteral("UsrId"), {clerk}));
        // Deleting through the table also removes the clerk's two FRIGHTS rows.
        users->Delete();
        QVERIFY(!TUsers(t.db(), Global().Session).FindUser(clerk, nullptr));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FRIGHTS")).toInt(), 0);
    }

    void rightNames()
    {
        // There are 13 named rights. A name maps to its code, and an unknown name gives 0.
        QCOMPARE(RightsList().size(), 13);
        QCOMPARE(RightName(203), QStringLiteral("Διαγραφή Πληρωμής"));
        QCOMPARE(RightCode(QStringLiteral("Χωρίς διαχείριση στατιστικών")), 4);
        QCOMPARE(RightCode(QStringLiteral("άγνωστο")), 0);
    }
};

QTEST_GUILESS_MAIN(TestUsers)
#include "test_users.moc"
