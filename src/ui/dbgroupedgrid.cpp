/*
 * Shades alternate groups of rows in a data grid. As each cell is styled, the grid asks
 * OnGetRowKey for its row's key through a TGridRow built from the row's values, and passes the key
 * to a shared TGroupShading. The shading decides whether that key's group is shaded, and the list
 * of keys is pruned back to the rows in sight once it grows.
 */
#include "dbgroupedgrid.h"

#include "data/enhdataset.h"

#include <QStyleOptionViewItem>

namespace varelo {

// The value is found by the field's index in the row's value list. With no dataset, an unknown
// field or an index past the list, it is a null QVariant.
QVariant TGridRow::Value(const QString& fieldName) const {
    const TField* f = m_dataSet ? m_dataSet->FindField(fieldName) : nullptr;
    return f ? m_values.value(f->Index()) : QVariant();
}

TDBGroupedGrid::TDBGroupedGrid(QWidget* parent) : TEnhDBGrid(parent) {}

QString TDBGroupedGrid::RowKey(int row) const {
    if (!OnGetRowKey) return {};
    // The const_cast lets a const method pass itself as the non-const sender the callback expects.
    return OnGetRowKey(const_cast<TDBGroupedGrid*>(this), TGridRow(DataSet(), RowValues(row)));
}

void TDBGroupedGrid::ClearGroups() {
    m_shading.Clear();
    viewport()->update();
}

void TDBGroupedGrid::InitCellStyle(const QModelIndex& index, QStyleOptionViewItem& option) {
    TEnhDBGrid::InitCellStyle(index, option);
    const QString key = RowKey(index.row());
    // Pruning is only considered when AddKey returns true.
    if (m_shading.AddKey(key)) {
        // Keep the list to the groups in sight once it grows past them.
        const int first = FirstShownRow();
        const int last = LastShownRow();
        // For example, with rows 20 to 49 shown (30 rows), pruning starts once more than 40 keys
        // are held. Prune then receives the keys of those 30 rows and the count 30.
        if (m_shading.Count() > last - first + 1 + 10) {
            QStringList inUse;
            for (int r = first; r <= last; ++r)
                inUse << RowKey(r);
            m_shading.Prune(inUse, last - first + 1);
        }
    }
    // Selected rows keep the selection colours. Shaded rows get black text so it stays readable on
    // the light shade.
    if (m_shading.IsShaded(key) && !(option.state & QStyle::State_Selected)) {
        option.backgroundBrush = QColor::fromRgb(GroupColour);
        option.palette.setColor(QPalette::Text, Qt::black);
    }
}

} // namespace varelo
