// "Ημερήσιες κινήσεις φατούρας" from its rows, its laid-out pages and its CSV
// file: which rows each choice takes (a start date alone is one day), the
// cells, the totals of the groups (quantities only for a single item) and of
// the report, the totals-only form; and the list "Συνεργεία - Φατούρα".
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/prnpiecework.h"
#include "labour/prnpieceworktrans.h"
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

// Two projects and a folder, two subcontractors with rows (21, 22) and one
// without (23), two items in different units, and five rows:
//   P1 project 2, 02/03-03/03, Πλακάκια by 21: 12.5 × 8.35 = 104.38;
//   P2 project 2, 02/03, Αλουμίνια by 22: 3 × 20 = 60;
//   P3 project 2, 10/03, Πλακάκια by 22: 4 × 9 = 36;
//   P4 project 3, 05/03, Πλακάκια by 21: 10 × 8 = 80;
//   P5 project 3, 01/04, Αλουμίνια by 21: a correction, −1 × 20 = −20.
void AddData(TEnhDatabase* db)
{
    // HeadProyp is fixed at 1 and the other columns come from each call. Row 4 is the only one
    // with FLAGS 1, the folder of the comment above, and the lists test expects it to be missing
    // from the project list.
    const QString project = QStringLiteral("INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) "
                                           "VALUES (?, 1, ?, ?, ?, ?, ?)");
    db->Exec(project, {2, 0, QStringLiteral("0002"), 0, QStringLiteral("Ε1"), QStringLiteral("Οικοδομή Αλφα")});
    db->Exec(project, {3, 1, QStringLiteral("0003"), 0, QStringLiteral("Ε2"), QStringLiteral("Οικοδομή Βήτα")});
    db->Exec(project, {4, 2, QStringLiteral("0004"), 1, QStringLiteral("Φ1"), QStringLiteral("Φάκελος")});
    // Subcontractor 23 is active but has no PIECEWORKTRANS row, so the lists test can show that
    // the subcontractor list is built from the rows and not from PERSONS alone.
    const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active) VALUES (?, ?, ?, ?)");
    db->Exec(person, {21, QStringLiteral("Σ21"), QStringLiteral("Πλακάς"), true});
    db->Exec(person, {22, QStringLiteral("Σ22"), QStringLiteral("Αλουμινάς"), true});
    db->Exec(person, {23, QStringLiteral("Σ23"), QStringLiteral("Βαφέας"), true});
    // The two items have different units, M2 and ML, which is why a report over both may not add
    // their quantities.
    const QString item = QStringLiteral("INSERT INTO PIECEWORK (Id, Name, MesCode) VALUES (?, ?, ?)");
    db->Exec(item, {1, QStringLiteral("Πλακάκια"), QStringLiteral("M2")});
    db->Exec(item, {2, QStringLiteral("Αλουμίνια"), QStringLiteral("ML")});
    // Cost is stored, not worked out here: 12.5 × 8.35 is 104.375 and the row stores 104.38. Every
    // printed value and total below follows the stored Cost.
    const QString row = QStringLiteral("INSERT INTO PIECEWORKTRANS (ContractId, Date, DateEos, PieceWorkId, PrsId, "
                                       "Quantity, UnitPrice, Cost) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    db->Exec(row, {2, QDate(2026, 3, 2), QDate(2026, 3, 3), 1, 21, 12.5, 8.35, 104.38});
    db->Exec(row, {2, QDate(2026, 3, 2), QDate(2026, 3, 2), 2, 22, 3.0, 20.0, 60.0});
    db->Exec(row, {2, QDate(2026, 3, 10), QDate(2026, 3, 10), 1, 22, 4.0, 9.0, 36.0});
    db->Exec(row, {3, QDate(2026, 3, 5), QDate(2026, 3, 5), 1, 21, 10.0, 8.0, 80.0});
    // P5 has no DateEos, a null QVariant, and a negative quantity. Its Date of 01/04 lies outside
    // every March range in selection, so only the cases with no dates take it.
    db->Exec(row, {3, QDate(2026, 4, 1), QVariant(), 2, 21, -1.0, 20.0, -20.0});
}

// Selects every project, item and subcontractor that has rows, with from and to left unset; the
// "everything" case of selection shows that this choice takes all five rows, P1 to P5.
TPieceWorkTransCriteria Everything()
{
    TPieceWorkTransCriteria c;
    c.projects = {2, 3};
    c.items = {1, 2};
    c.subcontractors = {21, 22};
    return c;
}

// Labels a row by its ContractId, Date and PrsId, which are unique among the five rows. For
// example, project 2, 02/03/2026 and person 22 give "2 02/03/2026 22", which maps to P2. A key not
// in the table gives "?", so an unexpected row shows up in the comparison instead of being
// dropped.
QString Tag(const TRowRef& r)
{
    static const QHash<QString, QString> tags{{QStringLiteral("2 02/03/2026 21"), QStringLiteral("P1")},
                                              {QStringLiteral("2 02/03/2026 22"), QStringLiteral("P2")},
                                              {QStringLiteral("2 10/03/2026 22"), QStringLiteral("P3")},
                                              {QStringLiteral("3 05/03/2026 21"), QStringLiteral("P4")},
                                              {QStringLiteral("3 01/04/2026 21"), QStringLiteral("P5")}};
    return tags.value(QStringLiteral("%1 %2 %3")
                          .arg(r.Int(QStringLiteral("ContractId")))
                          .arg(r.Date(QStringLiteral("Date")).toString(QStringLiteral("dd/MM/yyyy")))
                          .arg(r.Int(QStringLiteral("PrsId"))),
                      QStringLiteral("?"));
}

// Keeps the order in which PieceWorkTransRows returns the rows, so comparing with a list of tags
// checks both which rows are chosen and how they are sorted.
QStringList Tags(TEnhDatabase* db, const TPieceWorkTransCriteria& c)
{
    const TReportTable rows = ReadAll(*PieceWorkTransRows(db, c));
    QStringList tags;
    for (int i = 0; i < rows.RowCount(); ++i)
        tags << Tag(rows.Row(i));
    return tags;
}

// Collects, in page order, the quoted part of each dump line that starts with "text". Because the
// first ".*" is greedy, the capture is what lies between the line's last two quotes.
QStringList Texts(const QString& dump)
{
    static const QRegularExpression text(QStringLiteral("^text .*\"(.*)\"$"), QRegularExpression::MultilineOption);
    QStringList list;
    for (auto it = text.globalMatch(dump); it.hasNext();)
        list << it.next().captured(1);
    return list;
}

// The print date is fixed at 20/05/2026, which pagesAndTotals then looks for on the page. The
// layout is built twice and both dumps must match; if they differ, the result is a single text
// that no expected run can match.
QStringList Pages(TEnhDatabase* db, const TPieceWorkTransCriteria& c, bool* landscape = nullptr)
{
    TPrnPieceWorkTrans printout(TReportContext{}, db, c, QDate(2026, 5, 20));
    printout.SetSource(PieceWorkTransRows(db, c));
    const TReportDocument document = LayoutReport(printout);
    if (landscape) *landscape = document.setup.landscape;
    const QString dump = DumpPages(document);
    // Built again, the same pages.
    if (DumpPages(LayoutReport(printout)) != dump) return {QStringLiteral("second build differs")};
    return Texts(dump);
}

// Returns the start of the first place where part occurs as consecutive entries of texts, or −1.
// Empty entries are taken out of part first, so they never have to match anything. With 10 texts
// and a part of 3, the starts tried are 0 to 7.
int IndexOfRun(const QStringList& texts, QStringList part)
{
    part.removeAll(QString());
    for (int i = 0; i + part.size() <= texts.size(); ++i)
        if (texts.mid(i, part.size()) == part) return i;
    return -1;
}

// Decodes as Windows-1253. A file that cannot be opened gives an empty string, which then fails
// the comparison instead of stopping the test here.
QString ReadGreek(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder greek("windows-1253");
    return greek(f.readAll());
}

} // namespace

class TestPrnPieceWorkTrans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends QStandardPaths locations to test directories, so anything the printouts save
    // there stays away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void selection_data()
    {
        QTest::addColumn<int>("from"); // day of March 2026; 0: unticked
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("projects");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QList<int>>("subcontractors");
        QTest::addColumn<bool>("bySubcontractor");
        QTest::addColumn<QStringList>("rows");
        const QList<int> both{2, 3}, items{1, 2}, persons{21, 22};
        // With no dates and ByProject, all five rows come in project order, P1 to P3 of project 2
        // and then P4 and P5. BySubcontractor puts 21's rows (P1, P4, P5) before 22's (P2, P3).
        QTest::newRow("everything") << 0 << 0 << both << items << persons << false
                                    << QStringList{"P1", "P2", "P3", "P4", "P5"};
        QTest::newRow("by subcontractor")
            << 0 << 0 << both << items << persons << true << QStringList{"P1", "P4", "P5", "P2", "P3"};
        // With from = 2 and no to, only rows dated 02/03 are taken (P1 and P2); P4 on 05/03 is
        // left out.
        QTest::newRow("a start date alone is one day")
            << 2 << 0 << both << items << persons << false << QStringList{"P1", "P2"};
        QTest::newRow("March") << 1 << 31 << both << items << persons << false << QStringList{"P1", "P2", "P3", "P4"};
        // The end day is inclusive: to = 5 keeps P4, dated 05/03, and drops P3, dated 10/03.
        QTest::newRow("up to a day") << 0 << 5 << both << items << persons << false << QStringList{"P1", "P2", "P4"};
        QTest::newRow("one project") << 0 << 0 << QList<int>{3} << items << persons << false << QStringList{"P4", "P5"};
        QTest::newRow("one item") << 0 << 0 << both << QList<int>{2} << persons << false << QStringList{"P2", "P5"};
        QTest::newRow("one subcontractor")
            << 0 << 0 << both << items << QList<int>{22} << false << QStringList{"P2", "P3"};
        // An empty subcontractor list selects no rows at all; it does not mean "all
        // subcontractors".
        QTest::newRow("no subcontractor chosen") << 0 << 0 << both << items << QList<int>{} << false << QStringList{};
    }
    void selection()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, projects);
        QFETCH(QList<int>, items);
        QFETCH(QList<int>, subcontractors);
        QFETCH(bool, bySubcontractor);
        QFETCH(QStringList, rows);
        TTestDatabase t;
        AddData(t.db());
        TPieceWorkTransCriteria c;
        if (from) c.from = QDate(2026, 3, from);
        if (to) c.to = QDate(2026, 3, to);
        c.projects = projects;
        c.items = items;
        c.subcontractors = subcontractors;
        // Only the sort changes between the first two cases, so their different tag orders come
        // from the sort alone.
        c.sort = bySubcontractor ? TPieceWorkTransCriteria::BySubcontractor : TPieceWorkTransCriteria::ByProject;
        QCOMPARE(Tags(t.db(), c), rows);
    }

    // The title, the cells of a row, and the totals: with a single item the
    // groups total the quantities too; with two the value alone.
    void pagesAndTotals()
    {
        TTestDatabase t;
        AddData(t.db());
        TPieceWorkTransCriteria c = Everything();
        c.items = {1};
        c.projects = {2};
        // Project 2, item 1 and March leave P1 and P3. That gives a quantity total of 12.5 + 4 =
        // 16.50 and a value of 104.38 + 36 = 140.38, which is also the grand total.
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        // The flag starts as true, so the check below proves that Pages wrote portrait into it.
        bool landscape = true;
        QStringList texts = Pages(t.db(), c, &landscape);
        QVERIFY(!landscape);
        const QString title = QStringLiteral(
            "Kατάσταση Κινήσεων Υπεργολάβων-Συνεργείων Από 01/03/2026 Εως 31/03/2026 Εργολαβίας: Οικοδομή Αλφα");
        QCOMPARE(PieceWorkTransTitle(t.db(), c), title);
        QVERIFY2(texts.join(QLatin1Char(' ')).startsWith(title), qPrintable(texts.join(QLatin1Char('|'))));
        // The first heading holds "Εως Ημε- ρομηνία" as one string. The check at the end of this
        // test finds it on the page as two texts, "Εως Ημε-" and "ρομηνία".
        QCOMPARE(PieceWorkTransHeadings(c),
                 (QStringList{"Εως Ημε- ρομηνία", "Ημερομηνία", "Υπεργολάβος", "Συνεργείο-Φατούρα", "Είδος Μονάδ.",
                              "Ποσότητα", "Τιμή Μονάδας", "Κόστος"}));
        // P1's cells as printed: DateEos as dd/MM, Date in full, and numbers with a decimal comma
        // and two decimals.
        const QStringList p1{"03/03", "02/03/2026", "Πλακάς", "Πλακάκια", "M2", "12,50", "8,35", "104,38"};
        QVERIFY2(IndexOfRun(texts, p1) >= 0, qPrintable(texts.join(QLatin1Char('|'))));
        // The group footer names the project in parentheses and carries the quantity total before
        // the value.
        const int footer = IndexOfRun(texts, {"Σύνολα", "( Οικοδομή Αλφα )", "16,50", "140,38"});
        QVERIFY2(footer >= 0, qPrintable(texts.join(QLatin1Char('|'))));
        const int grand = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        QVERIFY(grand > footer);
        QCOMPARE(texts.value(grand + 1), QStringLiteral("140,38"));
        QVERIFY(texts.contains(QStringLiteral("20/05/2026")));
        QVERIFY2(IndexOfRun(texts, {"Εως Ημε-", "ρομηνία", "Ημερομηνία"}) >= 0,
                 qPrintable(texts.join(QLatin1Char('|'))));
        // The page header carries the title followed by the page number.
        QVERIFY(texts.contains(title + QStringLiteral("  Σελίδα: 1")));

        // Two items: the quantities of different units are not added.
        c = Everything();
        // All five rows: project 2 comes to 104.38 + 60 + 36 = 200.38 and project 3 to 80 − 20 =
        // 60.00, so the grand total is 260.38.
        texts = Pages(t.db(), c);
        QVERIFY2(IndexOfRun(texts, {"Σύνολα", "( Οικοδομή Αλφα )", "200,38"}) >= 0,
                 qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(IndexOfRun(texts, {"Σύνολα", "( Οικοδομή Βήτα )", "60,00"}) >= 0,
                 qPrintable(texts.join(QLatin1Char('|'))));
        // 19,50 would be project 2's quantities added across units (12.5 + 3 + 4); since it is
        // absent, no quantity total is printed.
        QVERIFY(!texts.contains(QStringLiteral("19,50")));
        const int total = int(texts.indexOf(QStringLiteral("Γενικό Σύνολο")));
        QCOMPARE(texts.value(total + 1), QStringLiteral("260,38"));
        // P5's correction prints with its minus sign in both the quantity and the value.
        QVERIFY(IndexOfRun(texts, {"01/04/2026", "Πλακάς", "Αλουμίνια", "ML", "-1,00", "20,00", "-20,00"}) >= 0);
    }

    // Grouped by subcontractor, the rows name the project; the totals-only
    // form keeps the footers and the summary, with the group's name under
    // a heading that names the grouping.
    void bySubcontractorAndSummary()
    {
        TTestDatabase t;
        AddData(t.db());
        TPieceWorkTransCriteria c = Everything();
        c.sort = TPieceWorkTransCriteria::BySubcontractor;
        QStringList texts = Pages(t.db(), c);
        // When grouped by subcontractor, the group heading is the label "Υπεργολάβος" followed by
        // the subcontractor's name.
        QVERIFY2(IndexOfRun(texts, {"Υπεργολάβος", "Αλουμινάς"}) >= 0, qPrintable(texts.join(QLatin1Char('|'))));
        // The project name on P2's row appears with a leading space, exactly as written here.
        QVERIFY(IndexOfRun(texts, {"02/03", "02/03/2026", " Οικοδομή Αλφα", "Αλουμίνια"}) >= 0);
        QVERIFY(PieceWorkTransHeadings(c).contains(QStringLiteral("Εργολαβία")));

        c.summary = true;
        // In the totals-only form the third heading names the grouping.
        QCOMPARE(PieceWorkTransHeadings(c).value(2), QStringLiteral("Υπεργολάβος"));
        texts = Pages(t.db(), c);
        QVERIFY(!texts.contains(QStringLiteral("02/03/2026")));
        QVERIFY(!texts.contains(QStringLiteral("Σύνολα")));
        // Πλακάς (21) comes to 104.38 + 80 − 20 = 164.38 and Αλουμινάς (22) to 60 + 36 = 96.00,
        // which add up to 260.38.
        QVERIFY2(IndexOfRun(texts, {"Πλακάς", "164,38", "Αλουμινάς", "96,00", "Γενικό Σύνολο", "260,38"}) >= 0,
                 qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The CSV file, a line per row and per total; in the totals-only form
    // the totals alone.
    void csv()
    {
        TTestDatabase t;
        AddData(t.db());
        QTemporaryDir dir;
        // The file name is Greek, so writing it also checks a path that is not ASCII.
        const QString path = dir.filePath(QStringLiteral("Φατούρα.csv"));
        TPieceWorkTransCriteria c = Everything();
        c.items = {1};
        // Item 1 only: P1, P3 and P4. Project 2 totals 16.50 and 140.38, project 3 totals 10.00
        // and 80.00, and the grand total of 220.38 has no quantity. Every line starts with the
        // project name in the Εργολαβία column, and lines end in CRLF.
        WritePieceWorkTransCsv(t.db(), c, path);
        QCOMPARE(ReadGreek(path),
                 QStringLiteral("Kατάσταση Κινήσεων Υπεργολάβων-Συνεργείων\r\n"
                                "Εργολαβία;Εως Ημε- ρομηνία;Ημερομηνία;Υπεργολάβος;Συνεργείο-Φατούρα;Είδος Μονάδ.;"
                                "Ποσότητα;Τιμή Μονάδας;Κόστος\r\n"
                                "Οικοδομή Αλφα;03/03;02/03/2026;Πλακάς;Πλακάκια;M2;12,50;8,35;104,38\r\n"
                                "Οικοδομή Αλφα;10/03;10/03/2026;Αλουμινάς;Πλακάκια;M2;4,00;9,00;36,00\r\n"
                                "Οικοδομή Αλφα;Σύνολα;;;;;16,50;;140,38\r\n"
                                "Οικοδομή Βήτα;05/03;05/03/2026;Πλακάς;Πλακάκια;M2;10,00;8,00;80,00\r\n"
                                "Οικοδομή Βήτα;Σύνολα;;;;;10,00;;80,00\r\n"
                                "Γενικό Σύνολο;;;;;;;;220,38\r\n"));
        c = Everything();
        c.summary = true;
        WritePieceWorkTransCsv(t.db(), c, path);
        const QStringList lines = ReadGreek(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2], QStringLiteral("Οικοδομή Αλφα;Σύνολα;;;;;;;200,38"));
        QCOMPARE(lines[4], QStringLiteral("Γενικό Σύνολο;;;;;;;;260,38"));
    }

    // The lists the criteria are chosen from: no folder, items by name, the
    // subcontractors that have rows.
    void lists()
    {
        TTestDatabase t;
        AddData(t.db());
        TDmPrnPieceWorkTrans dm(t.db());
        // Walks a data set from First to Eof and collects one integer field, so the order of the
        // list is the data set's own order.
        auto ids = [](TEnhDataSet* table, const char* field) {
            QList<int> list;
            for (table->First(); !table->Eof(); table->Next())
                list << table->FieldByName(QLatin1String(field))->AsInteger();
            return list;
        };
        // Folder 4 is left out of the project list.
        QCOMPARE(ids(dm.Projects(), "ID"), (QList<int>{2, 3}));
        // Items come by name, Αλουμίνια before Πλακάκια, which gives ids 2 then 1.
        QCOMPARE(ids(dm.Items(), "Id"), (QList<int>{2, 1}));
        // Only 21 and 22 have rows, so 23 is absent; the data set returns them as 22, then 21.
        QCOMPARE(ids(dm.Subcontractors(), "Id"), (QList<int>{22, 21}));
        const TPieceWorkTransCriteria all = PieceWorkTransEverything(t.db());
        QCOMPARE(all.projects, (QList<int>{2, 3}));
        QCOMPARE(all.items, (QList<int>{2, 1}));
        // PieceWorkTransEverything gives the subcontractors as 21, 22, an order that differs from
        // the data set's 22, 21.
        QCOMPARE(all.subcontractors, (QList<int>{21, 22}));
    }

    // The list: each item with its unit, its subcontractors and their
    // prices; an item without subcontractors alone.
    void pieceWorkList()
    {
        TTestDatabase t;
        AddData(t.db());
        TEnhDatabase* db = t.db();
        // Item 3 has no subcontractor, so it must print alone.
        db->Exec(QStringLiteral("INSERT INTO PIECEWORK (Id, Name, MesCode) VALUES (3, 'Βάψιμο', 'M2')"));
        // Links item 1 to 21 (11) and 22 (12), and item 2 to 22 (13); price rows refer to these
        // ids through PwPId.
        db->Exec(QStringLiteral("INSERT INTO PIECEWORKPERSON (Id, PWId, PrsId) VALUES (11, 1, 21), (12, 1, 22), "
                                "(13, 2, 22)"));
        // Link 11 gets two prices, link 13 gets one and link 12 gets none. Only one price has a
        // comment.
        const QString price = QStringLiteral("INSERT INTO PIECEWORKCOST (Id, PwPId, Date, Quantity, Price, Comments) "
                                             "VALUES (?, ?, ?, ?, ?, ?)");
        db->Exec(price, {1, 11, QDate(2026, 3, 1), 100.0, 8.0, QStringLiteral("Συμφωνία Μαρτίου")});
        db->Exec(price, {2, 11, QDate(2026, 6, 1), 100.0, 8.5, QVariant()});
        db->Exec(price, {3, 13, QDate(2026, 1, 1), 50.0, 20.0, QVariant()});
        TPrnPieceWork printout(TReportContext{}, QDate(2026, 5, 20));
        printout.SetSource(PieceWorkListRows(db));
        const QStringList texts = Texts(DumpPages(LayoutReport(printout)));
        // The items come by name, each as "name / unit". Every subcontractor is followed by its
        // own heading row, even Αλουμινάς under Πλακάκια, who has no prices. Βάψιμο / M2 stands
        // alone, and a null comment adds no text.
        const QStringList expected{"Συνεργεία - Φατούρα", "Αλουμίνια / ML", "Αλουμινάς",  "Ημερομηνία", "Ποσότητα",
                                   "Τιμή μονάδας",        "Σχόλια",         "01/01/2026", "50,00",      "20,00",
                                   "Βάψιμο / M2",         "Πλακάκια / M2",  "Αλουμινάς",  "Ημερομηνία", "Ποσότητα",
                                   "Τιμή μονάδας",        "Σχόλια",         "Πλακάς",     "Ημερομηνία", "Ποσότητα",
                                   "Τιμή μονάδας",        "Σχόλια",         "01/03/2026", "100,00",     "8,00",
                                   "Συμφωνία Μαρτίου",    "01/06/2026",     "100,00",     "8,50"};
        // Only the first expected.size() texts are compared, so whatever follows the last price is
        // not checked.
        QCOMPARE(texts.mid(0, expected.size()), expected);
    }
};

QTEST_MAIN(TestPrnPieceWorkTrans)
#include "test_prnpieceworktrans.moc"
