#include "fielddatalink.h"

#include "data/enhdatasource.h"

namespace varelo {

TFieldDataLink::TFieldDataLink(QObject* parent) : QObject(parent) {}

TFieldDataLink::~TFieldDataLink()
{
    for (const auto& c : m_connections)
        disconnect(c);
    disconnect(m_sourceConnection);
}

void TFieldDataLink::SetDataSource(TEnhDataSource* source)
{
    if (source == m_source)
        return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (m_source)
        m_sourceConnection = connect(m_source, &TEnhDataSource::dataSetChanged, this, &TFieldDataLink::Rebind);
    Rebind();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    m_fieldName = name;
    m_modified = false;
    DataChange();
}

TEnhDataSet* TFieldDataLink::DataSet() const { return m_source ? m_source->DataSet() : nullptr; }

TField* TFieldDataLink::Field() const
{
    TEnhDataSet* ds = DataSet();
    if (!ds || !ds->Active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->FindField(m_fieldName);
}

bool TFieldDataLink::CanModify() const
{
    const TField* f = Field();
    return f && !m_readOnly && !f->ReadOnly() &&
           (f->FieldKind() == TFieldKind::Data || f->DataSet()->IsEditing());
}

bool TFieldDataLink::Editing() const
{
    const TEnhDataSet* ds = DataSet();
    return ds && ds->IsEditing();
}

bool TFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    TEnhDataSet* ds = DataSet();
    if (!ds->IsEditing())
        ds->Edit();
    return ds->IsEditing();
}

void TFieldDataLink::Modified()
{
    if (!Edit())
        return;
    m_modified = true;
    DataSet()->MarkModified();
}

void TFieldDataLink::Reset()
{
    m_modified = false;
    DataChange();
}

void TFieldDataLink::UpdateRecord()
{
    if (!m_modified || m_updating || !Field())
        return;
    m_updating = true;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
    m_modified = false;
    DataChange(); // show the value as the field keeps it
}

void TFieldDataLink::DataChange()
{
    if (m_updating)
        return;
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::Rebind()
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = DataSet();
    m_modified = false;
    if (m_dataset) {
        TEnhDataSet* ds = m_dataset;
        m_connections << connect(ds, &TEnhDataSet::currentChanged, this, [this] { DataChange(); });
        m_connections << connect(ds, &TEnhDataSet::fieldChanged, this, [this](TField* f) {
            if (f == Field())
                DataChange();
        });
        m_connections << connect(ds, &TEnhDataSet::stateChanged, this, [this] {
            if (!Editing())
                m_modified = false;
            if (OnEditingChange)
                OnEditingChange();
            if (!DataSet() || !DataSet()->Active())
                DataChange();
        });
        m_connections << connect(ds, &TEnhDataSet::updateRecord, this, [this] { UpdateRecord(); });
    }
    DataChange();
    if (OnEditingChange)
        OnEditingChange();
}

} // namespace varelo
