/*
 * Stores a printout's definition and rows, and builds its bands and groups. Every band is owned by
 * m_bands, and each kind slot points at the latest band of that kind. A group's level is its
 * position in m_groups. The amount helpers read only the context captured when the printout was
 * made. ExportRows walks the detail band and its enabled children, orders their visible fields by
 * where they stand on the band, and picks each matching schema column once, over a clone of the
 * source.
 */
#include "report.h"

#include "reportformats.h"

#include "core/sessioncontext.h"

#include <algorithm>

namespace varelo {

// Copies the session's values, so a later change in the session does not reach a printout already
// made.
TReportContext ReportContextOf(const TSessionContext& session) {
    return {session.reportLineColour, ReportCurrencyCaption(session.euroMode), session.euroMode, session.amountFormat};
}

double TReport::Factor(const QString& currencyMark) const {
    return CurrencyFactor(currencyMark, m_context.euroMode);
}

QString TReport::Amount(double value, TZeroText zero, bool converted) const {
    return AmountText(value, zero, converted, m_context.amountFormat);
}

// Starts with an empty table source, so m_source is never null; Data(), Source() and ExportRows
// dereference it without a check.
TReport::TReport(const TReportContext& context)
    : m_source(std::make_unique<TTableSource>(TReportTable())), m_context(context) {}
TReport::~TReport() = default;

void TReport::SetData(TReportTable data) {
    m_source = std::make_unique<TTableSource>(std::move(data));
}

void TReport::SetSource(std::unique_ptr<TReportSource> source) {
    // A null source falls back to an empty table, which keeps m_source non-null.
    m_source = source ? std::move(source) : std::make_unique<TTableSource>(TReportTable());
}

const TReportTable& TReport::Data() const {
    // A source that keeps no rows in memory gives null here, and its schema stands in: the same
    // columns, no rows.
    const TReportTable* rows = m_source->Table();
    return rows ? *rows : m_source->Schema();
}

TReportBand& TReport::NewBand(TBandKind kind, double height) {
    // The deque of unique_ptr keeps every band's address fixed, so references handed out earlier
    // stay valid as bands are added.
    m_bands.push_back(std::make_unique<TReportBand>(*this, kind, height));
    return *m_bands.back();
}

TReportBand& TReport::AddTitle(double height) {
    // Adding a kind again makes a new band and repoints the slot; the earlier band stays owned but
    // is no longer reached through it.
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
    // The level is the number of groups added before, so the first group is 0, the outermost.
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
    // Children stack below the band, each offset by the heights above it: a 5 mm detail with a 4
    // mm child whose field sits at y 1 gives that field y 6.
    top += band.height;
    for (const TReportBand* child : band.Children())
        if (child->enabled) {
            CollectFields(*child, top, out);
            top += child->height;
        }
}

} // namespace

std::unique_ptr<TReportSource> TReport::ExportRows() const {
    std::vector<std::pair<QPointF, QString>> fields;
    if (m_detail && m_detail->enabled) CollectFields(*m_detail, 0, fields);
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        // Tops within 0.5 mm count as one line and sort by x; the stable sort keeps definition
        // order for exact ties.
        if (qAbs(a.first.y() - b.first.y()) > 0.5) return a.first.y() < b.first.y();
        return a.first.x() < b.first.x();
    });
    const TReportTable& schema = m_source->Schema();
    QList<int> picked;
    for (const auto& field : fields) {
        const int index = schema.ColumnIndex(field.second);
        // Columns missing from the schema are skipped; a column shown twice is exported once, at
        // its first place.
        if (index >= 0 && !picked.contains(index)) picked.append(index);
    }
    // The clone lets the export read rows without moving the source a build walks.
    return std::make_unique<TColumnPickSource>(m_source->Clone(), picked);
}

TReportTable TReport::ExportTable() const {
    const std::unique_ptr<TReportSource> rows = ExportRows();
    return ReadAll(*rows);
}

} // namespace varelo
