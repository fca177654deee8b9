/*
 * Tests the code tables: the reference data written into a new database, VAT codes, payment ways,
 * form codes and expense types. This covers their duplicate and in-use rules, their printouts and
 * their windows. Helpers seed rows and documents with SQL, and Open builds a TEnhTable with the
 * matching rules installed. Window tests replace PreviewHook and DialogHooks, so reports and
 * messages are captured instead of shown and confirmations are answered. cleanup resets both hooks
 * after every slot.
 */
#include "core/datafolder.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "core/referencedata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "masters/codetables.h"
#include "masters/expensetypes.h"
#include "masters/prncodetables.h"
#include "masters/ui/frmentypa.h"
#include "masters/ui/frmexpencestype.h"
#include "masters/ui/frmpayway.h"
#include "masters/ui/frmvat.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "reportengine/ui/frmpreview.h"
#include "support/errorof.h"
#include "support/testdatabase.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"

#include <QAction>
#include <QToolButton>
#include <QtTest>

using namespace varelo;

namespace {

// Returns the first value of the query as an int; a null result converts to 0.
int Count(TEnhDatabase* db, const QString& sql, const QVariantList& params = {})
{
    return db->Scalar(sql, params).toInt();
}

// The description includes the rate; for example, 24 stores "ΦΠΑ 24%".
void AddVat(TEnhDatabase* db, const QString& code, double percent)
{
    db->Exec(QStringLiteral("INSERT INTO VATACC (CD, DESCR, Perc) VALUES (?, ?, ?)"),
             {code, QStringLiteral("ΦΠΑ %1%").arg(percent), percent});
}

void AddForm(TEnhDatabase* db, const QString& code, const QString& descr)
{
    db->Exec(QStringLiteral("INSERT INTO K_ENTYP (CD, DESCR, IN_DATE) VALUES (?, ?, ?)"),
             {code, descr, QDate(2006, 5, 4)});
}

// Every document has company 3, person "Π01", amount 100 and date 2005-01-01. The VAT code goes
// into Vat_perc and the form code into INV_CD, null when empty. The expense Id goes into
// ExpencesType, and the default is a default-constructed QVariant.
void AddDocument(TEnhDatabase* db, int id, const QString& vat, const QString& form, const QVariant& expense = {})
{
    db->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, AMNT, Prj_cd, "
                            "Trn_Dt, Vat_perc, INV_CD, ExpencesType) VALUES (3, ?, 1, 'Π01', 'ΤΙΜ', '******', 100, "
                            "'******', ?, ?, ?, ?)"),
             {id, QDate(2005, 1, 1), vat, form.isEmpty() ? QVariant() : QVariant(form), expense});
}

// Returns the Id the database assigned, read back by category "5" and code. The code must
// therefore be unique within that category.
int AddExpenseType(TEnhDatabase* db, const QString& code, const QString& descr)
{
    db->Exec(QStringLiteral("INSERT INTO PRMHLP (Category, CD, Dscr) VALUES ('5', ?, ?)"), {code, descr});
    return db->Scalar(QStringLiteral("SELECT Id FROM PRMHLP WHERE Category = '5' AND CD = ?"), {code}).toInt();
}

// VATACC and PAYWAY get their own rules; any other name, here K_ENTYP, gets TFormCodes. The table
// is opened before it is returned.
std::unique_ptr<TEnhTable> Open(TEnhDatabase* db, const QString& table)
{
    auto t = std::make_unique<TEnhTable>(db);
    t->SetTableName(table);
    if (table == QLatin1String("VATACC"))
        TVatCodes(db).InstallOn(t.get());
    else if (table == QLatin1String("PAYWAY"))
        TPayWays(db).InstallOn(t.get());
    else
        TFormCodes(db).InstallOn(t.get());
    t->Open();
    return t;
}

} // namespace

class TestCodeTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        PreviewHook() = {};
        DialogHooks() = {};
    }

    // Running it again adds nothing and changes nothing the user changed; the
    // default VAT parameter names the standard rate.
    void referenceDataIsIdempotent()
    {
        // The first run's return value counts the rows it added: 5 systems, one per delivered
        // value-list entry, 4 VAT codes and 1 parameter.
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        const int first = EnsureReferenceData(db);
        const int systems = Count(db, QStringLiteral("SELECT count(*) FROM SYSTEMS"));
        const int lists = Count(db, QStringLiteral("SELECT count(*) FROM PRMHLP"));
        QCOMPARE(systems, 5);
        QCOMPARE(lists, int(DeliveredValueLists().size()));
        QCOMPARE(Count(db, QStringLiteral("SELECT count(*) FROM VATACC")), 4);
        QCOMPARE(first, 5 + lists + 4 + 1);
        QCOMPARE(*ParameterValue(db, Param::VatCode, Param::AppCode), StandardVatCode());
        QCOMPARE(db->Scalar(QStringLiteral("SELECT Perc FROM VATACC WHERE CD = ?"), {StandardVatCode()}).toDouble(),
                 24.0);
        QCOMPARE(db->Scalar(QStringLiteral("SELECT Dscr FROM PRMHLP WHERE Category = '6' AND CD = '0'")).toString(),
                 QStringLiteral("Εκκρεμεί ενημέρωση λογ/σμού"));

        // The user's changes stay: a description, a deleted VAT code, the parameter.
        db->Exec(QStringLiteral("UPDATE SYSTEMS SET DESCR = 'Αγορές υλικών' WHERE CD = '5'"));
        db->Exec(QStringLiteral("UPDATE PRMHLP SET Dscr = 'Χρεώνει' WHERE Category = '0' AND CD = '0'"));
        db->Exec(QStringLiteral("DELETE FROM VATACC WHERE CD = '4'"));
        db->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = '2' WHERE COMPANY_CD = -1"));
        // A second run adds nothing, keeps the edited texts and the changed parameter, and does
        // not restore the deleted VAT code.
        QCOMPARE(EnsureReferenceData(db), 0);
        QCOMPARE(Count(db, QStringLiteral("SELECT count(*) FROM SYSTEMS")), systems);
        QCOMPARE(Count(db, QStringLiteral("SELECT count(*) FROM PRMHLP")), lists);
        QCOMPARE(Count(db, QStringLiteral("SELECT count(*) FROM VATACC")), 3);
        QCOMPARE(db->Scalar(QStringLiteral("SELECT DESCR FROM SYSTEMS WHERE CD = '5'")).toString(),
                 QStringLiteral("Αγορές υλικών"));
        QCOMPARE(db->Scalar(QStringLiteral("SELECT Dscr FROM PRMHLP WHERE Category = '0' AND CD = '0'")).toString(),
                 QStringLiteral("Χρεώνει"));
        QCOMPARE(*ParameterValue(db, Param::VatCode, Param::AppCode), QStringLiteral("2"));

        // A lost value-list row comes back; an emptied parameter is filled again.
        db->Exec(QStringLiteral("DELETE FROM PRMHLP WHERE Category = '1' AND CD = '2'"));
        db->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = '' WHERE COMPANY_CD = -1"));
        QCOMPARE(EnsureReferenceData(db), 2);
        QCOMPARE(db->Scalar(QStringLiteral("SELECT Dscr FROM PRMHLP WHERE Category = '1' AND CD = '2'")).toString(),
                 QStringLiteral("Κατάθεση"));
        QCOMPARE(*ParameterValue(db, Param::VatCode, Param::AppCode), StandardVatCode());
    }

    // A new data folder comes with the reference data.
    void newDataFolderHasReferenceData()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        // The folder is created before it is opened; the reference data must already be present on
        // open.
        DataFolder::Create(folder);
        TEnhDatabase db(QStringLiteral("reference"));
        DataFolder::Open(&db, folder);
        QCOMPARE(Count(&db, QStringLiteral("SELECT count(*) FROM SYSTEMS")), 5);
        QCOMPARE(Count(&db, QStringLiteral("SELECT count(*) FROM VATACC")), 4);
        QCOMPARE(*ParameterValue(&db, Param::VatCode, Param::AppCode), StandardVatCode());
    }

    // The codes of a new data folder are the user's own when there are some.
    void userVatCodesAreKept()
    {
        TTestDatabase t;
        // An existing VAT code stops the standard codes from being added, leaving one row.
        AddVat(t.db(), QStringLiteral("Α"), 23);
        EnsureReferenceData(t.db());
        QCOMPARE(Count(t.db(), QStringLiteral("SELECT count(*) FROM VATACC")), 1);
        // Without the standard code the parameter is left to the parameters' own defaults.
        QVERIFY(!ParameterValue(t.db(), Param::VatCode, Param::AppCode));
    }

    // Each table's duplicate message, in its own spelling; any letter case.
    void duplicateCodes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("VAT") << QStringLiteral("VATACC") << QStringLiteral("Ο Κωδικός υπάρχει ήδη");
        QTest::newRow("payment ways") << QStringLiteral("PAYWAY") << QStringLiteral("Ο Κωδικός υπάρχει ήδη");
        QTest::newRow("forms") << QStringLiteral("K_ENTYP") << QStringLiteral("Ο Κωδικός Υπάρχει ήδη");
    }
    void duplicateCodes()
    {
        QFETCH(QString, table);
        QFETCH(QString, message);
        TTestDatabase t;
        // The table name is inserted by arg; this row has no IN_DATE, while the appended one is
        // dated today.
        t.db()->Exec(QStringLiteral("INSERT INTO %1 (CD, DESCR) VALUES ('ΤΔ', 'Πρώτο')").arg(table));
        auto codes = Open(t.db(), table);
        codes->Append();
        QCOMPARE(codes->FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate::currentDate());
        codes->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("τδ"));
        codes->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Δεύτερο"));
        QCOMPARE(ErrorOf([&] { codes->Post(); }), message);
        // The refused record stays in edit, so a new code can be set and posted, giving two rows.
        QVERIFY(codes->IsEditing());
        codes->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΤΕ"));
        codes->Post();
        QCOMPARE(Count(t.db(), QStringLiteral("SELECT count(*) FROM %1").arg(table)), 2);
    }

    void reservedFormCode()
    {
        TTestDatabase t;
        auto forms = Open(t.db(), QStringLiteral("K_ENTYP"));
        forms->Append();
        // "***" is refused on its own, with no existing row involved.
        forms->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("***"));
        forms->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Κανένα"));
        QCOMPARE(ErrorOf([&] { forms->Post(); }), QStringLiteral("Δεσμευμένος Κωδικός"));
    }

    // A VAT code documents, material lines or the default parameter name is kept.
    void vatDelete_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("message");
        const QString records = QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις");
        QTest::newRow("unused") << QString() << QString();
        QTest::newRow("document") << QStringLiteral("document") << records;
        QTest::newRow("material line") << QStringLiteral("line") << records;
        QTest::newRow("default parameter")
            << QStringLiteral("parameter")
            << QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Ο κωδικός είναι ο προεπιλεγμένος κωδικός Φ.Π.Α. της "
                              "Γενικής Παραμέτρου 1");
    }
    void vatDelete()
    {
        QFETCH(QString, use);
        QFETCH(QString, message);
        TTestDatabase t;
        AddVat(t.db(), QStringLiteral("Κ"), 24);
        AddVat(t.db(), QStringLiteral("ΜΗ"), 0);
        // The parameter names "μη" only in the parameter row, otherwise "Κ". The lower case checks
        // that the match ignores case.
        t.db()->Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, PrmVal) VALUES (-1, '1', ?)"),
                     {use == QLatin1String("parameter") ? QStringLiteral("μη") : QStringLiteral("Κ")});
        if (use == QLatin1String("document"))
            AddDocument(t.db(), 1, QStringLiteral("μη"), QString());
        if (use == QLatin1String("line"))
            t.db()->Exec(QStringLiteral("INSERT INTO INV (TrnId, InvId, MaterCode, VatCategory) "
                                        "VALUES (1, 1, 'Υ1', 'ΜΗ')"));
        auto vat = Open(t.db(), QStringLiteral("VATACC"));
        QVERIFY(vat->Locate(QStringLiteral("CD"), {QStringLiteral("ΜΗ")}));
        QCOMPARE(ErrorOf([&] { vat->Delete(); }), message);
        // One row remains after a successful delete, two after a refusal.
        QCOMPARE(Count(t.db(), QStringLiteral("SELECT count(*) FROM VATACC")), message.isEmpty() ? 1 : 2);
    }

    // A form code documents carry is kept; payment ways are stored nowhere.
    void formAndPayWayDelete()
    {
        TTestDatabase t;
        AddForm(t.db(), QStringLiteral("ΤΔΑ"), QStringLiteral("Τιμολόγιο"));
        AddForm(t.db(), QStringLiteral("ΑΠΥ"), QStringLiteral("Απόδειξη"));
        // The document carries "τδα", so "ΤΔΑ" is in use regardless of case, while "ΑΠΥ" is free.
        AddDocument(t.db(), 1, QStringLiteral("1"), QStringLiteral("τδα"));
        auto forms = Open(t.db(), QStringLiteral("K_ENTYP"));
        QVERIFY(forms->Locate(QStringLiteral("CD"), {QStringLiteral("ΤΔΑ")}));
        QCOMPARE(ErrorOf([&] { forms->Delete(); }), QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις"));
        QVERIFY(forms->Locate(QStringLiteral("CD"), {QStringLiteral("ΑΠΥ")}));
        forms->Delete();
        QCOMPARE(TFormCodes(t.db()).List().size(), 1);

        t.db()->Exec(QStringLiteral("INSERT INTO PAYWAY (Cd, DESCR, Days) VALUES ('ΜΕΤ', 'Μετρητά', 0)"));
        auto ways = Open(t.db(), QStringLiteral("PAYWAY"));
        // The table holds only "ΜΕΤ", so Delete removes it.
        ways->Delete();
        QVERIFY(TPayWays(t.db()).List().isEmpty());
    }

    // Expense types: only category "5"; a code once per category in any case;
    // a type a document carries by Id is kept, whatever the codes say.
    void expenseTypes()
    {
        TTestDatabase t;
        EnsureReferenceData(t.db());
        const int fuel = AddExpenseType(t.db(), QStringLiteral("ΚΑΥ"), QStringLiteral("Καύσιμα"));
        const int rent = AddExpenseType(t.db(), QStringLiteral("ΕΝΟ"), QStringLiteral("Ενοίκια"));
        // A row whose code reads as the Id of the type in use.
        const int third = AddExpenseType(t.db(), QString::number(fuel), QStringLiteral("Διάφορα"));
        AddDocument(t.db(), 1, QStringLiteral("1"), QString(), fuel);
        TDmExpencesType dm(t.db());
        TEnhTable* types = dm.ExpencesType();
        QCOMPARE(types->RecordCount(), 3);

        QVERIFY(types->Locate(QStringLiteral("Id"), {fuel}));
        QCOMPARE(ErrorOf([&] { types->Delete(); }), QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις"));
        QVERIFY(types->Locate(QStringLiteral("Id"), {third}));
        QCOMPARE(ErrorOf([&] { types->Delete(); }), QString());
        QVERIFY(types->Locate(QStringLiteral("Id"), {rent}));
        types->Delete();
        QCOMPARE(types->RecordCount(), 1);

        types->Append();
        // Append fills Category with "5".
        QCOMPARE(types->FieldByName(QStringLiteral("Category"))->AsString(), QStringLiteral("5"));
        types->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("καυ"));
        types->FieldByName(QStringLiteral("Dscr"))->SetValue(QStringLiteral("Βενζίνη"));
        QCOMPARE(ErrorOf([&] { types->Post(); }), QStringLiteral("Ο κωδικός υπάρχει ήδη"));
        // The same code in another value list is no duplicate.
        types->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("0"));
        types->Post();
        // Two remain in category "5": fuel and the new "0"; rent and the third type were deleted.
        QCOMPARE(Count(t.db(), QStringLiteral("SELECT count(*) FROM PRMHLP WHERE Category = '5'")), 2);
        // Changing a code to a taken one is refused too; keeping one's own is not.
        QVERIFY(types->Locate(QStringLiteral("CD"), {QStringLiteral("0")}));
        types->Edit();
        // Posting with the row's own code unchanged is accepted.
        types->FieldByName(QStringLiteral("Dscr"))->SetValue(QStringLiteral("Βενζίνη αυτοκινήτων"));
        types->Post();
        types->Edit();
        // "ΚΑΥ" belongs to fuel, so changing this row's code to it is refused.
        types->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΚΑΥ"));
        QCOMPARE(ErrorOf([&] { types->Post(); }), QStringLiteral("Ο κωδικός υπάρχει ήδη"));
        types->Cancel();
    }

    // The two printouts: code order, their titles and columns.
    void printouts()
    {
        TTestDatabase t;
        t.db()->Exec(QStringLiteral("INSERT INTO PAYWAY (Cd, DESCR, Days, IN_DATE) "
                                    "VALUES ('ΠΙΣ', 'Πίστωση 60', 60, ?)"),
                     {QDate(2007, 1, 2)});
        // This row has no Days and no IN_DATE.
        t.db()->Exec(QStringLiteral("INSERT INTO PAYWAY (Cd, DESCR) VALUES ('ΜΕΤ', 'Μετρητά')"));
        AddForm(t.db(), QStringLiteral("ΤΠΥ"), QStringLiteral("Τιμολόγιο Παροχής Υπηρεσιών"));
        AddForm(t.db(), QStringLiteral("ΑΠΥ"), QStringLiteral("Απόδειξη Παροχής Υπηρεσιών"));

        const TReportTable ways = TPrnPayWays::Rows(TPayWays(t.db()).List());
        QCOMPARE(ways.RowCount(), 2);
        QCOMPARE(ways.Row(0).Text(QStringLiteral("CD")), QStringLiteral("ΜΕΤ"));
        // A missing Days prints as empty text; "ΜΕΤ" is row 0 because rows are in code order.
        QCOMPARE(ways.Row(0).Text(QStringLiteral("DAYS")), QString());
        QCOMPARE(ways.Row(1).Text(QStringLiteral("DAYS")), QStringLiteral("60"));
        QCOMPARE(ways.Row(1).Date(QStringLiteral("IN_DATE")), QDate(2007, 1, 2));
        TPrnPayWays wayPrintout(ReportContextOf(*Global().Session));
        wayPrintout.SetData(ways);
        // The laid-out pages are dumped as text with quoted strings, so titles, headers and the
        // row order can be checked by search.
        QString dump = DumpPages(LayoutReport(wayPrintout));
        QVERIFY2(dump.contains(QStringLiteral("\"Τρόποι Συναλλαγής\"")), qPrintable(dump));
        QVERIFY(dump.contains(QStringLiteral("\"Ημέρες\"")));
        QVERIFY(dump.indexOf(QStringLiteral("\"ΜΕΤ\"")) < dump.indexOf(QStringLiteral("\"ΠΙΣ\"")));

        const TReportTable forms = TPrnFormCodes::Rows(TFormCodes(t.db()).List());
        QCOMPARE(forms.RowCount(), 2);
        QCOMPARE(forms.Row(0).Text(QStringLiteral("CD")), QStringLiteral("ΑΠΥ"));
        QCOMPARE(forms.Row(1).Text(QStringLiteral("DESCR")), QStringLiteral("Τιμολόγιο Παροχής Υπηρεσιών"));
        TPrnFormCodes formPrintout(ReportContextOf(*Global().Session));
        formPrintout.SetData(forms);
        dump = DumpPages(LayoutReport(formPrintout));
        QVERIFY2(dump.contains(QStringLiteral("\"Κατάσταση Εντύπων\"")), qPrintable(dump));
        QVERIFY(dump.indexOf(QStringLiteral("\"ΑΠΥ\"")) < dump.indexOf(QStringLiteral("\"ΤΠΥ\"")));
    }

    // The VAT window: a new code goes on the card; a code in use stays.
    void vatWindow()
    {
        TTestDatabase t;
        EnsureReferenceData(t.db());
        // The document uses code "2" from the reference data, so that code is in use.
        AddDocument(t.db(), 1, QStringLiteral("2"), QString());
        QStringList errors;
        // Message boxes are replaced by collecting their text.
        DialogHooks().message = [&](QWidget*, const QString& text, TMessageKind) { errors << text; };
        TFrmVat w(t.db());
        QCOMPARE(w.windowTitle(), QStringLiteral("Κωδικοί Φ.Π.Α."));
        w.show();
        // Four reference-data VAT codes.
        QCOMPARE(w.Vat()->RecordCount(), 4);
        // Insert switches to the card, and the code field is editable there.
        w.navigator->actInsert->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        QVERIFY(!w.edCode->isReadOnly());
        w.Vat()->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("5"));
        w.Vat()->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Νησιά 17%"));
        w.Vat()->FieldByName(QStringLiteral("Perc"))->SetValue(17);
        w.navigator->actPost->trigger();
        QCOMPARE(w.Vat()->RecordCount(), 5);
        QVERIFY(w.Vat()->Locate(QStringLiteral("CD"), {QStringLiteral("2")}));
        // The delete confirmation is answered yes, so the refusal comes from the rules.
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
        w.navigator->actDelete->trigger();
        // Exactly one message, the in-use refusal, and no row removed.
        QCOMPARE(errors, QStringList{QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις")});
        QCOMPARE(w.Vat()->RecordCount(), 5);
    }

    // The payment ways and the form codes: their printouts, and the form
    // codes sorted by description with the mark on the order in force.
    void payWayAndFormWindows()
    {
        TTestDatabase t;
        t.db()->Exec(QStringLiteral("INSERT INTO PAYWAY (Cd, DESCR, Days) VALUES ('ΠΙΣ', 'Πίστωση 60', 60)"));
        AddForm(t.db(), QStringLiteral("ΑΑΑ"), QStringLiteral("Τιμολόγιο"));
        AddForm(t.db(), QStringLiteral("ΒΒΒ"), QStringLiteral("Απόδειξη"));
        QString printed;
        PreviewHook() = [&](TReport& report, QWidget*) { printed = report.Title(); };

        TFrmPayWay ways(t.db());
        QCOMPARE(ways.windowTitle(), QStringLiteral("Τρόποι Συναλλαγής"));
        QVERIFY(ways.actPrint->isEnabled());
        ways.PrintPayWays();
        QCOMPARE(printed, QStringLiteral("Τρόποι Συναλλαγής"));

        TFrmEntypa forms(t.db());
        QCOMPARE(forms.windowTitle(), QStringLiteral("Κωδικοί Εντύπων"));
        QVERIFY(forms.actSortCode->isEnabled() && forms.actSortDescr->isEnabled());
        // Code order is in force at open, so the first form is "ΑΑΑ".
        QVERIFY(forms.actSortCode->isChecked());
        QCOMPARE(forms.Forms()->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("ΑΑΑ"));
        forms.actSortDescr->trigger();
        QVERIFY(forms.actSortDescr->isChecked() && !forms.actSortCode->isChecked());
        // The current record stays; the first row is now the first description.
        QCOMPARE(forms.Forms()->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("ΑΑΑ"));
        forms.Forms()->First();
        QCOMPARE(forms.Forms()->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("ΒΒΒ"));
        forms.PrintForms();
        QCOMPARE(printed, QStringLiteral("Κατάσταση Εντύπων"));
    }

    // The expense-types window edits in its grid; a type in use stays.
    void expenseTypesWindow()
    {
        TTestDatabase t;
        EnsureReferenceData(t.db());
        const int fuel = AddExpenseType(t.db(), QStringLiteral("ΚΑΥ"), QStringLiteral("Καύσιμα"));
        AddDocument(t.db(), 1, QStringLiteral("1"), QString(), fuel);
        QStringList errors;
        DialogHooks().message = [&](QWidget*, const QString& text, TMessageKind) { errors << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
        TFrmExpencesType w(t.db());
        QCOMPARE(w.windowTitle(), QStringLiteral("Τύποι Δαπανών"));
        w.show();
        // Only category "5" rows are shown; the reference data adds none, so fuel is the only row.
        QCOMPARE(w.grdTypes->model()->rowCount(), 1);
        QCOMPARE(w.grdTypes->model()->columnCount(), 3);
        // The current row is fuel, which a document carries, so deletion is refused with one
        // message.
        w.navigator->actDelete->trigger();
        QCOMPARE(errors, QStringList{QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις")});
        w.navigator->actInsert->trigger();
        w.ExpencesType()->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΕΝΟ"));
        w.ExpencesType()->FieldByName(QStringLiteral("Dscr"))->SetValue(QStringLiteral("Ενοίκια"));
        w.navigator->actPost->trigger();
        // The new type is stored once with category "5".
        QCOMPARE(w.grdTypes->model()->rowCount(), 2);
        QCOMPARE(Count(t.db(), QStringLiteral("SELECT count(*) FROM PRMHLP WHERE Category = '5' AND CD = 'ΕΝΟ'")), 1);
    }
};

// Generates the test executable's main; the moc include that follows is needed for the Q_OBJECT
// class declared in this source file.
QTEST_MAIN(TestCodeTables)
#include "test_codetables.moc"
