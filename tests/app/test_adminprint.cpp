#include "app/admincommands.h"
#include "core/datafolder.h"
#include "data/enhdatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace varelo;

namespace {

int Admin(const QStringList& args, QString* out = nullptr, QString* err = nullptr)
{
    QString input, o, e;
    QTextStream in(&input), os(&o), es(&e);
    const int code = RunAdminCommand(args, in, os, es);
    os.flush();
    es.flush();
    if (out)
        *out = o;
    if (err)
        *err = e;
    return code;
}

QString Windows1253(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode("windows-1253");
    return decode(f.readAll());
}

} // namespace

// The tool writes every list a window prints, from a fresh data folder.
class TestAdminPrint : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = m_tmp.filePath(QStringLiteral("Δεδομένα"));
        QCOMPARE(Admin({QStringLiteral("init"), m_folder}), 0);
    }

    void printout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // a text the file must hold
        QTest::newRow("companies") << "companies" << "Αρχική Εταιρία";
        QTest::newRow("persons") << "persons" << "";
        QTest::newRow("categories") << "categories" << "";
        QTest::newRow("projects") << "projects" << "";
        QTest::newRow("costcenters") << "costcenters" << "";
        QTest::newRow("types") << "types" << "";
        QTest::newRow("payways") << "payways" << "";
        QTest::newRow("forms") << "forms" << "";
        QTest::newRow("partners") << "partners" << "";
        QTest::newRow("banks") << "banks" << "";
        QTest::newRow("materials") << "materials" << "";
        QTest::newRow("supplier-materials") << "supplier-materials" << "";
        QTest::newRow("minconstrcost") << "minconstrcost" << "";
        QTest::newRow("bank-statement") << "bank-statement" << "";
    }
    void printout()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        for (const char* ext : {".csv", ".pdf"}) {
            const QString file = m_tmp.filePath(name + QLatin1String(ext));
            QString out, err;
            QCOMPARE(Admin({QStringLiteral("print"), name, m_folder, file}, &out, &err), 0);
            QVERIFY2(err.isEmpty(), qPrintable(err));
            QVERIFY(QFileInfo(file).size() > 0);
        }
        if (!expected.isEmpty())
            QVERIFY(Windows1253(m_tmp.filePath(name + QStringLiteral(".csv"))).contains(expected));
    }

    // The employees' daily work with its criteria: the CSV file of the
    // chosen days, projects and employees; an unknown code is named and
    // nothing is written.
    void employeeWork()
    {
        {
            TEnhDatabase db(QStringLiteral("fill"));
            db.SetAliasPath(m_folder);
            db.Open(DataFolder::ConnectionFor(m_folder));
            const QString project = QStringLiteral(
                "INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) VALUES (?, 1, ?, ?, 0, ?, ?)");
            db.Exec(project, {900, 0, QStringLiteral("0900"), QStringLiteral("ΕΡ1"), QStringLiteral("Οικοδομή Αλφα")});
            db.Exec(project, {901, 1, QStringLiteral("0901"), QStringLiteral("ΕΡ2"), QStringLiteral("Οικοδομή Βήτα")});
            const QString person =
                QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
            db.Exec(person, {907, QStringLiteral("Ε907"), QStringLiteral("Αντωνίου"), true, false});
            db.Exec(person, {909, QStringLiteral("Υ909"), QStringLiteral("Γεωργίου"), true, true});
            const QString day = QStringLiteral(
                "INSERT INTO EMPLOYEETRANS (ContractId, Date, DateEos, EmployeeId, ResponsibleId, Wage, Overtime, Ika, "
                "DayFactor, OvertimeHours1, WagePay, OvertimePay, TotalPay, IkaCost, TotalCost) "
                "VALUES (?, ?, ?, 907, 909, 42.5, 6.25, 15.1, ?, ?, ?, ?, ?, ?, ?)");
            db.Exec(day, {900, QDate(2026, 3, 2), QDate(2026, 3, 2), 1.5, 2.0, 63.75, 12.5, 76.25, 22.65, 98.9});
            db.Exec(day, {900, QDate(2026, 3, 3), QDate(2026, 3, 3), 1.0, QVariant(), 42.5, QVariant(), 42.5, 15.1,
                          57.6});
            db.Exec(day, {901, QDate(2026, 3, 2), QDate(2026, 3, 2), 1.0, QVariant(), 42.5, QVariant(), 42.5, 15.1,
                          57.6});
        }
        const QString csv = m_tmp.filePath(QStringLiteral("employee-work.csv"));
        QString out, err;
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("employee-work"), m_folder, csv, QStringLiteral("--from"),
                        QStringLiteral("02/03/2026"), QStringLiteral("--project"), QStringLiteral("ερ1"),
                        QStringLiteral("--employee"), QStringLiteral("Ε907")},
                       &out, &err),
                 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(out.startsWith(QStringLiteral("Γράφτηκε το αρχείο")));
        const QStringList lines = Windows1253(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Kατάσταση Αμοιβών καί κόστος Εργαζομένων Από 02/03/2026 Εργολαβίας: "
                                          "Οικοδομή Αλφα"));
        QCOMPARE(lines[2], QStringLiteral("Οικοδομή Αλφα;02/03;02/03/2026;Αντωνίου;Γεωργίου;42,50;6,25;15,10;1,5;2;"
                                          "12,50;63,75;76,25;22,65;98,90"));
        QCOMPARE(lines[3], QStringLiteral("Οικοδομή Αλφα;Σύνολα;;;;;;;1,5;2;12,50;63,75;76,25;22,65;98,90"));

        // Every project and day, by employee, totals only, as a spreadsheet and a PDF.
        for (const char* ext : {".xlsx", ".pdf"}) {
            const QString file = m_tmp.filePath(QStringLiteral("employee-work") + QLatin1String(ext));
            QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("employee-work"), m_folder, file,
                            QStringLiteral("--by-employee"), QStringLiteral("--summary"), QStringLiteral("--kind"),
                            QStringLiteral("all")},
                           nullptr, &err),
                     0);
            QVERIFY2(err.isEmpty(), qPrintable(err));
            QVERIFY(QFileInfo(file).size() > 0);
        }

        const QString bad = m_tmp.filePath(QStringLiteral("bad.csv"));
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("employee-work"), m_folder, bad,
                        QStringLiteral("--project"), QStringLiteral("ΧΧΧ")},
                       nullptr, &err),
                 2);
        QCOMPARE(err, QStringLiteral("Δεν υπάρχει έργο με κωδικό ΧΧΧ\n"));
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("employee-work"), m_folder, bad,
                        QStringLiteral("--employee"), QStringLiteral("Υ000")},
                       nullptr, &err),
                 2);
        QCOMPARE(err, QStringLiteral("Δεν υπάρχει εργαζόμενος με κωδικό Υ000\n"));
        QVERIFY(!QFile::exists(bad));
    }

    // A directory file goes in whole; the banks list then names its branch.
    void importBanks()
    {
        const QString csv = m_tmp.filePath(QStringLiteral("banks.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Τράπεζα;Κωδικός;Κατάστημα;Περιοχή;Διεύθυνση;Τηλέφωνο;Fax\n"
                               "ALPHA BANK;0140101;ΚΕΝΤΡΙΚΟ;ΑΘΗΝΑ;\"Σταδίου 40; 1ος\";2103260000;\n")
                    .toUtf8());
        f.close();
        QString out;
        QCOMPARE(Admin({QStringLiteral("import"), QStringLiteral("banks"), m_folder, csv}, &out), 0);
        QVERIFY2(out.contains(QStringLiteral("1")), qPrintable(out));

        // A bad line: nothing more is written and the line is named.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("Τράπεζα;Κωδικός\nALPHA BANK;0140102;Β\n\"ατελές;x\n").toUtf8());
        f.close();
        QString err;
        QCOMPARE(Admin({QStringLiteral("import"), QStringLiteral("banks"), m_folder, csv}, nullptr, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("error in NextTok")), qPrintable(err));
    }

    // Run from a plain terminal (no screen, no runtime folder), the tool says
    // only what it wrote: no toolkit warning.
    void noToolkitWarnings()
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        tool.setProcessEnvironment(env);
        const QString file = m_tmp.filePath(QStringLiteral("quiet.pdf"));
        tool.start(QStringLiteral(VARELO_ADMIN_PROGRAM), {QStringLiteral("print"), QStringLiteral("companies"), m_folder, file});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral("Γράφτηκε")));
    }

    void unknownPrintout()
    {
        QString err;
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("frob"), m_folder, m_tmp.filePath("x.pdf")}, nullptr, &err), 2);
        // The unknown name is named, with the known ones, not the whole usage.
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Άγνωστη κατάσταση: frob"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Γνωστές καταστάσεις: ")), qPrintable(lines[1]));
        for (const char* name : {"companies", "persons", "projects", "banks", "minconstrcost", "employee-work"})
            QVERIFY2(lines[1].contains(QLatin1String(name)), name);
        QVERIFY(!QFile::exists(m_tmp.filePath("x.pdf")));
        // Without a name the usage is shown.
        err.clear();
        QCOMPARE(Admin({QStringLiteral("print")}, nullptr, &err), 2);
        QVERIFY(err.startsWith(QStringLiteral("Χρήση:")));
    }
};

QTEST_MAIN(TestAdminPrint)
#include "test_adminprint.moc"
