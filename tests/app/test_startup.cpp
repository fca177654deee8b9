/*
 * Tests the program's startup path: command-line parsing, the choice of data folder, and whole
 * `StartUp` runs in which the login, maintenance and conversion hooks are replaced by test
 * lambdas. Each `StartUp` test builds its own `TDmMain` and `TGlobalData`, usually registers them
 * with `SetDmMain` and `SetGlobal`, installs hooks, runs `StartUp` and then clears the hooks and
 * globals. The program settings file is shared across tests. `initTestCase` deletes it once,
 * `firstStartShowsMainWindow` writes the folder into it, and `rememberedFolderGone` later
 * overwrites the same key. `standardDialogsSpeakGreek` checks the Greek texts of Qt's own message
 * box and file dialog.
 */
#include "app/frmmain.h"
#include "app/greektexts.h"
#include "app/startup.h"
#include "core/datafolder.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

namespace {

// The login of an ordinary user "clerk" with some rights, beside the first supervisor.
bool LogInClerk(TEnhDatabase* db, const QList<int>& rights)
{
    // The supervisor is created through `TUsers` first. The clerk is then inserted with plain SQL,
    // its password passed through `ProtectPassword` and `UsrSupervisor` false, so the login that
    // follows is not a supervisor's.
    TUsers users(db, Global().Session);
    users.CreateFirstSupervisor(QStringLiteral("boss"), {}, QStringLiteral("pw"));
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrPassword, UsrSupervisor) "
                                          "VALUES ('clerk', ?, ?) RETURNING UsrId"),
                           {ProtectPassword(QStringLiteral("x")), false});
    // Moves onto the single `RETURNING` row, so `q.value(0)` is the new clerk's `UsrId` for the
    // `FRIGHTS` rows below.
    q.next();
    // One `FRIGHTS` row per listed right. An empty list leaves a clerk without any rights, as the
    // conversion test uses.
    for (int right : rights)
        db->Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (?, ?)"), {q.value(0), right});
    // The result of `CheckLogin` goes straight into `LogIn`, which fills the shared session. The
    // helper reports success without checking it.
    TUsers::LogIn(users.CheckLogin(QStringLiteral("clerk"), QStringLiteral("x")), 32767, QStringLiteral("Αρχική Εταιρία"),
                  *Global().Session);
    return true;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends `QStandardPaths` to test locations, so removing `ProgramSettingsFile()`
        // below clears only the test run's remembered folder.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Varelo"));
        QCoreApplication::setApplicationName(QStringLiteral("Varelo"));
        QFile::remove(ProgramSettingsFile());
    }

    // Switches are accepted with `-` or `/` and in either letter case, and `--data` takes its
    // folder as the next argument or after `=`. Anything else, such as `-x` or the bare `mm`, is
    // kept in `unknown` in the order given.
    void switches_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("b");
        QTest::addColumn<bool>("m");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("none") << QStringList{} << false << false << QString() << QStringList{};
        QTest::newRow("dash lower") << QStringList{QStringLiteral("-m")} << false << true << QString() << QStringList{};
        QTest::newRow("slash upper") << QStringList{QStringLiteral("/M")} << false << true << QString() << QStringList{};
        QTest::newRow("both") << QStringList{QStringLiteral("/b"), QStringLiteral("-M")} << true << true << QString() << QStringList{};
        QTest::newRow("data") << QStringList{QStringLiteral("--data"), QStringLiteral("/x/Δεδομένα")} << false << false
                              << QStringLiteral("/x/Δεδομένα") << QStringList{};
        QTest::newRow("data=") << QStringList{QStringLiteral("--data=/y")} << false << false << QStringLiteral("/y") << QStringList{};
        QTest::newRow("unknown") << QStringList{QStringLiteral("-x"), QStringLiteral("mm")} << false << false << QString()
                                 << QStringList{QStringLiteral("-x"), QStringLiteral("mm")};
    }
    void switches()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, b);
        QFETCH(bool, m);
        QFETCH(QString, folder);
        QFETCH(QStringList, unknown);
        // The program name is put first, as in a real argument list. The `none` and `unknown` rows
        // show it is never reported as unknown.
        const TCommandLine line = ParseCommandLine(QStringList{QStringLiteral("varelo")} + args);
        QCOMPARE(line.privateEngineFolder, b);
        QCOMPARE(line.maintenanceOnly, m);
        QCOMPARE(line.dataFolder, folder);
        QCOMPARE(line.unknown, unknown);
    }

    // Precedence, traced: with nothing set the default folder wins, a saved `DataFolder` value
    // beats it, and `--data` beats the saved value. A private ini file in a temporary folder keeps
    // the program's settings out of it.
    void dataFolderChoice()
    {
        QTemporaryDir tmp;
        QSettings settings(tmp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        TCommandLine line;
        QCOMPARE(ChooseDataFolder(line, settings), DataFolder::DefaultFolder());
        settings.setValue(QStringLiteral("DataFolder"), QStringLiteral("/saved"));
        QCOMPARE(ChooseDataFolder(line, settings), QStringLiteral("/saved"));
        line.dataFolder = QStringLiteral("/given");
        QCOMPARE(ChooseDataFolder(line, settings), QStringLiteral("/given"));
    }

    // "-m": no login, no main window; maintenance runs as user 0 and the run ends.
    void maintenanceOnlyStart()
    {
        QTemporaryDir tmp;
        TCommandLine line;
        line.maintenanceOnly = true;
        // The folder does not exist yet; the check at the end shows `StartUp` creates its database
        // even in maintenance mode.
        line.dataFolder = tmp.filePath(QStringLiteral("Δεδομένα"));
        TDmMain dm;
        SetDmMain(&dm);
        TGlobalData global;
        SetGlobal(&global);
        QString settingsFile;
        bool ran = false;
        // The runner records the settings file name while maintenance runs. With session user 0 it
        // must end in `00000000.INI`.
        SetMaintenanceRunner([&] {
            ran = true;
            settingsFile = Global().SettingsFileName();
        });
        auto main = StartUp(line, dm, global);
        // Hooks are process-wide and this lambda captures locals by reference, so it is cleared
        // right after `StartUp` returns.
        SetMaintenanceRunner({});
        QVERIFY(!main);
        QVERIFY(ran);
        QVERIFY(global.MaintenanceOnly);
        QCOMPARE(global.Session->userId, 0);
        QVERIFY(settingsFile.endsWith(QStringLiteral("/00000000.INI")));
        QVERIFY(DataFolder::HasDatabase(line.dataFolder));
        // Clears the global pointers before the stack objects they point to are destroyed.
        SetGlobal(nullptr);
        SetDmMain(nullptr);
    }

    // A first start creates the folder; the main window shows the initial company.
    void firstStartShowsMainWindow()
    {
        QTemporaryDir tmp;
        TCommandLine line;
        line.dataFolder = tmp.filePath(QStringLiteral("Νέα"));
        TDmMain dm;
        SetDmMain(&dm);
        TGlobalData global;
        SetGlobal(&global);
        SetLoginRunner([](TEnhDatabase* db) {
            TUsers users(db, Global().Session);
            const TUserRow boss = users.CreateFirstSupervisor(QStringLiteral("boss"), QStringLiteral("Αφεντικό"), QStringLiteral("pw"));
            // The supervisor was created as `boss`/`pw` but logs in as `BOSS`/`PW`. The supervisor
            // checks below pass only if this login succeeds.
            TUsers::LogIn(users.CheckLogin(QStringLiteral("BOSS"), QStringLiteral("PW")), 32767, QStringLiteral("Αρχική Εταιρία"),
                  *Global().Session);
            return boss.id > 0;
        });
        auto main = StartUp(line, dm, global);
        SetLoginRunner({});
        QVERIFY(main);
        QVERIFY(global.Session->supervisor);
        QVERIFY(global.Session->userId > 0);
        QCOMPARE(main->windowTitle(), QStringLiteral("Οικονομική Παρακολούθηση Εργων"));
        // The status panel shows the value passed to `LogIn` and the initial company's name.
        QVERIFY(main->Panel2->text().contains(QStringLiteral("32767")));
        QVERIFY(main->Panel2->text().contains(QStringLiteral("Αρχική Εταιρία")));
        QCOMPARE(global.DataFolder(), line.dataFolder);
        QVERIFY(dm.dbMain()->Connected());
        // Only the main database is opened by startup; the second connection stays closed.
        QVERIFY(!dm.dbStavix()->Connected());
        // The first start's back-up, taken without a question.
        QCOMPARE(QDir(line.dataFolder + QStringLiteral("/Backup")).entryList({QStringLiteral("*.zip")}).size(), 1);
        // The folder is remembered for the next start.
        QSettings settings(ProgramSettingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("DataFolder")).toString(), line.dataFolder);
        // The window is destroyed while `Global` and `DmMain` are still registered.
        main.reset();
        SetGlobal(nullptr);
        SetDmMain(nullptr);
    }

    // An ordinary user with right 2 works without the "Κινήσεις" menu.
    void ordinaryUserRestricted()
    {
        QTemporaryDir tmp;
        TCommandLine line;
        line.dataFolder = tmp.filePath(QStringLiteral("Δεδομένα"));
        TDmMain dm;
        SetDmMain(&dm);
        TGlobalData global;
        SetGlobal(&global);
        // The clerk gets only right 2, which keeps the transactions menu and action disabled but
        // leaves the files menu and `N46` enabled.
        SetLoginRunner([](TEnhDatabase* db) { return LogInClerk(db, {2}); });
        auto main = StartUp(line, dm, global);
        SetLoginRunner({});
        QVERIFY(main);
        QVERIFY(!main->MenuItem(QStringLiteral("mnuTransactions"))->isEnabled());
        QVERIFY(main->MenuItem(QStringLiteral("mnuFiles"))->isEnabled());
        QVERIFY(!main->actTransactions->isEnabled());
        QVERIFY(main->MenuItem(QStringLiteral("N46"))->isEnabled()); // "Χρήστες": his own name and password
        main.reset();
        SetGlobal(nullptr);
        SetDmMain(nullptr);
    }

    // A cancelled login ends the run before the main window exists.
    void cancelledLogin()
    {
        QTemporaryDir tmp;
        TCommandLine line;
        line.dataFolder = tmp.filePath(QStringLiteral("Δεδομένα"));
        TDmMain dm;
        TGlobalData global;
        // The login runner returns false without logging anyone in, and `StartUp` then returns no
        // window.
        SetLoginRunner([](TEnhDatabase*) { return false; });
        auto main = StartUp(line, dm, global);
        SetLoginRunner({});
        QVERIFY(!main);
    }

    // Data that need a conversion stop an ordinary user's run untouched.
    void conversionRefusedToAnOrdinaryUser()
    {
        QTemporaryDir tmp;
        TCommandLine line;
        line.dataFolder = tmp.filePath(QStringLiteral("Παλιά"));
        // Builds real data and then drops `FATTACHMENT` through a separate connection. Its block
        // closes that connection before `StartUp` opens the folder.
        DataFolder::Create(line.dataFolder);
        {
            TEnhDatabase old(QStringLiteral("old"));
            old.Open(DataFolder::ConnectionFor(line.dataFolder));
            old.Exec(QStringLiteral("DROP TABLE FATTACHMENT"));
        }
        TDmMain dm;
        SetDmMain(&dm);
        TGlobalData global;
        SetGlobal(&global);
        SetLoginRunner([](TEnhDatabase* db) { return LogInClerk(db, {}); });
        QList<bool> asked;
        // Records the supervisor flag each time a conversion is asked about; refusing means no
        // conversion. With the clerk logged in, exactly one `false` is expected.
        SetConversionAsker([&asked](bool supervisor) {
            asked << supervisor;
            return false;
        });
        auto main = StartUp(line, dm, global);
        SetLoginRunner({});
        SetConversionAsker({});
        QVERIFY(!main);
        QCOMPARE(asked, QList<bool>{false});
        // The refused run leaves the dropped table absent, i.e. nothing was converted.
        QVERIFY(!dm.dbMain()->TableExists(QStringLiteral("FATTACHMENT")));
        SetGlobal(nullptr);
        SetDmMain(nullptr);
    }

    // A remembered folder that has gone is reported, not made again empty.
    void rememberedFolderGone()
    {
        QTemporaryDir tmp;
        const QString gone = tmp.filePath(QStringLiteral("χαμένος"));
        {
            // Scoped so the `QSettings` object is destroyed, writing the value, before `StartUp`
            // reads the same file.
            QSettings settings(ProgramSettingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("DataFolder"), gone);
        }
        TDmMain dm;
        TGlobalData global;
        try {
            // An empty command line makes the remembered folder the choice. `StartUp` must throw
            // `VareloError` and must not create the folder.
            StartUp(TCommandLine{}, dm, global);
            QFAIL("started on a folder without data");
        } catch (const VareloError& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("Ο φάκελος δεδομένων \"%1\" δεν περιέχει δεδομένα").arg(gone)));
        }
        QVERIFY(!QFileInfo::exists(gone));
    }

    // The standard dialogs speak Greek, with or without Qt's own catalogue
    // (a folder without it is no error).
    void standardDialogsSpeakGreek()
    {
        QTemporaryDir empty;
        // An empty folder holds no Qt catalogue, so installing reports false; the button and label
        // texts below are still expected in Greek.
        QVERIFY(!InstallGreekTranslations(empty.path()));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("Ό&χι"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Άκυρο"));
        QFileDialog files(nullptr, QString(), empty.path());
        // The non-native dialog is made of Qt widgets, so its labels can be collected with
        // `findChildren` once it is shown.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        QStringList labels;
        for (const QLabel* label : files.findChildren<QLabel*>())
            labels << label->text();
        // On failure, every label found is printed, joined by `|`.
        QVERIFY2(labels.contains(QStringLiteral("Αναζήτηση σε:")), qPrintable(labels.join('|')));
        QVERIFY2(labels.contains(QStringLiteral("Ό&νομα αρχείου:")), qPrintable(labels.join('|')));
    }
};

// Widgets are created here, so the test needs a full application object, which `QTEST_MAIN`
// provides when QtWidgets is used.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
