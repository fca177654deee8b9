/*
 * Tests the partner rules that TPartners installs on a PARTNERS table, and the partners window
 * built on them. The helpers add partners with a fixed tax office and date, add attachments keyed
 * as "company;code", count rows, and open a table with the rules in place. The rules under test
 * cover code checks and defaults on save, refusal to delete used or reserved partners, removal of
 * a deleted partner's attachments, the tax-number message, and the rows of the printout. The
 * dialog hooks record messages and answer every question with yes, so a refusal can only come from
 * the rules themselves.
 */
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/partners.h"
#include "masters/prnpartners.h"
#include "masters/ui/frmpartners.h"
#include "reportengine/ui/frmpreview.h"
#include "support/errorof.h"
#include "support/testdatabase.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QtTest>

using namespace varelo;

namespace {

// Every partner gets the same tax office and entry date; the tax number is empty unless one is
// given.
void AddPartner(TEnhDatabase* db, int company, const QString& code, const QString& name,
                const QString& afm = QString())
{
    db->Exec(QStringLiteral("INSERT INTO PARTNERS (Company_Cd, CD, Name, AFM, DOY, IN_DATE) VALUES (?, ?, ?, ?, ?, ?)"),
             {company, code, name, afm, QStringLiteral("Α' ΑΘΗΝΩΝ"), QDate(2004, 2, 3)});
}

// MasterId holds the owner's key, as "company;code" for partners, and MasterTableName tells which
// table the owner is in.
void AddAttachment(TEnhDatabase* db, int id, const QString& table, const QString& key)
{
    db->Exec(QStringLiteral("INSERT INTO FATTACHMENT (Id, MasterTableName, MasterId) VALUES (?, ?, ?)"),
             {id, table, key});
}

int Count(TEnhDatabase* db, const QString& sql, const QVariantList& params = {})
{
    return db->Scalar(sql, params).toInt();
}

// The rules are installed before Open, so Append, Post and Delete on the returned table run
// through them.
std::unique_ptr<TEnhTable> OpenPartners(TEnhDatabase* db)
{
    auto table = std::make_unique<TEnhTable>(db);
    table->SetTableName(QStringLiteral("PARTNERS"));
    TPartners(db).InstallOn(table.get());
    table->Open();
    return table;
}

} // namespace

class TestPartners : public QObject {
    Q_OBJECT
    QStringList m_messages;

private Q_SLOTS:
    // With test mode on, QStandardPaths returns test locations, so files the window writes do not
    // touch the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        // Every question is answered yes, so a refused deletion can only come from the rules.
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        PreviewHook() = {};
    }

    // A new partner is dated today under company 0; the code is looked up
    // under company 0 only, in any capitalisation; the reserved code is refused.
    void saving_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        // The database holds ΣΥΝ1 under company 0 and ΑΛΛ under company 3, so a new ΑΛΛ under
        // company 0 is free.
        QTest::newRow("free") << "ΣΥΝ2" << "";
        QTest::newRow("taken") << "ΣΥΝ1" << "Ο Κωδικός υπάρχει ήδη";
        QTest::newRow("taken, other case") << "συν1" << "Ο Κωδικός υπάρχει ήδη";
        QTest::newRow("only under another company") << "ΑΛΛ" << "";
        QTest::newRow("reserved") << "******" << "Δεσμευμένος Κωδικός Συνεταίρου";
    }
    void saving()
    {
        QFETCH(QString, code);
        QFETCH(QString, error);
        TTestDatabase t;
        AddPartner(t.db(), 0, QStringLiteral("ΣΥΝ1"), QStringLiteral("Παπαδόπουλος Γιώργος"));
        AddPartner(t.db(), 3, QStringLiteral("ΑΛΛ"), QStringLiteral("Παλαιός Εταίρος"));
        auto table = OpenPartners(t.db());
        table->Append();
        // Appending fills the company with 0, a value rather than null, and the entry date with
        // today.
        QCOMPARE(table->FieldByName(QStringLiteral("Company_Cd"))->AsInteger(), 0);
        QVERIFY(!table->FieldByName(QStringLiteral("Company_Cd"))->IsNull());
        QCOMPARE(table->FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate::currentDate());
        table->FieldByName(QStringLiteral("CD"))->SetValue(code);
        table->FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Νέος Εταίρος"));
        QCOMPARE(ErrorOf([&] { table->Post(); }), error);
        const int stored = Count(t.db(), QStringLiteral("SELECT count(*) FROM PARTNERS WHERE Company_Cd = 0 AND CD = ?"),
                                 {code});
        // One row is expected where the code was free and got saved, or was already taken by the
        // existing row; none for the reserved code.
        QCOMPARE(stored, error.isEmpty() || error.startsWith(QStringLiteral("Ο Κωδικός")) ? 1 : 0);
        // A refused post leaves the record in edit, so the entered values are not lost.
        QCOMPARE(table->IsEditing(), !error.isEmpty());
    }

    // A partner named by cash rows or securities of any company is kept with
    // its attachments; an unused one goes with its attachments, in one step.
    void deleting_data()
    {
        QTest::addColumn<QString>("usedBy");
        QTest::addColumn<QString>("error");
        // Both kinds of use give the same message, whichever table names the partner.
        const QString inUse = QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις");
        QTest::newRow("unused") << "" << "";
        QTest::newRow("cash row") << "CASHTRN" << inUse;
        QTest::newRow("security") << "CHKS" << inUse;
        QTest::newRow("another partner's rows") << "OTHER" << "";
    }
    void deleting()
    {
        QFETCH(QString, usedBy);
        QFETCH(QString, error);
        TTestDatabase t;
        AddPartner(t.db(), 0, QStringLiteral("ΣΥΝ1"), QStringLiteral("Παπαδόπουλος Γιώργος"));
        AddPartner(t.db(), 0, QStringLiteral("ΣΥΝ2"), QStringLiteral("Γεωργίου Μαρία"));
        // ΣΥΝ1 has one partner attachment. The PERSONS.DB row carries the same key but belongs to
        // another table, so it is never removed. Three rows in all; deleting ΣΥΝ1 leaves two.
        AddAttachment(t.db(), 1, QStringLiteral("PARTNERS.DB"), QStringLiteral("0;ΣΥΝ1"));
        AddAttachment(t.db(), 2, QStringLiteral("PARTNERS.DB"), QStringLiteral("0;ΣΥΝ2"));
        AddAttachment(t.db(), 3, QStringLiteral("PERSONS.DB"), QStringLiteral("0;ΣΥΝ1"));
        // The cash row is under company 7 and spells the code in lower case, and the cheque is
        // under company 2; both still block deletion of ΣΥΝ1. The OTHER row names ΣΥΝ2 only and
        // must not block it.
        if (usedBy == QLatin1String("CASHTRN"))
            t.db()->Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Cd, Partn_Cd, Amnt) VALUES (7, 'ΚΤ', 'συν1', 10)"));
        else if (usedBy == QLatin1String("CHKS"))
            t.db()->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Partn_Cd, Amnt) VALUES (1, 2, 'ΣΥΝ1', 10)"));
        else if (usedBy == QLatin1String("OTHER"))
            t.db()->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Partn_Cd, Amnt) VALUES (1, 2, 'ΣΥΝ2', 10)"));
        auto table = OpenPartners(t.db());
        // Delete acts on the current record, so the table is first moved to ΣΥΝ1.
        QVERIFY(table->Locate(QStringLiteral("CD"), {QStringLiteral("ΣΥΝ1")}));
        QCOMPARE(ErrorOf([&] { table->Delete(); }), error);
        const bool kept = !error.isEmpty();
        QCOMPARE(TPartners(t.db()).Exists(QStringLiteral("ΣΥΝ1")), kept);
        // Only ΣΥΝ1's own partner attachment counts, so the answer is 1 when kept and 0 when it
        // went with the partner.
        QCOMPARE(TPartners(t.db()).AttachmentCount(0, QStringLiteral("ΣΥΝ1")), kept ? 1 : 0);
        QCOMPARE(Count(t.db(), QStringLiteral("SELECT count(*) FROM FATTACHMENT")), kept ? 3 : 2);
        // The open table drops the deleted record, so it shows one partner instead of two.
        QCOMPARE(table->RecordCount(), kept ? 2 : 1);
    }

    void reservedPartnerIsNotDeleted()
    {
        TTestDatabase t;
        AddPartner(t.db(), 0, QStringLiteral("******"), QStringLiteral("Κανένας"));
        // ****** is the only partner, so the newly opened table stands on it and Delete targets it
        // without any use of the code.
        auto table = OpenPartners(t.db());
        QCOMPARE(ErrorOf([&] { table->Delete(); }), QStringLiteral("Δεσμευμένος Κωδικός Συνεταίρου"));
        QVERIFY(TPartners(t.db()).Exists(QStringLiteral("******")));
    }

    // The tax-number check speaks only of a wrong number.
    void taxNumberMessage_data()
    {
        QTest::addColumn<QString>("afm");
        QTest::addColumn<QString>("message");
        // Eight digits are accepted as well as nine; letters or a wrong last digit give the
        // message, and an empty number gives none.
        QTest::newRow("valid") << "123456783" << "";
        QTest::newRow("eight digits") << "23456780" << "";
        QTest::newRow("wrong check digit") << "123456784" << "Λανθασμένος Α.Φ.Μ.";
        QTest::newRow("letters") << "12345678Α" << "Λανθασμένος Α.Φ.Μ.";
        QTest::newRow("empty") << "" << "";
    }
    void taxNumberMessage()
    {
        QFETCH(QString, afm);
        QFETCH(QString, message);
        QCOMPARE(TPartners::TaxNumberMessage(afm), message);
    }

    // The list prints tax number, name, date, code and tax office, by code.
    void printoutRows()
    {
        TTestDatabase t;
        AddPartner(t.db(), 0, QStringLiteral("ΣΥΝ2"), QStringLiteral("Γεωργίου Μαρία"), QStringLiteral("123456783"));
        AddPartner(t.db(), 0, QStringLiteral("ΣΥΝ1"), QStringLiteral("Παπαδόπουλος Γιώργος"));
        // Rows are built from the partner list; ΣΥΝ2 is inserted first, yet row 0 is ΣΥΝ1, so the
        // rows come ordered by code.
        const TReportTable rows = TPrnPartners::Rows(TPartners(t.db()).List());
        QCOMPARE(rows.RowCount(), 2);
        QStringList headings;
        for (const TReportColumn& c : rows.Columns())
            headings << c.name;
        // Column names appear in this order: tax number, name, date, code, tax office.
        QCOMPARE(headings, (QStringList{"AFM", "Name", "IN_DATE", "CD", "DOY"}));
        QCOMPARE(rows.Row(0).Text(QStringLiteral("CD")), QStringLiteral("ΣΥΝ1"));
        QCOMPARE(rows.Row(1).Text(QStringLiteral("AFM")), QStringLiteral("123456783"));
        QCOMPARE(rows.Row(1).Date(QStringLiteral("IN_DATE")), QDate(2004, 2, 3));
        QCOMPARE(rows.Row(1).Text(QStringLiteral("DOY")), QStringLiteral("Α' ΑΘΗΝΩΝ"));
    }

    // The window: attachment key and caption, the tax-number action, a
    // refused deletion, and the printout.
    void window()
    {
        TTestDatabase t;
        // ΣΥΝ1 has a tax number with a wrong check digit and ΣΥΝ2 a valid one; a cash row names
        // ΣΥΝ1, so its deletion is refused.
        AddPartner(t.db(), 0, QStringLiteral("ΣΥΝ1"), QStringLiteral("Παπαδόπουλος Γιώργος"), QStringLiteral("123456784"));
        AddPartner(t.db(), 0, QStringLiteral("ΣΥΝ2"), QStringLiteral("Γεωργίου Μαρία"), QStringLiteral("123456783"));
        t.db()->Exec(QStringLiteral("INSERT INTO CASHTRN (Company_cd, Trn_Cd, Partn_Cd, Amnt) VALUES (1, 'ΚΤ', 'ΣΥΝ1', 10)"));
        TFrmPartners w(t.db());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Συνεταίροι"));
        // The window reports registry index 10.
        QCOMPARE(w.GetRegistryIndex(), 10);
        // The master key matches the form used for attachments, company 0 and code ΣΥΝ1.
        QCOMPARE(w.GetMasterKey(), QVariant(QStringLiteral("0;ΣΥΝ1")));
        QCOMPARE(w.GetCaption(), QStringLiteral("ΣΥΝ1 - Παπαδόπουλος Γιώργος"));
        // The image index is 34 without attachments and 35 once one exists, so the count is read
        // again on each call.
        QCOMPARE(w.GetImageIndex(), 34);
        AddAttachment(t.db(), 1, QStringLiteral("PARTNERS.DB"), QStringLiteral("0;ΣΥΝ1"));
        QCOMPARE(w.GetImageIndex(), 35);

        // The check acts on the current partner: ΣΥΝ1 gives the message, ΣΥΝ2 after Next adds
        // none.
        w.actCheckAfm->trigger();
        QCOMPARE(m_messages, QStringList{QStringLiteral("Λανθασμένος Α.Φ.Μ.")});
        w.Partners()->Next();
        w.actCheckAfm->trigger();
        QCOMPARE(m_messages.size(), 1);
        w.Partners()->First();

        // Deleting through the navigator shows the rules' refusal as a message, and both partners
        // stay.
        w.navigator->actDelete->trigger();
        QCOMPARE(m_messages.last(), QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις"));
        QCOMPARE(w.Partners()->RecordCount(), 2);

        int printed = -1;
        PreviewHook() = [&](TReport& report, QWidget*) { printed = report.Data().RowCount(); };
        w.actPrint->trigger();
        // The preview hook counts the printed rows: both partners.
        QCOMPARE(printed, 2);
    }
};

QTEST_MAIN(TestPartners)
#include "test_partners.moc"
