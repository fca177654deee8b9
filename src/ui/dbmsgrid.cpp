/*
 * Keeps a multi-row selection for a read-only, row-select data grid as a list of key strings taken
 * from each row's key field, so a mark stays with the record and not with its row position. Ctrl
 * and Shift presses toggle or extend the list, and a plain press outside it may empty it after a
 * yes/no question. Each change repaints the viewport so that InitCellStyle paints marked rows in
 * SelectedColour and SelectedFontColour. Keys are trimmed, and a row whose key is empty is never
 * marked.
 */
#include "dbmsgrid.h"

#include "data/enhdatasource.h"
#include "data/enhdataset.h"
#include "data/field.h"
#include "datasetmodel.h"
#include "dialogs.h"

#include <QMouseEvent>
#include <QStyleOptionViewItem>

namespace varelo {

TDBMSGrid::TDBMSGrid(QWidget* parent) : TEnhDBGrid(parent)
{
    // Marked rows take the palette's highlighted-text colour for their text by default, while
    // SelectedColour keeps its initializer.
    SelectedFontColour = palette().color(QPalette::HighlightedText);
    SetRowSelect(true);
    SetReadOnly(true);
}

void TDBMSGrid::SetSelection(const QStringList& keys)
{
    m_selection.clear();
    // Repeated keys are dropped and the first occurrence is kept, so ["A","B","A"] becomes
    // ["A","B"].
    for (const QString& k : keys)
        if (!m_selection.contains(k))
            m_selection << k;
    viewport()->update();
}

QString TDBMSGrid::RowKey(int row) const
{
    // An empty key comes back when there is no data source, no dataset, no key field name or no
    // such field, and callers treat an empty key as a row that cannot be marked.
    const TEnhDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    const TField* key = ds && !m_keyField.isEmpty() ? ds->FindField(m_keyField) : nullptr;
    if (!key)
        return {};
    return RowValues(row).value(key->Index()).toString().trimmed();
}

void TDBMSGrid::ToggleRow(int row)
{
    const QString key = RowKey(row);
    if (key.isEmpty())
        return;
    // removeOne returns false when the key was absent, so this single call either unmarks the row
    // or appends it.
    if (!m_selection.removeOne(key))
        m_selection << key;
    viewport()->update();
}

void TDBMSGrid::MarkRows(int from, int to)
{
    // MarkRows(5, 2) walks rows 2 to 5, and a negative start is clamped to row 0.
    if (from > to)
        std::swap(from, to);
    for (int r = std::max(from, 0); r <= to; ++r) {
        const QString key = RowKey(r);
        if (!key.isEmpty() && !m_selection.contains(key))
            m_selection << key;
    }
    viewport()->update();
}

void TDBMSGrid::InitCellStyle(const QModelIndex& index, QStyleOptionViewItem& option)
{
    TEnhDBGrid::InitCellStyle(index, option);
    // Marks are painted only while the selection is on, and RowKey is looked up for every painted
    // cell.
    if (!m_selectionOn || !m_selection.contains(RowKey(index.row())))
        return;
    option.backgroundBrush = SelectedColour;
    option.palette.setColor(QPalette::Text, SelectedFontColour);
    option.palette.setColor(QPalette::Highlight, SelectedColour);
    option.palette.setColor(QPalette::HighlightedText, SelectedFontColour);
}

void TDBMSGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!m_selectionOn || event->button() != Qt::LeftButton || !index.isValid()) {
        TEnhDBGrid::mousePressEvent(event);
        return;
    }
    const int row = index.row();
    // The current row is read before the base handler moves it, so Shift marks from the old
    // current row to the clicked one; without a model the range is just the clicked row.
    const int previous = Model() ? Model()->CurrentRow() : row;
    if (event->modifiers() & Qt::ControlModifier) {
        ToggleRow(row);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        MarkRows(previous, row);
    } else if (!m_selection.isEmpty() && !m_selection.contains(RowKey(row))) {
        if (AskYesNo(this, QStringLiteral("Να ακυρωθεί η συλλογή;"))) {
            m_selection.clear();
            viewport()->update();
        }
    }
    // The base handler runs in every branch, so the click also moves the current row.
    TEnhDBGrid::mousePressEvent(event);
}

} // namespace varelo
