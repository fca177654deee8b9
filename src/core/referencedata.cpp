#include "referencedata.h"

#include "parameters.h"

#include "data/enhdatabase.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace varelo {

namespace {

TReferenceRow Row(const char* group, const char* code, const char* text, double percent = 0)
{
    return {QString::fromUtf8(group), QString::fromUtf8(code), QString::fromUtf8(text), percent};
}

int Inserted(const QSqlQuery& q) { return q.numRowsAffected() > 0 ? 1 : 0; }

QString ListKey(const QString& category, const QString& code) { return category + QLatin1Char('\x1f') + code; }

// The (category, code) pairs the value lists have.
QSet<QString> ValueListKeys(TEnhDatabase* db)
{
    QSet<QString> keys;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {Category}, {CD} FROM {PRMHLP}")));
    while (q.next())
        keys.insert(ListKey(q.value(0).toString().trimmed(), q.value(1).toString().trimmed()));
    return keys;
}

// The default VAT row is missing or empty while the standard code exists.
bool VatParameterWanted(TEnhDatabase* db)
{
    return db->Exists(QStringLiteral("SELECT 1 FROM {VATACC} WHERE {CD} = ?"), {StandardVatCode()}) &&
           !db->Exists(QStringLiteral("SELECT 1 FROM {PRMS} WHERE {COMPANY_CD} = ? AND {CD} = ? AND {PrmVal} <> ''"),
                       {Param::VatCode, Param::AppCode});
}

bool ReferenceDataMissing(TEnhDatabase* db)
{
    QSet<QString> systems;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {CD} FROM {SYSTEMS}")));
    while (q.next())
        systems.insert(q.value(0).toString().trimmed());
    q.finish();
    for (const TReferenceRow& r : DeliveredSubsystems())
        if (!systems.contains(r.code))
            return true;
    const QSet<QString> lists = ValueListKeys(db);
    for (const TReferenceRow& r : DeliveredValueLists())
        if (!lists.contains(ListKey(r.group, r.code)))
            return true;
    return !db->Exists(QStringLiteral("SELECT 1 FROM {VATACC}")) || VatParameterWanted(db);
}

} // namespace

const QList<TReferenceRow>& DeliveredSubsystems()
{
    static const QList<TReferenceRow> rows = {
        Row("SYSTEMS", "1", "Παραστατικά"),
        Row("SYSTEMS", "2", "Πληρωμές - Εισπράξεις"),
        Row("SYSTEMS", "3", "Ταμείο"),
        Row("SYSTEMS", "4", "Κινήσεις Τραπεζών"),
        Row("SYSTEMS", "5", "Κινήσεις Υλικών"),
    };
    return rows;
}

const QList<TReferenceRow>& DeliveredValueLists()
{
    // Statuses 0 to 3 are open securities; 4 and above are left out of the
    // securities totals; 9 is what paying a security through the securities
    // window sets.
    static const QList<TReferenceRow> rows = {
        Row("0", "0", "Χρέωση (-)"),
        Row("0", "1", "Πίστωση (+)"),
        Row("1", "0", "Γραμμάτιο"),
        Row("1", "1", "Επιταγή"),
        Row("1", "2", "Κατάθεση"),
        Row("2", "0", "Στο χαρτοφυλάκιο"),
        Row("2", "1", "Στην τράπεζα για είσπραξη"),
        Row("2", "2", "Στην τράπεζα για εγγύηση"),
        Row("2", "3", "Μεταβιβασμένο"),
        Row("2", "4", "Ληγμένο"),
        Row("2", "5", "Ακυρο"),
        Row("2", "6", "Διαμαρτυρημένο"),
        Row("2", "9", "Εξοφλημένο"),
        Row("3", "0", "Κανονική κίνηση"),
        Row("3", "1", "Αντιλογισμός"),
        Row("4", "0", "Εισπρακτέο"),
        Row("4", "1", "Πληρωτέο"),
        Row("6", "0", "Εκκρεμεί ενημέρωση λογ/σμού"),
        Row("6", "1", "Ενημερώθηκε ο λογαριασμός"),
    };
    return rows;
}

const QList<TReferenceRow>& DeliveredVatCodes()
{
    static const QList<TReferenceRow> rows = {
        Row("VATACC", "1", "Κανονικός συντελεστής 24%", 24),
        Row("VATACC", "2", "Μειωμένος συντελεστής 13%", 13),
        Row("VATACC", "3", "Υπερμειωμένος συντελεστής 6%", 6),
        Row("VATACC", "4", "Μηδενικός συντελεστής 0%", 0),
    };
    return rows;
}

QString StandardVatCode() { return QStringLiteral("1"); }

int EnsureReferenceData(TEnhDatabase* db)
{
    // Most openings find everything in place: then nothing is locked or written.
    if (!ReferenceDataMissing(db))
        return 0;
    TTransaction tx(db);
    // The value lists have no key on (category, code): on a server, a second
    // workstation waits here until the first has committed its rows. SQLite
    // transactions already take the write lock at once.
    if (db->Engine() == TEngine::PostgreSQL)
        db->Exec(db->Expand(QStringLiteral("LOCK TABLE {PRMHLP} IN SHARE ROW EXCLUSIVE MODE")));
    const QDate today = QDate::currentDate();
    int added = 0;
    // Runs a statement that adds or fills at most one row; counts it.
    auto write = [&](const char* sql, const QVariantList& params) {
        added += Inserted(db->Exec(db->Expand(QString::fromLatin1(sql)), params));
    };

    for (const TReferenceRow& r : DeliveredSubsystems())
        write("INSERT INTO {SYSTEMS} ({CD}, {DESCR}, {IN_DATE}) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
              {r.code, r.text, today});

    const QSet<QString> lists = ValueListKeys(db);
    for (const TReferenceRow& r : DeliveredValueLists())
        if (!lists.contains(ListKey(r.group, r.code)))
            write("INSERT INTO {PRMHLP} ({Category}, {CD}, {Dscr}, {IN_DATE}) VALUES (?, ?, ?, ?)",
                  {r.group, r.code, r.text, today});

    if (!db->Exists(QStringLiteral("SELECT 1 FROM {VATACC}")))
        for (const TReferenceRow& r : DeliveredVatCodes())
            write("INSERT INTO {VATACC} ({CD}, {DESCR}, {Perc}, {IN_DATE}) VALUES (?, ?, ?, ?) "
                  "ON CONFLICT DO NOTHING",
                  {r.code, r.text, r.percent, today});

    // New documents and material lines take their VAT code from this row.
    if (VatParameterWanted(db)) {
        QString description;
        for (const TParameterDefault& p : ApplicationParameterDefaults())
            if (p.companyCode == Param::VatCode)
                description = p.description;
        write("INSERT INTO {PRMS} ({COMPANY_CD}, {CD}, {Dscr}, {PrmVal}, {IN_DATE}) VALUES (?, ?, ?, ?, ?) "
              "ON CONFLICT DO NOTHING",
              {Param::VatCode, Param::AppCode, description, StandardVatCode(), today});
        write("UPDATE {PRMS} SET {PrmVal} = ? WHERE {COMPANY_CD} = ? AND {CD} = ? "
              "AND ({PrmVal} IS NULL OR {PrmVal} = '')",
              {StandardVatCode(), Param::VatCode, Param::AppCode});
    }
    tx.Commit();
    return added;
}

} // namespace varelo
