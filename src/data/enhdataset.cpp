/*
 * Keeps one current row of a dataset whose rows come from the Do* hooks (DoFetch, DoCount, DoFind,
 * DoInsertRow and the others), together with a state of Inactive, Browse, Edit, Insert or
 * CalcFields. m_buffer holds the current row and m_oldBuffer the row as it was read. Edits go from
 * Edit, which locks and rereads the record, or from Insert/Append, to Post, which checks, numbers
 * and writes, optionally with a unit of work in one transaction, or to Cancel, which restores.
 * Each step fires TDataSetEvents on the dataset itself and on every attached TEnhDataSource.
 * Internal positions include DoPositionShift, while public ones (RecNo, MoveTo, RowAt) do not, and
 * Qt signals stay silent while controls are disabled.
 */
#include "enhdataset.h"

#include "autoincrement.h"
#include "enhdatabase.h"
#include "enhdatasource.h"
#include "greekfold.h"
#include "tabledef.h"
#include "unitofwork.h"
#include "vareloerror.h"

#include <algorithm>

namespace varelo {

namespace {

// The counter's number is a stored row's already: the post takes the next.
struct TNumberTaken {};
// Post tries again after each TNumberTaken and gives up, naming the counter table, once attempt
// reaches this count.
constexpr int MaxNumberAttempts = 1000;

} // namespace

// Lower-case names for the states; a value outside the enum gives an empty string.
QString StateName(TDataSetState s)
{
    switch (s) {
    case TDataSetState::Inactive: return QStringLiteral("inactive");
    case TDataSetState::Browse: return QStringLiteral("browse");
    case TDataSetState::Edit: return QStringLiteral("edit");
    case TDataSetState::Insert: return QStringLiteral("insert");
    case TDataSetState::CalcFields: return QStringLiteral("calcfields");
    }
    return {};
}

// ---------------------------------------------------------------- events

TEventGuard& TEventGuard::operator=(TEventGuard&& other) noexcept
{
    // The self-check matters because Remove would otherwise mark this guard's own entry removed
    // before taking it over.
    if (this != &other) {
        Remove();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

// The entry is only flagged, not erased, because its event may be firing; it leaves the list at
// the next Purge. Nothing happens when the entry is already gone.
void TEventGuard::Remove()
{
    if (const std::shared_ptr<Entry> e = m_entry.lock())
        e->removed = true;
    m_entry.reset();
}

// The guard holds the entry weakly, so it can remove this handler later without keeping it alive;
// Purge first drops entries flagged earlier.
TEventGuard TDataSetEvent::Add(TDataSetHandler handler)
{
    Purge();
    auto entry = std::make_shared<TEventGuard::Entry>();
    entry->handler = std::move(handler);
    m_entries.push_back(entry);
    return TEventGuard(entry);
}

// Unlike Add, this gives no guard, so the handler stays until the event itself goes.
TDataSetEvent& TDataSetEvent::operator+=(TDataSetHandler handler)
{
    Purge();
    auto entry = std::make_shared<TEventGuard::Entry>();
    entry->handler = std::move(handler);
    m_entries.push_back(std::move(entry));
    return *this;
}

// True only when at least one handler is neither flagged removed nor empty.
TDataSetEvent::operator bool() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const auto& e) { return !e->removed && e->handler; });
}

void TDataSetEvent::operator()(TEnhDataSet* dataset) const
{
    if (m_entries.empty())
        return;
    // The list may grow or shrink while handlers run: walk a copy, and keep
    // each entry alive while its handler runs.
    const auto entries = m_entries;
    // m_firing counts nested firings; while it is above zero Purge keeps flagged entries, so the
    // copy walked here and any outer walk stay valid. On an exception the count is restored and
    // the list purged before rethrowing.
    ++m_firing;
    try {
        for (const auto& e : entries)
            if (!e->removed && e->handler)
                e->handler(dataset);
    } catch (...) {
        --m_firing;
        Purge();
        throw;
    }
    --m_firing;
    Purge();
}

// For example, a handler that removes itself while firing is only flagged; it is erased after the
// outermost firing ends.
void TDataSetEvent::Purge() const
{
    if (m_firing > 0)
        return;
    std::erase_if(m_entries, [](const auto& e) { return e->removed; });
}

// ---------------------------------------------------------------- dataset

TEnhDataSet::TEnhDataSet(TEnhDatabase* db, QObject* parent) : QObject(parent), m_db(db) {}

// Walks a copy, so the loop stays valid if detaching a source changes m_listeners.
TEnhDataSet::~TEnhDataSet()
{
    // Sources outlive nothing of ours: detach them before we go.
    const auto sources = m_listeners;
    for (TEnhDataSource* s : sources)
        s->SetDataSet(nullptr);
}

// Null and repeated sources are ignored, so each source hears an event once.
void TEnhDataSet::AddListener(TEnhDataSource* source)
{
    if (source && !m_listeners.contains(source))
        m_listeners.append(source);
}

void TEnhDataSet::RemoveListener(TEnhDataSource* source) { m_listeners.removeAll(source); }

// The same TDataSetEvents member is called on the dataset and on each source through a member
// pointer.
void TEnhDataSet::Fire(TDataSetEvent TDataSetEvents::*event, bool listenersFirst)
{
    auto own = [&] {
        (this->*event)(this);
    };
    auto listeners = [&] {
        // A source removed by an earlier handler fails the contains check and is skipped; one
        // added meanwhile is not called this time.
        const auto list = m_listeners; // a handler may add or remove sources
        for (TEnhDataSource* s : list)
            if (m_listeners.contains(s))
                (s->*event)(this);
    };
    if (listenersFirst) {
        listeners();
        own();
    } else {
        own();
        listeners();
    }
}

// Signals only on a real change, and only while m_controlsDisabled is zero.
void TEnhDataSet::SetState(TDataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (!m_controlsDisabled)
        Q_EMIT stateChanged();
}

void TEnhDataSet::EmitCurrent()
{
    if (!m_controlsDisabled)
        Q_EMIT currentChanged();
}

void TEnhDataSet::NotifyRowsChanged()
{
    if (!m_controlsDisabled)
        Q_EMIT rowsChanged();
}

// m_controlsDisabled is a count. Only the call that brings it back to zero emits all three
// signals, so the controls catch up on whatever they missed; at zero already, nothing happens.
void TEnhDataSet::EnableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        Q_EMIT rowsChanged();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged();
    }
}

void TEnhDataSet::CheckActive() const
{
    if (!Active())
        throw VareloError(QStringLiteral("Ο πίνακας δεν είναι ανοιχτός"));
}

// ---------------------------------------------------------------- fields

TField* TEnhDataSet::DefineField(const TFieldDef& def)
{
    // The new field's index is the current field count, so fields are numbered in definition
    // order. Data fields must all exist before Open appends the calculated ones, because
    // m_dataFieldCount marks where the calculated fields start.
    auto f = std::make_unique<TField>(this, FieldCount(), def.name, def.type, def.size, def.required);
    if (!def.label.isEmpty())
        f->SetDisplayLabel(def.label);
    m_fields.push_back(std::move(f));
    m_dataFieldCount = FieldCount();
    return m_fields.back().get();
}

// Only the data fields, which are the columns the hooks read and write; calculated ones are left
// out.
QStringList TEnhDataSet::DataFieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_dataFieldCount; ++i)
        names << m_fields[size_t(i)]->FieldName();
    return names;
}

void TEnhDataSet::ClearFields()
{
    m_fields.clear();
    m_dataFieldCount = 0;
}

// The comparison ignores case and returns the first match, or null; FieldByName throws instead.
TField* TEnhDataSet::FindField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField* TEnhDataSet::FieldByName(const QString& name) const
{
    if (TField* f = FindField(name))
        return f;
    throw VareloError(QStringLiteral("Το πεδίο '%1' δεν υπάρχει").arg(name));
}

// Definitions are kept here and turned into fields at every Open, after the data fields.
void TEnhDataSet::AddCalcField(const QString& name, TFieldType type)
{
    if (Active())
        throw VareloError(QStringLiteral("Υπολογιζόμενο πεδίο προστίθεται μόνο σε κλειστό πίνακα"));
    m_calcDefs.append({name, type});
}

// "CD; NAME" gives the indexes of CD and NAME in that order; empty parts are skipped and an
// unknown name throws through FieldByName.
QList<int> TEnhDataSet::FieldIndexes(const QString& names) const
{
    QList<int> result;
    const QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& n : list)
        result << FieldByName(n.trimmed())->Index();
    return result;
}

// ---------------------------------------------------------------- open/close

void TEnhDataSet::Open()
{
    // The order matters: the fields are rebuilt and DoOpen defines the data fields, then the
    // calculated ones are appended, and only then are the numbering field and row 0 read.
    if (Active())
        return;
    FireListenersThenOwn(&TDataSetEvents::BeforeOpen);
    ClearFields();
    DoOpen();
    for (const auto& [name, type] : m_calcDefs)
        m_fields.push_back(std::make_unique<TField>(this, FieldCount(), name, type, 0, false, TFieldKind::Calculated));
    // A numbering field set while closed is checked here, against the fields that now exist.
    CheckAutoIncrementField();
    // Carried values are forgotten at every open.
    m_carrySlots = QVariantList(m_carryNames.size());
    m_state = TDataSetState::Browse;
    m_modified = false;
    m_newRecordMark = false;
    ReloadCurrent(0);
    NotifyRowsChanged();
    if (!m_controlsDisabled)
        Q_EMIT stateChanged();
    FireOwnThenListeners(&TDataSetEvents::AfterOpen);
}

void TEnhDataSet::Close()
{
    if (!Active())
        return;
    FireListenersThenOwn(&TDataSetEvents::BeforeClose);
    // Closing in the middle of an edit drops it without posting and releases the record lock.
    if (IsEditing()) {
        DoUnlockRecord();
        m_state = TDataSetState::Browse;
        m_modified = false;
    }
    DoClose();
    m_buffer.clear();
    m_oldBuffer.clear();
    // A position of -1 means there is no current row.
    m_pos = -1;
    m_eof = m_bof = true;
    SetState(TDataSetState::Inactive);
    NotifyRowsChanged();
    FireOwnThenListeners(&TDataSetEvents::AfterClose);
}

// ---------------------------------------------------------------- navigation

int TEnhDataSet::RecordCount()
{
    if (!Active())
        return 0;
    return DoCount();
}

// The public number leaves out the shift: with a shift of 10 and m_pos 12, RecNo gives 2. With no
// row it gives -1.
int TEnhDataSet::RecNo() const
{
    if (m_pos < 0)
        return -1;
    return m_pos - const_cast<TEnhDataSet*>(this)->DoPositionShift();
}

// -1 unless a record is being inserted; otherwise the public position where the new record stands.
int TEnhDataSet::InsertPosition() const
{
    if (m_state != TDataSetState::Insert)
        return -1;
    return m_insertPos - const_cast<TEnhDataSet*>(this)->DoPositionShift();
}

// A record being inserted counts as a row. A current row that still exists answers without the
// cost of DoCount.
bool TEnhDataSet::IsEmpty()
{
    if (!Active())
        return true;
    if (m_state == TDataSetState::Insert)
        return false;
    if (m_pos >= 0 && DoRowExists(m_pos))
        return false;
    return DoCount() == 0;
}

// False while inserting, and on the first row or with no row.
bool TEnhDataSet::HasPrior()
{
    return Active() && m_state != TDataSetState::Insert && m_pos > 0 && DoRowExists(m_pos - 1);
}

// False while inserting, and when no row follows or there is no current row.
bool TEnhDataSet::HasNext()
{
    return Active() && m_state != TDataSetState::Insert && m_pos >= 0 && DoRowExists(m_pos + 1);
}

// Pads the row to every field and clears the calculated slots. When neither the dataset nor any
// source has OnCalcFields, the slots stay null. Otherwise the handlers run with state CalcFields
// and m_calcRow pointing at this row, and both are restored afterwards, even on a throw or a
// nested call.
void TEnhDataSet::CalculateFields(QVariantList& row)
{
    if (m_dataFieldCount == FieldCount())
        return;
    while (row.size() < FieldCount())
        row.append(QVariant());
    for (int i = m_dataFieldCount; i < FieldCount(); ++i)
        row[i] = QVariant();
    if (!OnCalcFields && std::none_of(m_listeners.begin(), m_listeners.end(),
                                      [](TEnhDataSource* s) { return bool(s->OnCalcFields); }))
        return;
    QVariantList* saved = m_calcRow;
    const TDataSetState state = m_state;
    m_calcRow = &row;
    m_state = TDataSetState::CalcFields;
    try {
        FireListenersThenOwn(&TDataSetEvents::OnCalcFields);
    } catch (...) {
        m_calcRow = saved;
        m_state = state;
        throw;
    }
    m_calcRow = saved;
    m_state = state;
}

// There are three cases. If the row is fetched, no count is needed. If the dataset is empty, the
// result is a blank buffer with bof and eof set. Otherwise the position is clamped into range:
// with shift 0 and 5 rows, position 7 lands on 4. m_oldBuffer always ends equal to the new buffer.
void TEnhDataSet::ReloadCurrent(int position)
{
    QVariantList row;
    if (position >= 0 && DoFetch(position, row)) {
        // The usual case: the row is there; no count needed.
        m_pos = position;
        m_buffer = row;
        CalculateFields(m_buffer);
        m_eof = m_bof = false;
    } else if (const int count = DoCount(); count == 0) {
        m_pos = -1;
        m_buffer = QVariantList(FieldCount());
        m_eof = m_bof = true;
    } else {
        const int shift = DoPositionShift();
        m_pos = std::clamp(position, shift, shift + count - 1);
        row.clear();
        if (!DoFetch(m_pos, row))
            row = QVariantList(m_dataFieldCount);
        m_buffer = row;
        CalculateFields(m_buffer);
        m_eof = m_bof = false;
    }
    m_oldBuffer = m_buffer;
    EmitCurrent();
}

// A position outside the rows is clamped and sets bof or eof. For example, with shift 0 and 3
// rows, position -1 gives row 0 with bof set. The scroll events fire only when the current row
// really changes.
void TEnhDataSet::ScrollTo(int position)
{
    CheckActive();
    CheckBrowseMode();
    int target = position;
    bool beforeStart = false, beyondEnd = false;
    if (!DoRowExists(position)) {
        const int count = DoCount();
        if (count == 0) {
            m_eof = m_bof = true;
            return;
        }
        const int shift = DoPositionShift();
        beforeStart = position < shift;
        beyondEnd = position >= shift + count;
        target = std::clamp(position, shift, shift + count - 1);
    }
    if (target == m_pos) {
        m_eof = beyondEnd;
        m_bof = beforeStart;
        return;
    }
    FireListenersThenOwn(&TDataSetEvents::BeforeScroll);
    ReloadCurrent(target);
    m_eof = beyondEnd;
    m_bof = beforeStart;
    FireOwnThenListeners(&TDataSetEvents::AfterScroll);
}

// bof is always set after First; eof only when there is no row.
void TEnhDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    ScrollTo(DoFirstPosition());
    m_bof = true;
    m_eof = m_pos < 0;
}

// The hook may know the last position outright; otherwise it is shift plus count minus one, which
// is the shift itself when there are no rows.
void TEnhDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    int last = 0;
    if (!DoLastPosition(last))
        last = DoPositionShift() + std::max(0, DoCount() - 1);
    ScrollTo(last);
    m_eof = true;
    m_bof = m_pos < 0;
}

// On the last row, Next only sets eof, with no scroll events.
void TEnhDataSet::Next()
{
    CheckActive();
    CheckBrowseMode();
    if (m_pos < 0 || !DoRowExists(m_pos + 1)) {
        m_eof = true;
        return;
    }
    ScrollTo(m_pos + 1);
}

void TEnhDataSet::Prior()
{
    CheckActive();
    CheckBrowseMode();
    // On the first row, Prior only sets bof, with no scroll events.
    if (m_pos < 0 || !DoRowExists(m_pos - 1)) {
        m_bof = true;
        return;
    }
    ScrollTo(m_pos - 1);
}

// Returns the distance actually moved after clamping: on row 2 of 5 with shift 0, MoveBy(10) lands
// on row 4 and returns 2.
int TEnhDataSet::MoveBy(int distance)
{
    const int from = m_pos;
    ScrollTo(m_pos + distance);
    return m_pos - from;
}

// Takes a public position and adds the shift.
void TEnhDataSet::MoveTo(int position) { ScrollTo(position + DoPositionShift()); }

// Fallback that finds a position and then fetches it; it is false when the row cannot be found or
// fetched.
bool TEnhDataSet::DoFindRow(const QList<int>& fields, const QVariantList& values, TLocateOptions options,
                            QVariantList& row)
{
    const int pos = DoFind(fields, values, options);
    return pos >= 0 && DoFetch(pos, row);
}

// Each value is first converted by its field's Convert so that it compares as that field's type.
// The numbers of fields and values must match.
bool TEnhDataSet::Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    const QList<int> fields = FieldIndexes(keyFields);
    if (fields.size() != values.size())
        throw VareloError(QStringLiteral("Λάθος πλήθος τιμών αναζήτησης"));
    QVariantList converted;
    for (int i = 0; i < fields.size(); ++i)
        converted << Fields(fields[i])->Convert(values[i]);
    // The scroll events fire only if the found row differs from the current one.
    const int pos = DoFind(fields, converted, options);
    if (pos < 0)
        return false;
    if (pos != m_pos) {
        FireListenersThenOwn(&TDataSetEvents::BeforeScroll);
        ReloadCurrent(pos);
        FireOwnThenListeners(&TDataSetEvents::AfterScroll);
    }
    m_eof = m_bof = false;
    return true;
}

// Looks a row up without moving the current record or leaving an edit. Values beyond the number of
// key fields are ignored, and a miss returns a null QVariant.
QVariant TEnhDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    CheckActive();
    const QList<int> fields = FieldIndexes(keyFields);
    QVariantList converted;
    for (int i = 0; i < fields.size() && i < values.size(); ++i)
        converted << Fields(fields[i])->Convert(values[i]);
    QVariantList row;
    if (!DoFindRow(fields, converted, {}, row))
        return {};
    CalculateFields(row);
    return row.value(FieldByName(resultField)->Index());
}

// Remembers the public offset, drops the cached count and rows, and then finds the current record
// again by its values. A record that is gone leaves the cursor at the same offset, clamped by
// ReloadCurrent.
void TEnhDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    const int near = m_pos >= 0 ? m_pos - DoPositionShift() : 0;
    DoForgetCount();
    DoInvalidate();
    int pos = m_pos >= 0 ? DoPositionOf(m_buffer) : 0;
    if (pos < 0)
        pos = near;
    ReloadCurrent(std::max(pos, 0));
    NotifyRowsChanged();
}

// For the current row outside Insert, this returns the buffer, unposted edits included. A row that
// cannot be fetched comes back as all nulls.
QVariantList TEnhDataSet::RowAt(int position)
{
    CheckActive();
    const int at = position + DoPositionShift();
    if (at == m_pos && m_state != TDataSetState::Insert)
        return m_buffer;
    QVariantList row;
    if (!DoFetch(at, row))
        return QVariantList(FieldCount());
    CalculateFields(row);
    return row;
}

// ---------------------------------------------------------------- editing

void TEnhDataSet::FieldWritten(TField* field)
{
    m_modified = true;
    // Calculated fields follow the record as it is typed; the controls that
    // show one hear of its change as of any other field's.
    QVariantList calculated;
    const bool recalc = m_dataFieldCount < FieldCount() && field->FieldKind() == TFieldKind::Data;
    if (recalc) {
        calculated = m_buffer.mid(m_dataFieldCount);
        CalculateFields(m_buffer);
    }
    if (m_controlsDisabled)
        return;
    Q_EMIT fieldChanged(field);
    if (recalc)
        for (int i = m_dataFieldCount; i < FieldCount(); ++i)
            if (calculated.value(i - m_dataFieldCount) != m_buffer.value(i))
                Q_EMIT fieldChanged(Fields(i));
}

// An append, or an insert with no current row, places the new record after the last row; otherwise
// it takes the current row's place. With shift 0, 5 rows and row 2 current, Insert gives 2 and
// Append gives 5.
void TEnhDataSet::StartNewRecord(bool append)
{
    CheckActive();
    CheckBrowseMode();
    m_numberGiven = false;
    FireListenersThenOwn(&TDataSetEvents::BeforeInsert);
    FireListenersThenOwn(&TDataSetEvents::BeforeScroll);
    m_posBeforeInsert = m_pos;
    m_insertPos = append || m_pos < 0 ? DoPositionShift() + DoCount() : m_pos;
    m_oldBuffer = m_buffer;
    m_buffer = QVariantList(FieldCount());
    m_state = TDataSetState::Insert;
    m_modified = false;
    // New record: mark, own handler, carried values, listeners.
    m_newRecordMark = true;
    try {
        OnNewRecord(this);
        for (int i = 0; i < m_carryNames.size(); ++i) {
            if (m_carrySlots.value(i).isNull())
                continue;
            if (TField* f = FindField(m_carryNames[i]))
                m_buffer[f->Index()] = m_carrySlots[i];
        }
        const auto list = m_listeners;
        for (TEnhDataSource* s : list)
            s->OnNewRecord(this);
    } catch (...) {
        // A throwing new-record handler leaves the dataset browsing its previous row.
        m_state = TDataSetState::Browse;
        m_buffer = m_oldBuffer;
        m_modified = false;
        m_newRecordMark = false;
        throw;
    }
    // Cleared after the defaults and carried values are filled in, so an untouched new record
    // counts as unmodified and CheckBrowseMode cancels it instead of posting it.
    m_modified = false;
    CalculateFields(m_buffer);
    if (!m_controlsDisabled)
        Q_EMIT stateChanged();
    EmitCurrent();
    // After insert: own handler, number when asked at insert, listeners.
    AfterInsert(this);
    // With m_autoIncOnInsert the number is drawn at once; otherwise Post draws it.
    if (m_autoIncOnInsert)
        AssignNextNumber();
    const auto list = m_listeners;
    for (TEnhDataSource* s : list)
        s->AfterInsert(this);
    FireOwnThenListeners(&TDataSetEvents::AfterScroll);
}

void TEnhDataSet::Insert() { StartNewRecord(false); }
void TEnhDataSet::Append() { StartNewRecord(true); }

// On an empty dataset, Edit starts an insert instead.
void TEnhDataSet::Edit()
{
    CheckActive();
    if (IsEditing())
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    FireListenersThenOwn(&TDataSetEvents::BeforeEdit);
    // Read the record again under its lock, so that the edit starts from what
    // is stored now, not from what this window read earlier.
    DoLockRecord(m_buffer);
    try {
        DoInvalidate();
        QVariantList fresh;
        int pos = DoPositionOf(m_buffer);
        if (pos < 0 || !DoFetch(pos, fresh)) {
            DoUnlockRecord();
            throw VareloError(QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
        }
        // The position is taken from the fresh read, because other writers may have moved the
        // record.
        m_pos = pos;
        CalculateFields(fresh);
        m_buffer = fresh;
        m_oldBuffer = fresh;
    } catch (...) {
        DoUnlockRecord();
        throw;
    }
    m_state = TDataSetState::Edit;
    m_modified = false;
    m_newRecordMark = false;
    if (!m_controlsDisabled)
        Q_EMIT stateChanged();
    EmitCurrent();
    FireOwnThenListeners(&TDataSetEvents::AfterEdit);
}

// Only data fields are checked. AutoInc fields may be null because they are filled when written. A
// string field of size 10 holding 12 characters throws.
void TEnhDataSet::CheckRequiredFields()
{
    for (int i = 0; i < m_dataFieldCount; ++i) {
        TField* f = Fields(i);
        if (f->Required() && f->DataType() != TFieldType::AutoInc && m_buffer[i].isNull())
            throw VareloError(QStringLiteral("Το πεδίο '%1' πρέπει να έχει τιμή").arg(f->DisplayName()));
        if (f->DataType() == TFieldType::String && f->Size() > 0 && m_buffer[i].toString().size() > f->Size())
            throw VareloError(QStringLiteral("Το πεδίο '%1' δέχεται έως %2 χαρακτήρες")
                                  .arg(f->DisplayName())
                                  .arg(f->Size()));
    }
}

// updateRecord asks the controls to push pending input into the buffer before anything is checked.
void TEnhDataSet::Post()
{
    CheckActive();
    if (!IsEditing())
        return;
    Q_EMIT updateRecord();
    const bool inserting = m_state == TDataSetState::Insert;
    // Details post their open edits first, so that the master's checks see them.
    if (m_unit)
        m_unit->PrepareApply();
    FireListenersThenOwn(&TDataSetEvents::BeforePost);
    QVariantList row;
    // A number from the counter that a stored row already has (the counter
    // fell behind the data, as after an import) gives way to the next one.
    for (int attempt = 0;; ++attempt) {
        // Only fills a null numbering field. After a TNumberTaken the field is nulled, so each
        // pass draws the counter's next number.
        if (inserting)
            AssignNextNumber();
        CheckRequiredFields();
        row = m_buffer;
        try {
            if (m_unit) {
                // The master row and everything of the unit in one transaction, under
                // the lock taken by Edit. A failure rolls all back and leaves the
                // record being edited as it was.
                const QVariantList typed = m_buffer;
                try {
                    TTransaction tx(m_db);
                    WriteRow(inserting, row);
                    m_buffer = row; // what OnApply reads, engine-numbered fields included
                    m_unit->Apply(row);
                    tx.Commit();
                } catch (...) {
                    // Restores what was typed, so a retry or a later Cancel starts from the user's
                    // values rather than the engine-filled row.
                    m_buffer = typed;
                    throw;
                }
                m_unit->Committed();
            } else {
                WriteRow(inserting, row);
            }
            // The hook gets the previous row (empty for a new record) and the written one.
            DoRowWritten(inserting ? QVariantList() : m_oldBuffer, row);
            break;
        } catch (const TNumberTaken&) {
            if (attempt >= MaxNumberAttempts)
                throw VareloError(QStringLiteral("Δεν βρέθηκε ελεύθερος αριθμός εγγραφής στον πίνακα %1.\n"
                                                 "Εκτελέστε την αναδημιουργία της αρίθμησης.")
                                      .arg(CounterTableName()));
            m_buffer[AutoIncrement()->Index()] = QVariant();
        }
    }
    DoUnlockRecord();
    // The public offset to fall back on: for a new record, the row that was current before Insert.
    const int near = (inserting ? m_posBeforeInsert : m_pos) - DoPositionShift();
    DoInvalidate();
    m_buffer = row;
    m_state = TDataSetState::Browse;
    m_modified = false;
    // The written row is found again by its values, which include any fields the engine filled.
    const int pos = DoPositionOf(m_buffer);
    if (pos >= 0) {
        ReloadCurrent(pos);
    } else {
        // The record left the rows shown (range or filter): stay nearby.
        ReloadCurrent(std::max(near, 0));
    }
    NotifyRowsChanged();
    if (!m_controlsDisabled)
        Q_EMIT stateChanged();
    // After post: (every write is already committed) own handler, carry, listeners.
    AfterPost(this);
    // Only after an insert are the carried fields' values kept for the next new record; a field
    // that no longer exists keeps null, which StartNewRecord skips.
    if (inserting) {
        for (int i = 0; i < m_carryNames.size(); ++i) {
            const TField* f = FindField(m_carryNames[i]);
            m_carrySlots[i] = f ? row.value(f->Index()) : QVariant();
        }
    }
    const auto list = m_listeners;
    for (TEnhDataSource* s : list)
        s->AfterPost(this);
}

// A duplicate key on a number the counter just gave, while inserting, becomes TNumberTaken so that
// Post retries. Any other duplicate is reworded with this dataset's labels, unless one of its
// fields is unknown here, in which case the original error is rethrown.
void TEnhDataSet::WriteRow(bool inserting, QVariantList& row)
{
    try {
        if (inserting)
            DoInsertRow(row);
        else
            DoUpdateRow(m_oldBuffer, row);
    } catch (const TDuplicateKeyError& e) {
        const TField* number = AutoIncrement();
        if (inserting && m_numberGiven && number && e.fields().contains(number->FieldName(), Qt::CaseInsensitive))
            throw TNumberTaken();
        // Another workstation saved the same key after the checks ran: name
        // the fields as this dataset labels them.
        QStringList labels;
        for (const QString& f : e.fields()) {
            const TField* field = FindField(f);
            if (!field)
                throw;
            labels << field->DisplayName();
        }
        throw VareloError(DuplicateKeyMessage(labels));
    }
}

// A cancelled insert returns to the row that was current before it, or to row 0; a cancelled edit
// restores the row read by Edit. The unit of work is told in both cases.
void TEnhDataSet::Cancel()
{
    CheckActive();
    if (!IsEditing())
        return;
    FireListenersThenOwn(&TDataSetEvents::BeforeCancel);
    const bool inserting = m_state == TDataSetState::Insert;
    DoUnlockRecord();
    m_state = TDataSetState::Browse;
    m_modified = false;
    m_newRecordMark = false;
    if (inserting) {
        ReloadCurrent(std::max(m_posBeforeInsert, 0));
    } else {
        m_buffer = m_oldBuffer;
        EmitCurrent();
    }
    if (m_unit)
        m_unit->Cancelled();
    if (!m_controlsDisabled)
        Q_EMIT stateChanged();
    FireOwnThenListeners(&TDataSetEvents::AfterCancel);
}

// During an insert, Delete only discards the new record; an open edit is cancelled, not posted,
// before the stored row is deleted.
void TEnhDataSet::Delete()
{
    CheckActive();
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw VareloError(QStringLiteral("Δεν υπάρχει εγγραφή για διαγραφή"));
    if (m_state == TDataSetState::Edit)
        Cancel();
    FireListenersThenOwn(&TDataSetEvents::BeforeDelete);
    FireListenersThenOwn(&TDataSetEvents::BeforeScroll);
    // After the delete, the next record takes this offset; ReloadCurrent clamps it when the
    // deleted row was the last, so with shift 0 and rows 0 to 4, deleting row 4 lands on row 3.
    const int near = m_pos - DoPositionShift(); // where the next record will stand
    DoLockRecord(m_buffer);
    try {
        if (m_unit) {
            TTransaction tx(m_db);
            DoDeleteRow(m_buffer);
            m_unit->ApplyDelete(m_buffer);
            tx.Commit();
        } else {
            DoDeleteRow(m_buffer);
        }
    } catch (...) {
        DoUnlockRecord();
        throw;
    }
    DoRowWritten(m_buffer, {});
    DoUnlockRecord();
    DoInvalidate();
    ReloadCurrent(near);
    NotifyRowsChanged();
    FireOwnThenListeners(&TDataSetEvents::AfterDelete);
    FireOwnThenListeners(&TDataSetEvents::AfterScroll);
}

// Has no effect outside Edit and Insert.
void TEnhDataSet::MarkModified()
{
    if (IsEditing())
        m_modified = true;
}

// Runs before navigation and new records: modified edits are posted and untouched ones cancelled,
// so leaving a record saves it.
void TEnhDataSet::CheckBrowseMode()
{
    if (!IsEditing())
        return;
    Q_EMIT updateRecord();
    if (m_modified)
        Post();
    else
        Cancel();
}

// ---------------------------------------------------------------- numbering, carry

void TEnhDataSet::SetAutoIncrement(const QString& fieldName)
{
    m_autoIncName = fieldName;
    if (Active())
        CheckAutoIncrementField();
}

// A name that matches no field throws just as a non-integer field does.
void TEnhDataSet::CheckAutoIncrementField() const
{
    if (m_autoIncName.isEmpty())
        return;
    const TField* f = FindField(m_autoIncName);
    if (!f || !IsIntegerType(f->DataType()))
        throw VareloError(QStringLiteral("Only integer fields can be assigned to this property"));
}

TField* TEnhDataSet::AutoIncrement() const
{
    return m_autoIncName.isEmpty() ? nullptr : FindField(m_autoIncName);
}

// Does nothing when there is no numbering field, no database, no edit, or a value is already
// there, so a typed number is kept, or when the dataset gives no counter table. m_numberGiven
// tells WriteRow that a duplicate on this field came from the counter.
void TEnhDataSet::AssignNextNumber()
{
    TField* f = AutoIncrement();
    if (!f || !m_db || !IsEditing() || !m_buffer.value(f->Index()).isNull())
        return;
    const QString table = CounterTableName();
    if (table.isEmpty())
        return;
    const int number = m_db->NumberingProvider()->NextValue(table);
    m_buffer[f->Index()] = number;
    m_numberGiven = true;
    if (!m_controlsDisabled)
        Q_EMIT fieldChanged(f);
}

// Names are split on ';' and trimmed, empty parts are dropped, and every carried value is reset.
void TEnhDataSet::SetCarryFields(const QString& names)
{
    m_carryNames.clear();
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_carryNames << n.trimmed();
    m_carrySlots = QVariantList(m_carryNames.size());
}

} // namespace varelo
