// The daily-work window as a bookkeeper drives it: the project chosen, a
// day entered through the detail dialog that a new row opens, a change
// cancelled with Escape, the printout asked for the project and the row's
// employee, and the column layout kept with the end date second.
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmemployeetrans.h"
#include "labour/ui/frmemployeetrans.h"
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

// Drives a real TFrmEmployeeTrans over a fresh test database per test; dialog messages are
// recorded rather than shown and questions are answered yes, so each test can check what the
// bookkeeper would have been told.
class TestFrmEmployeeTrans : public QObject {
    Q_OBJECT
    QStringList m_messages;
    // Rebuilt in init and destroyed in cleanup, so no rows, rates or settlements leak from one
    // test into the next.
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

    static TField* F(TFrmEmployeeTrans& w, const char* name)
    {
        // Reads and writes go straight to the window's data module fields; the dialog's editors
        // show the same fields, so a value set here is what the dialog displays.
        return w.Dm()->Rows()->FieldByName(QLatin1String(name));
    }
    // The combo box keeps project ids as item data; findData returns -1 when the id is not listed.
    static int ProjectIndex(TFrmEmployeeTrans& w, int id) { return w.cbProject->findData(id); }
    // Only project 10 is counted, because init stores one row on project 11 that must not affect
    // these counts.
    int Stored() const { return db()->Scalar(QStringLiteral("SELECT count(*) FROM EMPLOYEETRANS WHERE ContractId = 10")).toInt(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        TEnhDatabase* d = db();
        // Project 10 sorts first and has no rows, so a new window opens empty on it; project 11
        // holds the single prepared row.
        const QString project = QStringLiteral("INSERT INTO PRJS (ID, CD, DESCR, FLAGS) VALUES (?, ?, ?, 0)");
        d->Exec(project, {10, QStringLiteral("Ε10"), QStringLiteral("Πολυκατοικία Κηφισιάς")});
        d->Exec(project, {11, QStringLiteral("Ε11"), QStringLiteral("Σχολείο Βόλου")});
        // Persons 7 and 8 are employees, while 9 is the only one flagged responsible, which is
        // what the responsible list offers.
        const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
        d->Exec(person, {7, QStringLiteral("Ε07"), QStringLiteral("Αλεξίου Νίκος"), true, false});
        d->Exec(person, {8, QStringLiteral("Ε08"), QStringLiteral("Βασιλείου Μαρία"), true, false});
        d->Exec(person, {9, QStringLiteral("Υ09"), QStringLiteral("Γεωργίου Πέτρος"), true, true});
        const QString rate = QStringLiteral("INSERT INTO EMPLOYEECOST (EmployeeId, OperativeDate, Salary, Wage, Overtime, Ika) "
                                            "VALUES (?, ?, ?, ?, ?, ?)");
        // Person 7 is paid a daily wage and person 8 a salary with no wage, so the two pricing
        // paths can each be reached from the dialog.
        d->Exec(rate, {7, QDate(2026, 1, 1), QVariant(), 42.5, 6.25, 15.1});
        d->Exec(rate, {8, QDate(2026, 1, 1), 1140.0, QVariant(), 10.0, 570.0});
        // A row already priced for employee 7 with responsible 9 on 2 March, used for the caption,
        // lookup names, grid key and printing checks.
        d->Exec(QStringLiteral("INSERT INTO EMPLOYEETRANS (ContractId, Date, DateEos, EmployeeId, ResponsibleId, Wage, "
                               "Ika, Overtime, DayFactor, WagePay, TotalPay, IkaCost, TotalCost) "
                               "VALUES (11, ?, ?, 7, 9, 42.5, 15.1, 6.25, 1, 42.5, 42.5, 15.1, 57.6)"),
                {QDate(2026, 3, 2), QDate(2026, 3, 2)});
        Global().Session->userId = 1;
        Global().Session->supervisor = true;
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
        // Removing the saved group makes each window start from the default column layout unless a
        // test writes one first.
        QSettings(Global().SettingsFileName(), QSettings::IniFormat).remove(QStringLiteral("EmployeeTrans"));
    }
    void cleanup()
    {
        // Clearing the hooks and the printer keeps one test's lambdas, which capture locals or
        // this, from outliving it.
        DialogHooks() = {};
        TFrmEmployeeTrans::Printer() = nullptr;
        m_t.reset();
    }

    // The first project shows on opening; choosing another shows its rows
    // and its name in the caption.
    void projects()
    {
        TFrmEmployeeTrans w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.ProjectId(), 10);
        QCOMPARE(w.windowTitle(), QStringLiteral("Ημερήσιες κινήσεις Υπαλλήλων Εργου \"Πολυκατοικία Κηφισιάς\""));
        QVERIFY(w.Dm()->Rows()->IsEmpty());
        // Details stay disabled while the shown project has no row to open.
        QVERIFY(!w.actDetails->isEnabled());
        w.ChooseProject(ProjectIndex(w, 11));
        QCOMPARE(w.windowTitle(), QStringLiteral("Ημερήσιες κινήσεις Υπαλλήλων Εργου \"Σχολείο Βόλου\""));
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 1);
        QCOMPARE(F(w, "EmployeeName")->AsString(), QStringLiteral("Αλεξίου Νίκος"));
        QCOMPARE(F(w, "ResponsibleName")->AsString(), QStringLiteral("Γεωργίου Πέτρος"));
        // The grid keys a row by its day's Julian number padded to ten digits, so 2 March 2026
        // (day 2461102) gives "0002461102".
        QCOMPARE(w.grdRows->RowKey(0), QStringLiteral("%1").arg(QDate(2026, 3, 2).toJulianDay(), 10, 10, QLatin1Char('0')));
    }

    // A new row opens the dialog; what is typed there prices the row, and
    // "Αποθήκευση" saves it and closes the dialog. A salaried employee
    // chosen instead takes the salaried rates.
    void enterThroughDialog()
    {
        TFrmEmployeeTrans w(db());
        QVERIFY(ShowActive(w));
        w.navigator->actInsert->trigger();
        // Polls, because the dialog may become visible only after the trigger has returned.
        QTRY_VERIFY(w.Details() && w.Details()->isVisible());
        TFrmEmployeeTransEdit* d = w.Details();
        QCOMPARE(d->windowTitle(), QStringLiteral("Κίνηση Υπαλλήλου Εργολαβίας \"Πολυκατοικία Κηφισιάς\""));
        // Only the day, the persons, the days and the hours are typed.
        for (TEnhDBEdit* e : {d->edWagePay, d->edOvertimePay, d->edTotalPay, d->edSalary, d->edIka, d->edWage,
                              d->edOvertime, d->edIkaCost, d->edSalaryCost, d->edTotalCost})
            QVERIFY(e->ReadOnly());
        QCOMPARE(d->cbResponsible->count(), 1); // responsible persons only
        // Person 9 has no cost rates, so only 7 and 8 are offered as employees.
        QCOMPARE(d->cbEmployee->count(), 2);    // persons with cost rates only
        F(w, "Date")->SetValue(QDate(2026, 3, 4));
        d->cbEmployee->setCurrentIndex(d->cbEmployee->findText(QStringLiteral("Αλεξίου Νίκος  (Ε07)")));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to act as a
        // user's choice.
        Q_EMIT d->cbEmployee->activated(d->cbEmployee->currentIndex());
        d->cbResponsible->setCurrentIndex(0);
        Q_EMIT d->cbResponsible->activated(0);
        QCOMPARE(F(w, "EmployeeId")->AsInteger(), 7);
        QCOMPARE(F(w, "ResponsibleId")->AsInteger(), 9);
        F(w, "DayFactor")->SetValue(1.5);
        F(w, "OvertimeHours1")->SetValue(2);
        // Wage 42.50 × 1.5 = 63.75, overtime 6.25 × 2 = 12.50, IKA 15.10 × 1.5 = 22.65; the cost
        // 63.75 + 12.50 + 22.65 = 98.90 is shown with a comma.
        QCOMPARE(d->edTotalCost->text(), QStringLiteral("98,90"));
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!d->isVisible());
        QCOMPARE(Stored(), 1);
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT TotalPay FROM EMPLOYEETRANS WHERE ContractId = 10")).toDouble(), 76.25);

        // The next row carries the day, the responsible and the days.
        w.navigator->actInsert->trigger();
        QTRY_VERIFY(d->isVisible());
        QCOMPARE(F(w, "Date")->AsDate(), QDate(2026, 3, 4));
        QCOMPARE(F(w, "ResponsibleId")->AsInteger(), 9);
        d->cbEmployee->setCurrentIndex(d->cbEmployee->findText(QStringLiteral("Βασιλείου Μαρία  (Ε08)")));
        Q_EMIT d->cbEmployee->activated(d->cbEmployee->currentIndex());
        F(w, "OvertimeHours1")->Clear();
        F(w, "DayFactor")->SetValue(1);
        // A salary of 1140 for one day costs 1140 × 1 × 14 / 228 = 70.
        QCOMPARE(F(w, "SalaryCost")->AsFloat(), 70.0);
        // Save returns whether the row was stored; here the dialog stays open for the next check.
        QVERIFY(d->Save());
        QCOMPARE(Stored(), 2);

        // A row without rates is refused in the dialog, and stays there.
        db()->Exec(QStringLiteral("DELETE FROM EMPLOYEECOST WHERE EmployeeId = 8"));
        w.navigator->actInsert->trigger();
        QTRY_VERIFY(d->isVisible());
        F(w, "Date")->SetValue(QDate(2026, 3, 5));
        F(w, "DateEos")->SetValue(QDate(2026, 3, 5));
        F(w, "EmployeeId")->SetValue(8);
        QVERIFY(!d->Save());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Δεν έχουν οριστεί τα στοιχεία μισθοδοσίας του εργαζόμενου")});
        // The refused row is kept in insert so the bookkeeper can correct it in the dialog.
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Insert);
        // Escape leaves nothing behind.
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Browse);
        QCOMPARE(Stored(), 2);
    }

    // "Εκτύπωση Κινήσεων" asks for the project shown and the row's employee.
    void printForProjectAndEmployee()
    {
        int project = 0, employee = 0;
        // The captured ids show exactly what the window passes to the printout.
        TFrmEmployeeTrans::Printer() = [&](QWidget*, int p, int e) {
            project = p;
            employee = e;
        };
        TFrmEmployeeTrans w(db());
        QVERIFY(ShowActive(w));
        w.ChooseProject(ProjectIndex(w, 11));
        QVERIFY(w.actPrint->isEnabled());
        w.actPrint->trigger();
        QCOMPARE(project, 11);
        // Project 11's only row belongs to employee 7, so the current row supplies that employee.
        QCOMPARE(employee, 7);
    }

    // The layout is kept per user; one kept without the end date gets it
    // second.
    void columnLayout()
    {
        {
            // Written in its own scope so QSettings flushes the file on destruction before the
            // window reads it.
            QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
            ini.beginGroup(QStringLiteral("EmployeeTrans"));
            ini.setValue(QStringLiteral("Column0"), QStringLiteral("EmployeeName"));
            ini.setValue(QStringLiteral("Column0Width"), 240);
            ini.setValue(QStringLiteral("Column1"), QStringLiteral("Date"));
        }
        // Maps a visual position through the header to the logical column and its field.
        auto shown = [](TFrmEmployeeTrans& w, int visual) {
            QHeaderView* h = w.grdRows->horizontalHeader();
            return w.grdRows->ColumnField(h->logicalIndex(visual))->FieldName();
        };
        {
            TFrmEmployeeTrans w(db());
            QVERIFY(ShowActive(w));
            QCOMPARE(shown(w, 0), QStringLiteral("EmployeeName"));
            // The kept layout lists no DateEos, so the window inserts it second and Date moves to
            // third.
            QCOMPARE(shown(w, 1), QStringLiteral("DateEos"));
            QCOMPARE(shown(w, 2), QStringLiteral("Date"));
            QCOMPARE(w.grdRows->columnWidth(w.grdRows->horizontalHeader()->logicalIndex(0)), 240);
            // DateEos moves from position 1 to 5, and closing the window stores that layout.
            w.grdRows->horizontalHeader()->moveSection(1, 5);
            w.close();
        }
        TFrmEmployeeTrans w(db());
        QVERIFY(ShowActive(w));
        // A kept layout that already contains DateEos is restored as stored rather than forced
        // back to second.
        QCOMPARE(shown(w, 5), QStringLiteral("DateEos"));
    }
};

QTEST_MAIN(TestFrmEmployeeTrans)
#include "test_frmemployeetrans.moc"
