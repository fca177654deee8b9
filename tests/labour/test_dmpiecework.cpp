// The piece-work items, their subcontractors and dated prices as the module
// keeps them: the price in force at its boundaries, the rules of the three
// levels, and the checks that keep a subcontractor or a unit in use.
#include "core/subsystemrules.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmpiecework.h"
#include "labour/dmpieceworktrans.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

struct TFixture {
    TTestDatabase t;
    std::unique_ptr<TDmPieceWork> m;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        db->Exec(QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, PieceWorker) VALUES ('ΣΥΝ', 'Συνεργεία', ?)"), {true});
        db->Exec(QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, PieceWorker) VALUES ('ΠΡΜ', 'Προμηθευτές', ?)"),
                 {false});
        const QString person =
            QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, CAT_CD, Active) VALUES (?, ?, ?, ?, ?)");
        db->Exec(person, {21, QStringLiteral("Σ21"), QStringLiteral("Πλακάς Γιώργος"), QStringLiteral("ΣΥΝ"), true});
        db->Exec(person, {22, QStringLiteral("Σ22"), QStringLiteral("Αλουμινάς Νίκος"), QStringLiteral("ΣΥΝ"), true});
        db->Exec(person, {23, QStringLiteral("Π23"), QStringLiteral("Τσιμέντα ΑΕ"), QStringLiteral("ΠΡΜ"), true});
        const QString unit = QStringLiteral("INSERT INTO FMEASURE (MesCode, MesDescription) VALUES (?, ?)");
        db->Exec(unit, {QStringLiteral("M2"), QStringLiteral("Τετραγωνικά μέτρα")});
        db->Exec(unit, {QStringLiteral("ML"), QStringLiteral("Μέτρα μήκους")});
        m = std::make_unique<TDmPieceWork>(db);
        m->Open();
    }
    TEnhDatabase* db() const { return t.db(); }
    static TField* F(TEnhTable* table, const char* name) { return table->FieldByName(QLatin1String(name)); }
    int Item(const QString& name, const QString& unit)
    {
        m->Items()->Insert();
        F(m->Items(), "Name")->SetValue(name);
        F(m->Items(), "MesCode")->SetValue(unit);
        m->Items()->Post();
        return F(m->Items(), "Id")->AsInteger();
    }
    void Assign(int person)
    {
        m->Assignments()->Insert();
        F(m->Assignments(), "PrsId")->SetValue(person);
        m->Assignments()->Post();
    }
    void Price(const QDate& day, double price)
    {
        m->Prices()->Insert();
        F(m->Prices(), "Date")->SetValue(day);
        F(m->Prices(), "Quantity")->SetValue(100.0);
        F(m->Prices(), "Price")->SetValue(price);
        m->Prices()->Post();
    }
    int Count(const char* table) const
    {
        return db()->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

} // namespace

class TestDmPieceWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Prices of 1 March (8.00) and 1 June (8.50): the one in force on a day,
    // none before the first; another subcontractor of the item has none.
    void priceInForce_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("person");
        QTest::addColumn<double>("price"); // 0: none
        QTest::newRow("the day before the new price") << QDate(2026, 5, 31) << 21 << 8.00;
        QTest::newRow("on the new price's day") << QDate(2026, 6, 1) << 21 << 8.50;
        QTest::newRow("on the first price's day") << QDate(2026, 3, 1) << 21 << 8.00;
        QTest::newRow("before any price") << QDate(2026, 2, 28) << 21 << 0.0;
        QTest::newRow("a subcontractor not assigned") << QDate(2026, 6, 1) << 22 << 0.0;
    }
    void priceInForce()
    {
        QFETCH(QDate, day);
        QFETCH(int, person);
        QFETCH(double, price);
        TFixture f;
        const int item = f.Item(QStringLiteral("Πλακάκια δαπέδου"), QStringLiteral("M2"));
        f.Assign(21);
        f.Price(QDate(2026, 6, 1), 8.50);
        f.Price(QDate(2026, 3, 1), 8.00);
        const std::optional<double> found = f.m->PriceInForce(item, person, day);
        if (price == 0)
            QVERIFY(!found);
        else
            QCOMPARE(*found, price);
        QVERIFY(!f.m->PriceInForce(item + 1, 21, day));
    }

    // Two prices of one day: the one entered last counts, whatever the order
    // the rows are read in.
    void samedayPrices()
    {
        TFixture f;
        const int item = f.Item(QStringLiteral("Σοβάδες"), QStringLiteral("M2"));
        f.Assign(21);
        f.Price(QDate(2026, 4, 1), 9.00);
        f.Price(QDate(2026, 4, 1), 7.00);
        f.Price(QDate(2026, 3, 1), 6.00);
        QCOMPARE(*f.m->PriceInForce(item, 21, QDate(2026, 4, 1)), 7.00);
        QCOMPARE(*f.m->PriceInForce(item, 21, QDate(2026, 5, 1)), 7.00);
        QCOMPARE(*f.m->PriceInForce(item, 21, QDate(2026, 3, 31)), 6.00);
    }

    // The three levels follow each other; items in name order; the unit
    // shown by its description and chosen by its text; subcontractors among
    // the piece-work categories only.
    void levels()
    {
        TFixture f;
        const int tiles = f.Item(QStringLiteral("Πλακάκια"), QStringLiteral("M2"));
        f.Assign(21);
        f.Price(QDate(2026, 3, 1), 8.0);
        f.Item(QStringLiteral("Αλουμίνια"), QStringLiteral("ML"));
        QCOMPARE(f.F(f.m->Items(), "MesText")->AsString(), QStringLiteral("Μέτρα μήκους"));
        f.m->Items()->First();
        QCOMPARE(f.m->CurrentItemName(), QStringLiteral("Αλουμίνια"));
        QVERIFY(f.m->Assignments()->IsEmpty());
        QVERIFY(f.m->Prices()->IsEmpty());
        QCOMPARE(f.m->CurrentSubcontractorName(), QString());
        f.m->Items()->Next();
        QCOMPARE(f.F(f.m->Items(), "Id")->AsInteger(), tiles);
        QCOMPARE(f.m->CurrentSubcontractorName(), QStringLiteral("Πλακάς Γιώργος"));
        QCOMPARE(f.m->Prices()->RecordCount(), 1);

        QCOMPARE(f.m->SubcontractorTexts(),
                 (QStringList{QStringLiteral("Αλουμινάς Νίκος  (Σ22)"), QStringLiteral("Πλακάς Γιώργος  (Σ21)")}));
        f.m->Items()->Edit();
        f.F(f.m->Items(), "MesText")->SetValue(QStringLiteral("Μέτρα μήκους  (ML)"));
        QCOMPARE(f.F(f.m->Items(), "MesCode")->AsString(), QStringLiteral("ML"));
        f.m->Items()->Cancel();
        f.m->Assignments()->Insert();
        f.F(f.m->Assignments(), "PrsName")->SetValue(QStringLiteral("Αλουμινάς Νίκος  (Σ22)"));
        QCOMPARE(f.F(f.m->Assignments(), "PrsId")->AsInteger(), 22);
        f.m->Assignments()->Post();
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT PWId FROM PIECEWORKPERSON WHERE PrsId = 22")).toInt(), tiles);

        // Opened on a target: the item, then the price in force on the day
        // (the first when every one is later).
        f.m->Items()->First();
        QCOMPARE(f.m->Locate(tiles, 21, QDate(2026, 3, 15)), TPieceWorkFound::Assignment);
        f.Price(QDate(2026, 4, 1), 8.2);
        QCOMPARE(f.m->Locate(tiles, 21, QDate(2026, 3, 15)), TPieceWorkFound::Assignment);
        QCOMPARE(f.F(f.m->Prices(), "Price")->AsFloat(), 8.0);
        QCOMPARE(f.m->Locate(tiles, 21, QDate(2026, 4, 15)), TPieceWorkFound::Assignment);
        QCOMPARE(f.F(f.m->Prices(), "Price")->AsFloat(), 8.2);
        QCOMPARE(f.m->Locate(tiles, 21, QDate(2026, 1, 15)), TPieceWorkFound::Assignment);
        QCOMPARE(f.F(f.m->Prices(), "Price")->AsFloat(), 8.0);
        QCOMPARE(f.m->Locate(tiles, 22, QDate(2026, 5, 15)), TPieceWorkFound::Assignment);
        QVERIFY(f.m->Prices()->IsEmpty());
        QCOMPARE(f.m->Locate(tiles, 23, QDate(2026, 5, 15)), TPieceWorkFound::Item);
        QCOMPARE(f.m->Locate(tiles + 100, 21, QDate(2026, 5, 15)), TPieceWorkFound::Nothing);
    }

    // What is refused at each level, and what is refused silently.
    void masterRules()
    {
        TFixture f;
        // No item: neither a subcontractor nor a price.
        QCOMPARE(ErrorOf([&] { f.m->Assignments()->Insert(); }),
                 QStringLiteral("Δεν έχει οριστεί το Συνεργείο - Φατούρα"));
        QCOMPARE(ErrorOf([&] { f.m->Prices()->Insert(); }), QStringLiteral("Δεν έχει οριστεί ο Υπεργολάβος"));
        const int item = f.Item(QStringLiteral("Πλακάκια"), QStringLiteral("M2"));
        QCOMPARE(ErrorOf([&] { f.m->Prices()->Insert(); }), QStringLiteral("Δεν έχει οριστεί ο Υπεργολάβος"));
        // A subcontractor is required, and once per item.
        f.m->Assignments()->Insert();
        QCOMPARE(ErrorOf([&] { f.m->Assignments()->Post(); }),
                 QStringLiteral("Το πεδίο 'Υπεργολάβος' πρέπει να έχει τιμή"));
        f.m->Assignments()->Cancel();
        f.Assign(21);
        f.m->Assignments()->Insert();
        f.F(f.m->Assignments(), "PrsId")->SetValue(21);
        QCOMPARE(ErrorOf([&] { f.m->Assignments()->Post(); }),
                 QStringLiteral("Ο Υπεργολάβος έχει ήδη οριστεί στη Φατούρα"));
        f.m->Assignments()->Cancel();
        // A new price is today's, of the current assignment; all three
        // values are required.
        f.m->Prices()->Insert();
        QCOMPARE(f.F(f.m->Prices(), "Date")->AsDate(), QDate::currentDate());
        f.F(f.m->Prices(), "Quantity")->SetValue(10.0);
        QCOMPARE(ErrorOf([&] { f.m->Prices()->Post(); }),
                 QStringLiteral("Το πεδίο 'Τιμή μονάδας' πρέπει να έχει τιμή"));
        f.F(f.m->Prices(), "Price")->SetValue(8.0);
        f.m->Prices()->Post();
        QCOMPARE(f.db()
                     ->Scalar(QStringLiteral("SELECT count(*) FROM PIECEWORKCOST c JOIN PIECEWORKPERSON p ON "
                                             "p.Id = c.PwPId WHERE p.PrsId = 21"))
                     .toInt(),
                 1);
        // A subcontractor with prices stays; an item with subcontractors
        // stays without a word.
        QCOMPARE(ErrorOf([&] { f.m->Assignments()->Delete(); }),
                 QStringLiteral("Εχουν οριστεί οικονομικά στοιχεία του Υπεργολάβου, αδύνατος η διαγραφή"));
        QVERIFY(IsAbort([&] { f.m->Items()->Delete(); }));
        QCOMPARE(f.Count("PIECEWORK"), 1);
        // A price may go at any time; then the subcontractor, then the item.
        f.m->Prices()->Delete();
        f.m->Assignments()->Delete();
        // An item with piece-work rows stays, with the message.
        f.db()->Exec(QStringLiteral("INSERT INTO PIECEWORKTRANS (ContractId, Date, PieceWorkId, PrsId, Quantity, "
                                    "UnitPrice, Cost) VALUES (1, ?, ?, 21, 1, 8, 8)"),
                     {QDate(2026, 3, 2), item});
        QCOMPARE(ErrorOf([&] { f.m->Items()->Delete(); }), QStringLiteral("Υπάρχουν κινήσεις φατούρας"));
        f.db()->Exec(QStringLiteral("DELETE FROM PIECEWORKTRANS"));
        f.m->Items()->Delete();
        QCOMPARE(f.Count("PIECEWORK"), 0);
    }

    // A person assigned to any item, a unit any item uses, stays; the same
    // checks the persons' and units' deletion runs.
    void inUse()
    {
        TFixture f;
        f.Item(QStringLiteral("Πλακάκια"), QStringLiteral("M2"));
        f.Assign(22);
        QCOMPARE(ErrorOf([&] { TDmPieceWork::CheckSubcontractorNotInUse(f.db(), 22); }),
                 QStringLiteral("Το πρόσωπο έχει οριστεί σαν υπεργολάβος σε Φατούρα - Συνεργείο"));
        QCOMPARE(ErrorOf([&] { TDmPieceWork::CheckSubcontractorNotInUse(f.db(), 21); }), QString());
        QCOMPARE(ErrorOf([&] { CheckNotInUse(f.db(), QStringLiteral("PERSONS"), QStringLiteral("Σ22")); }),
                 QStringLiteral("Το πρόσωπο έχει οριστεί σαν υπεργολάβος σε Φατούρα - Συνεργείο"));
        QCOMPARE(ErrorOf([&] { CheckNotInUse(f.db(), QStringLiteral("FMEASURE"), QStringLiteral("M2")); }),
                 QStringLiteral("Η μονάδα μέτρησης χρησιμοποιείται στη Φατούρα \"Πλακάκια\""));
        QCOMPARE(ErrorOf([&] { CheckNotInUse(f.db(), QStringLiteral("FMEASURE"), QStringLiteral("ML")); }), QString());
        // Rows of an item, of a person.
        f.db()->Exec(QStringLiteral("INSERT INTO PIECEWORKTRANS (ContractId, Date, PieceWorkId, PrsId, Quantity, "
                                    "UnitPrice, Cost) VALUES (1, ?, 1, 21, 1, 8, 8)"),
                     {QDate(2026, 3, 2)});
        QCOMPARE(ErrorOf([&] { CheckItemHasNoRows(f.db(), 1); }), QStringLiteral("Υπάρχουν κινήσεις φατούρας"));
        QCOMPARE(ErrorOf([&] { CheckPersonHasNoRows(f.db(), 21); }),
                 QStringLiteral("Υπάρχουν κινήσεις Συνεργείων - Φατούρας"));
        QCOMPARE(ErrorOf([&] { CheckPersonHasNoRows(f.db(), 22); }), QString());
    }
};

QTEST_MAIN(TestDmPieceWork)
#include "test_dmpiecework.moc"
