#pragma once

#include <functional>

#include "reportengine/reportexport.h"
#include "reportengine/reportpage.h"
#include "reportengine/reportpagestore.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace varelo {

class TReport;
class TPreviewPage;

// Builds a printout and shows it in the preview until the user closes it.
// The first page shows as soon as it is laid out; the rest follow while the
// user looks at it. Errors of the printout (raised by its events while it
// builds) propagate to the caller after the preview has closed.
//     void TFrmR1::RunReport() {
//         TPrnPersonMoves printout(m_criteria);
//         printout.SetData(LoadRows(...));
//         ShowPreview(printout, this);
//     }
void ShowPreview(TReport& report, QWidget* parent = nullptr);

// Replaces the preview window (tests look at the printout instead); an empty
// function puts the window back.
std::function<void(TReport& report, QWidget* parent)>& PreviewHook();

// The modal preview window: page navigation, zoom, printing with a choice of
// printer and export to PDF, Excel, OpenDocument, text and CSV files.
class TFrmPreview : public QDialog {
    Q_OBJECT

public:
    enum TZoomMode { ZoomWholePage, ZoomPageWidth, ZoomPercent };

    TFrmPreview(TReport& report, QWidget* parent = nullptr);
    ~TFrmPreview() override;

    // Lays the printout out, showing pages as they come; false when the
    // window was closed before the last page.
    bool Build();
    bool IsBuilt() const { return m_built; }

    int PageCount() const { return m_pages.Count(); }
    int CurrentPage() const { return m_current + 1; } // from 1
    void ShowPage(int number);                        // from 1, kept within the pages
    const TPageSetup& Setup() const { return m_setup; }
    // A laid-out page (from 1). Pages wait in a temporary file until shown.
    const TReportPage& Page(int number) const { return m_pages.Page(number - 1); }

    void SetZoom(TZoomMode mode, int percent = 100);
    TZoomMode ZoomMode() const { return m_zoomMode; }
    // Device pixels per millimetre the page is shown at.
    double PixelsPerMm() const;

    // What the buttons do once their dialogs are answered.
    void PrintTo(QPrinter& printer);
    void ExportTo(const QString& path, TReportFormat format);

    // Closing also stops a build that is still going on.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void UpdateControls();
    void UpdatePage();
    void PrintClick();
    void ExportClick();
    void ZoomChanged(int index);

    TReport& m_report;
    TPageSetup m_setup;
    TPageStore m_pages;
    int m_current = 0;
    bool m_building = false;
    bool m_built = false;
    bool m_closed = false;
    TZoomMode m_zoomMode = ZoomPageWidth;
    int m_zoomPercent = 100;

    QAction* m_actFirst = nullptr;
    QAction* m_actPrior = nullptr;
    QAction* m_actNext = nullptr;
    QAction* m_actLast = nullptr;
    QAction* m_actPrint = nullptr;
    QAction* m_actExport = nullptr;
    QAction* m_actClose = nullptr;
    QSpinBox* m_edtPage = nullptr;
    QLabel* m_lblPages = nullptr;
    QComboBox* m_cmbZoom = nullptr;
    QScrollArea* m_scrPage = nullptr;
    TPreviewPage* m_pnlPage = nullptr;
    QLabel* m_lblStatus = nullptr;
};

} // namespace varelo
