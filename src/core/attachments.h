#pragma once

#include <QString>
#include <QVariantList>

namespace varelo {

class TEnhDatabase;

// Every statement on the attached-files table FATTACHMENT. A record's files
// are found by its owner table's registry name and the record's key as text;
// both compare by the code-folding rule of their column, so the table's
// index on (MasterTableName, MasterId, ...) answers them.
class TAttachments {
public:
    explicit TAttachments(TEnhDatabase* db) : m_db(db) {}

    // The owner table is given by its entry in the table registry.
    int Count(int registryIndex, const QString& key) const;
    // Deletes the files of one record (inside the caller's transaction).
    void DeleteOf(int registryIndex, const QString& key) const;
    // Deletes the files of the records whose keys a sub-query yields; the
    // sub-query is program text with "{Name}" identifiers and bound values.
    void DeleteWhereKeyIn(int registryIndex, const QString& keysQuery, const QVariantList& params) const;

private:
    // The name files of a table's records are stored under: the file name
    // of its entry in the table registry, in capitals ("PRSTRN.DB").
    static QString OwnerName(int registryIndex);
    TEnhDatabase* m_db;
};

} // namespace varelo
