#include "demolabour.h"

#include "demorandom.h"

#include "data/bulkinsert.h"
#include "data/enhdatabase.h"
#include "labour/employeework.h"
#include "masters/persons.h"
#include "masters/projects.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace varelo {

namespace {

constexpr int SmallestCrew = 5;
constexpr int LargestCrew = 30;
// Daily work is made for the last years of the office only.
constexpr int WorkYears = 3;
// Office staff on a monthly salary.
constexpr int SalariedStaff = 8;

double R2(double v) { return std::round(v * 100.0) / 100.0; }

QVariant Value(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// Orthodox Easter Sunday (Meeus' algorithm for the Julian calendar, moved
// to the Gregorian, which is 13 days ahead from 1900 to 2099).
QDate OrthodoxEaster(int year)
{
    const int a = year % 4, b = year % 7, c = year % 19;
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int month = (d + e + 114) / 31;
    const int day = (d + e + 114) % 31 + 1;
    return QDate(year, month, day).addDays(13);
}

// A site of the firm: the project its crew works on, or the days between
// two projects.
struct TSite {
    int project = 0;     // PRJS.ID; 0 between projects
    int responsible = 0; // the foreman, responsible for every row of the site
    QDate end;           // the project's last day of work
    QDate next;          // between projects: the day the next one may start
    QList<int> crew;     // persons' Ids, the foreman first when he is one of them
    int engineer = 0;    // the salaried engineer who visits; 0 none
    int saturdays = 0;   // percent of the Saturdays worked
};

class TLabourBuilder {
public:
    TLabourBuilder(TEnhDatabase* db, TRandom& random, const TDemoLabourOptions& options, const TDemoProgress& progress)
        : m_db(db), m_random(random), m_options(options), m_progress(progress)
    {
    }

    void Run(TDemoCounts& counts)
    {
        ReadPeopleAndProjects();
        counts.costRates = CostRates();
        counts.dailyWork = DailyWork();
    }

private:
    void Step(const QString& step, qint64 done, qint64 total)
    {
        if (m_progress)
            m_progress(step, done, total);
    }

    QString Sql(const char* text) const { return m_db->Expand(QString::fromUtf8(text)); }

    // Rows of daily work per INSERT: many on a server, where each statement
    // is a round trip; a few on SQLite, where binding a value costs more the
    // more values the statement has.
    int RowsPerStatement() const { return m_db->Engine() == TEngine::SQLite ? 25 : 200; }

    // Every row of a statement, read to its end before the next one runs (a
    // server connection has one statement's results under way at a time).
    QList<QVariantList> All(const char* sql, const QVariantList& values)
    {
        QSqlQuery q = m_db->Exec(Sql(sql), values);
        QList<QVariantList> rows;
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < columns; ++i)
                row << q.value(i);
            rows << row;
        }
        q.finish();
        return rows;
    }

    void ReadPeopleAndProjects()
    {
        const char* const persons = "SELECT {Id}, {Active}, {Responsible} FROM {PERSONS} WHERE {CAT_CD} = ? ORDER BY {Id}";
        for (const QVariantList& p : All(persons, {m_options.workerCategory})) {
            const int id = p[0].toInt();
            m_workers << id;
            // Those who have left the firm worked on no site of these years.
            if (!p[1].toBool())
                continue;
            m_free << id;
            if (p[2].toBool())
                m_foremen.insert(id);
        }
        QList<int> staff;
        for (const QVariantList& p : All(persons, {m_options.officeCategory}))
            if (p[1].toBool())
                staff << p[0].toInt();
        for (int i = 0; i < SalariedStaff && !staff.isEmpty(); ++i)
            m_salaried << staff.takeAt(m_random.Below(int(staff.size())));
        // Every crew has its foreman: some workers are.
        if (m_foremen.isEmpty() && !m_free.isEmpty()) {
            m_db->Exec(Sql("UPDATE {PERSONS} SET {Responsible} = ? WHERE {Id} = ?"), {true, m_free.first()});
            m_foremen.insert(m_free.first());
        }
        for (const QVariantList& p : All("SELECT {ID}, {IN_DATE} FROM {PRJS} WHERE {FLAGS} = ? ORDER BY {ID}",
                                         {TreeItemFlag}))
            m_projects << qMakePair(p[0].toInt(), p[1].toDate());
    }

    // ------------------------------------------------------------ cost rates

    // A rate row from the office's first day, then one every 1 January,
    // each 2 to 5 % above the one before.
    template <typename Row>
    void Yearly(double amount, const Row& row)
    {
        for (QDate from = m_options.first; from <= m_options.until; from = QDate(from.year() + 1, 1, 1)) {
            row(from, amount);
            amount = R2(amount * (1 + m_random.Between(0.02, 0.05)));
        }
    }

    qint64 CostRates()
    {
        const QString step = QStringLiteral("Οικονομικά στοιχεία εργαζομένων");
        Step(step, 0, 1);
        TTransaction tx(m_db);
        TBulkInsert rows(m_db, QStringLiteral("EMPLOYEECOST"),
                         {"EmployeeId", "OperativeDate", "Salary", "Wage", "Overtime", "Ika"}, 200);
        for (int id : m_workers) {
            // A daily wage by trade and years on the job; an overtime hour
            // pays 40 % more than an hour of the day; the insurance of a day
            // comes to 40 to 50 % of its wage.
            const double insurance = m_random.Between(0.40, 0.50);
            Yearly(std::round(m_random.Between(45.0, 75.0) * 2) / 2, [&](const QDate& from, double wage) {
                rows.Add({id, from, QVariant(), wage, R2(wage / 8 * 1.4), R2(wage * insurance)});
            });
        }
        for (int id : m_salaried) {
            // A month's salary, its insurance 35 to 45 % of it; an overtime
            // hour by 25 days of 8 hours, 40 % more.
            const double insurance = m_random.Between(0.35, 0.45);
            Yearly(m_random.Between(90, 180) * 10.0, [&](const QDate& from, double salary) {
                rows.Add({id, from, salary, QVariant(), R2(salary / 25 / 8 * 1.4), R2(salary * insurance)});
            });
        }
        rows.Flush();
        tx.Commit();
        Step(step, 1, 1);
        return rows.Written();
    }

    // ------------------------------------------------------------ daily work

    void Holidays(int fromYear, int toYear)
    {
        const std::pair<int, int> fixed[] = {{1, 1}, {1, 6}, {3, 25}, {5, 1}, {8, 15}, {10, 28}, {12, 25}, {12, 26}};
        for (int y = fromYear; y <= toYear; ++y) {
            for (const auto& [month, day] : fixed)
                m_holidays.insert(QDate(y, month, day).toJulianDay());
            const QDate easter = OrthodoxEaster(y);
            for (int offset : {-48, -2, 1, 50}) // Clean Monday, Good Friday, Easter Monday, Whit Monday
                m_holidays.insert(easter.addDays(offset).toJulianDay());
        }
    }

    bool Holiday(const QDate& day) const { return m_holidays.contains(day.toJulianDay()); }

    qint64 DailyWork()
    {
        const QDate from = qMax(m_options.first, m_options.until.addYears(-WorkYears).addDays(1));
        const QDate until = m_options.until;
        m_costs = std::make_unique<TEmployeeCost>(m_db);
        Holidays(from.year(), until.year());
        QList<TSite> sites(qMax(1, m_options.sites));
        for (TSite& site : sites)
            site.next = from.addDays(m_random.Below(30));

        TBulkInsert rows(m_db, QStringLiteral("EMPLOYEETRANS"),
                         {"ContractId", "Date", "DateEos", "EmployeeId", "ResponsibleId", "Wage", "Salary", "Overtime",
                          "Ika", "DayFactor", "OvertimeHours1", "WagePay", "OvertimePay", "TotalPay", "IkaCost",
                          "SalaryCost", "TotalCost"},
                         RowsPerStatement());
        const QString step = QStringLiteral("Ημερήσιες κινήσεις εργαζομένων");
        const qint64 months = (until.year() - from.year()) * 12 + until.month() - from.month() + 1;
        qint64 done = 0;
        Step(step, 0, months);
        // A month per transaction.
        for (QDate day = from; day <= until;) {
            TTransaction tx(m_db);
            const QDate monthEnd = qMin(until, QDate(day.year(), day.month(), day.daysInMonth()));
            for (; day <= monthEnd; day = day.addDays(1))
                for (TSite& site : sites)
                    Day(rows, site, day);
            rows.Flush();
            tx.Commit();
            Step(step, ++done, months);
        }
        return rows.Written();
    }

    void Day(TBulkInsert& rows, TSite& site, const QDate& day)
    {
        if (site.project && day > site.end)
            EndProject(site, day);
        if (!site.project && day >= site.next)
            StartProject(site, day);
        if (!site.project)
            return;
        if (day.day() == 1 && m_random.Chance(30))
            ChangeCrew(site, day);
        const int weekday = day.dayOfWeek();
        if (weekday == Qt::Sunday || Holiday(day) || (weekday == Qt::Saturday && !m_random.Chance(site.saturdays)))
            return;
        const qint64 today = day.toJulianDay();
        // A few stay away, never so many that the crew is short.
        int mayMiss = int(site.crew.size()) - SmallestCrew;
        for (int id : site.crew) {
            if (m_busyUntil.value(id) >= today) // a row of several days covers today
                continue;
            if (mayMiss > 0 && m_random.Chance(4)) {
                --mayMiss;
                continue;
            }
            QDate end = day;
            double factor = 1;
            std::optional<double> overtime;
            // Now and then a week in one row, inside its month and the project.
            if (weekday == Qt::Monday && m_random.Chance(4)) {
                const QDate last = qMin(qMin(day.addDays(4), QDate(day.year(), day.month(), day.daysInMonth())), site.end);
                bool free = last > day;
                for (QDate d = day; free && d <= last; d = d.addDays(1))
                    free = !Holiday(d);
                if (free) {
                    end = last;
                    factor = *SpanDayCount(day, end);
                    m_busyUntil[id] = end.toJulianDay();
                }
            }
            if (end == day) {
                if (m_random.Chance(3))
                    factor = 0.5;
                else if (m_random.Chance(8))
                    overtime = m_random.Between(1, 3);
            }
            Row(rows, site, day, end, id, factor, overtime);
        }
        // The engineer, on one site a day at most.
        if (site.engineer && weekday != Qt::Saturday && m_random.Chance(20) &&
            m_engineerDay.value(site.engineer) != today) {
            m_engineerDay[site.engineer] = today;
            Row(rows, site, day, day, site.engineer, m_random.Chance(40) ? 0.5 : 1.0, std::nullopt);
        }
    }

    // One of the latest projects begun that no crew has worked on yet, with a
    // crew of free workers under a free foreman.
    void StartProject(TSite& site, const QDate& day)
    {
        QList<int> candidates;
        for (int i = int(m_projects.size()) - 1; i >= 0 && candidates.size() < 12; --i)
            if (m_projects[i].second <= day && !m_used.contains(m_projects[i].first))
                candidates << m_projects[i].first;
        if (candidates.isEmpty() || m_free.size() < SmallestCrew) {
            site.next = day.addDays(7);
            return;
        }
        site.project = m_random.Pick(candidates);
        m_used.insert(site.project);
        site.end = day.addDays(m_random.Between(150, 600));
        site.saturdays = m_random.Between(0, 30);
        site.crew.clear();
        QList<int> foremen;
        for (int id : m_free)
            if (m_foremen.contains(id))
                foremen << id;
        if (!foremen.isEmpty()) {
            site.responsible = m_random.Pick(foremen);
            m_free.removeOne(site.responsible);
            site.crew << site.responsible;
        } else {
            // Every foreman is on a site: one of them answers for this one too.
            site.responsible = *std::min_element(m_foremen.cbegin(), m_foremen.cend());
        }
        const int size = qMin(m_random.Between(SmallestCrew, LargestCrew), int(site.crew.size() + m_free.size()));
        while (site.crew.size() < size)
            site.crew << m_free.takeAt(m_random.Below(int(m_free.size())));
        site.engineer = m_salaried.isEmpty() ? 0 : m_random.Pick(m_salaried);
    }

    void EndProject(TSite& site, const QDate& day)
    {
        m_free << site.crew;
        site.crew.clear();
        site.project = 0;
        site.next = day.addDays(m_random.Between(1, 21));
    }

    // A worker leaves the crew (not in the middle of a row of several days)
    // and a free one takes his place.
    void ChangeCrew(TSite& site, const QDate& day)
    {
        if (m_free.isEmpty())
            return;
        QList<int> may;
        for (int i = 0; i < site.crew.size(); ++i)
            if (site.crew[i] != site.responsible && m_busyUntil.value(site.crew[i]) < day.toJulianDay())
                may << i;
        if (may.isEmpty())
            return;
        const int at = m_random.Pick(may);
        const int leaving = site.crew[at];
        site.crew[at] = m_free.takeAt(m_random.Below(int(m_free.size())));
        m_free << leaving;
    }

    // The rates in force change only on 1 January: one look-up per employee
    // and year.
    std::optional<TCostRates> RatesOn(int employee, const QDate& day)
    {
        const quint64 key = quint64(quint32(employee)) << 16 | quint64(day.year());
        auto it = m_rates.find(key);
        if (it == m_rates.end()) {
            TCostRates rates;
            const bool inForce = m_costs->RatesInForce(employee, day, &rates);
            it = m_rates.insert(key, inForce ? std::optional<TCostRates>(rates) : std::nullopt);
        }
        return *it;
    }

    void Row(TBulkInsert& rows, const TSite& site, const QDate& day, const QDate& end, int employee, double factor,
             const std::optional<double>& overtimeHours)
    {
        TEmployeeDay d;
        d.dayFactor = factor;
        d.overtimeHours = overtimeHours;
        TakeRates(d, RatesOn(employee, day));
        PriceEmployeeDay(d);
        rows.Add({site.project, day, end, employee, site.responsible, Value(d.wage), Value(d.salary), Value(d.overtime),
                  Value(d.ika), factor, Value(overtimeHours), Value(d.wagePay), Value(d.overtimePay), Value(d.totalPay),
                  Value(d.ikaCost), Value(d.salaryCost), Value(d.totalCost)});
    }

    TEnhDatabase* m_db;
    TRandom& m_random;
    const TDemoLabourOptions& m_options;
    const TDemoProgress& m_progress;

    QList<int> m_workers;  // every worker, in Id order
    QList<int> m_free;     // active workers on no crew
    QSet<int> m_foremen;   // active workers who may answer for a crew
    QList<int> m_salaried; // office staff on a salary
    QList<QPair<int, QDate>> m_projects; // ID and day begun, in ID order
    QSet<int> m_used;      // projects a crew has worked on
    QHash<int, qint64> m_busyUntil;   // a worker's last day in a row of several days
    QHash<int, qint64> m_engineerDay; // the day an engineer last visited a site
    QSet<qint64> m_holidays;
    QHash<quint64, std::optional<TCostRates>> m_rates;
    std::unique_ptr<TEmployeeCost> m_costs;
};

} // namespace

QList<TDemoSiteDay> DemoSiteDays(TEnhDatabase* db)
{
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral(
        "SELECT DISTINCT {Date}, {ContractId}, {ResponsibleId} FROM {EMPLOYEETRANS} ORDER BY {Date}, {ContractId}, {ResponsibleId}")));
    QList<TDemoSiteDay> days;
    while (q.next())
        days << TDemoSiteDay{q.value(1).toInt(), q.value(0).toDate(), q.value(2).toInt()};
    q.finish();
    return days;
}

TDemoLabour::TDemoLabour(TEnhDatabase* db, TRandom& random, TDemoLabourOptions options, TDemoProgress progress)
    : m_db(db), m_random(random), m_options(std::move(options)), m_progress(std::move(progress))
{
}

void TDemoLabour::Run(TDemoCounts& counts)
{
    TLabourBuilder(m_db, m_random, m_options, m_progress).Run(counts);
}

} // namespace varelo
