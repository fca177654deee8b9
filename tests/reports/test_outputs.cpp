// Outputs of printouts: PDF, Excel, OpenDocument, text and CSV files, the
// code page 1253 and file errors.

#include "sampleprintouts.h"

#include "core/globaldata.h"
#include "data/vareloerror.h"
#include "reportengine/csvwriter.h"
#include "reportengine/reportexport.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpainter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace varelo;
using namespace varelo::sample;

namespace {

// Runs a tool and returns what it printed; fails the test when it fails.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // An empty string comes back when the tool runs longer than 60 seconds or exits with a
    // non-zero code; its error output goes to the log, and the caller's checks on the text then
    // fail.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that cannot be opened reads as an empty array, so a comparison with the expected bytes
// fails instead of throwing.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Limits the size of any file this process writes while it lives, as a
// full disk would: a write beyond it fails (EFBIG) instead of ending the
// process.
class TFileSizeLimit {
public:
    // The old limit and the old SIGXFSZ handling are saved first so the destructor can put them
    // back. SIGXFSZ is ignored because its default action on passing RLIMIT_FSIZE ends the
    // process. Only the soft limit (rlim_cur) changes; the hard limit stays as it was.
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the old signal handling returns, so no write in between can raise
    // SIGXFSZ with its default action.
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_signal);
    }

private:
    // The limits found at construction, restored as they were.
    rlimit m_saved{};
    // What SIGXFSZ did before, as signal() returned it.
    sighandler_t m_signal = SIG_DFL;
};

// The CSV outputs are checked in this single-byte Greek code page, so one byte stands for one
// character.
QString From1253(const QByteArray& bytes) {
    return QStringDecoder("windows-1253").decode(bytes);
}

} // namespace

// Each slot runs with a fresh TGlobalData installed by init(), and removed by cleanup(), while all
// slots share one temporary directory.
class TestOutputs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every slot, so no global state carries from one slot to the next;
    // m_dir is created once with the object, so files from earlier slots stay in it.
    void init() {
        m_data = std::make_unique<TGlobalData>();
        SetGlobal(m_data.get());
        QVERIFY(m_dir.isValid());
    }
    // Runs after every slot, so the global no longer points at data that the next init() replaces.
    void cleanup() { SetGlobal(nullptr); }

    // The same printout is written twice, directly and from its laid-out document, and both PDFs
    // must give back the Greek titles, the company name and a page count that matches the layout.
    void pdfHoldsTheGreekText() {
        TPrnMovements printout;
        printout.SetData(MovementRows(2, 2, 30));
        const TReportDocument document = LayoutReport(printout);
        const QString built = m_dir.filePath(QStringLiteral("built.pdf"));
        const QString prepared = m_dir.filePath(QStringLiteral("prepared.pdf"));
        WritePdf(printout, built);
        WritePdf(document, prepared);
        for (const QString& path : {built, prepared}) {
            const QString text =
                Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
            QVERIFY(text.contains(QStringLiteral("Κινήσεις Καρτελλών / Προσώπων")));
            QVERIFY(text.contains(QStringLiteral("Σύνολα Εταιρείας")));
            QVERIFY(text.contains(QStringLiteral("Οικοδομική Αιγαίου ΑΕ")));
            // The last page's number must follow "Σελίδα:", so a PDF with more or fewer pages than
            // the layout fails here.
            QVERIFY(text.contains(
                QRegularExpression(QStringLiteral("Σελίδα:\\s+%1\\s").arg(document.pages.size()))));
            // pdftotext ends every page with a form feed.
            QCOMPARE(int(text.count(QLatin1Char('\f'))), int(document.pages.size()));
        }
    }

    // 80 companies take two pages, so pdftotext reports two form feeds and the last company must
    // be on the second page.
    void pdfOfAListWithAPicture() {
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        TReportTable rows = TPrnCompanies::Columns();
        for (int i = 1; i <= 80; ++i)
            rows.AddRow({i, QStringLiteral("Εταιρεία %1").arg(i), QDate(2002, 1, 1)});
        printout.SetData(rows);
        const QString path = m_dir.filePath(QStringLiteral("companies.pdf"));
        WriteReport(printout, TReportFormat::Pdf, path);
        const QString text = Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QCOMPARE(int(text.count(QLatin1Char('\f'))), 2);
        QVERIFY(text.contains(QStringLiteral("Εταιρεία 80")));
        // One picture on each page.
        const QStringList images = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // pdfimages -list prints two heading lines, then one line per picture: 4 lines means 2
        // pictures, one for each of the two pages.
        QCOMPARE(images.size(), 2 + 2); // two heading lines
    }

    // The Excel file is read back through xlsx2csv: a heading plus six rows, with amounts stored
    // as numbers (1500.5 with a dot) rather than as Greek-formatted text like 1.500,50.
    void xlsxReadsBackWithItsNumbers() {
        TPrnMovements printout;
        printout.SetData(MovementRows(1, 2, 3));
        const QString path = m_dir.filePath(QStringLiteral("movements.xlsx"));
        WriteReport(printout, TReportFormat::Excel, path);
        const QStringList lines =
            Run(QStringLiteral("xlsx2csv"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0].trimmed(),
                 QStringLiteral("Κωδ.Προσώπου,Πρόσωπο,Ημ/νία,Αιτιολογία,Σχόλια,Χρέωση (-),Πίστωση (+)"));
        // Row 1: a debit of 1500,50 euros; row 3: a credit of 2000.
        QVERIFY2(lines[1].startsWith(QStringLiteral("Π001,Οικοδομική Αιγαίου ΑΕ,")), qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(QStringLiteral(",1500.5")), qPrintable(lines[1]));
        // A credit row has 0 in the debit column and 2000 in the credit column.
        QVERIFY2(lines[3].trimmed().endsWith(QStringLiteral(",0,2000")), qPrintable(lines[3]));
        // A semicolon alone needs no quotes in comma-separated output, so the quoting here comes
        // from the doubled quotes inside the text.
        QVERIFY2(lines[4].contains(QStringLiteral("\"Εξόφληση; \"\"τελική\"\" δόση\"")),
                 qPrintable(lines[4]));
    }

    // Each row gives the fields and the exact line expected: fields joined by ';' and ended by CR
    // LF. A field with ';', a quote or a line break is quoted, and quotes inside it are doubled.
    void csvLines_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringList{"ΤΙΜ", "Τιμολόγιο", "1.234,50"} << "ΤΙΜ;Τιμολόγιο;1.234,50\r\n";
        QTest::newRow("empty fields") << QStringList{"", "α", ""} << ";α;\r\n";
        QTest::newRow("separator quoted") << QStringList{"α;β"} << "\"α;β\"\r\n";
        QTest::newRow("quotes doubled") << QStringList{"Ο \"Αετός\""} << "\"Ο \"\"Αετός\"\"\"\r\n";
        QTest::newRow("line break quoted")
            << QStringList{"πρώτη\nδεύτερη", "x"} << "\"πρώτη\nδεύτερη\";x\r\n";
        QTest::newRow("euro sign and accents") << QStringList{"€ Άλφα ΰ"} << "€ Άλφα ΰ\r\n";
    }

    void csvLines() {
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        const QByteArray bytes = TCsvWriter::EncodeLine(fields, 1, {}, QStringLiteral("x.csv"));
        QCOMPARE(From1253(bytes), expected);
        // Code page 1253 has one byte per character, the euro sign and the accented letters
        // included, so the byte count equals the character count.
        QCOMPARE(bytes.size(), expected.size()); // one byte a character
    }

    // A character outside code page 1253 stops the export. The message names the character, the
    // line (heading 1, first company 2, second company 3), the column and the file.
    void csvRefusesCharactersOutside1253() {
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        TReportTable rows = TPrnCompanies::Columns();
        rows.AddRow({1, QStringLiteral("Αιγαίου ΑΤΕ"), QDate(2001, 1, 1)});
        rows.AddRow({2, QStringLiteral("Κατασκευές 建筑 ΕΠΕ"), QDate(2001, 1, 1)});
        printout.SetData(rows);
        const QString path = m_dir.filePath(QStringLiteral("companies.csv"));
        try {
            WriteReport(printout, TReportFormat::Csv, path);
            QFAIL("no error");
        } catch (const VareloError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("«建»")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("γραμμής 3")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("«Περιγραφή»")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("companies.csv")), qPrintable(e.message()));
        }
        // A failed export leaves no file, not even a partial one.
        QVERIFY(!QFile::exists(path));
    }

    // The heading comes from the column titles. Dates are written as dd/MM/yyyy and a null date as
    // an empty field; a description with ';' is quoted.
    void csvOfTheDetailColumns() {
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        TReportTable rows = TPrnCompanies::Columns();
        rows.AddRow({1, QStringLiteral("Αιγαίου; ΑΤΕ"), QDate(2001, 3, 15)});
        rows.AddRow({2, QStringLiteral("Ηπείρου ΟΕ"), QVariant()});
        printout.SetData(rows);
        const QString path = m_dir.filePath(QStringLiteral("companies.csv"));
        WriteReport(printout, TReportFormat::Csv, path);
        QCOMPARE(From1253(ReadAll(path)), QStringLiteral("Κωδικός;Περιγραφή;Ημερομηνία Εισαγωγής\r\n"
                                                         "1;\"Αιγαίου; ΑΤΕ\";15/03/2001\r\n"
                                                         "2;Ηπείρου ΟΕ;\r\n"));
    }

    void csvWriterLineByLine() {
        const QString path = m_dir.filePath(QStringLiteral("book.csv"));
        TCsvWriter csv;
        csv.Open(path);
        csv.SetColumnNames({QStringLiteral("Ημ/νία"), QStringLiteral("Σημειώσεις")});
        csv.WriteLine({QStringLiteral("Ημ/νία"), QStringLiteral("Σημειώσεις")});
        csv.WriteLine({QStringLiteral("01/02/2003"), QStringLiteral("Από μεταφορά")});
        try {
            csv.WriteLine({QStringLiteral("02/02/2003"), QStringLiteral("Ωμέγα ≠ 1253")});
            QFAIL("no error");
        } catch (const VareloError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("γραμμής 3, στήλη «Σημειώσεις»")),
                     qPrintable(e.message()));
        }
        csv.Close();
        // The line that failed is neither counted nor written, so the file keeps only the two
        // lines before it.
        QCOMPARE(csv.LinesWritten(), 2);
        QCOMPARE(From1253(ReadAll(path)), QStringLiteral("Ημ/νία;Σημειώσεις\r\n01/02/2003;Από μεταφορά\r\n"));
    }

    // The text format is UTF-8. Each column is as wide as its heading or its widest value,
    // whichever is larger: «Περιγραφή» has 9 letters and «Αιγαίου ΑΤΕ» 11, so it gets 11 dashes.
    // Columns are two spaces apart, and numbers are right-aligned.
    void textAndOpenDocument() {
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        TReportTable rows = TPrnCompanies::Columns();
        rows.AddRow({1, QStringLiteral("Αιγαίου ΑΤΕ"), QDate(2001, 3, 15)});
        rows.AddRow({123, QStringLiteral("Ηπείρου ΟΕ"), QDate(2002, 4, 1)});
        printout.SetData(rows);

        const QString text = m_dir.filePath(QStringLiteral("companies.txt"));
        WriteReport(printout, TReportFormat::Text, text);
        QCOMPARE(QString::fromUtf8(ReadAll(text)),
                 QStringLiteral("Κατάσταση Εταιριών\n\n"
                                "Κωδικός  Περιγραφή    Ημερομηνία Εισαγωγής\n"
                                "-------  -----------  --------------------\n"
                                "      1  Αιγαίου ΑΤΕ  15/03/2001\n"
                                "    123  Ηπείρου ΟΕ   01/04/2002\n"));

        const QString odt = m_dir.filePath(QStringLiteral("companies.odt"));
        WriteReport(printout, TReportFormat::OpenDocument, odt);
        const QByteArray bytes = ReadAll(odt);
        // The OpenDocument file is a zip archive (the PK signature) holding the OpenDocument text
        // media type.
        QVERIFY(bytes.startsWith("PK"));
        QVERIFY(bytes.contains("application/vnd.oasis.opendocument.text"));
    }

    // One row per format in ReportFormats(), named by its file extension.
    void fileErrorsNameTheFile_data() {
        QTest::addColumn<int>("format");
        for (TReportFormat format : ReportFormats())
            QTest::newRow(qPrintable(FormatExtension(format))) << int(format);
    }

    // The path goes through folders that do not exist, so every format fails to open its file. The
    // message must hold the path and, after it, the system's reason.
    void fileErrorsNameTheFile() {
        QFETCH(int, format);
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        TReportTable rows = TPrnCompanies::Columns();
        rows.AddRow({1, QStringLiteral("Αιγαίου ΑΤΕ"), QDate(2001, 3, 15)});
        printout.SetData(rows);
        const QString path =
            m_dir.filePath(QStringLiteral("missing/folder/out.") + FormatExtension(TReportFormat(format)));
        try {
            WriteReport(printout, TReportFormat(format), path);
            QFAIL("no error");
        } catch (const VareloError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            // The system's reason follows the name.
            QVERIFY2(e.message().section(QLatin1Char('\n'), 1).trimmed().size() > 3, qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(path));
    }

    // A disk that takes no more (a limit on the size of the files this
    // process writes): every format reports the failure with the system's
    // reason in Greek, and the file of that name, written before, stays as
    // it was, with no temporary file beside it.
    void fullDiskLeavesTheFileAsItWas_data() {
        QTest::addColumn<int>("format");
        for (TReportFormat format : ReportFormats())
            QTest::newRow(qPrintable(FormatExtension(format))) << int(format);
    }

    // A file of that name already holds "before"; the export under a 32 KiB limit must fail, name
    // the file and leave those six bytes untouched.
    void fullDiskLeavesTheFileAsItWas() {
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("κινήσεις.") + FormatExtension(TReportFormat(format)));
        {
            // The inner scope closes this file before the report is written over it.
            QFile before(path);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("before");
        }
        TPrnMovements printout;
        printout.SetData(MovementRows(4, 20, 40));
        QString message;
        {
            // The limit lives only inside this block, so the later checks, and the other slots,
            // run without it.
            const TFileSizeLimit limit(32 * 1024);
            try {
                WriteReport(printout, TReportFormat(format), path);
            } catch (const VareloError& e) {
                message = e.message();
            }
        }
        QVERIFY2(message.startsWith(QStringLiteral("Σφάλμα στο αρχείο ") + path), qPrintable(message));
        // Rejects a message whose reason is a generic text containing "Unknown", rather than the
        // system's own reason.
        QVERIFY2(!message.contains(QStringLiteral("Unknown")), qPrintable(message));
        QCOMPARE(ReadAll(path), QByteArray("before"));
        // Hidden files are listed too, so a leftover temporary file of any name would show up next
        // to the original.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

        // The same line by line: a writer that fails keeps nothing.
        if (TReportFormat(format) != TReportFormat::Csv)
            return;
        // CSV is also checked through TCsvWriter line by line. About 5000 lines of some 45
        // characters go well past the 16 KiB limit, so the failure comes either from WriteLine or
        // from Close, both inside the try. Afterwards the message must report the file as too
        // large, and the old content must survive.
        TCsvWriter csv;
        csv.Open(path);
        message.clear();
        {
            const TFileSizeLimit limit(16 * 1024);
            try {
                for (int i = 0; i < 5000; ++i)
                    csv.WriteLine({QString::number(i), QStringLiteral("Γραμμή με αρκετό κείμενο για να γεμίσει")});
                csv.Close();
            } catch (const VareloError& e) {
                message = e.message();
            }
        }
        QVERIFY2(message.contains(QStringLiteral("πολύ μεγάλο")), qPrintable(message));
        QCOMPARE(ReadAll(path), QByteArray("before"));
    }

    void formatsByFileName() {
        // Extensions match whatever their letter case, so ".PDF" gives Pdf; an extension with no
        // format gives an empty optional.
        QCOMPARE(FormatFromFileName(QStringLiteral("/tmp/Κατάσταση.PDF")), std::optional(TReportFormat::Pdf));
        QCOMPARE(FormatFromFileName(QStringLiteral("a.xlsx")), std::optional(TReportFormat::Excel));
        QCOMPARE(FormatFromFileName(QStringLiteral("a.csv")), std::optional(TReportFormat::Csv));
        QVERIFY(!FormatFromFileName(QStringLiteral("a.doc")).has_value());
    }

private:
    // Owned by the test object; Global() points to it only between init() and cleanup().
    std::unique_ptr<TGlobalData> m_data;
    // One directory for all slots, removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestOutputs)
#include "test_outputs.moc"
