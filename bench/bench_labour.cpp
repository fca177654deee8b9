// Employees' daily work at the size of a firm of 200 workers over ten years
// (about 520,000 daily rows, 24,000 monthly pay runs), on SQLite in a
// temporary folder, made once per run before the first benchmark:
// - opening a project's daily work as the window does (the data module,
//   OpenProject, Last on the newest-first index), beside the bare SELECT of
//   the page it shows;
// - saving a new row behind the employee's last pay run, which moves that
//   pay run's balance in the row's transaction;
// - the look-ups that must be index seeks: whether an employee's work is
//   dated on or after a day (the rate dates' lock) and the in-use check of a
//   person, with every subsystem's checks registered;
// - the printout of a year to its CSV file, beside the bare SELECT of its rows.
// Beside them, machines and piece-work crews on the same sites and days
// (about 75,000 machine days and 200,000 piece-work rows):
// - opening a project's machine days and its piece-work rows as their
//   windows do (the data module, OpenProject, Last);
// - the year's machine printout and piece-work printout to their CSV files,
//   each beside the bare SELECT of the same statement.
//
// Times are wall-clock times. --plans prints the engine's plan of the
// statements timed. VARELO_BENCH_TRACE=1 prints every statement with
// the milliseconds since the one before it.

#include "benchsupport.h"

#include "app/startup.h"
#include "core/datafolder.h"
#include "core/globaldata.h"
#include "core/subsystemrules.h"
#include "data/bulkinsert.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/schema.h"
#include "data/vareloerror.h"
#include "labour/dmemployeetrans.h"
#include "labour/dmmachinetrans.h"
#include "labour/dmpieceworktrans.h"
#include "labour/machinework.h"
#include "labour/employeework.h"
#include "labour/payrunledger.h"
#include "labour/prnemployeetrans.h"
#include "labour/prnmachinetrans.h"
#include "labour/prnpieceworktrans.h"
#include "money/rounding.h"
#include "masters/persons.h"
#include "masters/projects.h"
#include "reportengine/reportsource.h"
#include "reportengine/reporttable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace varelo;
using namespace varelo::bench;

namespace {

constexpr int Workers = 200;
constexpr int CrewSize = 20; // ten crews, each under its foreman, the crew's first worker
constexpr int Crews = Workers / CrewSize;
constexpr int YearsPerProject = 2;
constexpr int FirstProjectId = 101;
const QDate FirstDay(2016, 1, 1);
const QDate LastDay(2025, 12, 31);
constexpr int Years = 10;
constexpr int ProjectsPerCrew = Years / YearsPerProject;
// A few rows per INSERT: SQLite's cost of binding a value grows with the
// number of values in the statement.
constexpr int RowsPerStatement = 25;

// Machines: three to a crew, the third on most days only. Piece work: ten
// items, each of three subcontractors; on every day of a crew seven or
// eight of the items, each by one of its subcontractors.
constexpr int MachinesPerCrew = 3;
constexpr int Items = 10;
constexpr int SubcontractorsPerItem = 3;
constexpr int FirstSubcontractorId = Workers + 2;

QTemporaryDir* Dir = nullptr;
TEnhDatabase* Db = nullptr;
qint64 DailyRows = 0;
qint64 PayRuns = 0;
qint64 MachineDays = 0;
qint64 PieceWorkRows = 0;

int Foreman(int crew) { return crew * CrewSize + 1; }
int ProjectOf(int crew, int year) { return FirstProjectId + crew * ProjectsPerCrew + (year - FirstDay.year()) / YearsPerProject; }
int ProjectCount() { return Crews * ProjectsPerCrew; }
QString WorkerCode(int id) { return QStringLiteral("ΕΡ%1").arg(id, 4, 10, QLatin1Char('0')); }

// A worker's daily wage in a year: 45 to 75 € at first, 3 % more each year.
TCostRates RatesOf(int worker, int year)
{
    const double wage = std::round((45 + worker % 31) * std::pow(1.03, year - FirstDay.year()) * 100) / 100;
    return {0, std::round(wage * 0.45 * 100) / 100, wage, std::round(wage / 8 * 1.4 * 100) / 100};
}

TSessionContext Context()
{
    TSessionContext c;
    c.companyCode = 1;
    c.userId = 1;
    c.supervisor = true;
    return c;
}

// ------------------------------------------------------------ the firm

void MakeFirm()
{
    QElapsedTimer timer;
    timer.start();
    TTransaction tx(Db);
    {
        TBulkInsert persons(Db, QStringLiteral("PERSONS"), {"Id", "CD", "FIRM", "CAT_CD", "Active", "Responsible"});
        for (int id = 1; id <= Workers; ++id)
            persons.Add({id, WorkerCode(id), QStringLiteral("Εργάτης %1").arg(id), QStringLiteral("ΕΡΓ"), true,
                         (id - 1) % CrewSize == 0});
        // A person in nobody's work: every in-use check runs to its end.
        persons.Add({Workers + 1, QStringLiteral("ΥΑ0001"), QStringLiteral("Λογίστρια"), QStringLiteral("ΥΠΑ"), true, false});
        persons.Flush();
    }
    {
        TBulkInsert projects(Db, QStringLiteral("PRJS"), {"ID", "HeadProyp", "NodeIndex", "FLAGS", "CD", "DESCR", "IN_DATE"});
        for (int i = 0; i < ProjectCount(); ++i)
            projects.Add({FirstProjectId + i, TreeRootId, i, TreeItemFlag, QStringLiteral("Ε%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                          QStringLiteral("Πολυκατοικία %1").arg(i + 1), FirstDay});
        projects.Flush();
    }
    {
        TBulkInsert rates(Db, QStringLiteral("EMPLOYEECOST"), {"EmployeeId", "OperativeDate", "Wage", "Overtime", "Ika"});
        for (int id = 1; id <= Workers; ++id)
            for (int year = FirstDay.year(); year <= LastDay.year(); ++year) {
                const TCostRates r = RatesOf(id, year);
                rates.Add({id, QDate(year, 1, 1), r.wage, r.overtime, r.ika});
            }
        rates.Flush();
    }
    {
        // Every crew on its project, Monday to Friday; a pay run of every
        // worker at the end of every month.
        TBulkInsert rows(Db, QStringLiteral("EMPLOYEETRANS"),
                         {"ContractId", "Date", "DateEos", "EmployeeId", "ResponsibleId", "Wage", "Overtime", "Ika",
                          "DayFactor", "OvertimeHours1", "WagePay", "OvertimePay", "TotalPay", "IkaCost", "TotalCost"},
                         RowsPerStatement);
        TBulkInsert pay(Db, QStringLiteral("PAYMENT"), {"Id", "EmployeeId", "Date", "PaymentType", "Balance"}, 100);
        QVariant none;
        for (QDate day = FirstDay; day <= LastDay; day = day.addDays(1)) {
            if (day.dayOfWeek() <= 5)
                for (int crew = 0; crew < Crews; ++crew)
                    for (int id = Foreman(crew); id < Foreman(crew) + CrewSize; ++id) {
                        TEmployeeDay d;
                        d.dayFactor = 1;
                        if ((id + day.day()) % 13 == 0)
                            d.overtimeHours = 2;
                        TakeRates(d, RatesOf(id, day.year()));
                        PriceEmployeeDay(d);
                        rows.Add({ProjectOf(crew, day.year()), day, day, id, Foreman(crew), *d.wage, *d.overtime, *d.ika,
                                  1.0, d.overtimeHours ? QVariant(*d.overtimeHours) : none, *d.wagePay,
                                  d.overtimePay ? QVariant(*d.overtimePay) : none, *d.totalPay, *d.ikaCost, *d.totalCost});
                        ++DailyRows;
                    }
            if (day.day() == day.daysInMonth())
                for (int id = 1; id <= Workers; ++id)
                    pay.Add({int(++PayRuns), id, day, 0, 0.0});
        }
        rows.Flush();
        pay.Flush();
    }
    tx.Commit();
    UpdateStatistics(Db);
    std::printf("Firm: %d workers, %d projects, %lld daily rows, %lld pay runs, made in %.1f s\n", Workers,
                ProjectCount(), DailyRows, PayRuns, timer.elapsed() / 1000.0);
    std::fflush(stdout);
}

// A machine's rates in a year: 180 to 450 € a day at first, 3 % more each
// year; an overtime hour 30 % above an hour of the day; a trip 25 to 60 €.
TMachineRates MachineRatesOf(int machine, int year)
{
    const double rise = std::pow(1.03, year - FirstDay.year());
    const double wage = std::round((180 + machine * 37 % 271) * rise * 100) / 100;
    return {wage, std::round(wage / 8 * 1.3 * 100) / 100, std::round((25 + machine * 7 % 36) * rise * 100) / 100};
}

// An item's unit price of a subcontractor in a year, 3 % more each year.
double UnitPriceOf(int item, int subcontractor, int year)
{
    return std::round((3 + item * 1.7 + subcontractor * 0.4) * std::pow(1.03, year - FirstDay.year()) * 100) / 100;
}

int SubcontractorOf(int item, int k) { return FirstSubcontractorId + item * SubcontractorsPerItem + k; }

void MakeMachinesAndCrews()
{
    QElapsedTimer timer;
    timer.start();
    TTransaction tx(Db);
    {
        TBulkInsert persons(Db, QStringLiteral("PERSONS"), {"Id", "CD", "FIRM", "CAT_CD", "Active", "Responsible"});
        for (int i = 0; i < Items * SubcontractorsPerItem; ++i)
            persons.Add({FirstSubcontractorId + i, QStringLiteral("ΥΠ%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                         QStringLiteral("Υπεργολάβος %1").arg(i + 1), QStringLiteral("ΥΠΓ"), true, false});
        persons.Flush();
        for (const char* unit : {"Μ2", "ΜΕΤΡΟ", "ΤΕΜ"})
            if (!Db->Exists(Db->Expand(QStringLiteral("SELECT 1 FROM {FMEASURE} WHERE {MesCode} = ?")), {QString::fromUtf8(unit)}))
                Db->Exec(Db->Expand(QStringLiteral("INSERT INTO {FMEASURE} ({MesCode}, {MesDescription}) VALUES (?, ?)")),
                         {QString::fromUtf8(unit), QString::fromUtf8(unit)});
    }
    {
        TBulkInsert machines(Db, QStringLiteral("MACHINE"), {"Id", "Name", "Active", "PrsCd"});
        TBulkInsert rates(Db, QStringLiteral("MACHINECOST"), {"MachineId", "OperativeDate", "Wage", "Overtime", "Itinerary"});
        for (int m = 1; m <= Crews * MachinesPerCrew; ++m) {
            machines.Add({m, QStringLiteral("Μηχάνημα %1").arg(m), true, QStringLiteral("ΥΠ%1").arg(m, 4, 10, QLatin1Char('0'))});
            for (int year = FirstDay.year(); year <= LastDay.year(); ++year) {
                const TMachineRates r = MachineRatesOf(m, year);
                rates.Add({m, QDate(year, 1, 1), r.wage, r.overtime, r.itinerary});
            }
        }
        machines.Flush();
        rates.Flush();
    }
    {
        TBulkInsert items(Db, QStringLiteral("PIECEWORK"), {"Id", "Name", "MesCode"});
        TBulkInsert assignments(Db, QStringLiteral("PIECEWORKPERSON"), {"Id", "PWId", "PrsId"});
        TBulkInsert prices(Db, QStringLiteral("PIECEWORKCOST"), {"Id", "PwPId", "Date", "Quantity", "Price"});
        int assignment = 0, price = 0;
        for (int item = 0; item < Items; ++item) {
            items.Add({item + 1, QStringLiteral("Φατούρα %1").arg(item + 1), item % 3 == 0 ? QStringLiteral("ΜΕΤΡΟ")
                                                                              : QStringLiteral("Μ2")});
            for (int k = 0; k < SubcontractorsPerItem; ++k) {
                assignments.Add({++assignment, item + 1, SubcontractorOf(item, k)});
                for (int year = FirstDay.year(); year <= LastDay.year(); ++year)
                    prices.Add({++price, assignment, QDate(year, 1, 1), 100.0, UnitPriceOf(item, k, year)});
            }
        }
        items.Flush();
        assignments.Flush();
        prices.Flush();
    }
    {
        TBulkInsert machineDays(Db, QStringLiteral("MACHINETRANS"),
                                {"ContractId", "Date", "DateEos", "MachineId", "ResponsibleId", "WageFactor", "Wage",
                                 "WageCost", "OvertimeHours1", "Overtime", "OvertimeCost", "ItinenaryCount", "Itinenary",
                                 "ItinenaryCost"},
                                RowsPerStatement);
        TBulkInsert pieceWork(Db, QStringLiteral("PIECEWORKTRANS"),
                              {"ContractId", "Date", "PieceWorkId", "PrsId", "DateEos", "Quantity", "UnitPrice", "Cost"},
                              RowsPerStatement);
        QVariant none;
        int dayIndex = 0;
        for (QDate day = FirstDay; day <= LastDay; day = day.addDays(1)) {
            if (day.dayOfWeek() > 5)
                continue;
            ++dayIndex;
            for (int crew = 0; crew < Crews; ++crew) {
                const int project = ProjectOf(crew, day.year());
                for (int k = 0; k < MachinesPerCrew; ++k) {
                    if (k == MachinesPerCrew - 1 && (dayIndex + crew) % 8 == 0)
                        continue;
                    const int machine = crew * MachinesPerCrew + k + 1;
                    TMachineDay d;
                    d.wageFactor = (dayIndex + machine) % 9 == 0 ? 0.5 : 1.0;
                    if ((dayIndex + machine) % 11 == 0)
                        d.overtimeHours = 2;
                    if (k == 1)
                        d.itineraryCount = 1 + (dayIndex + machine) % 5;
                    TakeMachineRates(d, MachineRatesOf(machine, day.year()));
                    PriceMachineDay(d);
                    auto value = [&none](const std::optional<double>& v) { return v ? QVariant(*v) : none; };
                    machineDays.Add({project, day, day, machine, Foreman(crew), *d.wageFactor, *d.wage, *d.wageCost,
                                     value(d.overtimeHours), *d.overtime, value(d.overtimeCost),
                                     d.itineraryCount ? QVariant(int(*d.itineraryCount)) : none, *d.itinerary,
                                     value(d.itineraryCost)});
                    ++MachineDays;
                }
                for (int i = 0; i < 8; ++i) {
                    const int item = (crew + i) % Items;
                    if (i == 7 && (dayIndex + crew) % 3 == 0)
                        continue;
                    const int k = (dayIndex + i) % SubcontractorsPerItem;
                    const double quantity = 5 + (dayIndex * 37 + i * 101 + crew * 13) % 14500 / 100.0;
                    const double unitPrice = UnitPriceOf(item, k, day.year());
                    pieceWork.Add({project, day, item + 1, SubcontractorOf(item, k), day, quantity, unitPrice,
                                   RoundAmount(unitPrice * quantity, 2)});
                    ++PieceWorkRows;
                }
            }
        }
        machineDays.Flush();
        pieceWork.Flush();
    }
    tx.Commit();
    UpdateStatistics(Db);
    std::printf("Machines and crews: %d machines, %lld machine days, %d items, %lld piece-work rows, made in %.1f s\n",
                Crews * MachinesPerCrew, MachineDays, Items, PieceWorkRows, timer.elapsed() / 1000.0);
    std::fflush(stdout);
}

void OpenFirm()
{
    Dir = new QTemporaryDir;
    const QString folder = Dir->filePath(QStringLiteral("firm"));
    DataFolder::Create(folder);
    Db = new TEnhDatabase(QStringLiteral("bench"));
    DataFolder::Open(Db, folder);
    RegisterSubsystemRules();
    MakeFirm();
    MakeMachinesAndCrews();
}

// Reads every row and column of a statement; the number of rows.
long ReadAll(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(Db->Sql());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(ToEngine(Db->Engine(), v));
    if (!q.exec())
        qFatal("%s", qPrintable(sql));
    long rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

// Another project at every iteration, so that none is served from what the
// one before read.
int ProjectAt(int k) { return FirstProjectId + k * 7 % ProjectCount(); }

// ------------------------------------------------------------ the window

// The data module made, a project opened and its last row reached, as the
// window does when it opens on a project.
void BM_OpenProjectLast(benchmark::State& state)
{
    int k = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        TDmEmployeeTrans dm(Db, TContextSource(Context()));
        dm.OpenProject(ProjectAt(k++));
        dm.Rows()->Last();
        benchmark::DoNotOptimize(dm.Rows()->FieldByName(QStringLiteral("Date"))->AsDate());
    }
    rows = Db->Scalar(Db->Expand(QStringLiteral("SELECT count(*) FROM {EMPLOYEETRANS} WHERE {ContractId} = ?")),
                      {ProjectAt(0)})
               .toLongLong();
    state.counters["project_rows"] = double(rows);
}

// The first and last pages of a project (50 rows each way) on the window's
// index, as bare statements.
void BM_OpenProjectBare(benchmark::State& state)
{
    const QString page = Db->Expand(QStringLiteral(
        "SELECT * FROM {EMPLOYEETRANS} WHERE {ContractId} = ? ORDER BY {Date} %1, {EmployeeId} %1, {ResponsibleId} %1 LIMIT 50"));
    int k = 0;
    for (auto _ : state) {
        const int project = ProjectAt(k++);
        ReadAll(page.arg(QStringLiteral("DESC")), {project});
        ReadAll(page.arg(QStringLiteral("ASC")), {project});
    }
}

// A row entered on a Sunday of the last month, behind every worker's last pay
// run: asked (yes), saved with the pay run's new balance in one transaction.
void BM_SaveRowBehindPayRun(benchmark::State& state)
{
    const int crew = 3;
    TDmEmployeeTrans dm(Db, TContextSource(Context()));
    int asked = 0;
    dm.OnQuestion = [&asked](const QString&) {
        ++asked;
        return true;
    };
    dm.OpenProject(ProjectOf(crew, LastDay.year()));
    QList<QDate> sundays;
    for (QDate d(LastDay.year(), LastDay.month(), 1); d <= LastDay; d = d.addDays(1))
        if (d.dayOfWeek() == 7)
            sundays << d;
    TEnhTable* r = dm.Rows();
    auto set = [r](const char* f, const QVariant& v) { r->FieldByName(QLatin1String(f))->SetValue(v); };
    const double before = Db->Scalar(Db->Expand(QStringLiteral("SELECT sum({Balance}) FROM {PAYMENT}"))).toDouble();
    double paid = 0;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int employee = 1 + k % Workers;
        const QDate day = sundays[k / Workers % sundays.size()];
        ++k;
        r->Insert();
        set("Date", day);
        set("DateEos", day);
        set("EmployeeId", employee);
        set("ResponsibleId", Foreman(crew));
        set("DayFactor", 1.0);
        paid += r->FieldByName(QStringLiteral("TotalPay"))->AsFloat();
        state.ResumeTiming();
        r->Post();
    }
    const double after = Db->Scalar(Db->Expand(QStringLiteral("SELECT sum({Balance}) FROM {PAYMENT}"))).toDouble();
    state.counters["asked"] = asked;
    if (asked != k || std::abs(after - before - paid) > 0.005)
        state.SkipWithError("a row was not saved behind its pay run");
}

// ------------------------------------------------------------ look-ups

// Work on or after a day: found at once (an early day) or not at all (after
// the last day), for another worker at every iteration.
void BM_RowsAfterDate(benchmark::State& state)
{
    TEmployeeCost costs(Db);
    const QDate day = state.range(0) ? LastDay.addDays(1) : FirstDay.addYears(5);
    const bool expected = state.range(0) == 0;
    int k = 0;
    for (auto _ : state)
        if (costs.RowsAfterDate(1 + k++ % Workers, day) != expected)
            state.SkipWithError("wrong answer");
}

// Every check of a person that nothing uses, labour's among them.
void BM_PersonInUse(benchmark::State& state)
{
    const QString code = QStringLiteral("ΥΑ0001");
    for (auto _ : state)
        CheckNotInUse(Db, QStringLiteral("PERSONS"), code);
}

// A worker: labour's check refuses him.
void BM_WorkerInUse(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state) {
        try {
            CheckNotInUse(Db, QStringLiteral("PERSONS"), WorkerCode(1 + k++ % Workers));
            state.SkipWithError("a worker with daily work was free");
        } catch (const VareloError&) {
        }
    }
}

// ------------------------------------------------------------ the printout

TEmployeeTransCriteria Year()
{
    TEmployeeTransCriteria c;
    c.from = QDate(LastDay.year(), 1, 1);
    c.to = LastDay;
    for (int i = 0; i < ProjectCount(); ++i)
        c.projects << FirstProjectId + i;
    for (int id = 1; id <= Workers; ++id)
        c.employees << id;
    for (int crew = 0; crew < Crews; ++crew)
        c.responsibles << Foreman(crew);
    c.sort = TEmployeeTransCriteria::ByProject;
    c.kind = TEmployeeTransCriteria::AllKinds;
    return c;
}

void BM_YearBare(benchmark::State& state)
{
    const TEmployeeTransCriteria c = Year();
    QVariantList values;
    const QString sql = EmployeeTransSql(Db, c, values);
    long rows = 0;
    for (auto _ : state)
        rows = ReadAll(sql, values);
    state.counters["rows"] = double(rows);
}

// The same rows as the printout reads them (typed, through its row stream).
void BM_YearStream(benchmark::State& state)
{
    const TEmployeeTransCriteria c = Year();
    long rows = 0;
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = EmployeeTransRows(Db, c);
        QVariantList values;
        rows = 0;
        for (source->Rewind(); source->Next(values);)
            ++rows;
    }
    state.counters["rows"] = double(rows);
}

// The stream with every row's printed texts made, as the file has them.
void BM_YearStreamCells(benchmark::State& state)
{
    const TEmployeeTransCriteria c = Year();
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = EmployeeTransRows(Db, c);
        const TReportTable schema(source->Columns());
        QVariantList values;
        for (source->Rewind(); source->Next(values);)
            benchmark::DoNotOptimize(EmployeeTransCells(c, TRowRef(&schema, &values, 0)));
    }
}

void BM_YearCsv(benchmark::State& state)
{
    const TEmployeeTransCriteria c = Year();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("year.csv"));
    for (auto _ : state)
        WriteEmployeeTransCsv(Db, c, path);
    state.counters["csv_MB"] = double(QFileInfo(path).size()) / 1e6;
}

// ------------------------------------------------------------ machines and crews

// A project's machine days as their window opens on them.
void BM_MachineOpenProjectLast(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state) {
        TDmMachineTrans dm(Db);
        dm.OpenProject(ProjectAt(k++));
        dm.Rows()->Last();
        benchmark::DoNotOptimize(dm.Rows()->FieldByName(QStringLiteral("Date"))->AsDate());
    }
    state.counters["project_rows"] =
        double(Db->Scalar(Db->Expand(QStringLiteral("SELECT count(*) FROM {MACHINETRANS} WHERE {ContractId} = ?")),
                          {ProjectAt(0)})
                   .toLongLong());
}

// A project's piece-work rows as their window opens on them.
void BM_PieceWorkOpenProjectLast(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state) {
        TDmPieceWorkTrans dm(Db);
        dm.OpenProject(ProjectAt(k++));
        dm.Rows()->Last();
        benchmark::DoNotOptimize(dm.Rows()->FieldByName(QStringLiteral("Date"))->AsDate());
    }
    state.counters["project_rows"] =
        double(Db->Scalar(Db->Expand(QStringLiteral("SELECT count(*) FROM {PIECEWORKTRANS} WHERE {ContractId} = ?")),
                          {ProjectAt(0)})
                   .toLongLong());
}

TMachineTransCriteria MachineYear()
{
    TMachineTransCriteria c = MachineTransEverything(Db);
    c.from = QDate(LastDay.year(), 1, 1);
    c.to = LastDay;
    return c;
}

TPieceWorkTransCriteria PieceWorkYear()
{
    TPieceWorkTransCriteria c = PieceWorkTransEverything(Db);
    c.from = QDate(LastDay.year(), 1, 1);
    c.to = LastDay;
    return c;
}

void BM_MachineYearBare(benchmark::State& state)
{
    const TMachineTransCriteria c = MachineYear();
    QVariantList values;
    const QString sql = MachineTransSql(Db, c, values);
    long rows = 0;
    for (auto _ : state)
        rows = ReadAll(sql, values);
    state.counters["rows"] = double(rows);
}

// Where the printout's time goes beyond the bare SELECT: the rows read
// through the printout's row stream, then with their printed texts made.
void BM_MachineYearStream(benchmark::State& state)
{
    const TMachineTransCriteria c = MachineYear();
    long rows = 0;
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = MachineTransRows(Db, c);
        QVariantList values;
        rows = 0;
        for (source->Rewind(); source->Next(values);)
            ++rows;
    }
    state.counters["rows"] = double(rows);
}

// The row stream's fixed cost: the same statement selecting no row.
void BM_MachineStreamNoRows(benchmark::State& state)
{
    TMachineTransCriteria c = MachineYear();
    c.projects.clear();
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = MachineTransRows(Db, c);
        QVariantList values;
        for (source->Rewind(); source->Next(values);)
            state.SkipWithError("a row without a project");
    }
}

void BM_MachineYearStreamCells(benchmark::State& state)
{
    const TMachineTransCriteria c = MachineYear();
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = MachineTransRows(Db, c);
        const TReportTable schema(source->Columns());
        QVariantList values;
        for (source->Rewind(); source->Next(values);)
            benchmark::DoNotOptimize(MachineTransCells(c, TRowRef(&schema, &values, 0)));
    }
}

void BM_MachineYearCsv(benchmark::State& state)
{
    const TMachineTransCriteria c = MachineYear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("machines.csv"));
    for (auto _ : state)
        WriteMachineTransCsv(Db, c, path);
    state.counters["csv_MB"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_PieceWorkYearBare(benchmark::State& state)
{
    const TPieceWorkTransCriteria c = PieceWorkYear();
    QVariantList values;
    const QString sql = PieceWorkTransSql(Db, c, values);
    long rows = 0;
    for (auto _ : state)
        rows = ReadAll(sql, values);
    state.counters["rows"] = double(rows);
}

void BM_PieceWorkYearStream(benchmark::State& state)
{
    const TPieceWorkTransCriteria c = PieceWorkYear();
    long rows = 0;
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = PieceWorkTransRows(Db, c);
        QVariantList values;
        rows = 0;
        for (source->Rewind(); source->Next(values);)
            ++rows;
    }
    state.counters["rows"] = double(rows);
}

void BM_PieceWorkYearStreamCells(benchmark::State& state)
{
    const TPieceWorkTransCriteria c = PieceWorkYear();
    for (auto _ : state) {
        std::unique_ptr<TReportSource> source = PieceWorkTransRows(Db, c);
        const TReportTable schema(source->Columns());
        QVariantList values;
        for (source->Rewind(); source->Next(values);)
            benchmark::DoNotOptimize(PieceWorkTransCells(c, TRowRef(&schema, &values, 0)));
    }
}

void BM_PieceWorkYearCsv(benchmark::State& state)
{
    const TPieceWorkTransCriteria c = PieceWorkYear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("piecework.csv"));
    for (auto _ : state)
        WritePieceWorkTransCsv(Db, c, path);
    state.counters["csv_MB"] = double(QFileInfo(path).size()) / 1e6;
}

// The engine's plan of each statement the benchmarks time (--plans).
void PrintPlans()
{
    QVariantList yearValues;
    const QString year = EmployeeTransSql(Db, Year(), yearValues);
    QVariantList machineValues, pieceWorkValues;
    const QList<QPair<QString, QVariantList>> statements = {
        {Db->Expand(QStringLiteral("SELECT * FROM {EMPLOYEETRANS} WHERE {ContractId} = ? ORDER BY {Date} DESC, "
                                   "{EmployeeId} DESC, {ResponsibleId} DESC LIMIT 50")),
         {FirstProjectId}},
        {Db->Expand(QStringLiteral("SELECT 1 FROM {EMPLOYEETRANS} WHERE {EmployeeId} = ? AND {Date} >= ?")), {1, LastDay}},
        {Db->Expand(QStringLiteral("SELECT 1 FROM {EMPLOYEETRANS} WHERE {ResponsibleId} = ?")), {1}},
        {Db->Expand(QStringLiteral("SELECT 1 FROM {PAYMENT} WHERE {EmployeeId} = ? AND {PaymentType} IN (0) AND {Date} >= ?")),
         {1, LastDay}},
        {year, yearValues},
        {MachineTransSql(Db, MachineYear(), machineValues), machineValues},
        {PieceWorkTransSql(Db, PieceWorkYear(), pieceWorkValues), pieceWorkValues}};
    for (const auto& [sql, values] : statements) {
        std::printf("%s\n", qPrintable(sql.left(400)));
        QSqlQuery q = Db->Exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        while (q.next())
            std::printf("    %s\n", qPrintable(q.value(3).toString()));
    }
    std::fflush(stdout);
}

} // namespace

BENCHMARK(BM_OpenProjectBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenProjectLast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_SaveRowBehindPayRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);
BENCHMARK(BM_RowsAfterDate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);
BENCHMARK(BM_PersonInUse)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);
BENCHMARK(BM_WorkerInUse)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);
BENCHMARK(BM_YearBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_YearStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_YearStreamCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_YearCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MachineOpenProjectLast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_PieceWorkOpenProjectLast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_MachineYearBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MachineYearStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MachineStreamNoRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_MachineYearStreamCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MachineYearCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PieceWorkYearBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PieceWorkYearStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PieceWorkYearStreamCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PieceWorkYearCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    OpenFirm();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plans") == 0)
            PrintPlans();
    if (qEnvironmentVariableIsSet("VARELO_BENCH_TRACE")) {
        static QElapsedTimer clock;
        clock.start();
        Db->SetTrace([](const QString& sql, const QVariantList& params) {
            std::printf("%6lld ms  %s  %s\n", clock.restart(), qPrintable(sql.left(3000)),
                        qPrintable(QVariant(params).toStringList().join(QLatin1Char('|')).left(120)));
        });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete Db;
    delete Dir;
    return 0;
}
