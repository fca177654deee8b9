#pragma once

#include "enhdbgrid.h"

#include <QColor>
#include <QStringList>

namespace varelo {

// A grid whose rows are marked by their key into a selection list, kept in
// the order they were marked and without repeats:
// - Ctrl+click marks a row, or unmarks a marked one;
// - Shift+click marks every row from the current one to the clicked one;
// - a plain click on a row not marked, while rows are marked, asks
//   "Να ακυρωθεί η συλλογή;" and on yes empties the selection.
// Marked rows are drawn in the selected colours.
class TDBMSGrid : public TEnhDBGrid {
    Q_OBJECT
public:
    explicit TDBMSGrid(QWidget* parent = nullptr);

    QString KeyField() const { return m_keyField; }
    void SetKeyField(const QString& field) { m_keyField = field; }
    const QStringList& Selection() const { return m_selection; }
    void SetSelection(const QStringList& keys);
    bool SelectionOn() const { return m_selectionOn; }
    void SetSelectionOn(bool on) { m_selectionOn = on; }

    // The key of the row shown at a position.
    QString RowKey(int row) const;
    // Marks or unmarks one row; marks the rows between two positions.
    void ToggleRow(int row);
    void MarkRows(int from, int to);

    QColor SelectedColour{128, 0, 128};
    QColor SelectedFontColour;

protected:
    void InitCellStyle(const QModelIndex& index, QStyleOptionViewItem& option) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_keyField;
    QStringList m_selection;
    bool m_selectionOn = true;
};

} // namespace varelo
