#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QPointer>

#include "data/enhdatasource.h"

namespace varelo {

class TField;

// A column of a data grid: a field with its title ("~" breaks the title into
// lines), width in characters, alignment and whether it may be edited.
struct TGridColumn {
    QString fieldName;
    QString title;          // empty: the field's display label
    int width = 0;          // characters; 0: from the field's size
    bool readOnly = false;
    bool visible = true;
    bool checkBox = false;  // drawn and toggled as a check box
    Qt::Alignment alignment = {};
    QStringList pickList;   // the cell is edited by choosing one of these texts
    // Texts that depend on the row (the accounts of the row's bank): asked
    // each time the cell is edited, in place of pickList.
    std::function<QStringList()> pickSource;
    bool HasPicks() const { return !pickList.isEmpty() || bool(pickSource); }
    QStringList Picks() const { return pickSource ? pickSource() : pickList; }
};

// The rows of a dataset as a table model for the program's grids. Rows are
// read through the dataset's own page cache as the view asks for them, so a
// grid over a large table opens at once. A record being inserted shows as an
// extra row where the dataset puts it.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TEnhDataSource* source, QObject* parent = nullptr);

    TEnhDataSet* DataSet() const;
    // Columns; none given: every visible field of the dataset.
    void SetColumns(const QList<TGridColumn>& columns);
    const QList<TGridColumn>& Columns() const;
    TField* ColumnField(int column) const;
    bool IsCheckBoxColumn(int column) const;

    // The row of the dataset's current record (or of the record being inserted).
    int CurrentRow() const;
    // Makes a row the dataset's current record.
    void SetCurrentRow(int row);

    // The text a cell shows: the field's display format, dates "dd/mm/yyyy".
    static QString DisplayText(const TField* field, const QVariant& value);
    // Whether a value shows as a ticked box: true, the text "T", the number 1.
    static Qt::CheckState CheckStateOf(const QVariant& value);
    // The value a check-box cell takes when toggled.
    static QVariant Toggled(const TField* field, const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // The dataset's current record moved to this row.
    void currentRowChanged(int row);

private:
    void Rebind();
    void Reset();
    QVariantList RowValues(int row) const;
    const QList<TGridColumn>& EffectiveColumns() const;

    QPointer<TEnhDataSource> m_source;
    QPointer<TEnhDataSet> m_dataset;
    QList<TGridColumn> m_columns;
    QList<TGridColumn> m_defaultColumns;
    QList<QMetaObject::Connection> m_connections;
    int m_rowCount = 0;
    bool m_moving = false;
};

} // namespace varelo
