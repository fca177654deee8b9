/*
 * Writes the document movements CSV in one pass over PersonMovementRows. Each row is compared with
 * the previous one's company and person. A change first closes the person, then the company with
 * footer lines, and then writes the new headings. Footers roll the person sums into the company
 * and the company sums into the report through TLevelSums, and a running balance restarts with
 * each person. The summary form still adds every document to the sums but drops the document
 * lines, the person headings and the materials file; company headings and all footers are still
 * written.
 */
#include "r1csv.h"

#include "core/formats.h"
#include "data/enhdatabase.h"
#include "reportengine/csvwriter.h"
#include "reportengine/report.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportsource.h"
#include "reports/prnr1.h"
#include "reports/statementsums.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace varelo {

QString MaterialsCsvPath(const QString& mainPath)
{
    // A ".csv" ending in any letter case is removed before the suffix is added, so "Κ.CSV" gives
    // "Κ_ΥΛΙΚΩΝ.csv". Any other ending stays, so "Κ.txt" gives "Κ.txt_ΥΛΙΚΩΝ.csv".
    const QFileInfo info(mainPath);
    QString name = info.fileName();
    if (name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        name.chop(4);
    return info.dir().filePath(name + QStringLiteral("_ΥΛΙΚΩΝ.csv"));
}

namespace {

// The document as the CSV writes it: form code, series " / ", number.
QString CsvDocument(const TRowRef& r)
{
    // For form "ΤΔ", series "Α" and number 12 the result is "ΤΔ Α / 12". With no series it is "ΤΔ
    // 12", with two spaces, and a number of 0 is left out.
    QString text;
    const QString form = r.Text(QStringLiteral("INV_CD")).trimmed();
    const QString series = r.Text(QStringLiteral("INV_SER")).trimmed();
    if (!form.isEmpty())
        text += form + QLatin1Char(' ');
    text += series.isEmpty() ? QStringLiteral(" ") : series + QStringLiteral(" / ");
    if (r.Int(QStringLiteral("INV_AA")) != 0)
        text += QString::number(r.Int(QStringLiteral("INV_AA")));
    return text;
}

class TR1CsvRun {
public:
    TR1CsvRun(TEnhDatabase* db, const TR1Criteria& c, const TReportContext& ctx) : m_db(db), m_c(c), m_ctx(ctx) {}

    TR1CsvFiles Run(const QString& path)
    {
        // The materials name stays empty unless that file is opened below.
        TR1CsvFiles files{path, {}};
        m_main.Open(path);
        const QStringList head = QStringLiteral("Κωδ.Προσώπου;Ημ/νία;Κωδ.Κίνησης;Αιτιολογια;Παραστατικό;Κωδ.Εργου;"
                                                "Περιγραφή;Κέντρο Κόστους;Σχόλια;;Χρεωσ.Ποσό(-);Πιστ.Ποσό(+);"
                                                "Χρεωσ.ΦΠΑ(-);Πιστ.ΦΠΑ;Υπόλοιπο")
                                     .split(QLatin1Char(';'));
        // The column names are set before the header line is written.
        m_main.SetColumnNames(head);
        m_main.WriteLine(head);
        const bool materials = m_c.printMaterials && !m_c.summary;
        if (materials) {
            files.materials = MaterialsCsvPath(path);
            m_lines.Open(files.materials);
            const QStringList lineHead =
                QStringLiteral("Κωδ.Προσώπου;Ημ/νία;Εργο;Παραστατικό;Κωδικός Υλικού;Περιγραφή Υλικού;Ποσότητα;"
                               "Τιμή Μονάδος;Εκπτωση %;Εκπτωση;Καθαρή Αξία;Αξία ΦΠΑ;Συνολική Αξία")
                    .split(QLatin1Char(';'));
            m_lines.SetColumnNames(lineHead);
            m_lines.WriteLine(lineHead);
        }

        std::unique_ptr<TReportSource> source = PersonMovementRows(m_db, m_c);
        const TReportTable schema(source->Columns());
        QVariantList values;
        QVariant company, person;
        bool any = false;
        // The previous row is kept because a person's or company's footer is written only once the
        // next row shows a change, and after the last row.
        QVariantList last;
        source->Rewind();
        while (source->Next(values)) {
            const TRowRef r(&schema, &values, 0);
            const QVariant rowCompany = r.Value(QStringLiteral("COMPANY_CD"));
            const QVariant rowPerson = r.Value(QStringLiteral("Prs_CD"));
            // The first row always counts as a new company. Persons are compared as text, so the
            // same code read with a different variant type does not start a new person.
            const bool newCompany = !any || rowCompany != company;
            // The person footer comes before the company footer so that the company sums include
            // the last person.
            if (any && (newCompany || rowPerson.toString() != person.toString()))
                PersonFooter(TRowRef(&schema, &last, 0));
            if (any && newCompany)
                CompanyFooter(TRowRef(&schema, &last, 0));
            if (newCompany)
                m_main.WriteLine({QString(), QStringLiteral("Εταιρεία: ") + r.Text(QStringLiteral("COMPANY_CD")),
                                  QString(), r.Text(QStringLiteral("CompanyName"))});
            // PersonFooter has already reset the person sums for a change, so this reset matters
            // for the first person. The running balance has no other reset.
            if (newCompany || rowPerson.toString() != person.toString()) {
                m_sums.person.Reset();
                m_running = 0;
                if (!m_c.summary)
                    m_main.WriteLine({QString(), QString(),
                                      QStringLiteral("Πρόσωπο: (%1) %2")
                                          .arg(r.Text(QStringLiteral("Prs_CD")), r.Text(QStringLiteral("Firm"))),
                                      QStringLiteral("ΑΦΜ:") + r.Text(QStringLiteral("AFM"))});
            }
            // The current company and person are updated only after the footers and headings,
            // since those compare against the previous values.
            company = rowCompany;
            person = rowPerson;
            any = true;
            Row(r);
            if (materials)
                Materials(r);
            // Kept for the footers; the next row is read into the other list,
            // so that neither is copied.
            last.swap(values);
        }
        // With no rows there are no person or company footers, but the grand total line is still
        // written, with its zero amounts blank.
        if (any) {
            PersonFooter(TRowRef(&schema, &last, 0));
            CompanyFooter(TRowRef(&schema, &last, 0));
        }
        // Three fields and seven blanks put the five sums in fields 11 to 15, under the header's
        // debit, credit, debit VAT, credit VAT and balance. The person footer (3 + 7) and company
        // footer (2 + 8) line up the same way.
        m_main.WriteLine(QStringList{QString(), QString(), QStringLiteral(" Γενικά Σύνολα ")} + Blanks(7) +
                         Sums(m_sums.report));
        m_main.Close();
        if (materials)
            m_lines.Close();
        return files;
    }

private:
    QString Money(double v) const { return AmountText(v, TZeroText::Blank, false, m_ctx.amountFormat); }
    static QStringList Blanks(int n) { return QStringList(n, QString()); }
    QStringList Sums(const TSides& s) const
    {
        // The five sums follow the header's order. Balance is credit plus credit VAT minus debit
        // and debit VAT.
        return {Money(s.debit), Money(s.credit), Money(s.debitVat), Money(s.creditVat), Money(s.Balance())};
    }

    void Row(const TRowRef& r)
    {
        // The currency factor scales both amount and VAT inside DocumentSides. The sums are added
        // before the summary check so that totals stay complete.
        const double factor = CurrencyFactor(r.Text(QStringLiteral("IsEuroPrs")), m_ctx.euroMode);
        const TSides s = DocumentSides(r.Value(QStringLiteral("TypeEffect")), r.Number(QStringLiteral("AMNT")),
                                       r.Number(QStringLiteral("Vat_amnt")), factor);
        m_sums.person.Add(s);
        // A credit of 100 with VAT 24 makes the running balance 124; a following debit of 50 with
        // VAT 12 brings it to 62.
        m_running += s.Balance();
        if (m_c.summary)
            return;
        QString comment = r.Text(QStringLiteral("Comment"));
        comment.replace(QStringLiteral("\r\n"), QStringLiteral(" \\ ")).replace(QLatin1Char('\n'), QStringLiteral(" \\ "));
        // The project code is written only when a project row matched it; the description column
        // comes from the same sub-select.
        const bool found = !r.Value(QStringLiteral("PrjFound")).isNull();
        m_main.WriteLine({r.Text(QStringLiteral("Prs_CD")), FormatDate(r.Date(QStringLiteral("Trn_Dt"))),
                          r.Text(QStringLiteral("TRN_CD")), r.Text(QStringLiteral("TrnDesc")), CsvDocument(r),
                          found ? r.Text(QStringLiteral("Prj_cd")) : QString(), r.Text(QStringLiteral("PrjDesc")),
                          r.Text(QStringLiteral("CstDesc")), comment,
                          IsConverted(factor) ? QStringLiteral("~") : QString(), Money(s.debit), Money(s.credit),
                          Money(s.debitVat), Money(s.creditVat), Money(m_running)});
    }

    void Materials(const TRowRef& r)
    {
        // One query per document reads its material lines by Trn_Id, in InvId order.
        QSqlQuery q = m_db->Exec(
            m_db->Expand(QStringLiteral("SELECT {MaterCode}, {MaterDescr}, {Quantity}, {UnitPrice}, {DiscountPerc}, "
                                        "{DiscountValue}, {NetValue}, {VatValue}, {Total} FROM {INV} "
                                        "WHERE {TrnId} = ? ORDER BY {InvId}")),
            {r.Value(QStringLiteral("Trn_Id"))});
        while (q.next()) {
            // A discount percentage or value of 0 leaves its field empty.
            const double perc = q.value(4).toDouble();
            const double discount = q.value(5).toDouble();
            m_lines.WriteLine({r.Text(QStringLiteral("Prs_CD")), FormatDate(r.Date(QStringLiteral("Trn_Dt"))),
                               r.Text(QStringLiteral("PrjDesc")), CsvDocument(r), q.value(0).toString(),
                               q.value(1).toString(), FormatFloat(QString(), q.value(2).toDouble()),
                               FormatFloat(QStringLiteral("0.00"), q.value(3).toDouble()),
                               perc == 0 ? QString() : FormatFloat(QStringLiteral("#.##"), perc) + QLatin1Char('%'),
                               discount == 0 ? QString() : FormatFloat(QStringLiteral("0.00"), discount) + QLatin1Char(' '),
                               Money(q.value(6).toDouble()), Money(q.value(7).toDouble()),
                               Money(q.value(8).toDouble())});
        }
    }

    // After the line is written, the person sums move into the company sums and start again at 0.
    void PersonFooter(const TRowRef& r)
    {
        m_main.WriteLine(QStringList{QString(), QString(),
                                     QStringLiteral("_Σύνολα Προσώπου:(%1) %2")
                                         .arg(r.Text(QStringLiteral("Prs_CD")), r.Text(QStringLiteral("Firm")))} +
                         Blanks(7) + Sums(m_sums.person));
        m_sums.company.Add(m_sums.person);
        m_sums.person.Reset();
    }

    // After the line is written, the company sums move into the report sums and start again at 0.
    void CompanyFooter(const TRowRef& r)
    {
        m_main.WriteLine(QStringList{QString(), QStringLiteral("Σύνολα Εταιρείας: ") + r.Text(QStringLiteral("COMPANY_CD"))} +
                         Blanks(8) + Sums(m_sums.company));
        m_sums.report.Add(m_sums.company);
        m_sums.company.Reset();
    }

    TEnhDatabase* m_db;
    // The criteria and context are held by reference, so the run must not outlive them. WriteR1Csv
    // keeps both alive for the whole run.
    const TR1Criteria& m_c;
    const TReportContext& m_ctx;
    TCsvWriter m_main;
    TCsvWriter m_lines;
    TLevelSums m_sums;
    double m_running = 0;
};

} // namespace

TR1CsvFiles WriteR1Csv(TEnhDatabase* db, const TR1Criteria& criteria, const TReportContext& context,
                       const QString& path)
{
    // A new run object each call starts all sums and the running balance at 0.
    TR1CsvRun run(db, criteria, context);
    return run.Run(path);
}

} // namespace varelo
