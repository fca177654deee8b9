/*
 * Exercises the companies window, its printout and the admin command that prints it; each test
 * builds a fresh test database filled by AddCompanies. The dialog hooks set in init record every
 * message and answer every question with yes, so the window runs without modal dialogs and the
 * tests compare the recorded texts. cleanup resets those hooks along with the status-line and
 * preview hooks. The window tests set the session user and current company before constructing
 * TFrmCompanies, because the window is expected to open on the session's company. Screenshots and
 * the PDF are written under /tmp/cmp to be looked at, not compared.
 */
#include "app/admincommands.h"
#include "core/companies.h"
#include "core/datafolder.h"
#include "core/globaldata.h"
#include "core/ui/frmcompanies.h"
#include "core/ui/prncompanies.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "reportengine/reportexport.h"
#include "reportengine/reportlayout.h"
#include "support/testdatabase.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QProcess>
#include <QStringDecoder>
#include "reportengine/ui/frmpreview.h"

#include <QtTest>

using namespace varelo;

namespace {

// Inserts a user whose password "pw" is passed through ProtectPassword and whose display name is
// the upper-cased login, and returns the generated UsrId. The RETURNING clause yields one row, and
// next() must position the query on it before value(0) can be read.
int AddUser(TEnhDatabase* db, const QString& login, bool supervisor)
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login.toUpper(), ProtectPassword(QStringLiteral("pw")), supervisor});
    q.next();
    return q.value(0).toInt();
}

// Companies 1, 2, 10 and the initial one, entered out of code order.
void AddCompanies(TEnhDatabase* db)
{
    // Both tables are emptied first so that only the rows below exist, whatever the test database
    // already holds. The later counts (four companies, then three after a delete) rely on this.
    db->Exec(QStringLiteral("DELETE FROM COMPANIS"));
    db->Exec(QStringLiteral("DELETE FROM PRMS"));
    // Company 2's name holds double quotes and a semicolon, which the CSV test uses to check
    // quoting. Each company has its own date, so a printed date can be matched to its row.
    const QList<TCompanyRow> rows{{InitialCompanyCode, QStringLiteral("Αρχική Εταιρία"), QDate(2000, 1, 1)},
                                  {10, QStringLiteral("Σιδηρικά Κρήτης ΕΠΕ"), QDate(2004, 5, 6)},
                                  {1, QStringLiteral("Τεχνική Αιγαίου ΑΕ"), QDate(2001, 2, 3)},
                                  {2, QStringLiteral("Οικοδομική \"Ηπείρου\"; ΟΕ"), QDate(2002, 3, 4)}};
    for (const TCompanyRow& r : rows)
        db->Exec(QStringLiteral("INSERT INTO COMPANIS (CD, DESCR, IN_DATE) VALUES (?, ?, ?)"), {r.code, r.name, r.inDate});
    // Company 1 gets parameter '1' with value '1', the same row the window is expected to create
    // for a newly posted company.
    db->Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, Dscr, PrmVal) VALUES (1, '1', 'Κλείδωμα', '1')"));
}

// Types text as the keyboard would, Greek letters included.
void Type(QWidget* box, const QString& text)
{
    // Each character goes as a press/release pair with Key_unknown and the character as the event
    // text. The widget inserts the text itself, so no keyboard layout is needed for the Greek
    // letters.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

// Paths point into the folder initTestCase creates; files written there are kept for inspection.
QString Shot(const QString& name) { return QDir(QStringLiteral("/tmp/cmp")).filePath(name); }

} // namespace

class TestFrmCompanies : public QObject {
    Q_OBJECT
    QStringList m_messages, m_questions;

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so anything the windows store there
        // stays out of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QDir().mkpath(QStringLiteral("/tmp/cmp"));
    }
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        // Answers yes to every confirmation so deletions go ahead, and keeps the question text for
        // the tests to check.
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_questions << text;
            return true;
        };
    }
    void cleanup()
    {
        // The hooks capture this object and, in some tests, local variables by reference, so they
        // are emptied before those go out of scope.
        DialogHooks() = {};
        StatusLineHook() = {};
        PreviewHook() = {};
    }

    void opensOnCurrentCompanyAndEntersNewOnes()
    {
        TTestDatabase t;
        AddCompanies(t.db());
        // The user is a supervisor and the current company is 1, even though the initial company
        // was inserted first; the window is expected to be positioned on company 1.
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->companyCode = 1;
        TFrmCompanies w(t.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Εταιρείες"));
        QCOMPARE(w.Companies()->FieldByName(QStringLiteral("CD"))->AsInteger(), 1);
        QCOMPARE(w.pgcMain->tabText(0), QStringLiteral("Περιεχόμενα"));
        QCOMPARE(w.pgcMain->tabText(1), QStringLiteral("Λεπτομέρειες"));
        QVERIFY(w.edCode->ReadOnly());
        QVERIFY(w.edInDate->ReadOnly());
        QVERIFY(w.actPrint->isEnabled());
        QVERIFY(!w.actDeleteMovements->isEnabled());
        QCOMPARE(w.GetRegistryIndex(), 6);
        QCOMPARE(w.GetMasterKey(), QVariant(1));
        QCOMPARE(w.GetCaption(), QStringLiteral("Τεχνική Αιγαίου ΑΕ"));
        QCOMPARE(w.GetImageIndex(), 34);
        // The image index is asked for again after this insert and changes from 34 to 35. It
        // therefore reflects, at the time of the call, whether an attachment row exists for master
        // table COMPANIS.DB and the current company's code.
        t.db()->Exec(QStringLiteral("INSERT INTO FATTACHMENT (Id, MasterTableName, MasterId) VALUES (1, 'COMPANIS.DB', '1')"));
        QCOMPARE(w.GetImageIndex(), 35);
        w.grab().save(Shot(QStringLiteral("companies-list.png")));

        // A new company: the card comes forward with the code box to fill.
        w.navigator->actInsert->trigger();
        QCOMPARE(w.Companies()->State(), TDataSetState::Insert);
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QCOMPARE(w.focusWidget(), w.edCode);
        QVERIFY(!w.edCode->ReadOnly());
        QVERIFY(w.edInDate->ReadOnly());
        // A new row gets today's date in dd/MM/yyyy form. The date box stays read-only, and only
        // the code box becomes editable.
        QCOMPARE(w.edInDate->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(!w.actDeleteMovements->isEnabled());
        QVERIFY(!w.CanAttach());
        Type(w.edCode, QStringLiteral("7"));
        w.edDescr->setFocus();
        Type(w.edDescr, QStringLiteral("Νέα Εργοληπτική ΑΤΕ"));
        w.grab().save(Shot(QStringLiteral("companies-new.png")));
        w.navigator->actPost->trigger();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(w.Companies()->State(), TDataSetState::Browse);
        QCOMPARE(w.Companies()->FieldByName(QStringLiteral("CD"))->AsInteger(), 7);
        QVERIFY(w.edCode->ReadOnly());
        // Posting the new company also created its parameter '1' row with value '1'.
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT PrmVal FROM PRMS WHERE COMPANY_CD = 7 AND CD = '1'")).toString(),
                 QStringLiteral("1"));
        // Not the current company: its movements may go.
        QVERIFY(w.actDeleteMovements->isEnabled());

        // A code in use is refused and the new company stays on the card.
        w.navigator->actInsert->trigger();
        Type(w.edCode, QStringLiteral("2"));
        // Code 2 already exists, so the post is refused with a message and the row stays in
        // Insert. The cancel below discards it before the next step.
        w.navigator->actPost->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ο Κωδικός υπάρχει ήδη")});
        QCOMPARE(w.Companies()->State(), TDataSetState::Insert);
        w.navigator->actCancel->trigger();

        // Editing from the list: double click brings the card with the description.
        w.pgcMain->SetActivePage(w.tsContents);
        // EditCompany is called in place of the double click. It switches to Edit, brings the
        // details page forward and focuses the description box, while the code box stays
        // read-only.
        w.EditCompany();
        QCOMPARE(w.Companies()->State(), TDataSetState::Edit);
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QCOMPARE(w.focusWidget(), w.edDescr);
        QVERIFY(w.edCode->ReadOnly());
        w.navigator->actCancel->trigger();
    }

    void deletionAndMovementsFromTheToolBar()
    {
        TTestDatabase t;
        AddCompanies(t.db());
        Global().Session->userId = AddUser(t.db(), QStringLiteral("boss"), true);
        Global().Session->companyCode = 1;
        // One cash movement for company 2 gives the movement deletion something to remove.
        t.db()->Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Id, Trn_Cd, Amnt) VALUES (2, 5, 'ΠΛΗ', 3)"));
        TFrmCompanies w(t.db());

        // The initial company never goes.
        QVERIFY(w.Companies()->Locate(QStringLiteral("CD"), {InitialCompanyCode}));
        // The delete is refused with a message, and the initial company is still in the database
        // afterwards.
        w.navigator->actDelete->trigger();
        QCOMPARE(m_messages.value(0), QStringLiteral("Δεν μπορεί να διαγραφεί η Αρχική Εταιρία"));
        QVERIFY(TCompanies(t.db(), Global().Session).Exists(InitialCompanyCode));

        // Company 2 has movements: they are deleted first, step by step on the status line.
        QVERIFY(w.Companies()->Locate(QStringLiteral("CD"), {2}));
        QVERIFY(w.actDeleteMovements->isEnabled());
        QStringList status;
        // Captures the local list by reference; cleanup empties this hook before the list goes out
        // of scope.
        StatusLineHook() = [&](const QString& s) { status << s; };
        w.actDeleteMovements->trigger();
        QCOMPARE(m_questions.last(), QStringLiteral("Διαγραφή Κινήσεων Εταιρίας;"));
        // The status line shows one text per deletion step in this order, then an empty string
        // that clears it.
        QCOMPARE(status, (QStringList{QStringLiteral("Διαγραφή Κινήσεων Προσώπων"),
                                      QStringLiteral("Διαγραφή Κινήσεων Ταμείου"), QStringLiteral("Διαγραφή Αξιογράφων"),
                                      QStringLiteral("Διαγραφή Συνεταίρων"), QString()}));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM CASHTRN")).toInt(), 0);
        m_messages.clear();
        // With its movements gone, company 2 is deleted without any message, leaving three of the
        // four companies.
        w.navigator->actDelete->trigger();
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!TCompanies(t.db(), Global().Session).Exists(2));
        QCOMPARE(w.Companies()->RecordCount(), 3);
    }

    void printoutLaysOutOneLinePerCompany()
    {
        TTestDatabase t;
        AddCompanies(t.db());
        // The printout is built straight from the company list, without the window. Its laid-out
        // pages are dumped to text, which the rest of the test searches.
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        printout.SetData(TPrnCompanies::Rows(TCompanies(t.db(), Global().Session).List()));
        const QString dump = DumpPages(LayoutReport(printout));
        // The dump shows each printed text in double quotes, which is why the searched strings
        // carry them.
        for (const char* text : {"\"Κατάσταση Εταιριών\"", "\"Σελίδα:  1\"", "\"Κωδικός\"", "\"Περιγραφή\"",
                                 "\"Ημερομηνία Εισαγωγής\""})
            QVERIFY2(dump.contains(QString::fromUtf8(text)), text);
        // One line per company, in code order, with its date.
        QStringList order;
        // Each dump line is checked against the four names, so the order in which they turn up is
        // the print order. Code order is expected: 1, 2, 10, then the initial company 32767.
        for (const QString& line : dump.split(QLatin1Char('\n')))
            for (const char* name : {"Τεχνική Αιγαίου ΑΕ", "Ηπείρου", "Σιδηρικά Κρήτης ΕΠΕ", "Αρχική Εταιρία"})
                if (line.contains(QString::fromUtf8(name)))
                    order << QString::fromUtf8(name);
        QCOMPARE(order, (QStringList{QStringLiteral("Τεχνική Αιγαίου ΑΕ"), QStringLiteral("Ηπείρου"),
                                     QStringLiteral("Σιδηρικά Κρήτης ΕΠΕ"), QStringLiteral("Αρχική Εταιρία")}));
        QVERIFY(dump.contains(QStringLiteral("\"06/05/2004\"")));
        QVERIFY(dump.contains(QStringLiteral("\"32767\"")));

        // The window hands the same printout to the preview.
        Global().Session->companyCode = 1;
        TFrmCompanies w(t.db());
        QString shown;
        // The hook is saved and restored around the trigger. The capture turns the report handed
        // to the preview into the same dump format, so equality below shows the window prints the
        // same report.
        auto saved = PreviewHook();
        PreviewHook() = [&](TReport& r, QWidget*) { shown = DumpPages(LayoutReport(r)); };
        w.actPrint->trigger();
        PreviewHook() = saved;
        QCOMPARE(shown, dump);
    }

    void csvExportIsInCodePage1253()
    {
        TTestDatabase t;
        AddCompanies(t.db());
        TPrnCompanies printout(ReportContextOf(*Global().Session));
        printout.SetData(TPrnCompanies::Rows(TCompanies(t.db(), Global().Session).List()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("companies.csv"));
        WriteReport(printout, TReportFormat::Csv, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is decoded as Windows code page 1253, and hasError reports any bytes that do
        // not decode.
        QStringDecoder fromGreek("windows-1253");
        QVERIFY(fromGreek.isValid());
        const QString text = fromGreek(f.readAll());
        QVERIFY(!fromGreek.hasError());
        // Lines end in CR LF; SkipEmptyParts drops the empty piece after the final break, leaving
        // one header and four company lines.
        QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Κωδικός;Περιγραφή;Ημερομηνία Εισαγωγής"));
        QCOMPARE(lines[1], QStringLiteral("1;Τεχνική Αιγαίου ΑΕ;03/02/2001"));
        // A field holding a quote or a semicolon is wrapped in quotes, with each inner quote
        // doubled.
        QCOMPARE(lines[2], QStringLiteral("2;\"Οικοδομική \"\"Ηπείρου\"\"; ΟΕ\";04/03/2002"));
        // Company 10 sits at index 3 and is not checked here; the initial company 32767 comes
        // last.
        QCOMPARE(lines[4], QStringLiteral("32767;Αρχική Εταιρία;01/01/2000"));
    }

    // The command-line tool writes the same printout as PDF or CSV.
    void adminPrintsCompanies()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        // The database is opened in its own scope so that it is closed before the admin command
        // opens the same folder.
        DataFolder::Create(folder);
        {
            TEnhDatabase db(QStringLiteral("fill"));
            DataFolder::Open(&db, folder);
            AddCompanies(&db);
        }
        // Runs the admin command on string-backed streams with empty input. The output streams are
        // flushed so the strings hold everything written, and stdout and stderr come back joined.
        auto run = [](const QStringList& args, QString* output) {
            QString in, out, err;
            QTextStream sin(&in), sout(&out), serr(&err);
            const int code = RunAdminCommand(args, sin, sout, serr);
            sout.flush();
            serr.flush();
            *output = out + err;
            return code;
        };
        QString output;
        const QString pdf = Shot(QStringLiteral("companies.pdf"));
        QFile::remove(pdf);
        // The output file's extension picks the format, .pdf here and .csv below. Exit code 0
        // means success, and the command names the file it wrote.
        QCOMPARE(run({QStringLiteral("print"), QStringLiteral("companies"), folder, pdf}, &output), 0);
        QVERIFY2(output.contains(QStringLiteral("companies.pdf")), qPrintable(output));
        QProcess text;
        // Needs pdftotext installed. The -layout option keeps the columns in place, so the
        // positions of the company names show their order.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
        // simplified() collapses the runs of spaces in the extracted text, so "Σελίδα: 1" matches
        // despite the layout spacing.
        for (const QString& s : {QStringLiteral("Κατάσταση Εταιριών"), QStringLiteral("Σελίδα: 1"),
                                 QStringLiteral("Ημερομηνία Εισαγωγής"), QStringLiteral("Σιδηρικά Κρήτης ΕΠΕ"),
                                 QStringLiteral("06/05/2004")})
            QVERIFY2(pdfText.simplified().contains(s), qPrintable(pdfText));
        QVERIFY(pdfText.indexOf(QStringLiteral("Τεχνική Αιγαίου")) < pdfText.indexOf(QStringLiteral("Σιδηρικά")));
        // Renders page 1 at 60 dpi to a PNG for inspection; the result is not checked.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, Shot(QStringLiteral("companies-pdf"))});

        const QString csv = dir.filePath(QStringLiteral("companies.csv"));
        QCOMPARE(run({QStringLiteral("print"), QStringLiteral("companies"), folder, csv}, &output), 0);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringDecoder fromGreek("windows-1253");
        QVERIFY(QString(fromGreek(f.readAll())).contains(QStringLiteral("10;Σιδηρικά Κρήτης ΕΠΕ;06/05/2004")));

        // Other file kinds and printouts are usage errors.
        QCOMPARE(run({QStringLiteral("print"), QStringLiteral("companies"), folder, dir.filePath(QStringLiteral("x.txt"))}, &output), 2);
        QCOMPARE(run({QStringLiteral("print"), QStringLiteral("nosuch"), folder, csv}, &output), 2);
    }
};

QTEST_MAIN(TestFrmCompanies)
#include "test_frmcompanies.moc"
