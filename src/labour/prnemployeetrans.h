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

// What "Αμοιβές και κόστη εργαζομένων" prints: the period, the projects,
// employees and responsible persons chosen, the order, which employees and
// the form.
struct TEmployeeTransCriteria {
    enum TSort {
        ByProject,  // "Εργο + Ημερομηνία + Εργαζόμενος": a page per project
        ByEmployee  // "Εργαζόμενος + Ημερομηνία + Εργο"
    };
    enum TKind {
        DailyWage, // "Ημερομίσθιοι": rows without a salary
        Salaried,  // "Μισθωτοί": rows with a salary
        AllKinds   // "Ολοι"
    };

    // A bound when its box is ticked. The start date alone is one day.
    std::optional<QDate> from;
    std::optional<QDate> to;
    // PRJS.ID of the projects, PERSONS.Id of the employees and of the
    // responsible persons. Always explicit: an empty list selects no row.
    QList<int> projects;
    QList<int> employees;
    QList<int> responsibles;
    TSort sort = ByProject;
    TKind kind = DailyWage;
    bool summary = false;   // "Συγκεντρωτική": the totals only
    bool wagesOnly = false; // "Mόνο Αμοιβές": pay without the costs, on portrait pages

    // The last day the rows may have: the end date, or the start date alone.
    std::optional<QDate> LastDay() const { return to ? to : from; }
};

// Criteria that take every project (no folder), every person as employee
// and every active responsible person: what the dialog offers before any
// choice, for runs without one.
TEmployeeTransCriteria EmployeeTransEverything(TEnhDatabase* db);
// The ID of the project with the code (letter case aside); 0 for none, a
// folder's code and "******".
int EmployeeTransProjectId(TEnhDatabase* db, const QString& code);
// The Id of the person with the code (letter case aside); 0 for none.
int EmployeeTransPersonId(TEnhDatabase* db, const QString& code);

// The daily rows of the criteria in the printout's order (project, day,
// employee; or employee, day, project: by their ids, the order of the
// table's indexes), with the project's code and description and the names
// of the employee and the responsible person. Every choice is a bound value.
QString EmployeeTransSql(TEnhDatabase* db, const TEmployeeTransCriteria& criteria, QVariantList& values);
// The same rows, read as the pages are laid out (or the file written).
std::unique_ptr<TReportSource> EmployeeTransRows(TEnhDatabase* db, const TEmployeeTransCriteria& criteria);

// "Kατάσταση Αμοιβών καί κόστος Εργαζομένων" (with "Mόνο Αμοιβές":
// "Kατάσταση Αμοιβών Εργαζομένων"), with the period and, for a single
// project, its description.
QString EmployeeTransTitle(TEnhDatabase* db, const TEmployeeTransCriteria& criteria);

// The printed columns of a form: their headings (in the order they print)
// and, for one row of EmployeeTransRows, their texts as the printout shows
// them (the per-row rules and masks applied).
QStringList EmployeeTransHeadings(const TEmployeeTransCriteria& criteria);
QStringList EmployeeTransCells(const TEmployeeTransCriteria& criteria, const TRowRef& row);

// "Αμοιβές και κόστη εργαζομένων": the daily rows grouped by project (a page
// each) or by employee, with the group's totals ("Σύνολα") and the grand
// total ("Γενικό Σύνολο"); landscape, portrait with "Mόνο Αμοιβές".
//     const TEmployeeTransCriteria c = ...;
//     TPrnEmployeeTrans printout(ReportContextOf(session), db, c);
//     printout.SetSource(EmployeeTransRows(db, c)); // read as the pages are laid out
//     ShowPreview(printout, this);
class TPrnEmployeeTrans : public TReport {
public:
    TPrnEmployeeTrans(const TReportContext& context, TEnhDatabase* db, const TEmployeeTransCriteria& criteria,
                      const QDate& printDate = QDate::currentDate());

    const TEmployeeTransCriteria& Criteria() const { return m_criteria; }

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

    TEmployeeTransCriteria m_criteria;
    QList<int> m_columns;  // the printed columns, in order
    QList<double> m_x;     // their left edges
    QList<double> m_width; // and widths
    QStringList m_cells;   // the texts of the row being printed
    TReportSums m_sums;
};

// The printout's own CSV file (";", code page 1253, fields quoted where
// needed), written in a pass of its own over the rows: the title, the
// headings, then per group its heading, its rows and its "Σύνολα" line (only
// the totals in summary form), and the "Γενικό Σύνολο" line.
void WriteEmployeeTransCsv(TEnhDatabase* db, const TEmployeeTransCriteria& criteria, const QString& path);

// The lists the criteria are chosen from: projects that are not folders in
// tree order, every person by name, the active responsible persons by name.
class TDmPrnEmployeeTrans : public TDataModule {
    Q_OBJECT
public:
    explicit TDmPrnEmployeeTrans(TEnhDatabase* db);

    TEnhTable* Projects() const { return m_projects; }
    TEnhTable* Employees() const { return m_employees; }
    TEnhTable* Responsibles() const { return m_responsibles; }

private:
    TEnhTable* m_projects = nullptr;
    TEnhTable* m_employees = nullptr;
    TEnhTable* m_responsibles = nullptr;
};

} // namespace varelo
