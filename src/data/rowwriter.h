#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace varelo {

class TEnhDatabase;
struct TTableDef;

// Writes single rows of a catalogue table whose values come in the order of
// some field names (a dataset's data fields); names the table lacks are
// passed over. Shared by tables, editable queries and cached tables.
class TRowWriter {
public:
    TRowWriter(TEnhDatabase* db, const TTableDef& def, const QStringList& fieldNames);

    // Fills a field the engine numbers when the row leaves it empty.
    void Insert(QVariantList& row) const;
    // Only the changed fields; throws when no stored row has the old key.
    void Update(const QVariantList& oldRow, const QVariantList& row) const;
    void Delete(const QVariantList& row) const;

private:
    QString KeyCondition(const QVariantList& row, QVariantList& params) const;
    TEnhDatabase* m_db;
    const TTableDef& m_def;
    QList<int> m_defIndex; // per value: the field's place in the definition, or -1
    QList<int> m_keyPos;   // per primary-key field: its place among the values, or -1
};

} // namespace varelo
