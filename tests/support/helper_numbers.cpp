// Takes numbers for one table from the counter store and prints them, one a
// line, so that a test can run several of these at once.
// helper_numbers sqlite FILE COUNT | helper_numbers pg HOST PORT DATABASE USER COUNT
#include "data/autoincrement.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    varelo::TConnectionInfo info;
    int count = 0;
    if (a.size() == 4 && a[1] == QLatin1String("sqlite")) {
        info.file = a[2];
        count = a[3].toInt();
    } else if (a.size() == 7 && a[1] == QLatin1String("pg")) {
        info.engine = varelo::TEngine::PostgreSQL;
        info.host = a[2];
        info.port = a[3].toInt();
        info.database = a[4];
        info.user = a[5];
        count = a[6].toInt();
    } else {
        std::fprintf(stderr, "usage: helper_numbers sqlite FILE COUNT | pg HOST PORT DATABASE USER COUNT\n");
        return 2;
    }
    try {
        varelo::TEnhDatabase db;
        db.Open(info);
        auto* numbering = db.NumberingProvider();
        for (int i = 0; i < count; ++i)
            std::printf("%d\n", numbering->NextValue(QStringLiteral("PRSTRN.DB")));
    } catch (const varelo::VareloError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
