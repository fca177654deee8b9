#pragma once

#include "data/datamodule.h"
#include "reportengine/report.h"
#include "reportengine/reportsums.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace varelo {

class TEnhDatabase;
class TEnhDataSet;
class TEnhTable;

// What "Ημερήσιες κινήσεις φατούρας" prints: the period, the projects, items
// and subcontractors chosen, the order and the form.
struct TPieceWorkTransCriteria {
    enum TSort {
        ByProject,      // "Εργολαβία + Ημερομηνία + Υπεργολάβος"
        BySubcontractor // "Υπεργολάβος + Ημερομηνία + Εργαλαβία"
    };

    // A bound when its box is ticked. The start date alone is one day.
    std::optional<QDate> from;
    std::optional<QDate> to;
    // PRJS.ID of the projects, PIECEWORK.Id of the items, PERSONS.Id of the
    // subcontractors. Always explicit: an empty list selects no row.
    QList<int> projects;
    QList<int> items;
    QList<int> subcontractors;
    TSort sort = ByProject;
    bool summary = false; // "Συγκεντρωτική": the totals only

    // The last day the rows may have: the end date, or the start date alone.
    std::optional<QDate> LastDay() const { return to ? to : from; }
    // Quantities of different items are in different units: they add up
    // only for a single item.
    bool QuantityTotals() const { return items.size() <= 1; }
};

// Criteria that take every project (no folder), every item and every
// subcontractor that has rows: for runs without a dialog.
TPieceWorkTransCriteria PieceWorkTransEverything(TEnhDatabase* db);

// The rows of the criteria in the printout's order (project, day,
// subcontractor; or subcontractor, day, project), with the project's code
// and description, the item's name and unit and the subcontractor's name.
// Every choice is a bound value.
QString PieceWorkTransSql(TEnhDatabase* db, const TPieceWorkTransCriteria& criteria, QVariantList& values);
// The same rows, read as the pages are laid out (or the file written).
std::unique_ptr<TReportSource> PieceWorkTransRows(TEnhDatabase* db, const TPieceWorkTransCriteria& criteria);

// "Kατάσταση Κινήσεων Υπεργολάβων-Συνεργείων" with the period and, for a
// single project, its description.
QString PieceWorkTransTitle(TEnhDatabase* db, const TPieceWorkTransCriteria& criteria);

// The printed columns: their headings and, for one row of
// PieceWorkTransRows, their texts as the printout shows them.
QStringList PieceWorkTransHeadings(const TPieceWorkTransCriteria& criteria);
QStringList PieceWorkTransCells(const TPieceWorkTransCriteria& criteria, const TRowRef& row);

// "Ημερήσιες κινήσεις φατούρας": the rows grouped by project or by
// subcontractor, with the group's totals ("Σύνολα") and the grand total
// ("Γενικό Σύνολο"); portrait.
//     TPrnPieceWorkTrans printout(ReportContextOf(session), db, c);
//     printout.SetSource(PieceWorkTransRows(db, c));
//     ShowPreview(printout, this);
class TPrnPieceWorkTrans : public TReport {
public:
    TPrnPieceWorkTrans(const TReportContext& context, TEnhDatabase* db, const TPieceWorkTransCriteria& criteria,
                       const QDate& printDate = QDate::currentDate());

    const TPieceWorkTransCriteria& Criteria() const { return m_criteria; }

    void BeforeBuild() override;
    // The printed cells of each row, under their headings.
    std::unique_ptr<TReportSource> ExportRows() const override;

private:
    void BuildPage(const QString& title, const QDate& printDate);
    void BuildGroup();
    void BuildDetail();
    void AddTotals(TReportBand& band, int level, double y);

    TPieceWorkTransCriteria m_criteria;
    QList<double> m_x;
    QList<double> m_width;
    QStringList m_cells;
    TReportSums m_sums;
};

// The printout's own CSV file (";", code page 1253, fields quoted where
// needed), written in a pass of its own over the rows: the title, the
// headings, then per group its rows and its "Σύνολα" line (only the totals
// in summary form), and the "Γενικό Σύνολο" line.
void WritePieceWorkTransCsv(TEnhDatabase* db, const TPieceWorkTransCriteria& criteria, const QString& path);

// The lists the criteria are chosen from: projects that are not folders in
// tree order, the items by name, the subcontractors that have rows by name.
class TDmPrnPieceWorkTrans : public TDataModule {
    Q_OBJECT
public:
    explicit TDmPrnPieceWorkTrans(TEnhDatabase* db);

    TEnhTable* Projects() const { return m_projects; }
    TEnhTable* Items() const { return m_items; }
    TEnhDataSet* Subcontractors() const { return m_subcontractors; }

private:
    TEnhTable* m_projects = nullptr;
    TEnhTable* m_items = nullptr;
    TEnhDataSet* m_subcontractors = nullptr;
};

} // namespace varelo
