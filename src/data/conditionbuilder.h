#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace varelo {

class TEnhDatabase;

// Builds the WHERE condition of a list or printout from its criteria, one
// test at a time, all joined by AND. Fields are catalogue names written as
// "{Name}" and expanded by the database (with the alias in front when one is
// given, "b.{Name}"); every value is bound, never written into the text.
// Tests that a criterion leaves open (an empty code, an invalid date) are
// not added.
class TConditionBuilder {
public:
    explicit TConditionBuilder(QString alias = {});

    // field = value; the field counts among the fixed fields.
    TConditionBuilder& Equal(const char* field, const QVariant& value);
    // field = the code trimmed; nothing when the code is blank.
    TConditionBuilder& EqualCode(const char* field, const QString& code);
    // The field is empty (NULL) or differs from value.
    TConditionBuilder& NullOrDiffers(const char* field, const QVariant& value);
    // from <= field <= to, each bound only when the date is valid.
    TConditionBuilder& DateRange(const char* field, const QDate& from, const QDate& to);
    // The same with the check boxes of a date range: a bound counts when its
    // box is on and its date valid.
    TConditionBuilder& DateRange(const char* field, bool fromOn, const QDate& from, bool toOn, const QDate& to);
    // from <= field <= to on the codes trimmed, each bound only when not blank.
    TConditionBuilder& CodeRange(const char* field, const QString& from, const QString& to);
    // field IN (values); nothing when there are none. With orEmpty the field
    // may also be NULL or 0 (a value never chosen).
    TConditionBuilder& In(const char* field, const QVariantList& values, bool orEmpty = false);
    // field IS NULL OR field = 0: a link never made.
    TConditionBuilder& NullOrZero(const char* field);

    bool IsEmpty() const { return m_parts.isEmpty(); }
    // The tests joined by AND, identifiers expanded; empty without any test.
    QString Sql(TEnhDatabase* db) const;
    // The values of the "?" of Sql(), in order.
    const QVariantList& Values() const { return m_values; }
    // The fields Equal() holds to one value, in the order given.
    const QStringList& FixedFields() const { return m_fixed; }

private:
    QString Column(const char* field) const;
    void Add(const QString& test, const QVariant& value);

    QString m_alias;
    QStringList m_parts;
    QVariantList m_values;
    QStringList m_fixed;
};

} // namespace varelo
