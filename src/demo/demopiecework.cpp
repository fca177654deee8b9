#include "demopiecework.h"

#include "demorandom.h"

#include "data/bulkinsert.h"
#include "data/enhdatabase.h"
#include "money/rounding.h"

#include <QSqlQuery>
#include <cmath>
#include <optional>

namespace varelo {

namespace {

double R2(double v) { return std::round(v * 100.0) / 100.0; }

// An item of piece work: its name, its unit (FMEASURE of the demo), the
// trade of the subcontractors who do it (none: anyone's), and its unit
// price when new to the office, in cents.
struct TItemKind {
    const char* name;
    const char* unit;
    const char* trade;
    int lowPrice, highPrice;
};

const TItemKind Kinds[] = {
    {"Πλακάκια δαπέδου", "Μ2", "Πλακάδικο", 900, 1400},
    {"Σοβάς εσωτερικός", "Μ2", "Σοβατζήδες", 600, 900},
    {"Χρωματισμοί", "Μ2", "Ελαιοχρωματισμοί", 300, 600},
    {"Σωληνώσεις ύδρευσης", "ΜΕΤΡΟ", "Υδραυλικές", 800, 1400},
    {"Ηλεκτρολογικά σημεία", "ΤΕΜ", "Ηλεκτρολογικές", 1800, 3000},
    {"Μόνωση ταράτσας", "Μ2", "Μονώσεις", 1200, 1800},
    {"Γυψοσανίδες", "Μ2", "", 1400, 2200},
    {"Πλακάκια τοίχου", "Μ2", "Πλακάδικο", 1000, 1500},
    {"Σοβάς εξωτερικός", "Μ2", "Σοβατζήδες", 700, 1100},
    {"Τοιχοποιία με τούβλα", "Μ2", "Χτίστες", 1000, 1600},
    {"Καλούπια πλάκας", "Μ2", "Καλουπατζίδικο", 900, 1400},
};
constexpr int KindCount = int(sizeof(Kinds) / sizeof(Kinds[0]));

// A price row of an assignment as written: its Id orders two rows of a day.
struct TPrice {
    QDate date;
    double price = 0;
};

struct TAssignment {
    int person = 0;        // PERSONS.Id
    QList<TPrice> prices;  // in the order written (date, then Id)
};

struct TItem {
    int id = 0;
    QList<TAssignment> assignments;
};

class TPieceWorkBuilder {
public:
    TPieceWorkBuilder(TEnhDatabase* db, TRandom& random, const TDemoPieceWorkOptions& options,
                      const TDemoProgress& progress)
        : m_db(db), m_random(random), m_options(options), m_progress(progress)
    {
    }

    void Run(TDemoCounts& counts)
    {
        const QString step = QStringLiteral("Συνεργεία - Φατούρα");
        Step(step, 0, 1);
        {
            TTransaction tx(m_db);
            Items(counts);
            tx.Commit();
        }
        Step(step, 1, 1);
        counts.pieceWorkRows = Rows();
    }

private:
    void Step(const QString& step, qint64 done, qint64 total)
    {
        if (m_progress)
            m_progress(step, done, total);
    }

    int RowsPerStatement() const { return m_db->Engine() == TEngine::SQLite ? 25 : 200; }

    // Ids and names of the active persons of the piece-work categories, in
    // Id order.
    QList<QPair<int, QString>> Subcontractors()
    {
        QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral("SELECT p.{Id}, p.{FIRM} FROM {PERSONS} p "
                                                             "JOIN {PRSCAT} c ON c.{CD} = p.{CAT_CD} "
                                                             "WHERE c.{PieceWorker} = ? AND p.{Active} = ? ORDER BY p.{Id}")),
                                 {true, true});
        QList<QPair<int, QString>> persons;
        while (q.next())
            persons << qMakePair(q.value(0).toInt(), q.value(1).toString());
        q.finish();
        return persons;
    }

    // 1 to 3 subcontractors of the item's trade (any, where the trade has
    // too few), each once.
    QList<int> Crew(const TItemKind& kind, const QList<QPair<int, QString>>& subcontractors)
    {
        QList<int> ofTrade, all;
        for (const auto& [id, name] : subcontractors) {
            all << id;
            if (*kind.trade && name.contains(QString::fromUtf8(kind.trade)))
                ofTrade << id;
        }
        const int count = m_random.Between(1, 3);
        QList<int>& from = ofTrade.size() >= count ? ofTrade : all;
        QList<int> crew;
        while (crew.size() < count && !from.isEmpty())
            crew << from.takeAt(m_random.Below(int(from.size())));
        return crew;
    }

    void Items(TDemoCounts& counts)
    {
        QList<int> kinds;
        for (int i = 0; i < KindCount; ++i)
            kinds << i;
        for (int i = KindCount - 1; i > 0; --i)
            kinds.swapItemsAt(i, m_random.Below(i + 1));
        kinds = kinds.mid(0, m_random.Between(6, 10));

        const auto subcontractors = Subcontractors();
        TBulkInsert items(m_db, QStringLiteral("PIECEWORK"), {"Id", "Name", "MesCode"}, 50);
        TBulkInsert assignments(m_db, QStringLiteral("PIECEWORKPERSON"), {"Id", "PWId", "PrsId"}, 50);
        TBulkInsert prices(m_db, QStringLiteral("PIECEWORKCOST"), {"Id", "PwPId", "Date", "Quantity", "Price", "Comments"},
                           100);
        int assignmentId = 0, priceId = 0;
        for (int k : std::as_const(kinds)) {
            const TItemKind& kind = Kinds[k];
            TItem item;
            item.id = int(m_items.size()) + 1;
            items.Add({item.id, QString::fromUtf8(kind.name), QString::fromUtf8(kind.unit)});
            for (int person : Crew(kind, subcontractors)) {
                TAssignment a;
                a.person = person;
                assignments.Add({++assignmentId, item.id, person});
                // The quantity agreed with a price: a round figure.
                auto add = [&](const QDate& date, double price, const QVariant& comments) {
                    prices.Add({++priceId, assignmentId, date, m_random.Between(2, 40) * 25.0, price, comments});
                    a.prices << TPrice{date, price};
                };
                double price = R2((kind.lowPrice + m_random.Below(kind.highPrice - kind.lowPrice + 1)) / 100.0);
                for (QDate from = m_options.first; from <= m_options.until; from = QDate(from.year() + 1, 1, 1)) {
                    add(from, price, QVariant());
                    // Now and then the price agreed is corrected on its day.
                    if (m_random.Chance(3))
                        add(from, price = R2(price * (1 + m_random.Between(-0.03, 0.03))),
                            QStringLiteral("Διόρθωση τιμής"));
                    // Sometimes a new agreement in the middle of the year.
                    const QDate midYear(from.year(), m_random.Between(4, 9), 1);
                    if (m_random.Chance(20) && midYear > from && midYear <= m_options.until)
                        add(midYear, price = R2(price * (1 + m_random.Between(0.01, 0.04))),
                            QStringLiteral("Νέα συμφωνία"));
                    price = R2(price * (1 + m_random.Between(0.02, 0.05)));
                }
                item.assignments << a;
            }
            m_items << item;
        }
        items.Flush();
        assignments.Flush();
        prices.Flush();
        counts.pieceWorkItems = items.Written();
        counts.pieceWorkCrews = assignments.Written();
        counts.pieceWorkPrices = prices.Written();
    }

    // The price in force on the day: the row dated latest on or before it,
    // of two on one day the one written last.
    static std::optional<double> PriceOn(const TAssignment& a, const QDate& day)
    {
        std::optional<double> price;
        for (const TPrice& p : a.prices)
            if (p.date <= day)
                price = p.price;
        return price;
    }

    qint64 Rows()
    {
        // The days of each site, without the responsible persons.
        QList<QPair<int, QDate>> days;
        for (const TDemoSiteDay& d : m_options.siteDays)
            if (days.isEmpty() || days.last() != qMakePair(d.project, d.day))
                days << qMakePair(d.project, d.day);
        TBulkInsert rows(m_db, QStringLiteral("PIECEWORKTRANS"),
                         {"ContractId", "Date", "PieceWorkId", "PrsId", "DateEos", "Quantity", "UnitPrice", "Cost"},
                         RowsPerStatement());
        const QString step = QStringLiteral("Κινήσεις φατούρας");
        const qint64 months = days.isEmpty() ? 0
                                             : (days.last().second.year() - days.first().second.year()) * 12 +
                                                   days.last().second.month() - days.first().second.month() + 1;
        qint64 done = 0;
        Step(step, 0, months);
        if (m_items.isEmpty())
            return 0;
        // A month per transaction.
        for (int i = 0; i < days.size();) {
            TTransaction tx(m_db);
            const QDate month = days[i].second.addDays(1 - days[i].second.day());
            for (; i < days.size() && days[i].second.addDays(1 - days[i].second.day()) == month; ++i) {
                // Two or three days a week, now and then two items on a day.
                if (!m_random.Chance(45))
                    continue;
                const int first = m_random.Below(int(m_items.size()));
                Row(rows, days[i].first, days[i].second, m_items[first]);
                if (m_items.size() > 1 && m_random.Chance(20))
                    Row(rows, days[i].first, days[i].second,
                        m_items[(first + 1 + m_random.Below(int(m_items.size()) - 1)) % m_items.size()]);
            }
            rows.Flush();
            tx.Commit();
            Step(step, ++done, months);
        }
        return rows.Written();
    }

    void Row(TBulkInsert& rows, int project, const QDate& day, const TItem& item)
    {
        if (item.assignments.isEmpty())
            return;
        const TAssignment& a = m_random.Pick(item.assignments);
        const std::optional<double> price = PriceOn(a, day);
        if (!price)
            return;
        // Mostly the day's work; some rows a few days of the month, some
        // without a last day.
        QVariant end = day;
        const int r = m_random.Below(100);
        if (r < 12)
            end = qMin(day.addDays(m_random.Between(1, 6)), QDate(day.year(), day.month(), day.daysInMonth()));
        else if (r < 20)
            end = QVariant();
        const double quantity = m_random.Between(500, 15000) / 100.0;
        rows.Add({project, day, item.id, a.person, end, quantity, *price, RoundAmount(*price * quantity, 2)});
    }

    TEnhDatabase* m_db;
    TRandom& m_random;
    const TDemoPieceWorkOptions& m_options;
    const TDemoProgress& m_progress;
    QList<TItem> m_items; // by Id, from 1
};

} // namespace

TDemoPieceWork::TDemoPieceWork(TEnhDatabase* db, TRandom& random, TDemoPieceWorkOptions options,
                               TDemoProgress progress)
    : m_db(db), m_random(random), m_options(std::move(options)), m_progress(std::move(progress))
{
}

void TDemoPieceWork::Run(TDemoCounts& counts)
{
    TPieceWorkBuilder(m_db, m_random, m_options, m_progress).Run(counts);
}

} // namespace varelo
