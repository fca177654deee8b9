/*
 * Checks the conversion of numbers to Greek words. It covers NumberInWords by gender and letter
 * case, and AmountInWords as receipts use it, with a hundredths part and a suffix. It also covers
 * the refusal of values that are too large, the Greek upper-casing of single characters, and the
 * admin command that prints an amount in words. init installs a fresh TGlobalData through
 * SetGlobal for every slot, and cleanup removes it. Each _data table feeds a slot that fetches one
 * row and compares a single result.
 */
#include "app/admincommands.h"
#include "core/globaldata.h"
#include "money/numberwords.h"
#include "support/errorof.h"

#include <QTextStream>
#include <QtTest>

using namespace varelo;

// Needed so TGender can be a column type in QTest::addColumn and be read back with QFETCH.
Q_DECLARE_METATYPE(varelo::TGender)

namespace {

// An amount as receipts print it.
QString Receipt(double value, bool firstLetterOnly = true)
{
    // The suffix starts with a space, so the hundredths words and λεπτά come out as separate
    // words.
    return AmountInWords(value, firstLetterOnly, QStringLiteral(" λεπτά"));
}

} // namespace

class TestNumberWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The assignment destroys the previous object only after cleanup has set the global to
        // null, so the global never points at a freed object.
        m_data = std::make_unique<TGlobalData>();
        SetGlobal(m_data.get());
    }
    void cleanup() { SetGlobal(nullptr); }

    void words_data()
    {
        QTest::addColumn<bool>("amount"); // AmountInWords with " λεπτά", else NumberInWords
        QTest::addColumn<TGender>("gender");
        QTest::addColumn<bool>("firstLetterOnly");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        const TGender n = TGender::Neuter, f = TGender::Feminine, m = TGender::Masculine;
        // Zero alone keeps a leading space and stays lower case, unlike every other result.
        QTest::newRow("zero keeps its space") << false << n << true << 0.0 << " μηδέν";
        QTest::newRow("one, capital without accent") << false << n << true << 1.0 << "Ενα";
        QTest::newRow("eleven") << false << n << true << 11.0 << "Ενδεκα";
        QTest::newRow("twelve") << false << n << true << 12.0 << "Δώδεκα";
        QTest::newRow("thirteen, two words") << false << n << true << 13.0 << "Δέκα τρία";
        QTest::newRow("hundred") << false << n << true << 100.0 << "Εκατό";
        // Before a following number, the hundred takes the form Εκατόν.
        QTest::newRow("hundred and one") << false << n << true << 101.0 << "Εκατόν ένα";
        QTest::newRow("thousand") << false << n << true << 1000.0 << "Χίλια";
        QTest::newRow("two thousand") << false << n << true << 2000.0 << "Δύο χιλιάδες";
        QTest::newRow("two thousand and one") << false << n << true << 2001.0 << "Δύο χιλιάδες ένα";
        // A group of thousands takes the feminine form even for a neuter number: 21 becomes Είκοσι
        // μία, not ένα.
        QTest::newRow("thousands are feminine") << false << n << true << 21000.0 << "Είκοσι μία χιλιάδες";
        QTest::newRow("a million") << false << n << true << 1e6 << "Ενα εκατομμύριο";
        QTest::newRow("millions") << false << n << true << 3e6 << "Τρία εκατομμύρια";
        // 2001000001 is 2·10^9 + 1·10^6 + 1; the thousands group is zero and is left out.
        QTest::newRow("billions and a million")
            << false << n << true << 2001000001.0 << "Δύο δισεκατομμύρια ένα εκατομμύριο ένα";
        QTest::newRow("a trillion") << false << n << true << 1e12 << "Ενα τρισεκατομμύριο";
        // This is 10^15 − 1, just below the 10^15 that tooLarge shows refused; its thousands group
        // again takes the feminine εννιακόσιες.
        QTest::newRow("largest")
            << false << n << true << 999999999999999.0
            << "Εννιακόσια ενενήντα εννέα τρισεκατομμύρια εννιακόσια ενενήντα εννέα δισεκατομμύρια "
               "εννιακόσια ενενήντα εννέα εκατομμύρια εννιακόσιες ενενήντα εννέα χιλιάδες "
               "εννιακόσια ενενήντα εννέα";
        QTest::newRow("feminine one") << false << f << true << 1.0 << "Μία";
        QTest::newRow("feminine thousand") << false << f << true << 1000.0 << "Χίλιες";
        // Two thousand reads the same as in the neuter.
        QTest::newRow("feminine two thousand") << false << f << true << 2000.0 << "Δύο χιλιάδες";
        QTest::newRow("feminine hundreds") << false << f << true << 314.0 << "Τριακόσιες δέκα τέσσερις";
        QTest::newRow("masculine one") << false << m << true << 1.0 << "Ενας";
        QTest::newRow("masculine thousand") << false << m << true << 1000.0 << "Χίλιοι";
        QTest::newRow("masculine hundreds") << false << m << true << 234.0 << "Διακόσιοι τριάντα τέσσερις";
        // The sign word comes before the number, which keeps its own capital.
        QTest::newRow("negative") << false << n << true << -21.0 << "Μείον Είκοσι ένα";
        // The fraction is not put in words. It follows " και " as a decimal with a comma, with at
        // least two decimals, and three when the value has them.
        QTest::newRow("fraction, two decimals at least") << false << n << true << 12.5 << "Δώδεκα και 0,50";
        QTest::newRow("fraction, three decimals") << false << n << true << 7.125 << "Επτά και 0,125";
        // With firstLetterOnly false, every letter is a capital without accents.
        QTest::newRow("every letter") << false << n << false << 1234.0 << "ΧΙΛΙΑ ΔΙΑΚΟΣΙΑ ΤΡΙΑΝΤΑ ΤΕΣΣΕΡΑ";
        QTest::newRow("every letter, sign and fraction as they are")
            << false << n << false << -3.5 << "Μείον ΤΡΙΑ και 0,50";

        // The hundredths are a number in words of their own, starting again with a capital and
        // followed by the suffix.
        QTest::newRow("amount") << true << n << true << 1234.56
                                << "Χίλια διακόσια τριάντα τέσσερα και Πενήντα έξι λεπτά";
        QTest::newRow("amount, negative") << true << n << true << -1234.56
                                          << "Μείον Χίλια διακόσια τριάντα τέσσερα και Πενήντα έξι λεπτά";
        // A whole amount has no hundredths part.
        QTest::newRow("amount, whole negative") << true << n << true << -5.0 << "Μείον Πέντε";
        QTest::newRow("amount below one") << true << n << true << 0.5 << " μηδέν και Πενήντα λεπτά";
        // Below one, the sign goes on the hundredths words, after zero and its space.
        QTest::newRow("amount below one, negative")
            << true << n << true << -0.5 << " μηδέν και Μείον Πενήντα λεπτά";
        QTest::newRow("amount zero") << true << n << true << 0.0 << " μηδέν";
        // 0.29 is stored as a double slightly below 0.29, yet it gives 29 hundredths, not 28.
        QTest::newRow("amount, binary noise") << true << n << true << 0.29 << " μηδέν και Είκοσι εννέα λεπτά";
        // 2.675 is stored as a double slightly below 2.675. A plain rounding of that stored value
        // would give 67, yet 68 is expected.
        QTest::newRow("amount, stored below the half") << true << n << true << 2.675 << "Δύο και Εξήντα οκτώ λεπτά";
        // 99.997 rounds to 100.00, so the whole part becomes Εκατό and no hundredths are left.
        QTest::newRow("amount, hundredths carry into units") << true << n << true << 99.997 << "Εκατό";
        // Both parts are in capitals; the suffix keeps its own case.
        QTest::newRow("amount, every letter") << true << n << false << 1.01 << "ΕΝΑ και ΕΝΑ λεπτά";
    }
    void words()
    {
        QFETCH(bool, amount);
        QFETCH(TGender, gender);
        QFETCH(bool, firstLetterOnly);
        QFETCH(double, value);
        QFETCH(QString, expected);
        // Amount rows go through Receipt and ignore the gender column.
        QCOMPARE(amount ? Receipt(value, firstLetterOnly) : NumberInWords(gender, firstLetterOnly, value), expected);
    }

    void tooLarge()
    {
        const QString message = ErrorOf([] { NumberInWords(TGender::Neuter, true, 1e15); });
        QVERIFY2(message.contains(QStringLiteral("πολύ μεγάλος")), qPrintable(message));
        // The limit holds for negative amounts too.
        QVERIFY(!ErrorOf([] { Receipt(-1e15); }).isEmpty());
        QVERIFY(!ErrorOf([] { Receipt(999999999999999.996); }).isEmpty()); // rounds up to 10^15
        // Infinity is refused rather than converted.
        QVERIFY(!ErrorOf([] { NumberInWords(TGender::Neuter, true, qInf()); }).isEmpty());
    }

    void greekUpperChar()
    {
        // The two strings line up one to one. Accents and diaereses go and the final sigma becomes
        // Σ, while ΐ, ΰ, capitals, Latin letters and digits stay as they are.
        const QString lower = QStringLiteral("άέήίϊαβρςσωϋύόώ ΐΰΑz9");
        const QString upper = QStringLiteral("ΑΕΗΙΙΑΒΡΣΣΩΥΥΟΩ ΐΰΑz9");
        for (int i = 0; i < lower.size(); ++i)
            QCOMPARE(GreekUpperChar(lower[i]), upper[i]);
        // The same table on bytes of Windows-1253.
        QCOMPARE(GreekUpperChar((unsigned char)220), (unsigned char)193);
        QCOMPARE(GreekUpperChar((unsigned char)242), (unsigned char)211);
        QCOMPARE(GreekUpperChar((unsigned char)249), (unsigned char)217);
        // A byte outside the Greek letters comes back unchanged.
        QCOMPARE(GreekUpperChar((unsigned char)'a'), (unsigned char)'a');
    }

    void adminCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // a part of the error output

        const QString words = QStringLiteral("Χίλια διακόσια τριάντα τέσσερα και Πενήντα έξι λεπτά\n");
        // All three notations parse to the same 1234.56: a Greek comma, dots for thousands with a
        // comma, and a plain decimal point.
        QTest::newRow("greek decimal comma") << QStringList{"words", "1234,56"} << 0 << words << "";
        QTest::newRow("with thousands") << QStringList{"words", "1.234,56"} << 0 << words << "";
        QTest::newRow("decimal point") << QStringList{"words", "1234.56"} << 0 << words << "";
        QTest::newRow("negative") << QStringList{"words", "-5"} << 0 << "Μείον Πέντε\n" << "";
        // Unreadable input ends with code 2 and names the text it could not read; a missing number
        // also gives 2 and prints the usage line.
        QTest::newRow("not a number") << QStringList{"words", "12α"} << 2 << "" << "Λάθος αριθμός: 12α";
        QTest::newRow("no number") << QStringList{"words"} << 2 << "" << "varelo-admin words";
        // A number past the limit gives code 1 with the conversion's own message.
        QTest::newRow("too large") << QStringList{"words", "1000000000000000"} << 1 << "" << "πολύ μεγάλος";
    }
    void adminCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QString input, output, errors;
        // Each stream writes into its QString; input stays empty.
        QTextStream inStream(&input), outStream(&output), errStream(&errors);
        QCOMPARE(RunAdminCommand(args, inStream, outStream, errStream), code);
        // QTextStream buffers, so the strings hold the text only after flush.
        outStream.flush();
        errStream.flush();
        QCOMPARE(output, out);
        // contains("") is always true, so the second half requires the error output to be empty
        // exactly when no error text is expected.
        QVERIFY2(errors.contains(err) && errors.isEmpty() == err.isEmpty(), qPrintable(errors));
    }

private:
    std::unique_ptr<TGlobalData> m_data;
};

QTEST_GUILESS_MAIN(TestNumberWords)
#include "test_numberwords.moc"
