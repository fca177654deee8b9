#pragma once

#include "reportitem.h"
#include "reporttable.h"

#include <deque>
#include <functional>
#include <vector>

namespace varelo {

class TReport;
class TReportBand;

enum class TBandKind {
    Title,           // once, at the top of the first page
    PageHeader,      // at the top of every page
    GroupHeader,     // when a group's key changes
    Detail,          // once per row
    Child,           // right after its parent band, when the parent printed
    SubDetailHeader, // before the first row of a sub-detail
    SubDetail,       // once per row of the rows a detail row owns
    SubDetailFooter, // after the last row of a sub-detail
    GroupFooter,     // when a group ends
    Summary,         // once, after the last row
    PageFooter       // at the bottom of every page
};

// Sides of a band's frame, drawn in the report line colour.
enum TFrameSides {
    FrameNone = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15
};

// The rows a detail row owns, such as the material lines of a document.
using TSubRows = std::function<TReportTable(const TRowRef& master)>;

// One printing of a band, as its events see it. The event before printing may
// suppress the band, change its height, set item texts and visibility, and
// ask for a new page; the event after printing may ask for a new page after it.
class TBandPrint {
public:
    TBandPrint(TReport& report, TReportBand& band, TRowRef row, TRowRef master, int page, bool lastRow);

    TReport& Report() const { return m_report; }
    TReportBand& Band() const { return m_band; }
    // The row the band prints for: the current row for a detail, the first row
    // of the group for its header, the last one for its footer, the last row
    // of the data for the summary, the row being printed for page bands
    // (invalid before the first row and for a printout without rows).
    TRowRef Row() const { return m_row; }
    // Sub-detail bands: the detail row that owns the rows.
    TRowRef Master() const { return m_master; }
    // The page the band is due on when its event runs (a band that does not
    // fit there moves to the next one).
    int Page() const { return m_page; }
    // The row is the last of the data: no more rows follow.
    bool IsLastRow() const { return m_lastRow; }

    // The band takes no room and prints nothing, nor do its child and
    // sub-detail bands. Its event after printing still runs and finds
    // IsPrinted() false.
    void Suppress() { m_suppressed = true; }
    bool IsSuppressed() const { return m_suppressed; }
    bool IsPrinted() const { return !m_suppressed; }

    double Height() const { return m_height; }
    void SetHeight(double mm) { m_height = mm; }

    // Text and visibility of an item for this printing only.
    void SetText(const QString& itemName, const QString& text);
    void SetText(const TReportItem& item, const QString& text);
    void SetVisible(const QString& itemName, bool visible);
    void SetVisible(const TReportItem& item, bool visible);

    void NewPageBefore() { m_newPageBefore = true; } // before printing: start the band on a new page
    void NewPageAfter() { m_newPageAfter = true; }   // what follows the band starts on a new page

    // For the layout: the printed text of an item, with its override if any.
    struct TOverride {
        const TReportItem* item = nullptr;
        bool hasText = false;
        QString text;
        int visible = -1; // -1: as defined
    };
    const std::vector<TOverride>& Overrides() const { return m_overrides; }
    bool WantsNewPageBefore() const { return m_newPageBefore; }
    bool WantsNewPageAfter() const { return m_newPageAfter; }

private:
    TOverride& OverrideOf(const TReportItem* item);

    TReport& m_report;
    TReportBand& m_band;
    TRowRef m_row;
    TRowRef m_master;
    int m_page;
    bool m_lastRow;
    bool m_suppressed = false;
    bool m_newPageBefore = false;
    bool m_newPageAfter = false;
    double m_height;
    std::vector<TOverride> m_overrides;
};

using TBandEvent = std::function<void(TBandPrint&)>;

// A band: a strip across the page with its items. Made by TReport, TReportGroup
// and the Add... functions below; it lives as long as its printout.
class TReportBand {
public:
    TReportBand(TReport& report, TBandKind kind, double height);
    TReportBand(const TReportBand&) = delete;
    TReportBand& operator=(const TReportBand&) = delete;

    TReport& Report() const { return m_report; }
    TBandKind Kind() const { return m_kind; }

    double height;         // mm, before any change by the event
    bool enabled = true;   // a disabled band (and its children) never prints
    int frame = FrameNone; // TFrameSides
    double frameWidth = 0.2;
    bool onFirstPage = true; // page header and footer: also on the first page
    TBandEvent beforePrint;
    TBandEvent afterPrint;

    TReportItem& AddLabel(const QRectF& rect, const QString& text);
    TReportItem& AddField(const QRectF& rect, const QString& column);
    // A text supplied at print time: by the function when given, else by
    // TBandPrint::SetText from an event (or the item's default text).
    TReportItem& AddText(const QRectF& rect, std::function<QString(const TBandPrint&)> value = {});
    TReportItem& AddPageNumber(const QRectF& rect, const QString& prefix = QStringLiteral("Σελίδα: "));
    TReportItem& AddCurrency(const QRectF& rect);
    TReportItem& AddLine(const QPointF& from, const QPointF& to);
    // A horizontal rule in the report line colour, from x0 to x1 (x1 < 0: the right margin).
    TReportItem& AddRule(double y, double x0 = 0, double x1 = -1);
    // A vertical rule in the report line colour over the band's printed height.
    TReportItem& AddColumnRule(double x);
    TReportItem& AddBox(const QRectF& rect, QRgb fill = 0);
    TReportItem& AddImage(const QRectF& rect, const QImage& image);

    // A band that prints right after this one whenever this one printed.
    TReportBand& AddChild(double height);
    // Rows owned by each printed row of this band, printed by the returned
    // band after this band's children; it may have its own heading and footer.
    TReportBand& AddSubDetail(TSubRows rows, double height);
    // Sub-detail bands: the heading before the first row and the footer after the last.
    TReportBand& AddHeader(double height);
    TReportBand& AddFooter(double height);

    // Frames the band on the given sides (TFrameSides).
    TReportBand& Framed(int sides = FrameAll) {
        frame = sides;
        return *this;
    }

    TReportItem* Item(const QString& name);
    const std::deque<TReportItem>& Items() const { return m_items; }
    std::deque<TReportItem>& Items() { return m_items; }
    const std::vector<TReportBand*>& Children() const { return m_children; }
    const std::vector<TReportBand*>& SubDetails() const { return m_subDetails; }
    TReportBand* SubHeader() const { return m_subHeader; }
    TReportBand* SubFooter() const { return m_subFooter; }
    const TSubRows& SubRows() const { return m_subRows; }

private:
    TReportItem& Add(TItemKind kind, const QRectF& rect);

    TReport& m_report;
    TBandKind m_kind;
    std::deque<TReportItem> m_items;
    std::vector<TReportBand*> m_children;
    std::vector<TReportBand*> m_subDetails;
    TReportBand* m_subHeader = nullptr;
    TReportBand* m_subFooter = nullptr;
    TSubRows m_subRows;
};

// A level of grouping. Groups nest in the order they are added, the first
// outermost. A group breaks where its key differs from the previous row's.
class TReportGroup {
public:
    TReportGroup(TReport& report, int level, QString column, std::function<QVariant(const TRowRef&)> key);

    int Level() const { return m_level; } // 0 outermost
    QVariant Key(const TRowRef& row) const;

    TReportBand& AddHeader(double height);
    TReportBand& AddFooter(double height);
    TReportBand* Header() const { return m_header; }
    TReportBand* Footer() const { return m_footer; }

    // A new page before each header except the first within the enclosing group.
    bool newPageBefore = false;
    // A new page after each footer, unless the last row has been printed.
    bool newPageAfter = false;

private:
    TReport& m_report;
    int m_level;
    QString m_column;
    std::function<QVariant(const TRowRef&)> m_key;
    TReportBand* m_header = nullptr;
    TReportBand* m_footer = nullptr;
};

} // namespace varelo
