// The criteria dialog of "Ημερήσιες κινήσεις και κόστη μηχανημάτων": it
// stands on the caller's project and machine with every responsible person
// chosen and only active machines offered, OK previews the rows chosen, and
// the choices come back in the next dialog.
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdataset.h"
#include "data/field.h"
#include "labour/ui/frmprnmachinetrans.h"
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

void AddData(TEnhDatabase* db)
{
    // Both projects have FLAGS 0 under parent 1, so both are listed in the project grid.
    const QString project = QStringLiteral("INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) "
                                           "VALUES (?, 1, ?, ?, ?, ?, ?)");
    db->Exec(project, {2, 0, QStringLiteral("0002"), 0, QStringLiteral("Ε1"), QStringLiteral("Οικοδομή Αλφα")});
    db->Exec(project, {3, 1, QStringLiteral("0003"), 0, QStringLiteral("Ε2"), QStringLiteral("Οικοδομή Βήτα")});
    const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active, Responsible) VALUES (?, ?, ?, ?, ?)");
    db->Exec(person, {9, QStringLiteral("Υ09"), QStringLiteral("Γεωργίου"), true, true});
    db->Exec(person, {10, QStringLiteral("Υ10"), QStringLiteral("Δημητρίου"), true, true});
    // Machine 3 is inactive. The machine grid is expected to hold only 1 and 2.
    const QString machine = QStringLiteral("INSERT INTO MACHINE (Id, Name, Active) VALUES (?, ?, ?)");
    db->Exec(machine, {1, QStringLiteral("Εκσκαφέας"), true});
    db->Exec(machine, {2, QStringLiteral("Φορτηγό"), true});
    db->Exec(machine, {3, QStringLiteral("Γερανός"), false});
    // Every day has the same factor, rates and costs. Only project, dates, machine and responsible
    // person vary, which is all the selection needs.
    const QString day = QStringLiteral(
        "INSERT INTO MACHINETRANS (ContractId, Date, DateEos, MachineId, ResponsibleId, WageFactor, Wage, WageCost, "
        "Overtime, Itinenary) VALUES (?, ?, ?, ?, ?, 1, 250, 250, 30, 45)");
    // Machine 2 on project 3 on 03/03. This is the day the preview must show.
    db->Exec(day, {3, QDate(2026, 3, 3), QDate(2026, 3, 3), 2, 9});
    // Machine 1's day on 04/03 must stay out, since the dialog opens with machine 2 alone.
    db->Exec(day, {3, QDate(2026, 3, 4), QDate(2026, 3, 4), 1, 10});
}

// The key field's value at the grid's current record, which is the row the dialog positioned on.
int CurrentId(TDBMSGrid* grid)
{
    return grid->DataSet()->FieldByName(grid->KeyField())->AsInteger();
}

} // namespace

class TestFrmPrnMachineTrans : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestDatabase> m_t;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Each test starts with no remembered choices, so the defaults in preselectionAndPreview
        // do not depend on choicesRemembered.
        QFile::remove(Global().SettingsFileName());
        m_t = std::make_unique<TTestDatabase>();
        AddData(m_t->db());
    }
    void cleanup()
    {
        // Clears the hook so no lambda from a finished test is called later.
        PreviewHook() = {};
        m_t.reset();
    }

    void preselectionAndPreview()
    {
        // Opens on project 3 and machine 2. Both grids must stand on these rows.
        TFrmPrnMachineTrans w(m_t->db(), 3, 2);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Ημερήσιες κινήσεις και κόστη μηχανημάτων"));
        QVERIFY(w.btnOk->isEnabled());
        QVERIFY(w.rbByProject->isChecked());
        QCOMPARE(w.rbByMachine->text(), QStringLiteral("Μηχάνημα + Ημερομηνία + Εργαλαβία"));
        QCOMPARE(w.grdMachines->DataSet()->RecordCount(), 2); // the active machines
        QCOMPARE(CurrentId(w.grdProjects), 3);
        QCOMPARE(CurrentId(w.grdMachines), 2);
        const TMachineTransCriteria c = w.Criteria();
        QCOMPARE(c.projects, QList<int>{3});
        QCOMPARE(c.machines, QList<int>{2});
        // Both responsible persons are chosen from the start.
        QCOMPARE(c.responsibles, (QList<int>{9, 10}));

        // The click only accepts. The hook is set afterwards, and the preview comes from
        // RunReport.
        w.btnOk->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QString dump;
        PreviewHook() = [&](TReport& report, QWidget*) { dump = DumpPages(LayoutReport(report)); };
        w.RunReport();
        QVERIFY2(dump.contains(QStringLiteral("\"03/03/2026\"")), qPrintable(dump));
        QVERIFY(dump.contains(QStringLiteral("\"Φορτηγό\"")));
        QVERIFY(!dump.contains(QStringLiteral("\"04/03/2026\"")));
        // The title names project 3, the one chosen.
        QVERIFY(dump.contains(QStringLiteral("Εργολαβίας: Οικοδομή Βήτα")));
    }

    // Kept in the section PrnMachineTrans of the user's settings file.
    void choicesRemembered()
    {
        // An empty hook, so running the report opens nothing.
        PreviewHook() = [](TReport&, QWidget*) {};
        {
            TFrmPrnMachineTrans w(m_t->db(), 2, 1);
            // Only the start date is checked, so 31/03 is not stored: DateTo reads 0 and the next
            // Criteria has no end.
            w.chkFrom->setChecked(true);
            w.SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
            w.rbByMachine->setChecked(true);
            w.chkSummary->setChecked(true);
            w.RunReport();
        }
        QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("PrnMachineTrans"));
        QCOMPARE(ini.value(QStringLiteral("DateFrom")).toInt(), 46082); // 01/03/2026
        QCOMPARE(ini.value(QStringLiteral("DateTo")).toInt(), 0);
        // Classify 1 goes with by-machine and Centralized 1 with the summary box.
        QCOMPARE(ini.value(QStringLiteral("Classify")).toInt(), 1);
        QCOMPARE(ini.value(QStringLiteral("Centralized")).toInt(), 1);

        // A new dialog reads the same section back into its Criteria.
        TFrmPrnMachineTrans again(m_t->db(), 2, 1);
        const TMachineTransCriteria c = again.Criteria();
        QCOMPARE(c.from, std::optional<QDate>(QDate(2026, 3, 1)));
        QVERIFY(!c.to);
        QCOMPARE(c.sort, TMachineTransCriteria::ByMachine);
        QVERIFY(c.summary);
    }
};

QTEST_MAIN(TestFrmPrnMachineTrans)
#include "test_frmprnmachinetrans.moc"
