/*
 * Keeps a copy of a table's active buffer so that field values can still be read by field index
 * after the record has changed or gone.
 */
#include "oldrecord.h"

#include "enhtable.h"
#include "vareloerror.h"

namespace varelo {

void TOldRecord::Snapshot()
{
    m_values.clear();
    if (!m_table->Active() || m_table->State() == TDataSetState::Insert || m_table->IsEmpty())
        return;
    m_values = m_table->ActiveBuffer();
}

QVariant TOldRecord::FieldValue(const TField* field) const
{
    if (field->FieldKind() == TFieldKind::Calculated)
        throw VareloError(QStringLiteral("Getting value of wrong field type (%1)").arg(field->FieldName()));
    // A field index past the copied list, as with an empty snapshot, yields a null QVariant.
    return m_values.value(field->Index());
}

QVariant TOldRecord::FieldValue(const QString& fieldName) const
{
    return FieldValue(m_table->FieldByName(fieldName));
}

} // namespace varelo
