/*
 * Tests the import of tax-office lists from "code;name" text files. Encoded and WriteFile turn a
 * QString into UTF-8 or code page 1253 bytes and write them to a temporary file, which
 * TTaxOffices::Import then reads into a test database. Each import test first seeds one old row,
 * so it can show that a good file replaces the whole list and a bad one leaves it untouched.
 * DecodeFile is also called directly to check how the file's encoding is detected.
 */
#include "data/enhdatabase.h"
#include "masters/doy.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QStringEncoder>
#include <QtTest>

using namespace varelo;

namespace {

// Returns UTF-8 bytes when utf8 is set, otherwise the same text encoded as Windows code page 1253
// through QStringEncoder.
QByteArray Encoded(const QString& text, bool utf8)
{
    if (utf8)
        return text.toUtf8();
    QStringEncoder greek("windows-1253");
    return greek(text);
}

QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    // Every call writes the same doy.txt in the given directory, and Truncate overwrites whatever
    // an earlier call left there.
    const QString path = dir.filePath(QStringLiteral("doy.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

} // namespace

class TestDoy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A good file replaces the list, in either encoding, with quoted fields.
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
        TTaxOffices offices(t.db());
        // One old row is seeded so the test can tell replacing from appending: after the import,
        // 9999 must be gone and exactly four rows remain.
        offices.Replace({{QStringLiteral("9999"), QStringLiteral("ΠΑΛΙΑ")}});
        // Five physical lines give four records because the blank line is skipped. The text covers
        // CRLF endings, spaces trimmed around an unquoted name, a quoted name that keeps its inner
        // semicolon and trailing space with "" turned into ", a last line with no newline, and a
        // lowercase name kept as written.
        const QString text = QStringLiteral("1101;Α' ΑΘΗΝΩΝ\r\n"
                                            "\r\n"
                                            "1104; Δ' ΑΘΗΝΩΝ \r\n"
                                            "\"4211\";\"ΘΕΣΣΑΛΟΝΙΚΗΣ; \"\"Ζ\"\" \"\r\n"
                                            "8110;ηρακλείου");
        QTemporaryDir dir;
        QCOMPARE(offices.Import(WriteFile(dir, Encoded(text, utf8))), 4);
        // File order and code order are the same here (1101, 1104, 4211, 8110), so the indexes
        // hold under either ordering.
        const QList<TTaxOffice> list = offices.List();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].code, QStringLiteral("1101"));
        QCOMPARE(list[0].name, QStringLiteral("Α' ΑΘΗΝΩΝ"));
        QCOMPARE(list[1].name, QStringLiteral("Δ' ΑΘΗΝΩΝ"));
        QCOMPARE(list[2].code, QStringLiteral("4211"));
        QCOMPARE(list[2].name, QStringLiteral("ΘΕΣΣΑΛΟΝΙΚΗΣ; \"Ζ\" "));
        QCOMPARE(list[3].name, QStringLiteral("ηρακλείου"));
        QCOMPARE(offices.Count(), 4);
    }

    // A bad line anywhere leaves the list as it was, and the message names the line.
    void badLineWritesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        const QString good = QStringLiteral("1101;Α' ΑΘΗΝΩΝ\n1104;Δ' ΑΘΗΝΩΝ\n");
        QTest::newRow("one field") << good + QStringLiteral("4211\n5000;ΧΑΝΙΩΝ")
                                   << QStringLiteral("Γραμμή 3: αναμένονται δύο πεδία, κωδικός;όνομα (βρέθηκαν 1)");
        QTest::newRow("three fields") << good + QStringLiteral("4211;ΘΕΣ;Χ")
                                      << QStringLiteral("Γραμμή 3: αναμένονται δύο πεδία, κωδικός;όνομα (βρέθηκαν 3)");
        // The extra blank line makes the bad line number 4, which shows that blank lines still
        // count toward line numbers.
        QTest::newRow("long code") << good + QStringLiteral("\n42110;ΘΕΣ")
                                   << QStringLiteral("Γραμμή 4: ο κωδικός \"42110\" έχει πάνω από 4 χαρακτήρες");
        QTest::newRow("no name") << QStringLiteral("1101;\n") << QStringLiteral("Γραμμή 1: λείπει το όνομα");
        QTest::newRow("no code") << good + QStringLiteral(";ΧΑΝΙΩΝ") << QStringLiteral("Γραμμή 3: λείπει ο κωδικός");
        // Sixty-five characters, one more than the 64-character limit for a name.
        QTest::newRow("long name") << good + QStringLiteral("5000;") + QString(65, QChar(u'Α'))
                                   << QStringLiteral("Γραμμή 3: το όνομα έχει πάνω από 64 χαρακτήρες");
        QTest::newRow("repeated code") << good + QStringLiteral("1101;ΑΛΛΟ")
                                       << QStringLiteral("Γραμμή 3: ο κωδικός \"1101\" υπάρχει ήδη σε προηγούμενη γραμμή");
        QTest::newRow("open quote") << good + QStringLiteral("5000;\"ΧΑΝΙΩΝ")
                                    << QStringLiteral("Γραμμή 3: δεν κλείνουν τα εισαγωγικά");
        // "5000;ΧΑ" is 7 characters, so the NUL is reported at position 8, counting from 1.
        QTest::newRow("control character") << good + QStringLiteral("5000;ΧΑ") + QChar(0) + QStringLiteral("ΝΙΩΝ")
                                           << QStringLiteral("Γραμμή 3: χαρακτήρας ελέγχου (0x00) στη θέση 8 της γραμμής");
        // A file of only blank lines gets a file-level message with no line number.
        QTest::newRow("no line") << QStringLiteral("\r\n\r\n") << QStringLiteral("Το αρχείο δεν έχει γραμμές δεδομένων");
        // A 50-character code is quoted in the message cut to its first 40 characters plus an
        // ellipsis.
        QTest::newRow("long code quoted to 40 characters")
            << good + QString(50, QLatin1Char('4')) + QStringLiteral(";ΘΕΣ")
            << QStringLiteral("Γραμμή 3: ο κωδικός \"%1…\" έχει πάνω από 4 χαρακτήρες").arg(QString(40, QLatin1Char('4')));
    }
    void badLineWritesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TTestDatabase t;
        TTaxOffices offices(t.db());
        offices.Replace({{QStringLiteral("9999"), QStringLiteral("ΠΑΛΙΑ")}});
        QTemporaryDir dir;
        // Every bad case is written in code page 1253.
        const QString path = WriteFile(dir, Encoded(text, false));
        const QString error = ErrorOf([&] { offices.Import(path); });
        // The message only has to contain the reason, because it also carries the note that
        // nothing was changed, which is checked next.
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("Δεν έγινε καμία αλλαγή")));
        // The single old row and its name prove the import rolled back, and the closed transaction
        // shows the failure did not leave one open.
        QCOMPARE(offices.Count(), 1);
        QCOMPARE(offices.List().first().name, QStringLiteral("ΠΑΛΙΑ"));
        QVERIFY(!t.db()->InTransaction());
    }

    // Valid UTF-8 is read as UTF-8; bytes with no UTF-8 sequence as code
    // page 1253; UTF-8 with a bad byte is refused.
    void detectsEncoding()
    {
        const QString name = QStringLiteral("ΚΑΛΑΜΑΤΑΣ");
        QCOMPARE(TTaxOffices::DecodeFile(name.toUtf8()), name);
        // A leading UTF-8 byte-order mark is dropped from the decoded text.
        QCOMPARE(TTaxOffices::DecodeFile(QByteArray("\xEF\xBB\xBF") + name.toUtf8()), name);
        QCOMPARE(TTaxOffices::DecodeFile(Encoded(name, false)), name);
        // Plain ASCII decodes to the same text under either encoding.
        QCOMPARE(TTaxOffices::DecodeFile("1101;ABC"), QStringLiteral("1101;ABC"));
        QCOMPARE(ErrorOf([&] { TTaxOffices::DecodeFile("1101;A\n" + name.toUtf8() + "\xFF"); }),
                 QStringLiteral("Γραμμή 2: το αρχείο είναι σε UTF-8 αλλά έχει μη έγκυρο byte (0xFF)"));
    }
};

// QTEST_GUILESS_MAIN is used because these tests create no widgets.
QTEST_GUILESS_MAIN(TestDoy)
#include "test_doy.moc"
