// Daily back-ups and their restore: when one is due, the ten newest kept,
// the archive of a snapshot and the attached files, restored with the same
// rows in every table (into SQLite, and from SQLite into PostgreSQL when a
// server is at hand), a damaged archive refused with nothing put in place.
#include "core/datafolder.h"
#include "data/enhdatabase.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "housekeeping/ziper.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QLockFile>
#include <QSysInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <utime.h>
#include <zip.h>

using namespace varelo;

namespace {

void Touch(const QString& path, const QDateTime& when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Rows of every table, as "table: count" lines, and the documents in full.
QStringList Contents(TEnhDatabase* db)
{
    QStringList lines;
    for (const TTableDef& def : TCatalogue::Instance().Tables())
        lines << QStringLiteral("%1: %2").arg(def.name).arg(
                     db->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db->Ident(def.name))).toInt());
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral(
        "SELECT {Trn_Id}, {Prs_CD}, {Trn_Dt}, {AMNT}, {IsEuroPrs}, {Comment} FROM {PRSTRN} ORDER BY {Trn_Id}")));
    while (q.next())
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString(), q.value(2).toDate().toString(Qt::ISODate))
                     .arg(q.value(3).toDouble())
                     .arg(q.value(4).toString(), q.value(5).toString());
    return lines;
}

// An archive of our own making: entries by name and content; a name in
// `links` is stored as a symbolic link to its content.
void MakeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries, const QStringList& links = {})
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(z);
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, nullptr);
        // The buffer is copied, so that the source does not outlive it.
        auto* copy = static_cast<char*>(malloc(size_t(std::max<qsizetype>(data.size(), 1))));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_free(src);
        src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        QVERIFY(src);
        const zip_int64_t index = zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
        if (links.contains(name))
            QCOMPARE(zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                      zip_uint32_t(0120777) << 16),
                     0);
    }
    QCOMPARE(zip_close(z), 0);
}

void AddData(TEnhDatabase* db);

// A snapshot of a database with the test's rows, as a back-up holds it.
QString SnapshotWithData(const QTemporaryDir& dir)
{
    TTestDatabase t;
    AddData(t.db());
    const QString snapshot = dir.filePath(QStringLiteral("snapshot.sqlite"));
    WriteSnapshot(t.db(), snapshot);
    return snapshot;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AddData(TEnhDatabase* db)
{
    AddMoneyReferenceData(db);
    const QString doc = QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, Trn_Dt, AMNT, "
                                       "IsEuroPrs, Comment, Vat_perc, Prj_cd, CstCntr_Cd) "
                                       "VALUES (1, ?, 1, 'Π01', 'ΤΑΓ', ?, ?, 'Euro', ?, '1', 'Ε01', '******')");
    db->Exec(doc, {1, QDate(2026, 2, 1), 100.5, QStringLiteral("Σχόλιο\nδύο γραμμές")});
    db->Exec(doc, {2, QDate(2025, 12, 31), 0.1, QVariant()});
    db->Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Dt, Trn_Cd, Amnt) VALUES (1, '2026-01-02', 'ΤΑΓ', 5)"));
}

// Makes the field Notes of CASHTRN unreadable: gone on PostgreSQL; on SQLite
// (which would read a missing column's quoted name as a text) a column
// computed as it is read, by a function that fails.
void BreakNotes(TEnhDatabase* db)
{
    db->Exec(db->Expand(QStringLiteral("ALTER TABLE {CASHTRN} DROP COLUMN {Notes}")));
    if (db->Engine() == TEngine::SQLite)
        db->Exec(db->Expand(QStringLiteral("ALTER TABLE {CASHTRN} ADD COLUMN {Notes} TEXT "
                                           "GENERATED ALWAYS AS (json('{' || {Id})) VIRTUAL")));
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whenDueAndWhatIsKept()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Backup"));
        TZiper z(folder);
        const QDate today(2026, 12, 14);
        QCOMPARE(z.IsBackupDue(1, today), TZiper::TDue::First);
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(z.IsBackupDue(1, today), TZiper::TDue::First); // a new folder's empty "Backup"
        const QString last = QDir(folder).filePath(z.ArchiveName(QDateTime(QDate(2026, 12, 13), QTime(23, 59))));
        QCOMPARE(QFileInfo(last).fileName(), QStringLiteral("Varelo 13-12-2026 23-59-00.zip"));
        Touch(last, QDateTime(QDate(2026, 12, 13), QTime(23, 59)));
        QCOMPARE(z.IsBackupDue(1, today), TZiper::TDue::Ask);
        QCOMPARE(z.IsBackupDue(1, QDate(2026, 12, 13)), TZiper::TDue::No);
        // A half-written archive does not count.
        Touch(QDir(folder).filePath(QStringLiteral("Varelo 14-12-2026 08-00-00.zip.part")), QDateTime(today, QTime(8, 0)));
        QCOMPARE(z.IsBackupDue(1, today), TZiper::TDue::Ask);
        QCOMPARE(z.Archives(), QStringList{last});

        // Eleven archives: the ten newest stay.
        for (int i = 0; i < 10; ++i) {
            const QDateTime when(QDate(2026, 11, 1 + i), QTime(9, 0));
            Touch(QDir(folder).filePath(z.ArchiveName(when)), when);
        }
        QCOMPARE(z.Archives().size(), 11);
        z.PruneArchives();
        QCOMPARE(z.Archives().size(), 10);
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Varelo 01-11-2026 09-00-00.zip"))));
        QCOMPARE(z.Archives().last(), last);
    }

    void backUpAndRestore()
    {
        TTestDatabase t;
        AddData(t.db());
        QDir(t.folder()).mkpath(QStringLiteral("Attachments/CHKS"));
        QFile attached(QDir(t.folder()).filePath(QStringLiteral("Attachments/CHKS/επιταγή 1.txt")));
        QVERIFY(attached.open(QIODevice::WriteOnly));
        attached.write("scan");
        attached.close();
        const QStringList before = Contents(t.db());

        TZiper z(QDir(t.folder()).filePath(QStringLiteral("Backup")));
        const QString archive = z.RunBackup(t.db(), t.folder(), {}, QDateTime(QDate(2026, 12, 14), QTime(9, 15, 2)));
        QCOMPARE(QFileInfo(archive).fileName(), QStringLiteral("Varelo 14-12-2026 09-15-02.zip"));
        QCOMPARE(z.Archives(), QStringList{archive});
        VerifyArchive(archive);

        // Into a new SQLite folder.
        QTemporaryDir target;
        const QString folder = target.filePath(QStringLiteral("Επαναφορά"));
        RestoreArchive(archive, folder);
        {
            TEnhDatabase restored(QStringLiteral("restored"));
            restored.Open(DataFolder::ConnectionFor(folder)); // as restored, nothing added
            QCOMPARE(Contents(&restored), before);
        }
        QFile back(QDir(folder).filePath(QStringLiteral("Attachments/CHKS/επιταγή 1.txt")));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("scan"));
        // Not over data already there.
        QVERIFY(ErrorOf([&] { RestoreArchive(archive, folder); }).contains(QStringLiteral("περιέχει ήδη δεδομένα")));

        // Into a server database too.
        if (TTestDatabase::serverConfigured()) {
            const QString name = QStringLiteral("varelo_r_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
            TConnectionInfo server = TTestDatabase::serverInfo(name);
            QTemporaryDir pgFolder;
            RestoreArchive(archive, pgFolder.path(), &server);
            {
                TEnhDatabase restored(QStringLiteral("restored-pg"));
                restored.Open(DataFolder::ConnectionFor(pgFolder.path()));
                QCOMPARE(Contents(&restored), before);
                // The engine's own numbering goes on after the copied rows.
                restored.Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Dt, Trn_Cd, Amnt) "
                                             "VALUES (1, '2026-01-03', 'ΤΑΓ', 6)"));
            }
            TEnhDatabase admin(QStringLiteral("admin"));
            admin.Open(TTestDatabase::serverInfo(QStringLiteral("postgres")));
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        }
    }

    // What stopped back-ups left goes at the next start or back-up, however
    // recent, unless another back-up is running (it may be writing it).
    void leftoversOfStoppedBackupsGo()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/.tmp-AbC123")));
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList left{QStringLiteral("Varelo 14-12-2026 08-00-00.zip.part"),
                               QStringLiteral("Varelo 14-12-2026 08-00-00.zip.part.Xy12Zw"),
                               QStringLiteral(".tmp-AbC123/Varelo.sqlite")};
        for (const QString& name : left)
            Touch(QDir(folder).filePath(name), now);
        TZiper z(folder);
        {
            // Another back-up holds its running mark: nothing of it goes.
            QLockFile other(QDir(folder).filePath(QStringLiteral(".running-other.lock")));
            QVERIFY(other.tryLock(0));
            z.IsBackupDue(1);
            for (const QString& name : left)
                QVERIFY2(QFileInfo::exists(QDir(folder).filePath(name)), qPrintable(name));
        }
        // A mark whose back-up died counts for nothing.
        Touch(QDir(folder).filePath(QStringLiteral(".running-dead.lock")), now);
        QFile dead(QDir(folder).filePath(QStringLiteral(".running-dead.lock")));
        QVERIFY(dead.open(QIODevice::WriteOnly));
        // A process number no process has, on this machine.
        dead.write("4194304\nhelper_backup\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        dead.close();
        z.IsBackupDue(1);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Archives made to harm: nothing is written outside the target, no
    // half-restored folder stays, and the refusal says why in Greek.
    void hostileArchivesRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("reason");
        const QString outside = QDir::tempPath() + QStringLiteral("/varelo-evil-") +
                                QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".txt");
        QTest::newRow("absolute after an empty part")
            << QStringLiteral("Attachments/") + outside << QByteArray("evil") << false << QStringLiteral("έξω από");
        QTest::newRow("parent folder") << QStringLiteral("Attachments/../../varelo-evil.txt") << QByteArray("evil")
                                       << false << QStringLiteral("έξω από");
        QTest::newRow("backslash") << QStringLiteral("Attachments/..\\evil.txt") << QByteArray("evil") << false
                                   << QStringLiteral("έξω από");
        QTest::newRow("symbolic link") << QStringLiteral("Attachments/σύνδεσμος") << QByteArray("/etc/passwd") << true
                                       << QStringLiteral("σύνδεσμο");
        QTest::newRow("bomb") << QStringLiteral("Attachments/μεγάλο.bin") << QByteArray(64 * 1024 * 1024, '\0')
                              << false << QStringLiteral("αναπτύσσεται");
    }
    void hostileArchivesRefused()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, content);
        QFETCH(bool, link);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString snapshot = SnapshotWithData(dir);
        const QString archive = dir.filePath(QStringLiteral("κακό.zip"));
        MakeZip(archive, {{QStringLiteral("Varelo.sqlite"), ReadAll(snapshot)}, {entry, content}},
                link ? QStringList{entry} : QStringList{});
        const QString parent = dir.filePath(QStringLiteral("στόχος"));
        QVERIFY(QDir().mkpath(parent));
        const QString folder = QDir(parent).filePath(QStringLiteral("νέος"));
        const QString error = ErrorOf([&] { RestoreArchive(archive, folder); });
        QVERIFY2(error.contains(reason) && error.contains(QStringLiteral("κακό.zip")), qPrintable(error));
        QVERIFY(!ErrorOf([&] { VerifyArchive(archive); }).isEmpty());
        // Nothing was written: not outside, not the target, no work folder.
        if (entry.contains(QDir::tempPath()))
            QVERIFY(!QFileInfo::exists(entry.mid(QStringLiteral("Attachments/").size())));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("varelo-evil.txt"))));
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // What is not an archive of the program, or a snapshot it does not
    // make, is refused before anything is put in place, naming the reason.
    void foreignArchivesRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a zip") << QStringLiteral("bytes") << QStringLiteral("δεν είναι αρχείο zip");
        QTest::newRow("not a database") << QStringLiteral("garbage") << QStringLiteral("δεν είναι βάση δεδομένων");
        QTest::newRow("trigger") << QStringLiteral("CREATE TRIGGER boss AFTER INSERT ON FUSERS BEGIN "
                                                   "UPDATE FUSERS SET UsrSupervisor = 1; END")
                                 << QStringLiteral("trigger");
        QTest::newRow("view") << QStringLiteral("CREATE VIEW v AS SELECT 1") << QStringLiteral("όψη");
        QTest::newRow("table missing") << QStringLiteral("DROP TABLE CASHTRN") << QStringLiteral("λείπει ο πίνακας CASHTRN");
        QTest::newRow("column missing") << QStringLiteral("ALTER TABLE CASHTRN DROP COLUMN Notes")
                                        << QStringLiteral("λείπει το πεδίο CASHTRN.Notes");
        QTest::newRow("table of its own") << QStringLiteral("CREATE TABLE extra (a INTEGER)")
                                          << QStringLiteral("άγνωστος πίνακας extra");
        QTest::newRow("index of its own") << QStringLiteral("CREATE INDEX spy ON FUSERS (UsrPassword)")
                                          << QStringLiteral("άγνωστος δείκτης spy");
    }
    void foreignArchivesRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString snapshot = SnapshotWithData(dir);
        const QString archive = dir.filePath(QStringLiteral("ξένο.zip"));
        if (change == QLatin1String("bytes")) {
            QFile f(archive);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (change == QLatin1String("garbage")) {
            MakeZip(archive, {{QStringLiteral("Varelo.sqlite"), QByteArray(8192, 'g')}});
        } else {
            {
                TEnhDatabase s(QStringLiteral("hostile"));
                TConnectionInfo info;
                info.engine = TEngine::SQLite;
                info.file = snapshot;
                s.Open(info);
                s.Exec(change);
            }
            MakeZip(archive, {{QStringLiteral("Varelo.sqlite"), ReadAll(snapshot)}});
        }
        const QString folder = dir.filePath(QStringLiteral("νέος"));
        const QString error = ErrorOf([&] { RestoreArchive(archive, folder); });
        QVERIFY2(error.contains(reason) && error.contains(QStringLiteral("ξένο.zip")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral(".varelo-restore-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

    // A restore goes into a new or empty folder only; a folder holding
    // anything (an "Attachments" file) is refused and left as it was.
    void restoreOnlyIntoAnEmptyFolder()
    {
        TTestDatabase t;
        AddData(t.db());
        TZiper z(QDir(t.folder()).filePath(QStringLiteral("Backup")));
        const QString archive = z.RunBackup(t.db(), t.folder());
        QTemporaryDir dir;
        const QString busy = dir.filePath(QStringLiteral("γεμάτος"));
        QVERIFY(QDir().mkpath(busy));
        QFile file(QDir(busy).filePath(QStringLiteral("Attachments")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(ErrorOf([&] { RestoreArchive(archive, busy); }).contains(QStringLiteral("δεν είναι άδειος")));
        QCOMPARE(QDir(busy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Attachments")});
        const QString empty = dir.filePath(QStringLiteral("άδειος"));
        QVERIFY(QDir().mkpath(empty));
        RestoreArchive(archive, empty);
        QVERIFY(DataFolder::HasDatabase(empty));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral(".varelo-restore-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

    void backupsStoppedAtAnyMoment()
    {
        // A folder with enough rows that a back-up takes a while.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        DataFolder::Create(folder);
        {
            TEnhDatabase db(QStringLiteral("fill"));
            db.Open(DataFolder::ConnectionFor(folder));
            TTransaction tx(&db);
            for (int i = 1; i <= 20000; ++i)
                db.Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Dt, Trn_Cd, Amnt, Notes) "
                                       "VALUES (1, '2026-01-02', 'ΤΑΓ', ?, ?)"),
                        {i, QStringLiteral("Σημείωση %1 ").arg(i).repeated(4)});
            tx.Commit();
        }
        const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/helper_backup");
        for (int round = 0; round < 12; ++round) {
            QProcess p;
            p.start(helper, {folder});
            QVERIFY(p.waitForStarted());
            QTest::qWait(40 + QRandomGenerator::global()->bounded(400));
            p.kill();
            p.waitForFinished();
        }
        // Every archive that counts reads back whole; the data are intact.
        TZiper z(QDir(folder).filePath(QStringLiteral("Backup")), 1000);
        for (const QString& archive : z.Archives())
            VerifyArchive(archive);
        TEnhDatabase db(QStringLiteral("after"));
        db.Open(DataFolder::ConnectionFor(folder));
        QCOMPARE(db.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM CASHTRN")).toInt(), 20000);
        // The next back-up leaves nothing of the stopped ones behind.
        z.RunBackup(&db, folder);
        const QStringList left = QDir(z.BackupFolder()).entryList(
            {QStringLiteral("*.part*"), QStringLiteral(".tmp-*"), QStringLiteral(".running-*")},
            QDir::AllEntries | QDir::Hidden);
        QCOMPARE(left, QStringList());
    }

    void damagedArchiveRefused()
    {
        TTestDatabase t;
        AddData(t.db());
        TZiper z(QDir(t.folder()).filePath(QStringLiteral("Backup")));
        const QString archive = z.RunBackup(t.db(), t.folder());
        QFile f(archive);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("σπασμένο.zip"));
        QFile b(broken);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write(bytes.left(bytes.size() / 2));
        b.close();
        const QString folder = dir.filePath(QStringLiteral("νέος"));
        const QString error = ErrorOf([&] { RestoreArchive(broken, folder); });
        QVERIFY2(error.contains(QStringLiteral("σπασμένο.zip")), qPrintable(error));
        QVERIFY(!DataFolder::HasDatabase(folder));
        QVERIFY(!ErrorOf([&] { VerifyArchive(broken); }).isEmpty());
    }

    // The snapshot refuses a row, or a table cannot be read from the
    // database: the copy stops with the data layer's Greek message naming
    // the table (not the driver's text), and nothing of it stays.
    void rowCopyFailureCopiesNothing_data()
    {
        QTest::addColumn<bool>("refusedByTarget");
        QTest::newRow("row refused by the snapshot") << true;
        QTest::newRow("table unreadable in the database") << false;
    }
    void rowCopyFailureCopiesNothing()
    {
        QFETCH(bool, refusedByTarget);
        TTestDatabase t;
        AddData(t.db());
        QTemporaryDir dir;
        TConnectionInfo snapshot;
        snapshot.file = dir.filePath(QStringLiteral("Varelo.sqlite"));
        TEnhDatabase target(QStringLiteral("copy-target"));
        target.Open(snapshot);
        UpgradeSchema(&target);
        const QStringList empty = Contents(&target);
        if (refusedByTarget)
            RefuseRowsWith(&target, QStringLiteral("CASHTRN"), QStringLiteral("Trn_Cd"), QStringLiteral("ΤΑΓ"),
                           QStringLiteral("Η γραμμή απορρίπτεται"));
        else
            BreakNotes(t.db());
        const QString error = ErrorOf([&] { CopyAllRows(t.db(), &target); });
        QVERIFY2(error.startsWith(QStringLiteral("Δεν αντιγράφηκε ο πίνακας CASHTRN:\nΣφάλμα βάσης δεδομένων")),
                 qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("Unable")), qPrintable(error));
        if (refusedByTarget)
            QVERIFY2(error.contains(QStringLiteral("Η γραμμή απορρίπτεται")), qPrintable(error));
        QCOMPARE(Contents(&target), empty);
    }

    // An old archive that cannot be deleted (a folder took its name) is
    // reported with its name and the system's reason, also after a back-up,
    // whose new archive stays.
    void failedRemovalOfAnOldArchiveReported()
    {
        TTestDatabase t;
        AddData(t.db());
        const QString folder = QDir(t.folder()).filePath(QStringLiteral("Backup"));
        TZiper z(folder, 1);
        const QString old = QDir(folder).filePath(z.ArchiveName(QDateTime(QDate(2020, 1, 1), QTime(9, 0))));
        QVERIFY(QDir().mkpath(old + QStringLiteral("/μέσα")));
        const utimbuf before{946717200, 946717200}; // 2000, older than any archive written now
        QCOMPARE(utime(QFile::encodeName(old).constData(), &before), 0);

        const QString error = ErrorOf([&] { z.RunBackup(t.db(), t.folder()); });
        QVERIFY2(error.contains(QStringLiteral("Γράφτηκε το αντίγραφο ασφαλείας")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Δεν διαγράφηκε το παλιό αντίγραφο ασφαλείας %1:\n%2")
                                    .arg(QDir::toNativeSeparators(old), QStringLiteral("Είναι φάκελος, όχι αρχείο"))),
                 qPrintable(error));
        QCOMPARE(z.Archives().size(), 1);
        VerifyArchive(z.Archives().first());
        QVERIFY(!ErrorOf([&] { z.PruneArchives(); }).isEmpty());
        QVERIFY(QFileInfo(old).isDir());
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
