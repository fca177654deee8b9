/*
 * Looks up table, field and index definitions by name, ignoring case. The catalogue is built once,
 * on first use, and each lookup searches its list in order. A table name is first reduced to its
 * key, so "prstrn.db" and "Prstrn" both find PRSTRN.
 */
#include "tabledef.h"

#include "vareloerror.h"

namespace varelo {

const TFieldDef* TTableDef::Field(const QString& n) const
{
    for (const TFieldDef& f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TIndexDef* TTableDef::Index(const QString& n) const
{
    for (const TIndexDef& i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

bool TTableDef::IsKeyField(const QString& n) const
{
    return primaryKey.contains(n, Qt::CaseInsensitive);
}

QString TableKey(const QString& tableName)
{
    QString s = tableName.trimmed();
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        s.truncate(dot);
    return s.toUpper();
}

const TCatalogue& TCatalogue::Instance()
{
    // A function-local static is built on the first call only, and C++ makes that initialisation
    // thread-safe.
    static const TCatalogue catalogue;
    return catalogue;
}

const TTableDef* TCatalogue::Find(const QString& tableName) const
{
    const QString key = TableKey(tableName);
    // The stored name is upper-cased as well, so a definition written in any case still matches
    // the key.
    for (const TTableDef& t : m_tables)
        if (t.name.toUpper() == key)
            return &t;
    return nullptr;
}

const TTableDef& TCatalogue::Get(const QString& tableName) const
{
    if (const TTableDef* t = Find(tableName))
        return *t;
    // Get reports the name as the caller gave it, not its key.
    throw VareloError(QStringLiteral("Ο πίνακας \"%1\" δεν είναι γνωστός στην εφαρμογή").arg(tableName));
}

void TCatalogue::Add(TTableDef def) { m_tables.append(std::move(def)); }

} // namespace varelo
