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
class TEnhTable;

// What "Ημερήσιες κινήσεις και κόστη μηχανημάτων" prints: the period, the
// projects, machines and responsible persons chosen, the order and the form.
struct TMachineTransCriteria {
    enum TSort {
        ByProject, // "Εργολαβία + Ημερομηνία + Μηχάνημα": a page per project
        ByMachine  // "Μηχάνημα + Ημερομηνία + Εργαλαβία"
    };

    // A bound when its box is ticked. The start date alone is one day.
    std::optional<QDate> from;
    std::optional<QDate> to;
    // PRJS.ID of the projects, MACHINE.Id of the machines, PERSONS.Id of the
    // responsible persons. Always explicit: an empty list selects no row.
    QList<int> projects;
    QList<int> machines;
    QList<int> responsibles;
    TSort sort = ByProject;
    bool summary = false; // "Συγκεντρωτική": the totals only

    // The last day the rows may have: the end date, or the start date alone.
    std::optional<QDate> LastDay() const { return to ? to : from; }
};

// Criteria that take every project (no folder), every machine (the inactive
// ones too: their past work is printed) and every active responsible
// person: for runs without a dialog.
TMachineTransCriteria MachineTransEverything(TEnhDatabase* db);
// The Id of the machine named (letter case aside) or numbered so; 0 for none.
int MachineTransMachineId(TEnhDatabase* db, const QString& nameOrId);

// The daily rows of the criteria in the printout's order (project, day,
// machine; or machine, day, project: the order of the table's key and of its
// index IMachDateContr), with the project's code and description, the
// machine's name and the responsible person's. Every choice is a bound value.
QString MachineTransSql(TEnhDatabase* db, const TMachineTransCriteria& criteria, QVariantList& values);
// The same rows, read as the pages are laid out (or the file written).
std::unique_ptr<TReportSource> MachineTransRows(TEnhDatabase* db, const TMachineTransCriteria& criteria);

// "Kατάσταση Αμοιβών καί κόστος Μηχανημάτων", with the period and, for a
// single project, its description.
QString MachineTransTitle(TEnhDatabase* db, const TMachineTransCriteria& criteria);

// The printed columns: their headings, and for one row of MachineTransRows
// their texts as the printout shows them.
QStringList MachineTransHeadings(const TMachineTransCriteria& criteria);
QStringList MachineTransCells(const TMachineTransCriteria& criteria, const TRowRef& row);

// "Ημερήσιες κινήσεις και κόστη μηχανημάτων": the daily rows grouped by
// project (a page each) or by machine (the footer repeating the rates of
// its last row), with the group's totals ("Σύνολα") and the grand total
// ("Γενικό Σύνολο"); landscape.
//     const TMachineTransCriteria c = ...;
//     TPrnMachineTrans printout(ReportContextOf(session), db, c);
//     printout.SetSource(MachineTransRows(db, c));
//     ShowPreview(printout, this);
class TPrnMachineTrans : public TReport {
public:
    TPrnMachineTrans(const TReportContext& context, TEnhDatabase* db, const TMachineTransCriteria& criteria,
                     const QDate& printDate = QDate::currentDate());

    const TMachineTransCriteria& Criteria() const { return m_criteria; }

    void BeforeBuild() override;
    // The printed cells of each row, under their headings.
    std::unique_ptr<TReportSource> ExportRows() const override;

private:
    void BuildPage(const QString& title, const QDate& printDate);
    void BuildGroup();
    void BuildDetail();
    // Totals of a level (0 the group, 1 the report) in a footer band.
    void AddTotals(TReportBand& band, int level, double y);
    double X(int column) const;

    TMachineTransCriteria m_criteria;
    QList<double> m_x;     // left edges of the columns
    QList<double> m_width; // and their widths
    QStringList m_cells;   // the texts of the row being printed
    TReportSums m_sums;
};

// The printout's own CSV file (";", code page 1253, fields quoted where
// needed), written in a pass of its own over the rows: the title, the
// headings, then per group its rows and its "Σύνολα" line (only the totals
// in summary form), and the "Γενικό Σύνολο" line.
void WriteMachineTransCsv(TEnhDatabase* db, const TMachineTransCriteria& criteria, const QString& path);

// The lists the criteria are chosen from: projects that are not folders in
// tree order, the active machines by name, the active responsible persons by
// name.
class TDmPrnMachineTrans : public TDataModule {
    Q_OBJECT
public:
    explicit TDmPrnMachineTrans(TEnhDatabase* db);

    TEnhTable* Projects() const { return m_projects; }
    TEnhTable* Machines() const { return m_machines; }
    TEnhTable* Responsibles() const { return m_responsibles; }

private:
    TEnhTable* m_projects = nullptr;
    TEnhTable* m_machines = nullptr;
    TEnhTable* m_responsibles = nullptr;
};

} // namespace varelo
