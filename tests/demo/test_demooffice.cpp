// The demo office obeys the program's own rules: documents name what exists,
// payments are settled to the cent, paid cheques have their bank movements,
// the person statement balances as plain SQL says, employees' cost rates rise
// every year and their daily work is priced from the rates in force by crews
// of a realistic size; the same seed gives the same data, and a database that
// holds data is refused.
#include "core/globaldata.h"
#include "data/autoincrement.h"
#include "data/enhdatabase.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"
#include "core/datafolder.h"
#include "demo/demooffice.h"
#include "labour/dmpiecework.h"
#include "labour/employeework.h"
#include "labour/machinework.h"
#include "masters/persons.h"
#include "money/paymentrules.h"
#include "money/rounding.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportpage.h"
#include "reports/prnr1.h"
#include "support/testdatabase.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QSqlRecord>
#include <QtTest>

using namespace varelo;

namespace {

// Builds one demo office of 1500 documents into a shared test database in initTestCase, then
// checks it with plain SQL over the generated tables and with the program's own rate, pricing and
// report code. sameSeedSameData, failedBatchLeavesNothing, failedMonthOfDailyWork and
// failedFolderIsRemoved build their own small offices to check reproducibility, rollback and
// cleanup on failure. refusesADatabaseWithData builds into the filled shared database, which the
// generator must refuse. The helpers count rows, hash whole tables, and read employees' daily work
// into TDailyRow values so that stored amounts can be compared with freshly priced ones. Until is
// the last day passed to the generator; the five-year and three-year windows the checks expect are
// derived from it.
const QDate Until(2026, 6, 30);

// Generator options differing only in document count and seed; every build in this file ends on
// Until.
TDemoOptions Options(qint64 documents, quint32 seed = 7)
{
    TDemoOptions o;
    o.documents = documents;
    o.seed = seed;
    o.until = Until;
    return o;
}

// Runs a single-value query after Expand and returns it as a 64-bit count, so any SQL here must
// produce exactly one numeric value.
qint64 Count(TEnhDatabase* db, const char* sql) { return db->Scalar(db->Expand(QString::fromUtf8(sql))).toLongLong(); }

// Every row of the tables the generator fills, in key order, as one digest.
QByteArray Digest(TEnhDatabase* db)
{
    // Each value is hashed as text followed by a 0x1f separator, so adjacent values cannot run
    // together: "1","23" and "12","3" hash differently.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each pair is a table and the comma-separated columns that order it; the ORDER BY makes the
    // digest independent of the order in which rows happen to come back.
    const char* const tables[][2] = {{"PERSONS", "CD"},           {"PRJS", "ID"},           {"CSTCNTR", "ID"},
                                     {"MATERIALSREL", "CD, SupCode"}, {"PRSTRN", "Trn_Id"}, {"INV", "InvId"},
                                     {"CASHTRN", "Id"},            {"CHKS", "Id"},           {"BANKS1TRN", "Id"},
                                     {"BANKS1", "Bank_Cd, Cd"},
                                     {"EMPLOYEECOST", "EmployeeId, OperativeDate"},
                                     {"EMPLOYEETRANS", "ContractId, Date, EmployeeId, ResponsibleId"},
                                     {"MACHINE", "Id"},
                                     {"MACHINECOST", "MachineId, OperativeDate"},
                                     {"MACHINETRANS", "ContractId, Date, MachineId, ResponsibleId"},
                                     {"PIECEWORK", "Id"},
                                     {"PIECEWORKPERSON", "Id"},
                                     {"PIECEWORKCOST", "Id"},
                                     {"PIECEWORKTRANS", "ContractId, Date, PieceWorkId, PrsId"}};
    for (const auto& t : tables) {
        QStringList order;
        // Column names are split on ", " and quoted one by one, because the joined list cannot be
        // passed to Ident as a single identifier.
        for (const QString& f : QString::fromUtf8(t[1]).split(QStringLiteral(", ")))
            order << db->Ident(f);
        QSqlQuery q = db->Exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(db->Ident(QString::fromUtf8(t[0])), order.join(QLatin1Char(','))));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                hash.addData(q.value(i).toString().toUtf8() + '\x1f');
    }
    return hash.result().toHex();
}

// A NULL column becomes an empty optional, not 0, so "no amount" stays distinct from a zero
// amount.
std::optional<double> Optional(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// The same amount, or nothing on both sides.
bool Same(const std::optional<double>& a, const std::optional<double>& b)
{
    // True when both are empty, or both hold values within one millionth of each other; a value on
    // one side only never matches.
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 0.000001);
}

// A row of employees' daily work as stored.
struct TDailyRow {
    // Project, employee and responsible person ids as stored in ContractId, EmployeeId and
    // ResponsibleId.
    int project = 0, employee = 0, responsible = 0;
    // First and last day of the row; a single-day row has end equal to day.
    QDate day, end;
    TEmployeeDay amounts;
};

// Reads every stored daily-work row, ordered by project, day and employee, with its twelve rate
// and amount columns as optional values.
QList<TDailyRow> DailyRows(TEnhDatabase* db)
{
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral(
        "SELECT {ContractId}, {Date}, {DateEos}, {EmployeeId}, {ResponsibleId}, {Wage}, {Salary}, {Overtime}, {Ika}, "
        "{DayFactor}, {OvertimeHours1}, {WagePay}, {OvertimePay}, {TotalPay}, {IkaCost}, {SalaryCost}, {TotalCost} "
        "FROM {EMPLOYEETRANS} ORDER BY {ContractId}, {Date}, {EmployeeId}")));
    QList<TDailyRow> rows;
    while (q.next()) {
        TDailyRow r;
        r.project = q.value(0).toInt();
        r.day = q.value(1).toDate();
        r.end = q.value(2).toDate();
        r.employee = q.value(3).toInt();
        r.responsible = q.value(4).toInt();
        TEmployeeDay& d = r.amounts;
        // These twelve pointers must stay in the same order as the SELECT columns from Wage to
        // TotalCost, since column 5 + i fills fields[i].
        std::optional<double>* const fields[] = {&d.wage,        &d.salary,     &d.overtime,   &d.ika,
                                                 &d.dayFactor,   &d.overtimeHours, &d.wagePay, &d.overtimePay,
                                                 &d.totalPay,    &d.ikaCost,    &d.salaryCost, &d.totalCost};
        for (int i = 0; i < 12; ++i)
            *fields[i] = Optional(q.value(5 + i));
        rows << r;
    }
    return rows;
}

} // namespace

// Test class; the slots from sizesAndPeriod to machineDaysPricedFromTheRatesInForce only inspect
// the office that initTestCase builds into the shared database.
class TestDemoOffice : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestDatabase> m_t;
    // Counts reported by BuildDemoOffice for the shared office, compared with what the tables
    // actually hold.
    TDemoCounts m_counts;
    TEnhDatabase* db() const { return m_t->db(); }

private Q_SLOTS:
    // Builds the shared office once before any test; a VareloError fails the whole run with its
    // message, and the progress callback has to fire at least once.
    void initTestCase()
    {
        m_t = std::make_unique<TTestDatabase>();
        QList<qint64> done;
        try {
            m_counts = BuildDemoOffice(db(), Options(1500), [&done](const QString&, qint64 d, qint64) { done << d; });
        } catch (const VareloError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(!done.isEmpty());
    }

    void sizesAndPeriod()
    {
        // The returned counts must agree with the rows: 3 companies, 2000 persons, 300 working
        // projects and 50 cost centres (FLAGS 0).
        QCOMPARE(m_counts.companies, 3);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {COMPANIS}"), 3);
        QCOMPARE(m_counts.persons, 2000);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRJS} WHERE {FLAGS} = 0"), 300);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {CSTCNTR} WHERE {FLAGS} = 0"), 50);
        QVERIFY(Count(db(), "SELECT count(*) FROM {PRJS} WHERE {FLAGS} = 1") > 1); // in folders
        // FrmId 1 rows are the 1500 requested documents; FrmId 2 rows are the payments the
        // generator reports.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} WHERE {FrmId} = 1"), 1500);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} WHERE {FrmId} = 2"), m_counts.payments);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {INV}"), m_counts.lines);
        // Every kind of money row is there.
        QVERIFY(m_counts.lines > 1000 && m_counts.payments > 1000);
        // Thresholds only require each kind of row to occur: deposits (Kind '2'), open Kind '1'
        // securities, and cash and bank rows not tied to a document.
        QVERIFY(Count(db(), "SELECT count(*) FROM {CHKS} WHERE {Kind} = '2'") > 50);
        QVERIFY(Count(db(), "SELECT count(*) FROM {CHKS} WHERE {Kind} = '1' AND {Status} = 0") > 5);
        QVERIFY(Count(db(), "SELECT count(*) FROM {CASHTRN} WHERE {Trn_Id} IS NULL") > 5);
        QVERIFY(Count(db(), "SELECT count(*) FROM {BANKS1TRN} WHERE {Trn_Id} IS NULL") > 5);
        QVERIFY(Count(db(), "SELECT count(*) FROM {MATERIALSREL}") > 2000);
        // Five years up to the last day, none after it.
        QCOMPARE(db()->Scalar(db()->Expand(QStringLiteral("SELECT max({Trn_Dt}) FROM {PRSTRN}"))).toDate() <= Until, true);
        // Document dates fall within five years before Until.
        QVERIFY(db()->Scalar(db()->Expand(QStringLiteral("SELECT min({Trn_Dt}) FROM {PRSTRN}"))).toDate() >= Until.addYears(-5));
        // The literal date equals Until and must change together with it.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {BANKS1TRN} WHERE {Trn_Dt} > '2026-06-30'"), 0);
    }

    // Every text fits its field (SQLite would keep a longer one, a server
    // refuses it) and has its placeholders filled in.
    void textsFitTheirFields()
    {
        // Walks every string field of every catalogue table, so a new table or field is checked
        // without editing this test.
        for (const TTableDef& def : TCatalogue::Instance().Tables())
            for (const TFieldDef& f : def.fields) {
                if (f.type != TFieldType::String)
                    continue;
                const QString name = def.name + QLatin1Char('.') + f.name;
                const QString column = db()->Ident(f.name);
                // A size of 0 or less is taken as unlimited and skips the length check.
                if (f.size > 0)
                    QVERIFY2(db()->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > %3")
                                              .arg(db()->Ident(def.name), column)
                                              .arg(f.size))
                                     .toInt() == 0,
                             qPrintable(name));
                QSqlQuery q = db()->Exec(QStringLiteral("SELECT %1 FROM %2").arg(column, db()->Ident(def.name)));
                while (q.next()) {
                    const QString text = q.value(0).toString();
                    // Any leftover "%1" or "%2" in a stored text counts as an unfilled
                    // placeholder.
                    QVERIFY2(!text.contains(QLatin1String("%1")) && !text.contains(QLatin1String("%2")),
                             qPrintable(name + QStringLiteral(": ") + text));
                }
            }
    }

    void documentsNameWhatExists()
    {
        // No document names a person, project, cost center, type (of its
        // window's subsystem) or VAT code that is not there.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} d WHERE NOT EXISTS (SELECT 1 FROM {PERSONS} p WHERE p.{CD} = d.{Prs_CD})"), 0);
        // A document may name a working project (FLAGS 0) or the project with ID 1, whatever its
        // flags; the same rule holds for cost centres below.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} d WHERE NOT EXISTS (SELECT 1 FROM {PRJS} p WHERE p.{CD} = d.{Prj_cd} "
                             "AND (p.{FLAGS} = 0 OR p.{ID} = 1))"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} d WHERE NOT EXISTS (SELECT 1 FROM {CSTCNTR} c WHERE c.{CD} = d.{CstCntr_Cd} "
                             "AND (c.{FLAGS} = 0 OR c.{ID} = 1))"), 0);
        // A type code is valid only in its own subsystem: a document with FrmId 2 needs an
        // ACCTRNTB row with that code and SubSys '2'.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} d WHERE NOT EXISTS (SELECT 1 FROM {ACCTRNTB} t WHERE t.{CD} = d.{TRN_CD} "
                             "AND t.{SubSys} = CAST(d.{FrmId} AS VARCHAR(6)))"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} d WHERE NOT EXISTS (SELECT 1 FROM {VATACC} v WHERE v.{CD} = d.{Vat_perc})"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} d WHERE NOT EXISTS (SELECT 1 FROM {COMPANIS} c WHERE c.{CD} = d.{COMPANY_CD})"), 0);
        // Material lines: of a document, under a code the supplier has.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {INV} l WHERE NOT EXISTS (SELECT 1 FROM {PRSTRN} d JOIN {MATERIALSREL} r "
                             "ON r.{CD} = d.{Prs_CD} AND r.{SupCode} = l.{MaterCode} WHERE d.{Trn_Id} = l.{TrnId} AND d.{FrmId} = 1)"), 0);
        // A document with lines stores their sums.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN} d JOIN (SELECT {TrnId}, sum({NetValue}) n, sum({VatValue}) v "
                             "FROM {INV} GROUP BY {TrnId}) l ON l.{TrnId} = d.{Trn_Id} AND d.{FrmId} = 1 "
                             "WHERE abs(l.n - d.{AMNT}) > 0.005 OR abs(l.v - d.{Vat_amnt}) > 0.005"), 0);
        // Security rows and cash rows of a payment name its company, person and type.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {CHKS} c WHERE NOT EXISTS (SELECT 1 FROM {PRSTRN} d WHERE d.{COMPANY_CD} = c.{Company_cd} "
                             "AND d.{Trn_Id} = c.{Trn_Id} AND d.{FrmId} = 2 AND d.{Prs_CD} = c.{Prs_cd} AND d.{TRN_CD} = c.{Trn_cd})"), 0);
        // Only cash rows tied to a document (Trn_Id set) must match a payment; every cash row,
        // tied or not, must name a partner of its company.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {CASHTRN} c WHERE c.{Trn_Id} IS NOT NULL AND NOT EXISTS (SELECT 1 FROM {PRSTRN} d "
                             "WHERE d.{COMPANY_CD} = c.{Company_cd} AND d.{Trn_Id} = c.{Trn_Id} AND d.{FrmId} = 2)"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {CASHTRN} c WHERE NOT EXISTS (SELECT 1 FROM {PARTNERS} p "
                             "WHERE p.{Company_Cd} = c.{Company_cd} AND p.{CD} = c.{Partn_Cd})"), 0);
        // Accounts of banks that exist.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {CHKS} c WHERE NOT EXISTS (SELECT 1 FROM {BANKS1} a "
                             "WHERE a.{Bank_Cd} = c.{Bank_Cd} AND a.{Cd} = c.{BankAccCd})"), 0);
    }

    void personsHaveValidTaxNumbers()
    {
        // Every tax number must pass the program's own check and occur only once across all
        // persons.
        QSqlQuery q = db()->Exec(db()->Expand(QStringLiteral("SELECT {AFM}, {CAT_CD} FROM {PERSONS}")));
        QSet<QString> seen;
        while (q.next()) {
            const QString afm = q.value(0).toString();
            QVERIFY2(TGlobalData::CheckTaxNumber(afm), qPrintable(afm));
            QVERIFY2(!seen.contains(afm), qPrintable(afm));
            seen.insert(afm);
        }
        // Every person's category code must exist in PRSCAT.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PERSONS} p WHERE NOT EXISTS (SELECT 1 FROM {PRSCAT} c WHERE c.{CD} = p.{CAT_CD})"), 0);
        // Fixes the check-digit helper on a known case: the eight given digits come back with one
        // digit appended.
        QCOMPARE(TaxNumberWithCheckDigit(QStringLiteral("09401420")), QStringLiteral("094014201"));
        // The IBANs of the accounts and of the deposits name branches of the bank directory.
        QCOMPARE(GreekIban(QStringLiteral("011"), QStringLiteral("0125"), QStringLiteral("0000000012300695")),
                 QStringLiteral("GR1601101250000000012300695"));
        // The UNION merges account IBANs and deposit IBANs and drops duplicates; all of them are
        // read before any branch lookup runs.
        QSqlQuery ibans = db()->Exec(db()->Expand(QStringLiteral(
            "SELECT {IBAN} FROM {BANKS1} UNION SELECT {IBAN} FROM {CHKS} WHERE {Kind} = '2'")));
        QStringList all;
        while (ibans.next())
            all << ibans.value(0).toString();
        // The result set is finished before IbanBranch issues its own queries on the same
        // connection.
        ibans.finish();
        for (const QString& iban : all)
            QVERIFY2(IbanBranch(db(), iban).has_value(), qPrintable(iban));
        // More than five IBANs, so the branch check covers real data.
        QVERIFY(all.size() > 5);
    }

    void paymentsAreSettled()
    {
        // Cash and securities of every payment add up to what it settles.
        QSqlQuery q = db()->Exec(db()->Expand(QStringLiteral(
            "SELECT d.{COMPANY_CD}, d.{Trn_Id}, d.{AMNT}, d.{Vat_amnt}, d.{PARAKRATHSH}, d.{IsEuroPrs} FROM {PRSTRN} d "
            "WHERE d.{FrmId} = 2")));
        // Payments are copied into a list and the query finished, because SettledAmount queries
        // the database for each one.
        QList<QVariantList> payments;
        while (q.next())
            payments << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
        q.finish();
        for (const QVariantList& p : payments) {
            // The amount owed is derived from net, VAT and PARAKRATHSH; the cash and securities
            // found by company and document id must match it to within half a cent.
            const double due = DueAmount(p[2].toDouble(), p[3].toDouble(), p[4].toDouble());
            const double settled = SettledAmount(db(), p[0], p[1], p[5]);
            QVERIFY2(std::abs(due - settled) < 0.005,
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(p[1].toInt()).arg(due).arg(settled)));
        }
        // Confirms that the loop saw every payment the generator reported.
        QCOMPARE(payments.size(), int(m_counts.payments));
        // Cheque numbers are unique within company and kind.
        QCOMPARE(Count(db(), "SELECT count(*) FROM (SELECT {Company_cd}, {Kind}, {Aa} FROM {CHKS} WHERE {Kind} <> '2' "
                             "GROUP BY {Company_cd}, {Kind}, {Aa} HAVING count(*) > 1) x"), 0);
    }

    void paidSecuritiesHaveTheirBankMovement()
    {
        // Paid cheques and notes (status 9) and booked deposits (status 1):
        // one movement each, of the security's amount, on its account.
        const qint64 booked = Count(db(), "SELECT count(*) FROM {CHKS} WHERE ({Kind} <> '2' AND {Status} = 9) OR ({Kind} = '2' AND {Status} = 1)");
        QVERIFY(booked > 100);
        // The matching movement has the same company and document, amount within half a cent,
        // bank, account and a date equal to the security's pay date.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {CHKS} c WHERE (({Kind} <> '2' AND {Status} = 9) OR ({Kind} = '2' AND {Status} = 1)) "
                             "AND NOT EXISTS (SELECT 1 FROM {BANKS1TRN} b WHERE b.{Company_cd} = c.{Company_cd} AND b.{Trn_Id} = c.{Trn_Id} "
                             "AND abs(b.{Amnt} - c.{Amnt}) < 0.005 AND b.{Banks_Cd} = c.{Bank_Cd} AND b.{Banks1_Cd} = c.{BankAccCd} "
                             "AND b.{Trn_Dt} = c.{Pay_date})"), 0);
        // The tied movements number exactly the booked securities, so beyond the one each there
        // are no spare ones.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {BANKS1TRN} WHERE {Trn_Id} IS NOT NULL"), booked);
        // Open securities have none, and are not yet due (cheques) or recent (deposits).
        QCOMPARE(Count(db(), "SELECT count(*) FROM {CHKS} WHERE {Status} = 0 AND {Kind} <> '2' AND {Pay_date} <= '2026-06-30'"), 0);
        // Movements written for a security are not editable by hand; free ones are.
        const QString canUpdate = db()->Expand(QStringLiteral("SELECT count(*) FROM {BANKS1TRN} WHERE {Trn_Id} IS %1 NULL AND {CanUpdate} = ?"));
        // No tied movement may be editable, and (next line) no free movement may be locked.
        QCOMPARE(db()->Scalar(canUpdate.arg(QStringLiteral("NOT")), {true}).toInt(), 0);
        QCOMPARE(db()->Scalar(canUpdate.arg(QString()), {false}).toInt(), 0);
    }

    void numberingFollowsTheRows()
    {
        // New records of every numbered table take numbers after the demo's.
        TStandardAutoIncrement numbers(db());
        // Prepare has to run before NextValue is asked for a table.
        numbers.Prepare();
        const char* const tables[][2] = {{"PRSTRN", "Trn_Id"}, {"INV", "InvId"}, {"CHKS", "Id"}, {"BANKS1TRN", "Id"},
                                         {"PERSONS", "Id"},    {"PRJS", "ID"},    {"CSTCNTR", "ID"},
                                         {"MACHINE", "Id"},    {"PIECEWORK", "Id"}, {"PIECEWORKPERSON", "Id"},
                                         {"PIECEWORKCOST", "Id"}};
        for (const auto& t : tables) {
            const int highest = db()->Scalar(QStringLiteral("SELECT max(%1) FROM %2")
                                                 .arg(db()->Ident(QString::fromUtf8(t[1])), db()->Ident(QString::fromUtf8(t[0]))))
                                    .toInt();
            // For every numbered table the next number handed out lies above the highest id the
            // demo wrote, so new records cannot collide with demo rows.
            QVERIFY2(numbers.NextValue(QString::fromUtf8(t[0])) > highest, t[0]);
        }
    }

    void personStatementBalancesAsPlainSql()
    {
        // The signed amounts of every document: credit side plus, debit side minus.
        const double expected =
            db()->Scalar(db()->Expand(QStringLiteral(
                             "SELECT sum(CASE t.{Prs} WHEN 1 THEN d.{AMNT} + d.{Vat_amnt} WHEN 0 THEN -(d.{AMNT} + d.{Vat_amnt}) "
                             "ELSE 0 END) FROM {PRSTRN} d JOIN {ACCTRNTB} t ON t.{CD} = d.{TRN_CD}")))
                .toDouble();
        TR1Criteria c;
        // No date limits, summary only, no materials or comments, so the report's grand totals
        // span the whole ledger.
        c.fromOn = c.toOn = false;
        c.summary = true;
        c.printMaterials = c.printComments = false;
        // The report reads its rows from PersonMovementRows under the same criteria; laying it out
        // and dumping the pages gives text to parse.
        TPrnR1 report(ReportContextOf(*Global().Session), db(), c);
        report.SetSource(PersonMovementRows(db(), c));
        const QString pages = DumpPages(LayoutReport(report));
        // Keeps the dumped text from the last occurrence of the totals heading to the end.
        const QString grand = pages.mid(pages.lastIndexOf(QStringLiteral("Γενικά Σύνολα")));
        QVERIFY2(!grand.isEmpty(), qPrintable(pages.right(2000)));
        // The report's sums: debit, its VAT, credit, its VAT, then the two
        // gross sides; the balance is what the gross sides leave.
        QList<double> sums;
        // Report numbers use Greek formatting, so "-1.234,56" parses to -1234.56.
        QLocale greek(QLocale::Greek, QLocale::Greece);
        // Only quoted values with a comma and two decimals match, which skips labels and other
        // numbers.
        static const QRegularExpression number(QStringLiteral("\"(-?[0-9.]+,[0-9]{2})\""));
        for (auto m = number.globalMatch(grand); m.hasNext();)
            sums << greek.toDouble(m.next().captured(1));
        // Exactly the six sums listed above must be found; a different count means the layout or
        // the regex no longer match.
        QVERIFY2(sums.size() == 6, qPrintable(grand));
        // Compared in whole cents, so half-cent float noise does not matter: the two gross sides
        // must sum to the SQL balance.
        QCOMPARE(std::round((sums[4] + sums[5]) * 100), std::round(expected * 100));
        QVERIFY(std::abs(expected) > 1000); // open balances exist: the check means something
    }

    // Every worker has a daily wage and a few office staff a salary, from
    // the office's first day and again every 1 January, each year higher;
    // overtime and insurance in their proportions.
    void costRatesRiseEveryYear()
    {
        // Rows come ordered by employee and date, which the per-employee year-on-year checks below
        // rely on.
        QSqlQuery q = db()->Exec(db()->Expand(QStringLiteral(
            "SELECT c.{EmployeeId}, c.{OperativeDate}, c.{Salary}, c.{Wage}, c.{Overtime}, c.{Ika}, p.{CAT_CD} "
            "FROM {EMPLOYEECOST} c JOIN {PERSONS} p ON p.{Id} = c.{EmployeeId} ORDER BY c.{EmployeeId}, c.{OperativeDate}")));
        // With Until 2026-06-30 the first rate date is 2021-07-01; the expected dates are that day
        // and then 1 January 2022 to 2026, six in all.
        const QDate first = Until.addYears(-5).addDays(1);
        QHash<int, QList<QDate>> dates;
        QHash<int, double> last;
        QSet<int> salaried;
        qint64 rows = 0;
        while (q.next()) {
            ++rows;
            const int id = q.value(0).toInt();
            const QDate date = q.value(1).toDate();
            const std::optional<double> salary = Optional(q.value(2)), wage = Optional(q.value(3));
            const double overtime = q.value(4).toDouble(), ika = q.value(5).toDouble();
            const QString what = QStringLiteral("%1 %2").arg(id).arg(date.toString(Qt::ISODate));
            // Each rate row holds exactly one of salary and daily wage.
            QVERIFY2(salary.has_value() != wage.has_value(), qPrintable(what));
            const double pay = salary ? *salary : *wage;
            if (salary) {
                salaried.insert(id);
                // Salary rows: insurance is 35–45 % of the salary, and overtime is salary / 25 / 8
                // × 1.4 per hour, e.g. 1000 gives 7.00.
                QVERIFY2(!q.value(5).isNull() && ika >= pay * 0.35 - 0.01 && ika <= pay * 0.45 + 0.01, qPrintable(what));
                QVERIFY2(std::abs(overtime - pay / 25 / 8 * 1.4) < 0.006, qPrintable(what));
                QCOMPARE(q.value(6).toString(), QStringLiteral("ΥΠΑ"));
            } else {
                // Wage rows: insurance is 40–50 % of the wage, and overtime is wage / 8 × 1.4 per
                // hour, e.g. 60 gives 10.50.
                QVERIFY2(ika >= pay * 0.40 - 0.01 && ika <= pay * 0.50 + 0.01, qPrintable(what));
                QVERIFY2(std::abs(overtime - pay / 8 * 1.4) < 0.006, qPrintable(what));
                QCOMPARE(q.value(6).toString(), QStringLiteral("ΕΡΓ"));
            }
            // An employee's first rate row must lie in the starting range: 900–1800 for a salary,
            // 45–75 for a daily wage.
            if (dates[id].isEmpty()) {
                QVERIFY2(salary ? pay >= 900 && pay <= 1800 : pay >= 45 && pay <= 75, qPrintable(what));
            } else {
                // 2 to 5 % above the year before.
                QVERIFY2(pay >= last[id] * 1.02 - 0.01 && pay <= last[id] * 1.05 + 0.01, qPrintable(what));
            }
            dates[id] << date;
            last[id] = pay;
        }
        QCOMPARE(rows, m_counts.costRates);
        QList<QDate> expected{first};
        for (int year = first.year() + 1; year <= Until.year(); ++year)
            expected << QDate(year, 1, 1);
        // Every employee must have exactly the six dates, none missing or extra.
        for (auto it = dates.cbegin(); it != dates.cend(); ++it)
            QCOMPARE(it.value(), expected);
        // Employees without a salary row must number exactly the persons in the wage category.
        QCOMPARE(qint64(dates.size() - salaried.size()), Count(db(), "SELECT count(*) FROM {PERSONS} WHERE {CAT_CD} = 'ΕΡΓ'"));
        QVERIFY(salaried.size() >= 3 && salaried.size() <= 10);
    }

    // Each row holds the rates in force for its employee on its day and the
    // amounts the daily-work rules make of them.
    void dailyWorkPricedFromTheRatesInForce()
    {
        const QList<TDailyRow> rows = DailyRows(db());
        QCOMPARE(qint64(rows.size()), m_counts.dailyWork);
        QVERIFY(rows.size() > 10'000);
        // RatesInForce fills the rates for an employee on a day and returns false if none apply,
        // which fails the row.
        TEmployeeCost costs(db());
        int salaried = 0, spans = 0, halfDays = 0, overtime = 0, saturdays = 0;
        for (const TDailyRow& r : rows) {
            const QString what = QStringLiteral("%1 %2 %3").arg(r.project).arg(r.day.toString(Qt::ISODate)).arg(r.employee);
            TCostRates rates;
            QVERIFY2(costs.RatesInForce(r.employee, r.day, &rates), qPrintable(what));
            TEmployeeDay expected;
            // Expected amounts start from the rates in force; day factor and overtime hours are
            // the row's own inputs, copied over before PriceEmployeeDay computes the rest.
            TakeRates(expected, rates);
            expected.dayFactor = r.amounts.dayFactor;
            expected.overtimeHours = r.amounts.overtimeHours;
            PriceEmployeeDay(expected);
            const TEmployeeDay& d = r.amounts;
            // Rates and priced amounts must match the stored ones; each pair is also either both
            // empty or both set.
            QVERIFY2(Same(d.wage, expected.wage) && Same(d.salary, expected.salary) &&
                         Same(d.overtime, expected.overtime) && Same(d.ika, expected.ika),
                     qPrintable(what));
            QVERIFY2(Same(d.wagePay, expected.wagePay) && Same(d.overtimePay, expected.overtimePay) &&
                         Same(d.totalPay, expected.totalPay) && Same(d.ikaCost, expected.ikaCost) &&
                         Same(d.salaryCost, expected.salaryCost) && Same(d.totalCost, expected.totalCost),
                     qPrintable(what));
            // A span inside one month counts its days; a single day is whole or half.
            const std::optional<int> days = SpanDayCount(r.day, r.end);
            // Every row, single day or span, must give SpanDayCount a value and end on or after
            // its start.
            QVERIFY2(days.has_value() && r.end >= r.day, qPrintable(what));
            if (r.end > r.day) {
                // For a span the day factor is its day count, e.g. 3 to 5 March of one month gives
                // 3.
                QCOMPARE(*d.dayFactor, double(*days));
                ++spans;
            } else {
                QVERIFY2(*d.dayFactor == 1 || *d.dayFactor == 0.5, qPrintable(what));
                halfDays += *d.dayFactor == 0.5;
            }
            // No work on Sundays or on 25 December.
            QVERIFY2(r.day.dayOfWeek() != Qt::Sunday && !(r.day.month() == 12 && r.day.day() == 25), qPrintable(what));
            salaried += d.Salaried();
            overtime += d.overtimeHours.has_value();
            saturdays += r.day.dayOfWeek() == Qt::Saturday;
        }
        // Every kind of row is there, in its proportion.
        QVERIFY(salaried > 50 && salaried < rows.size() / 10);
        QVERIFY(spans > 50 && spans < rows.size() / 20);
        QVERIFY(halfDays > 50 && halfDays < rows.size() / 10);
        QVERIFY(overtime > 50 && overtime < rows.size() / 5);
        QVERIFY(saturdays > 0 && saturdays < rows.size() / 10);
        // A full day of a daily-wage worker, by hand: the wage and the day's insurance.
        QVERIFY(Count(db(), "SELECT count(*) FROM {EMPLOYEETRANS} WHERE {Wage} IS NOT NULL AND {DayFactor} = 1 "
                            "AND {DateEos} = {Date} AND {OvertimeHours1} IS NULL") > rows.size() / 2);
        // On such a day total pay equals the wage and total cost equals wage plus insurance, e.g.
        // 60 + 27 = 87.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {EMPLOYEETRANS} WHERE {Wage} IS NOT NULL AND {DayFactor} = 1 "
                             "AND {OvertimeHours1} IS NULL AND (abs({TotalPay} - {Wage}) > 0.001 "
                             "OR abs({TotalCost} - {Wage} - {Ika}) > 0.006)"), 0);
    }

    // On every day a project is worked, 5 to 30 workers of its crew (a row of
    // several days counting on each of them); nobody works twice on one day;
    // every row names its project and a responsible person, within the last
    // three years.
    void crewsOfFiveToThirty()
    {
        // Crew size per project and day, counting wage rows only; days are keyed by Julian day
        // number.
        QHash<QPair<int, qint64>, int> crews;
        QSet<QPair<int, qint64>> worked; // employee and day
        QSet<int> projects, responsible;
        // Daily work lies within the last three years: from 2023-07-01 to Until.
        const QDate from = Until.addYears(-3).addDays(1);
        for (const TDailyRow& r : DailyRows(db())) {
            QVERIFY(r.day >= from && r.end <= Until);
            projects.insert(r.project);
            responsible.insert(r.responsible);
            // A span contributes to every day it covers, both for the no-double-work check and for
            // crew sizes.
            for (QDate d = r.day; d <= r.end; d = d.addDays(1)) {
                QVERIFY2(!worked.contains({r.employee, d.toJulianDay()}),
                         qPrintable(QStringLiteral("%1 %2").arg(r.employee).arg(d.toString(Qt::ISODate))));
                worked.insert({r.employee, d.toJulianDay()});
                if (!r.amounts.Salaried())
                    ++crews[{r.project, d.toJulianDay()}];
            }
        }
        // 1000 is a starting value above any allowed size; with no crews at all it stays and the
        // check fails.
        int smallest = 1000, largest = 0;
        for (int size : std::as_const(crews)) {
            smallest = qMin(smallest, size);
            largest = qMax(largest, size);
        }
        QVERIFY2(smallest >= 5 && largest <= 30, qPrintable(QStringLiteral("%1..%2").arg(smallest).arg(largest)));
        QVERIFY(largest > 10);
        // A few sites at a time, one project after another.
        QVERIFY(projects.size() >= 3);
        // The distinct projects among working projects (FLAGS 0) must equal all projects seen, so
        // no daily work is booked on a folder.
        QCOMPARE(Count(db(), "SELECT count(DISTINCT {ContractId}) FROM {EMPLOYEETRANS} t "
                             "JOIN {PRJS} p ON p.{ID} = t.{ContractId} AND p.{FLAGS} = 0"),
                 qint64(projects.size()));
        // Every responsible person named must have the Responsible flag set.
        for (int id : std::as_const(responsible))
            QVERIFY(db()->Scalar(db()->Expand(QStringLiteral("SELECT {Responsible} FROM {PERSONS} WHERE {Id} = ?")), {id}).toBool());
        // Employees' daily work names persons with cost rates only.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {EMPLOYEETRANS} t WHERE NOT EXISTS (SELECT 1 FROM {EMPLOYEECOST} c "
                             "WHERE c.{EmployeeId} = t.{EmployeeId} AND c.{OperativeDate} <= t.{Date})"), 0);
    }

    // 8 to 15 machines, one or two out of service, paid to persons that
    // exist; their three rates from the office's first day and again every
    // 1 January, each year higher.
    void machinesAndTheirRates()
    {
        QCOMPARE(Count(db(), "SELECT count(*) FROM {MACHINE}"), m_counts.machines);
        QVERIFY(m_counts.machines >= 8 && m_counts.machines <= 15);
        const qint64 inactive = Count(db(), "SELECT count(*) FROM {MACHINE} WHERE NOT {Active}");
        QVERIFY(inactive >= 1 && inactive <= 2);
        // At most one machine is paid to nobody; the others name existing persons.
        QVERIFY(Count(db(), "SELECT count(*) FROM {MACHINE} WHERE {PrsCd} IS NULL") <= 1);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {MACHINE} m WHERE {PrsCd} IS NOT NULL "
                             "AND NOT EXISTS (SELECT 1 FROM {PERSONS} p WHERE p.{CD} = m.{PrsCd})"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {MACHINECOST}"), m_counts.machineRates);
        const QDate first = Until.addYears(-5).addDays(1);
        // Ordered by machine and date, so a change of MachineId marks the start of a new machine's
        // rates.
        QSqlQuery q = db()->Exec(db()->Expand(QStringLiteral(
            "SELECT {MachineId}, {OperativeDate}, {Wage}, {Overtime}, {Itinerary} FROM {MACHINECOST} "
            "ORDER BY {MachineId}, {OperativeDate}")));
        int machine = 0;
        QDate expected;
        double wage = 0, trip = 0;
        while (q.next()) {
            const QString what = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
            const double w = q.value(2).toDouble(), t = q.value(4).toDouble();
            // The first row of a machine starts at the office's first day with a wage of 180–450
            // and itinerary 25–60.
            if (q.value(0).toInt() != machine) {
                machine = q.value(0).toInt();
                expected = first;
                QVERIFY2(w >= 180 && w <= 450 && t >= 25 && t <= 60, qPrintable(what));
            } else {
                // Later rows raise the wage by 2–5 %, e.g. 200.00 to 203.99–210.01, and the
                // itinerary by any amount above zero.
                QVERIFY2(w >= wage * 1.02 - 0.01 && w <= wage * 1.05 + 0.01 && t > trip, qPrintable(what));
            }
            QCOMPARE(q.value(1).toDate(), expected);
            // Overtime is wage / 8 × 1.3 per hour, e.g. 240 gives 39.00.
            QVERIFY2(std::abs(q.value(3).toDouble() - w / 8 * 1.3) < 0.006, qPrintable(what));
            // After 2021-07-01 the next expected date is 2022-01-01, then each following 1
            // January.
            expected = QDate(expected.year() + 1, 1, 1);
            wage = w;
            trip = t;
        }
        // The last machine's final row was 1 January of Until's year, leaving the next expected
        // date at 1 January of the year after.
        QCOMPARE(expected, QDate(Until.year() + 1, 1, 1));
    }

    // Every machine row is on a day a crew worked on its site, under the
    // crew's responsible, holds the rates in force on its day and the costs
    // the daily-work rules make of them; no machine works twice a day, no
    // site has more than three, an inactive one none after its last day.
    void machineDaysPricedFromTheRatesInForce()
    {
        QSqlQuery q = db()->Exec(db()->Expand(QStringLiteral(
            "SELECT {MachineId}, {Date}, {DateEos}, {WageFactor}, {Wage}, {WageCost}, {OvertimeHours1}, {Overtime}, "
            "{OvertimeCost}, {ItinenaryCount}, {Itinenary}, {ItinenaryCost} FROM {MACHINETRANS}")));
        TMachineCost costs(db());
        qint64 rows = 0;
        int halfDays = 0, overtime = 0, trips = 0;
        QList<std::pair<int, QDate>> days;
        QList<TMachineDay> stored;
        while (q.next()) {
            // Machine and day are kept in a list parallel to stored, matched by index in the
            // pricing loop.
            days << std::make_pair(q.value(0).toInt(), q.value(1).toDate());
            // Machine rows are single days: DateEos equals Date.
            QCOMPARE(q.value(2).toDate(), q.value(1).toDate());
            TMachineDay d;
            std::optional<double>* const fields[] = {&d.wageFactor, &d.wage,         &d.wageCost,
                                                     &d.overtimeHours, &d.overtime,  &d.overtimeCost,
                                                     &d.itineraryCount, &d.itinerary, &d.itineraryCost};
            for (int i = 0; i < 9; ++i)
                *fields[i] = Optional(q.value(3 + i));
            stored << d;
        }
        q.finish();
        // Rows are priced after the query is finished, since RatesInForce reads the database for
        // each one.
        for (int i = 0; i < stored.size(); ++i, ++rows) {
            const TMachineDay& d = stored[i];
            const QString what = QStringLiteral("%1 %2").arg(days[i].first).arg(days[i].second.toString(Qt::ISODate));
            TMachineRates rates;
            QVERIFY2(costs.RatesInForce(days[i].first, days[i].second, &rates), qPrintable(what));
            // The copy keeps the row's inputs (wage factor, overtime hours, itinerary count);
            // rates and pricing overwrite the amounts.
            TMachineDay expected = d;
            TakeMachineRates(expected, rates);
            PriceMachineDay(expected);
            QVERIFY2(Same(d.wage, expected.wage) && Same(d.overtime, expected.overtime) &&
                         Same(d.itinerary, expected.itinerary),
                     qPrintable(what));
            QVERIFY2(Same(d.wageCost, expected.wageCost) && Same(d.overtimeCost, expected.overtimeCost) &&
                         Same(d.itineraryCost, expected.itineraryCost),
                     qPrintable(what));
            QVERIFY2(*d.wageFactor == 1 || *d.wageFactor == 0.5, qPrintable(what));
            halfDays += *d.wageFactor == 0.5;
            overtime += d.overtimeHours.has_value();
            trips += d.itineraryCount.has_value();
        }
        QCOMPARE(rows, m_counts.machineDays);
        QVERIFY(rows > 1000);
        // Half days, overtime and itineraries each occur more than 20 times, and none is on most
        // rows.
        QVERIFY(halfDays > 20 && halfDays < rows / 4);
        QVERIFY(overtime > 20 && overtime < rows / 4);
        QVERIFY(trips > 20 && trips < rows * 3 / 4);
        // Each machine row matches a daily-work row with the same project, day and responsible
        // person.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {MACHINETRANS} m WHERE NOT EXISTS (SELECT 1 FROM {EMPLOYEETRANS} e "
                             "WHERE e.{ContractId} = m.{ContractId} AND e.{Date} = m.{Date} "
                             "AND e.{ResponsibleId} = m.{ResponsibleId})"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM (SELECT {MachineId}, {Date} FROM {MACHINETRANS} "
                             "GROUP BY {MachineId}, {Date} HAVING count(*) > 1) x"), 0);
        // At most three machine rows per project and day, and no duplicate of project, day,
        // machine and responsible.
        QCOMPARE(Count(db(), "SELECT count(*) FROM (SELECT {ContractId}, {Date} FROM {MACHINETRANS} "
                             "GROUP BY {ContractId}, {Date} HAVING count(*) > 3) x"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM (SELECT {ContractId}, {Date}, {MachineId}, {ResponsibleId} "
                             "FROM {MACHINETRANS} GROUP BY {ContractId}, {Date}, {MachineId}, {ResponsibleId} "
                             "HAVING count(*) > 1) x"), 0);
        // Machines out of service worked before the day their notes give, and no more.
        QSqlQuery out = db()->Exec(db()->Expand(QStringLiteral(
            "SELECT m.{Comments}, min(t.{Date}), max(t.{Date}) FROM {MACHINE} m JOIN {MACHINETRANS} t "
            "ON t.{MachineId} = m.{Id} WHERE NOT m.{Active} GROUP BY m.{Id}, m.{Comments}")));
        int retired = 0;
        while (out.next()) {
            // The notes end in a dd/MM/yyyy date; every working day must lie before it.
            const QDate since = QDate::fromString(out.value(0).toString().right(10), QStringLiteral("dd/MM/yyyy"));
            QVERIFY2(since.isValid() && out.value(2).toDate() < since, qPrintable(out.value(0).toString()));
            ++retired;
        }
        QVERIFY(retired > 0);
    }

    // Items in the office's units, 1 to 3 piece-work subcontractors each;
    // every row by a subcontractor of its item, at the price in force on its
    // day, valued R2(price × quantity), a span inside one month at most.
    void pieceWorkPricedFromThePriceInForce()
    {
        // 6–10 items, each with a measure unit that exists in FMEASURE.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PIECEWORK}"), m_counts.pieceWorkItems);
        QVERIFY(m_counts.pieceWorkItems >= 6 && m_counts.pieceWorkItems <= 10);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PIECEWORK} w WHERE NOT EXISTS (SELECT 1 FROM {FMEASURE} m "
                             "WHERE m.{MesCode} = w.{MesCode})"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PIECEWORKPERSON}"), m_counts.pieceWorkCrews);
        // The number of items with one to three subcontractor rows must equal the item count.
        QCOMPARE(Count(db(), "SELECT count(*) FROM (SELECT {PWId} FROM {PIECEWORKPERSON} GROUP BY {PWId} "
                             "HAVING count(*) BETWEEN 1 AND 3) x"), m_counts.pieceWorkItems);
        // Every subcontractor is a person whose category is marked PieceWorker.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PIECEWORKPERSON} a WHERE NOT EXISTS (SELECT 1 FROM {PERSONS} p "
                             "JOIN {PRSCAT} c ON c.{CD} = p.{CAT_CD} WHERE p.{Id} = a.{PrsId} AND c.{PieceWorker})"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PIECEWORKCOST}"), m_counts.pieceWorkPrices);
        // Prices change every 1 January, and some in the middle of a year.
        QSqlQuery dates = db()->Exec(db()->Expand(QStringLiteral("SELECT {Date} FROM {PIECEWORKCOST}")));
        int midYear = 0;
        while (dates.next()) {
            const QDate d = dates.value(0).toDate();
            // A price date counts as mid-year when it is neither the office's first day nor a 1
            // January.
            midYear += d != Until.addYears(-5).addDays(1) && (d.month() != 1 || d.day() != 1);
        }
        dates.finish();
        // Mid-year changes occur, but in fewer than a third of the price rows.
        QVERIFY(midYear > 0 && midYear < m_counts.pieceWorkPrices / 3);

        QSqlQuery q = db()->Exec(db()->Expand(QStringLiteral(
            "SELECT {PieceWorkId}, {PrsId}, {Date}, {DateEos}, {Quantity}, {UnitPrice}, {Cost} FROM {PIECEWORKTRANS}")));
        QList<QVariantList> rows;
        while (q.next())
            rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)};
        q.finish();
        QCOMPARE(qint64(rows.size()), m_counts.pieceWorkRows);
        QVERIFY(rows.size() > 300);
        // PriceInForce gives the unit price for an item, subcontractor and day, or nothing when
        // none applies.
        TDmPieceWork prices(db());
        int spans = 0;
        for (const QVariantList& r : rows) {
            const QDate day = r[2].toDate();
            const QString what = QStringLiteral("%1 %2 %3").arg(r[0].toInt()).arg(r[1].toInt()).arg(day.toString(Qt::ISODate));
            QVERIFY2(!r[1].isNull(), qPrintable(what));
            const std::optional<double> price = prices.PriceInForce(r[0].toInt(), r[1].toInt(), day);
            QVERIFY2(price && std::abs(*price - r[5].toDouble()) < 0.000001, qPrintable(what));
            const double quantity = r[4].toDouble();
            // Quantities lie from 5 to 150 with at most two decimals, e.g. 12.35 passes and 12.345
            // fails.
            QVERIFY2(quantity >= 5 && quantity <= 150 && std::abs(quantity * 100 - std::round(quantity * 100)) < 0.0001,
                     qPrintable(what));
            // The cost is price × quantity rounded to cents, e.g. 7.25 × 12.35 = 89.5375, stored
            // as 89.54.
            QVERIFY2(std::abs(r[6].toDouble() - RoundAmount(*price * quantity, 2)) < 0.000001, qPrintable(what));
            // A NULL DateEos means a single day; otherwise the end must fall in the same month and
            // year as the start.
            if (!r[3].isNull()) {
                const QDate end = r[3].toDate();
                QVERIFY2(end >= day && end.year() == day.year() && end.month() == day.month(), qPrintable(what));
                spans += end > day;
            }
        }
        QVERIFY(spans > 10 && spans < rows.size() / 4);
        // Piece work lies only on a day when the project had daily work.
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PIECEWORKTRANS} t WHERE NOT EXISTS (SELECT 1 FROM {EMPLOYEETRANS} e "
                             "WHERE e.{ContractId} = t.{ContractId} AND e.{Date} = t.{Date})"), 0);
        QCOMPARE(Count(db(), "SELECT count(*) FROM (SELECT {ContractId}, {Date}, {PieceWorkId}, {PrsId} "
                             "FROM {PIECEWORKTRANS} GROUP BY {ContractId}, {Date}, {PieceWorkId}, {PrsId} "
                             "HAVING count(*) > 1) x"), 0);
    }

    // Two builds with seed 11 must produce identical tables; seed 12 must differ.
    void sameSeedSameData()
    {
        TTestDatabase other;
        BuildDemoOffice(other.db(), Options(300, 11));
        TTestDatabase again;
        BuildDemoOffice(again.db(), Options(300, 11));
        QCOMPARE(Digest(other.db()), Digest(again.db()));
        TTestDatabase third;
        BuildDemoOffice(third.db(), Options(300, 12));
        QVERIFY(Digest(third.db()) != Digest(other.db()));
    }

    // Documents, their lines and their money go in batches of one
    // transaction each: a batch that fails leaves none of its rows.
    void failedBatchLeavesNothing()
    {
        // A separate database with a trigger that makes every insert into CHKS fail, so the first
        // money batch is rolled back.
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        AddFailingTrigger(t.db(), QStringLiteral("CHKS"), QStringLiteral("INSERT"));
        bool failed = false;
        try {
            BuildDemoOffice(db, Options(300));
        } catch (const VareloError&) {
            failed = true;
        }
        QVERIFY(failed);
        // Persons survive the failure; every document and money table stays empty and no
        // transaction is left open.
        QCOMPARE(Count(db, "SELECT count(*) FROM {PERSONS}"), 2000); // written before, in their own transaction
        for (const char* sql : {"SELECT count(*) FROM {PRSTRN}", "SELECT count(*) FROM {INV}", "SELECT count(*) FROM {CASHTRN}",
                                "SELECT count(*) FROM {CHKS}", "SELECT count(*) FROM {BANKS1TRN}"})
            QCOMPARE(Count(db, sql), 0);
        QVERIFY(!db->InTransaction());
    }

    // Daily work goes in a transaction a month: a month that fails leaves
    // none of its rows, and the months before it stay.
    void failedMonthOfDailyWork()
    {
        TTestDatabase t;
        TEnhDatabase* db = t.db();
        // Rows dated 2025-03-12 are refused, so the March 2025 transaction fails and the build
        // stops there.
        const QDate refused(2025, 3, 12); // a Wednesday, in the middle of the three years
        RefuseRowsWith(db, QStringLiteral("EMPLOYEETRANS"), QStringLiteral("Date"), refused.toString(Qt::ISODate),
                       QStringLiteral("refused"));
        bool failed = false;
        try {
            BuildDemoOffice(db, Options(300));
        } catch (const VareloError&) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!db->InTransaction());
        // Nothing from 1 March 2025 on is kept, while the months before it stay.
        QCOMPARE(Count(db, "SELECT count(*) FROM {EMPLOYEETRANS} WHERE {Date} >= '2025-03-01'"), 0);
        QVERIFY(Count(db, "SELECT count(*) FROM {EMPLOYEETRANS} WHERE {Date} < '2025-03-01'") > 1000);
        // Cost rates written before the daily work also stay.
        QVERIFY(Count(db, "SELECT count(*) FROM {EMPLOYEECOST}") > 450);
    }

    // The command's own folder goes again when the work fails.
    void failedFolderIsRemoved()
    {
        // The folder test needs the file-based database, so it is skipped when a server is
        // configured.
        if (TTestDatabase::serverConfigured())
            QSKIP("a folder on SQLite");
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("Δοκιμή"));
        TDemoOptions o = Options(10);
        // A negative document count, which the build is expected to refuse after creating the
        // folder.
        o.documents = -1;
        bool failed = false;
        try {
            CreateDemoFolder(folder, o);
        } catch (const VareloError&) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!QFileInfo::exists(folder));
        // Stopped half-way (from its progress): nothing of it stays, and a
        // new run makes the office.
        o.documents = 30;
        int steps = 0;
        failed = false;
        try {
            // The progress callback throws on its third call, stopping the build part-way.
            CreateDemoFolder(folder, o, [&steps](const QString&, qint64, qint64) {
                if (++steps == 3)
                    throw VareloError(QStringLiteral("διακοπή"));
            });
        } catch (const VareloError&) {
            failed = true;
        }
        QVERIFY(failed && steps == 3);
        QVERIFY(!QFileInfo::exists(folder));
        // Besides the folder itself, nothing else may remain in the temporary directory.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // A new run with the same options and folder name must now succeed and leave a database in
        // the folder.
        CreateDemoFolder(folder, o);
        QVERIFY(DataFolder::HasDatabase(folder));
    }

    void refusesADatabaseWithData()
    {
        // Runs on the shared, already filled database; the refusal must leave the document count
        // unchanged.
        const qint64 before = Count(db(), "SELECT count(*) FROM {PRSTRN}");
        try {
            BuildDemoOffice(db(), Options(10));
            QFAIL("a filled database was accepted");
        } catch (const VareloError& e) {
            // The refusal message must contain the given phrase.
            QVERIFY2(e.message().contains(QStringLiteral("νέο φάκελο δεδομένων")), qPrintable(e.message()));
        }
        QCOMPARE(Count(db(), "SELECT count(*) FROM {PRSTRN}"), before);
    }

    // Releases the shared test database after the last test.
    void cleanupTestCase() { m_t.reset(); }
};

QTEST_MAIN(TestDemoOffice)
#include "test_demooffice.moc"
