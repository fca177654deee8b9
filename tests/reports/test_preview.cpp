// The preview window: pages as they come, navigation, zoom, printing, export,
// and a run from a report criteria window.
// With VARELO_SNAPSHOT_DIR set, the preview is also saved there as a picture.

#include "sampleprintouts.h"

#include "core/globaldata.h"
#include "reportengine/reportlayout.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace varelo;
using namespace varelo::sample;

namespace {

// Pages of a PDF file, counted by pdftotext's form feeds.
int PdfPages(const QString& path) {
    // pdftotext writes the text to standard output because of the "-" argument, and it ends each
    // page with a form feed, so the count of '\f' is the page count. If the tool is missing or
    // runs past 60 seconds, the output is empty and the count is 0.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return int(process.readAllStandardOutput().count('\f'));
}

// A criteria window that previews the movements on OK.
class TFrmCriteria : public QDialog, public IReportCriteria {
public:
    // The owner becomes the dialog's parent, so the criteria window is stacked over whatever
    // RunReportDialog hands it.
    explicit TFrmCriteria(QWidget* owner) : QDialog(owner) {}
    void SetCurrencyCaption(const QString& caption) override { m_caption = caption; }
    // Lays out fixed movement rows under the caption last given and shows their preview with this
    // window as its owner. The caption stays empty if SetCurrencyCaption was never called.
    void RunReport() override {
        TPrnMovements printout;
        printout.SetCurrencyCaption(m_caption);
        printout.SetData(MovementRows(1, 2, 10));
        ShowPreview(printout, this);
    }

private:
    QString m_caption;
};

} // namespace

class TestPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test with fresh global data, so settings that one test changes cannot reach
    // the next through the session. The settings folder sits in m_dir, which lives as long as the
    // test object and is shared by every test in the run.
    void init() {
        m_data = std::make_unique<TGlobalData>();
        m_data->Session->reportLineColour = qRgb(0, 0, 160);
        SetGlobal(m_data.get());
        QVERIFY(m_dir.isValid());
        // The preview keeps its last zoom and export folder in the settings file.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    }
    // Unregisters the data before the next init replaces m_data, so the global never points at
    // freed data.
    void cleanup() { SetGlobal(nullptr); }

    void navigation() {
        TPrnMovements printout;
        printout.SetData(MovementRows(2, 3, 30));
        // The page count comes from the layout itself, apart from the window. At least 4 pages are
        // needed so that First, Prior, Next, Last and page 3 all land on different pages.
        const int pages = int(LayoutReport(printout).pages.size());
        QVERIFY(pages >= 4);

        TFrmPreview preview(printout);
        preview.show();
        QVERIFY(preview.Build());
        QCOMPARE(preview.PageCount(), pages);
        QCOMPARE(preview.CurrentPage(), 1);

        // Actions are found by object name, so these names must stay in step with the preview's
        // own.
        auto action = [&](const char* name) { return preview.findChild<QAction*>(QLatin1String(name)); };
        QVERIFY(!action("actFirst")->isEnabled());
        action("actNext")->trigger();
        QCOMPARE(preview.CurrentPage(), 2);
        action("actLast")->trigger();
        QCOMPARE(preview.CurrentPage(), pages);
        QVERIFY(!action("actNext")->isEnabled());
        action("actPrior")->trigger();
        QCOMPARE(preview.CurrentPage(), pages - 1);
        // Typing a page number moves straight there, here from page pages - 1 to page 3.
        preview.findChild<QSpinBox*>(QStringLiteral("edtPage"))->setValue(3);
        QCOMPARE(preview.CurrentPage(), 3);
        action("actFirst")->trigger();
        QCOMPARE(preview.CurrentPage(), 1);
        QVERIFY(action("actPrint")->isEnabled());
        QVERIFY(action("actExport")->isEnabled());
    }

    void zoom() {
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        printout.SetData(TPrnCompanies::Columns());
        TFrmPreview preview(printout);
        preview.resize(900, 700);
        preview.show();
        QVERIFY(preview.Build());
        preview.SetZoom(TFrmPreview::ZoomPercent, 100);
        // At 100% a millimetre takes the screen's logical dots per inch divided by 25.4. At 96 dpi
        // that is about 3.78 pixels, and 200% doubles it.
        QVERIFY(qAbs(preview.PixelsPerMm() - preview.logicalDpiX() / 25.4) < 1e-9);
        preview.SetZoom(TFrmPreview::ZoomPercent, 200);
        QVERIFY(qAbs(preview.PixelsPerMm() - 2 * preview.logicalDpiX() / 25.4) < 1e-9);
        preview.SetZoom(TFrmPreview::ZoomWholePage);
        // Whole page fits the 297 mm height of an A4 sheet into the 700-pixel window. Page width
        // fits 210 mm into 900 pixels, which gives the larger scale: 900/210 ≈ 4.3 against 700/297
        // ≈ 2.4.
        QVERIFY(preview.PixelsPerMm() * 297 < 700);
        const double whole = preview.PixelsPerMm();
        preview.SetZoom(TFrmPreview::ZoomPageWidth);
        QVERIFY(preview.PixelsPerMm() * 210 < 900);
        QVERIFY(preview.PixelsPerMm() > whole);

        // The next preview opens at the zoom this one was closed at.
        preview.SetZoom(TFrmPreview::ZoomPercent, 150);
        // Closing stores the zoom, so the next window reads 150% from the settings before it is
        // shown or built.
        preview.reject();
        TFrmPreview next(printout);
        QCOMPARE(next.ZoomMode(), TFrmPreview::ZoomPercent);
        QVERIFY(qAbs(next.PixelsPerMm() - 1.5 * next.logicalDpiX() / 25.4) < 1e-9);
    }

    void closingWhileBuildingStops() {
        TPrnMovements printout;
        printout.SetData(MovementRows(4, 5, 60));
        TFrmPreview preview(printout);
        preview.show();
        // Runs at the first chance the window gives the user: after the first page.
        QTimer::singleShot(0, &preview, [&preview] { preview.reject(); });
        QVERIFY(!preview.Build());
        QVERIFY(preview.PageCount() >= 1);
        QVERIFY(preview.PageCount() < int(LayoutReport(printout).pages.size()));
        QVERIFY(!preview.IsBuilt());
    }

    void printAndExport() {
        TPrnMovements printout;
        printout.SetData(MovementRows(2, 2, 30));
        TFrmPreview preview(printout);
        preview.resize(1000, 1200);
        preview.show();
        QVERIFY(preview.Build());

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("printed.pdf")));
        printer.setPrintRange(QPrinter::PageRange);
        // Only pages 2 and 3 go to the printer, so the PDF holds 2 pages.
        printer.setFromTo(2, 3);
        preview.PrintTo(printer);
        QCOMPARE(PdfPages(printer.outputFileName()), 2);

        const QString pdf = m_dir.filePath(QStringLiteral("exported.pdf"));
        preview.ExportTo(pdf, TReportFormat::Pdf);
        QCOMPARE(PdfPages(pdf), preview.PageCount());
        const QString xlsx = m_dir.filePath(QStringLiteral("exported.xlsx"));
        preview.ExportTo(xlsx, TReportFormat::Excel);
        // An Excel file over 1000 bytes is taken as one holding the rows, not an empty workbook.
        QVERIFY(QFileInfo(xlsx).size() > 1000);

        preview.SetZoom(TFrmPreview::ZoomPageWidth);
        const QImage picture = preview.grab().toImage();
        QVERIFY(!picture.isNull());
        // The snapshot is saved only when the variable names a folder; otherwise nothing is
        // written outside m_dir.
        const QString snapshots = qEnvironmentVariable("VARELO_SNAPSHOT_DIR");
        if (!snapshots.isEmpty()) {
            picture.save(QDir(snapshots).filePath(QStringLiteral("preview.png")));
            QFile::copy(pdf, QDir(snapshots).filePath(QStringLiteral("movements.pdf")));
        }
    }

    void runFromCriteriaWindow() {
        // OK on the criteria window, close the preview, cancel the criteria window.
        QStringList seen;
        int step = 0;
        QTimer driver;
        driver.setInterval(20);
        // RunReportDialog blocks in nested modal loops, and this 20 ms timer is what answers each
        // window as it becomes the active modal one.
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            if (auto* preview = qobject_cast<TFrmPreview*>(modal)) {
                // The preview is left alone until it is built, so closing it does not interrupt
                // the build.
                if (!preview->IsBuilt()) return;
                seen << QStringLiteral("preview");
                preview->reject();
            } else if (auto* dialog = dynamic_cast<TFrmCriteria*>(modal)) {
                seen << QStringLiteral("criteria");
                // First appearance: OK runs the report. Second appearance: Cancel ends
                // RunReportDialog.
                if (step++ == 0)
                    dialog->accept();
                else
                    dialog->reject();
            }
        });
        driver.start();
        RunReportDialog([](QWidget* owner) { return new TFrmCriteria(owner); });
        driver.stop();
        // The criteria window is expected to show again after the preview closes.
        QCOMPARE(seen, (QStringList{"criteria", "preview", "criteria"}));
    }

private:
    std::unique_ptr<TGlobalData> m_data;
    // Holds the settings folder and the printed and exported files; it is removed with the test
    // object.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
