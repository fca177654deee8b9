// The money scenario from start to end: a supplier's invoice with two
// material lines, paid 60 % by cheque and 40 % in cash, the cheque paid from
// the bank account; then the supplier's statement balances at 0, the cash
// book shows the cash and the account statement the cheque.
#include "core/sessioncontext.h"
#include "data/cachedtable.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "money/dmcash.h"
#include "money/dmcashchks.h"
#include "money/dmcheques.h"
#include "money/dmdocuments.h"
#include "money/prnbanks1trn.h"
#include "reportengine/reportsource.h"
#include "reports/r1csv.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

class TestMoneyScenario : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void invoicePaidByChequeAndCash()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        AddMoneyReferenceData(db);
        db->Exec(QStringLiteral("UPDATE ACCTRNTB SET Prs = 1 WHERE CD = 'ΤΑΓ'")); // the supplier is credited
        const QString type = QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys, Prs, Banks) VALUES (?, ?, ?, ?, ?)");
        db->Exec(type, {"ΠΛΗ", "Πληρωμή προμηθευτή", "2", 0, QVariant()});
        db->Exec(type, {"ΑΝΑ", "Πληρωμή επιταγής", "4", QVariant(), 0});
        db->Exec(QStringLiteral("INSERT INTO BANKS (CD, DESCR) VALUES ('ΕΤΕ', 'Εθνική')"));
        db->Exec(QStringLiteral("INSERT INTO BANKS1 (Bank_Cd, Cd, Account, DESCR) VALUES ('ΕΤΕ', '01', '1234', 'Όψεως')"));
        TSessionContext ctx;
        ctx.companyCode = 1;
        ctx.userId = AddTestUser(db, QStringLiteral("boss"), true);
        ctx.supervisor = true;

        // The invoice and its two material lines.
        TDmDocuments docs(db, FrmId::Documents, ctx);
        TEnhTable* d = docs.Documents();
        d->Insert();
        d->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΤΑΓ"));
        d->FieldByName(QStringLiteral("Prs_CD"))->SetValue(QStringLiteral("Π01"));
        d->FieldByName(QStringLiteral("Vat_perc"))->SetValue(QStringLiteral("1"));
        d->FieldByName(QStringLiteral("INV_AA"))->SetValue(501);
        d->FieldByName(QStringLiteral("Trn_Dt"))->SetValue(QDate(2026, 3, 2));
        d->FieldByName(QStringLiteral("AMNT"))->SetValue(0.0);
        docs.BeginLines();
        for (const auto& [quantity, price] : {std::pair{10.0, 50.0}, std::pair{2.0, 250.0}}) {
            TCachedTable* l = docs.Lines();
            l->Insert();
            l->FieldByName(QStringLiteral("MaterCode"))->SetValue(QStringLiteral("S-8"));
            l->FieldByName(QStringLiteral("VatCategory"))->SetValue(QStringLiteral("1"));
            l->FieldByName(QStringLiteral("Quantity"))->SetValue(quantity);
            l->FieldByName(QStringLiteral("UnitPrice"))->SetValue(price);
            l->Post();
        }
        docs.EndLines();
        QCOMPARE(d->FieldByName(QStringLiteral("AMNT"))->AsFloat(), 1000.0);
        QCOMPARE(d->FieldByName(QStringLiteral("Vat_amnt"))->AsFloat(), 230.0);

        // Its payment: 60 % by cheque, the rest in cash.
        TDmDocuments pays(db, FrmId::Payments, ctx);
        pays.InsertPayment(docs.SettleValues());
        pays.Documents()->FieldByName(QStringLiteral("TRN_CD"))->SetValue(QStringLiteral("ΠΛΗ"));
        pays.Documents()->Post();
        TDmCashChks settle(&pays, ctx);
        QStringList warnings;
        settle.OnInformation = [&](const QString& text) { warnings << text; };
        settle.Range();
        TEnhTable* chk = settle.Securities();
        chk->Insert();
        chk->FieldByName(QStringLiteral("Amnt"))->SetValue(738.0);
        chk->FieldByName(QStringLiteral("Aa"))->SetValue(QStringLiteral("ΕΤΕ-100"));
        chk->FieldByName(QStringLiteral("Bank_Cd"))->SetValue(QStringLiteral("ΕΤΕ"));
        chk->Post();
        settle.Cash()->Insert();
        QCOMPARE(settle.Cash()->FieldByName(QStringLiteral("Amnt"))->AsFloat(), 492.0);
        settle.Cash()->Post();
        QVERIFY(settle.Reconciled());
        QCOMPARE(warnings.size(), 1); // after the cheque alone

        // The cheque paid from the account.
        TDmCheques cheques(db, ctx);
        QVERIFY(cheques.Cheques()->Locate(QStringLiteral("Aa"), {QStringLiteral("ΕΤΕ-100")}));
        TBankMovement movement = cheques.PayProposal();
        movement.type = QStringLiteral("ΑΝΑ");
        cheques.Pay(movement);

        // The supplier's statement: the invoice credited, the payment debited, balance 0.
        TR1Criteria c = TR1Criteria::Defaults(QDate(2026, 12, 31));
        c.persons.from = QStringLiteral("Π01");
        QTemporaryDir dir;
        const TR1CsvFiles files = WriteR1Csv(db, c, TReportContext{}, dir.filePath(QStringLiteral("Π01.csv")));
        QFile f(files.main);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringDecoder greek("windows-1253");
        const QStringList lines = QString(greek(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Same day: the payment's type comes first, the invoice brings the balance back to 0.
        const QStringList payment = lines.filter(QStringLiteral(";ΠΛΗ;")).value(0).split(QLatin1Char(';'));
        QCOMPARE(payment.mid(10), (QStringList{"1.000,00", "", "230,00", "", "-1.230,00"}));
        const QStringList invoice = lines.filter(QStringLiteral(";ΤΑΓ;")).value(0).split(QLatin1Char(';'));
        QCOMPARE(invoice.mid(10), (QStringList{"", "1.000,00", "", "230,00", ""}));
        // The supplier's totals line is there once, with both sides and a balance of 0 (blank).
        const QStringList totals = lines.filter(QStringLiteral("_Σύνολα Προσώπου:(Π01)"));
        QCOMPARE(totals.size(), 1);
        const QStringList total = totals.first().split(QLatin1Char(';'));
        QCOMPARE(total.mid(10), (QStringList{"1.000,00", "1.000,00", "230,00", "230,00", ""}));

        // The cash book has the cash, the account statement the cheque.
        TDmCash cash(db, ctx);
        QVERIFY(cash.Rows()->Locate(QStringLiteral("Amnt"), {492.0}));
        QVERIFY(cash.CurrentIsLinked());
        TBankStatementCriteria statement = TBankStatementCriteria::ThisYear();
        statement.fromOn = statement.toOn = false;
        std::unique_ptr<TReportSource> rows = TPrnBanks1Trn::MovementRows(db, statement);
        const TReportTable schema(rows->Columns());
        QVariantList v;
        rows->Rewind();
        QVERIFY(rows->Next(v));
        QCOMPARE(v.value(schema.ColumnIndex(QStringLiteral("Debit"))).toDouble(), 738.0);
        QVERIFY(v.value(schema.ColumnIndex(QStringLiteral("Notes"))).toString().contains(QStringLiteral("ΕΤΕ-100")));
        QVERIFY(!rows->Next(v));
    }
};

QTEST_MAIN(TestMoneyScenario)
#include "test_moneyscenario.moc"
