#pragma once

#include "demolabour.h"
#include "demooffice.h"

#include <QDate>
#include <QList>

namespace varelo {

class TEnhDatabase;
class TRandom;

// Where and when the piece-work crews of the demo office work.
struct TDemoPieceWorkOptions {
    QDate first, until;           // the office's five years
    QList<TDemoSiteDay> siteDays; // the days the crews worked, in day order
};

// The piece work of a demo office whose persons and daily work are written
// already (PIECEWORK, PIECEWORKPERSON, PIECEWORKCOST, PIECEWORKTRANS):
// - 6 to 10 items (tiles, plaster, paint, pipes...) in the office's units of
//   measure, each done by 1 to 3 subcontractors of a piece-work category,
//   of its trade where there are such;
// - each assignment's unit price from the office's first day, raised every
//   1 January, sometimes changed in the middle of a year, now and then
//   corrected on the same day;
// - on the days a crew worked on a site, a few times a week an item done
//   there by one of its subcontractors: a quantity with two decimals, some
//   over a few days of one month.
// Each row takes the unit price in force on its day and is valued as the
// daily window values it. Written a month per transaction with the office's
// random generator, so that a seed gives the same rows.
class TDemoPieceWork {
public:
    TDemoPieceWork(TEnhDatabase* db, TRandom& random, TDemoPieceWorkOptions options, TDemoProgress progress);
    void Run(TDemoCounts& counts);

private:
    TEnhDatabase* m_db;
    TRandom& m_random;
    TDemoPieceWorkOptions m_options;
    TDemoProgress m_progress;
};

} // namespace varelo
