/*
 * Exercises the dataset layer against a throwaway database built by TTestDatabase: tables from
 * NewTable, queries from NewQuery, data sources and an in-memory client dataset. Each slot creates
 * its own database and fills it through the helpers or direct SQL. It then drives a dataset
 * through Append, Edit, Post, Cancel and Delete, checking event order, carried values, case-folded
 * keys, validation messages, paged navigation, master-detail links, record locks and calculated
 * fields. Errors raised by the code under test are caught as message strings with ErrorOf, so a
 * slot can check both the text and the state the dataset is left in.
 */
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/enhquery.h"
#include "data/enhtable.h"
#include "data/greekfold.h"
#include "data/oldrecord.h"
#include "data/vareloerror.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Appends and posts one COMPANIS row. The default date lets callers that only care about code and
// name leave it out, and the queries slot checks that this date comes back unchanged.
void AddCompany(TEnhTable* t, int code, const QString& name, const QDate& date = QDate(2024, 1, 2))
{
    t->Append();
    t->FieldByName(QStringLiteral("CD"))->SetValue(code);
    t->FieldByName(QStringLiteral("DESCR"))->SetValue(name);
    t->FieldByName(QStringLiteral("IN_DATE"))->SetValue(date);
    t->Post();
}

// Appends and posts one PRMS row keyed by company and code. If Post throws, the row is left in
// Insert state, so callers that wrap this in ErrorOf must Cancel before adding more.
void AddParam(TEnhTable* t, int company, const QString& code, const QString& value = {})
{
    t->Append();
    t->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(company);
    t->FieldByName(QStringLiteral("CD"))->SetValue(code);
    t->FieldByName(QStringLiteral("PrmVal"))->SetValue(value);
    t->Post();
}


} // namespace

class TestDatasets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The dataset's own handlers and its listeners run in the documented order.
    void eventOrder()
    {
        TTestDatabase t;
        // The false leaves the table closed, so that the Open below is logged with its BeforeOpen
        // and AfterOpen handlers already wired.
        auto table = t.db()->NewTable(QStringLiteral("COMPANIS"), false);
        QStringList log;
        // Builds a handler that captures who and what by value and the log by reference, so each
        // firing appends a "who.what" entry in firing order.
        auto record = [&log](const QString& who, const QString& what) {
            return [&log, who, what](TEnhDataSet*) { log << who + QLatin1Char('.') + what; };
        };
        auto wire = [&](TDataSetEvents& e, const QString& who) {
            e.BeforeOpen += record(who, QStringLiteral("BeforeOpen"));
            e.AfterOpen += record(who, QStringLiteral("AfterOpen"));
            e.BeforeInsert += record(who, QStringLiteral("BeforeInsert"));
            e.AfterInsert += record(who, QStringLiteral("AfterInsert"));
            e.OnNewRecord += record(who, QStringLiteral("OnNewRecord"));
            e.BeforePost += record(who, QStringLiteral("BeforePost"));
            e.AfterPost += record(who, QStringLiteral("AfterPost"));
            e.BeforeEdit += record(who, QStringLiteral("BeforeEdit"));
            e.AfterEdit += record(who, QStringLiteral("AfterEdit"));
            e.BeforeCancel += record(who, QStringLiteral("BeforeCancel"));
            e.AfterCancel += record(who, QStringLiteral("AfterCancel"));
            e.BeforeDelete += record(who, QStringLiteral("BeforeDelete"));
            e.AfterDelete += record(who, QStringLiteral("AfterDelete"));
        };
        // The table's own events are logged as "own", and two sources on the same table as "a" and
        // "b". The expected strings show that before-events reach the sources first, in attach
        // order, then the table, while after-events reach the table first and then the sources.
        wire(*table, QStringLiteral("own"));
        TEnhDataSource a(table.get()), b(table.get());
        wire(a, QStringLiteral("a"));
        wire(b, QStringLiteral("b"));

        // Clears the log after each comparison, so every step is checked against only the events
        // it fired itself.
        auto expect = [&](const QString& text) {
            QCOMPARE(log.join(QLatin1Char(' ')), text);
            log.clear();
        };
        table->Open();
        expect(QStringLiteral("a.BeforeOpen b.BeforeOpen own.BeforeOpen own.AfterOpen a.AfterOpen b.AfterOpen"));
        table->Append();
        // OnNewRecord fires between BeforeInsert and AfterInsert, with the table's own handler
        // ahead of the sources.
        expect(QStringLiteral("a.BeforeInsert b.BeforeInsert own.BeforeInsert own.OnNewRecord a.OnNewRecord "
                              "b.OnNewRecord own.AfterInsert a.AfterInsert b.AfterInsert"));
        // A key value is set so that the Post has a complete record to store.
        table->FieldByName(QStringLiteral("CD"))->SetValue(1);
        table->Post();
        expect(QStringLiteral("a.BeforePost b.BeforePost own.BeforePost own.AfterPost a.AfterPost b.AfterPost"));
        table->Edit();
        expect(QStringLiteral("a.BeforeEdit b.BeforeEdit own.BeforeEdit own.AfterEdit a.AfterEdit b.AfterEdit"));
        table->Cancel();
        expect(QStringLiteral("a.BeforeCancel b.BeforeCancel own.BeforeCancel own.AfterCancel a.AfterCancel b.AfterCancel"));
        // A source that leaves stops hearing.
        b.SetDataSet(nullptr);
        // After b has been detached, only a and the table's own handlers are expected to fire.
        table->Delete();
        expect(QStringLiteral("a.BeforeDelete own.BeforeDelete own.AfterDelete a.AfterDelete"));
        // The Delete removed the only record ever posted.
        QCOMPARE(table->RecordCount(), 0);
    }

    void carryFields()
    {
        TTestDatabase t;
        auto table = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        // The list is separated by semicolons; an unknown field name is accepted without an error,
        // since the test goes on past it.
        table->SetCarryFields(QStringLiteral("IN_DATE;DESCR;NoSuchField"));
        table->OnNewRecord += [](TEnhDataSet* d) {
            d->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("προεπιλογή"));
        };
        table->Append();
        QCOMPARE(table->FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("προεπιλογή"));
        // Nothing has been posted yet, so IN_DATE has no value to carry and stays null, while
        // DESCR shows the OnNewRecord default.
        QVERIFY(table->FieldByName(QStringLiteral("IN_DATE"))->IsNull());
        table->FieldByName(QStringLiteral("CD"))->SetValue(1);
        table->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate(2024, 3, 15));
        table->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Α"));
        table->Post();
        // The last inserted values override the defaults of the new record.
        table->Append();
        // The values of the last posted insert replace the default that OnNewRecord writes on this
        // Append.
        QCOMPARE(table->FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate(2024, 3, 15));
        QCOMPARE(table->FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Α"));
        // Carried values do not mark the new record as modified.
        QVERIFY(!table->Modified());
        table->FieldByName(QStringLiteral("CD"))->SetValue(2);
        table->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate(2024, 4, 1));
        table->Post();
        // Editing an older record leaves the carried values alone.
        QVERIFY(table->FindKey({1}));
        table->Edit();
        table->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate(2020, 1, 1));
        table->Post();
        table->Append();
        // Record 1 was edited to 2020-01-01 after record 2 was inserted with 2024-04-01, yet the
        // new record gets 2024-04-01, so only inserts update the carried values.
        QCOMPARE(table->FieldByName(QStringLiteral("IN_DATE"))->AsDate(), QDate(2024, 4, 1));
        table->Cancel();
    }

    void oldRecordAfterDelete()
    {
        TTestDatabase t;
        auto table = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        AddCompany(table.get(), 7, QStringLiteral("Επτά"));
        AddCompany(table.get(), 8, QStringLiteral("Οκτώ"));
        QVariant deleted;
        // The snapshot is taken in BeforeDelete because by AfterDelete the cursor has already
        // moved on to the next record, code 8.
        table->BeforeDelete += [&](TEnhDataSet*) { table->OldRecord()->Snapshot(); };
        // The field is named in lower case here and the test still expects the deleted code 7, so
        // FieldValue finds the field regardless of case.
        table->AfterDelete += [&](TEnhDataSet*) { deleted = table->OldRecord()->FieldValue(QStringLiteral("cd")); };
        QVERIFY(table->FindKey({7}));
        table->Delete();
        QCOMPARE(deleted.toInt(), 7);
        QCOMPARE(table->FieldByName(QStringLiteral("CD"))->AsInteger(), 8);
        // A snapshot of a record being inserted is empty.
        table->Append();
        // An inserted record has nothing stored yet, so its snapshot holds nulls.
        table->OldRecord()->Snapshot();
        QVERIFY(table->OldRecord()->FieldValue(QStringLiteral("CD")).isNull());
        table->Cancel();
    }

    // Codes compare without regard to case, Greek as well as Latin.
    void caseInsensitiveKeys()
    {
        TTestDatabase t;
        auto prms = t.db()->NewTable(QStringLiteral("prms.db"), true);
        AddParam(prms.get(), 1, QStringLiteral("ΜΕ"));
        AddParam(prms.get(), 1, QStringLiteral("ab1"));
        // A lower-case Greek key finds the row stored in upper case, and the next line shows the
        // stored text keeps its own case.
        QVERIFY(prms->FindKey({1, QStringLiteral("με")}));
        QCOMPARE(prms->FieldByName(QStringLiteral("cd"))->AsString(), QStringLiteral("ΜΕ"));
        // Locate takes field names separated by semicolons, in any case, and matches the value
        // without regard to case.
        QVERIFY(prms->Locate(QStringLiteral("Company_Cd;Cd"), {1, QStringLiteral("AB1")}));
        // "Με" folds to the same key as the stored "ΜΕ", so the Post is refused as a duplicate.
        QVERIFY(!ErrorOf([&] { AddParam(prms.get(), 1, QStringLiteral("Με")); }).isEmpty());
        QCOMPARE(prms->State(), TDataSetState::Insert); // the refused record stays for correction
        prms->Cancel();
        QVERIFY(!ErrorOf([&] { AddParam(prms.get(), 1, QStringLiteral("AB1")); }).isEmpty());
        prms->Cancel();
        // Accents still count, and the final sigma equals sigma.
        AddParam(prms.get(), 1, QStringLiteral("ΜΈ"));
        AddParam(prms.get(), 2, QStringLiteral("ΟΣ"));
        // The final-sigma form finds the row stored with a capital sigma.
        QVERIFY(prms->FindKey({2, QStringLiteral("ος")}));
        // The four stored rows: ΜΕ and ab1 from the start, and the two added after the refused
        // duplicates.
        QCOMPARE(prms->RecordCount(), 4);
        // Order: the case of a letter does not move it.
        prms->SetRange({1}, {1});
        QStringList codes;
        for (prms->First(); !prms->Eof(); prms->Next())
            codes << prms->FieldByName(QStringLiteral("CD"))->AsString();
        // Within company 1 the Latin code comes first, then the plain Greek code before the
        // accented one, whatever the case of each letter.
        QCOMPARE(codes, (QStringList{QStringLiteral("ab1"), QStringLiteral("ΜΕ"), QStringLiteral("ΜΈ")}));
    }

    // The collation of the SQLite file orders every text as the program's
    // own comparison does: short texts decoded on the stack, long ones and
    // those beyond the basic plane alike.
    void collationAgreesWithTheProgram_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Two hundred alphas make the long rows differ only after the length that is decoded on
        // the stack.
        const QString longGreek = QString(200, QChar(0x03B1));
        QTest::newRow("case") << QStringLiteral("ΜΕ") << QStringLiteral("με");
        QTest::newRow("accent after plain") << QStringLiteral("ΜΈ") << QStringLiteral("ΜΕ");
        QTest::newRow("final sigma") << QStringLiteral("ος") << QStringLiteral("ΟΣ");
        QTest::newRow("Latin and Greek") << QStringLiteral("Ab1ά") << QStringLiteral("aB1Α");
        QTest::newRow("prefix") << QStringLiteral("ΠΡ00") << QStringLiteral("ΠΡ0001");
        QTest::newRow("long") << longGreek + QStringLiteral("β") << longGreek + QStringLiteral("Α");
        // These characters are written as surrogate pairs in UTF-16.
        QTest::newRow("beyond the plane") << QStringLiteral("α😀") << QStringLiteral("Α😁");
        QTest::newRow("same bytes") << QStringLiteral("Ωμέγα") << QStringLiteral("Ωμέγα");
    }
    void collationAgreesWithTheProgram()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        TTestDatabase t;
        // On PostgreSQL the server's own collation orders the texts rather than VFOLD, so there is
        // nothing to compare.
        if (t.isPostgres())
            QSKIP("the server's own collation");
        // CompareFolded may return any negative or positive value, so only its sign is compared.
        auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        // The two SQL comparisons together give a three-way result. For example, less 0 with equal
        // 1 gives 0, and both 0 gives 1.
        const int less = t.db()->Scalar(QStringLiteral("SELECT (? COLLATE VFOLD) < ?"), {a, b}).toInt();
        const int equal = t.db()->Scalar(QStringLiteral("SELECT (? COLLATE VFOLD) = ?"), {a, b}).toInt();
        QCOMPARE(less ? -1 : equal ? 0 : 1, sign(CompareFolded(a, b)));
    }

    void requiredAndSizeChecks()
    {
        TTestDatabase t;
        auto prms = t.db()->NewTable(QStringLiteral("PRMS"), true);
        prms->Append();
        prms->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(1);
        // The tilde in the label appears as a space in the messages below.
        prms->FieldByName(QStringLiteral("CD"))->SetDisplayLabel(QStringLiteral("Κωδικός~Παραμέτρου"));
        QCOMPARE(ErrorOf([&] { prms->Post(); }), QStringLiteral("Το πεδίο 'Κωδικός Παραμέτρου' πρέπει να έχει τιμή"));
        // Seven characters against the limit of six named in the second message.
        prms->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("1234567"));
        QCOMPARE(ErrorOf([&] { prms->Post(); }), QStringLiteral("Το πεδίο 'Κωδικός Παραμέτρου' δέχεται έως 6 χαρακτήρες"));
        // A refused post keeps the record in Insert state, so it can be corrected.
        QCOMPARE(prms->State(), TDataSetState::Insert);
        // Text that is not a number is refused by the integer field, and the next line shows the
        // earlier value 1 is left in place.
        QVERIFY(!ErrorOf([&] { prms->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(QStringLiteral("χ")); }).isEmpty());
        QCOMPARE(prms->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger(), 1);
        prms->Cancel();
        // Cancel discards the unposted insert, so the table stays empty.
        QCOMPARE(prms->RecordCount(), 0);
    }

    // Walking a table larger than its page cache, both ways, by key and position.
    void navigationOverManyRows()
    {
        constexpr int Rows = 7234;
        TTestDatabase t;
        {
            // One transaction for all the inserts. Codes are padded to five digits so their text
            // order matches their numeric order; every tenth row gets a null PrmVal and the rest
            // get i % 17 as text.
            TTransaction tx(t.db());
            for (int i = 0; i < Rows; ++i)
                t.db()->Exec(QStringLiteral("INSERT INTO PRMS (COMPANY_CD, CD, PrmVal) VALUES (?, ?, ?)"),
                             {i % 3, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                              i % 10 == 0 ? QVariant() : QVariant(QString::number(i % 17))});
            tx.Commit();
        }
        auto prms = t.db()->NewTable(QStringLiteral("PRMS"), true);
        QCOMPARE(prms->RecordCount(), Rows);
        int n = 0;
        QPair<int, QString> last{-1, QString()};
        for (prms->First(); !prms->Eof(); prms->Next(), ++n) {
            const QPair<int, QString> key{prms->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger(),
                                          prms->FieldByName(QStringLiteral("CD"))->AsString()};
            // QPair compares the company first, then the code. The starting key of -1 sorts below
            // every real key, so this checks that keys strictly increase.
            QVERIFY2(last < key, qPrintable(key.second));
            last = key;
        }
        QCOMPARE(n, Rows);
        n = 0;
        for (prms->Last(); !prms->Bof(); prms->Prior())
            ++n;
        QCOMPARE(n, Rows);

        // A secondary order with empty values, walked forwards after a jump.
        prms->SetIndexFieldNames(QStringLiteral("PrmVal"));
        // A direct jump to position 700 in the PrmVal order, without walking the rows before it.
        prms->MoveTo(700);
        const QVariantList at700 = prms->RowAt(700);
        QCOMPARE(prms->RecNo(), 700);
        int steps = 0;
        QString prev = prms->FieldByName(QStringLiteral("PrmVal"))->AsString();
        // From position 700 there are 6533 moves to the last row and one more to set Eof, so 7234
        // − 700 = 6534 steps.
        while (!prms->Eof()) {
            prms->Next();
            ++steps;
        }
        QCOMPARE(steps, Rows - 700);
        prms->MoveTo(700);
        QCOMPARE(prms->RowAt(700), at700);
        // Rows read far apart and back again are the same rows.
        const QVariantList lastRow = prms->RowAt(Rows - 1);
        // Reads every 97th row, so the later reads of the last row and of row 700 come after the
        // cache has been moved far away.
        for (int p = 0; p < Rows; p += 97)
            prms->RowAt(p);
        QCOMPARE(prms->RowAt(Rows - 1), lastRow);
        QCOMPARE(prms->RowAt(700), at700);
        Q_UNUSED(prev);
        // The first rows are those without a value.
        prms->First();
        // Nulls sort first in the PrmVal order.
        QVERIFY(prms->FieldByName(QStringLiteral("PrmVal"))->IsNull());
        // Column 1 of RowAt is CD, so the row at the located position must be the one Locate
        // found.
        QVERIFY(prms->Locate(QStringLiteral("CD"), {QStringLiteral("01111")}));
        QCOMPARE(prms->RowAt(prms->RecNo()).value(1).toString(), QStringLiteral("01111"));

        // Ranges, filters and nearest keys.
        prms->SetIndexFieldNames({});
        // Company 2 holds i = 2, 5, …, 7232, which is 2411 rows, the same as 7234 / 3 in integer
        // division.
        prms->SetRange({2}, {2});
        QCOMPARE(prms->RecordCount(), Rows / 3);
        prms->CancelRange();
        // Company 1 codes below 00100 are i = 1, 4, …, 97, which is 33 rows.
        prms->SetFilter(QStringLiteral("COMPANY_CD = ? AND CD < ?"), {1, QStringLiteral("00100")});
        QCOMPARE(prms->RecordCount(), 33);
        prms->ClearFilter();
        // Company 1 has the codes 00001 and 00004 but not 00002, so the nearest key at or after
        // the one asked for is 00004.
        prms->FindNearest({1, QStringLiteral("00002")});
        QCOMPARE(prms->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("00004"));
    }

    void masterDetail()
    {
        TTestDatabase t;
        auto companies = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        AddCompany(companies.get(), 1, QStringLiteral("Α"));
        AddCompany(companies.get(), 2, QStringLiteral("Β"));
        auto prms = t.db()->NewTable(QStringLiteral("PRMS"), true);
        for (const QString& code : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
            AddParam(prms.get(), 1, code);
        AddParam(prms.get(), 2, QStringLiteral("9"));
        // PRMS rows now follow the current COMPANIS record through its CD: three rows under
        // company 1 and one row, code 9, under company 2.
        prms->SetMasterSource(companies.get(), QStringLiteral("CD"));
        companies->First();
        QCOMPARE(prms->RecordCount(), 3);
        companies->Next();
        QCOMPARE(prms->RecordCount(), 1);
        QCOMPARE(prms->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("9"));
    }

    // A record being edited is locked against every other connection.
    void editLocksTheRecord()
    {
        TTestDatabase t;
        auto mine = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        AddCompany(mine.get(), 5, QStringLiteral("Πέντε"));
        // A second connection to the same database, with its own table on the same record.
        auto other = t.connectAgain();
        auto theirs = other->NewTable(QStringLiteral("COMPANIS"), true);
        QVERIFY(theirs->FindKey({5}));
        mine->Edit();
        // While this connection is editing, an Edit from the other connection fails with a
        // message, and the next line checks it leaves that dataset in Browse.
        QCOMPARE(ErrorOf([&] { theirs->Edit(); }), QStringLiteral("Η εγγραφή χρησιμοποιείται από άλλο χρήστη"));
        QCOMPARE(theirs->State(), TDataSetState::Browse);
        mine->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Νέα"));
        mine->Post();
        // After the post the other connection edits what is stored now.
        theirs->Edit();
        QCOMPARE(theirs->FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Νέα"));
        theirs->Cancel();
    }

    void queries()
    {
        TTestDatabase t;
        auto companies = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        AddCompany(companies.get(), 3, QStringLiteral("Γάμμα"));
        AddCompany(companies.get(), 1, QStringLiteral("Άλφα"));
        auto q = t.db()->NewQuery();
        q->SetSQL(QStringLiteral("SELECT CD, DESCR, IN_DATE FROM COMPANIS WHERE CD >= :low ORDER BY CD"));
        q->SetParam(QStringLiteral("low"), 2);
        q->Open();
        // With :low at 2 only company 3 qualifies.
        QCOMPARE(q->RecordCount(), 1);
        QCOMPARE(q->FieldByName(QStringLiteral("descr"))->AsString(), QStringLiteral("Γάμμα"));
        QCOMPARE(q->FieldByName(QStringLiteral("in_date"))->AsDate(), QDate(2024, 1, 2));
        // An editable query writes its table.
        q->Close();
        // The query is closed first; naming its table lets Edit and Post write back to COMPANIS.
        q->SetQryTableName(QStringLiteral("COMPANIS"));
        q->SetParam(QStringLiteral("low"), 0);
        q->Open();
        QVERIFY(q->Locate(QStringLiteral("CD"), {1}));
        q->Edit();
        q->FieldByName(QStringLiteral("DESCR"))->SetValue(QStringLiteral("Άλφα ΑΕ"));
        q->Post();
        QVERIFY(companies->FindKey({1}));
        // The table re-reads its current record to see the write made through the query.
        companies->Refresh();
        QCOMPARE(companies->FieldByName(QStringLiteral("DESCR"))->AsString(), QStringLiteral("Άλφα ΑΕ"));
        // A statement without rows reports how many it changed.
        auto upd = t.db()->NewQuery();
        upd->SetSQL(QStringLiteral("UPDATE COMPANIS SET DESCR = :d"));
        upd->SetParam(QStringLiteral(":d"), QStringLiteral("x"));
        // ExecSQL returns the number of rows changed, here both companies.
        QCOMPARE(upd->ExecSQL(), 2);
        upd->SetSQL(QStringLiteral("SELECT * FROM COMPANIS WHERE CD = :missing"));
        // The :missing parameter is never given a value, and Open raises an error.
        QVERIFY(!ErrorOf([&] { upd->Open(); }).isEmpty());
    }

    void clientDatasetWithCalculatedField()
    {
        // A client dataset held in memory, with no database behind it.
        TEnhClientDataset d(nullptr);
        d.AddFieldDef(QStringLiteral("Code"), TFieldType::String, 6);
        d.AddFieldDef(QStringLiteral("Amount"), TFieldType::Float);
        // The calculated field is not stored; OnCalcFields fills it from Amount.
        d.AddCalcField(QStringLiteral("Twice"), TFieldType::Float);
        d.OnCalcFields += [](TEnhDataSet* ds) {
            ds->FieldByName(QStringLiteral("Twice"))->SetValue(ds->FieldByName(QStringLiteral("Amount"))->AsFloat() * 2);
        };
        d.CreateDataSet();
        // The rows are added out of order, so the index set below has to sort them.
        for (auto [code, amount] : {std::pair{"β", 2.0}, {"Α", 1.5}, {"γ", 4.0}}) {
            d.Append();
            d.FieldByName(QStringLiteral("Code"))->SetValue(QString::fromUtf8(code));
            d.FieldByName(QStringLiteral("Amount"))->SetValue(amount);
            d.Post();
        }
        // In folded order the rows are Α (1.5), β (2.0), γ (4.0), so row 2 is γ and its Twice is
        // 8.
        d.SetIndexFieldNames(QStringLiteral("Code"));
        d.First();
        QCOMPARE(d.FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("Α"));
        QCOMPARE(d.FieldByName(QStringLiteral("Twice"))->AsFloat(), 3.0);
        QCOMPARE(d.RowAt(2).value(2).toDouble(), 8.0);
        // The upper-case Β finds the row stored as β.
        QVERIFY(d.Locate(QStringLiteral("Code"), {QStringLiteral("Β")}));
        d.Edit();
        d.FieldByName(QStringLiteral("Amount"))->SetValue(10.0);
        // Setting Amount during the edit recalculates Twice at once: 10 × 2 = 20.
        QCOMPARE(d.FieldByName(QStringLiteral("Twice"))->AsFloat(), 20.0);
        d.Post();
        // With the edit, the rows with Amount above 3 are β (10) and γ (4).
        d.SetFilter([](TEnhDataSet* ds) { return ds->FieldByName(QStringLiteral("Amount"))->AsFloat() > 3; });
        QCOMPARE(d.RecordCount(), 2);
        d.Delete();
        QCOMPARE(d.RecordCount(), 1);
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestDatasets)
#include "test_datasets.moc"
