/*
 * Tests TGlobalData: the tax-number check over table-driven cases, fixed entries of the table
 * registry, the per-user settings file name, the amount format set by euro mode, and saving and
 * restoring invariant formats. globalObject tests the replaceable object that Global() returns.
 * Every other test builds its own TGlobalData.
 */
#include "core/globaldata.h"

#include <QStandardPaths>
#include <QtTest>

using namespace varelo;

class TestGlobalData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkTaxNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");

        // Each row name says which rule the number exercises, and only the boolean result is
        // compared.
        QTest::newRow("nine digits") << "090000045" << true;
        // An eight-digit number is accepted when its form padded with a leading zero is valid, so
        // this row matches the first.
        QTest::newRow("eight digits get a leading 0") << "90000045" << true;
        QTest::newRow("remainder 10 counts as 0") << "000000050" << true;
        QTest::newRow("wrong check digit") << "090000046" << false;
        QTest::newRow("too short") << "1234567" << false;
        QTest::newRow("too long") << "0900000450" << false;
        QTest::newRow("letter") << "12345678A" << false;
        QTest::newRow("letter among digits") << "0900A0045" << false;
    }
    void checkTaxNumber() {
        QFETCH(QString, number);
        QTEST(TGlobalData::CheckTaxNumber(number), "valid");
    }

    // Entries are read by fixed index, and the loop requires every file name to end in ".DB".
    void registryAddressedByIndex() {
        TGlobalData g;
        const TTableRegistry& r = g.Registry();
        QCOMPARE(r[17].fileName, QStringLiteral("PRSTRN.DB"));
        QCOMPARE(r[17].counterField, QStringLiteral("Trn_Id"));
        QCOMPARE(r[23].fileName, QStringLiteral("INV.DB"));
        QCOMPARE(r[23].counterField, QStringLiteral("InvId"));
        QCOMPARE(r[42].fileName, QStringLiteral("FATTACHMENT.DB"));
        QCOMPARE(r[42].description, QStringLiteral("Συνημμένα Αρχεία"));
        QCOMPARE(r[43].fileName, QStringLiteral("FAUTOINC.DB"));
        // The trailing space in this description is part of the expected text.
        QCOMPARE(r[12].description, QStringLiteral("Καρτέλλες/Πρόσωπα "));
        // Entry 0 has no counter field.
        QVERIFY(r[0].counterField.isEmpty());
        for (const auto& e : r)
            QVERIFY2(e.fileName.endsWith(".DB"), qPrintable(e.fileName));
    }

    void settingsFileName() {
        // Test mode points writableLocation at a test folder instead of the user's real
        // configuration.
        QStandardPaths::setTestModeEnabled(true);
        TGlobalData g;
        g.Session->userId = 26;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // The file name is the user id as eight upper-case hex digits: 26 is 0x1A, which gives
        // 0000001A.INI.
        QCOMPARE(g.SettingsFileName(), folder + QStringLiteral("/0000001A.INI"));
    }

    void euroMode() {
        TGlobalData g;
        // With euro mode off, amounts have 0 decimals and format "#.##,". With it on, they have 2
        // decimals and format "0.00,".
        g.Session->SetEuroMode(false);
        QCOMPARE(g.Session->amountDecimals, 0);
        QCOMPARE(g.Session->amountFormat, QStringLiteral("#.##,"));
        g.Session->SetEuroMode(true);
        QVERIFY(g.Session->euroMode);
        QCOMPARE(g.Session->amountDecimals, 2);
        QCOMPARE(g.Session->amountFormat, QStringLiteral("0.00,"));
    }

    void invariantFormatsRestored() {
        TGlobalData g;
        TFormatSettings saved;
        // The current formats are stored into saved while '.' and yyyy/mm/dd take over.
        // RestoreFormats brings back the comma and dd/mm/yyyy.
        g.UseInvariantFormats(saved);
        QCOMPARE(g.Formats().decimalSeparator, QChar('.'));
        QCOMPARE(g.Formats().shortDateFormat, QStringLiteral("yyyy/mm/dd"));
        g.RestoreFormats(saved);
        QCOMPARE(g.Formats().decimalSeparator, QChar(','));
        QCOMPARE(g.Formats().dateSeparator, QChar('/'));
        QCOMPARE(g.Formats().timeSeparator, QChar(':'));
        QCOMPARE(g.Formats().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    }

    void globalObject() {
        // With nothing set, Global() makes a fallback on demand. After mine is cleared again, the
        // same fallback comes back, not a new one.
        SetGlobal(nullptr);
        TGlobalData& fallback = Global(); // made on demand
        TGlobalData mine;
        SetGlobal(&mine);
        QCOMPARE(&Global(), &mine);
        SetGlobal(nullptr);
        QCOMPARE(&Global(), &fallback);
    }
};

QTEST_GUILESS_MAIN(TestGlobalData)
#include "test_globaldata.moc"
