/*
 * Drives the administration command in process through RunAdminCommand and checks what it writes.
 * It covers every list printout in CSV and PDF, the employee, piece-work and machine daily-work
 * printouts with their criteria, the banks import, the usage and unknown-name messages, and, as a
 * separate process, a run with no display. initTestCase creates one data folder that every later
 * slot reads, and the work slots first add their own rows to it through a direct database
 * connection. Results are judged by exit code (0 written, 1 bad import line, 2 bad criterion or
 * name), by what reaches the error stream and by CSV text decoded from Windows-1253.
 */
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

// Runs one admin command in process with an empty input stream and returns its exit code; out and
// err may be null when the caller ignores that stream.
int Admin(const QStringList& args, QString* out = nullptr, QString* err = nullptr)
{
    QString input, o, e;
    QTextStream in(&input), os(&o), es(&e);
    const int code = RunAdminCommand(args, in, os, es);
    // The text streams buffer their writes, so both are flushed before the strings are copied;
    // without this out and err could come back short or empty.
    os.flush();
    es.flush();
    if (out)
        *out = o;
    if (err)
        *err = e;
    return code;
}

// Reads a written file and decodes it from the Windows-1253 code page, the encoding the CSV
// printouts are checked in; a file that cannot be opened yields an empty string, so a following
// contains() or split fails the test instead of crashing.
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
    // Data folder made once in initTestCase and shared by every slot; rows a slot adds stay there
    // for the slots after it.
    QString m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        // The folder name is Greek, so every command also runs on a non-ASCII path.
        m_folder = m_tmp.filePath(QStringLiteral("Δεδομένα"));
        // Every other slot reads this folder, so init has to succeed here first.
        QCOMPARE(Admin({QStringLiteral("init"), m_folder}), 0);
    }

    // One row per printout name; expected is empty where only a non-empty file is required.
    void printout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // a text the file must hold
        // The folder made by init already holds this company, so the companies list must name it.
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
        // Each printout is written twice, and the file extension alone picks CSV or PDF.
        for (const char* ext : {".csv", ".pdf"}) {
            const QString file = m_tmp.filePath(name + QLatin1String(ext));
            QString out, err;
            QCOMPARE(Admin({QStringLiteral("print"), name, m_folder, file}, &out, &err), 0);
            // Success means an empty error stream as well as exit code 0.
            QVERIFY2(err.isEmpty(), qPrintable(err));
            QVERIFY(QFileInfo(file).size() > 0);
        }
        // Text is only looked for in the CSV file, since the PDF is not decoded here.
        if (!expected.isEmpty())
            QVERIFY(Windows1253(m_tmp.filePath(name + QStringLiteral(".csv"))).contains(expected));
    }

    // The employees' daily work with its criteria: the CSV file of the
    // chosen days, projects and employees; an unknown code is named and
    // nothing is written.
    void employeeWork()
    {
        {
            // Fills the shared folder through its own connection; the braces end db before the
            // tool opens the same folder.
            TEnhDatabase db(QStringLiteral("fill"));
            db.SetAliasPath(m_folder);
            db.Open(DataFolder::ConnectionFor(m_folder));
            // Two projects, so the --project filter has one to leave out.
            const QString project = QStringLiteral(
                "INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) VALUES (?, 1, ?, ?, 0, ?, ?)");
            db.Exec(project, {900, 0, QStringLiteral("0900"), QStringLiteral("ΕΡ1"), QStringLiteral("Οικοδομή Αλφα")});
            db.Exec(project, {901, 1, QStringLiteral("0901"), QStringLiteral("ΕΡ2"), QStringLiteral("Οικοδομή Βήτα")});
            const QString person =
                QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
            // Person 907 is the employee and 909 the person flagged Responsible; both appear by
            // name in the printed row.
            db.Exec(person, {907, QStringLiteral("Ε907"), QStringLiteral("Αντωνίου"), true, false});
            db.Exec(person, {909, QStringLiteral("Υ909"), QStringLiteral("Γεωργίου"), true, true});
            const QString day = QStringLiteral(
                "INSERT INTO EMPLOYEETRANS (ContractId, Date, DateEos, EmployeeId, ResponsibleId, Wage, Overtime, Ika, "
                "DayFactor, OvertimeHours1, WagePay, OvertimePay, TotalPay, IkaCost, TotalCost) "
                "VALUES (?, ?, ?, 907, 909, 42.5, 6.25, 15.1, ?, ?, ?, ?, ?, ?, ?)");
            // Worked row: Wage 42.5 × DayFactor 1.5 = WagePay 63.75, Overtime 6.25 × 2 hours =
            // OvertimePay 12.5, together TotalPay 76.25; Ika 15.1 × 1.5 = IkaCost 22.65, and 76.25
            // + 22.65 = TotalCost 98.9.
            db.Exec(day, {900, QDate(2026, 3, 2), QDate(2026, 3, 2), 1.5, 2.0, 63.75, 12.5, 76.25, 22.65, 98.9});
            // A second day of project 900 and a day of project 901; the filtered file must show
            // neither.
            db.Exec(day, {900, QDate(2026, 3, 3), QDate(2026, 3, 3), 1.0, QVariant(), 42.5, QVariant(), 42.5, 15.1,
                          57.6});
            db.Exec(day, {901, QDate(2026, 3, 2), QDate(2026, 3, 2), 1.0, QVariant(), 42.5, QVariant(), 42.5, 15.1,
                          57.6});
        }
        const QString csv = m_tmp.filePath(QStringLiteral("employee-work.csv"));
        QString out, err;
        // The project code is given in lower case against the stored upper-case code, so the
        // lookup ignores letter case.
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("employee-work"), m_folder, csv, QStringLiteral("--from"),
                        QStringLiteral("02/03/2026"), QStringLiteral("--project"), QStringLiteral("ερ1"),
                        QStringLiteral("--employee"), QStringLiteral("Ε907")},
                       &out, &err),
                 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(out.startsWith(QStringLiteral("Γράφτηκε το αρχείο")));
        // Lines end in CR LF; empty lines are dropped before counting.
        const QStringList lines = Windows1253(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Title, column header, one data row, the project totals and one last line: only the 2
        // March row of project 900 is listed, so a lone --from leaves out the 3 March row.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Kατάσταση Αμοιβών καί κόστος Εργαζομένων Από 02/03/2026 Εργολαβίας: "
                                          "Οικοδομή Αλφα"));
        // Money prints with a decimal comma and two decimals, while the day factor and overtime
        // hours print as 1,5 and 2; OvertimePay 12,50 comes before WagePay 63,75.
        QCOMPARE(lines[2], QStringLiteral("Οικοδομή Αλφα;02/03;02/03/2026;Αντωνίου;Γεωργίου;42,50;6,25;15,10;1,5;2;"
                                          "12,50;63,75;76,25;22,65;98,90"));
        // The project totals equal the single row because it is the only one selected.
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
        // An unknown project code ends with exit code 2 and a one-line message naming the code.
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
        // Neither failed run leaves the target file behind.
        QVERIFY(!QFile::exists(bad));
    }

    // The piece-work rows with their criteria: the CSV file of the chosen
    // day and project, the list of items with their prices, and an unknown
    // project named with nothing written.
    void pieceWork()
    {
        {
            TEnhDatabase db(QStringLiteral("fill"));
            db.SetAliasPath(m_folder);
            db.Open(DataFolder::ConnectionFor(m_folder));
            const QString project = QStringLiteral(
                "INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) VALUES (?, 1, ?, ?, 0, ?, ?)");
            db.Exec(project, {910, 0, QStringLiteral("0910"), QStringLiteral("ΦΡ1"), QStringLiteral("Σχολείο Γάμμα")});
            db.Exec(project, {911, 1, QStringLiteral("0911"), QStringLiteral("ΦΡ2"), QStringLiteral("Σχολείο Δέλτα")});
            db.Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active) VALUES (921, 'Σ921', 'Πλακάς', ?)"), {true});
            // A piece-work item, its link to the subcontractor and an agreed price row dated 1
            // March, which the item list printout below reads.
            db.Exec(QStringLiteral("INSERT INTO PIECEWORK (Id, Name, MesCode) VALUES (931, 'Πλακάκια', 'M2')"));
            db.Exec(QStringLiteral("INSERT INTO PIECEWORKPERSON (Id, PWId, PrsId) VALUES (941, 931, 921)"));
            db.Exec(QStringLiteral("INSERT INTO PIECEWORKCOST (Id, PwPId, Date, Quantity, Price, Comments) "
                                   "VALUES (951, 941, ?, 100, 8.35, 'Συμφωνία')"),
                    {QDate(2026, 3, 1)});
            // Every row has unit price 8.35 and Cost = Quantity × 8.35 in cents, e.g. 12.5 × 8.35
            // = 104.375, stored as 104.38.
            const QString row = QStringLiteral("INSERT INTO PIECEWORKTRANS (ContractId, Date, DateEos, PieceWorkId, PrsId, "
                                               "Quantity, UnitPrice, Cost) VALUES (?, ?, ?, 931, 921, ?, 8.35, ?)");
            db.Exec(row, {910, QDate(2026, 3, 2), QDate(2026, 3, 2), 12.5, 104.38});
            db.Exec(row, {910, QDate(2026, 3, 3), QDate(2026, 3, 3), 1.0, 8.35});
            db.Exec(row, {911, QDate(2026, 3, 2), QDate(2026, 3, 2), 2.0, 16.70});
        }
        const QString csv = m_tmp.filePath(QStringLiteral("piecework.csv"));
        QString out, err;
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("piecework"), m_folder, csv, QStringLiteral("--from"),
                        QStringLiteral("02/03/2026"), QStringLiteral("--project"), QStringLiteral("φρ1")},
                       &out, &err),
                 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(out.startsWith(QStringLiteral("Γράφτηκε το αρχείο")));
        const QStringList lines = Windows1253(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // As with employee work, a lone --from selects only 2 March and --project ignores letter
        // case, so one row of project 910 remains.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Kατάσταση Κινήσεων Υπεργολάβων-Συνεργείων Από 02/03/2026 Εργολαβίας: "
                                          "Σχολείο Γάμμα"));
        QCOMPARE(lines[2], QStringLiteral("Σχολείο Γάμμα;02/03;02/03/2026;Πλακάς;Πλακάκια;M2;12,50;8,35;104,38"));
        // Only the cost column is summed in the grand total, giving 104,38 from the single row.
        QCOMPARE(lines[4], QStringLiteral("Γενικό Σύνολο;;;;;;;;104,38"));

        for (const char* ext : {".xlsx", ".pdf"}) {
            const QString file = m_tmp.filePath(QStringLiteral("piecework") + QLatin1String(ext));
            // Grouped by subcontractor with totals only, over every day and project.
            QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("piecework"), m_folder, file,
                            QStringLiteral("--by-subcontractor"), QStringLiteral("--summary")},
                           nullptr, &err),
                     0);
            QVERIFY2(err.isEmpty(), qPrintable(err));
            QVERIFY(QFileInfo(file).size() > 0);
        }
        const QString list = m_tmp.filePath(QStringLiteral("piecework-list.csv"));
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("piecework-list"), m_folder, list}, nullptr, &err), 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // The item list shows the 1 March agreement: quantity 100 as 100,00, price 8,35 and its
        // comment.
        QVERIFY(Windows1253(list).contains(QStringLiteral("Πλακάκια;M2;Πλακάς;01/03/2026;100,00;8,35;Συμφωνία")));
        const QString pdf = m_tmp.filePath(QStringLiteral("piecework-list.pdf"));
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("piecework-list"), m_folder, pdf}, nullptr, &err), 0);
        QVERIFY(QFileInfo(pdf).size() > 0);

        const QString bad = m_tmp.filePath(QStringLiteral("bad-piecework.csv"));
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("piecework"), m_folder, bad,
                        QStringLiteral("--project"), QStringLiteral("ΧΧΧ")},
                       nullptr, &err),
                 2);
        QCOMPARE(err, QStringLiteral("Δεν υπάρχει έργο με κωδικό ΧΧΧ\n"));
        // The unknown project stops the run before the file is created.
        QVERIFY(!QFile::exists(bad));
    }

    // The machines' daily work with its criteria: the CSV file of the chosen
    // project and machine (by name, letter case aside), the other forms as
    // files; an unknown machine is named and nothing is written.
    void machineWork()
    {
        {
            TEnhDatabase db(QStringLiteral("fill"));
            db.SetAliasPath(m_folder);
            db.Open(DataFolder::ConnectionFor(m_folder));
            const QString project = QStringLiteral(
                "INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) VALUES (?, 1, ?, ?, 0, ?, ?)");
            db.Exec(project, {920, 20, QStringLiteral("0920"), QStringLiteral("ΜΗ1"), QStringLiteral("Γέφυρα Αλφα")});
            db.Exec(project, {921, 21, QStringLiteral("0921"), QStringLiteral("ΜΗ2"), QStringLiteral("Γέφυρα Βήτα")});
            db.Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (929, 'Υ929', "
                                   "'Μαρκόπουλος', ?, ?)"),
                    {true, true});
            // Machine 922 is inactive, yet the summary below still lists it.
            const QString machine = QStringLiteral("INSERT INTO MACHINE (Id, Name, Active) VALUES (?, ?, ?)");
            db.Exec(machine, {921, QStringLiteral("Εκσκαφέας"), true});
            db.Exec(machine, {922, QStringLiteral("Φορτηγό"), false});
            const QString day = QStringLiteral(
                "INSERT INTO MACHINETRANS (ContractId, Date, DateEos, MachineId, ResponsibleId, WageFactor, Wage, "
                "WageCost, OvertimeHours1, Overtime, OvertimeCost, ItinenaryCount, Itinenary, ItinenaryCost) "
                "VALUES (?, ?, ?, ?, 929, ?, ?, ?, ?, 30, ?, ?, 45, ?)");
            // Worked row: WageFactor 0.5 × Wage 250 = WageCost 125, 3 overtime hours × 30 = 90, 2
            // trips × 45 = 90, and 125 + 90 + 90 = 305 in the last column.
            db.Exec(day, {920, QDate(2026, 3, 2), QDate(2026, 3, 2), 921, 0.5, 250.0, 125.0, 3.0, 90.0, 2, 90.0});
            db.Exec(day, {920, QDate(2026, 3, 3), QDate(2026, 3, 3), 922, 1.0, 400.0, 400.0, QVariant(), QVariant(),
                          QVariant(), QVariant()});
            db.Exec(day, {921, QDate(2026, 3, 2), QDate(2026, 3, 2), 921, 1.0, 250.0, 250.0, QVariant(), QVariant(),
                          QVariant(), QVariant()});
        }
        const QString csv = m_tmp.filePath(QStringLiteral("machine-work.csv"));
        QString out, err;
        // The machine is matched by name with letter case ignored: the upper-case form with its
        // accent finds the stored name.
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("machine-work"), m_folder, csv, QStringLiteral("--project"),
                        QStringLiteral("μη1"), QStringLiteral("--machine"), QStringLiteral("ΕΚΣΚΑΦΈΑΣ")},
                       &out, &err),
                 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(out.startsWith(QStringLiteral("Γράφτηκε το αρχείο")));
        const QStringList lines = Windows1253(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Only the 2 March row of project 920 and machine 921 matches; the 3 March row there
        // belongs to machine 922.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Kατάσταση Αμοιβών καί κόστος Μηχανημάτων Εργολαβίας: Γέφυρα Αλφα"));
        // A factor below one prints without its leading zero (,5), money columns take two decimals
        // and hours and trip counts none.
        QCOMPARE(lines[2], QStringLiteral("Γέφυρα Αλφα;02/03;02/03/2026;Εκσκαφέας;Μαρκόπουλος;,5;250,00;125,00;3;30,00;"
                                          "90,00;2;45,00;90,00;305,00"));
        // The grand total sums factor, costs, hours and trip count and leaves the rate columns
        // blank.
        QCOMPARE(lines[4], QStringLiteral("Γενικό Σύνολο;;;;;,5;;125,00;3;;90,00;2;;90,00;305,00"));

        // Every machine (the inactive one too), by machine, totals only.
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("machine-work"), m_folder, csv,
                        QStringLiteral("--by-machine"), QStringLiteral("--summary"), QStringLiteral("--from"),
                        QStringLiteral("01/03/2026"), QStringLiteral("--to"), QStringLiteral("31/03/2026")},
                       nullptr, &err),
                 0);
        // The inactive machine gets its own totals line: factor 1, wage and wage cost 400,00.
        QVERIFY(Windows1253(csv).contains(QStringLiteral("Φορτηγό;Σύνολα;;;;1;400,00;400,00;")));
        const QString pdf = m_tmp.filePath(QStringLiteral("machine-work.pdf"));
        // 922, the Id given to the inactive machine, is accepted as the machine criterion.
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("machine-work"), m_folder, pdf, QStringLiteral("--machine"),
                        QStringLiteral("922")},
                       nullptr, &err),
                 0);
        QVERIFY(QFileInfo(pdf).size() > 0);

        const QString bad = m_tmp.filePath(QStringLiteral("bad-machine.csv"));
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("machine-work"), m_folder, bad,
                        QStringLiteral("--machine"), QStringLiteral("Μπετονιέρα")},
                       nullptr, &err),
                 2);
        // An unknown machine name ends with exit code 2, a message naming it and no file.
        QCOMPARE(err, QStringLiteral("Δεν υπάρχει μηχάνημα Μπετονιέρα\n"));
        QVERIFY(!QFile::exists(bad));
    }

    // A directory file goes in whole; the banks list then names its branch.
    void importBanks()
    {
        const QString csv = m_tmp.filePath(QStringLiteral("banks.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A header line and one bank row; the quoted address holds a semicolon, which must stay
        // inside its field instead of splitting it.
        f.write(QStringLiteral("Τράπεζα;Κωδικός;Κατάστημα;Περιοχή;Διεύθυνση;Τηλέφωνο;Fax\n"
                               "ALPHA BANK;0140101;ΚΕΝΤΡΙΚΟ;ΑΘΗΝΑ;\"Σταδίου 40; 1ος\";2103260000;\n")
                    .toUtf8());
        f.close();
        QString out;
        QCOMPARE(Admin({QStringLiteral("import"), QStringLiteral("banks"), m_folder, csv}, &out), 0);
        // The report on standard output must mention the single imported row.
        QVERIFY2(out.contains(QStringLiteral("1")), qPrintable(out));

        // A bad line: nothing more is written and the line is named.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The last line opens a quote that never closes, so the reader cannot finish its field.
        f.write(QStringLiteral("Τράπεζα;Κωδικός\nALPHA BANK;0140102;Β\n\"ατελές;x\n").toUtf8());
        f.close();
        QString err;
        // A bad line ends with exit code 1 and the reader's own message on the error stream.
        QCOMPARE(Admin({QStringLiteral("import"), QStringLiteral("banks"), m_folder, csv}, nullptr, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("error in NextTok")), qPrintable(err));
    }

    // Run from a plain terminal (no screen, no runtime folder), the tool says
    // only what it wrote: no toolkit warning.
    void noToolkitWarnings()
    {
        // Runs the built tool as its own process, because toolkit warnings would come from its
        // start-up, which the in-process calls above never go through.
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these variables removed the process has no display, no runtime folder and no chosen
        // platform.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        tool.setProcessEnvironment(env);
        const QString file = m_tmp.filePath(QStringLiteral("quiet.pdf"));
        tool.start(QStringLiteral(VARELO_ADMIN_PROGRAM), {QStringLiteral("print"), QStringLiteral("companies"), m_folder, file});
        // Waits at most 120000 ms, two minutes, for the PDF to be written.
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        // Any line on standard error fails the test and is shown.
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral("Γράφτηκε")));
    }

    void unknownPrintout()
    {
        QString err;
        // An unknown printout name ends with exit code 2.
        QCOMPARE(Admin({QStringLiteral("print"), QStringLiteral("frob"), m_folder, m_tmp.filePath("x.pdf")}, nullptr, &err), 2);
        // The unknown name is named, with the known ones, not the whole usage.
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Exactly two non-empty lines: the unknown name, then the list of known names.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Άγνωστη κατάσταση: frob"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Γνωστές καταστάσεις: ")), qPrintable(lines[1]));
        for (const char* name : {"companies", "persons", "projects", "banks", "minconstrcost", "employee-work", "piecework",
                                 "piecework-list", "machine-work"})
            QVERIFY2(lines[1].contains(QLatin1String(name)), name);
        // Nothing is written for an unknown name.
        QVERIFY(!QFile::exists(m_tmp.filePath("x.pdf")));
        // Without a name the usage is shown.
        err.clear();
        // print with nothing after it also ends with exit code 2, this time with the usage text.
        QCOMPARE(Admin({QStringLiteral("print")}, nullptr, &err), 2);
        QVERIFY(err.startsWith(QStringLiteral("Χρήση:")));
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs the private slots in
// declaration order.
QTEST_MAIN(TestAdminPrint)
#include "test_adminprint.moc"
