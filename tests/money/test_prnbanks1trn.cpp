// The account statement from its laid-out pages: the balance carried from
// before the period, the period's movements on their side, the account's
// totals and new balance, an account with nothing in the period, movements
// of several companies in one account, and nothing after the to-date.
#include "data/enhdatabase.h"
#include "core/globaldata.h"
#include "money/prnbanks1trn.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QRegularExpression>
#include <QtTest>

using namespace varelo;

namespace {

// The texts of the pages in the order they are drawn.
QStringList Texts(const QString& dump)
{
    static const QRegularExpression text(QStringLiteral("^text .*\"(.*)\"$"), QRegularExpression::MultilineOption);
    QStringList list;
    for (auto it = text.globalMatch(dump); it.hasNext();)
        list << it.next().captured(1);
    return list;
}

void AddData(TEnhDatabase* db)
{
    AddMoneyReferenceData(db);
    const QString type = QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Banks) VALUES (?, ?, '4', ?)");
    db->Exec(type, {"ΚΑΤ", "Κατάθεση", 1});
    db->Exec(type, {"ΑΝΑ", "Ανάληψη", 0});
    db->Exec(type, {"ΠΡΟ", "Προμήθεια", QVariant()});
    db->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική')"));
    const QString account = QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES (?, ?, ?, ?)");
    db->Exec(account, {"ΕΤΕ", "01", "1234", "Όψεως"});
    db->Exec(account, {"ΕΤΕ", "02", "5678", "Ταμιευτήριο"});
    const QString move = QStringLiteral("INSERT INTO BANKS1TRN (Id, Company_cd, Trn_Dt, Trn_Cd, Amnt, Banks_Cd, "
                                        "Banks1_Cd, CanUpdate, Notes) VALUES (?, ?, ?, ?, ?, 'ΕΤΕ', ?, ?, ?)");
    db->Exec(move, {1, 1, QDate(2026, 2, 10), "ΚΑΤ", 1000.0, "01", true, "Αρχική κατάθεση"});
    db->Exec(move, {2, 1, QDate(2026, 2, 20), "ΑΝΑ", 200.0, "01", true, QVariant()});
    db->Exec(move, {3, 1, QDate(2026, 3, 5), "ΚΑΤ", 300.0, "01", true, "Επιταγή\nπελάτη"});
    db->Exec(move, {4, 1, QDate(2026, 3, 6), "ΠΡΟ", 10.0, "01", true, QVariant()});
    db->Exec(move, {5, 2, QDate(2026, 3, 7), "ΚΑΤ", 5.0, "01", true, "Άλλης εταιρείας"});
    db->Exec(move, {6, 1, QDate(2026, 4, 2), "ΚΑΤ", 999.0, "01", true, "Μετά την περίοδο"});
    db->Exec(move, {7, 1, QDate(2026, 1, 15), "ΚΑΤ", 50.0, "02", true, QVariant()});
}

QString Statement(TEnhDatabase* db, const TBankStatementCriteria& criteria)
{
    TPrnBanks1Trn printout(ReportContextOf(*Global().Session), criteria);
    printout.SetContext(TReportContext{});
    printout.SetSource(TPrnBanks1Trn::MovementRows(db, criteria));
    return DumpPages(LayoutReport(printout));
}

} // namespace

class TestPrnBanks1Trn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void carriedAndNewBalances()
    {
        TTestDatabase t;
        AddData(t.db());
        TBankStatementCriteria c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        const QString dump = Statement(t.db(), c);
        const QStringList texts = Texts(dump);
        QVERIFY2(texts.contains(QStringLiteral("Τραπεζικοί λογαριασμοί από 01/03/2026 έως 31/03/2026")), qPrintable(dump));
        // The first account: February carried, then March on its sides.
        const int first = int(texts.indexOf(QStringLiteral("ΕΤΕ / 01")));
        const int carried = int(texts.indexOf(QStringLiteral("Προηγούμενο Υπόλοιπο")));
        QVERIFY(first >= 0 && carried > first);
        QCOMPARE(texts.mid(carried + 1, 3), (QStringList{QStringLiteral("800,00"), QStringLiteral("200,00"),
                                                         QStringLiteral("1.000,00")}));
        QCOMPARE(texts.count(QStringLiteral("Προηγούμενο Υπόλοιπο")), 1);
        QVERIFY(!texts.contains(QStringLiteral("10/02/2026")));
        QVERIFY(!texts.contains(QStringLiteral("02/04/2026")));
        const int march = int(texts.indexOf(QStringLiteral("05/03/2026")));
        QVERIFY(march > carried);
        // The deposit under "Πίστωση (+)", the debit column left blank.
        QCOMPARE(texts.mid(march + 1, 3), (QStringList{QStringLiteral("ΚΑΤ: Κατάθεση"), QStringLiteral("Επιταγή πελάτη"),
                                                       QStringLiteral("300,00")}));
        // The fee without a side is an outflow; the other company's deposit counts.
        const int fee = int(texts.indexOf(QStringLiteral("06/03/2026")));
        QCOMPARE(texts.value(fee + 2), QStringLiteral("10,00"));
        QVERIFY(texts.contains(QStringLiteral("07/03/2026")));
        const int totals = int(texts.indexOf(QRegularExpression(QStringLiteral("Σύνολα Λογαριασμού: .*"))));
        QCOMPARE(texts.mid(totals + 1, 4), (QStringList{QStringLiteral("10,00"), QStringLiteral("305,00"),
                                                        QStringLiteral("Νέο Υπόλοιπο"), QStringLiteral("1.095,00")}));

        // The second account's movements all precede the period: its heading
        // and footer, no carried line, the new balance the carried one.
        const int second = int(texts.indexOf(QStringLiteral("ΕΤΕ / 02")));
        QVERIFY(second > totals);
        const QStringList rest = texts.mid(second);
        QVERIFY(!rest.contains(QStringLiteral("Προηγούμενο Υπόλοιπο")));
        const int newBalance = int(rest.indexOf(QStringLiteral("Νέο Υπόλοιπο")));
        QCOMPARE(rest.value(newBalance + 1), QStringLiteral("50,00"));
        QVERIFY(rest.contains(QStringLiteral("Tέλος Εκτύπωσης")));
    }

    // Without a from-date nothing is carried; totals only prints no rows; a
    // chosen account lists only its own.
    void choices()
    {
        TTestDatabase t;
        AddData(t.db());
        TBankStatementCriteria c;
        c.fromOn = false;
        c.to = QDate(2026, 12, 31);
        c.bank = QStringLiteral("ΕΤΕ");
        c.account = QStringLiteral("01");
        QStringList texts = Texts(Statement(t.db(), c));
        QVERIFY(!texts.contains(QStringLiteral("Προηγούμενο Υπόλοιπο")));
        QVERIFY(texts.contains(QStringLiteral("10/02/2026")));
        QVERIFY(texts.contains(QStringLiteral("02/04/2026")));
        QVERIFY(!texts.contains(QStringLiteral("ΕΤΕ / 02")));
        QCOMPARE(texts.value(int(texts.indexOf(QStringLiteral("Νέο Υπόλοιπο"))) + 1), QStringLiteral("2.094,00"));
        c.totalsOnly = true;
        texts = Texts(Statement(t.db(), c));
        QVERIFY(!texts.contains(QStringLiteral("10/02/2026")));
        QCOMPARE(texts.value(int(texts.indexOf(QStringLiteral("Νέο Υπόλοιπο"))) + 1), QStringLiteral("2.094,00"));
    }
};

QTEST_MAIN(TestPrnBanks1Trn)
#include "test_prnbanks1trn.moc"
