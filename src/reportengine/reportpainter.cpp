/*
 * Draws laid-out pages with a QPainter and writes them to PDF. PaintPage scales the painter so
 * millimetre coordinates map to FontUnitsPerMm world units per millimetre. TPdfOutput owns a save
 * file, a PDF writer and a painter, and must be used in order: construct, AddPage for each page,
 * then Finish. The file reaches its path only when Finish commits it. The two WritePdf functions
 * feed it from prepared pages or straight from the layout.
 */
#include "reportpainter.h"

#include "report.h"
#include "reportfiles.h"
#include "reportlayout.h"
#include "textmeasure.h"

#include "data/vareloerror.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace varelo {

QPageLayout::Orientation OrientationOf(const TPageSetup& setup) {
    return setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void PaintPage(QPainter& painter, const TReportPage& page, double pixelsPerMm) {
    // Save and restore leave the caller's painter settings as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // World units are hundredths of a millimetre, the unit fonts are sized in.
    const double u = FontUnitsPerMm;
    // At 1200 dpi, pixelsPerMm is 1200 / 25.4 ≈ 47.24; dividing by u makes one world unit 1/u mm.
    painter.scale(pixelsPerMm / u, pixelsPerMm / u);

    auto pen = [&](QRgb colour, double widthMm) {
        QPen p{QColor::fromRgba(colour)};
        p.setCapStyle(Qt::FlatCap);
        // Below one device pixel the pen becomes cosmetic. For example, 0.1 mm at 3.78 pixels per
        // mm is 0.378 pixels, so the width is 0.
        p.setWidthF(widthMm * pixelsPerMm < 1.0 ? 0.0 : widthMm * u); // 0: one device pixel
        return p;
    };

    // Fonts change seldom from one operation to the next.
    int lastFamily = -1;
    float lastSize = -1;
    bool lastBold = false, lastItalic = false;
    for (const TDrawOp& op : page.ops) {
        const QRectF rect(op.x * u, op.y * u, op.w * u, op.h * u);
        switch (op.kind) {
        case TDrawOp::Text:
            if (op.family != lastFamily || op.size != lastSize || op.bold != lastBold ||
                op.italic != lastItalic) {
                painter.setFont(ReportFont(op.family, op.size, op.bold, op.italic));
                lastFamily = op.family;
                lastSize = op.size;
                lastBold = op.bold;
                lastItalic = op.italic;
            }
            // The text pen is set every time because line and rect operations change it.
            painter.setPen(QColor::fromRgba(op.colour));
            painter.drawText(rect, int(op.align) | Qt::TextSingleLine, op.text);
            break;
        case TDrawOp::Line:
            painter.setPen(pen(op.colour, op.size));
            painter.drawLine(QPointF(op.x * u, op.y * u), QPointF((op.x + op.w) * u, (op.y + op.h) * u));
            break;
        case TDrawOp::Rect:
            // Fill goes first so the outline is drawn over it. An outline of width 0 or less is
            // skipped.
            if (op.fill) painter.fillRect(rect, QColor::fromRgba(op.fill));
            if (op.size > 0) {
                painter.setPen(pen(op.colour, op.size));
                // Without NoBrush, drawRect would fill with whatever brush the painter held.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        case TDrawOp::Image:
            // An image index outside the page's images is skipped without drawing.
            if (op.image >= 0 && op.image < page.images.size())
                painter.drawImage(rect, page.images[op.image]);
            break;
        }
    }
    painter.restore();
}

struct TPdfOutput::TState {
    QString path;
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    // Members are destroyed in reverse order: painter, then writer, then the file they write into.
    QPainter painter;
    bool first = true;
    explicit TState(const QString& p) : path(p), file(p) {}
};

TPdfOutput::TPdfOutput(const QString& path, const QString& title, const TPageSetup& setup)
    : m_state(std::make_unique<TState>(path)) {
    if (!m_state->file.open(QIODevice::WriteOnly)) FileError(path, m_state->file.errorString());
    m_state->writer = std::make_unique<QPdfWriter>(&m_state->file);
    QPdfWriter& writer = *m_state->writer;
    // Margins are zero because operations are positioned from the paper's corner.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), OrientationOf(setup), QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Varelo"));
}

TPdfOutput::~TPdfOutput() {
    if (m_state->painter.isActive()) m_state->painter.end();
    // Output that was never committed is discarded here, so nothing appears at the path.
    m_state->file.cancelWriting();
}

void TPdfOutput::AddPage(const TReportPage& page) {
    TState& s = *m_state;
    // Beginning the painter opens the first page; every later page needs newPage.
    if (s.first) {
        if (!s.painter.begin(s.writer.get())) FileError(s.path, s.file.errorString());
        s.first = false;
    } else if (!s.writer->newPage()) {
        FileError(s.path, s.file.errorString());
    }
    PaintPage(s.painter, page, s.writer->resolution() / 25.4);
}

void TPdfOutput::Finish() {
    TState& s = *m_state;
    // A printout without pages still makes a valid file of one empty page.
    if (s.first) {
        if (!s.painter.begin(s.writer.get())) FileError(s.path, s.file.errorString());
        s.first = false;
    }
    s.painter.end();
    // The file's error state is checked after the painter ends and before the commit.
    if (s.file.error() != QFileDevice::NoError) FileError(s.path, s.file.errorString());
    if (!s.file.commit()) FileError(s.path, s.file.errorString());
}

void WritePdf(const TReportDocument& document, const QString& path) {
    TPdfOutput pdf(path, document.title, document.setup);
    for (const TReportPage& page : document.pages)
        pdf.AddPage(page);
    pdf.Finish();
}

void WritePdf(TReport& report, const QString& path) {
    TPdfOutput pdf(path, report.Title(), report.Page());
    // The sink always returns true, so layout runs to the last page, and each page is painted and
    // then dropped.
    LayoutReport(report, [&pdf](TReportPage& page) {
        pdf.AddPage(page);
        return true;
    });
    pdf.Finish();
}

} // namespace varelo
