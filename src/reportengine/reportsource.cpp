/*
 * Supplies a printout's rows one at a time through Rewind and Next, from rows held in memory, from
 * a streamed query, or from another source whose rows are reduced to chosen columns or recomputed.
 * The wrapping sources own their inner source and forward Rewind, Next and KnownCount to it, so a
 * chain is driven from the outermost one. Clone builds a fresh chain with its own position, down
 * to a new query for TQuerySource. ReadAll rewinds any source and copies every row into a
 * TReportTable.
 */
#include "reportsource.h"

#include "data/rowstream.h"

#include <QDate>

namespace varelo {

TReportSource::TReportSource(QList<TReportColumn> columns) : m_schema(std::move(columns)) {}

// The base keeps only the columns: the rows of its copy of the table are dropped, so Schema()
// stays a table without rows.
TReportSource::TReportSource(TReportTable schema) : m_schema(std::move(schema))
{
    m_schema.Clear();
}

TReportSource::~TReportSource() = default;

// The base receives a copy and empties it; the rows themselves live in m_rows.
TTableSource::TTableSource(TReportTable rows) : TReportSource(rows), m_rows(std::move(rows)) {}

bool TTableSource::Next(QVariantList& values)
{
    if (m_next >= m_rows.RowCount())
        return false;
    // Reading advances the cursor, so a second pass needs Rewind to set m_next back to 0.
    values = m_rows.Values(m_next++);
    return true;
}

std::unique_ptr<TReportSource> TTableSource::Clone() const
{
    // The clone starts at row 0 whatever this source's position is.
    return std::make_unique<TTableSource>(m_rows);
}

namespace {

// A value as the engine gave it, in the type the column declares: SQLite
// gives dates as text and PostgreSQL gives numerics as text.
QVariant Typed(QVariant value, TColumnType type)
{
    // A null value stays null for every column type, so an empty cell never turns into 0 or a
    // default date.
    if (value.isNull())
        return QVariant();
    switch (type) {
    case TColumnType::Text:
        // Only a value that is not already a QString is converted, so text from the engine is
        // passed on unchanged.
        return value.typeId() == QMetaType::QString ? std::move(value) : QVariant(value.toString());
    // Text that does not read as a number gives 0 here, not null.
    case TColumnType::Integer:
        return value.toLongLong();
    case TColumnType::Number:
    case TColumnType::Amount:
        return value.toDouble();
    case TColumnType::Date: {
        if (value.typeId() == QMetaType::QString) {
            // SQLite's "yyyy-mm-dd", read without the general date parser.
            const QString text = value.toString();
            // Only a 10-character text with dashes at positions 4 and 7 takes the fast path;
            // anything else falls through to toDate below.
            if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
                auto digits = [&text](int from, int count) {
                    int v = 0;
                    for (int i = from; i < from + count; ++i) {
                        // Any character outside 0 to 9 makes the whole field -1, which sends the
                        // text on to the general conversion.
                        const int d = text[i].unicode() - '0';
                        if (d < 0 || d > 9) return -1;
                        v = v * 10 + d;
                    }
                    return v;
                };
                const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
                // All three fields are digits here; a month of 13 or a day of 32 still reaches
                // QDate and gives null rather than falling back.
                if (y >= 0 && m >= 0 && d >= 0) {
                    const QDate date(y, m, d);
                    return date.isValid() ? QVariant(date) : QVariant();
                }
            }
        }
        // Non-text values and texts not in the short form are converted by QVariant, and an
        // invalid result is returned as null.
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    }
    return value;
}

} // namespace

TQuerySource::TQuerySource(TEnhDatabase* db, QString sql, QVariantList params, QList<TReportColumn> columns,
                           TFill fill)
    : TReportSource(std::move(columns)),
      m_rows(std::make_unique<TRowStream>(db, std::move(sql), std::move(params))), m_fill(std::move(fill))
{
}

TQuerySource::~TQuerySource() = default;

void TQuerySource::Rewind()
{
    m_rows->Start();
    m_started = true;
}

bool TQuerySource::Next(QVariantList& values)
{
    // The first Next after construction or after the end starts the query without an explicit
    // Rewind.
    if (!m_started)
        Rewind();
    // At the end the stream is finished and m_started cleared, so a later Next runs the query
    // again from its first row.
    if (!m_rows->Next()) {
        // Done: the query and its connection are not held past the last row.
        m_rows->Finish();
        m_started = false;
        return false;
    }
    const QList<TReportColumn>& columns = Columns();
    // The list always has one entry per printout column before it is filled, whichever way it is
    // filled.
    values.resize(columns.size());
    // With a fill function the query's columns need not match the printout's by position, and no
    // type conversion is applied.
    if (m_fill) {
        m_fill(*m_rows, values);
        return true;
    }
    for (int c = 0; c < columns.size(); ++c)
        values[c] = Typed(m_rows->Value(c), columns[c].type);
    return true;
}

std::unique_ptr<TReportSource> TQuerySource::Clone() const
{
    // The clone opens its own stream on the same database, SQL and parameters, so its reading does
    // not disturb this one.
    return std::make_unique<TQuerySource>(m_rows->Database(), m_rows->Sql(), m_rows->Params(), Columns(), m_fill);
}

namespace {

QList<TReportColumn> PickColumns(const QList<TReportColumn>& columns, const QList<int>& picked)
{
    QList<TReportColumn> out;
    for (int index : picked)
        out.append(columns.at(index));
    return out;
}

} // namespace

TColumnPickSource::TColumnPickSource(std::unique_ptr<TReportSource> rows, QList<int> picked)
    : TReportSource(PickColumns(rows->Columns(), picked)), m_rows(std::move(rows)), m_picked(std::move(picked))
{
}

bool TColumnPickSource::Next(QVariantList& values)
{
    // The inner source writes its full row into m_buffer, which is reused for every row.
    if (!m_rows->Next(m_buffer))
        return false;
    values.resize(m_picked.size());
    for (int i = 0; i < m_picked.size(); ++i)
        values[i] = m_buffer.value(m_picked[i]);
    return true;
}

std::unique_ptr<TReportSource> TColumnPickSource::Clone() const
{
    return std::make_unique<TColumnPickSource>(m_rows->Clone(), m_picked);
}

TComputedSource::TComputedSource(std::unique_ptr<TReportSource> rows, QList<TReportColumn> columns,
                                 TCompute compute)
    : TReportSource(std::move(columns)), m_rows(std::move(rows)), m_compute(std::move(compute))
{
}

bool TComputedSource::Next(QVariantList& values)
{
    if (!m_rows->Next(m_buffer))
        return false;
    // The compute function starts from an empty list and receives the inner row with the inner
    // source's schema, so it can read by column name.
    values.clear();
    m_compute(TRowRef(&m_rows->Schema(), &m_buffer, m_index++), values);
    // Whatever the compute function appended is padded with nulls or cut to exactly one value per
    // declared column.
    values.resize(Columns().size());
    return true;
}

std::unique_ptr<TReportSource> TComputedSource::Clone() const
{
    // The inner source is cloned as well, so the new chain has its own position from the start.
    return std::make_unique<TComputedSource>(m_rows->Clone(), Columns(), m_compute);
}

TReportTable ReadAll(TReportSource& rows)
{
    TReportTable table(rows.Columns());
    // Reserving is only a hint; sources with an unknown count report -1 and skip it.
    if (rows.KnownCount() > 0)
        table.Reserve(int(rows.KnownCount()));
    // Rewinding first means the whole source is read even if it was partly read before.
    rows.Rewind();
    QVariantList values;
    while (rows.Next(values))
        table.AddRow(values);
    return table;
}

} // namespace varelo
