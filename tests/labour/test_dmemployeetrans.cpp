// An employee's daily work as the module keeps it: the rates in force on the
// row's day, a span's days, re-pricing asked on an edit, and a row behind a
// pay run moving that settlement's balance in the row's own transaction
// (insert and delete), or refused (an edit, or an edit that would move it
// there).
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmemployeetrans.h"
#include "labour/employeework.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

struct TFixture {
    TTestDatabase t;
    TSessionContext ctx;
    QStringList asked;
    bool answer = true;
    std::unique_ptr<TDmEmployeeTrans> m;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
        db->Exec(person, {7, QStringLiteral("Ε07"), QStringLiteral("Εργάτης"), true, false});
        db->Exec(person, {8, QStringLiteral("Ε08"), QStringLiteral("Μηχανικός"), true, false});
        db->Exec(person, {9, QStringLiteral("Υ09"), QStringLiteral("Εργοδηγός"), true, true});
        const QString rate = QStringLiteral("INSERT INTO EMPLOYEECOST (EmployeeId, OperativeDate, Salary, Wage, Overtime, Ika) "
                                            "VALUES (?, ?, ?, ?, ?, ?)");
        db->Exec(rate, {7, QDate(2026, 1, 1), QVariant(), 40.0, 6.0, 15.0});
        db->Exec(rate, {7, QDate(2026, 3, 1), QVariant(), 45.0, 6.0, 15.0});
        db->Exec(rate, {8, QDate(2026, 1, 1), 1140.0, QVariant(), 10.0, 570.0});
        ctx.userId = 1;
        m = std::make_unique<TDmEmployeeTrans>(db, ctx);
        m->OnQuestion = [this](const QString& q) {
            asked << q;
            return answer;
        };
        m->OpenProject(1);
    }
    TEnhDatabase* db() const { return t.db(); }
    TField* F(const char* name) const { return m->Rows()->FieldByName(QLatin1String(name)); }
    // A row entered: day (a single day: the end date carried from the row
    // before is set again), employee, responsible 9, days when given.
    void Enter(const QDate& day, int employee, const QVariant& days = {})
    {
        m->Rows()->Insert();
        F("Date")->SetValue(day);
        if (!F("DateEos")->IsNull())
            F("DateEos")->SetValue(day);
        F("EmployeeId")->SetValue(employee);
        F("ResponsibleId")->SetValue(9);
        if (days.isValid())
            F("DayFactor")->SetValue(days);
    }
    void Settlement(int id, int employee, const QDate& day, int type, double balance)
    {
        db()->Exec(QStringLiteral("INSERT INTO PAYMENT (Id, EmployeeId, Date, PaymentType, Balance) VALUES (?, ?, ?, ?, ?)"),
                   {id, employee, day, type, balance});
    }
    double Balance(int id) const
    {
        return db()->Scalar(QStringLiteral("SELECT Balance FROM PAYMENT WHERE Id = ?"), {id}).toDouble();
    }
    int Rows() const { return db()->Scalar(QStringLiteral("SELECT count(*) FROM EMPLOYEETRANS")).toInt(); }
};

} // namespace

class TestDmEmployeeTrans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The rates in force on the row's day, at the boundaries; before any
    // rate the row cannot be saved.
    void ratesInForce_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("wage"); // 0: no rates
        QTest::newRow("the day before a new rate") << QDate(2026, 2, 28) << 40.0;
        QTest::newRow("on the new rate's day") << QDate(2026, 3, 1) << 45.0;
        QTest::newRow("after it") << QDate(2026, 3, 2) << 45.0;
        QTest::newRow("before any rate") << QDate(2025, 12, 31) << 0.0;
    }
    void ratesInForce()
    {
        QFETCH(QDate, day);
        QFETCH(double, wage);
        TFixture f;
        f.Enter(day, 7, 1.0);
        if (wage == 0) {
            QVERIFY(f.F("Wage")->IsNull());
            QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                     QStringLiteral("Δεν έχουν οριστεί τα στοιχεία μισθοδοσίας του εργαζόμενου"));
            return;
        }
        QCOMPARE(f.F("Wage")->AsFloat(), wage);
        QCOMPARE(f.F("TotalCost")->AsFloat(), wage + 15.0);
        f.m->Rows()->Post();
        QCOMPARE(f.Rows(), 1);
    }

    // A new row is one day of today's work on the project; the next one
    // carries the day, the span, the responsible and the days of the row
    // last saved.
    void newRowAndCarry()
    {
        TFixture f;
        f.m->Rows()->Insert();
        QCOMPARE(f.F("ContractId")->AsInteger(), 1);
        QCOMPARE(f.F("Date")->AsDate(), QDate::currentDate());
        QCOMPARE(f.F("DayFactor")->AsFloat(), 1.0);
        // The day typed is the end date too; a single day is stored with it.
        f.F("Date")->SetValue(QDate(2026, 3, 2));
        QCOMPARE(f.F("DateEos")->AsDate(), QDate(2026, 3, 2));
        f.F("DateEos")->Clear();
        f.F("EmployeeId")->SetValue(7);
        f.F("ResponsibleId")->SetValue(9);
        f.m->Rows()->Post();
        QCOMPARE(f.F("DateEos")->AsDate(), QDate(2026, 3, 2));
        f.m->Rows()->Insert();
        f.F("Date")->SetValue(QDate(2026, 3, 2));
        f.F("DateEos")->SetValue(QDate(2026, 3, 3));
        f.F("EmployeeId")->SetValue(8);
        f.m->Rows()->Post();
        f.m->Rows()->Insert();
        QCOMPARE(f.F("Date")->AsDate(), QDate(2026, 3, 2));
        QCOMPARE(f.F("DateEos")->AsDate(), QDate(2026, 3, 3));
        QCOMPARE(f.F("ResponsibleId")->AsInteger(), 9);
        QCOMPARE(f.F("DayFactor")->AsFloat(), 2.0);
        QVERIFY(f.F("EmployeeId")->IsNull());
        f.m->Rows()->Cancel();
    }

    // A span inside a month counts its days and is priced at its first
    // day's rates; a salaried span on the whole span; another month refused.
    void spans()
    {
        TFixture f;
        f.Enter(QDate(2026, 2, 26), 7);
        f.F("DateEos")->SetValue(QDate(2026, 2, 28));
        QCOMPARE(f.F("DayFactor")->AsFloat(), 3.0);
        QCOMPARE(f.F("WagePay")->AsFloat(), 120.0);
        QVERIFY(f.asked.isEmpty());
        f.m->Rows()->Post();
        f.Enter(QDate(2026, 5, 4), 8);
        f.F("DateEos")->SetValue(QDate(2026, 5, 8));
        QCOMPARE(f.F("SalaryCost")->AsFloat(), 350.0); // 1140 × 5 × 14 / 228
        QVERIFY(f.F("WagePay")->IsNull());
        QStringList told;
        f.m->OnInformation = [&](const QString& text) { told << text; };
        f.F("DateEos")->SetValue(QDate(2026, 6, 1));
        QCOMPARE(told, QStringList{QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται")});
        QCOMPARE(f.F("DayFactor")->AsFloat(), 5.0);
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                 QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται"));
        // A day factor other than the span's days is asked; a negative one
        // is refused without a word.
        f.F("DateEos")->SetValue(QDate(2026, 5, 8));
        f.answer = false;
        QVERIFY(IsAbort([&] { f.F("DayFactor")->SetValue(4.5); }));
        QCOMPARE(f.F("DayFactor")->AsFloat(), 5.0);
        QCOMPARE(f.asked.size(), 1);
        QVERIFY(IsAbort([&] { f.F("DayFactor")->SetValue(-1.0); }));
        QCOMPARE(f.F("DayFactor")->AsFloat(), 5.0);
    }

    // An edit whose rates in force changed since asks before re-pricing:
    // every rate counts, a rate added since too.
    void repricingAsked()
    {
        TFixture f;
        f.db()->Exec(QStringLiteral("UPDATE EMPLOYEECOST SET Overtime = NULL WHERE EmployeeId = 7"));
        f.Enter(QDate(2026, 3, 10), 7, 1.0);
        f.m->Rows()->Post();
        QVERIFY(f.F("Overtime")->IsNull());
        f.db()->Exec(QStringLiteral("UPDATE EMPLOYEECOST SET Overtime = 6.25 WHERE EmployeeId = 7"));
        f.m->Rows()->Edit();
        f.answer = false;
        f.F("EmployeeId")->SetValue(7);
        QCOMPARE(f.asked.size(), 1);
        QVERIFY(f.asked[0].contains(QStringLiteral("Υπερωρία 0,00.\rΘα γίνει νέος υπολογισμός")));
        QVERIFY(f.F("Overtime")->IsNull());
        f.answer = true;
        f.F("Date")->SetValue(QDate(2026, 3, 11));
        QCOMPARE(f.F("Overtime")->AsFloat(), 6.25);
        f.m->Rows()->Post();
    }

    // A row entered behind the last daily-wage settlement is asked, and
    // credits that settlement in its own transaction; deleted, it is
    // debited again. A salaried settlement does not pay a daily-wage row.
    void behindAPayRun()
    {
        TFixture f;
        f.Settlement(1, 7, QDate(2026, 5, 31), 0, 100);
        f.Settlement(2, 7, QDate(2026, 6, 30), 3, 500);
        f.Enter(QDate(2026, 5, 15), 7, 1.0);
        f.answer = false;
        QVERIFY(IsAbort([&] { f.m->Rows()->Post(); })); // No: cancelled silently
        QCOMPARE(f.Rows(), 0);
        QCOMPARE(f.m->Rows()->State(), TDataSetState::Insert);
        f.answer = true;
        f.m->Rows()->Post();
        QCOMPARE(f.asked.size(), 2);
        QCOMPARE(f.Balance(1), 145.0); // the day's pay, 45
        QCOMPARE(f.Balance(2), 500.0);
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT Comments FROM PAYMENT WHERE Id = 1")).toString(),
                 QStringLiteral("\rΠοσό 45,00 πιστώθηκε από εισαγωγή κίνησης της 15/05/2026\r"));
        // Behind the pay run: not edited.
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Edit(); }), QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 15/05/2026"));
        // A row after it may be edited, but not moved behind it.
        f.Enter(QDate(2026, 6, 10), 7, 1.0);
        f.m->Rows()->Post();
        f.m->Rows()->Edit();
        f.F("Date")->SetValue(QDate(2026, 5, 20));
        f.F("DateEos")->SetValue(QDate(2026, 5, 20));
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }), QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 20/05/2026"));
        f.m->Rows()->Cancel();
        // Deleted: asked, and debited.
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 5, 15)}));
        f.m->Rows()->Delete();
        QCOMPARE(f.Rows(), 1);
        QCOMPARE(f.Balance(1), 100.0);
        QVERIFY(f.db()->Scalar(QStringLiteral("SELECT Comments FROM PAYMENT WHERE Id = 1")).toString().endsWith(
            QStringLiteral("Ποσό 45,00 χρεώθηκε από διαγραφή κίνησης της 15/05/2026\r")));
    }

    // The balance's change fails half-way: neither the row nor the balance
    // changes, insert or delete.
    void failureHalfWayChangesNothing()
    {
        TFixture f;
        f.Settlement(1, 7, QDate(2026, 5, 31), 0, 100);
        f.Enter(QDate(2026, 6, 10), 7, 1.0);
        f.m->Rows()->Post();
        AddFailingTrigger(f.db(), QStringLiteral("PAYMENT"), QStringLiteral("UPDATE"));
        f.Enter(QDate(2026, 5, 15), 7, 1.0);
        QVERIFY(!ErrorOf([&] { f.m->Rows()->Post(); }).isEmpty());
        QCOMPARE(f.Rows(), 1);
        QCOMPARE(f.Balance(1), 100.0);
        f.m->Rows()->Cancel();
        f.db()->Exec(QStringLiteral("INSERT INTO EMPLOYEETRANS (ContractId, Date, EmployeeId, ResponsibleId, DayFactor, "
                                    "Wage, WagePay, TotalPay) VALUES (1, '2026-05-16', 7, 9, 1, 45, 45, 45)"));
        f.m->Rows()->Refresh();
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 5, 16)}));
        QVERIFY(!ErrorOf([&] { f.m->Rows()->Delete(); }).isEmpty());
        QCOMPARE(f.Rows(), 2);
        QCOMPARE(f.Balance(1), 100.0);
    }
};

QTEST_MAIN(TestDmEmployeeTrans)
#include "test_dmemployeetrans.moc"
