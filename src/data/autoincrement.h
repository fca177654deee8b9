#pragma once

#include <QString>

namespace varelo {

class TEnhDatabase;

// Hands out record numbers per table from a counter store shared by every
// program that uses the database.
class TCustomAutoIncrement {
public:
    explicit TCustomAutoIncrement(TEnhDatabase* db) : m_db(db) {}
    virtual ~TCustomAutoIncrement() = default;

    virtual void Prepare() = 0;
    virtual QString CounterKey(const QString& tableName) const;
    virtual int NextValue(const QString& tableName) = 0;

    TEnhDatabase* Database() const { return m_db; }

protected:
    TEnhDatabase* m_db;
};

// Counter table FAUTOINC in the same database.
class TStandardAutoIncrement : public TCustomAutoIncrement {
public:
    using TCustomAutoIncrement::TCustomAutoIncrement;
    void Prepare() override;
    int NextValue(const QString& tableName) override;

private:
    bool m_prepared = false;
};

} // namespace varelo
