// Report engine on printouts read from the database as they are laid out:
// movements in three group levels (company, person, month) and the persons
// list, 1,000,000 rows by default (--rows=N sets another number). Each figure
// stands beside its floor:
// - CSV export against the bare SELECT of the same rows;
// - layout + PDF against Qt's PDF writer drawing the same pages, laid out beforehand;
// - the preview's first page, and the whole preview filed page by page.
// Memory: the most anonymous memory (heap) the process held above what it
// held when each benchmark began, sampled every 5 ms; run with --rows=100000
// and --rows=1000000 to see that it does not grow with the rows.

#include "core/datafolder.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/rowstream.h"
#include "masters/prnpersons.h"
#include "reportengine/report.h"
#include "reportengine/reportexport.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpagestore.h"
#include "reportengine/reportpainter.h"
#include "reportengine/reportsums.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <atomic>
#include <malloc.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace varelo;
using namespace varelo::bench;

namespace {

// Number of movements and also of persons; main replaces it from --rows= before Data() first runs,
// and it is never read again to resize tables already filled.
int RowCount = 1'000'000;

// A data folder with the movements (a table of their own) and the persons.
struct TBenchData {
    QTemporaryDir dir;
    TEnhDatabase db{QStringLiteral("bench")};

    // Fills both tables with rows that depend only on their index, so every run with the same
    // RowCount lays out the same pages.
    TBenchData() {
        const QString folder = dir.filePath(QStringLiteral("data"));
        DataFolder::Create(folder);
        DataFolder::Open(&db, folder);
        db.Exec(QStringLiteral("CREATE TABLE MOVES (Id INTEGER PRIMARY KEY, COMPANY_CD INTEGER, Prs_CD TEXT, "
                               "FIRM TEXT, Month INTEGER, Trn_Dt TEXT, TRN_CD TEXT, DESCR TEXT, AMNT REAL, "
                               "Side INTEGER, IsEuro TEXT)"));
        // Both tables' inserts share this one transaction, committed only after the last person
        // row.
        db.StartTransaction();
        QSqlQuery insert(db.Sql());
        insert.prepare(QStringLiteral("INSERT INTO MOVES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // 4 companies, persons of 100 rows each, months of about 8 rows.
        const int perCompany = RowCount / 4;
        for (int i = 0; i < RowCount; ++i) {
            // Persons are contiguous blocks of 100 rows: rows 0..99 are person 0, written
            // "Π00000"; row 1234 is person 12, "Π00012". At 1,000,000 rows the highest person is
            // 9999, which still fits the five-digit padding.
            const int person = i / 100;
            const int n = i % 100;
            insert.addBindValue(i);
            // With the default rows perCompany is 250,000, so row 249,999 is company 1 and row
            // 250,000 is company 2; since 250,000 is a multiple of 100, no person spans two
            // companies.
            insert.addBindValue(i / perCompany + 1);
            insert.addBindValue(QStringLiteral("Π%1").arg(person, 5, 10, QChar('0')));
            insert.addBindValue(QStringLiteral("Προμηθευτής Οικοδομικών Υλικών %1").arg(person));
            // n runs 0..99 within a person, so months 1..12 get 8 rows each (n 0..7 is month 1)
            // and month 13 gets the last 4 (n 96..99).
            insert.addBindValue(n / 8 + 1);
            // Three days per row from 2003-01-01, so a person's last row (n 99) falls 297 days
            // later.
            insert.addBindValue(QDate(2003, 1, 1).addDays(n * 3).toString(Qt::ISODate));
            // Every row whose index divides by 3 is a payment with Side 0 (a debit below); the
            // other two of each three are invoices with Side 1 (credits).
            insert.addBindValue(i % 3 ? QStringLiteral("ΤΙΜ") : QStringLiteral("ΠΛΗ"));
            insert.addBindValue(i % 3 ? QStringLiteral("Τιμολόγιο Αγοράς Υλικών")
                                      : QStringLiteral("Πληρωμή με Επιταγή"));
            // The modulo is taken on the integer product before dividing by 100.0; for row 1 that
            // is 7919 % 100000 = 7919, giving 100 + 79.19 = 179.19.
            insert.addBindValue(100.0 + (i * 7919) % 100'000 / 100.0);
            insert.addBindValue(i % 3 ? 1 : 0);
            // One row in eleven (indexes 0, 11, 22, …) is marked Drx, the rest Euro; the detail
            // band's Factor call reads this text.
            insert.addBindValue(i % 11 ? QStringLiteral("Euro") : QStringLiteral("Drx"));
            // qFatal ends the program on the first failed insert, so no benchmark runs on a partly
            // filled table.
            if (!insert.exec()) qFatal("insert: %s", qPrintable(insert.lastQuery()));
        }
        QSqlQuery persons(db.Sql());
        persons.prepare(db.Expand(QStringLiteral(
            "INSERT INTO {PERSONS} ({Id}, {CD}, {FIRM}, {AFM}, {DOY}, {RESP}, {STR}, {StrNo}, {City}, {ZIP_CD}, "
            "{Tel1}, {FAX}, {email}, {Active}, {Responsible}) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
        for (int i = 1; i <= RowCount; ++i) {
            persons.addBindValue(i);
            // Codes are the index in base 36, uppercase, padded to six: 35 gives "00000Z", 36
            // gives "000010".
            persons.addBindValue(QString::number(i, 36).toUpper().rightJustified(6, QChar('0')));
            persons.addBindValue(QStringLiteral("Οικοδομική Επιχείρηση %1 ΑΕ").arg(i));
            // 90000000 + i padded to nine digits: person 1 gets "090000001".
            persons.addBindValue(QStringLiteral("%1").arg(90000000 + i, 9, 10, QChar('0')));
            persons.addBindValue(QStringLiteral("Α' ΑΘΗΝΩΝ"));
            persons.addBindValue(QStringLiteral("Παπαδόπουλος Γιώργος"));
            persons.addBindValue(QStringLiteral("Πατησίων"));
            persons.addBindValue(QString::number(i % 200 + 1));
            persons.addBindValue(QStringLiteral("Αθήνα"));
            persons.addBindValue(QStringLiteral("11257"));
            persons.addBindValue(QStringLiteral("2101234567"));
            persons.addBindValue(QStringLiteral("2107654321"));
            persons.addBindValue(QStringLiteral("info%1@example.gr").arg(i));
            // Persons whose id divides by 3 are inactive; every fifth person is flagged
            // Responsible.
            persons.addBindValue(i % 3 != 0);
            persons.addBindValue(i % 5 == 0);
            if (!persons.exec()) qFatal("insert person");
        }
        db.Commit();
    }
};

TBenchData& Data() {
    // Built on the first call and never destroyed, so the temporary folder and open database last
    // until the process exits; main calls this before any benchmark so the filling is never timed.
    static TBenchData* data = new TBenchData;
    return *data;
}

// Ordering by Id yields rows already grouped by company, then person, then month, because all
// three are non-decreasing functions of the index; the three group levels of TPrnBench depend on
// that order.
const char* const MovesSql = "SELECT COMPANY_CD, Prs_CD, FIRM, Month, Trn_Dt, TRN_CD, DESCR, AMNT, Side, IsEuro "
                             "FROM MOVES ORDER BY Id";

// The column list follows the SELECT's column order one for one and gives each its caption and
// type; a new source is made on each call.
std::unique_ptr<TReportSource> MoveRows() {
    return std::make_unique<TQuerySource>(
        &Data().db, QString::fromLatin1(MovesSql), QVariantList{},
        QList<TReportColumn>{{"COMPANY_CD", "Εταιρεία", TColumnType::Integer},
                             {"Prs_CD", "Πρόσωπο"},
                             {"FIRM", "Επωνυμία"},
                             {"Month", "Μήνας", TColumnType::Integer},
                             {"Trn_Dt", "Ημ/νία", TColumnType::Date},
                             {"TRN_CD", "Κίνηση"},
                             {"DESCR", "Αιτιολογία"},
                             {"AMNT", "Ποσό", TColumnType::Amount},
                             {"Side", "Πλευρά", TColumnType::Integer},
                             {"IsEuro", "Νόμισμα"}});
}

// Movements per company, person and month with sums at every level and a
// running balance per person.
class TPrnBench : public TReport {
public:
    // Reads the global session, so it must run after main has set euro mode; Printout() constructs
    // it on first use inside a benchmark.
    TPrnBench() : TReport(ReportContextOf(*Global().Session)) {
        SetTitle(QStringLiteral("Κινήσεις Προσώπων"));
        TReportBand& header = AddPageHeader(18);
        header.AddLabel({0, 0, 120, 7}, QStringLiteral("Κινήσεις Καρτελλών / Προσώπων")).Font(12, true);
        header.AddPageNumber({150, 0, 40, 5}, QStringLiteral("Σελίδα:  ")).Right();
        header.AddCurrency({150, 5, 40, 5}).Right();
        header.AddLabel({1, 12, 18, 5}, QStringLiteral("Ημ/νία")).Bold();
        header.AddLabel({21, 12, 80, 5}, QStringLiteral("Αιτία Κίνησης")).Bold();
        header.AddLabel({110, 12, 26, 5}, QStringLiteral("Χρέωση (-)")).Bold().Right();
        header.AddLabel({137, 12, 26, 5}, QStringLiteral("Πίστωση (+)")).Bold().Right();
        header.AddLabel({164, 12, 25, 5}, QStringLiteral("Υπόλοιπο")).Bold().Right();
        header.AddRule(17.5);

        const char* const keys[] = {"COMPANY_CD", "Prs_CD", "Month"};
        const char* const captions[] = {"Εταιρεία :", "Πρόσωπο :", "Μήνας :"};
        // Level 0 is the outermost group (company), level 2 the innermost (month); captions and
        // fields indent 4 units per level, e.g. the month caption at x 8 and its field at x 30.
        for (int level = 0; level < 3; ++level) {
            TReportGroup& group = AddGroup(QLatin1String(keys[level]));
            TReportBand& h = group.AddHeader(6);
            h.AddLabel({level * 4.0, 0.5, 22, 5}, QString::fromUtf8(captions[level])).Bold(level == 0);
            h.AddField({level * 4.0 + 22, 0.5, 20, 5}, QLatin1String(keys[level]));
            if (level == 1) h.AddField({level * 4.0 + 44, 0.5, 100, 5}, QStringLiteral("FIRM")).Elide();
            // Maps company to sum level 2, person to 1, month to 0; level 3, past all groups, is
            // the grand total the summary reads.
            const int sumLevel = 2 - level; // month innermost
            // Each group header empties its own level's sums once printed, and the person header
            // also restarts the running balance, so the balance column runs per person.
            h.afterPrint = [this, sumLevel](TBandPrint&) {
                m_sums.Clear(sumLevel);
                if (sumLevel == 1) m_balance = 0;
            };
            TReportBand& f = group.AddFooter(6);
            f.AddLabel({21, 0.5, 40, 5}, QStringLiteral("Σύνολα")).Bold();
            f.AddText({110, 0.5, 26, 5},
                      [this, sumLevel](const TBandPrint&) { return Amount(m_sums.Value(sumLevel, 0)); })
                .Right()
                .Bold()
                .Shrink();
            f.AddText({137, 0.5, 26, 5},
                      [this, sumLevel](const TBandPrint&) { return Amount(m_sums.Value(sumLevel, 1)); })
                .Right()
                .Bold()
                .Shrink();
            // The detail band adds only to level 0, so totals reach levels 1–3 only through these
            // CarryUp calls made after each footer prints, month into person, person into company,
            // company into the grand total.
            f.afterPrint = [this, sumLevel](TBandPrint&) { m_sums.CarryUp(sumLevel); };
            // Only the company group asks for a new page after its footer; person and month groups
            // run on within a page.
            group.newPageAfter = level == 0;
        }

        TReportBand& detail = AddDetail(5).Framed();
        detail.AddField({1, 0, 18, 5}, QStringLiteral("Trn_Dt"));
        detail.AddField({21, 0, 10, 5}, QStringLiteral("TRN_CD"));
        detail.AddField({32, 0, 76, 5}, QStringLiteral("DESCR")).Elide();
        detail
            .AddText({110, 0, 26, 5},
                     [this](const TBandPrint&) { return Amount(m_debit, TZeroText::Blank, m_converted); })
            .Right()
            .Shrink();
        detail
            .AddText(
                {137, 0, 26, 5},
                [this](const TBandPrint&) { return Amount(m_credit, TZeroText::Blank, m_converted); })
            .Right()
            .Shrink();
        detail
            .AddText({164, 0, 25, 5},
                     [this](const TBandPrint&) { return Amount(m_balance, TZeroText::Shown); })
            .Right()
            .Shrink();
        for (double x : {20.0, 109.0, 136.5, 163.5})
            detail.AddColumnRule(x);
        // Runs before the band's texts are drawn, and fills the members their lambdas read. A Side
        // 0 row with AMNT 179.19 and factor f sets debit to 179.19·f, credit to 0, lowers the
        // balance by the same amount, and adds 179.19·f to the level-0 debit sum.
        detail.beforePrint = [this](TBandPrint& p) {
            const double factor = Factor(p.Row().Text(QStringLiteral("IsEuro")));
            const double amount = p.Row().Number(QStringLiteral("AMNT")) * factor;
            const bool credit = p.Row().Int(QStringLiteral("Side")) == 1;
            m_converted = IsConverted(factor);
            m_debit = credit ? 0 : amount;
            m_credit = credit ? amount : 0;
            m_balance += m_credit - m_debit;
            m_sums.Add(0, m_debit);
            m_sums.Add(1, m_credit);
        };

        TReportBand& summary = AddSummary(8);
        summary.AddLabel({21, 1, 40, 5}, QStringLiteral("Γενικά Σύνολα ")).Bold();
        // The grand-total line shows only column 0 of level 3, the debits.
        summary.AddText({110, 1, 26, 5}, [this](const TBandPrint&) { return Amount(m_sums.Value(3, 0)); })
            .Right()
            .Bold()
            .Shrink();
    }

    // Printout() is one instance shared by every moves benchmark, so this reset keeps one build's
    // sums, balance and conversion flag out of the next.
    void BeforeBuild() override {
        m_sums.Reset();
        m_debit = m_credit = m_balance = 0;
        m_converted = false;
    }

private:
    // Four levels (month, person, company, grand total) by two columns (0 debit, 1 credit).
    TReportSums m_sums{4, 2};
    double m_debit = 0, m_credit = 0, m_balance = 0;
    bool m_converted = false;
};

TPrnBench& Printout() {
    // Created once with its source attached; later calls return the same report.
    static TPrnBench* printout = [] {
        auto* p = new TPrnBench;
        p->SetSource(MoveRows());
        return p;
    }();
    return *printout;
}

void Report(benchmark::State& state, long rows, long pages, long heapKb, const char* what) {
    state.counters["rows"] = double(rows);
    // A pages value of 0 leaves the pages counter out; the printed line still shows it.
    if (pages > 0) state.counters["pages"] = double(pages);
    state.counters["heap_growth_kB"] = double(heapKb);
    std::printf("%s: %ld rows, %ld pages, heap growth %ld kB\n", what, rows, pages, heapKb);
}

// The floor of every export: the rows' SELECT, each value read.
void BareSelect(benchmark::State& state, const QString& sql) {
    TBenchData& data = Data();
    long rows = 0;
    THeapWatch heap;
    // rows grows across iterations; every BareSelect user is registered with Iterations(1), so the
    // total equals one pass.
    for (auto _ : state) {
        QSqlQuery q(data.db.Sql());
        // Forward-only lets Qt's query drop each row once passed instead of keeping it for
        // scrolling back, so memory stays flat like a streaming export.
        q.setForwardOnly(true);
        q.exec(sql);
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    Report(state, rows, 0, heap.GrowthKb(), "bare SELECT");
}

void BM_MovesBareSelect(benchmark::State& state) {
    BareSelect(state, QString::fromLatin1(MovesSql));
}

void BM_MovesCsv(benchmark::State& state) {
    TPrnBench& printout = Printout();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    THeapWatch heap;
    // Each iteration rewrites the same path, so csv_MB below is the size from the last pass.
    for (auto _ : state)
        WriteReport(printout, TReportFormat::Csv, path);
    state.counters["csv_MB"] = double(QFile(path).size()) / 1e6;
    Report(state, RowCount, 0, heap.GrowthKb(), "CSV export");
}

void BM_MovesLayoutToPdf(benchmark::State& state) {
    TPrnBench& printout = Printout();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    long pages = 0;
    THeapWatch heap;
    for (auto _ : state) {
        TPdfOutput pdf(path, printout.Title(), printout.Page());
        // Returning true asks for the next page; pages counts every page laid out in every
        // iteration.
        LayoutReport(printout, [&](TReportPage& page) {
            pdf.AddPage(page);
            ++pages;
            return true;
        });
        // Finish ends the document, so the file size read after the loop is that of a complete
        // PDF.
        pdf.Finish();
    }
    state.counters["pdf_MB"] = double(QFile(path).size()) / 1e6;
    Report(state, RowCount, pages, heap.GrowthKb(), "layout + PDF");
}

// The same pages laid out beforehand (not timed) and drawn by Qt's PDF writer.
void BM_MovesPdfWriterOnly(benchmark::State& state) {
    TPrnBench& printout = Printout();
    TPageStore store;
    // Laid out once before the timed loop; neither layout nor the store's memory is measured,
    // which is why heap growth is reported as 0.
    LayoutReport(printout, [&](TReportPage& page) {
        store.Add(page);
        return true;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        TPdfOutput pdf(path, printout.Title(), printout.Page());
        for (int i = 0; i < store.Count(); ++i) {
            // Fetching a stored page is paused out of the timing, so only Qt's drawing in AddPage
            // is counted.
            state.PauseTiming();
            const TReportPage page = store.Page(i);
            state.ResumeTiming();
            pdf.AddPage(page);
        }
        pdf.Finish();
    }
    Report(state, RowCount, store.Count(), 0, "Qt PDF writer alone");
}

// What the preview does: the first page as soon as it is laid out...
void BM_MovesPreviewFirstPage(benchmark::State& state) {
    TPrnBench& printout = Printout();
    for (auto _ : state) {
        TPageStore store;
        // Returning false after the first page is filed makes this run measure only the time to
        // the first page, as the preview shows it; Iterations(5) repeats it because a single run
        // is short.
        LayoutReport(printout, [&](TReportPage& page) {
            store.Add(page);
            return false;
        });
        benchmark::DoNotOptimize(store.Page(0).ops.size());
    }
    Report(state, 0, 1, 0, "preview, first page");
}

// ...and every page filed in its temporary file.
void BM_MovesPreviewAllPages(benchmark::State& state) {
    TPrnBench& printout = Printout();
    long pages = 0;
    THeapWatch heap;
    for (auto _ : state) {
        TPageStore store;
        LayoutReport(printout, [&](TReportPage& page) {
            store.Add(page);
            return true;
        });
        pages += store.Count();
    }
    Report(state, RowCount, pages, heap.GrowthKb(), "preview, all pages filed");
}

// The persons list's SELECT, as the printout runs it with no criteria.
QString PersonsSql(TEnhDatabase& db) {
    // Qualifies a column with the persons alias p; Ident gives the database's identifier for the
    // name.
    auto f = [&](const char* name) { return QStringLiteral("p.") + db.Ident(QString::fromLatin1(name)); };
    // The LEFT JOIN keeps persons with no matching category row, whose category description then
    // reads as null; rows come out ordered by the persons' code.
    return QStringLiteral("SELECT %1, c.%2 FROM %3 p LEFT JOIN %4 c ON c.%5 = p.%6 ORDER BY %7")
        .arg(QStringList{f("CD"), f("FIRM"), f("AFM"), f("DOY"), f("RESP"), f("STR"), f("StrNo"), f("City"),
                         f("ZIP_CD"), f("Tel1"), f("Tel2"), f("FAX"), f("email"), f("Comments"), f("Active"),
                         f("Responsible")}
                 .join(QStringLiteral(", ")),
             db.Ident(QStringLiteral("DESCR")), db.Ident(QStringLiteral("PERSONS")), db.Ident(QStringLiteral("PRSCAT")),
             db.Ident(QStringLiteral("CD")), db.Ident(QStringLiteral("CAT_CD")), f("CD"));
}

void BM_PersonsBareSelect(benchmark::State& state) {
    BareSelect(state, PersonsSql(Data().db));
}

// The same rows through the row stream every export reads with, each
// value read: what is left between it and the CSV is the encoding.
void BM_PersonsStream(benchmark::State& state) {
    TEnhDatabase& db = Data().db;
    const QString sql = PersonsSql(db);
    long rows = 0;
    THeapWatch heap;
    for (auto _ : state) {
        // A fresh stream each iteration; Start must come before ColumnCount and Next.
        TRowStream q(&db, sql);
        q.Start();
        const int columns = q.ColumnCount();
        while (q.Next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.Value(c));
            ++rows;
        }
    }
    Report(state, rows, 0, heap.GrowthKb(), "persons through the row stream");
}

// What "varelo-admin print persons ... file.csv" does.
void BM_PersonsCsv(benchmark::State& state) {
    TEnhDatabase& db = Data().db;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("persons.csv"));
    THeapWatch heap;
    for (auto _ : state)
        TPrnPersons::WriteCsv(&db, TPersonsCriteria(), path);
    Report(state, RowCount, 0, heap.GrowthKb(), "persons CSV");
}

} // namespace

BENCHMARK(BM_MovesBareSelect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MovesCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MovesPdfWriterOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MovesLayoutToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MovesPreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MovesPreviewAllPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PersonsBareSelect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PersonsStream)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PersonsCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    // Fonts need a QGuiApplication; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rows=", 7) == 0) RowCount = std::atoi(argv[i] + 7);
    QGuiApplication app(argc, argv);
    // Set before Data() and before the report is built, since TPrnBench's constructor reads the
    // session.
    Global().Session->SetEuroMode(true);
    benchmark::Initialize(&argc, argv);
    std::printf("Filling %d movements and %d persons...\n", RowCount, RowCount);
    // Fills the data here so no benchmark's time or heap watch includes the filling.
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // VmHWM is the process's highest resident memory over the whole run, the filling included,
    // unlike the per-benchmark heap growth.
    std::printf("Peak memory (VmHWM): %ld kB\n", StatusKb("VmHWM"));
    return 0;
}
