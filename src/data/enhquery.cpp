#include "enhquery.h"

#include "enhdatabase.h"
#include "tabledef.h"
#include "vareloerror.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace varelo {

namespace {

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
        if (c == QLatin1Char(':') && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_')) &&
            !(i > 0 && sql.at(i - 1) == QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            names << sql.mid(i + 1, j - i - 1).toLower();
            out += QLatin1Char('?');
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
    for (const QString& n : names) {
        if (!params.contains(n))
            throw VareloError(QStringLiteral("Δεν δόθηκε τιμή για την παράμετρο %1").arg(n));
        values << params.value(n);
    }
    return db->Exec(text, values);
}

int TEnhQuery::ExecSQL()
{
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
    LoadRows(q);
}

void TEnhQuery::DoClose()
{
    m_lock.reset();
    m_rows.clear();
    DoInvalidate();
}

void TEnhQuery::DoInsertRow(QVariantList& row)
{
    const TTableDef* table = UpdateTable();
    if (!table)
        throw VareloError(QStringLiteral("Τα αποτελέσματα της αναζήτησης δεν μεταβάλλονται"));
    TEnhDatabase* db = Database();
    QStringList cols, marks;
    QVariantList params;
    QString returning;
    int returningField = -1;
    for (int i = 0; i < DataFieldCount(); ++i) {
        const TField* f = Fields(i);
        const TFieldDef* def = table->Field(f->FieldName());
        if (!def)
            continue;
        if (def->type == TFieldType::AutoInc && row[i].isNull()) {
            returning = db->Ident(def->name);
            returningField = i;
            continue;
        }
        cols << db->Ident(def->name);
        marks << QStringLiteral("?");
        params << row[i];
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(db->Ident(table->name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!returning.isEmpty())
        sql += QStringLiteral(" RETURNING ") + returning;
    QSqlQuery q = db->Exec(sql, params);
    if (returningField >= 0 && q.next())
        row[returningField] = q.value(0).toInt();
    TEnhMemDataSet::DoInsertRow(row);
}

void TEnhQuery::DoUpdateRow(const QVariantList& oldRow, QVariantList& row)
{
    const TTableDef* table = UpdateTable();
    if (!table)
        throw VareloError(QStringLiteral("Τα αποτελέσματα της αναζήτησης δεν μεταβάλλονται"));
    TEnhDatabase* db = Database();
    QStringList sets, keys;
    QVariantList params;
    for (int i = 0; i < DataFieldCount(); ++i) {
        const TFieldDef* def = table->Field(Fields(i)->FieldName());
        if (!def || (oldRow.value(i) == row[i] && oldRow.value(i).isNull() == row[i].isNull()))
            continue;
        sets << QStringLiteral("%1 = ?").arg(db->Ident(def->name));
        params << row[i];
    }
    if (!sets.isEmpty()) {
        for (const QString& k : table->primaryKey) {
            const TField* f = FindField(k);
            if (!f)
                throw VareloError(QStringLiteral("Η αναζήτηση δεν περιέχει το κλειδί του πίνακα %1").arg(table->name));
            keys << QStringLiteral("%1 = ?").arg(db->Ident(k));
            params << oldRow.value(f->Index());
        }
        QSqlQuery q = db->Exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(db->Ident(table->name), sets.join(QStringLiteral(", ")), keys.join(QStringLiteral(" AND "))),
                               params);
        if (q.numRowsAffected() == 0)
            throw VareloError(QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
    }
    TEnhMemDataSet::DoUpdateRow(oldRow, row);
}

void TEnhQuery::DoDeleteRow(const QVariantList& row)
{
    const TTableDef* table = UpdateTable();
    if (!table)
        throw VareloError(QStringLiteral("Τα αποτελέσματα της αναζήτησης δεν μεταβάλλονται"));
    TEnhDatabase* db = Database();
    QStringList keys;
    QVariantList params;
    for (const QString& k : table->primaryKey) {
        const TField* f = FindField(k);
        if (!f)
            throw VareloError(QStringLiteral("Η αναζήτηση δεν περιέχει το κλειδί του πίνακα %1").arg(table->name));
        keys << QStringLiteral("%1 = ?").arg(db->Ident(k));
        params << row.value(f->Index());
    }
    db->Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(db->Ident(table->name), keys.join(QStringLiteral(" AND "))), params);
    TEnhMemDataSet::DoDeleteRow(row);
}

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
