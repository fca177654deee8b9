/*
 * Tests the first-supervisor dialog and the login dialog against a fresh test database, driving
 * them through TrySave and TryLogin rather than their buttons. init collects every message into a
 * list that the tests compare, and cleanup removes that hook.
 */
#include "core/globaldata.h"
#include "core/ui/frmlogin.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "support/testdatabase.h"
#include "ui/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace varelo;

class TestFrmLogin : public QObject {
    Q_OBJECT
    QStringList m_messages;

private Q_SLOTS:
    void init()
    {
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
    }
    void cleanup() { DialogHooks() = {}; }

    // An installation without users gets its first supervisor before the login.
    void firstSupervisor()
    {
        TTestDatabase t;
        TFrmFirstUser dlg(t.db());
        dlg.edLogin->setText(QStringLiteral("Γιάννης"));
        dlg.edName->setText(QStringLiteral("Γιάννης Παπαδόπουλος"));
        dlg.edPassword->setText(QStringLiteral("abc"));
        dlg.edConfirm->setText(QStringLiteral("abd"));
        // The two password entries differ, so saving fails with a mismatch message and no user is
        // written.
        QVERIFY(!dlg.TrySave());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ασυμφωνία στους κωδικούς ασφαλείας")});
        QVERIFY(TUsers(t.db(), Global().Session).Empty());
        dlg.edPassword->clear();
        dlg.edConfirm->clear();
        m_messages.clear();
        // With both boxes empty, the password is reported as required.
        QVERIFY(!dlg.TrySave());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Το πεδίο 'Κωδικός ασφαλείας' πρέπει να έχει τιμή")});
        QVERIFY(TUsers(t.db(), Global().Session).Empty());
        dlg.edPassword->setText(QStringLiteral("abc"));
        dlg.edConfirm->setText(QStringLiteral("ABC"));
        QVERIFY(!dlg.TrySave()); // the two entries must be typed alike
        dlg.edConfirm->setText(QStringLiteral("abc"));
        QVERIFY(dlg.TrySave());
        // The login name and password match here regardless of case, although the confirmation had
        // to repeat the password exactly.
        const TUserRow user = TUsers(t.db(), Global().Session).CheckLogin(QStringLiteral("ΓΙΆΝΝΗΣ"), QStringLiteral("ABC"));
        QVERIFY(user.supervisor);
        QCOMPARE(user.name, QStringLiteral("Γιάννης Παπαδόπουλος"));
    }

    void loginDialog()
    {
        TTestDatabase t;
        // The companies are inserted out of code order, and the combo is expected to list them by
        // code, so 3 comes first.
        t.db()->Exec(QStringLiteral("INSERT INTO COMPANIS (CD, DESCR) VALUES (7, 'Επτά ΑΕ'), (3, 'Τρία ΟΕ')"));
        TUsers users(t.db(), Global().Session);
        users.CreateFirstSupervisor(QStringLiteral("boss"), QStringLiteral("Α"), QStringLiteral("pw"));
        t.db()->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("clerk"), QStringLiteral("Β"), ProtectPassword(QStringLiteral("x1")), false});

        TFrmLogin dlg(t.db());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Εισαγωγή στην εφαρμογή"));
        QCOMPARE(dlg.cbCompany->count(), 2);
        QCOMPARE(dlg.cbCompany->currentData().toInt(), 3); // the first in code order
        QCOMPARE(dlg.edCompanyName->text(), QStringLiteral("Τρία ΟΕ"));
        dlg.cbCompany->setCurrentIndex(1);
        QCOMPARE(dlg.edCompanyName->text(), QStringLiteral("Επτά ΑΕ"));

        dlg.edLogin->setText(QStringLiteral("CLERK"));
        dlg.edPassword->setText(QStringLiteral("x2"));
        // With the wrong password the login is refused with a message, and the typed login stays
        // in its box.
        QVERIFY(!dlg.TryLogin());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Λάθος στοιχεία")});
        QCOMPARE(dlg.edLogin->text(), QStringLiteral("CLERK")); // contents kept
        dlg.edPassword->setText(QStringLiteral("X1"));
        // "X1" matches the stored "x1". The session takes the company chosen in the combo, and a
        // non-supervisor is limited to the current company.
        QVERIFY(dlg.TryLogin());
        QCOMPARE(Global().Session->companyCode, 7);
        QCOMPARE(Global().Session->companyName, QStringLiteral("Επτά ΑΕ"));
        QVERIFY(!Global().Session->supervisor);
        QVERIFY(Global().Session->currentCompanyOnly);
    }

    void informationText()
    {
        // The result is two labelled lines, the executable path and then the data folder, joined
        // by a newline.
        QCOMPARE(TFrmLogin::InformationText(QStringLiteral("/opt/varelo/varelo"), QStringLiteral("/data")),
                 QStringLiteral("Εκτελέσιμο Πρόγραμμα : /opt/varelo/varelo\nΚατάλογος  Δεδομένων : /data"));
    }
};

QTEST_MAIN(TestFrmLogin)
#include "test_frmlogin.moc"
