#pragma once

#include "reportband.h"
#include "reportformats.h"
#include "reportpage.h"
#include "reportsource.h"
#include "reporttable.h"

#include <deque>
#include <memory>
#include <vector>

namespace varelo {

struct TSessionContext;

// A printout: its definition (page, bands, groups), its rows and its run
// state. Each printout is a small class derived from this one: it builds its
// bands in the constructor, is given its rows before the preview, and resets
// its run state (sums, balances, flags) in BeforeBuild(), which the engine
// calls at the start of every build, so that building again gives the same
// pages. Band events and text items read and change that run state.
//
//     class TPrnPersonMoves : public TReport {
//     public:
//         TPrnPersonMoves() {
//             SetTitle(QStringLiteral("Κινήσεις Προσώπων"));
//             TReportBand& header = AddPageHeader(18);
//             header.AddLabel({0, 0, 120, 7}, QStringLiteral("Κινήσεις Προσώπων")).Font(12, true);
//             header.AddPageNumber({150, 0, 40, 5}, QStringLiteral("Σελίδα:  ")).Right();
//             header.AddCurrency({150, 5, 40, 5}).Right();
//             header.AddLabel({110, 12, 26, 5}, QStringLiteral("Χρέωση (-)")).Bold().Right();
//
//             TReportGroup& person = AddGroup(QStringLiteral("Prs_CD"));
//             TReportBand& personHeader = person.AddHeader(6);
//             personHeader.AddField({0, 0, 20, 5}, QStringLiteral("Prs_CD"));
//             personHeader.afterPrint = [this](TBandPrint&) { m_sums.Clear(0); };
//             TReportBand& personFooter = person.AddFooter(6);
//             personFooter.AddText({110, 0, 26, 5}, [this](const TBandPrint&) {
//                 return AmountText(m_sums.Value(0, 0));
//             }).Right().Bold();
//             personFooter.afterPrint = [this](TBandPrint&) { m_sums.CarryUp(0); };
//
//             TReportBand& detail = AddDetail(5).Framed();
//             detail.AddField({1, 0, 18, 5}, QStringLiteral("Trn_Dt"));
//             detail.AddText({110, 0, 26, 5}, [this](const TBandPrint&) {
//                 return AmountText(m_debit, TZeroText::Blank, m_converted);
//             }).Right().Shrink();
//             detail.beforePrint = [this](TBandPrint& p) {
//                 const double factor = CurrencyFactor(p.Row().Text(QStringLiteral("IsEuroPrs")));
//                 m_converted = IsConverted(factor);
//                 m_debit = p.Row().Number(QStringLiteral("AMNT")) * factor;
//                 m_sums.Add(0, m_debit);
//                 if (m_summaryOnly) p.Suppress();
//             };
//         }
//         void BeforeBuild() override { m_sums.Reset(); }
//     private:
//         bool m_summaryOnly = false;
//         TReportSums m_sums{2, 1}; // person, report; one sum
//         double m_debit = 0;
//         bool m_converted = false;
//     };
//
//
//     TPrnPersonMoves printout;
//     printout.SetData(rows);      // a TReportTable, in the printout's order
//     // or, for rows read from the database as the pages are laid out:
//     // printout.SetSource(std::make_unique<TQuerySource>(db, sql, params, columns));
//     ShowPreview(printout, this); // or WriteReport(printout, TReportFormat::Pdf, path)

// What a printout takes from the session it is made for, so that building it
// never reads state that may change meanwhile.
struct TReportContext {
    QRgb lineColour = 0xff000000;            // frames and rules marked as report lines
    QString currencyCaption;                 // "Ευρώ" / "Δραχμές" of the currency items
    bool euroMode = true;                    // amounts are shown in euros (else drachmas)
    QString amountFormat = QStringLiteral("0.00,"); // the format of amounts (see FormatFloat)
};
// The session's currency mode, amount format and report line colour.
TReportContext ReportContextOf(const TSessionContext& session);

class TReport {
public:
    explicit TReport(const TReportContext& context);
    virtual ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // The printout's name: the preview's caption, the PDF title, the sheet name.
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    TPageSetup& Page() { return m_page; }
    const TPageSetup& Page() const { return m_page; }

    // The rows, walked in this order at every build: kept in memory (lists of
    // master records)...
    void SetData(TReportTable data);
    // ...or read from a source while the pages are laid out.
    void SetSource(std::unique_ptr<TReportSource> source);
    TReportSource& Source() const { return *m_source; }
    // The rows in memory; a table without rows when they come from a query.
    const TReportTable& Data() const;

    // Line colour, currency mode and caption, amount format: given when the
    // printout is made.
    const TReportContext& Context() const { return m_context; }
    void SetContext(const TReportContext& context) { m_context = context; }
    // Amounts in the printout's currency mode and format: the factor that
    // brings a record's amount into the mode (see CurrencyFactor) and the
    // text of an amount (see AmountText). Band events use these.
    double Factor(const QString& currencyMark) const;
    QString Amount(double value, TZeroText zero = TZeroText::Blank, bool converted = false) const;

    // "Ευρώ"/"Δραχμές" of the currency items: the caption set by the criteria
    // window, or the one of the currency mode when the printout was made.
    QString CurrencyCaption() const { return m_context.currencyCaption; }
    void SetCurrencyCaption(const QString& caption) { m_context.currencyCaption = caption; }

    // Bands of the printout; each kind once (adding again replaces the band's place).
    TReportBand& AddTitle(double height);
    TReportBand& AddPageHeader(double height);
    TReportBand& AddDetail(double height);
    TReportBand& AddSummary(double height);
    TReportBand& AddPageFooter(double height);
    // A group on a column, or on a key computed from the row, nested inside
    // the groups added before it.
    TReportGroup& AddGroup(const QString& column);
    TReportGroup& AddGroup(std::function<QVariant(const TRowRef&)> key);

    TReportBand* TitleBand() const { return m_titleBand; }
    TReportBand* PageHeader() const { return m_pageHeader; }
    TReportBand* Detail() const { return m_detail; }
    TReportBand* Summary() const { return m_summary; }
    TReportBand* PageFooter() const { return m_pageFooter; }
    const std::vector<std::unique_ptr<TReportGroup>>& Groups() const { return m_groups; }
    TReportGroup& Group(int level) const { return *m_groups.at(std::size_t(level)); }

    // Run state: reset at the start of every build, and what to do once the last page is done.
    virtual void BeforeBuild() {}
    virtual void AfterBuild() {}

    // The rows that exports to Excel, OpenDocument, text and CSV write, read
    // independently of a build in progress. By default: the columns that
    // visible fields of the detail band (and its enabled children) show, in
    // the order they appear, with their titles.
    virtual std::unique_ptr<TReportSource> ExportRows() const;
    // The same rows read into memory (small lists and tests).
    TReportTable ExportTable() const;

    // Used by bands to make their relatives.
    TReportBand& NewBand(TBandKind kind, double height);

private:
    QString m_title;
    TPageSetup m_page;
    std::unique_ptr<TReportSource> m_source;
    TReportContext m_context;
    std::deque<std::unique_ptr<TReportBand>> m_bands;
    std::vector<std::unique_ptr<TReportGroup>> m_groups;
    TReportBand* m_titleBand = nullptr;
    TReportBand* m_pageHeader = nullptr;
    TReportBand* m_detail = nullptr;
    TReportBand* m_summary = nullptr;
    TReportBand* m_pageFooter = nullptr;
};

} // namespace varelo
