/*
 * Builds the bank accounts printout: a page header with the bank headings, a group per bank code
 * whose framed header prints the bank line and its account headings, and a detail band per
 * account. Rows flattens the banks into one table row per account, repeating the bank's fields so
 * that the group on BANK_CD prints them once. A bank without accounts gets a single row with
 * HAS_ACCOUNT false. The two beforePrint hooks read that mark to shrink the header and suppress
 * the detail, and ExportRows leaves the mark out of exported data.
 */
#include "prnbanks.h"

namespace varelo {

namespace {

// Inset of each cell from both edges of its column, so a column of width w prints in w - 3; the
// bank code cell, for one, runs from 1.5 to 12.5.
constexpr double Pad = 1.5;
constexpr double LineH = 5.5;

// Bank line, across the 190 mm between the margins.
constexpr double BankCodeX = 0, BankCodeW = 14;
constexpr double BankDescrX = 14, BankDescrW = 50;
constexpr double BankDateX = 64, BankDateW = 22;
constexpr double DirNameX = 86, DirNameW = 46;
constexpr double DirBranchX = 132, DirBranchW = 38;
// The six bank widths add up to 14 + 50 + 22 + 46 + 38 + 20 = 190, so HEBIC ends at the right
// margin.
constexpr double HebicX = 170, HebicW = 20;

// Account lines, indented under their bank.
constexpr double AccCodeX = 14, AccCodeW = 14;
constexpr double AccDescrX = 28, AccDescrW = 56;
constexpr double AccNumberX = 84, AccNumberW = 36;
// Account columns start at 14, under the bank description, and 14 + 56 + 36 + 70 = 176 more bring
// IBAN to 190 as well.
constexpr double AccIbanX = 120, AccIbanW = 70;

// Internal column that tells whether a row carries an account; Rows fills it, and both hooks and
// ExportRows find it by this name.
const QString HasAccount = QStringLiteral("HAS_ACCOUNT");

} // namespace

TPrnBanks::TPrnBanks(const TReportContext& context)
    : TReport(context)
{
    SetTitle(QStringLiteral("Κατάσταση Λογαριασμών Τραπεζών"));

    TReportBand& header = AddPageHeader(17);
    header.AddLabel({0, 0, 140, 8}, QStringLiteral("Κατάσταση Λογαριασμών Τραπεζών")).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 11, 190, 6}, qRgb(235, 235, 235)).lineColour = true;
    auto heading = [&](double x, double w, const QString& text) {
        header.AddLabel({x + Pad, 11, w - 2 * Pad, 6}, text).Bold().Shrink();
    };
    heading(BankCodeX, BankCodeW, QStringLiteral("Κωδικός"));
    heading(BankDescrX, BankDescrW, QStringLiteral("Τράπεζα"));
    heading(BankDateX, BankDateW, QStringLiteral("Ημ. Εισαγωγής"));
    heading(DirNameX, DirNameW, QStringLiteral("Τράπεζα Καταλόγου"));
    heading(DirBranchX, DirBranchW, QStringLiteral("Κατάστημα"));
    heading(HebicX, HebicW, QStringLiteral("HEBIC"));

    // The bank, framed, and the headings of its accounts when it has any.
    TReportGroup& bank = AddGroup(QStringLiteral("BANK_CD"));
    // Room for two lines of 5.5 plus 1: the bank at 0.5 and the account headings at 6.0; the hook
    // below cuts it to 6.5 when there are no accounts.
    TReportBand& bankHeader = bank.AddHeader(2 * LineH + 1);
    bankHeader.frame = FrameLeft | FrameRight | FrameBottom;
    bankHeader.AddField({BankCodeX + Pad, 0.5, BankCodeW - 2 * Pad, LineH}, QStringLiteral("BANK_CD")).Bold();
    bankHeader.AddField({BankDescrX + Pad, 0.5, BankDescrW - 2 * Pad, LineH}, QStringLiteral("BANK_DESCR"))
        .Bold()
        .Elide();
    bankHeader.AddField({BankDateX + Pad, 0.5, BankDateW - 2 * Pad, LineH}, QStringLiteral("IN_DATE")).Center();
    bankHeader.AddField({DirNameX + Pad, 0.5, DirNameW - 2 * Pad, LineH}, QStringLiteral("DIR_BANK")).Elide();
    bankHeader.AddField({DirBranchX + Pad, 0.5, DirBranchW - 2 * Pad, LineH}, QStringLiteral("DIR_BRANCH")).Elide();
    bankHeader.AddField({HebicX + Pad, 0.5, HebicW - 2 * Pad, LineH}, QStringLiteral("HEBIC"));
    const double y = LineH + 0.5;
    QStringList headings;
    auto accountHeading = [&](double x, double w, const QString& text) {
        // Each label gets a generated name, accHeading0 to accHeading3, so that the hook can hide
        // exactly these four; the list is captured by value because it is local to the
        // constructor.
        headings << QStringLiteral("accHeading%1").arg(headings.size());
        bankHeader.AddLabel({x + Pad, y, w - 2 * Pad, LineH}, text).Italic().Shrink().Named(headings.last());
    };
    accountHeading(AccCodeX, AccCodeW, QStringLiteral("Κωδικός"));
    accountHeading(AccDescrX, AccDescrW, QStringLiteral("Περιγραφή"));
    accountHeading(AccNumberX, AccNumberW, QStringLiteral("Αριθμός Λογαριασμού"));
    accountHeading(AccIbanX, AccIbanW, QStringLiteral("IBAN"));
    // A bank without accounts takes one line.
    bankHeader.beforePrint = [headings](TBandPrint& p) {
        // Rows gives a bank either only account rows, all true, or one row with false, so
        // whichever row the header prints with speaks for the whole bank.
        if (p.Row().Value(HasAccount).toBool())
            return;
        p.SetHeight(LineH + 1);
        for (const QString& name : headings)
            p.SetVisible(name, false);
    };

    // One line per account, framed on the same three sides as the bank header.
    TReportBand& detail = AddDetail(LineH).Framed(FrameLeft | FrameRight | FrameBottom);
    detail.AddField({AccCodeX + Pad, 0, AccCodeW - 2 * Pad, LineH}, QStringLiteral("ACC_CD"));
    detail.AddField({AccDescrX + Pad, 0, AccDescrW - 2 * Pad, LineH}, QStringLiteral("ACC_DESCR")).Elide();
    detail.AddField({AccNumberX + Pad, 0, AccNumberW - 2 * Pad, LineH}, QStringLiteral("ACCOUNT"));
    detail.AddField({AccIbanX + Pad, 0, AccIbanW - 2 * Pad, LineH}, QStringLiteral("IBAN")).Elide();
    // The row without an account exists only so that the group prints its header; suppressing the
    // detail keeps an empty account line off the page.
    detail.beforePrint = [](TBandPrint& p) {
        if (!p.Row().Value(HasAccount).toBool())
            p.Suppress();
    };
}

TReportTable TPrnBanks::Rows(const QList<TBankRow>& banks)
{
    // The order must match the values appended below: six bank columns, four account columns, then
    // the mark.
    TReportTable table({{QStringLiteral("BANK_CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("BANK_DESCR"), QStringLiteral("Τράπεζα")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("DIR_BANK"), QStringLiteral("Τράπεζα Καταλόγου")},
                        {QStringLiteral("DIR_BRANCH"), QStringLiteral("Κατάστημα")},
                        {QStringLiteral("HEBIC"), QStringLiteral("HEBIC")},
                        {QStringLiteral("ACC_CD"), QStringLiteral("Κωδικός Λογαριασμού")},
                        {QStringLiteral("ACC_DESCR"), QStringLiteral("Περιγραφή Λογαριασμού")},
                        {QStringLiteral("ACCOUNT"), QStringLiteral("Αριθμός Λογαριασμού")},
                        {QStringLiteral("IBAN"), QStringLiteral("IBAN")},
                        {HasAccount, QString()}});
    for (const TBankRow& b : banks) {
        // An invalid date becomes a null value, so the date cell stays empty.
        const QVariantList bank{b.code,  b.descr, b.inDate.isValid() ? QVariant(b.inDate) : QVariant(),
                                b.directoryBank, b.directoryBranch, b.hebic};
        if (b.accounts.isEmpty()) {
            // Four null account fields and the mark false; a bank with two accounts instead gives
            // two rows that repeat the same six bank values.
            table.AddRow(bank + QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), false});
            continue;
        }
        for (const TBankAccountRow& a : b.accounts)
            table.AddRow(bank + QVariantList{a.code, a.descr, a.account, a.iban, true});
    }
    return table;
}

std::unique_ptr<TReportSource> TPrnBanks::ExportRows() const
{
    // Every column but the mark that a bank has accounts.
    const TReportTable& schema = Source().Schema();
    // With the eleven columns of Rows the mark is index 10, so picked holds 0 to 9, applied over a
    // clone of the source.
    const int mark = schema.ColumnIndex(HasAccount);
    QList<int> picked;
    for (int c = 0; c < schema.ColumnCount(); ++c)
        if (c != mark)
            picked.append(c);
    return std::make_unique<TColumnPickSource>(Source().Clone(), picked);
}

} // namespace varelo
