#pragma once

#include "enhdbgrid.h"
#include "gridshading.h"

namespace varelo {

// One row of a grid as a key function reads it, without moving the dataset.
class TGridRow {
public:
    TGridRow(const TEnhDataSet* dataSet, QVariantList values)
        : m_dataSet(dataSet), m_values(std::move(values)) {}
    // The value of a field of the row (null for an unknown field).
    QVariant Value(const QString& fieldName) const;
    const QVariantList& Values() const { return m_values; }

private:
    const TEnhDataSet* m_dataSet;
    QVariantList m_values;
};

// A data grid that shades the rows of every other group: rows with the same
// key (from OnGetRowKey) share a shade and neighbouring groups differ. The
// daily-work windows group their rows by day.
class TDBGroupedGrid : public TEnhDBGrid {
    Q_OBJECT
public:
    explicit TDBGroupedGrid(QWidget* parent = nullptr);

    // The key of a row; without it every row has the empty key.
    std::function<QString(TDBGroupedGrid* sender, const TGridRow& row)> OnGetRowKey;

    static constexpr QRgb GroupColour = 0xffd8e8e8; // RGB(216, 232, 232)

    // The key of the row shown at a position.
    QString RowKey(int row) const;
    const TGroupShading& Shading() const { return m_shading; }
    // Forgets the groups (for a window that shows other rows altogether).
    void ClearGroups();

protected:
    void InitCellStyle(const QModelIndex& index, QStyleOptionViewItem& option) override;

private:
    TGroupShading m_shading;
};

} // namespace varelo
