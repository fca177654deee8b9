/*
 * Turns field values into box text and back, turns edit masks into the toolkit's input masks,
 * builds the Greek edit menu, and implements TEnhDBEdit, a line edit tied to one field through a
 * TFieldDataLink. The link calls DataChange when the record or field changes, UpdateData when the
 * text must be written, and EditingChange when the record's edit state changes. The box calls
 * BeginChange before the first change and Modified after each one, and writes through UpdateRecord
 * on Enter or on leaving. Parse errors come up as VareloError from FieldValueFromText;
 * UpdateRecord catches them, puts the focus back with the text selected, and passes them to the
 * error handler.
 */
#include "enhdbedit.h"

#include "core/formats.h"
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "datasetmodel.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <cmath>

namespace varelo {

namespace {

// Tells an empty date or time mask, whose text holds only separators and blanks, from a typed
// value, so that the empty mask reads as null.
bool HasDigit(const QString& text) {
    for (QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

// Never returns, so the cases of FieldValueFromText need no return after calling it; the message
// quotes the trimmed text, the kind of value expected and the caption.
[[noreturn]] void RaiseNotA(const QString& what, const QString& caption, const QString& text) {
    throw VareloError(QStringLiteral("Η τιμή \"%1\" δεν είναι %2 για το πεδίο '%3'")
                          .arg(text.trimmed(), what, caption));
}

// With no format, an integer prints plainly through toLongLong and a float goes through
// FormatFloat with an empty format; with a format, integers and floats both go through FormatFloat
// as doubles.
QString NumberText(const QString& format, const QVariant& value, bool integer) {
    if (format.isEmpty())
        return integer ? QString::number(value.toLongLong()) : FormatFloat(QString(), value.toDouble());
    return FormatFloat(format, value.toDouble());
}

} // namespace

// ------------------------------------------------------------------ field texts

QString FieldDisplayText(const TField* field) {
    if (!field) return {};
    return TDataSetModel::DisplayText(field, field->Value());
}

QString FieldEditText(const TField* field) {
    if (!field) return {};
    const QVariant v = field->Value();
    if (v.isNull()) return {};
    const TFieldType t = field->DataType();
    if (t == TFieldType::Float || IsIntegerType(t)) {
        // The edit format wins; when it is empty, the display format is used for editing as well.
        const QString format = field->EditFormat().isEmpty() ? field->DisplayFormat() : field->EditFormat();
        return NumberText(format, v, IsIntegerType(t));
    }
    return FieldDisplayText(field);
}

// `field` must be non-null, since its type and name are read without a check; an empty caption
// falls back to the field's DisplayName.
QVariant FieldValueFromText(const TField* field, const QString& text, const QString& fieldCaption) {
    const QString trimmed = text.trimmed();
    const QString caption = fieldCaption.isEmpty() ? field->DisplayName() : fieldCaption;
    switch (field->DataType()) {
    case TFieldType::String:
    case TFieldType::Memo:
        // Strings keep their spaces: only a wholly empty text is null, so a text of two spaces is
        // stored as two spaces.
        return text.isEmpty() ? QVariant() : QVariant(text);
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::AutoInc: {
        if (trimmed.isEmpty()) return {};
        bool ok = false;
        const double v = ParseFloat(trimmed, &ok);
        // Parsed as a double so one check covers every case: "3" passes, "3.5" fails the trunc
        // test, and 3000000000 or -2147483648 fail the range test, because 2147483648 >
        // 2147483647.
        if (!ok || v != std::trunc(v) || std::fabs(v) > 2147483647.0)
            RaiseNotA(QStringLiteral("έγκυρος ακέραιος"), caption, text);
        return int(v);
    }
    case TFieldType::Float: {
        if (trimmed.isEmpty()) return {};
        QString number = trimmed;
        // A trailing percent sign is dropped and the number is kept as typed, so "12 %" reads as
        // 12 and is not divided by 100.
        if (number.endsWith(QLatin1Char('%'))) number = number.chopped(1).trimmed();
        bool ok = false;
        const double v = ParseFloat(number, &ok);
        if (!ok) RaiseNotA(QStringLiteral("έγκυρος αριθμός"), caption, text);
        return v;
    }
    case TFieldType::Date: {
        // A text with no digit, such as an empty date mask, is null; anything else must parse or
        // it is refused.
        if (!HasDigit(text)) return {};
        const QDate d = ParseDate(text);
        if (!d.isValid()) RaiseNotA(QStringLiteral("έγκυρη ημερομηνία"), caption, text);
        return d;
    }
    case TFieldType::Time: {
        if (!HasDigit(text)) return {};
        const QTime t = ParseTime(trimmed);
        if (!t.isValid()) RaiseNotA(QStringLiteral("έγκυρη ώρα"), caption, text);
        return t;
    }
    case TFieldType::DateTime: {
        if (!HasDigit(text)) return {};
        // Splits on spaces: a date alone gets midnight, a date and a time are combined, and three
        // or more parts are refused even when the first two parse.
        const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QDate d = ParseDate(parts.value(0));
        const QTime t = parts.size() > 1 ? ParseTime(parts[1]) : QTime(0, 0);
        if (!d.isValid() || !t.isValid() || parts.size() > 2)
            RaiseNotA(QStringLiteral("έγκυρη ημερομηνία"), caption, text);
        return QDateTime(d, t);
    }
    case TFieldType::Boolean: {
        if (trimmed.isEmpty()) return {};
        // Upper-casing makes the match ignore case; a word in neither list is refused.
        const QString s = trimmed.toUpper();
        if (s == QStringLiteral("ΝΑΙ") || s == QLatin1String("T") || s == QLatin1String("TRUE") ||
            s == QLatin1String("1"))
            return true;
        if (s == QStringLiteral("ΟΧΙ") || s == QStringLiteral("ΌΧΙ") || s == QLatin1String("F") ||
            s == QLatin1String("FALSE") || s == QLatin1String("0"))
            return false;
        // RaiseNotA never returns, so control never falls into the Blob case below.
        RaiseNotA(QStringLiteral("έγκυρη τιμή (Ναι/Οχι)"), caption, text);
    }
    case TFieldType::Blob:
        // A blob takes the text's UTF-8 bytes, and an empty text gives an empty, non-null array.
        return text.toUtf8();
    }
    // Any type not handled above keeps the text unchanged.
    return text;
}

// Worked example: "!99/99/9999;1; " splits into "!99/99/9999", "1" and " "; the '!' is dropped,
// each '9' becomes '0', and each '/' becomes the current date separator, giving "00/00/0000" with
// no blank suffix because the blank is a space.
QString InputMaskFromEditMask(const QString& editMask) {
    if (editMask.isEmpty()) return {};
    // Sections: mask ; keep literals ; blank character.
    QStringList sections;
    QString current;
    for (int i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask[i];
        // A backslash takes the next character with it into the current section, so an escaped ';'
        // does not start a new section.
        if (c == QLatin1Char('\\') && i + 1 < editMask.size()) {
            current += c;
            current += editMask[++i];
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    const QString mask = sections[0];
    // The blank is the first character of the third section, or '_' when that section is missing
    // or empty.
    const QChar blank = sections.size() > 2 && !sections[2].isEmpty() ? sections[2][0] : QLatin1Char('_');

    // These characters are mask codes to the toolkit; `literal` escapes them so a literal in the
    // source mask stays a literal.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    auto literal = [](QChar c) { return qtSpecial.contains(c) ? QStringLiteral("\\") + c : QString(c); };
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '!':
            break; // trims blanks on saving; the box needs nothing
        case '>':
            out += QLatin1Char('>');
            break;
        case '<':
            // The pair "<>" turns case conversion off, which the toolkit writes as '!'; both
            // characters are used up.
            if (i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case '\\':
            if (i + 1 < mask.size()) out += literal(mask[++i]);
            break;
        case 'L':
            out += QLatin1Char('A');
            break;
        case 'l':
            out += QLatin1Char('a');
            break;
        case 'A':
            out += QLatin1Char('N');
            break;
        case 'a':
            out += QLatin1Char('n');
            break;
        case 'C':
            out += QLatin1Char('X');
            break;
        case 'c':
            out += QLatin1Char('x');
            break;
        case '0':
            out += QLatin1Char('9');
            break;
        case '9':
            out += QLatin1Char('0');
            break;
        case '#':
            out += QLatin1Char('#');
            break;
        case '/':
            // The separators come from the program's formats and are escaped if they happen to be
            // mask codes.
            out += literal(Global().Formats().dateSeparator);
            break;
        case ':':
            out += literal(Global().Formats().timeSeparator);
            break;
        case '_':
            // An underscore in the mask is shown as a literal space.
            out += QLatin1Char(' ');
            break;
        default:
            out += literal(c);
            break;
        }
    }
    // The toolkit leaves out a blank that is a space; so does this, so that
    // the mask compares equal to the one the box reports.
    return blank == QLatin1Char(' ') ? out : out + QLatin1Char(';') + blank;
}

// ------------------------------------------------------------------ TEditMenu

TEditMenu::TEditMenu(QWidget* parent) : QMenu(parent) {
    // Actions are added in the order OwnActions returns them, with separators after undo and after
    // delete.
    m_undo = addAction(QStringLiteral("Αναίρεση"));
    addSeparator();
    m_cut = addAction(QStringLiteral("Αποκοπή"));
    m_copy = addAction(QStringLiteral("Αντιγραφή"));
    m_paste = addAction(QStringLiteral("Επικόλληση"));
    m_delete = addAction(QStringLiteral("Διαγραφή"));
    addSeparator();
    m_selectAll = addAction(QStringLiteral("Επιλογή όλων"));
}

QList<QAction*> TEditMenu::OwnActions() const {
    return {m_undo, m_cut, m_copy, m_paste, m_delete, m_selectAll};
}

// Standard shortcuts are checked first because they carry Ctrl; after that any Ctrl, Alt or Meta
// key counts as no change. For example, Ctrl+V is true through Paste, Ctrl+C is false, 'a' is
// true, and Tab is false because its text is not printable.
bool KeyChangesText(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = event->text();
    return !text.isEmpty() && text[0].isPrint();
}

TEditMenu* CreateLineEditMenu(QLineEdit* edit, bool pasteAllowed, std::function<bool()> beforeChange) {
    auto* menu = new TEditMenu(edit);
    const bool canChange = !edit->isReadOnly();
    // A password or no-echo box offers neither cut nor copy, but Delete below still works on its
    // selection.
    const bool selection = edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
    menu->UndoAction()->setEnabled(canChange && edit->isUndoAvailable());
    menu->CutAction()->setEnabled(canChange && selection);
    menu->CopyAction()->setEnabled(selection);
    // Paste needs a non-empty clipboard text and the caller's permission as well as a writable
    // box.
    menu->PasteAction()->setEnabled(canChange && pasteAllowed &&
                                    !QApplication::clipboard()->text().isEmpty());
    menu->DeleteAction()->setEnabled(canChange && edit->hasSelectedText());
    menu->SelectAllAction()->setEnabled(!edit->text().isEmpty());
    // Wraps a QLineEdit member so that `beforeChange` runs when the item is triggered; a false
    // result skips the change, and an empty function lets it run. Copy and Select all are
    // connected directly because they change nothing.
    auto changing = [edit, beforeChange](void (QLineEdit::*change)()) {
        return [edit, beforeChange, change] {
            if (!beforeChange || beforeChange()) (edit->*change)();
        };
    };
    QObject::connect(menu->UndoAction(), &QAction::triggered, edit, changing(&QLineEdit::undo));
    QObject::connect(menu->CutAction(), &QAction::triggered, edit, changing(&QLineEdit::cut));
    QObject::connect(menu->CopyAction(), &QAction::triggered, edit, &QLineEdit::copy);
    QObject::connect(menu->PasteAction(), &QAction::triggered, edit, changing(&QLineEdit::paste));
    QObject::connect(menu->DeleteAction(), &QAction::triggered, edit, changing(&QLineEdit::del));
    QObject::connect(menu->SelectAllAction(), &QAction::triggered, edit, &QLineEdit::selectAll);
    return menu;
}

// ------------------------------------------------------------------ TEnhDBEdit

TEnhDBEdit::TEnhDBEdit(QWidget* parent) : QLineEdit(parent), m_link(new TFieldDataLink(this)) {
    // The link drives the box through these three callbacks; textEdited fires only for changes
    // made by the user, not for setText.
    m_link->OnDataChange = [this] { DataChange(); };
    m_link->OnUpdateData = [this] { UpdateData(); };
    m_link->OnEditingChange = [this] { EditingChange(); };
    connect(this, &QLineEdit::textEdited, this, &TEnhDBEdit::TextEdited);
    // Read-only until the link says the field may be changed; EditingChange sets the real state.
    setReadOnly(true);
}

TEnhDBEdit::~TEnhDBEdit() {
    // Cut off before the link goes, so that a text change during teardown cannot reach TextEdited.
    disconnect(this, nullptr, this, nullptr);
    delete m_link; // before the subclass parts its callbacks reach are gone
    // Field, IsModified and EditingChange check m_link for null, so calls made after this point
    // return empty results.
    m_link = nullptr;
}

TEnhDataSource* TEnhDBEdit::DataSource() const {
    return m_link->DataSource();
}
void TEnhDBEdit::SetDataSource(TEnhDataSource* source) {
    m_link->SetDataSource(source);
}
QString TEnhDBEdit::FieldName() const {
    return m_link->FieldName();
}
void TEnhDBEdit::SetFieldName(const QString& name) {
    m_link->SetFieldName(name);
}
TField* TEnhDBEdit::Field() const {
    return m_link ? m_link->Field() : nullptr;
}
bool TEnhDBEdit::ReadOnly() const {
    return m_link->ReadOnly();
}
bool TEnhDBEdit::IsModified() const {
    return m_link && m_link->IsModified();
}

void TEnhDBEdit::Bind(TEnhDataSource* source, const QString& fieldName) {
    m_link->SetFieldName(fieldName);
    m_link->SetDataSource(source);
}

// Applied to the widget at once, since the link raises EditingChange only when the record's state
// changes.
void TEnhDBEdit::SetReadOnly(bool readOnly) {
    m_link->SetReadOnly(readOnly);
    EditingChange();
}

QVariant TEnhDBEdit::ValueFromText(const QString& text) const {
    return FieldValueFromText(Field(), text, FieldCaption(Field(), this));
}

QString TEnhDBEdit::TextFromField(bool editing) const {
    const TField* f = Field();
    if (!f) return {};
    return editing ? FieldEditText(f) : FieldDisplayText(f);
}

QString TEnhDBEdit::EditMaskFor(const TField* field) const {
    return field ? InputMaskFromEditMask(field->EditMask()) : QString();
}

// The text is set only when it differs, so an unchanged value keeps the caret and selection; a
// caret at 8 in text shortened to 5 characters goes to 5.
void TEnhDBEdit::ShowField() {
    const QString t = TextFromField(ShowsEditForm());
    if (t != text()) {
        const int caret = cursorPosition();
        setText(t);
        if (hasFocus()) setCursorPosition(std::min<int>(caret, int(t.size())));
    }
    // Runs even when nothing changed, so subclasses can update after every show.
    TextShown();
}

void TEnhDBEdit::FocusRefused() {
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    selectAll();
}

// A popup, a switch of active window and the menu bar count as staying in the box, so none of them
// writes the text.
bool IsLeavingFocus(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

void TEnhDBEdit::DataChange() {
    const TField* f = Field();
    const QString mask = EditMaskFor(f);
    // setInputMask replaces the text, so it is called only when the mask really changes.
    if (mask != inputMask()) setInputMask(mask);
    // Setting the length again would put the text back and lose the selection.
    const int length = f && f->DataType() == TFieldType::String && f->Size() > 0 ? f->Size() : 32767;
    // A text field of size 20 gets 20; other types, and sizes of 0, get 32767. A box with a mask
    // keeps the mask's length.
    if (mask.isEmpty() && maxLength() != length) setMaxLength(length);
    EditingChange();
    ShowField();
}

void TEnhDBEdit::EditingChange() {
    if (m_link) setReadOnly(!m_link->CanModify());
}

// Rethrows after refocusing, so the link's UpdateRecord and its callers see the refusal.
void TEnhDBEdit::UpdateData() {
    TField* f = Field();
    if (!f) return;
    try {
        f->SetValue(ValueFromText(text()));
    } catch (...) {
        FocusRefused();
        throw;
    }
}

// Catches every error, reports it and returns false, so key and focus handlers can stop without
// the error going further.
bool TEnhDBEdit::UpdateRecord() {
    try {
        m_link->UpdateRecord();
        return true;
    } catch (...) {
        FocusRefused();
        VareloEvents::HandleException(std::current_exception(), this);
        return false;
    }
}

void TEnhDBEdit::Reset() {
    m_link->Reset();
}

bool TEnhDBEdit::BeginChange() {
    if (m_link->Editing()) return true;
    bool editing = false;
    // Errors from Edit are reported inside RunGuarded; `editing` stays false and the change is
    // refused.
    RunGuarded([&] { editing = m_link->Edit(); }, this);
    return editing;
}

void TEnhDBEdit::TextEdited() {
    if (!m_link->Editing()) {
        // A change that came without a key (a drop, an input method). Putting
        // the record into edit reads it again and shows it: keep what the
        // user typed.
        const QString typed = text();
        const int caret = cursorPosition();
        if (!BeginChange()) {
            // The record would not go into edit: the field's value comes back over the typed text.
            m_link->Reset();
            return;
        }
        // Only a box without an input mask gets the typed text and caret back; a masked box keeps
        // what the reread showed.
        if (inputMask().isEmpty() && text() != typed) {
            setText(typed);
            setCursorPosition(caret);
        }
    }
    // Marks the link modified on every edit, which IsModified, Escape and focus-out check.
    m_link->Modified();
    TextShown();
}

void TEnhDBEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        if (IsModified()) {
            Reset();
            selectAll();
            event->accept();
        } else {
            event->ignore(); // nothing typed: the window may use it
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter writes the text first; a refused text eats the key, and an accepted one goes on to
        // the base class.
        if (!UpdateRecord()) {
            event->accept();
            return;
        }
        break;
    default:
        // A key that would change the text of a writable box first needs the record in edit; if
        // that is refused, the key is eaten.
        if (!isReadOnly() && KeyChangesText(event) && !BeginChange()) {
            event->accept();
            return;
        }
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TEnhDBEdit::focusInEvent(QFocusEvent* event) {
    // Shows the edit form on entry, unless typed text is waiting or the focus comes back from the
    // box's own popup.
    if (!IsModified() && event->reason() != Qt::PopupFocusReason) ShowField();
    QLineEdit::focusInEvent(event);
}

void TEnhDBEdit::focusOutEvent(QFocusEvent* event) {
    // The base class runs first; a refused write leaves the text and the focus handling to
    // FocusRefused.
    QLineEdit::focusOutEvent(event);
    if (!IsLeavingFocus(event->reason())) return;
    if (IsModified() && !UpdateRecord()) return;
    // Nothing waiting to be written: go back to the display form.
    if (!IsModified()) ShowField();
}

void TEnhDBEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives only while exec runs and is deleted right after; text changes from it go
    // through BeginChange first.
    TEditMenu* menu = CreateLineEditMenu(this, true, [this] { return BeginChange(); });
    menu->exec(event->globalPos());
    delete menu;
}

} // namespace varelo
