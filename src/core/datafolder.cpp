/*
 * Finds, creates and opens data folders. A folder holds either the SQLite file or an INI
 * connection file naming a PostgreSQL server, plus the sub-folders listed below. Create makes the
 * folder, the database, its schema, the initial company and the reference data. For a server,
 * Create writes the connection file only at the end, so until then HasDatabase does not count the
 * folder. BuildWhole lets any such build run in a hidden staging folder that takes the target's
 * name only at the end. Open goes through ConnectionFor and then either upgrades the schema or
 * only refuses a newer one.
 */
#include "datafolder.h"

#include "referencedata.h"

#include "core/systemerrors.h"
#include "data/enhtable.h"
#include "data/schema.h"
#include "data/vareloerror.h"

#include <QDate>
#include <QSqlQuery>
#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

namespace varelo::DataFolder {

namespace {

// The sub-folders of every data folder: MakeFolder creates them and fails if it cannot; Open
// recreates any that is missing and ignores a failure.
const QStringList SubFolders = {QStringLiteral("Backup"), QStringLiteral("Senaria"), QStringLiteral("Attachments")};

// The folder could not be made: the message and the reason the system gave.
[[noreturn]] void FolderError(const QString& folder, int code)
{
    // A code of 0 means the system gave no reason, so only the folder is named.
    QString text = QStringLiteral("Δεν ήταν δυνατή η δημιουργία του φακέλου \"%1\"").arg(folder);
    if (code != 0)
        text += QStringLiteral(":\n") + SystemErrorReason(code);
    throw VareloError(text);
}

// Private overload that creates one sub-folder under dir, with any missing parents. errno is
// cleared first, so a failure that sets nothing reports no stale reason.
void MakeFolder(const QDir& dir, const QString& name)
{
    errno = 0;
    if (!dir.mkpath(name))
        FolderError(dir.filePath(name), errno);
}

// Adds the company with code 32767, the same number as InitialCompanyCode, unless a row with that
// key already exists. A second run therefore adds no duplicate.
void AddInitialCompany(TEnhDatabase* db)
{
    auto companies = db->NewTable(QStringLiteral("COMPANIS"), true);
    if (companies->FindKey({32767}))
        return;
    companies->Append();
    companies->FieldByName(QStringLiteral("CD"))->SetValue(32767);
    companies->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Αρχική Εταιρία"));
    companies->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate::currentDate());
    companies->Post();
}

} // namespace

QString DatabaseFileName() { return QStringLiteral("Varelo.sqlite"); }
QString ConnectionFileName() { return QStringLiteral("Varelo.connection"); }

QString DefaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Varelo/Data"));
}

bool HasDatabase(const QString& folder)
{
    const QDir dir(folder);
    // Either file marks the folder as holding data, so a folder with only a connection file counts
    // too.
    return QFileInfo::exists(dir.filePath(DatabaseFileName())) || QFileInfo::exists(dir.filePath(ConnectionFileName()));
}

TConnectionInfo ConnectionFor(const QString& folder)
{
    const QFileInfo fi(folder);
    if (!fi.exists())
        throw VareloError(QStringLiteral("Ο φάκελος δεδομένων \"%1\" δεν υπάρχει").arg(folder));
    if (!fi.isDir())
        throw VareloError(QStringLiteral("Το \"%1\" δεν είναι φάκελος").arg(folder));
    const QDir dir(folder);
    TConnectionInfo info;
    // The connection file wins: a folder holding both files is opened on the server. The "engine"
    // key that WriteConnectionFile writes is not read, and the password never comes from the file.
    if (QFileInfo::exists(dir.filePath(ConnectionFileName()))) {
        QSettings s(dir.filePath(ConnectionFileName()), QSettings::IniFormat);
        if (s.status() != QSettings::NoError)
            throw VareloError(QStringLiteral("Το αρχείο \"%1\" δεν διαβάζεται").arg(dir.filePath(ConnectionFileName())));
        info.engine = TEngine::PostgreSQL;
        info.host = s.value(QStringLiteral("Connection/host")).toString();
        // Port 5432 is used when the key is absent; a missing database name is refused rather than
        // guessed.
        info.port = s.value(QStringLiteral("Connection/port"), 5432).toInt();
        info.database = s.value(QStringLiteral("Connection/database")).toString();
        info.user = s.value(QStringLiteral("Connection/user")).toString();
        if (info.database.isEmpty())
            throw VareloError(QStringLiteral("Το αρχείο \"%1\" δεν ορίζει βάση δεδομένων (database)")
                                  .arg(dir.filePath(ConnectionFileName())));
        return info;
    }
    const QString file = dir.filePath(DatabaseFileName());
    if (!QFileInfo::exists(file))
        throw VareloError(QStringLiteral("Ο φάκελος \"%1\" δεν περιέχει δεδομένα της εφαρμογής").arg(folder));
    info.engine = TEngine::SQLite;
    info.file = file;
    return info;
}

// The public overload: the folder may already exist but must be writable, and then each sub-folder
// is made in turn.
void MakeFolder(const QString& folder)
{
    QDir dir(folder);
    errno = 0;
    if (!dir.exists() && !QDir().mkpath(folder))
        FolderError(folder, errno);
    const QFileInfo fi(folder);
    if (!fi.isWritable())
        throw VareloError(QStringLiteral("Ο φάκελος \"%1\" δεν επιτρέπει εγγραφή").arg(folder));
    for (const QString& sub : SubFolders)
        MakeFolder(dir, sub);
}

void EnsureServerDatabase(const TConnectionInfo& server)
{
    TConnectionInfo info = server;
    info.engine = TEngine::PostgreSQL;
    // Any VareloError from the first connection is taken to mean the database is missing. The same
    // credentials then open the "postgres" database and create it there. If that connection fails
    // too, its error propagates.
    TEnhDatabase probe(QStringLiteral("probe"));
    try {
        probe.Open(info);
    } catch (const VareloError&) {
        TConnectionInfo admin = info;
        admin.database = QStringLiteral("postgres");
        TEnhDatabase adminDb(QStringLiteral("admin"));
        adminDb.Open(admin);
        QString name = info.database;
        // Doubling any double quote keeps the name a single quoted identifier, e.g. my"db becomes
        // "my""db".
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        adminDb.Exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8'").arg(name));
    }
}

// Host, port, database and user are stored but no password, which Open takes as a separate
// argument. The file is flushed with sync before its status is checked.
void WriteConnectionFile(const QString& folder, const TConnectionInfo& server)
{
    QSettings s(QDir(folder).filePath(ConnectionFileName()), QSettings::IniFormat);
    s.setValue(QStringLiteral("Connection/engine"), QStringLiteral("postgresql"));
    s.setValue(QStringLiteral("Connection/host"), server.host);
    s.setValue(QStringLiteral("Connection/port"), server.port);
    s.setValue(QStringLiteral("Connection/database"), server.database);
    s.setValue(QStringLiteral("Connection/user"), server.user);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw VareloError(QStringLiteral("Δεν ήταν δυνατή η εγγραφή του αρχείου \"%1\"").arg(s.fileName()));
}

void BuildWhole(const QString& folder, const std::function<void(const QString& staging)>& make)
{
    // A path whose last part is empty, such as a filesystem root, has nothing to rename into and
    // is refused first.
    const QFileInfo target(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (target.fileName().isEmpty())
        throw VareloError(QStringLiteral("Ο φάκελος δεδομένων πρέπει να είναι νέος ή άδειος, όχι το \"%1\"")
                              .arg(QDir::toNativeSeparators(folder)));
    if (target.exists() && !target.isDir())
        throw VareloError(QStringLiteral("Το \"%1\" υπάρχει ήδη και δεν είναι φάκελος").arg(QDir::toNativeSeparators(folder)));
    if (HasDatabase(target.filePath()))
        throw VareloError(QStringLiteral("Ο φάκελος \"%1\" περιέχει ήδη δεδομένα").arg(QDir::toNativeSeparators(folder)));
    if (target.exists() &&
        !QDir(target.filePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw VareloError(QStringLiteral("Ο φάκελος \"%1\" δεν είναι άδειος: χρειάζεται νέος ή άδειος φάκελος")
                              .arg(QDir::toNativeSeparators(folder)));
    // The staging folder sits in the target's parent, so the final step is a rename inside one
    // directory.
    const QString parent = target.absolutePath();
    errno = 0;
    if (!QDir().mkpath(parent))
        FolderError(parent, errno);
    // QTemporaryDir removes the staging folder when it goes out of scope. If make or a later step
    // throws, the half-built folder therefore disappears.
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".varelo-new-XXXXXX")));
    if (!staging.isValid())
        throw VareloError(QStringLiteral("Δεν δημιουργήθηκε προσωρινός φάκελος στον φάκελο \"%1\"")
                              .arg(QDir::toNativeSeparators(parent)));
    make(staging.path());
    // The empty folder there gives way to the one made.
    if (target.exists() && !QDir(parent).rmdir(target.fileName()))
        throw VareloError(QStringLiteral("Δεν ήταν δυνατή η αντικατάσταση του άδειου φακέλου \"%1\"")
                              .arg(QDir::toNativeSeparators(folder)));
    if (!QDir(parent).rename(QFileInfo(staging.path()).fileName(), target.fileName()))
        throw VareloError(QStringLiteral("Δεν ονομάστηκε ο φάκελος \"%1\"").arg(QDir::toNativeSeparators(folder)));
    // The staging folder now carries the target's name and must survive the QTemporaryDir's
    // destruction.
    staging.setAutoRemove(false);
}

void Create(const QString& folder, const TConnectionInfo* server)
{
    // Checked before MakeFolder, so a folder that holds data is left untouched.
    if (HasDatabase(folder))
        throw VareloError(QStringLiteral("Ο φάκελος \"%1\" περιέχει ήδη δεδομένα").arg(folder));
    MakeFolder(folder);
    QDir dir(folder);

    TConnectionInfo info;
    if (server) {
        info = *server;
        info.engine = TEngine::PostgreSQL;
        // Create the server database when it does not exist yet.
        EnsureServerDatabase(info);
    } else {
        info.engine = TEngine::SQLite;
        info.file = dir.filePath(DatabaseFileName());
    }

    TEnhDatabase db(QStringLiteral("create"));
    db.SetAliasPath(dir.absolutePath());
    db.Open(info);
    // The schema must exist before the initial company row can be added; reference data comes
    // after both.
    UpgradeSchema(&db);
    AddInitialCompany(&db);
    EnsureReferenceData(&db);
    db.Close();

    // The connection file is written last, so a server build that fails earlier leaves no file
    // marking the folder as holding data.
    if (server)
        WriteConnectionFile(folder, info);
}

void Open(TEnhDatabase* db, const QString& folder, const QString& password, bool upgrade)
{
    TConnectionInfo info = ConnectionFor(folder);
    info.password = password;
    db->SetAliasPath(QDir(folder).absolutePath());
    db->Open(info);
    QDir dir(folder);
    // The mkpath results are ignored: a missing sub-folder does not stop the database from
    // opening.
    for (const QString& sub : SubFolders)
        dir.mkpath(sub);
    // Without upgrade, only a schema newer than the program is refused here.
    if (!upgrade) {
        CheckSchemaNotNewer(db);
        return;
    }
    UpgradeSchema(db);
    // Reference data a later version added, or rows lost, come back here.
    EnsureReferenceData(db);
}

} // namespace varelo::DataFolder
