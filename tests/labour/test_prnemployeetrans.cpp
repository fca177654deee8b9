// "Αμοιβές και κόστη εργαζομένων" from its rows, its laid-out pages and its
// CSV file: which days each choice takes (a start date alone is one day),
// the cells of daily-wage and salaried rows, the totals of the groups and of
// the report, the totals-only and the pay-only forms.
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/prnemployeetrans.h"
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

// Two projects, a daily-wage employee (7) and a salaried one (8), two
// responsible persons (9 and 10), and five days of work:
//   R1 project 2, 02/03, employee 7: the daily-wage example of the rules;
//   R2 project 2, 02/03, employee 8: the salaried example;
//   R3 project 2, 05-06/03, employee 7, responsible 10: two days, no overtime;
//   R4 project 3, 03/03, employee 8: salaried with 3 overtime hours;
//   R5 project 3, 01/04, employee 7.
void AddData(TEnhDatabase* db)
{
    // Project 4 has FLAGS 1. The lists test expects Projects to give only 2 and 3.
    const QString project = QStringLiteral("INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) "
                                           "VALUES (?, 1, ?, ?, ?, ?, ?)");
    db->Exec(project, {2, 0, QStringLiteral("0002"), 0, QStringLiteral("Ε1"), QStringLiteral("Οικοδομή Αλφα")});
    db->Exec(project, {3, 1, QStringLiteral("0003"), 0, QStringLiteral("Ε2"), QStringLiteral("Οικοδομή Βήτα")});
    db->Exec(project, {4, 2, QStringLiteral("0004"), 1, QStringLiteral("Φ1"), QStringLiteral("Φάκελος")});
    const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
    db->Exec(person, {7, QStringLiteral("Ε07"), QStringLiteral("Αντωνίου"), true, false});
    db->Exec(person, {8, QStringLiteral("Ε08"), QStringLiteral("Βασιλείου"), true, false});
    db->Exec(person, {9, QStringLiteral("Υ09"), QStringLiteral("Γεωργίου"), true, true});
    db->Exec(person, {10, QStringLiteral("Υ10"), QStringLiteral("Δημητρίου"), true, true});
    db->Exec(person, {11, QStringLiteral("Υ11"), QStringLiteral("Ζαχαρίου"), false, true});
    const QString day = QStringLiteral(
        "INSERT INTO EMPLOYEETRANS (ContractId, Date, DateEos, EmployeeId, ResponsibleId, Wage, Salary, Overtime, Ika, "
        "DayFactor, OvertimeHours1, WagePay, OvertimePay, TotalPay, IkaCost, SalaryCost, TotalCost) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An invalid QVariant leaves a column empty: salary columns on daily-wage days, and wage and
    // pay columns on salaried days.
    const QVariant none;
    // R1's stored amounts agree with one another: 42,50 × 1,5 = 63,75 wage pay; 6,25 × 2 = 12,50
    // overtime pay; their sum is 76,25. Insurance is 15,10 × 1,5 = 22,65, and the total cost is
    // 76,25 + 22,65 = 98,90.
    db->Exec(day, {2, QDate(2026, 3, 2), QDate(2026, 3, 2), 7, 9, 42.50, none, 6.25, 15.10, 1.5, 2.0, 63.75, 12.50,
                   76.25, 22.65, none, 98.90});
    // R2 follows the heading's formula (1)*(4)*14/{12*19}: 1140 × 1 × 14 / 228 = 70 salary cost,
    // and 570 × 14 / 228 = 35 insurance, together 105. It has no overtime.
    db->Exec(day, {2, QDate(2026, 3, 2), QDate(2026, 3, 2), 8, 9, none, 1140.0, 10.0, 570.0, 1.0, none, none, none,
                   none, 35.0, 70.0, 105.0});
    // R3 runs from 05/03 to 06/03 with a DayFactor of 2: 2 × 42,50 = 85,00 and 2 × 15,10 = 30,20,
    // together 115,20. The cells print the end date first, then the start.
    db->Exec(day, {2, QDate(2026, 3, 5), QDate(2026, 3, 6), 7, 10, 42.50, none, 6.25, 15.10, 2.0, none, 85.0, none,
                   85.0, 30.20, none, 115.20});
    // R4: 3 hours × 10,00 = 30,00 overtime pay. The stored TotalPay is 30, yet the printed total
    // pay is 100.
    db->Exec(day, {3, QDate(2026, 3, 3), QDate(2026, 3, 3), 8, 9, none, 1140.0, 10.0, 570.0, 1.0, 3.0, none, 30.0,
                   30.0, 35.0, 70.0, 135.0});
    // R5, on 01/04, falls outside every March range and only the open selections take it.
    db->Exec(day, {3, QDate(2026, 4, 1), QDate(2026, 4, 1), 7, 9, 45.0, none, 6.25, 15.10, 1.0, none, 45.0, none,
                   45.0, 15.10, none, 60.10});
}

// Every project, employee and responsible person of the fixture, every kind.
TEmployeeTransCriteria Everything()
{
    // Sort and summary keep their defaults. The selection test shows the default sort groups by
    // project.
    TEmployeeTransCriteria c;
    c.projects = {2, 3};
    c.employees = {7, 8};
    c.responsibles = {9, 10};
    c.kind = TEmployeeTransCriteria::AllKinds;
    return c;
}

// The fixture's name of each row.
QString Tag(const TRowRef& r)
{
    // Project, start date and employee together pick out one fixture row. No two rows share all
    // three.
    static const QHash<QString, QString> tags{{QStringLiteral("2 02/03/2026 7"), QStringLiteral("R1")},
                                              {QStringLiteral("2 02/03/2026 8"), QStringLiteral("R2")},
                                              {QStringLiteral("2 05/03/2026 7"), QStringLiteral("R3")},
                                              {QStringLiteral("3 03/03/2026 8"), QStringLiteral("R4")},
                                              {QStringLiteral("3 01/04/2026 7"), QStringLiteral("R5")}};
    // Any row not in the fixture tags as "?", so a stray row shows up in the comparison instead of
    // being dropped.
    return tags.value(QStringLiteral("%1 %2 %3")
                          .arg(r.Int(QStringLiteral("ContractId")))
                          .arg(r.Date(QStringLiteral("Date")).toString(QStringLiteral("dd/MM/yyyy")))
                          .arg(r.Int(QStringLiteral("EmployeeId"))),
                      QStringLiteral("?"));
}

QStringList Tags(TEnhDatabase* db, const TEmployeeTransCriteria& c)
{
    // Reads the whole row source into a table. Its order is the report's order, which the
    // selection test asserts.
    const TReportTable rows = ReadAll(*EmployeeTransRows(db, c));
    QStringList tags;
    for (int i = 0; i < rows.RowCount(); ++i)
        tags << Tag(rows.Row(i));
    return tags;
}

// The cells of one row of the fixture as the form prints them.
QStringList CellsOf(TEnhDatabase* db, const TEmployeeTransCriteria& c, const QString& tag)
{
    // Gives an empty list when no row carries the tag. The QCOMPARE in cells then fails with both
    // lists shown.
    const TReportTable rows = ReadAll(*EmployeeTransRows(db, c));
    for (int i = 0; i < rows.RowCount(); ++i)
        if (Tag(rows.Row(i)) == tag)
            return EmployeeTransCells(c, rows.Row(i));
    return {};
}

// The texts of the pages in the order they are drawn.
QStringList Texts(const QString& dump)
{
    // Takes each dump line starting with "text " and captures what lies between the last two
    // quotes, in drawing order.
    static const QRegularExpression text(QStringLiteral("^text .*\"(.*)\"$"), QRegularExpression::MultilineOption);
    QStringList list;
    for (auto it = text.globalMatch(dump); it.hasNext();)
        list << it.next().captured(1);
    return list;
}

QString Pages(TEnhDatabase* db, const TEmployeeTransCriteria& c, int* pages = nullptr, bool* landscape = nullptr)
{
    // A fixed print date of 20/05/2026 makes the date drawn on the pages known. byProjectPages
    // looks for it.
    TPrnEmployeeTrans printout(TReportContext{}, db, c, QDate(2026, 5, 20));
    printout.SetSource(EmployeeTransRows(db, c));
    const TReportDocument document = LayoutReport(printout);
    if (pages)
        *pages = int(document.pages.size());
    if (landscape)
        *landscape = document.setup.landscape;
    const QString dump = DumpPages(document);
    // Built again, the same pages.
    if (DumpPages(LayoutReport(printout)) != dump)
        return QStringLiteral("second build differs");
    return dump;
}

// Where `part` stands in `texts` as consecutive texts (blank cells print
// nothing); -1 when it does not.
int IndexOfRun(const QStringList& texts, QStringList part)
{
    // Blank cells draw no text, so they are dropped before the search. R3's 14 cells become a run
    // of 12.
    part.removeAll(QString());
    for (int i = 0; i + part.size() <= texts.size(); ++i)
        if (texts.mid(i, part.size()) == part)
            return i;
    return -1;
}

QString ReadGreek(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The CSV file is written in Windows-1253 and decoded here. An unopened file gives an empty
    // string, which fails the later comparison.
    QStringDecoder greek("windows-1253");
    return greek(f.readAll());
}

} // namespace

// Needed so the criteria struct can be a QTest data column.
Q_DECLARE_METATYPE(varelo::TEmployeeTransCriteria)

class TestPrnEmployeeTrans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void selection_data()
    {
        QTest::addColumn<TEmployeeTransCriteria>("criteria");
        QTest::addColumn<QStringList>("rows");
        const TEmployeeTransCriteria all = Everything();
        // Grouped by project, then by date within a project: R1 and R2 on 02/03 come before R3 on
        // 05/03, and project 3's days follow.
        QTest::newRow("everything, by project") << all << QStringList{"R1", "R2", "R3", "R4", "R5"};
        TEmployeeTransCriteria c = all;
        c.sort = TEmployeeTransCriteria::ByEmployee;
        // Employee 7's days R1, R3 and R5 come first, then employee 8's R2 and R4.
        QTest::newRow("by employee") << c << QStringList{"R1", "R3", "R5", "R2", "R4"};
        c = all;
        c.kind = TEmployeeTransCriteria::DailyWage;
        QTest::newRow("daily-wage") << c << QStringList{"R1", "R3", "R5"};
        c.kind = TEmployeeTransCriteria::Salaried;
        QTest::newRow("salaried") << c << QStringList{"R2", "R4"};
        c = all;
        c.from = QDate(2026, 3, 2);
        // A start date alone takes that one day. 02/03 gives R1 and R2, not R3 or later.
        QTest::newRow("start date alone: that day") << c << QStringList{"R1", "R2"};
        c.from = QDate(2026, 3, 3);
        c.to = QDate(2026, 3, 31);
        // From 03/03 to 31/03: R3 (05/03) and R4 (03/03). R3 comes first because project 2 comes
        // first.
        QTest::newRow("both dates") << c << QStringList{"R3", "R4"};
        c.from.reset();
        c.to = QDate(2026, 3, 3);
        // An end date alone takes everything up to it: R1 and R2 on 02/03, and R4 on 03/03.
        QTest::newRow("end date alone") << c << QStringList{"R1", "R2", "R4"};
        c = all;
        c.projects = {3};
        QTest::newRow("one project") << c << QStringList{"R4", "R5"};
        // The order of the list has no effect on the order of the rows.
        c.projects = {3, 2};
        QTest::newRow("a list of projects") << c << QStringList{"R1", "R2", "R3", "R4", "R5"};
        c = all;
        c.employees = {8};
        QTest::newRow("one employee") << c << QStringList{"R2", "R4"};
        c = all;
        c.responsibles = {10};
        // R3 is the only day with responsible person 10.
        QTest::newRow("one responsible") << c << QStringList{"R3"};
        c = all;
        c.employees.clear();
        // An empty employee list selects no rows, not every row.
        QTest::newRow("no employee chosen") << c << QStringList{};
    }
    void selection()
    {
        QFETCH(TEmployeeTransCriteria, criteria);
        QFETCH(QStringList, rows);
        TTestDatabase t;
        AddData(t.db());
        QCOMPARE(Tags(t.db(), criteria), rows);
    }

    // The cells of the rules' two examples under each form: the daily-wage
    // row's pay and costs, the salaried row's salary share; a salaried row's
    // total pay is its salary share and its overtime pay.
    void cells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("cells");
        const int daily = TEmployeeTransCriteria::DailyWage;
        const int salaried = TEmployeeTransCriteria::Salaried;
        const int all = TEmployeeTransCriteria::AllKinds;
        // Fourteen cells: end date as day/month, start date, employee, responsible person, three
        // rates, days, hours, then the five amounts. Money has two decimals with a comma; days and
        // hours drop trailing zeros.
        QTest::newRow("daily-wage example")
            << daily << "R1"
            << QStringList{"02/03", "02/03/2026", "Αντωνίου", "Γεωργίου", "42,50", "6,25", "15,10", "1,5", "2",
                           "12,50", "63,75", "76,25", "22,65", "98,90"};
        // Without overtime, the hours and overtime-pay cells are blank, not zero.
        QTest::newRow("a span of two days")
            << daily << "R3"
            << QStringList{"06/03", "05/03/2026", "Αντωνίου", "Δημητρίου", "42,50", "6,25", "15,10", "2", "", "",
                           "85,00", "85,00", "30,20", "115,20"};
        // The salaried form has 13 cells, with no total-pay column: salary share 70,00, insurance
        // 35,00 and cost 105,00. The thousands take a dot, as in 1.140,00.
        QTest::newRow("salaried example")
            << salaried << "R2"
            << QStringList{"02/03", "02/03/2026", "Βασιλείου", "Γεωργίου", "1.140,00", "10,00", "570,00", "1", "", "",
                           "70,00", "35,00", "105,00"};
        // Among all kinds the total-pay column returns, and R4's total pay prints as 70 + 30 =
        // 100,00, not the stored 30.
        QTest::newRow("salaried with overtime, among all")
            << all << "R4"
            << QStringList{"03/03", "03/03/2026", "Βασιλείου", "Γεωργίου", "1.140,00", "10,00", "570,00", "1", "3",
                           "30,00", "70,00", "100,00", "35,00", "135,00"};
    }
    void cells()
    {
        QFETCH(int, kind);
        QFETCH(QString, row);
        QFETCH(QStringList, cells);
        TTestDatabase t;
        AddData(t.db());
        TEmployeeTransCriteria c = Everything();
        // The data column is an int, so it is cast back to the criteria's kind.
        c.kind = TEmployeeTransCriteria::TKind(kind);
        QCOMPARE(CellsOf(t.db(), c, row), cells);
        // Each form has as many headings as cells.
        QCOMPARE(EmployeeTransHeadings(c).size(), cells.size());

        // On the page, the row's texts in that order.
        const QStringList texts = Texts(Pages(t.db(), c));
        // On failure, all page texts are shown joined with |.
        QVERIFY2(IndexOfRun(texts, cells) >= 0, qPrintable(texts.join(QLatin1Char('|'))));

        // The preview's exports carry the same cells under the headings.
        TPrnEmployeeTrans printout(TReportContext{}, t.db(), c);
        printout.SetSource(EmployeeTransRows(t.db(), c));
        const TReportTable exported = printout.ExportTable();
        // Export columns carry the form's headings as titles; column 10 is checked.
        QCOMPARE(exported.Column(10).title, EmployeeTransHeadings(c).value(10));
        bool found = false;
        // Each exported row is turned into strings and compared with the printed cells. The test
        // passes only if one row equals them, blanks included.
        for (int i = 0; i < exported.RowCount(); ++i) {
            QStringList values;
            for (const QVariant& v : exported.Values(i))
                values << v.toString();
            found = found || values == cells;
        }
        QVERIFY(found);
    }

    // Grouped by project: a page per project, its heading, its rows, its
    // totals; the grand total at the end; the title and the page footer.
    void byProjectPages()
    {
        TTestDatabase t;
        AddData(t.db());
        TEmployeeTransCriteria c = Everything();
        c.kind = TEmployeeTransCriteria::DailyWage;
        int pages = 0;
        bool landscape = false;
        const QString dump = Pages(t.db(), c, &pages, &landscape);
        const QStringList texts = Texts(dump);
        // A page each for project 2 and project 3: the daily-wage days R1 and R3, then R5.
        QCOMPARE(pages, 2);
        QVERIFY(landscape);
        QCOMPARE(texts.first(), QStringLiteral("Kατάσταση Αμοιβών καί κόστος Εργαζομένων"));
        QVERIFY(texts.contains(QStringLiteral("20/05/2026")));
        QVERIFY(texts.contains(QStringLiteral("Kατάσταση Αμοιβών καί κόστος Εργαζομένων  Σελίδα: 2")));
        const int heading = int(texts.indexOf(QStringLiteral("Εργολαβία")));
        // The group heading's label is followed by the project's name.
        QCOMPARE(texts.value(heading + 1), QStringLiteral("Οικοδομή Αλφα"));
        // The first project's totals: (4) 3,5 days, (5) 2 hours, (6) 12,50,
        // (7) 148,75, (8) 161,25, (9) 52,85, (10) 214,10.
        const int totals = int(texts.indexOf(QStringLiteral("Σύνολα")));
        QVERIFY(totals > heading);
        // These are R1 plus R3. For example, wage pay is 63,75 + 85,00 = 148,75 and total cost is
        // 98,90 + 115,20 = 214,10.
        QCOMPARE(texts.mid(totals + 1, 8),
                 (QStringList{"( Οικοδομή Αλφα )", "3,5", "2", "12,50", "148,75", "161,25", "52,85", "214,10"}));
        // The second project's name is drawn only after the second page starts.
        QVERIFY(dump.indexOf(QStringLiteral("page 2")) < dump.indexOf(QStringLiteral("\"Οικοδομή Βήτα\"")));
        // The second project has no overtime: its hours total is blank.
        const int second = int(texts.lastIndexOf(QStringLiteral("Σύνολα")));
        // R5 alone, with seven values, since the blank hours total draws nothing. Its overtime pay
        // total still prints as 0,00.
        QCOMPARE(texts.mid(second + 1, 7),
                 (QStringList{"( Οικοδομή Βήτα )", "1", "0,00", "45,00", "45,00", "15,10", "60,10"}));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        // The two groups added: 3,5 + 1 = 4,5 days, 148,75 + 45,00 = 193,75, and 214,10 + 60,10 =
        // 274,20.
        QCOMPARE(texts.mid(grand + 1, 7),
                 (QStringList{"4,5", "2", "12,50", "193,75", "206,25", "67,95", "274,20"}));
    }

    // Grouped by employee: no page break, the project in the rows, and the
    // footer repeats the last row's rates. Every kind: the salary shares
    // join the pay totals.
    void byEmployeeTotals()
    {
        TTestDatabase t;
        AddData(t.db());
        TEmployeeTransCriteria c = Everything();
        c.sort = TEmployeeTransCriteria::ByEmployee;
        int pages = 0;
        const QStringList texts = Texts(Pages(t.db(), c, &pages));
        // Grouping by employee puts all five days on one page.
        QCOMPARE(pages, 1);
        const int heading = int(texts.indexOf(QStringLiteral("Eργαζόμενος")));
        QCOMPARE(texts.value(heading + 1), QStringLiteral("Αντωνίου"));
        // In this grouping the rows carry the project's name, drawn with a leading space.
        QVERIFY(texts.contains(QStringLiteral(" Οικοδομή Βήτα")));
        // The salaried employee's totals, after his last row's rates.
        const int totals = int(texts.lastIndexOf(QStringLiteral("Σύνολα")));
        // The rates are R4's, the last row: 1.140,00, 10,00 and 570,00. Then come R2 plus R4:
        // salary share 70 + 70 = 140,00, total pay 140 + 30 = 170,00, insurance 35 + 35 = 70,00
        // and cost 105 + 135 = 240,00.
        QCOMPARE(texts.mid(totals + 1, 11),
                 (QStringList{"( Βασιλείου )", "1.140,00", "10,00", "570,00", "2", "3", "30,00", "140,00", "170,00",
                              "70,00", "240,00"}));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        // Employee 7's three days plus employee 8's two. Days are 1,5 + 2 + 1 + 1 + 1 = 6,5. Pay
        // is 193,75 + 140,00 = 333,75, with salary shares counted as pay. Cost is 274,20 + 240,00
        // = 514,20.
        QCOMPARE(texts.mid(grand + 1, 7),
                 (QStringList{"6,5", "5", "42,50", "333,75", "376,25", "137,95", "514,20"}));
    }

    // Salaried only: no total pay column, (7) the salary shares.
    void salariedTotals()
    {
        TTestDatabase t;
        AddData(t.db());
        TEmployeeTransCriteria c = Everything();
        c.kind = TEmployeeTransCriteria::Salaried;
        const QStringList headings = EmployeeTransHeadings(c);
        QVERIFY(headings.contains(QStringLiteral("Καθαρός  μισθός      (1)")));
        QVERIFY(headings.contains(QStringLiteral("Αμοιβή μισθού ανά ημέρα (7)= (1)*(4)*14/{12*19}")));
        QVERIFY(!headings.contains(QStringLiteral("Συνολική αμοιβή Ημέρας (8)=(6)+(7)")));
        const QStringList texts = Texts(Pages(t.db(), c));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        // R2 plus R4 with no total-pay value: 2 days, 3 hours, 30,00 overtime, 140,00 salary,
        // 70,00 insurance and 240,00 cost.
        QCOMPARE(texts.mid(grand + 1, 6), (QStringList{"2", "3", "30,00", "140,00", "70,00", "240,00"}));
    }

    // Totals only: no row and no group heading, each footer with its
    // group's name, the same totals.
    void summaryForm()
    {
        TTestDatabase t;
        AddData(t.db());
        TEmployeeTransCriteria c = Everything();
        c.kind = TEmployeeTransCriteria::DailyWage;
        c.summary = true;
        int pages = 0;
        const QStringList texts = Texts(Pages(t.db(), c, &pages));
        QCOMPARE(pages, 1);
        QVERIFY(!texts.contains(QStringLiteral("02/03/2026")));
        QVERIFY(!texts.contains(QStringLiteral("Εργολαβία")));
        QVERIFY(!texts.contains(QStringLiteral("Αντωνίου")));
        // One footer per project, since both projects have daily-wage days.
        QCOMPARE(texts.count(QStringLiteral("Σύνολα")), 2);
        const int first = int(texts.indexOf(QStringLiteral("Σύνολα")));
        // In this form the footer shows the bare name, without the parentheses of the full form.
        // The totals match byProjectPages.
        QCOMPARE(texts.mid(first + 1, 8),
                 (QStringList{"Οικοδομή Αλφα", "3,5", "2", "12,50", "148,75", "161,25", "52,85", "214,10"}));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        QCOMPARE(texts.mid(grand + 1, 7),
                 (QStringList{"4,5", "2", "12,50", "193,75", "206,25", "67,95", "274,20"}));
    }

    // Pay only: portrait, without insurance, total pay and costs, in rows and totals.
    void wagesOnlyForm()
    {
        TTestDatabase t;
        AddData(t.db());
        TEmployeeTransCriteria c = Everything();
        c.kind = TEmployeeTransCriteria::DailyWage;
        // Project 2 in March, daily wage: only R1 and R3.
        c.wagesOnly = true;
        c.projects = {2};
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        bool landscape = true;
        const QStringList texts = Texts(Pages(t.db(), c, nullptr, &landscape));
        QVERIFY(!landscape);
        const QString title =
            QStringLiteral("Kατάσταση Αμοιβών Εργαζομένων Από 01/03/2026 Εως 31/03/2026 Εργολαβίας: Οικοδομή Αλφα");
        QCOMPARE(EmployeeTransTitle(t.db(), c), title);
        // The title may be drawn as several texts, so they are joined with spaces before the
        // prefix is checked.
        QVERIFY2(texts.join(QLatin1Char(' ')).startsWith(title), qPrintable(texts.first()));
        // R1 keeps 10 cells. Its insurance rate, total pay, insurance cost and total cost are
        // gone.
        QCOMPARE(CellsOf(t.db(), c, QStringLiteral("R1")),
                 (QStringList{"02/03", "02/03/2026", "Αντωνίου", "Γεωργίου", "42,50", "6,25", "1,5", "2", "12,50",
                              "63,75"}));
        const QStringList headings = EmployeeTransHeadings(c);
        QCOMPARE(headings.size(), 10);
        for (const char* cost : {"ΙΚΑ Ημ/μισθίου (3)", "Συνολική αμοιβή Ημέρας (8)=(6)+(7)", "ΙΚΑ ημέρας (9)=(3)*(4)",
                                    "Συνολικό κόστος ημέρας (10)=(8)+(9)"})
            QVERIFY2(!headings.contains(QString::fromUtf8(cost)), cost);
        // None of the dropped columns' amounts may be drawn anywhere, including the 214,10 cost
        // total.
        for (const char* cost : {"15,10", "76,25", "22,65", "98,90", "214,10"})
            QVERIFY2(!texts.contains(QString::fromUtf8(cost)), cost);
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        // Four totals: days, hours, overtime pay and wage pay.
        QCOMPARE(texts.mid(grand + 1, 4), (QStringList{"3,5", "2", "12,50", "148,75"}));
    }

    // The CSV file, a line per row and per total; in the totals-only form
    // the totals alone.
    void csv()
    {
        TTestDatabase t;
        AddData(t.db());
        // The directory and the Greek-named file are removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Αμοιβές.csv"));
        TEmployeeTransCriteria c = Everything();
        c.kind = TEmployeeTransCriteria::Salaried;
        c.sort = TEmployeeTransCriteria::ByEmployee;
        WriteEmployeeTransCsv(t.db(), c, path);
        // Lines end in CRLF and cells are split by ';'. The file has the title, the headings, R2
        // and R4 under Βασιλείου, his totals line and the grand total. Blank cells stay as empty
        // fields, and the project keeps its leading space.
        QCOMPARE(ReadGreek(path),
                 QStringLiteral(
                     "Kατάσταση Αμοιβών καί κόστος Εργαζομένων\r\n"
                     "Eργαζόμενος;Εως Ημερο- μηνία;Ημερομηνία;Εργο;Υπεύθυνος Συνεργείου;Καθαρός  μισθός      (1);"
                     "Αμοιβή υπερωρίας (2);ΙΚΑ μισθού   (3);Ημερο- μίσθια  (4);Πλήθος υπερωριών (5);"
                     "Αμοιβή Υπερωριών (6)=(2)*(5);Αμοιβή μισθού ανά ημέρα (7)= (1)*(4)*14/{12*19};"
                     "ΙΚΑ μισθού ημέρας  (8) = (3)*(4)*14/{12*19};Συνολικό κόστος ημέρας (9)=(6)+(7)+(8)\r\n"
                     "Βασιλείου;02/03;02/03/2026; Οικοδομή Αλφα;Γεωργίου;1.140,00;10,00;570,00;1;;;70,00;35,00;105,00\r\n"
                     "Βασιλείου;03/03;03/03/2026; Οικοδομή Βήτα;Γεωργίου;1.140,00;10,00;570,00;1;3;30,00;70,00;35,00;"
                     "135,00\r\n"
                     "Βασιλείου;Σύνολα;;;;1.140,00;10,00;570,00;2;3;30,00;140,00;70,00;240,00\r\n"
                     "Γενικό Σύνολο;;;;;;;;2;3;30,00;140,00;70,00;240,00\r\n"));

        // Writing to the same path replaces the earlier file.
        c = Everything();
        c.summary = true;
        c.wagesOnly = true;
        WriteEmployeeTransCsv(t.db(), c, path);
        const QStringList lines = ReadGreek(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Five lines: the title, the headings, two project totals and the grand total.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Kατάσταση Αμοιβών Εργαζομένων"));
        // The last column adds wage pay and salary shares: 63,75 + 70,00 + 85,00 = 218,75 for
        // project 2.
        QCOMPARE(lines[2], QStringLiteral("Οικοδομή Αλφα;Σύνολα;;;;;;4,5;2;12,50;218,75"));
        // Project 3: R4's 70,00 share plus R5's 45,00 = 115,00.
        QCOMPARE(lines[3], QStringLiteral("Οικοδομή Βήτα;Σύνολα;;;;;;2;3;30,00;115,00"));
        QCOMPARE(lines[4], QStringLiteral("Γενικό Σύνολο;;;;;;;6,5;5;42,50;333,75"));
    }

    // The lists the criteria are chosen from.
    void lists()
    {
        TTestDatabase t;
        AddData(t.db());
        // The data module behind the dialog's three grids.
        TDmPrnEmployeeTrans dm(t.db());
        auto ids = [](TEnhTable* table, const char* field) {
            QList<int> list;
            for (table->First(); !table->Eof(); table->Next())
                list << table->FieldByName(QLatin1String(field))->AsInteger();
            return list;
        };
        // The folder, project 4, is not offered.
        QCOMPARE(ids(dm.Projects(), "ID"), (QList<int>{2, 3}));
        // Every person is offered as an employee, responsible and inactive ones included.
        QCOMPARE(ids(dm.Employees(), "Id"), (QList<int>{7, 8, 9, 10, 11}));
        // Only active responsible persons: 11 is inactive and left out.
        QCOMPARE(ids(dm.Responsibles(), "Id"), (QList<int>{9, 10}));
    }
};

QTEST_MAIN(TestPrnEmployeeTrans)
#include "test_prnemployeetrans.moc"
