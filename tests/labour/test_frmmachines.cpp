// The machines window as the office keeps it: the list by name with the
// payroll person (none too), a new machine entered active, its rates given
// on "Οικονομικά Στοιχεία" where the navigator works on them and which
// starts on the latest rate, and a delete refused while rates exist.
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmmachines.h"
#include "labour/ui/frmmachines.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QtTest>

using namespace varelo;

// Each test builds its own TTestDatabase in init. cleanup clears the dialog hooks before the
// database is dropped, so no hook keeps writing into m_messages after the test ends.
class TestFrmMachines : public QObject {
    Q_OBJECT
    QStringList m_messages;
    // Owns the per-test database. It is recreated in init and reset in cleanup, so db() is only
    // usable between the two.
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

    // Reads a cell as display text through the grid's model. A null value comes back as an empty
    // QString, which is how the unpaid machine's person column is checked.
    static QString Cell(TEnhDBGrid* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        TEnhDatabase* d = db();
        // Person 5 carries code Π05, the code machine 1 stores in PrsCd, so the list can show that
        // person's name beside the lorry.
        d->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active) VALUES (5, 'Π05', 'Παπαδόπουλος Γιώργος', ?)"),
                {true});
        const QString machine = QStringLiteral("INSERT INTO MACHINE (Id, Name, Active, PrsCd) VALUES (?, ?, ?, ?)");
        d->Exec(machine, {1, QStringLiteral("Φορτηγό Volvo"), true, QStringLiteral("Π05")});
        // Machine 2 is inactive and has no PrsCd, yet it must still be listed.
        d->Exec(machine, {2, QStringLiteral("Εκσκαφέας JCB"), false, QVariant()});
        const QString rate = QStringLiteral(
            "INSERT INTO MACHINECOST (MachineId, OperativeDate, Wage, Overtime, Itinerary) VALUES (?, ?, ?, ?, ?)");
        // Machine 1 gets two rates: 400 from 2026-01-01 and 420 from 2026-03-01. The later one is
        // where the rates sheet has to start. Machine 2 has no rates.
        d->Exec(rate, {1, QDate(2026, 1, 1), 400.0, 40.0, 60.0});
        d->Exec(rate, {1, QDate(2026, 3, 1), 420.0, 40.0, 60.0});
        Global().Session->userId = 1;
        Global().Session->supervisor = true;
        m_messages.clear();
        // Messages are captured instead of shown, so each step can assert exactly what the window
        // said. Every question is answered yes, so confirmations such as the delete's go straight
        // on to the real check.
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        m_t.reset();
    }

    void listRatesAndDelete()
    {
        TFrmMachines w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Μηχανήματα"));
        QCOMPARE(w.pgcMain->tabText(0), QStringLiteral("Περιεχόμενα"));
        QCOMPARE(w.pgcMain->tabText(1), QStringLiteral("Οικονομικά Στοιχεία"));
        QCOMPARE(w.edComments->toolTip(), QStringLiteral("Σχόλια"));
        // By name; the machine paid to nobody shows all the same.
        QCOMPARE(Cell(w.grdMachines, 0, 0), QStringLiteral("Εκσκαφέας JCB"));
        // Sorting by name puts the JCB (Ε) before the Volvo (Φ). Its null PrsCd yields an empty
        // cell instead of dropping the row.
        QCOMPARE(Cell(w.grdMachines, 0, 1), QString());
        QCOMPARE(Cell(w.grdMachines, 1, 0), QStringLiteral("Φορτηγό Volvo"));
        QCOMPARE(Cell(w.grdMachines, 1, 1), QStringLiteral("Παπαδόπουλος Γιώργος"));

        // A new machine: active, saved without a payroll person.
        w.navigator->actInsert->trigger();
        // Inserting defaults Active to true before anything is typed.
        QVERIFY(w.Dm()->Machines()->FieldByName(QStringLiteral("Active"))->AsBoolean());
        w.Dm()->Machines()->FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Γερανός Liebherr"));
        w.navigator->actPost->trigger();
        QVERIFY(m_messages.isEmpty());
        // No message plus a count of 3 shows the machine was stored without a payroll person.
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINE")).toInt(), 3);

        // Its rates, on the rates sheet.
        w.pgcMain->setCurrentWidget(w.tsCost);
        // Showing the rates sheet rebinds the navigator to the rates table. The new machine is
        // current, so its rates are empty.
        QCOMPARE(w.navigator->DataSource()->DataSet(), static_cast<TEnhDataSet*>(w.Dm()->Rates()));
        QVERIFY(w.Dm()->Rates()->IsEmpty());
        w.navigator->actInsert->trigger();
        TEnhTable* rates = w.Dm()->Rates();
        rates->FieldByName(QStringLiteral("OperativeDate"))->SetValue(QDate(2026, 2, 1));
        rates->FieldByName(QStringLiteral("Wage"))->SetValue(500.0);
        rates->FieldByName(QStringLiteral("Overtime"))->SetValue(-50.0);
        rates->FieldByName(QStringLiteral("Itinerary"))->SetValue(0.0);
        w.navigator->actPost->trigger();
        // The negative overtime is refused on post with exactly this one message. The insert
        // survives, so correcting the value and posting again stores it.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Το πεδίο 'Αμοιβή ώρας' δεν μπορεί να έχει αρνητική τιμή")});
        m_messages.clear();
        rates->FieldByName(QStringLiteral("Overtime"))->SetValue(50.0);
        w.navigator->actPost->trigger();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINECOST WHERE Wage = 500")).toInt(), 1);

        // Back on the list: the lorry's rates start on the latest.
        w.pgcMain->setCurrentWidget(w.tsContents);
        QCOMPARE(w.navigator->DataSource()->DataSet(), static_cast<TEnhDataSet*>(w.Dm()->Machines()));
        QVERIFY(w.Dm()->Machines()->Locate(QStringLiteral("Id"), {1}));
        // Locating machine 1 moves the rates to it and lands on the latest date. That gives 420
        // from 2026-03-01 rather than 400, and the grid row at RecNo shows that date as
        // dd/MM/yyyy.
        QCOMPARE(rates->FieldByName(QStringLiteral("Wage"))->AsFloat(), 420.0);
        QCOMPARE(Cell(w.grdCost, rates->RecNo(), 0), QStringLiteral("01/03/2026"));

        // Delete: refused while it has rates.
        w.navigator->actDelete->trigger();
        // The question hook said yes, so the refusal comes from the rates check, and the MACHINE
        // count stays 3.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Το Μηχάνημα έχει κινήσεις κόστους")});
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINE")).toInt(), 3);
    }
};

QTEST_MAIN(TestFrmMachines)
#include "test_frmmachines.moc"
