// Several tables saved together or not at all, several handlers on one event,
// the duplicate key that slips past a check, and many rows written at once
// that fail as any statement does.

#include "data/bulkinsert.h"
#include "data/cachedtable.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/unitofwork.h"
#include "data/vareloerror.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// A document (PRSTRN) with its material lines (INV, tied by TrnId).
struct Document {
    std::unique_ptr<TEnhTable> master;
    TCachedTable lines;
    std::unique_ptr<TUnitOfWork> unit;

    explicit Document(TEnhDatabase* db) : lines(db)
    {
        master = db->NewTable(QStringLiteral("PRSTRN"), false);
        master->SetAutoIncrement(QStringLiteral("Trn_Id"));
        master->Open();
        lines.SetTableName(QStringLiteral("INV"));
        lines.SetIndexFieldNames(QStringLiteral("InvId"));
        unit = std::make_unique<TUnitOfWork>(master.get());
        unit->AddDetail(&lines, QStringLiteral("Trn_Id"), QStringLiteral("TrnId"));
    }

    void NewDocument(const QString& person = QStringLiteral("Π001"))
    {
        master->Append();
        auto set = [this](const char* f, const QVariant& v) { master->FieldByName(QLatin1String(f))->SetValue(v); };
        set("COMPANY_CD", 1);
        set("FrmId", 1);
        set("Prs_CD", person);
        set("TRN_CD", QStringLiteral("ΤΙΜ"));
        set("CstCntr_Cd", QStringLiteral("******"));
        set("AMNT", 100.0);
        set("Prj_cd", QStringLiteral("******"));
        set("Trn_Dt", QDate(2026, 3, 1));
        set("Vat_perc", QStringLiteral("1"));
    }

    void AddLine(int invId, const QString& material, double quantity)
    {
        lines.Append();
        lines.FieldByName(QStringLiteral("InvId"))->SetValue(invId);
        lines.FieldByName(QStringLiteral("MaterCode"))->SetValue(material);
        lines.FieldByName(QStringLiteral("Quantity"))->SetValue(quantity);
        lines.Post();
    }
};

int Count(TEnhDatabase* db, const QString& table)
{
    return db->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db->Ident(table))).toInt();
}

QStringList Materials(TEnhDatabase* db)
{
    QStringList list;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {MaterCode} FROM {INV} ORDER BY {InvId}")));
    while (q.next())
        list << q.value(0).toString();
    return list;
}

} // namespace

class TestUnitOfWork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The document and its three lines reach the database together, and
    // nothing of them is seen by another workstation before the save.
    void masterAndDetailsSavedTogether()
    {
        TTestDatabase t;
        auto other = t.connectAgain();
        Document doc(t.db());
        doc.NewDocument();
        doc.AddLine(1, QStringLiteral("ΤΣΙ"), 10);
        doc.AddLine(2, QStringLiteral("ΑΜΜ"), 3);
        doc.AddLine(3, QStringLiteral("ΣΙΔ"), 7);
        QVERIFY(doc.unit->HasPendingUpdates());
        QCOMPARE(Count(other.get(), QStringLiteral("PRSTRN")), 0);
        QCOMPARE(Count(other.get(), QStringLiteral("INV")), 0);

        doc.unit->Save();
        QCOMPARE(doc.master->State(), TDataSetState::Browse);
        QVERIFY(!doc.unit->HasPendingUpdates());
        QCOMPARE(Count(other.get(), QStringLiteral("PRSTRN")), 1);
        QCOMPARE(Materials(other.get()), (QStringList{QStringLiteral("ΤΣΙ"), QStringLiteral("ΑΜΜ"), QStringLiteral("ΣΙΔ")}));
        // Every line carries the number the document got when it was saved.
        const int id = doc.master->FieldByName(QStringLiteral("Trn_Id"))->AsInteger();
        QVERIFY(id > 0);
        QCOMPARE(other->Scalar(other->Expand(QStringLiteral("SELECT count(*) FROM {INV} WHERE {TrnId} = ?")), {id}).toInt(), 3);
        QCOMPARE(doc.lines.RecordCount(), 3);
    }

    // A failure after the second line (the third line's key was taken by
    // another workstation meanwhile) writes nothing at all; the user sees
    // which field and can correct it and save again.
    void failureHalfWayWritesNothing()
    {
        TTestDatabase t;
        auto other = t.connectAgain();
        Document doc(t.db());
        // Numbered on insert, so that the racing row can take the same number.
        doc.master->SetAutoIncrementOnInsert(true);
        doc.NewDocument();
        doc.AddLine(1, QStringLiteral("ΤΣΙ"), 10);
        doc.AddLine(2, QStringLiteral("ΑΜΜ"), 3);
        doc.AddLine(3, QStringLiteral("ΣΙΔ"), 7);
        const int next = doc.master->FieldByName(QStringLiteral("Trn_Id"))->AsInteger();
        QVERIFY(next > 0);
        other->Exec(other->Expand(QStringLiteral("INSERT INTO {INV} ({TrnId}, {InvId}, {MaterCode}) VALUES (?, 3, 'ΞΕΝΟ')")),
                    {next});

        const QString error = ErrorOf([&] { doc.unit->Save(); });
        QVERIFY2(error.contains(QStringLiteral("υπάρχει ήδη")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("«")), qPrintable(error));
        QCOMPARE(Count(other.get(), QStringLiteral("PRSTRN")), 0);
        QCOMPARE(Materials(other.get()), QStringList{QStringLiteral("ΞΕΝΟ")});
        QVERIFY(!t.db()->InTransaction());
        // Still being entered, with its three lines pending.
        QCOMPARE(doc.master->State(), TDataSetState::Insert);
        QVERIFY(doc.unit->HasPendingUpdates());
        QCOMPARE(doc.lines.RecordCount(), 3);

        // Corrected, it saves.
        QVERIFY(doc.lines.Locate(QStringLiteral("InvId"), {3}));
        doc.lines.Edit();
        doc.lines.FieldByName(QStringLiteral("InvId"))->SetValue(4);
        doc.lines.Post();
        doc.unit->Save();
        QCOMPARE(Count(other.get(), QStringLiteral("PRSTRN")), 1);
        QCOMPARE(Count(other.get(), QStringLiteral("INV")), 4);
    }

    // Editing a line of a saved document puts the document into edit under
    // its lock; cancelling gives everything back; a delete takes the lines.
    void editCancelAndDeleteStored()
    {
        TTestDatabase t;
        auto other = t.connectAgain();
        Document doc(t.db());
        doc.NewDocument();
        doc.AddLine(1, QStringLiteral("ΤΣΙ"), 10);
        doc.AddLine(2, QStringLiteral("ΑΜΜ"), 3);
        doc.unit->Save();

        QVERIFY(doc.lines.Locate(QStringLiteral("InvId"), {1}));
        doc.lines.Delete();
        QCOMPARE(doc.master->State(), TDataSetState::Edit);
        QVERIFY(doc.master->Modified());
        // The other workstation cannot take the document meanwhile.
        auto second = other->NewTable(QStringLiteral("PRSTRN"), true);
        QVERIFY(!ErrorOf([&] { second->Edit(); }).isEmpty());
        doc.AddLine(5, QStringLiteral("ΠΛΙ"), 1);
        doc.unit->CancelAll();
        QCOMPARE(doc.master->State(), TDataSetState::Browse);
        QCOMPARE(doc.lines.RecordCount(), 2);
        QCOMPARE(Materials(other.get()), (QStringList{QStringLiteral("ΤΣΙ"), QStringLiteral("ΑΜΜ")}));

        // Changed and deleted lines are written on save.
        QVERIFY(doc.lines.Locate(QStringLiteral("InvId"), {2}));
        doc.lines.Edit();
        doc.lines.FieldByName(QStringLiteral("MaterCode"))->SetValue(QStringLiteral("ΑΜΜ-2"));
        doc.lines.Post();
        QVERIFY(doc.lines.Locate(QStringLiteral("InvId"), {1}));
        doc.lines.Delete();
        doc.master->Post();
        QCOMPARE(Materials(other.get()), QStringList{QStringLiteral("ΑΜΜ-2")});

        doc.master->Delete();
        QCOMPARE(Count(other.get(), QStringLiteral("PRSTRN")), 0);
        QCOMPARE(Count(other.get(), QStringLiteral("INV")), 0);
    }

    // The lines follow the document the user moves to.
    void detailsFollowTheMaster()
    {
        TTestDatabase t;
        Document doc(t.db());
        doc.NewDocument(QStringLiteral("Α"));
        doc.AddLine(1, QStringLiteral("ΤΣΙ"), 10);
        doc.unit->Save();
        doc.NewDocument(QStringLiteral("Β"));
        QCOMPARE(doc.lines.RecordCount(), 0);
        doc.AddLine(2, QStringLiteral("ΑΜΜ"), 3);
        doc.AddLine(3, QStringLiteral("ΣΙΔ"), 3);
        doc.unit->Save();
        doc.master->First();
        QCOMPARE(doc.lines.RecordCount(), 1);
        doc.master->Last();
        QCOMPARE(doc.lines.RecordCount(), 2);
    }

    // Two handlers on one event both run, in order; a removed one stops, even
    // when it is removed by a handler of the same firing.
    void severalHandlersPerEvent()
    {
        TTestDatabase t;
        auto table = t.db()->NewTable(QStringLiteral("COMPANIS"), true);
        TEnhDataSource source(table.get());
        QStringList log;
        table->OnNewRecord += [&](TEnhDataSet*) { log << QStringLiteral("rule"); };
        TEventGuard second = table->OnNewRecord.Add([&](TEnhDataSet*) { log << QStringLiteral("hook"); });
        TEventGuard third;
        third = table->OnNewRecord.Add([&](TEnhDataSet*) {
            log << QStringLiteral("once");
            third.Remove();
        });
        source.OnNewRecord += [&](TEnhDataSet*) { log << QStringLiteral("window"); };
        table->Insert();
        table->Cancel();
        QCOMPARE(log, (QStringList{QStringLiteral("rule"), QStringLiteral("hook"), QStringLiteral("once"),
                                   QStringLiteral("window")}));
        log.clear();
        {
            TEventGuards hooks;
            hooks << std::move(second);
            table->Insert();
            table->Cancel();
        }
        QCOMPARE(log, (QStringList{QStringLiteral("rule"), QStringLiteral("hook"), QStringLiteral("window")}));
        log.clear();
        table->Insert();
        table->Cancel();
        QCOMPARE(log, (QStringList{QStringLiteral("rule"), QStringLiteral("window")}));
    }

    // A key taken by another workstation after the checks ran: the message
    // names the fields as the dataset labels them, not the engine's text.
    void duplicateKeyNamesTheField()
    {
        TTestDatabase t;
        auto other = t.connectAgain();
        auto prms = t.db()->NewTable(QStringLiteral("PRMS"), true);
        prms->Append();
        prms->FieldByName(QStringLiteral("COMPANY_CD"))->SetValue(1);
        prms->FieldByName(QStringLiteral("CD"))->SetValue(QStringLiteral("ΑΒ"));
        other->Exec(other->Expand(QStringLiteral("INSERT INTO {PRMS} ({COMPANY_CD}, {CD}) VALUES (1, 'αβ')")));
        prms->FieldByName(QStringLiteral("CD"))->SetDisplayLabel(QStringLiteral("Κωδικός"));
        prms->FieldByName(QStringLiteral("COMPANY_CD"))->SetDisplayLabel(QStringLiteral("Εταιρία"));
        const QString error = ErrorOf([&] { prms->Post(); });
        QCOMPARE(error, QStringLiteral("Ο συνδυασμός των πεδίων «Εταιρία», «Κωδικός» υπάρχει ήδη σε άλλη εγγραφή."));
        QCOMPARE(prms->State(), TDataSetState::Insert);
        QCOMPARE(prms->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("ΑΒ"));
    }

    // A multi-row insert the engine refuses, whether in a full statement or
    // in the last one, gives the data layer's Greek message (not the
    // driver's text) and fails the caller's transaction: its commit says so
    // and keeps nothing, not even what was written before.
    void bulkInsertFailureWritesNothing_data()
    {
        QTest::addColumn<int>("at");         // the row at fault, of 8
        QTest::addColumn<QString>("code");   // and its code
        QTest::addColumn<bool>("byTrigger"); // refused by a trigger, or a duplicate key
        QTest::addColumn<QString>("message");
        const QString duplicate = QStringLiteral("Η τιμή του πεδίου «Κωδικός» υπάρχει ήδη σε άλλη εγγραφή.");
        const QString refused = QStringLiteral("Η γραμμή απορρίπτεται");
        QTest::newRow("duplicate key, full statement") << 2 << QStringLiteral("k0001") << false << duplicate;
        QTest::newRow("duplicate key, last statement") << 8 << QStringLiteral("k0007") << false << duplicate;
        QTest::newRow("trigger, full statement") << 3 << QStringLiteral("X") << true << refused;
        QTest::newRow("trigger, last statement") << 8 << QStringLiteral("X") << true << refused;
    }
    void bulkInsertFailureWritesNothing()
    {
        QFETCH(int, at);
        QFETCH(QString, code);
        QFETCH(bool, byTrigger);
        QFETCH(QString, message);
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        if (byTrigger)
            RefuseRowsWith(db, QStringLiteral("PERSONS"), QStringLiteral("CD"), code, message);
        TTransaction tx(db);
        db->Exec(db->Expand(QStringLiteral("INSERT INTO {PERSONS} ({Id}, {CD}, {FIRM}) VALUES (?, ?, ?)")),
                 {1000, QStringLiteral("Z0000"), QStringLiteral("Γραμμένο πριν")});
        // Three rows a statement: rows 1-6 go in full statements, 7-8 at Flush.
        const QString error = ErrorOf([&] {
            TBulkInsert rows(db, QStringLiteral("PERSONS"), {"Id", "CD", "FIRM"}, 3);
            for (int i = 1; i <= 8; ++i)
                rows.Add({i, i == at ? code : QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')),
                          QStringLiteral("Πρόσωπο %1").arg(i)});
            rows.Flush();
        });
        if (byTrigger) {
            QVERIFY2(error.startsWith(QStringLiteral("Σφάλμα βάσης δεδομένων")) && error.contains(message),
                     qPrintable(error));
            QVERIFY2(!error.contains(QStringLiteral("Unable")), qPrintable(error));
        } else {
            QCOMPARE(error, message);
        }
        QVERIFY(ErrorOf([&] { tx.Commit(); }).contains(QStringLiteral("δεν αποθηκεύτηκε καμία αλλαγή")));
        QCOMPARE(Count(db, QStringLiteral("PERSONS")), 0);
    }
};

QTEST_GUILESS_MAIN(TestUnitOfWork)
#include "test_unitofwork.moc"
