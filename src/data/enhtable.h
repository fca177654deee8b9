#pragma once

#include "enhdataset.h"

#include <QHash>
#include <QMap>
#include <QPointer>

namespace varelo {

struct TTableDef;
class TEnhDataSource;
class TOldRecord;
class TRecordLock;

// A table of the catalogue, read in the order of one of its indexes. Rows are
// fetched a page at a time, so that opening a table of a million rows, locating
// a key and scrolling never reads the whole table.
class TEnhTable : public TEnhDataSet {
    Q_OBJECT
public:
    explicit TEnhTable(TEnhDatabase* db, QObject* parent = nullptr);
    ~TEnhTable() override;

    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& name); // "PRSTRN.DB", "prstrn" ...; only while closed
    const TTableDef& Definition() const;

    // Order: a named secondary index, or field names "A;B" (empty: primary key).
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString& names);

    // Rows whose leading index fields lie between the two value lists (inclusive).
    void SetRange(const QVariantList& start, const QVariantList& end);
    void CancelRange();
    // An SQL condition on this table's fields, with its values bound to "?".
    // The condition's text comes from the program, never from input.
    // fixedFields names fields the condition holds to one value in every row
    // ("COMPANY_CD = ?"): reading on from a row then seeks on the index
    // fields after them, which the engines answer from the index at once.
    void SetFilter(const QString& condition, const QVariantList& values = {}, const QStringList& fixedFields = {});
    void ClearFilter() { SetFilter({}); }

    // Detail of a master dataset: shows the rows whose leading index fields
    // equal the master's fields (names "A;B"), following the master's record.
    void SetMasterSource(TEnhDataSet* master, const QString& masterFields);

    // Locate by the current index's leading fields.
    bool FindKey(const QVariantList& values);
    void FindNearest(const QVariantList& values);

    // Whether the table is kept on disk at once after every post and delete.
    // Every write is committed at once on both engines, so this only records
    // the choice.
    bool SafeWrite() const { return m_safeWrite; }
    void SetSafeWrite(bool on) { m_safeWrite = on; }

    // Kept with the table's definition; no behaviour.
    QString Neutral() const { return m_neutral; }
    void SetNeutral(const QString& field) { m_neutral = field; }

    TOldRecord* OldRecord();
    // A second opened view of the same table in the same order, for duplicate
    // checks that must not move this table's record. Owned by this table.
    TEnhTable* CloneTable();

    QString CounterTableName() const override { return m_tableName; }

    // How many rows this table has read from the database since it opened.
    qint64 RowsRead() const { return m_rowsRead; }

protected:
    void DoOpen() override;
    void DoClose() override;
    int DoCount() override;
    bool DoFetch(int position, QVariantList& row) override;
    void DoInsertRow(QVariantList& row) override;
    void DoUpdateRow(const QVariantList& oldRow, QVariantList& row) override;
    void DoDeleteRow(const QVariantList& row) override;
    int DoFind(const QList<int>& fields, const QVariantList& values, TLocateOptions options) override;
    int DoPositionOf(const QVariantList& row) override;
    void DoLockRecord(const QVariantList& row) override;
    void DoUnlockRecord() override;
    void DoInvalidate() override;
    void DoForgetCount() override { m_keptCount = -1; }
    void DoRowWritten(const QVariantList& oldRow, const QVariantList& row) override;
    // Whether a stored row (by its key) is among the rows shown.
    bool Shows(const QVariantList& row);
    int DoPositionShift() override;
    bool DoRowExists(int position) override;
    bool DoFindRow(const QList<int>& fields, const QVariantList& values, TLocateOptions options,
                   QVariantList& row) override;
    int DoFirstPosition() override;
    bool DoLastPosition(int& position) override;

private:
    struct OrderField {
        int field;
        bool descending;
        bool nullable;
    };
    // Which bound of the range a seek condition makes redundant: a seek past
    // a row of the range implies the range's start, one before it its end.
    enum class TSeek { None, After, Before };
    void BuildOrder();
    QString SelectList() const;
    // Leading fields of the order that the range or the master link hold to
    // one value: the seek compares only the fields after them.
    int FixedFields() const;
    QString WhereClause(QVariantList& params, TSeek seek = TSeek::None) const; // range, filter, master link
    QString OrderBy(bool reverse) const;
    // Condition "row comes before/after the given row in the current order".
    QString Beyond(const QVariantList& row, bool after, bool orEqual, QVariantList& params) const;
    QList<QVariantList> Select(const QString& extraCondition, const QVariantList& extraParams, bool reverse,
                               int limit, int offset, TSeek seek = TSeek::None);
    int CountWhere(const QString& extraCondition, const QVariantList& extraParams, TSeek seek = TSeek::None);
    void ApplyMasterValues();
    void CachePage(int page, const QList<QVariantList>& rows);
    // The cached row at a position (reading its page when needed), or null.
    const QVariantList* RowPtr(int position);
    void Reposition();
    QVariantList KeyOf(const QVariantList& row) const;

    QString m_tableName;
    const TTableDef* m_def = nullptr;
    QString m_indexName;
    QStringList m_indexFields;
    QList<OrderField> m_order;
    QVariantList m_rangeStart, m_rangeEnd;
    bool m_rangeOn = false;
    QString m_filter;
    QVariantList m_filterParams;
    QPointer<TEnhDataSet> m_master;
    QStringList m_masterFields;
    QVariantList m_masterValues;
    QMetaObject::Connection m_masterConnection;
    bool m_safeWrite = true;
    QString m_neutral;
    std::unique_ptr<TOldRecord> m_oldRecord;
    std::unique_ptr<TRecordLock> m_lock;

    // Page cache: rows by page number, at most a few dozen pages.
    static constexpr int PageSize = 100;
    QHash<int, QList<QVariantList>> m_pages;
    QList<int> m_pageUse;
    int m_count = -1;
    int m_lastPage = -1; // the page read last, still cached
    int m_readPage = -2; // the farthest page the last read brought in
    int m_readStep = 1;  // the direction of that read
    int m_readAhead = 1; // pages it read
    qint64 m_rowsRead = 0;
    // A row located without counting the rows before it stands at an
    // arbitrary position (AnchorPosition); positions around it are exact
    // relative to it, and the shift to the true positions is counted only
    // when somebody asks for a true position.
    static constexpr int AnchorPosition = 1'000'000'000;
    QVariantList m_anchorRow;
    int m_anchorPosition = 0;
    QList<int> m_keyFields; // the primary key's fields
    int m_shift = 0;
    bool m_shiftKnown = true;
    // Rows from the anchor to the end of the rows shown (the anchor read
    // among the last page), -1 when unknown: its true position is then the
    // count less these, which saves counting the rows before it.
    int m_anchorRowsToEnd = -1;
    QStringList m_filterFixed;
    // The count of the rows shown, kept across re-reads of the same rows
    // (another order, the last page, the same filter again): counting a
    // table of millions is the dearest statement a window runs. Forgotten
    // when this dataset writes, on Refresh and when the rows shown change.
    int m_keptCount = -1;
    QString m_countKey;
    QString CountKey() const;
    // FixedFields() and then the order fields the filter holds to one value.
    int SeekFixedFields() const;
    QList<QVariantList> FindRows(const QList<int>& fields, const QVariantList& values, TLocateOptions options, int limit);
    void Anchor(const QVariantList& row, const QList<QVariantList>& page, int position);
};

} // namespace varelo
