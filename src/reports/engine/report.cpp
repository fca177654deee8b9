/*
 * Holds a report's bands and groups, each owned in a list of unique pointers so that the
 * references handed out stay valid, and keeps pointers to the title, page header, detail, summary
 * and page footer bands. ExportTable flattens the detail band's visible fields into a table of the
 * report's data in reading order.
 */
#include "report.h"

#include "reportformats.h"

#include <algorithm>

namespace varelo {

TReport::TReport() = default;
TReport::~TReport() = default;

QString TReport::CurrencyCaption() const {
    return m_currencyCaption.isEmpty() ? ReportCurrencyCaption() : m_currencyCaption;
}

TReportBand& TReport::NewBand(TBandKind kind, double height) {
    m_bands.push_back(std::make_unique<TReportBand>(*this, kind, height));
    return *m_bands.back();
}

TReportBand& TReport::AddTitle(double height) {
    // A second call replaces the stored pointer; the earlier band stays owned in the list.
    return *(m_titleBand = &NewBand(TBandKind::Title, height));
}
TReportBand& TReport::AddPageHeader(double height) {
    return *(m_pageHeader = &NewBand(TBandKind::PageHeader, height));
}
TReportBand& TReport::AddDetail(double height) {
    return *(m_detail = &NewBand(TBandKind::Detail, height));
}
TReportBand& TReport::AddSummary(double height) {
    return *(m_summary = &NewBand(TBandKind::Summary, height));
}
TReportBand& TReport::AddPageFooter(double height) {
    return *(m_pageFooter = &NewBand(TBandKind::PageFooter, height));
}

TReportGroup& TReport::AddGroup(const QString& column) {
    // Groups are numbered in the order they are added, from 0.
    m_groups.push_back(std::make_unique<TReportGroup>(*this, int(m_groups.size()), column, nullptr));
    return *m_groups.back();
}

TReportGroup& TReport::AddGroup(std::function<QVariant(const TRowRef&)> key) {
    m_groups.push_back(
        std::make_unique<TReportGroup>(*this, int(m_groups.size()), QString(), std::move(key)));
    return *m_groups.back();
}

namespace {

// Fields of a band and of its enabled children, top to bottom, left to right.
void CollectFields(const TReportBand& band, double top, std::vector<std::pair<QPointF, QString>>& out) {
    for (const TReportItem& item : band.Items())
        if (item.kind == TItemKind::Field && item.visible)
            out.emplace_back(QPointF(item.rect.x(), top + item.rect.y()), item.column);
    // Children start below the band and stack in order; a disabled child adds no fields and takes
    // no height. With a detail 10 high and a child field at y 2, that field sits at 12.
    top += band.height;
    for (const TReportBand* child : band.Children())
        if (child->enabled) {
            CollectFields(*child, top, out);
            top += child->height;
        }
}

} // namespace

TReportTable TReport::ExportTable() const {
    std::vector<std::pair<QPointF, QString>> fields;
    if (m_detail && m_detail->enabled) CollectFields(*m_detail, 0, fields);
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        // Fields less than half a unit apart vertically count as one row and sort by x, so (0,0),
        // (30,0.3) and (0,5) keep that order.
        if (qAbs(a.first.y() - b.first.y()) > 0.5) return a.first.y() < b.first.y();
        return a.first.x() < b.first.x();
    });
    QList<int> sources;
    QList<TReportColumn> columns;
    for (const auto& field : fields) {
        const int index = m_data.ColumnIndex(field.second);
        // A column not found in the data, or one an earlier field already took, is left out, so
        // each data column appears at most once.
        if (index < 0 || sources.contains(index)) continue;
        sources.append(index);
        columns.append(m_data.Column(index));
    }
    TReportTable table(columns);
    table.Reserve(m_data.RowCount());
    for (int r = 0; r < m_data.RowCount(); ++r) {
        const QVariantList& values = m_data.Values(r);
        QVariantList picked;
        picked.reserve(sources.size());
        for (int index : sources)
            picked.append(values.value(index));
        table.AddRow(std::move(picked));
    }
    return table;
}

} // namespace varelo
