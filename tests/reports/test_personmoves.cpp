// The document movements report per person: which documents it lists (ranges,
// scenarios, expense types, dates), the sides and balances, "~" for converted
// amounts, the summary form, and its CSV files written once per run; and the
// scenario files it reads its selections from.
#include "core/sessioncontext.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "masters/scenarios.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "reportengine/reportsource.h"
#include "reports/prnr1.h"
#include "reports/r1csv.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

namespace {

// Each instance is a new test database with the money reference data, two more document types, the
// person Π03 and the project Ε01. nextId gives each added document its own Trn_Id, counting from
// 1; csvOncePerRun relies on this when it links its material line to Trn_Id 1.
struct TFixture {
    TTestDatabase t;
    int nextId = 1;

    // The three types differ in Prs: 1 for ΤΑΓ, 0 for ΠΛΗ and null for ΣΗΜ. In the tests below,
    // ΤΑΓ amounts land on the credit side and ΠΛΗ amounts on the debit side.
    TFixture()
    {
        TEnhDatabase* db = t.db();
        AddMoneyReferenceData(db);
        const QString type = QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Prs) VALUES (?, ?, ?, ?)");
        db->Exec(QStringLiteral("UPDATE ACCTRNTB SET Prs = 1 WHERE CD = 'ΤΑΓ'"));
        db->Exec(type, {"ΠΛΗ", "Πληρωμή", "2", 0});
        db->Exec(type, {"ΣΗΜ", "Σημείωση", "1", QVariant()});
        db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, AFM) VALUES (3, 'Π03', 'Ξυλεία ΕΠΕ', '')"));
        db->Exec(QStringLiteral("INSERT INTO PRJS (ID, CD, DESCR, FLAGS) VALUES (1, 'Ε01', 'Πολυκατοικία', 0)"));
    }
    TEnhDatabase* db() const { return t.db(); }
    // A document: company, person, type, date, net, VAT, currency, expense type.
    void Add(int company, const QString& person, const QString& type, const QDate& date, double net, double vat,
             const QString& currency = QStringLiteral("Euro"), const QVariant& expense = {}, int number = 0)
    {
        // Every document gets the invoice code ΤΙΜ, series Α, project Ε01, cost centre '******',
        // VAT percentage '1' and a two-line comment. The number becomes INV_AA, so the reference
        // reads "ΤΙΜ Α 55" on the pages and "ΤΙΜ Α / 55" in the CSV. The currency goes into
        // IsEuroPrs.
        db()->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, Trn_Dt, AMNT, "
                                  "Vat_amnt, IsEuroPrs, ExpencesType, INV_CD, INV_SER, INV_AA, Prj_cd, CstCntr_Cd, "
                                  "Vat_perc, Comment) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 'ΤΙΜ', 'Α', ?, 'Ε01', "
                                  "'******', '1', 'γραμμή 1\nγραμμή 2')"),
                   {company, nextId++, person, type, date, net, vat, currency, expense, number});
    }
    // Lays out the whole report and dumps its pages as text, so the tests can search it for
    // strings.
    QString Pages(const TR1Criteria& c) const
    {
        TPrnR1 report(ReportContextOf(*Global().Session), db(), c);
        report.SetSource(PersonMovementRows(db(), c));
        return DumpPages(LayoutReport(report));
    }
    // Reads only the row source, with no layout: one Prs_CD per document, in the order the source
    // gives. This checks both which documents are selected and the order they come in.
    QStringList Persons(const TR1Criteria& c) const
    {
        QStringList list;
        std::unique_ptr<TReportSource> rows = PersonMovementRows(db(), c);
        const int column = TReportTable(rows->Columns()).ColumnIndex(QStringLiteral("Prs_CD"));
        QVariantList v;
        rows->Rewind();
        while (rows->Next(v))
            list << v.value(column).toString();
        return list;
    }
};

// Uses the defaults up to 31/12/2026 with both date bounds switched off, so the date alone
// excludes nothing.
TR1Criteria Everything()
{
    TR1Criteria c = TR1Criteria::Defaults(QDate(2026, 12, 31));
    c.fromOn = c.toOn = false;
    return c;
}

// The result of open() is not checked: a file that cannot be read gives an empty list. Empty
// parts, such as the one after the last CR LF, are dropped.
QStringList CsvLines(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QStringDecoder greek("windows-1253");
    return QString(greek(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class TestPersonMoves : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys are written one to a line, each ending in CR LF, in the single-byte Greek code page,
    // and read back as the same keys in the same order.
    void scenarioFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Σενάριο.SPS"));
        WriteScenarioFile(path, {QStringLiteral("Π01"), QStringLiteral("ΑΒΓ-7")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xd0\x30\x31\r\n\xc1\xc2\xc3-7\r\n"));
        f.close();
        QCOMPARE(ReadScenarioFile(path), (QStringList{QStringLiteral("Π01"), QStringLiteral("ΑΒΓ-7")}));

        // A key the code page cannot hold: nothing written, the old file stays.
        QVERIFY(!ErrorOf([&] { WriteScenarioFile(path, {QStringLiteral("中")}); }).isEmpty());
        // The failed write left the earlier file, so it still reads as two keys.
        QCOMPARE(ReadScenarioFile(path).size(), 2);

        // LF or CR LF, blanks around keys, blank lines and repeats.
        QFile lf(dir.filePath(QStringLiteral("lf.SPS")));
        QVERIFY(lf.open(QIODevice::WriteOnly));
        // LF and CR LF both end a line; blanks around a key are trimmed; blank lines are skipped;
        // a repeated key is kept once, in its first place.
        lf.write("\xd0\x30\x31\n  \xd0\x30\x32 \r\n\n\xd0\x30\x31\n");
        lf.close();
        QCOMPARE(ReadScenarioFile(lf.fileName()), (QStringList{QStringLiteral("Π01"), QStringLiteral("Π02")}));
        QVERIFY(ErrorOf([&] { ReadScenarioFile(dir.filePath(QStringLiteral("none.SPS"))); })
                    .contains(QStringLiteral("none.SPS")));
        // Only the file's own ".CSV" suffix is replaced, whatever its case, by "_ΥΛΙΚΩΝ.csv". The
        // ".csv.d" folder is left as it is.
        QCOMPARE(MaterialsCsvPath(QStringLiteral("/tmp/a.csv.d/Κινήσεις.CSV")),
                 QStringLiteral("/tmp/a.csv.d/Κινήσεις_ΥΛΙΚΩΝ.csv"));
    }

    // The documents are Π01 on 1/1 with expense type 7, Π02 on 15/1 with type 8, Π02 on 1/2 with
    // no type, and Π03 in company 2 on 31/1 with type 0. "which" picks the case set up in
    // whichDocuments.
    void whichDocuments_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("persons");
        QTest::newRow("a from code alone: that code") << 0 << QStringList{"Π02", "Π02"};
        // The to code is included, so both Π02 documents are listed.
        QTest::newRow("a to code alone: up to it") << 1 << QStringList{"Π01", "Π02", "Π02"};
        // A scenario with no codes selects all four documents, Π03's in company 2 among them.
        QTest::newRow("an empty scenario: all") << 2 << QStringList{"Π01", "Π02", "Π02", "Π03"};
        QTest::newRow("a scenario") << 3 << QStringList{"Π01", "Π03"};
        // 1/1 and 31/1 are both inside the range and 1/2 is outside, so only the second Π02
        // document drops out.
        QTest::newRow("boundary dates included") << 4 << QStringList{"Π01", "Π02", "Π03"};
        // Type 7 and the undetermined ones (no type, or 0) pass, so only Π02's type 8 document
        // drops out.
        QTest::newRow("expense types with the undetermined") << 5 << QStringList{"Π01", "Π02", "Π03"};
        QTest::newRow("expense types alone") << 6 << QStringList{"Π01"};
    }
    void whichDocuments()
    {
        QFETCH(int, which);
        QFETCH(QStringList, persons);
        TFixture f;
        f.Add(1, QStringLiteral("Π01"), QStringLiteral("ΤΑΓ"), QDate(2026, 1, 1), 10, 0, QStringLiteral("Euro"), 7);
        f.Add(1, QStringLiteral("Π02"), QStringLiteral("ΤΑΓ"), QDate(2026, 1, 15), 10, 0, QStringLiteral("Euro"), 8);
        f.Add(1, QStringLiteral("Π02"), QStringLiteral("ΤΑΓ"), QDate(2026, 2, 1), 10, 0);
        f.Add(2, QStringLiteral("Π03"), QStringLiteral("ΤΑΓ"), QDate(2026, 1, 31), 10, 0, QStringLiteral("Euro"), 0);
        TR1Criteria c = Everything();
        switch (which) {
        case 0:
            c.persons.from = QStringLiteral("π02"); // letter case aside
            break;
        case 1:
            c.persons.to = QStringLiteral("Π02");
            break;
        case 2:
            c.persons.scenario = true;
            break;
        case 3:
            c.persons.scenario = true;
            c.persons.codes = QStringList{QStringLiteral("Π01"), QStringLiteral("Π03")};
            break;
        case 4:
            c.fromOn = c.toOn = true;
            c.from = QDate(2026, 1, 1);
            c.to = QDate(2026, 1, 31);
            break;
        case 5:
        case 6:
            c.expenseScenario = true;
            c.expenseTypes = QStringList{QStringLiteral("7")};
            // Only row 5 accepts the undetermined; row 6 keeps type 7 alone.
            c.acceptUndetermined = which == 5;
            break;
        }
        QCOMPARE(f.Persons(c), persons);
    }

    // Π01's invoice (100 + 19 VAT) and payment cancel each other out. Π02 has 340750 drachmas,
    // which at 340.75 to the euro print as ~1.000,00; a note of type ΣΗΜ; and a type that does not
    // exist.
    void sidesBalancesAndConversion()
    {
        TFixture f;
        f.Add(1, QStringLiteral("Π01"), QStringLiteral("ΤΑΓ"), QDate(2026, 3, 1), 100, 19, QStringLiteral("Euro"), {}, 55);
        f.Add(1, QStringLiteral("Π01"), QStringLiteral("ΠΛΗ"), QDate(2026, 3, 2), 100, 19);
        f.Add(1, QStringLiteral("Π02"), QStringLiteral("ΤΑΓ"), QDate(2026, 3, 3), 340750, 0, QStringLiteral("Δραχ"));
        f.Add(1, QStringLiteral("Π02"), QStringLiteral("ΣΗΜ"), QDate(2026, 3, 4), 50, 0);
        f.Add(1, QStringLiteral("Π02"), QStringLiteral("ΧΧΧ"), QDate(2026, 3, 5), 60, 0); // no such type
        const QString text = f.Pages(Everything());
        QVERIFY2(text.contains(QStringLiteral("ΤΙΜ Α 55")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("119,00")));
        // The same gross amount appears with a minus sign as well as without one.
        QVERIFY(text.contains(QStringLiteral("-119,00")));
        QVERIFY(text.contains(QStringLiteral("~1.000,00")));
        // The person with a credit and a debit of the same amounts owes nothing.
        QVERIFY(text.contains(QStringLiteral("ΥΠΟΛΟΙΠΟ")));
        QVERIFY(text.contains(QStringLiteral("Γενικά Σύνολα")));
        QVERIFY(text.contains(QStringLiteral("Tέλος Εκτύπωσης")));
        // Laying the same report out a second time gives the same text, so a layout run keeps
        // nothing over for the next.
        QCOMPARE(f.Pages(Everything()), text); // built again: the same pages

        // The same in the CSV: the sides, the "~" mark, the running balance.
        QTemporaryDir dir;
        const TR1CsvFiles files = WriteR1Csv(f.db(), Everything(), TReportContext{}, dir.filePath(QStringLiteral("r.csv")));
        const QStringList lines = CsvLines(files.main);
        // Every line has 15 fields; fields 10 to 14 are debit net, credit net, debit VAT, credit
        // VAT and the running balance.
        QCOMPARE(lines.value(0).split(QLatin1Char(';')).size(), 15);
        const QStringList invoice = lines.filter(QStringLiteral("ΤΙΜ Α / 55")).value(0).split(QLatin1Char(';'));
        QCOMPARE(invoice.value(8), QStringLiteral("γραμμή 1 \\ γραμμή 2"));
        QCOMPARE(invoice.mid(10), (QStringList{"", "100,00", "", "19,00", "119,00"}));
        const QStringList payment = lines.filter(QStringLiteral(";ΠΛΗ;")).value(0).split(QLatin1Char(';'));
        // After the payment, Π01's balance is 0, which is written as an empty field.
        QCOMPARE(payment.mid(10), (QStringList{"100,00", "", "19,00", "", ""}));
        const QStringList drachmas = lines.filter(QStringLiteral("~")).value(0).split(QLatin1Char(';'));
        QCOMPARE(drachmas.value(9), QStringLiteral("~"));
        // Field 9 carries the "~" mark and field 11 the converted credit: 340750 / 340.75 = 1000.
        QCOMPARE(drachmas.value(11), QStringLiteral("1.000,00"));
        const QStringList missing = lines.filter(QStringLiteral(";ΧΧΧ;")).value(0).split(QLatin1Char(';'));
        // A type that does not exist puts nothing on either side.
        QCOMPARE(missing.mid(10, 4), (QStringList{"", "", "", ""})); // listed, without amounts
        const QStringList person = lines.filter(QStringLiteral("_Σύνολα Προσώπου:(Π01)")).value(0).split(QLatin1Char(';'));
        QCOMPARE(person.mid(10), (QStringList{"100,00", "100,00", "19,00", "19,00", ""}));
        // The grand total is the last line, with its label in field 2 between spaces.
        QCOMPARE(lines.last().split(QLatin1Char(';')).value(2), QStringLiteral(" Γενικά Σύνολα "));
    }

    // Each of the three persons has 10 + 20 = 30 on the credit side. The summary prints three
    // person footers and one company total, but no person headings and no document lines.
    void summaryOfThreePersons()
    {
        TFixture f;
        for (const char* p : {"Π01", "Π02", "Π03"}) {
            f.Add(1, QString::fromUtf8(p), QStringLiteral("ΤΑΓ"), QDate(2026, 4, 1), 10, 0);
            f.Add(1, QString::fromUtf8(p), QStringLiteral("ΤΑΓ"), QDate(2026, 4, 2), 20, 0);
        }
        TR1Criteria c = Everything();
        c.summary = true;
        const QString text = f.Pages(c);
        QCOMPARE(text.count(QStringLiteral("Σύνολα Προσώπου")), 3);
        QCOMPARE(text.count(QStringLiteral("Σύνολα Εταιρείας")), 1);
        QVERIFY(!text.contains(QStringLiteral("Πρόσωπο :")));
        QVERIFY(!text.contains(QStringLiteral("ΤΙΜ Α")));
        // Each person's sums stand alone although no heading printed: credit,
        // gross credit, balance and amount balance of 30 in each footer.
        QCOMPARE(text.count(QStringLiteral("30,00")), 3 * 4);
        QVERIFY(text.contains(QStringLiteral("90,00")));
    }

    // The longest name in wide capitals is printed whole in the person's
    // heading and sums; the tax number has a line of its own: neither shares
    // a stretch of paper with another text.
    void longNameKeepsItsRoom()
    {
        TFixture f;
        // The name is cut to 30 characters.
        const QString name = QStringLiteral("ΤΕΧΝΙΚΗ ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ ΩΜΕΓΑ ΑΕ").left(30);
        f.db()->Exec(QStringLiteral("UPDATE PERSONS SET FIRM = ?, AFM = '123456783' WHERE CD = 'Π01'"), {name});
        f.Add(1, QStringLiteral("Π01"), QStringLiteral("ΤΑΓ"), QDate(2026, 4, 1), 10, 0);
        TPrnR1 report(ReportContextOf(*Global().Session), f.db(), Everything());
        report.SetSource(PersonMovementRows(f.db(), Everything()));
        const TReportDocument doc = LayoutReport(report);
        // Only the first page's draw operations are checked.
        QVERIFY(!doc.pages.empty());
        const std::vector<TDrawOp>& ops = doc.pages.front().ops;
        int whole = 0;
        bool taxNumber = false;
        for (const TDrawOp& op : ops) {
            if (op.kind != TDrawOp::Text || op.text.isEmpty())
                continue;
            // Any text ending with the full name counts: the heading and the sums must each show
            // it whole.
            if (op.text.endsWith(name))
                ++whole;
            taxNumber = taxNumber || op.text == QStringLiteral("ΑΦΜ 123456783");
            // Only the sums text and the tax number line are checked against every other text on
            // the page.
            if (!op.text.startsWith(QStringLiteral("Σύνολα Προσώπου")) && !op.text.startsWith(QStringLiteral("ΑΦΜ")))
                continue;
            for (const TDrawOp& other : ops) {
                if (&other == &op || other.kind != TDrawOp::Text || other.text.isEmpty())
                    continue;
                const QRectF a(op.x, op.y, op.w, op.h), b(other.x, other.y, other.w, other.h);
                const QRectF common = a.intersected(b);
                // Rectangles that merely touch, or overlap by less than 0.05 in either direction,
                // count as not sharing paper.
                QVERIFY2(common.width() < 0.05 || common.height() < 0.05,
                         qPrintable(op.text + QStringLiteral(" / ") + other.text));
            }
        }
        QCOMPARE(whole, 2); // heading and sums
        QVERIFY(taxNumber);
    }

    // WriteR1Csv writes the main and materials files once. Laying the report out twice afterwards,
    // as printing and exporting from the preview do, must leave the main file's lines unchanged.
    void csvOncePerRun()
    {
        TFixture f;
        f.Add(1, QStringLiteral("Π01"), QStringLiteral("ΤΑΓ"), QDate(2026, 5, 1), 10, 0);
        // TrnId 1 links this material line to the first document added, whose Trn_Id is 1.
        f.db()->Exec(QStringLiteral("INSERT INTO INV (InvId, TrnId, MaterCode, MaterDescr, Quantity, UnitPrice, "
                                    "NetValue, VatValue, Total) VALUES (1, 1, 'S-8', 'Σίδηρος', 2, 5, 10, 0, 10)"));
        TR1Criteria c = Everything();
        c.printMaterials = true;
        QTemporaryDir dir;
        const TR1CsvFiles files = WriteR1Csv(f.db(), c, TReportContext{}, dir.filePath(QStringLiteral("r.csv")));
        const QStringList before = CsvLines(files.main);
        // Printing and exporting from the preview build the pages again.
        TPrnR1 report(ReportContextOf(*Global().Session), f.db(), c);
        report.SetSource(PersonMovementRows(f.db(), c));
        const QString pages = DumpPages(LayoutReport(report));
        LayoutReport(report);
        QVERIFY(pages.contains(QStringLiteral("Σίδηρος")));
        QCOMPARE(CsvLines(files.main), before);
        QCOMPARE(before.size(), 7); // heading, company, person, row, two totals, grand total
        const QStringList lines = CsvLines(files.materials);
        // The materials file holds a heading and one row for the single material line.
        QCOMPARE(lines.size(), 2);
        // Fields 4 to 7 are the code, the description, the quantity as written (2) and the unit
        // price with two decimals (5,00).
        QCOMPARE(lines.value(1).split(QLatin1Char(';')).mid(4, 4),
                 (QStringList{"S-8", "Σίδηρος", "2", "5,00"}));
    }
};

QTEST_MAIN(TestPersonMoves)
#include "test_personmoves.moc"
