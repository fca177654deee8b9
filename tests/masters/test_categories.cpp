/*
 * Tests the person-category rules, their printout, the categories window and the persons-printout
 * criteria dialog. Helpers seed PRSCAT and PERSONS with SQL, and a TEnhTable with TCategories
 * installed carries the edits. TCategories::List then reads the stored rows back. The window tests
 * drive TFrmCategories and TFrmPrnPersons through their widgets and replace PreviewHook, so the
 * report handed to the preview is captured instead of shown. Those hook lambdas capture slot
 * locals by reference, which is why cleanup clears the hook after every slot.
 */
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "masters/categories.h"
#include "masters/prncategories.h"
#include "masters/ui/frmcategories.h"
#include "masters/ui/frmprnpersons.h"
#include "ui/enhpagectrl.h"

#include <QCheckBox>
#include <QPushButton>
#include "support/errorof.h"
#include "support/testdatabase.h"

#include "reportengine/ui/frmpreview.h"
#include "ui/enhdbcheckbox.h"

#include <QtTest>

using namespace varelo;

namespace {

// The flags go in column order Customer, Suplier, Worker, PieceWorker, and every fixture row is
// dated 2003-04-05, which printoutRows reads back.
void AddCategory(TEnhDatabase* db, const QString& code, const QString& descr, bool customer, bool supplier,
                 bool worker, bool pieceWorker)
{
    db->Exec(QStringLiteral("INSERT INTO PRSCAT (CD, DESCR, Customer, Suplier, Worker, PieceWorker, IN_DATE) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {code, descr, customer, supplier, worker, pieceWorker, QDate(2003, 4, 5)});
}

// FIRM is derived from the code; for example, "Π0" stores "Πρόσωπο Π0".
void AddPerson(TEnhDatabase* db, int id, const QString& code, const QString& category)
{
    db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, CAT_CD) VALUES (?, ?, ?, ?)"),
             {id, code, QStringLiteral("Πρόσωπο ") + code, category});
}

} // namespace

class TestCategories : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every slot and data row; assigning an empty value removes any hook left by the
    // slot.
    void cleanup() { PreviewHook() = {}; }

    // A category entered in the table keeps its four role flags; a new one
    // starts dated today with the flags off.
    void flagsAreStored_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<bool>("worker");
        QTest::addColumn<bool>("pieceWorker");
        QTest::addColumn<QString>("roles");
        // The expected roles text joins the set flags with ", " in the fixed order customer,
        // supplier, worker, piece worker, and is empty when none are set.
        QTest::newRow("none") << false << false << false << false << QString();
        QTest::newRow("customer") << true << false << false << false << QStringLiteral("Πελάτης");
        QTest::newRow("supplier") << false << true << false << false << QStringLiteral("Προμηθευτής");
        QTest::newRow("worker, crew") << false << false << true << true
                                      << QStringLiteral("Υπάλληλος/Εργάτης, Φατουρατζής-συνεργείο");
        QTest::newRow("all") << true << true << true << true
                             << QStringLiteral("Πελάτης, Προμηθευτής, Υπάλληλος/Εργάτης, Φατουρατζής-συνεργείο");
    }
    void flagsAreStored()
    {
        QFETCH(bool, customer);
        QFETCH(bool, supplier);
        QFETCH(bool, worker);
        QFETCH(bool, pieceWorker);
        QFETCH(QString, roles);
        TTestDatabase t;
        TCategories rules(t.db());
        TEnhTable table(t.db());
        table.SetTableName(QStringLiteral("PRSCAT"));
        rules.InstallOn(&table);
        table.Open();
        table.Append();
        // A new row is dated today by the installed rules, not by the test.
        QCOMPARE(table.FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate::currentDate());
        for (const char* f : {"Customer", "Suplier", "Worker"})
            QCOMPARE(table.FieldByName(QString::fromLatin1(f))->AsBoolean(), false);
        table.FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΕΡΓ"));
        table.FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Εργάτες"));
        table.FieldByName(QStringLiteral("Customer"))->SetValue(customer);
        table.FieldByName(QStringLiteral("Suplier"))->SetValue(supplier);
        table.FieldByName(QStringLiteral("Worker"))->SetValue(worker);
        table.FieldByName(QStringLiteral("PieceWorker"))->SetValue(pieceWorker);
        table.Post();

        // The table started empty, so exactly one stored row is expected.
        const QList<TCategoryRow> rows = rules.List();
        QCOMPARE(rows.size(), 1);
        const TCategoryRow& r = rows.first();
        QCOMPARE(r.code, QStringLiteral("ΕΡΓ"));
        QCOMPARE(r.customer, customer);
        QCOMPARE(r.supplier, supplier);
        QCOMPARE(r.worker, worker);
        QCOMPARE(r.pieceWorker, pieceWorker);
        // The partner flag is never set by this test and must read back false.
        QVERIFY(!r.partner);
        QCOMPARE(r.inDate, QDate::currentDate());
        QCOMPARE(r.RolesText(), roles);
    }

    // A code that exists, in any capitalisation, is refused on insert.
    void duplicateCodeRefused()
    {
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("ΠΕΛ"), QStringLiteral("Πελάτες"), true, false, false, false);
        TEnhTable table(t.db());
        table.SetTableName(QStringLiteral("PRSCAT"));
        TCategories(t.db()).InstallOn(&table);
        table.Open();
        table.Append();
        // The code differs from the seeded "ΠΕΛ" only in case, yet is still refused.
        table.FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("πελ"));
        table.FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Άλλοι"));
        QCOMPARE(ErrorOf([&] { table.Post(); }), QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        // A refused insert stays in edit and must be cancelled; the stored count then remains one.
        QVERIFY(table.IsEditing());
        table.Cancel();
        QCOMPARE(TCategories(t.db()).List().size(), 1);
    }

    // A category is deleted only when no person belongs to it.
    void deleteRefusedWhileInUse_data()
    {
        QTest::addColumn<int>("persons");
        QTest::newRow("unused") << 0;
        QTest::newRow("one person") << 1;
        QTest::newRow("two persons") << 2;
    }
    void deleteRefusedWhileInUse()
    {
        QFETCH(int, persons);
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("ΥΠΑ"), QStringLiteral("Υπάλληλοι"), false, false, true, false);
        // Persons get ids 1..n and codes "Π0", "Π1", and so on, all in category "ΥΠΑ".
        for (int i = 0; i < persons; ++i)
            AddPerson(t.db(), i + 1, QStringLiteral("Π%1").arg(i), QStringLiteral("ΥΠΑ"));
        TEnhTable table(t.db());
        table.SetTableName(QStringLiteral("PRSCAT"));
        TCategories(t.db()).InstallOn(&table);
        table.Open();
        // The table holds only "ΥΠΑ", so Delete acts on it.
        const QString error = ErrorOf([&] { table.Delete(); });
        if (persons == 0) {
            QCOMPARE(error, QString());
            QVERIFY(!TCategories(t.db()).Exists(QStringLiteral("ΥΠΑ")));
        } else {
            // The message embeds the category code and the person count; with two persons it reads
            // "έχει 2 πρόσωπα".
            QCOMPARE(error, QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Η κατηγορία \"ΥΠΑ\" έχει %1 πρόσωπα.\n"
                                           "Αλλάξτε πρώτα την κατηγορία των προσώπων.")
                                .arg(persons));
            QVERIFY(TCategories(t.db()).Exists(QStringLiteral("ΥΠΑ")));
        }
    }

    // The printout's rows: code order, roles joined without a leading comma.
    void printoutRows()
    {
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("ΥΠΑ"), QStringLiteral("Υπάλληλοι"), false, false, true, false);
        AddCategory(t.db(), QStringLiteral("ΠΡΟ"), QStringLiteral("Προμηθευτές; υλικά"), false, true, false, false);
        AddCategory(t.db(), QStringLiteral("ΑΛΛ"), QStringLiteral("Διάφοροι"), true, true, false, true);
        // The rows are inserted in reverse code order, so the expected order "ΑΛΛ", "ΠΡΟ", "ΥΠΑ"
        // shows the printout sorts by code.
        const TReportTable rows = TPrnCategories::Rows(TCategories(t.db()).List());
        QCOMPARE(rows.RowCount(), 3);
        QCOMPARE(rows.Row(0).Text(QStringLiteral("CD")), QStringLiteral("ΑΛΛ"));
        QCOMPARE(rows.Row(0).Text(QStringLiteral("ROLES")), QStringLiteral("Πελάτης, Προμηθευτής, Φατουρατζής-συνεργείο"));
        QCOMPARE(rows.Row(1).Text(QStringLiteral("ROLES")), QStringLiteral("Προμηθευτής"));
        // A semicolon inside the description is kept as typed.
        QCOMPARE(rows.Row(1).Text(QStringLiteral("DESCR")), QStringLiteral("Προμηθευτές; υλικά"));
        QCOMPARE(rows.Row(2).Text(QStringLiteral("ROLES")), QStringLiteral("Υπάλληλος/Εργάτης"));
        QCOMPARE(rows.Row(2).Date(QStringLiteral("IN_DATE")), QDate(2003, 4, 5));
    }

    // The window: a tick on the card writes the flag; a category in use stays.
    void window()
    {
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("ΠΕΛ"), QStringLiteral("Πελάτες"), true, false, false, false);
        AddCategory(t.db(), QStringLiteral("ΥΠΑ"), QStringLiteral("Υπάλληλοι"), false, false, true, false);
        AddCategory(t.db(), QStringLiteral("ΦΑΤ"), QStringLiteral("Συνεργεία φατούρας"), false, true, false, true);
        AddPerson(t.db(), 1, QStringLiteral("Π01"), QStringLiteral("ΥΠΑ"));
        TFrmCategories w(t.db());
        QCOMPARE(w.windowTitle(), QStringLiteral("ΚΑΡΤΕΛΛΕΣ:  Κατηγορίες"));
        w.show();
        QVERIFY(w.actPrint->isEnabled());
        // Screenshots are written only when VARELO_SHOTS names a folder; otherwise nothing is
        // saved.
        const QString shots = qEnvironmentVariable("VARELO_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/categories-list.png"));

        // Locate makes "ΥΠΑ" current, and the card's check boxes follow its stored flags.
        QVERIFY(w.Categories()->Locate(QStringLiteral("CD"), {QStringLiteral("ΥΠΑ")}));
        QVERIFY(w.chkWorker->isChecked());
        QVERIFY(!w.chkCustomer->isChecked());
        // Ticking a box puts the table in edit, and the page control must then show the details
        // tab.
        w.chkPieceWorker->setChecked(true);
        QVERIFY(w.Categories()->IsEditing());
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/categories-card.png"));
        w.Categories()->Post();
        // In code order the rows are "ΠΕΛ", "ΥΠΑ", "ΦΑΤ", so index 1 is the category just changed.
        QVERIFY(TCategories(t.db()).List().at(1).pieceWorker);
        // "ΥΠΑ" still has person "Π01", so deletion is refused and all three remain.
        QVERIFY(!ErrorOf([&] { w.Categories()->Delete(); }).isEmpty());
        QCOMPARE(TCategories(t.db()).List().size(), 3);

        // The printout goes to the preview with every category.
        int printed = -1;
        // Records the row count of the report that would be previewed, in place of showing it.
        PreviewHook() = [&](TReport& report, QWidget*) { printed = report.Data().RowCount(); };
        w.PrintCategories();
        QCOMPARE(printed, 3);
    }

    // The persons printout's criteria dialog: "Ολοι" and the narrowing boxes
    // exclude each other; a run writes the CSV file and previews.
    void personsCriteriaDialog()
    {
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("ΥΠΑ"), QStringLiteral("Υπάλληλοι"), false, false, true, false);
        AddPerson(t.db(), 1, QStringLiteral("Π01"), QStringLiteral("ΥΠΑ"));
        TFrmPrnPersons d(t.db());
        // "Ολοι" starts ticked, and ticking a narrowing box clears it.
        QVERIFY(d.chkAll->isChecked());
        d.chkActive->setChecked(true);
        QVERIFY(!d.chkAll->isChecked());
        d.chkResponsible->setChecked(true);
        // The title appends one part for each ticked narrowing box, in the order active then
        // responsible.
        QCOMPARE(d.Criteria().Title(), QStringLiteral("Κατάσταση Προσώπων-Μόνο οι Ενεργοί-Μόνο οι Υπεύθυνοι"));
        d.chkAll->setChecked(true);
        QVERIFY(!d.chkActive->isChecked() && !d.chkResponsible->isChecked());
        d.chkCsv->setChecked(true);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("p.csv"));
        // The chooser returns a path in the temporary folder, so no file dialog opens and the file
        // is removed with the folder.
        TFrmPrnPersons::CsvFileChooser() = [&](QWidget*) { return csv; };
        bool okDuringPreview = true;
        int rows = -1;
        // Runs during the preview, so it sees the OK button as it is while the report is open.
        PreviewHook() = [&](TReport& report, QWidget*) {
            okDuringPreview = d.btnOk->isEnabled();
            rows = report.ExportTable().RowCount(); // read from the database
        };
        d.adjustSize();
        const QString shots = qEnvironmentVariable("VARELO_SHOTS");
        if (!shots.isEmpty())
            d.grab().save(shots + QStringLiteral("/persons-criteria.png"));
        d.RunReport();
        QCOMPARE(rows, 1);
        QVERIFY(!okDuringPreview);
        // The button is enabled again once RunReport returns.
        QVERIFY(d.btnOk->isEnabled());
        QVERIFY(QFileInfo(csv).size() > 0);
    }
};

QTEST_MAIN(TestCategories)
#include "test_categories.moc"
