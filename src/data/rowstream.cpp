#include "rowstream.h"

#include "enhdatabase.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>

namespace varelo {

struct TRowStream::TState {
    std::unique_ptr<TEnhDatabase> reader; // PostgreSQL: the stream's own connection
    QSqlQuery query;
    bool buffered = false; // rows read whole (PostgreSQL inside a transaction)
    QList<QVariantList> rows;
    qsizetype next = 0;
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
    std::unique_ptr<TEnhDatabase> reader;
    if (m_state && m_state->reader) {
        // The previous run's connection is kept for the next one.
        m_state->query = QSqlQuery();
        reader = std::move(m_state->reader);
    }
    m_state = std::make_unique<TState>();
    if (m_db->Engine() == TEngine::SQLite) {
        m_state->query = m_db->Exec(m_sql, m_params);
    } else if (m_db->InTransaction()) {
        QSqlQuery q = m_db->Exec(m_sql, m_params);
        m_state->columns = q.record().count();
        while (q.next()) {
            QVariantList values;
            values.reserve(m_state->columns);
            for (int c = 0; c < m_state->columns; ++c)
                values.append(q.value(c));
            m_state->rows.append(std::move(values));
        }
        m_state->buffered = true;
        return;
    } else {
        if (!reader) {
            reader = std::make_unique<TEnhDatabase>(m_db->DatabaseName() + QStringLiteral("-rows"));
            reader->SetAliasPath(m_db->AliasPath());
            reader->Open(m_db->Info());
        }
        m_state->reader = std::move(reader);
        m_state->query = m_state->reader->Exec(m_sql, m_params);
    }
    m_state->columns = m_state->query.record().count();
}

bool TRowStream::Next()
{
    if (!m_state)
        return false;
    if (m_state->buffered) {
        m_state->onRow = m_state->next < m_state->rows.size();
        if (m_state->onRow)
            ++m_state->next;
        return m_state->onRow;
    }
    m_state->onRow = m_state->query.next();
    return m_state->onRow;
}

QVariant TRowStream::Value(int column) const
{
    if (!m_state || !m_state->onRow)
        return QVariant();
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
