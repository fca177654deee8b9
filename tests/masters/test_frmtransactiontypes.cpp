/*
 * Checks the transaction types window on a test database. The list and the card show the stored
 * flag codes as texts, and a pick in a drop-down writes the code back. The collection box follows
 * the subsystem, and a type already named by cash rows is guarded according to the PRMS row with
 * code '1'. AddType inserts one ACCTRNTB row and Cell reads a list cell by its column title.
 * Messages go to m_messages and printouts to a counting lambda through hooks that cleanup clears;
 * init fixes the session company to 1, the company under which the tests insert their PRMS rows.
 */
#include "core/globaldata.h"
#include "core/referencedata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "masters/ui/frmtransactiontypes.h"
#include "reportengine/report.h"
#include "reportengine/ui/frmpreview.h"
#include "support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/enhdbcheckbox.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QtTest>

using namespace varelo;

namespace {

// Prj is always 1 and Cash always NULL, so every type shows "Πίστωση (+)" under project and a
// blank under cash, as listAndCard expects; IN_DATE is a fixed date.
void AddType(TEnhDatabase* db, const QString& code, const QString& descr, const QString& subSys, const QVariant& prs,
             const QVariant& banks, bool collect)
{
    db->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Prs, Prj, Cash, Banks, ConsignmentCollection, "
                            "IN_DATE) VALUES (?, ?, ?, ?, 1, NULL, ?, ?, ?)"),
             {code, descr, subSys, prs, banks, collect, QDate(2004, 2, 3)});
}

// The text a list column shows in a row, by its title.
QString Cell(TEnhDBGrid* grid, int row, const QString& title)
{
    // Titles may be split over lines in the header, so newlines are turned into spaces before
    // comparing with a one-line title.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->TitleText(c).replace(QLatin1Char('\n'), QLatin1Char(' ')) == title)
            return grid->model()->index(row, c).data().toString();
    // An unknown title yields a marker text rather than a crash, so the failing comparison shows
    // which column was missing.
    return QStringLiteral("<no column %1>").arg(title);
}

} // namespace

class TestFrmTransactionTypes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The PRMS rows inserted by the tests are under company 1, so the window must read
        // parameters for that company.
        Global().Session->companyCode = 1;
        // Messages are collected instead of shown, so tests can compare their exact texts and no
        // dialog blocks the run.
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        m_messages.clear();
    }
    void cleanup()
    {
        DialogHooks() = {};
        // The print test installs a lambda that captures a local counter, so it must not outlive
        // the test.
        PreviewHook() = {};
    }

    // The list shows the flags' texts; the card shows them in drop-downs of
    // the value lists, and a pick stores the code.
    void listAndCard()
    {
        TTestDatabase t;
        EnsureReferenceData(t.db());
        // Two types: ΑΓΟ with Prs 1 and subsystem "1", ΚΑΤ with Prs 0 and Banks 1; the assertions
        // below expect ΑΓΟ in row 0 and ΚΑΤ in row 1.
        AddType(t.db(), QStringLiteral("ΑΓΟ"), QStringLiteral("Αγορά"), QStringLiteral("1"), 1, QVariant(), true);
        AddType(t.db(), QStringLiteral("ΚΑΤ"), QStringLiteral("Κατάθεση"), QStringLiteral("4"), 0, 1, false);
        TFrmTransactionTypes w(t.db());
        QCOMPARE(w.windowTitle(), QStringLiteral("Είδη Κινήσεων"));
        QCOMPARE(w.grpGeneral->title(), QStringLiteral("Γενικά"));
        QCOMPARE(w.grpSecurities->title(), QStringLiteral("Αξιόγραφα"));
        w.resize(1000, 560);
        w.show();
        // Codes are shown as texts: Prs 1 is "Πίστωση (+)", Prs 0 is "Χρέωση (-)", Banks 1 is
        // "Εισροές" and subsystem "1" is "Παραστατικά".
        QCOMPARE(Cell(w.grdList, 0, QStringLiteral("Επίδραση σε Πρόσωπο")), QStringLiteral("Πίστωση (+)"));
        QCOMPARE(Cell(w.grdList, 0, QStringLiteral("Επίδραση σε Εργο")), QStringLiteral("Πίστωση (+)"));
        QCOMPARE(Cell(w.grdList, 0, QStringLiteral("Επίδραση σε Ταμείο")), QString());
        QCOMPARE(Cell(w.grdList, 0, QStringLiteral("Υποσύστημα")), QStringLiteral("Παραστατικά"));
        QCOMPARE(Cell(w.grdList, 1, QStringLiteral("Επίδραση σε Πρόσωπο")), QStringLiteral("Χρέωση (-)"));
        QCOMPARE(Cell(w.grdList, 1, QStringLiteral("Επίδραση σε Τράπεζα")), QStringLiteral("Εισροές"));
        // When VARELO_SHOTS names a folder, pictures of the list and the card are saved there;
        // nothing is asserted on them.
        const QString shots = qEnvironmentVariable("VARELO_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/transaction-types-list.png"));

        QVERIFY(w.chkCollection->isChecked());
        QCOMPARE(w.cbPrs->currentText(), QStringLiteral("Πίστωση (+)"));
        QCOMPARE(w.cbCash->currentText(), QString());
        QCOMPARE(w.cbSubSys->currentText(), QStringLiteral("Παραστατικά"));
        // Editing switches to the details page and leaves the code read-only, so the key of the
        // row cannot change.
        w.EditCurrent();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QVERIFY(w.edCode->isReadOnly());
        w.cbPrs->setCurrentIndex(w.cbPrs->findText(QStringLiteral("Χρέωση (-)")));
        // QComboBox emits activated only on user interaction, not on setCurrentIndex, and the
        // stored code follows that signal, so the test emits it itself.
        Q_EMIT w.cbPrs->activated(w.cbPrs->currentIndex());
        QCOMPARE(w.Types()->FieldByName(QStringLiteral("Prs"))->Value(), QVariant(0));
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/transaction-types-card.png"));
        // After posting, the new code 0 is in the database and the list cell shows its text.
        w.Types()->Post();
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT Prs FROM ACCTRNTB WHERE CD = 'ΑΓΟ'")).toInt(), 0);
        QCOMPARE(Cell(w.grdList, 0, QStringLiteral("Επίδραση σε Πρόσωπο")), QStringLiteral("Χρέωση (-)"));

        // The printout goes to the preview with every type.
        int printed = -1;
        // The preview hook counts the report rows instead of opening a preview; 2 means both types
        // were printed.
        PreviewHook() = [&](TReport& report, QWidget*) { printed = report.Data().RowCount(); };
        w.actPrint->trigger();
        QCOMPARE(printed, 2);
    }

    // Subsystem "5" clears and disables the collection box; back on another
    // subsystem the box is enabled again, still clear; scrolling re-reads it.
    void collectionBoxFollowsSubsystem()
    {
        TTestDatabase t;
        EnsureReferenceData(t.db());
        AddType(t.db(), QStringLiteral("ΔΑΠ"), QStringLiteral("Δελτίο αποστολής"), QStringLiteral("1"), 1, QVariant(),
                true);
        AddType(t.db(), QStringLiteral("ΥΛΙ"), QStringLiteral("Τιμολόγιο υλικών"), QStringLiteral("5"), 1, QVariant(),
                false);
        t.db()->Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, PrmVal) VALUES (1, '1', '0')"));
        TFrmTransactionTypes w(t.db());
        w.show();
        QVERIFY(w.chkCollection->isEnabled() && w.chkCollection->isChecked());
        // Moving to ΥΛΙ, whose subsystem is "5", disables and clears the box; moving back to ΔΑΠ
        // enables it again.
        w.Types()->Next();
        QVERIFY(!w.chkCollection->isEnabled() && !w.chkCollection->isChecked());
        w.Types()->Prior();
        QVERIFY(w.chkCollection->isEnabled());

        w.EditCurrent();
        // Picking "Κινήσεις Υλικών" stores subsystem "5" and clears the box on the card.
        w.cbSubSys->setCurrentIndex(w.cbSubSys->findText(QStringLiteral("Κινήσεις Υλικών")));
        Q_EMIT w.cbSubSys->activated(w.cbSubSys->currentIndex());
        QCOMPARE(w.Types()->FieldByName(QStringLiteral("SubSys"))->AsString(), QStringLiteral("5"));
        QVERIFY(!w.chkCollection->isEnabled() && !w.chkCollection->isChecked());
        w.cbSubSys->setCurrentIndex(w.cbSubSys->findText(QStringLiteral("Παραστατικά")));
        Q_EMIT w.cbSubSys->activated(w.cbSubSys->currentIndex());
        // Going back to "Παραστατικά" enables the box but does not restore the tick that subsystem
        // "5" removed.
        QVERIFY(w.chkCollection->isEnabled() && !w.chkCollection->isChecked());
        w.chkCollection->setChecked(true);
        // The box writes straight into the ConsignmentCollection field of the record being edited.
        QVERIFY(w.Types()->FieldByName(QStringLiteral("ConsignmentCollection"))->AsBoolean());
        w.Types()->Post();
        QVERIFY(m_messages.isEmpty());
    }

    // A type in use: with parameter "1" = "0" editing warns and goes on;
    // with "1" the edit is refused and the list stays.
    void editOfUsedType()
    {
        TTestDatabase t;
        EnsureReferenceData(t.db());
        AddType(t.db(), QStringLiteral("ΤΑΜ"), QStringLiteral("Είσπραξη"), QStringLiteral("3"), 1, QVariant(), false);
        // The cash row is under company 9, while the session company is 1, yet the warning below
        // still comes.
        t.db()->Exec(QStringLiteral("INSERT INTO CASHTRN (FrmId, Company_cd, Trn_Id, Trn_Dt, Trn_Cd, Amnt) "
                                    "VALUES (2, 9, 5, ?, 'ΤΑΜ', 10)"),
                     {QDate(2005, 1, 1)});
        t.db()->Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, PrmVal) VALUES (1, '1', '0')"));
        TFrmTransactionTypes w(t.db());
        w.show();
        w.EditCurrent();
        QVERIFY(w.Types()->IsEditing());
        // With '0' the user is warned once and the record still goes into edit.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Προσοχή!! Υπάρχουν Κινήσεις")});
        w.Types()->Cancel();

        // The parameter is changed in the database under the open window, and the next edit reads
        // the new value.
        t.db()->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = '1' WHERE COMPANY_CD = 1"));
        m_messages.clear();
        w.EditCurrent();
        QVERIFY(!w.Types()->IsEditing());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Δεν μπορεί να γίνει Μεταβολή. Υπάρχουν Κινήσεις")});
        // Ticking the box of a locked type is refused too, and the box shows the stored mark.
        m_messages.clear();
        // The tick is undone and exactly one message is shown, since the edit is refused.
        w.chkCollection->setChecked(true);
        QVERIFY(!w.chkCollection->isChecked());
        QCOMPARE(m_messages.size(), 1);
    }

private:
    // Texts of every message shown through the dialog hook, emptied in init.
    QStringList m_messages;
};

QTEST_MAIN(TestFrmTransactionTypes)
#include "test_frmtransactiontypes.moc"
