#pragma once

#include "reportpage.h"

#include <QString>
#include <memory>

#include <QPageLayout>

class QPainter;

namespace varelo {

class TReport;

// Paints a page with the paper's top left corner at the painter's origin,
// at the given number of device pixels per millimetre. Lines thinner than a
// pixel are drawn one pixel wide, so that thin frames stay visible on screen.
void PaintPage(QPainter& painter, const TReportPage& page, double pixelsPerMm);

// The paper's orientation for a printout's page setup.
QPageLayout::Orientation OrientationOf(const TPageSetup& setup);

// Writes pages to a PDF file, page by page as they are added; nothing is left
// at the path unless Finish() succeeds. File errors throw VareloError with the
// file's name and the system's reason.
class TPdfOutput {
public:
    TPdfOutput(const QString& path, const QString& title, const TPageSetup& setup);
    ~TPdfOutput();
    void AddPage(const TReportPage& page);
    void Finish();

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

// The prepared pages as a PDF file.
void WritePdf(const TReportDocument& document, const QString& path);
// Builds the printout and writes its pages to a PDF file without keeping them.
void WritePdf(TReport& report, const QString& path);

} // namespace varelo
