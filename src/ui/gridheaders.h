#pragma once

#include <QHeaderView>

namespace varelo {

class TEnhDBGrid;

// The title row of a data grid: every title shows at most TitleLines lines
// ("~" of a caption starts a new line) and the row is as high as those lines.
class TGridTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridTitleHeader(QWidget* parent = nullptr);

    int TitleLines() const { return m_lines; }
    void SetTitleLines(int lines);
    // The text a title shows.
    QString TitleText(int logicalIndex) const;
    int TitleHeight() const;

    QSize sizeHint() const override;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    int m_lines = 1;
};

// The narrow column left of the rows that marks the current record: an arrow
// while browsing, a bar while it is being edited, a star for a new record.
class TGridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridIndicator(TEnhDBGrid* grid);
    QSize sizeHint() const override;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TEnhDBGrid* m_grid;
};

} // namespace varelo
