/*
 * Each builder method appends a test with "?" marks to m_parts and its values to m_values in the
 * same order, so Values() lines up with the marks of the text Sql() returns. Fields stay as
 * "{Name}" placeholders until Sql() passes the joined text to the database's Expand, which quotes
 * them for the engine. Equal alone also records its field in m_fixed.
 */
#include "conditionbuilder.h"

#include "enhdatabase.h"

namespace varelo {

TConditionBuilder::TConditionBuilder(QString alias) : m_alias(std::move(alias)) {}

QString TConditionBuilder::Column(const char* field) const
{
    const QString name = QLatin1Char('{') + QLatin1String(field) + QLatin1Char('}');
    // With alias "b" and field "CD" the result is "b.{CD}"; with no alias it is just "{CD}".
    return m_alias.isEmpty() ? name : m_alias + QLatin1Char('.') + name;
}

void TConditionBuilder::Add(const QString& test, const QVariant& value)
{
    // The test and its value are appended together, so the n-th "?" of the joined text meets the
    // n-th value.
    m_parts << test;
    m_values << value;
}

TConditionBuilder& TConditionBuilder::Equal(const char* field, const QVariant& value)
{
    Add(Column(field) + QStringLiteral(" = ?"), value);
    // EqualCode reaches this only for a non-blank code, so a blank code leaves FixedFields
    // unchanged.
    m_fixed << QLatin1String(field);
    return *this;
}

TConditionBuilder& TConditionBuilder::EqualCode(const char* field, const QString& code)
{
    if (!code.trimmed().isEmpty()) Equal(field, code.trimmed());
    return *this;
}

TConditionBuilder& TConditionBuilder::NullOrDiffers(const char* field, const QVariant& value)
{
    const QString column = Column(field);
    // The column appears twice but only one "?" is written, so exactly one value is bound.
    Add(QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(column), value);
    return *this;
}

TConditionBuilder& TConditionBuilder::DateRange(const char* field, const QDate& from, const QDate& to)
{
    if (from.isValid()) Add(Column(field) + QStringLiteral(" >= ?"), from);
    if (to.isValid()) Add(Column(field) + QStringLiteral(" <= ?"), to);
    return *this;
}

TConditionBuilder& TConditionBuilder::DateRange(const char* field, bool fromOn, const QDate& from, bool toOn,
                                                const QDate& to)
{
    // An unticked box becomes an invalid QDate, which the three-argument DateRange skips.
    return DateRange(field, fromOn ? from : QDate(), toOn ? to : QDate());
}

TConditionBuilder& TConditionBuilder::CodeRange(const char* field, const QString& from, const QString& to)
{
    if (!from.trimmed().isEmpty()) Add(Column(field) + QStringLiteral(" >= ?"), from.trimmed());
    if (!to.trimmed().isEmpty()) Add(Column(field) + QStringLiteral(" <= ?"), to.trimmed());
    return *this;
}

TConditionBuilder& TConditionBuilder::In(const char* field, const QVariantList& values, bool orEmpty)
{
    if (values.isEmpty())
        return *this;
    const QString column = Column(field);
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    // Three values give "{F} IN (?,?,?)", one mark per value.
    QString test = QStringLiteral("%1 IN (%2)").arg(column, marks.join(QLatin1Char(',')));
    if (orEmpty)
        test = QStringLiteral("(%1 OR %2 IS NULL OR %2 = 0)").arg(test, column);
    m_parts << test;
    // Appending a list adds each element in order, one for each mark above.
    m_values << values;
    return *this;
}

TConditionBuilder& TConditionBuilder::NullOrZero(const char* field)
{
    // No value is added, since the test has no "?".
    m_parts << QStringLiteral("(%1 IS NULL OR %1 = 0)").arg(Column(field));
    return *this;
}

QString TConditionBuilder::Sql(TEnhDatabase* db) const
{
    // With no parts the join is an empty string.
    return db->Expand(m_parts.join(QStringLiteral(" AND ")));
}

} // namespace varelo
