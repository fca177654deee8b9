#pragma once

#include "enhdataset.h"
#include "tabledef.h"

class QSqlQuery;

namespace varelo {

// Rows held in memory: the base of queries and of in-memory datasets. Rows can
// be kept in the order of some fields and narrowed by a filter.
class TEnhMemDataSet : public TEnhDataSet {
    Q_OBJECT
public:
    using TEnhDataSet::TEnhDataSet;

    // Sort order "A;B" (empty: the order rows were added or read in).
    QString IndexFieldNames() const { return m_indexFields; }
    void SetIndexFieldNames(const QString& names);
    // Rows for which the predicate is false are hidden. The predicate reads the
    // row through the dataset's fields.
    void SetFilter(std::function<bool(TEnhDataSet*)> predicate);

protected:
    int DoCount() override;
    bool DoFetch(int position, QVariantList& row) override;
    void DoInsertRow(QVariantList& row) override;
    void DoUpdateRow(const QVariantList& oldRow, QVariantList& row) override;
    void DoDeleteRow(const QVariantList& row) override;
    int DoFind(const QList<int>& fields, const QVariantList& values, TLocateOptions options) override;
    int DoPositionOf(const QVariantList& row) override;
    void DoInvalidate() override { m_viewValid = false; }

    QList<QVariantList> m_rows; // every row in arrival order: data fields, then an identity
    qint64 m_nextId = 1;
    void RebuildView();
    QVariantList ToBuffer(const QVariantList& stored) const;
    // Replaces the rows with those of an executed statement, its columns in
    // the order of the defined fields, each value converted to its field's type.
    void LoadRows(QSqlQuery& q);

private:
    int RowIndexOf(const QVariantList& row) const;
    QString m_indexFields;
    std::function<bool(TEnhDataSet*)> m_filter;
    QList<int> m_view; // positions -> indexes into m_rows
    bool m_viewValid = false;
};

// An in-memory dataset with fields of the program's choosing.
class TEnhClientDataset : public TEnhMemDataSet {
    Q_OBJECT
public:
    using TEnhMemDataSet::TEnhMemDataSet;
    void AddFieldDef(const QString& name, TFieldType type, int size = 0, bool required = false);
    void CreateDataSet() { Open(); }
    void EmptyDataSet();

protected:
    void DoOpen() override;
    void DoClose() override;

private:
    QList<TFieldDef> m_defs;
};

} // namespace varelo
