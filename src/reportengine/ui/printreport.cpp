/*
 * Prints a report on the printer page by page as LayoutReport lays it out, on A4 in the report's
 * orientation, with a print-dialog page range limiting the painted pages and failures raised as
 * VareloError.
 */
#include "printreport.h"

#include "reportengine/report.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpainter.h"

#include "data/vareloerror.h"

#include <QPainter>
#include <QPrinter>

namespace varelo {

void PrintReport(TReport& report, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(OrientationOf(report.Page()));
    printer.setDocName(report.Title());
    // Zero means an open end, so with no page range both stay 0 and every page prints.
    const int from = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    const int to = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;

    QPainter painter;
    if (!painter.begin(&printer))
        throw VareloError(
            QStringLiteral("Η εκτύπωση στον εκτυπωτή %1 δεν ξεκίνησε.").arg(printer.printerName()));
    // Printer dots per inch over 25.4; at 600 dpi a millimetre is about 23.6 dots.
    const double pixelsPerMm = printer.resolution() / 25.4;
    bool first = true;
    LayoutReport(report, [&](TReportPage& page) {
        if (from > 0 && page.number < from) return true;
        if (to > 0 && page.number > to) return false;
        // New sheets start only between painted pages, so the first page in the range never leaves
        // a blank sheet before it.
        if (!first && !printer.newPage()) throw VareloError(QStringLiteral("Η εκτύπωση διακόπηκε."));
        first = false;
        PaintPage(painter, page, pixelsPerMm);
        return true;
    });
    painter.end();
}

} // namespace varelo
