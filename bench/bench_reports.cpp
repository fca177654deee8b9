// Report engine on a printout of 100,000 rows in three group levels (company,
// person, month): laying it out and writing it to PDF page by page, and laying
// it out into pages kept in memory (as the preview does). Prints pages per
// second and the peak memory of the process (VmHWM) after each.

#include "core/globaldata.h"
#include "reports/engine/report.h"
#include "reports/engine/reportformats.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportpainter.h"
#include "reports/engine/reportsums.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace varelo;

namespace {

constexpr int RowCount = 100'000;

// Peak resident memory of the process in kB, from /proc/self/status.
long PeakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

TReportTable Rows() {
    TReportTable table({{"COMPANY_CD", "Εταιρεία", TColumnType::Integer},
                        {"Prs_CD", "Πρόσωπο"},
                        {"FIRM", "Επωνυμία"},
                        {"Month", "Μήνας", TColumnType::Integer},
                        {"Trn_Dt", "Ημ/νία", TColumnType::Date},
                        {"TRN_CD", "Κίνηση"},
                        {"DESCR", "Αιτιολογία"},
                        {"AMNT", "Ποσό", TColumnType::Amount},
                        {"Side", "Πλευρά", TColumnType::Integer},
                        {"IsEuro", "Νόμισμα"}});
    table.Reserve(RowCount);
    // 4 companies x 250 persons x 100 rows, in months of about 8 rows.
    for (int i = 0; i < RowCount; ++i) {
        const int company = i / 25'000 + 1;
        const int person = i / 100;
        const int n = i % 100;
        table.AddRow(
            {company, QStringLiteral("Π%1").arg(person, 5, 10, QChar('0')),
             QStringLiteral("Προμηθευτής Οικοδομικών Υλικών %1").arg(person), n / 8 + 1,
             QDate(2003, 1, 1).addDays(n * 3), i % 3 ? QStringLiteral("ΤΙΜ") : QStringLiteral("ΠΛΗ"),
             i % 3 ? QStringLiteral("Τιμολόγιο Αγοράς Υλικών") : QStringLiteral("Πληρωμή με Επιταγή"),
             100.0 + (i * 7919) % 100'000 / 100.0, i % 3 ? 1 : 0,
             i % 11 ? QStringLiteral("Euro") : QStringLiteral("Drx")});
    }
    return table;
}

// Movements per company, person and month with sums at every level and a
// running balance per person.
class TPrnBench : public TReport {
public:
    TPrnBench() {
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
        for (int level = 0; level < 3; ++level) {
            TReportGroup& group = AddGroup(QLatin1String(keys[level]));
            TReportBand& h = group.AddHeader(6);
            h.AddLabel({level * 4.0, 0.5, 22, 5}, QString::fromUtf8(captions[level])).Bold(level == 0);
            h.AddField({level * 4.0 + 22, 0.5, 20, 5}, QLatin1String(keys[level]));
            if (level == 1) h.AddField({level * 4.0 + 44, 0.5, 100, 5}, QStringLiteral("FIRM")).Elide();
            const int sumLevel = 2 - level; // month innermost
            h.afterPrint = [this, sumLevel](TBandPrint&) {
                m_sums.Clear(sumLevel);
                if (sumLevel == 1) m_balance = 0;
            };
            TReportBand& f = group.AddFooter(6);
            f.AddLabel({21, 0.5, 40, 5}, QStringLiteral("Σύνολα")).Bold();
            f.AddText({110, 0.5, 26, 5},
                      [this, sumLevel](const TBandPrint&) { return AmountText(m_sums.Value(sumLevel, 0)); })
                .Right()
                .Bold()
                .Shrink();
            f.AddText({137, 0.5, 26, 5},
                      [this, sumLevel](const TBandPrint&) { return AmountText(m_sums.Value(sumLevel, 1)); })
                .Right()
                .Bold()
                .Shrink();
            f.afterPrint = [this, sumLevel](TBandPrint&) { m_sums.CarryUp(sumLevel); };
            group.newPageAfter = level == 0;
        }

        TReportBand& detail = AddDetail(5).Framed();
        detail.AddField({1, 0, 18, 5}, QStringLiteral("Trn_Dt"));
        detail.AddField({21, 0, 10, 5}, QStringLiteral("TRN_CD"));
        detail.AddField({32, 0, 76, 5}, QStringLiteral("DESCR")).Elide();
        detail
            .AddText({110, 0, 26, 5},
                     [this](const TBandPrint&) { return AmountText(m_debit, TZeroText::Blank, m_converted); })
            .Right()
            .Shrink();
        detail
            .AddText(
                {137, 0, 26, 5},
                [this](const TBandPrint&) { return AmountText(m_credit, TZeroText::Blank, m_converted); })
            .Right()
            .Shrink();
        detail
            .AddText({164, 0, 25, 5},
                     [this](const TBandPrint&) { return AmountText(m_balance, TZeroText::Shown); })
            .Right()
            .Shrink();
        for (double x : {20.0, 109.0, 136.5, 163.5})
            detail.AddColumnRule(x);
        detail.beforePrint = [this](TBandPrint& p) {
            const double factor = CurrencyFactor(p.Row().Text(QStringLiteral("IsEuro")));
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
        summary.AddText({110, 1, 26, 5}, [this](const TBandPrint&) { return AmountText(m_sums.Value(3, 0)); })
            .Right()
            .Bold()
            .Shrink();
    }

    void BeforeBuild() override {
        m_sums.Reset();
        m_debit = m_credit = m_balance = 0;
        m_converted = false;
    }

private:
    TReportSums m_sums{4, 2};
    double m_debit = 0, m_credit = 0, m_balance = 0;
    bool m_converted = false;
};

TPrnBench& Printout() {
    static TPrnBench* printout = [] {
        auto* p = new TPrnBench;
        p->SetData(Rows());
        return p;
    }();
    return *printout;
}

void Report(benchmark::State& state, long pages, const char* what) {
    state.counters["pages"] = double(pages);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["peak_kB"] = double(PeakMemoryKb());
    std::printf("%s: %ld pages, peak memory so far (VmHWM) %ld kB\n", what, pages, PeakMemoryKb());
}

void BM_LayoutToPdf(benchmark::State& state) {
    TPrnBench& printout = Printout();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    long pages = 0;
    for (auto _ : state) {
        TPdfOutput pdf(path, printout.Title(), printout.Page());
        LayoutReport(printout, [&](TReportPage& page) {
            pdf.AddPage(page);
            ++pages;
            return true;
        });
        pdf.Finish();
    }
    state.counters["pdf_MB"] = double(QFile(path).size()) / 1e6;
    Report(state, pages, "layout + PDF");
}

void BM_LayoutInMemory(benchmark::State& state) {
    TPrnBench& printout = Printout();
    long pages = 0;
    for (auto _ : state) {
        const TReportDocument document = LayoutReport(printout);
        pages += long(document.pages.size());
        benchmark::DoNotOptimize(document.pages.data());
    }
    Report(state, pages, "layout kept in memory");
}

} // namespace

BENCHMARK(BM_LayoutToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutInMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // Fonts need a QGuiApplication; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Global().SetEuroMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Peak memory (VmHWM): %ld kB\n", PeakMemoryKb());
    return 0;
}
