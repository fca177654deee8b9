// Data layer on a table of a million rows: opening a table and locating a key,
// scrolling from a located record, and taking numbers from the counter store.
//
// Runs on SQLite in a temporary folder, or on PostgreSQL when VARELO_TEST_PG
// names a server ("host=/tmp/x port=5432 user=postgres"): a fresh database
// varelo_bench_<random> is created there and dropped at the end. The table is
// filled once per run, before the first benchmark.
//
// Times are wall-clock times (UseRealTime): on PostgreSQL most of the work is
// done by the server, which this process's CPU time does not see.

#include "data/autoincrement.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/schema.h"
#include "data/vareloerror.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

using namespace varelo;
using namespace varelo::bench;

namespace {

constexpr int RowCount = 1'000'000;
constexpr int RowsPerCompany = 100'000; // keeps COMPANY_CD;CD unique with CD of 6 digits
constexpr int RowsPerInsert = 500;      // rows sent by one execution of the prepared INSERT
constexpr int ScrollRows = 10'000;
constexpr int NumbersTaken = 10'000;

// Row i of the filled table has the key (i / RowsPerCompany, i % RowsPerCompany
// as six digits); the primary-key order is therefore the order of i.
QVariantList KeyOfRow(int i)
{
    return {i / RowsPerCompany, QStringLiteral("%1").arg(i % RowsPerCompany, 6, 10, QLatin1Char('0'))};
}

// Rows whose keys are located: a different page of the table at every
// iteration, so that no locate is served from the rows an earlier one cached.
int MiddleRow(int k) { return RowCount / 2 + k % 400 * 101; }
int NearEndRow(int k) { return RowCount - 10'000 + k % 90 * 101; }

// A database with the whole schema, thrown away at the end of the run.
class TBenchDatabase {
public:
    TBenchDatabase()
    {
        if (!ServerSetting().isEmpty()) {
            const QString name = QStringLiteral("varelo_bench_%1")
                                     .arg(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 12, 16,
                                          QLatin1Char('0'));
            TEnhDatabase admin(QStringLiteral("benchAdmin"));
            admin.Open(ServerInfo(QStringLiteral("postgres")));
            admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(name));
            m_info = ServerInfo(name);
            m_created = true;
        } else {
            if (!m_dir.isValid())
                throw VareloError(QStringLiteral("Δεν δημιουργήθηκε προσωρινός φάκελος"));
            m_info.engine = TEngine::SQLite;
            m_info.file = m_dir.filePath(QStringLiteral("Varelo.sqlite"));
        }
        m_db = std::make_unique<TEnhDatabase>(QStringLiteral("benchMain"));
        m_db->SetAliasPath(m_dir.path());
        m_db->Open(m_info);
        UpgradeSchema(m_db.get());
    }

    ~TBenchDatabase()
    {
        m_db.reset();
        if (!m_created)
            return;
        try {
            TEnhDatabase admin(QStringLiteral("benchAdmin"));
            admin.Open(ServerInfo(QStringLiteral("postgres")));
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_info.database));
        } catch (const VareloError& e) {
            std::fprintf(stderr, "database %s was not dropped: %s\n", qPrintable(m_info.database), e.what());
        }
    }

    TEnhDatabase* db() const { return m_db.get(); }

    QString Describe() const
    {
        if (m_info.engine == TEngine::SQLite)
            return QStringLiteral("SQLite %1").arg(m_info.file);
        return QStringLiteral("PostgreSQL %1@%2:%3/%4").arg(m_info.user, m_info.host).arg(m_info.port).arg(m_info.database);
    }

private:
    QTemporaryDir m_dir;
    TConnectionInfo m_info;
    bool m_created = false;
    std::unique_ptr<TEnhDatabase> m_db;
};

TEnhDatabase* g_db = nullptr;

// Fills PRMS with RowCount rows in one transaction, with one prepared INSERT
// of RowsPerInsert rows executed again and again. Several rows per execution
// matter on PostgreSQL, where every execution is a round trip to the server.
void FillTable(TEnhDatabase* db)
{
    static_assert(RowCount % RowsPerInsert == 0);
    const bool pg = db->Engine() == TEngine::PostgreSQL;
    QStringList cols;
    for (const char* name : {"COMPANY_CD", "CD", "Dscr", "PrmVal", "IN_DATE"})
        cols << db->Ident(QLatin1String(name));
    QStringList rows;
    for (int r = 0; r < RowsPerInsert; ++r)
        rows << QStringLiteral("(?, ?, ?, ?, ?)");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(db->Ident(QStringLiteral("PRMS")), cols.join(QStringLiteral(", ")),
                                 rows.join(QStringLiteral(", ")));

    TTransaction tx(db);
    QSqlQuery q(db->Sql());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw VareloError(q.lastError().text());
    const QDate firstDate(2015, 1, 1);
    for (int start = 0; start < RowCount; start += RowsPerInsert) {
        int p = 0;
        for (int i = start; i < start + RowsPerInsert; ++i) {
            const QVariantList key = KeyOfRow(i);
            const QDate date = firstDate.addDays(i % 3650);
            q.bindValue(p++, key[0]);
            q.bindValue(p++, key[1]);
            q.bindValue(p++, QStringLiteral("Παράμετρος εργασίας %1").arg(i));
            q.bindValue(p++, QString::number((i * 7919LL) % 1'000'003));
            // SQLite keeps dates as ISO text, as the data layer writes them.
            q.bindValue(p++, pg ? QVariant(date) : QVariant(date.toString(Qt::ISODate)));
        }
        if (!q.exec())
            throw VareloError(q.lastError().text());
    }
    q.finish();
    tx.Commit();
}

// A freshly opened PRMS in primary-key order; with a range, only the rows of
// one company (as the windows show the current company's records).
std::unique_ptr<TEnhTable> OpenPrms(int company = -1)
{
    auto t = g_db->NewTable(QStringLiteral("PRMS"), false);
    t->SetIndexFieldNames(QStringLiteral("COMPANY_CD;CD"));
    if (company >= 0)
        t->SetRange({company}, {company});
    t->Open();
    return t;
}

// Whether the current record is row i of the filled table (by its key, so
// that the check itself asks for no position).
bool AtRow(TEnhTable* t, int i)
{
    const QVariantList key = KeyOfRow(i);
    return t->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger() == key[0].toInt() &&
           t->FieldByName(QStringLiteral("CD"))->AsString() == key[1].toString();
}

// ---------------------------------------------------------------- open, locate

void BM_Open(benchmark::State& state)
{
    for (auto _ : state) {
        auto t = OpenPrms();
        benchmark::DoNotOptimize(t->RecNo());
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Open, then FindKey. Argument 0: a key in the middle; 1: near the end.
void BM_OpenFindKey(benchmark::State& state)
{
    const bool nearEnd = state.range(0) == 1;
    int k = 0;
    for (auto _ : state) {
        const int row = nearEnd ? NearEndRow(k) : MiddleRow(k);
        ++k;
        auto t = OpenPrms();
        if (!t->FindKey(KeyOfRow(row)) || !AtRow(t.get(), row)) {
            state.SkipWithError("key not found where expected");
            break;
        }
    }
    state.SetLabel(nearEnd ? "near end" : "middle");
}
BENCHMARK(BM_OpenFindKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// FindKey on a table that stays open.
void BM_FindKey(benchmark::State& state)
{
    const bool nearEnd = state.range(0) == 1;
    int k = 0;
    auto t = OpenPrms();
    for (auto _ : state) {
        const int row = nearEnd ? NearEndRow(k) : MiddleRow(k);
        ++k;
        if (!t->FindKey(KeyOfRow(row)) || !AtRow(t.get(), row)) {
            state.SkipWithError("key not found where expected");
            break;
        }
    }
    state.SetLabel(nearEnd ? "near end" : "middle");
}
BENCHMARK(BM_FindKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Locate by the key fields named, on a table that stays open.
void BM_Locate(benchmark::State& state)
{
    const bool nearEnd = state.range(0) == 1;
    int k = 0;
    auto t = OpenPrms();
    for (auto _ : state) {
        const int row = nearEnd ? NearEndRow(k) : MiddleRow(k);
        ++k;
        if (!t->Locate(QStringLiteral("COMPANY_CD;CD"), KeyOfRow(row)) || !AtRow(t.get(), row)) {
            state.SkipWithError("key not found where expected");
            break;
        }
    }
    state.SetLabel(nearEnd ? "near end" : "middle");
}
BENCHMARK(BM_Locate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// ---------------------------------------------------------------- scrolling

// Where scrolling starts: the first row of a COMPANY_CD (row 500,000) or a
// row half-way through one (row 550,000). Both are "a key in the middle"; they
// differ in how many rows before them share the leading key field.
std::string StartLabel(int start)
{
    const QVariantList key = KeyOfRow(start);
    return QStringLiteral("from %1;%2").arg(key[0].toString(), key[1].toString()).toStdString();
}

// Next() through ScrollRows rows from a located key, reading a field of every
// record as a form would. Argument: the row located first. Records that are
// not the expected ones are counted in wrong_rows.
void BM_ScrollNext(benchmark::State& state)
{
    const int start = int(state.range(0));
    int wrong = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = OpenPrms();
        const bool found = t->FindKey(KeyOfRow(start));
        TField* cd = t->FieldByName(QStringLiteral("CD"));
        TField* dscr = t->FieldByName(QStringLiteral("Dscr"));
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("start key not found");
            break;
        }
        for (int n = 1; n <= ScrollRows; ++n) {
            t->Next();
            benchmark::DoNotOptimize(dscr->AsString());
            if (cd->AsString() != KeyOfRow(start + n).at(1).toString())
                ++wrong;
        }
        if (t->Eof() || !AtRow(t.get(), start + ScrollRows)) {
            state.SkipWithError("scrolling ended on the wrong record");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * ScrollRows);
    state.counters["wrong_rows"] = wrong;
    state.SetLabel(StartLabel(start));
}
BENCHMARK(BM_ScrollNext)->Arg(500'000)->Arg(550'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// RowAt(pos) for ScrollRows rows from a located key, as a grid reads the rows
// it shows without moving the current record. Arguments: the row located
// first; 1 to read forwards (scrolling down), -1 backwards (scrolling up).
// Rows that are not the expected ones are counted in wrong_rows.
void BM_ScrollRowAt(benchmark::State& state)
{
    const int start = int(state.range(0));
    const int step = int(state.range(1));
    int wrong = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = OpenPrms();
        const bool found = t->FindKey(KeyOfRow(start));
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("start key not found");
            break;
        }
        for (int n = 1; n <= ScrollRows; ++n) {
            const QVariantList row = t->RowAt(start + step * n);
            if (row.value(1) != KeyOfRow(start + step * n).at(1))
                ++wrong;
        }
    }
    state.SetItemsProcessed(state.iterations() * ScrollRows);
    state.counters["wrong_rows"] = wrong;
    state.SetLabel(StartLabel(start) + (step > 0 ? " forwards" : " backwards"));
}
BENCHMARK(BM_ScrollRowAt)
    ->Args({500'000, 1})
    ->Args({500'000, -1})
    ->Args({550'000, 1})
    ->Args({550'000, -1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// A jump to a position far from any row read yet, as a grid's scroll bar
// dragged to the middle, or Last().
void BM_MoveToFar(benchmark::State& state)
{
    const bool last = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = OpenPrms();
        state.ResumeTiming();
        if (last)
            t->Last();
        else
            t->MoveTo(RowCount / 2);
        if (t->RecNo() != (last ? RowCount - 1 : RowCount / 2)) {
            state.SkipWithError("moved to the wrong record");
            break;
        }
    }
    state.SetLabel(last ? "Last()" : "MoveTo(middle)");
}
BENCHMARK(BM_MoveToFar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// ---------------------------------------------------------------- against the floor

// The work a form does when it opens on the current company and the user
// reads on: open, (optionally) FindKey at row 550,000, then ScrollRows Next,
// reading two fields of every record. Arguments: 1 to locate first; 1 to
// open with a range on the company of the rows read (company 5).
void BM_OpenScroll(benchmark::State& state)
{
    const bool locate = state.range(0) == 1;
    const bool range = state.range(1) == 1;
    const int start = locate ? 550'000 : (range ? 500'000 : 0);
    for (auto _ : state) {
        auto t = OpenPrms(range ? 5 : -1);
        if (locate && !t->FindKey(KeyOfRow(start))) {
            state.SkipWithError("start key not found");
            break;
        }
        TField* cd = t->FieldByName(QStringLiteral("CD"));
        TField* dscr = t->FieldByName(QStringLiteral("Dscr"));
        for (int n = 1; n <= ScrollRows; ++n) {
            t->Next();
            benchmark::DoNotOptimize(dscr->AsString());
            benchmark::DoNotOptimize(cd->AsString());
        }
        if (!AtRow(t.get(), start + ScrollRows)) {
            state.SkipWithError("scrolling ended on the wrong record");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * ScrollRows);
    state.SetLabel(std::string(locate ? "FindKey 550000 + " : "") + "10000 Next" + (range ? ", range" : ""));
}
BENCHMARK(BM_OpenScroll)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// The floor of BM_OpenScroll: one bare query reading the same rows and
// columns with QSqlQuery, from the same first row.
void BM_BareLoop(benchmark::State& state)
{
    const int start = int(state.range(0));
    const QVariantList key = KeyOfRow(start);
    TEnhDatabase* db = g_db;
    const QString sql = db->Expand(QStringLiteral("SELECT {COMPANY_CD}, {CD}, {Dscr}, {PrmVal}, {IN_DATE} FROM {PRMS} "
                                                  "WHERE ({COMPANY_CD}, {CD}) > (?, ?) ORDER BY {COMPANY_CD}, {CD} LIMIT %1")
                                       .arg(ScrollRows));
    for (auto _ : state) {
        QSqlQuery q = db->Exec(sql, key);
        int n = 0;
        while (q.next()) {
            // Every column read, as a dataset reads its rows; two of them
            // as text, as a form shows them.
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(q.value(c));
            benchmark::DoNotOptimize(q.value(2).toString());
            benchmark::DoNotOptimize(q.value(1).toString());
            ++n;
        }
        if (n != ScrollRows) {
            state.SkipWithError("the query read the wrong number of rows");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * ScrollRows);
    state.SetLabel(StartLabel(start));
}
BENCHMARK(BM_BareLoop)->Arg(0)->Arg(500'000)->Arg(550'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// ---------------------------------------------------------------- numbering

// NumbersTaken numbers from the counter store, each in its own transaction as
// a program takes them when it adds records one at a time.
void BM_NextValue(benchmark::State& state)
{
    TCustomAutoIncrement* numbering = g_db->NumberingProvider();
    numbering->Prepare();
    for (auto _ : state) {
        int previous = numbering->NextValue(QStringLiteral("PRSTRN"));
        for (int n = 1; n < NumbersTaken; ++n) {
            const int value = numbering->NextValue(QStringLiteral("PRSTRN"));
            if (value != previous + 1) {
                state.SkipWithError("numbers are not consecutive");
                break;
            }
            previous = value;
        }
    }
    state.SetItemsProcessed(state.iterations() * NumbersTaken);
}
BENCHMARK(BM_NextValue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    int status = 0;
    try {
        TBenchDatabase database;
        g_db = database.db();
        std::fprintf(stderr, "Database: %s\n", qPrintable(database.Describe()));

        QElapsedTimer timer;
        timer.start();
        FillTable(g_db);
        const double fillSeconds = timer.nsecsElapsed() / 1e9;
        std::fprintf(stderr, "Filled PRMS with %d rows in %.2f s\n", RowCount, fillSeconds);
        benchmark::AddCustomContext("rows", std::to_string(RowCount));
        benchmark::AddCustomContext("fill_seconds", QString::number(fillSeconds, 'f', 2).toStdString());

        if (g_db->Engine() == TEngine::PostgreSQL) {
            // What autovacuum would do shortly after a bulk load anyway; done
            // here so that it does not run in the middle of a measurement.
            timer.restart();
            g_db->Exec(QStringLiteral("VACUUM ANALYZE %1").arg(g_db->Ident(QStringLiteral("PRMS"))));
            std::fprintf(stderr, "VACUUM ANALYZE took %.2f s\n", timer.nsecsElapsed() / 1e9);
        }

        benchmark::RunSpecifiedBenchmarks();
        g_db = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_datasets: %s\n", e.what());
        status = 1;
    }
    benchmark::Shutdown();
    return status;
}
