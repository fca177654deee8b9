#pragma once

#include <QVariantList>

namespace varelo {

class TEnhTable;
class TField;

// The values a table's record had when Snapshot was taken: a window snapshots
// in its before-delete handler and reads the deleted record's key afterwards.
class TOldRecord {
public:
    explicit TOldRecord(TEnhTable* table) : m_table(table) {}
    // Copies the current record; an empty table or a record being inserted
    // leaves the snapshot empty.
    void Snapshot();
    // Null when the value was null or the snapshot is empty; a calculated field
    // raises "Getting value of wrong field type (%s)".
    QVariant FieldValue(const TField* field) const;
    QVariant FieldValue(const QString& fieldName) const;

private:
    TEnhTable* m_table;
    QVariantList m_values;
};

} // namespace varelo
