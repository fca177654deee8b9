#include "autoincrement.h"

#include "enhdatabase.h"
#include "schema.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QSqlQuery>

namespace varelo {

QString TCustomAutoIncrement::CounterKey(const QString& tableName) const { return TableKey(tableName); }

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
    const QString table = m_db->Ident(QStringLiteral("FAUTOINC"));
    const QString nameCol = m_db->Ident(QStringLiteral("TABLENAME"));
    const QString valueCol = m_db->Ident(QStringLiteral("AUTOINC"));
    // One statement creates the counter row when missing or steps it under the
    // row's lock (inside the caller's transaction when there is one), so two
    // programs never receive the same number. After 2147483647, and after any
    // negative value, the next number is 1.
    QSqlQuery q = m_db->Exec(
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 1) ON CONFLICT (%2) DO UPDATE SET %3 = "
                       "CASE WHEN %1.%3 >= 0 AND %1.%3 < 2147483647 THEN %1.%3 + 1 ELSE 1 END RETURNING %3")
            .arg(table, nameCol, valueCol),
        {key});
    if (!q.next())
        throw VareloError(QStringLiteral("Can not create AutoInc for table %1").arg(key));
    return q.value(0).toInt();
}

} // namespace varelo
