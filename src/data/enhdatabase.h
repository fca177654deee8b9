#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include <QSqlQuery>

class QSqlError;

namespace varelo {

class TCustomAutoIncrement;
class TEnhQuery;
class TEnhTable;
struct TFieldDef;

enum class TEngine { SQLite, PostgreSQL };

// Where a database lives: an SQLite file, or a PostgreSQL server. The password
// of a server is never stored with the rest; it comes from the usual PostgreSQL
// means (a password file, PGPASSWORD) or is asked for and kept in memory only.
struct TConnectionInfo {
    TEngine engine = TEngine::SQLite;
    QString file; // SQLite
    QString host; // PostgreSQL: name, address, or a Unix-socket folder
    int port = 5432;
    QString database;
    QString user;
    QString password;
    bool readOnly = false;
};

// A lock held on one record for as long as the object lives; other programs
// that ask for the same record wait or fail. Released on destruction.
class TRecordLock {
public:
    virtual ~TRecordLock() = default;
};

// Cancels, from another thread, the statement a connection is running (the
// statement then fails as if with an error); nothing happens when the
// connection runs none. The connection must stay open while this lives.
class TStatementCanceller {
public:
    virtual ~TStatementCanceller() = default;
    virtual void Cancel() = 0;
};

// A connection to the program's database, on SQLite or PostgreSQL.
class TEnhDatabase : public QObject {
    Q_OBJECT
public:
    explicit TEnhDatabase(const QString& databaseName = QStringLiteral("dbMain"), QObject* parent = nullptr);
    ~TEnhDatabase() override;

    void Open(const TConnectionInfo& info); // throws VareloError with a Greek message
    void Close();
    bool Connected() const;

    TEngine Engine() const { return m_info.engine; }
    const TConnectionInfo& Info() const { return m_info; }
    QString DatabaseName() const { return m_name; }
    QString DriverName() const;
    // The data folder the database belongs to (empty when unknown).
    QString AliasPath() const { return m_aliasPath; }
    void SetAliasPath(const QString& path) { m_aliasPath = path; }

    QSqlDatabase& Sql() { return m_db; }

    // SQL-identifier of a table or field name as written in the catalogue:
    // quoted, so that reserved words work, and folded to the engine's case, so
    // that every capitalisation reaches the same object.
    QString Ident(const QString& name) const;
    // A statement with every "{Name}" replaced by Ident("Name"), so that rules
    // write "SELECT {CD} FROM {PRJS} WHERE {FLAGS} = ?" once for both engines.
    QString Expand(const QString& sql) const;
    // The column type of a field in CREATE TABLE.
    QString ColumnType(const TFieldDef& field) const;

    // Runs one statement with bound values; throws VareloError on failure.
    QSqlQuery Exec(const QString& sql, const QVariantList& params = {});
    QVariant Scalar(const QString& sql, const QVariantList& params = {});

    // The steps of Exec for a statement run again and again (many rows
    // written through one prepared statement): Prepare readies it on this
    // connection, ExecPrepared runs it with the values bound since. Both fail
    // as Exec does.
    void Prepare(QSqlQuery& q, const QString& sql);
    void ExecPrepared(QSqlQuery& q);
    // Called when next() gave false: a statement that failed while its rows
    // were read (SQLite works as rows are stepped, PostgreSQL sends them one
    // by one to a forward-only query) fails as Exec does, instead of ending
    // as if it had no more rows.
    void CheckFetched(const QSqlQuery& q);
    // How every failed statement ends: the running transaction is marked
    // failed (its Commit rolls back and says so), and a VareloError with the
    // Greek message is thrown (TDuplicateKeyError for a duplicate key).
    [[noreturn]] void Failed(const QSqlError& error);

    // Something that cancels, from another thread, what this connection runs.
    std::unique_ptr<TStatementCanceller> NewCanceller();
    // True when the query (written with "{Name}" identifiers) returns a row.
    bool Exists(const QString& sql, const QVariantList& params = {});
    bool TableExists(const QString& tableName);
    QStringList TableNames();

    // Transactions nest: only the outermost one reaches the engine. On SQLite a
    // transaction takes the write lock at once (BEGIN IMMEDIATE), so that it
    // never fails half-way for a lock another program took meanwhile.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_txDepth > 0; }

    TCustomAutoIncrement* NumberingProvider();

    // Sees every statement run through Exec with its values (diagnostics,
    // and the tests that check how the engine answers the statements).
    using TStatementTrace = std::function<void(const QString& sql, const QVariantList& params)>;
    void SetTrace(TStatementTrace trace) { m_trace = std::move(trace); }

    std::unique_ptr<TEnhQuery> NewQuery();
    std::unique_ptr<TEnhTable> NewTable(const QString& tableName, bool open);

    // Locks the record (table, key) against other programs; waits up to
    // waitMs milliseconds, then throws "Η εγγραφή χρησιμοποιείται από άλλο χρήστη".
    std::unique_ptr<TRecordLock> LockRecord(const QString& tableName, const QVariantList& key, int waitMs = 0);

private:
    QString m_name;
    QString m_connectionName;
    QString m_aliasPath;
    TConnectionInfo m_info;
    QSqlDatabase m_db;
    int m_txDepth = 0;
    bool m_txFailed = false;
    std::unique_ptr<TCustomAutoIncrement> m_numbering;
    TStatementTrace m_trace;
};

// A value as the engine stores it: SQLite keeps dates and times as ISO text
// and booleans as 0/1; PostgreSQL takes them as they are.
QVariant ToEngine(TEngine engine, const QVariant& v);

// Runs a block in one transaction: rolled back unless Commit() was reached.
class TTransaction {
public:
    explicit TTransaction(TEnhDatabase* db) : m_db(db) { m_db->StartTransaction(); }
    ~TTransaction();
    void Commit();

private:
    TEnhDatabase* m_db;
    bool m_done = false;
};

} // namespace varelo
