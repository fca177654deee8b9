/*
 * Writes the demo office's machines, their yearly rates and their daily rows on the days the crews
 * worked, all drawn from the office's shared random generator. TMachinesBuilder does the work:
 * Machines() fills m_machines, and Rates() and Days() read that list afterwards. Machines and
 * rates are committed together before any day is written, because each day row reads its rates
 * back from the database through m_costs. RatesOn caches those look-ups for each machine and year.
 * Days() walks the site days in order and commits one calendar month per transaction.
 */
#include "demomachines.h"

#include "demorandom.h"

#include "data/bulkinsert.h"
#include "data/enhdatabase.h"
#include "labour/machinework.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <optional>

namespace varelo {

namespace {

// Rounds to cents the way std::round does, halves away from zero; for example R2(31.2345) gives
// 31.23.
double R2(double v) { return std::round(v * 100.0) / 100.0; }

// An empty optional becomes a null column value, so the parts of a day that were not priced are
// written as NULL rather than 0.
QVariant Value(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// A kind of machine: its name, its day rate when new to the office (in
// steps of 5 €), how often it makes trips, and the trade of the
// subcontractors who hire such machines out (none: a supplier's).
struct TMachineKind {
    const char* name;
    // Both bounds are multiples of 5. Rates() picks the starting day rate in steps of 5 between
    // them.
    int lowWage, highWage;
    // Above 50 a kind counts as a lorry in Site() and makes 1 to 8 trips on a trip day; other
    // kinds make 1 or 2.
    int tripDays; // percent of its days with trips
    // Payee() looks for this text inside the subcontractors' names. An empty trade sends the
    // machine's pay to a supplier.
    const char* trade;
};

// Machines() shuffles the indexes of this table, so a kind appears at most once in the office.
const TMachineKind Kinds[] = {
    {"Εκσκαφέας φορτωτής", 220, 320, 10, "Εκσκαφές"},
    {"Φορτηγό ανατρεπόμενο", 180, 260, 85, "Μεταφορές"},
    {"Γερανός 40 τόνων", 350, 450, 5, "Γερανοί"},
    {"Αντλία σκυροδέματος", 300, 420, 20, "Μεταφορές"},
    {"Οδοστρωτήρας", 200, 280, 5, "Εκσκαφές"},
    {"Γκρέιντερ", 280, 380, 5, "Εκσκαφές"},
    {"Κομπρεσέρ αέρος", 180, 220, 5, ""},
    {"Εκσκαφέας ερπυστριοφόρος", 300, 420, 10, "Εκσκαφές"},
    {"Μικρός φορτωτής", 180, 240, 10, "Εκσκαφές"},
    {"Φορτηγό τριαξονικό ανατρεπόμενο", 220, 300, 85, "Μεταφορές"},
    {"Φορτηγό με γερανό", 220, 320, 70, "Γερανοί"},
    {"Μπετονιέρα αυτοκινούμενη", 200, 300, 80, "Μεταφορές"},
    {"Ανυψωτικό καλαθοφόρο", 180, 260, 5, ""},
    {"Υδραυλική σφύρα", 200, 280, 5, "Εκσκαφές"},
    {"Πυργογερανός", 300, 400, 0, "Γερανοί"},
};
// There are 15 kinds here, which is the upper bound of the 8 to KindCount machines kept.
constexpr int KindCount = int(sizeof(Kinds) / sizeof(Kinds[0]));

// Mirrors one MACHINE row. The id is the machine's index in m_machines plus one, which is how
// Site() finds it again.
struct TMachine {
    int id = 0;
    const TMachineKind* kind = nullptr;
    QDate retired; // out of service from this day on; invalid while in service
};

class TMachinesBuilder {
public:
    TMachinesBuilder(TEnhDatabase* db, TRandom& random, const TDemoMachinesOptions& options,
                     const TDemoProgress& progress)
        : m_db(db), m_random(random), m_options(options), m_progress(progress), m_costs(db)
    {
    }

    // The step reports 0 of 1 before machines and rates and 1 of 1 after their commit. Days() then
    // reports its own progress month by month.
    void Run(TDemoCounts& counts)
    {
        const QString step = QStringLiteral("Μηχανήματα");
        Step(step, 0, 1);
        {
            TTransaction tx(m_db);
            counts.machines = Machines();
            counts.machineRates = Rates();
            tx.Commit();
        }
        Step(step, 1, 1);
        counts.machineDays = Days();
    }

private:
    void Step(const QString& step, qint64 done, qint64 total)
    {
        if (m_progress)
            m_progress(step, done, total);
    }

    // The number of rows batched into one INSERT statement: 25 on SQLite, 200 on other engines.
    int RowsPerStatement() const { return m_db->Engine() == TEngine::SQLite ? 25 : 200; }

    // Codes and names of the active persons of the categories with the flag
    // set, in Id order.
    QList<QPair<QString, QString>> Persons(const char* flag)
    {
        // The flag is spliced in as a PRSCAT column name, and both placeholders are bound to true.
        // Persons written as inactive are therefore left out.
        QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral("SELECT p.{CD}, p.{FIRM} FROM {PERSONS} p "
                                                             "JOIN {PRSCAT} c ON c.{CD} = p.{CAT_CD} "
                                                             "WHERE c.{%1} = ? AND p.{Active} = ? ORDER BY p.{Id}")
                                                  .arg(QLatin1String(flag))),
                                 {true, true});
        QList<QPair<QString, QString>> persons;
        while (q.next())
            persons << qMakePair(q.value(0).toString(), q.value(1).toString());
        q.finish();
        return persons;
    }

    // The person a machine's pay goes to: a subcontractor of its trade, or
    // a supplier.
    QVariant Payee(const TMachineKind& kind, const QList<QPair<QString, QString>>& subcontractors,
                   const QList<QPair<QString, QString>>& suppliers)
    {
        QStringList ofTrade;
        const QString trade = QString::fromUtf8(kind.trade);
        if (!trade.isEmpty())
            for (const auto& [code, name] : subcontractors)
                if (name.contains(trade))
                    ofTrade << code;
        // A subcontractor whose name contains the trade is preferred. Failing that, any supplier
        // is chosen, then any subcontractor, and NULL when there is neither.
        if (!ofTrade.isEmpty())
            return m_random.Pick(ofTrade);
        if (!suppliers.isEmpty())
            return m_random.Pick(suppliers).first;
        return subcontractors.isEmpty() ? QVariant() : QVariant(m_random.Pick(subcontractors).first);
    }

    qint64 Machines()
    {
        // A few kinds of the list, each once, in a random order.
        QList<int> kinds;
        // Starts from the identity order, then shuffles it with Fisher–Yates so every permutation
        // is reachable from the seed.
        for (int i = 0; i < KindCount; ++i)
            kinds << i;
        for (int i = KindCount - 1; i > 0; --i)
            kinds.swapItemsAt(i, m_random.Below(i + 1));
        // Keeps the first 8 to 15 shuffled kinds; machine i gets kind kinds[i].
        kinds = kinds.mid(0, m_random.Between(8, KindCount));

        // The flag names are used exactly as the PRSCAT columns spell them.
        const auto subcontractors = Persons("PieceWorker");
        const auto suppliers = Persons("Suplier");
        // Half the time one machine gets no payee. The value -1 matches no index.
        const int unpaid = m_random.Chance(50) ? m_random.Below(int(kinds.size())) : -1;
        QSet<int> retired;
        // Draws until the set holds n distinct indexes. At least 8 machines exist, so two distinct
        // indexes can always be found.
        for (int n = m_random.Between(1, 2); retired.size() < n;)
            retired.insert(m_random.Below(int(kinds.size())));
        // Out of service on a day of the years worked, not at their edges.
        const QDate from = m_options.siteDays.isEmpty() ? m_options.first : m_options.siteDays.first().day;
        // The day count from the first crew day, or the office's first day when there are none, up
        // to the end of the office.
        const int span = int(from.daysTo(m_options.until));

        TBulkInsert rows(m_db, QStringLiteral("MACHINE"), {"Id", "Name", "Active", "Comments", "PrsCd"});
        for (int i = 0; i < kinds.size(); ++i) {
            TMachine m;
            m.id = i + 1;
            m.kind = &Kinds[kinds[i]];
            QVariant comments;
            if (retired.contains(i)) {
                // A retirement falls between a sixth and five sixths of the span. With span 1095,
                // the day is from plus 182 to 911.
                m.retired = from.addDays(span / 6 + m_random.Below(qMax(1, span * 2 / 3)));
                comments = QStringLiteral("Εκτός λειτουργίας από %1").arg(m.retired.toString(QStringLiteral("dd/MM/yyyy")));
            }
            const QVariant payee = i == unpaid ? QVariant() : Payee(*m.kind, subcontractors, suppliers);
            // A retired machine is written inactive and carries the day it left service in its
            // comment.
            rows.Add({m.id, QString::fromUtf8(m.kind->name), !m.retired.isValid(), comments, payee});
            m_machines << m;
        }
        rows.Flush();
        return rows.Written();
    }

    // A day, overtime and trip rate from the office's first day, and again
    // every 1 January 2 to 5 % higher; an overtime hour pays 30 % more than
    // an hour of the day.
    qint64 Rates()
    {
        TBulkInsert rows(m_db, QStringLiteral("MACHINECOST"), {"MachineId", "OperativeDate", "Wage", "Overtime", "Itinerary"},
                         100);
        for (const TMachine& m : std::as_const(m_machines)) {
            // The rate is chosen from (high - low) / 5 + 1 steps. For 220 to 320 that is 21
            // values: 220, 225, …, 320.
            double wage = m.kind->lowWage + 5 * m_random.Below((m.kind->highWage - m.kind->lowWage) / 5 + 1);
            double trip = m_random.Between(25, 60);
            // The first row is dated the office's first day and each later row 1 January of the
            // following year, until past m_options.until.
            for (QDate from = m_options.first; from <= m_options.until; from = QDate(from.year() + 1, 1, 1)) {
                // The overtime hour is the day rate over 8 hours plus 30 %. For example, 240 / 8 ×
                // 1.3 gives 39.00.
                rows.Add({m.id, from, wage, R2(wage / 8 * 1.3), trip});
                // One rise is applied to both the day rate and the trip rate of the same year.
                const double rise = 1 + m_random.Between(0.02, 0.05);
                wage = R2(wage * rise);
                trip = R2(trip * rise);
            }
        }
        rows.Flush();
        return rows.Written();
    }

    // The rates in force change only on 1 January: one look-up per machine
    // and year.
    std::optional<TMachineRates> RatesOn(int machine, const QDate& day)
    {
        // The machine id goes above the low 16 bits and the year into them, so each machine and
        // year gets its own key.
        const quint64 key = quint64(quint32(machine)) << 16 | quint64(day.year());
        auto it = m_rates.find(key);
        if (it == m_rates.end()) {
            TMachineRates rates;
            const bool inForce = m_costs.RatesInForce(machine, day, &rates);
            // A missing rate is cached as nullopt too, so it is not queried again for that year.
            it = m_rates.insert(key, inForce ? std::optional<TMachineRates>(rates) : std::nullopt);
        }
        return *it;
    }

    qint64 Days()
    {
        const QList<TDemoSiteDay>& days = m_options.siteDays;
        TBulkInsert rows(m_db, QStringLiteral("MACHINETRANS"),
                         {"ContractId", "Date", "DateEos", "MachineId", "ResponsibleId", "WageFactor", "Wage", "WageCost",
                          "OvertimeHours1", "Overtime", "OvertimeCost", "ItinenaryCount", "Itinenary", "ItinenaryCost"},
                         RowsPerStatement());
        const QString step = QStringLiteral("Ημερήσιες κινήσεις μηχανημάτων");
        // The number of calendar months spanned, used for progress. From March of one year to
        // February two years later gives 2·12 + 2 − 3 + 1 = 24.
        const qint64 months = days.isEmpty() ? 0
                                             : (days.last().day.year() - days.first().day.year()) * 12 +
                                                   days.last().day.month() - days.first().day.month() + 1;
        qint64 done = 0;
        Step(step, 0, months);
        // A month per transaction.
        for (int i = 0; i < days.size();) {
            TTransaction tx(m_db);
            const QDate month(days[i].day.year(), days[i].day.month(), 1);
            // Subtracting day() − 1 days gives the first of the day's month. The loop ends at the
            // first site day of another month, which requires the site days to be in day order.
            for (; i < days.size() && days[i].day.addDays(1 - days[i].day.day()) == month;) {
                // The sites of one day share the machines.
                QList<int> free;
                // A machine is free on days strictly before its retirement, or on any day if it
                // has no retirement.
                for (const TMachine& m : std::as_const(m_machines))
                    if (!m.retired.isValid() || days[i].day < m.retired)
                        free << m.id;
                // Consumes every site of the same day against one shared free list.
                for (const QDate day = days[i].day; i < days.size() && days[i].day == day; ++i)
                    Site(rows, days[i], free);
            }
            // Flushes the month's remaining rows before the commit, so no row is carried into the
            // next transaction.
            rows.Flush();
            tx.Commit();
            Step(step, ++done, months);
        }
        return rows.Written();
    }

    // None to three of the free machines on a site for the day.
    void Site(TBulkInsert& rows, const TDemoSiteDay& site, QList<int>& free)
    {
        const int r = m_random.Below(100);
        // 25 % of sites get no machine, 35 % one, 25 % two and 15 % three, never more than the
        // free machines left.
        const int count = qMin(int(free.size()), r < 25 ? 0 : r < 60 ? 1 : r < 85 ? 2 : 3);
        for (int k = 0; k < count; ++k) {
            // takeAt removes the machine from the free list, so it cannot also be used on another
            // site that day.
            const TMachine& m = m_machines[free.takeAt(m_random.Below(int(free.size()))) - 1];
            TMachineDay d;
            // 12 % of days are half days. Overtime of 1 to 4 hours, in half hours, is added only
            // to whole days.
            d.wageFactor = m_random.Chance(12) ? 0.5 : 1.0;
            if (*d.wageFactor == 1 && m_random.Chance(10))
                d.overtimeHours = m_random.Between(2, 8) / 2.0;
            if (m_random.Chance(m.kind->tripDays))
                d.itineraryCount = m.kind->tripDays > 50 ? m_random.Between(1, 8) : m_random.Between(1, 2);
            // Takes the rates in force on the day, or none when there are none, and
            // PriceMachineDay then fills the costs from them.
            TakeMachineRates(d, RatesOn(m.id, site.day));
            PriceMachineDay(d);
            // The row's start and end date are both the site day, and it carries the site's
            // project and responsible person.
            rows.Add({site.project, site.day, site.day, m.id, site.responsible, Value(d.wageFactor), Value(d.wage),
                      Value(d.wageCost), Value(d.overtimeHours), Value(d.overtime), Value(d.overtimeCost),
                      d.itineraryCount ? QVariant(int(*d.itineraryCount)) : QVariant(), Value(d.itinerary),
                      Value(d.itineraryCost)});
        }
    }

    TEnhDatabase* m_db;
    TRandom& m_random;
    // References to TDemoMachines' members. The builder is a temporary inside TDemoMachines::Run,
    // so they outlive it.
    const TDemoMachinesOptions& m_options;
    const TDemoProgress& m_progress;
    TMachineCost m_costs;
    QList<TMachine> m_machines; // by Id, from 1
    // Rates cached by machine and year, filled by RatesOn.
    QHash<quint64, std::optional<TMachineRates>> m_rates;
};

} // namespace

TDemoMachines::TDemoMachines(TEnhDatabase* db, TRandom& random, TDemoMachinesOptions options, TDemoProgress progress)
    : m_db(db), m_random(random), m_options(std::move(options)), m_progress(std::move(progress))
{
}

void TDemoMachines::Run(TDemoCounts& counts)
{
    // The builder lives only for this call. Its machine list and rate cache are dropped
    // afterwards.
    TMachinesBuilder(m_db, m_random, m_options, m_progress).Run(counts);
}

} // namespace varelo
