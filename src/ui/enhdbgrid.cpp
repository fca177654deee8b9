/*
 * Implements TEnhDBGrid, a table view over a TDataSetModel made for a TEnhDataSource, which keeps
 * the view's current cell and the dataset's current record in step both ways. FollowDataSet moves
 * the cell when the record moves, and currentChanged moves the record when the user moves the
 * cell, with m_syncing stopping the echo. The first visible columns can be fixed by a
 * TGridFrozenView laid on top, which shares the model, selection model, delegate and vertical
 * scroll position; SyncFrozenView creates and aligns it and UpdateFrozenGeometry places it. Keys,
 * Tab order, the wheel and the mouse are shaped for record entry, widths are stretched and saved
 * by field name in the settings file, and date columns open a TEnhPopupCalendar.
 */
#include "enhdbgrid.h"

#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/field.h"
#include "dbnavigator.h"
#include "dialogs.h"
#include "enhcalendar.h"
#include "enhdbedit.h"
#include "errorhandler.h"
#include "griddelegate.h"
#include "gridheaders.h"
#include "gridrules.h"

#include <QAction>
#include <QDateTime>
#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSettings>

namespace varelo {

// The fixed columns: a second view on the same model and selection, laid over
// the left edge of the grid, that never scrolls sideways. It takes neither
// focus nor keys; the grid handles its mouse events.
class TGridFrozenView : public QTableView {
public:
    explicit TGridFrozenView(QWidget* parent) : QTableView(parent) {}

protected:
    void keyboardSearch(const QString&) override {}
    // Its rows follow the grid's scroll bar, never its own current cell.
    void scrollTo(const QModelIndex&, ScrollHint) override {}
};

TEnhDBGrid::TEnhDBGrid(QWidget* parent) : QTableView(parent) {
    m_titles = new TGridTitleHeader(this);
    setHorizontalHeader(m_titles);
    setVerticalHeader(new TGridIndicator(this));
    m_delegate = new TGridDelegate(this);
    setItemDelegate(m_delegate);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any printable key starts editing the current cell, which is why keyboardSearch is switched
    // off below.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Pixel scrolling lets scrollTo shift the view by the exact number of pixels a cell is hidden
    // under the fixed columns.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The fixed view copies this mode, so both views scroll whole rows and their scroll bars take
    // the same values.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    m_titles->setSectionsMovable(true);
    m_titles->setSectionResizeMode(QHeaderView::Interactive);
    m_titles->setMinimumSectionSize(MinColumnWidth);
    m_titles->setStretchLastSection(false);
    // Every row has the same height, so that the grid never measures rows.
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(RowHeight());
    // Presses on the record indicator go through eventFilter, where they move the current record.
    verticalHeader()->viewport()->installEventFilter(this);

    connect(m_titles, &QHeaderView::sectionMoved, this, &TEnhDBGrid::SectionMoved);
    // Copies a fixed column's new width to the fixed view; the inequality check stops the echo
    // from the fixed header's own handler in SyncFrozenView.
    connect(m_titles, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_frozen && size > 0 && IsFixedColumn(logical) && m_frozen->columnWidth(logical) != size)
            m_frozen->setColumnWidth(logical, size);
        UpdateFrozenGeometry();
    });
}

TEnhDBGrid::~TEnhDBGrid() = default;

// Font height plus 6, so a font 16 pixels high gives rows 22 pixels high.
int TEnhDBGrid::RowHeight() const {
    return fontMetrics().height() + 6;
}

// ---------------------------------------------------------------- binding

void TEnhDBGrid::SetDataSource(TEnhDataSource* source) {
    // Asking again for the same source does nothing once a model exists.
    if (source == m_source && m_model) return;
    m_source = source;
    TDataSetModel* old = m_model;
    // setModel makes a new selection model without deleting the old one, so it is kept here and
    // deleted once both views have let go of it.
    QItemSelectionModel* oldSelection = selectionModel();
    m_model = source ? new TDataSetModel(source, this) : nullptr;
    if (m_model && !m_columns.isEmpty())
        m_model->SetColumns(m_columns);
    setModel(m_model);
    if (m_frozen) {
        m_frozen->setModel(m_model);
        // The fixed view takes the grid's new selection model, so the two views always share their
        // selection and current cell.
        m_frozen->setSelectionModel(selectionModel());
    }
    delete oldSelection;
    delete old;
    // Clearing the remembered columns makes ModelReset apply the column look to the new model.
    m_columnFields.clear();
    if (m_model) {
        connect(m_model, &QAbstractItemModel::modelReset, this, &TEnhDBGrid::ModelReset);
        connect(m_model, &TDataSetModel::currentRowChanged, this, &TEnhDBGrid::FollowDataSet);
        // The indicator shows the record's state, which changes with its data.
        connect(m_model, &QAbstractItemModel::dataChanged, verticalHeader()->viewport(),
                qOverload<>(&QWidget::update));
    }
    ModelReset();
    FollowDataSet();
}

TEnhDataSet* TEnhDBGrid::DataSet() const {
    return m_model ? m_model->DataSet() : nullptr;
}

// Kept even without a model; SetDataSource passes them to the next model it makes.
void TEnhDBGrid::SetColumns(const QList<TGridColumn>& columns) {
    m_columns = columns;
    if (!m_model) return;
    m_model->SetColumns(columns);
    m_columnFields.clear();
    ModelReset();
    FollowDataSet();
}

TField* TEnhDBGrid::ColumnField(int column) const {
    return m_model ? m_model->ColumnField(column) : nullptr;
}

TField* TEnhDBGrid::SelectedField() const {
    return ColumnField(currentIndex().column());
}

void TEnhDBGrid::SetSelectedField(const QString& fieldName) {
    if (!m_model) return;
    for (int c : VisibleColumns()) {
        const TField* f = ColumnField(c);
        // Matches field names ignoring case among visible scrolling columns; the column is
        // remembered even when there is no current row.
        if (f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0 && !IsFixedColumn(c)) {
            m_currentColumn = c;
            const int row = m_model->CurrentRow();
            if (row >= 0) setCurrentIndex(m_model->index(row, c));
            return;
        }
    }
}

bool TEnhDBGrid::IsCheckBoxColumn(int column) const {
    return m_model && m_model->IsCheckBoxColumn(column);
}

bool TEnhDBGrid::IsDateColumn(int column) const {
    const TField* f = ColumnField(column);
    // A check box column is never treated as a date column, even on a date field.
    return f && (f->DataType() == TFieldType::Date || f->DataType() == TFieldType::DateTime) &&
           !IsCheckBoxColumn(column);
}

QVariantList TEnhDBGrid::RowValues(int row) const {
    TEnhDataSet* ds = DataSet();
    if (!ds || !ds->Active() || row < 0) return {};
    const int insertAt = ds->InsertPosition();
    // While a record is being inserted, the grid shows it at InsertPosition from the active buffer
    // and moves later rows down by one: with insertAt 3, row 3 is the buffer, row 5 is dataset row
    // 4, and row 2 is row 2.
    if (insertAt >= 0) {
        if (row == insertAt) return ds->ActiveBuffer();
        if (row > insertAt) --row;
    }
    return ds->RowAt(row);
}

int TEnhDBGrid::FirstShownRow() const {
    // rowAt gives -1 for an empty top line, which is read as row 0.
    return std::max(rowAt(0), 0);
}

int TEnhDBGrid::LastShownRow() const {
    const int last = rowAt(viewport()->height() - 1);
    // When the rows end above the bottom of the viewport, the last model row is taken; with no
    // model the result is -1.
    return last >= 0 ? last : (m_model ? m_model->rowCount() - 1 : -1);
}

void TEnhDBGrid::ModelReset() {
    if (!m_model) return;
    // The columns' look is set again only when the columns themselves changed;
    // a reset for new or removed rows keeps the user's widths.
    QStringList fields;
    for (const TGridColumn& c : m_model->Columns())
        fields << c.fieldName;
    // The open or closed state is part of the key, so opening or closing the dataset also applies
    // the column look again.
    fields << (DataSet() && DataSet()->Active() ? QStringLiteral("open") : QStringLiteral("closed"));
    if (fields != m_columnFields) {
        m_columnFields = fields;
        ApplyColumnLook();
    }
    // Runs on every reset, so the fixed view follows added or removed rows.
    SyncFrozenView();
}

void TEnhDBGrid::ApplyColumnLook() {
    const QList<TGridColumn>& cols = m_model->Columns();
    const QFontMetrics fm(font());
    const QFontMetrics titleFm(m_titles->font());
    // Widths start over, so no stretch added earlier is left in the last column.
    m_lastExtra = 0;
    for (int c = 0; c < cols.size(); ++c) {
        setColumnHidden(c, !cols[c].visible);
        const TField* f = ColumnField(c);
        const int chars = cols[c].width > 0 ? cols[c].width
                          : f               ? DefaultColumnChars(f->DataType(), f->Size())
                                            : 10;
        // A column of 10 characters at an average of 7 pixels is 78 wide, or 102 if a title line
        // needs 90 pixels, since each line adds 12.
        int width = chars * fm.averageCharWidth() + 8;
        for (const QString& line : TitleText(c).split(QLatin1Char('\n')))
            width = std::max(width, titleFm.horizontalAdvance(line) + 12);
        setColumnWidth(c, width);
    }
    // Once the grid has been shown, a saved layout is laid over the fresh widths again.
    if (m_layoutLoaded) LoadLayout();
    SyncFrozenView();
    AdjustWidths();
}

// The dataset's current record moved (or the rows were read again): the grid
// follows it, keeping its column.
void TEnhDBGrid::FollowDataSet() {
    if (!m_model || !selectionModel()) return;
    const int row = m_model->CurrentRow();
    // A record just inserted starts in its first editable column, so that what
    // is typed next goes where a new row begins.
    const bool inserting = DataSet() && DataSet()->State() == TDataSetState::Insert;
    // Only the first follow after the state turns to Insert counts as a start; m_followingInsert
    // remembers it until the insert ends.
    const bool insertStarted = inserting && !m_followingInsert;
    m_followingInsert = inserting;
    const int column = insertStarted && row >= 0 ? FirstEditableColumn(row) : CurrentColumnOrFirst();
    if (insertStarted) m_currentColumn = column;
    const QModelIndex want = row >= 0 ? m_model->index(row, column) : QModelIndex();
    // Already on the right cell: nothing to close, select or scroll.
    if (want == currentIndex()) return;
    // An editor left open belongs to the record the dataset left: drop it.
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    // m_syncing makes currentChanged skip pushing this move back into the dataset.
    QScopedValueRollback<bool> guard(m_syncing, true);
    // With no current record, the selection is cleared and no cell is current.
    selectionModel()->setCurrentIndex(want, want.isValid() ? QItemSelectionModel::ClearAndSelect
                                                           : QItemSelectionModel::Clear);
    if (want.isValid()) scrollTo(want);
    // The indicator's arrow moves with the record.
    verticalHeader()->viewport()->update();
}

void TEnhDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous); // writes an open editor's text first
    if (current.isValid()) m_currentColumn = current.column();
    verticalHeader()->viewport()->update();
    // Moves that came from FollowDataSet, invalid cells and changes within the dataset's row end
    // here.
    if (m_syncing || !current.isValid() || !m_model || current.row() == m_model->CurrentRow()) return;
    const int row = current.row();
    // If the dataset refuses to move, for example because a post fails, the error is reported and
    // FollowDataSet puts the cell back on the dataset's actual row.
    RunGuarded([&] { m_model->SetCurrentRow(row); }, this);
    FollowDataSet();
}

// ---------------------------------------------------------------- columns

QList<int> TEnhDBGrid::VisibleColumns() const {
    QList<int> out;
    if (!m_model) return out;
    const int n = m_model->columnCount();
    for (int v = 0; v < n; ++v) {
        // Goes by visual position, so the result is logical indexes in the order the user sees
        // them.
        const int logical = m_titles->logicalIndex(v);
        if (logical >= 0 && !isColumnHidden(logical)) out << logical;
    }
    return out;
}

bool TEnhDBGrid::IsFixedColumn(int column) const {
    if (m_fixedCols <= 0 || column < 0) return false;
    // With 2 fixed columns and visible columns [4, 0, 3], columns 4 and 0 are fixed and column 3
    // scrolls.
    const int pos = int(VisibleColumns().indexOf(column));
    return pos >= 0 && pos < m_fixedCols;
}

int TEnhDBGrid::FirstScrollingColumn() const {
    const QList<int> cols = VisibleColumns();
    if (cols.isEmpty()) return 0;
    // With visible [4, 0, 3], 2 fixed columns give 3, and 5 fixed columns are clamped to the last
    // one, also 3; with no visible columns the result is 0.
    return cols.value(std::min<int>(std::max(m_fixedCols, 0), int(cols.size()) - 1));
}

int TEnhDBGrid::LastColumn() const {
    const QList<int> cols = VisibleColumns();
    return cols.isEmpty() ? 0 : cols.last();
}

int TEnhDBGrid::CurrentColumnOrFirst() const {
    const int c = currentIndex().isValid() ? currentIndex().column() : m_currentColumn;
    // The remembered column is taken only if it is in range, visible and not fixed; otherwise the
    // first scrolling column.
    if (c >= 0 && m_model && c < m_model->columnCount() && !isColumnHidden(c) && !IsFixedColumn(c)) return c;
    return FirstScrollingColumn();
}

int TEnhDBGrid::FirstEditableColumn(int row) const {
    int checkable = -1;
    for (int c : VisibleColumns()) {
        if (IsFixedColumn(c)) continue;
        const Qt::ItemFlags flags = m_model->flags(m_model->index(row, c));
        if (flags & Qt::ItemIsEditable) return c;
        // An editable cell wins; failing that, the first check box cell; failing both, the first
        // scrolling column.
        if (checkable < 0 && (flags & Qt::ItemIsUserCheckable)) checkable = c;
    }
    return checkable >= 0 ? checkable : FirstScrollingColumn();
}

int TEnhDBGrid::FixedWidth() const {
    int width = 0;
    const QList<int> cols = VisibleColumns();
    for (int i = 0; i < std::min<int>(m_fixedCols, int(cols.size())); ++i)
        width += columnWidth(cols[i]);
    return width;
}

QString TEnhDBGrid::TitleText(int column) const {
    return m_titles->TitleText(column);
}

void TEnhDBGrid::SetTitleLines(int lines) {
    // At least one title line; both title headers follow, and updateGeometries resizes them.
    m_titleLines = std::max(lines, 1);
    m_titles->SetTitleLines(m_titleLines);
    if (m_frozen) static_cast<TGridTitleHeader*>(m_frozen->horizontalHeader())->SetTitleLines(m_titleLines);
    updateGeometries();
}

void TEnhDBGrid::SetFixedCols(int count) {
    m_fixedCols = std::max(count, 0);
    SyncFrozenView();
    // A current cell that has just become fixed moves to a scrolling column through FollowDataSet.
    if (m_model && currentIndex().isValid() && IsFixedColumn(currentIndex().column())) FollowDataSet();
    AdjustWidths();
}

void TEnhDBGrid::SetAdjustColumnWidth(bool on) {
    m_adjustColumnWidth = on;
    if (!on) m_lastExtra = 0;
    AdjustWidths();
}

void TEnhDBGrid::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // A row-select grid never opens editors, whatever its read-only setting.
    setEditTriggers(readOnly || m_rowSelect
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
}

void TEnhDBGrid::SetRowSelect(bool on) {
    m_rowSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Applies the edit triggers again, since they depend on the row-select mode.
    SetReadOnly(m_readOnly);
    if (m_frozen) m_frozen->setSelectionBehavior(selectionBehavior());
}

void TEnhDBGrid::AdjustWidths() {
    if (!m_adjustColumnWidth || m_adjusting || !m_model) return;
    const QList<int> cols = VisibleColumns();
    if (cols.isEmpty()) return;
    QList<int> widths;
    for (int c : cols)
        widths << columnWidth(c);
    // Widths are passed in visual order with the number of fixed columns, the viewport width and
    // the stretch added last time; the result gives the new widths and the new stretch.
    const TWidthAdjustment r = AdjustColumnWidths(widths, std::min<int>(m_fixedCols, int(cols.size())),
                                                  viewport()->width(), m_lastExtra);
    // Guards against AdjustWidths running again from the width changes it is making.
    QScopedValueRollback<bool> guard(m_adjusting, true);
    for (int i = 0; i < cols.size(); ++i)
        if (columnWidth(cols[i]) != r.widths[i]) setColumnWidth(cols[i], r.widths[i]);
    // Kept so that SaveLayout can store the last column without the stretch.
    m_lastExtra = r.lastExtra;
}

void TEnhDBGrid::SectionMoved(int, int oldVisual, int newVisual) {
    // Moves this grid makes itself, while undoing a move or loading a layout, are not checked.
    if (m_movingSections) return;
    // Fixed columns keep their places, and nothing moves in among them.
    if (m_fixedCols > 0 && m_frozen) {
        // Visual positions up to the last fixed column, as they were before the
        // move (the fixed view still shows the old order).
        int boundary = 0;
        int seen = 0;
        for (int v = 0; v < m_frozen->horizontalHeader()->count() && seen < m_fixedCols; ++v) {
            const int logical = m_frozen->horizontalHeader()->logicalIndex(v);
            if (!isColumnHidden(logical)) ++seen;
            boundary = v + 1;
        }
        if (oldVisual < boundary || newVisual < boundary) {
            QScopedValueRollback<bool> guard(m_movingSections, true);
            // Moves the section back to where it came from, and m_movingSections keeps that move
            // from coming back here.
            m_titles->moveSection(newVisual, oldVisual);
            return;
        }
    }
    // A move among the scrolling columns is copied to the fixed view's order.
    SyncFrozenView();
}

// ---------------------------------------------------------------- fixed columns

void TEnhDBGrid::SyncFrozenView() {
    if (!m_model || m_fixedCols <= 0) {
        // No fixed columns: the view is hidden but kept for later use.
        if (m_frozen) m_frozen->hide();
        return;
    }
    if (!m_frozen) {
        m_frozen = new TGridFrozenView(this);
        auto* titles = new TGridTitleHeader(m_frozen);
        titles->SetTitleLines(m_titleLines);
        titles->setSectionResizeMode(QHeaderView::Interactive);
        titles->setMinimumSectionSize(MinColumnWidth);
        m_frozen->setHorizontalHeader(titles);
        m_frozen->verticalHeader()->hide();
        m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->verticalHeader()->setMinimumSectionSize(8);
        // Sharing the grid's delegate makes the fixed cells draw like the grid's own cells.
        m_frozen->setItemDelegate(m_delegate);
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollMode(verticalScrollMode());
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setAutoScroll(false);
        m_frozen->setWordWrap(false);
        m_frozen->setSelectionMode(selectionMode());
        m_frozen->setSelectionBehavior(selectionBehavior());
        m_frozen->viewport()->installEventFilter(this);
        // Each scroll bar drives the other; setValue with an unchanged value emits nothing, so the
        // pair does not loop.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        // A fixed column resized by the user; the other columns are hidden here.
        connect(titles, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (size > 0 && IsFixedColumn(logical) && columnWidth(logical) != size)
                setColumnWidth(logical, size);
        });
    }
    if (m_frozen->model() != m_model) {
        m_frozen->setModel(m_model);
        m_frozen->setSelectionModel(selectionModel());
    }
    // Same row height, so the rows of the two views line up.
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The same columns in the same order; only the fixed ones show.
    QHeaderView* frozenTitles = m_frozen->horizontalHeader();
    const int n = m_model->columnCount();
    // Copies the grid's visual order section by section, from left to right.
    for (int v = 0; v < n; ++v) {
        const int logical = m_titles->logicalIndex(v);
        const int from = frozenTitles->visualIndex(logical);
        if (from != v && from >= 0) frozenTitles->moveSection(from, v);
    }
    for (int c = 0; c < n; ++c) {
        const bool fixed = IsFixedColumn(c);
        // All columns stay in the fixed view's model, but only the fixed ones are visible.
        m_frozen->setColumnHidden(c, !fixed);
        if (fixed) m_frozen->setColumnWidth(c, columnWidth(c));
    }
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    UpdateFrozenGeometry();
}

void TEnhDBGrid::UpdateFrozenGeometry() {
    if (!m_frozen || m_fixedCols <= 0 || !m_model) return;
    const QRect vp = viewport()->geometry();
    const bool titles = !horizontalHeader()->isHidden();
    m_frozen->horizontalHeader()->setVisible(titles);
    if (titles) m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // With titles shown, the view starts at the title header, so its own titles cover the grid's
    // titles of the fixed columns.
    const int top = titles ? horizontalHeader()->y() : vp.y();
    // Never wider than the viewport; a zero width hides it on the next line.
    m_frozen->setGeometry(vp.x(), top, std::min(FixedWidth(), vp.width()), vp.bottom() - top + 1);
    m_frozen->setVisible(FixedWidth() > 0);
    // Kept above the grid's viewport, which is its sibling.
    m_frozen->raise();
}

void TEnhDBGrid::updateGeometries() {
    QTableView::updateGeometries();
    UpdateFrozenGeometry();
}

void TEnhDBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || m_fixedCols <= 0) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // A fixed cell is always in view, so the sideways scroll it might have caused is undone.
    if (IsFixedColumn(index.column())) {
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    // A cell partly under the fixed columns scrolls out from under them.
    const int hidden = FixedWidth() - visualRect(index).left();
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

// ---------------------------------------------------------------- keys

QModelIndex TEnhDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // No rows: no cell to move to.
    if (!m_model || m_model->rowCount() == 0) return {};
    const QModelIndex cur = currentIndex();
    const int rows = m_model->rowCount();
    const int row = cur.isValid() ? cur.row() : std::max(m_model->CurrentRow(), 0);
    const int col = CurrentColumnOrFirst();
    const QList<int> cols = VisibleColumns();
    const int pos = int(cols.indexOf(col));
    const int first = FirstScrollingColumn();
    const int last = LastColumn();
    const bool ctrl = modifiers & Qt::ControlModifier;
    auto at = [this](int r, int c) { return m_model->index(r, c); };
    switch (action) {
    case MoveHome:
        // Home goes to the first scrolling column and Ctrl+Home to the first row; the cursor never
        // lands in a fixed column.
        return ctrl ? at(0, col) : at(row, first);
    case MoveEnd:
        return ctrl ? at(rows - 1, col) : at(row, last);
    case MoveLeft:
        // Left stops at the first scrolling column, and Ctrl+Left jumps there.
        if (ctrl || col == first || pos <= 0) return at(row, first);
        return at(row, cols[pos - 1]);
    case MoveRight:
        if (ctrl) return at(row, last);
        // Right stops at the last visible column.
        return pos + 1 < cols.size() ? at(row, cols[pos + 1]) : at(row, col);
    case MoveNext:
    case MovePrevious: {
        // In a grid that is typed into, Tab passes over the columns that take
        // no typing (descriptions, computed amounts).
        auto typed = [this](int r, int c) {
            return bool(m_model->flags(m_model->index(r, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
        };
        const bool skip = !m_readOnly && !m_rowSelect &&
                          std::any_of(cols.begin(), cols.end(), [&](int c) { return typed(row, c); });
        auto stop = [&](int r, int c) { return !skip || typed(r, c); };
        const int firstPos = std::max(0, int(cols.indexOf(first)));
        if (action == MoveNext) {
            for (int p = pos + 1; p < cols.size(); ++p)
                if (stop(row, cols[p])) return at(row, cols[p]);
            // Tab on the last cell of the last row gives an invalid index, which keyPressEvent
            // turns into the focus leaving the grid.
            if (row + 1 >= rows) return {};
            for (int p = firstPos; p < cols.size(); ++p)
                if (stop(row + 1, cols[p])) return at(row + 1, cols[p]);
            // A next row with no typeable cell starts at its first scrolling column.
            return at(row + 1, first);
        }
        if (col != first) {
            // Going back, the search stops at the first scrolling column as long as the cursor is
            // to its right.
            const int low = pos > firstPos ? firstPos : 0;
            for (int p = pos - 1; p >= low; --p)
                if (stop(row, cols[p])) return at(row, cols[p]);
        }
        // Shift+Tab on the first row's first cell gives an invalid index, and the focus leaves the
        // grid backwards.
        if (row <= 0) return {};
        for (qsizetype p = cols.size() - 1; p >= firstPos; --p)
            if (stop(row - 1, cols[p])) return at(row - 1, cols[p]);
        return at(row - 1, last);
    }
    default: {
        QModelIndex next = QTableView::moveCursor(action, modifiers);
        // Up, Down and the page keys come from the base class but always stay in the current
        // scrolling column.
        if (next.isValid() && (IsFixedColumn(next.column()) || next.column() != col))
            next = at(next.row(), col);
        return next;
    }
    }
}

void TEnhDBGrid::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that keypad Enter and the keypad arrows count as their plain
    // keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+PageDown/PageUp and Ctrl+Tab change the page of the window's page
    // control (list to card and back); the grid leaves them to it.
    const bool pageKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                         event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    if (pageKey && (mods & Qt::ControlModifier) && state() != QAbstractItemView::EditingState) {
        event->ignore();
        return;
    }
    if (state() != QAbstractItemView::EditingState && m_model) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In a cell grid, a plain Enter moves down one record.
            if (!m_rowSelect && mods == Qt::NoModifier) {
                MoveCurrentRow(1); // the Enter itself goes nowhere
                event->accept();
                return;
            }
            // In a row-select grid, Enter reports the chosen row when a handler is set.
            if (m_rowSelect && mods == Qt::NoModifier && OnRowChosen && currentIndex().isValid()) {
                OnRowChosen(this);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) {
                const bool back = event->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
                const QModelIndex next = moveCursor(back ? MovePrevious : MoveNext, mods);
                if (next.isValid() && next != currentIndex()) {
                    setCurrentIndex(next);
                    event->accept();
                } else {
                    event->ignore(); // the focus goes on to the next control
                }
                return;
            }
            break;
        case Qt::Key_Space:
            // Space on a check box cell toggles it instead of starting an editor.
            if (mods == Qt::NoModifier && IsCheckBoxColumn(currentIndex().column())) {
                ToggleCell(currentIndex());
                event->accept();
                return;
            }
            break;
        case Qt::Key_Insert:
            if (mods == Qt::NoModifier) {
                // A grid that inserts its own rows inserts; otherwise Insert goes to the window's
                // navigator.
                if (CanModify() && !m_rowSelect)
                    InsertRecord();
                else
                    TriggerNavigator(&TDBNavigator::actInsert);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Delete:
            // Delete and Ctrl+Delete delete the record, here or through the navigator.
            if (mods == Qt::ControlModifier || mods == Qt::NoModifier) {
                if (CanModify())
                    DeleteRecord();
                else
                    TriggerNavigator(&TDBNavigator::actDelete);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            // Escape cancels the record only while it is being edited; otherwise it goes on to the
            // window.
            if (DataSet() && DataSet()->IsEditing()) {
                CancelRecord();
                event->accept();
                return;
            }
            break;
        case Qt::Key_F4:
        case Qt::Key_Down:
            // F4 or Alt+Down on a date column opens the calendar without going through an editor.
            if (((event->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                 (event->key() == Qt::Key_Down && mods == Qt::AltModifier)) &&
                IsDateColumn(currentIndex().column())) {
                DropDownCalendar();
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    // Remembered so that a key opening an editor can be marked as handled afterwards.
    const bool wasEditing = EditorMode();
    QTableView::keyPressEvent(event);
    // The key that opened an editor went into it, not on to the window.
    if (!wasEditing && EditorMode()) event->accept();
}

void TEnhDBGrid::keyboardSearch(const QString&) {
    // A search by typed text would read every row of the table; typed text
    // edits the cell instead.
}

void TEnhDBGrid::MoveCurrentRow(int delta) {
    if (!m_model || m_model->rowCount() == 0) return;
    const int from = currentIndex().isValid() ? currentIndex().row() : std::max(m_model->CurrentRow(), 0);
    // Clamped to the rows: from row 0, -1 stays at 0; with 10 rows, +1 from row 9 stays at 9.
    const int to = std::clamp(from + delta, 0, m_model->rowCount() - 1);
    // With no current cell, a cell is made current even when the row does not change.
    if (to != from || !currentIndex().isValid()) setCurrentIndex(m_model->index(to, CurrentColumnOrFirst()));
}

bool TEnhDBGrid::CanModify() const {
    return m_model && !m_readOnly && DataSet() && DataSet()->Active();
}

bool TEnhDBGrid::BeginCellEdit(const QModelIndex& index) {
    if (!CanModify() || m_rowSelect) return false;
    // The dataset moves to the cell's row before Edit, so the right record goes into edit;
    // failures are reported by RunGuarded.
    return RunGuarded(
        [&] {
            m_model->SetCurrentRow(index.row());
            if (!DataSet()->IsEditing()) DataSet()->Edit();
        },
        this);
}

bool TEnhDBGrid::ToggleCell(const QModelIndex& index) {
    if (!index.isValid() || !IsCheckBoxColumn(index.column()) || !CanModify() || m_rowSelect) return false;
    if (!(m_model->flags(index) & Qt::ItemIsUserCheckable)) return false;
    bool changed = false;
    // A null value is passed, and the new check state is left to the model's setData.
    RunGuarded([&] { changed = m_model->setData(index, QVariant(), Qt::CheckStateRole); }, this);
    return changed;
}

// A list that neither inserts nor deletes itself (a read-only or row-select
// grid beside a card) leaves Insert and Delete to the window's record
// navigator on the same dataset, which asks and checks as its buttons do.
void TEnhDBGrid::TriggerNavigator(QAction* TDBNavigator::*action) {
    TEnhDataSet* ds = DataSet();
    if (!ds) return;
    // Only the first navigator on the same dataset is used, and its action fires only if enabled.
    for (TDBNavigator* navigator : window()->findChildren<TDBNavigator*>()) {
        if (navigator->DataSource() && navigator->DataSource()->DataSet() == ds) {
            QAction* a = navigator->*action;
            if (a->isEnabled()) a->trigger();
            return;
        }
    }
}

void TEnhDBGrid::InsertRecord() {
    if (!CanModify()) return;
    RunGuarded([this] { DataSet()->Insert(); }, this);
    // FollowDataSet sees the insert start and puts the cell in the new row's first editable
    // column.
    FollowDataSet();
}

void TEnhDBGrid::DeleteRecord() {
    if (!CanModify() || DataSet()->IsEmpty()) return;
    // The question defaults to No, so an Enter held down cannot delete.
    if (!AskYesNo(this, QStringLiteral("Διαγραφή εγγραφής;"), TDefaultButton::No)) return;
    RunGuarded([this] { DataSet()->Delete(); }, this);
    FollowDataSet();
}

bool TEnhDBGrid::SubmitEditor() {
    // No open editor means nothing to write, which counts as success.
    if (state() != QAbstractItemView::EditingState) return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return true;
    // A list still dropped down is closed; the entry the box shows is taken.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->hidePopup();
    commitData(editor);
    // The delegate reports a refused value: the editor stays open and takes the focus back.
    if (m_delegate->LastCommitRefused()) {
        editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    return true;
}

void TEnhDBGrid::CancelRecord() {
    RunGuarded([this] { DataSet()->Cancel(); }, this);
    FollowDataSet();
}

// ---------------------------------------------------------------- mouse

void TEnhDBGrid::Forward(const TGridMouseEvent& handler, QMouseEvent* event, QPoint pos, bool buttonsHeld) {
    // Move events report all buttons held; press and release report the single button that
    // changed.
    if (handler)
        handler(this, buttonsHeld ? event->buttons() : Qt::MouseButtons(event->button()), event->modifiers(),
                pos);
}

void TEnhDBGrid::mousePressEvent(QMouseEvent* event) {
    // The base class runs first, so the current cell has already moved when the handler sees the
    // press.
    QTableView::mousePressEvent(event);
    Forward(OnGridMouseDown, event, event->position().toPoint(), false);
}

void TEnhDBGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    Forward(OnGridMouseMove, event, event->position().toPoint(), true);
}

void TEnhDBGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    Forward(OnGridMouseUp, event, event->position().toPoint(), false);
}

void TEnhDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on a check box cell toggles it instead of opening an editor.
    if (event->button() == Qt::LeftButton && index.isValid() && IsCheckBoxColumn(index.column())) {
        ToggleCell(index);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && index.isValid() && m_rowSelect && OnRowChosen) {
        OnRowChosen(this);
        event->accept();
        return;
    }
    // Otherwise the base class runs, which opens an editor through the DoubleClicked trigger.
    QTableView::mouseDoubleClickEvent(event);
}

void TEnhDBGrid::wheelEvent(QWheelEvent* event) {
    // A focused grid moves the record with the wheel; an unfocused one just scrolls.
    if (hasFocus())
        MoveWithWheel(event);
    else
        QTableView::wheelEvent(event);
}

void TEnhDBGrid::MoveWithWheel(QWheelEvent* event) {
    // One notch, one record; finer wheels add up to a notch.
    m_wheelDelta += event->angleDelta().y();
    while (m_wheelDelta >= 120) {
        MoveCurrentRow(-1);
        m_wheelDelta -= 120;
    }
    while (m_wheelDelta <= -120) {
        MoveCurrentRow(1);
        m_wheelDelta += 120;
    }
    event->accept();
}

bool TEnhDBGrid::event(QEvent* event) {
    // Insert and Delete add and delete this grid's rows: the window's
    // shortcuts for its own record give way to them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Accepting the override keeps the window's shortcuts from taking Insert and Delete, so
        // they arrive in keyPressEvent.
        if ((key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete) && mods == Qt::NoModifier &&
            CanModify() && !m_rowSelect) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

bool TEnhDBGrid::eventFilter(QObject* object, QEvent* event) {
    const bool frozen = m_frozen && object == m_frozen->viewport();
    const bool indicator = object == verticalHeader()->viewport();
    if (!frozen && !indicator) return QTableView::eventFilter(object, event);
    auto* source = static_cast<QWidget*>(object);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press on a fixed cell or on the indicator moves the current record
        // to that row; the cell itself is not selected.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mouse->position().toPoint();
        // The fixed view finds the row by its own rowAt, the indicator by its section under the
        // press.
        const int row = frozen ? m_frozen->rowAt(local.y()) : verticalHeader()->logicalIndexAt(local.y());
        setFocus(Qt::MouseFocusReason);
        // The record moves and the column stays as it was.
        if (row >= 0 && m_model) setCurrentIndex(m_model->index(row, CurrentColumnOrFirst()));
        // Positions are mapped to the grid's viewport, so handlers get the same coordinates as for
        // presses on the grid itself.
        Forward(OnGridMouseDown, mouse, viewport()->mapFromGlobal(source->mapToGlobal(local)), false);
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = viewport()->mapFromGlobal(source->mapToGlobal(mouse->position().toPoint()));
        if (event->type() == QEvent::MouseMove)
            Forward(OnGridMouseMove, mouse, pos, true);
        else
            Forward(OnGridMouseUp, mouse, pos, false);
        return true;
    }
    // Double clicks on these widgets are eaten, so they neither edit nor toggle.
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::Wheel:
        // The wheel is handled by the grid, so both views scroll and move the record as one.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    default:
        return QTableView::eventFilter(object, event);
    }
}

// ---------------------------------------------------------------- look

void TEnhDBGrid::InitCellStyle(const QModelIndex& index, QStyleOptionViewItem& option) {
    // Fixed cells get the button colour unless they are selected.
    if (IsFixedColumn(index.column()) && !(option.state & QStyle::State_Selected))
        option.backgroundBrush = palette().brush(QPalette::Button);
}

void TEnhDBGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    AdjustWidths();
    UpdateFrozenGeometry();
}

void TEnhDBGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // The saved layout is loaded on the first show only; later column changes load it again
    // through ApplyColumnLook.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadLayout();
    }
    FollowDataSet();
    AdjustWidths();
    UpdateFrozenGeometry();
}

void TEnhDBGrid::hideEvent(QHideEvent* event) {
    // Saved before hiding, so every time the window closes or the page changes the widths and
    // order are written.
    SaveLayout();
    QTableView::hideEvent(event);
}

// ---------------------------------------------------------------- layout

QString TEnhDBGrid::LayoutKey() const {
    // A grid with a section but no object name uses the key "section/Columns".
    return m_layoutSection + QLatin1Char('/') + objectName() + QStringLiteral("Columns");
}

void TEnhDBGrid::LoadLayout() {
    // Needs a section and a model with columns; an empty saved list changes nothing.
    if (m_layoutSection.isEmpty() || !m_model || m_model->columnCount() == 0) return;
    QSettings settings(Global().SettingsFileName(), QSettings::IniFormat);
    const QList<TColumnLayoutEntry> saved = DecodeColumnLayout(settings.value(LayoutKey()).toStringList());
    if (saved.isEmpty()) return;
    const QList<TGridColumn>& cols = m_model->Columns();
    // Field names match ignoring case; a saved field that no longer exists gives -1 and is left
    // out.
    auto logicalOf = [&](const QString& field) {
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].fieldName.compare(field, Qt::CaseInsensitive) == 0) return c;
        return -1;
    };
    // Fixed columns stay first; then the saved order; then whatever is new.
    QList<int> order;
    QList<int> current;
    for (int v = 0; v < m_titles->count(); ++v)
        current << m_titles->logicalIndex(v);
    for (int c : current)
        if (IsFixedColumn(c)) order << c;
    for (const TColumnLayoutEntry& e : saved) {
        const int c = logicalOf(e.fieldName);
        if (c >= 0 && !order.contains(c)) order << c;
    }
    for (int c : current)
        if (!order.contains(c)) order << c;
    {
        // Guarded so SectionMoved does not undo moves made while loading.
        QScopedValueRollback<bool> guard(m_movingSections, true);
        for (int v = 0; v < order.size(); ++v) {
            const int from = m_titles->visualIndex(order[v]);
            if (from != v) m_titles->moveSection(from, v);
        }
    }
    for (const TColumnLayoutEntry& e : saved) {
        const int c = logicalOf(e.fieldName);
        // Saved widths are never narrower than MinColumnWidth.
        if (c >= 0) setColumnWidth(c, std::max(e.width, MinColumnWidth));
    }
    // Loaded widths are the user's, so no stretch is counted in them.
    m_lastExtra = 0;
    SyncFrozenView();
    AdjustWidths();
}

void TEnhDBGrid::SaveLayout() {
    // Only after the layout was loaded, so a grid that was never shown does not overwrite the
    // saved layout.
    if (m_layoutSection.isEmpty() || !m_model || !m_layoutLoaded) return;
    const QList<int> cols = VisibleColumns();
    if (cols.isEmpty()) return;
    QList<TColumnLayoutEntry> layout;
    for (int c : cols) {
        // The stretch of the last column is the grid's, not the user's.
        const int extra = c == cols.last() ? m_lastExtra : 0;
        // A last column 150 wide with 40 of stretch is saved as 110.
        layout.append({m_model->Columns()[c].fieldName, std::max(columnWidth(c) - extra, MinColumnWidth)});
    }
    QSettings settings(Global().SettingsFileName(), QSettings::IniFormat);
    settings.setValue(LayoutKey(), EncodeColumnLayout(layout));
}

// ---------------------------------------------------------------- calendar

namespace {

// The cell button of date columns: three dots, as on every button that opens
// a choice.
QIcon EllipsisIcon(const QPalette& palette) {
    // A 16 by 16 transparent image with three dots 2.4 pixels across at x 3, 7 and 11, in the
    // palette's button text colour.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.color(QPalette::ButtonText));
    for (int x : {3, 7, 11})
        p.drawEllipse(QRectF(x, 10, 2.4, 2.4));
    return QIcon(pixmap);
}

} // namespace

void TEnhDBGrid::DecorateEditor(QLineEdit* editor, const QModelIndex& index) {
    // Only editors of date columns get the button; it opens the calendar as F4 does.
    if (!IsDateColumn(index.column())) return;
    QAction* button = editor->addAction(EllipsisIcon(palette()), QLineEdit::TrailingPosition);
    button->setToolTip(QStringLiteral("Ημερολόγιο (F4)"));
    connect(button, &QAction::triggered, this, &TEnhDBGrid::DropDownCalendar);
}

void TEnhDBGrid::DropDownCalendar() {
    const QModelIndex index = currentIndex();
    // Only an editable date cell of a writable cell grid opens the calendar.
    if (!m_model || !index.isValid() || !IsDateColumn(index.column()) || !CanModify() || m_rowSelect ||
        !(m_model->flags(index) & Qt::ItemIsEditable))
        return;
    // The calendar starts on the date as typed: an open editor's text wins
    // over the stored value. The editor closes without writing; the date
    // chosen (or none, on Escape) decides.
    QString typed = FieldEditText(ColumnField(index.column())); // the dataset stands on the current row
    if (QWidget* editor = indexWidget(index)) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) typed = line->text();
        // The editor closes without writing; the calendar's choice decides the value.
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    // The calendar is made once, and its signals are connected only then.
    if (!m_calendar) {
        m_calendar = new TEnhPopupCalendar(this);
        connect(m_calendar, &TEnhPopupCalendar::dateChosen, this, [this](const QDate& date) {
            // The cell is kept as a row and a column and turned back into an index when the date
            // arrives.
            ChooseDate(m_model ? m_model->index(m_calendarRow, m_calendarColumn) : QModelIndex(), date);
        });
        // Closing without a choice only gives the focus back to the grid.
        connect(m_calendar, &TEnhPopupCalendar::closedWithoutChoice, this, [this] { setFocus(); });
    }
    m_calendarRow = index.row();
    m_calendarColumn = index.column();
    // Scrolled into view first, so the popup sits under the cell's visible rectangle.
    scrollTo(index);
    const QRect cell = visualRect(index);
    m_calendar->Popup(this, QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size()),
                      CalendarStartDate(typed));
}

void TEnhDBGrid::ChooseDate(const QModelIndex& index, const QDate& date) {
    // The focus comes back even when the cell is gone or has no field.
    setFocus();
    const TField* field = ColumnField(index.column());
    if (!index.isValid() || !field) return;
    QVariant value = date;
    if (field->DataType() == TFieldType::DateTime) {
        // The time of day stays as it was.
        const QDateTime old = index.data(Qt::EditRole).toDateTime();
        // A date-time keeps its old time of day, or midnight when there was none.
        value = QDateTime(date, old.isValid() ? old.time() : QTime(0, 0));
    }
    // Written through the model; a refusal is reported by RunGuarded.
    RunGuarded([&] { m_model->setData(index, value, Qt::EditRole); }, this);
}

} // namespace varelo
