#pragma once

#include "reporttable.h"

#include <functional>
#include <memory>

namespace varelo {

class TEnhDatabase;
class TRowStream;

// The rows of a printout, read once per build from the first to the last.
// The layout holds no more than the row before, the row being printed and the
// row after it, so memory stays the same whatever the number of rows.
// Lists of a few hundred rows keep them in a TReportTable (TTableSource);
// printouts over the documents read a query (TQuerySource).
class TReportSource {
public:
    virtual ~TReportSource();

    // The columns (a table without rows): names, titles and types.
    const TReportTable& Schema() const { return m_schema; }
    const QList<TReportColumn>& Columns() const { return m_schema.Columns(); }

    // Back before the first row; every build and every export starts here.
    virtual void Rewind() = 0;
    // The next row's values, one per column; false after the last row.
    virtual bool Next(QVariantList& values) = 0;
    // The number of rows when it is known without reading them, else -1.
    virtual qint64 KnownCount() const { return -1; }
    // The rows in memory, when they are (small lists); else nullptr.
    virtual const TReportTable* Table() const { return nullptr; }
    // A new reader of the same rows, independent of this one's position (an
    // export while the preview is still building).
    virtual std::unique_ptr<TReportSource> Clone() const = 0;

protected:
    explicit TReportSource(QList<TReportColumn> columns);
    explicit TReportSource(TReportTable schema);

private:
    TReportTable m_schema;
};

// Rows kept in memory.
class TTableSource : public TReportSource {
public:
    explicit TTableSource(TReportTable rows);

    void Rewind() override { m_next = 0; }
    bool Next(QVariantList& values) override;
    qint64 KnownCount() const override { return m_rows.RowCount(); }
    const TReportTable* Table() const override { return &m_rows; }
    std::unique_ptr<TReportSource> Clone() const override;

private:
    TReportTable m_rows;
    int m_next = 0;
};

// Rows of a query, read as the layout walks them. The query's columns map to
// the printout's columns by position, converted to the column's type (dates,
// amounts and numbers, integers); a fill function may compute the values
// instead, from the query's current row.
//     auto rows = std::make_unique<TQuerySource>(
//         db, db->Expand("SELECT {CD}, {FIRM}, {AMNT} FROM ... ORDER BY ..."), QVariantList{company},
//         QList<TReportColumn>{{"CD", "Κωδικός"}, {"FIRM", "Επωνυμία"}, {"AMNT", "Ποσό", TColumnType::Amount}});
//     printout.SetSource(std::move(rows));
class TQuerySource : public TReportSource {
public:
    using TFill = std::function<void(const TRowStream& query, QVariantList& values)>;

    TQuerySource(TEnhDatabase* db, QString sql, QVariantList params, QList<TReportColumn> columns,
                 TFill fill = {});
    ~TQuerySource() override;

    void Rewind() override;
    bool Next(QVariantList& values) override;
    std::unique_ptr<TReportSource> Clone() const override;

private:
    std::unique_ptr<TRowStream> m_rows;
    TFill m_fill;
    bool m_started = false;
};

// Only some columns of another source, in the order given (positions in the
// other source's columns).
class TColumnPickSource : public TReportSource {
public:
    TColumnPickSource(std::unique_ptr<TReportSource> rows, QList<int> picked);

    void Rewind() override { m_rows->Rewind(); }
    bool Next(QVariantList& values) override;
    qint64 KnownCount() const override { return m_rows->KnownCount(); }
    std::unique_ptr<TReportSource> Clone() const override;

private:
    std::unique_ptr<TReportSource> m_rows;
    QList<int> m_picked;
    QVariantList m_buffer;
};

// Rows computed from another source's rows, one for one: exports that carry
// converted amounts or values of several columns together.
//     return std::make_unique<TComputedSource>(Source().Clone(), columns,
//         [](const TRowRef& in, QVariantList& out) { out = {in["CD"], in.Number("AMNT") * 2}; });
class TComputedSource : public TReportSource {
public:
    using TCompute = std::function<void(const TRowRef& in, QVariantList& out)>;
    TComputedSource(std::unique_ptr<TReportSource> rows, QList<TReportColumn> columns, TCompute compute);

    void Rewind() override { m_rows->Rewind(); m_index = 0; }
    bool Next(QVariantList& values) override;
    qint64 KnownCount() const override { return m_rows->KnownCount(); }
    std::unique_ptr<TReportSource> Clone() const override;

private:
    std::unique_ptr<TReportSource> m_rows;
    TCompute m_compute;
    QVariantList m_buffer;
    int m_index = 0;
};

// Reads every row of a source into memory (tests, and exports that need all
// rows at once).
TReportTable ReadAll(TReportSource& rows);

} // namespace varelo
