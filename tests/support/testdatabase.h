#pragma once

#include "data/enhdatabase.h"

#include <QTemporaryDir>
#include <memory>

namespace varelo {

// A fresh database with the whole schema, thrown away afterwards: an SQLite
// file in a temporary data folder, or, when VARELO_TEST_PG names a server
// ("host=/tmp/x port=5432 user=postgres"), a new PostgreSQL database on it.
class TTestDatabase {
public:
    TTestDatabase();
    ~TTestDatabase();

    TEnhDatabase* db() const { return m_db.get(); }
    QString folder() const { return m_dir.path(); }
    bool isPostgres() const { return m_info.engine == TEngine::PostgreSQL; }
    // How to open the same database again (another connection or process).
    const TConnectionInfo& info() const { return m_info; }
    // A second, independent connection to the same database.
    std::unique_ptr<TEnhDatabase> connectAgain(const QString& name = QStringLiteral("second")) const;

    static bool serverConfigured();
    static TConnectionInfo serverInfo(const QString& database);

private:
    QTemporaryDir m_dir;
    TConnectionInfo m_info;
    std::unique_ptr<TEnhDatabase> m_db;
};

// A trigger that makes the engine itself refuse a row of `table` whose
// `field` holds `value`, failing the INSERT with `message`.
void RefuseRowsWith(TEnhDatabase* db, const QString& table, const QString& field, const QString& value,
                    const QString& message);
// A trigger that makes every INSERT, UPDATE or DELETE (event) on a table
// fail with an error of the engine, so that a test can break a multi-row
// change half-way.
void AddFailingTrigger(TEnhDatabase* db, const QString& table, const QString& event);

// Registers the in-use checks and company-purge steps of the subsystems the
// test program links, as start-up does for all of them; every new test
// database calls it. Each program links one definition (support/rules/), the
// one that matches the layer it tests.
void RegisterTestRules();

} // namespace varelo
