/*
 * Checks number, amount, date and time formatting and parsing against the separators held in the
 * global data. init installs a fresh TGlobalData for each test, whose defaults use ',' for
 * decimals, '.' for thousands and day/month/year dates, and cleanup clears the global pointer. Two
 * tests switch to invariant settings with UseInvariantFormats, which saves the previous ones into
 * the object passed. They then hand that same object to RestoreFormats, so the assertions after it
 * see the defaults again.
 */
#include "core/formats.h"
#include "core/globaldata.h"

#include <QDate>
#include <QTime>
#include <QtTest>

using namespace varelo;

class TestFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_data = std::make_unique<TGlobalData>();
        SetGlobal(m_data.get());
    }
    void cleanup() { SetGlobal(nullptr); }

    void formatFloat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        // A ',' anywhere in a section turns on thousands grouping, and the printed separators come
        // from the global settings, not from the format.
        QTest::newRow("thousands and decimals") << "0.00," << 1234.5 << "1.234,50";
        QTest::newRow("millions") << "0.00," << 1234567.891 << "1.234.567,89";
        QTest::newRow("below a thousand") << "0.00," << 999.994 << "999,99";
        QTest::newRow("negative with thousands") << "0.00," << -1234.5 << "-1.234,50";
        QTest::newRow("no thousands flag") << "0.00" << 1234.5 << "1234,50";
        QTest::newRow("comma placed anywhere") << ",0.00" << 1234.5 << "1.234,50";

        // Halves round away from zero on the decimal as written, so 1.005 and 2.675 give 1,01 and
        // 2,68 even though their binary doubles lie slightly below. 999.995 carries to 1.000,00
        // and gains a group.
        QTest::newRow("half rounds up") << "0.00" << 0.125 << "0,13";
        QTest::newRow("half rounds away from zero") << "0.00" << -0.125 << "-0,13";
        QTest::newRow("decimal as written") << "0.00" << 1.005 << "1,01";
        QTest::newRow("binary noise") << "0.00" << 2.675 << "2,68";
        QTest::newRow("carry into new digit") << "0.00," << 999.995 << "1.000,00";
        QTest::newRow("round to integer") << "0" << 2.5 << "3";
        QTest::newRow("below half") << "0" << 2.4999 << "2";

        // '#' marks an optional digit. A zero with no required digits prints nothing, 1234.5 drops
        // its trailing zero, and 0.5 loses its integer digit. A '.' with no digits after it prints
        // no decimal separator.
        QTest::newRow("drachma zero is empty") << "#.##," << 0.0 << "";
        QTest::newRow("drachma amount") << "#.##," << 1234567.0 << "1.234.567";
        QTest::newRow("optional decimals shown") << "#.##," << 1234.5 << "1.234,5";
        QTest::newRow("optional integer digit") << "#.##" << 0.5 << ",5";
        QTest::newRow("no decimals: no separator") << "0." << 12.0 << "12";
        QTest::newRow("no decimals with thousands") << "0.," << 12345.6 << "12.346";
        QTest::newRow("minimum integer digits") << "000" << 7.0 << "007";
        QTest::newRow("six decimals trimmed") << "0.00####," << 1.5 << "1,50";
        QTest::newRow("six decimals kept") << "0.00####," << 1.1234567 << "1,123457";
        QTest::newRow("zero keeps required digits") << "0.00," << 0.0 << "0,00";

        // Text in double or single quotes is copied as is, so separators inside the quotes are not
        // read as format codes.
        QTest::newRow("percent suffix") << "0.00\" %\"" << 12.5 << "12,50 %";
        QTest::newRow("single-quoted literal") << "'Ευρώ '0.00" << 3.0 << "Ευρώ 3,00";
        QTest::newRow("quoted separators are text") << "0\";.,\"" << 4.0 << "4;.,";

        // Sections split on ';' into positive, negative and zero. A value that rounds to zero
        // takes the zero section; without one, a negative that rounds to zero prints unsigned
        // through the positive section. An empty negative section falls back to the positive one
        // with a minus sign.
        QTest::newRow("negative section") << "0.00;(0.00)" << -5.0 << "(5,00)";
        QTest::newRow("negative section positive value") << "0.00;(0.00)" << 5.0 << "5,00";
        QTest::newRow("zero section") << "0.00;-0.00;\"μηδέν\"" << 0.0 << "μηδέν";
        QTest::newRow("rounds to zero uses zero section") << "0.00;-0.00;\"-\"" << 0.004 << "-";
        QTest::newRow("empty negative section") << "0.00;;\"-\"" << -2.0 << "-2,00";
        QTest::newRow("negative rounding to zero unsigned") << "0.00" << -0.001 << "0,00";
        QTest::newRow("negative section rounding to zero") << "0.00;(0.00)" << -0.001 << "0,00";

        // An empty format prints the value with only the digits it needs.
        QTest::newRow("empty format") << "" << 1.5 << "1,5";
    }
    void formatFloat() {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(format, value), expected);
    }

    void formatFloatFollowsSeparators() {
        TFormatSettings saved;
        // Invariant settings swap the separators, so the same format gives 1,234.50 and '.' parses
        // as the decimal mark.
        Global().UseInvariantFormats(saved);
        QCOMPARE(FormatFloat("0.00,", 1234.5), QStringLiteral("1,234.50"));
        QCOMPARE(ParseFloat("12.5"), 12.5);
        Global().RestoreFormats(saved);
        QCOMPARE(FormatFloat("0.00,", 1234.5), QStringLiteral("1.234,50"));
    }

    void formatAmountFollowsCurrencyMode() {
        TSessionContext session;
        // Euro mode shows two decimals, zero included. Turning it off sets amountDecimals to 0 and
        // leaves a zero amount as empty text.
        session.SetEuroMode(true);
        QCOMPARE(FormatAmount(1234.567, session), QStringLiteral("1.234,57"));
        QCOMPARE(FormatAmount(0, session), QStringLiteral("0,00"));
        session.SetEuroMode(false);
        QCOMPARE(session.amountDecimals, 0);
        QCOMPARE(FormatAmount(340750, session), QStringLiteral("340.750"));
        QCOMPARE(FormatAmount(0, session), QString());
    }

    void parseFloat_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");

        QTest::newRow("greek with thousands") << "1.234,5" << true << 1234.5;
        QTest::newRow("no thousands") << "1234,5" << true << 1234.5;
        QTest::newRow("millions") << "-1.234.567,25" << true << -1234567.25;
        QTest::newRow("leading decimal") << ",5" << true << 0.5;
        QTest::newRow("blanks around") << "  42 " << true << 42.0;
        QTest::newRow("plus sign") << "+3" << true << 3.0;
        // '.' is read only as a thousands separator, so every group after it must have exactly
        // three digits, and "12.5" and "1.2345,0" fail. Blanks around the number and a plus sign
        // are accepted.
        QTest::newRow("badly grouped") << "12.5" << false << 0.0;
        QTest::newRow("group too long") << "1.2345,0" << false << 0.0;
        QTest::newRow("two decimal separators") << "1,2,3" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("separator only") << "," << false << 0.0;
    }
    void parseFloat() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        // ok starts as the opposite of the expected result, so the comparison proves ParseFloat
        // writes it in both cases. A failed parse returns 0.
        bool ok = !valid;
        const double v = ParseFloat(text, &ok);
        QCOMPARE(ok, valid);
        QCOMPARE(v, expected);
    }

    void formatDateAndTime() {
        // Dates print as day/month/year with padded parts, and times as hours and minutes without
        // seconds. Invalid values give empty text.
        QCOMPARE(FormatDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        QCOMPARE(FormatDate(QDate()), QString());
        QCOMPARE(FormatTime(QTime(7, 5, 59)), QStringLiteral("07:05"));
        QCOMPARE(FormatTime(QTime()), QString());
    }

    void parseDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");

        // Parts may have one digit or a leading blank, as an input mask leaves them. The separator
        // must be '/', the year must have four digits and the day must exist in its month.
        QTest::newRow("full") << "05/03/2024" << QDate(2024, 3, 5);
        QTest::newRow("short parts") << "5/3/2024" << QDate(2024, 3, 5);
        QTest::newRow("mask blanks") << " 5/ 3/2024" << QDate(2024, 3, 5);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "29/02/2023" << QDate();
        QTest::newRow("month 13") << "01/13/2024" << QDate();
        QTest::newRow("empty mask") << "  /  /    " << QDate();
        QTest::newRow("other separator") << "05-03-2024" << QDate();
        QTest::newRow("three-digit year") << "05/03/202" << QDate();
        QTest::newRow("letters") << "aa/03/2024" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate() {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(ParseDate(text), expected);
    }

    void parseDateRoundTrip() {
        const QDate d(1999, 12, 31);
        QCOMPARE(ParseDate(FormatDate(d)), d);
    }

    void invariantDates() {
        TFormatSettings saved;
        Global().UseInvariantFormats(saved);
        // Invariant settings read and write dates with the year first.
        QCOMPARE(ParseDate("2024/03/05"), QDate(2024, 3, 5));
        QCOMPARE(FormatDate(QDate(2024, 3, 5)), QStringLiteral("2024/03/05"));
        Global().RestoreFormats(saved);
        QCOMPARE(ParseDate("05/03/2024"), QDate(2024, 3, 5));
    }

    void parseTime() {
        // Seconds are optional, while hour 24 and a '.' separator are rejected.
        QCOMPARE(ParseTime("07:05"), QTime(7, 5));
        QCOMPARE(ParseTime("23:59:30"), QTime(23, 59, 30));
        QVERIFY(!ParseTime("24:00").isValid());
        QVERIFY(!ParseTime("7.05").isValid());
    }

private:
    std::unique_ptr<TGlobalData> m_data;
};

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
