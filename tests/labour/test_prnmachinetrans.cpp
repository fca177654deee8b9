// "Ημερήσιες κινήσεις και κόστη μηχανημάτων" from its rows, its laid-out
// pages and its CSV file: which days each choice takes (a start date alone
// is one day), the cells of a row, the totals of the groups and of the
// report (grouped by machine with its last rates), the totals-only form.
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/prnmachinetrans.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

namespace {

// Two projects (and a folder), three machines (the crane no longer active),
// two responsible persons, five rows of work:
//   R1 project 2, 02/03, excavator: half a day, 3 hours, 2 trips (305,00);
//   R2 project 2, 02/03, lorry: a day (400,00);
//   R3 project 2, 05-06/03, excavator, responsible 10: two days, 4 trips;
//   R4 project 3, 03/03, lorry: a day, 2 hours, a trip;
//   R5 project 3, 01/04, crane: a day.
void AddData(TEnhDatabase* db)
{
    // Row 4 carries FLAGS 1 and is the folder; the lists test expects Projects() to offer only 2
    // and 3, so the folder is never a project that can be chosen.
    const QString project = QStringLiteral("INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) "
                                           "VALUES (?, 1, ?, ?, ?, ?, ?)");
    db->Exec(project, {2, 0, QStringLiteral("0002"), 0, QStringLiteral("Ε1"), QStringLiteral("Οικοδομή Αλφα")});
    db->Exec(project, {3, 1, QStringLiteral("0003"), 0, QStringLiteral("Ε2"), QStringLiteral("Οικοδομή Βήτα")});
    db->Exec(project, {4, 2, QStringLiteral("0004"), 1, QStringLiteral("Φ1"), QStringLiteral("Φάκελος")});
    // Person 11 is inactive; the lists test expects Responsibles() to return only 9 and 10.
    const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
    db->Exec(person, {9, QStringLiteral("Υ09"), QStringLiteral("Γεωργίου"), true, true});
    db->Exec(person, {10, QStringLiteral("Υ10"), QStringLiteral("Δημητρίου"), true, true});
    db->Exec(person, {11, QStringLiteral("Υ11"), QStringLiteral("Ζαχαρίου"), false, true});
    // Machine 3, the crane, is inactive: Machines() leaves it out, but MachineTransEverything
    // still includes it, so R5 can be reported.
    const QString machine = QStringLiteral("INSERT INTO MACHINE (Id, Name, Active) VALUES (?, ?, ?)");
    db->Exec(machine, {1, QStringLiteral("Εκσκαφέας"), true});
    db->Exec(machine, {2, QStringLiteral("Φορτηγό"), true});
    db->Exec(machine, {3, QStringLiteral("Γερανός"), false});
    const QString day = QStringLiteral(
        "INSERT INTO MACHINETRANS (ContractId, Date, DateEos, MachineId, ResponsibleId, WageFactor, Wage, WageCost, "
        "OvertimeHours1, Overtime, OvertimeCost, ItinenaryCount, Itinenary, ItinenaryCost) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A null QVariant stores NULL. The cells show NULL as blank, and the totals count it as 0.
    const QVariant none;
    // R1 worked through: 0,5 × 250 = 125, 3 h × 30 = 90 and 2 trips × 45 = 90, so the day's total
    // is 125 + 90 + 90 = 305,00.
    db->Exec(day, {2, QDate(2026, 3, 2), QDate(2026, 3, 2), 1, 9, 0.5, 250.0, 125.0, 3.0, 30.0, 90.0, 2, 45.0, 90.0});
    db->Exec(day, {2, QDate(2026, 3, 2), QDate(2026, 3, 2), 2, 9, 1.0, 400.0, 400.0, none, 40.0, none, none, 60.0, none});
    // R3 runs from Date 05/03 to DateEos 06/03 with factor 2. Its total is 500 + 0 + 180 = 680,
    // and a range starting 03/03 still selects it.
    db->Exec(day, {2, QDate(2026, 3, 5), QDate(2026, 3, 6), 1, 10, 2.0, 250.0, 500.0, none, 30.0, none, 4, 45.0, 180.0});
    db->Exec(day, {3, QDate(2026, 3, 3), QDate(2026, 3, 3), 2, 9, 1.0, 400.0, 400.0, 2.0, 40.0, 80.0, 1, 60.0, 60.0});
    db->Exec(day, {3, QDate(2026, 4, 1), QDate(2026, 4, 1), 3, 9, 1.0, 200.0, 200.0, none, 20.0, none, none, 30.0, none});
}

// Selects every project, machine and responsible in the data. The sort is left at its default,
// which the selection test treats as by project.
TMachineTransCriteria Everything()
{
    TMachineTransCriteria c;
    c.projects = {2, 3};
    c.machines = {1, 2, 3};
    c.responsibles = {9, 10};
    return c;
}

// Identifies a row by contract, start date and machine, which is unique in AddData. Any other row
// gives "?", so a wrong row shows up plainly in a compare.
QString Tag(const TRowRef& r)
{
    static const QHash<QString, QString> tags{{QStringLiteral("2 02/03/2026 1"), QStringLiteral("R1")},
                                              {QStringLiteral("2 02/03/2026 2"), QStringLiteral("R2")},
                                              {QStringLiteral("2 05/03/2026 1"), QStringLiteral("R3")},
                                              {QStringLiteral("3 03/03/2026 2"), QStringLiteral("R4")},
                                              {QStringLiteral("3 01/04/2026 3"), QStringLiteral("R5")}};
    return tags.value(QStringLiteral("%1 %2 %3")
                          .arg(r.Int(QStringLiteral("ContractId")))
                          .arg(r.Date(QStringLiteral("Date")).toString(QStringLiteral("dd/MM/yyyy")))
                          .arg(r.Int(QStringLiteral("MachineId"))),
                      QStringLiteral("?"));
}

// Returns the tags in the order MachineTransRows yields the rows, so the expected lists check the
// sort order as well as the selection.
QStringList Tags(TEnhDatabase* db, const TMachineTransCriteria& c)
{
    const TReportTable rows = ReadAll(*MachineTransRows(db, c));
    QStringList tags;
    for (int i = 0; i < rows.RowCount(); ++i)
        tags << Tag(rows.Row(i));
    return tags;
}

// An empty list means the tag was not selected, and the later QCOMPARE then fails on the cells.
QStringList CellsOf(TEnhDatabase* db, const TMachineTransCriteria& c, const QString& tag)
{
    const TReportTable rows = ReadAll(*MachineTransRows(db, c));
    for (int i = 0; i < rows.RowCount(); ++i)
        if (Tag(rows.Row(i)) == tag)
            return MachineTransCells(c, rows.Row(i));
    return {};
}

// The texts of the pages in the order they are drawn.
QStringList Texts(const QString& dump)
{
    // With MultilineOption, ^ and $ match at each dump line. The greedy capture takes everything
    // up to the last quote on a "text" line.
    static const QRegularExpression text(QStringLiteral("^text .*\"(.*)\"$"), QRegularExpression::MultilineOption);
    QStringList list;
    for (auto it = text.globalMatch(dump); it.hasNext();)
        list << it.next().captured(1);
    return list;
}

// Returns "portrait" instead of the dump when the layout is not landscape. Its Texts are then
// empty, so every check on the pages fails.
QString Pages(TEnhDatabase* db, const TMachineTransCriteria& c, int* pages = nullptr)
{
    // The fixed print date 20/05/2026 is the date that byProjectPages expects to find on the page.
    TPrnMachineTrans printout(TReportContext{}, db, c, QDate(2026, 5, 20));
    printout.SetSource(MachineTransRows(db, c));
    const TReportDocument document = LayoutReport(printout);
    if (pages)
        *pages = int(document.pages.size());
    if (!document.setup.landscape)
        return QStringLiteral("portrait");
    const QString dump = DumpPages(document);
    // Built again, the same pages.
    if (DumpPages(LayoutReport(printout)) != dump)
        return QStringLiteral("second build differs");
    return dump;
}

// Blank cells draw no text, so empty strings are dropped before the search. R2's 14 cells become a
// run of 10 that must appear contiguously.
int IndexOfRun(const QStringList& texts, QStringList part)
{
    part.removeAll(QString());
    for (int i = 0; i + part.size() <= texts.size(); ++i)
        if (texts.mid(i, part.size()) == part)
            return i;
    return -1;
}

// The CSV is compared as windows-1253 text. If the file cannot be opened, the empty string fails
// the comparison.
QString ReadGreek(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Decodes the bytes as windows-1253, the encoding the expected CSV text is compared in.
    QStringDecoder greek("windows-1253");
    return greek(f.readAll());
}

} // namespace

// Lets QTest::addColumn and QFETCH carry TMachineTransCriteria values in the data-driven tests.
Q_DECLARE_METATYPE(varelo::TMachineTransCriteria)

class TestPrnMachineTrans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Redirects QStandardPaths to test locations, so any settings the printout touches stay out of
    // the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void selection_data()
    {
        QTest::addColumn<TMachineTransCriteria>("criteria");
        QTest::addColumn<QStringList>("rows");
        const TMachineTransCriteria all = Everything();
        // By project: project 2's rows come first, ordered by date, then project 3's.
        QTest::newRow("everything, by project") << all << QStringList{"R1", "R2", "R3", "R4", "R5"};
        TMachineTransCriteria c = all;
        c.sort = TMachineTransCriteria::ByMachine;
        // By machine: the excavator's R1 and R3, then the lorry's R2 and R4, then the crane's R5.
        QTest::newRow("by machine") << c << QStringList{"R1", "R3", "R2", "R4", "R5"};
        c = all;
        c.from = QDate(2026, 3, 2);
        // With no end date, only 02/03 itself is selected, so R3 (05/03) and R4 (03/03) are left
        // out.
        QTest::newRow("start date alone: that day") << c << QStringList{"R1", "R2"};
        c.from = QDate(2026, 3, 3);
        c.to = QDate(2026, 3, 31);
        // The range includes its start day, which is why R4 on 03/03 is kept. R5 on 01/04 falls
        // outside it.
        QTest::newRow("both dates") << c << QStringList{"R3", "R4"};
        c = all;
        c.projects = {3};
        QTest::newRow("one project") << c << QStringList{"R4", "R5"};
        c = all;
        c.machines = {2, 3};
        QTest::newRow("two machines") << c << QStringList{"R2", "R4", "R5"};
        c = all;
        c.responsibles = {10};
        QTest::newRow("one responsible") << c << QStringList{"R3"};
        c = all;
        c.machines.clear();
        // An empty machine list selects no rows at all, not every machine.
        QTest::newRow("no machine chosen") << c << QStringList{};
    }
    void selection()
    {
        QFETCH(TMachineTransCriteria, criteria);
        QFETCH(QStringList, rows);
        // Each data row gets a fresh database, so inserts cannot pile up across rows.
        TTestDatabase t;
        AddData(t.db());
        QCOMPARE(Tags(t.db(), criteria), rows);
    }

    // A row's cells: its rates, costs and day's total; empty costs blank
    // and counted as 0 in the total; days and hours under the mask "#.##".
    void cells_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("cells");
        const int project = TMachineTransCriteria::ByProject;
        // Days and hours use the mask "#.##", which drops the leading zero: 0.5 shows as ",5".
        QTest::newRow("half a day, 3 hours, 2 trips")
            << project << "R1"
            << QStringList{"02/03", "02/03/2026", "Εκσκαφέας", "Γεωργίου", ",5", "250,00", "125,00", "3", "30,00",
                           "90,00", "2", "45,00", "90,00", "305,00"};
        QTest::newRow("a day alone")
            << project << "R2"
            << QStringList{"02/03", "02/03/2026", "Φορτηγό", "Γεωργίου", "1", "400,00", "400,00", "", "40,00", "", "",
                           "60,00", "", "400,00"};
        // When sorted by machine, the machine becomes the group heading, and the row's third cell
        // holds the project description with a leading space.
        QTest::newRow("by machine, the project in the row")
            << int(TMachineTransCriteria::ByMachine) << "R5"
            << QStringList{"01/04", "01/04/2026", " Οικοδομή Βήτα", "Γεωργίου", "1", "200,00", "200,00", "", "20,00",
                           "", "", "30,00", "", "200,00"};
    }
    void cells()
    {
        QFETCH(int, sort);
        QFETCH(QString, row);
        QFETCH(QStringList, cells);
        TTestDatabase t;
        AddData(t.db());
        TMachineTransCriteria c = Everything();
        c.sort = TMachineTransCriteria::TSort(sort);
        QCOMPARE(CellsOf(t.db(), c, row), cells);
        // Each cell has a heading, so the headings and the cells stay aligned column by column.
        QCOMPARE(MachineTransHeadings(c).size(), cells.size());
        const QStringList texts = Texts(Pages(t.db(), c));
        // On failure, the message lists every page text joined by '|'.
        QVERIFY2(IndexOfRun(texts, cells) >= 0, qPrintable(texts.join(QLatin1Char('|'))));
    }

    // Grouped by project: a page per project, its heading, its rows, its
    // totals; the grand total at the end; the title and the page footer.
    void byProjectPages()
    {
        TTestDatabase t;
        AddData(t.db());
        int pages = 0;
        const QString dump = Pages(t.db(), Everything(), &pages);
        const QStringList texts = Texts(dump);
        // Each project starts its own page, so two projects give two pages.
        QCOMPARE(pages, 2);
        QCOMPARE(texts.first(), QStringLiteral("Kατάσταση Αμοιβών καί κόστος Μηχανημάτων"));
        // The headings may be split into several texts, so the first 30 texts are joined before
        // searching for one of them.
        QVERIFY2(texts.mid(1, 30).join(QLatin1Char(' ')).contains(QStringLiteral("Κόστος Δρομ/γίων")),
                 qPrintable(texts.mid(1, 30).join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("20/05/2026")));
        // The page footer repeats the title followed by the page number.
        QVERIFY(texts.contains(QStringLiteral("Kατάσταση Αμοιβών καί κόστος Μηχανημάτων  Σελίδα: 2")));
        const int heading = int(texts.indexOf(QStringLiteral("Εργολαβία")));
        QCOMPARE(texts.value(heading + 1), QStringLiteral("Οικοδομή Αλφα"));
        const int totals = int(texts.indexOf(QStringLiteral("Σύνολα")));
        // Project 2 totals: days 0,5+1+2 = 3,5; day costs 125+400+500 = 1.025; trips 2+4 = 6
        // costing 270; total 1.025+90+270 = 1.385.
        QCOMPARE(texts.mid(totals + 1, 8), (QStringList{"( Οικοδομή Αλφα )", "3,5", "1.025,00", "3", "90,00", "6",
                                                        "270,00", "1.385,00"}));
        // Project 3's heading must be drawn after the page 2 marker, which proves the page break
        // between groups.
        QVERIFY(dump.indexOf(QStringLiteral("page 2")) < dump.indexOf(QStringLiteral("\"Οικοδομή Βήτα\"")));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        // Grand total: days 3,5+1+1 = 5,5; day costs 1.025+400+200 = 1.625; hours 3+2 = 5; trips
        // 7; total 1.385+540+200 = 2.125.
        QCOMPARE(texts.mid(grand + 1, 7),
                 (QStringList{"5,5", "1.625,00", "5", "170,00", "7", "330,00", "2.125,00"}));
    }

    // Grouped by machine: one page, the footer repeats the last row's rates.
    void byMachineTotals()
    {
        TTestDatabase t;
        AddData(t.db());
        TMachineTransCriteria c = Everything();
        c.sort = TMachineTransCriteria::ByMachine;
        int pages = 0;
        const QStringList texts = Texts(Pages(t.db(), c, &pages));
        QCOMPARE(pages, 1);
        // The search starts at index 15 to skip the "Μηχάνημα" column heading and land on the
        // first group heading.
        QCOMPARE(texts.value(int(texts.indexOf(QStringLiteral("Μηχάνημα"), 15)) + 1), QStringLiteral("Εκσκαφέας"));
        const int first = int(texts.indexOf(QStringLiteral("Σύνολα")));
        // The excavator group repeats R3's rates 250, 30 and 45. Its totals are days 0,5+2 = 2,5,
        // cost 625 and total 305+680 = 985.
        QCOMPARE(texts.mid(first + 1, 11), (QStringList{"( Εκσκαφέας )", "250,00", "30,00", "45,00", "2,5", "625,00",
                                                        "3", "90,00", "6", "270,00", "985,00"}));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        QCOMPARE(texts.mid(grand + 1, 7),
                 (QStringList{"5,5", "1.625,00", "5", "170,00", "7", "330,00", "2.125,00"}));
    }

    // Totals only: no row and no group heading, the same totals.
    void summaryForm()
    {
        TTestDatabase t;
        AddData(t.db());
        TMachineTransCriteria c = Everything();
        c.summary = true;
        int pages = 0;
        const QStringList texts = Texts(Pages(t.db(), c, &pages));
        QCOMPARE(pages, 1);
        // In summary form, no row's date and no machine name appear on the page.
        QVERIFY(!texts.contains(QStringLiteral("02/03/2026")));
        QVERIFY(!texts.contains(QStringLiteral("Εκσκαφέας")));
        // One "Σύνολα" per project group. The grand total has its own label.
        QCOMPARE(texts.count(QStringLiteral("Σύνολα")), 2);
        const int first = int(texts.indexOf(QStringLiteral("Σύνολα")));
        QCOMPARE(texts.value(first + 1), QStringLiteral("Οικοδομή Αλφα"));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        QCOMPARE(texts.mid(grand + 1, 7),
                 (QStringList{"5,5", "1.625,00", "5", "170,00", "7", "330,00", "2.125,00"}));
    }

    // The CSV file, a line per row and per total; in the totals-only form
    // the totals alone (by machine with its last rates).
    void csv()
    {
        TTestDatabase t;
        AddData(t.db());
        QTemporaryDir dir;
        // Uses a Greek file name, so writing to a non-ASCII path is exercised too.
        const QString path = dir.filePath(QStringLiteral("Μηχανήματα.csv"));
        TMachineTransCriteria c = Everything();
        c.projects = {3};
        WriteMachineTransCsv(t.db(), c, path);
        // With one project chosen, the title names it. Fields are separated by ';' and lines end
        // in CRLF. Project 3 totals are days 2, cost 600, hours 2, overtime 80, trip 60 and total
        // 740, with the rate columns left blank.
        QCOMPARE(ReadGreek(path),
                 QStringLiteral("Kατάσταση Αμοιβών καί κόστος Μηχανημάτων Εργολαβίας: Οικοδομή Βήτα\r\n"
                                "Εργολαβία;Εως Ημε- ρομηνία;Ημερομηνία;Μηχάνημα;Υπεύθυνος Συνεργείου;Συντελεστής Ημέρας;"
                                "Αμοιβή Ημέρας;Κόστος Ημέρας;Ωρες Υπερωρίας;Αμοιβή Ωρας;Κόστος Υπερωρίας;"
                                "Πλήθος Δρομολογίων;Τιμή  δρο- μολογίου;Κόστος Δρομ/γίων;Συνολικό κόστος ημέρας\r\n"
                                "Οικοδομή Βήτα;03/03;03/03/2026;Φορτηγό;Γεωργίου;1;400,00;400,00;2;40,00;80,00;1;"
                                "60,00;60,00;540,00\r\n"
                                "Οικοδομή Βήτα;01/04;01/04/2026;Γερανός;Γεωργίου;1;200,00;200,00;;20,00;;;30,00;;"
                                "200,00\r\n"
                                "Οικοδομή Βήτα;Σύνολα;;;;2;;600,00;2;;80,00;1;;60,00;740,00\r\n"
                                "Γενικό Σύνολο;;;;;2;;600,00;2;;80,00;1;;60,00;740,00\r\n"));

        c = Everything();
        c.sort = TMachineTransCriteria::ByMachine;
        c.summary = true;
        // Writes to the same path again; the check below expects only the new six lines.
        WriteMachineTransCsv(t.db(), c, path);
        const QStringList lines = ReadGreek(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The six lines are the title, the headings, one total per machine and the grand total.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[1].section(QLatin1Char(';'), 0, 0), QStringLiteral("Μηχάνημα"));
        // Excavator totals carry R3's rates, and 625 + 90 + 270 = 985.
        QCOMPARE(lines[2], QStringLiteral("Εκσκαφέας;Σύνολα;;;;2,5;250,00;625,00;3;30,00;90,00;6;45,00;270,00;985,00"));
        // Lorry totals: days 1+1 = 2, cost 800, overtime 80, trip 60, total 800+80+60 = 940.
        QCOMPARE(lines[3], QStringLiteral("Φορτηγό;Σύνολα;;;;2;400,00;800,00;2;40,00;80,00;1;60,00;60,00;940,00"));
        // The grand total line leaves the rate columns blank.
        QCOMPARE(lines[5], QStringLiteral("Γενικό Σύνολο;;;;;5,5;;1.625,00;5;;170,00;7;;330,00;2.125,00"));
    }

    // The lists the criteria are chosen from; a machine by its name or number.
    void lists()
    {
        TTestDatabase t;
        AddData(t.db());
        TDmPrnMachineTrans dm(t.db());
        // Walks the table from First until Eof and collects the named integer field from each
        // record.
        auto ids = [](TEnhTable* table, const char* field) {
            QList<int> list;
            for (table->First(); !table->Eof(); table->Next())
                list << table->FieldByName(QLatin1String(field))->AsInteger();
            return list;
        };
        QCOMPARE(ids(dm.Projects(), "ID"), (QList<int>{2, 3}));
        QCOMPARE(ids(dm.Machines(), "Id"), (QList<int>{1, 2}));
        QCOMPARE(ids(dm.Responsibles(), "Id"), (QList<int>{9, 10}));
        // Includes the inactive crane. The order 3, 1, 2 matches the machine names in alphabetical
        // order.
        QCOMPARE(MachineTransEverything(t.db()).machines, (QList<int>{3, 1, 2}));
        // A lower-case name still finds the lorry, a numeric string is taken as the machine
        // number, and an unknown name gives 0.
        QCOMPARE(MachineTransMachineId(t.db(), QStringLiteral("φορτηγό")), 2);
        QCOMPARE(MachineTransMachineId(t.db(), QStringLiteral("3")), 3);
        QCOMPARE(MachineTransMachineId(t.db(), QStringLiteral("Μπετονιέρα")), 0);
    }
};

QTEST_MAIN(TestPrnMachineTrans)
#include "test_prnmachinetrans.moc"
