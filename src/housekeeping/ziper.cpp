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
#include <QLockFile>
#include <QUuid>
#include <QMap>
#include <QStorageInfo>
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

// The reason of a libzip error in Greek, with the system's reason when the
// error came from it.
QString ZipReason(zip_error_t* error)
{
    QString reason;
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP: reason = QStringLiteral("δεν είναι αρχείο zip"); break;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB: reason = QStringLiteral("τα δεδομένα ενός αρχείου του είναι κατεστραμμένα"); break;
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF: reason = QStringLiteral("το αρχείο είναι κατεστραμμένο ή δεν γράφτηκε ολόκληρο"); break;
    case ZIP_ER_EXISTS: reason = QStringLiteral("υπάρχει ήδη αρχείο με αυτό το όνομα"); break;
    case ZIP_ER_NOENT: reason = QStringLiteral("το αρχείο δεν βρέθηκε"); break;
    case ZIP_ER_OPEN: reason = QStringLiteral("το αρχείο δεν ανοίγει"); break;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL: reason = QStringLiteral("σφάλμα ανάγνωσης"); break;
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE: reason = QStringLiteral("σφάλμα εγγραφής"); break;
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE: reason = QStringLiteral("δεν γράφτηκε το προσωρινό αρχείο"); break;
    case ZIP_ER_MEMORY: reason = QStringLiteral("δεν επαρκεί η μνήμη"); break;
    case ZIP_ER_MULTIDISK: reason = QStringLiteral("είναι τμήμα αρχείου πολλών τόμων"); break;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: reason = QStringLiteral("είναι κρυπτογραφημένο ή συμπιεσμένο με τρόπο που δεν διαβάζεται"); break;
    default: reason = QStringLiteral("σφάλμα αρχείου zip (κωδικός %1)").arg(zip_error_code_zip(error)); break;
    }
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        reason += QStringLiteral(": ") + SystemErrorReason(zip_error_code_system(error));
    return reason;
}

[[noreturn]] void ZipFailed(const QString& archive, zip_error_t* error)
{
    throw VareloError(
        QStringLiteral("Σφάλμα στο αρχείο αντιγράφου ασφαλείας %1:\n%2").arg(Native(archive), ZipReason(error)));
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

// An entry name made only of plain names joined by "/": no empty, "." or
// ".." part, nothing absolute, no drive, no backslash, no control character.
bool SafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& p) {
        return p.isEmpty() || p == QLatin1String("..") || p == QLatin1String(".");
    });
}

// The path an entry's file takes under a folder, when it lies inside it
// once resolved; empty otherwise.
QString PathInside(const QString& folder, const QString& relative)
{
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
    return path.startsWith(root + QLatin1Char('/')) ? path : QString();
}

// What an archive may hold: an entry that expands to more than this many
// times its compressed size (beyond the first megabyte) is refused as a
// "zip bomb"; the program's own entries compress far less.
constexpr zip_uint64_t MaxExpansion = 200;
constexpr zip_uint64_t ExpansionFloor = 1024 * 1024;
// Room left on the disk beside what the entries declare.
constexpr qint64 SpareBytes = 64 * 1024 * 1024;

// One entry of an archive that passed every check, to be read or written.
struct TPlannedEntry {
    zip_int64_t index = 0;
    QString name;
    zip_uint64_t size = 0; // declared, uncompressed
    bool snapshot = false; // else an attached file
};

[[noreturn]] void NotOurArchive(const QString& archive, const QString& why)
{
    throw VareloError(
        QStringLiteral("Το αρχείο %1 δεν είναι αντίγραφο ασφαλείας της εφαρμογής:\n%2").arg(Native(archive), why));
}

// Checks every entry of an opened archive before anything is extracted:
// names that stay inside their folder, no symbolic links, declared sizes
// within reason. Entries other than the snapshot and the attached files are
// passed over.
QList<TPlannedEntry> PlanEntries(zip_t* z, const QString& archive)
{
    QList<TPlannedEntry> plan;
    bool snapshot = false;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        const bool folder = name.endsWith(QLatin1Char('/'));
        if (!SafeEntryName(folder ? name.chopped(1) : name))
            NotOurArchive(archive, QStringLiteral("περιέχει το «%1», που θα γραφόταν έξω από τον φάκελό του").arg(name));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000)
            NotOurArchive(archive, QStringLiteral("περιέχει τον σύνδεσμο «%1»").arg(name));
        if (folder)
            continue;
        const bool isSnapshot = name == SnapshotEntry;
        if (!isSnapshot && !name.startsWith(AttachmentsFolder + QLatin1Char('/')))
            continue;
        if (isSnapshot && snapshot)
            NotOurArchive(archive, QStringLiteral("περιέχει δύο φορές το «%1»").arg(name));
        snapshot = snapshot || isSnapshot;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0)
            ZipFailed(archive, z);
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            NotOurArchive(archive, QStringLiteral("το «%1» δεν δηλώνει το μέγεθός του").arg(name));
        if (st.size > ExpansionFloor && (st.comp_size == 0 || st.size / st.comp_size > MaxExpansion))
            NotOurArchive(archive, QStringLiteral("το «%1» αναπτύσσεται σε %2 MB από %3 KB συμπιεσμένα")
                                       .arg(name)
                                       .arg(st.size / (1024 * 1024))
                                       .arg(st.comp_size / 1024));
        plan.append({i, name, st.size, isSnapshot});
    }
    if (!snapshot)
        throw VareloError(QStringLiteral("Το αρχείο %1 δεν περιέχει δεδομένα της εφαρμογής").arg(Native(archive)));
    return plan;
}

// Refuses to write `bytes` into a folder whose disk has not room for them.
void CheckFreeSpace(const QString& folder, qint64 bytes)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < bytes + SpareBytes)
        throw VareloError(QStringLiteral("Δεν υπάρχει αρκετός χώρος στον δίσκο του φακέλου %1: χρειάζονται %2 MB, "
                                         "υπάρχουν %3 MB.")
                              .arg(Native(folder))
                              .arg((bytes + SpareBytes) / (1024 * 1024))
                              .arg(disk.bytesAvailable() / (1024 * 1024)));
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

// Reads an entry through, writing it to `target` when one is given (a new
// file: one already there is an error). An entry that yields more than it
// declared is stopped there and refused.
void ExtractEntry(zip_t* z, const QString& archive, const TPlannedEntry& entry, const QString& target)
{
    TZipEntry f(zip_fopen_index(z, zip_uint64_t(entry.index), 0));
    if (!f)
        ZipFailed(archive, z);
    QFile out(target);
    auto writeFailed = [&] {
        throw VareloError(
            QStringLiteral("Δεν γράφτηκε το αρχείο %1:\n%2").arg(Native(target), GreekErrorText(out.errorString())));
    };
    if (!target.isEmpty() && !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        writeFailed();
    QByteArray buffer(64000, Qt::Uninitialized);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            ZipFailed(archive, zip_file_get_error(f.get()));
        if (n == 0)
            break;
        total += zip_uint64_t(n);
        if (total > entry.size)
            NotOurArchive(archive, QStringLiteral("το «%1» είναι μεγαλύτερο από όσο δηλώνει").arg(entry.name));
        if (!target.isEmpty() && out.write(buffer.constData(), n) != n)
            writeFailed();
    }
    CloseEntry(f, archive);
    if (!target.isEmpty() && !out.flush())
        writeFailed();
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

// Extracts the snapshot of an archive into a folder, and its attached files
// into `attachmentsTarget` when one is given (else they are read through
// only, so that a damaged one is found); returns the snapshot's path. Every
// entry is checked, and the disk's room for what is written, before
// anything is written.
QString ExtractSnapshot(const QString& archive, const QString& folder, const QString& attachmentsTarget = {})
{
    const TZipArchive z = OpenArchive(archive);
    const QList<TPlannedEntry> plan = PlanEntries(z.get(), archive);
    QMap<QString, qint64> needed; // bytes by folder
    for (const TPlannedEntry& e : plan)
        if (e.snapshot || !attachmentsTarget.isEmpty())
            needed[e.snapshot ? folder : attachmentsTarget] += qint64(e.size);
    for (auto it = needed.cbegin(); it != needed.cend(); ++it)
        CheckFreeSpace(QFileInfo(it.key()).exists() ? it.key() : QFileInfo(it.key()).absolutePath(), it.value());
    QString snapshot;
    for (const TPlannedEntry& e : plan) {
        if (e.snapshot) {
            snapshot = QDir(folder).filePath(SnapshotEntry);
            ExtractEntry(z.get(), archive, e, snapshot);
            continue;
        }
        QString target;
        if (!attachmentsTarget.isEmpty()) {
            target = PathInside(attachmentsTarget, e.name.mid(AttachmentsFolder.size() + 1));
            if (target.isEmpty())
                NotOurArchive(archive, QStringLiteral("περιέχει το «%1», που θα γραφόταν έξω από τον φάκελό του").arg(e.name));
            if (!QDir().mkpath(QFileInfo(target).absolutePath()))
                throw VareloError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος %1").arg(Native(QFileInfo(target).absolutePath())));
        }
        ExtractEntry(z.get(), archive, e, target);
    }
    return snapshot;
}

TConnectionInfo SqliteFile(const QString& file);

// Opens an extracted snapshot; a file the engine cannot open as a
// database is no archive of the program.
void OpenSnapshot(TEnhDatabase& db, const QString& snapshot, const QString& archive)
{
    try {
        db.Open(SqliteFile(snapshot));
    } catch (const VareloError&) {
        NotOurArchive(archive, QStringLiteral("τα δεδομένα του δεν είναι βάση δεδομένων της εφαρμογής"));
    }
}

// Checks an opened snapshot: the engine's integrity check (its quick form
// when the file was just written by the engine itself) and a schema this
// program can read.
void CheckSnapshot(TEnhDatabase& db, const QString& archive, bool quick = false)
{
    QString result;
    int version = 0;
    try {
        result = db.Scalar(quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"))
                     .toString();
        version = result == QLatin1String("ok") ? StoredSchemaVersion(&db) : 0;
    } catch (const VareloError&) {
        NotOurArchive(archive, QStringLiteral("τα δεδομένα του δεν είναι βάση δεδομένων της εφαρμογής"));
    }
    if (result != QLatin1String("ok"))
        throw VareloError(QStringLiteral("Τα δεδομένα του αρχείου %1 είναι κατεστραμμένα:\n%2").arg(Native(archive), result));
    if (version == 0 || !db.TableExists(QStringLiteral("PRSTRN")))
        throw VareloError(QStringLiteral("Το αρχείο %1 δεν περιέχει δεδομένα της εφαρμογής").arg(Native(archive)));
    if (version > SchemaVersion())
        throw VareloError(QStringLiteral("Το αντίγραφο %1 έχει γραφτεί από νεότερη έκδοση της εφαρμογής (έκδοση δομής %2)")
                              .arg(Native(archive))
                              .arg(version));
    // Only what the program itself makes is taken: no table or column
    // missing or of another type, no trigger or view of its own.
    const QStringList differences = SchemaDifferences(&db, version);
    if (!differences.isEmpty())
        NotOurArchive(archive, QStringLiteral("η δομή των δεδομένων του δεν είναι αυτή που φτιάχνει η εφαρμογή:\n- %1")
                                   .arg(differences.join(QStringLiteral("\n- "))));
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

TZiper::~TZiper() = default;

namespace {

// Each running back-up holds a mark of its own in the folder: a lock file
// that the system's lock releases when its process ends in any way.
const QString RunningMarks = QStringLiteral(".running-*.lock");

} // namespace

bool TZiper::OtherBackupRunning() const
{
    QDir dir(m_folder);
    const QString own = m_running ? QFileInfo(m_running->fileName()).fileName() : QString();
    for (const QString& name : dir.entryList({RunningMarks}, QDir::Files | QDir::Hidden)) {
        if (name == own)
            continue;
        QLockFile other(dir.filePath(name));
        other.setStaleLockTime(0);
        // Taken: its back-up is gone (the mark goes with the lock); held:
        // a back-up is writing.
        if (!other.tryLock(0))
            return true;
        other.unlock();
    }
    return false;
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
    RemoveLeftovers();
}

void TZiper::RemoveLeftovers()
{
    // What stopped back-ups left: half-written archives, the zip writer's
    // temporary files and work folders, once no other back-up is running
    // (one may be writing them now).
    QDir dir(m_folder);
    if (!dir.exists() || OtherBackupRunning())
        return;
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.zip.part"), QStringLiteral("*.zip.part.*")},
                                                QDir::Files | QDir::Hidden))
        RemoveOld(f.absoluteFilePath(), QStringLiteral("το μισοτελειωμένο αντίγραφο ασφαλείας"));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral(".tmp-*")}, QDir::Dirs | QDir::Hidden))
        if (!QDir(f.absoluteFilePath()).removeRecursively() && QFileInfo::exists(f.absoluteFilePath()))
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
    // This back-up's running mark, held until it returns.
    m_running = std::make_unique<QLockFile>(QDir(m_folder).filePath(
        QStringLiteral(".running-%1.lock").arg(QUuid::createUuid().toString(QUuid::Id128))));
    m_running->setStaleLockTime(0);
    if (!m_running->tryLock(0))
        throw VareloError(QStringLiteral("Δεν δημιουργήθηκε αρχείο στον φάκελο %1").arg(Native(m_folder)));
    const std::unique_ptr<QLockFile, void (*)(QLockFile*)> release(m_running.get(), [](QLockFile* l) { l->unlock(); });
    // What earlier back-ups left goes first, when no other one is running;
    // one that cannot go is reported by the pruning after the back-up.
    try {
        RemoveLeftovers();
    } catch (const VareloError&) {
    }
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
    OpenSnapshot(db, snapshot, archive);
    CheckSnapshot(db, archive);
    db.Close();
}

void RestoreArchive(const QString& archive, const QString& dataFolder, const TConnectionInfo* server,
                    const TBackupProgress& progress)
{
    // Into a new or empty folder only, made whole beside it and renamed into
    // place at the end: nothing of what is there is overwritten, and a
    // restore that stops half-way leaves no half-restored folder.
    DataFolder::BuildWhole(dataFolder, [&](const QString& staging) {
        DataFolder::MakeFolder(staging);
        if (progress)
            progress(QStringLiteral("Ελεγχος του αντιγράφου"), 0, 1);
        QDir dir(staging);
        // The snapshot is extracted, checked and brought up to this
        // program's schema where it stays on SQLite; it goes to the server
        // from there.
        const QString work = dir.filePath(QStringLiteral(".restore"));
        if (!QDir().mkpath(work))
            throw VareloError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος %1").arg(Native(work)));
        const QString snapshot = ExtractSnapshot(archive, work, dir.filePath(AttachmentsFolder));
        {
            TEnhDatabase db(QStringLiteral("restore"));
            OpenSnapshot(db, snapshot, archive);
            CheckSnapshot(db, archive);
            UpgradeSchema(&db);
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
        const QString database = dir.filePath(DataFolder::DatabaseFileName());
        if (server)
            DataFolder::WriteConnectionFile(staging, *server);
        else if (!QFile::rename(snapshot, database))
            throw VareloError(QStringLiteral("Δεν γράφτηκε το αρχείο %1").arg(Native(database)));
        if (!QDir(work).removeRecursively())
            throw VareloError(QStringLiteral("Δεν διαγράφηκε ο προσωρινός φάκελος %1").arg(Native(work)));
    });
}

} // namespace varelo
