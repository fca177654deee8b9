// Printouts whose rows come from a query: read as the pages are laid out,
// typed by their columns, with look-ups of band events running meanwhile on
// the same connection, and seeing what an open transaction wrote. The row
// stream under them hands every failure of its reader to the consumer, and
// left early cancels the statement it is still running.

#include "data/enhdatabase.h"
#include "data/rowstream.h"
#include "data/vareloerror.h"
#include "reportengine/report.h"
#include "reportengine/reportexport.h"
#include "reportengine/reportlayout.h"
#include "support/testdatabase.h"

#include <QDate>
#include <QtTest>

#include <stdexcept>

using namespace varelo;

namespace {

void AddPersons(TEnhDatabase* db, int from, int count)
{
    TTransaction tx(db);
    for (int i = from; i < from + count; ++i)
        db->Exec(db->Expand(QStringLiteral("INSERT INTO {PERSONS} ({Id}, {CD}, {FIRM}, {IN_DATE}) VALUES (?, ?, ?, ?)")),
                 {i, QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Πρόσωπο %1").arg(i),
                  QDate(2004, 1, 1).addDays(i)});
    tx.Commit();
}

std::unique_ptr<TQuerySource> Persons(TEnhDatabase* db)
{
    return std::make_unique<TQuerySource>(
        db, db->Expand(QStringLiteral("SELECT {CD}, {FIRM}, {IN_DATE} FROM {PERSONS} ORDER BY {CD}")),
        QVariantList{},
        QList<TReportColumn>{{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                             {QStringLiteral("FIRM"), QStringLiteral("Επωνυμία")},
                             {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία"), TColumnType::Date}});
}

// A list of persons whose detail band looks each one up again, as
// printouts look up a person's name or a type's sides for each row.
class TPrnLookingUp : public TReport {
public:
    explicit TPrnLookingUp(TEnhDatabase* db) : TReport(TReportContext()), m_db(db) {
        AddPageHeader(10).AddPageNumber({150, 0, 40, 5});
        TReportBand& detail = AddDetail(5);
        detail.AddField({0, 0, 20, 5}, QStringLiteral("CD"));
        detail.AddField({22, 0, 60, 5}, QStringLiteral("FIRM"));
        detail.AddField({84, 0, 25, 5}, QStringLiteral("IN_DATE"));
        detail.AddText({110, 0, 60, 5}, [this](const TBandPrint& p) {
            return m_db->Scalar(m_db->Expand(QStringLiteral("SELECT {FIRM} FROM {PERSONS} WHERE {CD} = ?")),
                                {p.Row().Text(QStringLiteral("CD"))})
                .toString();
        });
        detail.afterPrint = [this](TBandPrint& p) { m_codes << p.Row().Text(QStringLiteral("CD")); };
    }
    void BeforeBuild() override { m_codes.clear(); }
    QStringList m_codes;

private:
    TEnhDatabase* m_db;
};

// Numbers 1 to 1000, one a row, with a second column as given (in terms of x).
QString Numbers(const TTestDatabase& t, const QString& second = QStringLiteral("x"))
{
    if (t.isPostgres())
        return QStringLiteral("SELECT x, %1 FROM generate_series(1, 1000) x").arg(second);
    return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
                          "SELECT x, %1 FROM c")
        .arg(second);
}

} // namespace

class TestQuerySource : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsWithLookUpsMeanwhile()
    {
        TTestDatabase t;
        AddPersons(t.db(), 1, 1500);
        TPrnLookingUp printout(t.db());
        printout.SetSource(Persons(t.db()));
        const TReportDocument first = LayoutReport(printout);
        QCOMPARE(printout.m_codes.size(), 1500);
        QCOMPARE(printout.m_codes.first(), QStringLiteral("K0001"));
        QCOMPARE(printout.m_codes.last(), QStringLiteral("K1500"));
        const QString dump = DumpPages(first);
        // The look-up's answer beside each row, dates in the printout's format.
        QVERIFY(dump.contains(QStringLiteral("\"Πρόσωπο 1500\"")));
        QVERIFY(dump.contains(QStringLiteral("\"02/01/2004\"")));
        // A second build reads the query again and gives the same pages.
        QCOMPARE(DumpPages(LayoutReport(printout)), dump);
        QCOMPARE(printout.m_codes.size(), 1500);

        // The export reads its own copy of the rows, typed.
        const TReportTable exported = printout.ExportTable();
        QCOMPARE(exported.RowCount(), 1500);
        QCOMPARE(exported.Value(0, 2).typeId(), int(QMetaType::QDate));
        QCOMPARE(exported.Value(0, 2).toDate(), QDate(2004, 1, 2));
    }

    // Rows written in a transaction still open are in the printout.
    void insideATransaction()
    {
        TTestDatabase t;
        AddPersons(t.db(), 1, 3);
        TTransaction tx(t.db());
        AddPersons(t.db(), 9999, 1);
        TPrnLookingUp printout(t.db());
        printout.SetSource(Persons(t.db()));
        LayoutReport(printout);
        QCOMPARE(printout.m_codes, (QStringList{"K0001", "K0002", "K0003", "K9999"}));
        tx.Commit();
    }

    // Rows come in order across the chunks the reader hands over; a stream
    // left after a few rows, or half-way, stops its reader and starts again
    // from the first row.
    void stopsEarlyAndStartsAgain()
    {
        TTestDatabase t;
        AddPersons(t.db(), 1, 3000);
        TRowStream rows(t.db(), t.db()->Expand(QStringLiteral("SELECT {CD}, {Id} FROM {PERSONS} ORDER BY {CD}")));
        for (int stopAt : {3, 1700}) {
            rows.Start();
            QCOMPARE(rows.ColumnCount(), 2);
            for (int i = 1; i <= stopAt; ++i) {
                QVERIFY(rows.Next());
                QCOMPARE(rows.Value(1).toInt(), i);
            }
            rows.Finish();
        }
        rows.Start();
        int n = 0;
        while (rows.Next()) {
            ++n;
            QCOMPARE(rows.Value(0).toString(), QStringLiteral("K%1").arg(n, 4, 10, QLatin1Char('0')));
        }
        QCOMPARE(n, 3000);
        QVERIFY(!rows.Next());
        QVERIFY(rows.Value(0).isNull());
    }

    void failingQueryIsAnError()
    {
        TTestDatabase t;
        TRowStream rows(t.db(), QStringLiteral("SELECT nothing FROM nowhere"));
        bool failed = false;
        try {
            rows.Start();
        } catch (const VareloError&) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!rows.Next());
    }

    // Whatever stops the reader (a statement that fails half-way, an
    // exception of any type while a row is read) reaches the consumer as an
    // error, after the rows read before it, and never ends the stream as if
    // all rows had been read.
    void readerFailureReachesTheConsumer_data()
    {
        QTest::addColumn<int>("thrown"); // 0: the statement fails at row 700; else what the reader throws there
        QTest::addColumn<QString>("message");
        QTest::newRow("statement") << 0 << QStringLiteral("Σφάλμα βάσης δεδομένων");
        QTest::newRow("VareloError") << 1 << QStringLiteral("Γραμμή 700 απορρίπτεται");
        QTest::newRow("std::exception") << 2 << QStringLiteral("διακόπηκε από σφάλμα:\nrow 700");
        QTest::newRow("anything else") << 3 << QStringLiteral("διακόπηκε από άγνωστο σφάλμα");
    }
    void readerFailureReachesTheConsumer()
    {
        QFETCH(int, thrown);
        QFETCH(QString, message);
        TTestDatabase t;
        // A value the engine cannot compute at row 700 only.
        const QString failing = t.isPostgres() ? QStringLiteral("1 / (x - 700)")
                                               : QStringLiteral("json(CASE WHEN x = 700 THEN '{' ELSE '1' END)");
        TRowStream rows(t.db(), Numbers(t, thrown == 0 ? failing : QStringLiteral("x")));
        rows.SetRowCheck([thrown](const QVariant* values, int) {
            if (values[0].toInt() != 700)
                return;
            if (thrown == 1)
                throw VareloError(QStringLiteral("Γραμμή 700 απορρίπτεται"));
            if (thrown == 2)
                throw std::runtime_error("row 700");
            if (thrown == 3)
                throw 700;
        });
        int read = 0;
        QString error;
        try {
            for (rows.Start(); rows.Next();)
                QCOMPARE(rows.Value(0).toInt(), ++read);
        } catch (const VareloError& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(read < 700);
        // The stream starts again on the same rows.
        if (thrown == 0)
            return;
        rows.SetRowCheck({});
        read = 0;
        for (rows.Start(); rows.Next();)
            ++read;
        QCOMPARE(read, 1000);
    }

    // A consumer that stops while the reader's statement still runs (for
    // ever here: a scan that never yields another row, or a server asleep
    // for an hour) gets its stream back at once: stopping cancels the
    // statement instead of waiting for its end, which would outlast the
    // test's own time limit.
    void stoppingCancelsTheRunningStatement()
    {
        TTestDatabase t;
        const QString endless =
            t.isPostgres()
                ? QStringLiteral("SELECT x, repeat('x', 200), "
                                 "CASE WHEN x = 1000 THEN pg_sleep(3600)::text END FROM generate_series(1, 1000) x")
                : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                 "SELECT x, x, x FROM c WHERE x < 1000 OR x < 0");
        auto rows = std::make_unique<TRowStream>(t.db(), endless);
        for (int round = 0; round < 2; ++round) {
            rows->Start();
            for (int i = 1; i <= 300; ++i) {
                QVERIFY(rows->Next());
                QCOMPARE(rows->Value(0).toInt(), i);
            }
            // The first time the consumer finishes; the second it lets go of the stream.
            if (round == 0)
                rows->Finish();
        }
        rows.reset();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
};

QTEST_MAIN(TestQuerySource)
#include "test_querysource.moc"
