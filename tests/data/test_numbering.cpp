/*
 * Checks the per-table counters kept in the FAUTOINC table and handed out by
 * NumberingProvider()->NextValue, and how datasets take numbers from them through
 * SetAutoIncrement. The helpers get the next number and overwrite a stored counter with plain SQL,
 * so a slot can set up edge values before asking again. The slots cover shared keys, wrap-around,
 * counters that lag behind imported rows, creating FAUTOINC when it is missing, numbering on post
 * and on insert, type checks, and two processes drawing numbers at the same time.
 */
#include "data/autoincrement.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"
#include "support/testdatabase.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace varelo;

class TestNumbering : public QObject {
    Q_OBJECT

    int Next(TTestDatabase& t, const QString& table) { return t.db()->NumberingProvider()->NextValue(table); }
    // An UPDATE finds no row for a counter that has never been used, so callers take a number
    // first to create the row.
    void SetCounter(TTestDatabase& t, const QString& key, int value)
    {
        t.db()->Exec(QStringLiteral("UPDATE FAUTOINC SET AUTOINC = ? WHERE TABLENAME = ?"), {value, key});
    }

private Q_SLOTS:
    void firstNumberAndSharedKeys()
    {
        TTestDatabase t;
        // The names differ in case and extension but share one counter, stored under the
        // upper-case name without its extension.
        QCOMPARE(Next(t, QStringLiteral("prstrn.db")), 1);
        QCOMPARE(Next(t, QStringLiteral("PRSTRN.DB")), 2);
        QCOMPARE(Next(t, QStringLiteral("PrsTrn")), 3);
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT TABLENAME FROM FAUTOINC")).toString(), QStringLiteral("PRSTRN"));
        // A new name starts at 1 in a row of its own.
        QCOMPARE(Next(t, QStringLiteral("Payment")), 1);
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FAUTOINC WHERE TABLENAME = 'PAYMENT'")).toInt(), 1);
    }

    void wrapsAfterLargestAndNegative_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("next");
        // Both the largest int and a negative stored value wrap to 1, while an ordinary value just
        // increments.
        QTest::newRow("largest") << 2147483647 << 1;
        QTest::newRow("negative") << -5 << 1;
        QTest::newRow("ordinary") << 41 << 42;
    }
    void wrapsAfterLargestAndNegative()
    {
        QFETCH(int, stored);
        QFETCH(int, next);
        TTestDatabase t;
        // Creates the counter row so that SetCounter has a row to overwrite.
        Next(t, QStringLiteral("PRSTRN"));
        SetCounter(t, QStringLiteral("PRSTRN"), stored);
        QCOMPARE(Next(t, QStringLiteral("PRSTRN")), next);
    }

    // A counter behind the stored rows (imported data): the post passes over
    // the numbers taken; a number typed by hand is refused as a duplicate.
    void counterBehindTheData()
    {
        TTestDatabase t;
        const QString move = QStringLiteral("INSERT INTO BANKS1TRN (Id, Trn_Cd, Banks_Cd, Banks1_Cd) VALUES (?, 'Κ', 'Τ', '01')");
        // Ids 1 to 3 are written directly, so the counter for BANKS1TRN does not know about them.
        for (int id : {1, 2, 3})
            t.db()->Exec(move, {id});
        auto table = t.db()->NewTable(QStringLiteral("BANKS1TRN"), true);
        table->SetAutoIncrement(QStringLiteral("Id"));
        auto fill = [&] {
            table->FieldByName(QStringLiteral("Trn_Cd"))->SetValue(QStringLiteral("Κ"));
            table->FieldByName(QStringLiteral("Banks_Cd"))->SetValue(QStringLiteral("Τ"));
            table->FieldByName(QStringLiteral("Banks1_Cd"))->SetValue(QStringLiteral("02"));
        };
        table->Append();
        fill();
        // The Post passes over the taken numbers 1 to 3 and gives 4.
        table->Post();
        QCOMPARE(table->FieldByName(QStringLiteral("Id"))->AsInteger(), 4);
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM BANKS1TRN")).toInt(), 4);
        table->Append();
        fill();
        // An Id typed by hand that is already stored makes the Post fail. The message names the Id
        // field and the record stays in Insert state.
        table->FieldByName(QStringLiteral("Id"))->SetValue(2);
        QString error;
        try {
            table->Post();
        } catch (const VareloError& e) {
            error = e.message();
        }
        QVERIFY(error.contains(QStringLiteral("Id")));
        QCOMPARE(table->State(), TDataSetState::Insert);
    }

    void counterTableCreatedOnFirstRequest()
    {
        TTestDatabase t;
        t.db()->Exec(QStringLiteral("DROP TABLE FAUTOINC"));
        QVERIFY(!t.db()->TableExists(QStringLiteral("FAUTOINC")));
        // Asking for a number creates the counter table again and starts at 1.
        QCOMPARE(Next(t, QStringLiteral("CSTCNTR")), 1);
        QVERIFY(t.db()->TableExists(QStringLiteral("FAUTOINC")));
    }

    void datasetNumbering()
    {
        TTestDatabase t;
        auto companies = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        companies->SetAutoIncrement(QStringLiteral("CD"));

        // Without numbering at insert the number appears on posting.
        companies->Append();
        // Without numbering at insert, CD stays null until the Post.
        QVERIFY(companies->FieldByName(QStringLiteral("CD"))->IsNull());
        companies->Post();
        QCOMPARE(companies->FieldByName(QStringLiteral("CD"))->AsInteger(), 1);

        // With numbering at insert it shows at once and is lost on cancel.
        companies->SetAutoIncrementOnInsert(true);
        companies->Append();
        // With numbering at insert, the Append takes 2 at once. After the Cancel, 2 is not given
        // back, so the next Append gets 3.
        QCOMPARE(companies->FieldByName(QStringLiteral("CD"))->AsInteger(), 2);
        companies->Cancel();
        companies->Append();
        QCOMPARE(companies->FieldByName(QStringLiteral("CD"))->AsInteger(), 3);
        companies->Post();

        // An explicit number is kept and takes no number.
        companies->SetAutoIncrementOnInsert(false);
        companies->Append();
        companies->FieldByName(QStringLiteral("CD"))->SetValue(500);
        companies->Post();
        QCOMPARE(companies->FieldByName(QStringLiteral("CD"))->AsInteger(), 500);
        // The explicit 500 used no number, so the counter gives 4; this call itself takes 4.
        QCOMPARE(Next(t, QStringLiteral("COMPANIS")), 4);
        // The stored rows are 1, 3 and 500.
        QCOMPARE(companies->RecordCount(), 3);
    }

    void onlyIntegerFieldsNumbered()
    {
        TTestDatabase t;
        auto companies = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        try {
            // A text field is refused with an exception, so reaching QFAIL means it was accepted.
            companies->SetAutoIncrement(QStringLiteral("DESCR"));
            QFAIL("a text field was accepted");
        } catch (const VareloError& e) {
            QCOMPARE(e.message(), QStringLiteral("Only integer fields can be assigned to this property"));
        }
    }

    // Two programs taking numbers for the same table at the same time never
    // receive the same number.
    void twoProcessesNeverShareANumber()
    {
        TTestDatabase t;
        Next(t, QStringLiteral("PRSTRN")); // the counter row exists; 1 is taken
        const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/helper_numbers");
        QStringList args;
        if (t.isPostgres())
            args = {QStringLiteral("pg"), t.info().host, QString::number(t.info().port), t.info().database,
                    t.info().user, QStringLiteral("2000")};
        else
            args = {QStringLiteral("sqlite"), t.info().file, QStringLiteral("2000")};
        QProcess a, b;
        // Both helpers start before either is waited on, so they draw numbers over the same time
        // span.
        a.start(helper, args);
        b.start(helper, args);
        // Each wait allows up to 300000 ms.
        QVERIFY(a.waitForFinished(300000));
        QVERIFY(b.waitForFinished(300000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QSet<int> seen;
        for (QProcess* p : {&a, &b})
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (!line.isEmpty())
                    seen.insert(line.toInt());
        // Each helper is given 2000, and the numbers are read one per line of output; 4000
        // distinct values mean no number was given twice.
        QCOMPARE(seen.size(), 4000);
        QVERIFY(!seen.contains(1));
        // 1 was taken before the helpers ran and they took 4000 more, so the counter stands at
        // 4001 and the next number is 4002.
        QCOMPARE(Next(t, QStringLiteral("PRSTRN")), 4002);
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "test_numbering.moc"
