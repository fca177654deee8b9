// The named operations that change several money rows at once: what each
// writes, what it refuses, and that one broken half-way leaves every row as
// it was, on its own and inside a caller's transaction.
#include "core/attachments.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"
#include "money/moneyoperations.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Payment 100 of company 1 (person Π01, 2026-03-10), settled by a cash row
// of 200 and a cheque (Id 7, number 555, status 0) of 300.
struct TFixture {
    // Each test slot builds its own fixture, so every case starts from this database with the rows
    // below and nothing left over from another case.
    TTestDatabase t;

    // The transaction type ΚΑΤ, bank ΕΤΕ and its account 01 are the values Pay() puts in the
    // movement, so a pay run names rows that are present.
    TFixture()
    {
        TEnhDatabase* db = t.db();
        AddMoneyReferenceData(db);
        db->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Banks) VALUES ('ΚΑΤ', 'Κατάθεση', '4', 1)"));
        db->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική')"));
        db->Exec(QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES ('ΕΤΕ', '01', '1234', 'Όψεως')"));
        // The payment's amount 500 is what its two settling rows add up to: 200 in cash plus the
        // cheque's 300.
        db->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, Prj_cd, "
                                "Trn_Dt, Vat_perc, AMNT) VALUES (1, 100, 2, 'Π01', 'ΤΑΓ', '******', '******', "
                                "'2026-03-10', '1', 500)"));
        db->Exec(QStringLiteral("INSERT INTO CASHTRN (Id, Company_cd, Trn_Id, Trn_Dt, Trn_Cd, Prs_Cd, Amnt) "
                                "VALUES (1, 1, 100, '2026-03-10', 'ΤΑΓ', 'Π01', 200)"));
        // The cheque starts at Status 0. payCheque expects 9 after a run, and every refusal or
        // rollback is checked by reading 0 back.
        db->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Trn_Id, Trn_Dt, Trn_cd, Prs_cd, Kind, Aa, Status, "
                                "Paid, Amnt, IsEuroChek, Pay_date, In_date, Partn_Cd) VALUES (7, 1, 100, '2026-03-10', "
                                "'ΤΑΓ', 'Π01', '1', '555', 0, '1', 300, 'Euro', '2026-05-01', '2026-03-10', '******')"));
    }
    TEnhDatabase* db() const { return t.db(); }
    // Expand turns the braced names into the database's own before Scalar runs the query, so each
    // check passes a query that yields one value.
    QVariant Value(const char* sql) const { return db()->Scalar(db()->Expand(QString::fromUtf8(sql))); }

    TPayChequeInput Pay() const
    {
        // Cheque 7 is the fixture's only security; payCheque reads its Status as 9 after a run, up
        // from the 0 stored above.
        TPayChequeInput in{7, 0, 9, {}};
        in.movement.company = 2; // the security's company is what counts
        in.movement.trnId = 100;
        in.movement.date = QDate(2026, 5, 1);
        in.movement.type = QStringLiteral("ΚΑΤ");
        // The same 300 as the cheque, which payCheque reads back as the movement's amount.
        in.movement.amount = 300;
        in.movement.account = {QStringLiteral("ΕΤΕ"), QStringLiteral("01")};
        return in;
    }
    // Trn_Id 100 and type ΤΑΓ are fixed, so two links differ only in company, date and person, the
    // values a move carries over.
    TPaymentLink Link(int company, const QDate& date, const QString& person) const
    {
        return {company, 100, date, QStringLiteral("ΤΑΓ"), person};
    }
};

} // namespace

// Every slot that touches the database builds a fresh TFixture; the data-driven slots get one per
// row.
class TestMoneyOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Paying books the cheque and writes its bank movement under the
    // cheque's company, once; a second run finds the status changed.
    void payCheque()
    {
        TFixture f;
        TPayCheque pay(f.Pay());
        pay.Run(f.db());
        // Status now holds the 9 the input asked for.
        QCOMPARE(f.Value("SELECT {Status} FROM {CHKS} WHERE {Id} = 7").toInt(), 9);
        QCOMPARE(f.Value("SELECT count(*) FROM {BANKS1TRN}").toInt(), 1);
        // Company 1 is the cheque's, although Pay() gave the movement company 2.
        QCOMPARE(f.Value("SELECT {Company_cd} FROM {BANKS1TRN}").toInt(), 1);
        QCOMPARE(f.Value("SELECT {Amnt} FROM {BANKS1TRN}").toDouble(), 300.0);
        QCOMPARE(f.Value("SELECT {Id} FROM {BANKS1TRN}").toInt(), pay.MovementId());
        QCOMPARE(ErrorOf([&] { TPayCheque(f.Pay()).Run(f.db()); }), QStringLiteral("Η εγγραφή έχει αλλάξει από άλλο χρήστη"));
        // Still one movement: the refused second run wrote nothing.
        QCOMPARE(f.Value("SELECT count(*) FROM {BANKS1TRN}").toInt(), 1);
    }

    void payChequeRefusesMissingValues_data()
    {
        // missing picks the one value the test clears: 0 the movement type, 1 the bank, 2 the
        // account, 3 the security.
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("type") << 0 << QStringLiteral("Το πεδίο \"Κωδικός Κίνησης\" πρέπει να έχει τιμή");
        QTest::newRow("bank") << 1 << QStringLiteral("Το πεδίο \"Τράπεζα\" πρέπει να έχει τιμή");
        QTest::newRow("account") << 2 << QStringLiteral("Το πεδίο \"Κωδικός Λογαριασμού\" πρέπει να έχει τιμή");
        // With no security chosen the refusal has its own message, not the required-field one.
        QTest::newRow("security") << 3 << QStringLiteral("Δεν έχει επιλεγεί αξιόγραφο για πληρωμή");
    }
    void payChequeRefusesMissingValues()
    {
        QFETCH(int, missing);
        QFETCH(QString, message);
        TFixture f;
        TPayChequeInput in = f.Pay();
        if (missing == 0) in.movement.type.clear();
        if (missing == 1) in.movement.account.bank.clear();
        if (missing == 2) in.movement.account.account.clear();
        if (missing == 3) in.securityId.clear();
        QCOMPARE(ErrorOf([&] { TPayCheque(in).Run(f.db()); }), message);
        // Status is still 0: each refusal comes before the cheque is touched.
        QCOMPARE(f.Value("SELECT {Status} FROM {CHKS} WHERE {Id} = 7").toInt(), 0);
    }

    // Each operation broken at its last write leaves every row as it was,
    // run on its own or inside a caller's transaction.
    void brokenHalfWayWritesNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("nested");
        // Each operation gets two rows, plain and with " nested" added to its tag, so all three
        // run both on their own and inside a caller's transaction.
        for (const char* op : {"pay", "move", "delete"}) {
            QTest::newRow(op) << QString::fromLatin1(op) << false;
            QTest::newRow(QByteArray(op).append(" nested").constData()) << QString::fromLatin1(op) << true;
        }
    }
    // Each case puts a failing trigger on one table and statement: pay's insert into BANKS1TRN,
    // move's update of CHKS, delete's delete from CHKS.
    void brokenHalfWayWritesNothing()
    {
        QFETCH(QString, operation);
        QFETCH(bool, nested);
        TFixture f;
        std::unique_ptr<TMoneyOperation> op;
        if (operation == QLatin1String("pay")) {
            AddFailingTrigger(f.db(), QStringLiteral("BANKS1TRN"), QStringLiteral("INSERT"));
            op = std::make_unique<TPayCheque>(f.Pay());
        } else if (operation == QLatin1String("move")) {
            AddFailingTrigger(f.db(), QStringLiteral("CHKS"), QStringLiteral("UPDATE"));
            // From company 1 and person Π01 to company 2 and person Π02, so a half-done move would
            // show in the checks on company 1 and Π01 below.
            op = std::make_unique<TMovePayment>(TMovePaymentInput{
                f.Link(1, QDate(2026, 3, 10), QStringLiteral("Π01")), f.Link(2, QDate(2026, 4, 1), QStringLiteral("Π02"))});
        } else {
            AddFailingTrigger(f.db(), QStringLiteral("CHKS"), QStringLiteral("DELETE"));
            // Company 1 and Trn_Id 100 name the fixture's payment.
            op = std::make_unique<TDeletePayment>(TDeletePaymentInput{1, 100});
        }
        bool failed = false;
        try {
            // The caller opens the transaction and writes a Comment first; op->Run then fails
            // inside it, so Commit is never reached.
            if (nested) {
                TTransaction tx(f.db());
                f.db()->Exec(QStringLiteral("UPDATE PRSTRN SET Comment = 'αλλαγή' WHERE Trn_Id = 100"));
                op->Run(f.db());
                tx.Commit();
            } else {
                op->Run(f.db());
            }
        } catch (const VareloError&) {
            failed = true;
        }
        // Every case must throw VareloError; a run that got through would leave failed false.
        QVERIFY(failed);
        // No transaction stays open after the failure, whether it is the operation's own or the
        // caller's.
        QVERIFY(!f.db()->InTransaction());
        // The caller's Comment, written before the operation, is gone as well: a failure inside a
        // caller's transaction takes the caller's earlier writes with it.
        QVERIFY(f.Value("SELECT {Comment} FROM {PRSTRN} WHERE {Trn_Id} = 100").toString().isEmpty());
        QCOMPARE(f.Value("SELECT {Status} FROM {CHKS} WHERE {Id} = 7").toInt(), 0);
        QCOMPARE(f.Value("SELECT count(*) FROM {BANKS1TRN}").toInt(), 0);
        // One cash row and one cheque are still under company 1 and person Π01: the move did not
        // carry them off, and the delete did not remove them.
        QCOMPARE(f.Value("SELECT count(*) FROM {CASHTRN} WHERE {Company_cd} = 1 AND {Prs_Cd} = 'Π01'").toInt(), 1);
        QCOMPARE(f.Value("SELECT count(*) FROM {CHKS} WHERE {Company_cd} = 1 AND {Prs_cd} = 'Π01'").toInt(), 1);
    }

    // A payment's rows follow its company, date and person; unchanged, or
    // not yet stored, nothing moves.
    void movePayment()
    {
        TFixture f;
        const TPaymentLink was = f.Link(1, QDate(2026, 3, 10), QStringLiteral("Π01"));
        // Old and new link are the same, so Run leaves Moved() false.
        TMovePayment same({was, was});
        same.Run(f.db());
        QVERIFY(!same.Moved());
        TMovePayment moved({was, f.Link(2, QDate(2026, 4, 1), QStringLiteral("Π02"))});
        moved.Run(f.db());
        QVERIFY(moved.Moved());
        // Each table has one row, so one value; || joins company, person and date into one string
        // to compare.
        for (const char* sql : {"SELECT {Company_cd} || {Prs_Cd} || {Trn_Dt} FROM {CASHTRN}",
                                "SELECT {Company_cd} || {Prs_cd} || {Trn_Dt} FROM {CHKS}"})
            QCOMPARE(f.Value(sql).toString(), QStringLiteral("2Π022026-04-01"));
    }

    // Deleting a payment's rows takes the cheque's attached files along;
    // a booked cheque (paid, its bank movement written) refuses it before
    // anything goes.
    void deletePayment()
    {
        {
            TFixture f;
            // Status 9 alone does not refuse the delete, as the second fixture below shows; the
            // movement written next is what does.
            f.db()->Exec(QStringLiteral("UPDATE CHKS SET Status = 9"));
            TBankMovement m;
            m.company = 1;
            m.trnId = 100;
            m.date = QDate(2026, 3, 20);
            m.amount = 50;
            m.type = QStringLiteral("ΠΛΗ");
            m.account = {QStringLiteral("ΕΤ"), QStringLiteral("01")};
            // A bank movement for company 1 and Trn_Id 100 makes the cheque booked.
            WriteBankMovement(f.db(), m);
            QCOMPARE(ErrorOf([&] { TDeletePayment({1, 100}).Run(f.db()); }),
                     QStringLiteral("Το αξιόγραφο 555 έχει πληρωθεί σε λογαριασμό τράπεζας και δεν μπορεί να διαγραφεί."));
            // The cash row stays: the refusal came before anything was deleted.
            QCOMPARE(f.Value("SELECT count(*) FROM {CASHTRN}").toInt(), 1);
        }
        // Set to paid by hand, no movement written: the payment may go.
        TFixture f;
        f.db()->Exec(QStringLiteral("UPDATE CHKS SET Status = 9"));
        TDeletePayment({1, 100}).Run(f.db());
        // The cash row and the cheque are both gone.
        QCOMPARE(f.Value("SELECT count(*) FROM {CASHTRN}").toInt(), 0);
        QCOMPARE(f.Value("SELECT count(*) FROM {CHKS}").toInt(), 0);
        QCOMPARE(f.Value("SELECT count(*) FROM {PRSTRN}").toInt(), 1); // the payment row is its window's to delete
    }
};

QTEST_GUILESS_MAIN(TestMoneyOperations)
#include "test_moneyoperations.moc"
