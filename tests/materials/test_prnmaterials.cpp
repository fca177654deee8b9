/*
 * Tests the two materials printouts and the supplier criteria dialog against a small data set from
 * AddData: four materials, two suppliers in PERSONS and four supplier links in MATERIALSREL. Each
 * printout gets rows built by its static Rows from the list of TMaterials or TMaterialsRel. The
 * rows are laid out with LayoutReport and checked in the text dump from DumpPages. TopOf turns
 * dump lines into vertical positions, which are compared with MaterialLineHeight and
 * MaterialNotesBandHeight. init sets the session's report line colour to 200,0,0 so frames appear
 * as #c80000 in the dump, and cleanup restores black and clears the preview hook.
 */
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "materials/materials.h"
#include "materials/materialsrel.h"
#include "materials/prnmaterials.h"
#include "materials/prnsuppliermaterials.h"
#include "materials/ui/frmprnsuppliermaterials.h"
#include "reportengine/reportlayout.h"
#include "reportengine/ui/frmpreview.h"
#include "support/testdatabase.h"
#include "ui/dblookupcombo.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace varelo;

namespace {

// All materials share library ΟΙΚ, article 2000, unit M3 and the date 1 March 2004. Empty notes
// are stored as NULL, while blank-only notes are stored as given.
void AddMaterial(TEnhDatabase* db, const QString& code, const QString& descr, const QString& notes)
{
    db->Exec(QStringLiteral("INSERT INTO MATERIALS (MaterialCode, MaterialDescription, LibCode3, ArtCode, MesCode, "
                            "DateInserted, MaterialNotes) VALUES (?, ?, 'ΟΙΚ', '2000', 'M3', ?, ?)"),
             {code, descr, QDate(2004, 3, 1), notes.isEmpty() ? QVariant() : QVariant(notes)});
}

// Μ1 and Μ4 have no notes, Μ2 has real notes and Μ3 only blanks, which covers each notes case. Μ3
// is linked to both suppliers, and Μ4 to none.
void AddData(TEnhDatabase* db)
{
    AddMaterial(db, QStringLiteral("Μ1"), QStringLiteral("Άμμος"), QString());
    AddMaterial(db, QStringLiteral("Μ2"), QStringLiteral("Χαλίκι"), QStringLiteral("Μόνο πλυμένο"));
    AddMaterial(db, QStringLiteral("Μ3"), QStringLiteral("Τσιμέντο"), QStringLiteral("  "));
    AddMaterial(db, QStringLiteral("Μ4"), QStringLiteral("Ασβέστης"), QString());
    const QString person = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM) VALUES (?, ?, ?)");
    db->Exec(person, {1, QStringLiteral("Π01"), QStringLiteral("Αδρανή ΑΕ")});
    db->Exec(person, {2, QStringLiteral("Π02"), QStringLiteral("Δομικά ΕΠΕ")});
    const QString rel = QStringLiteral("INSERT INTO MATERIALSREL (MaterialCode, CD, SupCode) VALUES (?, ?, ?)");
    db->Exec(rel, {QStringLiteral("Μ1"), QStringLiteral("Π01"), QStringLiteral("ΑΜ-1")});
    db->Exec(rel, {QStringLiteral("Μ2"), QStringLiteral("Π01"), QStringLiteral("ΧΑ-7")});
    db->Exec(rel, {QStringLiteral("Μ3"), QStringLiteral("Π01"), QStringLiteral("ΤΣ-3")});
    db->Exec(rel, {QStringLiteral("Μ3"), QStringLiteral("Π02"), QStringLiteral("9001")});
}

// The top of the first text of the page that reads exactly this, in 0.1 mm.
int TopOf(const QString& dump, const QString& text)
{
    // For a dump line of the form text x,y ... "content", group 1 is y and group 2 the quoted
    // content. MultilineOption lets ^ and $ match at each line, and the static object is compiled
    // once.
    static const QRegularExpression line(QStringLiteral("^text \\d+,(\\d+) .*\"(.*)\"$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(dump); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The quoted text must match in full, so "Μ1" would not match a line reading "Μ10".
        if (m.captured(2) == text)
            return m.captured(1).toInt();
    }
    // Returns -1 when the text is absent, which makes the callers' > 0 and ordering checks fail.
    return -1;
}

bool HasText(const QString& dump, const QString& text)
{
    // Quoting both ends matches a whole text item, not part of a longer one.
    return dump.contains(QLatin1Char('"') + text + QLatin1Char('"'));
}

} // namespace

class TestPrnMaterials : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A non-black colour lets the dump show that frames take the session colour.
    void init() { Global().Session->reportLineColour = qRgb(200, 0, 0); }
    void cleanup()
    {
        Global().Session->reportLineColour = qRgb(0, 0, 0);
        PreviewHook() = {};
    }

    // "Κατάσταση Υλικών": heading, column captions, one entry per material in
    // code order; the notes line only where there are notes, otherwise the
    // entry is one line (20 design pixels) high; frames in the line colour.
    void materialsPrintout()
    {
        TTestDatabase t;
        AddData(t.db());
        // Rows come out in code order, so row 0 is Μ1 and row 1 is Μ2.
        const TReportTable rows = TPrnMaterials::Rows(TMaterials(t.db()).List());
        QCOMPARE(rows.RowCount(), 4);
        QCOMPARE(rows.Row(1).Text(QStringLiteral("MaterialNotes")), QStringLiteral("Μόνο πλυμένο"));
        QCOMPARE(rows.Row(0).Date(QStringLiteral("DateInserted")), QDate(2004, 3, 1));

        TPrnMaterials printout(ReportContextOf(*Global().Session));
        QCOMPARE(printout.Title(), QStringLiteral("Κατάσταση Υλικών"));
        printout.SetData(rows);
        const QString dump = DumpPages(LayoutReport(printout));
        // Two-word captions break into two lines in their narrow columns.
        for (const char* text :
             {"Υλικά", "Κωδικός", "Περιγραφή", "Ημερομηνία", "Εισαγωγής", "Βιβλιοθήκη", "Κωδικός άρθρου", "Μονάδα",
              "Μέτρησης", "01/03/2004", "ΟΙΚ", "2000", "M3", "Μόνο πλυμένο", "Σελίδα:  1"})
            QVERIFY2(HasText(dump, QString::fromUtf8(text)), text);
        const int m1 = TopOf(dump, QStringLiteral("Μ1")), m2 = TopOf(dump, QStringLiteral("Μ2")),
                  m3 = TopOf(dump, QStringLiteral("Μ3")), m4 = TopOf(dump, QStringLiteral("Μ4"));
        QVERIFY2(m1 > 0, qPrintable(dump));
        // 5.3 mm is 53 in the dump's tenths of a millimetre; the checks below allow 1 unit for
        // rounding.
        QCOMPARE(qRound(MaterialLineHeight * 10), 53);
        QVERIFY(qAbs((m2 - m1) - MaterialLineHeight * 10) <= 1);      // Μ1 without notes
        // Μ2's entry is taller by its notes line, so Μ3 starts one notes band below Μ2.
        QVERIFY(qAbs((m3 - m2) - MaterialNotesBandHeight * 10) <= 1); // Μ2 with its notes line
        // Μ3's notes are two blanks, which count as none, so its entry is one line high.
        QVERIFY(qAbs((m4 - m3) - MaterialLineHeight * 10) <= 1);      // blanks are no notes
        QVERIFY(TopOf(dump, QStringLiteral("Μόνο πλυμένο")) > m2);
        // A line ending in " #c80000" is the red line colour as the dump writes it.
        QVERIFY(dump.contains(QStringLiteral(" #c80000\n")));
    }

    // "Κατάσταση υλικών προμηθευτή": grouped by supplier with its code and
    // name, the company's material, its description, the supplier's code and
    // the material's notes.
    void supplierPrintout()
    {
        TTestDatabase t;
        AddData(t.db());
        // Empty from and to bounds select every link, so there are four rows.
        const TReportTable rows = TPrnSupplierMaterials::Rows(TMaterialsRel(t.db()).List(QString(), QString()));
        QCOMPARE(rows.RowCount(), 4);
        TPrnSupplierMaterials printout(ReportContextOf(*Global().Session));
        QCOMPARE(printout.Title(), QStringLiteral("Κατάσταση υλικών προμηθευτή"));
        printout.SetData(rows);
        const QString dump = DumpPages(LayoutReport(printout));
        for (const char* text : {"Υλικά Προμηθευτών", "Κωδικός", "Περιγραφή", "Κωδικός προμηθευτή",
                                 "Προμηθευτής:", "Αδρανή ΑΕ", "Δομικά ΕΠΕ", "ΑΜ-1", "9001", "Μόνο πλυμένο"})
            QVERIFY2(HasText(dump, QString::fromUtf8(text)), text);
        const int p1 = TopOf(dump, QStringLiteral("Π01")), am = TopOf(dump, QStringLiteral("ΑΜ-1")),
                  xa = TopOf(dump, QStringLiteral("ΧΑ-7")), ts = TopOf(dump, QStringLiteral("ΤΣ-3")),
                  p2 = TopOf(dump, QStringLiteral("Π02")), code = TopOf(dump, QStringLiteral("9001"));
        const int notes = TopOf(dump, QStringLiteral("Μόνο πλυμένο"));
        // Under Π01 the links sort by the supplier's code: ΑΜ-1, ΤΣ-3, ΧΑ-7. Μ2's notes follow
        // ΧΑ-7, then the Π02 group with 9001.
        QVERIFY(p1 < am && am < ts && ts < xa && xa < notes && notes < p2 && p2 < code);
        // Consecutive entries without notes sit one material line apart, and the notes line sits
        // one line below its entry.
        QVERIFY(qAbs((ts - am) - MaterialLineHeight * 10) <= 1);
        QVERIFY(qAbs((xa - ts) - MaterialLineHeight * 10) <= 1);
        QVERIFY(qAbs((notes - xa) - MaterialLineHeight * 10) <= 1);
        QVERIFY(dump.contains(QStringLiteral(" #c80000\n")));
        // Exports carry the supplier on each line.
        QCOMPARE(printout.ExportTable().Column(0).name, QStringLiteral("CD"));
    }

    // The criteria dialog starts both bounds at the supplier; a run prints
    // the suppliers between them.
    void supplierCriteria()
    {
        TTestDatabase t;
        AddData(t.db());
        // The dialog opens for supplier Π02, and both bounds start there.
        TFrmPrnSupplierMaterials d(t.db(), QStringLiteral("Π02"));
        QCOMPARE(d.FromSupplier(), QStringLiteral("Π02"));
        QCOMPARE(d.ToSupplier(), QStringLiteral("Π02"));
        QCOMPARE(d.cbFrom->Description(), QStringLiteral("Δομικά ΕΠΕ"));
        QStringList printed;
        // The hook records each printed row's SupCode instead of showing the report.
        PreviewHook() = [&](TReport& report, QWidget*) {
            for (int i = 0; i < report.Data().RowCount(); ++i)
                printed << report.Data().Row(i).Text(QStringLiteral("SupCode"));
        };
        d.RunReport();
        // The range Π02 to Π02 prints only Π02's link.
        QCOMPARE(printed, QStringList{"9001"});
        // Choose(0) picks Π01, which widens the range to Π01–Π02 and so to all four links.
        d.cbFrom->Choose(0);
        QCOMPARE(d.FromSupplier(), QStringLiteral("Π01"));
        printed.clear();
        d.RunReport();
        QCOMPARE(printed, (QStringList{"ΑΜ-1", "ΤΣ-3", "ΧΑ-7", "9001"}));
    }
};

QTEST_MAIN(TestPrnMaterials)
#include "test_prnmaterials.moc"
