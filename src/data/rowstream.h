#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QSqlQuery;

namespace varelo {

class TEnhDatabase;

// A query read once, front to back, with memory flat in its number of rows:
// what printouts and exports of millions of rows read through.
//
// The rows are read on a connection of the stream's own in a second thread,
// a few hundred rows ahead of the consumer and no further: the engine's work
// goes on while the rows already read are laid out or written, and a look-up
// the consumer runs meanwhile on the program's connection (a band event)
// disturbs nothing (on PostgreSQL it would discard the rest of the rows).
// Inside an open transaction the stream stays on the program's connection,
// so that it sees what the transaction wrote: SQLite steps the statement
// there; PostgreSQL reads every row before handing out the first.
//
//     TRowStream rows(db, db->Expand("SELECT {CD}, {FIRM} FROM {PERSONS} ORDER BY {CD}"));
//     for (rows.Start(); rows.Next();)
//         use(rows.Value(0).toString(), rows.Value(1).toString());
//
// A statement that fails, or a reader that fails in any way, is an error
// that Next() throws (as VareloError) once the rows read before it are used
// up. Leaving the stream early (Finish, Start again, destruction) cancels
// the statement the reader's connection is still running instead of
// waiting for its end.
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

    // Looks at every row as it is read, before the consumer sees it: in the
    // reader's thread when the stream reads in one, so it must touch nothing
    // the consumer uses. Whatever it throws there ends the stream with the
    // error Next() throws; on the consumer's own connection it reaches the
    // consumer as thrown. For checks that refuse rows, and for tests of a
    // reader that fails. Set before Start.
    using TRowCheck = std::function<void(const QVariant* values, int columns)>;
    void SetRowCheck(TRowCheck check) { m_check = std::move(check); }

private:
    class TPrefetch;
    struct TState;
    TEnhDatabase* m_db;
    QString m_sql;
    QVariantList m_params;
    TRowCheck m_check;
    std::unique_ptr<TState> m_state;
};

} // namespace varelo
