/*
 * Checks the table catalogue against a freshly made test database. Every registry data file and
 * reference table must have exactly one definition with a primary key, distinct field names, sized
 * strings, and indexes that exist under distinct physical names. Counter fields must match the
 * registry, and rebuilding indexes or upgrading the schema must restore the key columns the
 * catalogue defines. Unique keys must reject duplicates, and every table must open as a dataset.
 * One TTestDatabase serves all cases in declaration order. The helpers read index names and key
 * columns back from the engine's own catalogue, so each check compares what the engine stored
 * rather than what was requested.
 */
#include "core/globaldata.h"
#include "data/enhtable.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"
#include "support/testdatabase.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>

using namespace varelo;

namespace {

// Tables outside the registry that come with the data files.
const QStringList ReferenceTables = {QStringLiteral("DOY"), QStringLiteral("BANKSGR"), QStringLiteral("IKA"),
                                     QStringLiteral("FMEASURE")};

// Reads the index names the engine stores, from pg_indexes for the current schema on PostgreSQL or
// from sqlite_master on SQLite; everyTableAndIndexExists only checks that each catalogue index is
// among them, so extra engine-made indexes do no harm.
QStringList IndexNamesIn(TTestDatabase& t)
{
    QSqlQuery q = t.db()->Exec(
        t.isPostgres()
            ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString StoredIndexName(TTestDatabase& t, const TTableDef& def, const QString& index)
{
    // The name is lower-cased on PostgreSQL to match the form read back from pg_indexes, while on
    // SQLite it is compared exactly as PhysicalIndexName builds it.
    const QString name = PhysicalIndexName(def, index);
    return t.isPostgres() ? name.toLower() : name;
}

// The key columns of an index as the engine holds them: "a DESC, b DESC".
QString IndexColumns(TTestDatabase& t, const QString& index)
{
    QStringList columns;
    if (t.isPostgres()) {
        // "CREATE INDEX x ON public.t USING btree (a DESC, b DESC)"
        const QString sql =
            t.db()
                ->Scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = ?"), {index})
                .toString();
        // Keeps the text between the first '(' and the following ')', which is "a DESC, b DESC" in
        // the example above.
        const QString list = sql.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
        for (QString part : list.split(QLatin1Char(','))) {
            // Quotes are stripped and the text lower-cased, the first word is taken as the column,
            // and ASC is written out because indexdef omits it: ' "Date" DESC' becomes "date DESC"
            // and ' "Id"' becomes "id ASC".
            part = part.remove(QLatin1Char('"')).trimmed().toLower();
            columns << part.section(QLatin1Char(' '), 0, 0) + (part.contains(QLatin1String(" desc"))
                                                                   ? QStringLiteral(" DESC")
                                                                   : QStringLiteral(" ASC"));
        }
    } else {
        // Rows of index_xinfo hold the column name at position 2, the descending flag at 3 and the
        // key flag at 5, so the trailing row-id entry is skipped.
        QSqlQuery q = t.db()->Exec(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(index));
        while (q.next())
            if (q.value(5).toInt() == 1) // a key column, not the row id
                columns << q.value(2).toString().toLower() +
                               (q.value(3).toInt() == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return columns.join(QStringLiteral(", "));
}

// Inserts one row with quoted identifiers and one placeholder per value; keysAndUniqueIndexes
// relies on a refused insert surfacing from Exec as VareloError.
void Insert(TTestDatabase& t, const QString& table, const QStringList& fields, const QVariantList& values)
{
    QStringList columns, marks;
    for (const QString& f : fields) {
        columns << t.db()->Ident(f);
        marks << QStringLiteral("?");
    }
    t.db()->Exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(t.db()->Ident(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
    // One database for all cases; every case leaves its tables empty.
    std::unique_ptr<TTestDatabase> m_db;

private Q_SLOTS:
    // The database is built once before the first case and released after the last one.
    void initTestCase() { m_db = std::make_unique<TTestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }
    void cleanup()
    {
        // Only PARTNERS and PERSONS are emptied, because keysAndUniqueIndexes is the only case
        // that inserts rows; the index and version changes the other cases make are undone by the
        // rebuild or upgrade they test.
        for (const char* table : {"PARTNERS", "PERSONS"})
            m_db->db()->Exec(
                QStringLiteral("DELETE FROM %1").arg(m_db->db()->Ident(QString::fromLatin1(table))));
    }

    // Every data file of the registry and every reference table is defined once,
    // exists in a new database, and so do its indexes under their physical names.
    void everyTableAndIndexExists()
    {
        TTestDatabase& t = *m_db;
        const TCatalogue& catalogue = TCatalogue::Instance();
        QStringList expected;
        for (const TRegistryEntry& entry : Global().Registry())
            expected << TableKey(entry.fileName);
        expected << ReferenceTables;
        QStringList defined;
        for (const TTableDef& def : catalogue.Tables())
            defined << TableKey(def.name);
        // Comparing the two lists checks order and length, so a table defined twice, missing, or
        // out of place fails here; TableKey puts file names and table names into one form.
        QCOMPARE(defined, expected); // registry order, then the reference tables

        const QStringList stored = IndexNamesIn(t);
        QSet<QString> physical;
        // For each table this checks that it exists, that its primary key is non-empty and names
        // defined fields, that its field names are unique ignoring case, and that every string
        // field has a size.
        for (const TTableDef& def : catalogue.Tables()) {
            QVERIFY2(t.db()->TableExists(def.name), qPrintable(def.name));
            QVERIFY2(!def.primaryKey.isEmpty(), qPrintable(def.name));
            for (const QString& k : def.primaryKey)
                QVERIFY2(def.Field(k), qPrintable(def.name + QLatin1Char('.') + k));
            QSet<QString> fields;
            for (const TFieldDef& f : def.fields) {
                QVERIFY2(!fields.contains(f.name.toUpper()),
                         qPrintable(def.name + QLatin1Char('.') + f.name));
                fields << f.name.toUpper();
                QVERIFY2(f.type != TFieldType::String || f.size > 0,
                         qPrintable(def.name + QLatin1Char('.') + f.name));
            }
            for (const TIndexDef& idx : def.indexes) {
                const QString name = StoredIndexName(t, def, idx.name);
                // The physical set spans all tables, so two tables giving an index the same
                // physical name also fail.
                QVERIFY2(!physical.contains(name), qPrintable(name));
                physical << name;
                QVERIFY2(stored.contains(name), qPrintable(name));
            }
        }
    }

    // The catalogue knows every field numbered from the counter table: those
    // the registry names and the three ids the registry leaves out.
    void counterFields()
    {
        // These three tables number their Id from the counter table even though their registry
        // entries name no counter field.
        const QHash<QString, QString> beyondRegistry = {{QStringLiteral("PERSONS"), QStringLiteral("Id")},
                                                        {QStringLiteral("CHKS"), QStringLiteral("Id")},
                                                        {QStringLiteral("BANKS1TRN"), QStringLiteral("Id")}};
        for (const TRegistryEntry& entry : Global().Registry()) {
            const TTableDef& def = TCatalogue::Instance().Get(entry.fileName);
            const QString expected =
                entry.counterField.isEmpty() ? beyondRegistry.value(def.name) : entry.counterField;
            // A table must not get its counter field from both the registry and this list.
            QVERIFY2(entry.counterField.isEmpty() || !beyondRegistry.contains(def.name),
                     qPrintable(def.name));
            // The names are compared ignoring case, and an empty expected value requires the
            // definition to have no counter field either.
            QVERIFY2(def.counterField.compare(expected, Qt::CaseInsensitive) == 0,
                     qPrintable(def.name + QStringLiteral(": ") + def.counterField));
            if (expected.isEmpty())
                continue;
            const TFieldDef* f = def.Field(def.counterField);
            // A counter field must be a defined Integer field.
            QVERIFY2(f && f->type == TFieldType::Integer, qPrintable(def.name));
        }
        for (const QString& table : ReferenceTables)
            QVERIFY(TCatalogue::Instance().Get(table).counterField.isEmpty());
    }

    // File maintenance rebuilds an index the way the catalogue defines it,
    // whatever the database held under that name: its fields, then the
    // primary-key fields it lacks (so that paging in its order seeks it).
    void rebuildRestoresDescendingIndex()
    {
        TTestDatabase& t = *m_db;
        // Get is called in this file with both a file name and a table name.
        const TTableDef& def = TCatalogue::Instance().Get(QStringLiteral("EmployeeTrans.DB"));
        const QString idate = StoredIndexName(t, def, QStringLiteral("IDate"));
        const QString iemp = StoredIndexName(t, def, QStringLiteral("IEmpDateContr"));
        // This is the baseline as a new database creates it, with all four columns descending.
        QCOMPARE(IndexColumns(t, idate), QStringLiteral("contractid DESC, date DESC, employeeid DESC, responsibleid DESC"));

        // Replaces the index with a plain ascending one on Date under the same name, so the
        // rebuild must not trust what is stored under that name.
        t.db()->Exec(QStringLiteral("DROP INDEX %1").arg(t.db()->Ident(idate)));
        t.db()->Exec(
            QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(t.db()->Ident(idate), t.db()->Ident(def.name), t.db()->Ident(QStringLiteral("Date"))));
        QCOMPARE(IndexColumns(t, idate), QStringLiteral("date ASC"));

        RebuildIndexes(t.db(), def);
        QCOMPARE(IndexColumns(t, idate), QStringLiteral("contractid DESC, date DESC, employeeid DESC, responsibleid DESC"));
        // IEmpDateContr stays ascending after the rebuild, so each index's direction comes from
        // its own definition.
        QCOMPARE(IndexColumns(t, iemp), QStringLiteral("employeeid ASC, date ASC, contractid ASC, responsibleid ASC"));
    }

    // Data of version 1 (indexes without the key): the upgrade rebuilds them.
    void upgradeFromVersionOneAddsTheKeyToIndexes()
    {
        TTestDatabase& t = *m_db;
        const TTableDef& def = TCatalogue::Instance().Get(QStringLiteral("PRSTRN"));
        const QString idate = StoredIndexName(t, def, QStringLiteral("IDate"));
        // Reduces PRSTRN's IDate to Trn_Dt alone, which is the version-1 form without the key
        // fields.
        t.db()->Exec(QStringLiteral("DROP INDEX %1").arg(t.db()->Ident(idate)));
        t.db()->Exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                         .arg(t.db()->Ident(idate), t.db()->Ident(def.name), t.db()->Ident(QStringLiteral("Trn_Dt"))));
        const QString versions = t.db()->Ident(QStringLiteral("VARELO_SCHEMA"));
        // Leaves a single version row reading 1, so UpgradeSchema runs every step from version 1.
        t.db()->Exec(QStringLiteral("DELETE FROM %1").arg(versions));
        t.db()->Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, CURRENT_TIMESTAMP)")
                         .arg(versions, t.db()->Ident(QStringLiteral("Version")), t.db()->Ident(QStringLiteral("Applied"))));
        QCOMPARE(StoredSchemaVersion(t.db()), 1);
        UpgradeSchema(t.db());
        QCOMPARE(StoredSchemaVersion(t.db()), SchemaVersion());
        // After the upgrade the index holds trn_dt followed by the key fields company_cd, trn_id
        // and frmid.
        QCOMPARE(IndexColumns(t, idate), QStringLiteral("trn_dt ASC, company_cd ASC, trn_id ASC, frmid ASC"));
    }

    // Data of version 2: the upgrade makes the indexes added since.
    void upgradeFromVersionTwoAddsNewIndexes()
    {
        TTestDatabase& t = *m_db;
        const TTableDef& def = TCatalogue::Instance().Get(QStringLiteral("EMPLOYEETRANS"));
        const QString responsible = StoredIndexName(t, def, QStringLiteral("IResponsible"));
        t.db()->Exec(QStringLiteral("DROP INDEX %1").arg(t.db()->Ident(responsible)));
        const QString versions = t.db()->Ident(QStringLiteral("VARELO_SCHEMA"));
        // Dropping every version row above 2 makes the stored version read 2 while the rows up to
        // 2 are kept.
        t.db()->Exec(QStringLiteral("DELETE FROM %1 WHERE %2 > 2").arg(versions, t.db()->Ident(QStringLiteral("Version"))));
        QCOMPARE(StoredSchemaVersion(t.db()), 2);
        UpgradeSchema(t.db());
        QCOMPARE(StoredSchemaVersion(t.db()), 3);
        // Only the first column is checked, which is enough to show that IResponsible was created
        // again.
        QCOMPARE(IndexColumns(t, responsible).section(QLatin1Char(','), 0, 0), QStringLiteral("responsibleid ASC"));
    }

    void keysAndUniqueIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariantList>("first");
        QTest::addColumn<QVariantList>("second");
        QTest::addColumn<bool>("accepted");

        // Each field list is split on ';' in keysAndUniqueIndexes, and its values follow the same
        // order.
        const QString partner = QStringLiteral("Company_Cd;CD;Name");
        const QString person = QStringLiteral("CD;FIRM;Id");
        QTest::newRow("partner code in two companies")
            << "PARTNERS" << partner << QVariantList{1, "AB", "Α"} << QVariantList{2, "AB", "Β"} << true;
        // A partner code is unique within a company ignoring case, so "ab" clashes with "AB" in
        // company 1 but "AB" is allowed in company 2.
        QTest::newRow("partner code twice in a company")
            << "PARTNERS" << partner << QVariantList{1, "AB", "Α"} << QVariantList{1, "ab", "Β"} << false;
        QTest::newRow("two persons") << "PERSONS" << person << QVariantList{"ab1", "Α", 1}
                                     << QVariantList{"ab2", "Β", 2} << true;
        QTest::newRow("person code twice")
            << "PERSONS" << person << QVariantList{"ab1", "Α", 1} << QVariantList{"ab1", "Β", 2} << false;
        // A person code is unique across the whole table ignoring case, Greek letters included,
        // and Id is unique too.
        QTest::newRow("person code in other case")
            << "PERSONS" << person << QVariantList{"ab1", "Α", 1} << QVariantList{"AB1", "Β", 2} << false;
        QTest::newRow("greek person code in other case")
            << "PERSONS" << person << QVariantList{"αβ1", "Α", 1} << QVariantList{"ΑΒ1", "Β", 2} << false;
        QTest::newRow("person id twice")
            << "PERSONS" << person << QVariantList{"ab1", "Α", 7} << QVariantList{"ab2", "Β", 7} << false;
    }

    void keysAndUniqueIndexes()
    {
        QFETCH(QString, table);
        QFETCH(QString, fields);
        QFETCH(QVariantList, first);
        QFETCH(QVariantList, second);
        QFETCH(bool, accepted);
        TTestDatabase& t = *m_db;
        const QStringList names = fields.split(QLatin1Char(';'));
        Insert(t, table, names, first);
        bool inserted = true;
        try {
            Insert(t, table, names, second);
        } catch (const VareloError&) {
            inserted = false;
        }
        QCOMPARE(inserted, accepted);
        // The row count shows that a refused insert left nothing behind, 1 row rather than 2.
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.db()->Ident(table))).toInt(),
                 accepted ? 2 : 1);
    }

    // Every table opens as a dataset in every order it defines, and a new record
    // can be started: catches reserved words and column types on each engine.
    void everyTableOpens()
    {
        TTestDatabase& t = *m_db;
        for (const TTableDef& def : TCatalogue::Instance().Tables()) {
            try {
                auto table = t.db()->NewTable(def.name, true);
                QCOMPARE(table->FieldCount(), int(def.fields.size()));
                QCOMPARE(table->RecordCount(), 0);
                // Every index the definition names must be accepted as the dataset's order.
                for (const TIndexDef& idx : def.indexes)
                    table->SetIndexName(idx.name);
                // Starting a record and cancelling it must leave the table empty.
                table->Append();
                table->Cancel();
                QCOMPARE(table->RecordCount(), 0);
            } catch (const VareloError& e) {
                // QFAIL reports the table and the error message, then ends the case at the first
                // table that fails.
                QFAIL(qPrintable(def.name + QStringLiteral(": ") + e.message()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
