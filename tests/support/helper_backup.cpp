// Writes back-ups of a data folder one after another until it is killed, so
// that a test can stop a back-up at any moment.
// helper_backup FOLDER
#include "core/datafolder.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"
#include "housekeeping/ziper.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 2) {
        std::fprintf(stderr, "usage: helper_backup FOLDER\n");
        return 2;
    }
    try {
        varelo::TEnhDatabase db;
        db.Open(varelo::DataFolder::ConnectionFor(a[1]));
        varelo::TZiper ziper(QDir(a[1]).filePath(QStringLiteral("Backup")), 1000);
        for (int i = 0;; ++i) {
            // A name of its own for each: the time stamp moves on by a second.
            ziper.RunBackup(&db, a[1], {}, QDateTime::currentDateTime().addSecs(i));
            std::printf("archive\n");
            std::fflush(stdout);
        }
    } catch (const varelo::VareloError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
