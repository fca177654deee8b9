/*
 * Tests the bank master rules on a fresh test database for each slot. Helpers insert banks and
 * accounts straight through SQL. TBankTables opens the bank table and its account detail with
 * TBanks rules installed. Each slot then appends, edits, posts or deletes through those tables and
 * reads the stored rows back through TBanks. Failures are compared as message text through
 * ErrorOf, while Aborts only reports whether a VareloAbort was thrown. Because the account table
 * is bound to the bank table by CD, the accounts shown are always those of the current bank, so
 * tests move the bank cursor before touching accounts.
 */
#include "data/enhdatabase.h"
#include "core/globaldata.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "masters/bankdirectory.h"
#include "masters/banknames.h"
#include "masters/banks.h"
#include "masters/prnbanks.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Writes the row with plain SQL, not through a table carrying TBanks rules. An empty hebic is
// bound as a null QVariant rather than an empty string. Every fixture bank gets the fixed entry
// date 2006-07-08, which printoutRows reads back as IN_DATE.
void AddBank(TEnhDatabase* db, const QString& code, const QString& descr, const QString& hebic = QString())
{
    db->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR, HEBIC, IN_DATE) VALUES (?, ?, ?, ?)"),
             {code, descr, hebic.isEmpty() ? QVariant() : QVariant(hebic), QDate(2006, 7, 8)});
}

// DESCR and IBAN are derived from the arguments. For example, code "01" with number "1010101"
// stores DESCR "Όψεως 01" and IBAN "GR161010101", the values printoutRows expects in ACC_DESCR and
// IBAN.
void AddAccount(TEnhDatabase* db, const QString& bank, const QString& code, const QString& number)
{
    db->Exec(QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR, IBAN) VALUES (?, ?, ?, ?, ?)"),
             {bank, code, number, QStringLiteral("Όψεως ") + code, QStringLiteral("GR16") + number});
}

// The user's banks and their accounts, as the banks window holds them.
struct TBankTables {
    // Table names are set before the rules are installed, and both tables are opened last. The
    // account rules receive the bank table as well, and the account table is bound to the bank's
    // CD before it opens. As a result, opening shows only the first bank's accounts.
    explicit TBankTables(TEnhDatabase* db) : banks(db), accounts(db)
    {
        banks.SetTableName(QStringLiteral("BANKS"));
        accounts.SetTableName(QStringLiteral("BANKS1"));
        TBanks rules(db);
        rules.InstallOn(&banks);
        rules.InstallOnAccounts(&accounts, &banks);
        accounts.SetMasterSource(&banks, QStringLiteral("CD"));
        banks.Open();
        accounts.Open();
    }
    // Declared before accounts, so it is constructed first and destroyed after the detail table
    // that names it as master source.
    TEnhTable banks;
    TEnhTable accounts;
};

// Only VareloAbort counts: normal completion returns false, and any other exception type
// propagates out of the test.
bool Aborts(const std::function<void()>& work)
{
    try {
        work();
    } catch (const VareloAbort&) {
        return true;
    }
    return false;
}

} // namespace

// Each slot creates its own TTestDatabase and tables, so no rows or cursor positions carry over
// between slots or data rows.
class TestBanks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A bank needs a code, a free one, and a name; a long name from the pick
    // list keeps the first 30 characters.
    void savingBank_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("descr");
        QTest::addColumn<QString>("error");
        // An empty error column means the post must succeed. "ΕΤΕ" is the bank savingBank seeds
        // first, which is why the "taken" rows clash with it, including the lower-case spelling.
        QTest::newRow("new") << "ΠΕΙ" << "ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ Α.Ε." << "";
        QTest::newRow("no code") << "" << "ALPHA BANK" << "Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή";
        QTest::newRow("blank code") << "  " << "ALPHA BANK" << "Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή";
        QTest::newRow("taken") << "ΕΤΕ" << "ALPHA BANK" << "Ο Κωδικός Υπάρχει ήδη";
        QTest::newRow("taken, other case") << "ετε" << "ALPHA BANK" << "Ο Κωδικός Υπάρχει ήδη";
        QTest::newRow("no name") << "ΑΛΦ" << "" << "Το πεδίο 'Τράπεζα' πρέπει να έχει τιμή";
    }
    // An empty column leaves the field untouched rather than assigning an empty value. The no-code
    // and no-name rows therefore test a field never set, while the blank-code row sets two spaces
    // and is still refused.
    void savingBank()
    {
        QFETCH(QString, code);
        QFETCH(QString, descr);
        QFETCH(QString, error);
        TTestDatabase t;
        AddBank(t.db(), QStringLiteral("ΕΤΕ"), QStringLiteral("ΕΘΝΙΚΗ"));
        TBankTables tables(t.db());
        tables.banks.Append();
        // The entry date is filled in by the installed rules on Append; the test never sets it.
        QCOMPARE(tables.banks.FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate::currentDate());
        if (!code.isEmpty())
            tables.banks.FieldByName(QStringLiteral("CD"))->SetValue(code);
        if (!descr.isEmpty())
            tables.banks.FieldByName(QStringLiteral("DESCR"))->SetValue(descr);
        QCOMPARE(ErrorOf([&] { tables.banks.Post(); }), error);
        // One seeded bank plus the new one when the post succeeds; only the seed after any
        // refusal.
        QCOMPARE(TBanks(t.db()).List().size(), error.isEmpty() ? 2 : 1);
    }

    void longNameIsCut()
    {
        TTestDatabase t;
        TBankTables tables(t.db());
        tables.banks.Append();
        tables.banks.FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΣΥΝ"));
        // Entry 14 of the pick list is asserted to be longer than 30 characters, so the stored
        // description equal to its first 30 shows the cut is applied on save.
        const QString name = BankNames().at(14);
        QVERIFY(name.size() > 30);
        tables.banks.FieldByName(QStringLiteral("DESCR"))->SetValue(name);
        tables.banks.Post();
        QCOMPARE(TBanks(t.db()).List().first().descr, name.left(30));
    }

    // The pick list as the description box offers it.
    void bankNames()
    {
        const QStringList names = BankNames();
        // The list has 27 entries, starts with an empty entry, and ends with a name that occurs
        // twice. Callers must not treat entries as unique.
        QCOMPARE(names.size(), 27);
        QCOMPARE(names.first(), QString());
        QCOMPARE(names.at(1), QStringLiteral("ΤΡΑΠΕΖΑ ΤΗΣ ΕΛΛΑΔΟΣ Α.Ε."));
        QCOMPARE(names.at(25), QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΚΕΝΤΡΙΚΗΣ ΜΑΚΕΔΟΝΙΑΣ ΣΥΝ.Π.Ε. ( Πρώην "
                                              "\"Συνεταιριστική Τράπεζα Ν. Σερρών)"));
        QCOMPARE(names.last(), QStringLiteral("OPEL BANK S.A. (Ελλάδας)"));
        QCOMPARE(names.count(QStringLiteral("OPEL BANK S.A. (Ελλάδας)")), 2);
    }

    // A bank with accounts stays; one without goes.
    void deletingBank()
    {
        TTestDatabase t;
        AddBank(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("ALPHA BANK"));
        AddBank(t.db(), QStringLiteral("ΕΤΕ"), QStringLiteral("ΕΘΝΙΚΗ"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("01"), QStringLiteral("1010101"));
        TBankTables tables(t.db());
        // The cursor starts on the first bank, "ΑΛΦ", which has an account, so deletion is refused
        // and both rows stay.
        QCOMPARE(ErrorOf([&] { tables.banks.Delete(); }),
                 QStringLiteral("Αδύνατος η διαγραφή γιατί έχουν οριστεί λογαριασμοί"));
        QCOMPARE(tables.banks.RecordCount(), 2);
        // Last moves to "ΕΤΕ", which has no accounts, so this delete goes through and one bank
        // remains.
        tables.banks.Last();
        QCOMPARE(ErrorOf([&] { tables.banks.Delete(); }), QString());
        QCOMPARE(TBanks(t.db()).List().size(), 1);
    }

    // Accounts: a new one belongs to the current bank; its code is unique
    // within the bank only; the bank is browsing again afterwards.
    void savingAccount_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("new") << "02" << "";
        QTest::newRow("taken in the bank") << "01" << "Ο Κωδικός Υπάρχει ήδη";
        QTest::newRow("taken in another bank") << "05" << "";
        QTest::newRow("no code") << "" << "Το πεδίο \"Κωδικός\" πρέπει να έχει τιμή";
    }
    void savingAccount()
    {
        QFETCH(QString, code);
        QFETCH(QString, error);
        TTestDatabase t;
        AddBank(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("ALPHA BANK"));
        AddBank(t.db(), QStringLiteral("ΕΤΕ"), QStringLiteral("ΕΘΝΙΚΗ"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("01"), QStringLiteral("1010101"));
        AddAccount(t.db(), QStringLiteral("ΕΤΕ"), QStringLiteral("05"), QStringLiteral("5050505"));
        TBankTables tables(t.db());
        // "ΑΛΦ" is the current bank, so only its account "01" is shown and "ΕΤΕ"'s "05" is hidden.
        QCOMPARE(tables.accounts.RecordCount(), 1);
        tables.accounts.Append();
        // Append fills Bank_Cd from the current bank; the test never sets it.
        QCOMPARE(tables.accounts.FieldByName(QStringLiteral("Bank_Cd"))->AsString(), QStringLiteral("ΑΛΦ"));
        if (!code.isEmpty())
            tables.accounts.FieldByName(QStringLiteral("Cd"))->SetValue(code);
        tables.accounts.FieldByName(QStringLiteral("Account"))->SetValue(QStringLiteral("2020202"));
        QCOMPARE(ErrorOf([&] { tables.accounts.Post(); }), error);
        // On success the account is stored under "ΑΛΦ". On refusal the record stays in edit so the
        // entry can be corrected.
        if (error.isEmpty()) {
            QVERIFY(TBanks(t.db()).AccountExists(QStringLiteral("ΑΛΦ"), code));
            QCOMPARE(tables.accounts.RecordCount(), 2);
        } else {
            QVERIFY(tables.accounts.IsEditing());
        }
        // Whatever the outcome of the account post, the bank table must be back in Browse.
        QCOMPARE(tables.banks.State(), TDataSetState::Browse);
    }

    // Accounts change only while their bank is saved and browsing.
    void accountsFollowTheBankState()
    {
        TTestDatabase t;
        TBankTables tables(t.db());
        // The tables opened on an empty database, so there is no current bank to own an account.
        QVERIFY(Aborts([&] { tables.accounts.Append(); })); // no bank yet
        AddBank(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("ALPHA BANK"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("01"), QStringLiteral("1010101"));
        // Rows inserted by SQL after opening appear only once both tables are refreshed.
        tables.banks.Refresh();
        tables.accounts.Refresh();
        // While the bank is being edited, every change to its accounts aborts.
        tables.banks.Edit();
        QVERIFY(Aborts([&] { tables.accounts.Append(); }));
        QVERIFY(Aborts([&] { tables.accounts.Edit(); }));
        QVERIFY(Aborts([&] { tables.accounts.Delete(); }));
        tables.banks.Cancel();
        // After Cancel the bank browses again, so editing an account is allowed.
        tables.accounts.Edit();
        // The bank name typed meanwhile is saved with the account.
        tables.banks.Edit();
        tables.banks.FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("ALPHA"));
        tables.accounts.FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Ταμιευτηρίου"));
        tables.accounts.Post();
        // Posting the account has also posted the pending bank edit, which is why the bank is in
        // Browse and List shows the new name.
        QCOMPARE(tables.banks.State(), TDataSetState::Browse);
        QCOMPARE(TBanks(t.db()).List().first().descr, QStringLiteral("ALPHA"));
    }

    // An account that securities or bank movements name, under the same bank,
    // is neither deleted nor given another number or code; the same code
    // under another bank is free.
    void accountInUse_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("error");
        const QString chks = QStringLiteral("Υπάρχουν Αξιόγραφα με αυτόν τον Κωδικό Λογ/σμού");
        const QString moves = QStringLiteral("Υπάρχουν Κινήσεις Τραπεζών με αυτόν τον Κωδικό Λογ/σμού");
        // An empty table column inserts no reference row. The bank column is the Bank_Cd the
        // reference carries: "αλφ" checks that matching ignores case, and "ΕΤΕ" points at the
        // other bank's account with the same code.
        QTest::newRow("unused") << "" << "" << "";
        QTest::newRow("security") << "CHKS" << "ΑΛΦ" << chks;
        QTest::newRow("security, other case") << "CHKS" << "αλφ" << chks;
        QTest::newRow("security of another bank") << "CHKS" << "ΕΤΕ" << "";
        QTest::newRow("bank movement") << "BANKS1TRN" << "ΑΛΦ" << moves;
        QTest::newRow("bank movement of another bank") << "BANKS1TRN" << "ΕΤΕ" << "";
    }
    void accountInUse()
    {
        QFETCH(QString, table);
        QFETCH(QString, bank);
        QFETCH(QString, error);
        TTestDatabase t;
        AddBank(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("ALPHA BANK"));
        AddBank(t.db(), QStringLiteral("ΕΤΕ"), QStringLiteral("ΕΘΝΙΚΗ"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("01"), QStringLiteral("1010101"));
        // Both banks have an account "01", so a reference under "ΕΤΕ" must not block the "ΑΛΦ"
        // one.
        AddAccount(t.db(), QStringLiteral("ΕΤΕ"), QStringLiteral("01"), QStringLiteral("3030303"));
        if (table == QLatin1String("CHKS"))
            t.db()->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Bank_Cd, BankAccCd, Amnt) "
                                        "VALUES (1, 4, ?, '01', 100)"),
                         {bank});
        else if (table == QLatin1String("BANKS1TRN"))
            t.db()->Exec(QStringLiteral("INSERT INTO BANKS1TRN (Id, Company_cd, Trn_Cd, Banks_Cd, Banks1_Cd, Amnt) "
                                        "VALUES (1, 4, 'ΚΑΤ', ?, '01', 100)"),
                         {bank});
        TBankTables tables(t.db());
        // Edit, set and post run as one unit, so a refusal at Post leaves the account in edit. The
        // caller then cancels before the next change calls Edit.
        auto change = [&](const char* field, const QString& value) {
            return ErrorOf([&] {
                tables.accounts.Edit();
                tables.accounts.FieldByName(QString::fromLatin1(field))->SetValue(value);
                tables.accounts.Post();
            });
        };
        // A new description never matters.
        QCOMPARE(change("DESCR", QStringLiteral("Άλλη")), QString());
        // A new Account number and a new Cd are refused with the same message as deletion.
        QCOMPARE(change("Account", QStringLiteral("9999999")), error);
        if (!error.isEmpty())
            tables.accounts.Cancel();
        QCOMPARE(change("Cd", QStringLiteral("09")), error);
        if (!error.isEmpty())
            tables.accounts.Cancel();
        // Delete runs last. On success no row with Bank_Cd "ΑΛΦ" and Cd "01" remains, so the
        // scalar reads as an empty string. On refusal the row keeps "1010101", proving the refused
        // changes never reached the database.
        QCOMPARE(ErrorOf([&] { tables.accounts.Delete(); }), error);
        const QString stored =
            t.db()->Scalar(QStringLiteral("SELECT Account FROM BANKS1 WHERE Bank_Cd = 'ΑΛΦ' AND Cd = '01'")).toString();
        QCOMPARE(stored, error.isEmpty() ? QString() : QStringLiteral("1010101"));
        // The bank still has accounts only in the rows where deletion was refused.
        QCOMPARE(TBanks(t.db()).HasAccounts(QStringLiteral("ΑΛΦ")), !error.isEmpty());
    }

    // A changed account code must be free in the bank too.
    void changedAccountCodeMustBeFree()
    {
        TTestDatabase t;
        AddBank(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("ALPHA BANK"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("01"), QStringLiteral("1010101"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("02"), QStringLiteral("2020202"));
        TBankTables tables(t.db());
        // The cursor is on the first account, "01"; it is given the code of its sibling "02".
        tables.accounts.Edit();
        tables.accounts.FieldByName(QStringLiteral("Cd"))->SetValue(QStringLiteral("02"));
        QCOMPARE(ErrorOf([&] { tables.accounts.Post(); }), QStringLiteral("Ο Κωδικός Υπάρχει ήδη"));
    }

    // The branch picked from the directory goes into the bank, which is saved.
    void setBranch()
    {
        TTestDatabase t;
        AddBank(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("ALPHA BANK"));
        // The record line holds bank name, code and branch separated by semicolons; its code is
        // the one picked below.
        TBankDirectory(t.db()).ImportText(QStringLiteral("h\nALPHA BANK;0140101;ΚΕΝΤΡΙΚΟ"));
        TBankTables tables(t.db());
        // SetBranch is static and works on the table it is given. It must leave that table
        // browsing with HEBIC stored and the directory's branch resolvable.
        TBanks::SetBranch(&tables.banks, QStringLiteral("0140101"));
        QCOMPARE(tables.banks.State(), TDataSetState::Browse);
        const TBankRow bank = TBanks(t.db()).List().first();
        QCOMPARE(bank.hebic, QStringLiteral("0140101"));
        QCOMPARE(bank.directoryBranch, QStringLiteral("ΚΕΝΤΡΙΚΟ"));
    }

    // The printout: each bank with the directory's names, its accounts under it.
    void printoutRows()
    {
        TTestDatabase t;
        TBankDirectory(t.db()).ImportText(QStringLiteral("h\nALPHA BANK;0140101;ΚΕΝΤΡΙΚΟ"));
        AddBank(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("ALPHA"), QStringLiteral("0140101"));
        AddBank(t.db(), QStringLiteral("ΕΤΕ"), QStringLiteral("ΕΘΝΙΚΗ"));
        AddBank(t.db(), QStringLiteral("ΠΕΙ"), QStringLiteral("ΠΕΙΡΑΙΩΣ"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("02"), QStringLiteral("2020202"));
        AddAccount(t.db(), QStringLiteral("ΑΛΦ"), QStringLiteral("01"), QStringLiteral("1010101"));
        AddAccount(t.db(), QStringLiteral("ΠΕΙ"), QStringLiteral("01"), QStringLiteral("3030303"));
        // The report context comes from the global session, while the rows come from the test
        // database through TBanks::List.
        TPrnBanks printout(ReportContextOf(*Global().Session));
        printout.SetData(TPrnBanks::Rows(TBanks(t.db()).List()));
        const TReportTable& rows = printout.Data();
        // Four rows: "ΑΛΦ" with "01" and then "02" (accounts in code order although "02" was
        // inserted first), "ΕΤΕ" alone, and "ΠΕΙ" with "01". A bank without accounts still gets
        // one row.
        QCOMPARE(rows.RowCount(), 4);
        auto text = [&](int row, const char* column) { return rows.Row(row).Text(QString::fromLatin1(column)); };
        QCOMPARE(text(0, "BANK_CD"), QStringLiteral("ΑΛΦ"));
        // DIR_BANK and DIR_BRANCH come from the directory entry matched by HEBIC, not from the
        // bank's own DESCR "ALPHA".
        QCOMPARE(text(0, "DIR_BANK"), QStringLiteral("ALPHA BANK"));
        QCOMPARE(text(0, "DIR_BRANCH"), QStringLiteral("ΚΕΝΤΡΙΚΟ"));
        QCOMPARE(text(0, "HEBIC"), QStringLiteral("0140101"));
        QCOMPARE(text(0, "ACC_CD"), QStringLiteral("01"));
        QCOMPARE(text(1, "ACCOUNT"), QStringLiteral("2020202"));
        QCOMPARE(text(1, "IBAN"), QStringLiteral("GR162020202"));
        QCOMPARE(text(2, "BANK_CD"), QStringLiteral("ΕΤΕ"));
        // The row of the bank without accounts carries HAS_ACCOUNT false.
        QVERIFY(!rows.Row(2).Value(QStringLiteral("HAS_ACCOUNT")).toBool());
        QCOMPARE(text(3, "ACC_DESCR"), QStringLiteral("Όψεως 01"));
        QCOMPARE(rows.Row(3).Date(QStringLiteral("IN_DATE")), QDate(2006, 7, 8));
        // Exports leave the internal mark out.
        const TReportTable exported = printout.ExportTable();
        // The export drops exactly one column, and that column is HAS_ACCOUNT.
        QCOMPARE(exported.ColumnCount(), rows.ColumnCount() - 1);
        QCOMPARE(exported.ColumnIndex(QStringLiteral("HAS_ACCOUNT")), -1);
        QCOMPARE(exported.RowCount(), 4);
    }
};

// Generates the test executable's main; the moc include that follows is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestBanks)
#include "test_banks.moc"
