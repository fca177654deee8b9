// A machine's daily work as the module keeps it: the rates in force on the
// row's day, the costs of the row, re-pricing asked on an edit, negative
// counts refused, and a row behind the machine's pay run moving that
// settlement's balance in the row's own transaction (insert and delete), or
// refused (an edit, or an edit that would move it there).
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmmachinetrans.h"
#include "labour/machinework.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

struct TFixture {
    TTestDatabase t;
    QStringList asked;
    bool answer = true;
    std::unique_ptr<TDmMachineTrans> m;

    TFixture()
    {
        TEnhDatabase* db = t.db();
        db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (9, 'Υ09', 'Εργοδηγός', ?, ?)"),
                 {true, true});
        const QString machine = QStringLiteral("INSERT INTO MACHINE (Id, Name, Active) VALUES (?, ?, ?)");
        db->Exec(machine, {1, QStringLiteral("Εκσκαφέας"), true});
        db->Exec(machine, {2, QStringLiteral("Φορτηγό"), true});
        db->Exec(machine, {3, QStringLiteral("Γερανός"), false});
        const QString rate = QStringLiteral(
            "INSERT INTO MACHINECOST (MachineId, OperativeDate, Wage, Overtime, Itinerary) VALUES (?, ?, ?, ?, ?)");
        db->Exec(rate, {1, QDate(2026, 1, 1), 250.0, 30.0, 45.0});
        db->Exec(rate, {1, QDate(2026, 3, 1), 270.0, 30.0, 45.0});
        db->Exec(rate, {2, QDate(2026, 1, 1), 400.0, 0.0, 60.0});
        m = std::make_unique<TDmMachineTrans>(db);
        m->OnQuestion = [this](const QString& q) {
            asked << q;
            return answer;
        };
        m->OpenProject(1);
    }
    TEnhDatabase* db() const { return t.db(); }
    TField* F(const char* name) const { return m->Rows()->FieldByName(QLatin1String(name)); }
    // A row entered: a single day, the machine, responsible 9, days when given.
    void Enter(const QDate& day, int machine, const QVariant& days = {})
    {
        m->Rows()->Insert();
        F("Date")->SetValue(day);
        if (!F("DateEos")->IsNull())
            F("DateEos")->SetValue(day);
        F("MachineId")->SetValue(machine);
        F("ResponsibleId")->SetValue(9);
        if (days.isValid())
            F("WageFactor")->SetValue(days);
    }
    void Settlement(int id, int machine, const QDate& day, int type, double balance)
    {
        db()->Exec(QStringLiteral("INSERT INTO MACHINEPAYMENT (Id, MachineId, Date, PaymentType, Balance) VALUES (?, ?, ?, ?, ?)"),
                   {id, machine, day, type, balance});
    }
    double Balance(int id) const
    {
        return db()->Scalar(QStringLiteral("SELECT Balance FROM MACHINEPAYMENT WHERE Id = ?"), {id}).toDouble();
    }
    QString Comments(int id) const
    {
        return db()->Scalar(QStringLiteral("SELECT Comments FROM MACHINEPAYMENT WHERE Id = ?"), {id}).toString();
    }
    int Rows() const { return db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINETRANS")).toInt(); }
};

} // namespace

class TestDmMachineTrans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The rates in force on the row's day, at the boundaries; before any
    // rate the row cannot be saved.
    void ratesInForce_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("wage"); // 0: no rates
        QTest::newRow("the day before a new rate") << QDate(2026, 2, 28) << 250.0;
        QTest::newRow("on the new rate's day") << QDate(2026, 3, 1) << 270.0;
        QTest::newRow("after it") << QDate(2026, 3, 2) << 270.0;
        QTest::newRow("before any rate") << QDate(2025, 12, 31) << 0.0;
    }
    void ratesInForce()
    {
        QFETCH(QDate, day);
        QFETCH(double, wage);
        TFixture f;
        f.Enter(day, 1, 1.0);
        if (wage == 0) {
            QVERIFY(f.F("Wage")->IsNull() && f.F("Overtime")->IsNull() && f.F("Itinenary")->IsNull());
            QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                     QStringLiteral("Δεν έχουν οριστεί τα στοιχεία μισθοδοσίας του μηχανήματος"));
            QCOMPARE(f.Rows(), 0);
            return;
        }
        QCOMPARE(f.F("Wage")->AsFloat(), wage);
        QCOMPARE(f.F("WageCost")->AsFloat(), wage);
        f.m->Rows()->Post();
        QCOMPARE(f.Rows(), 1);
    }

    // Half a day, 3 overtime hours and 2 trips at 250 / 30 / 45; a zero
    // rate is copied as 0; the names of the machine and of the responsible
    // beside their ids; a new row carries the day, span, responsible and
    // days of the row last saved.
    void costsAndCarry()
    {
        TFixture f;
        f.Enter(QDate(2026, 2, 10), 1);
        f.answer = true;
        f.F("WageFactor")->SetValue(0.5); // not the span's 1 day: asked
        QCOMPARE(f.asked.size(), 1);
        f.F("OvertimeHours1")->SetValue(3);
        f.F("ItinenaryCount")->SetValue(2);
        QCOMPARE(f.F("WageCost")->AsFloat(), 125.0);
        QCOMPARE(f.F("OvertimeCost")->AsFloat(), 90.0);
        QCOMPARE(f.F("ItinenaryCost")->AsFloat(), 90.0);
        QCOMPARE(f.F("calcTotalCost")->AsFloat(), 305.0);
        f.m->Rows()->Post();
        QCOMPARE(f.F("MachineName")->AsString(), QStringLiteral("Εκσκαφέας"));
        QCOMPARE(f.F("ResponsibleName")->AsString(), QStringLiteral("Εργοδηγός"));
        QCOMPARE(f.F("DateEos")->AsDate(), QDate(2026, 2, 10));

        f.m->Rows()->Insert();
        QCOMPARE(f.F("ContractId")->AsInteger(), 1);
        QCOMPARE(f.F("Date")->AsDate(), QDate(2026, 2, 10));
        QCOMPARE(f.F("ResponsibleId")->AsInteger(), 9);
        QCOMPARE(f.F("WageFactor")->AsFloat(), 0.5);
        QVERIFY(f.F("MachineId")->IsNull());
        f.F("MachineId")->SetValue(2);
        QCOMPARE(f.F("Overtime")->AsFloat(), 0.0);
        QVERIFY(!f.F("Overtime")->IsNull());
        f.F("OvertimeHours1")->SetValue(2);
        QCOMPARE(f.F("OvertimeCost")->AsFloat(), 0.0);
        QCOMPARE(f.F("WageCost")->AsFloat(), 200.0);
        f.m->Rows()->Cancel();
    }

    // A span counts its days; another month is refused; a negative day
    // factor is refused silently, negative hours and trips with a message.
    void spansAndNegatives()
    {
        TFixture f;
        f.Enter(QDate(2026, 5, 4), 1);
        f.F("DateEos")->SetValue(QDate(2026, 5, 8));
        QCOMPARE(f.F("WageFactor")->AsFloat(), 5.0);
        QCOMPARE(f.F("WageCost")->AsFloat(), 1350.0);
        QVERIFY(f.asked.isEmpty());
        QStringList told;
        f.m->OnInformation = [&](const QString& text) { told << text; };
        f.F("DateEos")->SetValue(QDate(2026, 6, 1));
        QCOMPARE(told, QStringList{QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται")});
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                 QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται"));
        f.F("DateEos")->SetValue(QDate(2026, 5, 8));
        f.answer = false;
        QVERIFY(IsAbort([&] { f.F("WageFactor")->SetValue(4.5); }));
        QCOMPARE(f.asked.size(), 1);
        QVERIFY(IsAbort([&] { f.F("WageFactor")->SetValue(-1.0); }));
        QCOMPARE(f.F("WageFactor")->AsFloat(), 5.0);
        QCOMPARE(ErrorOf([&] { f.F("OvertimeHours1")->SetValue(-2.0); }),
                 QStringLiteral("Το πεδίο 'Ωρες Υπερωρίας' δεν μπορεί να έχει αρνητική τιμή"));
        QCOMPARE(ErrorOf([&] { f.F("ItinenaryCount")->SetValue(-1); }),
                 QStringLiteral("Το πεδίο 'Πλήθος Δρομολογίων' δεν μπορεί να έχει αρνητική τιμή"));
        QVERIFY(f.F("OvertimeHours1")->IsNull() && f.F("ItinenaryCount")->IsNull());
        // Without a responsible: the table's required-value check.
        f.F("ResponsibleId")->Clear();
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }), QStringLiteral("Το πεδίο 'Υπεύθυνος' πρέπει να έχει τιμή"));
        QCOMPARE(f.Rows(), 0);
    }

    // An edit whose rates in force changed since asks before re-pricing:
    // every rate counts, a zero one too.
    void repricingAsked()
    {
        TFixture f;
        f.Enter(QDate(2026, 3, 10), 1, 1.0);
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }), QString());
        f.db()->Exec(QStringLiteral("UPDATE MACHINETRANS SET Itinenary = 0"));
        f.m->Rows()->Refresh();
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Edit(); }), QString());
        f.answer = false;
        f.F("MachineId")->SetValue(1);
        QCOMPARE(f.asked.size(), 1);
        QCOMPARE(f.asked[0], QStringLiteral("Ο υπολογισμός του κόστους έχει γίνει με Αμοιβή Ημέρας 270,00, Αμοιβή Ωρας 30,00 "
                                            "και Δρομολόγιο 0,00.\rΘα γίνει νέος υπολογισμός με Αμοιβή Ημέρας 270,00, "
                                            "Αμοιβή Ωρας 30,00 και Δρομολόγιο 45,00.\rΑποδοχή νεων τιμών;"));
        QCOMPARE(f.F("Itinenary")->AsFloat(), 0.0);
        f.answer = true;
        f.F("Date")->SetValue(QDate(2026, 2, 27));
        f.F("DateEos")->SetValue(QDate(2026, 2, 27));
        QCOMPARE(f.asked.size(), 2);
        QCOMPARE(f.F("Wage")->AsFloat(), 250.0);
        QCOMPARE(f.F("Itinenary")->AsFloat(), 45.0);
        QCOMPARE(f.F("WageCost")->AsFloat(), 250.0);
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }), QString());
        // Nothing differs: nothing asked.
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Edit(); }), QString());
        f.F("MachineId")->SetValue(1);
        QCOMPARE(f.asked.size(), 2);
        f.m->Rows()->Cancel();
    }

    // A row entered behind the machine's last settlement is asked, and
    // credits it with the row's whole cost in its own transaction; deleted,
    // it is debited again. Another machine's settlement has no part.
    void behindAPayRun()
    {
        TFixture f;
        f.Settlement(1, 1, QDate(2026, 5, 20), 0, 100);
        f.Settlement(2, 1, QDate(2026, 5, 31), 0, 1000);
        f.Settlement(3, 2, QDate(2026, 12, 31), 0, 50);
        f.Enter(QDate(2026, 5, 15), 1, 1.0);
        f.F("ItinenaryCount")->SetValue(2);
        f.answer = false;
        QVERIFY(IsAbort([&] { f.m->Rows()->Post(); }));
        QCOMPARE(f.Rows(), 0);
        QCOMPARE(f.asked.last(), QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 15/05/2026\rΗ Συνολική αμοιβή ημέρας "
                                                "θα ενημερώσει το υπόλοιπο της τελευταίας μισθοδοσίας.\rΝα γίνει η εισαγωγή;"));
        f.answer = true;
        f.m->Rows()->Post();
        QCOMPARE(f.Balance(2), 1360.0); // 270 + 2 × 45 on the last settlement
        QCOMPARE(f.Balance(1), 100.0);
        QCOMPARE(f.Balance(3), 50.0);
        QCOMPARE(f.Comments(2), QStringLiteral("\rΠοσό 360,00 πιστώθηκε από εισαγωγή κίνησης της 15/05/2026\r"));
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Edit(); }), QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 15/05/2026"));

        // Deleted: asked, and debited with the deleted row's cost.
        f.m->Rows()->Delete();
        QCOMPARE(f.asked.last(), QStringLiteral("Η Συνολική αμοιβή ημέρας θα ενημερώσει το υπόλοιπο της τελευταίας "
                                                "μισθοδοσίας.\rΝα γίνει η διαγραφή;"));
        QCOMPARE(f.Rows(), 0);
        QCOMPARE(f.Balance(2), 1000.0);
        QVERIFY(f.Comments(2).endsWith(QStringLiteral("\rΠοσό 360,00 χρεώθηκε από διαγραφή κίνησης της 15/05/2026\r")));
    }

    // An edit may not move a row behind a pay run: not to another day, nor
    // to another machine; the row stays as stored.
    void editMovingBehindRefused_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("machine");
        QTest::newRow("to an earlier day") << QDate(2026, 5, 20) << 1;
        QTest::newRow("to another machine") << QDate(2026, 6, 10) << 2;
    }
    void editMovingBehindRefused()
    {
        QFETCH(QDate, day);
        QFETCH(int, machine);
        TFixture f;
        f.Settlement(1, 1, QDate(2026, 5, 31), 0, 100);
        f.Settlement(2, 2, QDate(2026, 6, 30), 0, 100);
        f.Enter(QDate(2026, 6, 10), 1, 1.0);
        f.m->Rows()->Post();
        f.m->Rows()->Edit();
        f.F("Date")->SetValue(day);
        f.F("DateEos")->SetValue(day);
        f.F("MachineId")->SetValue(machine);
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }),
                 QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την %1").arg(day.toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(f.m->Rows()->State(), TDataSetState::Edit);
        f.m->Rows()->Cancel();
        QCOMPARE(f.db()->Scalar(QStringLiteral("SELECT MachineId FROM MACHINETRANS")).toInt(), 1);
        QCOMPARE(f.Balance(1), 100.0);
        QCOMPARE(f.Balance(2), 100.0);
    }

    // A pay run made by another workstation after the edit was checked is
    // found inside the save's transaction.
    void payRunMadeMeanwhileRefused()
    {
        TFixture f;
        f.Enter(QDate(2026, 6, 10), 1, 1.0);
        f.m->Rows()->Post();
        f.m->Rows()->Edit();
        f.F("OvertimeHours1")->SetValue(1);
        bool once = false;
        // The pay run slips in between the checks before the save and its
        // transaction.
        f.m->Rows()->BeforePost += [&](TEnhDataSet*) {
            if (!once) {
                once = true;
                f.Settlement(1, 1, QDate(2026, 6, 30), 0, 100);
            }
        };
        QCOMPARE(ErrorOf([&] { f.m->Rows()->Post(); }), QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την 10/06/2026"));
        f.m->Rows()->Cancel();
        QVERIFY(f.db()->Scalar(QStringLiteral("SELECT OvertimeCost FROM MACHINETRANS")).isNull());
    }

    // The balance's change fails half-way: neither the row nor the balance
    // changes, insert or delete.
    void failureHalfWayChangesNothing()
    {
        TFixture f;
        f.Settlement(1, 1, QDate(2026, 5, 31), 0, 100);
        f.Enter(QDate(2026, 6, 10), 1, 1.0);
        f.m->Rows()->Post();
        AddFailingTrigger(f.db(), QStringLiteral("MACHINEPAYMENT"), QStringLiteral("UPDATE"));
        f.Enter(QDate(2026, 5, 15), 1, 1.0);
        QVERIFY(!ErrorOf([&] { f.m->Rows()->Post(); }).isEmpty());
        QCOMPARE(f.Rows(), 1);
        QCOMPARE(f.Balance(1), 100.0);
        QCOMPARE(f.m->Rows()->State(), TDataSetState::Insert);
        f.m->Rows()->Cancel();
        f.db()->Exec(QStringLiteral("INSERT INTO MACHINETRANS (ContractId, Date, MachineId, ResponsibleId, WageFactor, "
                                    "Wage, WageCost, Overtime, Itinenary) VALUES (1, ?, 1, 9, 1, 250, 250, 30, 45)"),
                     {QDate(2026, 5, 16)});
        f.m->Rows()->Refresh();
        QVERIFY(f.m->Rows()->Locate(QStringLiteral("Date"), {QDate(2026, 5, 16)}));
        QVERIFY(!ErrorOf([&] { f.m->Rows()->Delete(); }).isEmpty());
        QCOMPARE(f.Rows(), 2);
        QCOMPARE(f.Balance(1), 100.0);
    }

    // Active machines are offered for a new row; a row's own machine that
    // is no longer active still shows its name and is kept among the choices.
    void machineChoices()
    {
        TFixture f;
        auto names = [&](const QVariant& kept) {
            QStringList list;
            for (const TMachineChoice& c : f.m->MachineChoices(kept))
                list << c.name;
            return list;
        };
        QCOMPARE(names({}), (QStringList{QStringLiteral("Εκσκαφέας"), QStringLiteral("Φορτηγό")}));
        QCOMPARE(names(3), (QStringList{QStringLiteral("Γερανός"), QStringLiteral("Εκσκαφέας"), QStringLiteral("Φορτηγό")}));
        QCOMPARE(f.m->MachineName(3), QStringLiteral("Γερανός"));
        QCOMPARE(f.m->ResponsibleChoices().size(), 1);
    }
};

QTEST_MAIN(TestDmMachineTrans)
#include "test_dmmachinetrans.moc"
