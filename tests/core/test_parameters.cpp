/*
 * Tests the parameter rows in PRMS: the value rules for each row, creating missing rows for one
 * company or for every company, reading rows with or without a required value, who may change
 * values, and the report line colour row. Negative company codes hold application-wide rows and
 * positive codes hold a company's own. Each test starts from a fresh TTestDatabase and adds the
 * VAT codes, kind codes and project through AddReferenceCodes only where a rule or a default needs
 * them.
 */
#include "core/colors.h"
#include "core/dmparams.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// The password is stored as the plain text "x", since these tests never log in.
int AddUser(TEnhDatabase* db, const QString& login, bool supervisor)
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login, QStringLiteral("x"), supervisor});
    q.next();
    return q.value(0).toInt();
}

// Adds two VAT codes, "24" before "13", three kind codes of subsystem "2", and one project with ID
// 1.
void AddReferenceCodes(TEnhDatabase* db)
{
    for (const char* cd : {"24", "13"})
        db->Exec(QStringLiteral("INSERT INTO VATACC (CD, DESCR, Perc) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(cd), QStringLiteral("ΦΠΑ"), 24.0});
    for (const QString& cd : {QStringLiteral("ΜΕ"), QStringLiteral("ΜΜ"), QStringLiteral("ΤΔΑ")})
        db->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys) VALUES (?, ?, ?)"),
                 {cd, QStringLiteral("Είδος ") + cd, QStringLiteral("2")});
    db->Exec(QStringLiteral("INSERT INTO PRJS (ID, CD, DESCR) VALUES (1, ?, ?)"),
             {QStringLiteral("ΠΡ1"), QStringLiteral("Πολυκατοικία")});
}

QString Value(TEnhDatabase* db, int company, const QString& cd)
{
    return ParameterValue(db, company, cd).value_or(QStringLiteral("<none>"));
}

} // namespace

class TestParameters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueRules_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("cd");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: accepted

        const QString badVat = QStringLiteral("Λάθος Κωδικός Φ.Π.Α.");
        const QString badCode = QStringLiteral("Λάθος Κωδικός");
        const QString badForm = QStringLiteral("Λάθος Στη Μορφη της τιμής");
        const QString zeroOne = QStringLiteral("Συμπληρώστε 0 ή 1");
        const QString noProject = QStringLiteral("Συμπληρώστε Κωδικό Εργου");
        const QString badProject = QStringLiteral("Λάθος Κωδικός Εργου");
        // Each case gives the company and code of a parameter, the value tried, and the expected
        // error.
        struct Case {
            const char* name;
            int company;
            const char* cd;
            QString value;
            QString message;
        };
        // Company -1 code 1 needs an existing VAT code. -3 and -4 need a kind code, matched
        // ignoring case, and a longer value such as "ΤΔΑΑ" is refused. -5 takes a colour number,
        // refusing letters and 16777216. -6 takes a number with a comma decimal and refuses
        // blanks. Company 1 code 1 takes only 0 or 1. Code 2 takes an existing project, ignoring
        // case, or "******", and refuses blanks. Any other code accepts anything.
        const QList<Case> cases = {
            {"vat existing", -1, "1", QStringLiteral("24"), {}},
            {"vat missing", -1, "1", QStringLiteral("99"), badVat},
            {"vat too long", -1, "1", QStringLiteral("240"), badVat},
            {"vat empty", -1, "1", QString(), badVat},
            {"employee type", -3, "1", QStringLiteral("ΜΕ"), {}},
            {"employee type other case", -3, "1", QStringLiteral("με"), {}},
            {"employee type missing", -3, "1", QStringLiteral("ΧΧ"), badCode},
            {"machine type", -4, "1", QStringLiteral("ΜΜ"), {}},
            {"machine type too long", -4, "1", QStringLiteral("ΤΔΑΑ"), badCode},
            {"colour rgb", -5, "1", QStringLiteral("16711680"), {}},
            {"colour system", -5, "1", QStringLiteral("-2147483626"), {}},
            {"colour letters", -5, "1", QStringLiteral("μπλε"), badForm},
            {"colour out of range", -5, "1", QStringLiteral("16777216"), badForm},
            {"withholding integer", -6, "1", QStringLiteral("3"), {}},
            {"withholding decimal comma", -6, "1", QStringLiteral("3,5"), {}},
            {"withholding letters", -6, "1", QStringLiteral("τρία"), badForm},
            {"withholding empty", -6, "1", QString(), badForm},
            {"lock 0", 1, "1", QStringLiteral("0"), {}},
            {"lock 1", 1, "1", QStringLiteral("1"), {}},
            {"lock 4", 1, "1", QStringLiteral("4"), zeroOne},
            {"lock empty", 1, "1", QString(), zeroOne},
            {"project none", 1, "2", QStringLiteral("******"), {}},
            {"project existing other case", 1, "2", QStringLiteral("πρ1"), {}},
            {"project empty", 1, "2", QStringLiteral("  "), noProject},
            {"project missing", 1, "2", QStringLiteral("ΠΡ9"), badProject},
            {"unknown code free", 1, "9", QStringLiteral("οτιδήποτε"), {}},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.company << QString::fromLatin1(c.cd) << c.value << c.message;
    }

    void valueRules()
    {
        QFETCH(int, company);
        QFETCH(QString, cd);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TTestDatabase t;
        AddReferenceCodes(t.db());
        // ErrorOf returns the thrown message, or an empty string when nothing is thrown, which
        // matches the accepted rows.
        QCOMPARE(ErrorOf([&] { CheckParameterValue(t.db(), company, cd, value); }), message);
    }

    void emptyInstallationGetsEveryRowOnce()
    {
        TTestDatabase t;
        // Before any VAT code the VAT row is made empty, and callers are told.
        QCOMPARE(EnsureParameters(t.db(), 7), 7);
        // The first call creates 7 rows: 5 application rows (-1, -3, -4, -5, -6) and 2 for company
        // 7, all dated today.
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRMS WHERE COMPANY_CD < 0")).toInt(), 5);
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRMS WHERE COMPANY_CD = 7")).toInt(), 2);
        // The VAT row holds only blanks at most, so it is trimmed before the compare.
        QCOMPARE(Value(t.db(), -1, QStringLiteral("1")).trimmed(), QString());
        QCOMPARE(Value(t.db(), -3, QStringLiteral("1")), QStringLiteral("ΜΕ"));
        QCOMPARE(Value(t.db(), -4, QStringLiteral("1")), QStringLiteral("ΜΜ"));
        QCOMPARE(Value(t.db(), -5, QStringLiteral("1")), QStringLiteral("-2147483626"));
        QCOMPARE(Value(t.db(), -6, QStringLiteral("1")), QStringLiteral("3"));
        QCOMPARE(Value(t.db(), 7, QStringLiteral("1")), QStringLiteral("0"));
        QCOMPARE(Value(t.db(), 7, QStringLiteral("2")), QStringLiteral("******"));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT Dscr FROM PRMS WHERE COMPANY_CD = -4")).toString(),
                 QStringLiteral("Είδος κίνησης μισθοδοσίας μηχανημάτων"));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRMS WHERE IN_DATE = ?"), {QDate::currentDate()})
                     .toInt(),
                 7);
        // An empty VAT row counts as missing for RequireApplicationParameter, while row -6 is
        // returned.
        QCOMPARE(ErrorOf([&] { RequireApplicationParameter(t.db(), -1); }),
                 QStringLiteral("Πρόβλημα Στην Γενική Παράμετρο 1"));
        QCOMPARE(RequireApplicationParameter(t.db(), -6), QStringLiteral("3"));

        // Again: nothing new, and values already there are kept.
        t.db()->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = '1' WHERE COMPANY_CD = 7 AND CD = '1'"));
        // The second call adds 0 rows and keeps the changed value '1'.
        QCOMPARE(EnsureParameters(t.db(), 7), 0);
        QCOMPARE(Value(t.db(), 7, QStringLiteral("1")), QStringLiteral("1"));

        // Once VAT codes exist the empty VAT row takes the first in code order.
        AddReferenceCodes(t.db());
        QCOMPARE(EnsureParameters(t.db(), 7), 0);
        // "13" wins over "24", although it was inserted later, because the codes are taken in code
        // order.
        QCOMPARE(RequireApplicationParameter(t.db(), -1), QStringLiteral("13"));

        // Another company gets only its own two rows.
        QCOMPARE(EnsureParameters(t.db(), 8), 2);
        // 7 earlier rows plus 2 for company 8 make 9.
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRMS")).toInt(), 9);
    }

    void everyCompanyGetsItsRows()
    {
        TTestDatabase t;
        // 32767 checks a large company code.
        for (int cd : {1, 32767})
            t.db()->Exec(QStringLiteral("INSERT INTO COMPANIS (CD, DESCR) VALUES (?, ?)"),
                         {cd, QStringLiteral("Εταιρεία %1").arg(cd)});
        // 5 application rows plus 2 for each of the two companies: 5 + 2×2 = 9. The second run
        // adds none.
        QCOMPARE(EnsureParametersForAllCompanies(t.db()), 9);
        QCOMPARE(EnsureParametersForAllCompanies(t.db()), 0);
        QCOMPARE(Value(t.db(), 32767, QStringLiteral("2")), QStringLiteral("******"));
    }

    void missingParametersAreReportedToCallers()
    {
        TTestDatabase t;
        // With no rows at all, each require call throws a message that names the code, and
        // ParameterValue returns an empty optional.
        QCOMPARE(ErrorOf([&] { RequireCompanyParameter(t.db(), 3, QStringLiteral("1")); }),
                 QStringLiteral("Πρόβλημα Στην Παράμετρο 1"));
        QCOMPARE(ErrorOf([&] { RequireCompanyParameter(t.db(), 3, QStringLiteral("2")); }),
                 QStringLiteral("Πρόβλημα Στην Παράμετρο 2"));
        QCOMPARE(ErrorOf([&] { RequireApplicationParameter(t.db(), -1); }),
                 QStringLiteral("Πρόβλημα Στην Γενική Παράμετρο 1"));
        QVERIFY(!ParameterValue(t.db(), 3, QStringLiteral("1")).has_value());
        // After EnsureParameters, the default "******" of code 2 is read.
        EnsureParameters(t.db(), 3);
        QCOMPARE(RequireCompanyParameter(t.db(), 3, QStringLiteral("2")), QStringLiteral("******"));
    }

    void onlySupervisorsChangeValues()
    {
        TTestDatabase t;
        AddReferenceCodes(t.db());
        EnsureParameters(t.db(), 1);
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);

        // The session context is passed directly, so the global session plays no part.
        TSessionContext as;
        as.userId = clerk;
        // The clerk is refused, and company 1's lock value stays 0.
        QVERIFY(!MayChangeParameters(t.db(), as));
        QCOMPARE(ErrorOf([&] { SetParameterValue(t.db(), 1, QStringLiteral("1"), QStringLiteral("1"), as); }),
                 QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
        QCOMPARE(Value(t.db(), 1, QStringLiteral("1")), QStringLiteral("0"));
        as.userId = 999; // no such user
        as.supervisor = true; // the users table decides, not the flag
        // No FUSERS row has id 999, so the answer is no.
        QVERIFY(!MayChangeParameters(t.db(), as));

        as.userId = boss;
        QVERIFY(MayChangeParameters(t.db(), as));
        // A supervisor is still held to the value rules.
        QCOMPARE(ErrorOf([&] { SetParameterValue(t.db(), 1, QStringLiteral("1"), QStringLiteral("4"), as); }),
                 QStringLiteral("Συμπληρώστε 0 ή 1"));
        SetParameterValue(t.db(), 1, QStringLiteral("1"), QStringLiteral("1"), as);
        QCOMPARE(Value(t.db(), 1, QStringLiteral("1")), QStringLiteral("1"));
        // Company 5 has no rows, so setting its value fails. Only the fact of an error is checked.
        QVERIFY(!ErrorOf([&] { SetParameterValue(t.db(), 5, QStringLiteral("1"), QStringLiteral("1"), as); }).isEmpty());
    }

    // The module's tables refuse an ordinary user's change for every caller,
    // also a change begun by a supervisor who is one no longer.
    void moduleRefusesOrdinaryUsers()
    {
        TTestDatabase t;
        AddReferenceCodes(t.db());
        EnsureParameters(t.db(), 1);
        const int boss = AddUser(t.db(), QStringLiteral("boss"), true);
        const int clerk = AddUser(t.db(), QStringLiteral("clerk"), false);
        const QString refused = QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία");
        // TDmParams is given the global session, so changing Global().Session->userId changes who
        // its tables check.
        TDmParams dm(t.db(), Global().Session);
        dm.Open(1);
        TEnhTable* company = dm.CompanyParams();
        QVERIFY(company->Locate(QStringLiteral("COMPANY_CD;CD"), {1, QStringLiteral("1")}));

        Global().Session->userId = clerk;
        // The clerk's Edit is refused, and the table stays in Browse.
        QCOMPARE(ErrorOf([&] { company->Edit(); }), refused);
        QCOMPARE(company->State(), TDataSetState::Browse);

        Global().Session->userId = boss;
        company->Edit();
        company->FieldByName(QStringLiteral("PrmVal"))->SetValue(QStringLiteral("1"));
        // The boss loses the flag in FUSERS between Edit and Post. Post checks again and refuses,
        // and after Cancel the stored value is still 0.
        t.db()->Exec(QStringLiteral("UPDATE FUSERS SET UsrSupervisor = ? WHERE UsrId = ?"), {false, boss});
        QCOMPARE(ErrorOf([&] { company->Post(); }), refused);
        company->Cancel();
        QCOMPARE(Value(t.db(), 1, QStringLiteral("1")), QStringLiteral("0"));
    }

    void colourRowIsTheReportLineColour()
    {
        TTestDatabase t;
        TSessionContext session;
        // With no rows the result is black. After EnsureParameters it is the stored default read
        // through ColourFromStored with fallback 0. After the update, the stored RGB comes back
        // and is copied into session.reportLineColour.
        QCOMPARE(ApplyReportLineColour(t.db(), session), qRgb(0, 0, 0));
        EnsureParameters(t.db(), 1);
        QCOMPARE(ApplyReportLineColour(t.db(), session), ColourFromStored(QStringLiteral("-2147483626"), 0));
        t.db()->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = ? WHERE COMPANY_CD = -5"),
                     {StoredFromColour(qRgb(10, 20, 30))});
        QCOMPARE(ApplyReportLineColour(t.db(), session), qRgb(10, 20, 30));
        QCOMPARE(session.reportLineColour, qRgb(10, 20, 30));
    }
};

QTEST_MAIN(TestParameters)
#include "test_parameters.moc"
