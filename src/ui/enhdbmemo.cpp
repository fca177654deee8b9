/*
 * Binds a plain-text box to one field through a TFieldDataLink. The link's data-change callback
 * loads the field's text into the box, its update-data callback writes the text back, and its
 * editing-change callback switches the box between read-only and editable. Key presses, drops and
 * pastes first put the record into edit through BeginChange. Each text change then marks the link
 * modified, and leaving the box or the dataset's updateRecord signal writes the text. m_loading
 * separates loads from user edits, so a load neither marks the record modified nor reaches the
 * caret handler, and the context menu's items are recomputed through MemoMenuState just before
 * each popup.
 */
#include "enhdbmemo.h"

#include "data/enhdatasource.h"
#include "data/field.h"
#include "dialogs.h"
#include "enhdbedit.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace varelo {

// A plain function, so its rules can be checked without a widget: canUndo=true,
// recordEditing=false, hasSelection=true enables undo and copy but leaves cut, delete and paste
// disabled.
TMemoMenuState MemoMenuState(bool canUndo, bool recordEditing, bool hasSelection, bool clipboardHasText,
                             bool hasText) {
    TMemoMenuState s;
    s.undo = canUndo;
    s.cut = recordEditing && hasSelection;
    s.copy = hasSelection;
    s.paste = recordEditing && clipboardHasText;
    s.remove = recordEditing && hasSelection;
    s.selectAll = hasText;
    return s;
}

// The link is parented to this box, so its event filter watches this box's first Show; the
// callbacks are set before any source is bound.
TEnhDBMemo::TEnhDBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(new TFieldDataLink(this)) {
    m_link->OnDataChange = [this] { DataChange(); };
    m_link->OnUpdateData = [this] { UpdateData(); };
    m_link->OnEditingChange = [this] { EditingChange(); };
    connect(this, &QPlainTextEdit::textChanged, this, &TEnhDBMemo::TextChanged);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // Before the first load there is no caret position to report.
        if (!m_loading && Field()) UpdateCaret(false);
    });
    // Keeps the menu's object name following the box's name when the box is renamed after
    // construction.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (m_menu) m_menu->setObjectName(QStringLiteral("pcl") + name);
    });
    setTabChangesFocus(true);
    SetAutoPopupMenu(true);
    // Starts read-only; EditingChange lifts this only when the link reports that the field can be
    // modified.
    setReadOnly(true);
}

TEnhDBMemo::~TEnhDBMemo() {
    // The text box below still signals while it is taken apart.
    disconnect(this, nullptr, this, nullptr);
    // Nulling the pointer lets Field, IsModified, DataChange, TextChanged and EditingChange return
    // early on signals sent while the base class is taken apart.
    delete m_link;
    m_link = nullptr;
}

TEnhDataSource* TEnhDBMemo::DataSource() const {
    return m_link->DataSource();
}
void TEnhDBMemo::SetDataSource(TEnhDataSource* source) {
    m_link->SetDataSource(source);
}
QString TEnhDBMemo::FieldName() const {
    return m_link->FieldName();
}
void TEnhDBMemo::SetFieldName(const QString& name) {
    m_link->SetFieldName(name);
}
TField* TEnhDBMemo::Field() const {
    return m_link ? m_link->Field() : nullptr;
}
bool TEnhDBMemo::ReadOnly() const {
    return m_link->ReadOnly();
}
bool TEnhDBMemo::IsModified() const {
    return m_link && m_link->IsModified();
}

void TEnhDBMemo::Bind(TEnhDataSource* source, const QString& fieldName) {
    // The field name is set first, so the Rebind that SetDataSource triggers loads the new field
    // rather than the old one.
    m_link->SetFieldName(fieldName);
    m_link->SetDataSource(source);
}

void TEnhDBMemo::SetReadOnly(bool readOnly) {
    m_link->SetReadOnly(readOnly);
    // Applies the new flag to the box at once instead of waiting for the next editing-state
    // signal.
    EditingChange();
}

void TEnhDBMemo::SetAutoPopupMenu(bool on) {
    // A repeated true does not build a second menu, and a repeated false does nothing.
    if (on == AutoPopupMenu()) return;
    if (!on) {
        delete m_menu;
        m_menu = nullptr;
        return;
    }
    m_menu = new TEditMenu(this);
    m_menu->setObjectName(QStringLiteral("pcl") + objectName());
    connect(m_menu->UndoAction(), &QAction::triggered, this, &QPlainTextEdit::undo);
    connect(m_menu->CutAction(), &QAction::triggered, this, &QPlainTextEdit::cut);
    connect(m_menu->CopyAction(), &QAction::triggered, this, &QPlainTextEdit::copy);
    connect(m_menu->PasteAction(), &QAction::triggered, this, &QPlainTextEdit::paste);
    connect(m_menu->DeleteAction(), &QAction::triggered, this, [this] { textCursor().removeSelectedText(); });
    connect(m_menu->SelectAllAction(), &QAction::triggered, this, &QPlainTextEdit::selectAll);
}

void TEnhDBMemo::UpdateMenuItems() {
    if (!m_menu) return;
    // The record counts as editing only while the box itself accepts input, so a read-only box
    // disables cut, paste and delete.
    const bool editing = m_link->Editing() && !isReadOnly();
    const TMemoMenuState s =
        MemoMenuState(document()->isUndoAvailable(), editing, textCursor().hasSelection(),
                      !QApplication::clipboard()->text().isEmpty(), !document()->isEmpty());
    // Undo needs an editable box as well as the state's undo flag.
    m_menu->UndoAction()->setEnabled(s.undo && !isReadOnly());
    m_menu->CutAction()->setEnabled(s.cut);
    m_menu->CopyAction()->setEnabled(s.copy);
    m_menu->PasteAction()->setEnabled(s.paste);
    m_menu->DeleteAction()->setEnabled(s.remove);
    m_menu->SelectAllAction()->setEnabled(s.selectAll);
    const QList<QAction*> own = m_menu->OwnActions();
    if (!OnPopupMemoMenu) return;
    const auto actions = m_menu->actions();
    // Only items the window added are passed on, once per item per popup; separators and the
    // menu's own actions are skipped.
    for (QAction* a : actions)
        if (!a->isSeparator() && !own.contains(a)) OnPopupMemoMenu(a);
}

void TEnhDBMemo::DataChange() {
    if (!m_link) return;
    const TField* f = Field();
    const QString value = f ? f->AsString() : QString();
    // Text read again unchanged (the record going into edit) is no load.
    const bool load = value != toPlainText() || (m_line == 0 && f);
    // Covers both EditingChange and setPlainText, so the textChanged and cursorPositionChanged
    // signals they cause are not taken as user edits.
    m_loading = true;
    EditingChange();
    // Setting identical text is skipped, since setPlainText also clears the undo history and moves
    // the caret.
    if (value != toPlainText()) setPlainText(value);
    m_loading = false;
    if (f)
        UpdateCaret(load);
    else
        m_line = m_column = 0; // the next load reports both
}

void TEnhDBMemo::EditingChange() {
    // The null check covers calls made during destruction.
    if (m_link) setReadOnly(!m_link->CanModify());
}

void TEnhDBMemo::UpdateData() {
    TField* f = Field();
    if (!f) return;
    const QString text = toPlainText();
    // Empty text is stored as a null value, so clearing the box leaves the field null rather than
    // an empty string.
    f->SetValue(text.isEmpty() ? QVariant() : QVariant(text));
}

bool TEnhDBMemo::UpdateRecord() {
    try {
        m_link->UpdateRecord();
        return true;
    } catch (...) {
        // Focus returns to the box before the message, so the user is back at the refused text;
        // for a TFieldError the handler may then move the keys to that field's control.
        setFocus(Qt::OtherFocusReason);
        VareloEvents::HandleException(std::current_exception(), this);
        return false;
    }
}

void TEnhDBMemo::Reset() {
    m_link->Reset();
}

bool TEnhDBMemo::BeginChange() {
    if (m_link->Editing()) return true;
    bool editing = false;
    // An error from Edit is shown by RunGuarded and counts as a refusal.
    RunGuarded([&] { editing = m_link->Edit(); }, this);
    return editing;
}

void TEnhDBMemo::TextChanged() {
    if (m_loading || !m_link) return;
    if (!m_link->Editing()) {
        // A change that came without a key (drag and drop, input method): put
        // the record into edit and keep the text.
        const QString typed = toPlainText();
        // The text and caret are saved because putting the record into edit may reload the field's
        // value through the dataset's signals.
        const int caret = textCursor().position();
        if (!BeginChange()) {
            // On refusal the field's value is shown again and the dropped text is lost.
            m_link->Reset();
            return;
        }
        if (toPlainText() != typed) {
            m_loading = true;
            setPlainText(typed);
            QTextCursor c = textCursor();
            // The caret is clamped to the text's length before being restored.
            c.setPosition(std::min(caret, int(typed.size())));
            setTextCursor(c);
            m_loading = false;
        }
    }
    // Modified itself goes through Edit again and marks nothing when editing is not possible.
    m_link->Modified();
}

void TEnhDBMemo::UpdateCaret(bool force) {
    const QTextCursor c = textCursor();
    const int line = c.blockNumber() + 1;
    const int column = c.positionInBlock() + 1;
    const bool lineChanged = force || line != m_line;
    const bool columnChanged = force || column != m_column;
    // Stored before the callbacks run, so a callback reading CaretLine or CaretColumn sees the new
    // values.
    m_line = line;
    m_column = column;
    if (lineChanged && OnLineChanged) OnLineChanged(this, line);
    if (columnChanged && OnColumnChanged) OnColumnChanged(this, column);
}

void TEnhDBMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        const TField* f = Field();
        if (f && IsModified()) {
            // No is the default; the key is accepted either way, so the window does not act on
            // this Escape.
            if (AskYesNo(this, QString::fromUtf8(MemoDiscardQuestion), TDefaultButton::No)) Reset();
            event->accept();
            return;
        }
        event->ignore(); // nothing changed: the window may use it
        return;
    }
    // A read-only box never starts an edit; Return and Enter also count as changing the text.
    const bool changesText = !isReadOnly() && (KeyChangesText(event) || event->key() == Qt::Key_Return ||
                                               event->key() == Qt::Key_Enter);
    // A refused edit swallows the key, so the text stays as the field holds it.
    if (changesText && !BeginChange()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TEnhDBMemo::insertFromMimeData(const QMimeData* source) {
    // Pastes and drops arrive here; a refused edit drops the insert.
    if (!BeginChange()) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void TEnhDBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // The base handler runs first, and the text is written only for the focus reasons
    // IsLeavingFocus accepts.
    if (IsLeavingFocus(event->reason()) && IsModified()) UpdateRecord();
}

void TEnhDBMemo::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_menu) {
        // Ignoring the event lets the parent handle it when the menu is switched off.
        event->ignore();
        return;
    }
    UpdateMenuItems();
    m_menu->exec(event->globalPos());
    // exec returns when the menu closes; focus is put back on the box afterwards.
    setFocus(Qt::OtherFocusReason);
}

} // namespace varelo
