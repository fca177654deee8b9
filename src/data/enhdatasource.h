#pragma once

#include "enhdataset.h"

#include <QObject>

namespace varelo {

// Connects controls and other listeners to a dataset. Its eighteen events are
// called by the dataset for every listening source, in the order the dataset's
// event table gives.
class TEnhDataSource : public QObject, public TDataSetEvents {
    Q_OBJECT
public:
    explicit TEnhDataSource(QObject* parent = nullptr) : QObject(parent) {}
    explicit TEnhDataSource(TEnhDataSet* dataset, QObject* parent = nullptr) : QObject(parent) { SetDataSet(dataset); }
    ~TEnhDataSource() override { SetDataSet(nullptr); }

    TEnhDataSet* DataSet() const { return m_dataset; }
    // Leaves the old dataset's listener list, joins the new one's.
    void SetDataSet(TEnhDataSet* dataset);

Q_SIGNALS:
    void dataSetChanged();

private:
    TEnhDataSet* m_dataset = nullptr;
    QMetaObject::Connection m_destroyed;
};

} // namespace varelo
