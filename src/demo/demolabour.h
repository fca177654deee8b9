#pragma once

#include "demooffice.h"

#include <QDate>
#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;
class TRandom;

// What the employees of the demo office are paid and where they worked.
struct TDemoLabourOptions {
    QString workerCategory; // category of the daily-wage workers
    QString officeCategory; // category of the office staff, a few of them salaried
    QDate first, until;     // the office's five years
    int sites = 2;          // projects worked on at once, each by a crew
};

// The employees' cost rates (EMPLOYEECOST) and daily work (EMPLOYEETRANS) of
// a demo office whose persons and projects are written already:
// - every worker has a daily wage from the office's first day, and a few of
//   the office staff a monthly salary, raised every 1 January;
// - over the last three years, crews of 5 to 30 workers under a foreman (a
//   person who is a crew's responsible) work on the projects under way, a
//   few at a time, one after another: Monday to Friday and some Saturdays,
//   not on public holidays; mostly one row a day, a few weeks in one row, some
//   half days and overtime hours; a salaried engineer visits each site.
// Each row takes the rates in force on its day and is priced as the daily-work
// window prices it. Written a month per transaction with the same random
// generator as the rest of the office, so that a seed gives the same rows.
class TDemoLabour {
public:
    TDemoLabour(TEnhDatabase* db, TRandom& random, TDemoLabourOptions options, TDemoProgress progress);
    void Run(TDemoCounts& counts);

private:
    TEnhDatabase* m_db;
    TRandom& m_random;
    TDemoLabourOptions m_options;
    TDemoProgress m_progress;
};

// A day a crew worked on a project, under its responsible person.
struct TDemoSiteDay {
    int project = 0;
    QDate day;
    int responsible = 0;
};

// The days the crews of the employees' daily work (EMPLOYEETRANS) worked,
// in day, project and responsible order: the machines and the piece-work
// crews of the demo work on the same sites on the same days.
QList<TDemoSiteDay> DemoSiteDays(TEnhDatabase* db);

} // namespace varelo
