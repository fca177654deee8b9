#include "testdatabase.h"

#include "data/schema.h"
#include "data/vareloerror.h"

#include <QProcessEnvironment>
#include <QUuid>
#include <QtTest>

namespace varelo {

namespace {

QString ServerSetting() { return qEnvironmentVariable("VARELO_TEST_PG"); }

} // namespace

bool TTestDatabase::serverConfigured() { return !ServerSetting().isEmpty(); }

TConnectionInfo TTestDatabase::serverInfo(const QString& database)
{
    TConnectionInfo info;
    info.engine = TEngine::PostgreSQL;
    info.database = database;
    info.user = QStringLiteral("postgres");
    for (const QString& part : ServerSetting().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            info.host = value;
        else if (key == QLatin1String("port"))
            info.port = value.toInt();
        else if (key == QLatin1String("user"))
            info.user = value;
    }
    return info;
}

TTestDatabase::TTestDatabase()
{
    // The subsystems' in-use checks and company-purge steps, as at start-up.
    RegisterTestRules();
    try {
        if (serverConfigured()) {
            const QString name = QStringLiteral("varelo_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
            TEnhDatabase admin(QStringLiteral("admin"));
            admin.Open(serverInfo(QStringLiteral("postgres")));
            admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(name));
            admin.Close();
            m_info = serverInfo(name);
        } else {
            m_info.engine = TEngine::SQLite;
            m_info.file = m_dir.filePath(QStringLiteral("Varelo.sqlite"));
        }
        m_db = std::make_unique<TEnhDatabase>();
        m_db->SetAliasPath(m_dir.path());
        m_db->Open(m_info);
        UpgradeSchema(m_db.get());
    } catch (const VareloError& e) {
        qFatal("test database: %s", e.what());
    }
}

TTestDatabase::~TTestDatabase()
{
    m_db.reset();
    if (m_info.engine == TEngine::PostgreSQL) {
        try {
            TEnhDatabase admin(QStringLiteral("admin"));
            admin.Open(serverInfo(QStringLiteral("postgres")));
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_info.database));
        } catch (const VareloError& e) {
            qWarning("test database: %s", e.what());
        }
    }
}

std::unique_ptr<TEnhDatabase> TTestDatabase::connectAgain(const QString& name) const
{
    auto db = std::make_unique<TEnhDatabase>(name);
    db->SetAliasPath(m_dir.path());
    db->Open(m_info);
    return db;
}

void RefuseRowsWith(TEnhDatabase* db, const QString& table, const QString& field, const QString& value,
                    const QString& message)
{
    // Trigger bodies take no bound values: the texts go in as quoted literals.
    auto literal = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
    const QString name = db->Ident(QStringLiteral("refuse_") + table);
    if (db->Engine() == TEngine::SQLite) {
        db->Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.%3 = %4 BEGIN SELECT RAISE(ABORT, %5); END")
                     .arg(name, db->Ident(table), db->Ident(field), literal(value), literal(message)));
        return;
    }
    db->Exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF NEW.%2 = %3 THEN RAISE EXCEPTION %4; END IF; RETURN NEW; END $$")
                 .arg(name, db->Ident(field), literal(value), literal(message)));
    db->Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, db->Ident(table)));
}

} // namespace varelo
