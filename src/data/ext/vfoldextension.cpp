// The collation VFOLD of the data files as a loadable SQLite extension, so
// that the standard sqlite3 tool can read, check and repair a data file:
//     sqlite3 Varelo.sqlite
//     sqlite> .load /usr/lib/x86_64-linux-gnu/varelo/vfold
// The tool then compares and sorts codes exactly as the program does.

#include "data/greekfold.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" {

__attribute__((visibility("default"))) int sqlite3_vfold_init(sqlite3* db, char** /*error*/,
                                                               const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    varelo::RegisterFoldCollation(db);
    return SQLITE_OK;
}

// The name SQLite tries when the file was renamed.
__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                  const sqlite3_api_routines* api)
{
    return sqlite3_vfold_init(db, error, api);
}

} // extern "C"
