#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace varelo {

class TEnhDatabase;

// Writes many rows of one table through one prepared INSERT of several rows,
// executed again and again: on PostgreSQL every execution is a round trip to
// the server, on SQLite every preparation costs a parse. Rows are collected
// until the statement is full; Flush() writes what is left (with a statement
// of that many rows). The caller holds the transaction; a statement that
// fails throws as TEnhDatabase::Exec does and fails that transaction.
class TBulkInsert {
public:
    TBulkInsert(TEnhDatabase* db, const QString& table, const QStringList& fields, int rowsPerStatement = 200);
    ~TBulkInsert();
    TBulkInsert(const TBulkInsert&) = delete;
    TBulkInsert& operator=(const TBulkInsert&) = delete;

    // One row, its values in the order of the fields.
    void Add(const QVariantList& row);
    void Flush();
    qint64 Written() const { return m_written; }

private:
    QString Statement(int rows) const;
    void Write(QSqlQuery& q, int rows);

    TEnhDatabase* m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QSqlQuery m_full;
    bool m_prepared = false;
    QVariantList m_pending;
    qint64 m_written = 0;
};

} // namespace varelo
