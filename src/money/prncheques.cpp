/*
 * Prints the securities window's list. ChequeRows queries CHKS with the window's own condition and
 * joins the bank, account and person names. It also looks up each row's status description. Its
 * fill lambda turns each row into the fourteen named report columns, placing the converted and
 * rounded amount on the receivable or payable side by Paid. The constructor picks the columns by
 * mode and lays them out through BuildListLayout. The detail band's afterPrint adds Receivable and
 * Payable into sums that BeforeBuild zeroes, and the summary prints them under the last two
 * columns.
 */
#include "prncheques.h"

#include "core/formats.h"
#include "core/referencedata.h"
#include "data/enhdatabase.h"
#include "data/rowstream.h"
#include "money/moneyconstants.h"
#include "money/rounding.h"
#include "reportengine/listlayout.h"
#include "reportengine/reportformats.h"
#include "reportengine/reportsource.h"

namespace varelo {

namespace {

// Orders come in pairs that share one ORDER BY. Every clause ends in c.{Id}, so rows with equal
// keys keep their entry order. A value outside the switch falls back to c.{Id}.
QString OrderBy(TChequeOrder order)
{
    switch (order) {
    case TChequeOrder::KindNumber:
    case TChequeOrder::Entry:
        return QStringLiteral("c.{Id}");
    case TChequeOrder::KindPaidPayDate:
    case TChequeOrder::PayDate:
        return QStringLiteral("c.{Company_cd}, c.{Kind}, c.{Paid}, c.{Pay_date}, c.{Id}");
    case TChequeOrder::PartnerDate:
        return QStringLiteral("c.{Company_cd}, c.{Partn_Cd}, c.{Trn_Dt}, c.{Id}");
    case TChequeOrder::Person:
    case TChequeOrder::TransferPerson:
        return QStringLiteral("c.{Company_cd}, c.{Prs_cd}, c.{Id}");
    case TChequeOrder::StatusKind:
        return QStringLiteral("c.{Company_cd}, c.{Status}, c.{Paid}, c.{Id}");
    }
    return QStringLiteral("c.{Id}");
}

QList<TReportColumn> Columns()
{
    // Named in the order of v[0] to v[13] that fill writes. Receivable and Payable hold numbers
    // for the sums; the two Text columns, with no heading, hold the formatted amounts that are
    // printed.
    return {{QStringLiteral("KindWord"), QStringLiteral("Επιταγή  Γραμμάτιο")},
            {QStringLiteral("BankAccount"), QStringLiteral("Τράπεζα /Λογαριασμός")},
            {QStringLiteral("StatusDescr"), QStringLiteral("Κατάσταση")},
            {QStringLiteral("Accept"), QStringLiteral("Αποδέκτης")},
            {QStringLiteral("In_date"), QStringLiteral("Ημερ/νία εισαγωγής"), TColumnType::Date},
            {QStringLiteral("Aa"), QStringLiteral("Αριθμός Αξιόγραφου")},
            {QStringLiteral("Pay_date"), QStringLiteral("Ημερ/νία πληρωμής"), TColumnType::Date},
            {QStringLiteral("PaidMark"), QStringLiteral("Πληρ /  Εισπρ.")},
            {QStringLiteral("Person"), QStringLiteral("Πρόσωπο")},
            {QStringLiteral("IBAN"), QStringLiteral("IBAN")},
            {QStringLiteral("Receivable"), QStringLiteral("Εισπρακτέο"), TColumnType::Amount},
            {QStringLiteral("Payable"), QStringLiteral("Πληρωτέο"), TColumnType::Amount},
            {QStringLiteral("ReceivableText")},
            {QStringLiteral("PayableText")}};
}

} // namespace

// Works on a copy of the criteria after OrderDates, leaving the choice untouched. The partner
// appears only for securities, and a type other than 1 or 2 adds no word.
QString TChequePrintChoice::Title() const
{
    const bool securities = mode == TChequeMode::Securities;
    QString title = securities ? QStringLiteral("Κατάσταση Αξιογράφων") : QStringLiteral("Τραπεζικές Μεταφορές");
    if (companyOnly)
        title += QStringLiteral(" Εταιρίας:") + companyName;
    if (!criteria)
        return title;
    TChequeCriteria c = *criteria;
    c.OrderDates();
    if (!c.person.trimmed().isEmpty())
        title += QStringLiteral(" Προσώπου:") + c.person.trimmed();
    if (securities && !c.partner.trimmed().isEmpty())
        title += QStringLiteral(" Συνεταίρου:") + c.partner.trimmed();
    if (c.from.isValid())
        title += QStringLiteral(" Από:") + FormatDate(c.from);
    if (c.to.isValid())
        title += QStringLiteral(" Εως:") + FormatDate(c.to);
    if (c.type == 1)
        title += securities ? QStringLiteral(" Εισπρακτέα") : QStringLiteral(" Εισροές");
    else if (c.type == 2)
        title += securities ? QStringLiteral(" Πληρωτέα") : QStringLiteral(" Εκροές");
    if (!c.account.trimmed().isEmpty())
        title += QStringLiteral(" Τράπεζα:") + c.account.trimmed();
    return title;
}

std::unique_ptr<TReportSource> TPrnCheques::ChequeRows(TEnhDatabase* db, const TChequePrintChoice& choice,
                                                       const TReportContext& context)
{
    // Copied out of the context because fill captures them and runs as the rows are read.
    const bool euroMode = context.euroMode;
    const QString amountFormat = context.amountFormat;
    QVariantList params;
    QString condition = ChequeCondition(db, choice.mode, choice.companyOnly, choice.company,
                                        choice.criteria ? &*choice.criteria : nullptr, params);
    // The status of a deposit is a transfer state, that of a security a security status.
    params = QVariantList{DepositKind, ValueList::TransferStates, ValueList::SecurityStatus} + params;
    // The window's condition names the table's fields bare: here they are c's.
    const QString sql = db->Expand(
        QStringLiteral(
            "SELECT c.{Kind}, k.{DESCR}, a.{DESCR}, c.{Status}, c.{Accept}, c.{In_date}, c.{Aa}, c.{Pay_date}, "
            "c.{Paid}, p.{FIRM}, c.{IBAN}, c.{Amnt}, c.{IsEuroChek}, "
            "(SELECT s.{Dscr} FROM {PRMHLP} s WHERE s.{Category} = CASE WHEN c.{Kind} = ? THEN ? ELSE ? END "
            "AND s.{CD} = CAST(c.{Status} AS VARCHAR(6)) ORDER BY s.{Id} LIMIT 1) "
            "FROM (SELECT * FROM {CHKS} WHERE %1) c LEFT JOIN {BANKS} k ON k.{CD} = c.{Bank_Cd} "
            "LEFT JOIN {BANKS1} a ON a.{Bank_Cd} = c.{Bank_Cd} AND a.{Cd} = c.{BankAccCd} "
            "LEFT JOIN {PERSONS} p ON p.{CD} = c.{Prs_cd} ORDER BY %2")
            .arg(condition, OrderBy(choice.order)));
    // Euro amounts are rounded to 2 decimals, drachma amounts to whole units.
    const int decimals = euroMode ? 2 : 0;
    // q's positions follow the SELECT: 0 Kind, 1 and 2 the bank and account descriptions, 8 Paid,
    // 11 Amnt, 12 IsEuroChek and 13 the status description.
    auto fill = [euroMode, decimals, amountFormat](const TRowStream& q, QVariantList& v) {
        const QString kind = q.Value(0).toString().trimmed();
        v[0] = kind == ChequeKind           ? QStringLiteral("Επιταγή")
               : kind == PromissoryNoteKind ? QStringLiteral("Γραμμάτιο")
                                            : QString();
        // Trimmed once more so that an empty bank or account description leaves no stray space.
        v[1] = (q.Value(1).toString().trimmed() + QLatin1Char(' ') + q.Value(2).toString().trimmed()).trimmed();
        v[2] = QLatin1Char(' ') + q.Value(13).toString().trimmed();
        v[3] = q.Value(4);
        v[4] = q.Value(5).toDate();
        v[5] = q.Value(6);
        v[6] = q.Value(7).toDate();
        // Paid "0" is receivable and "1" payable. Any other value leaves both amounts empty, so
        // the row prints no amount and adds nothing to the sums.
        const bool receivable = q.Value(8).toString().trimmed() == QLatin1String("0");
        const bool payable = q.Value(8).toString().trimmed() == QLatin1String("1");
        v[7] = receivable ? QStringLiteral("(+) Εισπρ.") : payable ? QStringLiteral("(-) Πληρ.") : QString();
        v[8] = q.Value(9);
        v[9] = q.Value(10);
        // The amount is converted first and rounded afterwards. IsConverted(factor) tells
        // AmountText whether to mark it as converted.
        const double factor = CurrencyFactor(q.Value(12).toString(), euroMode);
        const double amount = RoundAmount(q.Value(11).toDouble() * factor, decimals);
        const QString text = AmountText(amount, TZeroText::Blank, IsConverted(factor), amountFormat);
        v[10] = receivable ? QVariant(amount) : QVariant();
        v[11] = payable ? QVariant(amount) : QVariant();
        v[12] = receivable ? text : QString();
        v[13] = payable ? text : QString();
    };
    return std::make_unique<TQuerySource>(db, sql, params, Columns(), fill);
}

void TPrnCheques::BeforeBuild()
{
    m_receivable = m_payable = 0;
}

std::unique_ptr<TReportSource> TPrnCheques::ExportRows() const
{
    return Source().Clone();
}

TPrnCheques::TPrnCheques(const TReportContext& context, const TChequePrintChoice& choice) : TReport(context), m_choice(choice)
{
    // Landscape orientation, which fits the 277 width of the columns below.
    Page().landscape = true;
    const bool securities = choice.mode == TChequeMode::Securities;
    const QString currency = Context().euroMode ? QStringLiteral("Ευρώ") : QStringLiteral("Δραχμές");
    QList<TListColumn> columns;
    if (securities) {
        columns = {{QStringLiteral("KindWord"), QStringLiteral("Επιταγή  Γραμμάτιο"), 18},
                   {QStringLiteral("BankAccount"), QStringLiteral("Τράπεζα /Λογαριασμός"), 44, Qt::AlignLeft, true},
                   {QStringLiteral("StatusDescr"), QStringLiteral("Κατάσταση"), 28, Qt::AlignLeft, true},
                   {QStringLiteral("Accept"), QStringLiteral("Αποδέκτης"), 42, Qt::AlignLeft, true},
                   {QStringLiteral("In_date"), QStringLiteral("Ημερ/νία εισαγωγής"), 20},
                   {QStringLiteral("Aa"), QStringLiteral("Αριθμός Αξιόγραφου"), 24, Qt::AlignLeft, true},
                   {QStringLiteral("Pay_date"), QStringLiteral("Ημερ/νία πληρωμής"), 20},
                   {QStringLiteral("PaidMark"), QStringLiteral("Πληρ /  Εισπρ."), 17},
                   {QStringLiteral("ReceivableText"), QStringLiteral("Ποσό Εισπρακτέο ") + currency, 32, Qt::AlignRight},
                   {QStringLiteral("PayableText"), QStringLiteral("Ποσό Πληρωτέο ") + currency, 32, Qt::AlignRight}};
    } else {
        columns = {{QStringLiteral("Person"), QStringLiteral("Πρόσωπο"), 48, Qt::AlignLeft, true},
                   {QStringLiteral("Accept"), QStringLiteral("Αποδέκτης"), 42, Qt::AlignLeft, true},
                   {QStringLiteral("Pay_date"), QStringLiteral("Ημερ/νία πληρωμής"), 20},
                   {QStringLiteral("In_date"), QStringLiteral("Ημερ/νία εισαγωγής"), 20},
                   {QStringLiteral("BankAccount"), QStringLiteral("Τράπεζα /Λογαριασμός"), 44, Qt::AlignLeft, true},
                   {QStringLiteral("IBAN"), QStringLiteral("IBAN"), 43},
                   {QStringLiteral("ReceivableText"), QStringLiteral("Εισροές ") + currency, 30, Qt::AlignRight},
                   {QStringLiteral("PayableText"), QStringLiteral("Εκροές ") + currency, 30, Qt::AlignRight}};
    }
    // Both column sets add up to 277: 18+44+28+42+20+24+20+17+32+32 for securities and
    // 48+42+20+20+44+43+30+30 for transfers.
    double width = 0;
    for (const TListColumn& c : columns)
        width += c.width;
    TReportBand& detail = BuildListLayout(*this, choice.Title(), columns, 230);
    // Only rows that reach afterPrint add to the sums. Rows with no amount on a side add nothing,
    // since that value is null.
    detail.afterPrint = [this](TBandPrint& p) {
        m_receivable += p.Row().Number(QStringLiteral("Receivable"));
        m_payable += p.Row().Number(QStringLiteral("Payable"));
    };

    TReportBand& summary = AddSummary(8);
    // Where the second-to-last column starts. For securities that is 277-32-32=213, and "Σύνολα"
    // ends just left of it at 211.
    const double amounts = width - columns[columns.size() - 1].width - columns[columns.size() - 2].width;
    summary.AddLabel({amounts - 40, 1.5, 38, 5.5}, QStringLiteral("Σύνολα")).Bold().Right();
    // Each total is inset 1.5 on both sides of its column, hence the width minus 3.
    summary.AddText({amounts + 1.5, 1.5, columns[columns.size() - 2].width - 3, 5.5},
                    [this](const TBandPrint&) { return Amount(m_receivable, TZeroText::Blank); })
        .Bold()
        .Right();
    summary.AddText({width - columns.last().width + 1.5, 1.5, columns.last().width - 3, 5.5},
                    [this](const TBandPrint&) { return Amount(m_payable, TZeroText::Blank); })
        .Bold()
        .Right();
}

} // namespace varelo
