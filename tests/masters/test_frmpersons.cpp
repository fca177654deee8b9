/*
 * Drives the persons master window against a fresh test database in each test, seeding one
 * company, two person categories and two persons, then pressing its actions and typing into its
 * editors much as a user would. In init, the dialog hooks add every message text to m_messages and
 * answer every question with yes, so the tests can assert on the exact messages shown and
 * deletions go ahead without a prompt. cleanup resets those hooks and the tax-office picker so
 * that nothing set in one test carries into the next. Each test sets the session's user id and
 * supervisor flag before building the window.
 */
#include "core/globaldata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/persons.h"
#include "masters/ui/frmpersons.h"
#include "support/testdatabase.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <QtTest>

using namespace varelo;

namespace {

// Inserts a user whose password is the protected form of "pw" and whose name is the login in upper
// case, reads the id back through RETURNING, and then adds one FRIGHTS row per entry in rights;
// q.next() must come first, because until then the query is not on the returned row and value(0)
// holds nothing usable.
int AddUser(TEnhDatabase* db, const QString& login, bool supervisor, const QList<int>& rights = {})
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login.toUpper(), ProtectPassword(QStringLiteral("pw")), supervisor});
    q.next();
    const int id = q.value(0).toInt();
    for (int r : rights)
        db->Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (?, ?)"), {id, r});
    return id;
}

// Seeds company 1, which matches the companyCode set in init; category ΕΡΓ is worker-only and ΦΑΤ
// piece-worker-only; persons Π01 (id 7, responsible) and Π02 (id 8, not responsible), whose tax
// numbers 123456783 and 123456784 are later reported as right and wrong respectively.
void AddData(TEnhDatabase* db)
{
    db->Exec(QStringLiteral("INSERT INTO COMPANIS (CD, DESCR) VALUES (1, 'Τεχνική')"));
    const QString cat = QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, Worker, PieceWorker) VALUES (?, ?, ?, ?)");
    db->Exec(cat, {"ΕΡΓ", "Εργάτες", true, false});
    db->Exec(cat, {"ΦΑΤ", "Συνεργεία", false, true});
    const QString prs = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, AFM, CAT_CD, Active, Responsible, City) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    db->Exec(prs, {7, "Π01", "Ζαχαρίου Νίκος", "123456783", "ΕΡΓ", true, true, "Αθήνα"});
    db->Exec(prs, {8, "Π02", "Αντωνίου Ελένη", "123456784", "ΦΑΤ", true, false, "Πάτρα"});
}

// Sends a key press and release carrying each character as text with Key_unknown, so only the text
// reaches the widget; sendEvent delivers synchronously, so the editor already holds the text when
// this returns.
void Type(QWidget* box, const QString& text)
{
    box->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

// The code field of the current record, used to see which person the cursor is on after a sort or
// a move.
QString Code(TFrmPersons& w) { return w.Persons()->FieldByName(QStringLiteral("CD"))->AsString(); }

} // namespace

// m_messages collects the text of every message the window shows, in order, through the hook
// installed in init.
class TestFrmPersons : public QObject {
    Q_OBJECT
    QStringList m_messages;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
        Global().Session->companyCode = 1;
    }
    // The tax-office picker is set back to one that reports no choice, so the stub installed in
    // the first test does not outlive it.
    void cleanup()
    {
        DialogHooks() = {};
        TFrmPersons::TaxOfficePicker() = [](QWidget*, QString*) { return false; };
    }

    void entersSavesRefusesAndDeletes()
    {
        TTestDatabase t;
        AddData(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        TFrmPersons w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Καρτέλλες Πρόσωπα"));
        const QStringList tabs{"Περιεχόμενα", "Λεπτομέρειες", "Στοιχεία ΙΚΑ", "Οικονομικά Στοιχεία"};
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(w.pgcMain->tabText(i), tabs[i]);
            QVERIFY(w.pgcMain->isTabVisible(i));
        }
        // Both seeded persons are listed with Π01 current, and CatDescr carries the description of
        // its category ΕΡΓ.
        QCOMPARE(w.Persons()->RecordCount(), 2);
        QCOMPARE(w.Persons()->FieldByName(QStringLiteral("CatDescr"))->AsString(), QStringLiteral("Εργάτες"));
        QVERIFY(w.edCode->ReadOnly());
        QVERIFY(w.chkResponsible->isEnabled());
        QCOMPARE(w.GetRegistryIndex(), 12);
        QCOMPARE(w.GetMasterKey(), QVariant(QStringLiteral("Π01")));
        QCOMPARE(w.GetCaption(), QStringLiteral("Π01 - Ζαχαρίου Νίκος"));
        QCOMPARE(w.GetImageIndex(), 34);
        // An attachment row keyed by the table name and the code Π01 turns the image index from 34
        // to 35 on the next call, so the index is read fresh each time.
        t.db()->Exec(QStringLiteral("INSERT INTO FATTACHMENT (Id, MasterTableName, MasterId) VALUES (1, 'PERSONS.DB', 'Π01')"));
        QCOMPARE(w.GetImageIndex(), 35);

        // Sorting by name puts Π02 first and keeps the current person.
        w.actSortFirm->trigger();
        // After the sort, the cursor stays on Π01; First then lands on Π02, because Αντωνίου sorts
        // before Ζαχαρίου.
        QCOMPARE(Code(w), QStringLiteral("Π01"));
        w.Persons()->First();
        QCOMPARE(Code(w), QStringLiteral("Π02"));
        QVERIFY(w.actSortFirm->isChecked() && !w.actSortCode->isChecked());
        // A piece-work crew is offered the crew-responsible box too.
        QVERIFY(w.chkResponsible->isEnabled());
        // Back in code order, First is Π01 again, so the first check reports TaxNumberOk and,
        // after Next, Π02 reports TaxNumberWrong.
        w.actSortCode->trigger();
        w.Persons()->First();

        // Tax-number check on request.
        w.actCheckAfm->trigger();
        QCOMPARE(m_messages, QStringList{TaxNumberOk});
        w.Persons()->Next();
        w.actCheckAfm->trigger();
        QCOMPARE(m_messages.last(), TaxNumberWrong);
        m_messages.clear();

        // A new person on the card.
        w.navigator->actInsert->trigger();
        // Insert switches to the details sheet with the code editor focused and writable; Active
        // defaults to on, and the responsible box stays off and disabled until a category is set.
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QCOMPARE(w.focusWidget(), w.edCode);
        QVERIFY(!w.edCode->ReadOnly());
        QVERIFY(w.chkActive->isChecked());
        QVERIFY(!w.chkResponsible->isChecked());
        QVERIFY(!w.chkResponsible->isEnabled());
        Type(w.edCode, QStringLiteral("Π03"));
        Type(w.edFirm, QStringLiteral("Δημητρίου Κώστας"));
        Type(w.edAfm, QStringLiteral("23456780"));
        Type(w.cbCategory, QStringLiteral("ΕΡΓ"));
        // UpdateRecord pushes the typed category into the field so that the responsible box
        // reacts; ΕΡΓ is a worker category, so the box becomes enabled.
        w.cbCategory->UpdateRecord();
        QVERIFY(w.chkResponsible->isEnabled());
        w.chkResponsible->click();
        // The stub returns a name longer than the column; the check below expects the stored DOY
        // to be exactly 30 characters long.
        TFrmPersons::TaxOfficePicker() = [](QWidget*, QString* name) {
            *name = QStringLiteral("ΑΘΗΝΩΝ Α' - ΜΕΓΑΛΟ ΟΝΟΜΑ ΔΗΜΟΣΙΑΣ ΟΙΚΟΝΟΜΙΚΗΣ ΥΠΗΡΕΣΙΑΣ");
            return true;
        };
        w.PickTaxOffice();
        Type(w.edCity, QStringLiteral("Λάρισα"));
        w.grab().save(QStringLiteral("/tmp/persons-card.png"));
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        // A successful post shows no message, returns to Browse and makes the code read-only
        // again.
        QCOMPARE(w.Persons()->State(), TDataSetState::Browse);
        QSqlQuery q = t.db()->Exec(QStringLiteral("SELECT FIRM, Responsible, DOY, Active FROM PERSONS WHERE CD = 'Π03'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Δημητρίου Κώστας"));
        QVERIFY(q.value(1).toBool());
        QCOMPARE(q.value(2).toString().size(), 30);
        QVERIFY(q.value(3).toBool());
        QVERIFY(w.edCode->ReadOnly());

        // A code in use is refused; the new person stays on the card.
        w.navigator->actInsert->trigger();
        Type(w.edCode, QStringLiteral("Π01"));
        Type(w.edFirm, QStringLiteral("Διπλός"));
        w.navigator->actPost->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ο Κωδικός Υπάρχει ήδη")});
        QCOMPARE(w.Persons()->State(), TDataSetState::Insert);
        w.navigator->actCancel->trigger();
        m_messages.clear();

        // Insurance data: the marital status box stores its code.
        w.Persons()->Locate(QStringLiteral("CD"), {QStringLiteral("Π03")});
        w.pgcMain->setCurrentWidget(w.tsIka);
        w.Persons()->Edit();
        Type(w.edAMika, QStringLiteral("1234567"));
        w.edAMika->UpdateRecord();
        // With nothing chosen, the marital status box shows Αγαμος, which is stored as 0 by the
        // check below; activated is emitted by hand because setCurrentIndex alone does not emit
        // it, and the box writes its code (933120) only on activation.
        QCOMPARE(w.cbMaritalStatus->currentText(), QStringLiteral("Αγαμος"));
        w.cbSpeciality->setCurrentIndex(1);
        Q_EMIT w.cbSpeciality->activated(1);
        w.Persons()->FieldByName(QStringLiteral("DateBirth"))->SetValue(QDate(1970, 5, 17));
        w.grab().save(QStringLiteral("/tmp/persons-ika.png"));
        w.navigator->actPost->trigger();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT Speciality FROM PERSONS WHERE CD = 'Π03'")).toString(),
                 QStringLiteral("933120"));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT MaritalStatus FROM PERSONS WHERE CD = 'Π03'")).toInt(), 0);

        // The cost sheet: the navigator works on the rates of the person.
        w.pgcMain->setCurrentWidget(w.tsCost);
        // On the cost sheet the navigator is rebound to Costs and the sort action is hidden, so
        // Insert and Post act on a rate of the current person, stored under that person's Id.
        QCOMPARE(w.navigator->DataSource()->DataSet(), static_cast<TEnhDataSet*>(w.Costs()));
        QVERIFY(!w.actSort->isVisible());
        w.navigator->actInsert->trigger();
        w.Costs()->FieldByName(QStringLiteral("OperativeDate"))->SetValue(QDate(2005, 1, 1));
        w.Costs()->FieldByName(QStringLiteral("Wage"))->SetValue(40.0);
        w.navigator->actPost->trigger();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM EMPLOYEECOST WHERE EmployeeId = ?"),
                                {w.Persons()->FieldByName(QStringLiteral("Id"))->AsInteger()})
                     .toInt(),
                 1);
        w.pgcMain->setCurrentWidget(w.tsContents);
        QCOMPARE(w.navigator->DataSource()->DataSet(), static_cast<TEnhDataSet*>(w.Persons()));

        // Delete: refused while rates exist, then allowed.
        w.navigator->actDelete->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ο Εργαζόμενος έχει κινήσεις κόστους")});
        QCOMPARE(w.Persons()->RecordCount(), 3);
        m_messages.clear();
        t.db()->Exec(QStringLiteral("DELETE FROM EMPLOYEECOST"));
        w.navigator->actDelete->trigger();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(w.Persons()->RecordCount(), 2);
        QVERIFY(!w.Persons()->Locate(QStringLiteral("CD"), {QStringLiteral("Π03")}));
    }

    // The box is offered for a piece-work crew, but saving keeps the flag
    // only for a worker category; a person without a category has no box.
    void crewResponsibleOfPieceWorkIsNotKept()
    {
        TTestDatabase t;
        AddData(t.db());
        // A third category that is neither worker nor piece-worker, used below to check that the
        // responsible box is disabled.
        t.db()->Exec(QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, Worker, PieceWorker) VALUES ('ΠΕΛ', 'Πελάτες', ?, ?)"),
                     {false, false});
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        TFrmPersons w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.Persons()->Locate(QStringLiteral("CD"), {QStringLiteral("Π02")}));
        // Π02 is in the piece-worker category ΦΑΤ, so the box is enabled and clicking it sets the
        // field at once, yet the row read back after the post holds false.
        w.EditPerson();
        QVERIFY(w.chkResponsible->isEnabled());
        QVERIFY(!w.chkResponsible->isChecked());
        w.chkResponsible->click();
        QVERIFY(w.Persons()->FieldByName(QStringLiteral("Responsible"))->AsBoolean());
        w.navigator->actPost->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT Responsible FROM PERSONS WHERE CD = 'Π02'")).toBool(), false);

        w.EditPerson();
        // Changing the category field alone disables the box at once; the cancel discards the
        // edit.
        w.Persons()->FieldByName(QStringLiteral("CAT_CD"))->SetValue(QStringLiteral("ΠΕΛ"));
        QVERIFY(!w.chkResponsible->isEnabled());
        w.navigator->actCancel->trigger();
    }

    // Codes and tax numbers are shown whole in the list, even after a
    // stored layout with narrower columns.
    void codesAndTaxNumbersFitTheirColumns()
    {
        TTestDatabase t;
        AddData(t.db());
        // A wide code and a ten-digit tax number, so that the content sets the needed column
        // width.
        t.db()->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, AFM, CAT_CD, Active) VALUES (9, ?, ?, ?, ?, ?)"),
                     {"ΩΜΨΩΜΨ", "Ψαλίδας Ωρίων", "0900000000", "ΕΡΓ", true});
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        // Round 0 checks columns 0 and 2 and then narrows them to 20 before close stores the
        // layout; round 1 builds a new window over that stored layout, and it must still widen
        // both columns to their size hints.
        for (int round = 0; round < 2; ++round) {
            TFrmPersons w(t.db());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QAbstractItemView* view = w.grdPersons; // the content's width, as the toolkit measures it
            for (int column : {0, 2}) {
                QVERIFY2(w.grdPersons->columnWidth(column) >= view->sizeHintForColumn(column),
                         qPrintable(QStringLiteral("%1: %2 < %3")
                                        .arg(w.grdPersons->TitleText(column))
                                        .arg(w.grdPersons->columnWidth(column))
                                        .arg(view->sizeHintForColumn(column))));
                if (round == 0)
                    w.grdPersons->setColumnWidth(column, 20); // stored narrow when the window closes
            }
            w.close();
        }
    }

    // Each row gives the supervisor flag, the rights written to FRIGHTS, and whether sheets 2 and
    // 3 should be visible: only the supervisor and the user holding right 4 see them, while right
    // 3 or right 1 alone hides them.
    void rightsHideTheInsuranceSheets_data()
    {
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<bool>("visible");
        QTest::newRow("supervisor") << true << QList<int>{} << true;
        QTest::newRow("no payroll") << false << QList<int>{3} << false;
        QTest::newRow("restricted") << false << QList<int>{1} << false;
        QTest::newRow("ordinary") << false << QList<int>{4} << true;
    }
    void rightsHideTheInsuranceSheets()
    {
        QFETCH(bool, supervisor);
        QFETCH(QList<int>, rights);
        QFETCH(bool, visible);
        TTestDatabase t;
        AddData(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("user"), supervisor, rights);
        Global().Session->supervisor = supervisor;
        // The window is never shown, so tab visibility has to be settled by the constructor from
        // the session user and that user's rights.
        TFrmPersons w(t.db());
        QVERIFY(w.pgcMain->isTabVisible(0));
        QVERIFY(w.pgcMain->isTabVisible(1));
        QCOMPARE(w.pgcMain->isTabVisible(2), visible);
        QCOMPARE(w.pgcMain->isTabVisible(3), visible);
    }
};

// QTEST_MAIN creates the application and runs each private slot, calling init and cleanup around
// every test; the moc include is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestFrmPersons)
#include "test_frmpersons.moc"
