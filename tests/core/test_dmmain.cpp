/*
 * Exercises the main data module against a test database: syncing the legacy counter, locking the
 * payroll posting parameter from two module instances, reading the report line colour, looking up
 * user rights, creating a data folder and rebuilding catalogue indexes. Most tests build a Module,
 * which opens the test database through the module and registers it with SetDmMain, then seed rows
 * with Exec and check what the module reads or refuses. Messages are compared in full through
 * ErrorOf, and a non-empty ErrorOf result marks that the call threw.
 */
#include "core/colors.h"
#include "core/datafolder.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "core/rights.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

namespace {

// A data module whose main database is the test database.
struct Module {
    // Declared before dm so it is built first and destroyed last, which means the module's
    // connection closes before the test database goes away.
    TTestDatabase t;
    TDmMain dm;
    Module()
    {
        // The alias path is set before Open so the connection resolves into the test folder, and
        // SetDmMain then registers this module globally.
        dm.dbMain()->SetAliasPath(t.folder());
        dm.dbMain()->Open(t.info());
        SetDmMain(&dm);
    }
    void Exec(const QString& sql, const QVariantList& params = {}) { dm.dbMain()->Exec(sql, params); }
};


} // namespace

class TestDmMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void legacyCounterOnExit_data()
    {
        QTest::addColumn<int>("aa");
        QTest::addColumn<int>("expected");
        // A counter of 120 is behind FAUTOINC's 130 and is raised to it, while 140 is ahead and
        // left alone, so the counter only moves up.
        QTest::newRow("behind") << 120 << 130;
        QTest::newRow("ahead") << 140 << 140;
    }
    void legacyCounterOnExit()
    {
        QFETCH(int, aa);
        QFETCH(int, expected);
        Module m;
        // The name is stored as 'PrsTrn' here and as 'PRSTRN' in FAUTOINC, so the two are matched
        // without regard to case.
        m.Exec(QStringLiteral("INSERT INTO COUNTERS (TableName, aa) VALUES ('PrsTrn', ?)"), {aa});
        m.Exec(QStringLiteral("INSERT INTO FAUTOINC (TABLENAME, AUTOINC) VALUES ('PRSTRN', 130)"));
        m.dm.UpdateLegacyCounter();
        QCOMPARE(m.dm.dbMain()->Scalar(QStringLiteral("SELECT aa FROM COUNTERS")).toInt(), expected);
    }

    void legacyCounterWithoutTables()
    {
        Module m;
        // With COUNTERS dropped, UpdateLegacyCounter must neither fail nor create the table again.
        m.Exec(QStringLiteral("DROP TABLE COUNTERS"));
        m.dm.UpdateLegacyCounter(); // nothing to do, no error
        QVERIFY(!m.dm.dbMain()->TableExists(QStringLiteral("Counters")));
    }

    void postingParameterLock()
    {
        Module m;
        // With no PRMS row for company -3 the lock is refused; with a row naming a code that
        // ACCTRNTB lacks, it is refused with a different message.
        QCOMPARE(ErrorOf([&] { m.dm.LockPostingParameter(-3); }),
                 QStringLiteral("Δεν έχει οριστεί η παράμετρος κίνησης μισθοδοσίας"));
        m.Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, PrmVal) VALUES (-3, '1', 'ΜΕ')"));
        QCOMPARE(ErrorOf([&] { m.dm.LockPostingParameter(-3); }), QStringLiteral("Δεν βρέθηκε ο κωδικός κίνησης \"ΜΕ\""));
        // The code is stored in lower case, so the lookup of 'ΜΕ' ignores case.
        m.Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys) VALUES ('με', 'ΜΙΣΘΟΔΟΣΙΑ ΕΡΓΑΖΟΜΕΝΩΝ', '2')"));
        // A held lock keeps both the parameter table and the transaction types table in edit mode.
        TPostingLock lock = m.dm.LockPostingParameter(-3);
        QVERIFY(lock.parameters->IsEditing());
        QVERIFY(lock.transactionTypes->IsEditing());
        // A second workstation cannot post payroll with the same parameter meanwhile.
        TDmMain second;
        second.dbMain()->SetAliasPath(m.t.folder());
        second.dbMain()->Open(m.t.info());
        QCOMPARE(ErrorOf([&] { second.LockPostingParameter(-3); }), QStringLiteral("Η εγγραφή χρησιμοποιείται από άλλο χρήστη"));
        // Release clears both table pointers in the lock, after which the second module can take
        // the lock and release it.
        m.dm.ReleasePostingParameter(lock);
        QVERIFY(!lock.parameters && !lock.transactionTypes);
        TPostingLock again = second.LockPostingParameter(-3);
        second.ReleasePostingParameter(again);
    }

    void reportLineColour_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<uint>("colour");
        // With nothing stored the colour is black. Stored numbers carry red in the low byte: 255
        // is pure red, and 16776960 (255·65536 + 255·256) is green plus blue.
        QTest::newRow("absent") << QString() << uint(qRgb(0, 0, 0));
        QTest::newRow("red") << QStringLiteral("255") << uint(qRgb(255, 0, 0));
        QTest::newRow("blue-green") << QStringLiteral("16776960") << uint(qRgb(0, 255, 255));
        QTest::newRow("light 3-D edge") << QStringLiteral("-2147483626") << uint(qRgb(227, 227, 227));
    }
    void reportLineColour()
    {
        QFETCH(QString, stored);
        QFETCH(uint, colour);
        Module m;
        if (!stored.isEmpty())
            m.Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, PrmVal) VALUES (-5, '1', ?)"), {stored});
        QCOMPARE(uint(m.dm.LoadReportLineColour()), colour);
        // Only non-empty, non-negative stored values are converted back and compared, so the
        // negative system-colour row checks reading alone.
        if (stored.toLongLong() >= 0 && !stored.isEmpty())
            QCOMPARE(StoredFromColour(colour), stored);
    }

    void rightsLookup()
    {
        Module m;
        // A right is granted only for the exact pair of user and right; another right of the same
        // user, or the same right of another user, is denied.
        m.Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (4, 2)"));
        QVERIFY(UserHoldsRight(m.dm.dbMain(), 4, 2));
        QVERIFY(!UserHoldsRight(m.dm.dbMain(), 4, 1));
        QVERIFY(!UserHoldsRight(m.dm.dbMain(), 5, 2));
    }

    void dataFolderCreation()
    {
        QTemporaryDir tmp;
        // A non-ASCII folder name checks that creation handles such paths.
        const QString folder = tmp.filePath(QStringLiteral("Νέος φάκελος"));
        DataFolder::Create(folder);
        for (const char* sub : {"Backup", "Senaria", "Attachments"})
            QVERIFY(QFileInfo(QDir(folder).filePath(QString::fromLatin1(sub))).isDir());
        QVERIFY(DataFolder::HasDatabase(folder));
        TEnhDatabase db;
        DataFolder::Open(&db, folder);
        // A new database stores the current schema version, a starting company under key 32767 and
        // every table of the catalogue.
        QCOMPARE(StoredSchemaVersion(&db), SchemaVersion());
        auto companies = db.NewTable(QStringLiteral("COMPANIS"), true);
        QVERIFY(companies->FindKey({32767}));
        QCOMPARE(companies->FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Αρχική Εταιρία"));
        for (const TTableDef& def : TCatalogue::Instance().Tables())
            QVERIFY2(db.TableExists(def.name), qPrintable(def.name));
        db.Close();
        // Creating over existing data, connecting to a missing folder, and connecting to a folder
        // without application data each fail with a message that names the folder.
        QCOMPARE(ErrorOf([&] { DataFolder::Create(folder); }),
                 QStringLiteral("Ο φάκελος \"%1\" περιέχει ήδη δεδομένα").arg(folder));
        QCOMPARE(ErrorOf([&] { DataFolder::ConnectionFor(tmp.filePath(QStringLiteral("λείπει"))); }),
                 QStringLiteral("Ο φάκελος δεδομένων \"%1\" δεν υπάρχει").arg(tmp.filePath(QStringLiteral("λείπει"))));
        QCOMPARE(ErrorOf([&] { DataFolder::ConnectionFor(tmp.path()); }),
                 QStringLiteral("Ο φάκελος \"%1\" δεν περιέχει δεδομένα της εφαρμογής").arg(tmp.path()));
    }

    void indexesRebuiltFromCatalogue()
    {
        Module m;
        const TTableDef& def = TCatalogue::Instance().Get(QStringLiteral("FUSERS"));
        m.Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName) VALUES ('admin', 'Α')"));
        // With the indexes dropped, 'ADMIN' can go in beside 'admin'. The unique login-name index
        // counts these two as duplicates, so the rebuild fails until one is deleted, and
        // afterwards 'Admin' is refused.
        DropIndexes(m.dm.dbMain(), def);
        m.Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName) VALUES ('ADMIN', 'Β')"));
        // The unique login-name index cannot come back over a duplicate.
        QVERIFY(!ErrorOf([&] { RebuildIndexes(m.dm.dbMain(), def); }).isEmpty());
        m.Exec(QStringLiteral("DELETE FROM FUSERS WHERE UsrName = 'Β'"));
        RebuildIndexes(m.dm.dbMain(), def);
        QVERIFY(!ErrorOf([&] { m.Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName) VALUES ('Admin')")); }).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDmMain)
#include "test_dmmain.moc"
