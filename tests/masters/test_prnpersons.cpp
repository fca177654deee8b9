/*
 * Tests the persons list as ready rows, as a streamed printout, as a CSV file and through the
 * admin command line. Each test fills a fresh database with the same four persons through
 * AddPersons. The tests then check the order, the filters and the title that TPersonsCriteria
 * chooses. They also check that the printout laid out from a row list matches the one streamed
 * from the database. The CSV file is read back as code page 1253 and checked line by line.
 */
#include "app/admincommands.h"
#include "core/globaldata.h"
#include "core/datafolder.h"
#include "data/enhdatabase.h"
#include "masters/prnpersons.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/testdatabase.h"

#include <QProcess>
#include <QStringDecoder>
#include <QtTest>

using namespace varelo;

namespace {

// Four persons: one active, one responsible, one both, one neither.
void AddPersons(TEnhDatabase* db)
{
    // Every person below points to this category through CAT_CD, and its description is what the
    // printout and the CSV "Κατηγορία" column show.
    db->Exec(QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, Worker) VALUES ('ΥΠΑ', 'Υπάλληλοι', ?)"), {true});
    struct P {
        int id;
        const char *code, *firm, *afm;
        bool active, responsible;
    };
    // Codes, names and tax numbers are in different orders, so each sort order gives its own
    // sequence. By code the result is Π01..Π04, by name Π04,Π03,Π02,Π01, and by tax number
    // Π02,Π01,Π03,Π04. Π04's name holds a ";" so that the CSV quoting can be checked.
    const P persons[] = {{1, "Π04", "Αλφα Δομική; ΑΕ", "094000004", true, false},
                         {2, "Π02", "Γάμμα Σίδερα", "094000001", false, true},
                         {3, "Π03", "Βήτα Ξυλεία", "094000003", true, true},
                         {4, "Π01", "Δέλτα Μάρμαρα", "094000002", false, false}};
    // All persons share every other column. Tel2 is a null QString, which becomes an empty CSV
    // field, and the comment holds double quotes, which the CSV must double.
    for (const P& p : persons)
        db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, AFM, DOY, CAT_CD, RESP, STR, StrNo, City, ZIP_CD, "
                                "Tel1, Tel2, FAX, email, Comments, Active, Responsible) "
                                "VALUES (?, ?, ?, ?, ?, 'ΥΠΑ', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {p.id, QString::fromUtf8(p.code), QString::fromUtf8(p.firm), QString::fromLatin1(p.afm),
                  QStringLiteral("Α' ΑΘΗΝΩΝ"), QStringLiteral("Νίκος"), QStringLiteral("Πατησίων"),
                  QStringLiteral("12"), QStringLiteral("Αθήνα"), QStringLiteral("11257"),
                  QStringLiteral("2101234567"), QString(), QStringLiteral("2107654321"),
                  QStringLiteral("info@example.gr"), QStringLiteral("σχόλιο \"α\""), p.active, p.responsible});
}

// Keeps the rows' order, so one comparison checks both which persons were chosen and how they were
// sorted.
QStringList Codes(const QList<TPersonListRow>& rows)
{
    QStringList codes;
    for (const TPersonListRow& r : rows)
        codes << r.code;
    return codes;
}

// Returns an empty string when the file cannot be opened, so a missing file fails the later
// comparisons instead of throwing.
QString ReadGreek(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The CSV is written in code page 1253, so it must be decoded the same way before Greek text
    // can be compared.
    QStringDecoder greek("windows-1253");
    return greek(f.readAll());
}

} // namespace

class TestPrnPersons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The two narrowing boxes combine with OR; each adds its caption to the title.
    void criteria_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("responsible");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("title");
        // Base title with no filter; each filter appends its own "-Μόνο οι ..." caption in the
        // order active, then responsible.
        const QString all = QStringLiteral("Κατάσταση Προσώπων");
        QTest::newRow("all by code") << int(TPersonsCriteria::ByCode) << false << false
                                     << QStringList{"Π01", "Π02", "Π03", "Π04"} << all;
        QTest::newRow("all by name") << int(TPersonsCriteria::ByName) << false << false
                                     << QStringList{"Π04", "Π03", "Π02", "Π01"} << all;
        QTest::newRow("all by tax number") << int(TPersonsCriteria::ByTaxNumber) << false << false
                                           << QStringList{"Π02", "Π01", "Π03", "Π04"} << all;
        // Only ids 1 and 3 are active; sorted by code they come out as Π03, Π04.
        QTest::newRow("active") << int(TPersonsCriteria::ByCode) << true << false << QStringList{"Π03", "Π04"}
                                << all + QStringLiteral("-Μόνο οι Ενεργοί");
        QTest::newRow("responsible") << int(TPersonsCriteria::ByCode) << false << true << QStringList{"Π02", "Π03"}
                                     << all + QStringLiteral("-Μόνο οι Υπεύθυνοι");
        // Both boxes together give active OR responsible: ids 1, 2 and 3. Only Π01, which is
        // neither, is left out.
        QTest::newRow("either") << int(TPersonsCriteria::ByCode) << true << true << QStringList{"Π02", "Π03", "Π04"}
                                << all + QStringLiteral("-Μόνο οι Ενεργοί-Μόνο οι Υπεύθυνοι");
    }
    void criteria()
    {
        QFETCH(int, order);
        QFETCH(bool, active);
        QFETCH(bool, responsible);
        QFETCH(QStringList, codes);
        QFETCH(QString, title);
        TTestDatabase t;
        AddPersons(t.db());
        // The order travels through the data table as an int and is cast back to the enum here.
        const TPersonsCriteria criteria{TPersonsCriteria::TOrder(order), active, responsible};
        QCOMPARE(criteria.Title(), title);
        const QList<TPersonListRow> rows = ListPersons(t.db(), criteria);
        QCOMPARE(Codes(rows), codes);

        // The laid-out pages show the title and each person in that order.
        TPrnPersons printout(ReportContextOf(*Global().Session), criteria.Title());
        printout.SetData(TPrnPersons::Rows(rows));
        const QString dump = DumpPages(LayoutReport(printout));
        // DumpPages writes each text in quotes, so searching for the quoted title matches one
        // whole text item, not part of a longer one.
        QVERIFY2(dump.contains(QStringLiteral("\"%1\"").arg(title)), qPrintable(dump));
        // Read from the database as the pages are laid out, the same pages,
        // build after build.
        TPrnPersons streamed(ReportContextOf(*Global().Session), criteria.Title());
        // Second printout: PersonRows reads from the database while the pages are laid out, and
        // its dump must equal the one built from ready rows.
        streamed.SetSource(TPrnPersons::PersonRows(t.db(), criteria));
        QCOMPARE(DumpPages(LayoutReport(streamed)), dump);
        // Laid out a second time, the streamed source must give the same pages again, so reading
        // it must start over each time.
        QCOMPARE(DumpPages(LayoutReport(streamed)), dump);
        // The page caption has two spaces before the number.
        QVERIFY(dump.contains(QStringLiteral("\"Σελίδα:  1\"")));
        // Each code must be found after the previous one. Because next must be greater than at,
        // not merely not-negative, the first code must also come after the title.
        qsizetype at = 0;
        for (const QString& code : codes) {
            const qsizetype next = dump.indexOf(QStringLiteral("\"%1\"").arg(code), at);
            QVERIFY2(next > at, qPrintable(code));
            at = next;
        }
        // A code is on the pages exactly when the criteria selected it; a filtered-out person must
        // not appear anywhere.
        for (const QString& code : {"Π01", "Π02", "Π03", "Π04"})
            QCOMPARE(dump.contains(QStringLiteral("\"%1\"").arg(code)), codes.contains(code));
        // Π03 is both active and responsible, so its flags print as "Ναι/Ναι". The printout joins
        // street and number with a space, while the CSV does not.
        if (codes.contains(QStringLiteral("Π03"))) {
            QVERIFY(dump.contains(QStringLiteral("\"Ναι/Ναι\"")));
            QVERIFY(dump.contains(QStringLiteral("\"Πατησίων 12\"")));
            QVERIFY(dump.contains(QStringLiteral("\"Υπάλληλοι\"")));
        }
    }

    // The CSV file: title line, headings, one line per person; fields with
    // ";" or quotes quoted; street and number run together; code page 1253.
    void csvFile()
    {
        TTestDatabase t;
        AddPersons(t.db());
        // Sorted by code, only active persons: Π03 and Π04.
        const TPersonsCriteria criteria{TPersonsCriteria::ByCode, true, false};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("persons.csv"));
        // WriteCsv has two forms: from ready rows, and straight from the database with the
        // criteria. Both must give the same file.
        TPrnPersons::WriteCsv(ListPersons(t.db(), criteria), criteria.Title(), path);
        const QString streamedPath = dir.filePath(QStringLiteral("streamed.csv"));
        TPrnPersons::WriteCsv(t.db(), criteria, streamedPath);
        QCOMPARE(ReadGreek(streamedPath), ReadGreek(path));
        // Lines end in CRLF, and SkipEmptyParts drops the empty piece after the final line break.
        const QStringList lines = ReadGreek(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Title line, heading line, then one line each for Π03 and Π04.
        QCOMPARE(lines.size(), 4);
        // Three empty fields come before the title.
        QCOMPARE(lines[0], QStringLiteral(";;;Κατάσταση Προσώπων-Μόνο οι Ενεργοί"));
        QCOMPARE(lines[1], QStringLiteral("Κωδικός;Επωνυμία;Υπεύθυνος;Διεύθυνση;Πόλη;Τ.Κ.;Τηλ1;Τηλ2.;FAX.;email;"
                                          "Α.Φ.Μ.;Δ.Ο.Υ;Κατηγορία;Σχόλια"));
        // Street and number run together ("Πατησίων12"), the null Tel2 is an empty field, and the
        // comment is quoted with its inner quotes doubled.
        QCOMPARE(lines[2], QStringLiteral("Π03;Βήτα Ξυλεία;Νίκος;Πατησίων12;Αθήνα;11257;2101234567;;2107654321;"
                                          "info@example.gr;094000003;Α' ΑΘΗΝΩΝ;Υπάλληλοι;\"σχόλιο \"\"α\"\"\""));
        // The name holding ";" is quoted so it stays one field.
        QVERIFY2(lines[3].startsWith(QStringLiteral("Π04;\"Αλφα Δομική; ΑΕ\";Νίκος;")), qPrintable(lines[3]));
    }

    // The command-line tool writes the same CSV file, and the printout as PDF.
    void adminPrintsPersons()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        // The database is opened in its own block so it is closed before the admin command opens
        // the same folder.
        DataFolder::Create(folder);
        {
            TEnhDatabase db(QStringLiteral("fill"));
            DataFolder::Open(&db, folder);
            AddPersons(&db);
        }
        // Runs the command with empty input and captures its output. The output is printed only
        // when the command fails, so a failing run shows why.
        auto run = [](const QStringList& args) {
            QString in, out, err;
            QTextStream sin(&in), sout(&out), serr(&err);
            const int code = RunAdminCommand(args, sin, sout, serr);
            sout.flush();
            serr.flush();
            if (code != 0)
                qWarning("%s", qPrintable(out + err));
            return code;
        };
        const QString csv = dir.filePath(QStringLiteral("persons.csv"));
        // The CSV and PDF runs differ only in the target path's extension.
        QCOMPARE(run({QStringLiteral("print"), QStringLiteral("persons"), folder, csv}), 0);
        const QStringList lines = ReadGreek(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // No filter here: title, heading and all four persons, sorted by code from Π01 to Π04.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral(";;;Κατάσταση Προσώπων"));
        QVERIFY(lines[2].startsWith(QStringLiteral("Π01;Δέλτα Μάρμαρα;")));
        QVERIFY(lines[5].startsWith(QStringLiteral("Π04;\"Αλφα Δομική; ΑΕ\";")));

        const QString pdf = dir.filePath(QStringLiteral("persons.pdf"));
        QCOMPARE(run({QStringLiteral("print"), QStringLiteral("persons"), folder, pdf}), 0);
        // The PDF's content is not checked, only that something was written.
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QString categoriesPdf = dir.filePath(QStringLiteral("categories.pdf"));
        QCOMPARE(run({QStringLiteral("print"), QStringLiteral("categories"), folder, categoriesPdf}), 0);
        // Only when VARELO_SHOTS is set are both PDFs turned into PNG images at 60 dpi with
        // pdftoppm, inside that folder. The exit codes of these runs are ignored.
        if (!qEnvironmentVariableIsEmpty("VARELO_SHOTS")) {
            const QString shots = qEnvironmentVariable("VARELO_SHOTS");
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                           QStringLiteral("60"), pdf, shots + QStringLiteral("/persons-pdf")});
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), categoriesPdf,
                               shots + QStringLiteral("/categories-pdf")});
        }
    }
};

QTEST_MAIN(TestPrnPersons)
#include "test_prnpersons.moc"
