#include "core/globaldata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {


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
    Global().UserId = id;
    Global().Supervisor = supervisor;
}

} // namespace

class TestUsers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passwordsIgnoreCaseAndAreNeverStoredPlain()
    {
        const QString stored = ProtectPassword(QStringLiteral("abc"));
        QVERIFY(!stored.contains(QLatin1String("ABC"), Qt::CaseInsensitive));
        QVERIFY(PasswordMatches(stored, QStringLiteral("ABC")));
        QVERIFY(PasswordMatches(stored, QStringLiteral("aBc")));
        QVERIFY(!PasswordMatches(stored, QStringLiteral("abd")));
        QVERIFY(ProtectPassword(QStringLiteral("abc")) != stored); // salted
        QVERIFY(PasswordMatches(ProtectPassword(QStringLiteral("κωδικός")), QStringLiteral("ΚΩΔΙΚΌΣ")));
        QVERIFY(!ErrorOf([] { ProtectPassword(QStringLiteral("12345678901")); }).isEmpty());
        QCOMPARE(ErrorOf([] { CheckPasswordPair(QStringLiteral("a"), QStringLiteral("b")); }),
                 QStringLiteral("Ασυμφωνία στους κωδικούς ασφαλείας"));
    }

    void login()
    {
        TTestDatabase t;
        TUsers users(t.db());
        QVERIFY(users.Empty());
        QCOMPARE(ErrorOf([&] { users.CreateFirstSupervisor(QStringLiteral("  "), {}, QStringLiteral("pw")); }),
                 QStringLiteral("Το πεδίο 'Κωδικός χρήστη' πρέπει να έχει τιμή"));
        const TUserRow first = users.CreateFirstSupervisor(QStringLiteral("Διαχ"), QStringLiteral("Πρώτος"), QStringLiteral("Secret1"));
        QVERIFY(first.supervisor);
        QVERIFY(!users.Empty());
        QVERIFY(!ErrorOf([&] { users.CreateFirstSupervisor(QStringLiteral("x"), {}, QStringLiteral("y")); }).isEmpty());

        const TUserRow in = users.CheckLogin(QStringLiteral("ΔΙΑΧ"), QStringLiteral("secret1"));
        QCOMPARE(in.id, first.id);
        QCOMPARE(in.login, QStringLiteral("Διαχ"));
        QCOMPARE(ErrorOf([&] { users.CheckLogin(QStringLiteral("διαχ"), QStringLiteral("wrong")); }), QStringLiteral("Λάθος στοιχεία"));
        QCOMPARE(ErrorOf([&] { users.CheckLogin(QStringLiteral("άλλος"), QStringLiteral("secret1")); }), QStringLiteral("Λάθος στοιχεία"));
        QVERIFY(users.LoginExists(QStringLiteral("ΔΙΑΧ")));
        QVERIFY(!users.LoginExists(QStringLiteral("ΔΙΑΧ"), first.id));
    }

    void rightsOfOrdinaryUserAndSupervisor()
    {
        TTestDatabase t;
        TUsers users(t.db());
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        t.db()->Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (?, 301), (?, 2)"), {clerk, clerk});

        LogInAs(clerk, false);
        QVERIFY(users.HasRight(301));
        QVERIFY(!users.HasRight(302));
        QCOMPARE(ErrorOf([&] { users.RequireRight(302); }),
                 QStringLiteral("Μεταβολή κίνησης Ταμείου : \nΔεν υπάρχουν δικαιώματα εκτέλεσης της εργασίας"));
        QCOMPARE(ErrorOf([&] { users.CheckMayInsertUser(); }), QStringLiteral("Δεν υπάρχουν δικαιώματα εισαγωγής χρηστών"));
        QCOMPARE(users.CheckMayEditUser(clerk), false); // himself, without the supervisor box
        QCOMPARE(ErrorOf([&] { users.CheckMayEditUser(boss); }), QStringLiteral("Δεν υπάρχουν δικαιώματα μεταβολής χρηστών"));
        QCOMPARE(ErrorOf([&] { users.CheckMayChangeRights(); }),
                 QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
        QCOMPARE(ErrorOf([&] { users.DeleteUser(boss); }), QStringLiteral("Δεν υπάρχουν δικαιώματα διαγραφής χρηστών"));

        LogInAs(boss, true);
        QVERIFY(users.HasRight(302)); // a supervisor holds every right
        QCOMPARE(users.CheckMayEditUser(clerk), true);
        QCOMPARE(users.CheckMayEditUser(boss), false);
        QCOMPARE(ErrorOf([&] { users.DeleteUser(boss); }), QStringLiteral("Δεν επιτρέπεται η διαγραφή του τρέχοντος χρήστη"));
        users.DeleteUser(clerk);
        QVERIFY(!users.FindUser(clerk));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FRIGHTS")).toInt(), 0);

        LogInAs(9999, true);
        QCOMPARE(ErrorOf([&] { users.HasRight(101); }),
                 QStringLiteral("Δεν βρέθηκε ο τρέχων χρήστης της εφαρμογής. Η εργασία δεν μπορεί να εκτελεστεί"));
    }

    void rightNames()
    {
        QCOMPARE(RightsList().size(), 13);
        QCOMPARE(RightName(203), QStringLiteral("Διαγραφή Πληρωμής"));
        QCOMPARE(RightCode(QStringLiteral("Χωρίς διαχείριση στατιστικών")), 4);
        QCOMPARE(RightCode(QStringLiteral("άγνωστο")), 0);
    }
};

QTEST_GUILESS_MAIN(TestUsers)
#include "test_users.moc"
