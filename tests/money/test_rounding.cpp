/*
 * Checks two rounding functions against one data table: RoundToDecimals rounds to a given number
 * of decimals, and RoundAmount is covered by the rows marked true. Each row's flag picks the
 * function, and the result must match the expected double exactly. A separate test checks that
 * rounding does not depend on the default locale.
 */
#include "core/globaldata.h"
#include "money/rounding.h"

#include <QtTest>

using namespace varelo;

class TestRounding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rounding_data()
    {
        QTest::addColumn<bool>("amount"); // RoundAmount, else RoundToDecimals
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");

        // The euro and drachma decimal counts are read from a session after switching its euro
        // mode, so the rows follow whatever SetEuroMode sets.
        TGlobalData mode;
        mode.Session->SetEuroMode(true);
        const int euro = mode.Session->amountDecimals;
        mode.Session->SetEuroMode(false);
        const int drachma = mode.Session->amountDecimals;

        // 2.675 is stored just below the half; a credit note rounds as its invoice.
        QTest::newRow("below the half, euro") << false << 2.675 << euro << 2.68;
        QTest::newRow("negative like positive, euro") << false << -2.675 << euro << -2.68;
        QTest::newRow("1.005, euro") << false << 1.005 << euro << 1.01;
        QTest::newRow("-1.005, euro") << false << -1.005 << euro << -1.01;
        // The product here is 23.4555, which rounds up to 23.46.
        QTest::newRow("VAT of 123.45 at 19%") << false << 123.45 * 19 / 100 << euro << 23.46;
        QTest::newRow("already rounded") << false << 10.1 << euro << 10.1;
        QTest::newRow("zero") << false << 0.0 << euro << 0.0;
        QTest::newRow("drachma, below the half") << false << 1234.4 << drachma << 1234.0;
        QTest::newRow("drachma, the half") << false << 2222.5 << drachma << 2223.0;
        QTest::newRow("drachma, negative half") << false << -2222.5 << drachma << -2223.0;
        QTest::newRow("four decimals") << false << 1.00005 << 4 << 1.0001;
        // Negative decimals round to a power of ten: -2 gives hundreds, so 1250 becomes 1300 and
        // 1249 becomes 1200.
        QTest::newRow("hundreds") << false << 1250.0 << -2 << 1300.0;
        QTest::newRow("hundreds, below") << false << 1249.0 << -2 << 1200.0;
        QTest::newRow("hundreds, negative") << false << -1250.0 << -2 << -1300.0;

        QTest::newRow("R2 below the half") << true << 2.675 << 2 << 2.68;
        QTest::newRow("R2 negative") << true << -2.675 << 2 << -2.68;
        // These two rows place RoundAmount's tolerance: 2.674999 is 0.000001 below the half and
        // still rounds up, while 2.67499 is 0.00001 below and rounds down.
        QTest::newRow("R2 within the bias") << true << 2.674999 << 2 << 2.68;
        QTest::newRow("R2 beyond the bias") << true << 2.67499 << 2 << 2.67;
        QTest::newRow("R2 zero") << true << 0.0 << 2 << 0.0;
        QTest::newRow("R0") << true << 7.5 << 0 << 8.0;
    }
    void rounding()
    {
        QFETCH(bool, amount);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        const double actual = amount ? RoundAmount(value, decimals) : RoundToDecimals(value, decimals);
        // The comparison is exact, and a failure prints 17 significant digits so that a near miss
        // shows.
        QVERIFY2(actual == expected, qPrintable(QString::number(actual, 'g', 17)));
    }

    // The text the value passes through is read in the C form, whatever the
    // system locale says.
    void independentOfLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
        const double rounded = RoundToDecimals(1234.565, 2);
        // The locale is restored before the check because QCOMPARE returns on failure, and the
        // Greek default would otherwise stay set.
        QLocale::setDefault(saved);
        QCOMPARE(rounded, 1234.57);
    }
};

QTEST_GUILESS_MAIN(TestRounding)
#include "test_rounding.moc"
