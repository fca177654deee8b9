/*
 * Tests the minimum construction cost categories. With TMinConstrCost installed on a table, a new
 * row is dated today, and a code that already exists in another capitalisation is refused. A
 * category that a PRSTRN document names in EkkoCd cannot be deleted. The window test drives
 * TFrmMinimumConstructionCost through its sort actions, the navigator's insert and the print
 * action, and it captures the report through PreviewHook instead of showing it. init and cleanup
 * install and then reset the dialog hooks so that every test runs without a dialog waiting for
 * input.
 */
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "materials/minconstrcost.h"
#include "materials/prnminconstrcost.h"
#include "materials/ui/frmminimumconstructioncost.h"
#include "reportengine/reportlayout.h"
#include "reportengine/ui/frmpreview.h"
#include "support/errorof.h"
#include "support/testdatabase.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace varelo;

namespace {

// Inserts one category with a fixed entry date of 7 June 2005, which the printout test later looks
// for as "07/06/2005". The priority fills PrintPriority, the value the priority sort orders by.
void AddCategory(TEnhDatabase* db, const QString& code, const QString& descr, const QVariant& priority)
{
    db->Exec(QStringLiteral("INSERT INTO MINCONSTRCOST (CD, DESCR, IN_DATE, PrintPriority) VALUES (?, ?, ?, ?)"),
             {code, descr, QDate(2005, 6, 7), priority});
}

// Reads column 0 of every row in the table's current order; the sort checks compare it with codes,
// so it holds CD.
QStringList Codes(TEnhTable* table)
{
    QStringList codes;
    for (int i = 0; i < table->RecordCount(); ++i)
        codes << table->RowAt(i).value(0).toString();
    return codes;
}

} // namespace

class TestMinConstrCost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Any confirmation is taken as accepted and any message is dropped, so no dialog stops the
        // run.
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
        DialogHooks().message = [](QWidget*, const QString&, TMessageKind) {};
    }
    void cleanup()
    {
        // Empty hooks after each test keep a lambda that captured locals of a finished test, such
        // as dump, from being called later.
        DialogHooks() = {};
        PreviewHook() = {};
    }

    // A new row is dated today; a code taken in any capitalisation is refused.
    void duplicateRefused()
    {
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("ΟΙΚ1"), QStringLiteral("Οικοδομικά"), 1);
        TEnhTable table(t.db());
        table.SetTableName(QStringLiteral("MINCONSTRCOST"));
        // The rules act through the table, so Append fills IN_DATE and Post checks the code, as
        // the next lines expect.
        TMinConstrCost(t.db()).InstallOn(&table);
        table.Open();
        table.Append();
        QCOMPARE(table.FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate::currentDate());
        // Lower-case "οικ1" against the stored "ΟΙΚ1" still counts as a duplicate, so the check
        // ignores Greek letter case.
        table.FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("οικ1"));
        table.FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Άλλο"));
        QCOMPARE(ErrorOf([&] { table.Post(); }), QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        table.FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΗΛΕ"));
        // An empty error means the post went through; with ΗΛΕ added the list holds 2 categories.
        QCOMPARE(ErrorOf([&] { table.Post(); }), QString());
        QCOMPARE(TMinConstrCost(t.db()).List().size(), 2);
    }

    // A category that any document carries stays.
    void deleteRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("documentCode");
        QTest::addColumn<QString>("error");
        // An empty documentCode adds no document, so the category is free and deletes without
        // error.
        QTest::newRow("unused") << "" << QString();
        // The document carries the code in lower case and still blocks the delete, so this check
        // also ignores case.
        QTest::newRow("used by a document") << "οικ1"
                                            << "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις";
        QTest::newRow("other code used") << "ΗΛΕ" << QString();
    }
    void deleteRefusedWhileUsed()
    {
        QFETCH(QString, documentCode);
        QFETCH(QString, error);
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("ΟΙΚ1"), QStringLiteral("Οικοδομικά"), 1);
        // A document row is written only when a code is given; its EkkoCd holds that code.
        if (!documentCode.isEmpty())
            t.db()->Exec(
                QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, AMNT, "
                               "Prj_cd, Trn_Dt, Vat_perc, EkkoCd) "
                               "VALUES (2, 9, 1, 'Π01', 'ΤΙΜ', '******', 10, '******', ?, '1', ?)"),
                {QDate(2005, 1, 2), documentCode});
        TEnhTable table(t.db());
        table.SetTableName(QStringLiteral("MINCONSTRCOST"));
        TMinConstrCost(t.db()).InstallOn(&table);
        table.Open();
        // Delete acts on the current record, which after Open is the only category, ΟΙΚ1.
        QCOMPARE(ErrorOf([&] { table.Delete(); }), error);
        // The category survives exactly when Delete reported an error.
        QCOMPARE(TMinConstrCost(t.db()).Exists(QStringLiteral("ΟΙΚ1")), !error.isEmpty());
    }

    // The window sorts by code or by the order in printouts, stays on the
    // category and marks the order in force; the printout is in code order.
    void windowSortsAndPrints()
    {
        TTestDatabase t;
        AddCategory(t.db(), QStringLiteral("Α"), QStringLiteral("Πρώτη"), 3);
        AddCategory(t.db(), QStringLiteral("Β"), QStringLiteral("Δεύτερη"), 1);
        AddCategory(t.db(), QStringLiteral("Γ"), QStringLiteral("Τρίτη"), 2);
        TFrmMinimumConstructionCost w(t.db());
        QCOMPARE(w.windowTitle(), QStringLiteral("Ελάχιστο Κόστος Κατασκευών"));
        w.show();
        // The window opens sorted by code: Α, Β, Γ.
        QCOMPARE(Codes(w.Categories()), (QStringList{"Α", "Β", "Γ"}));
        QVERIFY(w.actSortCode->isChecked());
        // The cursor is placed on Γ before the order changes, so the next checks show that the
        // current record is kept across the re-sort.
        QVERIFY(w.Categories()->Locate(QStringLiteral("CD"), {QStringLiteral("Γ")}));

        w.actSortPriority->trigger();
        // With priorities Α=3, Β=1, Γ=2, ascending priority gives Β, Γ, Α.
        QCOMPARE(Codes(w.Categories()), (QStringList{"Β", "Γ", "Α"}));
        QCOMPARE(w.Categories()->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("Γ"));
        QVERIFY(w.actSortPriority->isChecked() && !w.actSortCode->isChecked());
        // pmSort holds just the two sort actions, and the checked one marks the order in force.
        QCOMPARE(w.pmSort->actions().size(), 2);

        // A direct SortBy call also moves the check mark back to the code action.
        w.SortBy(TMinConstrCost::ByCode);
        QCOMPARE(Codes(w.Categories()), (QStringList{"Α", "Β", "Γ"}));
        QVERIFY(w.actSortCode->isChecked());

        // Insert goes to the card with the code box open; a duplicate is refused.
        w.navigator->actInsert->trigger();
        // Insert switches to the details page and leaves the code box editable for the new code.
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QVERIFY(!w.edCode->ReadOnly());
        w.Categories()->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("β"));
        w.Categories()->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Διπλή"));
        QCOMPARE(ErrorOf([&] { w.Categories()->Post(); }), QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        // Cancel drops the refused row so it is not left pending during the print.
        w.Categories()->Cancel();

        QString dump;
        // The hook lays out the report and keeps its page dump instead of opening a preview.
        PreviewHook() = [&](TReport& report, QWidget*) { dump = DumpPages(LayoutReport(report)); };
        w.actPrint->trigger();
        QVERIFY(dump.contains(QStringLiteral("\"Κατάσταση Ελάχιστου Κόστους Κατασκευών\"")));
        for (const char* heading : {"Κωδικός", "Περιγραφή", "Ημερομηνία Εισαγωγής", "07/06/2005"})
            QVERIFY2(dump.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(heading))), heading);
        const qsizetype a = dump.indexOf(QStringLiteral("\"Πρώτη\"")), b = dump.indexOf(QStringLiteral("\"Δεύτερη\"")),
                        c = dump.indexOf(QStringLiteral("\"Τρίτη\""));
        // Under priority order the descriptions would read Δεύτερη, Τρίτη, Πρώτη. The code order
        // Α, Β, Γ gives Πρώτη, Δεύτερη, Τρίτη, and a > 0 also shows the first one was found.
        QVERIFY(a > 0 && a < b && b < c);
    }
};

QTEST_MAIN(TestMinConstrCost)
#include "test_minconstrcost.moc"
