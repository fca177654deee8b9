// The documents window as a user drives it: a supplier invoice entered from
// the keyboard and saved, a refusal that keeps the typed document, the final
// amount, the duplicate-number question, material lines on their sheet, the
// filter and company toggles, the delete and the column layout kept.
#include "core/companies.h"
#include "core/globaldata.h"
#include "data/cachedtable.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/documentfilter.h"
#include "money/ui/frmfiltertrn.h"
#include "money/ui/frmtransactions.h"
#include "money/ui/frmtransactionslist.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"
#include "support/uitest.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/numedit.h"

#include <QAction>
#include <QMenu>
#include <QCheckBox>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

using namespace varelo;

namespace {

// Types into a box that has the focus and leaves it with Tab.
void Enter(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    Type(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

QVariant Stored(TEnhDatabase* db, const char* sql)
{
    return db->Scalar(QString::fromUtf8(sql));
}

} // namespace

class TestFrmTransactions : public QObject {
    Q_OBJECT
    QStringList m_messages;
    QStringList m_questions;
    std::unique_ptr<TTestDatabase> m_t;

    TEnhDatabase* db() const { return m_t->db(); }

    // A supplier invoice typed on the card: type, person, number, net amount.
    void EnterInvoice(TFrmTransactions& w, const QString& number, const QString& amount)
    {
        w.navigator->actInsert->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsCard);
        QCOMPARE(QApplication::focusWidget(), w.cbType);
        Enter(w.cbType, QStringLiteral("ΤΑΓ"));
        Enter(w.cbPerson, QStringLiteral("Π01"));
        Enter(w.edNumber, number);
        Enter(w.edAmount, amount);
    }

    // Invoice 1 of company 1 and invoice 2 moved to company 2, entered in w.
    void EnterInvoicesOfTwoCompanies(TFrmTransactions& w)
    {
        EnterInvoice(w, QStringLiteral("1"), QStringLiteral("10"));
        w.navigator->actPost->trigger();
        EnterInvoice(w, QStringLiteral("2"), QStringLiteral("10"));
        w.navigator->actPost->trigger();
        db()->Exec(QStringLiteral("UPDATE PRSTRN SET COMPANY_CD = 2 WHERE INV_AA = 2"));
        w.Documents()->Refresh();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        AddMoneyReferenceData(db());
        Global().Session->userId = AddTestUser(db(), QStringLiteral("boss"), true);
        Global().Session->supervisor = true;
        Global().Session->companyCode = 1;
        Global().Session->ResetChoices();
        m_messages.clear();
        m_questions.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_questions << text;
            return true;
        };
    }
    void cleanup()
    {
        DialogHooks() = {};
        m_t.reset();
    }

    // Entered from the keyboard and saved with Ctrl+S: VAT and total follow
    // the amount; a document without an amount is refused and stays typed.
    void enterSaveAndRefuse()
    {
        TFrmTransactions w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.btnProject->toolTip(), QStringLiteral("Επιλογή έργου"));
        QCOMPARE(w.btnCostCenter->toolTip(), QStringLiteral("Επιλογή κέντρου κόστους"));
        EnterInvoice(w, QStringLiteral("101"), QStringLiteral("100"));
        QCOMPARE(w.edVatAmount->text(), QStringLiteral("23,00"));
        QCOMPARE(w.edTotal->text(), QStringLiteral("123,00")); // the total follows as it is typed
        QVERIFY(w.edFinalAmount->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.Documents()->State(), TDataSetState::Browse);
        QVERIFY(!w.edFinalAmount->isVisible());
        QCOMPARE(Stored(db(), "SELECT Vat_amnt FROM PRSTRN").toDouble(), 23.0);
        QCOMPARE(Stored(db(), "SELECT Prj_cd FROM PRSTRN").toString(), QStringLiteral("Ε01"));

        EnterInvoice(w, QStringLiteral("102"), QString());
        w.edAmount->setFocus();
        w.edAmount->selectAll();
        QTest::keyClick(w.edAmount, Qt::Key_Delete);
        w.edDate->setFocus();
        QTest::keyClick(w.edDate, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_messages, QStringList{QStringLiteral("Συμπληρώστε Αξία Παραστατικού")});
        QCOMPARE(w.Documents()->State(), TDataSetState::Insert);
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("INV_AA"))->AsInteger(), 102);
        // The keys land on the box the message names.
        QCOMPARE(QApplication::focusWidget(), w.edAmount);
        m_messages.clear();
        w.edNumber->setFocus();
        w.Documents()->FieldByName(QStringLiteral("Prs_CD"))->Clear();
        w.navigator->actPost->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("Το πεδίο \"Κωδικός Προσώπου\" πρέπει να έχει τιμή")});
        QCOMPARE(QApplication::focusWidget(), w.cbPerson);
    }

    // The final amount typed while editing splits into net and VAT; it
    // follows the net typed, and the withholding button leaves the net be.
    void finalAmount()
    {
        TFrmTransactions w(db());
        QVERIFY(ShowActive(w));
        EnterInvoice(w, QStringLiteral("7"), QStringLiteral("50"));
        QCOMPARE(w.edFinalAmount->Value(), 61.5);
        Enter(w.edWithholdingPercent, QStringLiteral("10"));
        QTest::mouseClick(w.btnWithholding, Qt::LeftButton);
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("PARAKRATHSH"))->AsFloat(), 5.0);
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("AMNT"))->AsFloat(), 50.0);
        Enter(w.edFinalAmount, QStringLiteral("100"));
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("AMNT"))->AsFloat(), 81.30);
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("Vat_amnt"))->AsFloat(), 18.70);
        w.navigator->actPost->trigger();
        QCOMPARE(w.Documents()->State(), TDataSetState::Browse);
        QCOMPARE(w.edFinalAmount->Value(), 0.0);
    }

    // A number the person has already: "Ακυρο" keeps the document in edit,
    // "Συνέχεια" saves it.
    void duplicateNumberQuestion()
    {
        TFrmTransactions w(db());
        QVERIFY(ShowActive(w));
        EnterInvoice(w, QStringLiteral("15"), QStringLiteral("10"));
        w.navigator->actPost->trigger();
        int asked = 0;
        bool goOn = false;
        const TDuplicatesQuestion saved = DuplicatesQuestion();
        DuplicatesQuestion() = [&](QWidget*, const QString& person, const QString&, const QVariant& number,
                                   const QList<TDuplicateDocument>& others) {
            ++asked;
            return person == QStringLiteral("Π01") && number.toInt() == 15 && others.size() == 1 && goOn;
        };
        EnterInvoice(w, QStringLiteral("15"), QStringLiteral("20"));
        w.navigator->actPost->trigger();
        QCOMPARE(asked, 1);
        QCOMPARE(w.Documents()->State(), TDataSetState::Insert);
        QVERIFY(m_messages.isEmpty()); // cancelled silently
        goOn = true;
        w.navigator->actPost->trigger();
        QCOMPARE(asked, 2);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(w.Documents()->State(), TDataSetState::Browse);
        QCOMPARE(Stored(db(), "SELECT count(*) FROM PRSTRN WHERE INV_AA = 15").toInt(), 2);
        DuplicatesQuestion() = saved;
    }

    // Lines are entered on their sheet and saved with the document when the
    // sheet is left; the list shows them under the document.
    void materialLines()
    {
        TFrmTransactions w(db());
        QVERIFY(ShowActive(w));
        // No net amount typed: the document takes its amounts from its lines.
        EnterInvoice(w, QStringLiteral("3"), QString());
        w.pgcMain->setCurrentWidget(w.tsLines);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(w.pgcMain->currentWidget(), w.tsLines);
        QCOMPARE(w.Documents()->State(), TDataSetState::Edit);
        TCachedTable* lines = w.Dm()->Lines();
        lines->Append();
        lines->FieldByName(QStringLiteral("MaterCode"))->SetValue(QStringLiteral("S-8"));
        lines->FieldByName(QStringLiteral("Quantity"))->SetValue(3.0);
        lines->FieldByName(QStringLiteral("UnitPrice"))->SetValue(10.005);
        lines->FieldByName(QStringLiteral("DiscountPerc"))->SetValue(10.0);
        QCOMPARE(w.lblNet->text(), QStringLiteral("27,02"));
        QCOMPARE(Stored(db(), "SELECT count(*) FROM INV").toInt(), 0);
        w.pgcMain->setCurrentWidget(w.tsList);
        QCOMPARE(w.Documents()->State(), TDataSetState::Browse);
        QCOMPARE(Stored(db(), "SELECT count(*) FROM INV").toInt(), 1);
        QCOMPARE(Stored(db(), "SELECT AMNT FROM PRSTRN").toDouble(), 27.02);
        QCOMPARE(w.grdListLines->model()->rowCount(), 1);

        // A supplier code that is not his opens his list; the choice is taken.
        QStringList offered;
        const TFrmTransactions::TMaterialChooser saved = TFrmTransactions::MaterialChooser();
        TFrmTransactions::MaterialChooser() = [&](QWidget*, const QString& supplier, const QString& name,
                                                  const QString& typed) -> std::optional<QString> {
            offered << supplier << name << typed;
            return QStringLiteral("S-8");
        };
        w.pgcMain->setCurrentWidget(w.tsLines);
        lines->Append();
        lines->FieldByName(QStringLiteral("MaterCode"))->SetValue(QStringLiteral("ΣΙ"));
        QCOMPARE(offered, (QStringList{QStringLiteral("Π01"), QStringLiteral("Σίδερα ΑΕ"), QStringLiteral("ΣΙ")}));
        QCOMPARE(lines->FieldByName(QStringLiteral("MaterDescr"))->AsString(), QStringLiteral("Σίδηρος Φ8"));
        TFrmTransactions::MaterialChooser() = saved;
        // Leaving the sheet without a document refused keeps the sheet.
        w.Documents()->FieldByName(QStringLiteral("Prs_CD"))->Clear();
        w.pgcMain->setCurrentWidget(w.tsList);
        QCOMPARE(w.pgcMain->currentWidget(), w.tsLines);
        QCOMPARE(m_messages.value(0), QStringLiteral("Το πεδίο \"Κωδικός Προσώπου\" πρέπει να έχει τιμή"));
    }

    // "Κινήσεις επιλεγμένης εταιρίας" switched off in one window, then a
    // company change: the next documents window shows the new company's
    // documents only, its toggle on.
    void companyChangeShowsNewCompanyOnly()
    {
        {
            TFrmTransactions w(db());
            QVERIFY(ShowActive(w));
            EnterInvoicesOfTwoCompanies(w);
            w.actCompanyOnly->trigger();
            QVERIFY(!w.actCompanyOnly->isChecked());
            QCOMPARE(w.Documents()->RecordCount(), 2);
        }
        QVERIFY(!Global().Session->currentCompanyOnly);
        QCOMPARE(SelectWorkingCompany(db(), 2, 0, *Global().Session), QStringLiteral("2 : Δομική"));

        TFrmTransactions w(db());
        QVERIFY(ShowActive(w));
        QVERIFY(w.actCompanyOnly->isChecked());
        QCOMPARE(w.Documents()->RecordCount(), 1);
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("INV_AA"))->AsInteger(), 2);
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger(), 2);
    }

    // "Φίλτρα" down opens the dialog, up shows every document again;
    // "Κινήσεις επιλεγμένης εταιρίας" off shows the other company's too.
    void filterAndCompany()
    {
        TFrmTransactions w(db());
        QVERIFY(ShowActive(w));
        EnterInvoicesOfTwoCompanies(w);
        QCOMPARE(w.Documents()->RecordCount(), 1);
        w.actCompanyOnly->trigger();
        QCOMPARE(w.Documents()->RecordCount(), 2);

        bool apply = false;
        auto saved = TFrmTransactions::FilterDialog();
        TFrmTransactions::FilterDialog() = [&](TDmDocuments*, QWidget*) {
            Global().Session->choices.documents.criteria.number = 2;
            return apply;
        };
        QVERIFY(w.actFilter->isChecked());
        w.actFilter->trigger(); // up
        w.actFilter->trigger(); // down, cancelled
        QVERIFY(!w.actFilter->isChecked());
        QCOMPARE(w.Documents()->RecordCount(), 2);
        apply = true;
        w.actFilter->trigger();
        QVERIFY(w.actFilter->isChecked());
        QCOMPARE(w.Documents()->RecordCount(), 1);
        QCOMPARE(w.Documents()->FieldByName(QStringLiteral("INV_AA"))->AsInteger(), 2);
        TFrmTransactions::FilterDialog() = saved;
    }

    // The filter dialog starts its dates at 1 January and today, keeps what
    // was applied for the next time, and a number clears the person.
    // The tool bar's actions have keys, shown in their hints; a key reaches
    // the window that has the focus, from any of its controls.
    void actionKeys()
    {
        TFrmTransactions w(db());
        QVERIFY(ShowActive(w));
        QCOMPARE(w.actSettle->toolTip(), QStringLiteral("Εξόφληση παραστατικού με Πληρωμή-Είσπραξη (F9)"));
        QCOMPARE(w.actFilter->toolTip(), QStringLiteral("Φίλτρα (Ctrl+F)"));
        QCOMPARE(w.btnSort->toolTip(), QStringLiteral("Ταξινόμηση (Alt+T)"));
        const QList<QAction*> orders = w.btnSort->menu()->actions();
        QCOMPARE(orders.value(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QVERIFY(orders.value(1)->toolTip().endsWith(QStringLiteral("(Ctrl+2)")));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && w.isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(w.Dm()->Order(), TDocumentOrder::CostCenterDate);
        QVERIFY(orders.value(1)->isChecked());
        // The filter goes off and on again (a cancelled dialog leaves it off).
        QVERIFY(w.actFilter->isChecked());
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!w.actFilter->isChecked());
    }

    void filterDialog()
    {
        TDmDocuments dm(db(), FrmId::Documents, Global().Session);
        {
            TFrmFilterTrn dialog(&dm);
            const QDate today = QDate::currentDate();
            QCOMPARE(dialog.edFrom->text(), QDate(today.year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
            QCOMPARE(dialog.edTo->text(), today.toString(QStringLiteral("dd/MM/yyyy")));
            dialog.cbPerson->setFocus();
            Type(dialog.cbPerson, QStringLiteral("Π01"));
            dialog.chkFrom->setChecked(true);
            dialog.ApplyClick();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Global().Session->choices.documents.criteria.person, QStringLiteral("Π01"));
        QVERIFY(Global().Session->choices.documents.criteria.fromOn);
        {
            TFrmFilterTrn dialog(&dm);
            QCOMPARE(dialog.cbPerson->text(), QStringLiteral("Π01"));
            QVERIFY(dialog.chkFrom->isChecked());
            dialog.edNumber->setFocus();
            Type(dialog.edNumber, QStringLiteral("44"));
            dialog.ApplyClick();
        }
        QCOMPARE(Global().Session->choices.documents.criteria.number, std::optional<int>(44));
        QVERIFY(Global().Session->choices.documents.criteria.person.isEmpty());
        QVERIFY(m_messages.isEmpty());
    }

    // Delete asks, then the document goes with its lines; the column layout
    // is kept when the window closes.
    void deleteAndLayout()
    {
        QFile::remove(Global().SettingsFileName());
        {
            TFrmTransactions w(db());
            QVERIFY(ShowActive(w));
            EnterInvoice(w, QStringLiteral("1"), QStringLiteral("10"));
            w.pgcMain->setCurrentWidget(w.tsLines);
            TCachedTable* lines = w.Dm()->Lines();
            lines->Append();
            lines->FieldByName(QStringLiteral("MaterCode"))->SetValue(QStringLiteral("S-8"));
            lines->FieldByName(QStringLiteral("Quantity"))->SetValue(1.0);
            lines->FieldByName(QStringLiteral("UnitPrice"))->SetValue(5.0);
            w.pgcMain->setCurrentWidget(w.tsList);
            QCOMPARE(Stored(db(), "SELECT count(*) FROM INV").toInt(), 1);
            w.grdList->setFocus();
            QTest::keyClick(w.grdList, Qt::Key_Delete);
            QCOMPARE(m_questions.size(), 1);
            QCOMPARE(Stored(db(), "SELECT count(*) FROM PRSTRN").toInt(), 0);
            QCOMPARE(Stored(db(), "SELECT count(*) FROM INV").toInt(), 0);
            w.grdList->horizontalHeader()->moveSection(1, 0);
            w.close();
        }
        QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("FormTrans/AUTOSAVE")).toString(), QStringLiteral("1"));
        QCOMPARE(ini.value(QStringLiteral("FormTrans/Column0")).toString(), QStringLiteral("Trn_Dt"));
        TFrmTransactions again(db());
        QVERIFY(ShowActive(again));
        QCOMPARE(again.grdList->horizontalHeader()->logicalIndex(0), 1);
        QFile::remove(Global().SettingsFileName());
    }
};

QTEST_MAIN(TestFrmTransactions)
#include "test_frmtransactions.moc"
