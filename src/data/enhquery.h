#pragma once

#include "enhmemdataset.h"

#include <QMap>

namespace varelo {

// An SQL query with named parameters (":name"). Its rows are read into memory
// when it opens. With QryTableName set to a catalogue table whose key fields it
// selects, its rows can be edited, inserted and deleted, which writes that table.
class TEnhQuery : public TEnhMemDataSet {
    Q_OBJECT
public:
    explicit TEnhQuery(TEnhDatabase* db, QObject* parent = nullptr);

    QString SQL() const { return m_sql; }
    void SetSQL(const QString& sql); // closes the query
    void SetParam(const QString& name, const QVariant& value);
    QVariant Param(const QString& name) const { return m_params.value(name.toLower()); }
    void ClearParams() { m_params.clear(); }

    // Runs a statement that returns no rows; the number of rows it changed.
    int ExecSQL();

    QString QryTableName() const { return m_qryTableName; }
    void SetQryTableName(const QString& name) { m_qryTableName = name; }
    QString CounterTableName() const override { return m_qryTableName; }

protected:
    void DoOpen() override;
    void DoClose() override;
    void DoInsertRow(QVariantList& row) override;
    void DoUpdateRow(const QVariantList& oldRow, QVariantList& row) override;
    void DoDeleteRow(const QVariantList& row) override;
    void DoLockRecord(const QVariantList& row) override;
    void DoUnlockRecord() override;

private:
    const struct TTableDef* UpdateTable() const;
    class TRowWriter Writer() const;
    QString m_sql;
    QMap<QString, QVariant> m_params;
    QString m_qryTableName;
    std::unique_ptr<class TRecordLock> m_lock;
};

} // namespace varelo
