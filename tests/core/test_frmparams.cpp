/*
 * Tests the parameters window, the company-selection dialog and SelectWorkingCompany, each test on
 * a fresh test database. init sets the session to company 1 with a black report line colour and
 * captures messages. Tests may swap in a colour-dialog runner that returns a chosen colour, or
 * nothing, without opening a dialog; cleanup puts back the real runner saved in initTestCase.
 * Opening TFrmParams creates the missing parameter rows for the application (negative COMPANY_CD)
 * and the current company. The tests edit those rows through the window's tables and grids and
 * check the refusal messages and the stored values.
 */
#include "core/colors.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "core/ui/frmparams.h"
#include "core/ui/frmselectcompany.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "support/errorof.h"
#include "support/testdatabase.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"
#include "ui/datasetmodel.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest>

using namespace varelo;

namespace {

// The password is stored as given, not protected; only the user id and the supervisor flag matter
// in these tests.
int AddUser(TEnhDatabase* db, const QString& login, bool supervisor)
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login, QStringLiteral("x"), supervisor});
    q.next();
    return q.value(0).toInt();
}

int Count(TEnhDatabase* db, const QString& where)
{
    // The condition is appended verbatim, so callers pass a complete SQL expression.
    return db->Scalar(QStringLiteral("SELECT count(*) FROM PRMS WHERE ") + where).toInt();
}

void AddCompany(TEnhDatabase* db, int cd, const QString& name)
{
    db->Exec(QStringLiteral("INSERT INTO COMPANIS (CD, DESCR, IN_DATE) VALUES (?, ?, ?)"),
             {cd, name, QDate(2024, 3, 1)});
}

bool LocateRow(TEnhTable* t, int company, const QString& cd)
{
    // Locates on the two-column key: the field names are separated by ';' and the values are given
    // in the same order.
    return t->Locate(QStringLiteral("COMPANY_CD;CD"), {company, cd});
}

} // namespace

class TestFrmParams : public QObject {
    Q_OBJECT
    QStringList m_messages;
    // Holds the real runner so that cleanup can restore it after a test replaces it.
    std::function<std::optional<QRgb>(QRgb, QWidget*)> m_realColourDialog;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_realColourDialog = TFrmParams::ColourDialogRunner();
    }
    void init()
    {
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        Global().Session->companyCode = 1;
        Global().Session->reportLineColour = qRgb(0, 0, 0);
    }
    void cleanup()
    {
        DialogHooks() = {};
        TFrmParams::ColourDialogRunner() = m_realColourDialog;
        CompanyPanelHook() = {};
    }

    void openingOnEmptyDataMakesTheRows()
    {
        TTestDatabase t;
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        TFrmParams w(t.db());
        QCOMPARE(w.windowTitle(), QStringLiteral("Παράμετροι"));
        QCOMPARE(w.pgcParams->tabText(0), QStringLiteral("Εφαρμογής"));
        QCOMPARE(w.pgcParams->tabText(1), QStringLiteral("Εταιρίας"));
        QCOMPARE(w.grdApplication->TitleText(0), QStringLiteral("Περιγραφή"));
        QCOMPARE(w.grdApplication->TitleText(1), QStringLiteral("Τιμή"));
        // Five application rows (the VAT row included) and the company's two.
        QCOMPARE(Count(t.db(), QStringLiteral("COMPANY_CD < 0")), 5);
        QCOMPARE(Count(t.db(), QStringLiteral("COMPANY_CD = 1")), 2);
        QCOMPARE(w.ApplicationParams()->RecordCount(), 5);
        QCOMPARE(w.CompanyParams()->RecordCount(), 2);
        QVERIFY(m_messages.isEmpty());
        // The colour row was read as the report line colour.
        QCOMPARE(Global().Session->reportLineColour, ColourFromStored(QStringLiteral("-2147483626"), 0));
        w.close();

        // A second window on the same data creates nothing new, so the count stays at seven rows.
        TFrmParams again(t.db());
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRMS")).toInt(), 7);
    }

    void valuesAreCheckedAsEnteredAndRowsStay()
    {
        TTestDatabase t;
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        TFrmParams w(t.db());
        QVERIFY(w.MayChange());
        TEnhTable* company = w.CompanyParams();
        QVERIFY(LocateRow(company, 1, QStringLiteral("1")));
        company->Edit();
        // The value is checked when it is set, not on post. Setting "4" throws, the field keeps
        // its old "0", and the row stays in Edit so it can be corrected.
        QCOMPARE(ErrorOf([&] { company->FieldByName(QStringLiteral("PrmVal"))->SetValue(QStringLiteral("4")); }),
                 QStringLiteral("Συμπληρώστε 0 ή 1"));
        QCOMPARE(company->FieldByName(QStringLiteral("PrmVal"))->AsString(), QStringLiteral("0"));
        QCOMPARE(company->State(), TDataSetState::Edit);
        company->FieldByName(QStringLiteral("PrmVal"))->SetValue(QStringLiteral("1"));
        company->Post();
        // ParameterValue reads the posted value back from the database.
        QCOMPARE(ParameterValue(t.db(), 1, QStringLiteral("1")).value(), QStringLiteral("1"));

        QVERIFY(LocateRow(company, 1, QStringLiteral("2")));
        company->Edit();
        // Parameter '2' accepts this value, the same one a new company is expected to start with
        // in the selection test below.
        company->FieldByName(QStringLiteral("PrmVal"))->SetValue(QStringLiteral("******"));
        company->Post();

        TEnhTable* app = w.ApplicationParams();
        // Application parameter -3/'1' refuses this text with a code error, and Cancel leaves the
        // row as it was.
        QVERIFY(LocateRow(app, -3, QStringLiteral("1")));
        app->Edit();
        QCOMPARE(ErrorOf([&] { app->FieldByName(QStringLiteral("PrmVal"))->SetValue(QStringLiteral("ΧΧΧ")); }),
                 QStringLiteral("Λάθος Κωδικός"));
        app->Cancel();

        // Neither grid adds or removes rows.
        QVERIFY_THROWS_EXCEPTION(VareloAbort, app->Append());
        QVERIFY_THROWS_EXCEPTION(VareloAbort, company->Delete());
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM PRMS")).toInt(), 7);
        QVERIFY(!w.navigator->actInsert->isVisible());
        QVERIFY(!w.navigator->actDelete->isVisible());
    }

    // A value typed in the grid and refused stays in the open editor, so that
    // it can be corrected; the corrected one is written and the editor closes.
    void refusedValueStaysTypedInTheGrid()
    {
        TTestDatabase t;
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        TFrmParams w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.pgcParams->setCurrentWidget(w.tsCompany);
        TEnhTable* company = w.CompanyParams();
        QVERIFY(LocateRow(company, 1, QStringLiteral("1")));
        TEnhDBGrid* grid = w.grdCompany;
        grid->setFocus();
        // Column 1 is the value column, per the grid titles checked in the first test.
        const QModelIndex cell = grid->Model()->index(grid->Model()->CurrentRow(), 1);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("4"));
        // Return tries to commit the editor. The refused value leaves that same editor open with
        // "4" still typed and the row in Edit.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(m_messages, QStringList{QStringLiteral("Συμπληρώστε 0 ή 1")});
        QCOMPARE(grid->indexWidget(cell), editor);
        QCOMPARE(editor->text(), QStringLiteral("4"));
        QCOMPARE(company->State(), TDataSetState::Edit);

        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The accepted value adds no message, and the editor closes, so the cell no longer holds
        // the same widget.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(company->FieldByName(QStringLiteral("PrmVal"))->AsString(), QStringLiteral("1"));
        QVERIFY(grid->indexWidget(cell) != editor);
    }

    void othersSeeValuesReadOnly()
    {
        TTestDatabase t;
        Global().Session->userId = AddUser(t.db(), QStringLiteral("clerk"), false);
        TFrmParams w(t.db());
        // Without supervisor rights both grids are read-only and the colour action is disabled,
        // yet the rows are still created and shown.
        QVERIFY(!w.MayChange());
        QVERIFY(w.grdApplication->ReadOnly());
        QVERIFY(w.grdCompany->ReadOnly());
        QVERIFY(!w.actColour->isEnabled());
        QCOMPARE(w.CompanyParams()->RecordCount(), 2); // shown, all the same
        // Edit itself is refused, so the table stays in Browse.
        QCOMPARE(ErrorOf([&] { w.CompanyParams()->Edit(); }),
                 QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
        QCOMPARE(w.CompanyParams()->State(), TDataSetState::Browse);
        bool asked = false;
        TFrmParams::ColourDialogRunner() = [&](QRgb, QWidget*) -> std::optional<QRgb> {
            asked = true;
            return qRgb(1, 2, 3);
        };
        // Calling ChooseColour directly gets past the disabled action. Its own check refuses with
        // a message before the runner is ever called.
        w.ChooseColour();
        QVERIFY(!asked);
        QCOMPARE(m_messages.value(0),
                 QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
    }

    void chosenColourIsStoredAndUsedAtOnce()
    {
        TTestDatabase t;
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        TFrmParams w(t.db());
        w.resize(620, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QRgb offered = 0;
        // The runner receives the current colour and returns the chosen one; an empty optional
        // stands for cancelling.
        TFrmParams::ColourDialogRunner() = [&](QRgb current, QWidget*) -> std::optional<QRgb> {
            offered = current;
            return qRgb(200, 30, 40);
        };
        w.actColour->trigger();
        QCOMPARE(offered, ColourFromStored(QStringLiteral("-2147483626"), 0));
        // Stored as the decimal 0x00BBGGRR.
        QCOMPARE(ParameterValue(t.db(), -5, QStringLiteral("1")).value(), QString::number(40 * 65536 + 30 * 256 + 200));
        QCOMPARE(Global().Session->reportLineColour, qRgb(200, 30, 40));
        // Storing the colour leaves the table back in Browse.
        QCOMPARE(w.ApplicationParams()->State(), TDataSetState::Browse);

        // The value cell of the colour row is painted in the colour.
        TEnhTable* app = w.ApplicationParams();
        QVERIFY(LocateRow(app, -5, QStringLiteral("1")));
        const QModelIndex cell = w.grdApplication->model()->index(app->RecNo(), 1);
        const QRect r = w.grdApplication->visualRect(cell);
        const QImage shot = w.grdApplication->viewport()->grab().toImage();
        const QPoint probe(r.right() - 4, r.center().y());
        // The probe lies 4 pixels inside the cell's right edge. It is scaled by the device pixel
        // ratio because the grabbed image is in device pixels while visualRect gives logical ones.
        QCOMPARE(QColor(shot.pixel(probe * shot.devicePixelRatio())).rgb(), qRgb(200, 30, 40));

        // A double click on the colour row opens the dialog too; cancelling
        // it leaves everything as it was.
        app->First();
        int asked = 0;
        TFrmParams::ColourDialogRunner() = [&](QRgb current, QWidget*) {
            ++asked;
            offered = current;
            return std::optional<QRgb>();
        };
        QTest::mouseClick(w.grdApplication->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w.grdApplication->viewport(), Qt::LeftButton, {}, r.center());
        // The runner ran once and was offered the colour stored above. Returning nothing changed
        // neither the session colour nor the table state.
        QCOMPARE(asked, 1);
        QCOMPARE(offered, qRgb(200, 30, 40));
        QCOMPARE(Global().Session->reportLineColour, qRgb(200, 30, 40));
        QCOMPARE(app->State(), TDataSetState::Browse);
        // Saves a screenshot only when the environment variable names a file.
        if (qEnvironmentVariableIsSet("VARELO_GRAB"))
            w.grab().save(qEnvironmentVariable("VARELO_GRAB"));
    }

    void navigatorFollowsThePageEntered()
    {
        TTestDatabase t;
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        TFrmParams w(t.db());
        QCOMPARE(w.navigator->DataSource(), w.ApplicationSource());
        // Switching the page switches the navigator's data source to that page's table.
        w.pgcParams->setCurrentWidget(w.tsCompany);
        QCOMPARE(w.navigator->DataSource(), w.CompanySource());
        w.pgcParams->setCurrentWidget(w.tsApplication);
        QCOMPARE(w.navigator->DataSource(), w.ApplicationSource());
    }

    void selectingACompanyMakesItTheWorkingOne()
    {
        TTestDatabase t;
        AddCompany(t.db(), 1, QStringLiteral("Αρχιτεκτονική ΑΕ"));
        AddCompany(t.db(), 7, QStringLiteral("Δομική ΟΕ"));
        Global().Session->companyCode = 1;
        Global().Session->currentCompanyOnly = false;
        // A nonzero third argument, here 1, refuses the switch, and an unknown code, 9, fails as a
        // deleted record. Neither failure changes the session.
        QCOMPARE(ErrorOf([&] { SelectWorkingCompany(t.db(), 7, 1, *Global().Session); }),
                 QStringLiteral("Κλείστε τα ανοιχτά παράθυρα και δοκιμάστε ξανά"));
        QCOMPARE(ErrorOf([&] { SelectWorkingCompany(t.db(), 9, 0, *Global().Session); }),
                 QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
        QCOMPARE(Global().Session->companyCode, 1);
        QVERIFY(!Global().Session->currentCompanyOnly);

        // On success the call returns the "code : name" text, makes the company current and limits
        // work to it.
        QCOMPARE(SelectWorkingCompany(t.db(), 7, 0, *Global().Session), QStringLiteral("7 : Δομική ΟΕ"));
        QCOMPARE(Global().Session->companyCode, 7);
        QCOMPARE(Global().Session->companyName, QStringLiteral("Δομική ΟΕ"));
        QVERIFY(Global().Session->currentCompanyOnly);
        // The company works with its parameters from the start.
        QCOMPARE(RequireCompanyParameter(t.db(), 7, QStringLiteral("2")), QStringLiteral("******"));
    }

    void selectionWaitsForChildWindowsToClose()
    {
        TTestDatabase t;
        AddCompany(t.db(), 1, QStringLiteral("Αρχιτεκτονική ΑΕ"));
        AddCompany(t.db(), 7, QStringLiteral("Δομική ΟΕ"));
        AddCompany(t.db(), 32767, QStringLiteral("Αρχική Εταιρία"));
        Global().Session->companyCode = 7;
        Global().Session->companyName = QStringLiteral("Δομική ΟΕ");
        Global().Session->currentCompanyOnly = false;
        QString panel;
        CompanyPanelHook() = [&](const QString& text) { panel = text; };

        int children = 1;
        // The dialog asks the lambda for the number of open child windows; the test changes that
        // number through the captured variable.
        TFrmSelectCompany dlg(t.db(), [&] { return children; });
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Επιλογή Εταιρείας"));
        QCOMPARE(dlg.actSelect->text(), QStringLiteral("Επιλογή Εταιρείας Εργασίας"));
        QCOMPARE(dlg.Companies()->RecordCount(), 3);
        // The dialog opens positioned on the session's company, 7.
        QCOMPARE(dlg.Companies()->FieldByName(QStringLiteral("CD"))->AsInteger(), 7);
        // A child window is open: the list shows, the selection does nothing.
        QVERIFY(!dlg.actSelect->isEnabled());
        // While a child window is open, neither SelectCurrent nor Return changes the company or
        // the panel text.
        dlg.SelectCurrent();
        QTest::keyClick(dlg.grdCompanies, Qt::Key_Return);
        QCOMPARE(Global().Session->companyCode, 7);
        QVERIFY(panel.isEmpty());

        children = 0;
        // After the count drops to 0, UpdateActions re-reads it and enables the selection.
        dlg.UpdateActions();
        QVERIFY(dlg.actSelect->isEnabled());
        QVERIFY(dlg.Companies()->Locate(QStringLiteral("CD"), {1}));
        // Return in the grid selects the located company. It sets the session, passes the "code :
        // name" text to the panel hook and accepts the dialog.
        QTest::keyClick(dlg.grdCompanies, Qt::Key_Return);
        QCOMPARE(Global().Session->companyCode, 1);
        QCOMPARE(Global().Session->companyName, QStringLiteral("Αρχιτεκτονική ΑΕ"));
        QVERIFY(Global().Session->currentCompanyOnly);
        QCOMPARE(panel, QStringLiteral("1 : Αρχιτεκτονική ΑΕ"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(m_messages.isEmpty());
        if (qEnvironmentVariableIsSet("VARELO_GRAB_SELECT")) {
            dlg.show();
            dlg.grab().save(qEnvironmentVariable("VARELO_GRAB_SELECT"));
        }
    }
};

QTEST_MAIN(TestFrmParams)
#include "test_frmparams.moc"
