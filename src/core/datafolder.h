#pragma once

#include "data/enhdatabase.h"

#include <QString>
#include <functional>

namespace varelo {

// The data folder: the database (the file "Varelo.sqlite", or the file
// "Varelo.connection" naming a PostgreSQL server) and beside it the folders
// "Backup", "Senaria" and "Attachments".
namespace DataFolder {

QString DatabaseFileName();   // "Varelo.sqlite"
QString ConnectionFileName(); // "Varelo.connection"

// The folder used when neither the command line nor the settings name one.
QString DefaultFolder();
// True when the folder holds a database of the program.
bool HasDatabase(const QString& folder);
// How to reach the folder's database; throws a Greek message when the folder
// is missing or holds no database.
TConnectionInfo ConnectionFor(const QString& folder);
// Creates the folder with its sub-folders and a new database (SQLite, or the
// server database that `server` names, created there when missing), with the
// initial company. Refuses a folder that already holds a database.
void Create(const QString& folder, const TConnectionInfo* server = nullptr);
// Makes a data folder whole or not at all: `make` fills a new folder beside
// `folder` (hidden, in the same parent), which takes the folder's name only
// once `make` has returned. The folder must not exist or be empty; a `make`
// that fails, or a run that stops, leaves the folder as it was.
void BuildWhole(const QString& folder, const std::function<void(const QString& staging)>& make);
// The pieces of Create, for a restore: the folder with its sub-folders; the
// server database, created when missing; the file naming the server.
void MakeFolder(const QString& folder);
void EnsureServerDatabase(const TConnectionInfo& server);
void WriteConnectionFile(const QString& folder, const TConnectionInfo& server);
// Opens the folder's database on `db` and brings its schema up to date;
// without upgrade, leaves that to the file check at login (refusing only a
// database of a newer program).
void Open(TEnhDatabase* db, const QString& folder, const QString& password = {}, bool upgrade = true);

} // namespace DataFolder

} // namespace varelo
