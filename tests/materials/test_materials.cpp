/*
 * Tests the data rules that TMaterials and TMaterialsRel install on a TEnhTable: required fields,
 * duplicate codes, references to materials and persons, and guards on deleting or changing rows
 * that other tables still use. Each test seeds a fresh TTestDatabase through the small Add
 * helpers. It then opens a table with OpenTable, installs the rules before Open, and appends,
 * edits, posts or deletes. ErrorOf yields the error text a step raises, or an empty string when
 * the step succeeds. The database is then queried directly to confirm what was actually stored.
 */
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "materials/materials.h"
#include "materials/materialsrel.h"
#include "support/errorof.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace varelo;

namespace {

// Each person's FIRM is "Προμηθευτής " followed by the code, which supplierList checks as the
// supplier's name.
void AddPerson(TEnhDatabase* db, int id, const QString& code)
{
    db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM) VALUES (?, ?, ?)"),
             {id, code, QStringLiteral("Προμηθευτής ") + code});
}

// Every material gets the same fixed date, so DateInserted never decides a test.
void AddMaterial(TEnhDatabase* db, const QString& code, const QString& descr)
{
    db->Exec(QStringLiteral("INSERT INTO MATERIALS (MaterialCode, MaterialDescription, DateInserted) VALUES (?, ?, ?)"),
             {code, descr, QDate(2004, 3, 1)});
}

// Adds one MATERIALSREL row: the supplier's own code for a material.
void AddSupplierCode(TEnhDatabase* db, const QString& material, const QString& supplier, const QString& supCode)
{
    db->Exec(QStringLiteral("INSERT INTO MATERIALSREL (MaterialCode, CD, SupCode) VALUES (?, ?, ?)"),
             {material, supplier, supCode});
}

// A material document of the supplier with one line holding the supplier code.
void AddDocumentLine(TEnhDatabase* db, int trnId, const QString& supplier, const QString& supCode)
{
    // The document header names the supplier in Prs_CD; the other columns hold fixed values that
    // no test reads.
    db->Exec(QStringLiteral("INSERT INTO PRSTRN (COMPANY_CD, Trn_Id, FrmId, Prs_CD, TRN_CD, CstCntr_Cd, AMNT, Prj_cd, "
                            "Trn_Dt, Vat_perc) VALUES (1, ?, 3, ?, 'ΤΔΑ', '******', 10, '******', ?, '1')"),
             {trnId, supplier, QDate(2005, 1, 2)});
    // The line stores the supplier code in MaterCode, not the company material code; InvId is
    // trnId * 10, e.g. 50 for document 5.
    db->Exec(QStringLiteral("INSERT INTO INV (TrnId, InvId, MaterCode, Quantity) VALUES (?, ?, ?, 1)"),
             {trnId, trnId * 10, supCode});
}

// The table name is pasted into the SQL, so this helper suits only the fixed names these tests
// pass.
int Count(TEnhDatabase* db, const QString& table)
{
    return db->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

// Returns the table unopened, so that a rules object can be installed before Open.
std::unique_ptr<TEnhTable> OpenTable(TEnhDatabase* db, const QString& name)
{
    auto table = std::make_unique<TEnhTable>(db);
    table->SetTableName(name);
    return table;
}

} // namespace

class TestMaterials : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new material is dated today; a code taken in any capitalisation is
    // refused and the record stays in insert.
    void duplicateMaterialRefused()
    {
        TTestDatabase t;
        auto materials = OpenTable(t.db(), QStringLiteral("MATERIALS"));
        // The rules are installed before Open and Append, so the new record already carries
        // today's date.
        TMaterials(t.db()).InstallOn(materials.get());
        materials->Open();
        materials->Append();
        QCOMPARE(materials->FieldByName(QStringLiteral("DateInserted"))->AsDate(), QDate::currentDate());
        materials->FieldByName(QStringLiteral("MaterialCode"))->SetValue(QStringLiteral("ΤΣΙ-01"));
        materials->FieldByName(QStringLiteral("MaterialDescription"))->SetValue(QStringLiteral("Τσιμέντο"));
        materials->Post();

        materials->Append();
        // "τσι-01" differs from "ΤΣΙ-01" only in case and is refused.
        materials->FieldByName(QStringLiteral("MaterialCode"))->SetValue(QStringLiteral("τσι-01"));
        materials->FieldByName(QStringLiteral("MaterialDescription"))->SetValue(QStringLiteral("Άλλο"));
        QCOMPARE(ErrorOf([&] { materials->Post(); }), QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
        QVERIFY(materials->IsEditing());
        // A supplier's code never stands in the way of a material code.
        AddPerson(t.db(), 1, QStringLiteral("Π01"));
        AddSupplierCode(t.db(), QStringLiteral("ΤΣΙ-01"), QStringLiteral("Π01"), QStringLiteral("ΑΜΜ-02"));
        // The same pending record is reused: ΑΜΜ-02 is a supplier code of ΤΣΙ-01, yet as a
        // material code it is free.
        materials->FieldByName(QStringLiteral("MaterialCode"))->SetValue(QStringLiteral("ΑΜΜ-02"));
        materials->Post();
        // Two materials are stored, ΤΣΙ-01 and ΑΜΜ-02; the refused τσι-01 never was.
        QCOMPARE(TMaterials(t.db()).List().size(), 2);
    }

    // A material linked to a supplier stays, attachments and all; once its
    // supplier rows are gone it is deleted with its own attachments only.
    void deleteRefusedWhileLinked()
    {
        TTestDatabase t;
        AddPerson(t.db(), 1, QStringLiteral("Π01"));
        AddMaterial(t.db(), QStringLiteral("Μ1"), QStringLiteral("Άμμος"));
        AddMaterial(t.db(), QStringLiteral("Μ2"), QStringLiteral("Χαλίκι"));
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π01"), QStringLiteral("Σ-1"));
        // There are four attachments: ids 1 and 2 belong to Μ1 (table name in either case), 3 to
        // Μ2, and 4 to PERSONS.DB under the same id "Μ1".
        const QString attach =
            QStringLiteral("INSERT INTO FATTACHMENT (Id, MasterTableName, MasterId) VALUES (?, ?, ?)");
        t.db()->Exec(attach, {1, QStringLiteral("MATERIALS.DB"), QStringLiteral("Μ1")});
        t.db()->Exec(attach, {2, QStringLiteral("materials.db"), QStringLiteral("Μ1")});
        t.db()->Exec(attach, {3, QStringLiteral("MATERIALS.DB"), QStringLiteral("Μ2")});
        t.db()->Exec(attach, {4, QStringLiteral("PERSONS.DB"), QStringLiteral("Μ1")});
        // Only ids 1 and 2 count, because the table name matches ignoring case and the PERSONS.DB
        // row does not match.
        QCOMPARE(TMaterials(t.db()).AttachmentCount(QStringLiteral("Μ1")), 2);

        auto materials = OpenTable(t.db(), QStringLiteral("MATERIALS"));
        TMaterials(t.db()).InstallOn(materials.get());
        materials->Open();
        QVERIFY(materials->Locate(QStringLiteral("MaterialCode"), {QStringLiteral("Μ1")}));
        QCOMPARE(ErrorOf([&] { materials->Delete(); }), QStringLiteral("Το υλικό έχει ήδη ανατεθεί σε προμηθευτή"));
        QVERIFY(TMaterials(t.db()).Exists(QStringLiteral("Μ1")));
        // The refused delete removed no attachment either.
        QCOMPARE(Count(t.db(), QStringLiteral("FATTACHMENT")), 4);

        // With its supplier row gone, nothing holds Μ1 back.
        t.db()->Exec(QStringLiteral("DELETE FROM MATERIALSREL"));
        QCOMPARE(ErrorOf([&] { materials->Delete(); }), QString());
        QVERIFY(!TMaterials(t.db()).Exists(QStringLiteral("Μ1")));
        QCOMPARE(materials->RecordCount(), 1);
        // Μ2's attachment and the PERSONS.DB row both survive; only Μ1's two attachments went.
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FATTACHMENT WHERE Id IN (3, 4)")).toInt(), 2);
        // Four rows minus Μ1's two leaves two.
        QCOMPARE(Count(t.db(), QStringLiteral("FATTACHMENT")), 2);
    }

    // A supplier code is unique per supplier (case aside); another supplier
    // may use the same code.
    void supplierCodeUniquePerSupplier_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("supCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("other supplier, same code") << "Π02"
                                                   << "Σ-1" << QString();
        QTest::newRow("same supplier, other code") << "Π01"
                                                   << "Σ-2" << QString();
        QTest::newRow("same supplier, same code") << "Π01"
                                                  << "Σ-1"
                                                  << "Ο κωδικός υπάρχει ήδη";
        // Both the supplier and the code differ only in case from the stored Π01/Σ-1, and they
        // still collide.
        QTest::newRow("same supplier, other case") << "π01"
                                                   << "σ-1"
                                                   << "Ο κωδικός υπάρχει ήδη";
    }
    void supplierCodeUniquePerSupplier()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, supCode);
        QFETCH(QString, error);
        TTestDatabase t;
        AddPerson(t.db(), 1, QStringLiteral("Π01"));
        AddPerson(t.db(), 2, QStringLiteral("Π02"));
        AddMaterial(t.db(), QStringLiteral("Μ1"), QStringLiteral("Άμμος"));
        AddMaterial(t.db(), QStringLiteral("Μ2"), QStringLiteral("Χαλίκι"));
        // One row exists, Μ1 as Σ-1 for Π01; each case appends Μ2 with the given supplier and
        // code.
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π01"), QStringLiteral("Σ-1"));
        auto rel = OpenTable(t.db(), QStringLiteral("MATERIALSREL"));
        // The supplier given here presets CD on each appended row, as the next check shows.
        TMaterialsRel(t.db()).InstallOn(rel.get(), supplier);
        rel->Open();
        rel->Append();
        QCOMPARE(rel->FieldByName(QStringLiteral("CD"))->AsString(), supplier);
        rel->FieldByName(QStringLiteral("MaterialCode"))->SetValue(QStringLiteral("Μ2"));
        rel->FieldByName(QStringLiteral("SupCode"))->SetValue(supCode);
        QCOMPARE(ErrorOf([&] { rel->Post(); }), error);
        // One row is stored before, and two after a successful post.
        QCOMPARE(Count(t.db(), QStringLiteral("MATERIALSREL")), error.isEmpty() ? 2 : 1);
    }

    // A row must name an existing material and an existing person.
    void supplierRowPointsSomewhere_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("error");
        // Lower-case "μ1" is accepted: the material lookup ignores case.
        QTest::newRow("both exist") << "μ1"
                                    << "Π01" << QString();
        QTest::newRow("no material") << "Μ9"
                                     << "Π01"
                                     << "Δεν υπάρχει υλικό με κωδικό \"Μ9\"";
        QTest::newRow("no person") << "Μ1"
                                   << "Π09"
                                   << "Δεν υπάρχει πρόσωπο με κωδικό \"Π09\"";
        // An empty material code is reported as a field needing a value, not as an unknown
        // material.
        QTest::newRow("material empty") << ""
                                        << "Π01"
                                        << "Το πεδίο \"Κωδικός Υλικού\" πρέπει να έχει τιμή";
    }
    void supplierRowPointsSomewhere()
    {
        QFETCH(QString, material);
        QFETCH(QString, supplier);
        QFETCH(QString, error);
        TTestDatabase t;
        AddPerson(t.db(), 1, QStringLiteral("Π01"));
        AddMaterial(t.db(), QStringLiteral("Μ1"), QStringLiteral("Άμμος"));
        auto rel = OpenTable(t.db(), QStringLiteral("MATERIALSREL"));
        // No supplier is given here, so CD is set by hand below.
        TMaterialsRel(t.db()).InstallOn(rel.get());
        rel->Open();
        rel->Append();
        rel->FieldByName(QStringLiteral("MaterialCode"))->SetValue(material);
        rel->FieldByName(QStringLiteral("CD"))->SetValue(supplier);
        rel->FieldByName(QStringLiteral("SupCode"))->SetValue(QStringLiteral("Σ-1"));
        QCOMPARE(ErrorOf([&] { rel->Post(); }), error);
        // A refused post keeps the row in insert; a successful one leaves it.
        QCOMPARE(rel->IsEditing(), !error.isEmpty());
    }

    // Document lines hold the supplier code: while a line of THIS supplier's
    // documents holds it, the row is neither deleted nor given another code
    // or supplier. Lines of another supplier's documents do not count, and a
    // change of the company material or of the letter case is harmless.
    void guardsOfUsedCodes_data()
    {
        QTest::addColumn<QString>("lineSupplier"); // whose document holds "Σ-1"; empty: none
        QTest::addColumn<QString>("change");       // "delete", or the field and its new value
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        const QString noDelete =
            QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις παραστατικών με αυτό το υλικό");
        const QString noChange =
            QStringLiteral("Δεν μπορεί να γίνει Αλλαγή!! Υπάρχουν Κινήσεις παραστατικών με αυτό το υλικό");
        QTest::newRow("delete, unused") << ""
                                        << "delete"
                                        << "" << QString();
        QTest::newRow("delete, used by this supplier") << "Π01"
                                                       << "delete"
                                                       << "" << noDelete;
        QTest::newRow("delete, used by another supplier") << "Π02"
                                                          << "delete"
                                                          << "" << QString();
        QTest::newRow("new code, used") << "Π01"
                                        << "SupCode"
                                        << "Σ-9" << noChange;
        QTest::newRow("new code, used by another supplier") << "Π02"
                                                            << "SupCode"
                                                            << "Σ-9" << QString();
        QTest::newRow("new supplier, used") << "Π01"
                                            << "CD"
                                            << "Π02" << noChange;
        QTest::newRow("new supplier, unused") << ""
                                              << "CD"
                                              << "Π02" << QString();
        // "σ-1" is treated as the same code as "Σ-1", so no guard fires.
        QTest::newRow("other case, used") << "Π01"
                                          << "SupCode"
                                          << "σ-1" << QString();
        // Changing the company material keeps both supplier and code, so the document lines are
        // unaffected.
        QTest::newRow("other material, used") << "Π01"
                                              << "MaterialCode"
                                              << "Μ2" << QString();
    }
    void guardsOfUsedCodes()
    {
        QFETCH(QString, lineSupplier);
        QFETCH(QString, change);
        QFETCH(QString, value);
        QFETCH(QString, error);
        TTestDatabase t;
        AddPerson(t.db(), 1, QStringLiteral("Π01"));
        AddPerson(t.db(), 2, QStringLiteral("Π02"));
        AddMaterial(t.db(), QStringLiteral("Μ1"), QStringLiteral("Άμμος"));
        AddMaterial(t.db(), QStringLiteral("Μ2"), QStringLiteral("Χαλίκι"));
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π01"), QStringLiteral("Σ-1"));
        if (!lineSupplier.isEmpty())
            AddDocumentLine(t.db(), 5, lineSupplier, QStringLiteral("Σ-1"));
        TMaterialsRel rules(t.db());
        // Only a line in Π01's own documents counts as use of Π01's Σ-1.
        QCOMPARE(rules.SupplierCodeInUse(QStringLiteral("Π01"), QStringLiteral("Σ-1")), lineSupplier == "Π01");

        auto rel = OpenTable(t.db(), QStringLiteral("MATERIALSREL"));
        rules.InstallOn(rel.get());
        rel->Open();
        if (change == QLatin1String("delete")) {
            QCOMPARE(ErrorOf([&] { rel->Delete(); }), error);
            // After a successful delete the only row is gone; after a refusal it stays.
            QCOMPARE(Count(t.db(), QStringLiteral("MATERIALSREL")), error.isEmpty() ? 0 : 1);
            return;
        }
        rel->Edit();
        // The column named by the case, CD, SupCode or MaterialCode, gets the new value.
        rel->FieldByName(change)->SetValue(value);
        QCOMPARE(ErrorOf([&] { rel->Post(); }), error);
        // Read straight from the database: after a refusal the stored value must still be the old
        // one, which the table keeps in OldValues.
        const QString stored = t.db()->Scalar(QStringLiteral("SELECT %1 FROM MATERIALSREL").arg(change)).toString();
        QCOMPARE(stored,
                 error.isEmpty() ? value : rel->OldValues().value(rel->FieldByName(change)->Index()).toString());
    }

    // A changed row is refused a code its supplier already has.
    void changedCodeMustBeFree()
    {
        TTestDatabase t;
        AddPerson(t.db(), 1, QStringLiteral("Π01"));
        AddMaterial(t.db(), QStringLiteral("Μ1"), QStringLiteral("Άμμος"));
        AddMaterial(t.db(), QStringLiteral("Μ2"), QStringLiteral("Χαλίκι"));
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π01"), QStringLiteral("Σ-1"));
        AddSupplierCode(t.db(), QStringLiteral("Μ2"), QStringLiteral("Π01"), QStringLiteral("Σ-2"));
        auto rel = OpenTable(t.db(), QStringLiteral("MATERIALSREL"));
        TMaterialsRel(t.db()).InstallOn(rel.get());
        // The edit below relies on the first row in this index's order being Μ1's Σ-1, so that
        // changing it to Σ-2 collides with Μ2's row.
        rel->SetIndexName(QStringLiteral("ICdSupCode"));
        rel->Open();
        rel->Edit();
        rel->FieldByName(QStringLiteral("SupCode"))->SetValue(QStringLiteral("Σ-2"));
        // Σ-2 already belongs to Π01's Μ2 row, so the changed row is refused.
        QCOMPARE(ErrorOf([&] { rel->Post(); }), QStringLiteral("Ο κωδικός υπάρχει ήδη"));
    }

    // The printout's list: by supplier and supplier code, within the bounds;
    // an empty bound does not bound.
    void supplierList_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("all") << ""
                             << "" << QStringList{"Π01:Α-1", "Π01:Β-1", "Π02:Α-1", "Π03:Γ-1"};
        // The bounds are inclusive: from Π02 to Π02 yields Π02's row.
        QTest::newRow("one") << "Π02"
                             << "Π02" << QStringList{"Π02:Α-1"};
        QTest::newRow("from") << "Π02"
                              << "" << QStringList{"Π02:Α-1", "Π03:Γ-1"};
        QTest::newRow("to") << ""
                            << "Π01" << QStringList{"Π01:Α-1", "Π01:Β-1"};
    }
    void supplierList()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, codes);
        TTestDatabase t;
        // Adds persons Π01, Π02 and Π03, whose names AddPerson derives from their codes.
        for (int i = 1; i <= 3; ++i)
            AddPerson(t.db(), i, QStringLiteral("Π0%1").arg(i));
        AddMaterial(t.db(), QStringLiteral("Μ1"), QStringLiteral("Άμμος"));
        // The rows are inserted out of order, so the expected lists prove sorting by supplier and
        // then by code, e.g. Π01's Α-1 before its Β-1.
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π03"), QStringLiteral("Γ-1"));
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π01"), QStringLiteral("Β-1"));
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π02"), QStringLiteral("Α-1"));
        AddSupplierCode(t.db(), QStringLiteral("Μ1"), QStringLiteral("Π01"), QStringLiteral("Α-1"));
        QStringList got;
        // Every row carries the material's description and the supplier's name, joined in from the
        // other tables.
        for (const TSupplierMaterialRow& r : TMaterialsRel(t.db()).List(from, to)) {
            got << r.supplier + QLatin1Char(':') + r.supCode;
            QCOMPARE(r.materialDescr, QStringLiteral("Άμμος"));
            QCOMPARE(r.supplierName, QStringLiteral("Προμηθευτής ") + r.supplier);
        }
        QCOMPARE(got, codes);
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestMaterials)
#include "test_materials.moc"
