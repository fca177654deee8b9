/*
 * Tests the materials window and the supplier materials dialog by driving them as a user would:
 * navigator actions, typed keys, button clicks and Enter on the grid. Each test starts from a
 * fresh TTestDatabase seeded by AddData. The article library is either never opened or is a
 * tables-only file made by MakeLibrary. Message boxes, yes/no questions, the print preview and the
 * article picker are replaced through hooks, so nothing blocks and each message can be compared.
 * init and cleanup install and reset those dialog hooks around every test.
 */
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "materials/articlelibrary.h"
#include "materials/materials.h"
#include "materials/ui/frmmaterials.h"
#include "materials/ui/frmmaterialsrel.h"
#include "reportengine/ui/frmpreview.h"
#include "support/errorof.h"
#include "support/testdatabase.h"
#include "ui/dbdlgedit.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "reportengine/report.h"
#include "ui/enhpagectrl.h"
#include "ui/images.h"

#include <QAction>
#include <QGroupBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace varelo;

namespace {

// The same per-character key presses as in the article search tests, so each edit passes through
// the box's own key handling.
void Type(QWidget* box, const QString& text)
{
    box->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Seeds one supplier Π01, materials Μ1 and Μ2, and a supplier code for Μ1 only; that link is what
// later keeps Μ1 from being deleted.
void AddData(TEnhDatabase* db)
{
    db->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM) VALUES (1, 'Π01', 'Αδρανή ΑΕ')"));
    const QString material =
        QStringLiteral("INSERT INTO MATERIALS (MaterialCode, MaterialDescription, DateInserted) VALUES (?, ?, ?)");
    db->Exec(material, {QStringLiteral("Μ1"), QStringLiteral("Άμμος"), QDate(2004, 3, 1)});
    db->Exec(material, {QStringLiteral("Μ2"), QStringLiteral("Χαλίκι"), QDate(2004, 3, 2)});
    db->Exec(QStringLiteral("INSERT INTO MATERIALSREL (MaterialCode, CD, SupCode) VALUES ('Μ1', 'Π01', 'ΑΜ-1')"));
}

// An article library file with only its tables; the window only needs it connected.
QString MakeLibrary(const QString& folder)
{
    const QString file = folder + QStringLiteral("/Stavix.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("makelibrary"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE farticle (LibCode3 TEXT, ArtCalcCode TEXT, ArtCode TEXT, ArtDescr TEXT, "
                              "MesCode TEXT, ArtStatus SMALLINT)"));
        q.exec(QStringLiteral("CREATE TABLE flibrary (LibCode3 TEXT)"));
        q.exec(QStringLiteral("CREATE TABLE fmeasure (MesCode TEXT, MesDescription TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("makelibrary"));
    return file;
}

} // namespace

class TestFrmMaterials : public QObject {
    Q_OBJECT
    QStringList m_messages;

private Q_SLOTS:
    // Runs before each test: messages are collected for comparison, and every question is answered
    // yes so that deletions go ahead without a prompt.
    void init()
    {
        m_messages.clear();
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_messages << text; };
        DialogHooks().question = [](QWidget*, const QString&) { return true; };
    }
    void cleanup()
    {
        DialogHooks() = {};
        // PreviewHook is reset too, because entersSavesRefusesAndDeletes installs one that
        // captures a local by reference.
        PreviewHook() = {};
    }

    // Open, insert, save, refuse a duplicate, refuse deleting a material a
    // supplier uses, delete one with its attachments; print.
    void entersSavesRefusesAndDeletes()
    {
        TTestDatabase t;
        AddData(t.db());
        TEnhDatabase library(QStringLiteral("nolibrary"));
        TFrmMaterials w(t.db(), &library);
        QCOMPARE(w.windowTitle(), QStringLiteral("Υλικά"));
        w.show();
        QVERIFY(!w.grpArticle->isEnabled()); // no article library
        QCOMPARE(w.grpArticle->title(), QStringLiteral("Συσχέτιση με κωδικό ΑΤΟΕ"));
        // Both seeded materials are listed and Μ1 is current, which the caption reflects.
        QCOMPARE(w.Materials()->RecordCount(), 2);
        QVERIFY(w.actPrint->isEnabled());
        QCOMPARE(w.GetCaption(), QStringLiteral("Μ1 - Άμμος"));
        QCOMPARE(w.GetRegistryIndex(), 24);

        // A new material goes to the card, code first, dated today.
        w.navigator->actInsert->trigger();
        QCOMPARE(w.pgcMain->currentWidget(), w.tsDetails);
        // The code can be typed only while inserting; after a post it turns read-only again, as
        // checked below.
        QVERIFY(!w.edCode->ReadOnly());
        QCOMPARE(w.Materials()->FieldByName(QStringLiteral("DateInserted"))->AsDate(), QDate::currentDate());
        Type(w.edCode, QStringLiteral("Μ3"));
        Type(w.edDescr, QStringLiteral("Τσιμέντο"));
        Type(w.edNotes, QStringLiteral("Σε σακιά"));
        w.navigator->actPost->trigger();
        QVERIFY(m_messages.isEmpty());
        // The new material is the third row listed, and its notes are stored.
        QCOMPARE(TMaterials(t.db()).List().at(2).notes, QStringLiteral("Σε σακιά"));
        QVERIFY(w.edCode->ReadOnly());

        // The same code again is refused and stays in entry.
        w.navigator->actInsert->trigger();
        // Lower-case "μ3" still collides with "Μ3": the code check ignores case.
        Type(w.edCode, QStringLiteral("μ3"));
        Type(w.edDescr, QStringLiteral("Άλλο"));
        w.navigator->actPost->trigger();
        QCOMPARE(m_messages, QStringList{"Ο Κωδικός υπάρχει ήδη"});
        // A refused post leaves the record in insert so the user can correct it; cancel then
        // discards it.
        QVERIFY(w.Materials()->IsEditing());
        w.navigator->actCancel->trigger();

        // Μ1 has a supplier code: it stays.
        m_messages.clear();
        QVERIFY(w.Materials()->Locate(QStringLiteral("MaterialCode"), {QStringLiteral("Μ1")}));
        // The question hook answers yes, so the refusal comes from the supplier link and not from
        // the user.
        w.navigator->actDelete->trigger();
        QCOMPARE(m_messages, QStringList{"Το υλικό έχει ήδη ανατεθεί σε προμηθευτή"});
        QVERIFY(TMaterials(t.db()).Exists(QStringLiteral("Μ1")));

        // Μ2 goes, and its attachment with it.
        t.db()->Exec(
            QStringLiteral("INSERT INTO FATTACHMENT (Id, MasterTableName, MasterId) VALUES (1, 'MATERIALS.DB', 'Μ2')"));
        QVERIFY(w.Materials()->Locate(QStringLiteral("MaterialCode"), {QStringLiteral("Μ2")}));
        // The full-attachment image shows while the current material has an attachment; Μ2 now has
        // one.
        QCOMPARE(w.GetImageIndex(), int(imgAttachmentFull));
        m_messages.clear();
        w.navigator->actDelete->trigger();
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!TMaterials(t.db()).Exists(QStringLiteral("Μ2")));
        QCOMPARE(t.db()->Scalar(QStringLiteral("SELECT count(*) FROM FATTACHMENT")).toInt(), 0);
        // With Μ2 gone, the current material has no attachment, so the plain image returns.
        QCOMPARE(w.GetImageIndex(), int(imgAttachment));

        int printed = -1;
        // The hook receives the report instead of a preview window; its two rows are Μ1 and Μ3,
        // the materials left.
        PreviewHook() = [&](TReport& report, QWidget*) { printed = report.Data().RowCount(); };
        w.actPrint->trigger();
        QCOMPARE(printed, 2);
    }

    // With the library connected the link group works: the search starts
    // from the material's link and its choice is written into the material.
    void articleLink()
    {
        TTestDatabase t;
        AddData(t.db());
        TEnhDatabase library(QStringLiteral("library"));
        TConnectionInfo info;
        info.file = MakeLibrary(t.folder());
        info.readOnly = true;
        library.Open(info);
        TFrmMaterials w(t.db(), &library);
        w.show();
        QVERIFY(w.grpArticle->isEnabled());
        // Seeded with "?" so that the check below proves the picker was called and was given an
        // empty link.
        TArticleKey asked{QStringLiteral("?"), QStringLiteral("?")};
        auto saved = TFrmMaterials::ArticlePicker();
        TFrmMaterials::ArticlePicker() = [&](QWidget*, TEnhDatabase* lib, const TArticleKey& link,
                                             TArticleChoice* choice) {
            asked = link;
            *choice = {QStringLiteral("ΟΙΚ"), QStringLiteral("2000"), QStringLiteral("M3")};
            // Returns true only when the window passes its own library, so the choice is applied
            // only if the right database was handed over.
            return lib == &library;
        };
        w.edArtCode->ButtonClick();
        // Restored before any check, so a failing QVERIFY cannot leave the fake picker installed
        // for later tests.
        TFrmMaterials::ArticlePicker() = saved;
        QVERIFY(asked.libCode.isEmpty() && asked.artCode.isEmpty());
        // The choice is written into the current material, which stays in edit until it is posted.
        QVERIFY(w.Materials()->IsEditing());
        w.Materials()->Post();
        const TMaterialRow m1 = TMaterials(t.db()).List().at(0);
        QCOMPARE(m1.libCode + m1.artCode + m1.mesCode, QStringLiteral("ΟΙΚ2000M3"));
        // An empty key starts the search at ΟΙΚ/2000, the same point the article search tests
        // expect.
        QCOMPARE(ArticleSearchStart(TArticleKey{}).libCode, QStringLiteral("ΟΙΚ"));
        QCOMPARE(ArticleSearchStart(TArticleKey{}).artCode, QStringLiteral("2000"));

        w.pgcMain->SetActivePage(w.tsDetails);
        // A screenshot is saved only when VARELO_SHOTS names a folder.
        const QString shots = qEnvironmentVariable("VARELO_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/materials.png"));
    }

    // The supplier's materials: only its rows, starting nearest to the line's
    // code; a new row belongs to the supplier; the choice hands back the
    // supplier code and the material's description.
    void supplierMaterials()
    {
        TTestDatabase t;
        AddData(t.db());
        // Π01 now has ΑΜ-1 and ΧΑ-7, while ΒΒ belongs to Π02 and must not appear in Π01's dialog.
        t.db()->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM) VALUES (2, 'Π02', 'Δομικά ΕΠΕ')"));
        t.db()->Exec(
            QStringLiteral("INSERT INTO MATERIALSREL (MaterialCode, CD, SupCode) VALUES ('Μ2', 'Π01', 'ΧΑ-7')"));
        t.db()->Exec(QStringLiteral("INSERT INTO MATERIALSREL (MaterialCode, CD, SupCode) VALUES ('Μ2', 'Π02', 'ΒΒ')"));
        TEnhDatabase library(QStringLiteral("nolibrary"));
        // The starting code "ΒΒ" is not one of Π01's codes, so the nearest code at or after it is
        // taken: in Greek letter order ΑΜ-1 < ΒΒ < ΧΑ-7, which gives ΧΑ-7 and its material Μ2,
        // Χαλίκι.
        TFrmMaterialsRel d(t.db(), &library, QStringLiteral("Π01"), QStringLiteral("Αδρανή ΑΕ"), QStringLiteral("ΒΒ"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Κατάσταση υλικών προμηθευτή: Αδρανή ΑΕ"));
        d.show();
        QCOMPARE(d.Codes()->RecordCount(), 2);
        QCOMPARE(d.SupplierCode(), QStringLiteral("ΧΑ-7"));
        QCOMPARE(d.MaterialDescription(), QStringLiteral("Χαλίκι"));
        QVERIFY(d.actSelect->isEnabled());

        d.navigator->actInsert->trigger();
        // The new row's CD is preset from the supplier given to the constructor.
        QCOMPARE(d.Codes()->FieldByName(QStringLiteral("CD"))->AsString(), QStringLiteral("Π01"));
        QVERIFY(!d.actMaterials->isEnabled()); // not over a row half typed
        d.Codes()->FieldByName(QStringLiteral("MaterialCode"))->SetValue(QStringLiteral("Μ2"));
        d.Codes()->FieldByName(QStringLiteral("SupCode"))->SetValue(QStringLiteral("ΧΑ-7"));
        // Selecting posts the row first; ΧΑ-7 already belongs to Π01, so the post is refused and
        // the dialog stays open.
        d.SelectClick();
        QCOMPARE(m_messages, QStringList{"Ο κωδικός υπάρχει ήδη"});
        QVERIFY(d.result() != QDialog::Accepted);
        d.Codes()->FieldByName(QStringLiteral("SupCode"))->SetValue(QStringLiteral("ΧΑ-8"));
        // With a free code the post goes through, and the dialog closes accepted and hands back
        // the new code.
        d.SelectClick();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.SupplierCode(), QStringLiteral("ΧΑ-8"));
        QCOMPARE(d.MaterialDescription(), QStringLiteral("Χαλίκι"));
        QVERIFY(d.actMaterials->isEnabled());

        // Enter on a row at rest chooses it.
        TFrmMaterialsRel e(t.db(), &library, QStringLiteral("Π01"), QStringLiteral("Αδρανή ΑΕ"), QStringLiteral("ΧΑ-8"));
        e.show();
        e.grdCodes->setFocus();
        // Enter goes to the grid, which has focus, and accepts the dialog with the current row.
        QTest::keyClick(e.grdCodes, Qt::Key_Return);
        QCOMPARE(e.result(), int(QDialog::Accepted));
        QCOMPARE(e.SupplierCode(), QStringLiteral("ΧΑ-8"));
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestFrmMaterials)
#include "test_frmmaterials.moc"
