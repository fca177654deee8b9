#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QVariant>
#include <functional>

class QKeyEvent;

namespace varelo {

class TEnhDataSource;
class TField;
class TFieldDataLink;

// --- How bound boxes show and read field values (no widgets involved).

// The text of the field's value while the box is not being edited: its
// display format, dates "dd/mm/yyyy"; empty for null.
QString FieldDisplayText(const TField* field);
// The text while the box is being edited: the edit format (the display format
// when there is none).
QString FieldEditText(const TField* field);
// The value typed text stands for: null for an empty text (or an empty date
// mask); throws VareloError naming the field (by `caption`, or by the field's
// label when none is given) when the text does not read as a value of the
// field's type.
QVariant FieldValueFromText(const TField* field, const QString& text, const QString& caption = {});
// The toolkit's input mask for a field's edit mask: "!99/99/9999;1; " becomes
// "00/00/0000" (digits optional, a blank shown as a space, which the toolkit
// assumes). Empty stays empty.
QString InputMaskFromEditMask(const QString& editMask);

// Whether a focus change means the user left a box: not a change to its own
// pop-up or context menu, to the menu bar, or to another window (a message box).
bool IsLeavingFocus(Qt::FocusReason reason);

// Whether a key changes the text of a box (a character, Backspace, Delete,
// paste, cut, undo, redo), so that the record must go into edit first.
bool KeyChangesText(const QKeyEvent* event);

// The Greek context menu of the program's text boxes: Αναίρεση, Αποκοπή,
// Αντιγραφή, Επικόλληση, Διαγραφή, Επιλογή όλων. The owner enables the items
// and connects them; items it adds after them are its own.
class TEditMenu : public QMenu {
    Q_OBJECT
public:
    explicit TEditMenu(QWidget* parent = nullptr);
    QAction* UndoAction() const { return m_undo; }
    QAction* CutAction() const { return m_cut; }
    QAction* CopyAction() const { return m_copy; }
    QAction* PasteAction() const { return m_paste; }
    QAction* DeleteAction() const { return m_delete; }
    QAction* SelectAllAction() const { return m_selectAll; }
    // The actions this menu made itself, in order (separators excluded).
    QList<QAction*> OwnActions() const;

private:
    QAction* m_undo;
    QAction* m_cut;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_delete;
    QAction* m_selectAll;
};

// The Greek context menu for a line edit, enabled for its state; `pasteAllowed`
// says whether the clipboard's text may go in; `beforeChange` runs before an
// item changes the text and may refuse it. Owned by the caller.
TEditMenu* CreateLineEditMenu(QLineEdit* edit, bool pasteAllowed, std::function<bool()> beforeChange = {});

// A line edit bound to one field of a data source.
//  - Shows the field's value (display format; the edit format while focused)
//    and follows the record.
//  - The first change the user makes puts the record into edit and marks it
//    modified; a record that may not be changed refuses the typing.
//  - Leaving the box, Enter, and the dataset's post write the text into the
//    field. A refused text stays in the box, selected, the focus stays in the
//    box and the message goes to the error handler.
//  - Escape puts the field's value back (and is passed on when nothing was typed).
//  - Read-only when the field may not be changed through it; the maximum
//    length is the size of a text field; the field's edit mask applies.
class TEnhDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEnhDBEdit(QWidget* parent = nullptr);
    ~TEnhDBEdit() override;

    TEnhDataSource* DataSource() const;
    void SetDataSource(TEnhDataSource* source);
    QString FieldName() const;
    void SetFieldName(const QString& name);
    // SetDataSource and SetFieldName at once.
    void Bind(TEnhDataSource* source, const QString& fieldName);
    TField* Field() const;
    TFieldDataLink* DataLink() const { return m_link; }

    // Read-only by choice of the window, on top of the field's own state.
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    // Writes a changed text into the field now; false when the field refused
    // it (the error has then been shown and the focus is back in the box).
    bool UpdateRecord();
    // Shows the field's value again and forgets the typed text.
    void Reset();
    // Text typed and not yet written to the field.
    bool IsModified() const;

protected:
    // The value to write for the box's text; throws VareloError to refuse it.
    virtual QVariant ValueFromText(const QString& text) const;
    // The text for the field's value; `editing` while the box has the focus.
    virtual QString TextFromField(bool editing) const;
    // Called after the box has shown the field's value or the user changed it.
    virtual void TextShown() {}
    // The input mask the box uses for the bound field.
    virtual QString EditMaskFor(const TField* field) const;
    // Whether the box currently shows the edit form of the value.
    virtual bool ShowsEditForm() const { return hasFocus(); }
    // Shows the field's value again (keeping the caret where possible).
    void ShowField();
    // After a refusal: focus back in the box, text selected.
    void FocusRefused();
    // Puts the record into edit before the user changes the text; false when
    // it may not be changed (the change is then refused).
    bool BeginChange();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void DataChange();
    void UpdateData();
    void EditingChange();
    void TextEdited();

    TFieldDataLink* m_link;
};

} // namespace varelo
