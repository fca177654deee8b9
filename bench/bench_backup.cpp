// Back-up and restore of a large data folder: the program's archive (snapshot
// and deflate at the highest level through libzip, read back and checked)
// beside its floor, the same snapshot taken by the engine and compressed by
// `zip -9`; and the restore of the archive into a new folder. --mb=N sets
// the size of the database to fill (about 1000 MB by default).

#include "core/datafolder.h"
#include "data/enhdatabase.h"
#include "housekeeping/ziper.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace varelo;

namespace {

int SizeMb = 1000;
QTemporaryDir* Work = nullptr;
QString Folder;
QString Archive;

// Documents with their notes until the database file reaches the size.
void Fill()
{
    Folder = Work->filePath(QStringLiteral("data"));
    DataFolder::Create(Folder);
    TEnhDatabase db(QStringLiteral("fill"));
    db.Open(DataFolder::ConnectionFor(Folder));
    const QString file = QDir(Folder).filePath(DataFolder::DatabaseFileName());
    int id = 0;
    while (QFileInfo(file).size() < qint64(SizeMb) * 1024 * 1024) {
        TTransaction tx(&db);
        for (int i = 0; i < 20000; ++i, ++id)
            db.Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, Trn_Dt, AMNT, Vat_amnt, "
                                   "INV_CD, INV_SER, INV_AA, Prj_cd, CstCntr_Cd, Vat_perc, Comment) "
                                   "VALUES (1, ?, 1, ?, 'ΤΑΓ', ?, ?, ?, 'ΤΙΜ', 'Α', ?, 'Ε01', '******', '1', ?)"),
                    {id, QStringLiteral("Π%1").arg(id % 2000, 4, 10, QLatin1Char('0')), QDate(2020, 1, 1).addDays(id % 1800),
                     100.0 + id % 997, 24.0 + id % 13, id, QStringLiteral("Παράδοση υλικών στο έργο %1, τιμολόγιο %2").arg(id % 300).arg(id)});
        tx.Commit();
        QFileInfo(file).refresh();
    }
    std::printf("Filled %d documents, %lld MB\n", id, QFileInfo(file).size() / (1024 * 1024));
}

void BM_Backup(benchmark::State& state)
{
    TEnhDatabase db(QStringLiteral("backup"));
    db.Open(DataFolder::ConnectionFor(Folder));
    TZiper ziper(QDir(Folder).filePath(QStringLiteral("Backup")), 1000);
    int n = 0;
    for (auto _ : state)
        Archive = ziper.RunBackup(&db, Folder, {}, QDateTime::currentDateTime().addSecs(n++));
    state.counters["archive_MB"] = double(QFileInfo(Archive).size()) / (1024 * 1024);
}

void BM_SnapshotAndZip9(benchmark::State& state)
{
    TEnhDatabase db(QStringLiteral("floor"));
    db.Open(DataFolder::ConnectionFor(Folder));
    int n = 0;
    for (auto _ : state) {
        const QString snapshot = Work->filePath(QStringLiteral("snap%1.sqlite").arg(n));
        const QString zip = Work->filePath(QStringLiteral("snap%1.zip").arg(n++));
        db.Exec(QStringLiteral("VACUUM INTO ?"), {snapshot});
        QProcess::execute(QStringLiteral("zip"), {QStringLiteral("-9"), QStringLiteral("-q"), QStringLiteral("-j"), zip, snapshot});
        state.counters["archive_MB"] = double(QFileInfo(zip).size()) / (1024 * 1024);
        QFile::remove(snapshot);
        QFile::remove(zip);
    }
}

void BM_Restore(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state)
        RestoreArchive(Archive, Work->filePath(QStringLiteral("restored%1").arg(n++)));
}

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SnapshotAndZip9)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--mb=", 5) == 0)
            SizeMb = std::atoi(argv[i] + 5);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir work;
    Work = &work;
    Fill();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
