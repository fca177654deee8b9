/*
 * Runs TAttachments' statements on FATTACHMENT, each filtered by the owner name from the table
 * registry and the record's key as text. The braced table and column names go through the
 * database's Expand before running.
 */
#include "attachments.h"

#include "globaldata.h"

#include "data/enhdatabase.h"

namespace varelo {

QString TAttachments::OwnerName(int registryIndex)
{
    return Global().Registry()[std::size_t(registryIndex)].fileName.toUpper();
}

int TAttachments::Count(int registryIndex, const QString& key) const
{
    return m_db
        ->Scalar(m_db->Expand(QStringLiteral("SELECT count(*) FROM {FATTACHMENT} WHERE {MasterTableName} = ? AND {MasterId} = ?")),
                 {OwnerName(registryIndex), key})
        .toInt();
}

void TAttachments::DeleteOf(int registryIndex, const QString& key) const
{
    m_db->Exec(m_db->Expand(QStringLiteral("DELETE FROM {FATTACHMENT} WHERE {MasterTableName} = ? AND {MasterId} = ?")),
               {OwnerName(registryIndex), key});
}

void TAttachments::DeleteWhereKeyIn(int registryIndex, const QString& keysQuery, const QVariantList& params) const
{
    QVariantList all{OwnerName(registryIndex)};
    // The owner name binds to the first placeholder, so the sub-query's own values must follow it
    // in their order in keysQuery.
    all += params;
    m_db->Exec(m_db->Expand(QStringLiteral("DELETE FROM {FATTACHMENT} WHERE {MasterTableName} = ? AND {MasterId} IN (%1)")
                                .arg(keysQuery)),
               all);
}

} // namespace varelo
