#pragma once

#include "enhmemdataset.h"

namespace varelo {

// The rows of a catalogue table that belong to one master record (a
// document's lines, a payment's settlement rows), held in memory while they
// are edited. Inserts, changes and deletes stay here, seen by this window
// only, until ApplyUpdates writes them inside the caller's transaction; the
// unit of work (unitofwork.h) drives it with its master.
class TCachedTable : public TEnhMemDataSet {
    Q_OBJECT
public:
    using TEnhMemDataSet::TEnhMemDataSet;
    ~TCachedTable() override;

    QString TableName() const;
    void SetTableName(const QString& name); // only while closed
    const TTableDef& Definition() const;
    QString CounterTableName() const override { return TableName(); }

    // The fields ("A;B") that tie a row to its master.
    QString LinkFields() const { return m_linkFields.join(QLatin1Char(';')); }
    void SetLinkFields(const QString& names);
    // Reads the rows whose link fields hold these values (none when a value is
    // empty) and takes them as the saved state. Opens the table when closed.
    void LoadLinked(const QVariantList& values);
    QVariantList LoadedLink() const { return m_loadedLink; }

    bool HasPendingUpdates() const { return m_dirty; }
    // Writes the pending changes, deletes first, then changes, then new rows,
    // every row carrying the given link values. Run inside a transaction; the
    // rows in memory change only at CommitUpdates, so a failed transaction
    // leaves the pending changes as they were, to be corrected and saved again.
    void ApplyUpdates(const QVariantList& linkValues);
    // The transaction committed: what was written becomes the saved state.
    void CommitUpdates();
    // Back to the saved state.
    void CancelUpdates();
    // Deletes every stored row with these link values (the master is being
    // deleted); inside the caller's transaction.
    void DeleteLinked(const QVariantList& linkValues);

protected:
    void DoOpen() override;
    void DoClose() override;
    void DoInsertRow(QVariantList& row) override;
    void DoUpdateRow(const QVariantList& oldRow, QVariantList& row) override;
    void DoDeleteRow(const QVariantList& row) override;

private:
    void ShowRows(const QList<QVariantList>& rows);
    const TTableDef* m_def = nullptr;
    QStringList m_linkFields;
    QVariantList m_loadedLink;
    QList<QVariantList> m_saved;  // the stored state, as m_rows holds rows
    QList<QVariantList> m_staged; // what ApplyUpdates wrote, until committed
    bool m_applied = false; // m_staged holds what the transaction wrote
    bool m_dirty = false;
};

} // namespace varelo
