// The piece-work window as a bookkeeper drives it: an item, its
// subcontractor and a price entered sheet by sheet with the navigator on the
// sheet's grid, the labels naming the item and the subcontractor, the window
// opened on a target (item, subcontractor, day), and "Εκτύπωση".
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "labour/dmpiecework.h"
#include "labour/ui/frmpiecework.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

using namespace varelo;

// Each test starts on a fresh database holding only the persons and the measure. Item,
// subcontractor and price rows are entered through the window or inserted by the test itself.
class TestFrmPieceWork : public QObject {
    Q_OBJECT
    QStringList m_messages;
    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }

    // Shortcut to a field of any of the data module's tables.
    static TField* F(TEnhTable* t, const char* name) { return t->FieldByName(QLatin1String(name)); }
    // Shows a sheet as a click on its tab does.
    static void Show(TFrmPieceWork& w, QWidget* sheet) { w.pgcMain->setCurrentWidget(sheet); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        TEnhDatabase* d = db();
        // Both persons belong to the category ΣΥΝ, which is flagged PieceWorker. No other persons
        // exist, so the subcontractor drop-down has just these two.
        d->Exec(QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, PieceWorker) VALUES ('ΣΥΝ', 'Συνεργεία', ?)"), {true});
        const QString person =
            QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, CAT_CD, Active) VALUES (?, ?, ?, 'ΣΥΝ', ?)");
        d->Exec(person, {21, QStringLiteral("Σ21"), QStringLiteral("Πλακάς Γιώργος"), true});
        d->Exec(person, {22, QStringLiteral("Σ22"), QStringLiteral("Αλουμινάς Νίκος"), true});
        // M2 is the only measure. The item's unit is later chosen by its display text, description
        // followed by the code in brackets.
        d->Exec(QStringLiteral("INSERT INTO FMEASURE (MesCode, MesDescription) VALUES ('M2', 'Τετραγωνικά μέτρα')"));
        Global().Session->userId = 1;
        Global().Session->supervisor = true;
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        // The printer hook is a static. Clearing it keeps a lambda that captures a finished test's
        // locals from being called later.
        TFrmPieceWork::Printer() = nullptr;
        m_t.reset();
    }

    // Item, subcontractor and price, each on its sheet through the
    // navigator, which follows the sheet shown.
    void enterThreeLevels()
    {
        TFrmPieceWork w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Συνεργεία - Φατούρα"));
        QCOMPARE(w.pgcMain->tabText(0), QStringLiteral("Περιεχόμενα"));
        QCOMPARE(w.pgcMain->tabText(1), QStringLiteral("Υπεργολάβοι"));
        QCOMPARE(w.pgcMain->tabText(2), QStringLiteral("Οικονομικά Στοιχεία"));
        // On opening the navigator drives the items grid, so the first insert creates an item.
        QCOMPARE(w.navigator->DataSource(), w.grdItems->DataSource());

        TDmPieceWork* dm = w.Dm();
        w.navigator->actInsert->trigger();
        F(dm->Items(), "Name")->SetValue(QStringLiteral("Πλακάκια δαπέδου"));
        // Writing the display text "description  (M2)" into column 1 resolves to MesCode M2, as
        // the next check confirms.
        QVERIFY(w.grdItems->Model()->setData(w.grdItems->Model()->index(0, 1),
                                             QStringLiteral("Τετραγωνικά μέτρα  (M2)"), Qt::EditRole));
        QCOMPARE(F(dm->Items(), "MesCode")->AsString(), QStringLiteral("M2"));
        w.navigator->actPost->trigger();
        QVERIFY(m_messages.isEmpty());

        // On "Υπεργολάβοι" the navigator inserts a subcontractor of the item.
        Show(w, w.tsPersons);
        QCOMPARE(w.navigator->DataSource(), w.grdPersons->DataSource());
        // The label follows the current item, so it names the item just posted.
        QCOMPARE(w.lblItem->text(), QStringLiteral("Πλακάκια δαπέδου"));
        w.navigator->actInsert->trigger();
        // The subcontractor is chosen by its "name  (code)" text in column 0, binding person 21 to
        // the current item.
        QVERIFY(w.grdPersons->Model()->setData(w.grdPersons->Model()->index(0, 0),
                                               QStringLiteral("Πλακάς Γιώργος  (Σ21)"), Qt::EditRole));
        w.navigator->actPost->trigger();
        QVERIFY(m_messages.isEmpty());

        // On "Οικονομικά Στοιχεία" a price of today, with its comments.
        Show(w, w.tsCost);
        QCOMPARE(w.navigator->DataSource(), w.grdPrices->DataSource());
        QCOMPARE(w.lblCostItem->text(), QStringLiteral("Πλακάκια δαπέδου"));
        QCOMPARE(w.lblPerson->text(), QStringLiteral("Πλακάς Γιώργος"));
        w.navigator->actInsert->trigger();
        // Inserting a price defaults its Date to today.
        QCOMPARE(F(dm->Prices(), "Date")->AsDate(), QDate::currentDate());
        F(dm->Prices(), "Quantity")->SetValue(120.0);
        F(dm->Prices(), "Price")->SetValue(8.0);
        w.edComments->setFocus();
        w.edComments->setPlainText(QStringLiteral("Τιμή συμφωνίας"));
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        // Joins price to assignment to item, proving the 8.0 price is stored under person 21 and
        // the M2 item.
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT c.Price FROM PIECEWORKCOST c JOIN PIECEWORKPERSON p ON "
                                             "p.Id = c.PwPId JOIN PIECEWORK w ON w.Id = p.PWId WHERE p.PrsId = 21 "
                                             "AND w.MesCode = 'M2'"))
                     .toDouble(),
                 8.0);
        // The memo text typed into the comments editor is stored with the price on post.
        QCOMPARE(db()->Scalar(QStringLiteral("SELECT Comments FROM PIECEWORKCOST")).toString(),
                 QStringLiteral("Τιμή συμφωνίας"));

        // Deleting the subcontractor with prices is refused, with the message.
        Show(w, w.tsPersons);
        // The question is answered yes again, so the refusal comes from the existing price and not
        // from a declined confirmation. Only the first message is compared.
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
        w.navigator->actDelete->trigger();
        QCOMPARE(m_messages.value(0),
                 QStringLiteral("Εχουν οριστεί οικονομικά στοιχεία του Υπεργολάβου, αδύνατος η διαγραφή"));
    }

    // Opened on a target: the prices stand on the one in force on the day;
    // a subcontractor not assigned shows the item's subcontractors.
    void target()
    {
        TEnhDatabase* d = db();
        // Item 2 is assigned to person 21 with prices 8.0 from 2026-03-01 and 8.5 from 2026-06-01.
        // Item 1 has no subcontractor.
        d->Exec(QStringLiteral("INSERT INTO PIECEWORK (Id, Name, MesCode) VALUES (1, 'Πλακάκια', 'M2'), "
                               "(2, 'Αλουμίνια', 'M2')"));
        d->Exec(QStringLiteral("INSERT INTO PIECEWORKPERSON (Id, PWId, PrsId) VALUES (11, 2, 21)"));
        const QString price =
            QStringLiteral("INSERT INTO PIECEWORKCOST (Id, PwPId, Date, Quantity, Price) VALUES (?, 11, ?, 1, ?)");
        d->Exec(price, {1, QDate(2026, 3, 1), 8.0});
        d->Exec(price, {2, QDate(2026, 6, 1), 8.5});
        TFrmPieceWork w(db());
        QVERIFY(ShowActive(w));
        // 2026-05-31 falls before the June price, so the price in force is March's 8.0. On
        // 2026-06-01 itself June's 8.5 applies, so a price counts from its own date.
        w.ShowTarget(2, 21, QDate(2026, 5, 31));
        QCOMPARE(w.pgcMain->ActivePage(), w.tsCost);
        QCOMPARE(w.navigator->DataSource(), w.grdPrices->DataSource());
        QCOMPARE(F(w.Dm()->Prices(), "Price")->AsFloat(), 8.0);
        QCOMPARE(w.lblPerson->text(), QStringLiteral("Πλακάς Γιώργος"));
        w.ShowTarget(2, 21, QDate(2026, 6, 1));
        QCOMPARE(F(w.Dm()->Prices(), "Price")->AsFloat(), 8.5);
        // Item 1 has no assignment for person 21, so the window stops on the subcontractors sheet
        // with an empty list and the item's name in the label.
        w.ShowTarget(1, 21, QDate(2026, 6, 1));
        QCOMPARE(w.pgcMain->ActivePage(), w.tsPersons);
        QCOMPARE(w.lblItem->text(), QStringLiteral("Πλακάκια"));
        QVERIFY(w.Dm()->Assignments()->IsEmpty());

        bool printed = false;
        // The printer hook records whether it received the window's own database.
        TFrmPieceWork::Printer() = [&](QWidget*, TEnhDatabase* on) { printed = on == db(); };
        w.actPrint->trigger();
        QVERIFY(printed);
    }
};

QTEST_MAIN(TestFrmPieceWork)
#include "test_frmpiecework.moc"
