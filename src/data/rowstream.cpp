#include "rowstream.h"

#include "enhdatabase.h"
#include "vareloerror.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace varelo {

namespace {

// Rows handed over at a time, and how many such chunks may wait: the reader
// stays at most this far ahead, so memory does not grow with the rows.
constexpr int ChunkRows = 256;
constexpr size_t ChunksAhead = 8;

std::atomic<int> ReaderNumber{0};

} // namespace

// Reads the query on a connection of its own in a second thread, a few
// chunks ahead of the consumer: the engine's work (and on a server the
// transfer) goes on while the rows already read are laid out or written.
class TRowStream::TPrefetch {
public:
    TPrefetch(const TConnectionInfo& info, const QString& aliasPath, const QString& sql, const QVariantList& params,
              TRowCheck check)
    {
        m_thread = std::thread([this, info, aliasPath, sql, params, check = std::move(check)] {
            Run(info, aliasPath, sql, params, check);
        });
        // The statement's failure shows at Start, as on the program's own connection.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_started || m_done; });
        if (!m_error.isEmpty()) {
            const QString error = m_error;
            lock.unlock();
            Stop();
            throw VareloError(error);
        }
    }
    ~TPrefetch() { Stop(); }

    int Columns() const { return m_columns; }

    // The next row's values (Columns() of them, valid until the next call);
    // nullptr after the last row. Throws the reader's failure once the rows
    // read before it are used up.
    const QVariant* Next()
    {
        // A row without columns still takes one place in its chunk.
        if (m_first)
            m_first = false;
        else
            m_index += std::max(m_columns, 1);
        if (m_index >= m_chunk.size()) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_chunks.empty() || m_done; });
            if (m_chunks.empty()) {
                if (!m_error.isEmpty())
                    throw VareloError(m_error);
                return nullptr;
            }
            // The rows read go back to the reader to be freed where they were
            // made: freeing in this thread would take the reader's memory lock.
            if (!m_chunk.isEmpty())
                m_spent.push_back(std::move(m_chunk));
            m_chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
            m_index = 0;
            lock.unlock();
            m_changed.notify_all();
        }
        return m_chunk.constData() + m_index;
    }

private:
    // The canceller of the reader's connection, offered to Stop() while the
    // connection is open and taken back (under the lock) before it closes.
    class TOffer {
    public:
        TOffer(TPrefetch* owner, std::unique_ptr<TStatementCanceller> canceller) : m_owner(owner)
        {
            std::lock_guard lock(m_owner->m_mutex);
            m_owner->m_canceller = std::move(canceller);
        }
        ~TOffer()
        {
            std::lock_guard lock(m_owner->m_mutex);
            m_owner->m_canceller.reset();
        }
        TOffer(const TOffer&) = delete;
        TOffer& operator=(const TOffer&) = delete;

    private:
        TPrefetch* m_owner;
    };

    void Run(TConnectionInfo info, const QString& aliasPath, const QString& sql, const QVariantList& params,
             const TRowCheck& check)
    {
        // Whatever ends the reader ends it here: the thread never lets an
        // exception out, and the consumer gets the failure as the stream's.
        QString error;
        try {
            Read(info, aliasPath, sql, params, check);
        } catch (const VareloError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QStringLiteral("Η ανάγνωση των γραμμών διακόπηκε από σφάλμα:\n%1").arg(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            error = QStringLiteral("Η ανάγνωση των γραμμών διακόπηκε από άγνωστο σφάλμα.");
        }
        {
            std::lock_guard lock(m_mutex);
            m_error = error;
            m_done = true;
        }
        m_changed.notify_all();
    }

    void Read(TConnectionInfo info, const QString& aliasPath, const QString& sql, const QVariantList& params,
              const TRowCheck& check)
    {
        TEnhDatabase db(QStringLiteral("rows-%1").arg(++ReaderNumber));
        db.SetAliasPath(aliasPath);
        info.readOnly = true;
        db.Open(info);
        {
            const TOffer offer(this, db.NewCanceller());
            QSqlQuery q = db.Exec(sql, params);
            const int columns = q.record().count();
            {
                std::lock_guard lock(m_mutex);
                m_columns = columns;
                m_started = true;
            }
            m_changed.notify_all();
            // A chunk holds its rows one after the other in one list.
            const qsizetype full = qsizetype(ChunkRows) * std::max(columns, 1);
            QVariantList chunk;
            chunk.reserve(full);
            try {
                while (!m_stop && q.next()) {
                    const qsizetype first = chunk.size();
                    for (int c = 0; c < columns; ++c)
                        chunk.append(q.value(c));
                    if (columns == 0)
                        chunk.append(QVariant());
                    if (check)
                        check(chunk.constData() + first, columns);
                    if (chunk.size() >= full) {
                        Hand(std::move(chunk));
                        chunk = QVariantList();
                        chunk.reserve(full);
                    }
                }
            } catch (...) {
                // The rest of the rows is not wanted: the statement is
                // cancelled rather than read to its end, as a server's
                // connection does before it is free again.
                Cancel();
                throw;
            }
            if (m_stop)
                return;
            // A statement that failed half-way is an error, not an end.
            db.CheckFetched(q);
            if (!chunk.isEmpty())
                Hand(std::move(chunk));
        }
        db.Close();
    }

    void Hand(QVariantList&& chunk)
    {
        std::deque<QVariantList> spent;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_chunks.size() < ChunksAhead || m_stop; });
            if (m_stop)
                return;
            m_chunks.push_back(std::move(chunk));
            spent.swap(m_spent);
        }
        m_changed.notify_all();
        // Freed here, outside the lock.
        spent.clear();
    }

    void Cancel()
    {
        std::lock_guard lock(m_mutex);
        if (m_canceller)
            m_canceller->Cancel();
    }

    void Stop()
    {
        std::unique_lock lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
        // A statement still running (a long scan, a server still working on
        // the next rows) is cancelled rather than waited for. A cancel that
        // comes just before the statement starts is lost, so it is repeated
        // until the reader has ended.
        while (!m_done) {
            if (m_canceller)
                m_canceller->Cancel();
            m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; });
        }
        lock.unlock();
        if (m_thread.joinable())
            m_thread.join();
    }

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QVariantList> m_chunks;
    std::deque<QVariantList> m_spent;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<TStatementCanceller> m_canceller;
    bool m_started = false;
    bool m_done = false;
    QString m_error;
    int m_columns = 0;
    // The consumer's side.
    QVariantList m_chunk;
    qsizetype m_index = 0;
    bool m_first = true;
};

struct TRowStream::TState {
    std::unique_ptr<TPrefetch> prefetch; // read in a second thread
    QSqlQuery query;                     // SQLite inside a transaction: stepped here
    bool buffered = false;               // rows read whole (PostgreSQL inside a transaction)
    QList<QVariantList> rows;
    qsizetype next = 0;
    const QVariant* row = nullptr; // the prefetched row's values
    int columns = 0;
    bool onRow = false;
};

TRowStream::TRowStream(TEnhDatabase* db, QString sql, QVariantList params)
    : m_db(db), m_sql(std::move(sql)), m_params(std::move(params))
{
}

TRowStream::~TRowStream() = default;

void TRowStream::Start()
{
    m_state.reset();
    auto state = std::make_unique<TState>();
    const TConnectionInfo& info = m_db->Info();
    const bool ownConnection =
        info.engine == TEngine::PostgreSQL || (!info.file.isEmpty() && !info.file.startsWith(QLatin1Char(':')));
    if (!m_db->InTransaction() && ownConnection) {
        // Outside a transaction every row is committed: another connection
        // sees the same rows (a database in memory has no other connection).
        state->prefetch = std::make_unique<TPrefetch>(m_db->Info(), m_db->AliasPath(), m_sql, m_params, m_check);
        state->columns = state->prefetch->Columns();
    } else if (info.engine == TEngine::SQLite) {
        state->query = m_db->Exec(m_sql, m_params);
        state->columns = state->query.record().count();
    } else {
        // A server connection that runs another statement meanwhile (a
        // look-up in a band event) would lose the rest of the rows.
        QSqlQuery q = m_db->Exec(m_sql, m_params);
        state->columns = q.record().count();
        while (q.next()) {
            QVariantList values;
            values.reserve(state->columns);
            for (int c = 0; c < state->columns; ++c)
                values.append(q.value(c));
            if (m_check)
                m_check(values.constData(), state->columns);
            state->rows.append(std::move(values));
        }
        m_db->CheckFetched(q);
        state->buffered = true;
    }
    m_state = std::move(state);
}

bool TRowStream::Next()
{
    if (!m_state)
        return false;
    if (m_state->prefetch) {
        m_state->row = m_state->prefetch->Next();
        m_state->onRow = m_state->row != nullptr;
        return m_state->onRow;
    }
    if (m_state->buffered) {
        m_state->onRow = m_state->next < m_state->rows.size();
        if (m_state->onRow)
            ++m_state->next;
        return m_state->onRow;
    }
    m_state->onRow = m_state->query.next();
    if (!m_state->onRow) {
        m_db->CheckFetched(m_state->query);
    } else if (m_check) {
        QVariantList values;
        for (int c = 0; c < m_state->columns; ++c)
            values.append(m_state->query.value(c));
        m_check(values.constData(), m_state->columns);
    }
    return m_state->onRow;
}

QVariant TRowStream::Value(int column) const
{
    if (!m_state || !m_state->onRow)
        return QVariant();
    if (m_state->prefetch)
        return column >= 0 && column < m_state->columns ? m_state->row[column] : QVariant();
    if (m_state->buffered)
        return m_state->rows.at(m_state->next - 1).value(column);
    return m_state->query.value(column);
}

int TRowStream::ColumnCount() const
{
    return m_state ? m_state->columns : 0;
}

void TRowStream::Finish()
{
    m_state.reset();
}

} // namespace varelo
