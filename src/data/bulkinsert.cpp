#include "bulkinsert.h"

#include "enhdatabase.h"
#include "vareloerror.h"


namespace varelo {

TBulkInsert::TBulkInsert(TEnhDatabase* db, const QString& table, const QStringList& fields, int rowsPerStatement)
    : m_db(db), m_table(db->Ident(table)), m_full(db->Sql())
{
    for (const QString& f : fields)
        m_columns << db->Ident(f);
    // No statement binds more values than SQLite takes (32766; PostgreSQL
    // takes 65535), however wide the table.
    m_rowsPerStatement = qBound(1, rowsPerStatement, 32766 / int(qMax<qsizetype>(1, m_columns.size())));
    m_pending.reserve(m_columns.size() * m_rowsPerStatement);
}

TBulkInsert::~TBulkInsert() = default;

QString TBulkInsert::Statement(int rows) const
{
    QString one = QStringLiteral("(?");
    for (int i = 1; i < m_columns.size(); ++i)
        one += QStringLiteral(",?");
    one += QLatin1Char(')');
    QStringList all;
    all.reserve(rows);
    for (int r = 0; r < rows; ++r)
        all << one;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QLatin1Char(',')), all.join(QLatin1Char(',')));
}

void TBulkInsert::Add(const QVariantList& row)
{
    if (row.size() != m_columns.size())
        throw VareloError(QStringLiteral("Λάθος πλήθος τιμών για τον πίνακα %1").arg(m_table));
    for (const QVariant& v : row)
        m_pending << ToEngine(m_db->Engine(), v);
    if (m_pending.size() >= m_columns.size() * m_rowsPerStatement) {
        if (!m_prepared) {
            m_db->Prepare(m_full, Statement(m_rowsPerStatement));
            m_prepared = true;
        }
        Write(m_full, m_rowsPerStatement);
    }
}

void TBulkInsert::Flush()
{
    if (m_pending.isEmpty())
        return;
    const int rows = int(m_pending.size() / m_columns.size());
    QSqlQuery q(m_db->Sql());
    m_db->Prepare(q, Statement(rows));
    Write(q, rows);
}

void TBulkInsert::Write(QSqlQuery& q, int rows)
{
    for (int i = 0; i < m_pending.size(); ++i)
        q.bindValue(i, m_pending.at(i));
    // The rows go with the statement, written or not: a failure (a duplicate
    // key, a refused row) fails the caller's transaction, as any statement's.
    m_pending.clear();
    m_db->ExecPrepared(q);
    m_written += rows;
}

} // namespace varelo
