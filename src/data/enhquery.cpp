/*
 * Runs an SQL statement with named parameters and keeps the rows it returns in memory, through the
 * in-memory dataset base. Before each run, Positional turns every ":name" outside quoted text into
 * "?", and RunQuery binds the values from the lower-cased parameter map in the order the markers
 * appear. On open, each result column becomes a field, using the catalogue definition when the
 * update table has a field of that name. Inserts, updates and deletes go to the database through a
 * row writer first and only then to the memory rows. A record lock held in m_lock is released on
 * close or unlock.
 */
#include "enhquery.h"
#include "rowwriter.h"

#include "enhdatabase.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace varelo {

namespace {

// Any metatype not listed here, text included, becomes a String field.
TFieldType TypeOf(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TFieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::Float;
    case QMetaType::Bool:
        return TFieldType::Boolean;
    case QMetaType::QDate:
        return TFieldType::Date;
    case QMetaType::QTime:
        return TFieldType::Time;
    case QMetaType::QDateTime:
        return TFieldType::DateTime;
    case QMetaType::QByteArray:
        return TFieldType::Blob;
    default:
        return TFieldType::String;
    }
}

// Replaces ":name" parameters (outside quoted text) by "?" and lists the names in order.
QString Positional(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside quoted text every character is copied until the same quote closes it; a doubled
        // quote closes and reopens, so it gives the same output.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        // A colon followed by a letter or underscore starts a name unless another colon comes just
        // before it, so a cast such as "x::int" stays as written. Example: "a = :Id AND b = ':x'"
        // gives "a = ? AND b = ':x'" and the names ["id"].
        if (c == QLatin1Char(':') && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_')) &&
            !(i > 0 && sql.at(i - 1) == QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            names << sql.mid(i + 1, j - i - 1).toLower();
            out += QLatin1Char('?');
            // The loop's own increment then resumes just after the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

TEnhQuery::TEnhQuery(TEnhDatabase* db, QObject* parent) : TEnhMemDataSet(db, parent) {}

void TEnhQuery::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
}

// The leading colon is dropped and the name lower-cased so that it matches the names Positional
// collects.
void TEnhQuery::SetParam(const QString& name, const QVariant& value)
{
    QString n = name;
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    m_params.insert(n.toLower(), value);
}

const TTableDef* TEnhQuery::UpdateTable() const
{
    return m_qryTableName.isEmpty() ? nullptr : TCatalogue::Instance().Find(m_qryTableName);
}

static QSqlQuery RunQuery(TEnhDatabase* db, const QString& sql, const QMap<QString, QVariant>& params)
{
    QStringList names;
    const QString text = Positional(sql, names);
    QVariantList values;
    // A name used twice in the statement is bound twice, once for each "?" in order.
    for (const QString& n : names) {
        if (!params.contains(n))
            throw VareloError(QStringLiteral("Δεν δόθηκε τιμή για την παράμετρο %1").arg(n));
        values << params.value(n);
    }
    return db->Exec(text, values);
}

int TEnhQuery::ExecSQL()
{
    // The statement may change the rows the query would show, so any rows held are dropped.
    Close();
    QSqlQuery q = RunQuery(Database(), m_sql, m_params);
    return q.numRowsAffected();
}

void TEnhQuery::DoOpen()
{
    QSqlQuery q = RunQuery(Database(), m_sql, m_params);
    const QSqlRecord rec = q.record();
    const TTableDef* table = UpdateTable();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        // Fields of the table being edited keep their catalogue name and type.
        const TFieldDef* known = table ? table->Field(f.name()) : nullptr;
        if (known)
            DefineField(*known);
        else
            DefineField(TFieldDef{f.name(), TypeOf(f.metaType()), 0, false, {}});
    }
    // LoadRows relies on the fields defined above being in column order.
    LoadRows(q);
}

void TEnhQuery::DoClose()
{
    m_lock.reset();
    m_rows.clear();
    DoInvalidate();
}

TRowWriter TEnhQuery::Writer() const
{
    const TTableDef* table = UpdateTable();
    if (!table)
        throw VareloError(QStringLiteral("Τα αποτελέσματα της αναζήτησης δεν μεταβάλλονται"));
    return TRowWriter(Database(), *table, DataFieldNames());
}

void TEnhQuery::DoInsertRow(QVariantList& row)
{
    // The table is written first. If the writer throws, which also happens when there is no update
    // table, the memory rows stay as they were.
    Writer().Insert(row);
    TEnhMemDataSet::DoInsertRow(row);
}

void TEnhQuery::DoUpdateRow(const QVariantList& oldRow, QVariantList& row)
{
    Writer().Update(oldRow, row);
    TEnhMemDataSet::DoUpdateRow(oldRow, row);
}

void TEnhQuery::DoDeleteRow(const QVariantList& row)
{
    Writer().Delete(row);
    TEnhMemDataSet::DoDeleteRow(row);
}

// Without an update table no lock is taken. The key is built from the table's primary-key fields
// in catalogue order.
void TEnhQuery::DoLockRecord(const QVariantList& row)
{
    const TTableDef* table = UpdateTable();
    if (!table)
        return;
    QVariantList key;
    for (const QString& k : table->primaryKey)
        if (const TField* f = FindField(k))
            key << row.value(f->Index());
    m_lock = Database()->LockRecord(table->name, key, 0);
}

void TEnhQuery::DoUnlockRecord() { m_lock.reset(); }

} // namespace varelo
