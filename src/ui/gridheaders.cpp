/*
 * Paints the two headers of the data grid. The title header cuts each caption to at most m_lines
 * lines through TitleLinesText, both for painting and for TitleText, and takes its height from
 * TitleRowHeight. The indicator is a fixed-width vertical header whose sections show no text or
 * icon. On the model's current row it draws a mark chosen by the dataset's state.
 */
#include "gridheaders.h"

#include "data/enhdataset.h"
#include "datasetmodel.h"
#include "enhdbgrid.h"
#include "gridrules.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace varelo {

TGridTitleHeader::TGridTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
    setSectionsClickable(false);
}

// Zero or negative counts become 1, so a title always keeps at least one line.
void TGridTitleHeader::SetTitleLines(int lines) {
    lines = std::max(lines, 1);
    // An unchanged count returns early, so no layout pass or repaint runs.
    if (lines == m_lines) return;
    m_lines = lines;
    // updateGeometry makes the parent layout ask sizeHint again for the new height. The viewport
    // update repaints the titles with the new cut.
    updateGeometry();
    viewport()->update();
}

QString TGridTitleHeader::TitleText(int logicalIndex) const {
    if (!model()) return {};
    return TitleLinesText(model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(),
                          m_lines);
}

int TGridTitleHeader::TitleHeight() const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // Example: 2 lines, line spacing 16 and a style margin of 3 give 2*16 + 4 + 6 = 42 pixels.
    return TitleRowHeight(m_lines, fontMetrics().lineSpacing(), 2 * margin);
}

QSize TGridTitleHeader::sizeHint() const {
    // The width comes from the base header; only the height is replaced.
    QSize size = QHeaderView::sizeHint();
    size.setHeight(TitleHeight());
    return size;
}

void TGridTitleHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The base has already put the model's caption in option->text. Cutting it here makes the
    // style paint only the kept lines.
    option->text = TitleLinesText(option->text, m_lines);
}

// ---------------------------------------------------------------- indicator

TGridIndicator::TGridIndicator(TEnhDBGrid* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize TGridIndicator::sizeHint() const {
    // Fixed width; the base would measure the texts of many rows.
    return {12, 100};
}

void TGridIndicator::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Text and icon are cleared so the base paints only the section's frame and background.
    option->text.clear();
    option->icon = QIcon();
}

void TGridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The style may leave a clip behind; the mark is drawn on a clean state.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const TDataSetModel* model = m_grid->Model();
    // Only the current row gets a mark. With no model, no row is marked.
    if (!model || logicalIndex != model->CurrentRow()) return;
    const TEnhDataSet* ds = model->DataSet();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    const QPointF c = QRectF(rect).center();
    // New record: three 7-pixel strokes through the centre at 0, 60 and 120 degrees. Each is
    // mirrored from its end point through c, which makes a six-pointed star.
    if (ds && ds->State() == TDataSetState::Insert) {
        painter->setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
        for (int angle : {0, 60, 120}) {
            QLineF line(c, c + QPointF(3.5, 0));
            line.setAngle(angle);
            painter->drawLine(QLineF(c - (line.p2() - c), line.p2()));
        }
    } else if (ds && ds->State() == TDataSetState::Edit) {
        painter->setPen(QPen(palette().color(QPalette::ButtonText), 1.2));
        painter->drawLine(QPointF(c.x(), c.y() - 5), QPointF(c.x(), c.y() + 5));
        painter->drawLine(QPointF(c.x() - 2, c.y() - 5), QPointF(c.x() + 2, c.y() - 5));
        painter->drawLine(QPointF(c.x() - 2, c.y() + 5), QPointF(c.x() + 2, c.y() + 5));
    } else {
        QPainterPath arrow;
        arrow.moveTo(c.x() - 2, c.y() - 4);
        arrow.lineTo(c.x() + 3, c.y());
        arrow.lineTo(c.x() - 2, c.y() + 4);
        arrow.closeSubpath();
        painter->drawPath(arrow);
    }
    painter->restore();
}

} // namespace varelo
