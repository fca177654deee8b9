#pragma once

#include <QStyledItemDelegate>

namespace varelo {

class TEnhDBGrid;

// Draws and edits the cells of a data grid: check boxes centred in their
// cells, the grid's own cell colours, and a plain text editor that reads and
// writes the field in the program's number and date formats. Check boxes
// change only through the grid (Space, double click), never by a single click.
class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGridDelegate(TEnhDBGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // The field refused the text the last commit of an editor wrote.
    bool LastCommitRefused() const { return m_refused; }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TEnhDBGrid* m_grid;
    mutable bool m_refused = false;
};

} // namespace varelo
