#pragma once

#include <QPlainTextEdit>
#include <functional>

class QAction;

namespace varelo {

class TEditMenu;
class TEnhDataSource;
class TField;
class TFieldDataLink;

// The question Escape asks when the notes were changed.
inline const char* const MemoDiscardQuestion = "Το κείμενο έχει αλλάξει.\nΝα ακυρωθούν οι αλλαγές;";

// Which items of the notes' context menu are enabled.
struct TMemoMenuState {
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool remove = false;
    bool selectAll = false;
};
// Undo when there is something to undo; cut and delete when the record is
// being edited and text is selected; copy when text is selected; paste when
// the record is being edited and the clipboard holds text; select all when
// the notes have text.
TMemoMenuState MemoMenuState(bool canUndo, bool recordEditing, bool hasSelection, bool clipboardHasText,
                             bool hasText);

// A multi-line notes box bound to a memo (or text) field.
//  - Typing puts the record into edit and marks it modified; leaving the box
//    and the dataset's post write the text into the field.
//  - Escape with changed text asks whether to discard the changes: "No" keeps
//    them, "Yes" shows the field's value again.
//  - A Greek context menu ("pcl" and the box's name) whose items are enabled
//    as MemoMenuState says; items the window adds are passed to
//    OnPopupMemoMenu before it pops up.
//  - The caret's line and column (from 1) are reported through OnLineChanged
//    and OnColumnChanged when they change, and both after every load.
class TEnhDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TEnhDBMemo(QWidget* parent = nullptr);
    ~TEnhDBMemo() override;

    TEnhDataSource* DataSource() const;
    void SetDataSource(TEnhDataSource* source);
    QString FieldName() const;
    void SetFieldName(const QString& name);
    void Bind(TEnhDataSource* source, const QString& fieldName);
    TField* Field() const;
    TFieldDataLink* DataLink() const { return m_link; }
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    // The Greek context menu (on by default); off leaves no context menu.
    bool AutoPopupMenu() const { return m_menu != nullptr; }
    void SetAutoPopupMenu(bool on);
    TEditMenu* PopupMenu() const { return m_menu; }
    // Enables the menu's items for the present state; done before it pops up.
    void UpdateMenuItems();

    int CaretLine() const { return m_line; }
    int CaretColumn() const { return m_column; }

    std::function<void(TEnhDBMemo*, int line)> OnLineChanged;
    std::function<void(TEnhDBMemo*, int column)> OnColumnChanged;
    std::function<void(QAction* item)> OnPopupMemoMenu;

    // Writes changed text into the field now; false when refused (shown).
    bool UpdateRecord();
    void Reset();
    bool IsModified() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void DataChange();
    void UpdateData();
    void EditingChange();
    void TextChanged();
    // Puts the record into edit before the user's change; false: refused.
    bool BeginChange();
    void UpdateCaret(bool force);

    TFieldDataLink* m_link;
    TEditMenu* m_menu = nullptr;
    bool m_loading = false;
    int m_line = 0;
    int m_column = 0;
};

} // namespace varelo
