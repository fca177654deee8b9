// The amounts of a machine's daily work: the three costs and their empties,
// the rates taken (as they are) and compared (all three, empty as 0), the
// rates in force at their boundaries and the daily work after a date of one
// machine only.
#include "data/enhdatabase.h"
#include "labour/machinework.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

using O = std::optional<double>;

} // namespace

class TestMachineWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each cost is the product of its two terms to the cent, empty when a
    // term is; the total counts an empty cost as 0.
    void pricing_data()
    {
        QTest::addColumn<O>("factor");
        QTest::addColumn<O>("hours");
        QTest::addColumn<O>("trips");
        QTest::addColumn<O>("wageCost");
        QTest::addColumn<O>("overtimeCost");
        QTest::addColumn<O>("tripCost");
        QTest::addColumn<double>("total");
        QTest::newRow("half a day, 3 hours, 2 trips") << O(0.5) << O(3) << O(2) << O(125) << O(90) << O(90) << 305.0;
        QTest::newRow("a day alone") << O(1) << O() << O() << O(250) << O() << O() << 250.0;
        QTest::newRow("no days, trips only") << O() << O() << O(3) << O() << O() << O(135) << 135.0;
        QTest::newRow("a third of a day") << O(1.0 / 3) << O(0.5) << O(0) << O(83.33) << O(15) << O(0) << 98.33;
    }
    void pricing()
    {
        QFETCH(O, factor);
        QFETCH(O, hours);
        QFETCH(O, trips);
        TMachineDay d;
        TakeMachineRates(d, TMachineRates{250, 30, 45});
        d.wageFactor = factor;
        d.overtimeHours = hours;
        d.itineraryCount = trips;
        PriceMachineDay(d);
        QTEST(d.wageCost, "wageCost");
        QTEST(d.overtimeCost, "overtimeCost");
        QTEST(d.itineraryCost, "tripCost");
        QFETCH(double, total);
        QCOMPARE(d.TotalCost(), total);
    }

    // No rates: all three emptied, and so the costs. A zero rate is taken
    // as 0, not emptied.
    void ratesTaken()
    {
        TMachineDay d;
        d.wageFactor = 1;
        d.itineraryCount = 2;
        TakeMachineRates(d, TMachineRates{250, 0, 45});
        QCOMPARE(d.overtime, O(0));
        PriceMachineDay(d);
        QCOMPARE(d.itineraryCost, O(90));
        TakeMachineRates(d, std::nullopt);
        QVERIFY(!d.wage && !d.overtime && !d.itinerary);
        PriceMachineDay(d);
        QVERIFY(!d.wageCost && !d.overtimeCost && !d.itineraryCost);
        QCOMPARE(d.TotalCost(), 0.0);
    }

    // All three rates compared, an empty one as 0.
    void ratesDiffer_data()
    {
        QTest::addColumn<O>("wage");
        QTest::addColumn<O>("overtime");
        QTest::addColumn<O>("itinerary");
        QTest::addColumn<double>("tripNow");
        QTest::addColumn<bool>("differ");
        QTest::newRow("the same") << O(250) << O(30) << O(45) << 45.0 << false;
        QTest::newRow("below a millionth") << O(250.0000001) << O(30) << O(45) << 45.0 << false;
        QTest::newRow("a trip rate changed") << O(250) << O(30) << O(40) << 45.0 << true;
        QTest::newRow("an hour rate added since") << O(250) << O() << O(45) << 45.0 << true;
        QTest::newRow("empty against 0") << O(250) << O(30) << O() << 0.0 << false;
    }
    void ratesDiffer()
    {
        QFETCH(O, wage);
        QFETCH(O, overtime);
        QFETCH(O, itinerary);
        QFETCH(double, tripNow);
        QFETCH(bool, differ);
        TMachineDay d;
        d.wage = wage;
        d.overtime = overtime;
        d.itinerary = itinerary;
        QCOMPARE(MachineRatesDiffer(d, TMachineRates{250, 30, tripNow}), differ);
    }

    // The rate of the last row on or before the day; none before the first.
    void ratesInForce_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("wage"); // 0: none in force
        QTest::newRow("the day before a new rate") << QDate(2026, 2, 28) << 250.0;
        QTest::newRow("on its day") << QDate(2026, 3, 1) << 270.0;
        QTest::newRow("after it") << QDate(2026, 3, 2) << 270.0;
        QTest::newRow("before any rate") << QDate(2025, 12, 31) << 0.0;
    }
    void ratesInForce()
    {
        QFETCH(QDate, day);
        QFETCH(double, wage);
        TTestDatabase t;
        const QString rate =
            QStringLiteral("INSERT INTO MACHINECOST (MachineId, OperativeDate, Wage, Overtime, Itinerary) VALUES (?, ?, ?, ?, ?)");
        t.db()->Exec(rate, {1, QDate(2026, 1, 1), 250.0, 30.0, 45.0});
        t.db()->Exec(rate, {1, QDate(2026, 3, 1), 270.0, 32.0, 48.0});
        t.db()->Exec(rate, {2, QDate(2025, 1, 1), 500.0, 60.0, 90.0}); // another machine's
        TMachineRates found;
        const bool inForce = TMachineCost(t.db()).RatesInForce(1, day, &found);
        QCOMPARE(inForce, wage != 0);
        if (inForce)
            QCOMPARE(found.wage, wage);
    }

    // Daily work on or after a day, of the machine asked about only.
    void rowsAfterDate()
    {
        TTestDatabase t;
        t.db()->Exec(QStringLiteral("INSERT INTO MACHINETRANS (ContractId, Date, MachineId, ResponsibleId, WageFactor, "
                                    "Wage, WageCost, Overtime, Itinenary) VALUES (1, ?, ?, 9, 1, 250, 250, 30, 45)"),
                     {QDate(2026, 3, 10), 2});
        TMachineCost costs(t.db());
        QVERIFY(costs.RowsAfterDate(2, QDate(2026, 3, 10)));
        QVERIFY(!costs.RowsAfterDate(2, QDate(2026, 3, 11)));
        QVERIFY(!costs.RowsAfterDate(1, QDate(2026, 1, 1)));
    }
};

QTEST_MAIN(TestMachineWork)
#include "test_machinework.moc"
