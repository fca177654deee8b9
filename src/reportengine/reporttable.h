#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>

class QDate;

namespace varelo {

// What a column holds; it decides how a value is shown and exported
// (numbers stay numbers in Excel, amounts take the currency mode's format).
enum class TColumnType { Text, Integer, Number, Amount, Date };

struct TReportColumn {
    QString name;  // as the printout refers to it, e.g. "AMNT"; case does not matter
    QString title; // heading in exports; the name when empty
    TColumnType type = TColumnType::Text;

    QString Heading() const { return title.isEmpty() ? name : title; }
};

class TReportTable;

// One row, as band events and fields see it: a row of a table in memory, or
// the row a streamed printout is printing (valid while the band prints).
// Values are read by column name (any capitalisation) or by position; an
// unknown name reads as null.
class TRowRef {
public:
    TRowRef() = default;
    TRowRef(const TReportTable* table, int row);
    // values: one per column of schema; index: the row's place in its printout.
    TRowRef(const TReportTable* schema, const QVariantList* values, int index)
        : m_table(schema), m_values(values), m_row(index) {}

    bool IsValid() const { return m_table && m_values; }
    // The row's place in its printout, from 0.
    int Index() const { return m_row; }
    // The columns (for a row of a table in memory, the table itself).
    const TReportTable* Table() const { return m_table; }

    QVariant Value(int column) const;
    QVariant Value(const QString& column) const;
    QVariant operator[](const QString& column) const { return Value(column); }
    QString Text(const QString& column) const { return Value(column).toString(); }
    double Number(const QString& column) const { return Value(column).toDouble(); }
    int Int(const QString& column) const { return Value(column).toInt(); }
    QDate Date(const QString& column) const;

private:
    const TReportTable* m_table = nullptr;
    const QVariantList* m_values = nullptr;
    int m_row = -1;
};

// The data of a printout: typed columns and an ordered list of rows, walked
// once per build in the order given (the engine never sorts). Copies share
// their rows until one of them changes.
class TReportTable {
public:
    TReportTable() = default;
    explicit TReportTable(QList<TReportColumn> columns);
    TReportTable(std::initializer_list<TReportColumn> columns)
        : TReportTable(QList<TReportColumn>(columns)) {}

    const QList<TReportColumn>& Columns() const { return m_columns; }
    int ColumnCount() const { return int(m_columns.size()); }
    const TReportColumn& Column(int index) const { return m_columns.at(index); }
    // Position of a column by name, any capitalisation; -1 when there is none.
    int ColumnIndex(const QString& name) const;

    // Appends a row; missing values at the end read as null, extra ones are dropped.
    void AddRow(QVariantList values);
    void Reserve(int rows) { m_rows.reserve(rows); }
    void Clear() { m_rows.clear(); }

    int RowCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    const QVariantList& Values(int row) const { return m_rows.at(row); }
    TRowRef Row(int row) const { return TRowRef(this, row); }
    QVariant Value(int row, int column) const;

private:
    QList<TReportColumn> m_columns;
    QHash<QString, int> m_index; // lower-case name -> position
    QHash<QString, int> m_exact; // name as declared -> position: most look-ups, without lowering
    QList<QVariantList> m_rows;
};

// A value as printed and written to text files: dates "dd/mm/yyyy", amounts
// in the given amount format (blank when zero), numbers with the Greek
// decimal comma, integers as they are; null as empty.
QString ValueText(const QVariant& value, TColumnType type, const QString& amountFormat);

} // namespace varelo
