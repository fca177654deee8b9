#pragma once

#include "data/enhdatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace varelo {

// Steps of a long job as they start ("Πίνακας PRSTRN"), for a progress display.
using TBackupProgress = std::function<void(const QString& step, int done, int total)>;

// The whole database as one SQLite file: on SQLite the engine's own copy
// (VACUUM INTO, a consistent read), on PostgreSQL every table read in one
// repeatable-read transaction. The file must not exist.
void WriteSnapshot(TEnhDatabase* db, const QString& file, const TBackupProgress& progress = {});

// Copies every table of the catalogue, with the schema version, from one
// database to another whose tables are empty, in one transaction of the
// target: all of it or, when a statement fails (with the data layer's
// message, naming the table), nothing.
void CopyAllRows(TEnhDatabase* from, TEnhDatabase* to, const TBackupProgress& progress = {});

// The daily back-ups of a data folder: zip archives in its folder "Backup",
// each holding the snapshot "Varelo.sqlite" and the files of "Attachments",
// named "Varelo dd-mm-yyyy HH-nn-ss.zip"; the ten newest are kept. An archive
// is written under a temporary name, read back and checked, and only then
// takes its name, so a back-up that stops half-way never counts.
class TZiper {
public:
    explicit TZiper(QString backupFolder, int keep = 10, QString baseName = QStringLiteral("Varelo"));
    ~TZiper();

    QString BackupFolder() const { return m_folder; }
    // "Varelo 07-03-2024 09-15-02.zip"
    QString ArchiveName(const QDateTime& when) const;
    // The finished archives, oldest first.
    QStringList Archives() const;

    // Whether a back-up is due on `today`: always when there is no archive
    // yet (the first back-up, without asking); otherwise, after pruning, when
    // today is at least `minDays` after the newest archive's day (asking).
    enum class TDue { No, First, Ask };
    TDue IsBackupDue(int minDays, const QDate& today = QDate::currentDate());
    // The question asked before a back-up that is due.
    QString Question() const;

    // Writes an archive of the data folder's database (`db`) and attached
    // files; returns its path. Prunes afterwards: an old archive that cannot
    // be deleted is an error (naming the new archive too, which stays).
    QString RunBackup(TEnhDatabase* db, const QString& dataFolder, const TBackupProgress& progress = {},
                      const QDateTime& when = QDateTime::currentDateTime());
    // Deletes the oldest archives beyond the number kept and, when no other
    // back-up is running, whatever stopped back-ups left (half-written
    // archives, the zip writer's temporary files, work folders), whatever
    // their age. Throws, naming the file and the system's reason, when one
    // cannot be deleted.
    void PruneArchives();

private:
    // Whether a back-up other than this one holds its running mark in the
    // folder (marks of back-ups that died are cleared on the way).
    bool OtherBackupRunning() const;
    void RemoveLeftovers();

    QString m_folder;
    int m_keep;
    QString m_base;
    std::unique_ptr<QLockFile> m_running; // held while RunBackup runs
};

// Checks an archive: it reads back, holds a snapshot that passes the
// engine's integrity check and a schema this program can use. Throws a
// Greek message naming the archive otherwise.
void VerifyArchive(const QString& archive);

// Restores an archive into a data folder that holds no database: on SQLite,
// or, with `server`, into that PostgreSQL database (created when missing,
// refused when it has data). The snapshot is checked and brought up to the
// program's schema before anything is put in place; the attached files are
// restored under "Attachments".
void RestoreArchive(const QString& archive, const QString& dataFolder, const TConnectionInfo* server = nullptr,
                    const TBackupProgress& progress = {});

} // namespace varelo
