// The amounts of an employee's daily work and the pay-run ledger it shares
// with payroll: the span's day count, the pay and cost formulas with their
// rounding, the rates taken and compared; the last settlement of the kind
// that pays a row, its balance and comments following a row behind it, in
// the caller's transaction only.
#include "data/enhdatabase.h"
#include "labour/employeework.h"
#include "labour/payrunledger.h"
#include "masters/persons.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

using O = std::optional<double>;

void AddSettlement(TEnhDatabase* db, const char* table, const char* owner, int id, int ownerId, const QDate& date,
                   int type, double balance, const QVariant& comments = {})
{
    db->Exec(db->Expand(QStringLiteral("INSERT INTO {%1} ({Id}, {%2}, {Date}, {PaymentType}, {Balance}, {Comments}) "
                                       "VALUES (?, ?, ?, ?, ?, ?)")
                            .arg(QLatin1String(table), QLatin1String(owner))),
             {id, ownerId, date, type, balance, comments});
}

} // namespace

class TestEmployeeWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spanDayCount_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("count"); // -1: invalid
        QTest::newRow("one day") << QDate(2026, 5, 3) << QDate() << 1;
        QTest::newRow("no start") << QDate() << QDate(2026, 5, 3) << 0;
        QTest::newRow("3 to 7 May") << QDate(2026, 5, 3) << QDate(2026, 5, 7) << 5;
        QTest::newRow("end before start") << QDate(2026, 5, 7) << QDate(2026, 5, 3) << 5;
        QTest::newRow("into June") << QDate(2026, 5, 3) << QDate(2026, 6, 2) << -1;
        QTest::newRow("a year apart") << QDate(2025, 5, 3) << QDate(2026, 5, 3) << -1;
    }
    void spanDayCount()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, count);
        const std::optional<int> got = SpanDayCount(from, to);
        QCOMPARE(got.value_or(-1), count);
    }

    // The two rows of the rules, a span of a salaried employee computed on
    // the whole span, and rounding at the half.
    void pricing_data()
    {
        QTest::addColumn<O>("wage");
        QTest::addColumn<O>("salary");
        QTest::addColumn<O>("overtime");
        QTest::addColumn<O>("ika");
        QTest::addColumn<O>("days");
        QTest::addColumn<O>("hours");
        QTest::addColumn<QList<O>>("expected"); // wage pay, overtime pay, total pay, IKA, salary cost, total cost
        QTest::newRow("daily wage") << O(42.50) << O() << O(6.25) << O(15.10) << O(1.5) << O(2)
                                    << QList<O>{63.75, 12.50, 76.25, 22.65, O(), 98.90};
        QTest::newRow("salaried, one day") << O() << O(1140) << O() << O(570) << O(1) << O()
                                           << QList<O>{O(), O(), O(), 35.00, 70.00, 105.00};
        // 1140 × 5 × 14 / 228 = 350 exactly, not five times a rounded day.
        QTest::newRow("salaried, a span") << O() << O(1000) << O(8) << O(500) << O(5) << O(3)
                                          << QList<O>{O(), 24.00, 24.00, 153.51, 307.02, 484.53};
        QTest::newRow("1.5 × 7.35") << O(7.35) << O() << O() << O() << O(1.5) << O()
                                    << QList<O>{11.03, O(), 11.03, O(), O(), 11.03};
        QTest::newRow("half a cent up") << O(0.25) << O() << O() << O() << O(0.5) << O()
                                        << QList<O>{0.13, O(), 0.13, O(), O(), 0.13};
        QTest::newRow("half a cent down") << O(-0.25) << O() << O() << O() << O(0.5) << O()
                                          << QList<O>{-0.13, O(), -0.13, O(), O(), -0.13};
    }
    void pricing()
    {
        QFETCH(O, wage);
        QFETCH(O, salary);
        QFETCH(O, overtime);
        QFETCH(O, ika);
        QFETCH(O, days);
        QFETCH(O, hours);
        QFETCH(QList<O>, expected);
        TEmployeeDay d;
        d.wage = wage;
        d.salary = salary;
        d.overtime = overtime;
        d.ika = ika;
        d.dayFactor = days;
        d.overtimeHours = hours;
        PriceEmployeeDay(d);
        const QList<O> got{d.wagePay, d.overtimePay, d.totalPay, d.ikaCost, d.salaryCost, d.totalCost};
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].has_value(), expected[i].has_value());
            if (got[i])
                QCOMPARE(*got[i], *expected[i]);
        }
    }

    // Rates taken from those in force (a millionth is nothing), and compared
    // all four, an empty one counting as 0: a rate added later is seen.
    void ratesTakenAndCompared()
    {
        TEmployeeDay d;
        TakeRates(d, TCostRates{0, 15.1, 42.5, 0.0000004});
        QVERIFY(!d.salary && !d.overtime);
        QCOMPARE(*d.wage, 42.5);
        QVERIFY(!RatesDiffer(d, TCostRates{0, 15.1, 42.5, 0}));
        QVERIFY(RatesDiffer(d, TCostRates{0, 15.1, 42.5, 6.25})); // overtime added since
        QVERIFY(RatesDiffer(d, TCostRates{0, 15.1, 45, 0}));
        TakeRates(d, std::nullopt);
        QVERIFY(!d.wage && !d.ika && !d.salary && !d.overtime);
    }

    // The settlement that pays a row: of its kind (daily-wage rows type 0,
    // salaried rows type 3), the last by date and then by entry.
    void lastSettlementOfTheKind()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        AddSettlement(db, "PAYMENT", "EmployeeId", 1, 7, QDate(2026, 3, 31), 0, 10);
        AddSettlement(db, "PAYMENT", "EmployeeId", 2, 7, QDate(2026, 4, 30), 0, 20);
        AddSettlement(db, "PAYMENT", "EmployeeId", 3, 7, QDate(2026, 4, 30), 0, 30); // entered later, same day
        AddSettlement(db, "PAYMENT", "EmployeeId", 4, 7, QDate(2026, 5, 31), 3, 40);
        AddSettlement(db, "PAYMENT", "EmployeeId", 5, 7, QDate(2026, 6, 30), 2, 50); // an advance: no settlement
        AddSettlement(db, "PAYMENT", "EmployeeId", 6, 8, QDate(2026, 7, 31), 0, 60);
        TPayRunLedger ledger(db, TPayRunOwner::Employee);
        QCOMPARE(ledger.LastSettlement(7, SettlementTypes(TPayRunOwner::Employee))->id, 3);
        QCOMPARE(ledger.LastSettlement(7, SettlementTypes(TPayRunOwner::Employee, true))->id, 4);
        QVERIFY(!ledger.LastSettlement(9, {0, 3}));
        QVERIFY(ledger.SettledOnOrAfter(7, QDate(2026, 4, 30), {0}));
        QVERIFY(!ledger.SettledOnOrAfter(7, QDate(2026, 5, 1), {0}));
        QVERIFY(ledger.SettledOnOrAfter(7, QDate(2026, 5, 31), {3}));
        // Machines and crews keep theirs in tables of their own.
        AddSettlement(db, "MACHINEPAYMENT", "MachineId", 1, 7, QDate(2026, 8, 31), 0, 70);
        AddSettlement(db, "PIECEWORKPAYMENT", "PrsId", 1, 7, QDate(2026, 9, 30), 0, 80);
        QCOMPARE(TPayRunLedger(db, TPayRunOwner::Machine).LastSettlement(7, {0})->balance, 70.0);
        QCOMPARE(TPayRunLedger(db, TPayRunOwner::Crew).LastSettlement(7, {0})->balance, 80.0);
    }

    // The balance moves inside the caller's transaction only: a rollback
    // leaves it as it was; the comments gain a line after a CR.
    void adjustInsideTheTransaction()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        AddSettlement(db, "PAYMENT", "EmployeeId", 1, 7, QDate(2026, 4, 30), 0, 20, QStringLiteral("Απρίλιος"));
        TPayRunLedger ledger(db, TPayRunOwner::Employee);
        QVERIFY(!ErrorOf([&] { ledger.Adjust(7, {0}, 5, QStringLiteral("x\r")); }).isEmpty());
        {
            TTransaction tx(db);
            QVERIFY(ledger.Adjust(7, {0}, 76.25, QStringLiteral("Ποσό 76,25 πιστώθηκε από εισαγωγή κίνησης της 03/04/2026\r")));
            QVERIFY(!ledger.Adjust(7, {3}, 1, QStringLiteral("x\r"))); // no settlement of that kind
        } // rolled back
        QCOMPARE(ledger.LastSettlement(7, {0})->balance, 20.0);
        {
            TTransaction tx(db);
            ledger.Adjust(7, {0}, 76.25, QStringLiteral("Ποσό 76,25 πιστώθηκε από εισαγωγή κίνησης της 03/04/2026\r"));
            ledger.Adjust(7, {0}, -12.5, QStringLiteral("Ποσό 12,50 χρεώθηκε από διαγραφή κίνησης της 04/04/2026\r"));
            tx.Commit();
        }
        const TSettlement s = *ledger.LastSettlement(7, {0});
        QCOMPARE(s.balance, 83.75);
        QCOMPARE(s.comments, QStringLiteral("Απρίλιος\rΠοσό 76,25 πιστώθηκε από εισαγωγή κίνησης της 03/04/2026\r"
                                            "Ποσό 12,50 χρεώθηκε από διαγραφή κίνησης της 04/04/2026\r"));
    }
};

QTEST_MAIN(TestEmployeeWork)
#include "test_employeework.moc"
