#include "autoincrement.h"

#include "enhdatabase.h"
#include "schema.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QSqlQuery>

namespace varelo {

QString TCustomAutoIncrement::CounterKey(const QString& tableName) const { return TableKey(tableName); }

int TStandardAutoIncrement::Following(int last)
{
    return static_cast<quint32>(last) < 2147483647u ? last + 1 : 1;
}

void TStandardAutoIncrement::Prepare()
{
    if (m_prepared)
        return;
    if (!m_db->TableExists(QStringLiteral("FAUTOINC")))
        CreateTable(m_db, TCatalogue::Instance().Get(QStringLiteral("FAUTOINC")));
    m_prepared = true;
}

int TStandardAutoIncrement::NextValue(const QString& tableName)
{
    Prepare();
    const QString key = CounterKey(tableName);
    const bool pg = m_db->Engine() == TEngine::PostgreSQL;
    const QString table = m_db->Ident(QStringLiteral("FAUTOINC"));
    const QString nameCol = m_db->Ident(QStringLiteral("TABLENAME"));
    const QString valueCol = m_db->Ident(QStringLiteral("AUTOINC"));

    // Inside the caller's transaction when there is one, else a short one of
    // its own. The counter row stays locked until that transaction ends.
    TTransaction tx(m_db);
    if (pg)
        m_db->Exec(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
    // A row another program has just created is simply taken.
    m_db->Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 0) ON CONFLICT DO NOTHING")
                   .arg(table, nameCol, valueCol),
               {key});
    QSqlQuery q = m_db->Exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                                 .arg(valueCol, table, nameCol, pg ? QStringLiteral(" FOR UPDATE") : QString()),
                             {key});
    if (!q.next())
        throw VareloError(QStringLiteral("Can not create AutoInc for table %1").arg(key));
    const int next = Following(q.value(0).isNull() ? 0 : q.value(0).toInt());
    q.finish();
    m_db->Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, valueCol, nameCol), {next, key});
    tx.Commit();
    return next;
}

} // namespace varelo
