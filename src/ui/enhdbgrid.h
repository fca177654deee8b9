#pragma once

#include "datasetmodel.h"

#include <QPointer>
#include <QTableView>
#include <functional>

class QAction;
class QLineEdit;

namespace varelo {

class TDBNavigator;
class TEnhDBGrid;
class TEnhDataSet;
class TEnhDataSource;
class TEnhPopupCalendar;
class TField;
class TGridDelegate;
class TGridFrozenView;
class TGridTitleHeader;

// A mouse event passed on to the window: the buttons (pressed or released, or
// held while moving), the keyboard modifiers and the position in the grid's
// cell area (use indexAt() for the cell).
using TGridMouseEvent = std::function<void(TEnhDBGrid* sender, Qt::MouseButtons buttons,
                                           Qt::KeyboardModifiers shift, QPoint pos)>;

// The program's data grid over the dataset behind a data source.
//
// The grid's current row is the dataset's current record: moving one moves
// the other, and a move the dataset refuses (a post that fails) shows its
// message and leaves the grid where the record is. Typing into a cell puts the
// record into edit; Insert starts a new record (in its first editable column),
// Delete or Ctrl+Delete deletes the current one after asking (No being the
// default answer), Escape closes an open cell editor and then cancels the
// changes of the record. Saving from the window (SubmitEditor) takes the text
// of an open cell editor first.
//
// On top of a plain grid: titles of several lines ("~" in a caption),
// check-box columns, fixed columns on the left that do not scroll, Enter moving
// down, the mouse wheel moving the current record, a pop-up calendar on date
// columns (F4, Alt+Down or the cell's button), columns stretched to the width
// and column layouts kept in the settings file. Rows are read only as they are
// shown, so a grid over a large table opens at once.
class TEnhDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TEnhDBGrid(QWidget* parent = nullptr);
    ~TEnhDBGrid() override;

    // The grid makes and owns its model over the source's dataset.
    void SetDataSource(TEnhDataSource* source);
    TEnhDataSource* DataSource() const { return m_source; }
    TDataSetModel* Model() const { return m_model; }
    TEnhDataSet* DataSet() const;

    // Columns in order; none: every visible field of the dataset. May be given
    // before the data source.
    void SetColumns(const QList<TGridColumn>& columns);
    // The field of a column, and of the current column.
    TField* ColumnField(int column) const;
    TField* SelectedField() const;
    // Makes the column of a field current (for a window that points at a field
    // after refusing it).
    void SetSelectedField(const QString& fieldName);

    int TitleLines() const { return m_titleLines; }
    void SetTitleLines(int lines);
    // The text the title of a column shows (its first TitleLines lines).
    QString TitleText(int column) const;

    // Columns on the left, in shown order, that do not scroll.
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);

    // Columns stretched or narrowed to fill the grid's width on every resize.
    bool AdjustColumnWidth() const { return m_adjustColumnWidth; }
    void SetAdjustColumnWidth(bool on);

    // A read-only grid neither edits, toggles, inserts nor deletes.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Whole rows selected; no editing. Enter or a double click on a row calls
    // OnRowChosen when set, and otherwise goes to the window.
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool on);

    // Column order and widths are kept in the per-user settings file under this
    // section (the window's), key "<objectName>Columns"; read when the grid is
    // first shown, written when it hides. Empty: not kept.
    QString LayoutSection() const { return m_layoutSection; }
    void SetLayoutSection(const QString& section) { m_layoutSection = section; }
    void LoadLayout();
    void SaveLayout();

    // A cell editor is open.
    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }
    // Writes the text of an open cell editor into its field and closes the
    // editor, as Enter does; false when the field refused it (the message has
    // been shown and the editor stays open). True when no editor is open.
    bool SubmitEditor();

    bool IsCheckBoxColumn(int column) const;
    bool IsDateColumn(int column) const;
    // Toggles a check-box cell as Space does; false when it may not change.
    bool ToggleCell(const QModelIndex& index);
    // Opens the pop-up calendar under the current cell of a date column.
    void DropDownCalendar();
    TEnhPopupCalendar* Calendar() const { return m_calendar; }

    TGridMouseEvent OnGridMouseDown;
    TGridMouseEvent OnGridMouseMove;
    TGridMouseEvent OnGridMouseUp;
    // A list's row was chosen (Enter or a double click in a whole-row grid):
    // the window opens it.
    std::function<void(TEnhDBGrid* sender)> OnRowChosen;

protected:
    // How a cell is drawn: fixed columns in the fixed colour. A subclass may
    // change the colours further (call this first).
    virtual void InitCellStyle(const QModelIndex& index, QStyleOptionViewItem& option);
    // Values of every field of the row shown at a position.
    QVariantList RowValues(int row) const;
    // Rows the grid shows now (first and last), for bookkeeping of subclasses.
    int FirstShownRow() const;
    int LastShownRow() const;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString& search) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    friend class TGridDelegate;

    void ModelReset();
    void ApplyColumnLook();
    void FollowDataSet();
    void MoveCurrentRow(int delta);
    void MoveWithWheel(QWheelEvent* event);
    bool BeginCellEdit(const QModelIndex& index);
    void DecorateEditor(QLineEdit* editor, const QModelIndex& index);
    void InsertRecord();
    void DeleteRecord();
    void TriggerNavigator(QAction* TDBNavigator::*action);
    void CancelRecord();
    bool CanModify() const;
    void ChooseDate(const QModelIndex& index, const QDate& date);
    void Forward(const TGridMouseEvent& handler, QMouseEvent* event, QPoint pos, bool buttonsHeld);

    // Columns in shown order.
    QList<int> VisibleColumns() const;
    bool IsFixedColumn(int column) const;
    int FirstScrollingColumn() const;
    int LastColumn() const;
    int CurrentColumnOrFirst() const;
    // The first column of a row that takes typing (else a check box, else the
    // first scrolling column).
    int FirstEditableColumn(int row) const;
    int FixedWidth() const;
    void AdjustWidths();
    void SyncFrozenView();
    void UpdateFrozenGeometry();
    void SectionMoved(int logical, int oldVisual, int newVisual);
    QString LayoutKey() const;
    int RowHeight() const;

    QPointer<TEnhDataSource> m_source;
    TDataSetModel* m_model = nullptr;
    TGridDelegate* m_delegate = nullptr;
    TGridTitleHeader* m_titles = nullptr;
    TGridFrozenView* m_frozen = nullptr;
    TEnhPopupCalendar* m_calendar = nullptr;
    QList<TGridColumn> m_columns; // as the window gave them (also before a source)
    QStringList m_columnFields;   // fields of the columns the look was applied to
    int m_titleLines = 1;
    int m_fixedCols = 0;
    bool m_adjustColumnWidth = false;
    int m_lastExtra = 0;
    bool m_readOnly = false;
    bool m_rowSelect = false;
    QString m_layoutSection;
    bool m_layoutLoaded = false;
    bool m_syncing = false;
    bool m_followingInsert = false; // the current record is being inserted
    bool m_adjusting = false;
    bool m_movingSections = false;
    int m_currentColumn = -1;
    int m_calendarRow = -1, m_calendarColumn = -1; // the cell the calendar was opened for
    int m_wheelDelta = 0;
};

} // namespace varelo
