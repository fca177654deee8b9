/*
 * Tests the admin command line by calling RunAdminCommand with in-memory streams and checking exit
 * codes and messages. It covers init and info on a new data folder (SQLite, or a throwaway
 * PostgreSQL database when a test server is configured), argument errors, a first supervisor whose
 * password is read from the input, the demo office, and info on a folder without data. Each test
 * works inside a QTemporaryDir, which removes its folders when the test ends.
 */
#include "app/admincommands.h"
#include "core/globaldata.h"
#include "core/datafolder.h"
#include "core/users.h"
#include "data/schema.h"
#include "support/testdatabase.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <QtTest>

using namespace varelo;

namespace {

// One run: the exit code and all that the command wrote to its output and error streams.
struct Run {
    int code;
    QString out, err;
};

// `input` is a by-value copy that the input stream reads from; both output streams are flushed
// before returning so that r.out and r.err hold all the text written.
Run Admin(const QStringList& args, QString input = {})
{
    Run r;
    QTextStream in(&input), out(&r.out), err(&r.err);
    r.code = RunAdminCommand(args, in, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace

class TestAdmin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initAndInfo()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("Δεδομένα"));
        QStringList init{QStringLiteral("init"), folder};
        QString database;
        if (TTestDatabase::serverConfigured()) {
            const TConnectionInfo s = TTestDatabase::serverInfo(QString());
            // A random 12-character suffix keeps runs on a shared server apart; the database is
            // dropped at the end of the test.
            database = QStringLiteral("varelo_admin_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            init << QStringLiteral("--server") << s.host << QStringLiteral("--port") << QString::number(s.port)
                 << QStringLiteral("--user") << s.user << QStringLiteral("--database") << database;
        }
        Run r = Admin(init);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("Δημιουργήθηκε ο φάκελος δεδομένων")));

        r = Admin({QStringLiteral("info"), folder});
        QCOMPARE(r.code, 0);
        // `database` stays empty when no server is configured, and that picks the engine line
        // expected.
        QVERIFY(r.out.contains(database.isEmpty() ? QStringLiteral("Μηχανή: SQLite") : QStringLiteral("Μηχανή: PostgreSQL")));
        QVERIFY(r.out.contains(QStringLiteral("Έκδοση δομής: %1 (της εφαρμογής: %1)").arg(SchemaVersion())));
        // After init the COMPANIS table is listed with exactly one row; the "\n" after the 1 keeps
        // a count such as 10 from matching.
        QRegularExpression companies(QStringLiteral("COMPANIS\\s+1\\n"));
        QVERIFY2(companies.match(r.out).hasMatch(), qPrintable(r.out));

        // A second init on the same folder is refused; nothing is touched.
        r = Admin(init);
        // Code 1 goes with refusals about the data folder, while the argument errors below give 2.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Ο φάκελος \"%1\" περιέχει ήδη δεδομένα").arg(folder));

        if (!database.isEmpty()) {
            TEnhDatabase admin(QStringLiteral("cleanup"));
            admin.Open(TTestDatabase::serverInfo(QStringLiteral("postgres")));
            // WITH (FORCE) ends any sessions still connected, so the drop does not fail on them.
            admin.Exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
        }
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << QStringList{QStringLiteral("info"), QStringLiteral("/nonexistent/varelo")} << 1
                                        << QStringLiteral("Ο φάκελος δεδομένων \"/nonexistent/varelo\" δεν υπάρχει");
        // The check is startsWith, so the full usage text may follow this prefix.
        QTest::newRow("no command") << QStringList{} << 2 << QStringLiteral("Χρήση:");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frob")} << 2 << QStringLiteral("Άγνωστη εντολή: frob");
        QTest::newRow("bad port") << QStringList{QStringLiteral("init"), QStringLiteral("/tmp/x"), QStringLiteral("--port"), QStringLiteral("x")}
                                  << 2 << QStringLiteral("Λάθος θύρα: x");
        QTest::newRow("demo documents") << QStringList{QStringLiteral("demo"), QStringLiteral("/tmp/x"), QStringLiteral("--documents"), QStringLiteral("πολλά")}
                                        << 2 << QStringLiteral("Λάθος τιμή της επιλογής --documents: πολλά");
        QTest::newRow("demo until") << QStringList{QStringLiteral("demo"), QStringLiteral("/tmp/x"), QStringLiteral("--until"), QStringLiteral("31/02/2026")}
                                    << 2 << QStringLiteral("Λάθος τιμή της επιλογής --until: 31/02/2026");
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = Admin(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    }

    // The first supervisor's password comes from the input, never the command line.
    void initWithSupervisor()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("Δεδομένα"));
        Run r = Admin({QStringLiteral("init"), folder, QStringLiteral("--supervisor"), QStringLiteral("διαχ"),
                       QStringLiteral("--name"), QStringLiteral("Διαχειριστής")},
                      QStringLiteral("Μυστικό1\n"));
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("Πρώτος χρήστης (supervisor): διαχ")));
        TEnhDatabase db;
        DataFolder::Open(&db, folder);
        // The login was given in lower case and is checked in upper case, and the password differs
        // in the case of its first letter, so the test expects both to match whatever the case.
        const TUserRow user = TUsers(&db, Global().Session).CheckLogin(QStringLiteral("ΔΙΑΧ"), QStringLiteral("μυστικό1"));
        QVERIFY(user.supervisor);
        QCOMPARE(user.name, QStringLiteral("Διαχειριστής"));
        db.Close();

        // No password given: nothing is created.
        const QString other = tmp.filePath(QStringLiteral("Άλλος"));
        // Nothing is passed as input, so no password can be read and the folder must not be
        // created.
        r = Admin({QStringLiteral("init"), other, QStringLiteral("--supervisor"), QStringLiteral("x")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Δεν δόθηκε κωδικός ασφαλείας"));
        QVERIFY(!QFileInfo::exists(other));
        // A login that cannot be, or an empty one: refused, nothing made.
        for (const QString& login : {QStringLiteral("πολύμακρυόνομα"), QString(), QStringLiteral("  ")}) {
            r = Admin({QStringLiteral("init"), other, QStringLiteral("--supervisor"), login},
                      QStringLiteral("Μυστικό1\n"));
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("Κωδικός χρήστη")) || r.err.contains(QStringLiteral("κωδικός χρήστη")),
                     qPrintable(r.err));
            QVERIFY(!QFileInfo::exists(other));
        }
        // After every refusal the temporary dir holds only the first folder, hidden entries
        // included, so no failed init left files behind.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Δεδομένα")});
    }

    // The demo office in a new folder, with a line per step when no terminal
    // shows the bar; a folder with data is refused.
    void demo()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("Δοκιμή"));
        const QStringList args{QStringLiteral("demo"), folder, QStringLiteral("--documents"), QStringLiteral("40"),
                               QStringLiteral("--seed"), QStringLiteral("5")};
        // Forty documents with a fixed seed keep the run short.
        Run r = Admin(args);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("Δημιουργήθηκε το δοκιμαστικό γραφείο")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("Παραστατικά 40 ")), qPrintable(r.out));
        // With no terminal the progress comes as one line per step on the error stream; 40/40 is
        // the last step's count.
        QVERIFY(r.err.contains(QStringLiteral("Παραστατικά και πληρωμές 40/40")));
        r = Admin({QStringLiteral("info"), folder});
        QVERIFY2(r.out.contains(QStringLiteral("COMPANIS")) && r.out.contains(QStringLiteral("PERSONS")), qPrintable(r.out));
        // The same demo command on the folder it just filled must now be refused.
        r = Admin(args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("περιέχει ήδη δεδομένα")), qPrintable(r.err));
    }

    void infoOnAFolderWithoutData()
    {
        QTemporaryDir tmp;
        // The temporary dir exists but is empty, so this is the "no data" error rather than the
        // missing-folder one.
        const Run r = Admin({QStringLiteral("info"), tmp.path()});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Ο φάκελος \"%1\" δεν περιέχει δεδομένα της εφαρμογής").arg(tmp.path()));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAdmin)
#include "test_admin.moc"
