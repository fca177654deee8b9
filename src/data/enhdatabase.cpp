#include "enhdatabase.h"

#include <QRegularExpression>

#include "autoincrement.h"
#include "enhquery.h"
#include "enhtable.h"
#include "greekfold.h"
#include "schema.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/vfs.h>

namespace varelo {

namespace {

// File systems on which SQLite's locking cannot be trusted.
bool IsNetworkFileSystem(const QString& folder)
{
    struct statfs st {};
    // When statfs fails, the folder is taken as local and Open goes on.
    if (statfs(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs and the like)
    case 0x5346414FUL: // AFS
        return true;
    default:
        return false;
    }
}

QString DbErrorText(const QSqlError& e)
{
    const QString native = e.nativeErrorCode();
    // The database's own text is preferred; the general text is used when it is empty.
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    // PostgreSQL's lock-not-available (55P03) and deadlock (40P01) codes and SQLite's "database is
    // locked" text get the message that another user is using the data; every other error gets the
    // generic message followed by the driver text.
    if (native == QLatin1String("55P03") || native == QLatin1String("40P01") ||
        text.contains(QLatin1String("database is locked")))
        return QStringLiteral("Τα δεδομένα χρησιμοποιούνται από άλλο χρήστη. Δοκιμάστε ξανά σε λίγο.");
    return QStringLiteral("Σφάλμα βάσης δεδομένων:\n%1").arg(text.trimmed());
}

// The table and fields of the unique key a failed write ran into, or an
// empty table when the failure was something else. SQLite names the columns
// ("UNIQUE constraint failed: PRMS.COMPANY_CD, PRMS.CD"); PostgreSQL names
// the constraint, which is the table's primary key or one of the catalogue's
// unique indexes.
QString DuplicateKey(const QSqlError& e, TEngine engine, QStringList& fields)
{
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (engine == TEngine::SQLite) {
        static const QRegularExpression re(QStringLiteral("UNIQUE constraint failed: ([^\n]+)"));
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            return {};
        QString table;
        // Each part reads "TABLE.COLUMN": section 0 is the table, the rest the column.
        // "PRMS.COMPANY_CD, PRMS.CD" gives table PRMS and fields COMPANY_CD and CD, spelled as in
        // the catalogue when found; table is rewritten each turn, so the last part's table is
        // returned.
        for (const QString& part : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = part.trimmed().section(QLatin1Char('.'), 0, 0);
            const QString c = part.trimmed().section(QLatin1Char('.'), 1);
            const TTableDef* def = TCatalogue::Instance().Find(t);
            table = def ? def->name : t;
            const TFieldDef* f = def ? def->Field(c) : nullptr;
            fields << (f ? f->name : c);
        }
        return table;
    }
    // 23505 is PostgreSQL's unique-violation code; any other code is not a duplicate.
    if (e.nativeErrorCode() != QLatin1String("23505"))
        return {};
    static const QRegularExpression re(QStringLiteral("constraint \"([^\"]+)\""));
    const QString constraint = re.match(text).captured(1);
    for (const TTableDef& def : TCatalogue::Instance().Tables()) {
        // A primary key is recognised by the name "<table>_pkey", compared without regard to case.
        if (constraint.compare(def.name + QStringLiteral("_pkey"), Qt::CaseInsensitive) == 0) {
            fields = def.primaryKey;
            return def.name;
        }
        for (const TIndexDef& idx : def.indexes)
            if (idx.unique && constraint.compare(PhysicalIndexName(def, idx.name), Qt::CaseInsensitive) == 0) {
                fields = idx.fields;
                return def.name;
            }
    }
    // A named constraint that is not in the catalogue returns "?", so Failed still reports a
    // duplicate, with no fields; no constraint name means no duplicate.
    return constraint.isEmpty() ? QString() : QStringLiteral("?");
}

QByteArray LockKey(const QString& table, const QVariantList& key)
{
    // The 0x1f separator keeps keys ("AB","C") and ("A","BC") apart; string values pass through
    // FoldCase, so values it maps alike share one lock.
    QString text = table.toUpper();
    for (const QVariant& v : key) {
        text += QChar(0x1f);
        text += v.typeId() == QMetaType::QString ? FoldCase(v.toString()) : v.toString();
    }
    // Only the first 8 bytes of the hash are kept: PostgreSQL uses them as the 64-bit advisory
    // lock number, SQLite as 16 hex digits in the lock file name.
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).left(8);
}

class FileRecordLock : public TRecordLock {
public:
    // A stale lock time of 0 keeps the lock file's age from making another holder's lock count as
    // stale.
    explicit FileRecordLock(const QString& path) : m_file(path) { m_file.setStaleLockTime(0); }
    bool TryLock(int waitMs) { return m_file.tryLock(waitMs); }
    // Unlocking on destruction removes the file and frees the record.
    ~FileRecordLock() override { m_file.unlock(); }

private:
    QLockFile m_file;
};

class AdvisoryRecordLock : public TRecordLock {
public:
    AdvisoryRecordLock(TEnhDatabase* db, qint64 key, QSet<QByteArray>* held, QByteArray id)
        : m_db(db), m_key(key), m_held(held), m_id(std::move(id))
    {
    }
    ~AdvisoryRecordLock() override
    {
        // The in-process mark is cleared before the connection check, so the key is freed here
        // even on a closed connection.
        m_held->remove(m_id);
        // On a closed connection no unlock is sent; PostgreSQL drops a session's advisory locks
        // when the session ends.
        if (!m_db->Connected())
            return;
        QSqlQuery q(m_db->Sql());
        q.prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
        q.addBindValue(m_key);
        q.exec();
    }

private:
    TEnhDatabase* m_db;
    qint64 m_key;
    QSet<QByteArray>* m_held;
    QByteArray m_id;
};

class HeldMark : public TRecordLock {
public:
    HeldMark(std::unique_ptr<TRecordLock> inner, QSet<QByteArray>* held, QByteArray id)
        : m_inner(std::move(inner)), m_held(held), m_id(std::move(id))
    {
    }
    // The mark is removed in the body; the file lock in m_inner is released afterwards, when the
    // member is destroyed.
    ~HeldMark() override { m_held->remove(m_id); }

private:
    std::unique_ptr<TRecordLock> m_inner;
    QSet<QByteArray>* m_held;
    QByteArray m_id;
};

// SQLite: the statement stops at its next step with SQLITE_INTERRUPT
// (sqlite3_interrupt may be called from any thread while the connection is
// open).
class SqliteCanceller : public TStatementCanceller {
public:
    explicit SqliteCanceller(sqlite3* handle) : m_handle(handle) {}
    void Cancel() override { sqlite3_interrupt(m_handle); }

private:
    sqlite3* m_handle;
};

// PostgreSQL: a cancel request through a connection of its own to the
// server, which stops the statement the session runs.
class PostgresCanceller : public TStatementCanceller {
public:
    // PQgetCancel copies what the request needs at construction, so Cancel works from another
    // thread; a null result makes Cancel do nothing.
    explicit PostgresCanceller(PGconn* conn) : m_cancel(PQgetCancel(conn)) {}
    void Cancel() override
    {
        // The buffer only receives PQcancel's error text, which is discarded.
        char error[256];
        if (m_cancel)
            PQcancel(m_cancel.get(), error, int(sizeof error));
    }

private:
    struct Free {
        void operator()(PGcancel* c) const { PQfreeCancel(c); }
    };
    std::unique_ptr<PGcancel, Free> m_cancel;
};

// Cancels nothing: a driver that gave no handle.
class NoCanceller : public TStatementCanceller {
public:
    void Cancel() override {}
};

const QString LockedMessage = QStringLiteral("Η εγγραφή χρησιμοποιείται από άλλο χρήστη");

} // namespace

QVariant ToEngine(TEngine engine, const QVariant& v)
{
    // Only SQLite values change: dates, times and timestamps become text in the shapes below,
    // matching the TEXT columns ColumnType gives them, and booleans become 1 or 0. PostgreSQL
    // values and nulls pass unchanged.
    if (engine != TEngine::SQLite || v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}


TEnhDatabase::TEnhDatabase(const QString& databaseName, QObject* parent)
    : QObject(parent), m_name(databaseName),
      m_connectionName(databaseName + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128))
{
}

TEnhDatabase::~TEnhDatabase() { Close(); }

void TEnhDatabase::Open(const TConnectionInfo& info)
{
    // Closing first keeps a reopened object from leaving its previous connection registered.
    Close();
    m_info = info;
    if (info.engine == TEngine::SQLite) {
        const QFileInfo fi(info.file);
        const QString folder = fi.absolutePath();
        if (!QFileInfo(folder).isDir())
            throw VareloError(QStringLiteral("Ο φάκελος δεδομένων \"%1\" δεν υπάρχει").arg(folder));
        if (IsNetworkFileSystem(folder))
            throw VareloError(QStringLiteral(
                "Ο φάκελος δεδομένων \"%1\" βρίσκεται σε δίσκο δικτύου.\n"
                "Σε δίσκο δικτύου τα δεδομένα δεν προστατεύονται από ταυτόχρονη χρήση.\n"
                "Για εργασία από πολλούς σταθμούς χρησιμοποιήστε διακομιστή PostgreSQL.")
                                  .arg(folder));
        // The folder is stored only when no alias path is set yet; LockRecord builds its Locks
        // folder there.
        if (m_aliasPath.isEmpty())
            m_aliasPath = folder;
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_db.setDatabaseName(fi.absoluteFilePath());
        // A statement waits up to 10000 ms for another connection's lock before failing with
        // "database is locked".
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
        if (info.readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        m_db.setConnectOptions(options);
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        m_db.setHostName(info.host);
        m_db.setPort(info.port);
        m_db.setDatabaseName(info.database);
        m_db.setUserName(info.user);
        if (!info.password.isEmpty())
            m_db.setPassword(info.password);
        m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!m_db.open()) {
        const QString why = m_db.lastError().text().trimmed();
        // The handle is dropped before removeDatabase, since Qt warns about removing a connection
        // that is still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        const QString where = info.engine == TEngine::SQLite
                                  ? info.file
                                  : QStringLiteral("%1@%2:%3/%4").arg(info.user, info.host).arg(info.port).arg(info.database);
        throw VareloError(QStringLiteral("Δεν ήταν δυνατή η σύνδεση με τη βάση δεδομένων \"%1\":\n%2").arg(where, why));
    }
    if (info.engine == TEngine::SQLite) {
        const QVariant handle = m_db.driver()->handle();
        // String columns are declared with the fold collation (see ColumnType), and SQLite rejects
        // a collation it has not been given, so it is registered on the raw handle straight after
        // opening.
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            if (sqlite3* h = *static_cast<sqlite3* const*>(handle.data()))
                RegisterFoldCollation(h);
        }
        // WAL and synchronous mode are set only on writable opens, because switching to WAL writes
        // to the database file.
        if (!info.readOnly) {
            Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        Exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // A desktop program over a file of years of books: 64 MB of page
        // cache instead of SQLite's 2 MB, the file mapped into memory (up to
        // 1 GB) so that reads skip a copy, and sorts kept in memory.
        Exec(QStringLiteral("PRAGMA cache_size=-65536"));
        Exec(QStringLiteral("PRAGMA mmap_size=1073741824"));
        Exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    } else {
        // Server notices below the warning level are not sent to the client.
        Exec(QStringLiteral("SET client_min_messages = warning"));
        // A row another workstation holds is waited for 10 seconds, then the
        // statement fails with a message instead of hanging.
        Exec(QStringLiteral("SET lock_timeout = '10s'"));
    }
}

void TEnhDatabase::Close()
{
    m_numbering.reset();
    if (m_db.isValid()) {
        if (m_txDepth > 0 && m_db.isOpen())
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_txDepth = 0;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool TEnhDatabase::Connected() const { return m_db.isValid() && m_db.isOpen(); }

QString TEnhDatabase::DriverName() const
{
    return m_info.engine == TEngine::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRESQL");
}

QString TEnhDatabase::Ident(const QString& name) const
{
    QString n = name;
    // Embedded double quotes are doubled. PostgreSQL names are lower-cased to match how it folds
    // unquoted names, so "CompanyCd" is quoted as "companycd" there and as "CompanyCd" on SQLite.
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (m_info.engine == TEngine::PostgreSQL)
        n = n.toLower();
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString TEnhDatabase::Expand(const QString& sql) const
{
    // Only braces around word characters are replaced; other text passes through. On SQLite
    // "SELECT {CD} FROM {PRMS}" becomes SELECT "CD" FROM "PRMS".
    static const QRegularExpression name(QStringLiteral("\\{(\\w+)\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += sql.mid(last, m.capturedStart() - last) + Ident(m.captured(1));
        last = m.capturedEnd();
    }
    return out + sql.mid(last);
}

bool TEnhDatabase::Exists(const QString& sql, const QVariantList& params)
{
    // The EXISTS wrapper always returns one row holding 0 or 1.
    return Scalar(QStringLiteral("SELECT CASE WHEN EXISTS (%1) THEN 1 ELSE 0 END").arg(Expand(sql)), params).toInt() == 1;
}

QString TEnhDatabase::ColumnType(const TFieldDef& f) const
{
    const bool pg = m_info.engine == TEngine::PostgreSQL;
    switch (f.type) {
    case TFieldType::String:
        // Strings carry the fold collation on both engines; PostgreSQL turns a positive size into
        // a varchar length, while SQLite's TEXT has no size.
        if (pg)
            return (f.size > 0 ? QStringLiteral("varchar(%1)").arg(f.size) : QStringLiteral("text")) +
                   QStringLiteral(" COLLATE ") + QLatin1String(PostgresFoldCollation);
        return QStringLiteral("TEXT COLLATE ") + QLatin1String(SqliteFoldCollation);
    case TFieldType::Memo:
        return pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    case TFieldType::SmallInt:
        return pg ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
    case TFieldType::Integer:
        return pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    case TFieldType::AutoInc:
        return pg ? QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY") : QStringLiteral("INTEGER");
    case TFieldType::Float:
        return pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    case TFieldType::Boolean:
        return pg ? QStringLiteral("boolean") : QStringLiteral("INTEGER");
    case TFieldType::Date:
        return pg ? QStringLiteral("date") : QStringLiteral("TEXT");
    case TFieldType::Time:
        return pg ? QStringLiteral("time") : QStringLiteral("TEXT");
    case TFieldType::DateTime:
        return pg ? QStringLiteral("timestamp") : QStringLiteral("TEXT");
    case TFieldType::Blob:
        return pg ? QStringLiteral("bytea") : QStringLiteral("BLOB");
    }
    // Reached only for a type value the switch does not list.
    return QStringLiteral("TEXT");
}

QSqlQuery TEnhDatabase::Exec(const QString& sql, const QVariantList& params)
{
    if (!Connected())
        throw VareloError(QStringLiteral("Η βάση δεδομένων \"%1\" δεν είναι ανοιχτή").arg(m_name));
    // The trace receives the text and the parameters before engine conversion.
    if (m_trace)
        m_trace(sql, params);
    QSqlQuery q(m_db);
    // Forward-only lets next() move on without the driver keeping the rows already read.
    q.setForwardOnly(true);
    // A statement without parameters runs directly, with no prepare step.
    if (params.isEmpty()) {
        if (!q.exec(sql))
            Failed(q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        Failed(q.lastError());
    for (const QVariant& p : params)
        q.addBindValue(ToEngine(m_info.engine, p));
    if (!q.exec())
        Failed(q.lastError());
    return q;
}

void TEnhDatabase::Prepare(QSqlQuery& q, const QString& sql)
{
    if (!Connected())
        throw VareloError(QStringLiteral("Η βάση δεδομένων \"%1\" δεν είναι ανοιχτή").arg(m_name));
    // Prepare and ExecPrepared let a caller prepare once, then bind and run repeatedly;
    // ExecPrepared itself does not check the connection.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Failed(q.lastError());
}

void TEnhDatabase::ExecPrepared(QSqlQuery& q)
{
    if (m_trace)
        m_trace(q.lastQuery(), q.boundValues());
    if (!q.exec())
        Failed(q.lastError());
}

void TEnhDatabase::CheckFetched(const QSqlQuery& q)
{
    // A fetch error shows only in lastError once next() returns false, so this is called after the
    // read loop.
    if (q.lastError().isValid())
        Failed(q.lastError());
}

void TEnhDatabase::Failed(const QSqlError& error)
{
    // The mark is set even when the caller catches the exception, so the outermost Commit rolls
    // back instead.
    if (m_txDepth > 0)
        m_txFailed = true;
    QStringList fields;
    const QString table = DuplicateKey(error, m_info.engine, fields);
    if (!table.isEmpty()) {
        QStringList labels;
        const TTableDef* def = TCatalogue::Instance().Find(table);
        for (const QString& f : fields) {
            const TFieldDef* fd = def ? def->Field(f) : nullptr;
            // A field's catalogue label is used with '~' turned into a space; an unknown field or
            // empty label falls back to the field name.
            labels << (fd && !fd->label.isEmpty() ? QString(fd->label).replace(QLatin1Char('~'), QLatin1Char(' ')) : f);
        }
        throw TDuplicateKeyError(DuplicateKeyMessage(labels), table, fields);
    }
    throw VareloError(DbErrorText(error));
}

std::unique_ptr<TStatementCanceller> TEnhDatabase::NewCanceller()
{
    if (Connected()) {
        const QVariant handle = m_db.driver()->handle();
        // The handle's type name is checked before data() is cast, since QVariant holds a
        // different pointer type for each driver.
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            if (sqlite3* h = *static_cast<sqlite3* const*>(handle.data()))
                return std::make_unique<SqliteCanceller>(h);
        } else if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
                                        qstrcmp(handle.typeName(), "pg_conn*") == 0)) {
            // Qt names the type by the struct behind libpq's typedef.
            if (PGconn* c = *static_cast<PGconn* const*>(handle.data()))
                return std::make_unique<PostgresCanceller>(c);
        }
    }
    // A closed connection or an unknown driver gets a canceller that does nothing.
    return std::make_unique<NoCanceller>();
}

QVariant TEnhDatabase::Scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = Exec(sql, params);
    // The first column of the first row; no row gives a null QVariant.
    return q.next() ? q.value(0) : QVariant();
}

bool TEnhDatabase::TableExists(const QString& tableName)
{
    const QString name = TableKey(tableName);
    if (m_info.engine == TEngine::SQLite)
        return Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"),
                      {name})
                   .toInt() > 0;
    return Scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() AND upper(table_name) = ?"),
                  {name})
               .toInt() > 0;
}

QStringList TEnhDatabase::TableNames()
{
    QStringList names;
    QSqlQuery q = m_info.engine == TEngine::SQLite
                      ? Exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite_%' ORDER BY name"))
                      : Exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                            "WHERE table_schema = current_schema() ORDER BY table_name"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void TEnhDatabase::StartTransaction()
{
    if (m_txDepth == 0) {
        // Only the outermost start issues BEGIN. On SQLite BEGIN IMMEDIATE takes the write lock at
        // once, so a conflict shows here, after the busy timeout, rather than at the first write.
        Exec(m_info.engine == TEngine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        // The failure mark is reset only when a new outermost transaction starts.
        m_txFailed = false;
    }
    ++m_txDepth;
}

void TEnhDatabase::Commit()
{
    if (m_txDepth == 0)
        return;
    // An inner Commit only lowers the depth.
    if (--m_txDepth > 0)
        return;
    if (m_txFailed) {
        // A transaction marked failed is rolled back at the outermost Commit, which throws so the
        // caller learns nothing was saved.
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_txFailed = false;
        throw VareloError(QStringLiteral("Η εργασία ακυρώθηκε λόγω σφάλματος· δεν αποθηκεύτηκε καμία αλλαγή."));
    }
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        // The depth is already 0, so after a failed COMMIT the rollback closes the transaction
        // before the throw.
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw VareloError(DbErrorText(q.lastError()));
    }
}

void TEnhDatabase::Rollback()
{
    if (m_txDepth == 0)
        return;
    // An inner Rollback cannot undo only its own part, so it marks the whole transaction failed.
    // Start, Start, Rollback, Commit: depth goes 2 to 1 with the mark, then the Commit takes it to
    // 0, rolls back and throws.
    if (--m_txDepth > 0) {
        m_txFailed = true;
        return;
    }
    m_txFailed = false;
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

TCustomAutoIncrement* TEnhDatabase::NumberingProvider()
{
    // Created on first use; Close resets it.
    if (!m_numbering)
        m_numbering = std::make_unique<TStandardAutoIncrement>(this);
    return m_numbering.get();
}

std::unique_ptr<TEnhQuery> TEnhDatabase::NewQuery() { return std::make_unique<TEnhQuery>(this); }

std::unique_ptr<TEnhTable> TEnhDatabase::NewTable(const QString& tableName, bool open)
{
    auto t = std::make_unique<TEnhTable>(this);
    t->SetTableName(tableName);
    if (open)
        t->Open();
    return t;
}

std::unique_ptr<TRecordLock> TEnhDatabase::LockRecord(const QString& tableName, const QVariantList& key, int waitMs)
{
    // Static, so the set is shared by every TEnhDatabase in the process.
    static QSet<QByteArray> heldInProcess;
    // The absolute file or host:port/database is part of the key, so the same table and key on two
    // databases get different ids.
    const QString where = m_info.engine == TEngine::SQLite
                              ? QFileInfo(m_info.file).absoluteFilePath()
                              : QStringLiteral("%1:%2/%3").arg(m_info.host).arg(m_info.port).arg(m_info.database);
    const QByteArray id = LockKey(where + QLatin1Char('|') + tableName, key);
    // A second lock on the same record from this process fails at once; PostgreSQL advisory locks
    // would otherwise stack within one session.
    if (heldInProcess.contains(id))
        throw VareloError(LockedMessage);
    if (m_info.engine == TEngine::SQLite) {
        QDir dir(m_aliasPath.isEmpty() ? QFileInfo(m_info.file).absolutePath() : m_aliasPath);
        dir.mkpath(QStringLiteral("Locks"));
        // The file name is the table key, a hyphen, the id as 16 hex digits and ".lock".
        auto lock = std::make_unique<FileRecordLock>(dir.filePath(QStringLiteral("Locks/") + TableKey(tableName) +
                                                                  QLatin1Char('-') + QString::fromLatin1(id.toHex()) +
                                                                  QStringLiteral(".lock")));
        if (!lock->TryLock(waitMs))
            throw VareloError(LockedMessage);
        // The id is marked only after the lock is taken, so a failed try leaves nothing behind.
        heldInProcess.insert(id);
        return std::make_unique<HeldMark>(std::move(lock), &heldInProcess, id);
    }
    qint64 k = 0;
    // The 8 hash bytes are copied raw into k, in the host's byte order.
    memcpy(&k, id.constData(), sizeof k);
    QElapsedTimer timer;
    timer.start();
    // Retries every 50 ms until waitMs has passed; with waitMs 0 the lock is tried once, and with
    // 200 about five times.
    for (;;) {
        if (Scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {k}).toBool())
            break;
        if (timer.elapsed() >= waitMs)
            throw VareloError(LockedMessage);
        QThread::msleep(50);
    }
    heldInProcess.insert(id);
    return std::make_unique<AdvisoryRecordLock>(this, k, &heldInProcess, id);
}

TTransaction::~TTransaction()
{
    // Destroying without Commit rolls back one level of nesting.
    if (!m_done)
        m_db->Rollback();
}

void TTransaction::Commit()
{
    // m_done is set first, so a Commit that throws is not followed by a second Rollback from the
    // destructor.
    m_done = true;
    m_db->Commit();
}

} // namespace varelo
