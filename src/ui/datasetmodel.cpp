/*
 * Adapts a TEnhDataSet, reached through a TEnhDataSource, to a Qt table model. The columns are the
 * configured TGridColumn list or, without one, every visible field. The rows are the dataset's
 * records plus one extra row while a record is being inserted. Rebind() follows the source to its
 * current dataset and relays its signals as resets, dataChanged and currentRowChanged.
 * SetCurrentRow() and setData() move the dataset's cursor, with the insert position mapping view
 * rows to record rows.
 */
#include "datasetmodel.h"

#include "core/formats.h"
#include "data/enhdatasource.h"
#include "data/field.h"

#include <QDateTime>
#include <QTime>

namespace varelo {

TDataSetModel::TDataSetModel(TEnhDataSource* source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    // When the source switches to another dataset, the model rebinds to it.
    if (m_source)
        connect(m_source, &TEnhDataSource::dataSetChanged, this, &TDataSetModel::Rebind);
    Rebind();
}

TEnhDataSet* TDataSetModel::DataSet() const { return m_source ? m_source->DataSet() : nullptr; }

void TDataSetModel::SetColumns(const QList<TGridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

const QList<TGridColumn>& TDataSetModel::Columns() const { return EffectiveColumns(); }

const QList<TGridColumn>& TDataSetModel::EffectiveColumns() const
{
    return m_columns.isEmpty() ? m_defaultColumns : m_columns;
}

TField* TDataSetModel::ColumnField(int column) const
{
    const TEnhDataSet* ds = DataSet();
    const auto& cols = EffectiveColumns();
    if (!ds || !ds->Active() || column < 0 || column >= cols.size())
        return nullptr;
    return ds->FindField(cols[column].fieldName);
}

bool TDataSetModel::IsCheckBoxColumn(int column) const
{
    const TField* f = ColumnField(column);
    if (!f)
        return false;
    // A column shows a check box if it asks for one, if its field is Boolean, or if its field's
    // Tag has that bit set.
    return EffectiveColumns()[column].checkBox || f->DataType() == TFieldType::Boolean || (f->Tag() & 65536);
}

void TDataSetModel::Rebind()
{
    // Connections to the previous dataset are dropped, so only the current dataset drives the
    // model.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = DataSet();
    if (m_dataset) {
        TEnhDataSet* ds = m_dataset;
        m_connections << connect(ds, &TEnhDataSet::rowsChanged, this, &TDataSetModel::Reset);
        m_connections << connect(ds, &TEnhDataSet::stateChanged, this, [this] {
            // A record being inserted adds a row; leaving insert takes it away.
            if (rowCount() != m_rowCount)
                Reset();
        });
        m_connections << connect(ds, &TEnhDataSet::currentChanged, this, [this] {
            const int row = CurrentRow();
            if (row >= 0 && row < m_rowCount)
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
            // While SetCurrentRow is moving the cursor, it decides about the signal itself.
            if (!m_moving)
                Q_EMIT currentRowChanged(row);
        });
        m_connections << connect(ds, &TEnhDataSet::fieldChanged, this, [this] {
            const int row = CurrentRow();
            if (row >= 0 && row < m_rowCount)
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    Reset();
}

void TDataSetModel::Reset()
{
    beginResetModel();
    // Without columns of its own the grid shows every visible field.
    m_defaultColumns.clear();
    if (const TEnhDataSet* ds = DataSet())
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible())
                m_defaultColumns.append(TGridColumn{ds->Fields(i)->FieldName()});
    // Cached for the state handler's comparison and for the row range checks.
    m_rowCount = rowCount();
    endResetModel();
    Q_EMIT currentRowChanged(CurrentRow());
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    TEnhDataSet* ds = DataSet();
    if (parent.isValid() || !ds || !ds->Active())
        return 0;
    // For example, 10 records with an insert position of 3 give 11 rows.
    return ds->RecordCount() + (ds->InsertPosition() >= 0 ? 1 : 0);
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(EffectiveColumns().size());
}

int TDataSetModel::CurrentRow() const
{
    TEnhDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return -1;
    // While inserting, the inserted row is the current one.
    if (ds->InsertPosition() >= 0)
        return ds->InsertPosition();
    return ds->RecNo();
}

void TDataSetModel::SetCurrentRow(int row)
{
    TEnhDataSet* ds = DataSet();
    if (!ds || !ds->Active() || row == CurrentRow())
        return;
    const int insertAt = ds->InsertPosition();
    m_moving = true;
    try {
        // Leaving the record being inserted posts or drops it first.
        ds->CheckBrowseMode();
        // For example, with the insert at 3, a click on row 5 moves to record 4, because the
        // insert row sits above it in the view.
        if (insertAt >= 0 && row > insertAt)
            --row;
        ds->MoveTo(row);
    } catch (...) {
        m_moving = false;
        Q_EMIT currentRowChanged(CurrentRow());
        throw;
    }
    m_moving = false;
    // No signal when the cursor landed on the row the view asked for.
    if (CurrentRow() != row)
        Q_EMIT currentRowChanged(CurrentRow());
}

QVariantList TDataSetModel::RowValues(int row) const
{
    TEnhDataSet* ds = DataSet();
    const int insertAt = ds->InsertPosition();
    if (insertAt >= 0) {
        // With the insert at 2, row 2 shows the record being edited, and row 5 reads record 4.
        if (row == insertAt)
            return ds->ActiveBuffer();
        if (row > insertAt)
            --row;
    }
    return ds->RowAt(row);
}

QString TDataSetModel::DisplayText(const TField* field, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (field->DataType()) {
    case TFieldType::Float:
        // Without a display format, FormatFloat gets an empty format.
        return field->DisplayFormat().isEmpty() ? FormatFloat(QString(), value.toDouble())
                                                : FormatFloat(field->DisplayFormat(), value.toDouble());
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::AutoInc:
        // Integers show as plain text unless a display format is set.
        return field->DisplayFormat().isEmpty() ? value.toString() : FormatFloat(field->DisplayFormat(), value.toDouble());
    case TFieldType::Date:
        return FormatDate(value.toDate());
    case TFieldType::Time:
        return FormatTime(value.toTime());
    case TFieldType::DateTime:
        return FormatDate(value.toDateTime().date()) + QLatin1Char(' ') + FormatTime(value.toDateTime().time());
    case TFieldType::Boolean:
        return value.toBool() ? QStringLiteral("Ναι") : QStringLiteral("Οχι");
    case TFieldType::Blob:
        return QStringLiteral("(δεδομένα)");
    default:
        return value.toString();
    }
}

Qt::CheckState TDataSetModel::CheckStateOf(const QVariant& value)
{
    // Null shows as the partial state; strings are checked only for "T", other values only for 1
    // (2 is unchecked).
    if (value.isNull())
        return Qt::PartiallyChecked;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? Qt::Checked : Qt::Unchecked;
    if (value.typeId() == QMetaType::QString)
        return value.toString() == QLatin1String("T") ? Qt::Checked : Qt::Unchecked;
    return value.toLongLong() == 1 ? Qt::Checked : Qt::Unchecked;
}

QVariant TDataSetModel::Toggled(const TField* field, const QVariant& value)
{
    switch (field->DataType()) {
    case TFieldType::Boolean:
        // Null turns on in every field type: true, "T" or 1.
        return value.isNull() ? true : !value.toBool();
    case TFieldType::String:
    case TFieldType::Memo:
        // Any text other than "F" toggles to "F".
        return value.isNull() || value.toString() == QLatin1String("F") ? QStringLiteral("T") : QStringLiteral("F");
    default:
        return value.isNull() || value.toLongLong() == 0 ? 1 : 0;
    }
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    TField* field = ColumnField(index.column());
    if (!field || !index.isValid() || index.row() >= rowCount())
        return {};
    const bool check = IsCheckBoxColumn(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        // Check-box columns show no text, only the check state.
        if (check)
            return {};
        return DisplayText(field, RowValues(index.row()).value(field->Index()));
    }
    case Qt::EditRole:
        return RowValues(index.row()).value(field->Index());
    case Qt::CheckStateRole:
        if (!check)
            return {};
        return CheckStateOf(RowValues(index.row()).value(field->Index()));
    case Qt::TextAlignmentRole: {
        // A column's own alignment wins; otherwise numbers go right and everything else left,
        // always centred vertically.
        const Qt::Alignment a = EffectiveColumns()[index.column()].alignment;
        if (a)
            return int(a | Qt::AlignVCenter);
        const TFieldType t = field->DataType();
        const bool number = t == TFieldType::Float || IsIntegerType(t);
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TField* field = ColumnField(index.column());
    TEnhDataSet* ds = DataSet();
    if (!field || !ds || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // Moves the cursor to the edited row first, which may post or drop a record being inserted.
    SetCurrentRow(index.row());
    if (!ds->IsEditing())
        ds->Edit();
    if (role == Qt::CheckStateRole)
        field->SetValue(Toggled(field, field->Value()));
    else if (role == Qt::EditRole)
        field->SetValue(value);
    else
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField* field = ColumnField(index.column());
    if (!field)
        return f;
    const TGridColumn& column = EffectiveColumns()[index.column()];
    // A calculated field is edited only through a list of texts that its
    // window turns into stored values.
    const bool editable = !column.readOnly && !field->ReadOnly() &&
                          (field->FieldKind() == TFieldKind::Data || column.HasPicks());
    if (editable)
        f |= IsCheckBoxColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto& cols = EffectiveColumns();
    if (section < 0 || section >= cols.size())
        return {};
    QString title = cols[section].title;
    if (title.isEmpty())
        if (const TField* f = ColumnField(section))
            title = f->DisplayLabel();
    // A "~" in a title starts a new header line, so "Net~Amount" shows on two lines.
    title.replace(QLatin1Char('~'), QLatin1Char('\n'));
    return title;
}

} // namespace varelo
