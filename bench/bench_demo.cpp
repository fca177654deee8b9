// The program at scale, on the demo office of 1,000,000 documents (the
// generator's --documents; --documents=N here sets another number):
// - the generator itself, when the office is made (the first run);
// - the documents window: open with its first page shown, last record, another
//   sort order, a filter on a person, each beside the bare SELECT of the page
//   the window shows, and the window's memory;
// - the person statement for one year and for five years to CSV and to PDF,
//   beside the bare SELECT of its rows, with the heap's growth;
// - saving a document with ten material lines, and a payment with its
//   settlement (a cheque and cash), through the data modules;
// - two processes saving documents at once: the numbering gives no number twice.
//
// Runs on SQLite, or on PostgreSQL when VARELO_TEST_PG names a server. The
// office is made once, in --folder=DIR (by default /tmp/varelo-bench-demo-N,
// "-pg" added on a server), and used again by later runs. VARELO_BENCH_TRACE=1
// prints every statement with the milliseconds since the one before it.

#include "benchsupport.h"

#include "core/datafolder.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/cachedtable.h"
#include "demo/demooffice.h"
#include "money/dmcashchks.h"
#include "money/dmdocuments.h"
#include "money/ui/frmtransactions.h"
#include "reportengine/reportexport.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportsource.h"
#include "reports/prnr1.h"
#include "reports/r1csv.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <sqlite3.h>

using namespace varelo;
using namespace varelo::bench;

namespace {

// Number of documents the office is made with, set by --documents=N; it also goes into the default
// folder name and the server database name, so each N makes and uses its own office.
qint64 Documents = 1'000'000;
QString Folder;
TEnhDatabase* Db = nullptr;
// Taken from the newest document of FrmId 1 in OpenOffice; the writer process sets it to the
// current date instead.
QDate LastDay;          // the office's last day
// The first CD, in CD order, with ten or more MATERIALSREL rows; in the writer process, the
// smallest person code instead.
QString Supplier;        // a supplier with at least ten material codes
// That supplier's SupCode values in order; SaveDocument gives its lines codes from this list in
// turn.
QStringList SupplierCodes;
// Up to ten person codes of one category, in CD order; the filter benchmarks cycle through them so
// that consecutive iterations ask for different persons.
QStringList BusyPersons; // persons with many documents, for the filter

// Reads the user id from the global session, so OpenOffice or RunWriter must have set it before
// any data module is built with this context.
TSessionContext Context()
{
    TSessionContext c;
    c.companyCode = 1;
    c.userId = Global().Session->userId;
    c.supervisor = true;
    c.euroMode = true;
    c.amountDecimals = 2;
    return c;
}

// A second pass handles events that were posted while the first pass ran, so the work they trigger
// is inside the measured time.
void Pump()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// ------------------------------------------------------------ the office

void MakeOffice()
{
    // A fixed seed is passed to the generator.
    TDemoOptions options;
    options.documents = Documents;
    options.seed = 1;
    // On a server the office is the database named after the document count; an earlier one of
    // that name is dropped (FORCE ends its open connections) so the generator starts from nothing.
    const bool server = !ServerSetting().isEmpty();
    TConnectionInfo info;
    if (server) {
        const QString database = QStringLiteral("varelo_bench_demo_%1").arg(Documents);
        TEnhDatabase admin(QStringLiteral("admin"));
        admin.Open(ServerInfo(QStringLiteral("postgres")));
        admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        admin.Close();
        info = ServerInfo(database);
    }
    std::printf("Making the demo office of %lld documents in %s...\n", Documents, qPrintable(Folder));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    // The callback prints every step whose total is 0 or 1, and for larger totals only multiples
    // of 100,000 and the last one: with a total of 1,000,000 it prints at 0, 100,000, and so on up
    // to 1,000,000.
    const TDemoCounts c = CreateDemoFolder(Folder, options,
                                           [](const QString& step, qint64 done, qint64 total) {
                                               if (total > 1 && done % 100'000 != 0 && done != total)
                                                   return;
                                               std::printf("  %s %lld/%lld\n", qPrintable(step), done, total);
                                               std::fflush(stdout);
                                           },
                                           server ? &info : nullptr);
    std::printf("Generator: %lld documents, %lld lines, %lld payments, %lld cash rows, %lld securities, "
                "%lld bank movements in %.1f s\n",
                c.documents, c.lines, c.payments, c.cashRows, c.securities, c.bankMoves, timer.elapsed() / 1000.0);
    std::fflush(stdout);
}

void OpenOffice()
{
    // The office is generated only when the folder has no database, so only the first run pays for
    // it.
    if (!DataFolder::HasDatabase(Folder))
        MakeOffice();
    Db = new TEnhDatabase(QStringLiteral("bench"));
    DataFolder::Open(Db, Folder);
    // The benchmarks' user: a supervisor, so that every right is there.
    QVariant id = Db->Scalar(Db->Expand(QStringLiteral("SELECT {UsrId} FROM {FUSERS} WHERE {UsrLogName} = 'BENCH'")));
    // The BENCH user is added the first time and its id read back; later runs find it. Writer
    // processes rely on it already being there.
    if (id.isNull()) {
        Db->Exec(Db->Expand(QStringLiteral("INSERT INTO {FUSERS} ({UsrLogName}, {UsrName}, {UsrPassword}, {UsrSupervisor}) "
                                           "VALUES ('BENCH', 'Benchmarks', '-', ?)")),
                 {true});
        id = Db->Scalar(Db->Expand(QStringLiteral("SELECT {UsrId} FROM {FUSERS} WHERE {UsrLogName} = 'BENCH'")));
    }
    // The window and Context() read these session values.
    Global().Session->userId = id.toInt();
    Global().Session->supervisor = true;
    Global().Session->companyCode = 1;
    Global().Session->SetEuroMode(true);
    LastDay = Db->Scalar(Db->Expand(QStringLiteral("SELECT max({Trn_Dt}) FROM {PRSTRN} WHERE {FrmId} = 1"))).toDate();
    // Chooses a supplier with at least ten material codes, so that a ten-line document can use ten
    // different codes.
    Supplier = Db->Scalar(Db->Expand(QStringLiteral(
                              "SELECT {CD} FROM {MATERIALSREL} GROUP BY {CD} HAVING count(*) >= 10 ORDER BY {CD} LIMIT 1")))
                   .toString();
    QSqlQuery q = Db->Exec(Db->Expand(QStringLiteral("SELECT {SupCode} FROM {MATERIALSREL} WHERE {CD} = ? ORDER BY {SupCode}")),
                           {Supplier});
    while (q.next())
        SupplierCodes << q.value(0).toString();
    // The same query object is reused; assigning the new result releases the previous one.
    q = Db->Exec(Db->Expand(QStringLiteral("SELECT {CD} FROM {PERSONS} WHERE {CAT_CD} = 'ΠΡΜ' ORDER BY {CD} LIMIT 10")));
    while (q.next())
        BusyPersons << q.value(0).toString();
}

// ------------------------------------------------------------ floors

// Reads every row and column of a statement; the number of rows.
long ReadAll(const QString& sql, const QVariantList& values = {})
{
    // Forward-only, so rows are not kept for backward moves. Each bound value is converted with
    // ToEngine for the current engine, and a failed statement ends the whole process with qFatal
    // rather than timing an error.
    QSqlQuery q(Db->Sql());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(ToEngine(Db->Engine(), v));
    if (!q.exec())
        qFatal("%s", qPrintable(sql));
    long rows = 0;
    const int columns = q.record().count();
    // Every column of every row is read, so the floor pays the same per-value cost as the data
    // layer does.
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

// The page of documents a window shows (50 rows), as one bare statement.
QString PageSql(const char* where, const char* order)
{
    // The where text is appended after the fixed conditions, so it must start with " AND"; columns
    // in braces are expanded by Expand. For example, " AND {Prs_CD} = ?" limits the page to one
    // person.
    return Db->Expand(QStringLiteral("SELECT * FROM {PRSTRN} WHERE {FrmId} = 1 AND {COMPANY_CD} = 1%1 ORDER BY %2 LIMIT 50")
                          .arg(QString::fromUtf8(where), QString::fromUtf8(order)));
}

// Bare counterpart of BM_WindowOpen: the first 50 documents in date order, with the key columns
// breaking ties.
void BM_FloorFirstPage(benchmark::State& state)
{
    for (auto _ : state)
        ReadAll(PageSql("", "{Trn_Dt}, {COMPANY_CD}, {Trn_Id}, {FrmId}"));
}
// The same columns all descending give the last 50 rows in reverse, as the floor of BM_WindowLast.
void BM_FloorLastPage(benchmark::State& state)
{
    for (auto _ : state)
        ReadAll(PageSql("", "{Trn_Dt} DESC, {COMPANY_CD} DESC, {Trn_Id} DESC, {FrmId} DESC"));
}
// Floor of BM_WindowSortByPerson.
void BM_FloorSortByPerson(benchmark::State& state)
{
    for (auto _ : state)
        ReadAll(PageSql("", "{COMPANY_CD}, {Prs_CD}, {Trn_Dt}, {TRN_CD}, {Trn_Id}, {FrmId}"));
}
// k moves to the next person at each iteration, matching BM_WindowFilterPerson.
void BM_FloorFilterPerson(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        ReadAll(PageSql(" AND {Prs_CD} = ?", "{Trn_Dt}, {COMPANY_CD}, {Trn_Id}, {FrmId}"), {BusyPersons[k++ % BusyPersons.size()]});
}

// ------------------------------------------------------------ documents window

TFrmTransactions* Window = nullptr;
// Anonymous resident memory and engine cache just before the shared window opened;
// BM_WindowFilterPerson measures growth from these.
long WindowBaseKb = 0;
long EngineBaseKb = 0;

// What the connection's page cache holds on SQLite, in kB: part of the heap
// that grows with the pages read, up to the cache's size, whatever the window.
long EngineKb()
{
    // No figure on PostgreSQL, where the cache lives in the server process.
    if (Db->Engine() != TEngine::SQLite)
        return 0;
    const QVariant handle = Db->Sql().driver()->handle();
    // The driver's handle is a QVariant; its type name is checked before it is cast to a sqlite3
    // pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return 0;
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    int used = 0, highest = 0;
    // CACHE_USED reports bytes; the reset flag 0 leaves the highest value as it was.
    if (!h || sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK)
        return 0;
    return used / 1024;
}

// A fixed size keeps the number of rows the window shows the same between runs; showing and
// pumping let the first page load and paint before the caller's timer stops.
TFrmTransactions* OpenWindow()
{
    auto* w = new TFrmTransactions(Db);
    w->resize(1200, 800);
    w->show();
    Pump();
    return w;
}

void BM_WindowOpen(benchmark::State& state)
{
    // Clears the session's stored choices once, so every opening starts from the same state.
    Global().Session->ResetChoices();
    for (auto _ : state) {
        TFrmTransactions* w = OpenWindow();
        // Deleting the window and handling its pending events are kept outside the measured time.
        state.PauseTiming();
        delete w;
        Pump();
        state.ResumeTiming();
    }
}

// Opened once, on first use, and shared by later window benchmarks; main deletes it at the end.
// malloc_trim first returns freed heap to the system, so that memory freed earlier is not counted
// in the baseline.
TFrmTransactions* SharedWindow()
{
    if (!Window) {
        Global().Session->ResetChoices();
        malloc_trim(0);
        WindowBaseKb = StatusKb("RssAnon");
        EngineBaseKb = EngineKb();
        Window = OpenWindow();
    }
    return Window;
}

void BM_WindowLast(benchmark::State& state)
{
    TEnhTable* d = SharedWindow()->Dm()->Documents();
    for (auto _ : state) {
        // Only the jump to the last record is timed; returning to First is untimed, so every
        // iteration jumps from the start.
        d->Last();
        Pump();
        state.PauseTiming();
        d->First();
        Pump();
        state.ResumeTiming();
    }
}

void BM_WindowSortByPerson(benchmark::State& state)
{
    TDmDocuments* dm = SharedWindow()->Dm();
    for (auto _ : state) {
        // Only the change to the person order is timed; restoring the date order is untimed.
        dm->SetOrder(TDocumentOrder::PersonDateType);
        Pump();
        state.PauseTiming();
        dm->SetOrder(TDocumentOrder::Date);
        Pump();
        state.ResumeTiming();
    }
}

void BM_WindowFilterPerson(benchmark::State& state)
{
    TDmDocuments* dm = SharedWindow()->Dm();
    int k = 0;
    for (auto _ : state) {
        TDocumentCriteria c;
        c.person = BusyPersons[k++ % BusyPersons.size()];
        // A new criteria object per iteration, so each iteration filters on the next person in
        // BusyPersons.
        dm->ShowDocuments(true, c);
        Pump();
    }
    // Clearing the filter leaves the shared window showing all documents again.
    dm->ShowDocuments(true, std::nullopt);
    Pump();
    // What the window holds after all of it, over what the process held
    // before it opened, less what the engine's cache took meanwhile.
    const long engine = EngineKb() - EngineBaseKb;
    // For example, if anonymous memory grew by 300 MB while the engine's cache grew by 100 MB,
    // window_MB is 200.
    state.counters["window_MB"] = double(StatusKb("RssAnon") - WindowBaseKb - engine) / 1024.0;
    state.counters["engine_cache_MB"] = double(engine) / 1024.0;
}

// ------------------------------------------------------------ person statement

TR1Criteria Statement(bool fiveYears)
{
    // Both bounds are used; from is one day after the same date one or five years back, so the
    // range ends on LastDay and covers 365 or 366 days for one year.
    TR1Criteria c;
    c.fromOn = c.toOn = true;
    c.to = LastDay;
    c.from = fiveYears ? LastDay.addYears(-5).addDays(1) : LastDay.addYears(-1).addDays(1);
    return c;
}

// CSV and PDF pass 0 rows since they do not count them; heap growth is reported in units of 1024
// kB.
void Rows(benchmark::State& state, long rows, long growthKb)
{
    state.counters["rows"] = double(rows);
    state.counters["heap_MB"] = double(growthKb) / 1024.0;
}

void BM_StatementBare(benchmark::State& state)
{
    // Argument 0 is one year, 1 is five years, for this and the three statement benchmarks after
    // it.
    const TR1Criteria c = Statement(state.range(0) != 0);
    QVariantList values;
    // Builds the statement once, outside the timing, and fills values with the parameters it
    // binds.
    const QString sql = PersonMovementSql(Db, c, values);
    long rows = 0;
    // Heap growth is measured from here to the end of the loop, across all iterations.
    THeapWatch heap;
    for (auto _ : state)
        rows = ReadAll(sql, values);
    Rows(state, rows, heap.GrowthKb());
}

// The same rows as the printouts read them (typed, through the row stream).
void BM_StatementStream(benchmark::State& state)
{
    const TR1Criteria c = Statement(state.range(0) != 0);
    long rows = 0;
    THeapWatch heap;
    // A new row source per iteration, rewound before reading; values is refilled for each row.
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = PersonMovementRows(Db, c);
        QVariantList values;
        rows = 0;
        for (source->Rewind(); source->Next(values);)
            ++rows;
    }
    Rows(state, rows, heap.GrowthKb());
}

void BM_StatementCsv(benchmark::State& state)
{
    const TR1Criteria c = Statement(state.range(0) != 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.csv"));
    // Built once, outside the timing; only its context is passed to the CSV writer.
    TPrnR1 report(ReportContextOf(*Global().Session), Db, c);
    THeapWatch heap;
    for (auto _ : state)
        WriteR1Csv(Db, c, report.Context(), path);
    // File sizes are in units of 1,000,000 bytes, unlike heap_MB; read before the temporary folder
    // is removed at the end of the function.
    state.counters["csv_MB"] = double(QFileInfo(path).size()) / 1e6;
    Rows(state, 0, heap.GrowthKb());
}

void BM_StatementPdf(benchmark::State& state)
{
    const TR1Criteria c = Statement(state.range(0) != 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.pdf"));
    THeapWatch heap;
    // The report and its row source are rebuilt inside the timing on every iteration.
    for (auto _ : state) {
        TPrnR1 report(ReportContextOf(*Global().Session), Db, c);
        report.SetSource(PersonMovementRows(Db, c));
        WriteReport(report, TReportFormat::Pdf, path);
    }
    state.counters["pdf_MB"] = double(QFileInfo(path).size()) / 1e6;
    Rows(state, 0, heap.GrowthKb());
}

// ------------------------------------------------------------ saving

int NextNumber()
{
    // Starts from the current second's remainder modulo 1,000,000 times 100, so separate runs
    // start at different numbers: at remainder 234,567 the first number is 23,456,701. Each
    // process keeps its own counter.
    static int number = int(QDateTime::currentSecsSinceEpoch() % 1'000'000) * 100;
    return ++number;
}

// A supplier's invoice with ten material lines, saved as the window saves it:
// the document, then its lines with the document's new amounts.
void SaveDocument(TDmDocuments& dm, int lines, const QString& comment = {})
{
    TEnhTable* d = dm.Documents();
    d->Insert();
    auto set = [d](const char* f, const QVariant& v) { d->FieldByName(QLatin1String(f))->SetValue(v); };
    set("TRN_CD", QStringLiteral("ΤΑΓ"));
    set("Prs_CD", Supplier);
    set("INV_CD", QStringLiteral("ΤΔΑ"));
    set("INV_AA", NextNumber());
    set("Trn_Dt", LastDay);
    set("AMNT", 1.0); // the lines set it again
    if (!comment.isEmpty())
        set("Comment", comment);
    d->Post();
    if (lines == 0)
        return;
    dm.BeginLines();
    TCachedTable* l = dm.Lines();
    for (int i = 0; i < lines; ++i) {
        l->Append();
        l->FieldByName(QStringLiteral("MaterCode"))->SetValue(SupplierCodes[i % SupplierCodes.size()]);
        l->FieldByName(QStringLiteral("Quantity"))->SetValue(10.0 + i);
        l->FieldByName(QStringLiteral("UnitPrice"))->SetValue(2.5 + i);
        l->Post();
    }
    dm.EndLines();
}

void BM_SaveDocumentTenLines(benchmark::State& state)
{
    // One data module for all iterations; each iteration inserts and saves a new document through
    // it.
    TDmDocuments dm(Db, FrmId::Documents, TContextSource(Context()));
    for (auto _ : state)
        SaveDocument(dm, 10);
}

void BM_SavePaymentWithSettlement(benchmark::State& state)
{
    // The settlement module is built on the payments module and works on its current payment.
    TDmDocuments payments(Db, FrmId::Payments, TContextSource(Context()));
    TDmCashChks settle(&payments, TContextSource(Context()));
    QStringList info;
    // Information messages are collected into a local list instead of being shown.
    settle.OnInformation = [&info](const QString& text) { info << text; };
    TEnhTable* d = payments.Documents();
    for (auto _ : state) {
        d->Insert();
        auto set = [d](const char* f, const QVariant& v) { d->FieldByName(QLatin1String(f))->SetValue(v); };
        set("TRN_CD", QStringLiteral("ΠΛΗ"));
        set("Prs_CD", Supplier);
        set("Vat_perc", QStringLiteral("4"));
        set("AMNT", 1000.0);
        set("Trn_Dt", LastDay);
        d->Post();
        // Called after the payment is posted, so the settlement works on the new payment of 1000.
        settle.Range();
        TEnhTable* chks = settle.Securities();
        chks->Insert();
        // Each cheque gets a distinct number from NextNumber.
        chks->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("B%1").arg(NextNumber()));
        chks->FieldByName(QStringLiteral("Amnt"))->SetValue(600.0);
        chks->Post();
        settle.Cash()->Insert(); // proposes the 400 left
        settle.Cash()->Post();
    }
    // Checks only the last payment saved.
    if (!settle.Reconciled())
        state.SkipWithError("the payment was not settled");
}

// Two processes save documents at once, each with its own connection.
void BM_TwoWritersNumbering(benchmark::State& state)
{
    // The mark carries the current milliseconds, so documents saved by earlier runs are not
    // counted.
    constexpr int PerWriter = 300;
    const QString mark = QStringLiteral("bench writers %1").arg(QDateTime::currentMSecsSinceEpoch());
    for (auto _ : state) {
        QList<QProcess*> writers;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess;
            // Child error output goes straight to this process's; standard output stays with the
            // child.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The same executable is started in writer mode; both start before either is waited
            // on, so they save at the same time.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--writer=%1").arg(PerWriter), QStringLiteral("--folder=%1").arg(Folder),
                      QStringLiteral("--mark=%1").arg(mark)});
            writers << p;
        }
        for (QProcess* p : writers) {
            // Waits with no time limit.
            p->waitForFinished(-1);
            if (p->exitCode() != 0)
                state.SkipWithError("a writer failed");
            delete p;
        }
    }
    const QString where = Db->Expand(QStringLiteral(" FROM {PRSTRN} WHERE {Comment} = ?"));
    // With 300 per writer, saved must be 600 and equal to the number of distinct Trn_Id;
    // duplicates is their difference.
    const int saved = Db->Scalar(QStringLiteral("SELECT count(*)") + where, {mark}).toInt();
    const int distinct = Db->Scalar(QStringLiteral("SELECT count(DISTINCT %1)").arg(Db->Ident(QStringLiteral("Trn_Id"))) + where, {mark}).toInt();
    state.counters["saved"] = saved;
    state.counters["duplicates"] = saved - distinct;
    if (saved != 2 * PerWriter || distinct != saved)
        state.SkipWithError("documents lost or numbered twice");
}

// The writer process: saves documents without lines, one after the other.
int RunWriter(int count, const QString& mark)
{
    // A connection of its own to the same folder; the BENCH user must already exist, as OpenOffice
    // creates it in the parent.
    Db = new TEnhDatabase(QStringLiteral("writer"));
    DataFolder::Open(Db, Folder);
    Global().Session->userId = Db->Scalar(Db->Expand(QStringLiteral("SELECT {UsrId} FROM {FUSERS} WHERE {UsrLogName} = 'BENCH'"))).toInt();
    LastDay = QDate::currentDate();
    Supplier = Db->Scalar(Db->Expand(QStringLiteral("SELECT min({CD}) FROM {PERSONS}"))).toString();
    TDmDocuments dm(Db, FrmId::Documents, TContextSource(Context()));
    for (int i = 0; i < count; ++i) {
        dm.Documents()->Insert();
        dm.Documents()->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΑΠΔ"));
        dm.Documents()->FieldByName(QStringLiteral("Prs_CD"))->SetValue(Supplier);
        dm.Documents()->FieldByName(QStringLiteral("AMNT"))->SetValue(10.0);
        dm.Documents()->FieldByName(QStringLiteral("Comment"))->SetValue(mark);
        dm.Documents()->Post();
    }
    return 0;
}

} // namespace

// Each window benchmark is registered after its floor. They run in registration order, so
// BM_WindowLast opens the shared window and BM_WindowFilterPerson, the last to use it, reports its
// memory.
BENCHMARK(BM_FloorFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FloorLastPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WindowLast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FloorSortByPerson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WindowSortByPerson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FloorFilterPerson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WindowFilterPerson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StatementBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StatementStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StatementCsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StatementPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SaveDocumentTenLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_SavePaymentWithSettlement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
// One iteration saves 600 documents in total across the two writers.
BENCHMARK(BM_TwoWritersNumbering)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The offscreen platform says that it cannot pass size hints on, at every window.
QtMessageHandler StandardHandler = nullptr;
// Passes every other message to the handler that was installed before this one, if there was one.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")) && StandardHandler)
        StandardHandler(type, context, message);
}

int main(int argc, char** argv)
{
    // Installed first, so that start-up messages also pass through it. The offscreen platform is
    // chosen before QApplication is built, unless the variable is already set, so windows need no
    // display.
    StandardHandler = qInstallMessageHandler(QuietPlatform);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int writer = 0;
    QString mark;
    // Only this program's own flags are read here; benchmark::Initialize is only called later, and
    // not at all in writer mode.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--documents=", 12) == 0)
            Documents = std::atoll(argv[i] + 12);
        else if (std::strncmp(argv[i], "--folder=", 9) == 0)
            Folder = QString::fromLocal8Bit(argv[i] + 9);
        else if (std::strncmp(argv[i], "--writer=", 9) == 0)
            writer = std::atoi(argv[i] + 9);
        else if (std::strncmp(argv[i], "--mark=", 7) == 0)
            mark = QString::fromLocal8Bit(argv[i] + 7);
    }
    // For example, 1,000,000 documents on SQLite give /tmp/varelo-bench-demo-1000000, and "-pg" is
    // added when a server is named.
    if (Folder.isEmpty())
        Folder = QStringLiteral("/tmp/varelo-bench-demo-%1%2").arg(Documents).arg(ServerSetting().isEmpty() ? "" : "-pg");
    QApplication app(argc, argv);
    // Writer mode returns before OpenOffice, so a writer never generates the office.
    if (writer > 0)
        return RunWriter(writer, mark);
    benchmark::Initialize(&argc, argv);
    OpenOffice();
    if (qEnvironmentVariableIsSet("VARELO_BENCH_TRACE")) {
        // Every statement with the milliseconds since the one before it.
        static QElapsedTimer clock;
        // A static clock, so the lambda reaches it without a capture; restart() gives the
        // milliseconds since the previous statement. SQL is cut to 3000 characters and parameters
        // to 120.
        clock.start();
        Db->SetTrace([](const QString& sql, const QVariantList& params) {
            std::printf("%6lld ms  %s  %s\n", clock.restart(), qPrintable(sql.left(3000)),
                        qPrintable(QVariant(params).toStringList().join(QLatin1Char('|')).left(120)));
        });
    }
    std::printf("Office: %s, %s documents of the documents window\n",
                Db->Engine() == TEngine::SQLite ? "SQLite" : "PostgreSQL",
                qPrintable(Db->Scalar(Db->Expand(QStringLiteral("SELECT count(*) FROM {PRSTRN} WHERE {FrmId} = 1"))).toString()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleting a null pointer does nothing, so this also holds when no benchmark opened the shared
    // window.
    delete Window;
    // VmHWM is the highest resident memory of the process over the whole run.
    std::printf("Peak memory (VmHWM): %ld kB\n", StatusKb("VmHWM"));
    return 0;
}
