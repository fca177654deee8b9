#include "codefilter.h"

namespace varelo {

bool TCodeFilter::AcceptsAll() const
{
    if (scenario)
        return codes.isEmpty();
    return from.trimmed().isEmpty() && to.trimmed().isEmpty();
}

void TCodeFilter::AppendCondition(const QString& column, QStringList& parts, QVariantList& values) const
{
    if (AcceptsAll())
        return;
    if (scenario) {
        QStringList marks;
        for (const QString& c : codes) {
            marks << QStringLiteral("?");
            values << c.trimmed();
        }
        parts << QStringLiteral("%1 IN (%2)").arg(column, marks.join(QLatin1Char(',')));
        return;
    }
    const QString f = from.trimmed();
    const QString t = to.trimmed();
    if (!f.isEmpty() && t.isEmpty()) {
        parts << QStringLiteral("%1 = ?").arg(column);
        values << f;
        return;
    }
    if (!f.isEmpty()) {
        parts << QStringLiteral("%1 >= ?").arg(column);
        values << f;
    }
    parts << QStringLiteral("%1 <= ?").arg(column);
    values << t;
}

QString TCodeFilter::ScenarioText(QStringList codes)
{
    if (codes.isEmpty())
        return {};
    codes.sort();
    return QStringLiteral("Επιλογές:%1=%2").arg(codes.size()).arg(codes.join(QLatin1Char(',')));
}

} // namespace varelo
