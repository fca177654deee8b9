#pragma once

#include "demolabour.h"
#include "demooffice.h"

#include <QDate>
#include <QList>

namespace varelo {

class TEnhDatabase;
class TRandom;

// Where and when the machines of the demo office work.
struct TDemoMachinesOptions {
    QDate first, until;          // the office's five years
    QList<TDemoSiteDay> siteDays; // the days the crews worked, in day order
};

// The machines of a demo office whose persons and daily work are written
// already (MACHINE, MACHINECOST, MACHINETRANS):
// - 8 to 15 machines of different kinds, each paid to a subcontractor of its
//   trade or a supplier (one perhaps to nobody), one or two out of service
//   since a day of the last three years;
// - a day, overtime and trip rate each from the office's first day, raised
//   every 1 January;
// - on the days a crew worked on a site, 0 to 3 machines there under the
//   crew's responsible, no machine on two sites a day: mostly whole days,
//   some half days, some overtime hours, trips for the lorries.
// Each row takes the rates in force on its day and is priced as the daily
// window prices it. Written a month per transaction with the office's random
// generator, so that a seed gives the same rows.
class TDemoMachines {
public:
    TDemoMachines(TEnhDatabase* db, TRandom& random, TDemoMachinesOptions options, TDemoProgress progress);
    void Run(TDemoCounts& counts);

private:
    TEnhDatabase* m_db;
    TRandom& m_random;
    TDemoMachinesOptions m_options;
    TDemoProgress m_progress;
};

} // namespace varelo
