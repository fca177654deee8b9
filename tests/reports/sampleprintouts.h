/*
 * Builds the sample rows and the two printout definitions that the layout tests lay out.
 * MovementColumns and MovementRows produce a table already sorted by company, person and date.
 * MaterialLines produces per-document tables keyed by Trn_Id, which TPrnMovements looks up row by
 * row once SetMaterials has been called. TPrnMovements sets all its behaviour through band events
 * in its constructor: the detail's beforePrint splits each converted amount into debit or credit
 * and adds it to the person level of m_sums and to the running balance, and the footers'
 * afterPrint events carry those sums up to company and report level. BeforeBuild clears this run
 * state, so each layout starts from zero; TPrnCompanies is a fixed layout with no events.
 */
#pragma once

// Printouts of the report tests: a movements printout per company and person
// (two nested groups with sums and running balances, a comments child band
// suppressed when empty, material sub-details, page breaks), and a plain
// framed list of companies.

#include "core/globaldata.h"
#include "reportengine/report.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportsums.h"

#include <QDate>
#include <QHash>
#include <QImage>

namespace varelo::sample {

// The column set shared by MovementRows and by the empty-table cases in the tests. COMPANY_CD and
// Prs_CD drive the two groups, AMNT, Side and IsEuro feed the amounts, and Trn_Id keys the
// materials lookup and the export.
inline TReportTable MovementColumns() {
    return TReportTable({{"COMPANY_CD", "Εταιρεία", TColumnType::Integer},
                         {"COMPANY", "Επωνυμία Εταιρείας"},
                         {"Prs_CD", "Κωδ.Προσώπου"},
                         {"FIRM", "Πρόσωπο"},
                         {"Trn_Dt", "Ημ/νία", TColumnType::Date},
                         {"TRN_CD", "Κωδ.Κίνησης"},
                         {"DESCR", "Αιτιολογία"},
                         {"AMNT", "Ποσό", TColumnType::Amount},
                         {"Side", "Πλευρά", TColumnType::Integer},
                         {"IsEuro", "Νόμισμα"},
                         {"Comment", "Σχόλια"},
                         {"Trn_Id", "Α/Α", TColumnType::Integer}});
}

// Rows in the order of company, person and date: every person has its rows,
// every third one a credit, every fifth one in drachmas, every fourth one
// with a comment.
inline TReportTable MovementRows(int companies, int persons, int rowsPerPerson) {
    // Person p takes firms[(p - 1) % 5], so persons 1 and 6 share a name while their Prs_CD codes
    // still differ.
    static const char* const firms[] = {"Οικοδομική Αιγαίου ΑΕ", "Παπαδόπουλος Γεώργιος",
                                        "Τεχνική Ηπείρου ΟΕ", "Σιδηρικά Κρήτης ΕΠΕ", "Μάρμαρα Θάσου ΑΕ"};
    // The code and description come from types[id % 3], so id 1 gets the payment, id 2 the credit
    // note and id 3 the purchase invoice. Side uses the same id % 3 == 0 test, so every row that
    // takes index 0 here is on the credit side.
    static const char* const types[][2] = {
        {"ΤΙΜ", "Τιμολόγιο Αγοράς"}, {"ΠΛΗ", "Πληρωμή με Επιταγή"}, {"ΠΙΣ", "Πιστωτικό Τιμολόγιο"}};
    TReportTable table = MovementColumns();
    // With zero companies, persons or rows the loops add nothing, and the table keeps only its
    // columns.
    table.Reserve(companies * persons * rowsPerPerson);
    // id counts across all companies and persons starting at 1, so it is unique and becomes
    // Trn_Id. Every modulo choice below depends on this running count, not on r.
    int id = 0;
    for (int c = 1; c <= companies; ++c)
        for (int p = 1; p <= persons; ++p)
            for (int r = 0; r < rowsPerPerson; ++r) {
                ++id;
                const auto& type = types[id % 3];
                // Amounts stay positive, between 100 and 2301, and only Side decides their sign.
                // For example, id 1 gives 100 * (37 % 23 + 1) + 0.5 = 1500.5, id 2 gives 601 and
                // id 3 gives 2000. Dates restart at 2003-01-01 for each person and step three days
                // a row. Prs_CD is padded to three digits.
                table.AddRow({c, QStringLiteral("Εργοληπτική %1 ΑΤΕ").arg(c),
                              QStringLiteral("Π%1").arg(p, 3, 10, QChar('0')),
                              QString::fromUtf8(firms[(p - 1) % 5]), QDate(2003, 1, 1).addDays(r * 3),
                              QString::fromUtf8(type[0]), QString::fromUtf8(type[1]),
                              100.0 * ((id * 37) % 23 + 1) + 0.5 * (id % 3), id % 3 == 0 ? 1 : 0,
                              id % 5 == 0 ? QStringLiteral("Drx") : QStringLiteral("Euro"),
                              id % 4 == 0 ? QStringLiteral("Εξόφληση; \"τελική\" δόση") : QString(), id});
            }
    return table;
}

// Material lines of some documents, keyed by Trn_Id.
inline QHash<int, TReportTable> MaterialLines(const QList<int>& documents) {
    // Each listed id gets the same two-line table, and a repeated id simply overwrites its entry.
    // Ids that are not listed have no entry, so the sub-detail lookup gets an empty table from
    // QHash::value.
    QHash<int, TReportTable> lines;
    for (int id : documents) {
        TReportTable t({{"MaterCode", "Κωδικός Υλικού"},
                        {"MaterDescr", "Περιγραφή Υλικού"},
                        {"Quantity", "Ποσότητα", TColumnType::Number},
                        {"Total", "Συνολική Αξία", TColumnType::Amount}});
        t.AddRow({QStringLiteral("ΤΣΙ-01"), QStringLiteral("Τσιμέντο σε σάκους"), 20.0, 150.0});
        t.AddRow({QStringLiteral("ΣΙΔ-12"), QStringLiteral("Σίδερο οπλισμού Φ12"), 1.5, 1230.4});
        lines.insert(id, t);
    }
    return lines;
}

// Copied into the printout at construction. comments is applied once to the child band's enabled
// flag, while the other two flags are read by band events each time those bands print.
struct TMovementOptions {
    bool summaryOnly = false;      // only the footers: no person headers, no rows
    bool comments = true;          // the comments line under a row that has one
    bool newPagePerPerson = false; // each person but the first of its company on a new page
};

// Movements per company and person, debit and credit with a running balance.
class TPrnMovements : public TReport {
public:
    // These index into m_sums: the first enum picks the sum column and the second the level.
    // m_sums is sized {3, 2} to match these counts.
    enum { Debit, Credit };
    enum { PersonLevel, CompanyLevel, ReportLevel };

    // The default context dereferences Global().Session, so a global must be set before
    // constructing with defaults; the tests do this in init.
    explicit TPrnMovements(TMovementOptions options = {},
                           const TReportContext& context = ReportContextOf(*Global().Session))
        : TReport(context), m_options(options) {
        SetTitle(QStringLiteral("Κινήσεις Προσώπων"));

        // The caption x positions 110, 137 and 164 line up with the detail's amount texts and with
        // AddSumTexts.
        TReportBand& header = AddPageHeader(19);
        header.AddLabel({0, 0, 120, 7}, QStringLiteral("Κινήσεις Καρτελλών / Προσώπων")).Font(12, true);
        header.AddPageNumber({150, 0, 40, 5}, QStringLiteral("Σελίδα:  ")).Right();
        header.AddCurrency({150, 5, 40, 5}).Right().Italic();
        header.AddBox({0, 12, 190, 6}, qRgb(230, 230, 230));
        header.AddLabel({1, 12, 18, 6}, QStringLiteral("Ημ/νία")).Bold();
        header.AddLabel({21, 12, 80, 6}, QStringLiteral("Αιτία Κίνησης / Παραστατικό")).Bold();
        header.AddLabel({110, 12, 26, 6}, QStringLiteral("Χρέωση (-)")).Bold().Right();
        header.AddLabel({137, 12, 26, 6}, QStringLiteral("Πίστωση (+)")).Bold().Right();
        header.AddLabel({164, 12, 25, 6}, QStringLiteral("Υπόλοιπο")).Bold().Right();

        // The company group is added first, so the person group nests inside it. newPageAfter
        // gives each company its own pages, which is why two companies make two pages in the
        // page-break test.
        TReportGroup& company = AddGroup(QStringLiteral("COMPANY_CD"));
        company.newPageAfter = true;
        TReportBand& companyHeader = company.AddHeader(7);
        companyHeader.AddLabel({0, 1, 22, 5}, QStringLiteral("Εταιρεία :")).Bold();
        companyHeader.AddField({22, 1, 10, 5}, QStringLiteral("COMPANY_CD")).Bold();
        companyHeader.AddField({34, 1, 120, 5}, QStringLiteral("COMPANY")).Bold();
        // Clearing here as well as after the company footer keeps the company level at zero for
        // each company. m_firstPerson lets the person header know not to break the page for a
        // company's first person.
        companyHeader.afterPrint = [this](TBandPrint&) {
            m_sums.Clear(CompanyLevel);
            m_firstPerson = true;
        };

        TReportGroup& person = AddGroup(QStringLiteral("Prs_CD"));
        TReportBand& personHeader = person.AddHeader(6);
        personHeader.AddLabel({4, 0.5, 20, 5}, QStringLiteral("Πρόσωπο :"));
        personHeader.AddField({24, 0.5, 16, 5}, QStringLiteral("Prs_CD"));
        personHeader.AddField({42, 0.5, 120, 5}, QStringLiteral("FIRM")).Elide();
        // m_firstPerson is cleared on every person header, suppressed or not. With
        // newPagePerPerson set, only the second and later persons of a company get NewPageBefore.
        personHeader.beforePrint = [this](TBandPrint& p) {
            if (m_options.summaryOnly) p.Suppress();
            if (m_options.newPagePerPerson && !m_firstPerson) p.NewPageBefore();
            m_firstPerson = false;
        };
        // Sums and balance start again with every person, printed or not.
        personHeader.afterPrint = [this](TBandPrint&) { ResetPerson(); };

        // The three amount texts read m_debit, m_credit and m_balance, which the detail's
        // beforePrint fills for the current row. Debit and credit print blank on zero, so only one
        // side shows; the balance shows zero, and only debit and credit carry the converted mark.
        TReportBand& detail = AddDetail(5).Framed();
        detail.AddField({1, 0, 18, 5}, QStringLiteral("Trn_Dt"));
        detail.AddField({21, 0, 10, 5}, QStringLiteral("TRN_CD"));
        detail.AddField({32, 0, 76, 5}, QStringLiteral("DESCR")).Elide();
        detail
            .AddText({110, 0, 26, 5},
                     [this](const TBandPrint&) { return Amount(m_debit, TZeroText::Blank, m_converted); })
            .Right()
            .Shrink();
        detail
            .AddText(
                {137, 0, 26, 5},
                [this](const TBandPrint&) { return Amount(m_credit, TZeroText::Blank, m_converted); })
            .Right()
            .Shrink();
        detail
            .AddText({164, 0, 25, 5},
                     [this](const TBandPrint&) { return Amount(m_balance, TZeroText::Shown); })
            .Right()
            .Shrink();
        // Each rule sits in the gap between two fields, for example 20 between the date ending at
        // 19 and the code starting at 21, and 136.5 between debit and credit.
        for (double x : {20.0, 109.0, 136.5, 163.5})
            detail.AddColumnRule(x);
        // All accumulation happens before the Suppress call, so a summary-only printout still
        // builds the same sums and balances. The suppressedBands test compares these sums against
        // a full printout. The balance is credit minus debit, so a debit of 1500.5 followed by a
        // credit of 2000 leaves 499.5.
        detail.beforePrint = [this](TBandPrint& p) {
            const double factor = Factor(p.Row().Text(QStringLiteral("IsEuro")));
            const double amount = p.Row().Number(QStringLiteral("AMNT")) * factor;
            const bool credit = p.Row().Int(QStringLiteral("Side")) == 1;
            m_converted = IsConverted(factor);
            m_debit = credit ? 0 : amount;
            m_credit = credit ? amount : 0;
            m_balance += m_credit - m_debit;
            m_sums.Add(Debit, m_debit);
            m_sums.Add(Credit, m_credit);
            if (m_options.summaryOnly) p.Suppress();
        };

        // The comment band frames only left, right and bottom, so it closes the detail's frame
        // under the row. With MovementRows only every fourth row has a comment, which gives 4
        // comment labels out of 16 rows in suppressedBands.
        TReportBand& comment = detail.AddChild(5).Framed(FrameLeft | FrameRight | FrameBottom);
        comment.enabled = m_options.comments;
        comment.AddLabel({21, 0, 15, 5}, QStringLiteral("Σχόλια:")).Italic();
        comment.AddField({36, 0, 150, 5}, QStringLiteral("Comment")).Italic().Wrap(true);
        comment.beforePrint = [](TBandPrint& p) {
            if (p.Row().Text(QStringLiteral("Comment")).isEmpty()) p.Suppress();
        };

        // The table is chosen per row by Trn_Id when the row prints. Rows whose id has no entry
        // get an empty table, and the tests expect the heading only under rows that have
        // materials.
        TReportBand& materials = detail.AddSubDetail(
            [this](const TRowRef& row) { return m_materials.value(row.Int(QStringLiteral("Trn_Id"))); }, 4.5);
        TReportBand& materialsHeader = materials.AddHeader(4.5);
        materialsHeader.AddLabel({25, 0, 25, 4.5}, QStringLiteral("Κωδικός Υλικού")).Font(7, true);
        materialsHeader.AddLabel({52, 0, 60, 4.5}, QStringLiteral("Περιγραφή Υλικού")).Font(7, true);
        materialsHeader.AddLabel({115, 0, 20, 4.5}, QStringLiteral("Ποσότητα")).Font(7, true).Right();
        materialsHeader.AddLabel({137, 0, 26, 4.5}, QStringLiteral("Συνολική Αξία")).Font(7, true).Right();
        materials.AddField({25, 0, 25, 4.5}, QStringLiteral("MaterCode")).Font(7);
        materials.AddField({52, 0, 60, 4.5}, QStringLiteral("MaterDescr")).Font(7).Elide();
        // With this format a quantity of 1.5 prints as "1,50", which subDetailPrintsUnderItsRow
        // checks.
        materials.AddField({115, 0, 20, 4.5}, QStringLiteral("Quantity"))
            .Font(7)
            .Right()
            .Format(QStringLiteral("0.00,"));
        materials.AddField({137, 0, 26, 4.5}, QStringLiteral("Total")).Font(7).Right().Shrink();

        // The footer shows the person level, then CarryUp passes those totals upward. The person
        // level itself is cleared by ResetPerson at the next person header.
        TReportBand& personFooter = person.AddFooter(7);
        personFooter.AddLabel({21, 1, 30, 5}, QStringLiteral("Σύνολα Προσώπου")).Bold();
        personFooter.AddField({52, 1, 56, 5}, QStringLiteral("FIRM")).Elide();
        AddSumTexts(personFooter, PersonLevel);
        personFooter.afterPrint = [this](TBandPrint&) { m_sums.CarryUp(PersonLevel); };

        // After printing, the company totals are carried to report level and then cleared. The 1.5
        // offset keeps the texts below the rule drawn at 0.5.
        TReportBand& companyFooter = company.AddFooter(8);
        companyFooter.AddRule(0.5, 110);
        companyFooter.AddLabel({21, 1.5, 30, 5}, QStringLiteral("Σύνολα Εταιρείας")).Bold();
        companyFooter.AddField({52, 1.5, 10, 5}, QStringLiteral("COMPANY_CD")).Bold();
        AddSumTexts(companyFooter, CompanyLevel, 1.5);
        companyFooter.afterPrint = [this](TBandPrint&) {
            m_sums.CarryUp(CompanyLevel);
            m_sums.Clear(CompanyLevel);
        };

        // Shows the report level, which holds every carried company total. The tests find the last
        // page by this closing label's exact text.
        TReportBand& summary = AddSummary(14);
        summary.AddRule(0.5);
        summary.AddLabel({21, 1.5, 40, 5}, QStringLiteral("Γενικά Σύνολα ")).Bold();
        AddSumTexts(summary, ReportLevel, 1.5);
        summary.AddLabel({0, 8, 190, 5}, QStringLiteral("Tέλος Εκτύπωσης")).Center().Italic();
    }

    // Replaces the whole map. Lookups happen only while the sub-detail prints, so this must be
    // called before layout for materials to appear.
    void SetMaterials(QHash<int, TReportTable> materials) { m_materials = std::move(materials); }

    // Exports carry each movement with its amount on its side, converted.
    std::unique_ptr<TReportSource> ExportRows() const override {
        return std::make_unique<TComputedSource>(
            Source().Clone(),
            QList<TReportColumn>{{"Prs_CD", "Κωδ.Προσώπου"},
                                 {"FIRM", "Πρόσωπο"},
                                 {"Trn_Dt", "Ημ/νία", TColumnType::Date},
                                 {"DESCR", "Αιτιολογία"},
                                 {"Comment", "Σχόλια"},
                                 {"Debit", "Χρέωση (-)", TColumnType::Amount},
                                 {"Credit", "Πίστωση (+)", TColumnType::Amount}},
            [euro = Context().euroMode](const TRowRef& row, QVariantList& out) {
                const double amount =
                    row.Number(QStringLiteral("AMNT")) * CurrencyFactor(row.Text(QStringLiteral("IsEuro")), euro);
                const bool credit = row.Int(QStringLiteral("Side")) == 1;
                out = {row[QStringLiteral("Prs_CD")], row[QStringLiteral("FIRM")], row[QStringLiteral("Trn_Dt")],
                       row[QStringLiteral("DESCR")], row[QStringLiteral("Comment")], credit ? 0.0 : amount,
                       credit ? amount : 0.0};
            });
    }
    // After a layout this holds that run's totals; the tests read the report level.
    const TReportSums& Sums() const { return m_sums; }

    // Without these resets, a second layout would continue the previous run's totals, balance and
    // first-person flag. buildingTwiceGivesTheSamePages depends on this.
    void BeforeBuild() override {
        m_sums.Reset();
        ResetPerson();
        m_debit = m_credit = 0;
        m_converted = false;
        m_firstPerson = true;
    }

private:
    // Called from the person header's afterPrint and from BeforeBuild, so each person's balance
    // starts at zero.
    void ResetPerson() {
        m_sums.Clear(PersonLevel);
        m_balance = 0;
    }

    // The lambdas capture level by value and read m_sums when the band prints, not when it is
    // added. Debits of 1500.5 and 601 against a credit of 2000 give a balance text of -101.5. The
    // default y of 1 suits the person footer, while the company footer and summary pass 1.5 to
    // clear their rules.
    void AddSumTexts(TReportBand& band, int level, double y = 1) {
        band.AddText({110, y, 26, 5},
                     [this, level](const TBandPrint&) { return Amount(m_sums.Value(level, Debit)); })
            .Right()
            .Bold()
            .Shrink();
        band.AddText({137, y, 26, 5},
                     [this, level](const TBandPrint&) { return Amount(m_sums.Value(level, Credit)); })
            .Right()
            .Bold()
            .Shrink();
        band.AddText({164, y, 25, 5},
                     [this, level](const TBandPrint&) {
                         return Amount(m_sums.Value(level, Credit) - m_sums.Value(level, Debit), TZeroText::Shown);
                     })
            .Right()
            .Bold()
            .Shrink();
    }

    TMovementOptions m_options;
    // Set by SetMaterials and read only through the sub-detail callback.
    QHash<int, TReportTable> m_materials;
    // Run state, reset by BeforeBuild.
    TReportSums m_sums{3, 2};
    double m_debit = 0;
    double m_credit = 0;
    double m_balance = 0;
    // Valid only for the row being printed; the detail's beforePrint sets it from that row's
    // factor.
    bool m_converted = false;
    bool m_firstPerson = true;
};

// The list of companies: code, name and date of entry, framed rows.
class TPrnCompanies : public TReport {
public:
    // The 16 mm header and 5 mm rows are the figures pageSetups uses to predict rows per page. The
    // detail fields read the three columns from Columns().
    explicit TPrnCompanies(const TReportContext& context = ReportContextOf(*Global().Session)) : TReport(context) {
        SetTitle(QStringLiteral("Κατάσταση Εταιριών"));
        TReportBand& header = AddPageHeader(16);
        header.AddLabel({0, 0, 120, 7}, QStringLiteral("Κατάσταση Εταιριών")).Font(12, true);
        header.AddImage({130, 0, 8, 8}, Logo());
        header.AddPageNumber({150, 0, 40, 5}, QStringLiteral("Σελίδα:  ")).Right();
        header.AddLabel({1, 10, 20, 5}, QStringLiteral("Κωδικός")).Bold();
        header.AddLabel({24, 10, 120, 5}, QStringLiteral("Περιγραφή")).Bold();
        header.AddLabel({150, 10, 39, 5}, QStringLiteral("Ημερομηνία Εισαγωγής")).Bold().Right();
        header.AddRule(15.5);

        TReportBand& detail = AddDetail(5).Framed();
        detail.AddField({1, 0, 20, 5}, QStringLiteral("CD")).Right();
        detail.AddField({24, 0, 120, 5}, QStringLiteral("DESCR")).Elide();
        detail.AddField({150, 0, 39, 5}, QStringLiteral("IN_DATE")).Right();
    }

    // A small picture for the heading: a blue square with a white cross.
    static QImage Logo() {
        // A 32 by 32 image whose cross arms are six pixels wide (13 to 18). It is drawn in an 8 by
        // 8 area of the header.
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(qRgb(0, 60, 160));
        for (int i = 0; i < 32; ++i)
            for (int w = 13; w < 19; ++w) {
                image.setPixel(i, w, qRgb(255, 255, 255));
                image.setPixel(w, i, qRgb(255, 255, 255));
            }
        return image;
    }

    // The tests build company rows on this column set; the names match the detail fields.
    static TReportTable Columns() {
        return TReportTable({{"CD", "Κωδικός", TColumnType::Integer},
                             {"DESCR", "Περιγραφή"},
                             {"IN_DATE", "Ημερομηνία Εισαγωγής", TColumnType::Date}});
    }
};

} // namespace varelo::sample
