#include "ziper.h"

#include "core/datafolder.h"
#include "core/systemerrors.h"
#include "data/bulkinsert.h"
#include "data/field.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace varelo {

namespace {

const QString SnapshotEntry = QStringLiteral("Varelo.sqlite");
const QString AttachmentsFolder = QStringLiteral("Attachments");

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Owners of libzip's handles, so that an error or an early return leaves
// no archive open and no memory behind: an archive not closed is discarded
// (nothing of it written), an entry read is closed, a source that no
// archive took is freed.
struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipEntryClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct ZipSourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using TZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using TZipEntry = std::unique_ptr<zip_file_t, ZipEntryClose>;
using TZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

// A libzip error of our own, from the code a call returned.
class TZipError {
public:
    explicit TZipError(int code) { zip_error_init_with_code(&m_error, code); }
    ~TZipError() { zip_error_fini(&m_error); }
    TZipError(const TZipError&) = delete;
    TZipError& operator=(const TZipError&) = delete;
    zip_error_t* get() { return &m_error; }

private:
    zip_error_t m_error;
};

[[noreturn]] void ZipFailed(const QString& archive, zip_error_t* error)
{
    const QString reason = QString::fromLocal8Bit(zip_error_strerror(error));
    throw VareloError(QStringLiteral("Σφάλμα στο αρχείο αντιγράφου ασφαλείας %1:\n%2").arg(Native(archive), reason));
}

[[noreturn]] void ZipFailed(const QString& archive, zip_t* z)
{
    ZipFailed(archive, zip_get_error(z));
}

[[noreturn]] void ZipFailed(const QString& archive, int code)
{
    TZipError error(code);
    ZipFailed(archive, error.get());
}

// Closes an entry read to its end; closing checks the entry's CRC.
void CloseEntry(TZipEntry& f, const QString& archive)
{
    const int code = zip_fclose(f.release());
    if (code != 0)
        ZipFailed(archive, code);
}

// An entry name that stays inside the folder it is restored to.
bool SafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& p) { return p == QLatin1String("..") || p == QLatin1String("."); });
}

// A value read from one engine as the catalogue types it, for the other.
QVariant Typed(const QVariant& v, TFieldType type)
{
    if (v.isNull())
        return v;
    switch (type) {
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::AutoInc:
        return v.toLongLong();
    case TFieldType::Float:
        return v.toDouble();
    case TFieldType::Boolean:
        return v.typeId() == QMetaType::QString ? QVariant(v.toString() == QLatin1String("1") ||
                                                           v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                                                : QVariant(v.toBool());
    case TFieldType::Date:
        return v.typeId() == QMetaType::QString ? QVariant(QDate::fromString(v.toString().left(10), Qt::ISODate))
                                                : QVariant(v.toDate());
    case TFieldType::Time:
        return v.typeId() == QMetaType::QString ? QVariant(QTime::fromString(v.toString(), Qt::ISODateWithMs))
                                                : QVariant(v.toTime());
    case TFieldType::DateTime:
        return v.typeId() == QMetaType::QString ? QVariant(QDateTime::fromString(v.toString(), Qt::ISODateWithMs))
                                                : QVariant(v.toDateTime());
    case TFieldType::Blob:
        return v.toByteArray();
    default:
        return v.toString();
    }
}

void ExtractEntry(zip_t* z, const QString& archive, zip_int64_t index, const QString& target)
{
    TZipEntry f(zip_fopen_index(z, zip_uint64_t(index), 0));
    if (!f)
        ZipFailed(archive, z);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw VareloError(QStringLiteral("Δεν γράφτηκε το αρχείο %1:\n%2").arg(Native(target), GreekErrorText(out.errorString())));
    QByteArray buffer(64000, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            ZipFailed(archive, zip_file_get_error(f.get()));
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            throw VareloError(QStringLiteral("Δεν γράφτηκε το αρχείο %1:\n%2").arg(Native(target), GreekErrorText(out.errorString())));
    }
    CloseEntry(f, archive);
    if (!out.flush())
        throw VareloError(QStringLiteral("Δεν γράφτηκε το αρχείο %1:\n%2").arg(Native(target), GreekErrorText(out.errorString())));
}

// Opens an archive for reading, its structure checked.
TZipArchive OpenArchive(const QString& archive)
{
    int code = 0;
    TZipArchive z(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z)
        ZipFailed(archive, code);
    return z;
}

// Extracts the snapshot of an archive into a folder (reading every entry
// back, so that a damaged one is found); returns its path.
QString ExtractSnapshot(const QString& archive, const QString& folder, const QString& attachmentsTarget = {})
{
    const TZipArchive z = OpenArchive(archive);
    QString snapshot;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (!SafeEntryName(name))
            throw VareloError(QStringLiteral("Το αρχείο %1 δεν είναι αντίγραφο ασφαλείας της εφαρμογής "
                                             "(περιέχει το «%2»)")
                                  .arg(Native(archive), name));
        if (name == SnapshotEntry) {
            snapshot = QDir(folder).filePath(SnapshotEntry);
            ExtractEntry(z.get(), archive, i, snapshot);
        } else if (name.startsWith(AttachmentsFolder + QLatin1Char('/'))) {
            const QString target = attachmentsTarget.isEmpty()
                                       ? QDir(folder).filePath(QStringLiteral("check.tmp"))
                                       : QDir(attachmentsTarget).filePath(name.mid(AttachmentsFolder.size() + 1));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ExtractEntry(z.get(), archive, i, target);
            if (attachmentsTarget.isEmpty())
                QFile::remove(target);
        }
    }
    if (snapshot.isEmpty())
        throw VareloError(QStringLiteral("Το αρχείο %1 δεν περιέχει δεδομένα της εφαρμογής").arg(Native(archive)));
    return snapshot;
}

// Checks an opened snapshot: the engine's integrity check (its quick form
// when the file was just written by the engine itself) and a schema this
// program can read.
void CheckSnapshot(TEnhDatabase& db, const QString& archive, bool quick = false)
{
    const QString result =
        db.Scalar(quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check")).toString();
    if (result != QLatin1String("ok"))
        throw VareloError(QStringLiteral("Τα δεδομένα του αρχείου %1 είναι κατεστραμμένα:\n%2").arg(Native(archive), result));
    const int version = StoredSchemaVersion(&db);
    if (version == 0 || !db.TableExists(QStringLiteral("PRSTRN")))
        throw VareloError(QStringLiteral("Το αρχείο %1 δεν περιέχει δεδομένα της εφαρμογής").arg(Native(archive)));
    if (version > SchemaVersion())
        throw VareloError(QStringLiteral("Το αντίγραφο %1 έχει γραφτεί από νεότερη έκδοση της εφαρμογής (έκδοση δομής %2)")
                              .arg(Native(archive))
                              .arg(version));
}

// Reads every entry of an archive through, so that its structure and every
// entry's CRC are checked, without writing anything.
void ReadArchiveThrough(const QString& archive)
{
    const TZipArchive z = OpenArchive(archive);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        TZipEntry f(zip_fopen_index(z.get(), zip_uint64_t(i), 0));
        zip_int64_t n = f ? 0 : -1;
        while (f && (n = zip_fread(f.get(), buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
        }
        const bool failed = !f || n < 0 || zip_fclose(f.release()) != 0;
        if (failed)
            throw VareloError(QStringLiteral("Το αντίγραφο ασφαλείας %1 δεν διαβάζεται ολόκληρο").arg(Native(archive)));
    }
}

// Removes what earlier back-ups left (an archive beyond the number kept, a
// half-written one). One that is gone already (another workstation pruned
// it meanwhile) is no failure; any other is reported, never passed over.
void RemoveOld(const QString& path, const QString& what)
{
    QFile f(path);
    if (f.remove() || !QFileInfo(path).exists())
        return;
    throw VareloError(QStringLiteral("Δεν διαγράφηκε %1 %2:\n%3").arg(what, Native(path), GreekErrorText(f.errorString())));
}

// The rows of one table, read on one connection and written on the other
// through multi-row inserts. A failure on either side is the data layer's
// own (with its Greek message) and fails the target's transaction.
void CopyTable(TEnhDatabase* from, TEnhDatabase* to, const TTableDef& def)
{
    QStringList columns, fields;
    for (const TFieldDef& f : def.fields) {
        columns << from->Ident(f.name);
        fields << f.name;
    }
    QSqlQuery read = from->Exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), from->Ident(def.name)));
    TBulkInsert insert(to, def.name, fields);
    QVariantList values;
    values.reserve(def.fields.size());
    while (read.next()) {
        values.clear();
        for (int i = 0; i < def.fields.size(); ++i)
            values << Typed(read.value(i), def.fields[i].type);
        insert.Add(values);
    }
    from->CheckFetched(read);
    insert.Flush();
}

TConnectionInfo SqliteFile(const QString& file)
{
    TConnectionInfo info;
    info.engine = TEngine::SQLite;
    info.file = file;
    return info;
}

} // namespace

// ---------------------------------------------------------------- copies

void CopyAllRows(TEnhDatabase* from, TEnhDatabase* to, const TBackupProgress& progress)
{
    const QList<TTableDef>& tables = TCatalogue::Instance().Tables();
    TTransaction tx(to);
    int done = 0;
    for (const TTableDef& def : tables) {
        if (progress)
            progress(QStringLiteral("Πίνακας %1").arg(def.name), done, int(tables.size()));
        ++done;
        if (!from->TableExists(def.name))
            continue;
        try {
            CopyTable(from, to, def);
        } catch (const VareloError& e) {
            throw VareloError(QStringLiteral("Δεν αντιγράφηκε ο πίνακας %1:\n%2").arg(def.name, e.message()));
        }
        // The engine's own numbering goes on after the copied numbers.
        if (to->Engine() == TEngine::PostgreSQL)
            for (const TFieldDef& f : def.fields)
                if (f.type == TFieldType::AutoInc) {
                    QString column = to->Ident(f.name);
                    column.remove(QLatin1Char('"'));
                    to->Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                                 .arg(to->Ident(f.name), to->Ident(def.name)),
                             {to->Ident(def.name), column});
                }
    }
    tx.Commit();
}

void WriteSnapshot(TEnhDatabase* db, const QString& file, const TBackupProgress& progress)
{
    if (QFileInfo::exists(file))
        throw VareloError(QStringLiteral("Το αρχείο %1 υπάρχει ήδη").arg(Native(file)));
    if (db->Engine() == TEngine::SQLite) {
        if (progress)
            progress(QStringLiteral("Αντίγραφο της βάσης δεδομένων"), 0, 1);
        db->Exec(QStringLiteral("VACUUM INTO ?"), {file});
        return;
    }
    TEnhDatabase target(QStringLiteral("snapshot"));
    target.Open(SqliteFile(file));
    UpgradeSchema(&target);
    {
        // One consistent view of every table.
        TTransaction read(db);
        db->Exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        CopyAllRows(db, &target, progress);
    }
    target.Close();
}

// ---------------------------------------------------------------- archives

TZiper::TZiper(QString backupFolder, int keep, QString baseName)
    : m_folder(std::move(backupFolder)), m_keep(keep), m_base(std::move(baseName))
{
}

QString TZiper::ArchiveName(const QDateTime& when) const
{
    const QFileInfo base(m_base);
    const QString suffix = base.suffix().isEmpty() ? QString() : QLatin1Char('.') + base.suffix();
    return QStringLiteral("%1 %2%3.zip").arg(base.completeBaseName(), when.toString(QStringLiteral("dd-MM-yyyy HH-mm-ss")), suffix);
}

QStringList TZiper::Archives() const
{
    QDir dir(m_folder);
    const QFileInfoList files =
        dir.entryInfoList({QFileInfo(m_base).completeBaseName() + QStringLiteral("*.zip")}, QDir::Files, QDir::Time | QDir::Reversed);
    QStringList paths;
    for (const QFileInfo& f : files)
        paths << f.absoluteFilePath();
    return paths;
}

void TZiper::PruneArchives()
{
    // Whatever carries an archive's name counts toward the number kept, and
    // goes when its turn comes: something else that took that name (a
    // folder) is reported then rather than kept unnoticed for ever.
    QDir dir(m_folder);
    QFileInfoList archives =
        dir.entryInfoList({QFileInfo(m_base).completeBaseName() + QStringLiteral("*.zip")},
                          QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Time | QDir::Reversed);
    while (archives.size() > m_keep)
        RemoveOld(archives.takeFirst().absoluteFilePath(), QStringLiteral("το παλιό αντίγραφο ασφαλείας"));
    // Archives and work folders left by a stopped back-up, once they are old
    // (a back-up of another workstation may be writing a recent one).
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.zip.part")}, QDir::Files))
        if (f.lastModified().secsTo(now) >= 24 * 3600)
            RemoveOld(f.absoluteFilePath(), QStringLiteral("το μισοτελειωμένο αντίγραφο ασφαλείας"));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral(".tmp-*")}, QDir::Dirs | QDir::Hidden))
        if (f.lastModified().secsTo(now) >= 24 * 3600 && !QDir(f.absoluteFilePath()).removeRecursively() &&
            QFileInfo::exists(f.absoluteFilePath()))
            throw VareloError(QStringLiteral("Δεν διαγράφηκε ο προσωρινός φάκελος αντιγράφου ασφαλείας %1")
                                  .arg(Native(f.absoluteFilePath())));
}

TZiper::TDue TZiper::IsBackupDue(int minDays, const QDate& today)
{
    if (!QDir(m_folder).exists())
        return TDue::First;
    PruneArchives();
    const QStringList archives = Archives();
    // No archive yet (a new data folder has its empty "Backup"): the first
    // back-up of the installation, as with no folder at all.
    if (archives.isEmpty())
        return TDue::First;
    const QDate newest = QFileInfo(archives.last()).lastModified().date();
    return today > newest && newest.daysTo(today) >= minDays ? TDue::Ask : TDue::No;
}

QString TZiper::Question() const
{
    return QStringLiteral("     Αντίγραφο ασφαλείας αρχείων : %1\n\n"
                          "Η εφαρμογή πρόκειται να δημιουργήσει αντίγραφο ασφαλείας των αρχείων της.\n\n"
                          "Κατά την εκτέλεση της εργασίας δεν πρέπει να υπάρχουν \n"
                          "άλλοι χρήστες συνδεδεμένοι στην εφαρμογή.")
        .arg(m_base);
}

QString TZiper::RunBackup(TEnhDatabase* db, const QString& dataFolder, const TBackupProgress& progress,
                          const QDateTime& when)
{
    if (!QDir().mkpath(m_folder))
        throw VareloError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος %1").arg(Native(m_folder)));
    const QString final = QDir(m_folder).filePath(ArchiveName(when));
    const QString part = final + QStringLiteral(".part");
    QFile::remove(part);
    // The work folder sits beside the archives, so that one left by a
    // stopped back-up is found and removed by a later one.
    QTemporaryDir work(QDir(m_folder).filePath(QStringLiteral(".tmp-XXXXXX")));
    if (!work.isValid())
        throw VareloError(QStringLiteral("Δεν δημιουργήθηκε προσωρινός φάκελος για το αντίγραφο ασφαλείας"));
    const QString snapshot = work.filePath(SnapshotEntry);
    WriteSnapshot(db, snapshot, progress);
    {
        // The snapshot is checked before it is packed.
        TEnhDatabase check(QStringLiteral("snapshot-check"));
        check.Open(SqliteFile(snapshot));
        CheckSnapshot(check, final, true);
        check.Close();
    }

    try {
        int code = 0;
        TZipArchive z(zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
        if (!z)
            ZipFailed(part, code);
        auto add = [&](const QString& file, const QString& entry) {
            TZipSource src(zip_source_file(z.get(), QFile::encodeName(file).constData(), 0, -1));
            if (!src)
                ZipFailed(part, z.get());
            const zip_int64_t index =
                zip_file_add(z.get(), entry.toUtf8().constData(), src.get(), ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0)
                ZipFailed(part, z.get());
            src.release(); // the archive's now
            if (zip_set_file_compression(z.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0 ||
                zip_file_set_mtime(z.get(), zip_uint64_t(index), QFileInfo(file).lastModified().toSecsSinceEpoch(), 0) != 0)
                ZipFailed(part, z.get());
        };
        add(snapshot, SnapshotEntry);
        const QDir attachments(QDir(dataFolder).filePath(AttachmentsFolder));
        QDirIterator it(attachments.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            add(file, AttachmentsFolder + QLatin1Char('/') + attachments.relativeFilePath(file));
        }
        if (progress)
            progress(QStringLiteral("Συμπίεση"), 0, 1);
        // Closing writes the archive; one that fails to close stays the
        // owner's, to be discarded.
        if (zip_close(z.get()) != 0)
            ZipFailed(part, z.get());
        z.release();
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // Only an archive that reads back whole takes its name.
    try {
        if (progress)
            progress(QStringLiteral("Ελεγχος του αντιγράφου"), 0, 1);
        ReadArchiveThrough(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (!QFile::rename(part, final)) {
        QFile::remove(part);
        throw VareloError(QStringLiteral("Δεν ονομάστηκε το αντίγραφο ασφαλείας %1").arg(Native(final)));
    }
    // Once a day, with the back-up: the engine's statistics follow the data
    // as it grows, so that windows keep reading along their indexes.
    if (progress)
        progress(QStringLiteral("Στατιστικά δεικτών"), 0, 1);
    UpdateStatistics(db);
    // The new archive is in place whatever happens to the old ones; an old
    // one that stays is reported all the same.
    try {
        PruneArchives();
    } catch (const VareloError& e) {
        throw VareloError(QStringLiteral("Γράφτηκε το αντίγραφο ασφαλείας %1, αλλά:\n%2").arg(Native(final), e.message()));
    }
    return final;
}

void VerifyArchive(const QString& archive)
{
    QTemporaryDir work;
    const QString snapshot = ExtractSnapshot(archive, work.path());
    TEnhDatabase db(QStringLiteral("verify"));
    db.Open(SqliteFile(snapshot));
    CheckSnapshot(db, archive);
    db.Close();
}

void RestoreArchive(const QString& archive, const QString& dataFolder, const TConnectionInfo* server,
                    const TBackupProgress& progress)
{
    if (DataFolder::HasDatabase(dataFolder))
        throw VareloError(QStringLiteral("Ο φάκελος \"%1\" περιέχει ήδη δεδομένα").arg(Native(dataFolder)));
    QTemporaryDir work;
    if (!work.isValid())
        throw VareloError(QStringLiteral("Δεν δημιουργήθηκε προσωρινός φάκελος για την επαναφορά"));
    if (progress)
        progress(QStringLiteral("Ελεγχος του αντιγράφου"), 0, 1);
    const QString attachmentsWork = work.filePath(AttachmentsFolder);
    const QString snapshot = ExtractSnapshot(archive, work.path(), attachmentsWork);
    {
        TEnhDatabase db(QStringLiteral("restore"));
        db.Open(SqliteFile(snapshot));
        CheckSnapshot(db, archive);
        // An archive of an older version comes up to this program's schema
        // in its temporary copy, before anything is put in place.
        UpgradeSchema(&db);
        DataFolder::MakeFolder(dataFolder);
        if (server) {
            TConnectionInfo info = *server;
            info.engine = TEngine::PostgreSQL;
            DataFolder::EnsureServerDatabase(info);
            TEnhDatabase target(QStringLiteral("restore-target"));
            target.Open(info);
            for (const TTableDef& def : TCatalogue::Instance().Tables())
                if (target.TableExists(def.name) &&
                    target.Exists(QStringLiteral("SELECT 1 FROM {%1}").arg(def.name)))
                    throw VareloError(QStringLiteral("Η βάση δεδομένων \"%1\" του διακομιστή περιέχει ήδη δεδομένα")
                                          .arg(info.database));
            UpgradeSchema(&target);
            CopyAllRows(&db, &target, progress);
            target.Close();
        }
        db.Close();
    }
    QDir dir(dataFolder);
    if (server) {
        DataFolder::WriteConnectionFile(dataFolder, *server);
    } else {
        // The file takes its name only once it is whole.
        const QString target = dir.filePath(DataFolder::DatabaseFileName());
        const QString part = target + QStringLiteral(".part");
        QFile::remove(part);
        if (!QFile::copy(snapshot, part) || !QFile::rename(part, target)) {
            QFile::remove(part);
            throw VareloError(QStringLiteral("Δεν γράφτηκε το αρχείο %1").arg(Native(target)));
        }
    }
    // The attached files.
    const QDir from(attachmentsWork);
    QDirIterator it(from.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = dir.filePath(AttachmentsFolder + QLatin1Char('/') + from.relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            throw VareloError(QStringLiteral("Δεν γράφτηκε το αρχείο %1").arg(Native(target)));
    }
}

} // namespace varelo
