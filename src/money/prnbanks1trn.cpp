/*
 * Builds the bank account statement from the movements MovementRows reads: every date up to the
 * to-date, ordered by bank, account, date and id. The constructor lays out a page header, one
 * group per bank and account, a detail band and a closing summary. The detail band's beforePrint
 * adds each row's debit and credit into the per-account sums. Rows dated before the from-date only
 * feed the carried balance and are hidden. The first printed row of the period grows to two lines
 * to show the carried balance above itself. The account header's afterPrint and BeforeBuild zero
 * those sums, so the footer's totals rely on rows arriving grouped in the query's order.
 */
#include "prnbanks1trn.h"

#include "core/formats.h"
#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "reportengine/listlayout.h"

#include <QStringList>

namespace varelo {

namespace {

// Height of one printed line and the inner padding of a cell, in the page's millimetres.
constexpr double LineH = 4.6;
constexpr double Pad = 1.0;

// Columns across the 190 mm of a portrait page.
using TCol = TPrintColumn;
// Each column is an x and a width, and each x is the previous x plus its width: Reason starts at
// 0+20=20, and Credit ends at 166+24=190, the page's full width.
constexpr TCol Date{0, 20}, Reason{20, 60}, Description{80, 62}, Debit{142, 24}, Credit{166, 24};

// The padded rectangle of column c at height y, one line high unless h is given.
QRectF Cell(const TCol& c, double y, double h = LineH)
{
    return ColumnCell(c, y, h, Pad);
}

// The twelve query columns, named in the order of the SELECT. The group key and the bands read
// rows by these names; Debit and Credit are the two CASE columns.
QList<TReportColumn> Columns()
{
    return {{QStringLiteral("Banks_Cd"), QStringLiteral("Τράπεζα")},
            {QStringLiteral("Banks1_Cd"), QStringLiteral("Κωδ. Λογαριασμού")},
            {QStringLiteral("Trn_Dt"), QStringLiteral("Ημ/νία"), TColumnType::Date},
            {QStringLiteral("Trn_Cd"), QStringLiteral("Κωδικός Κίνησης")},
            {QStringLiteral("TrnDesc"), QStringLiteral("Αιτιολογία")},
            {QStringLiteral("Notes"), QStringLiteral("Αιτία Κίνησης / Περιγραφή")},
            {QStringLiteral("Debit"), QStringLiteral("Χρέωση (-)"), TColumnType::Amount},
            {QStringLiteral("Credit"), QStringLiteral("Πίστωση (+)"), TColumnType::Amount},
            {QStringLiteral("Company_cd"), QStringLiteral("Εταιρεία"), TColumnType::Integer},
            {QStringLiteral("BankDescr"), QStringLiteral("Περιγραφή Τράπεζας")},
            {QStringLiteral("AccountNo"), QStringLiteral("Αριθμός Λογαριασμού")},
            {QStringLiteral("AccountDescr"), QStringLiteral("Περιγραφή Λογαριασμού")}};
}

} // namespace

// From 1 January of the current year to today. fromOn and toOn keep their default true.
TBankStatementCriteria TBankStatementCriteria::ThisYear()
{
    TBankStatementCriteria c;
    const QDate today = QDate::currentDate();
    c.from = QDate(today.year(), 1, 1);
    c.to = today;
    return c;
}

// A bound is added only when it is both ticked and a valid date, so an unticked or null bound
// drops out of the title.
QString TBankStatementCriteria::Title() const
{
    QString title = QStringLiteral("Τραπεζικοί λογαριασμοί");
    if (fromOn && from.isValid())
        title += QStringLiteral(" από ") + FormatDate(from);
    if (toOn && to.isValid())
        title += QStringLiteral(" έως ") + FormatDate(to);
    return title;
}

// The lower bound is passed unticked, so the from-date never reaches the SQL; BeforePeriod
// separates those rows while printing.
std::unique_ptr<TReportSource> TPrnBanks1Trn::MovementRows(TEnhDatabase* db, const TBankStatementCriteria& criteria)
{
    // The movements before the period are read too: they make the balance carried.
    TConditionBuilder where(QStringLiteral("b"));
    where.DateRange("Trn_Dt", false, QDate(), criteria.toOn, criteria.to);
    // A blank bank selects every bank and account. Once a bank is given, criteria.account is
    // passed to EqualCode as it stands.
    if (!criteria.bank.trimmed().isEmpty()) {
        where.EqualCode("Banks_Cd", criteria.bank);
        where.EqualCode("Banks1_Cd", criteria.account);
    }
    // The side comes from the type: Banks 1 an inflow, anything else an outflow.
    const QString sql = db->Expand(
        QStringLiteral("SELECT b.{Banks_Cd}, b.{Banks1_Cd}, b.{Trn_Dt}, b.{Trn_Cd}, t.{DESCR}, b.{Notes}, "
                       "CASE WHEN t.{Banks} = 1 THEN NULL ELSE b.{Amnt} END, "
                       "CASE WHEN t.{Banks} = 1 THEN b.{Amnt} ELSE NULL END, "
                       "b.{Company_cd}, k.{DESCR}, a.{Account}, a.{DESCR} "
                       "FROM {BANKS1TRN} b LEFT JOIN {ACCTRNTB} t ON t.{CD} = b.{Trn_Cd} "
                       "LEFT JOIN {BANKS} k ON k.{CD} = b.{Banks_Cd} "
                       "LEFT JOIN {BANKS1} a ON a.{Bank_Cd} = b.{Banks_Cd} AND a.{Cd} = b.{Banks1_Cd}%1 "
                       "ORDER BY b.{Banks_Cd}, b.{Banks1_Cd}, b.{Trn_Dt}, b.{Id}")
            .arg(where.IsEmpty() ? QString() : QStringLiteral(" WHERE ") + where.Sql(db)));
    // The condition's values go with the query as its parameters. Columns names the results in
    // SELECT order.
    return std::make_unique<TQuerySource>(db, sql, where.Values(), Columns());
}

QString TPrnBanks1Trn::Money(double value) const
{
    // Sums and balances print also when they are 0.
    return FormatFloat(Context().amountFormat, value);
}

// True only when the from-date is ticked and valid and the row is dated earlier. A movement dated
// on the from-date itself belongs to the period.
bool TPrnBanks1Trn::BeforePeriod(const TRowRef& row) const
{
    return m_criteria.fromOn && m_criteria.from.isValid() && row.Date(QStringLiteral("Trn_Dt")) < m_criteria.from;
}

// Zeroes the sums before each build, so building the report again does not start from the last
// run's totals.
void TPrnBanks1Trn::BeforeBuild()
{
    m_carriedOut = m_carriedIn = m_out = m_in = 0;
    m_carriedShown = false;
    m_company.clear();
}

// Exports a copy of the source the report prints from, so the export lists the same movements.
std::unique_ptr<TReportSource> TPrnBanks1Trn::ExportRows() const
{
    return Source().Clone();
}

TPrnBanks1Trn::TPrnBanks1Trn(const TReportContext& context, const TBankStatementCriteria& criteria) : TReport(context), m_criteria(criteria)
{
    SetTitle(QStringLiteral("Τραπεζικοί λογαριασμοί"));

    TReportBand& header = AddPageHeader(24);
    header.AddLabel({0, 0, 150, 7}, criteria.Title()).Font(12, true);
    header.AddPageNumber({150, 0, 40, 5}, QStringLiteral("Σελίδα:  ")).Right();
    // The movements carry no currency: they are in the program's currency.
    header.AddCurrency({150, 5, 40, 5}).Right();
    // Grey box across the full 190 width behind the column headings, which sit at y 18.
    header.AddBox({0, 17, 190, 7}, qRgb(235, 235, 235)).lineColour = true;
    auto heading = [&](const TCol& c, const QString& text, bool right = false) {
        TReportItem& item = header.AddLabel(Cell(c, 18), text).Bold();
        if (right)
            item.Right();
    };
    heading(Date, QStringLiteral("Ημ/νία"));
    heading(Reason, QStringLiteral("Αιτιολογία"));
    heading(Description, QStringLiteral("Αιτία Κίνησης / Περιγραφή"));
    heading(Debit, QStringLiteral("Χρέωση (-)"), true);
    heading(Credit, QStringLiteral("Πίστωση (+)"), true);

    // One group per account; its sums start again at every account.
    TReportGroup& account = AddGroup([](const TRowRef& row) -> QVariant {
        // Bank and account codes joined by the \x1f separator, so bank "1" with account "23" and
        // bank "12" with account "3" stay separate groups.
        return row.Text(QStringLiteral("Banks_Cd")) + QLatin1Char('\x1f') + row.Text(QStringLiteral("Banks1_Cd"));
    });
    TReportBand& accountHeader = account.AddHeader(2 * LineH + 2);
    accountHeader.AddLabel({0, 1, 95, LineH}, QStringLiteral("Τραπεζα  / Κωδ. Λογαριασμού / Αριθ. Λογαριασμού:"))
        .Bold();
    accountHeader.AddText({95, 1, 95, LineH}, [](const TBandPrint& p) {
        return p.Row().Text(QStringLiteral("Banks_Cd")) + QStringLiteral(" / ") + p.Row().Text(QStringLiteral("Banks1_Cd"));
    }).Bold();
    accountHeader.AddText({95, 1 + LineH, 95, LineH}, [](const TBandPrint& p) {
        return QStringList{p.Row().Text(QStringLiteral("BankDescr")), p.Row().Text(QStringLiteral("AccountNo")),
                           p.Row().Text(QStringLiteral("AccountDescr"))}
            .join(QStringLiteral(" / "));
    }).Elide();
    // Once an account's header has printed, its sums restart at 0. The footer of the previous
    // account has already read them by then.
    accountHeader.afterPrint = [this](TBandPrint&) {
        m_carriedOut = m_carriedIn = m_out = m_in = 0;
        m_carriedShown = false;
    };

    // A movement; before the first one of the period, the balance carried
    // from before it.
    TReportBand& detail = AddDetail(LineH).Framed(FrameLeft | FrameRight | FrameBottom);
    const double carriedY = 0;
    // The carried line's items sit at the top of the detail band and are named so that beforePrint
    // can show them only on the period's first movement.
    detail.AddLabel(Cell(Reason, carriedY), QStringLiteral("Προηγούμενο Υπόλοιπο")).Bold().Named(QStringLiteral("carried"));
    detail.AddText(Cell(Description, carriedY), [this](const TBandPrint&) {
        return Money(m_carriedIn - m_carriedOut);
    }).Right().Bold().Named(QStringLiteral("carriedBalance"));
    detail.AddText(Cell(Debit, carriedY), [this](const TBandPrint&) { return Money(m_carriedOut); })
        .Right()
        .Named(QStringLiteral("carriedOut"));
    detail.AddText(Cell(Credit, carriedY), [this](const TBandPrint&) { return Money(m_carriedIn); })
        .Right()
        .Named(QStringLiteral("carriedIn"));
    // The movement's line, at the top or under the carried line.
    for (const double y : {0.0, LineH}) {
        // Each movement item exists twice: suffix "0" at y 0 for a plain line, suffix "1" at y
        // LineH under the carried line. beforePrint shows one of the two sets.
        const QString suffix = y == 0 ? QStringLiteral("0") : QStringLiteral("1");
        detail.AddField(Cell(Date, y), QStringLiteral("Trn_Dt")).Named(QStringLiteral("date") + suffix);
        detail.AddText(Cell(Reason, y), [](const TBandPrint& p) {
            return p.Row().Text(QStringLiteral("Trn_Cd")) + QStringLiteral(": ") + p.Row().Text(QStringLiteral("TrnDesc"));
        }).Elide().Named(QStringLiteral("reason") + suffix);
        detail.AddText(Cell(Description, y), [](const TBandPrint& p) {
            return p.Row().Text(QStringLiteral("Notes")).simplified();
        }).Elide().Named(QStringLiteral("notes") + suffix);
        detail.AddText(Cell(Debit, y), [this](const TBandPrint& p) {
            return Amount(p.Row().Number(QStringLiteral("Debit")));
        }).Right().Named(QStringLiteral("debit") + suffix);
        detail.AddText(Cell(Credit, y), [this](const TBandPrint& p) {
            return Amount(p.Row().Number(QStringLiteral("Credit")));
        }).Right().Named(QStringLiteral("credit") + suffix);
    }
    // Example with the from-date ticked at 1 March: January and February rows go into the carried
    // sums and are hidden. The first March row is two lines high, showing the carried items and
    // the "1" set. Later rows are one line high and show the "0" set.
    detail.beforePrint = [this](TBandPrint& p) {
        const double out = p.Row().Number(QStringLiteral("Debit"));
        const double in = p.Row().Number(QStringLiteral("Credit"));
        // Kept from each row read, so the footer names the company of the account's last movement.
        m_company = p.Row().Text(QStringLiteral("Company_cd"));
        if (BeforePeriod(p.Row())) {
            m_carriedOut += out;
            m_carriedIn += in;
            p.Suppress();
            return;
        }
        m_out += out;
        m_in += in;
        // The carried line shows at most once per account, because the header's afterPrint clears
        // m_carriedShown. It never shows when there is no valid, ticked from-date.
        const bool withCarried = m_criteria.fromOn && m_criteria.from.isValid() && !m_carriedShown;
        m_carriedShown = true;
        // The sums and m_carriedShown are updated before the row is hidden, so the footer's totals
        // match those of the full listing.
        if (m_criteria.totalsOnly) {
            p.Suppress();
            return;
        }
        p.SetHeight(withCarried ? 2 * LineH : LineH);
        for (const char* name : {"carried", "carriedBalance", "carriedOut", "carriedIn"})
            p.SetVisible(QLatin1String(name), withCarried);
        for (const char* base : {"date", "reason", "notes", "debit", "credit"}) {
            p.SetVisible(QLatin1String(base) + QStringLiteral("0"), !withCarried);
            p.SetVisible(QLatin1String(base) + QStringLiteral("1"), withCarried);
        }
    };

    TReportBand& accountFooter = account.AddFooter(2 * LineH + 2);
    accountFooter.AddRule(0.5, 0, 190).lineColour = true;
    // The bank and account descriptions come from the footer's row; the company comes from
    // m_company.
    accountFooter.AddText({0, 1, 140, LineH}, [this](const TBandPrint& p) {
        return QStringLiteral("Σύνολα Λογαριασμού: ") + m_company + QStringLiteral(" ") +
               p.Row().Text(QStringLiteral("BankDescr")) + QStringLiteral(" / ") +
               p.Row().Text(QStringLiteral("AccountDescr"));
    }).Bold().Elide();
    accountFooter.AddText(Cell(Debit, 1), [this](const TBandPrint&) { return Money(m_out); })
        .Right()
        .Bold();
    accountFooter.AddText(Cell(Credit, 1), [this](const TBandPrint&) { return Money(m_in); })
        .Right()
        .Bold();
    accountFooter.AddLabel(Cell(Description, 1 + LineH), QStringLiteral("Νέο Υπόλοιπο")).Bold().Right();
    // Spans the Debit and Credit cells. Example: carried in 500, carried out 200, period in 100,
    // period out 50 give 100 - 50 + 500 - 200 = 350.
    accountFooter.AddText({Debit.x + Pad, 1 + LineH, Debit.w + Credit.w - 2 * Pad, LineH}, [this](const TBandPrint&) {
        return Money(m_in - m_out + m_carriedIn - m_carriedOut);
    }).Right().Bold();
    // With pagePerAccount, each account footer ends its page, except after the report's last row.
    accountFooter.afterPrint = [this](TBandPrint& p) {
        if (m_criteria.pagePerAccount && !p.IsLastRow())
            p.NewPageAfter();
    };

    TReportBand& summary = AddSummary(LineH + 2);
    summary.AddLabel({0, 2, 190, LineH}, QStringLiteral("Tέλος Εκτύπωσης")).Center().Italic();
}

} // namespace varelo
