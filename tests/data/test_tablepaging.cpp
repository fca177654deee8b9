// Tables read a page at a time: a page inside a range or under a master
// record is read by seeking the index, and a located record is reached
// without counting the rows before it.

#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

constexpr int Companies = 3;
constexpr int PerCompany = 400;

QString Code(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }

// PRMS with PerCompany rows for each of the companies 1..Companies, and
// COMPANIS with those companies.
void Fill(TEnhDatabase* db)
{
    TTransaction tx(db);
    for (int c = 1; c <= Companies; ++c) {
        db->Exec(db->Expand(QStringLiteral("INSERT INTO {COMPANIS} ({CD}, {DESCR}) VALUES (?, ?)")),
                 {c, QStringLiteral("Εταιρία %1").arg(c)});
        for (int i = 0; i < PerCompany; ++i)
            db->Exec(db->Expand(QStringLiteral("INSERT INTO {PRMS} ({COMPANY_CD}, {CD}, {PrmVal}) VALUES (?, ?, ?)")),
                     {c, Code(i), QString::number(i)});
    }
    tx.Commit();
    if (db->Engine() == TEngine::PostgreSQL)
        db->Exec(QStringLiteral("ANALYZE"));
}

// A statement with its values written in, for EXPLAIN on PostgreSQL, where a
// prepared statement cannot be explained.
QString WithValues(QString sql, const QVariantList& params)
{
    for (const QVariant& v : params) {
        const int at = int(sql.indexOf(QLatin1Char('?')));
        const QString literal = v.typeId() == QMetaType::QString
                                    ? QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
                                    : v.toString();
        sql.replace(at, 1, literal);
    }
    return sql;
}

QString Plan(TEnhDatabase* db, const QString& sql, const QVariantList& params)
{
    QStringList lines;
    if (db->Engine() == TEngine::SQLite) {
        QSqlQuery q = db->Exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        while (q.next())
            lines << q.value(3).toString();
    } else {
        // The small table would be read whole otherwise; what is checked is
        // that the condition can be answered by the index.
        db->Exec(QStringLiteral("SET enable_seqscan = off"));
        QSqlQuery q = db->Exec(QStringLiteral("EXPLAIN ") + WithValues(sql, params));
        while (q.next())
            lines << q.value(0).toString();
        db->Exec(QStringLiteral("SET enable_seqscan = on"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString Key(TEnhTable* t)
{
    return t->FieldByName(QStringLiteral("COMPANY_CD"))->AsString() + QLatin1Char('/') +
           t->FieldByName(QStringLiteral("CD"))->AsString();
}

} // namespace

class TestTablePaging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageInsideRangeSeeksTheIndex_data()
    {
        QTest::addColumn<QString>("narrowing");
        QTest::newRow("range") << QStringLiteral("range");
        QTest::newRow("master link") << QStringLiteral("master");
        QTest::newRow("filter fixing the company") << QStringLiteral("filter");
    }
    void pageInsideRangeSeeksTheIndex()
    {
        QFETCH(QString, narrowing);
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        Fill(db);
        auto companies = db->NewTable(QStringLiteral("COMPANIS"), true);
        auto prms = db->NewTable(QStringLiteral("PRMS"), true);
        if (narrowing == QLatin1String("range")) {
            prms->SetRange({2}, {2});
        } else if (narrowing == QLatin1String("filter")) {
            prms->SetFilter(db->Expand(QStringLiteral("{COMPANY_CD} = ?")), {2}, {QStringLiteral("COMPANY_CD")});
        } else {
            QVERIFY(companies->FindKey({2}));
            prms->SetMasterSource(companies.get(), QStringLiteral("CD"));
        }
        QString pageSql;
        QVariantList pageParams;
        db->SetTrace([&](const QString& sql, const QVariantList& params) {
            if (sql.contains(QLatin1String("LIMIT")) && !sql.contains(QLatin1String("EXPLAIN"))) {
                pageSql = sql;
                pageParams = params;
            }
        });
        prms->First();
        for (int i = 0; i < 150; ++i)
            prms->Next();
        db->SetTrace({});
        QCOMPARE(Key(prms.get()), QStringLiteral("2/000150"));
        QVERIFY(!pageSql.isEmpty());
        const QString plan = Plan(db, pageSql, pageParams);
        if (db->Engine() == TEngine::SQLite) {
            QVERIFY2(plan.contains(QLatin1String("COMPANY_CD=? AND CD>?")), qPrintable(plan + u'\n' + pageSql));
        } else {
            QVERIFY2(plan.contains(QLatin1String("Index Cond: ((company_cd = 2) AND ((cd)::text > '000099'")),
                     qPrintable(plan + u'\n' + pageSql));
        }
    }

    // FindKey, Next, Prior and Last count no rows; a true position is
    // counted once, when asked for.
    void locateWithoutCounting()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        Fill(db);
        auto prms = db->NewTable(QStringLiteral("PRMS"), true);
        int counts = 0;
        db->SetTrace([&](const QString& sql, const QVariantList&) {
            if (sql.contains(QLatin1String("count(")))
                ++counts;
        });
        QVERIFY(prms->FindKey({3, Code(250)}));
        for (int i = 1; i <= 149; ++i) {
            prms->Next();
            QCOMPARE(Key(prms.get()), QStringLiteral("3/") + Code(250 + i));
        }
        prms->Next();
        QVERIFY(prms->Eof());
        QCOMPARE(Key(prms.get()), QStringLiteral("3/000399"));
        // Backwards over the located page into the company before.
        for (int i = 0; i < 400; ++i)
            prms->Prior();
        QCOMPARE(Key(prms.get()), QStringLiteral("2/000399"));
        QCOMPARE(counts, 0);
        QCOMPARE(prms->RecNo(), 2 * PerCompany - 1);
        QVERIFY(counts <= 1);

        counts = 0;
        prms->Last();
        QCOMPARE(Key(prms.get()), QStringLiteral("3/000399"));
        QVERIFY(prms->Eof());
        for (int i = 0; i < 250; ++i)
            prms->Prior();
        QCOMPARE(Key(prms.get()), QStringLiteral("3/000149"));
        QCOMPARE(counts, 0);
        // Back to the start of all rows, which is then known without a count.
        int steps = 0;
        while (!prms->Bof()) {
            prms->Prior();
            ++steps;
        }
        QCOMPARE(steps, 2 * PerCompany + 150);
        QCOMPARE(Key(prms.get()), QStringLiteral("1/000000"));
        QCOMPARE(prms->RecNo(), 0);
        QCOMPARE(counts, 0);
        db->SetTrace({});

        // What grids and forms ask: true positions, rows by position, deletes.
        QVERIFY(prms->FindKey({2, Code(10)}));
        QCOMPARE(prms->RecNo(), PerCompany + 10);
        QCOMPARE(prms->RowAt(5).value(1).toString(), Code(5));
        QCOMPARE(prms->RowAt(3 * PerCompany - 1).value(1).toString(), Code(399));
        QVERIFY(prms->FindKey({2, Code(20)}));
        prms->Delete();
        QCOMPARE(Key(prms.get()), QStringLiteral("2/000021"));
        QCOMPARE(prms->RecNo(), PerCompany + 20);
        QCOMPARE(prms->RecordCount(), 3 * PerCompany - 1);
        prms->First();
        QCOMPARE(Key(prms.get()), QStringLiteral("1/000000"));
        QVERIFY(prms->Bof());
        QVERIFY(prms->Locate(QStringLiteral("COMPANY_CD;CD"), {3, Code(0)}));
        prms->MoveBy(-1);
        QCOMPARE(Key(prms.get()), QStringLiteral("2/000399"));
        QCOMPARE(prms->Lookup(QStringLiteral("COMPANY_CD;CD"), {1, Code(7)}, QStringLiteral("PrmVal")).toString(),
                 QStringLiteral("7"));
        QCOMPARE(Key(prms.get()), QStringLiteral("2/000399"));
        prms->Next();
        QCOMPARE(Key(prms.get()), QStringLiteral("3/000000"));
    }

    // The count of the rows shown is taken once and kept while the same rows
    // are read again (another order, the ends, the same filter); another
    // user's row shows on Refresh; another filter counts again. The
    // neighbours of the current row need no count.
    void countKeptUntilTheRowsChange()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        Fill(db);
        auto prms = db->NewTable(QStringLiteral("PRMS"), true);
        int counts = 0;
        db->SetTrace([&](const QString& sql, const QVariantList&) {
            // Counts of the rows shown; a record's position is counted apart.
            if (sql.contains(QLatin1String("count(")) && sql.contains(QLatin1String("prms"), Qt::CaseInsensitive) &&
                !sql.contains(QLatin1Char('<')) && !sql.contains(QLatin1Char('>')))
                ++counts;
        });
        const QString company = db->Expand(QStringLiteral("{COMPANY_CD} = ?"));
        prms->SetFilter(company, {2}, {QStringLiteral("COMPANY_CD")});
        prms->First();
        QVERIFY(!prms->HasPrior());
        QVERIFY(prms->HasNext());
        prms->Last();
        QVERIFY(prms->HasPrior());
        QVERIFY(!prms->HasNext());
        QCOMPARE(counts, 0);
        QCOMPARE(prms->RecordCount(), PerCompany);
        QCOMPARE(prms->RecNo(), PerCompany - 1);
        QCOMPARE(counts, 1);
        prms->First();
        prms->SetFilter(company, {2}, {QStringLiteral("COMPANY_CD")});
        prms->Last();
        QCOMPARE(prms->RecordCount(), PerCompany);
        QCOMPARE(counts, 1);

        auto other = t.connectAgain();
        other->Exec(other->Expand(QStringLiteral("INSERT INTO {PRMS} ({COMPANY_CD}, {CD}) VALUES (2, '999999')")));
        prms->Refresh();
        QCOMPARE(prms->RecordCount(), PerCompany + 1);
        QCOMPARE(counts, 2);

        prms->SetFilter(company, {3}, {QStringLiteral("COMPANY_CD")});
        QCOMPARE(prms->RecordCount(), PerCompany);
        QCOMPARE(counts, 3);
        // This dataset's own writes move the count without counting: a row
        // added, a row moved out of the rows shown, a row deleted.
        prms->Insert();
        prms->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(3);
        prms->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("999998"));
        prms->Post();
        QCOMPARE(prms->RecordCount(), PerCompany + 1);
        prms->First();
        prms->Edit();
        prms->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(2);
        prms->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("777777"));
        prms->Post();
        QCOMPARE(prms->RecordCount(), PerCompany);
        prms->Last();
        prms->Delete();
        QCOMPARE(prms->RecordCount(), PerCompany - 1);
        QCOMPARE(counts, 3);
        db->SetTrace({});
        prms->Refresh();
        QCOMPARE(prms->RecordCount(), PerCompany - 1);
    }
};

QTEST_GUILESS_MAIN(TestTablePaging)
#include "test_tablepaging.moc"
