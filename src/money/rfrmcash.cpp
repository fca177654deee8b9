/*
 * Prints the receipt of one cash row. ReceiptRows reads that row, joined with its company, person,
 * type and partner, into a one-row table shaped by Columns(). The constructor's bands read those
 * columns by name. Converted turns the row's amount into the program's currency for both the
 * amount line and the total. The person and partner blocks suppress themselves when the row names
 * nobody.
 */
#include "rfrmcash.h"

#include "core/nonecode.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/receiptbands.h"

#include <QSqlQuery>

namespace varelo {

namespace {

constexpr double LineH = ReceiptLineHeight;

// Nineteen columns in the order of ReceiptRows' select list, because values are copied by
// position.
QList<TReportColumn> Columns()
{
    return {{QStringLiteral("Company_cd"), QString(), TColumnType::Integer},
            {QStringLiteral("CompanyName")},
            {QStringLiteral("Prs_Cd")},
            {QStringLiteral("PersonName")},
            {QStringLiteral("Street")},
            {QStringLiteral("Responsible")},
            {QStringLiteral("Tel1")},
            {QStringLiteral("TaxNumber")},
            {QStringLiteral("TaxOffice")},
            {QStringLiteral("Trn_Dt"), QString(), TColumnType::Date},
            {QStringLiteral("Trn_Cd")},
            {QStringLiteral("TrnDesc")},
            {QStringLiteral("Amnt"), QString(), TColumnType::Number},
            {QStringLiteral("IsEuroCash")},
            {QStringLiteral("Partn_Cd")},
            {QStringLiteral("PartnerName")},
            {QStringLiteral("PartnerTaxNumber")},
            {QStringLiteral("PartnerTaxOffice")},
            {QStringLiteral("Notes")}};
}

} // namespace

TReportTable TRFrmCash::ReceiptRows(TEnhDatabase* db, int cashId)
{
    // The street is joined with its number, nulls read as empty, and the result trimmed, so a
    // missing number leaves no trailing space. Each partner column is a subquery that takes, for
    // that code, the partner row with the lowest Company_Cd; a code found in no company gives
    // null.
    QSqlQuery q = db->Exec(
        db->Expand(QStringLiteral(
            "SELECT c.{Company_cd}, o.{DESCR}, c.{Prs_Cd}, p.{FIRM}, "
            "TRIM(COALESCE(p.{STR}, '') || ' ' || COALESCE(p.{StrNo}, '')), p.{RESP}, p.{Tel1}, p.{AFM}, p.{DOY}, "
            "c.{Trn_Dt}, c.{Trn_Cd}, t.{DESCR}, c.{Amnt}, c.{IsEuroCash}, c.{Partn_Cd}, "
            "(SELECT r.{Name} FROM {PARTNERS} r WHERE r.{CD} = c.{Partn_Cd} ORDER BY r.{Company_Cd} LIMIT 1), "
            "(SELECT r.{AFM} FROM {PARTNERS} r WHERE r.{CD} = c.{Partn_Cd} ORDER BY r.{Company_Cd} LIMIT 1), "
            "(SELECT r.{DOY} FROM {PARTNERS} r WHERE r.{CD} = c.{Partn_Cd} ORDER BY r.{Company_Cd} LIMIT 1), "
            "c.{Notes} "
            "FROM {CASHTRN} c LEFT JOIN {COMPANIS} o ON o.{CD} = c.{Company_cd} "
            "LEFT JOIN {PERSONS} p ON p.{CD} = c.{Prs_Cd} LEFT JOIN {ACCTRNTB} t ON t.{CD} = c.{Trn_Cd} "
            "WHERE c.{Id} = ?")),
        {cashId});
    // Only the first row is read; the query matches on Id.
    if (!q.next())
        throw VareloError(QStringLiteral("Η κίνηση ταμείου δεν υπάρχει πια"));
    TReportTable table(Columns());
    QVariantList values;
    for (int i = 0; i < Columns().size(); ++i)
        values << q.value(i);
    table.AddRow(values);
    return table;
}

double TRFrmCash::Converted(const TRowRef& row) const
{
    return row.Number(QStringLiteral("Amnt")) * Factor(row.Text(QStringLiteral("IsEuroCash")));
}

TRFrmCash::TRFrmCash(const TReportContext& context)
    : TReport(context)
{
    SetTitle(QStringLiteral("Απόδειξη Κίνησης Ταμείου"));

    AddReceiptTitle(AddTitle(22), QStringLiteral("Απόδειξη Κίνησης Ταμείου"), QStringLiteral("Company_cd"));

    TReportBand& detail = AddDetail(0.1);
    // The person, only when the row names one.
    TReportBand& person = AddReceiptPerson(detail, QStringLiteral("Prs_Cd"), QStringLiteral("PersonName"));
    // A blank or all-space person code hides the framed person block.
    person.beforePrint = [](TBandPrint& p) {
        if (p.Row().Text(QStringLiteral("Prs_Cd")).trimmed().isEmpty())
            p.Suppress();
    };

    TReportBand& movement = AddReceiptMovement(detail, QStringLiteral("Trn_Cd"));
    // The amount is the movement block's third line, at 2 + 2 × 5.5 = 13 mm.
    movement.AddLabel({2, 2 + 2 * LineH, 25, LineH}, QStringLiteral("Ποσό"));
    // The amount in its own currency, then in the program's.
    movement.AddText({27, 2 + 2 * LineH, 70, LineH}, [](const TBandPrint& p) {
        return ReceiptAmountWithCurrency(p.Row().Number(QStringLiteral("Amnt")), p.Row().Value(QStringLiteral("IsEuroCash")));
    });
    // The converted figure, right-aligned and marked by IsConverted(factor) when converted; zero
    // prints blank.
    movement.AddText({100, 2 + 2 * LineH, 40, LineH}, [this](const TBandPrint& p) {
        const double factor = Factor(p.Row().Text(QStringLiteral("IsEuroCash")));
        return Amount(Converted(p.Row()), TZeroText::Blank, IsConverted(factor));
    }).Right();

    TReportBand& partner = detail.AddChild(2 * LineH + 2);
    partner.Framed();
    partner.AddLabel({2, 1, 25, LineH}, QStringLiteral("Συνεταίρος")).Bold();
    partner.AddText({27, 1, 160, LineH}, [](const TBandPrint& p) {
        return p.Row().Text(QStringLiteral("Partn_Cd")) + QStringLiteral("  ") + p.Row().Text(QStringLiteral("PartnerName"));
    });
    partner.AddLabel({2, 1 + LineH, 25, LineH}, QStringLiteral("Α.Φ.Μ."));
    // Trimmed so that a missing tax number or office leaves no stray spaces, and both missing
    // print nothing.
    partner.AddText({27, 1 + LineH, 160, LineH}, [](const TBandPrint& p) {
        return (p.Row().Text(QStringLiteral("PartnerTaxNumber")) + QStringLiteral("  ") +
                p.Row().Text(QStringLiteral("PartnerTaxOffice")))
            .trimmed();
    });
    // The partner block is hidden when the code is blank or equals NoneCode.
    partner.beforePrint = [](TBandPrint& p) {
        const QString code = p.Row().Text(QStringLiteral("Partn_Cd")).trimmed();
        if (code.isEmpty() || code == NoneCode)
            p.Suppress();
    };

    TReportBand& notes = detail.AddChild(LineH + 2);
    notes.AddField({2, 1, 186, LineH}, QStringLiteral("Notes")).Wrap(true);

    // The total sits in a 27.5 mm child of the detail band and is this row's own converted amount;
    // the signature starts at 3 + 2 × 5.5 = 14 mm.
    TReportBand& total = detail.AddChild(5 * LineH);
    AddReceiptTotal(total, *this, [this](const TBandPrint& p) { return Amount(Converted(p.Row()), TZeroText::Blank); });
    AddReceiptSignature(total, 3 + 2 * LineH, QStringLiteral("                /                / 20"));
}

} // namespace varelo
