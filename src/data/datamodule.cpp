/*
 * Owns the datasets of one job as Qt children and tracks them through guarded pointers, so a
 * dataset deleted elsewhere drops out of DataSets() and the destructor. NewTable, Own and
 * CachedList all register into m_datasets, and CachedList also keeps its opened queries by integer
 * key. The destructor walks the list backwards, first cancelling and closing every dataset, then
 * deleting them.
 */
#include "datamodule.h"

#include "enhdatabase.h"
#include "enhquery.h"
#include "enhtable.h"

namespace varelo {

TDataModule::TDataModule(TEnhDatabase* db, QObject* parent) : QObject(parent), m_db(db) {}

TDataModule::~TDataModule()
{
    for (qsizetype i = m_datasets.size() - 1; i >= 0; --i) {
        TEnhDataSet* ds = m_datasets[i].data();
        // A QPointer turns null once its dataset has been deleted elsewhere, so such entries are
        // skipped.
        if (!ds)
            continue;
        try {
            if (ds->IsEditing())
                ds->Cancel();
            ds->Close();
        } catch (...) {
            // A handler refusing while the module goes changes nothing.
        }
    }
    // Deleting starts only after every dataset is closed, so each close runs while all the others
    // still exist.
    for (qsizetype i = m_datasets.size() - 1; i >= 0; --i)
        delete m_datasets[i].data();
}

QList<TEnhDataSet*> TDataModule::DataSets() const
{
    QList<TEnhDataSet*> list;
    for (const QPointer<TEnhDataSet>& ds : m_datasets)
        if (ds)
            list << ds.data();
    return list;
}

TEnhTable* TDataModule::NewTable(const QString& tableName)
{
    auto* t = new TEnhTable(m_db, this);
    t->SetTableName(tableName);
    m_datasets << t;
    return t;
}

void TDataModule::Own(TEnhDataSet* dataset)
{
    if (!dataset)
        return;
    dataset->setParent(this);
    // A dataset NewTable already registered stays listed once.
    if (!m_datasets.contains(dataset))
        m_datasets << dataset;
}

TEnhDataSet* TDataModule::CachedList(int key, const QString& sql, const QVariantMap& params)
{
    auto it = m_lists.constFind(key);
    // A key seen before returns the stored dataset whatever sql and params this call passes.
    if (it != m_lists.constEnd())
        return *it;
    std::unique_ptr<TEnhQuery> q = m_db->NewQuery();
    q->SetSQL(m_db->Expand(sql));
    for (auto p = params.constBegin(); p != params.constEnd(); ++p)
        q->SetParam(p.key(), p.value());
    // If Open throws, the unique_ptr deletes the query and nothing is cached, so the next call for
    // the key tries again.
    q->Open();
    TEnhQuery* raw = q.release();
    // The module takes ownership only after a successful open.
    Own(raw);
    m_lists.insert(key, raw);
    return raw;
}

} // namespace varelo
