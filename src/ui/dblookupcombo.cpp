/*
 * Implements a code box that looks codes up in another dataset, with the code's description and a
 * drop-down list. Entries reads the list dataset lazily into m_entries and a folded-code index,
 * m_byCode. Changes to the list only mark that cache stale, and the next Entries, IndexOfCode or
 * Description call rereads it. Typed text is checked against the index when written
 * (ValueFromText). The description label sits between the code and the button, sized by
 * LayoutDescription. The pop-up shows the entries, runs its own type-ahead search, and hands the
 * chosen row back to Choose, which writes the code through the data link.
 */
#include "dblookupcombo.h"

#include "data/enhdataset.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"
#include "enhcalendar.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace varelo {

// Three passes, in order of preference. For example, with entries ("A1", "Βιβλία") and ("B2",
// "Αρχεία"), typing "a" matches the first code and returns 0. Typing "αρχ" matches no code, so the
// description pass returns 1. Empty text returns -1 at once.
int LookupTypeAhead(const QList<TLookupEntry>& entries, const QString& typed) {
    if (typed.isEmpty()) return -1;
    const QString t = FoldCase(typed);
    for (int i = 0; i < entries.size(); ++i)
        if (FoldCase(entries[i].code).startsWith(t)) return i;
    for (int i = 0; i < entries.size(); ++i)
        if (FoldCase(entries[i].description).startsWith(t)) return i;
    for (int i = 0; i < entries.size(); ++i)
        if (FoldCase(entries[i].description).contains(t)) return i;
    return -1;
}

QString UnknownCodeMessage(const QString& code, const QString& fieldName) {
    return QStringLiteral("Δεν υπάρχει κωδικός \"%1\" για το πεδίο '%2'").arg(code, fieldName);
}

namespace {

// The two columns of the drop-down list.
class TLookupModel : public QAbstractTableModel {
public:
    // A read-only model over a copy of the entries: column 0 holds the code and column 1 the
    // description, with no children.
    explicit TLookupModel(QObject* parent) : QAbstractTableModel(parent) {}
    void SetEntries(const QList<TLookupEntry>& entries) {
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const TLookupEntry& e = m_entries[index.row()];
        return index.column() == 0 ? e.code : e.description;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return section == 0 ? QStringLiteral("Κωδικός") : QStringLiteral("Περιγραφή");
    }

private:
    QList<TLookupEntry> m_entries;
};

// The drop-down list: a frameless pop-up with the codes and descriptions.
class TLookupPopup : public QFrame {
public:
    // As a Qt::Popup, the frame closes on a click outside it. Focus is forwarded to the table. The
    // event filter on the table lets Key act on keys before the table's own handling, such as its
    // built-in keyboard search.
    explicit TLookupPopup(TDBLookupCombo* owner)
        : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        m_model = new TLookupModel(this);
        m_view = new QTableView(this);
        m_view->setObjectName(QStringLiteral("lookupList"));
        m_view->setModel(m_model);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_view->setShowGrid(false);
        m_view->setWordWrap(false);
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->verticalHeader()->hide();
        m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Fixed rows, one font height plus 4, let Open compute the list's height from the row
        // count.
        m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
        m_view->horizontalHeader()->setStretchLastSection(true);
        m_view->horizontalHeader()->setHighlightSections(false);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->installEventFilter(this);
        layout->addWidget(m_view);
        setFocusProxy(m_view);
        QObject::connect(m_view, &QTableView::clicked, this,
                         [this](const QModelIndex& i) { Choose(i.row()); });
    }

    // Sizes the pop-up for at most 12 visible rows and places it by the box. For example, 30
    // entries show 12 rows and add the scroll bar's width. A code column of 40 becomes 48. A
    // 600-pixel description is capped at 420. With a 15-pixel scroll bar the width is 48 + 420 +
    // 15 + 2 = 485, or the box's width if that is wider. With no screen found, a very large area
    // stands in for the available geometry. The search text restarts on every opening.
    void Open(const QList<TLookupEntry>& entries, int current, const QRect& anchorRect) {
        m_anchorRect = anchorRect;
        m_search.clear();
        m_model->SetEntries(entries);
        m_view->resizeColumnToContents(0);
        const QFontMetrics fm = m_view->fontMetrics();
        const int codeWidth = m_view->columnWidth(0) + 8;
        m_view->setColumnWidth(0, codeWidth);
        int descriptionWidth = 0;
        for (const TLookupEntry& e : entries)
            descriptionWidth = std::max(descriptionWidth, fm.horizontalAdvance(e.description));
        const int rows = std::clamp(int(entries.size()), 1, 12);
        const int scroll = entries.size() > rows ? m_view->verticalScrollBar()->sizeHint().width() : 0;
        const int width =
            std::max(anchorRect.width(), codeWidth + std::min(descriptionWidth + 12, 420) + scroll + 2);
        const int height = rows * m_view->verticalHeader()->defaultSectionSize() +
                           m_view->horizontalHeader()->sizeHint().height() + 2;
        QScreen* screen = m_owner->screen() ? m_owner->screen() : QGuiApplication::primaryScreen();
        const QSize size(width, height);
        resize(size);
        move(PopupPosition(anchorRect, size,
                           screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20)));
        // With no current entry, the first row is selected. For an empty list, Select does
        // nothing.
        Select(current < 0 ? 0 : current);
        show();
        m_view->setFocus(Qt::PopupFocusReason);
    }

    QTableView* View() const { return m_view; }

protected:
    // Returning true stops the table from seeing a key that Key has used.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::KeyPress && Key(static_cast<QKeyEvent*>(event)))
            return true;
        return QFrame::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!Key(event)) QFrame::keyPressEvent(event);
    }

    // Without this attribute, the closing click would be replayed to the box, and a press on its
    // button would open the list again.
    void mousePressEvent(QMouseEvent* event) override {
        // A click on the box itself only closes the list.
        if (!rect().contains(event->position().toPoint()) &&
            m_anchorRect.contains(event->globalPosition().toPoint()))
            setAttribute(Qt::WA_NoMouseReplay);
        QFrame::mousePressEvent(event);
    }

private:
    // Returns true when the key was used. Up and Down without Alt fall through to the table for
    // moving the selection. The keypad modifier is masked out so keypad keys count the same as the
    // main ones.
    bool Key(QKeyEvent* event) {
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Choose(m_view->currentIndex().row());
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            hide();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (mods & Qt::AltModifier) {
                hide();
                return true;
            }
            return false;
        case Qt::Key_Backspace:
            m_search.chop(1);
            // Once the search is emptied, the selection stays where it was.
            if (!m_search.isEmpty()) Search(m_search);
            return true;
        default:
            break;
        }
        const QString text = event->text();
        // Empty or non-printable text and Ctrl or Alt combinations pass on unused.
        if (text.isEmpty() || !text[0].isPrint() || (mods & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // Letters add to the search; a letter that finds nothing so starts a new one.
        const QString extended = m_search + text;
        // For example, if the search holds "αβ" and "γ" is typed: when "αβγ" matches nothing, "γ"
        // alone is tried and, if found, starts a new search. If neither matches, the search stays
        // "αβ" and a beep sounds.
        if (Search(extended))
            m_search = extended;
        else if (Search(text))
            m_search = text;
        else
            QApplication::beep();
        return true;
    }

    bool Search(const QString& typed) {
        // Searches the owner's entries, whose positions are the row numbers given to the model at
        // Open.
        const int row = LookupTypeAhead(m_owner->Entries(), typed);
        if (row < 0) return false;
        Select(row);
        return true;
    }

    void Select(int row) {
        const QModelIndex index = m_model->index(row, 0);
        if (!index.isValid()) return;
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }

    // The list hides first. A row of -1, meaning no current index, only closes it.
    void Choose(int row) {
        hide();
        if (row >= 0) m_owner->Choose(row);
    }

    TDBLookupCombo* m_owner;
    TLookupModel* m_model;
    QTableView* m_view;
    QRect m_anchorRect;
    QString m_search;
};

} // namespace

// The label ignores the mouse, so clicks on the description fall through to the edit beneath it.
// Plain text keeps markup characters in a description literal.
TDBLookupCombo::TDBLookupCombo(QWidget* parent) : TDBDlgEdit(parent), m_description(new QLabel(this)) {
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setContentsMargins(4, 0, 0, 0);
    ColourDescription();
    LayoutDescription();
}

// Drops the list connections so the list's signals stop reaching ListChanged while this object is
// being destroyed.
TDBLookupCombo::~TDBLookupCombo() {
    for (const auto& c : m_listConnections)
        disconnect(c);
}

// Any previous list's connections are dropped first. Row changes and state changes of the new list
// both mark the entries stale. The closing ListChanged relays the description at once for the new
// list.
void TDBLookupCombo::SetListSource(TEnhDataSet* list, const QString& keyField,
                                   const QString& descriptionField) {
    for (const auto& c : m_listConnections)
        disconnect(c);
    m_listConnections.clear();
    m_list = list;
    m_keyField = keyField;
    m_descriptionField = descriptionField;
    if (list) {
        m_listConnections << connect(list, &TEnhDataSet::rowsChanged, this, &TDBLookupCombo::ListChanged);
        m_listConnections << connect(list, &TEnhDataSet::stateChanged, this, &TDBLookupCombo::ListChanged);
    }
    ListChanged();
}

// Only marks the cache stale; TextShown then redraws the description, which rereads the list
// through Description.
void TDBLookupCombo::ListChanged() {
    m_entriesRead = false;
    TextShown();
}

// The flag is set before reading, so an inactive or missing list, or a missing key field, leaves
// an empty list that stays cached until the next change. A missing description field gives empty
// descriptions. Codes are stored as the list spells them, but indexed trimmed and folded. With
// duplicates such as "a1" and "A1 ", the index keeps the first.
const QList<TLookupEntry>& TDBLookupCombo::Entries() const {
    if (m_entriesRead) return m_entries;
    m_entries.clear();
    m_byCode.clear();
    m_entriesRead = true;
    TEnhDataSet* list = m_list;
    if (!list || !list->Active()) return m_entries;
    const TField* key = list->FindField(m_keyField);
    const TField* description = list->FindField(m_descriptionField);
    if (!key) return m_entries;
    const int count = list->RecordCount();
    m_entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QVariantList row = list->RowAt(i);
        TLookupEntry e{row.value(key->Index()).toString(),
                       description ? row.value(description->Index()).toString().trimmed() : QString()};
        const QString folded = FoldCase(e.code.trimmed());
        if (!m_byCode.contains(folded)) m_byCode.insert(folded, int(m_entries.size()));
        m_entries.append(e);
    }
    return m_entries;
}

// The Entries call is needed before the hash lookup, so a stale index is never read.
int TDBLookupCombo::IndexOfCode(const QString& code) const {
    Entries(); // read the list when it changed
    return m_byCode.value(FoldCase(code.trimmed()), -1);
}

QString TDBLookupCombo::Description() const {
    const int i = IndexOfCode(text());
    return i >= 0 ? m_entries[i].description : QString();
}

// A blank box gives a null value. An unknown code throws with the field's caption. A known code
// returns the list's spelling, so " x99 " typed against "X99" stores "X99".
QVariant TDBLookupCombo::ValueFromText(const QString& text) const {
    const QString code = text.trimmed();
    if (code.isEmpty()) return {};
    const int i = IndexOfCode(code);
    if (i < 0) {
        throw VareloError(UnknownCodeMessage(code, FieldCaption(Field(), this)));
    }
    return m_entries[i].code;
}

void TDBLookupCombo::SetCodeWidth(int characters) {
    m_codeWidth = characters;
    LayoutDescription();
}

// For example, a field of size 4 gives 4 characters: the width of "0000" plus one average
// character plus 8 pixels. Without a set width or field size, 6 characters are used. The count is
// always clamped to 3–15.
int TDBLookupCombo::CodeAreaWidth() const {
    int chars = m_codeWidth;
    if (chars <= 0) {
        const TField* f = Field();
        chars = f && f->Size() > 0 ? f->Size() : 6;
    }
    chars = std::clamp(chars, 3, 15);
    const QFontMetrics fm = fontMetrics();
    return fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + fm.averageCharWidth() + 8;
}

// The room is what is left of the inner width after the button and code area. For example, a width
// of 300 with a frame of 2, a button of 16 and a code area of 60 leaves 220. The label then starts
// at x = 62, and an inner margin of 220 keeps typed text out of it. Under 40 pixels the
// description is hidden and the margin freed. Text is elided to the room minus 10.
void TDBLookupCombo::LayoutDescription() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int code = CodeAreaWidth();
    const int room = width() - 2 * frame - ButtonWidth() - code;
    if (room < 40) {
        m_description->hide();
        SetInnerMargin(0);
        return;
    }
    SetInnerMargin(room);
    m_description->setGeometry(frame + code, frame + 2, room - 2, height() - 2 * frame - 4);
    m_description->setText(m_description->fontMetrics().elidedText(Description(), Qt::ElideRight, room - 10));
    m_description->show();
}

void TDBLookupCombo::TextShown() {
    if (!m_description) return;
    // Relaid on each TextShown, so the description follows the code in the box.
    LayoutDescription();
}

void TDBLookupCombo::resizeEvent(QResizeEvent* event) {
    TDBDlgEdit::resizeEvent(event);
    LayoutDescription();
}

void TDBLookupCombo::changeEvent(QEvent* event) {
    TDBDlgEdit::changeEvent(event);
    // A font or style change alters the metrics the layout is computed from. An enabled or palette
    // change alters only the colour.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) LayoutDescription();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) ColourDescription();
}

void TDBLookupCombo::ColourDescription() {
    // Greyer than the code: it is shown, not typed.
    const QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::PlaceholderText);
    // The placeholder colour is taken from the active or disabled palette group. HexArgb keeps its
    // alpha in the style sheet.
    m_description->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(ink.name(QColor::HexArgb)));
}

// The button toggles the list open and closed.
void TDBLookupCombo::DoButtonClick() {
    if (IsDroppedDown())
        CloseUp();
    else
        DropDown();
}

// The pop-up is created on first use and reused afterwards. The current row is the exact code,
// else a type-ahead match on the typed text. If neither matches it stays -1, and Open selects the
// first row. The anchor is the box's rectangle in global coordinates.
void TDBLookupCombo::DropDown() {
    if (!m_popup) m_popup = new TLookupPopup(this);
    const QList<TLookupEntry>& entries = Entries();
    int current = IndexOfCode(text());
    if (current < 0) current = LookupTypeAhead(entries, text().trimmed());
    static_cast<TLookupPopup*>(m_popup)->Open(entries, current, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void TDBLookupCombo::CloseUp() {
    if (m_popup) m_popup->hide();
}

bool TDBLookupCombo::IsDroppedDown() const {
    return m_popup && m_popup->isVisible();
}

void TDBLookupCombo::Choose(int entryIndex) {
    const QList<TLookupEntry>& entries = Entries();
    // Out-of-range indexes, a read-only box and an unbound box are ignored.
    if (entryIndex < 0 || entryIndex >= entries.size() || isReadOnly() || !Field()) return;
    const QString code = entries[entryIndex].code;
    bool editing = false;
    // Editing starts through the data link under the error guard. If it fails or raises an error,
    // the box and the record are left untouched.
    RunGuarded([&] { editing = DataLink()->Edit(); }, this);
    if (!editing) return;
    setText(code);
    DataLink()->Modified();
    // The whole code is selected only when UpdateRecord returns true.
    if (UpdateRecord()) selectAll();
}

} // namespace varelo
