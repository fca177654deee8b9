/*
 * Gives a field typed access to one slot of its dataset's active record buffer. Reads go through
 * Value(), which yields null while the dataset is closed. The As* readers and AsString format or
 * cast that value. Writes go through SetValue: it checks the dataset's state, converts the value
 * with Convert, runs OnValidate, stores the result in the buffer, then tells the dataset and
 * OnChange.
 */
#include "field.h"

#include "enhdataset.h"
#include "vareloerror.h"

#include <QDateTime>
#include <QTime>
#include <cmath>

namespace varelo {

bool IsIntegerType(TFieldType t)
{
    return t == TFieldType::SmallInt || t == TFieldType::Integer || t == TFieldType::AutoInc;
}

bool IsTextType(TFieldType t) { return t == TFieldType::String || t == TFieldType::Memo; }

TField::TField(TEnhDataSet* dataset, int index, QString name, TFieldType type, int size, bool required,
               TFieldKind kind)
    : m_dataset(dataset), m_index(index), m_name(std::move(name)), m_type(type), m_size(size),
      m_required(required), m_kind(kind)
{
}

QString TField::DisplayName() const
{
    QString s = DisplayLabel();
    s.replace(QLatin1Char('~'), QLatin1Char(' '));
    return s;
}

// Null when the dataset is closed or the buffer is shorter than this field's index, so a field
// read before opening gives no value instead of failing.
QVariant TField::Value() const
{
    if (!m_dataset->Active())
        return {};
    const QVariantList& buf = m_dataset->ActiveBuffer();
    return m_index < buf.size() ? buf.at(m_index) : QVariant();
}

bool TField::IsNull() const { return Value().isNull(); }

// Null gives an empty string; dates, times and date-times use day/month/year and 24-hour minutes,
// and booleans give "True" or "False".
QString TField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    switch (m_type) {
    case TFieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TFieldType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm"));
    case TFieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case TFieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

int TField::AsInteger() const { return Value().toInt(); }
double TField::AsFloat() const { return Value().toDouble(); }
bool TField::AsBoolean() const { return Value().toBool(); }
QDate TField::AsDate() const
{
    const QVariant v = Value();
    // A DateTime field gives only its date part, so callers can treat both date types alike.
    return m_type == TFieldType::DateTime ? v.toDateTime().date() : v.toDate();
}

QDate StoredDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // Only the first ten characters are read as ISO, so stored text of a date followed by a time
    // still yields its date; if that fails, the whole text is tried as day/month/year.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    return d;
}

QVariant TField::Convert(const QVariant& v) const
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (m_type) {
    case TFieldType::String:
    case TFieldType::Memo: {
        const QString s = v.toString();
        return s;
    }
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::AutoInc: {
        // Blank or whitespace-only text becomes null, not zero; the Float, Date and Time cases do
        // the same.
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw VareloError(QStringLiteral("Η τιμή \"%1\" δεν είναι έγκυρος ακέραιος για το πεδίο '%2'")
                                  .arg(v.toString(), DisplayName()));
        // Parsed as a double and rounded half away from zero, so "2.5" stores 3, "-2.5" stores -3
        // and "1e3" stores 1000.
        return int(std::llround(d));
    }
    case TFieldType::Float: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw VareloError(QStringLiteral("Η τιμή \"%1\" δεν είναι έγκυρος αριθμός για το πεδίο '%2'")
                                  .arg(v.toString(), DisplayName()));
        return d;
    }
    case TFieldType::Boolean: {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toUpper();
            if (s.isEmpty())
                return {};
            // Trimmed, upper-cased text: "t", "true" and "1" give true, and any other non-blank
            // text gives false without an error.
            return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
        }
        return v.toBool();
    }
    case TFieldType::Date: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        const QDate d = StoredDate(v);
        if (!d.isValid())
            throw VareloError(QStringLiteral("Η τιμή \"%1\" δεν είναι έγκυρη ημερομηνία για το πεδίο '%2'")
                                  .arg(v.toString(), DisplayName()));
        return d;
    }
    case TFieldType::Time: {
        // A value already of the field's type passes through unchanged; the DateTime case does the
        // same.
        if (v.typeId() == QMetaType::QTime)
            return v;
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        QTime t = QTime::fromString(s, Qt::ISODate);
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("hh:mm"));
        if (!t.isValid())
            throw VareloError(QStringLiteral("Η τιμή \"%1\" δεν είναι έγκυρη ώρα για το πεδίο '%2'")
                                  .arg(s, DisplayName()));
        return t;
    }
    case TFieldType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        // ISO with milliseconds first, then the two space-separated forms with and without
        // milliseconds; only when all three fail is the value refused.
        QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!t.isValid())
            t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        if (!t.isValid())
            t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!t.isValid())
            throw VareloError(QStringLiteral("Η τιμή \"%1\" δεν είναι έγκυρη ημερομηνία για το πεδίο '%2'")
                                  .arg(s, DisplayName()));
        return t;
    }
    case TFieldType::Blob:
        return v.toByteArray();
    }
    return v;
}

void TField::SetValue(const QVariant& v)
{
    // A calculated field may be written during the calculation state or while editing; any other
    // field only while the dataset is editing.
    if (m_kind == TFieldKind::Calculated) {
        if (m_dataset->State() != TDataSetState::CalcFields && !m_dataset->IsEditing())
            throw VareloError(QStringLiteral("Το πεδίο '%1' υπολογίζεται και δεν αλλάζει").arg(DisplayName()));
    } else if (!m_dataset->IsEditing()) {
        throw VareloError(
            QStringLiteral("Η εγγραφή δεν είναι σε κατάσταση μεταβολής (πεδίο '%1')").arg(DisplayName()));
    }
    // Conversion runs before OnValidate, so the validator sees the stored form, and a throw from
    // either leaves the buffer holding the old value.
    const QVariant converted = Convert(v);
    if (OnValidate)
        OnValidate(this, converted);
    QVariantList& buf = m_dataset->ActiveBuffer();
    buf[m_index] = converted;
    // During the calculation state the value is stored without FieldWritten or OnChange, so
    // filling calculated fields does not count as a change to the record.
    if (m_dataset->State() == TDataSetState::CalcFields)
        return;
    m_dataset->FieldWritten(this);
    if (OnChange)
        OnChange(this);
}

} // namespace varelo
