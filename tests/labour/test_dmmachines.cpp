// The machines and their cost rates as the machines window keeps them: the
// list in name order (a machine without a payroll person too), a new machine
// active, the rates following the machine and starting on the latest, a
// rate used by the machine's own daily work keeping its date, negative
// rates refused, and a machine deleted only when nothing names it.
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmmachines.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

struct TFixture {
    TTestDatabase t;
    TDmMachines m{t.db()};
    QStringList told;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active) VALUES (5, 'Π05', 'Παπαδόπουλος Γιώργος', ?)"),
                 {true});
        const QString machine = QStringLiteral("INSERT INTO MACHINE (Id, Name, Active, PrsCd) VALUES (?, ?, ?, ?)");
        db->Exec(machine, {1, QStringLiteral("Φορτηγό"), true, QStringLiteral("Π05")});
        db->Exec(machine, {2, QStringLiteral("Εκσκαφέας"), true, QVariant()});
        const QString rate = QStringLiteral(
            "INSERT INTO MACHINECOST (MachineId, OperativeDate, Wage, Overtime, Itinerary) VALUES (?, ?, ?, ?, ?)");
        db->Exec(rate, {1, QDate(2026, 1, 1), 400.0, 40.0, 60.0});
        db->Exec(rate, {1, QDate(2026, 3, 1), 420.0, 40.0, 60.0});
        db->Exec(rate, {2, QDate(2026, 1, 1), 250.0, 30.0, 45.0});
        db->Exec(rate, {2, QDate(2026, 4, 1), 260.0, 30.0, 45.0});
        m.OnInformation = [this](const QString& text) { told << text; };
        m.Open();
    }
    TEnhDatabase* db() const { return t.db(); }
    TField* M(const char* name) const { return m.Machines()->FieldByName(QLatin1String(name)); }
    TField* R(const char* name) const { return m.Rates()->FieldByName(QLatin1String(name)); }
    void Work(int machine, const QDate& day)
    {
        db()->Exec(QStringLiteral("INSERT INTO MACHINETRANS (ContractId, Date, MachineId, ResponsibleId, WageFactor, "
                                  "Wage, WageCost, Overtime, Itinenary) VALUES (1, ?, ?, 9, 1, 250, 250, 30, 45)"),
                   {day, machine});
    }
};

} // namespace

class TestDmMachines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // By name, a machine without a payroll person among them; the rates of
    // each start on its latest.
    void listAndRates()
    {
        TFixture f;
        QCOMPARE(f.m.Machines()->RecordCount(), 2);
        QCOMPARE(f.M("Name")->AsString(), QStringLiteral("Εκσκαφέας"));
        QVERIFY(f.M("PersonName")->AsString().isEmpty());
        QCOMPARE(f.m.Rates()->RecordCount(), 2);
        QCOMPARE(f.R("Wage")->AsFloat(), 260.0);
        f.m.Machines()->Next();
        QCOMPARE(f.M("PersonName")->AsString(), QStringLiteral("Παπαδόπουλος Γιώργος"));
        QCOMPARE(f.R("OperativeDate")->AsDate(), QDate(2026, 3, 1));
        QCOMPARE(f.R("Wage")->AsFloat(), 420.0);
    }

    // A new machine is active; it is saved without a payroll person and
    // shows in the list; choosing a person's name stores its code. Its rates
    // are given once it is saved.
    void newMachine()
    {
        TFixture f;
        f.m.Machines()->Insert();
        QVERIFY(f.M("Active")->AsBoolean());
        QVERIFY(IsAbort([&] { f.m.Rates()->Insert(); }));
        f.M("Name")->SetValue(QStringLiteral("Γερανός"));
        f.m.Machines()->Post();
        QCOMPARE(f.m.Machines()->RecordCount(), 3);
        QVERIFY(f.M("Id")->AsInteger() > 0);
        QVERIFY(f.m.Machines()->Locate(QStringLiteral("Name"), {QStringLiteral("Γερανός")}));
        QVERIFY(f.M("PrsCd")->IsNull());
        QVERIFY(f.m.Rates()->IsEmpty());
        f.m.Machines()->Edit();
        f.M("PersonName")->SetValue(QStringLiteral("Παπαδόπουλος Γιώργος"));
        QCOMPARE(f.M("PrsCd")->AsString().trimmed(), QStringLiteral("Π05"));
        f.m.Machines()->Post();
        f.m.Rates()->Insert();
        QCOMPARE(f.R("MachineId")->AsInteger(), f.M("Id")->AsInteger());
        f.R("OperativeDate")->SetValue(QDate(2026, 1, 1));
        f.R("Wage")->SetValue(300.0);
        f.R("Overtime")->SetValue(35.0);
        f.R("Itinerary")->SetValue(0.0);
        f.m.Rates()->Post();
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINECOST WHERE MachineId = ?"),
                                {f.M("Id")->AsInteger()}).toInt(), 1);
    }

    // A negative rate is refused with the field named; an empty one by the
    // table's required check.
    void rateChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative day rate") << "Wage" << QVariant(-1.0)
                                           << QStringLiteral("Το πεδίο 'Αμοιβή ημέρας' δεν μπορεί να έχει αρνητική τιμή");
        QTest::newRow("negative hour rate") << "Overtime" << QVariant(-0.5)
                                            << QStringLiteral("Το πεδίο 'Αμοιβή ώρας' δεν μπορεί να έχει αρνητική τιμή");
        QTest::newRow("negative trip rate") << "Itinerary" << QVariant(-45.0)
                                            << QStringLiteral("Το πεδίο 'Δρομολόγιο' δεν μπορεί να έχει αρνητική τιμή");
        QTest::newRow("no trip rate") << "Itinerary" << QVariant()
                                      << QStringLiteral("Το πεδίο 'Δρομολόγιο' πρέπει να έχει τιμή");
    }
    void rateChecks()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        TFixture f;
        f.m.Rates()->Insert();
        f.R("OperativeDate")->SetValue(QDate(2026, 6, 1));
        f.R("Wage")->SetValue(270.0);
        f.R("Overtime")->SetValue(30.0);
        f.R("Itinerary")->SetValue(45.0);
        f.m.Rates()->FieldByName(field)->SetValue(value);
        QCOMPARE(ErrorOf([&] { f.m.Rates()->Post(); }), message);
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINECOST")).toInt(), 4);
    }

    // A rate the machine's daily work used keeps its date (its amounts may
    // change) and is not deleted; another machine's work has no part.
    void rateUsedByWork()
    {
        TFixture f;
        f.Work(1, QDate(2026, 3, 5)); // the lorry's work, after its 1 March rate
        // The excavator's first rate (1 January) is older than the lorry's
        // work, but the excavator has no work of its own.
        f.m.Rates()->First();
        QCOMPARE(f.R("OperativeDate")->AsDate(), QDate(2026, 1, 1));
        f.m.Rates()->Edit();
        QVERIFY(!f.R("OperativeDate")->ReadOnly());
        QVERIFY(f.told.isEmpty());
        f.m.Rates()->Cancel();
        QVERIFY(f.m.Machines()->Locate(QStringLiteral("Name"), {QStringLiteral("Φορτηγό")}));
        f.m.Rates()->Edit();
        QVERIFY(f.R("OperativeDate")->ReadOnly());
        QCOMPARE(f.told, QStringList{QStringLiteral("Υπάρχουν κινήσεις μηχανημάτων μετά την 01/03/2026.\rΗ αλλαγή των "
                                                    "αξιών απαιτεί επαναυπολογισμό των κινήσεων")});
        f.R("Wage")->SetValue(425.0);
        f.m.Rates()->Post();
        QVERIFY(!f.R("OperativeDate")->ReadOnly());
        QCOMPARE(ErrorOf([&] { f.m.Rates()->Delete(); }), QStringLiteral("Υπάρχουν κινήσεις μηχανημάτων μετά την 01/03/2026"));
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINECOST WHERE MachineId = 1")).toInt(), 2);
    }

    // The refusals of a machine's deletion, in order: rates, daily work,
    // payroll; a machine nothing names goes.
    void deleteChecks()
    {
        TFixture f;
        f.Work(2, QDate(2026, 5, 1));
        f.db()->Exec(QStringLiteral("INSERT INTO MACHINEPAYMENT (Id, MachineId, Date, PaymentType) VALUES (1, 2, ?, 0)"),
                     {QDate(2026, 5, 31)});
        QCOMPARE(f.M("Id")->AsInteger(), 2);
        QCOMPARE(ErrorOf([&] { f.m.Machines()->Delete(); }), QStringLiteral("Το Μηχάνημα έχει κινήσεις κόστους"));
        f.db()->Exec(QStringLiteral("DELETE FROM MACHINECOST WHERE MachineId = 2"));
        QCOMPARE(ErrorOf([&] { f.m.Machines()->Delete(); }), QStringLiteral("Υπάρχουν κινήσεις μηχανημάτων"));
        f.db()->Exec(QStringLiteral("DELETE FROM MACHINETRANS"));
        QCOMPARE(ErrorOf([&] { f.m.Machines()->Delete(); }), QStringLiteral("Το μηχάνημα έχει κινήσεις μισθοδοσίας"));
        f.db()->Exec(QStringLiteral("DELETE FROM MACHINEPAYMENT"));
        f.m.Machines()->Delete();
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINE")).toInt(), 1);
    }
};

QTEST_MAIN(TestDmMachines)
#include "test_dmmachines.moc"
