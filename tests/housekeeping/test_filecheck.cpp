// The file check at login and file maintenance: nothing asked or changed on
// data that is up to date; a conversion only with a supervisor's consent;
// indexes made again through SQL; the numbering never moved back.
#include "data/enhdatabase.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "housekeeping/filecheck.h"
#include "housekeeping/maintenance.h"
#include "support/errorof.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

bool IndexExists(TEnhDatabase* db, const QString& physical)
{
    if (db->Engine() == TEngine::SQLite)
        return db->Exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {physical});
    return db->Exists(QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = ?"), {physical.toLower()});
}

int Counter(TEnhDatabase* db, const char* table)
{
    return db->Scalar(QStringLiteral("SELECT AUTOINC FROM FAUTOINC WHERE TABLENAME = ?"), {QString::fromUtf8(table)}).toInt();
}

} // namespace

class TestFileCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void upToDateDataAreLeftAlone()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        QVERIFY(RunFileCheck(db, true, [](bool) { return true; })); // the fixed rows come in once
        QVERIFY(db->Exists(QStringLiteral("SELECT 1 FROM ACCTRNTB WHERE CD = 'ΜΕ' AND SubSys = '2'")));
        QVERIFY(db->Exists(QStringLiteral("SELECT 1 FROM PRMS WHERE COMPANY_CD = -4 AND CD = '1' AND PrmVal = 'ΜΜ'")));
        QCOMPARE(db->Scalar(QStringLiteral("SELECT DESCR FROM SYSTEMS WHERE CD = '5'")).toString().trimmed(),
                 QStringLiteral("Κινήσεις Υλικών"));

        QStringList writes;
        db->SetTrace([&writes](const QString& sql, const QVariantList&) {
            const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (verb == QLatin1String("INSERT") || verb == QLatin1String("UPDATE") || verb == QLatin1String("CREATE") ||
                verb == QLatin1String("ALTER") || verb == QLatin1String("DELETE") || verb == QLatin1String("DROP"))
                writes << sql;
        });
        bool asked = false;
        QVERIFY(RunFileCheck(db, false, [&asked](bool) { return asked = true; }));
        db->SetTrace({});
        QVERIFY(!asked);
        QCOMPARE(writes, QStringList());
    }

    void conversionNeedsASupervisor()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        db->Exec(QStringLiteral("DROP TABLE FATTACHMENT"));
        QCOMPARE(PlanFileCheck(db).missingTables, QStringList{QStringLiteral("FATTACHMENT")});
        QList<bool> asked;
        auto agree = [&asked](bool supervisor) {
            asked << supervisor;
            return true;
        };
        // An ordinary user is told and stopped, whatever the answer.
        QVERIFY(!RunFileCheck(db, false, agree));
        QVERIFY(!db->TableExists(QStringLiteral("FATTACHMENT")));
        // A supervisor who stops to take a back-up first.
        QVERIFY(!RunFileCheck(db, true, [](bool) { return false; }));
        QVERIFY(!db->TableExists(QStringLiteral("FATTACHMENT")));
        QVERIFY(RunFileCheck(db, true, agree));
        QVERIFY(db->TableExists(QStringLiteral("FATTACHMENT")));
        QCOMPARE(asked, (QList<bool>{false, true}));
        QVERIFY(ConversionText(false).endsWith(QStringLiteral("Η λειτουργία της εφαρμογής θα σταματήσει τώρα.")));
        QVERIFY(ConversionText(true).contains(QStringLiteral("ή να συνεχίσετε με την μετατροπή.")));
    }

    // A database holding what the program does not make (a trigger of its
    // own, a column gone) is refused at login before anything changes.
    void foreignStructureRefused()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        AddFailingTrigger(db, QStringLiteral("FUSERS"), QStringLiteral("UPDATE"));
        QString message = ErrorOf([&] { RunFileCheck(db, true, [](bool) { return true; }); });
        QVERIFY2(message.startsWith(QStringLiteral("Η δομή των αρχείων δεν είναι αυτή που φτιάχνει η εφαρμογή:")) &&
                     message.contains(QStringLiteral("(trigger)")) && message.contains(QStringLiteral("FUSERS"), Qt::CaseInsensitive),
                 qPrintable(message));
        TTestDatabase u;
        u.db()->Exec(QStringLiteral("ALTER TABLE CASHTRN DROP COLUMN Notes"));
        message = ErrorOf([&] { RunFileCheck(u.db(), true, [](bool) { return true; }); });
        QVERIFY2(message.contains(QStringLiteral("λείπει το πεδίο CASHTRN.Notes")), qPrintable(message));
    }

    // A conversion step the engine refuses ends the check naming the table
    // (its description and file) and the cause.
    void conversionFailureNamesTheTable()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        const TTableDef& def = TCatalogue::Instance().Get(QStringLiteral("BANKS1TRN"));
        db->Exec(QStringLiteral("DROP TABLE BANKS1TRN"));
        // Another table holds an index by the name the new table's index needs.
        db->Exec(QStringLiteral("CREATE INDEX %1 ON PRSTRN (%2)")
                     .arg(db->Ident(PhysicalIndexName(def, def.indexes.first().name)), db->Ident(QStringLiteral("Trn_Id"))));
        const QString message = ErrorOf([&] { RunFileCheck(db, true, [](bool) { return true; }); });
        QVERIFY2(message.startsWith(QStringLiteral("Σφάλμα στο αρχείο Κινήσεις Τραπεζών - BANKS1TRN.DB.\n"
                                                   "Περιγραφή σφάλματος: \"")),
                 qPrintable(message));
        QVERIFY(message.endsWith(QLatin1Char('"')));
        QVERIFY(message.size() > 70); // the engine's text is there
    }

    void indexesMadeAgain()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        const TTableDef& def = TCatalogue::Instance().Get(QStringLiteral("PRSTRN"));
        const QString idate = PhysicalIndexName(def, QStringLiteral("IDate"));
        db->Exec(QStringLiteral("DROP INDEX %1").arg(db->Ident(idate)));
        QVERIFY(!IndexExists(db, idate));
        RebuildTableIndexes(db, {QStringLiteral("PRSTRN")}, false);
        QVERIFY(IndexExists(db, idate));
        QStringList tables;
        for (const TTableDef& d : TCatalogue::Instance().Tables())
            tables << d.name;
        QStringList steps;
        RebuildTableIndexes(db, tables, true, [&steps](const QString& s) { steps << s; });
        QVERIFY(IndexExists(db, idate));
        QVERIFY(steps.contains(QStringLiteral("Διαγραφή δεικτών του αρχείου PRSTRN...")));
        PackData(db);
    }

    // A table whose indexes cannot be made (rows that break a unique index)
    // is reported with its list line and the reason, left as it was, and the
    // run goes on with the next table; without a report it ends the run.
    void failedTableReportedAndSkipped()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        const QString iid = PhysicalIndexName(TCatalogue::Instance().Get(QStringLiteral("PERSONS")), QStringLiteral("IId"));
        const QString idate =
            PhysicalIndexName(TCatalogue::Instance().Get(QStringLiteral("PRSTRN")), QStringLiteral("IDate"));
        for (const QString& index : {iid, idate})
            db->Exec(QStringLiteral("DROP INDEX %1").arg(db->Ident(index)));
        db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM) VALUES (7, 'Π1', 'Α'), (7, 'Π2', 'Β')"));
        const QStringList tables{QStringLiteral("PERSONS"), QStringLiteral("PRSTRN")};
        QVERIFY(!ErrorOf([&] { RebuildTableIndexes(db, tables, false); }).isEmpty());
        QVERIFY(!IndexExists(db, idate)); // the run ended at the first table

        QStringList reported;
        RebuildTableIndexes(db, tables, false, {}, [&reported](const QString& table, const QString& reason) {
            reported << IndexRebuildFailedText(table, reason);
        });
        QCOMPARE(reported.size(), 1);
        QVERIFY2(reported[0].startsWith(QStringLiteral("Δεν αναδημιουργήθηκαν οι δείκτες γιά το αρχείο Καρτέλλες/Πρόσωπα "
                                                       "(PERSONS.DB).\nΑιτία: ")),
                 qPrintable(reported[0]));
        QVERIFY(!IndexExists(db, iid));
        QVERIFY(IndexExists(db, idate));
        QVERIFY(!db->InTransaction());
    }

    void numberingNeverMovesBack()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        AddMoneyReferenceData(db);
        const QString doc = QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, Trn_Dt, AMNT, "
                                           "Vat_perc, Prj_cd, CstCntr_Cd) VALUES (1, ?, 1, 'Π01', 'ΤΑΓ', '2026-01-01', "
                                           "1, '1', 'Ε01', '******')");
        db->Exec(doc, {120});
        db->Exec(QStringLiteral("DELETE FROM FAUTOINC"));
        db->Exec(QStringLiteral("INSERT INTO FAUTOINC (TABLENAME, AUTOINC) VALUES ('PRSTRN', 150)"));
        db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM) VALUES (40, 'Π40', 'Τελευταίος')"));
        db->Exec(QStringLiteral("INSERT INTO FAUTOINC (TABLENAME, AUTOINC) VALUES ('PERSONS', 7)"));
        RebuildNumbering(db);
        QCOMPARE(Counter(db, "PRSTRN"), 150); // higher already: kept
        QCOMPARE(Counter(db, "PERSONS"), 40); // behind the data: moved up
        db->Exec(QStringLiteral("INSERT INTO CHKS (Id, Company_cd, Trn_Id, Kind, Aa) VALUES (9, 1, 1, '1', 'Χ')"));
        RebuildNumbering(db);
        QCOMPARE(Counter(db, "CHKS"), 9); // a counter row that was missing
    }
};

QTEST_GUILESS_MAIN(TestFileCheck)
#include "test_filecheck.moc"
