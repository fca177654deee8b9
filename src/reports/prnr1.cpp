/*
 * Lays out a report of people's document movements, grouped by company and then by person, with
 * each document's amount and VAT split into debit and credit sides. The criteria choose between
 * one row per document with gross totals in the last two columns and two rows with the gross
 * totals below. They also decide whether detail rows, cost centres, comments and material lines
 * print. Sums run through band callbacks during the build: each detail row adds to the person's
 * sums, the person footer adds those to the company's, and the company footer moves those into the
 * report's.
 */
#include "prnr1.h"

#include "core/formats.h"
#include "data/enhdatabase.h"
#include "reportengine/listlayout.h"
#include "reportengine/reportformats.h"

#include <QSqlQuery>

namespace varelo {

namespace {

// Measures in millimetres: the height of one text line and the padding inside a cell.
constexpr double LineH = 4.6;
constexpr double Pad = 0.8;

// Columns across the 190 mm of a portrait page.
using TCol = TPrintColumn;
// Each column is an x and a width, and together they tile the width, e.g. A4 runs from 172.5 to
// 190. The two spans each cover two amount columns and hold the gross totals on the second line.
constexpr TCol Date{0, 18}, Type{18, 11}, Paper{29, 37}, PrjCode{66, 14}, PrjDesc{80, 40};
constexpr TCol A1{120, 17.5}, A2{137.5, 17.5}, A3{155, 17.5}, A4{172.5, 17.5};
constexpr TCol DebitSpan{120, 35}, CreditSpan{155, 35};

QRectF Cell(const TCol& c, double y, double h = LineH)
{
    return ColumnCell(c, y, h, Pad);
}

QList<TReportColumn> MaterialColumns()
{
    return {{QStringLiteral("MaterCode"), QStringLiteral("Κωδικός Υλικού")},
            {QStringLiteral("MaterDescr"), QStringLiteral("Περιγραφή Υλικού")},
            {QStringLiteral("Quantity"), QStringLiteral("Ποσότητα"), TColumnType::Number},
            {QStringLiteral("UnitPrice"), QStringLiteral("Τιμή Μονάδος"), TColumnType::Number},
            {QStringLiteral("DiscountPerc"), QStringLiteral("Εκπτωση %"), TColumnType::Number},
            {QStringLiteral("DiscountValue"), QStringLiteral("Εκπτωση"), TColumnType::Number},
            {QStringLiteral("NetValue"), QStringLiteral("Καθαρή Αξία"), TColumnType::Number},
            {QStringLiteral("VatValue"), QStringLiteral("Αξία ΦΠΑ"), TColumnType::Number},
            {QStringLiteral("Total"), QStringLiteral("Συνολική Αξία"), TColumnType::Number}};
}

} // namespace

QString TPrnR1::DocumentText(const TRowRef& row)
{
    // Document code, series and number: code X, series A and number 15 give "X A 15", while number
    // 0 gives "X A".
    QString text = row.Text(QStringLiteral("INV_CD")).trimmed() + QLatin1Char(' ') +
                   row.Text(QStringLiteral("INV_SER")).trimmed();
    const int number = row.Int(QStringLiteral("INV_AA"));
    if (number != 0)
        text += QLatin1Char(' ') + QString::number(number);
    return text.trimmed();
}

QString TPrnR1::Money(double value, bool converted) const
{
    // Money and Shown differ in the zero text they pass to Amount, and Shown always passes false
    // for conversion.
    return Amount(value, TZeroText::Blank, converted);
}

QString TPrnR1::Shown(double value) const
{
    return Amount(value, TZeroText::Shown, false);
}

void TPrnR1::BeforeBuild()
{
    // Every sum starts again at each build: previewing, printing and
    // exporting give the same pages.
    m_sums.Reset();
    // The current row, the currency factor and the first-person flag also start fresh, so no value
    // from an earlier build carries into this one.
    m_row.Reset();
    m_factor = 1;
    m_firstPerson = true;
}

std::unique_ptr<TReportSource> TPrnR1::ExportRows() const
{
    return Source().Clone();
}

TPrnR1::TPrnR1(const TReportContext& context, TEnhDatabase* db, const TR1Criteria& criteria) : TReport(context), m_db(db), m_criteria(criteria)
{
    SetTitle(QStringLiteral("Κινήσεις Παραστατικών  Προσώπων"));
    // The bottom margin is kept between 8 and 80: 5 becomes 8 and 100 becomes 80.
    Page().margins.setBottom(std::clamp(criteria.bottomMargin, 8, 80));
    // The order matters, because BuildFooters reaches the groups through Group(0) and Group(1),
    // which BuildHeader creates as company and person.
    BuildHeader();
    BuildDetail();
    BuildFooters();
}

void TPrnR1::BuildHeader()
{
    const bool one = m_criteria.creditsInOneColumn;
    TReportBand& header = AddPageHeader(22);
    header.AddLabel({0, 0, 150, 7}, QStringLiteral("Κινήσεις Καρτελλών / Προσώπων")).Font(12, true);
    header.AddPageNumber({150, 0, 40, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddCurrency({150, 6, 40, 5}).Right().Bold();
    header.AddBox({0, 12, 190, 10}, qRgb(235, 235, 235)).lineColour = true;
    header.AddLabel(Cell(Date, 16), QStringLiteral("Ημ/νία")).Bold();
    // The heading spans Type and Paper less padding at both ends: x 18.8, width 46.4.
    header.AddLabel({Type.x + Pad, 16, Paper.x + Paper.w - Type.x - 2 * Pad, LineH},
                    QStringLiteral("Αιτία Κίνησης / Παραστατικό"))
        .Bold();
    header.AddLabel({PrjCode.x + Pad, 16, PrjCode.w + PrjDesc.w - 2 * Pad, LineH},
                    QStringLiteral("Κωδ. Εργου / Περιγραφή"))
        .Bold();
    // With credits in one column the debit heading covers A1 to A3 (52.5 wide) and the credit
    // heading only A4, which then holds the gross credit.
    const TCol debitHead = one ? TCol{120, 52.5} : DebitSpan;
    const TCol creditHead = one ? A4 : CreditSpan;
    header.AddLabel(Cell(debitHead, 12.4), QStringLiteral("Χρέωση (-)")).Bold().Center();
    header.AddLabel(Cell(creditHead, 12.4), QStringLiteral("Πίστωση (+)")).Bold().Center();
    header.AddLabel(Cell(A1, 17), QStringLiteral("ΠΟΣΟ")).Bold().Right();
    header.AddLabel(Cell(A2, 17), QStringLiteral("Φ. Π. Α.")).Bold().Right();
    header.AddLabel(Cell(A3, 17), one ? QStringLiteral("ΣΥΝΟΛΟ") : QStringLiteral("ΠΟΣΟ")).Bold().Right();
    header.AddLabel(Cell(A4, 17), one ? QStringLiteral("ΣΥΝΟΛΟ") : QStringLiteral("ΦΠΑ")).Bold().Right();

    TReportGroup& company = AddGroup(QStringLiteral("COMPANY_CD"));
    TReportBand& companyHead = company.AddHeader(LineH + 2);
    // Marks each company's first person, so pagePerPerson never breaks before it; the company
    // footer already starts each company on a new page.
    companyHead.beforePrint = [this](TBandPrint&) { m_firstPerson = true; };
    companyHead.AddText({0, 1, 190, LineH}, [](const TBandPrint& p) {
        return QStringLiteral("Εταιρεία :  ") + p.Row().Text(QStringLiteral("COMPANY_CD")) + QStringLiteral("  ") +
               p.Row().Text(QStringLiteral("CompanyName"));
    }).Bold();

    TReportGroup& person = AddGroup(QStringLiteral("Prs_CD"));
    TReportBand& personHead = person.AddHeader(LineH + 1.5);
    personHead.AddText({2, 0.8, 188, LineH}, [](const TBandPrint& p) {
        return QStringLiteral("Πρόσωπο :  ") + p.Row().Text(QStringLiteral("Prs_CD")) + QStringLiteral("  ") +
               p.Row().Text(QStringLiteral("Firm"));
    }).Bold().Elide();
    personHead.beforePrint = [this](TBandPrint& p) {
        // The person's sums start here, shown or not.
        m_sums.person.Reset();
        // Summary mode hides the header. Otherwise, with pagePerPerson, every person after the
        // company's first starts a new page, and the flag clears in both cases.
        if (m_criteria.summary)
            p.Suppress();
        else if (m_criteria.pagePerPerson && !m_firstPerson)
            p.NewPageBefore();
        m_firstPerson = false;
    };
}

void TPrnR1::BuildDetail()
{
    const bool one = m_criteria.creditsInOneColumn;
    // One column needs one text line per document. Two columns need two lines (9.8 high), the
    // second holding the gross totals and the description.
    TReportBand& detail = AddDetail(one ? LineH + 0.6 : 2 * LineH + 0.6);
    detail.AddRule(one ? LineH + 0.5 : 2 * LineH + 0.5).lineColour = true;
    detail.beforePrint = [this](TBandPrint& p) {
        const TRowRef& r = p.Row();
        // The factor and the sides are kept in members for this band's amount texts to read.
        m_factor = Factor(r.Text(QStringLiteral("IsEuroPrs")));
        m_row = DocumentSides(r.Value(QStringLiteral("TypeEffect")), r.Number(QStringLiteral("AMNT")),
                              r.Number(QStringLiteral("Vat_amnt")), m_factor);
        // Sums are added before the decision to suppress, so summary mode still totals the hidden
        // rows.
        m_sums.person.Add(m_row);
        if (m_criteria.summary)
            p.Suppress();
    };
    detail.AddField(Cell(Date, 0), QStringLiteral("Trn_Dt"));
    detail.AddField(Cell(Type, 0), QStringLiteral("TRN_CD"));
    detail.AddText(Cell(Paper, 0), [](const TBandPrint& p) { return DocumentText(p.Row()); }).Elide();
    detail.AddField(Cell(PrjCode, 0), QStringLiteral("Prj_cd")).Elide();
    detail.AddField(Cell(PrjDesc, 0), QStringLiteral("PrjDesc")).Elide();
    // Builds a text for one TSides field chosen by member pointer, read from m_row when the text
    // prints.
    auto amount = [this](double TSides::*side, bool negate = false) {
        return [this, side, negate](const TBandPrint&) {
            const double v = m_row.*side;
            return Money(negate ? -v : v, IsConverted(m_factor));
        };
    };
    detail.AddText(Cell(A1, 0), amount(&TSides::debit)).Right().Shrink();
    detail.AddText(Cell(A2, 0), amount(&TSides::debitVat)).Right().Shrink();
    auto grossDebit = [this](const TBandPrint&) { return Money(m_row.GrossDebit(), IsConverted(m_factor)); };
    auto grossCredit = [this](const TBandPrint&) { return Money(m_row.GrossCredit(), IsConverted(m_factor)); };
    // One column puts the gross debit and credit in A3 and A4. Otherwise A3 and A4 hold the credit
    // amount and VAT, and the gross totals go on the second line under the spans.
    if (one) {
        detail.AddText(Cell(A3, 0), grossDebit).Right().Shrink();
        detail.AddText(Cell(A4, 0), grossCredit).Right().Shrink();
    } else {
        detail.AddText(Cell(A3, 0), amount(&TSides::credit)).Right().Shrink();
        detail.AddText(Cell(A4, 0), amount(&TSides::creditVat)).Right().Shrink();
        detail.AddText(Cell(DebitSpan, LineH), grossDebit).Right().Shrink();
        detail.AddText(Cell(CreditSpan, LineH), grossCredit).Right().Shrink();
    }
    detail.AddField({Type.x + Pad, LineH, Paper.w + Type.w - 2 * Pad, LineH}, QStringLiteral("TrnDesc")).Elide();

    if (m_criteria.printCostCenter) {
        TReportBand& cost = detail.AddChild(LineH);
        cost.AddText({Type.x + Pad, 0, 160, LineH}, [](const TBandPrint& p) {
            return QStringLiteral("Κέντρο Κόστους: ") + p.Row().Text(QStringLiteral("CstDesc"));
        }).Elide();
    }
    if (m_criteria.printComments) {
        TReportBand& comment = detail.AddChild(LineH);
        comment.AddText({Type.x + Pad, 0, 160, LineH}, [](const TBandPrint& p) {
            return QStringLiteral("Σχόλια: ") + p.Row().Text(QStringLiteral("Comment"));
        }).Wrap(true);
        // A blank comment hides its child band, so no empty comment line prints.
        comment.beforePrint = [](TBandPrint& p) {
            if (p.Row().Text(QStringLiteral("Comment")).trimmed().isEmpty())
                p.Suppress();
        };
    }
    // Material lines are built only outside summary mode, where detail rows print.
    if (m_criteria.printMaterials && !m_criteria.summary) {
        // The database pointer is copied into the query callback, which runs for each document
        // while the report builds, so the database must stay valid through every build.
        TEnhDatabase* db = m_db;
        TReportBand& lines = detail.AddSubDetail(
            [db](const TRowRef& document) {
                TReportTable table(MaterialColumns());
                // Selects the nine material fields of the document's lines by its Trn_Id, in the
                // order of MaterialColumns; the loop copies them by position.
                QSqlQuery q = db->Exec(
                    db->Expand(QStringLiteral("SELECT {MaterCode}, {MaterDescr}, {Quantity}, {UnitPrice}, {DiscountPerc}, "
                                              "{DiscountValue}, {NetValue}, {VatValue}, {Total} FROM {INV} "
                                              "WHERE {TrnId} = ? ORDER BY {InvId}")),
                    {document.Value(QStringLiteral("Trn_Id"))});
                while (q.next()) {
                    QVariantList v;
                    for (int i = 0; i < 9; ++i)
                        v << q.value(i);
                    table.AddRow(v);
                }
                return table;
            },
            LineH);
        // Positions and widths of the nine material columns: each x plus its width meets the next
        // x, and the last column ends at 190.
        const double xs[] = {18, 40, 86, 104, 122, 136, 152, 168, 180};
        const double ws[] = {22, 46, 18, 18, 14, 16, 16, 12, 10};
        const char* heads[] = {"Κωδικός Υλικού", "Περιγραφή Υλικού", "Ποσότητα", "Τιμή Μονάδος", "Εκπτωση %",
                               "Εκπτωση", "Καθαρή Αξία", "Αξία ΦΠΑ", "Συνολική Αξία"};
        TReportBand& head = lines.AddHeader(LineH);
        for (int i = 0; i < 9; ++i) {
            head.AddLabel({xs[i], 0, ws[i], LineH}, QString::fromUtf8(heads[i])).Italic().Shrink();
            TReportItem& item = lines.AddText({xs[i], 0, ws[i], LineH}, [i](const TBandPrint& p) {
                const QVariant v = p.Row().Value(i);
                // Code and description print as text. Of the numbers, a null prints blank, the
                // discount percentage prints as 0.00 followed by a percent sign, and the rest
                // print as currency amounts.
                if (i < 2)
                    return v.toString();
                if (v.isNull())
                    return QString();
                if (i == 4)
                    return FormatFloat(QStringLiteral("0.00"), v.toDouble()) + QStringLiteral(" %");
                return FormatFloat(CurrencyAmountFormat(true), v.toDouble());
            });
            item.Shrink();
            if (i >= 2)
                item.Right();
        }
    }
}

void TPrnR1::AddSumLines(TReportBand& band, double top, const TSides* sums, bool balances)
{
    const bool one = m_criteria.creditsInOneColumn;
    // The texts read through the sums pointer when they print, so they show that member's running
    // values at that moment; debit and its VAT print negated.
    auto text = [this, sums](double (*value)(const TSides&)) {
        return [this, sums, value](const TBandPrint&) { return Money(value(*sums)); };
    };
    band.AddText(Cell(A1, top), text([](const TSides& s) { return -s.debit; })).Right().Shrink().Bold();
    band.AddText(Cell(A2, top), text([](const TSides& s) { return -s.debitVat; })).Right().Shrink().Bold();
    if (one) {
        band.AddText(Cell(A3, top), text([](const TSides& s) { return s.GrossDebit(); })).Right().Shrink().Bold();
        band.AddText(Cell(A4, top), text([](const TSides& s) { return s.GrossCredit(); })).Right().Shrink().Bold();
    } else {
        band.AddText(Cell(A3, top), text([](const TSides& s) { return s.credit; })).Right().Shrink().Bold();
        band.AddText(Cell(A4, top), text([](const TSides& s) { return s.creditVat; })).Right().Shrink().Bold();
        band.AddText(Cell(DebitSpan, top + LineH), text([](const TSides& s) { return s.GrossDebit(); }))
            .Right()
            .Shrink();
        band.AddText(Cell(CreditSpan, top + LineH), text([](const TSides& s) { return s.GrossCredit(); }))
            .Right()
            .Shrink();
    }
    // Only the group footers ask for balances; the report summary shows plain totals.
    if (!balances)
        return;
    // The balance row sits two lines below the top, under both rows of totals; with a top of 0.5
    // it is at y 9.7.
    const double y = top + 2 * LineH;
    band.AddLabel({60, y, 25, LineH}, QStringLiteral("ΥΠΟΛΟΙΠΟ")).Bold();
    band.AddText({84, y, 30, LineH}, [this, sums](const TBandPrint&) { return Shown(sums->Balance()); })
        .Right()
        .Bold();
    band.AddLabel({A1.x - 2, y, 12, LineH}, QStringLiteral("ΠΟΣΟ"));
    band.AddText({A1.x + 10, y, 22, LineH}, [this, sums](const TBandPrint&) { return Shown(sums->AmountBalance()); })
        .Right()
        .Shrink();
    band.AddLabel({A3.x + 2, y, 14, LineH}, QStringLiteral("Φ. Π. Α."));
    band.AddText({A3.x + 16, y, 19, LineH}, [this, sums](const TBandPrint&) { return Shown(sums->VatBalance()); })
        .Right()
        .Shrink();
}

void TPrnR1::BuildFooters()
{
    // Four text lines plus 2: 4 × 4.6 + 2 = 20.4.
    const double height = 4 * LineH + 2;
    TReportBand& personFoot = Group(1).AddFooter(height);
    personFoot.Framed(FrameTop);
    // The name has the line up to the amounts, the tax number the line
    // below it: neither runs into the other, and a long name ends with "…".
    personFoot.AddText({0, 0.5, A1.x - 2, LineH}, [](const TBandPrint& p) {
        return QStringLiteral("Σύνολα Προσώπου  ") + p.Row().Text(QStringLiteral("Firm"));
    }).Bold().Elide();
    personFoot.AddText({0, 0.5 + LineH, 58, LineH}, [](const TBandPrint& p) {
        return QStringLiteral("ΑΦΜ ") + p.Row().Text(QStringLiteral("AFM"));
    }).Elide();
    AddSumLines(personFoot, 0.5, &m_sums.person, true);
    // Once the person's totals print, they join the company's; the person's own sums clear at the
    // next person header.
    personFoot.afterPrint = [this](TBandPrint&) { m_sums.company.Add(m_sums.person); };

    TReportBand& companyFoot = Group(0).AddFooter(height + 1);
    companyFoot.Framed(FrameTop | FrameBottom);
    companyFoot.AddText({0, 0.5, 120, LineH}, [](const TBandPrint& p) {
        return QStringLiteral("Σύνολα Εταιρείας  ") + p.Row().Text(QStringLiteral("COMPANY_CD"));
    }).Bold();
    AddSumLines(companyFoot, 0.5, &m_sums.company, true);
    // The company's sums move into the report totals and clear for the next company.
    companyFoot.afterPrint = [this](TBandPrint& p) {
        m_sums.report.Add(m_sums.company);
        m_sums.company.Reset();
        // Each company starts on a page of its own.
        if (!p.IsLastRow())
            p.NewPageAfter();
    };

    // The summary shows the report totals, with a rule at 1, the title and sums from 2, and the
    // closing line at 2 + 2 × 4.6 + 2 = 13.2.
    TReportBand& summary = AddSummary(3 * LineH + 8);
    summary.AddRule(1, 0, 190).lineColour = true;
    summary.AddLabel({0, 2, 60, LineH}, QStringLiteral("Γενικά Σύνολα ")).Bold();
    AddSumLines(summary, 2, &m_sums.report, false);
    summary.AddLabel({0, 2 + 2 * LineH + 2, 190, LineH}, QStringLiteral("Tέλος Εκτύπωσης")).Center().Italic();
}

} // namespace varelo
