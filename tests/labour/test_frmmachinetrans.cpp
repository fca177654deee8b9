// The machines' daily-work window as a site clerk drives it: the project
// chosen, a day entered through the detail dialog a new row opens and its
// costs shown, a row without rates refused and cancelled with Escape, the
// machines window and the printout asked for the project and the row's
// machine, and the column layout kept with the end date second.
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmmachinetrans.h"
#include "labour/ui/frmmachinetrans.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dbgroupedgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace varelo;

class TestFrmMachineTrans : public QObject {
    Q_OBJECT
    QStringList m_messages;
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

    static TField* F(TFrmMachineTrans& w, const char* name) { return w.Dm()->Rows()->FieldByName(QLatin1String(name)); }
    static int ProjectIndex(TFrmMachineTrans& w, int id) { return w.cbProject->findData(id); }
    int Stored() const
    {
        return db()->Scalar(QStringLiteral("SELECT count(*) FROM MACHINETRANS WHERE ContractId = 10")).toInt();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        TEnhDatabase* d = db();
        const QString project = QStringLiteral("INSERT INTO PRJS (ID, CD, DESCR, FLAGS) VALUES (?, ?, ?, 0)");
        d->Exec(project, {10, QStringLiteral("Ε10"), QStringLiteral("Πολυκατοικία Κηφισιάς")});
        d->Exec(project, {11, QStringLiteral("Ε11"), QStringLiteral("Σχολείο Βόλου")});
        d->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (9, 'Υ09', 'Γεωργίου Πέτρος', ?, ?)"),
                {true, true});
        const QString machine = QStringLiteral("INSERT INTO MACHINE (Id, Name, Active) VALUES (?, ?, ?)");
        d->Exec(machine, {1, QStringLiteral("Εκσκαφέας JCB"), true});
        d->Exec(machine, {2, QStringLiteral("Φορτηγό Volvo"), true});
        d->Exec(machine, {3, QStringLiteral("Γερανός"), false});
        const QString rate = QStringLiteral(
            "INSERT INTO MACHINECOST (MachineId, OperativeDate, Wage, Overtime, Itinerary) VALUES (?, ?, ?, ?, ?)");
        d->Exec(rate, {1, QDate(2026, 1, 1), 250.0, 30.0, 45.0});
        d->Exec(QStringLiteral("INSERT INTO MACHINETRANS (ContractId, Date, DateEos, MachineId, ResponsibleId, WageFactor, "
                               "Wage, WageCost, Overtime, Itinenary) VALUES (11, ?, ?, 3, 9, 1, 200, 200, 20, 30)"),
                {QDate(2026, 3, 2), QDate(2026, 3, 2)});
        Global().Session->userId = 1;
        Global().Session->supervisor = true;
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
        QSettings(Global().SettingsFileName(), QSettings::IniFormat).remove(QStringLiteral("MachineTrans"));
    }
    void cleanup()
    {
        DialogHooks() = {};
        TFrmMachineTrans::Printer() = nullptr;
        TFrmMachineTrans::MachinesWindow() = nullptr;
        m_t.reset();
    }

    // The first project shows on opening; choosing another shows its rows
    // (an inactive machine's by its name) and its name in the caption.
    void projects()
    {
        TFrmMachineTrans w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.ProjectId(), 10);
        QCOMPARE(w.windowTitle(), QStringLiteral("Ημερήσιες κινήσεις Μηχανημάτων Εργου \"Πολυκατοικία Κηφισιάς\""));
        QVERIFY(w.Dm()->Rows()->IsEmpty());
        w.ChooseProject(ProjectIndex(w, 11));
        QCOMPARE(w.windowTitle(), QStringLiteral("Ημερήσιες κινήσεις Μηχανημάτων Εργου \"Σχολείο Βόλου\""));
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 1);
        QCOMPARE(F(w, "MachineName")->AsString(), QStringLiteral("Γερανός"));
        QCOMPARE(F(w, "ResponsibleName")->AsString(), QStringLiteral("Γεωργίου Πέτρος"));
    }

    // A new row opens the dialog; the day, machine, days, hours and trips
    // typed there price it, and "Αποθήκευση" saves it and closes the dialog.
    // A row without rates is refused and stays; Escape leaves nothing.
    void enterThroughDialog()
    {
        TFrmMachineTrans w(db());
        QVERIFY(ShowActive(w));
        w.navigator->actInsert->trigger();
        QTRY_VERIFY(w.Details() && w.Details()->isVisible());
        TFrmMachineTransEdit* d = w.Details();
        QCOMPARE(d->windowTitle(), QStringLiteral("Κίνηση Μηχανήματος Εργολαβίας \"Πολυκατοικία Κηφισιάς\""));
        for (TEnhDBEdit* e : {d->edItinerary, d->edWage, d->edOvertime, d->edWageCost, d->edOvertimeCost,
                              d->edTotalCost, d->edItineraryCost})
            QVERIFY(e->ReadOnly());
        QCOMPARE(d->cbMachine->count(), 2); // the active machines
        QCOMPARE(d->cbResponsible->count(), 1);
        F(w, "Date")->SetValue(QDate(2026, 3, 4));
        d->cbMachine->setCurrentIndex(d->cbMachine->findText(QStringLiteral("Εκσκαφέας JCB")));
        Q_EMIT d->cbMachine->activated(d->cbMachine->currentIndex());
        d->cbResponsible->setCurrentIndex(0);
        Q_EMIT d->cbResponsible->activated(0);
        QCOMPARE(F(w, "MachineId")->AsInteger(), 1);
        F(w, "WageFactor")->SetValue(0.5);
        F(w, "OvertimeHours1")->SetValue(3);
        F(w, "ItinenaryCount")->SetValue(2);
        QCOMPARE(d->edTotalCost->text(), QStringLiteral("305,00"));
        QCOMPARE(d->edItineraryCost->text(), QStringLiteral("90,00"));
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!d->isVisible());
        QCOMPARE(Stored(), 1);

        w.navigator->actInsert->trigger();
        QTRY_VERIFY(d->isVisible());
        QCOMPARE(F(w, "Date")->AsDate(), QDate(2026, 3, 4));
        QCOMPARE(F(w, "WageFactor")->AsFloat(), 0.5);
        F(w, "MachineId")->SetValue(2); // no rates
        QVERIFY(!d->Save());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Δεν έχουν οριστεί τα στοιχεία μισθοδοσίας του μηχανήματος")});
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Insert);
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Browse);
        QCOMPARE(Stored(), 1);
    }

    // "Εκτύπωση Κινήσεων" asks for the project shown and the row's machine;
    // "Μηχανήματα" opens the machines window.
    void printAndMachines()
    {
        int project = 0, machine = 0, opened = 0;
        TFrmMachineTrans::Printer() = [&](QWidget*, int p, int m) {
            project = p;
            machine = m;
        };
        TFrmMachineTrans::MachinesWindow() = [&] { ++opened; };
        TFrmMachineTrans w(db());
        QVERIFY(ShowActive(w));
        w.ChooseProject(ProjectIndex(w, 11));
        w.actPrint->trigger();
        QCOMPARE(project, 11);
        QCOMPARE(machine, 3);
        QCOMPARE(w.actMachines->text(), QStringLiteral("Μηχανήματα"));
        w.actMachines->trigger();
        QCOMPARE(opened, 1);
    }

    // The layout is kept per user in "MachineTrans"; one kept without the
    // end date gets it second.
    void columnLayout()
    {
        {
            QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
            ini.beginGroup(QStringLiteral("MachineTrans"));
            ini.setValue(QStringLiteral("Column0"), QStringLiteral("MachineName"));
            ini.setValue(QStringLiteral("Column0Width"), 240);
            ini.setValue(QStringLiteral("Column1"), QStringLiteral("Date"));
        }
        auto shown = [](TFrmMachineTrans& w, int visual) {
            QHeaderView* h = w.grdRows->horizontalHeader();
            return w.grdRows->ColumnField(h->logicalIndex(visual))->FieldName();
        };
        {
            TFrmMachineTrans w(db());
            QVERIFY(ShowActive(w));
            QCOMPARE(shown(w, 0), QStringLiteral("MachineName"));
            QCOMPARE(shown(w, 1), QStringLiteral("DateEos"));
            QCOMPARE(shown(w, 2), QStringLiteral("Date"));
            w.grdRows->horizontalHeader()->moveSection(1, 5);
            w.close();
        }
        TFrmMachineTrans w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(shown(w, 5), QStringLiteral("DateEos"));
    }
};

QTEST_MAIN(TestFrmMachineTrans)
#include "test_frmmachinetrans.moc"
