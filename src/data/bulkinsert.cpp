#include "bulkinsert.h"

#include "enhdatabase.h"
#include "vareloerror.h"

#include <QSqlError>

namespace varelo {

TBulkInsert::TBulkInsert(TEnhDatabase* db, const QString& table, const QStringList& fields, int rowsPerStatement)
    : m_db(db), m_table(db->Ident(table)), m_rowsPerStatement(qMax(1, rowsPerStatement)), m_full(db->Sql())
{
    for (const QString& f : fields)
        m_columns << db->Ident(f);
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
            m_full.setForwardOnly(true);
            if (!m_full.prepare(Statement(m_rowsPerStatement)))
                throw VareloError(m_full.lastError().text());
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
    q.setForwardOnly(true);
    if (!q.prepare(Statement(rows)))
        throw VareloError(q.lastError().text());
    Write(q, rows);
}

void TBulkInsert::Write(QSqlQuery& q, int rows)
{
    for (int i = 0; i < m_pending.size(); ++i)
        q.bindValue(i, m_pending.at(i));
    if (!q.exec())
        throw VareloError(QStringLiteral("Δεν γράφτηκαν γραμμές στον πίνακα %1: %2").arg(m_table, q.lastError().text()));
    m_written += rows;
    m_pending.clear();
}

} // namespace varelo
