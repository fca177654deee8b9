/*
 * Lays a report out into pages of drawing operations and hands each finished page to a sink, which
 * may stop the run. TLayoutRun reads the source once, keeping the previous, current and following
 * rows. It prints the title, the page header, group headers and footers, details with their child
 * and sub-detail bands, and the summary. Each band is first resolved: its texts, wrapping,
 * shrinking and height. A page break is then taken if the band does not fit above the page footer,
 * and the band is emitted as TDrawOps at the current y. The report's BeforeBuild and AfterBuild
 * enclose the run.
 */
#include "reportlayout.h"

#include "report.h"
#include "textmeasure.h"

#include "core/formats.h"

#include <unordered_map>

namespace varelo {

namespace {

// Tolerance for comparing millimetre positions, so that rounding neither forces a page break nor
// splits a shared frame line.
constexpr double Epsilon = 1e-6;

// Thrown when the page sink asks to stop; caught by LayoutReport.
struct TStopped {};

// An item of a band resolved for one printing: its text lines and font.
struct TPlacedItem {
    const TReportItem* item;
    QStringList lines; // text items: the lines to draw (one unless wrapped)
    double fontSize = 0;
    double lineSpacing = 0;
    double width = 0; // cut at the right margin
};

class TLayoutRun {
public:
    TLayoutRun(TReport& report, const TPageSink& sink)
        : m_report(report), m_sink(sink), m_source(report.Source()), m_schema(m_source.Schema()),
          m_setup(report.Page()) {}

    void Run();

private:
    void OpenPage(bool withHeader);
    void ClosePage();
    void NewPage();
    void PrintPageHeader();
    void BreakIfNeeded(double need, bool forced);
    bool PrintBand(TReportBand& band, const TRowRef& row, const TRowRef& master, bool lastRow);
    void PrintSubDetail(TReportBand& sub, const TRowRef& master, bool lastRow);
    void Resolve(TBandPrint& print, std::vector<TPlacedItem>& placed, double& height);
    QString TextOf(const TReportItem& item, const TBandPrint& print);
    void Emit(const TReportBand& band, const std::vector<TPlacedItem>& placed, double top, double height);
    double ChildrenHeight(const TReportBand& band) const;
    int ColumnOf(const TReportItem& item, const TReportTable& table);

    // The rows are read one ahead of the one printing, which tells whether it
    // is the last; the one before is kept for the footers of the groups it
    // closes. Nothing else of the data is held.
    enum TSlot { Previous = 0, Current = 1, Following = 2, NoRow = -1 };
    TRowRef Ref(int slot) const {
        return slot >= 0 && m_has[slot] ? TRowRef(&m_schema, &m_rows[slot], m_index[slot]) : TRowRef();
    }
    void ReadFollowing();
    void Advance();
    // The row page bands see is the last of the data.
    bool ContextIsLast() const {
        if (m_contextSlot == Current) return !m_has[Following];
        if (m_contextSlot == Previous) return !m_has[Current];
        return true;
    }

    TReport& m_report;
    const TPageSink& m_sink;
    TReportSource& m_source;
    const TReportTable& m_schema;
    // Indexed by TSlot. m_has tells whether a slot holds a row, and m_index gives that row's
    // 0-based position in the source.
    QVariantList m_rows[3];
    bool m_has[3] = {false, false, false};
    int m_index[3] = {-1, -1, -1};
    const TPageSetup m_setup;
    TTextMeasure m_measure;
    QRgb m_lineColour = 0xff000000;
    QString m_currency;

    TReportPage m_page;
    int m_pageNumber = 0;
    double m_y = 0;
    // The lowest y that body bands may reach: the paper height less the bottom margin and the
    // height of an enabled page footer.
    double m_bottom = 0;
    bool m_hasBody = false;      // something besides the page header is on the page
    double m_frameBottom = -1;   // where the last frame's bottom line was drawn on the page
    bool m_pendingBreak = false; // the next band starts a new page
    int m_contextSlot = NoRow;   // the row page bands see
    // Column index of each field item, keyed by the item's address; -1 when the column was not
    // found.
    std::unordered_map<const TReportItem*, int> m_columns;
};

void TLayoutRun::ReadFollowing() {
    // The source is read only while a current row exists, so it is never asked again once it has
    // reported its end.
    m_has[Following] = m_has[Current] && m_source.Next(m_rows[Following]);
    m_index[Following] = m_has[Following] ? m_index[Current] + 1 : -1;
}

void TLayoutRun::Advance() {
    // Swapping moves each row down one slot without copying values. The old Previous list ends up
    // in Following and is handed to the next read.
    m_rows[Previous].swap(m_rows[Current]);
    m_has[Previous] = m_has[Current];
    m_index[Previous] = m_index[Current];
    m_rows[Current].swap(m_rows[Following]);
    m_has[Current] = m_has[Following];
    m_index[Current] = m_index[Following];
    ReadFollowing();
}

void TLayoutRun::Run() {
    m_report.BeforeBuild();
    m_lineColour = m_report.Context().lineColour;
    m_currency = m_report.CurrencyCaption();
    const QSizeF paper = m_setup.PaperSize();
    m_bottom = paper.height() - m_setup.margins.bottom();
    // Room for the page footer is reserved once; ClosePage later draws the footer at m_bottom.
    if (TReportBand* footer = m_report.PageFooter(); footer && footer->enabled) m_bottom -= footer->height;

    m_source.Rewind();
    m_has[Current] = m_source.Next(m_rows[Current]);
    m_index[Current] = m_has[Current] ? 0 : -1;
    ReadFollowing();
    m_contextSlot = m_has[Current] ? Current : NoRow;

    // The title opens the first page, above the page header.
    OpenPage(false);
    if (TReportBand* title = m_report.TitleBand())
        PrintBand(*title, Ref(Current), TRowRef(), !m_has[Following]);
    // The title asked for a new page after itself, so the page header opens the second page and
    // not the first.
    if (m_pendingBreak) {
        ClosePage();
        OpenPage(true);
        m_pendingBreak = false;
    } else {
        PrintPageHeader();
    }

    const auto& groups = m_report.Groups();
    const int groupCount = int(groups.size());
    TReportBand* detail = m_report.Detail();
    std::vector<QVariant> keys(static_cast<std::size_t>(groupCount));

    for (bool first = true; m_has[Current]; first = false, Advance()) {
        const TRowRef row = Ref(Current);
        const bool last = !m_has[Following];

        // The outermost group whose key changed; all inner ones break with it.
        int level = first ? 0 : groupCount;
        // Example with the groups year and month: after (2020, 5), a row (2020, 6) gives level 1,
        // so only the month footer and header print. A row (2021, 1) gives level 0, so both print.
        // On the first row level is 0, so every header prints.
        for (int g = 0; g < groupCount; ++g) {
            QVariant key = groups[std::size_t(g)]->Key(row);
            if (level == groupCount && !first && key != keys[std::size_t(g)]) level = g;
            keys[std::size_t(g)] = std::move(key);
        }

        if (!first && level < groupCount) {
            const TRowRef previous = Ref(Previous);
            // Footers see the previous row, the last of the group that is closing, and any page
            // band printed in the meantime sees it too.
            m_contextSlot = Previous;
            bool breakAfter = false;
            // Footers print from the innermost group outwards. A newPageAfter on any of them makes
            // the next band start a new page.
            for (int g = groupCount - 1; g >= level; --g) {
                const TReportGroup& group = *groups[std::size_t(g)];
                if (TReportBand* footer = group.Footer()) PrintBand(*footer, previous, TRowRef(), false);
                breakAfter = breakAfter || group.newPageAfter;
            }
            if (breakAfter) m_pendingBreak = true;
        }
        m_contextSlot = Current;

        if (level < groupCount) {
            // A group header stays with what follows it: the inner headers and the first row.
            double need = detail && detail->enabled ? detail->height : 0;
            for (int g = level; g < groupCount; ++g)
                if (TReportBand* header = groups[std::size_t(g)]->Header(); header && header->enabled)
                    need += header->height;
            // Only the outermost changed group's newPageBefore forces a break, and never on the
            // first row, which starts on a fresh page anyway.
            const bool forced = !first && groups[std::size_t(level)]->newPageBefore;
            BreakIfNeeded(need, forced);
            for (int g = level; g < groupCount; ++g)
                if (TReportBand* header = groups[std::size_t(g)]->Header())
                    PrintBand(*header, row, TRowRef(), last);
        }

        if (detail) PrintBand(*detail, row, TRowRef(), last);
    }

    // The last row is now the previous one.
    m_contextSlot = m_has[Previous] ? Previous : NoRow;
    if (m_has[Previous]) {
        const TRowRef lastRow = Ref(Previous);
        for (int g = groupCount - 1; g >= 0; --g)
            if (TReportBand* footer = groups[std::size_t(g)]->Footer())
                PrintBand(*footer, lastRow, TRowRef(), true);
    }
    if (TReportBand* summary = m_report.Summary()) PrintBand(*summary, Ref(Previous), TRowRef(), true);
    ClosePage();
    m_report.AfterBuild();
}

void TLayoutRun::OpenPage(bool withHeader) {
    // m_frameBottom is reset, so a frame at the top of a new page draws its own top line.
    m_page = TReportPage();
    m_page.number = ++m_pageNumber;
    m_y = m_setup.margins.top();
    m_hasBody = false;
    m_frameBottom = -1;
    if (withHeader) PrintPageHeader();
}

void TLayoutRun::PrintPageHeader() {
    TReportBand* header = m_report.PageHeader();
    // On the first page, the header prints only when it is marked onFirstPage.
    if (!header || (m_pageNumber == 1 && !header->onFirstPage)) return;
    PrintBand(*header, Ref(m_contextSlot), TRowRef(), ContextIsLast());
}

void TLayoutRun::ClosePage() {
    TReportBand* footer = m_report.PageFooter();
    // The footer follows the same first-page rule as the header, and is drawn at m_bottom, in the
    // room that Run reserved.
    if (footer && footer->enabled && (m_pageNumber > 1 || footer->onFirstPage)) {
        m_y = m_bottom;
        PrintBand(*footer, Ref(m_contextSlot), TRowRef(), ContextIsLast());
    }
    // When the sink refuses a page, TStopped unwinds out of Run to LayoutReport, so nothing of Run
    // after that point runs, AfterBuild included.
    if (!m_sink(m_page)) throw TStopped();
}

void TLayoutRun::NewPage() {
    ClosePage();
    OpenPage(true);
}

void TLayoutRun::BreakIfNeeded(double need, bool forced) {
    // On a page that holds only its header, no break is taken, even a forced or pending one; the
    // pending break is dropped, which avoids a page with nothing on it.
    if (!m_hasBody) {
        m_pendingBreak = false;
        return;
    }
    // Example: with m_y at 250, m_bottom at 257 and a need of 10, the band would end at 260, so a
    // new page begins.
    if (forced || m_pendingBreak || m_y + need > m_bottom + Epsilon) {
        m_pendingBreak = false;
        NewPage();
    }
}

double TLayoutRun::ChildrenHeight(const TReportBand& band) const {
    // Adds up the enabled children and their own children, recursively, at their set heights and
    // not any stretched height.
    double h = 0;
    for (const TReportBand* child : band.Children())
        if (child->enabled) h += child->height + ChildrenHeight(*child);
    return h;
}

bool TLayoutRun::PrintBand(TReportBand& band, const TRowRef& row, const TRowRef& master, bool lastRow) {
    if (!band.enabled) return false;
    TBandPrint print(m_report, band, row, master, m_pageNumber, lastRow);
    if (band.beforePrint) band.beforePrint(print);
    // A suppressed band takes no space and raises no break before it, but a requested break after
    // it still applies.
    if (print.IsSuppressed()) {
        // The event after printing still runs, so that run state kept there
        // (sums cleared after a header) does not depend on what is shown.
        if (band.afterPrint) band.afterPrint(print);
        if (print.WantsNewPageAfter()) m_pendingBreak = true;
        return false;
    }

    std::vector<TPlacedItem> placed;
    // The height starts at the print's height; Resolve raises it for wrapped items that stretch.
    double height = print.Height();
    Resolve(print, placed, height);

    // Page bands never cause a page break and do not count as body, so a page holding only them
    // can still be broken.
    const bool pageBand = band.Kind() == TBandKind::PageHeader || band.Kind() == TBandKind::PageFooter;
    if (!pageBand) {
        // A row and its child bands stay together on one page.
        const double need = height + (band.Kind() == TBandKind::Detail ? ChildrenHeight(band) : 0);
        BreakIfNeeded(need, print.WantsNewPageBefore());
    }
    Emit(band, placed, m_y, height);
    m_y += height;
    if (!pageBand) m_hasBody = true;

    if (band.afterPrint) band.afterPrint(print);
    if (print.WantsNewPageAfter()) m_pendingBreak = true;

    // Children print with the same row right after their parent, each checked for breaks on its
    // own. Sub-details take the row as their master.
    for (TReportBand* child : band.Children())
        PrintBand(*child, row, master, lastRow);
    for (TReportBand* sub : band.SubDetails())
        PrintSubDetail(*sub, row, lastRow);
    return true;
}

void TLayoutRun::PrintSubDetail(TReportBand& sub, const TRowRef& master, bool lastRow) {
    // The sub rows come from the band's callback, given the master row. An empty result prints
    // nothing, header and footer included.
    if (!sub.enabled || !sub.SubRows()) return;
    const TReportTable rows = sub.SubRows()(master);
    if (rows.IsEmpty()) return;
    if (TReportBand* header = sub.SubHeader(); header && header->enabled) {
        // The sub header is kept together with the first sub row; the footer sees the last sub
        // row.
        BreakIfNeeded(header->height + sub.height, false);
        PrintBand(*header, rows.Row(0), master, lastRow);
    }
    for (int j = 0; j < rows.RowCount(); ++j)
        PrintBand(sub, rows.Row(j), master, lastRow);
    if (TReportBand* footer = sub.SubFooter())
        PrintBand(*footer, rows.Row(rows.RowCount() - 1), master, lastRow);
}

int TLayoutRun::ColumnOf(const TReportItem& item, const TReportTable& table) {
    // A cached index is reused only if the same index in this table still carries the item's
    // column name, compared without case, because one item may print rows of different tables.
    auto it = m_columns.find(&item);
    if (it != m_columns.end()) {
        const int index = it->second;
        if (index >= 0 && index < table.ColumnCount() &&
            table.Column(index).name.compare(item.column, Qt::CaseInsensitive) == 0)
            return index;
    }
    // On a miss or a mismatch, the column is looked up by name, and the result is cached even when
    // it is -1.
    const int index = table.ColumnIndex(item.column);
    m_columns[&item] = index;
    return index;
}

QString TLayoutRun::TextOf(const TReportItem& item, const TBandPrint& print) {
    // Texts set through overrides for this print win over every kind of item.
    for (const TBandPrint::TOverride& o : print.Overrides())
        if (o.item == &item && o.hasText) return o.text;
    switch (item.kind) {
    case TItemKind::Label:
        return item.text;
    case TItemKind::Field: {
        const TRowRef row = print.Row();
        if (!row.IsValid()) return QString();
        const int column = ColumnOf(item, *row.Table());
        if (column < 0) return QString();
        const QVariant value = row.Value(column);
        const TColumnType type = row.Table()->Column(column).type;
        if (value.isNull()) return QString();
        if (type == TColumnType::Amount || type == TColumnType::Number) {
            const double number = value.toDouble();
            // A zero amount or number gives "0" or nothing, as the item chooses, before any format
            // is applied.
            if (IsZeroAmount(number)) return item.zero == TZeroText::Shown ? QStringLiteral("0") : QString();
            if (!item.format.isEmpty()) return FormatFloat(item.format, number);
            // Amounts without their own format use the report's amount formatting; numbers fall
            // through to ValueText.
            if (type == TColumnType::Amount) return m_report.Amount(number, item.zero);
        }
        return ValueText(value, type, m_report.Context().amountFormat);
    }
    case TItemKind::Text:
        return item.value ? item.value(print) : item.text;
    case TItemKind::PageNumber:
        // Provisional: a break taken after Resolve may still change the page, so Emit builds the
        // page number again.
        return item.text + QString::number(m_pageNumber);
    case TItemKind::Currency:
        return m_currency;
    default:
        return QString();
    }
}

void TLayoutRun::Resolve(TBandPrint& print, std::vector<TPlacedItem>& placed, double& height) {
    const TReportBand& band = print.Band();
    placed.reserve(band.Items().size());
    for (const TReportItem& item : band.Items()) {
        bool visible = item.visible;
        for (const TBandPrint::TOverride& o : print.Overrides())
            if (o.item == &item && o.visible >= 0) visible = o.visible == 1;
        if (!visible) continue;

        // Nothing is drawn past the right margin.
        const double width = qMax(0.0, qMin(item.rect.width(), m_setup.PrintWidth() - item.rect.x()));
        TPlacedItem p{&item, {}, item.font.size, 0, width};
        switch (item.kind) {
        case TItemKind::Line:
        case TItemKind::Box:
        case TItemKind::Image:
            placed.push_back(std::move(p));
            continue;
        case TItemKind::PageNumber:
            // Known only once the band's page is decided; see Emit.
            placed.push_back(std::move(p));
            continue;
        default:
            break;
        }

        QString text = TextOf(item, print);
        // An item with empty text is left out entirely, so it draws nothing.
        if (text.isEmpty()) continue;
        if (item.overflow == TOverflow::Wrap) {
            p.lineSpacing = m_measure.LineSpacing(item.font);
            p.lines = m_measure.Wrap(item.font, text, width);
            if (item.stretch) {
                // Example: an item at y 2, with 5 lines at a spacing of 4, raises the band to at
                // least 22.
                const double need = item.rect.y() + qMax(item.rect.height(), p.lines.size() * p.lineSpacing);
                height = qMax(height, need);
            } else {
                // Example: a height of 10 at a spacing of 4 fits 2 lines, and further lines are
                // dropped. At least one line is always kept.
                const int fit = qMax(1, int((item.rect.height() + Epsilon) / p.lineSpacing));
                if (p.lines.size() > fit) p.lines = p.lines.mid(0, fit);
            }
            placed.push_back(std::move(p));
            continue;
        }

        // Items that are not wrapped draw a single line, so line breaks become blanks before
        // measuring.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        switch (item.overflow) {
        case TOverflow::Clip:
            text = m_measure.Cut(item.font, text, width, false);
            break;
        case TOverflow::Ellipsis:
            text = m_measure.Cut(item.font, text, width, true);
            break;
        case TOverflow::Shrink: {
            TItemFont font = item.font;
            const double smallest = item.font.size * 0.6;
            // Example: a 10-point font shrinks by half points down to 6 at the least; a text still
            // too wide at 6 is then cut.
            while (m_measure.Width(font, text) > width && font.size - 0.5 >= smallest - Epsilon)
                font.size -= 0.5;
            p.fontSize = font.size;
            text = m_measure.Cut(font, text, width, false);
            break;
        }
        case TOverflow::Wrap:
            break;
        }
        p.lines = QStringList{text};
        placed.push_back(std::move(p));
    }
}

void TLayoutRun::Emit(const TReportBand& band, const std::vector<TPlacedItem>& placed, double top,
                      double height) {
    const double left = m_setup.margins.left();
    const double right = left + m_setup.PrintWidth();
    auto line = [this](double x0, double y0, double x1, double y1, double width, QRgb colour) {
        TDrawOp op;
        op.kind = TDrawOp::Line;
        op.x = float(x0);
        op.y = float(y0);
        op.w = float(x1 - x0);
        op.h = float(y1 - y0);
        op.size = float(width);
        op.colour = colour;
        m_page.ops.push_back(std::move(op));
    };

    for (const TPlacedItem& p : placed) {
        const TReportItem& item = *p.item;
        // Item rectangles are relative to the band, so they are moved by the left margin and the
        // band's top.
        const QRectF r = item.rect.translated(left, top);
        switch (item.kind) {
        case TItemKind::Line: {
            const QRgb colour = item.lineColour ? m_lineColour : item.colour;
            const double x1 = item.toRightMargin ? right : r.right();
            // A full-height line spans the band's printed height, which includes any growth from
            // stretched text.
            if (item.fullHeight)
                line(r.left(), top, r.left(), top + height, item.penWidth, colour);
            else
                line(r.left(), r.top(), x1, r.bottom(), item.penWidth, colour);
            continue;
        }
        case TItemKind::Box: {
            TDrawOp op;
            op.kind = TDrawOp::Rect;
            op.x = float(r.x());
            op.y = float(r.y());
            op.w = float(p.width);
            op.h = float(r.height());
            op.size = float(item.penWidth);
            op.colour = item.lineColour ? m_lineColour : item.colour;
            op.fill = item.fill;
            m_page.ops.push_back(std::move(op));
            continue;
        }
        case TItemKind::Image: {
            if (item.image.isNull()) continue;
            TDrawOp op;
            op.kind = TDrawOp::Image;
            op.x = float(r.x());
            op.y = float(r.y());
            op.w = float(p.width);
            op.h = float(r.height());
            int index = -1;
            // The same image shown more than once on a page is stored once, matched by its
            // cacheKey.
            for (int i = 0; i < m_page.images.size(); ++i)
                if (m_page.images[i].cacheKey() == item.image.cacheKey()) index = i;
            if (index < 0) {
                m_page.images.append(item.image);
                index = int(m_page.images.size()) - 1;
            }
            op.image = index;
            m_page.ops.push_back(std::move(op));
            continue;
        }
        default:
            break;
        }

        QStringList lines = p.lines;
        double fontSize = p.fontSize;
        if (item.kind == TItemKind::PageNumber) {
            // Now that the page is decided, the page number text is built again and cut to the
            // item's width.
            lines = QStringList{
                m_measure.Cut(item.font, item.text + QString::number(m_pageNumber), p.width, false)};
        }
        const int family = FontFamilyIndex(item.font.family);
        for (int k = 0; k < lines.size(); ++k) {
            if (lines[k].isEmpty()) continue;
            TDrawOp op;
            op.kind = TDrawOp::Text;
            op.bold = item.font.bold;
            op.italic = item.font.italic;
            op.family = quint8(family);
            op.align = quint16(item.align);
            op.size = float(fontSize);
            op.colour = item.colour;
            op.x = float(r.x());
            op.w = float(p.width);
            if (item.overflow == TOverflow::Wrap) {
                op.y = float(r.y() + k * p.lineSpacing);
                op.h = float(p.lineSpacing);
                op.align = quint16((item.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
                // A single wrapped line is centred over the whole rectangle instead of sitting in
                // the first line slot.
                if (lines.size() == 1 && r.height() > p.lineSpacing) {
                    op.y = float(r.y());
                    op.h = float(r.height());
                }
            } else {
                op.y = float(r.y());
                op.h = float(r.height());
            }
            op.text = lines[k];
            m_page.ops.push_back(std::move(op));
        }
    }

    if (band.frame != FrameNone) {
        const double bottom = top + height;
        const double w = band.frameWidth;
        // Framed rows one under the other share the line between them.
        const bool shared = m_frameBottom >= 0 && qAbs(m_frameBottom - top) < Epsilon;
        if ((band.frame & FrameTop) && !shared) line(left, top, right, top, w, m_lineColour);
        if (band.frame & FrameBottom) {
            line(left, bottom, right, bottom, w, m_lineColour);
            m_frameBottom = bottom;
        }
        if (band.frame & FrameLeft) line(left, top, left, bottom, w, m_lineColour);
        if (band.frame & FrameRight) line(right, top, right, bottom, w, m_lineColour);
    }
}

} // namespace

bool LayoutReport(TReport& report, const TPageSink& sink) {
    TLayoutRun run(report, sink);
    // Returns false when the sink stopped the run, and true when every page was delivered.
    try {
        run.Run();
    } catch (const TStopped&) {
        return false;
    }
    return true;
}

TReportDocument LayoutReport(TReport& report) {
    TReportDocument document;
    document.title = report.Title();
    document.setup = report.Page();
    // The sink always accepts, so the document receives every page, moved in, in order.
    LayoutReport(report, [&document](TReportPage& page) {
        document.pages.push_back(std::move(page));
        return true;
    });
    return document;
}

} // namespace varelo
