#pragma once

#include "support/testdatabase.h"

#include "data/enhdatabase.h"

#include <QString>

namespace varelo {

// Makes every INSERT, UPDATE or DELETE (event) on a table fail with an error
// of the engine, so that a test can break a multi-row change half-way.
inline void AddFailingTrigger(TTestDatabase& t, const QString& table, const QString& event)
{
    TEnhDatabase* db = t.db();
    const QString name = QStringLiteral("fail_%1_%2").arg(table, event).toLower();
    const QString ident = db->Ident(table);
    if (t.isPostgres()) {
        db->Exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'forced'; "
                                "END $$ LANGUAGE plpgsql")
                     .arg(name));
        db->Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                     .arg(name, event, ident));
    } else {
        db->Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'forced'); END")
                     .arg(name, event, ident));
    }
}

} // namespace varelo
