#pragma once

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QObject>
#include <QPointer>

namespace varelo {

class TEnhDatabase;
class TEnhDataSet;
class TEnhTable;

// Base of the data modules: a module owns the datasets of one job and the
// rules on them. Windows, printouts and the command line use the module;
// a window that shows one takes it over (TEnhanceForm::Adopt), so that the
// window's controls go before the datasets they show.
class TDataModule : public QObject {
    Q_OBJECT
public:
    explicit TDataModule(TEnhDatabase* db, QObject* parent = nullptr);
    // Cancels pending edits and closes the datasets, last made first (details
    // before their masters), then deletes them.
    ~TDataModule() override;

    TEnhDatabase* Database() const { return m_db; }
    // The module's datasets, in the order they were made.
    QList<TEnhDataSet*> DataSets() const;

protected:
    // A table of the catalogue owned by the module (closed).
    TEnhTable* NewTable(const QString& tableName);
    // Takes a dataset the module made otherwise.
    void Own(TEnhDataSet* dataset);
    // A look-up list of the module under its key: the query (with "{Name}"
    // identifiers and ":name" parameters) opened on first use, the same
    // dataset after that.
    TEnhDataSet* CachedList(int key, const QString& sql, const QVariantMap& params = {});

private:
    TEnhDatabase* m_db;
    QList<QPointer<TEnhDataSet>> m_datasets;
    QHash<int, TEnhDataSet*> m_lists;
};

} // namespace varelo
