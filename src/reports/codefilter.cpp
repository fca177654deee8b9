/*
 * Turns a code criterion into a database condition: a scenario becomes an IN list of trimmed
 * codes, a lone "from" code an equality, and any other range a code range.
 */
#include "codefilter.h"

#include "data/conditionbuilder.h"

namespace varelo {

bool TCodeFilter::AcceptsAll() const
{
    if (scenario)
        return codes.isEmpty();
    return from.trimmed().isEmpty() && to.trimmed().isEmpty();
}

void TCodeFilter::AppendTo(TConditionBuilder& condition, const char* field) const
{
    if (AcceptsAll())
        return;
    if (scenario) {
        QVariantList values;
        for (const QString& c : codes)
            values << c.trimmed();
        condition.In(field, values);
    } else if (to.trimmed().isEmpty()) {
        condition.Equal(field, from.trimmed()); // a "from" code alone is that code only
    } else {
        condition.CodeRange(field, from, to);
    }
}

QString TCodeFilter::ScenarioText(QStringList codes)
{
    if (codes.isEmpty())
        return {};
    codes.sort();
    // Only the copy taken by value is sorted: codes B and A give a count of 2 followed by A,B.
    return QStringLiteral("Επιλογές:%1=%2").arg(codes.size()).arg(codes.join(QLatin1Char(',')));
}

} // namespace varelo
