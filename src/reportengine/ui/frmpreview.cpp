/*
 * Shows a report's pages in a dialog while they are being laid out, and prints or exports them
 * once layout is complete. Build runs the layout and collects pages into m_pages, pumping events
 * so the user can page, zoom or close meanwhile; closing sets m_closed, which stops the layout
 * through the callback. TPreviewPage paints the current page at the scale PixelsPerMm works out
 * from the zoom mode. Zoom, printer, export folder and format are remembered in the application's
 * settings file.
 */
#include "frmpreview.h"

#include "reportengine/report.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpainter.h"
#include "reportengine/ui/printreport.h"

#include "core/globaldata.h"
#include "data/vareloerror.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Kept both in the page widget's size and in the fit-to-window scale, so the two agree.
constexpr int PageGap = 12; // pixels of background around the page

const char* const IniSection = "FrmPreview";

// The returned settings are already inside the preview's group, so keys are written without a
// prefix.
std::unique_ptr<QSettings> OpenSettings() {
    auto ini = std::make_unique<QSettings>(Global().SettingsFileName(), QSettings::IniFormat);
    ini->beginGroup(QLatin1String(IniSection));
    return ini;
}

// Shows the wait cursor while it lives.
class TWaitCursor {
public:
    // The cursor is restored when the object leaves scope, also when printing or exporting throws.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The page on its grey background, at the zoom of the preview.
class TPreviewPage : public QWidget {
public:
    // The widget has no parent here; the scroll area takes it over in CreateControls.
    explicit TPreviewPage(TFrmPreview& preview) : QWidget(nullptr), m_preview(preview) {
        // paintEvent fills the whole widget itself, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QSize sizeHint() const override {
        // Paper size in millimetres times pixels per millimetre gives the sheet; the gap is added
        // on both sides.
        const QSizeF paper = m_preview.Setup().PaperSize() * m_preview.PixelsPerMm();
        return QSize(qCeil(paper.width()) + 2 * PageGap, qCeil(paper.height()) + 2 * PageGap);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const double scale = m_preview.PixelsPerMm();
        const QSizeF paper = m_preview.Setup().PaperSize() * scale;
        // The sheet is centred when the widget is wider than it, but never closer than PageGap to
        // the left edge.
        const QRectF sheet(qMax(double(PageGap), (width() - paper.width()) / 2), PageGap, paper.width(),
                           paper.height());
        // A translucent copy offset by 3 pixels is drawn under the white sheet as its shadow.
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90));
        painter.fillRect(sheet, Qt::white);
        const int number = m_preview.CurrentPage();
        // Before the first page exists only the empty sheet is drawn.
        if (number < 1 || number > m_preview.PageCount()) return;
        painter.translate(sheet.topLeft());
        // Clipping to the sheet keeps page content from spilling onto the background.
        painter.setClipRect(QRectF(QPointF(0, 0), sheet.size()));
        PaintPage(painter, m_preview.Page(number), scale);
    }

private:
    TFrmPreview& m_preview;
};

std::function<void(TReport&, QWidget*)>& PreviewHook() {
    // A single process-wide function; when set, ShowPreview hands the report to it instead of
    // opening this dialog.
    static std::function<void(TReport&, QWidget*)> hook;
    return hook;
}

void ShowPreview(TReport& report, QWidget* parent) {
    if (PreviewHook()) {
        PreviewHook()(report, parent);
        return;
    }
    TFrmPreview preview(report, parent);
    preview.setWindowModality(Qt::ApplicationModal);
    // The dialog is shown before building so the first page appears while later pages are still
    // being laid out.
    preview.show();
    // When Build returns false no modal loop is run, and the dialog is destroyed on return.
    if (!preview.Build()) return;
    preview.exec();
}

TFrmPreview::TFrmPreview(TReport& report, QWidget* parent) : QDialog(parent), m_report(report) {
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("Προεπισκόπηση - %1").arg(report.Title()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The preview works from its own copy of the page setup for paper size and PDF output.
    m_setup = report.Page();
    // Controls must exist before SetZoom, which selects an entry of the zoom box.
    CreateControls();

    const std::unique_ptr<QSettings> ini = OpenSettings();
    const QString zoom = ini->value(QStringLiteral("Zoom")).toString();
    // A stored value of "page" selects the whole page; "N%" is read as a percent held between 10
    // and 400; anything else, "width" included, fits the page width.
    if (zoom == QLatin1String("page"))
        SetZoom(ZoomWholePage);
    else if (zoom.endsWith(QLatin1Char('%')))
        SetZoom(ZoomPercent, qBound(10, zoom.chopped(1).toInt(), 400));
    else
        SetZoom(ZoomPageWidth);

    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1280, 1000);
    // The window is at most 1000 pixels wide and 90% of the available height; a fixed rectangle
    // stands in when there is no primary screen.
    resize(qMin(screen.width(), 1000), screen.height() * 9 / 10);
    UpdateControls();
}

TFrmPreview::~TFrmPreview() = default;

void TFrmPreview::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* tlbPreview = new QToolBar(this);
    tlbPreview->setObjectName(QStringLiteral("tlbPreview"));
    tlbPreview->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(tlbPreview);

    // Each action gets a standard icon and, when it has a shortcut, a tool tip naming it in the
    // platform's notation.
    auto action = [&](const char* name, QStyle::StandardPixmap icon, const QString& text,
                      const QKeySequence& key) {
        auto* a = new QAction(style()->standardIcon(icon), text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(key.isEmpty() ? text
                                    : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    m_actFirst = action("actFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Πρώτη σελίδα"),
                        QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_actPrior = action("actPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Προηγούμενη σελίδα"),
                        QKeySequence(Qt::Key_PageUp));
    m_actNext = action("actNext", QStyle::SP_MediaSeekForward, QStringLiteral("Επόμενη σελίδα"),
                       QKeySequence(Qt::Key_PageDown));
    m_actLast = action("actLast", QStyle::SP_MediaSkipForward, QStringLiteral("Τελευταία σελίδα"),
                       QKeySequence(Qt::CTRL | Qt::Key_End));
    m_actPrint = action("actPrint", QStyle::SP_FileDialogDetailedView, QStringLiteral("Εκτύπωση..."),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    m_actExport = action("actExport", QStyle::SP_DialogSaveButton, QStringLiteral("Εξαγωγή..."),
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    m_actClose = action("actClose", QStyle::SP_DialogCloseButton, QStringLiteral("Κλείσιμο"), QKeySequence());

    tlbPreview->addAction(m_actFirst);
    tlbPreview->addAction(m_actPrior);
    m_edtPage = new QSpinBox(this);
    m_edtPage->setObjectName(QStringLiteral("edtPage"));
    m_edtPage->setToolTip(QStringLiteral("Σελίδα"));
    m_edtPage->setRange(1, 1);
    // Without keyboard tracking the spin box reports a page only when the entry is committed, not
    // on every digit.
    m_edtPage->setKeyboardTracking(false);
    tlbPreview->addWidget(m_edtPage);
    m_lblPages = new QLabel(this);
    m_lblPages->setObjectName(QStringLiteral("lblPages"));
    m_lblPages->setContentsMargins(4, 0, 8, 0);
    tlbPreview->addWidget(m_lblPages);
    tlbPreview->addAction(m_actNext);
    tlbPreview->addAction(m_actLast);
    // The arrows speak for themselves; their names are in the tool tips.
    for (QAction* a : {m_actFirst, m_actPrior, m_actNext, m_actLast})
        if (auto* button = qobject_cast<QToolButton*>(tlbPreview->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tlbPreview->addSeparator();

    m_cmbZoom = new QComboBox(this);
    m_cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    m_cmbZoom->setToolTip(QStringLiteral("Μεγέθυνση"));
    // The item data -1 and -2 mark the fit modes; the other entries carry their percent.
    m_cmbZoom->addItem(QStringLiteral("Ολόκληρη σελίδα"), -1);
    m_cmbZoom->addItem(QStringLiteral("Πλάτος σελίδας"), -2);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_cmbZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    tlbPreview->addWidget(m_cmbZoom);
    tlbPreview->addSeparator();
    tlbPreview->addAction(m_actPrint);
    tlbPreview->addAction(m_actExport);
    tlbPreview->addSeparator();
    tlbPreview->addAction(m_actClose);

    m_pnlPage = new TPreviewPage(*this);
    m_scrPage = new QScrollArea(this);
    m_scrPage->setObjectName(QStringLiteral("scrPage"));
    m_scrPage->setBackgroundRole(QPalette::Dark);
    m_scrPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrPage->setWidget(m_pnlPage);
    layout->addWidget(m_scrPage, 1);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_lblStatus);

    connect(m_actFirst, &QAction::triggered, this, [this] { ShowPage(1); });
    connect(m_actPrior, &QAction::triggered, this, [this] { ShowPage(CurrentPage() - 1); });
    connect(m_actNext, &QAction::triggered, this, [this] { ShowPage(CurrentPage() + 1); });
    connect(m_actLast, &QAction::triggered, this, [this] { ShowPage(PageCount()); });
    connect(m_actPrint, &QAction::triggered, this, [this] { PrintClick(); });
    connect(m_actExport, &QAction::triggered, this, [this] { ExportClick(); });
    connect(m_actClose, &QAction::triggered, this, [this] { reject(); });
    // UpdateControls sets the spin box under a signal blocker, so only the user's changes arrive
    // here.
    connect(m_edtPage, &QSpinBox::valueChanged, this, [this](int page) { ShowPage(page); });
    connect(m_cmbZoom, &QComboBox::activated, this, [this](int index) { ZoomChanged(index); });
}

bool TFrmPreview::Build() {
    m_building = true;
    m_built = false;
    m_closed = false;
    // Any pages of an earlier build are dropped before a new layout starts.
    m_pages.Clear();
    m_current = 0;
    UpdateControls();

    // The first page shows at once; later pages only update the count, and
    // the window answers the user every tenth of a second meanwhile.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const bool complete = LayoutReport(m_report, [&](TReportPage& page) {
        m_pages.Add(page);
        // The first page is shown at once, then controls refresh and events are processed at most
        // every 100 ms, keeping the window responsive without slowing the layout.
        if (m_pages.Count() == 1 || sinceEvents.elapsed() >= 100) {
            if (m_pages.Count() == 1) UpdatePage();
            UpdateControls();
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // Returning false once the window is closed tells the layout to stop.
        return !m_closed;
    });
    m_building = false;
    // Print and export stay disabled unless the layout finished.
    m_built = complete;
    m_lblStatus->clear();
    UpdateControls();
    return complete;
}

void TFrmPreview::reject() {
    // Set first, so a layout still running stops at its next page.
    m_closed = true;
    const std::unique_ptr<QSettings> ini = OpenSettings();
    switch (m_zoomMode) {
    case ZoomWholePage:
        ini->setValue(QStringLiteral("Zoom"), QStringLiteral("page"));
        break;
    case ZoomPageWidth:
        // "width" is also what the constructor falls back to for any value it does not recognise.
        ini->setValue(QStringLiteral("Zoom"), QStringLiteral("width"));
        break;
    case ZoomPercent:
        ini->setValue(QStringLiteral("Zoom"), QStringLiteral("%1%").arg(m_zoomPercent));
        break;
    }
    QDialog::reject();
}

void TFrmPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The fit modes derive their scale from the scroll area's size, so a resize needs a new page
    // size; a fixed percent does not.
    if (m_zoomMode != ZoomPercent) UpdatePage();
}

void TFrmPreview::ShowPage(int number) {
    const int count = PageCount();
    if (count == 0) return;
    // Out-of-range numbers from the arrows are clamped, e.g. Next on the last of 5 pages stays on
    // page 5.
    number = qBound(1, number, count);
    // Nothing is redrawn when the page is already shown and the spin box agrees.
    if (number - 1 == m_current && m_edtPage->value() == number) return;
    m_current = number - 1;
    UpdatePage();
    UpdateControls();
    // A newly shown page starts at its top.
    m_scrPage->verticalScrollBar()->setValue(0);
}

void TFrmPreview::SetZoom(TZoomMode mode, int percent) {
    m_zoomMode = mode;
    m_zoomPercent = percent;
    const int data = mode == ZoomWholePage ? -1 : mode == ZoomPageWidth ? -2 : percent;
    int index = m_cmbZoom->findData(data);
    if (index < 0) {
        // A percent not in the list, such as 250 from the settings, is added as an entry so the
        // box can show it.
        m_cmbZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
        index = m_cmbZoom->count() - 1;
    }
    m_cmbZoom->setCurrentIndex(index);
    UpdatePage();
}

void TFrmPreview::ZoomChanged(int index) {
    const int data = m_cmbZoom->itemData(index).toInt();
    if (data == -1)
        SetZoom(ZoomWholePage);
    else if (data == -2)
        SetZoom(ZoomPageWidth);
    else
        SetZoom(ZoomPercent, data);
}

double TFrmPreview::PixelsPerMm() const {
    const QSizeF paper = m_setup.PaperSize();
    // Logical DPI over 25.4 gives screen pixels per millimetre at 100%.
    const double screen = logicalDpiX() / 25.4;
    // The scroll area is checked because PixelsPerMm can be called before the controls exist.
    if (m_zoomMode == ZoomPercent || !m_scrPage) return screen * m_zoomPercent / 100.0;
    // Room inside the scroll area, leaving a vertical scroll bar's width.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example: a 1000-pixel area with a 1-pixel frame and a 17-pixel bar leaves 1000 - 2 - 17 - 24
    // = 957 pixels; a 210 mm paper width gives about 4.56 pixels per millimetre.
    const double width = m_scrPage->width() - 2 * m_scrPage->frameWidth() - bar - 2 * PageGap;
    const double height = m_scrPage->height() - 2 * m_scrPage->frameWidth() - 2 * PageGap;
    const double fitWidth = width / paper.width();
    // Whole page takes the smaller of the width and height fits; page width ignores the height and
    // relies on vertical scrolling.
    const double scale = m_zoomMode == ZoomPageWidth ? fitWidth : qMin(fitWidth, height / paper.height());
    // The scale never drops below half a pixel per millimetre, even in a tiny window.
    return qMax(0.5, scale);
}

void TFrmPreview::UpdatePage() {
    if (!m_pnlPage) return;
    // Resizing to the size hint lets the scroll area's scroll bars follow the zoom.
    m_pnlPage->resize(m_pnlPage->sizeHint());
    m_pnlPage->update();
}

void TFrmPreview::UpdateControls() {
    const int count = PageCount();
    m_actFirst->setEnabled(m_current > 0);
    m_actPrior->setEnabled(m_current > 0);
    m_actNext->setEnabled(m_current + 1 < count);
    m_actLast->setEnabled(m_current + 1 < count);
    m_actPrint->setEnabled(m_built);
    m_actExport->setEnabled(m_built);
    {
        const QSignalBlocker block(m_edtPage);
        // The range is at least 1, so the spin box stays valid while there are no pages yet.
        m_edtPage->setRange(1, qMax(1, count));
        m_edtPage->setValue(m_current + 1);
    }
    m_edtPage->setEnabled(count > 0);
    // A trailing ellipsis marks the count as still growing.
    m_lblPages->setText(m_building ? QStringLiteral("από %1…").arg(count)
                                   : QStringLiteral("από %1").arg(count));
    if (m_building) m_lblStatus->setText(QStringLiteral("Σελιδοποίηση… %1 σελίδες").arg(count));
}

void TFrmPreview::PrintTo(QPrinter& printer) {
    const TWaitCursor wait;
    // Printing goes through the report itself, not through the pages held by the preview.
    PrintReport(m_report, printer);
}

void TFrmPreview::ExportTo(const QString& path, TReportFormat format) {
    const TWaitCursor wait;
    // PDF is written from the pages already laid out here; other formats are produced by
    // WriteReport from the report.
    if (format == TReportFormat::Pdf) {
        TPdfOutput pdf(path, m_report.Title(), m_setup);
        for (int number = 1; number <= PageCount(); ++number)
            pdf.AddPage(Page(number));
        pdf.Finish();
    } else
        WriteReport(m_report, format, path);
    m_lblStatus->setText(
        QStringLiteral("Η εκτύπωση γράφτηκε στο αρχείο %1").arg(QDir::toNativeSeparators(path)));
}

void TFrmPreview::PrintClick() {
    if (!m_built) return;
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<QSettings> ini = OpenSettings();
    const QString remembered = ini->value(QStringLiteral("Printer")).toString();
    // A remembered printer is used only while it is still installed; otherwise the default printer
    // stays.
    if (!remembered.isEmpty() && QPrinterInfo::availablePrinterNames().contains(remembered))
        printer.setPrinterName(remembered);
    printer.setPageOrientation(m_report.Page().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Εκτύπωση"));
    dialog.setMinMax(1, PageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialog.exec() != QDialog::Accepted) return;
    // A current-page choice is turned into a range of just that page.
    if (printer.printRange() == QPrinter::CurrentPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(CurrentPage(), CurrentPage());
    }
    // Only a real printer is remembered, not file output chosen in the dialog.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        ini->setValue(QStringLiteral("Printer"), printer.printerName());
    try {
        PrintTo(printer);
        m_lblStatus->setText(QStringLiteral("Η εκτύπωση στάλθηκε στον εκτυπωτή."));
    } catch (const VareloError& e) {
        m_lblStatus->clear();
        ShowError(this, e.message());
    }
}

void TFrmPreview::ExportClick() {
    if (!m_built) return;
    const std::unique_ptr<QSettings> ini = OpenSettings();
    const QList<TReportFormat> formats = ReportFormats();
    QStringList filters;
    for (TReportFormat format : formats)
        filters.append(FormatFilter(format));

    TReportFormat format =
        FormatFromFileName(QStringLiteral("x.") + ini->value(QStringLiteral("ExportFormat")).toString())
            .value_or(TReportFormat::Pdf);
    QString folder = ini->value(QStringLiteral("ExportFolder")).toString();
    // A remembered folder that no longer exists falls back to the home directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    QString name = m_report.Title().simplified();
    // Characters that Windows forbids in file names are removed from the title; a title left empty
    // becomes a default name.
    for (QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.remove(c);
    if (name.isEmpty()) name = QStringLiteral("Εκτύπωση");

    QString selected = FormatFilter(format);
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Εξαγωγή εκτύπωσης"),
                                     QDir(folder).filePath(name + QLatin1Char('.') + FormatExtension(format)),
                                     filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty()) return;
    // The chosen filter decides the format; a filter not in the list gives -1, and value() then
    // keeps the format proposed before.
    format = formats.value(filters.indexOf(selected), format);
    // The extension is added when the typed name lacks the one of the chosen format, e.g. "list"
    // saved as PDF becomes "list.pdf".
    if (QFileInfo(path).suffix().compare(FormatExtension(format), Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + FormatExtension(format);

    // Folder and format are stored before the export runs, so they are remembered even if it
    // fails.
    ini->setValue(QStringLiteral("ExportFolder"), QFileInfo(path).absolutePath());
    ini->setValue(QStringLiteral("ExportFormat"), FormatExtension(format));
    try {
        ExportTo(path, format);
    } catch (const VareloError& e) {
        m_lblStatus->clear();
        ShowError(this, e.message());
    }
}

} // namespace varelo
