/*
 * Prints the payment receipt for one payment. Load puts the payment's header row into the report
 * through SetData and keeps the cash rows and securities of the same company and Trn_Id in m_cash
 * and m_securities. The constructor lays out a title band, a detail band with the person and
 * movement blocks, two sub-details that print those member tables whatever the detail row, and a
 * summary with the total, its words and the signature. The lines and the total therefore come from
 * the last Load.
 */
#include "rfrm9.h"

#include "data/enhdatabase.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/numberwords.h"
#include "money/receiptbands.h"
#include "money/rounding.h"
#include "reportengine/reportformats.h"

#include <QSqlQuery>

namespace varelo {

namespace {

constexpr double LineH = ReceiptLineHeight;

// Runs the expanded SQL with its positional parameters and copies, for each result row, the first
// columns.size() values by position, so the select list must name its columns in the order of
// `columns`. No rows gives an empty table that still has its columns.
TReportTable Read(TEnhDatabase* db, const QList<TReportColumn>& columns, const QString& sql,
                  const QVariantList& params)
{
    TReportTable table(columns);
    QSqlQuery q = db->Exec(db->Expand(sql), params);
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << q.value(i);
        table.AddRow(values);
    }
    return table;
}

} // namespace

void TRFrm9::Load(TEnhDatabase* db, int company, int trnId, int frmId)
{
    // Fourteen select items for fourteen columns, in the same order. All joins are LEFT joins, so
    // a payment whose company, person, type or project is missing still yields its row, with those
    // columns null.
    TReportTable payment = Read(
        db,
        {{QStringLiteral("COMPANY_CD"), QString(), TColumnType::Integer},
         {QStringLiteral("CompanyName")},
         {QStringLiteral("Prs_CD")},
         {QStringLiteral("Firm")},
         {QStringLiteral("Street")},
         {QStringLiteral("Responsible")},
         {QStringLiteral("Tel1")},
         {QStringLiteral("TaxNumber")},
         {QStringLiteral("TaxOffice")},
         {QStringLiteral("Trn_Dt"), QString(), TColumnType::Date},
         {QStringLiteral("TRN_CD")},
         {QStringLiteral("TrnDesc")},
         {QStringLiteral("Prj_cd")},
         {QStringLiteral("ErgoDesc")}},
        QStringLiteral("SELECT d.{COMPANY_CD}, o.{DESCR}, d.{Prs_CD}, p.{FIRM}, p.{STR}, p.{RESP}, p.{Tel1}, p.{AFM}, "
                       "p.{DOY}, d.{Trn_Dt}, d.{TRN_CD}, t.{DESCR}, d.{Prj_cd}, j.{DESCR} "
                       "FROM {PRSTRN} d LEFT JOIN {COMPANIS} o ON o.{CD} = d.{COMPANY_CD} "
                       "LEFT JOIN {PERSONS} p ON p.{CD} = d.{Prs_CD} LEFT JOIN {ACCTRNTB} t ON t.{CD} = d.{TRN_CD} "
                       "LEFT JOIN {PRJS} j ON j.{CD} = d.{Prj_cd} "
                       "WHERE d.{COMPANY_CD} = ? AND d.{Trn_Id} = ? AND d.{FrmId} = ?"),
        {company, trnId, frmId});
    // The throw comes before the cash and securities queries, so m_cash and m_securities are left
    // as they were when the payment is gone.
    if (payment.RowCount() == 0)
        throw VareloError(QStringLiteral("Η κίνηση Πληρωμής-Είσπραξης δεν υπάρχει πια"));
    // Unlike the payment, cash rows are matched on company and Trn_Id only, not on FrmId; they
    // print in Id order.
    m_cash = Read(db,
                  {{QStringLiteral("Amnt"), QString(), TColumnType::Number}, {QStringLiteral("IsEuroCash")}},
                  QStringLiteral("SELECT {Amnt}, {IsEuroCash} FROM {CASHTRN} WHERE {Company_cd} = ? AND {Trn_Id} = ? "
                                 "ORDER BY {Id}"),
                  {company, trnId});
    m_securities = Read(
        db,
        {{QStringLiteral("Aa")},
         {QStringLiteral("Amnt"), QString(), TColumnType::Number},
         {QStringLiteral("IsEuroChek")},
         {QStringLiteral("Paid")},
         {QStringLiteral("BankDescr")},
         {QStringLiteral("Pay_date"), QString(), TColumnType::Date}},
        QStringLiteral("SELECT c.{Aa}, c.{Amnt}, c.{IsEuroChek}, c.{Paid}, b.{DESCR}, c.{Pay_date} FROM {CHKS} c "
                       "LEFT JOIN {BANKS} b ON b.{CD} = c.{Bank_Cd} WHERE c.{Company_cd} = ? AND c.{Trn_Id} = ? "
                       "ORDER BY c.{Id}"),
        {company, trnId});
    // SetData comes last, once the tables the sub-details read are filled.
    SetData(payment);
}

// The row's Amnt times the factor Factor gives for the text of the named currency column:
// IsEuroCash for cash rows, IsEuroChek for securities.
double TRFrm9::Converted(const TRowRef& row, const char* currencyColumn) const
{
    return row.Number(QStringLiteral("Amnt")) * Factor(row.Text(QLatin1String(currencyColumn)));
}

// Adds the unrounded converted amounts of every cash row and then every security; with both tables
// empty the total is 0.
double TRFrm9::Total() const
{
    double total = 0;
    for (int i = 0; i < m_cash.RowCount(); ++i)
        total += Converted(TRowRef(&m_cash, i), "IsEuroCash");
    for (int i = 0; i < m_securities.RowCount(); ++i)
        total += Converted(TRowRef(&m_securities, i), "IsEuroChek");
    return total;
}

// For example, a euro total of 1234.565 becomes 1234.57 before it is put into words, and a drachma
// total of 1500.4 becomes 1500.
QString TRFrm9::TotalInWords() const
{
    // Written from the total rounded to the mode's decimals, so that what
    // the words say is what the figure shows.
    if (Context().euroMode)
        return QStringLiteral("# ") + AmountInWords(RoundToDecimals(Total(), 2), true, QStringLiteral(" λεπτά")) +
               QStringLiteral(" #");
    return NumberInWords(TGender::Feminine, true, RoundToDecimals(Total(), 0));
}

TRFrm9::TRFrm9(const TReportContext& context)
    : TReport(context)
{
    SetTitle(QStringLiteral("Απόδειξη Πληρωμής"));

    AddReceiptTitle(AddTitle(22), QStringLiteral("Απόδειξη Πληρωμής"), QStringLiteral("COMPANY_CD"));

    // The detail band is only 0.1 mm high; what a payment prints comes from the child blocks and
    // sub-details added to it.
    TReportBand& detail = AddDetail(0.1);
    AddReceiptPerson(detail, QStringLiteral("Prs_CD"), QStringLiteral("Firm"));

    TReportBand& movement = AddReceiptMovement(detail, QStringLiteral("TRN_CD"));
    // The movement block's third line: 2 + 2 × 5.5 = 13 mm from its top, under the date and type
    // lines.
    movement.AddLabel({2, 2 + 2 * LineH, 60, LineH}, QStringLiteral("Κωδ. Εργου/Περιγραφή"));
    // Project code and description joined by two spaces and elided past 126 mm; a missing project
    // leaves only the spaces.
    movement.AddText({62, 2 + 2 * LineH, 126, LineH}, [](const TBandPrint& p) {
        return p.Row().Text(QStringLiteral("Prj_cd")) + QStringLiteral("  ") + p.Row().Text(QStringLiteral("ErgoDesc"));
    }).Elide();

    // The cash rows.
    TReportBand& cash = detail.AddSubDetail([this](const TRowRef&) { return m_cash; }, LineH);
    // One line plus 2 mm: the labels start at 1 mm and the rule at 5.5 + 1.5 = 7 mm runs just
    // below them across 190 mm.
    TReportBand& cashHead = cash.AddHeader(LineH + 2);
    cashHead.AddLabel({2, 1, 40, LineH}, QStringLiteral("Μετρητά")).Bold();
    cashHead.AddLabel({100, 1, 40, LineH}, QStringLiteral("Ποσό")).Bold().Right();
    cashHead.AddRule(LineH + 1.5, 0, 190).lineColour = true;
    cash.AddText({2, 0, 70, LineH}, [](const TBandPrint& p) {
        return ReceiptAmountWithCurrency(p.Row().Number(QStringLiteral("Amnt")), p.Row().Value(QStringLiteral("IsEuroCash")));
    });
    // The converted amount, right-aligned under "Ποσό"; IsConverted(factor) marks a converted
    // figure, and zero prints blank.
    cash.AddText({100, 0, 40, LineH}, [this](const TBandPrint& p) {
        const double factor = Factor(p.Row().Text(QStringLiteral("IsEuroCash")));
        return Amount(Converted(p.Row(), "IsEuroCash"), TZeroText::Blank, IsConverted(factor));
    }).Right();

    // The securities and deposits.
    TReportBand& securities = detail.AddSubDetail([this](const TRowRef&) { return m_securities; }, LineH);
    // This header is 9.5 mm, with labels at 3 mm and the rule at 9 mm. The "Αξιόγραφα" heading has
    // no field under it, so each line starts at the number.
    TReportBand& head = securities.AddHeader(LineH + 4);
    head.AddLabel({2, 3, 25, LineH}, QStringLiteral("Αξιόγραφα")).Bold();
    head.AddLabel({28, 3, 28, LineH}, QStringLiteral("Αριθμός")).Bold();
    head.AddLabel({57, 3, 40, LineH}, QStringLiteral("Ποσό")).Bold();
    head.AddLabel({104, 3, 22, LineH}, QStringLiteral("Ημ/νία Λήξης")).Bold();
    head.AddLabel({127, 3, 40, LineH}, QStringLiteral("Τράπεζα")).Bold();
    head.AddRule(LineH + 3.5, 0, 190).lineColour = true;
    securities.AddField({28, 0, 28, LineH}, QStringLiteral("Aa")).Elide();
    securities.AddText({57, 0, 40, LineH}, [](const TBandPrint& p) {
        return ReceiptAmountWithCurrency(p.Row().Number(QStringLiteral("Amnt")), p.Row().Value(QStringLiteral("IsEuroChek")));
    });
    securities.AddField({98, 0, 5, LineH}, QStringLiteral("Paid"));
    securities.AddField({104, 0, 22, LineH}, QStringLiteral("Pay_date"));
    securities.AddField({127, 0, 40, LineH}, QStringLiteral("BankDescr")).Elide();
    securities.AddText({160, 0, 30, LineH}, [this](const TBandPrint& p) {
        const double factor = Factor(p.Row().Text(QStringLiteral("IsEuroChek")));
        return Amount(Converted(p.Row(), "IsEuroChek"), TZeroText::Blank, IsConverted(factor));
    }).Right();

    // Six lines, 33 mm: the total from AddReceiptTotal, the words at 3 + 5.5 + 1 = 9.5 mm, and the
    // signature from 3 + 3 × 5.5 = 19.5 mm.
    TReportBand& total = AddSummary(6 * LineH);
    AddReceiptTotal(total, *this, [this](const TBandPrint&) { return Amount(Total(), TZeroText::Blank); });
    total.AddText({2, 3 + LineH + 1, 188, LineH}, [this](const TBandPrint&) { return TotalInWords(); }).Elide();
    AddReceiptSignature(total, 3 + 3 * LineH, QStringLiteral("                /              / 20"));
}

} // namespace varelo
