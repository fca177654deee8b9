// Piece-work rows as the module keeps them: the unit price in force on the
// row's day (also after a carried row), the value, the subcontractor
// required, and a row behind a pay run moving that settlement's balance in
// the row's own transaction (insert and delete), or refused (an edit, or an
// edit that would move it there).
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

const QString NoPrice = QStringLiteral("Δεν βρέθηκ η τιμή μονάδας");

struct TFixture {
    TTestDatabase t;
    QStringList asked;
    QStringList told;
    bool answer = true;
    std::unique_ptr<TDmPieceWorkTrans> m;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active) VALUES (?, ?, ?, ?)");
        db->Exec(person, {21, QStringLiteral("Σ21"), QStringLiteral("Πλακάς"), true});
        db->Exec(person, {22, QStringLiteral("Σ22"), QStringLiteral("Αλουμινάς"), true});
        const QString item = QStringLiteral("INSERT INTO PIECEWORK (Id, Name, MesCode) VALUES (?, ?, ?)");
        db->Exec(item, {1, QStringLiteral("Πλακάκια"), QStringLiteral("M2")});
        db->Exec(item, {2, QStringLiteral("Αλουμίνια"), QStringLiteral("ML")});
        const QString assign = QStringLiteral("INSERT INTO PIECEWORKPERSON (Id, PWId, PrsId) VALUES (?, ?, ?)");
        db->Exec(assign, {11, 1, 21});
        db->Exec(assign, {12, 2, 22});
        db->Exec(assign, {13, 1, 22});
        Price(1, 11, QDate(2026, 3, 1), 8.00);
        Price(2, 11, QDate(2026, 6, 1), 8.50);
        Price(3, 12, QDate(2026, 1, 1), 20.00);
        Price(4, 13, QDate(2026, 1, 1), 9.00);
        m = std::make_unique<TDmPieceWorkTrans>(db);
        m->OnQuestion = [this](const QString& q) {
            asked << q;
            return answer;
        };
        m->OnInformation = [this](const QString& text) { told << text; };
        m->OpenProject(1);
    }
    void Price(int id, int assignment, const QDate& day, double price)
    {
        t.db()->Exec(
            QStringLiteral("INSERT INTO PIECEWORKCOST (Id, PwPId, Date, Quantity, Price) VALUES (?, ?, ?, 1, ?)"),
            {id, assignment, day, price});
    }
    TEnhDatabase* db() const { return t.db(); }
    TField* F(const char* name) const { return m->Rows()->FieldByName(QLatin1String(name)); }
    // A row entered: day, item, subcontractor, quantity.
    void Enter(const QDate& day, int item, int person, double quantity)
    {
        m->Rows()->Insert();
        F("Date")->SetValue(day);
        F("DateEos")->Clear();
        F("PieceWorkId")->SetValue(item);
        F("PrsId")->SetValue(person);
        F("Quantity")->SetValue(quantity);
    }
    void Settlement(int id, int person, const QDate& day, int type, double balance)
    {
        db()->Exec(QStringLiteral(
                       "INSERT INTO PIECEWORKPAYMENT (Id, PrsId, Date, PaymentType, Balance) VALUES (?, ?, ?, ?, ?)"),
                   {id, person, day, type, balance});
    }
    double Balance(int id) const
    {
        return db()->Scalar(QStringLiteral("SELECT Balance FROM PIECEWORKPAYMENT WHERE Id = ?"), {id}).toDouble();
    }
    QString Comments(int id) const
    {
        return db()->Scalar(QStringLiteral("SELECT Comments FROM PIECEWORKPAYMENT WHERE Id = ?"), {id}).toString();
    }
    int Rows() const { return db()->Scalar(QStringLiteral("SELECT count(*) FROM PIECEWORKTRANS")).toInt(); }
};

} // namespace

class TestDmPieceWorkTrans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every person may be chosen for a row; the row's item's subcontractors
    // come first.
    void subcontractorsOfTheItemFirst()
    {
        TFixture f;
        f.db()->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active) VALUES (23, 'Σ23', 'Αγγελος', ?)"), {true});
        auto ids = [&f] {
            QList<int> list;
            for (const TPieceWorkChoice& c : f.m->PersonChoices())
                list << c.value.toInt();
            return list;
        };
        f.m->Rows()->Insert();
        f.F("PieceWorkId")->SetValue(2);
        QList<int> offered = ids();
        QCOMPARE(offered.size(), 3);
        QCOMPARE(offered.first(), 22);
        f.F("PieceWorkId")->SetValue(1);
        offered = ids();
        QCOMPARE(QSet<int>(offered.begin(), offered.begin() + 2), (QSet<int>{21, 22}));
        QCOMPARE(offered.last(), 23);
        f.m->Rows()->Cancel();
    }

    // The price in force on the row's day at its boundaries; none found
    // tells so and keeps the price the row had, which may be typed.
    void unitPrice_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("price"); // 0: none in force
        QTest::newRow("the day before the new price") << QDate(2026, 5, 31) << 8.00;
        QTest::newRow("on the new price's day") << QDate(2026, 6, 1) << 8.50;
        QTest::newRow("before any price") << QDate(2026, 2, 28) << 0.0;
    }
    void unitPrice()
    {
        QFETCH(QDate, day);
        QFETCH(double, price);
        TFixture f;
        f.Enter(QDate(2026, 4, 10), 1, 21, 10);
        QCOMPARE(f.F("UnitPrice")->AsFloat(), 8.00);
        f.F("Date")->SetValue(day);
        if (price == 0) {
            QCOMPARE(f.told, QStringList{NoPrice});
            QCOMPARE(f.F("UnitPrice")->AsFloat(), 8.00); // kept
        } else {
            QVERIFY(f.told.isEmpty());
            QCOMPARE(f.F("UnitPrice")->AsFloat(), price);
        }
        QCOMPARE(f.F("Cost")->AsFloat(), f.F("UnitPrice")->AsFloat() * 10);
        f.m->Rows()->Post();
        QCOMPARE(f.Rows(), 1);
    }

    // The value is the rounded product; another item empties the
    // subcontractor, the price and the value; a subcontractor not assigned
    // to the item gets no price but may be saved with a typed one.
    void valueAndReactions()
    {
        TFixture f;
        f.Enter(QDate(2026, 4, 10), 1, 21, 12.5);
        f.F("UnitPrice")->SetValue(8.35);
        QCOMPARE(f.F("Cost")->AsFloat(), 104.38);
        f.F("Quantity")->SetValue(-2.0); // a correction, as the rows allow
        QCOMPARE(f.F("Cost")->AsFloat(), -16.70);
        f.F("PieceWorkId")->SetValue(2);
        QVERIFY(f.F("PrsId")->IsNull());
        QVERIFY(f.F("UnitPrice")->IsNull());
        QVERIFY(f.F("Cost")->IsNull());
        f.F("PrsId")->SetValue(21);
        QCOMPARE(f.told, QStringList{NoPrice});
        QVERIFY(f.F("UnitPrice")->IsNull());
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }), QStringLiteral("Το πεδίο 'Τιμή μονάδας' πρέπει να έχει τιμή"));
        f.F("UnitPrice")->SetValue(7.0);
        QCOMPARE(f.F("Cost")->AsFloat(), -14.0);
        f.m->Rows()->Post();
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT Cost FROM PIECEWORKTRANS")).toDouble(), -14.0);
        // The grid chooses by texts.
        f.m->Rows()->Insert();
        f.F("PieceWorkName")->SetValue(QStringLiteral("Πλακάκια  (1)"));
        QCOMPARE(f.F("PieceWorkId")->AsInteger(), 1);
        f.F("PrsName")->SetValue(QStringLiteral("Αλουμινάς  (Σ22)"));
        QCOMPARE(f.F("PrsId")->AsInteger(), 22);
        QCOMPARE(f.F("UnitPrice")->AsFloat(), 9.0);
        f.m->Rows()->Cancel();
    }

    // A new row is today's on the project; the next one carries the day, the
    // span, the item and the subcontractor, and the price in force with
    // them. Without a subcontractor no row is saved.
    void carryAndRequired()
    {
        TFixture f;
        f.m->Rows()->Insert();
        QCOMPARE(f.F("ContractId")->AsInteger(), 1);
        QCOMPARE(f.F("Date")->AsDate(), QDate::currentDate());
        QVERIFY(f.F("UnitPrice")->IsNull());
        f.F("Date")->SetValue(QDate(2026, 6, 3));
        f.F("DateEos")->SetValue(QDate(2026, 6, 5));
        f.F("PieceWorkId")->SetValue(1);
        f.F("Quantity")->SetValue(3.0);
        f.F("UnitPrice")->SetValue(8.0);
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }), QStringLiteral("Το πεδίο 'Υπεργολάβος' πρέπει να έχει τιμή"));
        f.F("PrsId")->SetValue(21);
        QCOMPARE(f.F("UnitPrice")->AsFloat(), 8.5);
        f.F("DateEos")->SetValue(QDate(2026, 7, 1));
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                 QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται"));
        f.F("DateEos")->SetValue(QDate(2026, 6, 5));
        f.m->Rows()->Post();
        f.m->Rows()->Insert();
        QCOMPARE(f.F("Date")->AsDate(), QDate(2026, 6, 3));
        QCOMPARE(f.F("DateEos")->AsDate(), QDate(2026, 6, 5));
        QCOMPARE(f.F("PieceWorkId")->AsInteger(), 1);
        QCOMPARE(f.F("PrsId")->AsInteger(), 21);
        QCOMPARE(f.F("UnitPrice")->AsFloat(), 8.5);
        QVERIFY(f.F("Quantity")->IsNull());
        f.F("Quantity")->SetValue(2.0);
        QCOMPARE(f.F("Cost")->AsFloat(), 17.0);
        f.F("PrsId")->SetValue(22);
        f.m->Rows()->Post();
        QCOMPARE(f.Rows(), 2);
    }

    // A price that changes inside a month: each day of the month takes the
    // price in force on it.
    void priceChangingInsideAMonth()
    {
        TFixture f;
        f.Price(5, 11, QDate(2026, 6, 15), 9.25);
        f.Enter(QDate(2026, 6, 14), 1, 21, 1);
        QCOMPARE(f.F("UnitPrice")->AsFloat(), 8.50);
        f.F("DateEos")->SetValue(QDate(2026, 6, 20)); // the span's first day decides
        QCOMPARE(f.F("UnitPrice")->AsFloat(), 8.50);
        f.m->Rows()->Post();
        f.Enter(QDate(2026, 6, 15), 1, 21, 1);
        QCOMPARE(f.F("UnitPrice")->AsFloat(), 9.25);
        f.m->Rows()->Post();
        // Rows already saved keep their price when the price changes.
        f.db()->Exec(QStringLiteral("UPDATE PIECEWORKCOST SET Price = 10 WHERE Id = 5"));
        QCOMPARE(
            f.db()
                ->Scalar(QStringLiteral("SELECT UnitPrice FROM PIECEWORKTRANS WHERE Date = ?"), {QDate(2026, 6, 15)})
                .toDouble(),
            9.25);
    }

    // A row entered behind the subcontractor's last settlement is asked, and
    // credits that settlement in its own transaction; deleted, it is debited
    // again. Another type of payment, or another subcontractor's, does not
    // count. An edit of such a row, or one that moves a row there (day or
    // subcontractor), is refused.
    void behindAPayRun()
    {
        TFixture f;
        f.Settlement(1, 21, QDate(2026, 5, 31), 0, 100);
        f.Settlement(2, 21, QDate(2026, 4, 30), 0, 50);
        f.Settlement(3, 21, QDate(2026, 6, 30), 1, 70);
        f.Enter(QDate(2026, 5, 15), 1, 21, 12.5);
        f.F("UnitPrice")->SetValue(8.35);
        f.answer = false;
        QVERIFY(IsAbort([&] { f.m->Rows()->Post(); })); // No: cancelled silently
        QCOMPARE(f.Rows(), 0);
        QCOMPARE(f.m->Rows()->State(), TDataSetState::Insert);
        QCOMPARE(f.asked.value(0), QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 15/05/2026\rΗ Συνολική Αξία της "
                                                  "εγγραφής θα ενημερώσει το υπόλοιπο της τελευταίας μισθοδοσίας.\rΝα "
                                                  "γίνει η εισαγωγή;"));
        f.answer = true;
        f.m->Rows()->Post();
        QCOMPARE(f.Balance(1), 204.38);
        QCOMPARE(f.Balance(2), 50.0);
        QCOMPARE(f.Balance(3), 70.0);
        QCOMPARE(f.Comments(1), QStringLiteral("\rΠοσό 104,38 πιστώθηκε από εισαγωγή κίνησης της 15/05/2026\r"));
        // Behind the pay run: not edited.
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Edit(); }),
                 QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 15/05/2026"));
        // A row after it may be edited, but not moved behind it: by its day,
        // or by its subcontractor.
        f.Enter(QDate(2026, 6, 10), 1, 21, 1);
        f.m->Rows()->Post();
        f.Enter(QDate(2026, 5, 10), 1, 22, 1);
        f.m->Rows()->Post();
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 6, 10)}));
        f.m->Rows()->Edit();
        f.F("Date")->SetValue(QDate(2026, 5, 20));
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                 QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 20/05/2026"));
        f.m->Rows()->Cancel();
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 5, 10)}));
        f.m->Rows()->Edit();
        f.F("PrsId")->SetValue(21);
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                 QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 10/05/2026"));
        f.m->Rows()->Cancel();
        QCOMPARE(f.Balance(1), 204.38);
        // Deleted: asked, and debited.
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 5, 15)}));
        f.asked.clear();
        f.answer = false;
        QVERIFY(IsAbort([&] { f.m->Rows()->Delete(); }));
        QCOMPARE(f.Rows(), 3);
        QCOMPARE(f.asked, QStringList{QStringLiteral("Η Συνολική Αξία της εγγραφής θα ενημερώσει το υπόλοιπο της "
                                                     "τελευταίας μισθοδοσίας.\rΝα γίνει η διαγραφή;")});
        f.answer = true;
        f.m->Rows()->Delete();
        QCOMPARE(f.Rows(), 2);
        QCOMPARE(f.Balance(1), 100.0);
        QCOMPARE(f.Comments(1), QStringLiteral("\rΠοσό 104,38 πιστώθηκε από εισαγωγή κίνησης της 15/05/2026\r"
                                               "Ποσό 104,38 χρεώθηκε από διαγραφή κίνησης της 15/05/2026\r"));
        // A row after the pay run is deleted without a question.
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 6, 10)}));
        f.asked.clear();
        f.m->Rows()->Delete();
        QVERIFY(f.asked.isEmpty());
        QCOMPARE(f.Balance(1), 100.0);
    }

    // The balance's change fails half-way: neither the row nor the balance
    // changes, insert or delete.
    void failureHalfWayChangesNothing()
    {
        TFixture f;
        f.Settlement(1, 21, QDate(2026, 5, 31), 0, 100);
        f.Enter(QDate(2026, 6, 10), 1, 21, 1);
        f.m->Rows()->Post();
        AddFailingTrigger(f.db(), QStringLiteral("PIECEWORKPAYMENT"), QStringLiteral("UPDATE"));
        f.Enter(QDate(2026, 5, 15), 1, 21, 2);
        QVERIFY(!ErrorOf([&] { f.m->Rows()->Post(); }).isEmpty());
        QCOMPARE(f.Rows(), 1);
        QCOMPARE(f.Balance(1), 100.0);
        QCOMPARE(f.m->Rows()->State(), TDataSetState::Insert);
        f.m->Rows()->Cancel();
        f.db()->Exec(QStringLiteral("INSERT INTO PIECEWORKTRANS (ContractId, Date, PieceWorkId, PrsId, Quantity, "
                                    "UnitPrice, Cost) VALUES (1, ?, 1, 21, 1, 8, 8)"),
                     {QDate(2026, 5, 16)});
        f.m->Rows()->Refresh();
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 5, 16)}));
        QVERIFY(!ErrorOf([&] { f.m->Rows()->Delete(); }).isEmpty());
        QCOMPARE(f.Rows(), 2);
        QCOMPARE(f.Balance(1), 100.0);
        QVERIFY(f.Comments(1).isEmpty());
    }

    // A pay run made by another workstation after the edit started: the
    // save's own transaction finds it and refuses.
    void payRunAfterTheEditStarted()
    {
        TFixture f;
        f.Enter(QDate(2026, 6, 10), 1, 21, 1);
        f.m->Rows()->Post();
        f.m->Rows()->Edit();
        f.F("Quantity")->SetValue(4.0);
        f.Settlement(1, 21, QDate(2026, 6, 30), 0, 100);
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                 QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 10/06/2026"));
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT Quantity FROM PIECEWORKTRANS")).toDouble(), 1.0);
        f.m->Rows()->Cancel();
    }

    // The rows of the project chosen only, newest day first.
    void projectRows()
    {
        TFixture f;
        f.Enter(QDate(2026, 6, 10), 1, 21, 1);
        f.m->Rows()->Post();
        f.Enter(QDate(2026, 6, 12), 1, 21, 1);
        f.m->Rows()->Post();
        f.m->OpenProject(2);
        QVERIFY(f.m->Rows()->IsEmpty());
        f.Enter(QDate(2026, 6, 11), 1, 21, 1);
        QCOMPARE(f.F("ContractId")->AsInteger(), 2);
        f.m->Rows()->Post();
        f.m->OpenProject(1);
        QCOMPARE(f.m->Rows()->RecordCount(), 2);
        f.m->Rows()->First();
        QCOMPARE(f.F("Date")->AsDate(), QDate(2026, 6, 12));
        QCOMPARE(f.F("PieceWorkName")->AsString(), QStringLiteral("Πλακάκια"));
        QCOMPARE(f.F("PrsName")->AsString(), QStringLiteral("Πλακάς"));
    }
};

QTEST_MAIN(TestDmPieceWorkTrans)
#include "test_dmpieceworktrans.moc"
