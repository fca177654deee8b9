#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSqlQuery;

namespace varelo {

class TEnhDatabase;

// A query read once, front to back, with memory flat in its number of rows:
// what printouts and exports of millions of rows read through.
//
// On SQLite the statement is stepped on the connection itself. On PostgreSQL
// the server's rows would otherwise all come to the client at once; the
// stream asks for them one by one (single-row mode) on a connection of its
// own, because any other statement run meanwhile on the same connection (a
// look-up in a band event) would discard the rest of them. Inside an open
// transaction it stays on the program's connection, so that it sees what the
// transaction wrote, and then reads every row before handing out the first.
//
//     TRowStream rows(db, db->Expand("SELECT {CD}, {FIRM} FROM {PERSONS} ORDER BY {CD}"));
//     for (rows.Start(); rows.Next();)
//         use(rows.Value(0).toString(), rows.Value(1).toString());
class TRowStream {
public:
    TRowStream(TEnhDatabase* db, QString sql, QVariantList params = {});
    ~TRowStream();
    TRowStream(const TRowStream&) = delete;
    TRowStream& operator=(const TRowStream&) = delete;

    TEnhDatabase* Database() const { return m_db; }
    const QString& Sql() const { return m_sql; }
    const QVariantList& Params() const { return m_params; }

    // Runs the query (again): the stream stands before its first row.
    // Throws VareloError when the statement fails.
    void Start();
    // Moves to the next row; false after the last one (and before Start).
    bool Next();
    // A value of the current row by position, as the engine gives it (dates
    // are text on SQLite: QVariant::toDate reads them).
    QVariant Value(int column) const;
    int ColumnCount() const;
    // Ends the query and gives its connection back; Start runs it again.
    void Finish();

private:
    struct TState;
    TEnhDatabase* m_db;
    QString m_sql;
    QVariantList m_params;
    std::unique_ptr<TState> m_state;
};

} // namespace varelo
