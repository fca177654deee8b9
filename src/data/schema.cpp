/*
 * Creates and upgrades the catalogue's tables and indexes on SQLite or PostgreSQL, and lists how a
 * database differs from the catalogue. UpgradeSchema prepares the engine and refuses data from a
 * newer version. It then makes the version table and creates each missing table as the catalogue
 * defines it now. Finally it either records a new database at the current version, or applies each
 * migration past the stored version in its own transaction. Index names on disk join the table and
 * index names in upper case, and non-unique indexes carry the primary key after their own fields.
 */
#include "schema.h"

#include "enhdatabase.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <functional>

namespace varelo {

namespace {

// Each applied version adds a row here; the highest Version is the stored version.
const QString VersionTable = QStringLiteral("VARELO_SCHEMA");

// Runs a step on one table; a failure names the table.
void OnTable(const QString& table, const std::function<void()>& step)
{
    try {
        step();
    } catch (const TSchemaStepError&) {
        // An error already tied to a table passes through unchanged, so nested steps keep the
        // innermost table's name.
        throw;
    } catch (const std::exception& e) {
        // Any other exception becomes a TSchemaStepError for this table, keeping a VareloError's
        // own message and otherwise the what() text.
        const auto* known = dynamic_cast<const VareloError*>(&e);
        throw TSchemaStepError(table, known ? known->message() : QString::fromUtf8(e.what()));
    }
}

// Migration n brings a database from version n-1 to n. Version 1 is the
// catalogue as first created, which UpgradeSchema makes directly.
struct Migration {
    int version;
    std::function<void(TEnhDatabase*)> apply;
};

const QList<Migration>& Migrations()
{
    // Kept in ascending order: SchemaVersion reads the last entry as current, and UpgradeSchema
    // applies the entries above the stored version in this order.
    static const QList<Migration> list = {
        {1, [](TEnhDatabase*) {}},
        // Secondary indexes end with the primary key (see PhysicalIndexFields).
        {2,
         [](TEnhDatabase* db) {
             for (const TTableDef& def : TCatalogue::Instance().Tables())
                 if (db->TableExists(def.name))
                     OnTable(def.name, [&] {
                         // Indexes are dropped first because CreateIndexes without ifMissing has
                         // no IF NOT EXISTS and would fail on an existing index.
                         DropIndexes(db, def);
                         CreateIndexes(db, def);
                     });
             UpdateStatistics(db);
         }},
        // Indexes the catalogue added since (the responsible person of daily
        // work): made where missing.
        {3,
         [](TEnhDatabase* db) {
             // With ifMissing, indexes already present stay as they are and only absent ones are
             // made.
             for (const TTableDef& def : TCatalogue::Instance().Tables())
                 if (db->TableExists(def.name))
                     OnTable(def.name, [&] { CreateIndexes(db, def, true); });
         }},
    };
    return list;
}

} // namespace

// An empty list gives 0, the same value a database without a version table reports.
int SchemaVersion() { return Migrations().isEmpty() ? 0 : Migrations().last().version; }

int StoredSchemaVersion(TEnhDatabase* db)
{
    if (!db->TableExists(VersionTable))
        return 0;
    // Each upgrade inserts a row, so the maximum is current; an empty table gives null, which
    // toInt reads as 0.
    return db->Scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(db->Ident(QStringLiteral("Version")), db->Ident(VersionTable)))
        .toInt();
}

void PrepareEngine(TEnhDatabase* db)
{
    // Only PostgreSQL gets a collation created in the database, and IF NOT EXISTS lets this run
    // before every table creation and upgrade.
    if (db->Engine() != TEngine::PostgreSQL)
        return;
    // Case-insensitive, accent-sensitive comparison of Greek and Latin text.
    db->Exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS varelo_ci "
                            "(provider = icu, locale = 'und-u-ks-level2', deterministic = false)"));
}

QString PhysicalIndexName(const TTableDef& def, const QString& indexName)
{
    // For example, table Persons with index byName gives PERSONS_BYNAME.
    return def.name.toUpper() + QLatin1Char('_') + indexName.toUpper();
}

namespace {

// The type SQLite keeps for a column as created (its first word).
QString SqliteDeclaredType(TEnhDatabase* db, const TTableDef& def, const TFieldDef& f)
{
    // Such a key is created as INTEGER PRIMARY KEY AUTOINCREMENT (see CreateTable), so SQLite
    // reports INTEGER whatever ColumnType says.
    if (f.type == TFieldType::AutoInc && def.primaryKey.size() == 1 && def.IsKeyField(f.name))
        return QStringLiteral("INTEGER");
    return db->ColumnType(f).section(QLatin1Char(' '), 0, 0).toUpper();
}

} // namespace

QStringList SchemaDifferences(TEnhDatabase* db, int version, bool tablesMayBeMissing)
{
    QStringList found;
    const bool sqlite = db->Engine() == TEngine::SQLite;
    const TCatalogue& catalogue = TCatalogue::Instance();
    for (const TTableDef& def : catalogue.Tables()) {
        if (!db->TableExists(def.name)) {
            // A table newer than the checked version may be absent without a finding;
            // tablesMayBeMissing excuses every missing table and also skips the index check below.
            if (def.since <= version && !tablesMayBeMissing)
                found << QStringLiteral("λείπει ο πίνακας %1").arg(def.name);
            continue;
        }
        QHash<QString, QString> columns; // folded name -> declared type
        QSqlQuery q = sqlite ? db->Exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {def.name})
                             : db->Exec(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                                       "WHERE table_schema = current_schema() AND lower(table_name) = lower(?)"),
                                        {def.name});
        // Names are lower-cased so they match catalogue names in any case; on PostgreSQL the table
        // name is matched the same way.
        while (q.next())
            columns.insert(q.value(0).toString().toLower(), q.value(1).toString().trimmed().toUpper());
        for (const TFieldDef& f : def.fields) {
            const auto it = columns.constFind(f.name.toLower());
            if (it == columns.constEnd()) {
                if (f.since <= version)
                    found << QStringLiteral("λείπει το πεδίο %1.%2").arg(def.name, f.name);
                continue;
            }
            // Types are compared on SQLite only, by their first word; a PostgreSQL column is
            // checked for presence alone.
            if (sqlite && it->section(QLatin1Char(' '), 0, 0) != SqliteDeclaredType(db, def, f))
                found << QStringLiteral("το πεδίο %1.%2 είναι τύπου %3 αντί για %4")
                             .arg(def.name, f.name, *it, SqliteDeclaredType(db, def, f));
            // Matched columns are removed, so what is left are columns the catalogue does not
            // know.
            columns.remove(f.name.toLower());
        }
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            found << QStringLiteral("ο πίνακας %1 έχει το άγνωστο πεδίο %2").arg(def.name, it.key());
    }
    if (sqlite) {
        // Every catalogue index's physical name, so any other index in sqlite_master is reported.
        QSet<QString> indexes; // the program's own, folded
        for (const TTableDef& def : catalogue.Tables())
            for (const TIndexDef& idx : def.indexes)
                indexes.insert(PhysicalIndexName(def, idx.name).toUpper());
        QSqlQuery q = db->Exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master ORDER BY type, name"));
        while (q.next()) {
            const QString type = q.value(0).toString();
            const QString name = q.value(1).toString();
            if (type == QLatin1String("table")) {
                if (!catalogue.Find(name) && name.compare(VersionTable, Qt::CaseInsensitive) != 0 &&
                    !name.startsWith(QLatin1String("sqlite_")))
                    found << QStringLiteral("άγνωστος πίνακας %1").arg(name);
            } else if (type == QLatin1String("trigger")) {
                // Any trigger or view is reported as unknown.
                found << QStringLiteral("άγνωστη αυτόματη ενέργεια (trigger) %1 στον πίνακα %2")
                             .arg(name, q.value(2).toString());
            } else if (type == QLatin1String("view")) {
                found << QStringLiteral("άγνωστη όψη (view) %1").arg(name);
            } else if (type == QLatin1String("index") && !tablesMayBeMissing) {
                // The indexes SQLite makes on its own for keys and unique constraints are
                // expected.
                if (!indexes.contains(name.toUpper()) && !name.startsWith(QLatin1String("sqlite_autoindex_")))
                    found << QStringLiteral("άγνωστος δείκτης %1 στον πίνακα %2").arg(name, q.value(2).toString());
            }
        }
    } else {
        // On PostgreSQL only triggers and views of the current schema are listed, without internal
        // triggers; indexes and extra tables are not checked here.
        QSqlQuery t = db->Exec(QStringLiteral("SELECT t.tgname, c.relname FROM pg_trigger t "
                                              "JOIN pg_class c ON c.oid = t.tgrelid "
                                              "WHERE NOT t.tgisinternal AND c.relnamespace = current_schema()::regnamespace "
                                              "ORDER BY 2, 1"));
        while (t.next())
            found << QStringLiteral("άγνωστη αυτόματη ενέργεια (trigger) %1 στον πίνακα %2")
                         .arg(t.value(0).toString(), t.value(1).toString());
        QSqlQuery v = db->Exec(QStringLiteral("SELECT table_name FROM information_schema.views "
                                              "WHERE table_schema = current_schema() ORDER BY 1"));
        while (v.next())
            found << QStringLiteral("άγνωστη όψη (view) %1").arg(v.value(0).toString());
    }
    return found;
}

bool PhysicalIndexExists(TEnhDatabase* db, const TTableDef& def, const QString& indexName)
{
    // SQLite matches the name exactly; PostgreSQL compares both sides in lower case.
    const QString physical = PhysicalIndexName(def, indexName);
    if (db->Engine() == TEngine::SQLite)
        return db->Exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {physical});
    return db->Exists(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() "
                                     "AND lower(indexname) = lower(?)"),
                      {physical});
}

void CreateTable(TEnhDatabase* db, const TTableDef& def)
{
    // Runs first so that the PostgreSQL collation exists before the column types are declared.
    PrepareEngine(db);
    const bool sqlite = db->Engine() == TEngine::SQLite;
    QStringList cols;
    bool inlineKey = false;
    for (const TFieldDef& f : def.fields) {
        QString col = db->Ident(f.name) + QLatin1Char(' ') + db->ColumnType(f);
        // An engine-numbered single-field key is SQLite's own row number.
        if (sqlite && f.type == TFieldType::AutoInc && def.primaryKey.size() == 1 && def.IsKeyField(f.name)) {
            // Only an inline INTEGER PRIMARY KEY becomes SQLite's row number, so this key gets no
            // table-level clause and no NOT NULL.
            col = db->Ident(f.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            inlineKey = true;
        } else if (f.required || def.IsKeyField(f.name)) {
            col += QStringLiteral(" NOT NULL");
        }
        cols << col;
    }
    // The table-level clause covers composite keys and every key outside the inline case.
    if (!inlineKey && !def.primaryKey.isEmpty()) {
        QStringList key;
        for (const QString& k : def.primaryKey)
            key << db->Ident(k);
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    }
    // The table and its indexes commit together, so a failed index leaves no table behind.
    TTransaction tx(db);
    db->Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(db->Ident(def.name), cols.join(QStringLiteral(", "))));
    CreateIndexes(db, def);
    tx.Commit();
}

// The fields an index is made of on disk: its own, then (for an index that
// is not unique) the primary-key fields it lacks. Windows and printouts read
// in the order of an index followed by the key, a page at a time; with the
// key in the index the engine walks the index and stops after a page,
// instead of sorting every row that the condition leaves.
static QStringList PhysicalIndexFields(const TTableDef& def, const TIndexDef& idx)
{
    QStringList fields = idx.fields;
    // Otherwise missing key fields are appended; for example, a non-unique index on NAME in a
    // table keyed by CD becomes NAME, CD.
    if (idx.unique)
        return fields;
    for (const QString& k : def.primaryKey) {
        bool present = false;
        for (const QString& f : fields)
            present = present || f.compare(k, Qt::CaseInsensitive) == 0;
        if (!present)
            fields << k;
    }
    return fields;
}

void CreateIndexes(TEnhDatabase* db, const TTableDef& def, bool ifMissing)
{
    for (const TIndexDef& idx : def.indexes) {
        QStringList parts;
        for (const QString& f : PhysicalIndexFields(def, idx)) {
            const TFieldDef* fd = def.Field(f);
            // An index that names a field the table lacks stops creation with an error naming the
            // index, the table and the field.
            if (!fd)
                throw VareloError(QStringLiteral("Το ευρετήριο %1 του πίνακα %2 αναφέρει άγνωστο πεδίο %3")
                                      .arg(idx.name, def.name, f));
            // Key and required fields hold no null, so only other fields get a NULLS clause; for
            // example, a descending index on an optional field ends in DESC NULLS LAST on
            // PostgreSQL.
            const bool nullable = !fd->required && !def.IsKeyField(f);
            // Empty values sort first, on both engines alike.
            QString part = db->Ident(f) + (idx.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
            // SQLite already sorts them so and takes no NULLS clause in an index.
            if (nullable && db->Engine() == TEngine::PostgreSQL)
                part += idx.descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            parts << part;
        }
        // Markers are filled by number, so %5 puts IF NOT EXISTS before the index name: CREATE
        // UNIQUE INDEX IF NOT EXISTS ...
        db->Exec(QStringLiteral("CREATE %1INDEX %5%2 ON %3 (%4)")
                     .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
                          db->Ident(PhysicalIndexName(def, idx.name)), db->Ident(def.name),
                          parts.join(QStringLiteral(", ")), ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString()));
    }
}

void UpdateStatistics(TEnhDatabase* db)
{
    db->Exec(QStringLiteral("ANALYZE"));
}

void DropIndexes(TEnhDatabase* db, const TTableDef& def)
{
    // IF EXISTS lets this run on a table whose indexes were never made.
    for (const TIndexDef& idx : def.indexes)
        db->Exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(db->Ident(PhysicalIndexName(def, idx.name))));
}

void RebuildIndexes(TEnhDatabase* db, const TTableDef& def)
{
    // Drop and create share one transaction, so a failed creation keeps the old indexes.
    TTransaction tx(db);
    DropIndexes(db, def);
    CreateIndexes(db, def);
    tx.Commit();
}

void CheckSchemaNotNewer(TEnhDatabase* db)
{
    const int stored = StoredSchemaVersion(db);
    // Data written by a newer version is refused before anything changes.
    if (stored > SchemaVersion())
        throw VareloError(QStringLiteral("Τα δεδομένα έχουν γραφτεί από νεότερη έκδοση της εφαρμογής (έκδοση δομής %1).\n"
                                         "Χρησιμοποιήστε τη νεότερη έκδοση.")
                              .arg(stored));
}

void UpgradeSchema(TEnhDatabase* db)
{
    PrepareEngine(db);
    CheckSchemaNotNewer(db);
    // Read before the version table is made; 0 marks a database without version rows.
    int stored = StoredSchemaVersion(db);
    if (!db->TableExists(VersionTable)) {
        TTransaction tx(db);
        db->Exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, %3 %4)")
                     .arg(db->Ident(VersionTable), db->Ident(QStringLiteral("Version")), db->Ident(QStringLiteral("Applied")),
                          db->Engine() == TEngine::SQLite ? QStringLiteral("TEXT") : QStringLiteral("timestamp")));
        tx.Commit();
    }
    // Tables the catalogue has and the database lacks are created as they
    // stand now; changes to existing tables come as migrations.
    for (const TTableDef& def : TCatalogue::Instance().Tables())
        if (!db->TableExists(def.name))
            OnTable(def.name, [&] { CreateTable(db, def); });
    // A database with no version rows gets one row at the current version and no migrations, since
    // CreateTable made every table as it stands now; with migrations up to 3, it is recorded as 3.
    if (stored == 0) {
        // A new database is at the current version already.
        TTransaction tx(db);
        db->Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, CURRENT_TIMESTAMP)")
                     .arg(db->Ident(VersionTable), db->Ident(QStringLiteral("Version")), db->Ident(QStringLiteral("Applied"))),
                 {SchemaVersion()});
        tx.Commit();
        return;
    }
    for (const Migration& m : Migrations()) {
        // For example, stored version 2 runs only migration 3.
        if (m.version <= stored)
            continue;
        // Each migration commits together with its version row, so a failed migration leaves the
        // stored version as it was, and the next upgrade retries it.
        TTransaction tx(db);
        m.apply(db);
        db->Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, CURRENT_TIMESTAMP)")
                     .arg(db->Ident(VersionTable), db->Ident(QStringLiteral("Version")), db->Ident(QStringLiteral("Applied"))),
                 {m.version});
        tx.Commit();
    }
}

} // namespace varelo
