// The piece-work rows window as a bookkeeper drives it: the project chosen,
// a row typed into the grid with the item and subcontractor chosen from
// their drop-downs and the price found, a price not found told, "Φατούρα"
// and "Εκτύπωση Κινήσεων" on the current row, and the column layout kept;
// and the printout's criteria dialog on the caller's project and item.
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmpieceworktrans.h"
#include "labour/ui/frmpieceworktrans.h"
#include "labour/ui/frmprnpieceworktrans.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dbgroupedgrid.h"
#include "ui/dbmsgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

using namespace varelo;

// Each test starts from a removed settings file and a fresh database. The database holds two
// projects, two persons, two items, one price and one existing row on project 11.
class TestFrmPieceWorkTrans : public QObject {
    Q_OBJECT
    QStringList m_messages;
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

    static TField* F(TFrmPieceWorkTrans& w, const char* name)
    {
        return w.Dm()->Rows()->FieldByName(QLatin1String(name));
    }
    // Finds the grid column bound to a field by scanning every column, returning -1 when none
    // matches.
    static int Column(TFrmPieceWorkTrans& w, const char* field)
    {
        for (int c = 0; c < w.grdRows->Model()->columnCount(); ++c)
            if (w.grdRows->ColumnField(c)->FieldName() == QLatin1String(field)) return c;
        return -1;
    }
    // Types a cell of the row being entered as the grid's editor writes it.
    static bool Cell(TFrmPieceWorkTrans& w, const char* field, const QVariant& value)
    {
        // While the data set has no current record RecNo is negative, for example when inserting
        // into project 10's empty rows, and row 0 is used instead.
        const int row = w.Dm()->Rows()->RecNo() < 0 ? 0 : w.Dm()->Rows()->RecNo();
        return w.grdRows->Model()->setData(w.grdRows->Model()->index(row, Column(w, field)), value, Qt::EditRole);
    }
    int Stored() const
    {
        // Counts only project 10's rows, which is where the grid tests enter theirs.
        return db()->Scalar(QStringLiteral("SELECT count(*) FROM PIECEWORKTRANS WHERE ContractId = 10")).toInt();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Removing the settings file keeps column layouts and printout choices from earlier runs
        // out of this test.
        QFile::remove(Global().SettingsFileName());
        m_t = std::make_unique<TTestDatabase>();
        TEnhDatabase* d = db();
        const QString project = QStringLiteral("INSERT INTO PRJS (ID, HeadProyp, NodeIndex, Path, FLAGS, CD, DESCR) "
                                               "VALUES (?, 1, ?, ?, 0, ?, ?)");
        d->Exec(project,
                {10, 0, QStringLiteral("0010"), QStringLiteral("Ε10"), QStringLiteral("Πολυκατοικία Κηφισιάς")});
        d->Exec(project, {11, 1, QStringLiteral("0011"), QStringLiteral("Ε11"), QStringLiteral("Σχολείο Βόλου")});
        const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, Active) VALUES (?, ?, ?, ?)");
        d->Exec(person, {21, QStringLiteral("Σ21"), QStringLiteral("Πλακάς Γιώργος"), true});
        d->Exec(person, {22, QStringLiteral("Σ22"), QStringLiteral("Αλουμινάς Νίκος"), true});
        d->Exec(QStringLiteral("INSERT INTO PIECEWORK (Id, Name, MesCode) VALUES (1, 'Πλακάκια', 'M2'), "
                               "(2, 'Αλουμίνια', 'ML')"));
        // Only item 1 with person 21 has a price: 8.35 from 2026-01-01. Person 22 has no price for
        // any item.
        d->Exec(QStringLiteral("INSERT INTO PIECEWORKPERSON (Id, PWId, PrsId) VALUES (11, 1, 21)"));
        d->Exec(
            QStringLiteral("INSERT INTO PIECEWORKCOST (Id, PwPId, Date, Quantity, Price) VALUES (1, 11, ?, 1, 8.35)"),
            {QDate(2026, 1, 1)});
        // Project 11's single row: item 1, person 21, quantity 2 at 8.35, giving cost 16.70.
        d->Exec(QStringLiteral("INSERT INTO PIECEWORKTRANS (ContractId, Date, DateEos, PieceWorkId, PrsId, Quantity, "
                               "UnitPrice, Cost) VALUES (11, ?, ?, 1, 21, 2, 8.35, 16.70)"),
                {QDate(2026, 3, 2), QDate(2026, 3, 2)});
        Global().Session->userId = 1;
        Global().Session->supervisor = true;
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        TFrmPieceWorkTrans::Printer() = nullptr;
        TFrmPieceWorkTrans::PieceWorkWindow() = nullptr;
        m_t.reset();
    }

    // The first project on opening; another chosen shows its rows, names
    // and caption.
    void projects()
    {
        TFrmPieceWorkTrans w(db());
        QVERIFY(ShowActive(w));
        // Opening selects project 10, the first one, which has no rows yet.
        QCOMPARE(w.ProjectId(), 10);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Αναλυτικές κινήσεις Συνεργείων - Φατούρας Εργου \"Πολυκατοικία Κηφισιάς\""));
        QVERIFY(w.Dm()->Rows()->IsEmpty());
        w.ChooseProject(w.cbProject->findData(11));
        QCOMPARE(w.windowTitle(), QStringLiteral("Αναλυτικές κινήσεις Συνεργείων - Φατούρας Εργου \"Σχολείο Βόλου\""));
        QCOMPARE(w.Dm()->Rows()->RecordCount(), 1);
        QCOMPARE(F(w, "PieceWorkName")->AsString(), QStringLiteral("Πλακάκια"));
        QCOMPARE(F(w, "PrsName")->AsString(), QStringLiteral("Πλακάς Γιώργος"));
        // A row's key is its Date's Julian day, zero-padded to ten digits.
        QCOMPARE(w.grdRows->RowKey(0),
                 QStringLiteral("%1").arg(QDate(2026, 3, 2).toJulianDay(), 10, 10, QLatin1Char('0')));
        // The unit price column's title is split over two lines.
        QCOMPARE(w.grdRows->TitleText(Column(w, "UnitPrice")), QStringLiteral("Τιμή\nμονάδας"));
    }

    // A row typed into the grid: the item and the subcontractor from their
    // drop-downs, the price in force found, the value computed and not
    // typed; a subcontractor without a price is told so.
    void enterInTheGrid()
    {
        TFrmPieceWorkTrans w(db());
        QVERIFY(ShowActive(w));
        w.navigator->actInsert->trigger();
        QCOMPARE(w.Dm()->Rows()->State(), TDataSetState::Insert);
        QVERIFY(Cell(w, "Date", QDate(2026, 3, 4)));
        // The item is chosen by "name  (id)" and the person by "name  (code)", the drop-downs'
        // display texts.
        QVERIFY(Cell(w, "PieceWorkName", QStringLiteral("Πλακάκια  (1)")));
        QVERIFY(Cell(w, "PrsName", QStringLiteral("Πλακάς Γιώργος  (Σ21)")));
        // With item and person chosen, the 2026-01-01 price of 8.35, in force on 2026-03-04, is
        // filled in.
        QCOMPARE(F(w, "UnitPrice")->AsFloat(), 8.35);
        QVERIFY(Cell(w, "Quantity", 12.5));
        // Cost is quantity times price: 12.5 × 8.35 = 104.375, held as 104.38. The cost cell is
        // not editable.
        QCOMPARE(F(w, "Cost")->AsFloat(), 104.38);
        const QModelIndex cost = w.grdRows->Model()->index(0, Column(w, "Cost"));
        QVERIFY(!(w.grdRows->Model()->flags(cost) & Qt::ItemIsEditable));
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(Stored(), 1);

        // The next row carries the day, the item, the subcontractor and the
        // price; another subcontractor has no price of the item.
        w.navigator->actInsert->trigger();
        // The new row starts with the previous row's person and price already set.
        QCOMPARE(F(w, "PrsId")->AsInteger(), 21);
        QCOMPARE(F(w, "UnitPrice")->AsFloat(), 8.35);
        QVERIFY(Cell(w, "PrsName", QStringLiteral("Αλουμινάς Νίκος  (Σ22)")));
        // Person 22 has no price for item 1, so exactly this message is shown. The row stays in
        // insert, so a price can be typed by hand.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Δεν βρέθηκ η τιμή μονάδας")});
        // A typed 9.0 times quantity 2.0 stores a cost of 18.
        QVERIFY(Cell(w, "UnitPrice", 9.0));
        QVERIFY(Cell(w, "Quantity", 2.0));
        w.navigator->actPost->trigger();
        QCOMPARE(Stored(), 2);
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT Cost FROM PIECEWORKTRANS WHERE PrsId = 22")).toDouble(), 18.0);
    }

    // "Φατούρα" and "Εκτύπωση Κινήσεων" take the current row's item,
    // subcontractor and day, and the project shown.
    void actionsOnTheRow()
    {
        int item = 0, person = 0, project = 0, printedItem = 0;
        QDate day;
        // Both hooks capture locals of this test, which is why cleanup resets them.
        TFrmPieceWorkTrans::PieceWorkWindow() = [&](int i, int p, const QDate& d) {
            item = i;
            person = p;
            day = d;
        };
        TFrmPieceWorkTrans::Printer() = [&](QWidget*, int p, int i) {
            project = p;
            printedItem = i;
        };
        TFrmPieceWorkTrans w(db());
        QVERIFY(ShowActive(w));
        QVERIFY(w.actPieceWork->isEnabled());
        // Project 11's only row becomes current, so the piece-work window gets item 1, person 21
        // and 2026-03-02.
        w.ChooseProject(w.cbProject->findData(11));
        w.actPieceWork->trigger();
        QCOMPARE(item, 1);
        QCOMPARE(person, 21);
        QCOMPARE(day, QDate(2026, 3, 2));
        QVERIFY(w.actPrint->isEnabled());
        // The printer is called with the project shown and then the current row's item.
        w.actPrint->trigger();
        QCOMPARE(project, 11);
        QCOMPARE(printedItem, 1);
    }

    // The column layout is kept per user under "PieceWorkTrans".
    void columnLayout()
    {
        auto shown = [](TFrmPieceWorkTrans& w, int visual) {
            return w.grdRows->ColumnField(w.grdRows->horizontalHeader()->logicalIndex(visual))->FieldName();
        };
        {
            TFrmPieceWorkTrans w(db());
            QVERIFY(ShowActive(w));
            // The default layout puts DateEos second. Moving it to visual 5 and closing writes the
            // layout under PieceWorkTrans, and the reopened window restores it.
            QCOMPARE(shown(w, 1), QStringLiteral("DateEos"));
            w.grdRows->horizontalHeader()->moveSection(1, 5);
            w.close();
        }
        QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
        QVERIFY(ini.childGroups().contains(QStringLiteral("PieceWorkTrans")));
        TFrmPieceWorkTrans w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(shown(w, 5), QStringLiteral("DateEos"));
    }

    // The criteria dialog stands on the caller's project and item, every
    // subcontractor with rows chosen; its choices are kept.
    void criteriaDialog()
    {
        {
            // Built with project 11 and item 2. Person 21 is the only person with piece-work rows,
            // so the subcontractors come out as {21}.
            TFrmPrnPieceWorkTrans d(db(), 11, 2);
            QCOMPARE(d.windowTitle(), QStringLiteral("Ημερήσιες κινήσεις φατούρας"));
            QVERIFY(d.btnOk->isEnabled());
            QVERIFY(!d.chkFrom->isChecked());
            const TPieceWorkTransCriteria c = d.Criteria();
            QCOMPARE(c.projects, QList<int>{11});
            QCOMPARE(c.items, QList<int>{2});
            QCOMPARE(c.subcontractors, QList<int>{21});
            QCOMPARE(c.sort, TPieceWorkTransCriteria::ByProject);
            d.chkFrom->setChecked(true);
            d.SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
            d.rbBySubcontractor->setChecked(true);
            d.chkSummary->setChecked(true);
            d.SaveChoices();
        }
        QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("PrnPieceWorkTrans"));
        // DateFrom is stored as days since 1899-12-30. DateTo is stored as 0 because no end date
        // was chosen, and the reload reads that back as an empty optional. Classify 1 means by
        // subcontractor and Centralized 1 means summary.
        QCOMPARE(ini.value(QStringLiteral("DateFrom")).toInt(), int(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1))));
        QCOMPARE(ini.value(QStringLiteral("DateTo")).toInt(), 0);
        QCOMPARE(ini.value(QStringLiteral("Classify")).toInt(), 1);
        QCOMPARE(ini.value(QStringLiteral("Centralized")).toInt(), 1);
        // Opened without a project or item, the dialog still restores the kept from date, sort and
        // summary.
        TFrmPrnPieceWorkTrans d(db(), 0, 0);
        const TPieceWorkTransCriteria c = d.Criteria();
        QCOMPARE(c.from, std::optional<QDate>(QDate(2026, 3, 1)));
        QVERIFY(!c.to);
        QCOMPARE(c.sort, TPieceWorkTransCriteria::BySubcontractor);
        QVERIFY(c.summary);
    }
};

QTEST_MAIN(TestFrmPieceWorkTrans)
#include "test_frmpieceworktrans.moc"
