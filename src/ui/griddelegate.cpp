#include "griddelegate.h"

#include "data/field.h"
#include "datasetmodel.h"
#include "enhdbedit.h"
#include "enhdbgrid.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace varelo {

TGridDelegate::TGridDelegate(TEnhDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    m_grid->InitCellStyle(index, opt);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!m_grid->IsCheckBoxColumn(index.column())) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // Background and selection as usual, then the box in the middle of the cell.
    const Qt::CheckState state = opt.checkState;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionViewItem box = opt;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
    box.rect =
        QRect(opt.rect.x() + (opt.rect.width() - w) / 2, opt.rect.y() + (opt.rect.height() - h) / 2, w, h);
    box.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
    box.state |= state == Qt::Checked     ? QStyle::State_On
                 : state == Qt::Unchecked ? QStyle::State_Off
                                          : QStyle::State_NoChange;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    const TField* field = m_grid->Model() ? m_grid->Model()->ColumnField(index.column()) : nullptr;
    if (!field || m_grid->IsCheckBoxColumn(index.column()) || !m_grid->BeginCellEdit(index)) return nullptr;
    const TGridColumn column = m_grid->Model()->Columns().value(index.column());
    if (column.HasPicks()) {
        const QStringList picks = column.Picks();
        // A column with a list of texts is edited by choosing one.
        auto* combo = new QComboBox(parent);
        combo->addItems(picks);
        combo->setFrame(false);
        return combo;
    }
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (field->DataType() == TFieldType::String && field->Size() > 0) editor->setMaxLength(field->Size());
    const QString mask = InputMaskFromEditMask(field->EditMask());
    if (!mask.isEmpty()) editor->setInputMask(mask);
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    m_grid->DecorateEditor(editor, index);
    return editor;
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (const TField* field = m_grid->Model() ? m_grid->Model()->ColumnField(index.column()) : nullptr)
            combo->setCurrentIndex(combo->findText(field->AsString()));
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    const TField* field = m_grid->Model() ? m_grid->Model()->ColumnField(index.column()) : nullptr;
    if (!line || !field || line->isModified()) return;
    line->setText(FieldEditText(field)); // the dataset stands on the edited row
    line->selectAll();
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    m_refused = false;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QModelIndex at = index;
        if (combo->currentIndex() >= 0 && combo->currentText() != at.data(Qt::EditRole).toString())
            m_refused = !RunGuarded([&] { model->setData(at, combo->currentText(), Qt::EditRole); }, m_grid);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    const TField* field = m_grid->Model() ? m_grid->Model()->ColumnField(index.column()) : nullptr;
    if (!line || !field || !line->isModified()) return;
    // An error (a text that does not read, a value the field refuses) shows in
    // the error box; the field keeps what it had.
    // A refusal names the field by its column's title.
    QString caption = m_grid->Model()->Columns().value(index.column()).title;
    caption.replace(QLatin1Char('~'), QLatin1Char(' '));
    if (caption.trimmed().isEmpty()) caption = FieldCaption(field, nullptr);
    m_refused = !RunGuarded(
        [&] { model->setData(index, FieldValueFromText(field, line->text(), caption.trimmed()), Qt::EditRole); },
        m_grid);
    // A refused text stays pending, so that a save tried again refuses it again.
    if (!m_refused) line->setModified(false);
}

void TGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

bool TGridDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                const QModelIndex&) {
    return false;
}

bool TGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool dropDown = (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                              (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        if (dropDown && m_grid->IsDateColumn(m_grid->currentIndex().column())) {
            m_grid->DropDownCalendar();
            return true;
        }
        // Enter writes the cell at once (the toolkit would wait for the next
        // turn of the event loop, and a quick second Enter would find the
        // editor still open) and goes no further.
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        // Insert adds a row from an open cell too: the cell is written first
        // (and stays open when refused).
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            if (m_grid->SubmitEditor()) {
                QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
                QApplication::sendEvent(m_grid, &insert);
            }
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace varelo
