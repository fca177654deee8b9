/*
 * Tests the company rules in `TCompanies`: listing, creation that copies parameters, refused
 * codes, deletion guards, purge steps registered from outside, and deletion of a company's
 * movements. `init` gives every test a fresh database with two users, companies 1, 2 and
 * `InitialCompanyCode`, and four `PRMS` rows. It then logs in the supervisor on company 1.
 * `Insert` and `Count` build SQL with identifiers quoted by `db->Ident`. `AddBooks` seeds one
 * company's rows under a numeric `base`, so `BooksOf` can count each company's rows apart from the
 * others. Actions go either straight to `TCompanies` or through a `TEnhTable` after `InstallOn`,
 * and failures are read as message text through `ErrorOf`.
 */
#include "core/companies.h"
#include "core/globaldata.h"
#include "core/subsystemrules.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

const QString SupervisorOnly = QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία");
const QString NotPositive = QStringLiteral("Ο Κωδικός Εταιρίας πρέπει να είναι θετικός αριθμός");

// Each field is quoted with `Ident` and gets one `?`, and `values` binds in the same order, so
// both lists must have the same length.
void Insert(TEnhDatabase* db, const char* table, const QStringList& fields, const QVariantList& values)
{
    QStringList cols, marks;
    for (const QString& f : fields) {
        cols << db->Ident(f);
        marks << QStringLiteral("?");
    }
    db->Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(db->Ident(QString::fromLatin1(table)), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
}

// Each `{name}` in the condition is replaced by `Ident(name)`, and the match restarts from the
// start because each replacement shifts positions. For example, `{COMPANY_CD} = ?` becomes the
// quoted column followed by `= ?`. Text without braces, such as `1 = 1`, passes unchanged.
int Count(TEnhDatabase* db, const char* table, const char* where, const QVariantList& params = {})
{
    QString cond = QString::fromLatin1(where);
    static const QRegularExpression name(QStringLiteral("\\{(\\w+)\\}"));
    for (auto m = name.match(cond); m.hasMatch(); m = name.match(cond))
        cond.replace(m.capturedStart(), m.capturedLength(), db->Ident(m.captured(1)));
    return db->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(db->Ident(QString::fromLatin1(table)), cond),
                      params)
        .toInt();
}

int AddUser(TEnhDatabase* db, const QString& login, bool supervisor)
{
    // The user's name is the upper-cased login, the password is always `pw` through
    // `ProtectPassword`, and the new id comes back from `RETURNING`.
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login.toUpper(), ProtectPassword(QStringLiteral("pw")), supervisor});
    q.next();
    return q.value(0).toInt();
}

void AddCompany(TEnhDatabase* db, int code, const QString& name)
{
    // Every company gets `IN_DATE` 2001-01-01, which `listIsInCodeOrder` checks.
    Insert(db, "COMPANIS", {"CD", "DESCR", "IN_DATE"}, {code, name, QDate(2001, 1, 1)});
}

void AddAttachment(TEnhDatabase* db, int id, const QString& table, const QString& key)
{
    // An attachment points to its master row by table name and key text. The file path is built
    // from the id only.
    Insert(db, "FATTACHMENT", {"Id", "MasterTableName", "MasterId", "FilePath"},
           {id, table, key, QStringLiteral("/tmp/f%1.pdf").arg(id)});
}

// A company's books: two documents (one with material lines), a cash row, a
// security, a bank movement and a partner, each with an attached file.
// Numbers are kept apart per company by `base`.
void AddBooks(TEnhDatabase* db, int company, int base)
{
    // Documents get ids `base` and `base+1`, with attachments `base+10` and `base+11`. Both `INV`
    // lines belong to document `base`, so only the first document has material lines.
    for (int i = 0; i < 2; ++i) {
        const int trn = base + i;
        Insert(db, "PRSTRN", {"COMPANY_CD", "Trn_Id", "FrmId", "Prs_CD", "TRN_CD", "CstCntr_Cd", "AMNT", "Prj_cd", "Trn_Dt", "Vat_perc"},
               {company, trn, i == 0 ? 3 : 1, "Π01", "ΤΙΜ", "******", 100.0, "******", QDate(2003, 2, 1), "1"});
        AddAttachment(db, base + 10 + i, QStringLiteral("PRSTRN.DB"), QString::number(trn));
    }
    Insert(db, "INV", {"TrnId", "InvId", "MaterCode", "Quantity"}, {base, base, "ΤΣΙ-01", 2.0});
    Insert(db, "INV", {"TrnId", "InvId", "MaterCode", "Quantity"}, {base, base + 1, "ΣΙΔ-12", 3.0});
    Insert(db, "CASHTRN", {"Id", "Company_cd", "Trn_Id", "Trn_Cd", "Amnt"}, {base, company, base, "ΠΛΗ", 50.0});
    AddAttachment(db, base + 20, QStringLiteral("CASHTRN.DB"), QString::number(base));
    Insert(db, "CHKS", {"Id", "Company_cd", "Trn_Id", "Amnt"}, {base, company, base, 70.0});
    AddAttachment(db, base + 30, QStringLiteral("chks.db"), QString::number(base));
    Insert(db, "BANKS1TRN", {"Id", "Company_cd", "Trn_Id", "Trn_Cd", "Banks_Cd", "Banks1_Cd", "Amnt"},
           {base, company, base, "ΚΑΤ", "ΕΤΕ", "01", 70.0});
    AddAttachment(db, base + 40, QStringLiteral("BANKS1TRN.DB"), QString::number(base));
    Insert(db, "PARTNERS", {"Company_Cd", "CD", "Name"}, {company, "Σ01", "Συνεταίρος"});
    // A partner's key combines company and partner code, e.g. `2;Σ01` for company 2.
    AddAttachment(db, base + 50, QStringLiteral("PARTNERS.DB"), QStringLiteral("%1;Σ01").arg(company));
    // The company's own attachment at `base+60` lies outside the range `BooksOf` counts.
    AddAttachment(db, base + 60, QStringLiteral("COMPANIS.DB"), QString::number(company));
}

struct TBooksCount {
    // One count per table, compared as a whole through the defaulted `==`.
    int documents, lines, cash, cheques, bank, partners, attachments;
    bool operator==(const TBooksCount&) const = default;
};

TBooksCount BooksOf(TEnhDatabase* db, int company, int base)
{
    return {Count(db, "PRSTRN", "{COMPANY_CD} = ?", {company}),
            Count(db, "INV", "{TrnId} IN (?, ?)", {base, base + 1}),
            Count(db, "CASHTRN", "{Company_cd} = ?", {company}),
            Count(db, "CHKS", "{Company_cd} = ?", {company}),
            Count(db, "BANKS1TRN", "{Company_cd} = ?", {company}),
            Count(db, "PARTNERS", "{Company_Cd} = ?", {company}),
            Count(db, "FATTACHMENT", "{Id} >= ? AND {Id} < ?", {base + 10, base + 60})};
}

// Full books for one `AddBooks` call: 2 documents, 2 lines, 1 row each of cash, cheques, bank and
// partners, and 6 attachments.
const TBooksCount FullBooks{2, 2, 1, 1, 1, 1, 6};
const TBooksCount NoBooks{0, 0, 0, 0, 0, 0, 0};

} // namespace

class TestCompanies : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> m_t;
    TEnhDatabase* db() const { return m_t->db(); }
    int m_boss = 0, m_clerk = 0;

    // Writes the session fields directly, without a password check, to switch user, rights and
    // current company between steps.
    void LogIn(int user, bool supervisor, int company)
    {
        Global().Session->userId = user;
        Global().Session->supervisor = supervisor;
        Global().Session->companyCode = company;
    }

private Q_SLOTS:
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        m_boss = AddUser(db(), QStringLiteral("boss"), true);
        m_clerk = AddUser(db(), QStringLiteral("clerk"), false);
        // Rows already in the test database are removed, so only the seeded companies and
        // parameters exist: 3 companies and 4 `PRMS` rows.
        db()->Exec(QStringLiteral("DELETE FROM COMPANIS"));
        db()->Exec(QStringLiteral("DELETE FROM PRMS"));
        AddCompany(db(), 1, QStringLiteral("Τεχνική Αιγαίου ΑΕ"));
        AddCompany(db(), 2, QStringLiteral("Οικοδομική Ηπείρου ΟΕ"));
        AddCompany(db(), InitialCompanyCode, QStringLiteral("Αρχική Εταιρία"));
        const QStringList prms{"COMPANY_CD", "CD", "Dscr", "PrmVal"};
        Insert(db(), "PRMS", prms, {1, "1", "Κλείδωμα ειδών κίνησης", "1"});
        Insert(db(), "PRMS", prms, {1, "2", "Εργο νέων παραστατικών", "ΕΡΓ01"});
        Insert(db(), "PRMS", prms, {2, "1", "Κλείδωμα ειδών κίνησης", "0"});
        // A parameter under a negative company code. The creation test checks that such rows stay
        // as they were.
        Insert(db(), "PRMS", prms, {-5, "1", "Χρώμα γραμμής", "255"});
        LogIn(m_boss, true, 1);
    }
    void cleanup() { m_t.reset(); }

    void listIsInCodeOrder()
    {
        const QList<TCompanyRow> rows = TCompanies(db(), Global().Session).List();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].code, 1);
        QCOMPARE(rows[1].code, 2);
        // `List` is in code order, so `InitialCompanyCode` sorts after 2.
        QCOMPARE(rows[2].code, InitialCompanyCode);
        QCOMPARE(rows[1].name, QStringLiteral("Οικοδομική Ηπείρου ΟΕ"));
        QCOMPARE(rows[1].inDate, QDate(2001, 1, 1));
    }

    // Company 7, created while working on company 1, gets company 1's
    // parameters, whether made directly or saved from the window's table.
    void creationCopiesCurrentCompanyParameters_data()
    {
        QTest::addColumn<bool>("throughTable");
        QTest::newRow("rule") << false;
        QTest::newRow("table") << true;
    }
    void creationCopiesCurrentCompanyParameters()
    {
        QFETCH(bool, throughTable);
        TCompanies rules(db(), Global().Session);
        if (throughTable) {
            TEnhTable table(db());
            table.SetTableName(QStringLiteral("COMPANIS"));
            rules.InstallOn(&table);
            table.Open();
            // `Append` puts today's date in `IN_DATE`, and `Post` runs the installed rules, which
            // must leave no transaction open.
            table.Append();
            QCOMPARE(table.FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate::currentDate());
            table.FieldByName(QStringLiteral("CD"))->SetValue(7);
            table.FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Νέα Εταιρία"));
            table.Post();
            QCOMPARE(table.FieldByName(QStringLiteral("CD"))->AsInteger(), 7);
            QVERIFY(!db()->InTransaction());
        } else {
            rules.CreateCompany(7, QStringLiteral("Νέα Εταιρία"), Global().Session->companyCode);
        }
        QCOMPARE(rules.Name(7), QStringLiteral("Νέα Εταιρία"));
        // The new company is third in the list, between 2 and `InitialCompanyCode`.
        const TCompanyRow row = rules.List().at(2);
        QCOMPARE(row.code, 7);
        QCOMPARE(row.inDate, QDate::currentDate());
        QSqlQuery q = db()->Exec(QStringLiteral("SELECT CD, Dscr, PrmVal, IN_DATE FROM PRMS WHERE COMPANY_CD = 7 ORDER BY CD"));
        QStringList copied;
        while (q.next()) {
            copied << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                          q.value(2).toString();
            // Each copied parameter also gets today's date; the first ten characters are compared
            // with the ISO date.
            QCOMPARE(q.value(3).toString().left(10), QDate::currentDate().toString(Qt::ISODate));
        }
        QCOMPARE(copied, (QStringList{QStringLiteral("1|Κλείδωμα ειδών κίνησης|1"),
                                      QStringLiteral("2|Εργο νέων παραστατικών|ΕΡΓ01")}));
        // The other companies' parameters and the application's stay as they were.
        QCOMPARE(Count(db(), "PRMS", "{COMPANY_CD} = 1"), 2);
        QCOMPARE(Count(db(), "PRMS", "{COMPANY_CD} = 2"), 1);
        QCOMPARE(Count(db(), "PRMS", "{COMPANY_CD} < 0"), 1);
    }

    void refusedCodes_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero holds the partners") << QVariant(0) << NotPositive;
        QTest::newRow("negative names parameters") << QVariant(-3) << NotPositive;
        QTest::newRow("none") << QVariant() << NotPositive;
        QTest::newRow("existing") << QVariant(2) << QStringLiteral("Ο Κωδικός υπάρχει ήδη");
    }
    void refusedCodes()
    {
        QFETCH(QVariant, code);
        QFETCH(QString, message);
        TCompanies rules(db(), Global().Session);
        // An empty `QVariant` has no number to pass to `CreateCompany`, so that row is tried only
        // through the table.
        if (code.isValid())
            QCOMPARE(ErrorOf([&] { rules.CreateCompany(code.toInt(), QStringLiteral("Χ"), 1); }), message);
        TEnhTable table(db());
        table.SetTableName(QStringLiteral("COMPANIS"));
        rules.InstallOn(&table);
        table.Open();
        table.Append();
        table.FieldByName(QStringLiteral("CD"))->SetValue(code);
        QCOMPARE(ErrorOf([&] { table.Post(); }), message);
        // After a refused `Post` the table stays in insert state with no transaction open, so
        // `Cancel` is still needed.
        QCOMPARE(table.State(), TDataSetState::Insert);
        QVERIFY(!db()->InTransaction());
        table.Cancel();
        QCOMPARE(rules.List().size(), 3);
        // The `PRMS` count is back to the four rows seeded by `init`, i.e. nothing was copied.
        QCOMPARE(Count(db(), "PRMS", "1 = 1"), 4);
    }

    // The refusals come in this order; each row satisfies the ones before it.
    void deletionGuards_data()
    {
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        const QString withRows = QStringLiteral("Υπάρχουν Καταχωρήσεις\nΔοκιμάστε τη Διαγραφή Κινήσεων");
        QTest::newRow("ordinary user") << false << InitialCompanyCode << QString() << SupervisorOnly;
        QTest::newRow("initial company") << true << InitialCompanyCode << QString()
                                         << QStringLiteral("Δεν μπορεί να διαγραφεί η Αρχική Εταιρία");
        QTest::newRow("current company")
            << true << 1 << QString()
            << QStringLiteral("Δεν μπορεί να διαγραφεί η τρέχουσα Εταιρία\nΑλλάξτε Εταιρία και Δοκιμάστε ξανά");
        // One row per movement table, each leaving only that table's rows for company 2 in place.
        for (const char* t : {"PRSTRN", "CASHTRN", "CHKS", "PARTNERS", "BANKS1TRN"})
            QTest::newRow(t) << true << 2 << QString::fromLatin1(t) << withRows;
    }
    void deletionGuards()
    {
        QFETCH(bool, supervisor);
        QFETCH(int, code);
        QFETCH(QString, table);
        QFETCH(QString, message);
        AddBooks(db(), 2, 1000);
        // Keep only the rows of one table of company 2.
        for (const char* t : {"PRSTRN", "CASHTRN", "CHKS", "PARTNERS", "BANKS1TRN"})
            if (QString::fromLatin1(t) != table)
                db()->Exec(QStringLiteral("DELETE FROM %1").arg(db()->Ident(QString::fromLatin1(t))));
        LogIn(supervisor ? m_boss : m_clerk, supervisor, 1);
        TCompanies rules(db(), Global().Session);
        QCOMPARE(ErrorOf([&] { rules.DeleteCompany(code); }), message);
        QVERIFY(rules.Exists(code));
        QCOMPARE(Count(db(), "PRMS", "1 = 1"), 4);
        // Of company 2's seven attachments only the one on `COMPANIS.DB` with key `2` counts. The
        // partner's key `2;Σ01` does not.
        QCOMPARE(rules.AttachmentCount(2), 1);
    }

    // A subsystem the core does not know keeps a company: its registered
    // step refuses the deletion and takes part in deleting the movements.
    void registeredSubsystemKeepsTheCompany()
    {
        QList<int> purged;
        // The step is registered by name. Its guard holds company 2 back even though no rows
        // exist, and its purge records which company `DeleteMovements` passed it.
        RegisterCompanyPurgeStep(QStringLiteral("later subsystem"),
                                 {QStringLiteral("Διαγραφή Μηχανημάτων"),
                                  [](TEnhDatabase*, int company) { return company == 2; },
                                  [&purged](TEnhDatabase*, int company) { purged << company; }});
        TCompanies rules(db(), Global().Session);
        QCOMPARE(ErrorOf([&] { rules.DeleteCompany(2); }),
                 QStringLiteral("Υπάρχουν Καταχωρήσεις\nΔοκιμάστε τη Διαγραφή Κινήσεων"));
        QStringList shown;
        rules.DeleteMovements(2, [&shown](const QString& text) { shown << text; });
        QCOMPARE(purged, QList<int>{2});
        QVERIFY(shown.contains(QStringLiteral("Διαγραφή Μηχανημάτων")));
        // Unregistered by name before the final delete, so the guard no longer holds company 2
        // back.
        UnregisterCompanyPurgeStep(QStringLiteral("later subsystem"));
        QCOMPARE(ErrorOf([&] { rules.DeleteCompany(2); }), QString());
        QVERIFY(!rules.Exists(2));
    }

    void deletionRemovesParametersCompanyAndAttachments()
    {
        AddAttachment(db(), 1, QStringLiteral("COMPANIS.DB"), QStringLiteral("2"));
        // Table names are matched regardless of case, so ids 1 and 2 count for company 2. Id 3 has
        // another key and id 4 another table, giving 2.
        AddAttachment(db(), 2, QStringLiteral("Companis.db"), QStringLiteral("2"));
        AddAttachment(db(), 3, QStringLiteral("COMPANIS.DB"), QStringLiteral("1"));
        AddAttachment(db(), 4, QStringLiteral("PRSTRN.DB"), QStringLiteral("2"));
        TCompanies rules(db(), Global().Session);
        QCOMPARE(rules.AttachmentCount(2), 2);
        // Through the window's table: the row goes, the table shows the next one.
        TEnhTable table(db());
        table.SetTableName(QStringLiteral("COMPANIS"));
        rules.InstallOn(&table);
        table.Open();
        QVERIFY(table.FindKey({2}));
        // `Delete` on the positioned row runs the installed rules. Afterwards `FATTACHMENT` holds
        // ids 3 and 4, and `PRMS` loses company 2's one row, going from 4 to 3.
        table.Delete();
        QVERIFY(!rules.Exists(2));
        QCOMPARE(table.RecordCount(), 2);
        QCOMPARE(Count(db(), "PRMS", "{COMPANY_CD} = 2"), 0);
        QCOMPARE(Count(db(), "PRMS", "1 = 1"), 3);
        QCOMPARE(rules.AttachmentCount(2), 0);
        QCOMPARE(Count(db(), "FATTACHMENT", "1 = 1"), 2);
        QVERIFY(!db()->InTransaction());
    }

    void movementDeletionTakesExactlyTheCompanysRows()
    {
        AddBooks(db(), 2, 1000);
        // Each company's books use their own base, so any row from the wrong company would change
        // that company's counts.
        AddBooks(db(), 1, 2000);
        AddCompany(db(), 3, QStringLiteral("Τρίτη"));
        AddBooks(db(), 3, 3000);
        QCOMPARE(BooksOf(db(), 2, 1000), FullBooks);
        QStringList steps;
        TCompanies rules(db(), Global().Session);
        rules.DeleteMovements(2, [&](const QString& s) { steps << s; });
        // The status line gets one text per step in this order, then an empty string to clear it.
        QCOMPARE(steps, (QStringList{QStringLiteral("Διαγραφή Κινήσεων Προσώπων"),
                                     QStringLiteral("Διαγραφή Κινήσεων Ταμείου"), QStringLiteral("Διαγραφή Αξιογράφων"),
                                     QStringLiteral("Διαγραφή Συνεταίρων"), QString()}));
        QCOMPARE(BooksOf(db(), 2, 1000), NoBooks);
        QCOMPARE(BooksOf(db(), 1, 2000), FullBooks);
        QCOMPARE(BooksOf(db(), 3, 3000), FullBooks);
        // The company itself, its parameters and its own attachments stay; now it can go.
        QVERIFY(rules.Exists(2));
        // Only the company row's attachment at `base+60` remains, and with the movements gone
        // `DeleteCompany` no longer refuses.
        QCOMPARE(rules.AttachmentCount(2), 1);
        QCOMPARE(Count(db(), "PRMS", "{COMPANY_CD} = 2"), 1);
        rules.DeleteCompany(2);
        QVERIFY(!rules.Exists(2));
        QCOMPARE(BooksOf(db(), 3, 3000), FullBooks);
    }

    void movementDeletionIsAllOrNothing()
    {
        AddBooks(db(), 2, 1000);
        AddBooks(db(), 3, 3000);
        // The last table it deletes from is missing: everything before must come back.
        db()->Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db()->Ident(QStringLiteral("PARTNERS")),
                                                                    db()->Ident(QStringLiteral("PARTNERS_AWAY"))));
        QStringList steps;
        TCompanies rules(db(), Global().Session);
        QVERIFY(!ErrorOf([&] { rules.DeleteMovements(2, [&](const QString& s) { steps << s; }); }).isEmpty());
        QVERIFY(!db()->InTransaction());
        QCOMPARE(steps.last(), QString()); // the status line is cleared after a failure too
        db()->Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(db()->Ident(QStringLiteral("PARTNERS_AWAY")),
                                                                    db()->Ident(QStringLiteral("PARTNERS"))));
        QCOMPARE(BooksOf(db(), 2, 1000), FullBooks);
        QCOMPARE(BooksOf(db(), 3, 3000), FullBooks);
    }

    void movementDeletionRefusals_data()
    {
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("ordinary user") << false << 2 << SupervisorOnly;
        QTest::newRow("current company")
            << true << 1
            << QStringLiteral("Δεν μπορούν να διαγραφούν οι κινήσεις της τρέχουσας Εταιρίας\nΑλλάξτε Εταιρία και Δοκιμάστε ξανά");
        // Code 0 is refused with its own message, although books are seeded under it like any
        // other code.
        QTest::newRow("partners' company") << true << 0 << QStringLiteral("Λάθος Κωδικός Εταιρίας");
    }
    void movementDeletionRefusals()
    {
        QFETCH(bool, supervisor);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Books are seeded under the code being tested, so a refusal that deleted anything first
        // would show in the count below.
        AddBooks(db(), code, 1000);
        LogIn(supervisor ? m_boss : m_clerk, supervisor, 1);
        QCOMPARE(ErrorOf([&] { TCompanies(db(), Global().Session).DeleteMovements(code); }), message);
        QCOMPARE(BooksOf(db(), code, 1000), FullBooks);
    }
};

// No widgets are used here, so `QTEST_GUILESS_MAIN` is enough.
QTEST_GUILESS_MAIN(TestCompanies)
#include "test_companies.moc"
