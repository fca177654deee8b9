#pragma once

#include "field.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace varelo {

class TEnhDatabase;
class TEnhDataSource;
class TUnitOfWork;
struct TFieldDef;

enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields };

using TDataSetHandler = std::function<void(TEnhDataSet*)>;

// A handler's registration on an event: destroying the guard (or Remove)
// takes the handler off. Move-only; an empty guard does nothing.
class TEventGuard {
public:
    struct Entry {
        TDataSetHandler handler;
        bool removed = false;
    };
    TEventGuard() = default;
    explicit TEventGuard(std::weak_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    TEventGuard(TEventGuard&& other) noexcept = default;
    TEventGuard& operator=(TEventGuard&& other) noexcept;
    TEventGuard(const TEventGuard&) = delete;
    TEventGuard& operator=(const TEventGuard&) = delete;
    ~TEventGuard() { Remove(); }
    void Remove();

private:
    std::weak_ptr<Entry> m_entry;
};

// Guards kept together, e.g. a window's hooks on its module's datasets; the
// handlers go when the holder goes or is cleared.
class TEventGuards {
public:
    TEventGuards& operator<<(TEventGuard&& guard)
    {
        m_guards.push_back(std::move(guard));
        return *this;
    }
    void Clear() { m_guards.clear(); }
    bool IsEmpty() const { return m_guards.empty(); }

private:
    std::vector<TEventGuard> m_guards;
};

// One dataset event with any number of handlers, called in the order they
// were added. A handler added with += stays for the life of the event's
// owner (the rules a data module puts on its own datasets); one added with
// Add() stays while its guard lives (a window's hooks, a rule on a dataset it
// does not own). A handler may add or remove handlers while it runs: removed
// ones are not called again, added ones run from the next firing on.
class TDataSetEvent {
public:
    TDataSetEvent() = default;
    TDataSetEvent(const TDataSetEvent&) = delete;
    TDataSetEvent& operator=(const TDataSetEvent&) = delete;

    [[nodiscard]] TEventGuard Add(TDataSetHandler handler);
    TDataSetEvent& operator+=(TDataSetHandler handler);
    // Whether any handler listens.
    explicit operator bool() const;
    void operator()(TEnhDataSet* dataset) const;

private:
    void Purge() const;
    mutable std::vector<std::shared_ptr<TEventGuard::Entry>> m_entries;
    mutable int m_firing = 0;
};

// The eighteen dataset events, in one place for datasets and data sources.
struct TDataSetEvents {
    TDataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetEvent OnNewRecord, OnCalcFields;
};

struct TLocateOptions {
    bool caseInsensitive = true;
    bool partialKey = false;
};

// Base of tables, queries and in-memory datasets: record states, fields of the
// current record, navigation by position, events with listeners, carry fields
// and automatic numbering. Subclasses supply the rows.
class TEnhDataSet : public QObject, public TDataSetEvents {
    Q_OBJECT
public:
    explicit TEnhDataSet(TEnhDatabase* db, QObject* parent = nullptr);
    ~TEnhDataSet() override;

    TEnhDatabase* Database() const { return m_db; }

    // --- listeners (IDataSetEventSource)
    void AddListener(TEnhDataSource* source);
    void RemoveListener(TEnhDataSource* source);
    const QList<TEnhDataSource*>& Listeners() const { return m_listeners; }

    // --- state
    TDataSetState State() const { return m_state; }
    bool Active() const { return m_state != TDataSetState::Inactive; }
    bool IsEditing() const { return m_state == TDataSetState::Edit || m_state == TDataSetState::Insert; }
    bool Modified() const { return m_modified; }
    // True from a new record's start until it is posted or edited again.
    bool NewRecordMark() const { return m_newRecordMark; }
    void Open();
    void Close();
    void SetActive(bool active) { active ? Open() : Close(); }

    // --- fields
    int FieldCount() const { return int(m_fields.size()); }
    TField* Fields(int i) const { return m_fields[size_t(i)].get(); }
    TField* FindField(const QString& name) const; // any capitalisation; null when absent
    TField* FieldByName(const QString& name) const; // throws when absent
    // Adds a field computed by OnCalcFields; only while the dataset is closed.
    void AddCalcField(const QString& name, TFieldType type);

    // --- navigation
    int RecordCount();
    int RecNo() const; // 0-based; -1 when empty
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty();
    // Whether a row comes before / after the current one: read from the
    // neighbouring rows, without counting the rows shown.
    bool HasPrior();
    bool HasNext();
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    void MoveTo(int position);
    bool Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options = {});
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);
    // Reads the rows again; stays on the same record when it still exists.
    void Refresh();
    // Values of every field (calculated ones computed) of the row at a position,
    // without moving the current record. Serves grids.
    QVariantList RowAt(int position);

    // --- editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // What refuses the current record's deletion, run before the user is
    // asked to confirm it (Delete runs BeforeDelete again): a refusal is
    // said at once and nothing is asked.
    TDataSetEvent CheckDelete;
    void CheckMayDelete() { CheckDelete(this); }
    // Posts a modified record, cancels an unmodified one.
    void CheckBrowseMode();
    // A bound control has typed text not yet written to its field: the record
    // counts as changed (the close guard asks before discarding it).
    void MarkModified();
    // Where the record being inserted stands among the rows: grids show it
    // there and the stored rows from that position on one row further down.
    int InsertPosition() const;

    // --- unit of work: set by TUnitOfWork on its master
    TUnitOfWork* UnitOfWork() const { return m_unit; }
    void SetUnitOfWork(TUnitOfWork* unit) { m_unit = unit; }

    // --- automatic numbering
    // Links the numbered field (integer fields only); kept across close and open.
    void SetAutoIncrement(const QString& fieldName);
    TField* AutoIncrement() const;
    bool AutoIncrementOnInsert() const { return m_autoIncOnInsert; }
    void SetAutoIncrementOnInsert(bool on) { m_autoIncOnInsert = on; }
    void AssignNextNumber();
    // The table whose counter numbers this dataset's rows.
    virtual QString CounterTableName() const { return {}; }

    // --- carry fields
    QString CarryFields() const { return m_carryNames.join(QLatin1Char(';')); }
    void SetCarryFields(const QString& names);

    // Suppresses the signals to bound controls during bulk work.
    void DisableControls() { ++m_controlsDisabled; }
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsDisabled > 0; }

    // Buffer the fields read and write: the current record, or the row being
    // computed during OnCalcFields of RowAt.
    QVariantList& ActiveBuffer() { return m_calcRow ? *m_calcRow : m_buffer; }
    const QVariantList& OldValues() const { return m_oldBuffer; }
    void FieldWritten(TField* field); // called by TField after a change

Q_SIGNALS:
    void stateChanged();
    void currentChanged();        // another record became current, or it was read again
    void fieldChanged(varelo::TField* field);
    void rowsChanged();           // rows were added, removed or reordered
    void updateRecord();          // before posting: bound controls write what they hold

protected:
    // Row provider of the subclass. Positions are 0-based within the rows the
    // dataset currently shows (after index order, range and filter).
    virtual void DoOpen() = 0;                     // define fields (DefineField) and prepare
    virtual void DoClose() = 0;
    virtual int DoCount() = 0;
    virtual bool DoFetch(int position, QVariantList& row) = 0;
    virtual void DoInsertRow(QVariantList& row) = 0; // may fill engine-numbered fields
    virtual void DoUpdateRow(const QVariantList& oldRow, QVariantList& row) = 0;
    virtual void DoDeleteRow(const QVariantList& row) = 0;
    // Position of the row with those values in those fields, or -1.
    virtual int DoFind(const QList<int>& fields, const QVariantList& values, TLocateOptions options) = 0;
    // Position of a row just written (found by its key), or -1 when it no
    // longer belongs to the rows shown.
    virtual int DoPositionOf(const QVariantList& row) = 0;
    virtual void DoLockRecord(const QVariantList&) {}
    virtual void DoUnlockRecord() {}
    virtual void DoInvalidate() {}                   // forget cached rows
    virtual void DoForgetCount() {}                  // Refresh: count the rows shown again
    // A row this dataset wrote and committed (oldRow empty for an insert, row
    // empty for a delete): the rows shown may have one more or one less.
    virtual void DoRowWritten(const QVariantList& oldRow, const QVariantList& row) {}
    // Positions the dataset works with may be shifted from the true ones (a
    // table that located a row without counting the rows before it): the
    // shift, worked out when asked. Next and Prior never ask.
    virtual int DoPositionShift() { return 0; }
    // Whether a row stands at the position, without counting the rows.
    virtual bool DoRowExists(int position) { return position >= 0 && position < DoCount(); }
    // The row with those values in those fields, without positioning.
    virtual bool DoFindRow(const QList<int>& fields, const QVariantList& values, TLocateOptions options, QVariantList& row);
    // Positions of the first and the last row; a table may go there without
    // counting (false: not here, use the count).
    virtual int DoFirstPosition() { return 0; }
    virtual bool DoLastPosition(int& position) { return false; }

    TField* DefineField(const TFieldDef& def);
    QStringList DataFieldNames() const;
    void ClearFields();
    int DataFieldCount() const { return m_dataFieldCount; }
    int CurrentPosition() const { return m_pos; } // as the dataset works with it
    QList<int> FieldIndexes(const QString& names) const; // "A;B" -> indexes; throws when unknown
    void ReloadCurrent(int position); // fetch and show the row at a position (clamped)
    void NotifyRowsChanged();
    void CheckActive() const;
    void CheckAutoIncrementField() const;

private:
    void Fire(TDataSetEvent TDataSetEvents::*event, bool listenersFirst);
    void FireListenersThenOwn(TDataSetEvent TDataSetEvents::*event) { Fire(event, true); }
    void FireOwnThenListeners(TDataSetEvent TDataSetEvents::*event) { Fire(event, false); }
    void SetState(TDataSetState s);
    void StartNewRecord(bool append);
    void CalculateFields(QVariantList& row);
    void CheckRequiredFields();
    void ScrollTo(int position);
    void EmitCurrent();
    void WriteRow(bool inserting, QVariantList& row);

    TEnhDatabase* m_db;
    std::vector<std::unique_ptr<TField>> m_fields;
    QList<QPair<QString, TFieldType>> m_calcDefs; // calculated fields, added at every open
    int m_dataFieldCount = 0;
    QList<TEnhDataSource*> m_listeners;
    TDataSetState m_state = TDataSetState::Inactive;
    QVariantList m_buffer, m_oldBuffer;
    QVariantList* m_calcRow = nullptr;
    int m_pos = -1;
    int m_posBeforeInsert = -1;
    int m_insertPos = -1;
    bool m_eof = true, m_bof = true;
    bool m_modified = false;
    bool m_newRecordMark = false;
    QString m_autoIncName;
    bool m_autoIncOnInsert = false;
    bool m_numberGiven = false; // the new record's number came from the counter
    QStringList m_carryNames;
    QVariantList m_carrySlots;
    int m_controlsDisabled = 0;
    TUnitOfWork* m_unit = nullptr;
};

QString StateName(TDataSetState s);

} // namespace varelo
