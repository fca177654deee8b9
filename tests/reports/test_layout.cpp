// Layout of printouts: groups, sums, running balances, child, sub-detail and
// suppressed bands, page breaks, overflowing texts; golden dumps of pages.

#include "sampleprintouts.h"

#include "core/globaldata.h"
#include "reportengine/listlayout.h"
#include "reportengine/reportlayout.h"
#include "reportengine/textmeasure.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using namespace varelo;
using namespace varelo::sample;

namespace {

QString GoldenPath(const QString& name) {
    // Resolved from this source file's path at compile time, so golden files are found whatever
    // the working directory is.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/") + name;
}

// Compares a dump with its golden file; VARELO_UPDATE_GOLDEN=1 rewrites the file.
void CompareGolden(const QString& name, const QString& actual) {
    QFile file(GoldenPath(name));
    // In update mode the dump is written and the function returns without comparing, so the test
    // passes.
    if (qEnvironmentVariableIsSet("VARELO_UPDATE_GOLDEN")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actual.toUtf8());
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    // Compares only the lines both sides have, reporting the first difference with its line
    // number; the size check after the loop catches extra or missing lines.
    for (int i = 0; i < qMin(expected.size(), got.size()); ++i)
        QVERIFY2(expected[i] == got[i], qPrintable(QStringLiteral("%1 line %2:\n  expected %3\n  got      %4")
                                                       .arg(name)
                                                       .arg(i + 1)
                                                       .arg(expected[i], got[i])));
    QCOMPARE(got.size(), expected.size());
}

// Texts of a page, in drawing order.
QStringList Texts(const TReportPage& page) {
    // Lines, boxes and images are skipped, so only text operations count.
    QStringList texts;
    for (const TDrawOp& op : page.ops)
        if (op.kind == TDrawOp::Text) texts.append(op.text);
    return texts;
}

int CountText(const TReportDocument& document, const QString& text) {
    // Counts exact matches only, summed over all pages.
    int n = 0;
    for (const TReportPage& page : document.pages)
        n += int(Texts(page).count(text));
    return n;
}

// The page each occurrence of a text is on.
QList<int> PagesOf(const TReportDocument& document, const QString& text) {
    // Returns one entry per occurrence, so a text printed twice on one page repeats that page's
    // number. The numbers come from page.number, not from the list index.
    QList<int> pages;
    for (const TReportPage& page : document.pages)
        for (const QString& t : Texts(page))
            if (t == text) pages.append(page.number);
    return pages;
}

// The rows of a table handed out one by one, as a query gives them: nothing
// known in advance. Counts the rows read so far.
class TOneByOne : public TReportSource {
public:
    // The base gets the rows and this reader keeps its own copy to hand out. Clone returns a new
    // reader starting at row 0, so a clone never moves this one's m_read.
    explicit TOneByOne(TReportTable rows) : TReportSource(rows), m_rows(std::move(rows)) {}
    void Rewind() override { m_read = 0; }
    bool Next(QVariantList& values) override {
        // Returns false once every row has been handed out; Rewind sets m_read back so a second
        // layout can read the rows again.
        if (m_read >= m_rows.RowCount()) return false;
        values = m_rows.Values(m_read++);
        return true;
    }
    std::unique_ptr<TReportSource> Clone() const override { return std::make_unique<TOneByOne>(m_rows); }
    // The number of rows handed out so far, which the streaming test compares with the printed
    // row's index to measure read-ahead.
    int Read() const { return m_read; }

private:
    TReportTable m_rows;
    int m_read = 0;
};

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test gets fresh global data. The printouts' default contexts read Global().Session, so
    // every test relies on this, and cleanup clears the pointer again.
    void init() {
        m_data = std::make_unique<TGlobalData>();
        m_data->Session->reportLineColour = qRgb(0, 0, 160);
        SetGlobal(m_data.get());
    }
    void cleanup() { SetGlobal(nullptr); }

    void goldenMovements() {
        // Two companies of two persons of three rows make ids 1 to 12. Materials hang under ids 2
        // and 7, comments under 4, 8 and 12, and drachma rows are 5 and 10.
        TPrnMovements printout;
        printout.SetData(MovementRows(2, 2, 3));
        printout.SetMaterials(MaterialLines({2, 7}));
        const TReportDocument document = LayoutReport(printout);
        CompareGolden(QStringLiteral("movements.txt"), DumpPages(document));
    }

    void goldenCompanies() {
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        TReportTable rows = TPrnCompanies::Columns();
        rows.AddRow({1, QStringLiteral("Εργοληπτική Αιγαίου ΑΤΕ"), QDate(2001, 3, 15)});
        // The long name runs past its 120 mm field, which is elided, and company 17 has a null
        // date.
        rows.AddRow({2,
                     QStringLiteral("Τεχνική Ηπείρου ΟΕ με πολύ μακριά επωνυμία που δεν χωράει στη στήλη της "
                                    "περιγραφής και συνεχίζει πέρα από το όριο"),
                     QDate(2002, 1, 2)});
        rows.AddRow({17, QStringLiteral("Δομική Κρήτης ΕΠΕ"), QVariant()});
        printout.SetData(rows);
        CompareGolden(QStringLiteral("companies.txt"), DumpPages(LayoutReport(printout)));
    }

    // The plain list: columns side by side, captions whole even in a narrow
    // column, the page number at the right margin, one framed line a row.
    void listLayout() {
        TReport printout(ReportContextOf(*Global().Session));
        // The two columns are 20 and 30 mm wide, so the list is 50 mm wide. With the 10 mm left
        // margin, its frame should end at 60.
        BuildListLayout(printout, QStringLiteral("Κατάσταση"),
                        {{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 20},
                         {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), 30, Qt::AlignHCenter}});
        TReportTable rows({{"CD", "Κωδικός"}, {"IN_DATE", "Ημερομηνία", TColumnType::Date}});
        rows.AddRow({QStringLiteral("Α1"), QDate(2004, 2, 3)});
        printout.SetData(rows);
        const TReportPage page = LayoutReport(printout).pages.at(0);
        QStringList texts;
        double pageNumberRight = 0, rightmostLine = 0;
        for (const TDrawOp& op : page.ops) {
            // Widths are clamped at zero before adding, so a line with negative width does not
            // pull the rightmost point left.
            if (op.kind == TDrawOp::Line)
                rightmostLine = qMax(rightmostLine, double(op.x + qMax(0.0f, op.w)));
            if (op.kind != TDrawOp::Text) continue;
            texts << op.text;
            if (op.text.startsWith(QStringLiteral("Σελίδα")))
                pageNumberRight = op.x + op.w;
        }
        QVERIFY2(texts.contains(QStringLiteral("Ημερομηνία Εισαγωγής")), qPrintable(DumpPage(page)));
        QVERIFY2(texts.contains(QStringLiteral("03/02/2004")), qPrintable(DumpPage(page)));
        // Page coordinates start at the paper's edge: 10 mm margin.
        QVERIFY2(qAbs(pageNumberRight - 200) < 0.5, qPrintable(DumpPage(page)));
        // The frame of a narrow list ends with its last column.
        QVERIFY2(qAbs(rightmostLine - 60) < 0.5, qPrintable(DumpPage(page)));
    }

    void sumsAndRunningBalance() {
        TPrnMovements printout;
        // Four rows of one person: ids 1 and 2 are debits of 1500.5 and 601, id 3 a credit of 2000
        // and id 4 a debit of 1100.5, all marked Euro.
        printout.SetData(MovementRows(1, 1, 4));
        const TReportDocument document = LayoutReport(printout);
        const QStringList texts = Texts(document.pages.at(0));
        const int first = int(texts.indexOf(QStringLiteral("Τιμολόγιο Αγοράς")));
        QVERIFY(first > 0);
        QStringList balances;
        for (const QString& t : texts)
            if (t.startsWith(QLatin1Char('-')) || t == QLatin1String("0")) balances.append(t);
        const TReportTable rows = MovementRows(1, 1, 4);
        double balance = 0, debit = 0, credit = 0;
        QStringList expected;
        // Recomputes each running balance outside the printout with the same factor and text
        // rules, so every expected balance text must appear on the page.
        for (int r = 0; r < rows.RowCount(); ++r) {
            const double amount = rows.Row(r).Number(QStringLiteral("AMNT")) *
                                  CurrencyFactor(rows.Row(r).Text(QStringLiteral("IsEuro")), Global().Session->euroMode);
            (rows.Row(r).Int(QStringLiteral("Side")) == 1 ? credit : debit) += amount;
            balance = credit - debit;
            expected.append(AmountText(balance, TZeroText::Shown, false, Global().Session->amountFormat));
        }
        for (const QString& b : expected)
            QVERIFY2(texts.contains(b), qPrintable(b));
        // Person, company and report footers show the same sums.
        QCOMPARE(CountText(document, AmountText(debit, TZeroText::Blank, false, Global().Session->amountFormat)), 3);
        QCOMPARE(CountText(document, AmountText(credit - debit, TZeroText::Shown, false, Global().Session->amountFormat)), 4);
        QVERIFY(
            IsZeroAmount(printout.Sums().Value(TPrnMovements::ReportLevel, TPrnMovements::Debit) - debit));
    }

    void buildingTwiceGivesTheSamePages() {
        TPrnMovements printout;
        // 240 rows over several pages. The size check keeps two empty dumps from passing by being
        // equal.
        printout.SetData(MovementRows(2, 3, 40));
        printout.SetMaterials(MaterialLines({5, 50, 100}));
        const QString first = DumpPages(LayoutReport(printout));
        const QString second = DumpPages(LayoutReport(printout));
        QVERIFY(first.size() > 10000);
        QCOMPARE(second, first);
    }

    // Rows read one by one give the pages of the same rows in memory, with
    // groups, sums, sub-details, page bands and the summary; the layout never
    // reads more than one row past the one it prints.
    void streamedRowsGiveTheSamePages_data() {
        QTest::addColumn<int>("persons");
        QTest::addColumn<int>("rowsPerPerson");
        // The no-rows case lays out a bare column set, which MovementColumns supplies when persons
        // is zero.
        QTest::newRow("no rows") << 0 << 0;
        QTest::newRow("one row") << 1 << 1;
        QTest::newRow("many pages") << 3 << 40;
    }
    void streamedRowsGiveTheSamePages() {
        QFETCH(int, persons);
        QFETCH(int, rowsPerPerson);
        const TReportTable rows = persons ? MovementRows(2, persons, rowsPerPerson) : MovementColumns();
        TPrnMovements inMemory;
        inMemory.SetData(rows);
        inMemory.SetMaterials(MaterialLines({5, 50}));
        const QString expected = DumpPages(LayoutReport(inMemory));

        TPrnMovements streamed;
        auto source = std::make_unique<TOneByOne>(rows);
        TOneByOne* reader = source.get();
        streamed.SetSource(std::move(source));
        streamed.SetMaterials(MaterialLines({5, 50}));
        int furthestAhead = 0;
        // Keeps the existing afterPrint and then records how far the reader is ahead of the
        // printed row. A limit of 2 allows the current row plus one row of look-ahead.
        streamed.Detail()->afterPrint = [&, previous = streamed.Detail()->afterPrint](TBandPrint& p) {
            if (previous) previous(p);
            furthestAhead = qMax(furthestAhead, reader->Read() - p.Row().Index());
        };
        QCOMPARE(DumpPages(LayoutReport(streamed)), expected);
        QVERIFY2(furthestAhead <= 2, qPrintable(QString::number(furthestAhead)));
        // The second layout must rewind the reader and give the same pages.
        QCOMPARE(DumpPages(LayoutReport(streamed)), expected);
        // Exports read the rows again without disturbing the printout.
        QCOMPARE(streamed.ExportTable().RowCount(), rows.RowCount());
    }

    void moreRowsThanOnePage() {
        TPrnMovements printout;
        // 200 rows need at least four A4 pages. Each page must start with the page-header texts in
        // order and keep every operation inside the 10 mm margins.
        printout.SetData(MovementRows(1, 1, 200));
        const TReportDocument document = LayoutReport(printout);
        QVERIFY(document.pages.size() >= 4);
        for (const TReportPage& page : document.pages) {
            const QStringList texts = Texts(page);
            QCOMPARE(texts.value(0), QStringLiteral("Κινήσεις Καρτελλών / Προσώπων"));
            QCOMPARE(texts.value(1), QStringLiteral("Σελίδα:  %1").arg(page.number));
            QCOMPARE(texts.value(2), QStringLiteral("Ευρώ"));
            for (const TDrawOp& op : page.ops) {
                QVERIFY(op.y >= 10 - 1e-3);
                QVERIFY2(op.y + qMax(0.0f, op.h) <= 297 - 10 + 1e-3, qPrintable(DumpPage(page)));
            }
        }
        // Every row printed once, the summary on the last page.
        QCOMPARE(CountText(document, QStringLiteral("Τιμολόγιο Αγοράς")) +
                     CountText(document, QStringLiteral("Πληρωμή με Επιταγή")) +
                     CountText(document, QStringLiteral("Πιστωτικό Τιμολόγιο")),
                 200);
        // The summary label must appear once, on the last page.
        QCOMPARE(PagesOf(document, QStringLiteral("Γενικά Σύνολα ")), QList<int>{int(document.pages.size())});
    }

    void pageBreaks_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("personPages");
        QTest::addColumn<QList<int>>("companyFooterPages");
        // Two companies of two persons of two rows each.
        QTest::newRow("new page after each company") << 0 << 2 << QList<int>{1, 1, 2, 2} << QList<int>{1, 2};
        // Persons 2 and 4 are the second in their company and get a new page; company 1 already
        // ends its page after its footer. This gives four pages with one person on each.
        QTest::newRow("forced by the person header's event")
            << 1 << 4 << QList<int>{1, 2, 3, 4} << QList<int>{2, 4};
        QTest::newRow("before each person but the first of its company")
            << 2 << 4 << QList<int>{1, 2, 3, 4} << QList<int>{2, 4};
        // Id 4 is company 1's second person's second row. Breaking before it moves company 1's
        // footer to page 2, and company 2 starts page 3 after the company break.
        QTest::newRow("forced before a row by the detail's event")
            << 3 << 3 << QList<int>{1, 1, 3, 3} << QList<int>{2, 3};
    }

    void pageBreaks() {
        QFETCH(int, setup);
        QFETCH(int, pages);
        QFETCH(QList<int>, personPages);
        QFETCH(QList<int>, companyFooterPages);

        TMovementOptions options;
        options.newPagePerPerson = setup == 1;
        TPrnMovements printout(options);
        if (setup == 2) printout.Group(1).newPageBefore = true;
        if (setup == 3) {
            // The fourth row starts a page of its own.
            TBandEvent previous = printout.Detail()->beforePrint;
            // The wrapper calls the original handler first, so the amounts and sums are still
            // computed before the extra page break is asked for.
            printout.Detail()->beforePrint = [previous](TBandPrint& p) {
                previous(p);
                if (p.Row().Int(QStringLiteral("Trn_Id")) == 4) p.NewPageBefore();
            };
        }
        printout.SetData(MovementRows(2, 2, 2));
        const TReportDocument document = LayoutReport(printout);
        QCOMPARE(int(document.pages.size()), pages);
        QCOMPARE(PagesOf(document, QStringLiteral("Πρόσωπο :")), personPages);
        QCOMPARE(PagesOf(document, QStringLiteral("Σύνολα Εταιρείας")), companyFooterPages);
        QCOMPARE(PagesOf(document, QStringLiteral("Tέλος Εκτύπωσης")), QList<int>{pages});
    }

    void suppressedBands_data() {
        QTest::addColumn<bool>("summaryOnly");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<int>("rowTexts");
        QTest::addColumn<int>("commentTexts");
        QTest::addColumn<int>("personHeaders");
        // 2 x 2 x 4 rows; every fourth has a comment.
        QTest::newRow("all") << false << true << 16 << 4 << 4;
        QTest::newRow("child band switched off") << false << false << 16 << 0 << 4;
        QTest::newRow("summary only") << true << true << 0 << 0 << 0;
    }

    void suppressedBands() {
        QFETCH(bool, summaryOnly);
        QFETCH(bool, comments);
        QFETCH(int, rowTexts);
        QFETCH(int, commentTexts);
        QFETCH(int, personHeaders);

        TPrnMovements printout({summaryOnly, comments, false});
        printout.SetData(MovementRows(2, 2, 4));
        const TReportDocument document = LayoutReport(printout);
        int rows = 0;
        for (const char* type : {"Τιμολόγιο Αγοράς", "Πληρωμή με Επιταγή", "Πιστωτικό Τιμολόγιο"})
            rows += CountText(document, QString::fromUtf8(type));
        QCOMPARE(rows, rowTexts);
        QCOMPARE(CountText(document, QStringLiteral("Σχόλια:")), commentTexts);
        QCOMPARE(CountText(document, QStringLiteral("Πρόσωπο :")), personHeaders);
        QCOMPARE(CountText(document, QStringLiteral("Σύνολα Προσώπου")), 4);

        // Sums do not depend on what was shown.
        TPrnMovements full;
        full.SetData(MovementRows(2, 2, 4));
        LayoutReport(full);
        for (int sum : {TPrnMovements::Debit, TPrnMovements::Credit})
            QCOMPARE(printout.Sums().Value(TPrnMovements::ReportLevel, sum),
                     full.Sums().Value(TPrnMovements::ReportLevel, sum));
    }

    void subDetailPrintsUnderItsRow() {
        // Comments are switched off, so nothing but the material lines can fall between rows 2 and
        // 3.
        TPrnMovements printout({false, false, false});
        printout.SetData(MovementRows(1, 1, 3));
        printout.SetMaterials(MaterialLines({2}));
        const QStringList texts = Texts(LayoutReport(printout).pages.at(0));
        const int row2 = int(texts.indexOf(QStringLiteral("Πιστωτικό Τιμολόγιο")));
        const int heading = int(texts.indexOf(QStringLiteral("Κωδικός Υλικού")));
        const int row3 = int(texts.indexOf(QStringLiteral("Τιμολόγιο Αγοράς")));
        // Only id 2 has materials, so the one heading must fall between that row's text and the
        // next row's.
        QVERIFY(row2 > 0 && heading > row2 && row3 > heading);
        QCOMPARE(texts.count(QStringLiteral("Κωδικός Υλικού")), 1);
        QVERIFY(texts.indexOf(QStringLiteral("Σίδερο οπλισμού Φ12")) < row3);
        QVERIFY(texts.contains(QStringLiteral("1,50")));
    }

    void noRows() {
        TPrnMovements printout;
        printout.SetData(MovementColumns());
        const TReportDocument document = LayoutReport(printout);
        // An empty table still gives one page, with the header and the summary. The zero balance
        // is shown as "0", and no company header is printed.
        QCOMPARE(int(document.pages.size()), 1);
        const QStringList texts = Texts(document.pages.at(0));
        QCOMPARE(texts.value(0), QStringLiteral("Κινήσεις Καρτελλών / Προσώπων"));
        QVERIFY(texts.contains(QStringLiteral("Γενικά Σύνολα ")));
        QVERIFY(texts.contains(QStringLiteral("0")));
        QVERIFY(!texts.contains(QStringLiteral("Εταιρεία :")));
    }

    void pageSetups_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QMarginsF>("margins");
        QTest::newRow("portrait, 10 mm") << false << QMarginsF(10, 10, 10, 10);
        QTest::newRow("portrait, wide bottom") << false << QMarginsF(15, 12, 8, 40);
        QTest::newRow("landscape") << true << QMarginsF(10, 10, 10, 10);
    }

    void pageSetups() {
        QFETCH(bool, landscape);
        QFETCH(QMarginsF, margins);
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        printout.Page().landscape = landscape;
        printout.Page().margins = margins;
        TReportTable rows = TPrnCompanies::Columns();
        for (int i = 1; i <= 100; ++i)
            rows.AddRow({i, QStringLiteral("Εταιρεία %1").arg(i), QDate(2002, 1, 1)});
        printout.SetData(rows);
        const TReportDocument document = LayoutReport(printout);

        const QSizeF paper = printout.Page().PaperSize();
        QCOMPARE(paper.width(), landscape ? 297.0 : 210.0);
        // Header of 16 mm, rows of 5 mm.
        const int perPage = int((paper.height() - margins.top() - margins.bottom() - 16 + 1e-6) / 5);
        QCOMPARE(int(document.pages.size()), (100 + perPage - 1) / perPage);
        const double right = paper.width() - margins.right();
        for (const TReportPage& page : document.pages) {
            bool ruleToMargin = false;
            for (const TDrawOp& op : page.ops) {
                QVERIFY(op.x >= margins.left() - 1e-3);
                QVERIFY(op.x + qMax(0.0f, op.w) <= right + 1e-3);
                QVERIFY(op.y >= margins.top() - 1e-3);
                QVERIFY(op.y + qMax(0.0f, op.h) <= paper.height() - margins.bottom() + 1e-3);
                // The header rule must reach the right margin on every page, whatever the paper
                // orientation.
                if (op.kind == TDrawOp::Line && op.h == 0 && qAbs(op.x + op.w - right) < 1e-3)
                    ruleToMargin = true;
            }
            QVERIFY(ruleToMargin);
        }
    }

    void amountTexts_data() {
        QTest::addColumn<bool>("euro");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("zero");
        QTest::addColumn<QString>("expected");
        QTest::newRow("euro record in euros") << true << "Euro" << 1234.5 << 0 << "1.234,50";
        // Both conversion rows expect the "~" mark that IsConverted passes to AmountText. An empty
        // mark in drachma mode expects no mark and no decimals.
        QTest::newRow("drachmas into euros") << true << "Drx" << 340750.0 << 0 << "~1.000,00";
        QTest::newRow("euros into drachmas") << false << "Euro" << 1.0 << 0 << "~340,75";
        QTest::newRow("drachma record in drachmas") << false << "" << 1234567.0 << 0 << "1.234.567";
        QTest::newRow("zero blank") << true << "Euro" << 0.0 << 0 << "";
        // 0.0000004 prints as "0" when zeros are shown, so a value this small counts as zero; with
        // Blank a zero prints nothing.
        QTest::newRow("zero shown") << true << "Euro" << 0.0000004 << 1 << "0";
        QTest::newRow("negative") << true << "Euro" << -119.0 << 0 << "-119,00";
    }

    void amountTexts() {
        QFETCH(bool, euro);
        QFETCH(QString, mark);
        QFETCH(double, amount);
        QFETCH(int, zero);
        QFETCH(QString, expected);
        Global().Session->SetEuroMode(euro);
        const double factor = CurrencyFactor(mark, Global().Session->euroMode);
        QCOMPARE(AmountText(amount * factor, zero ? TZeroText::Shown : TZeroText::Blank, IsConverted(factor), Global().Session->amountFormat),
                 expected);
        QCOMPARE(ReportCurrencyCaption(Global().Session->euroMode), euro ? QStringLiteral("Ευρώ") : QStringLiteral("Δραχμές"));
    }

    void overflow_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<double>("nextBandY");
        const int clip = int(TOverflow::Clip), ellipsis = int(TOverflow::Ellipsis),
                  wrap = int(TOverflow::Wrap), shrink = int(TOverflow::Shrink);
        // "Καθαίρεση παλαιού κτιρίου και απομάκρυνση μπάζων" in 30 mm of 8 pt.
        QTest::newRow("clip") << clip << false << 1 << "Καθαίρεση παλαιού κ" << 15.0;
        QTest::newRow("ellipsis") << ellipsis << false << 1 << "Καθαίρεση παλαιο…" << 15.0;
        QTest::newRow("wrap within the height") << wrap << false << 1 << "Καθαίρεση παλαιού" << 15.0;
        QTest::newRow("wrap and grow") << wrap << true << 4 << "Καθαίρεση παλαιού" << 10.0 + 4 * 3.2828;
        QTest::newRow("shrink then clip")
            << shrink << false << 1 << "Καθαίρεση παλαιού κτιρίου και α" << 15.0;
    }

    void overflow() {
        QFETCH(int, mode);
        QFETCH(bool, stretch);
        QFETCH(int, lines);
        QFETCH(QString, firstLine);
        QFETCH(double, nextBandY);

        TReport printout(ReportContextOf(*Global().Session));
        TReportBand& detail = printout.AddDetail(5);
        detail.AddLabel({0, 0, 20, 5}, QStringLiteral("Αριστερά"));
        TReportItem& item = detail.AddField({20, 0, 30, 5}, QStringLiteral("DESCR"));
        item.overflow = TOverflow(mode);
        item.stretch = stretch;
        detail.AddLabel({50, 0, 20, 5}, QStringLiteral("Δεξιά"));
        TReportTable rows({{"DESCR", "Περιγραφή"}});
        rows.AddRow({QStringLiteral("Καθαίρεση παλαιού κτιρίου και απομάκρυνση μπάζων")});
        rows.AddRow({QStringLiteral("Β")});
        printout.SetData(rows);
        const TReportPage page = LayoutReport(printout).pages.at(0);

        QList<TDrawOp> texts;
        for (const TDrawOp& op : page.ops)
            if (op.kind == TDrawOp::Text && op.x > 29 && op.x < 31) texts.append(op);
        // The field's lines plus the one text of the next row.
        QVERIFY2(texts.size() == lines + 1, qPrintable(DumpPage(page)));
        QCOMPARE(texts.at(0).text, firstLine);
        TTextMeasure measure;
        // Each printed line must fit in 30 mm at the font size it was drawn with.
        for (int i = 0; i < lines; ++i) {
            TItemFont font;
            font.size = texts.at(i).size;
            QVERIFY2(measure.Width(font, texts.at(i).text) <= 30 + 1e-6, qPrintable(texts.at(i).text));
        }
        // Shrink must draw below the 8 pt used for the other modes.
        if (mode == int(TOverflow::Shrink)) QVERIFY(texts.at(0).size < 8);
        QVERIFY(qAbs(texts.at(lines).y - nextBandY) < 0.01);
    }

private:
    std::unique_ptr<TGlobalData> m_data;
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
