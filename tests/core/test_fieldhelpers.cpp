/*
 * Checks the field helpers that set number and date formats on dataset fields, map pick-list texts
 * to stored indexes or codes, demand values, and normalise article codes and their keystrokes.
 * init gives each test a fresh global data object and a one-record client dataset with a string,
 * an integer, a float and a date field. cleanup drops the dataset before it clears the global
 * pointer. Formatted results are read back through FormatFloat under the default separators, where
 * ',' is the decimal mark and '.' groups thousands.
 */
#include "core/fieldhelpers.h"
#include "core/formats.h"
#include "core/globaldata.h"
#include "data/enhmemdataset.h"
#include "data/vareloerror.h"

#include <QtTest>

using namespace varelo;

class TestFieldHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_data = std::make_unique<TGlobalData>();
        SetGlobal(m_data.get());
        m_set = std::make_unique<TEnhClientDataset>(nullptr);
        m_set->AddFieldDef("Code", TFieldType::String, 20);
        m_set->AddFieldDef("Kind", TFieldType::Integer);
        m_set->AddFieldDef("Amount", TFieldType::Float);
        m_set->AddFieldDef("Day", TFieldType::Date);
        m_set->CreateDataSet();
        // Append opens a new record, so the tests can set field values directly.
        m_set->Append();
    }
    void cleanup() {
        // The dataset is released while the global data still exists, and m_data itself is
        // replaced by the next init.
        m_set.reset();
        SetGlobal(nullptr);
    }

    void makeNumberFormats_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<bool>("thousands");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("display");

        // clang-format off
        QTest::newRow("2 with thousands") << 2 << false << true << false << "0.00" << "0.00,";
        QTest::newRow("0 with thousands") << 0 << false << true << false << "0." << "0.,";
        QTest::newRow("percent") << 2 << true << false << false << "0.00" << "0.00\" %\"";
        QTest::newRow("optional digits") << 3 << false << true << true << "0.###" << "0.###,";
        // Twelve requested decimals come out as nine.
        QTest::newRow("above 9 taken as 9") << 12 << false << false << false << "0.000000000"
                                            << "0.000000000";
        // clang-format on
    }
    void makeNumberFormats() {
        QFETCH(int, decimals);
        QFETCH(bool, percent);
        QFETCH(bool, thousands);
        QFETCH(bool, optional);
        QString edit, display;
        MakeNumberFormats(decimals, percent, thousands, optional, edit, display);
        QTEST(edit, "edit");
        QTEST(display, "display");
    }

    void percentFormatShowsValue() {
        QString edit, display;
        MakeNumberFormats(2, true, false, false, edit, display);
        // The percent suffix is only literal text, so 12.5 prints as 12,50 followed by " %" and is
        // not multiplied by 100.
        QCOMPARE(FormatFloat(display, 12.5), QStringLiteral("12,50 %"));
    }

    void setFloatFormatRecordsDecimalsInTag() {
        TField* f = m_set->FieldByName("Amount");
        // Besides the two formats, the call writes into the field tag. A later call with other
        // settings must keep bits set by others, here bit 1, and replace only its own part.
        SetFloatFormat(f, 3, false, true);
        QCOMPARE(f->Tag(), qint64(1792));
        QCOMPARE(f->DisplayFormat(), QStringLiteral("0.000,"));
        QCOMPARE(f->EditFormat(), QStringLiteral("0.000"));
        // The tag keeps bits set by others.
        f->SetTag(1);
        SetFloatFormat(f, 2, false, false);
        QCOMPARE(f->Tag(), qint64(1 | 1280));
    }

    void setDateFormat() {
        TField* f = m_set->FieldByName("Day");
        SetDateFormat(f);
        // A null field passed to SetDateFormat is accepted and ignored.
        QCOMPARE(f->EditMask(), QStringLiteral("!99/99/9999;1; "));
        QCOMPARE(f->DisplayFormat(), QStringLiteral("dd/mm/yyyy"));
        SetDateFormat(nullptr); // no field: nothing to do
    }

    void decimalFormatsOfGlobalData() {
        TField* f = m_set->FieldByName("Amount");
        TGlobalData::SetSixDecimalFormat(f);
        // Six decimals round 1234.1234567 to ,123457. The three-decimal display keeps at least two
        // decimals (1.234,50), while its edit format rounds to three without grouping (1234,568).
        QCOMPARE(FormatFloat(f->DisplayFormat(), 1234.1234567), QStringLiteral("1.234,123457"));
        TGlobalData::SetThreeDecimalFormat(f);
        QCOMPARE(FormatFloat(f->DisplayFormat(), 1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(FormatFloat(f->EditFormat(), 1234.5678), QStringLiteral("1234,568"));
    }

    void pickListByIndex() {
        const QStringList texts{"Χρέωση (-)", "Πίστωση (+)"};
        TField* f = m_set->FieldByName("Kind");
        // Matching ignores case and accents, so "ΠΊΣΤΩΣΗ (+)" finds "Πίστωση (+)" at index 1. Text
        // not in the list nulls the field, and a null index or an out-of-range one such as 7 reads
        // back as empty text.
        SetIndexFromText(f, texts, "ΠΊΣΤΩΣΗ (+)");
        QCOMPARE(f->AsInteger(), 1);
        QCOMPARE(TextFromIndex(f, texts), texts[1]);
        SetIndexFromText(f, texts, "άγνωστο");
        QVERIFY(f->IsNull());
        QCOMPARE(TextFromIndex(f, texts), QString());
        f->SetValue(7);
        QCOMPARE(TextFromIndex(f, texts), QString());
    }

    void pickListByCode() {
        const QStringList texts{"Εισροές", "Εκροές"};
        const QStringList codes{"1", "0"};
        TField* f = m_set->FieldByName("Code");
        // Texts and codes pair by position, so "εκροές" stores the code "0". Unknown text nulls
        // the field, and a stored code missing from the list, such as "9", reads back as empty.
        SetCodeFromText(f, texts, codes, "εκροές");
        QCOMPARE(f->AsString(), QStringLiteral("0"));
        QCOMPARE(TextFromCode(f, texts, codes), QStringLiteral("Εκροές"));
        SetCodeFromText(f, texts, codes, "τίποτα");
        QVERIFY(f->IsNull());
        QCOMPARE(TextFromCode(f, texts, codes), QString());
        f->SetValue("9");
        QCOMPARE(TextFromCode(f, texts, codes), QString());
    }

    void requireValueMessageAndFocus() {
        TField* f = m_set->FieldByName("Code");
        // The '~' in the display label shows as a space in the message.
        f->SetDisplayLabel("Κωδικός~Προσώπου");
        // The error names the field, for the window to put the keys on it.
        try {
            RequireValue(f);
            QFAIL("a null field passed");
        } catch (const TFieldError& e) {
            QCOMPARE(e.message(), QStringLiteral("Το πεδίο \"Κωδικός Προσώπου\" πρέπει να έχει τιμή"));
            QVERIFY(e.dataset() == f->DataSet());
            QCOMPARE(e.field(), QStringLiteral("Code"));
        }

        f->SetValue("Α1");
        // Once the field holds a value, neither check throws.
        RequireValue(f);
        RequireText(f);
    }

    void requireText() {
        TField* f = m_set->FieldByName("Code");
        // Text made only of blanks counts as missing, and so does a null date field.
        f->SetValue("   ");
        QVERIFY_THROWS_EXCEPTION(VareloError, RequireText(f));
        QVERIFY_THROWS_EXCEPTION(VareloError, RequireText(m_set->FieldByName("Day")));
    }

    void formatArticleCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // clang-format off
        QTest::newRow("plain groups") << "1.2.3" << "00001.002.003";
        QTest::newRow("letters after digits") << "12A.7" << "00012A.007";
        QTest::newRow("letter group") << "7.ab" << "00007.00ab";
        QTest::newRow("dash separator") << "1-2" << "00001-002";
        QTest::newRow("dash then more groups") << "12-3.4" << "00012-003.004";
        QTest::newRow("empty group ends code") << "5..7" << "00005";
        QTest::newRow("five groups") << "1.1.1.1.1" << "00001.001.001.001.01";
        QTest::newRow("wide group unchanged") << "1234567.1" << "1234567.001";
        // clang-format on
    }
    void formatArticleCode() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FormatArticleCode(text), expected);
    }

    void articleCodeRefusals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        const QString tooLong = QStringLiteral("Κωδικός άρθρου : το μέγιστο πλήθος χαρακτήρων είναι 20\n");
        // Length is checked on the raw text and again after padding. "1AAAAAAAAAAAAAAAAAAA" has 20
        // characters, but its first group pads to "00001" plus 19 letters, which is 24, so the
        // message carries the second marker.
        QTest::newRow("six groups") << "1.2.3.4.5.6"
                                    << QStringLiteral("Κωδικός άρθρου : το μέγιστο πλήθος ομάδων είναι 5");
        QTest::newRow("21 characters") << "123456789012345678901" << tooLong + QStringLiteral("(Σημείο 1)");
        QTest::newRow("padded past 20") << "1AAAAAAAAAAAAAAAAAAA" << tooLong + QStringLiteral("(Σημείο 2)");
    }
    void articleCodeRefusals() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            FormatArticleCode(text);
            QFAIL("the code was accepted");
        } catch (const VareloError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    void articleCodeKeyFilter_data() {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QChar>("entered");

        // A Latin key gives the Greek capital on the same key, except 'q', which gives ':'. A ','
        // enters '.', digits, '-' and backspace pass unchanged, and any other key is suppressed as
        // a null QChar.
        QTest::newRow("latin a") << QChar('a') << QChar(u'Α');
        QTest::newRow("latin q") << QChar('q') << QChar(':');
        QTest::newRow("exclamation suppressed") << QChar('!') << QChar();
        QTest::newRow("comma") << QChar(',') << QChar('.');
        QTest::newRow("digit") << QChar('7') << QChar('7');
        QTest::newRow("dash") << QChar('-') << QChar('-');
        QTest::newRow("greek accented") << QChar(u'ά') << QChar(u'Α');
        QTest::newRow("greek lower") << QChar(u'β') << QChar(u'Β');
        QTest::newRow("backspace") << QChar(8) << QChar(8);
        QTest::newRow("slash suppressed") << QChar('/') << QChar();
        QTest::newRow("accented latin suppressed") << QChar(u'é') << QChar();
    }
    void articleCodeKeyFilter() {
        QFETCH(QChar, key);
        QTEST(ArticleCodeKeyFilter(key), "entered");
    }

    void greekCapital() {
        // Each row: the keys, then the capital they all give.
        const QList<QPair<QString, QChar>> table = {
            {"Aaάα", u'Α'},  {"Bb", u'Β'},   {"Cc", u'Ψ'},    {"Dd", u'Δ'}, {"Eeέε", u'Ε'}, {"Ff", u'Φ'},
            {"Gg", u'Γ'},    {"Hhήη", u'Η'}, {"Iiίιϊ", u'Ι'}, {"Jj", u'Ξ'}, {"Kk", u'Κ'},   {"Ll", u'Λ'},
            {"Mm", u'Μ'},    {"Nn", u'Ν'},   {"Ooοό", u'Ο'},  {"Pp", u'Π'}, {"Qq", u':'},   {"Rr", u'Ρ'},
            {"Ssς", u'Σ'},   {"Tt", u'Τ'},   {"Uu", u'Θ'},    {"Vv", u'Ω'}, {"Ww", u'Σ'},   {"Xx", u'Χ'},
            {"Yyυϋύ", u'Υ'}, {"Zz", u'Ζ'},   {"ωώ", u'Ω'},    {"σ", u'Σ'},  {"5", u'5'},
        };
        // Both cases of each Latin key, and the accented, diaeresis and final forms of Greek
        // letters, map to one capital. 'W' gives Σ, 'Q' gives ':', and a digit stays itself.
        for (const auto& [keys, capital] : table)
            for (QChar key : keys)
                QVERIFY2(GreekCapital(key) == capital, qPrintable(QString(key)));
    }

private:
    std::unique_ptr<TGlobalData> m_data;
    std::unique_ptr<TEnhClientDataset> m_set;
};

QTEST_GUILESS_MAIN(TestFieldHelpers)
#include "test_fieldhelpers.moc"
