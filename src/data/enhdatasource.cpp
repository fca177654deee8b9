/*
 * Attaches a data source to one dataset's listener list at a time.
 */
#include "enhdatasource.h"

namespace varelo {

void TEnhDataSource::SetDataSet(TEnhDataSet* dataset)
{
    if (dataset == m_dataset)
        return;
    if (m_dataset) {
        m_dataset->RemoveListener(this);
        // Dropping the old connection stops the old dataset's destruction from clearing the new
        // pointer.
        disconnect(m_destroyed);
    }
    m_dataset = dataset;
    if (m_dataset) {
        m_dataset->AddListener(this);
        m_destroyed = connect(m_dataset, &QObject::destroyed, this, [this] { m_dataset = nullptr; });
    }
    Q_EMIT dataSetChanged();
}

} // namespace varelo
