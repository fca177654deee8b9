/*
 * Holds the per-printing state that band events change, and the definition calls that fill bands
 * and groups. An event changes a TBandPrint through SetText, SetVisible, Suppress, SetHeight and
 * the new-page requests, and the layout reads the result back through Overrides() and the Wants…
 * flags. A TReportBand's Add… functions append items to a deque and return references so that
 * setters can be chained. Child, sub-detail, header and footer bands, including a group's, are
 * made through TReport::NewBand, so the report owns them and the band or group keeps only
 * pointers.
 */
#include "reportband.h"

#include "report.h"

namespace varelo {

TBandPrint::TBandPrint(TReport& report, TReportBand& band, TRowRef row, TRowRef master, int page,
                       bool lastRow)
    : m_report(report), m_band(band), m_row(row), m_master(master), m_page(page), m_lastRow(lastRow),
      m_height(band.height) {}

// Linear search, one entry per item: a later SetText or SetVisible on the same item updates that
// entry rather than adding a second. A new entry starts with no text and visible -1, meaning as
// defined.
TBandPrint::TOverride& TBandPrint::OverrideOf(const TReportItem* item) {
    for (TOverride& o : m_overrides)
        if (o.item == item) return o;
    m_overrides.push_back({item, false, QString(), -1});
    return m_overrides.back();
}

void TBandPrint::SetText(const QString& itemName, const QString& text) {
    // A name no item of the band has is ignored without notice.
    if (const TReportItem* item = m_band.Item(itemName)) SetText(*item, text);
}

void TBandPrint::SetText(const TReportItem& item, const QString& text) {
    TOverride& o = OverrideOf(&item);
    o.hasText = true;
    o.text = text;
}

void TBandPrint::SetVisible(const QString& itemName, bool visible) {
    if (const TReportItem* item = m_band.Item(itemName)) SetVisible(*item, visible);
}

void TBandPrint::SetVisible(const TReportItem& item, bool visible) {
    // Stored as 1 or 0 so that the layout can tell an explicit choice from the -1 default.
    OverrideOf(&item).visible = visible ? 1 : 0;
}

TReportBand::TReportBand(TReport& report, TBandKind kind, double height)
    : height(height), m_report(report), m_kind(kind) {}

TReportItem& TReportBand::Add(TItemKind kind, const QRectF& rect) {
    // emplace_back on a deque keeps earlier items in place, so references from earlier Add calls
    // and the item pointers held by overrides stay valid.
    TReportItem& item = m_items.emplace_back();
    item.kind = kind;
    item.rect = rect;
    return item;
}

TReportItem& TReportBand::AddLabel(const QRectF& rect, const QString& text) {
    TReportItem& item = Add(TItemKind::Label, rect);
    item.text = text;
    return item;
}

TReportItem& TReportBand::AddField(const QRectF& rect, const QString& column) {
    TReportItem& item = Add(TItemKind::Field, rect);
    item.column = column;
    // The field is named after its column, so events reach it by column name; with two fields on
    // one column, Item finds the first.
    item.name = column;
    return item;
}

TReportItem& TReportBand::AddText(const QRectF& rect, std::function<QString(const TBandPrint&)> value) {
    TReportItem& item = Add(TItemKind::Text, rect);
    item.value = std::move(value);
    return item;
}

TReportItem& TReportBand::AddPageNumber(const QRectF& rect, const QString& prefix) {
    TReportItem& item = Add(TItemKind::PageNumber, rect);
    item.text = prefix;
    return item;
}

TReportItem& TReportBand::AddCurrency(const QRectF& rect) {
    return Add(TItemKind::Currency, rect);
}

TReportItem& TReportBand::AddLine(const QPointF& from, const QPointF& to) {
    return Add(TItemKind::Line, QRectF(from, to));
}

TReportItem& TReportBand::AddRule(double y, double x0, double x1) {
    // With x1 < 0 the line collapses to x0 and toRightMargin is set: AddRule(5) gives a line from
    // (0, 5) to (0, 5) to be carried to the right margin.
    TReportItem& item = Add(TItemKind::Line, QRectF(QPointF(x0, y), QPointF(x1 < 0 ? x0 : x1, y)));
    item.lineColour = true;
    item.toRightMargin = x1 < 0;
    return item;
}

TReportItem& TReportBand::AddColumnRule(double x) {
    // Spans the band's height at the time of the call; fullHeight asks for the printed height
    // instead, which SetHeight may change.
    TReportItem& item = Add(TItemKind::Line, QRectF(QPointF(x, 0), QPointF(x, height)));
    item.lineColour = true;
    item.fullHeight = true;
    return item;
}

TReportItem& TReportBand::AddBox(const QRectF& rect, QRgb fill) {
    TReportItem& item = Add(TItemKind::Box, rect);
    item.fill = fill;
    item.lineColour = true;
    return item;
}

TReportItem& TReportBand::AddImage(const QRectF& rect, const QImage& image) {
    TReportItem& item = Add(TItemKind::Image, rect);
    item.image = image;
    return item;
}

TReportBand& TReportBand::AddChild(double childHeight) {
    // Children are kept in the order they are added; CollectFields walks them in that order.
    TReportBand& child = m_report.NewBand(TBandKind::Child, childHeight);
    m_children.push_back(&child);
    return child;
}

TReportBand& TReportBand::AddSubDetail(TSubRows rows, double subHeight) {
    TReportBand& sub = m_report.NewBand(TBandKind::SubDetail, subHeight);
    sub.m_subRows = std::move(rows);
    m_subDetails.push_back(&sub);
    return sub;
}

TReportBand& TReportBand::AddHeader(double headerHeight) {
    // Only sub-detail bands take a heading or footer; the check exists only in debug builds.
    Q_ASSERT(m_kind == TBandKind::SubDetail);
    // A second call replaces the pointer; the earlier band stays owned by the report.
    m_subHeader = &m_report.NewBand(TBandKind::SubDetailHeader, headerHeight);
    return *m_subHeader;
}

TReportBand& TReportBand::AddFooter(double footerHeight) {
    Q_ASSERT(m_kind == TBandKind::SubDetail);
    m_subFooter = &m_report.NewBand(TBandKind::SubDetailFooter, footerHeight);
    return *m_subFooter;
}

TReportItem* TReportBand::Item(const QString& name) {
    for (TReportItem& item : m_items)
        if (item.name == name) return &item;
    return nullptr;
}

TReportGroup::TReportGroup(TReport& report, int level, QString column,
                           std::function<QVariant(const TRowRef&)> key)
    : m_report(report), m_level(level), m_column(std::move(column)), m_key(std::move(key)) {}

QVariant TReportGroup::Key(const TRowRef& row) const {
    // A key function, when given, decides alone; otherwise the value of the group's column is the
    // key.
    return m_key ? m_key(row) : row.Value(m_column);
}

TReportBand& TReportGroup::AddHeader(double height) {
    m_header = &m_report.NewBand(TBandKind::GroupHeader, height);
    return *m_header;
}

TReportBand& TReportGroup::AddFooter(double height) {
    m_footer = &m_report.NewBand(TBandKind::GroupFooter, height);
    return *m_footer;
}

} // namespace varelo
