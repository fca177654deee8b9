/*
 * Stores a printout's typed columns and rows, finds columns by name and reads rows through
 * TRowRef, and turns values into printed text by column type.
 */
#include "reporttable.h"

#include "reportformats.h"

#include "core/formats.h"

#include <QDate>

namespace varelo {

TRowRef::TRowRef(const TReportTable* table, int row) : m_table(table), m_row(row) {
    // A row outside the table leaves m_values null, so IsValid is false and every read gives null.
    if (table && row >= 0 && row < table->RowCount()) m_values = &table->Values(row);
}

QVariant TRowRef::Value(int column) const {
    return m_values && column >= 0 && column < m_values->size() ? m_values->at(column) : QVariant();
}

QVariant TRowRef::Value(const QString& column) const {
    // An unknown name gives -1, which Value(int) turns into null.
    return IsValid() ? Value(m_table->ColumnIndex(column)) : QVariant();
}

QDate TRowRef::Date(const QString& column) const {
    return Value(column).toDate();
}

TReportTable::TReportTable(QList<TReportColumn> columns) : m_columns(std::move(columns)) {
    for (int i = 0; i < m_columns.size(); ++i) {
        // With two columns of the same name, the later position overwrites the earlier in both
        // hashes.
        m_index.insert(m_columns[i].name.toLower(), i);
        m_exact.insert(m_columns[i].name, i);
    }
}

int TReportTable::ColumnIndex(const QString& name) const {
    // The declared spelling is found without lowering the name; any other capitalisation falls
    // back to the lower-case hash.
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.cend())
        return *exact;
    return m_index.value(name.toLower(), -1);
}

void TReportTable::AddRow(QVariantList values) {
    // A short row is padded with nulls and a long one cut, so every stored row has one value per
    // column.
    if (values.size() != m_columns.size()) values.resize(m_columns.size());
    m_rows.append(std::move(values));
}

QVariant TReportTable::Value(int row, int column) const {
    if (row < 0 || row >= m_rows.size()) return QVariant();
    const QVariantList& values = m_rows.at(row);
    return column >= 0 && column < values.size() ? values.at(column) : QVariant();
}

QString ValueText(const QVariant& value, TColumnType type, const QString& amountFormat) {
    if (value.isNull()) return QString();
    switch (type) {
    case TColumnType::Text:
        return value.toString();
    case TColumnType::Integer:
        return QString::number(value.toLongLong());
    case TColumnType::Number:
        // Numbers go through FormatFloat with an empty format string.
        return FormatFloat(QString(), value.toDouble());
    case TColumnType::Amount:
        // TZeroText::Blank makes a zero amount print as empty text.
        return AmountText(value.toDouble(), TZeroText::Blank, false, amountFormat);
    case TColumnType::Date:
        return FormatDate(value.toDate());
    }
    return value.toString();
}

} // namespace varelo
