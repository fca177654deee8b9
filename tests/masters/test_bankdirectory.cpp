/*
 * Tests the import of a directory of bank branches keyed by HEBIC code: NextTok takes one field
 * off a line, SplitLine turns a line into seven fields, and Import or ImportText write the
 * branches into the BanksGR table. Most import tests first seed one old row with ImportText, then
 * check the returned count, Count(), and column values read through Value. Refused input is
 * checked through the message ErrorOf catches and through the seeded row staying as it was, which
 * shows that a failed import writes nothing. WriteFile puts the bytes under test into a temporary
 * directory, in UTF-8, Windows-1253, UTF-16 or UTF-32 with a mark, or in deliberately broken
 * forms.
 */
#include "data/enhdatabase.h"
#include "core/textfile.h"
#include "masters/bankdirectory.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QStringEncoder>
#include <QtTest>

#include <sys/stat.h>

using namespace varelo;

namespace {

// Always writes banks.csv in dir, truncating any earlier one; the results of open and write are
// not checked.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("banks.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// Encodes to Windows-1253 bytes, the form the "1253" rows use.
QByteArray Greek(const QString& text)
{
    QStringEncoder encoder("windows-1253");
    return encoder(text);
}

// A file as the association sends it: a comment, the header, blank lines.
const QString GoodFile = QStringLiteral(
    "; Κατάλογος καταστημάτων\r\n"
    "Τράπεζα;HEBIC;Κατάστημα;Περιοχή;Διεύθυνση;Τηλέφωνο;Fax\r\n"
    "ALPHA BANK;0140101;ΚΕΝΤΡΙΚΟ;ΑΘΗΝΑ;ΣΤΑΔΙΟΥ 40;2103260000;2103265438\r\n"
    "\r\n"
    "  \"ΕΘΝΙΚΗ ΤΡΑΠΕΖΑ ΤΗΣ ΕΛΛΑΔΟΣ Α.Ε.\";0110080;\"ΠΛΑΤΕΙΑ \"\"ΚΑΡΥΤΣΗ\"\"\";ΑΘΗΝΑ;\"ΚΑΡΥΤΣΗ 8; ΓΩΝΙΑ\";;\r\n"
    ";0000000;σχόλιο\r\n"
    "ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ Α.Ε.; 0171234 ;Πάτρα;ΑΧΑΪΑ;Μαιζώνος 1;2610000000;\"2610000001\"\r\n");

// The column name is put into the SQL through Expand's braces, while the code is a bound
// parameter. The value is read with toString, so a null column compares equal to QString().
QString Value(TEnhDatabase* db, const char* field, const QString& hebic)
{
    return db->Scalar(db->Expand(QStringLiteral("SELECT {%1} FROM {BanksGR} WHERE {Bank_HEBIC} = ?")
                                     .arg(QString::fromLatin1(field))),
                      {hebic})
        .toString();
}

} // namespace

class TestBankDirectory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tokenizer takes one field off the front of the line.
    void nextTok_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rest");
        // NextTok returns the field and removes it, together with the ";" that follows it, from
        // the front of text.
        QTest::newRow("plain") << "ΑΛΦΑ;0140101;Χ" << "ΑΛΦΑ" << "0140101;Χ";
        QTest::newRow("plain last") << "ΑΛΦΑ" << "ΑΛΦΑ" << "";
        QTest::newRow("empty field") << ";0140101" << "" << "0140101";
        // Inside quotes, ";" is part of the field and the enclosing quotes are dropped.
        QTest::newRow("quoted with ;") << "\"Α;Β\";Γ" << "Α;Β" << "Γ";
        // A doubled quote inside a quoted field stands for one quote.
        QTest::newRow("doubled quotes") << "\"ΠΛ. \"\"Κ\"\" Χ\";Γ" << "ΠΛ. \"Κ\" Χ" << "Γ";
        QTest::newRow("quoted last") << "\"Α;Β \"\"Γ\"\"\"" << "Α;Β \"Γ\"" << "";
        QTest::newRow("quoted empty") << "\"\";Γ" << "" << "Γ";
        // A quote that is not at the start of a field is kept as an ordinary character.
        QTest::newRow("quote inside plain") << "Α\"Β;Γ" << "Α\"Β" << "Γ";
    }
    void nextTok()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, rest);
        QString text = line;
        QCOMPARE(TBankDirectory::NextTok(text), field);
        QCOMPARE(text, rest);
    }

    // A quote that never closes before a ";" or at the end of the line.
    void nextTokRefusesOpenQuote_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("unterminated") << "\"ΑΛΦΑ;0140101";
        QTest::newRow("lone quote") << "\"";
        // After a closing quote only ";" or the end of the line may follow; here a space follows,
        // so the quote counts as open.
        QTest::newRow("closed then text") << "\"ΑΛΦΑ\" ;Β";
    }
    void nextTokRefusesOpenQuote()
    {
        QFETCH(QString, line);
        // ErrorOf returns the message of the error thrown from the lambda.
        QCOMPARE(ErrorOf([&] { TBankDirectory::NextTok(line); }), QStringLiteral("error in NextTok"));
    }

    // Always seven trimmed fields: missing ones empty, extra ones ignored.
    void splitLine()
    {
        // Fields are trimmed, so " 1 " becomes "1", and missing fields are padded with empty
        // strings up to seven.
        QCOMPARE(TBankDirectory::SplitLine(QStringLiteral("Α; 1 ;Γ")),
                 (QStringList{"Α", "1", "Γ", "", "", "", ""}));
        // A quoted " 7 " is trimmed too, and the eighth and ninth fields are dropped.
        QCOMPARE(TBankDirectory::SplitLine(QStringLiteral("1;2;3;4;5;6;\" 7 \";8;9")),
                 (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    }

    // A good file, in either encoding: the header is only shown, comments and
    // blank lines are skipped, every other line is one branch.
    void importsGoodFile_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("1253") << false;
        QTest::newRow("UTF-8") << true;
    }
    void importsGoodFile()
    {
        QFETCH(bool, utf8);
        TTestDatabase t;
        TBankDirectory directory(t.db());
        QTemporaryDir dir;
        // The same text is written in either encoding, so both rows must give the same values.
        const QString path = WriteFile(dir, utf8 ? GoodFile.toUtf8() : Greek(GoodFile));
        // Non-comment lines 4, less the header.
        QCOMPARE(directory.Import(path), 3);
        QCOMPARE(directory.Count(), 3);
        // Lines that start with ";" are comments, so ";0000000;σχόλιο" adds no branch; that is why
        // Find of 0000000 fails.
        QCOMPARE(Value(t.db(), "Bank_Name", QStringLiteral("0140101")), QStringLiteral("ALPHA BANK"));
        QCOMPARE(Value(t.db(), "Telefon", QStringLiteral("0140101")), QStringLiteral("2103260000"));
        // The doubled quotes become single ones, and the quoted ";" stays in the address.
        QCOMPARE(Value(t.db(), "Branch", QStringLiteral("0110080")), QStringLiteral("ΠΛΑΤΕΙΑ \"ΚΑΡΥΤΣΗ\""));
        QCOMPARE(Value(t.db(), "Address", QStringLiteral("0110080")), QStringLiteral("ΚΑΡΥΤΣΗ 8; ΓΩΝΙΑ"));
        QCOMPARE(Value(t.db(), "Fax", QStringLiteral("0110080")), QString());
        // The code " 0171234 " is stored trimmed, which lets it be found by its plain value; its
        // quoted fax is stored without the quotes.
        QCOMPARE(Value(t.db(), "Region", QStringLiteral("0171234")), QStringLiteral("ΑΧΑΪΑ"));
        QCOMPARE(Value(t.db(), "Fax", QStringLiteral("0171234")), QStringLiteral("2610000001"));
        TBankBranch branch;
        QVERIFY(directory.Find(QStringLiteral("0171234"), &branch));
        QCOMPARE(branch.branch, QStringLiteral("Πάτρα"));
        QVERIFY(!directory.Find(QStringLiteral("0000000"), nullptr));

        // The shown lines: the header first, with the file's line numbers.
        QList<TDirectoryLine> shown;
        QCOMPARE(directory.ImportText(GoodFile, &shown), 3);
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[0].lineNumber, 2);
        QCOMPARE(shown[0].fields[1], QStringLiteral("HEBIC"));
        QCOMPARE(shown[3].lineNumber, 7);
    }

    // A code already in the directory has its row brought up to date, also
    // when the file names it twice; the rest are added.
    void existingCodeIsUpdated()
    {
        TTestDatabase t;
        TBankDirectory directory(t.db());
        directory.ImportText(QStringLiteral("h\nΠΑΛΙΑ;0140101;ΠΑΛΙΟ"));
        const QString text = QStringLiteral("h\nALPHA BANK;0140101;ΚΕΝΤΡΙΚΟ\nALPHA BANK;0140102;ΟΜΟΝΟΙΑ\n"
                                            "ALPHA BANK;0140102;ΟΜΟΝΟΙΑΣ 5");
        // The return counts data lines, three here, not distinct codes. 0140102 is added and then
        // updated by the next line, so the last line wins and Count is 2.
        QCOMPARE(directory.ImportText(text), 3);
        QCOMPARE(directory.Count(), 2);
        QCOMPARE(Value(t.db(), "Bank_Name", QStringLiteral("0140101")), QStringLiteral("ALPHA BANK"));
        QCOMPARE(Value(t.db(), "Branch", QStringLiteral("0140101")), QStringLiteral("ΚΕΝΤΡΙΚΟ"));
        QCOMPARE(Value(t.db(), "Branch", QStringLiteral("0140102")), QStringLiteral("ΟΜΟΝΟΙΑΣ 5"));
    }

    // A bad line anywhere: nothing is written and the message names the line.
    void badLineWritesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString good = QStringLiteral("h;h\n;σχόλιο\nΑ;0140101;Β\n\nΑ;0140102;Γ\n");
        QTest::newRow("open quote") << good + QStringLiteral("\"Α;0140103;Δ")
                                    << QStringLiteral("Γραμμή 6: error in NextTok");
        QTest::newRow("open quote in header") << QStringLiteral("\"h;h\nΑ;0140101;Β")
                                              << QStringLiteral("Γραμμή 1: error in NextTok");
        QTest::newRow("no code") << good + QStringLiteral("Α;;Δ")
                                 << QStringLiteral("Γραμμή 6: λείπει ο κωδικός του καταστήματος (πεδίο 2)");
        // 01401031234 has 11 characters, one more than the 10 allowed.
        QTest::newRow("long code") << good + QStringLiteral("Α;01401031234;Δ")
                                   << QStringLiteral("Γραμμή 6: το πεδίο 2 (\"01401031234\") έχει πάνω από 10 χαρακτήρες");
    }
    void badLineWritesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        TTestDatabase t;
        TBankDirectory directory(t.db());
        directory.ImportText(QStringLiteral("h\nΠΑΛΙΑ;0140101;ΠΑΛΙΟ"));
        QTemporaryDir dir;
        const QString path = WriteFile(dir, text.toUtf8());
        // The message is "Αρχείο", the path with native separators, a newline and the line's
        // error.
        QCOMPARE(ErrorOf([&] { directory.Import(path); }),
                 QStringLiteral("Αρχείο %1\n%2").arg(QDir::toNativeSeparators(path), error));
        QCOMPARE(directory.Count(), 1);
        QCOMPARE(Value(t.db(), "Branch", QStringLiteral("0140101")), QStringLiteral("ΠΑΛΙΟ"));
    }

    // Files in every form the import meets: the encoding is found from the
    // mark or the bytes, lines end in CR, LF or CRLF; a file that cannot be
    // read with certainty is refused naming its line and changes nothing.
    void readsImportFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // Line 1 the header, 2 a comment, 3 and 4 the branches.
        const QString text = QStringLiteral("Τράπεζα;Κωδικός;Κατάστημα\n;σχόλιο\nΑΛΦΑ;0140101;Κεντρικό\n"
                                            "ΕΘΝΙΚΗ;0110080;Ομόνοια\n");
        const QByteArray utf8 = text.toUtf8();
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        QStringEncoder utf32(QStringEncoder::Utf32BE);
        QString crlf = text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QString cr = text;
        // With CR-only line ends the file must still split into the same four lines.
        cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));

        QTest::newRow("UTF-8") << utf8 << QString();
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + utf8 << QString();
        QTest::newRow("1253") << Greek(text) << QString();
        QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE") + QByteArray(utf16(text)) << QString();
        QTest::newRow("UTF-32 BE with mark") << QByteArray("\x00\x00\xFE\xFF", 4) + QByteArray(utf32(text))
                                             << QString();
        QTest::newRow("CR line ends") << cr.toUtf8() << QString();
        QTest::newRow("CRLF line ends, 1253") << Greek(crlf) << QString();

        // 0xE9 placed before "080" does not make valid UTF-8, and the error names the line and the
        // byte.
        QTest::newRow("UTF-8 with one bad byte")
            << QByteArray(utf8).replace("0110080", "0110\xE9" "080")
            << QStringLiteral("Γραμμή 4: το αρχείο είναι σε UTF-8 αλλά έχει μη έγκυρο byte (0xE9)");
        QTest::newRow("UTF-8 with mark and a bad byte, CR line ends")
            << QByteArray("\xEF\xBB\xBF") + cr.toUtf8().replace("0140101", "\xC0" "0140101")
            << QStringLiteral("Γραμμή 3: το αρχείο είναι σε UTF-8 αλλά έχει μη έγκυρο byte (0xC0)");
        QTest::newRow("1253 with a byte it lacks")
            << Greek(crlf).replace("0110080", "\xAA" "0110080")
            << QStringLiteral("Γραμμή 4: το byte 0xAA δεν είναι χαρακτήρας της κωδικοσελίδας 1253");
        // A UTF-16 file without a mark is refused as a whole, with no line number.
        QTest::newRow("UTF-16 without mark")
            << QByteArray(utf16(QStringLiteral("Bank;HEBIC\nALPHA;0140101\n")))
            << QStringLiteral("Το αρχείο φαίνεται γραμμένο σε UTF-16 ή UTF-32 χωρίς σήμα σειράς byte (BOM) και "
                              "δεν διαβάζεται. Αποθηκεύστε το σε UTF-8");
        // One extra byte leaves an odd byte count, which UTF-16 cannot decode.
        QTest::newRow("UTF-16 mark, odd length")
            << QByteArray("\xFF\xFE") + QByteArray(utf16(text)) + QByteArray("\x41")
            << QStringLiteral("Το αρχείο έχει σήμα UTF-16 αλλά το περιεχόμενό του δεν είναι έγκυρο κείμενο UTF-16");
        // A header, a comment and a blank line give no data lines, the same error as an empty
        // file.
        QTest::newRow("header only")
            << QStringLiteral("Τράπεζα;Κωδικός\r\n;σχόλιο\r\n\r\n").toUtf8()
            << QStringLiteral("Δεν υπάρχουν γραμμές δεδομένων για εισαγωγή (η πρώτη γραμμή είναι η επικεφαλίδα)");
        QTest::newRow("empty file")
            << QByteArray()
            << QStringLiteral("Δεν υπάρχουν γραμμές δεδομένων για εισαγωγή (η πρώτη γραμμή είναι η επικεφαλίδα)");
        // "ΕΘΝΙΚΗ" fills positions 1–6, ";" is 7 and "0110" 8–11, so the NUL sits at position 12,
        // counted from 1.
        QTest::newRow("NUL in a field")
            << QByteArray(utf8).replace("0110080", QByteArray("0110\x00" "080", 8))
            << QStringLiteral("Γραμμή 4: χαρακτήρας ελέγχου (0x00) στη θέση 12 της γραμμής");
        // "ΑΛΦΑ" fills positions 1–4, ";" is 5 and "01" 6–7, so ESC is at position 8.
        QTest::newRow("other control character, 1253")
            << Greek(cr).replace("0140101", "01\x1B" "40101")
            << QStringLiteral("Γραμμή 3: χαρακτήρας ελέγχου (0x1B) στη θέση 8 της γραμμής");
        // A lone CR in a file whose lines end in LF is refused instead of being taken as a line
        // end.
        QTest::newRow("lone CR inside a field")
            << QByteArray(utf8).replace("Ομόνοια", "Ομό\rνοια")
            << QStringLiteral("Γραμμή 4: περιέχει αλλαγή γραμμής (CR) μέσα στη γραμμή· ένα πεδίο δεν μπορεί να "
                              "έχει αλλαγή γραμμής");
        // The code has 60 characters; the message quotes its first 40 followed by "…".
        QTest::newRow("long bad field quoted to 40 characters")
            << QByteArray(utf8).replace("0140101", QByteArray(60, '7'))
            << QStringLiteral("Γραμμή 3: το πεδίο 2 (\"%1…\") έχει πάνω από 10 χαρακτήρες").arg(QString(40, QLatin1Char('7')));
    }
    void readsImportFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        TTestDatabase t;
        TBankDirectory directory(t.db());
        directory.ImportText(QStringLiteral("h\nΠΑΛΙΑ;0140101;ΠΑΛΙΟ"));
        QTemporaryDir dir;
        const QString path = WriteFile(dir, bytes);
        // On success the seeded 0140101 is overwritten and 0110080 is added, giving 2 rows.
        if (error.isEmpty()) {
            QCOMPARE(directory.Import(path), 2);
            QCOMPARE(directory.Count(), 2);
            QCOMPARE(Value(t.db(), "Bank_Name", QStringLiteral("0140101")), QStringLiteral("ΑΛΦΑ"));
            QCOMPARE(Value(t.db(), "Branch", QStringLiteral("0140101")), QStringLiteral("Κεντρικό"));
            QCOMPARE(Value(t.db(), "Branch", QStringLiteral("0110080")), QStringLiteral("Ομόνοια"));
            return;
        }
        QCOMPARE(ErrorOf([&] { directory.Import(path); }),
                 QStringLiteral("Αρχείο %1\n%2").arg(QDir::toNativeSeparators(path), error));
        // A refused file leaves the seeded row and its old branch untouched.
        QCOMPARE(directory.Count(), 1);
        QCOMPARE(Value(t.db(), "Branch", QStringLiteral("0140101")), QStringLiteral("ΠΑΛΙΟ"));
    }

    // A file that cannot be read says which and why; what is not a regular
    // file, or is larger than any directory, is refused before it is read.
    void missingFile()
    {
        TTestDatabase t;
        // The message names the path and is followed by a reason, which is checked only for its
        // prefix.
        const QString error = ErrorOf([&] { TBankDirectory(t.db()).Import(QStringLiteral("/nonexistent/banks.csv")); });
        QVERIFY2(error.startsWith(QStringLiteral("Δεν ανοίγει το αρχείο /nonexistent/banks.csv: ")), qPrintable(error));

        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("σωλήνας"));
        // mkfifo creates a named pipe.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString huge = dir.filePath(QStringLiteral("τεράστιο.csv"));
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(MaxImportBytes + 1)); // sparse: no room taken
        }
        // /dev/zero is a character device and the pipe is a FIFO, so both get the "not a text
        // file" reason; the sparse file is one byte over MaxImportBytes.
        for (const auto& [path, reason] : {std::pair{QStringLiteral("/dev/zero"), QStringLiteral("δεν είναι αρχείο κειμένου")},
                                           std::pair{pipe, QStringLiteral("δεν είναι αρχείο κειμένου")},
                                           std::pair{huge, QStringLiteral("είναι πολύ μεγάλο για εισαγωγή")}}) {
            const QString message = ErrorOf([&] { TBankDirectory(t.db()).Import(path); });
            QVERIFY2(message.contains(reason) && message.contains(path), qPrintable(message));
        }
        // None of the refused imports added a row to the shared test database.
        QCOMPARE(TBankDirectory(t.db()).Count(), 0);
    }
};

QTEST_MAIN(TestBankDirectory)
#include "test_bankdirectory.moc"
