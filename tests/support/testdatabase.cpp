/*
 * Builds a throwaway database for each test, removes it afterwards, and adds triggers that make
 * the engine itself refuse writes. The constructor registers the linked subsystems' rules first.
 * It then either creates a uniquely named PostgreSQL database through a separate "admin"
 * connection to the server's postgres database, or points at an SQLite file inside the temporary
 * folder. Finally it opens the main connection and upgrades the schema. The destructor drops the
 * server database only after closing the main connection, and connectAgain reopens the same
 * connection info. Both trigger helpers go through one builder that writes SQL for each engine.
 */
#include "testdatabase.h"

#include "data/schema.h"
#include "data/vareloerror.h"

#include <QProcessEnvironment>
#include <QUuid>
#include <QtTest>

namespace varelo {

namespace {

// The variable is read afresh on every call; unset or empty means no server, so tests fall back to
// SQLite.
QString ServerSetting() { return qEnvironmentVariable("VARELO_TEST_PG"); }

} // namespace

bool TTestDatabase::serverConfigured() { return !ServerSetting().isEmpty(); }

TConnectionInfo TTestDatabase::serverInfo(const QString& database)
{
    TConnectionInfo info;
    info.engine = TEngine::PostgreSQL;
    info.database = database;
    info.user = QStringLiteral("postgres");
    // The setting is a list of key=value pairs separated by spaces. For example, "host=/tmp/x
    // port=5432 user=postgres" gives host "/tmp/x", port 5432 and user "postgres". Other keys are
    // ignored, and the user stays "postgres" when none is given. section(…, 1) keeps everything
    // after the first '=', so a value may itself contain '='.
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
            // The name is "varelo_t_" plus the first 16 hex digits of a fresh UUID; the Id128 form
            // has no braces or dashes, so the name needs no quoting in CREATE DATABASE and
            // parallel test programs get separate databases.
            const QString name = QStringLiteral("varelo_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
            // The admin connection has its own name and is closed before m_db opens the new
            // database.
            TEnhDatabase admin(QStringLiteral("admin"));
            admin.Open(serverInfo(QStringLiteral("postgres")));
            admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(name));
            admin.Close();
            m_info = serverInfo(name);
        } else {
            m_info.engine = TEngine::SQLite;
            // The SQLite file lives inside m_dir, so it goes away with the QTemporaryDir when this
            // object is destroyed.
            m_info.file = m_dir.filePath(QStringLiteral("Varelo.sqlite"));
        }
        m_db = std::make_unique<TEnhDatabase>();
        // The alias path is set before Open, as connectAgain also does, so every connection sees
        // the same temporary folder.
        m_db->SetAliasPath(m_dir.path());
        m_db->Open(m_info);
        // Every test database starts with the full schema, whichever engine is in use.
        UpgradeSchema(m_db.get());
    } catch (const VareloError& e) {
        // qFatal ends the whole test program, since no test can run without its database.
        qFatal("test database: %s", e.what());
    }
}

TTestDatabase::~TTestDatabase()
{
    // The main connection goes first. WITH (FORCE) then also ends any sessions still open, for
    // example from connectAgain, so the DROP is not blocked.
    m_db.reset();
    if (m_info.engine == TEngine::PostgreSQL) {
        try {
            TEnhDatabase admin(QStringLiteral("admin"));
            admin.Open(serverInfo(QStringLiteral("postgres")));
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_info.database));
        } catch (const VareloError& e) {
            // A failed drop only warns: a destructor must not throw, and the tests have already
            // finished.
            qWarning("test database: %s", e.what());
        }
    }
}

// The caller owns the new connection. It uses the same m_info and alias folder, so it reaches the
// same SQLite file or the same server database.
std::unique_ptr<TEnhDatabase> TTestDatabase::connectAgain(const QString& name) const
{
    auto db = std::make_unique<TEnhDatabase>(name);
    db->SetAliasPath(m_dir.path());
    db->Open(m_info);
    return db;
}

namespace {

// A trigger that makes the engine refuse every INSERT, UPDATE or DELETE
// (event) on a table, or only the rows that meet test ("NEW.x = 'y'").
void AddRefusingTrigger(TEnhDatabase* db, const QString& name, const QString& event, const QString& table,
                        const QString& test, const QString& message)
{
    // With SQLite one statement is enough: RAISE(ABORT) inside a BEFORE trigger stops the
    // statement, and the optional WHEN clause limits it to rows that meet the test.
    const QString ident = db->Ident(name);
    if (db->Engine() == TEngine::SQLite) {
        // For example, test "NEW.x = 'y'" gives " WHEN NEW.x = 'y'"; an empty test adds no clause,
        // so every row is refused.
        const QString when = test.isEmpty() ? QString() : QStringLiteral(" WHEN ") + test;
        db->Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, %5); END")
                     .arg(ident, event, db->Ident(table), when, message));
        return;
    }
    // PostgreSQL needs a plpgsql function and then a trigger that calls it; message arrives
    // already quoted as a literal.
    const QString refuse = QStringLiteral("RAISE EXCEPTION %1;").arg(message);
    const QString body = test.isEmpty() ? refuse : QStringLiteral("IF %1 THEN %2 END IF;").arg(test, refuse);
    // A row-level BEFORE trigger lets the row through by returning it; a
    // DELETE has only OLD.
    const QString row = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
    // The function and the trigger share one identifier. Dollar quoting keeps the quotes inside
    // the test and the message intact.
    db->Exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2 RETURN %3; END $$")
                 .arg(ident, body, row));
    db->Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                 .arg(ident, event, db->Ident(table)));
}

// Trigger bodies take no bound values: texts go in as quoted literals.
QString Literal(QString text)
{
    // Each single quote is doubled so the text stays one literal: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

void RefuseRowsWith(TEnhDatabase* db, const QString& table, const QString& field, const QString& value,
                    const QString& message)
{
    // Only INSERT is checked, and only rows whose field equals the value; the trigger is named
    // "refuse_" plus the table.
    AddRefusingTrigger(db, QStringLiteral("refuse_") + table, QStringLiteral("INSERT"), table,
                       QStringLiteral("NEW.%1 = %2").arg(db->Ident(field), Literal(value)), Literal(message));
}

void AddFailingTrigger(TEnhDatabase* db, const QString& table, const QString& event)
{
    // The name is lower-cased, so table "FUSERS" with event "DELETE" gives "fail_fusers_delete".
    // No test is given, so every row of that event fails with 'forced'.
    AddRefusingTrigger(db, QStringLiteral("fail_%1_%2").arg(table, event).toLower(), event, table, {},
                       Literal(QStringLiteral("forced")));
}

} // namespace varelo
