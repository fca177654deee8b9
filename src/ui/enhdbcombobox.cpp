/*
 * Binds a QComboBox to one field through a TFieldDataLink. The link's data, update and editing
 * callbacks drive DataChange, UpdateData and EditingChange, while the user's picks, typed text and
 * keys put the record into edit and mark the link modified. DataChange maps the field's string to
 * an entry with ComboIndexOfValue, and UpdateData maps the box back with ComboValueOf, so those
 * two functions must stay inverse for Items and Values. m_showing is raised around every change
 * the program makes to the box, so that Picked and TextEdited treat only user actions as edits.
 */
#include "enhdbcombobox.h"

#include "data/enhdatasource.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "enhdbedit.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace varelo {

// With values in use, only an exact match in `values` counts. Otherwise an exact item wins, then
// the first item that EqualFolded accepts. An empty value returns the exact result at once, so it
// gives -1 unless some item is empty. Example: items {"A","B"} and value "B" give 1.
int ComboIndexOfValue(const QStringList& items, const QStringList& values, bool valuesEnabled,
                      const QString& value) {
    if (valuesEnabled) return int(values.indexOf(value));
    const int exact = int(items.indexOf(value));
    if (exact >= 0 || value.isEmpty()) return exact;
    for (int i = 0; i < items.size(); ++i)
        if (EqualFolded(items[i], value)) return i;
    return -1;
}

// An index outside `values` (-1 when nothing is selected) gives a null variant. A box that takes
// typing stores its edit text, so text not in the list is kept. Example: values {"0","1"} and
// index 1 give "1"; index -1 gives null.
QVariant ComboValueOf(const QStringList& items, const QStringList& values, bool valuesEnabled, int index,
                      bool editable, const QString& editText) {
    if (valuesEnabled) return index >= 0 && index < values.size() ? QVariant(values[index]) : QVariant();
    const QString text = editable ? editText : index >= 0 && index < items.size() ? items[index] : QString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The box starts editable with NoInsert, so typed text never adds items. HookLineEdit connects the
// line edit Qt has just created.
TEnhDBComboBox::TEnhDBComboBox(QWidget* parent) : QComboBox(parent), m_link(new TFieldDataLink(this)) {
    m_link->OnDataChange = [this] { DataChange(); };
    m_link->OnUpdateData = [this] { UpdateData(); };
    m_link->OnEditingChange = [this] { EditingChange(); };
    setInsertPolicy(QComboBox::NoInsert);
    setEditable(true);
    HookLineEdit();
    connect(this, &QComboBox::activated, this, &TEnhDBComboBox::Picked);
}

// The box's signals to itself are cut and the link deleted before QComboBox's destructor runs.
// Clearing the box there then cannot reach Picked, and DataChange and Field see a null link.
TEnhDBComboBox::~TEnhDBComboBox() {
    disconnect(this, nullptr, this, nullptr);
    delete m_link;
    m_link = nullptr;
}

TEnhDataSource* TEnhDBComboBox::DataSource() const {
    return m_link->DataSource();
}
void TEnhDBComboBox::SetDataSource(TEnhDataSource* source) {
    m_link->SetDataSource(source);
}
QString TEnhDBComboBox::FieldName() const {
    return m_link->FieldName();
}
void TEnhDBComboBox::SetFieldName(const QString& name) {
    m_link->SetFieldName(name);
}
TField* TEnhDBComboBox::Field() const {
    return m_link ? m_link->Field() : nullptr;
}
bool TEnhDBComboBox::ReadOnly() const {
    return m_link->ReadOnly();
}

void TEnhDBComboBox::Bind(TEnhDataSource* source, const QString& fieldName) {
    m_link->SetFieldName(fieldName);
    m_link->SetDataSource(source);
}

// Called directly so that the line edit's read-only state follows at once.
void TEnhDBComboBox::SetReadOnly(bool readOnly) {
    m_link->SetReadOnly(readOnly);
    EditingChange();
}

// clear() and addItems move the current index. m_showing keeps those moves from counting as picks,
// and DataChange then selects the stored value among the new items.
void TEnhDBComboBox::SetItems(const QStringList& items) {
    m_items = items;
    m_showing = true;
    clear();
    addItems(items);
    m_showing = false;
    DataChange();
}

void TEnhDBComboBox::SetValues(const QStringList& values) {
    m_values = values;
    DataChange();
}

void TEnhDBComboBox::SetValuesEnabled(bool enabled) {
    m_valuesEnabled = enabled;
    // Values need a pick-only list, so turning them on turns typing off.
    if (enabled) SetEditable(false);
    DataChange();
}

void TEnhDBComboBox::SetEditable(bool editable) {
    m_showing = true;
    setEditable(editable && !m_valuesEnabled);
    if (isEditable()) setInsertPolicy(QComboBox::NoInsert);
    m_showing = false;
    // setEditable may create or drop the line edit, so it is hooked again, and DataChange sets its
    // length limit and text anew.
    HookLineEdit();
    DataChange();
}

void TEnhDBComboBox::HookLineEdit() {
    QLineEdit* edit = lineEdit();
    // m_hookedEdit keeps one line edit from being connected twice. The QPointer goes null when Qt
    // deletes the edit, so a replacement gets hooked.
    if (!edit || edit == m_hookedEdit) return;
    m_hookedEdit = edit;
    connect(edit, &QLineEdit::textEdited, this, &TEnhDBComboBox::TextEdited);
}

void TEnhDBComboBox::DataChange() {
    if (!m_link) return;
    HookLineEdit();
    EditingChange();
    const TField* f = Field();
    // Typing stops at the size of a text field, as in a bound edit.
    if (QLineEdit* edit = lineEdit()) {
        // A String field with a positive Size caps typing at that size; otherwise 32767,
        // QLineEdit's default, leaves it open.
        const int length = f && f->DataType() == TFieldType::String && f->Size() > 0 ? f->Size() : 32767;
        if (edit->maxLength() != length) edit->setMaxLength(length);
    }
    const QString value = f ? f->AsString() : QString();
    const int index = f ? ComboIndexOfValue(m_items, m_values, m_valuesEnabled, value) : -1;
    // Only what differs is set again, so that the caret and selection of a
    // box being typed into survive the record going into edit.
    m_showing = true;
    // Example: a stored "1" with values {"0","1"} selects index 1 and shows item 1's text. An
    // unknown stored "X" in a box that takes typing gives index -1 and shows "X".
    if (currentIndex() != index) setCurrentIndex(index);
    const QString shown = index >= 0 ? itemText(index) : value;
    if (isEditable() && currentText() != shown) setEditText(shown);
    m_showing = false;
}

void TEnhDBComboBox::EditingChange() {
    // A pick-only list has no line edit, so only Picked and keyPressEvent check whether it may
    // change.
    if (m_link && lineEdit()) lineEdit()->setReadOnly(!m_link->CanModify());
}

void TEnhDBComboBox::UpdateData() {
    TField* f = Field();
    if (!f) return;
    // The link calls this when it writes the record; the field gets the value ComboValueOf derives
    // from the current index and text.
    f->SetValue(
        ComboValueOf(m_items, m_values, m_valuesEnabled, currentIndex(), isEditable(), currentText()));
}

bool TEnhDBComboBox::UpdateRecord() {
    try {
        m_link->UpdateRecord();
        return true;
    } catch (...) {
        // On a refused write the focus comes back and the text is selected so it can be corrected.
        // False makes keyPressEvent swallow Enter.
        setFocus(Qt::OtherFocusReason);
        if (lineEdit()) lineEdit()->selectAll();
        VareloEvents::HandleException(std::current_exception(), this);
        return false;
    }
}

void TEnhDBComboBox::Picked(int index) {
    if (m_showing) return;
    // Edit may refresh the box from the record, which resets the index. The picked index is
    // therefore kept in the parameter and set again under m_showing before the write.
    bool editing = false;
    RunGuarded([&] { editing = m_link->Edit(); }, this);
    if (!editing) {
        DataChange(); // may not be changed: show the stored value again
        return;
    }
    // Putting the record into edit showed the stored value again.
    m_showing = true;
    setCurrentIndex(index);
    m_showing = false;
    m_link->Modified();
    UpdateRecord();
}

void TEnhDBComboBox::TextEdited() {
    if (m_showing) return;
    // This is the first keystroke outside edit. Edit may refresh the text, so the typed text and
    // caret are saved and restored. When the record may not be edited, Reset shows the stored
    // value again.
    if (!m_link->Editing()) {
        const QString typed = currentText();
        const int caret = lineEdit() ? lineEdit()->cursorPosition() : 0;
        bool editing = false;
        RunGuarded([&] { editing = m_link->Edit(); }, this);
        if (!editing) {
            m_link->Reset();
            return;
        }
        m_showing = true;
        setEditText(typed);
        if (lineEdit()) lineEdit()->setCursorPosition(caret);
        m_showing = false;
    }
    m_link->Modified();
}

void TEnhDBComboBox::ClearField() {
    bool editing = false;
    // Clearing also goes through Edit, so its checks apply; a refused edit skips the clear.
    RunGuarded([&] { editing = m_link->Edit(); }, this);
    if (!editing) return;
    RunGuarded([&] { Field()->Clear(); }, this);
}

void TEnhDBComboBox::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Escape undoes only a modified link and otherwise goes on to QComboBox. Enter goes on only
    // after the write succeeds.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!isEditable() && !ctrl) {
            if (m_link->CanModify()) ClearField();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (m_link->IsModified()) {
            m_link->Reset();
            if (lineEdit()) lineEdit()->selectAll();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!UpdateRecord()) {
            event->accept();
            return;
        }
        break;
    default:
        // Typing into a box that takes text: the record goes into edit first.
        if (isEditable() && m_link->CanModify() && KeyChangesText(event) && !m_link->Editing()) {
            bool editing = false;
            RunGuarded([&] { editing = m_link->Edit(); }, this);
            if (!editing) {
                event->accept();
                return;
            }
        }
        break;
    }
    QComboBox::keyPressEvent(event);
}

void TEnhDBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Typed text reaches the record when the focus leaves, without Enter.
    if (IsLeavingFocus(event->reason()) && m_link->IsModified()) UpdateRecord();
}

void TEnhDBComboBox::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the window unless the box is being worked in.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace varelo
