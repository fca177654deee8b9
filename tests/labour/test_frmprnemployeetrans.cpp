// The criteria dialog of "Αμοιβές και κόστη εργαζομένων": it stands on the
// caller's project and employee with every responsible person chosen, its
// grids' pop-up menus mark all rows or none, OK previews the rows chosen,
// and the choices come back in the next dialog.
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdataset.h"
#include "data/field.h"
#include "labour/ui/frmprnemployeetrans.h"
#include "reportengine/report.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "reportengine/ui/frmpreview.h"
#include "support/testdatabase.h"
#include "ui/dbmsgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

using namespace varelo;

namespace {

// Two projects and a folder; a daily-wage employee (7), a salaried one (8),
// two active responsible persons (9, 10) and an inactive one (11).
void AddData(TEnhDatabase* db)
{
    // Every project hangs under parent 1. Row 4, the folder, has FLAGS 1, and it is the one row
    // the project grid leaves out, so preselection expects 2 rows of 3.
    const QString project = QStringLiteral("INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) "
                                           "VALUES (?, 1, ?, ?, ?, ?, ?)");
    db->Exec(project, {2, 0, QStringLiteral("0002"), 0, QStringLiteral("Ε1"), QStringLiteral("Οικοδομή Αλφα")});
    db->Exec(project, {3, 1, QStringLiteral("0003"), 0, QStringLiteral("Ε2"), QStringLiteral("Οικοδομή Βήτα")});
    db->Exec(project, {4, 2, QStringLiteral("0004"), 1, QStringLiteral("Φ1"), QStringLiteral("Φάκελος")});
    const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
    db->Exec(person, {7, QStringLiteral("Ε07"), QStringLiteral("Αντωνίου"), true, false});
    db->Exec(person, {8, QStringLiteral("Ε08"), QStringLiteral("Βασιλείου"), true, false});
    db->Exec(person, {9, QStringLiteral("Υ09"), QStringLiteral("Γεωργίου"), true, true});
    db->Exec(person, {10, QStringLiteral("Υ10"), QStringLiteral("Δημητρίου"), true, true});
    db->Exec(person, {11, QStringLiteral("Υ11"), QStringLiteral("Ζαχαρίου"), false, true});
    const QString day = QStringLiteral(
        "INSERT INTO EMPLOYEETRANS (ContractId, Date, DateEos, EmployeeId, ResponsibleId, Wage, Salary, Overtime, Ika, "
        "DayFactor, OvertimeHours1, WagePay, OvertimePay, TotalPay, IkaCost, SalaryCost, TotalCost) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An invalid QVariant fills the columns a row leaves empty: a daily-wage day has no salary or
    // salary cost, and a salaried day has no wage or wage pay.
    const QVariant none;
    // A day on project 2. After its menus are used, the dialog is left with project 3 alone, so
    // this day plays no part in the preview.
    db->Exec(day, {2, QDate(2026, 3, 2), QDate(2026, 3, 2), 7, 9, 42.50, none, 6.25, 15.10, 1.5, 2.0, 63.75, 12.50,
                   76.25, 22.65, none, 98.90});
    // Salaried employee 8 on project 3 on 03/03, responsible 9. This is the day the preview in
    // preselection must show.
    db->Exec(day, {3, QDate(2026, 3, 3), QDate(2026, 3, 3), 8, 9, none, 1140.0, 10.0, 570.0, 1.0, 3.0, none, 30.0,
                   30.0, 35.0, 70.0, 135.0});
    // Daily-wage employee 7 on project 3 on 04/03, responsible 10. With employee 8 chosen and
    // salaried checked, the preview must leave its date out.
    db->Exec(day, {3, QDate(2026, 3, 4), QDate(2026, 3, 4), 7, 10, 42.50, none, 6.25, 15.10, 1.0, none, 42.50, none,
                   42.50, 15.10, none, 57.60});
}

// Reads the grid's key field at the data set's current record, which tells which row the dialog
// positioned the grid on.
int CurrentId(TDBMSGrid* grid)
{
    return grid->DataSet()->FieldByName(grid->KeyField())->AsInteger();
}

// Finds a pop-up menu action by object name among the grid's children. It gives null when none
// matches, which the test checks for actSelectAll.
QAction* Action(TDBMSGrid* grid, const char* name)
{
    return grid->findChild<QAction*>(QLatin1String(name));
}

} // namespace

// Each test builds its own database and starts from a removed settings file, so no test sees
// another's remembered choices.
class TestFrmPrnEmployeeTrans : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestDatabase> m_t;

private Q_SLOTS:
    // Switched on once, before any test, so QStandardPaths gives test locations and not the user's
    // own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Without this, choicesRemembered would leave its dates, sort and kind behind, and the
        // defaults asserted in preselection would fail.
        QFile::remove(Global().SettingsFileName());
        m_t = std::make_unique<TTestDatabase>();
        AddData(m_t->db());
    }
    void cleanup()
    {
        // A hook left set would call a lambda that captured a finished test's local string.
        PreviewHook() = {};
        m_t.reset();
    }

    // The caller's project and employee stand alone; every active
    // responsible person is chosen; the menus mark all rows or none; OK
    // previews the days of that choice.
    void preselection()
    {
        // Opens on project 3 and employee 8. Both grids must stand on these rows, and Criteria
        // must carry them alone until rows are marked.
        TFrmPrnEmployeeTrans w(m_t->db(), 3, 8);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Αμοιβές και κόστη εργαζομένων"));
        QCOMPARE(w.btnOk->text(), QStringLiteral("ΟΚ"));
        QVERIFY(w.btnOk->isEnabled());
        QVERIFY(!w.chkFrom->isChecked());
        QVERIFY(!w.chkTo->isChecked());
        // With both date boxes unchecked, the editors still hold the first of January of this year
        // and today, while Criteria leaves from and to empty.
        QCOMPARE(w.FromDate(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(w.ToDate(), QDate::currentDate());
        QVERIFY(w.rbByProject->isChecked());
        QVERIFY(w.rbDailyWage->isChecked());
        QCOMPARE(w.grdProjects->DataSet()->RecordCount(), 2); // no folder
        QCOMPARE(CurrentId(w.grdProjects), 3);
        QCOMPARE(CurrentId(w.grdEmployees), 8);
        // Responsible persons 9 and 10 are marked. The inactive 11 is not among the selection.
        QCOMPARE(w.grdResponsibles->Selection(), (QStringList{QStringLiteral("9"), QStringLiteral("10")}));
        TEmployeeTransCriteria c = w.Criteria();
        QCOMPARE(c.projects, QList<int>{3});
        QCOMPARE(c.employees, QList<int>{8});
        QCOMPARE(c.responsibles, (QList<int>{9, 10}));
        QVERIFY(!c.from && !c.to);

        QAction* all = Action(w.grdProjects, "actSelectAll");
        QVERIFY(all);
        QCOMPARE(all->text(), QStringLiteral("Επιλογή όλων των εγγραφών"));
        // Select-all marks both listed projects, {2, 3}. Clearing then leaves Criteria with the
        // current row, 3, and not an empty list.
        all->trigger();
        QCOMPARE(w.Criteria().projects, (QList<int>{2, 3}));
        QAction* none = Action(w.grdProjects, "actClearSelection");
        QCOMPARE(none->text(), QStringLiteral("Καθαρισμός επιλογών"));
        none->trigger();
        QCOMPARE(w.Criteria().projects, QList<int>{3});
        // Here too the cleared grid falls back on its current row, 9.
        Action(w.grdResponsibles, "actClearSelection")->trigger();
        QCOMPARE(w.Criteria().responsibles, QList<int>{9}); // the current row alone

        // OK closes the dialog for its runner, which previews; the salaried
        // employee's day on the project is there.
        w.rbSalaried->setChecked(true);
        // Marking all responsible persons again lets the preview take days of either one. The
        // salaried choice is what keeps out employee 7's day on 04/03.
        Action(w.grdResponsibles, "actSelectAll")->trigger();
        // The click only accepts the dialog. The hook is set after it and the report runs through
        // RunReport, so a preview started by the click itself would leave dump empty.
        w.btnOk->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QString dump;
        PreviewHook() = [&](TReport& report, QWidget*) { dump = DumpPages(LayoutReport(report)); };
        w.RunReport();
        // The whole page dump is printed when this fails.
        QVERIFY2(dump.contains(QStringLiteral("\"03/03/2026\"")), qPrintable(dump));
        QVERIFY(dump.contains(QStringLiteral("\"Βασιλείου\"")));
        QVERIFY(!dump.contains(QStringLiteral("\"04/03/2026\"")));
        // The title names Οικοδομή Βήτα because project 3 is the only one chosen.
        QVERIFY(dump.contains(QStringLiteral("Εργολαβίας: Οικοδομή Βήτα")));
        // OK is still enabled after the report has run.
        QVERIFY(w.btnOk->isEnabled());
    }

    // What the dialog was last run with comes back in the next one, kept in
    // the user's settings file.
    void choicesRemembered()
    {
        // An empty hook, so RunReport opens no preview window.
        PreviewHook() = [](TReport&, QWidget*) {};
        {
            // The inner scope ends this dialog before the file is read, so whatever it saves, on
            // the run or on destruction, is written by then.
            TFrmPrnEmployeeTrans w(m_t->db(), 2, 7);
            // Only the start box is checked. The end date of 31/03 is therefore not kept: DateTo
            // reads 0 and the next Criteria has no end.
            w.chkFrom->setChecked(true);
            w.SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
            w.rbByEmployee->setChecked(true);
            w.rbAllKinds->setChecked(true);
            w.chkSummary->setChecked(true);
            w.chkWagesOnly->setChecked(true);
            w.RunReport();
        }
        // Reads the INI file directly, in the group the dialog writes to.
        QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("PrnEmployeeTrans"));
        QCOMPARE(ini.value(QStringLiteral("DateFrom")).toInt(), 46082); // 01/03/2026
        QCOMPARE(ini.value(QStringLiteral("DateTo")).toInt(), 0);
        // The stored codes are pinned: Classify 1 for by-employee, EmployeeKind 2 for all kinds,
        // Centralized 1 for the summary box, WagesOnly 1 for the pay-only box.
        QCOMPARE(ini.value(QStringLiteral("Classify")).toInt(), 1);
        QCOMPARE(ini.value(QStringLiteral("EmployeeKind")).toInt(), 2);
        QCOMPARE(ini.value(QStringLiteral("Centralized")).toInt(), 1);
        QCOMPARE(ini.value(QStringLiteral("WagesOnly")).toInt(), 1);

        // A new dialog on the same settings file restores every choice made above, both in its
        // widgets and in Criteria.
        TFrmPrnEmployeeTrans again(m_t->db(), 2, 7);
        QVERIFY(again.chkFrom->isChecked());
        QCOMPARE(again.FromDate(), QDate(2026, 3, 1));
        QVERIFY(!again.chkTo->isChecked());
        QVERIFY(again.rbByEmployee->isChecked());
        QVERIFY(again.rbAllKinds->isChecked());
        QVERIFY(again.chkSummary->isChecked());
        QVERIFY(again.chkWagesOnly->isChecked());
        const TEmployeeTransCriteria c = again.Criteria();
        QCOMPARE(c.from, std::optional<QDate>(QDate(2026, 3, 1)));
        QVERIFY(!c.to);
        QCOMPARE(c.sort, TEmployeeTransCriteria::ByEmployee);
        QCOMPARE(c.kind, TEmployeeTransCriteria::AllKinds);
        QVERIFY(c.summary && c.wagesOnly);
    }
};

QTEST_MAIN(TestFrmPrnEmployeeTrans)
#include "test_frmprnemployeetrans.moc"
