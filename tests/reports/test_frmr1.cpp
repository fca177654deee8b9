// The criteria window of the document movements report: scenarios accepted
// in the program come in, "OK" writes the CSV once, previews the report and
// offers to open the file; the summary switches comments and materials off.
#include "core/globaldata.h"
#include "masters/scenarios.h"
#include "reportengine/report.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "reports/ui/coderangebox.h"
#include "reports/ui/frmr1.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"
#include "data/enhdataset.h"
#include "ui/dblookupcombo.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

// Drives the criteria window TFrmR1 end to end, with its dialog, file-chooser, preview and
// file-opener hooks replaced so that nothing waits on a user.
class TestFrmR1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runWithScenarioAndCsv()
    {
        TTestDatabase t;
        AddMoneyReferenceData(t.db());
        // Both documents are dated today and differ only in id and person, so only the scenario
        // selection decides which one is reported.
        t.db()->Exec(QStringLiteral("UPDATE ACCTRNTB SET Prs = 1"));
        const QString doc = QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, Trn_Dt, AMNT, "
                                           "Vat_amnt, IsEuroPrs, Prj_cd, CstCntr_Cd, Vat_perc) "
                                           "VALUES (1, ?, 1, ?, 'ΤΑΓ', ?, 100, 23, 'Euro', 'Ε01', '******', '1')");
        const QDate today = QDate::currentDate();
        t.db()->Exec(doc, {1, "Π01", today});
        t.db()->Exec(doc, {2, "Π02", today});
        Global().Session->companyCode = 1;
        ClearScenarioSelections();
        // Set before the window is built, because the constructor reads the selection and fills
        // the persons box from it.
        ScenarioSelection(TScenarioKind::Persons) = QStringList{QStringLiteral("Π02")};
        QStringList questions;
        // Records each question and answers yes, so the window goes on to open the CSV file.
        DialogHooks().question = [&](QWidget*, const QString& text) {
            questions << text;
            return true;
        };

        TFrmR1 w(t.db());
        QCOMPARE(w.boxPersons->edScenario->text(), QStringLiteral("Επιλογές:1=Π02"));
        QVERIFY(w.boxPersons->rbScenario->isChecked());
        QVERIFY(!w.boxPersons->cbFrom->isEnabled());
        // Checking summary must disable the comments box; the box is unchecked again so the full
        // report runs.
        w.chkSummary->setChecked(true);
        QVERIFY(!w.chkComments->isEnabled());
        w.chkSummary->setChecked(false);

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("Κινήσεις.csv"));
        QString pages;
        QStringList opened;
        // The preview hook lays the report out twice, as printing from the preview would. The CSV
        // line count below then shows that the file was still written only once.
        TFrmR1::CsvFileChooser() = [&](QWidget*) { return csv; };
        TFrmR1::Preview() = [&](TReport& r, QWidget*) {
            pages = DumpPages(LayoutReport(r));
            LayoutReport(r); // as printing from the preview would
        };
        TFrmR1::OpenFile() = [&](const QString& path) { opened << path; };
        w.chkCsv->setChecked(true);
        w.btnOk->click();
        // The check expects one person's name and not the other's, showing that the scenario
        // filter reached the report's rows.
        QVERIFY2(pages.contains(QStringLiteral("Τσιμέντα ΟΕ")), qPrintable(pages));
        QVERIFY(!pages.contains(QStringLiteral("Σίδερα ΑΕ")));
        QCOMPARE(questions, QStringList{QStringLiteral("Προβολή του αρχείου %1 ?").arg(QDir::toNativeSeparators(csv))});
        QCOMPARE(opened, QStringList{csv});
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Seven CRLF line ends are expected in the CSV.
        QCOMPARE(f.readAll().count("\r\n"), 7);
        QVERIFY(w.btnOk->isEnabled());
        // Restores the default dialog hooks so later code does not get automatic yes answers.
        DialogHooks() = {};
    }
};

QTEST_MAIN(TestFrmR1)
#include "test_frmr1.moc"
