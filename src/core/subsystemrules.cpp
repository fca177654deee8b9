#include "subsystemrules.h"

#include "data/tabledef.h"

#include <QMap>

namespace varelo {

namespace {

struct TNamedCheck {
    QString name;
    TInUseCheck check;
};

QMap<QString, QList<TNamedCheck>>& InUseChecks()
{
    static QMap<QString, QList<TNamedCheck>> checks;
    return checks;
}

QList<QPair<QString, TCompanyPurgeStep>>& PurgeSteps()
{
    static QList<QPair<QString, TCompanyPurgeStep>> steps;
    return steps;
}

} // namespace

void RegisterInUseCheck(const QString& table, const QString& name, TInUseCheck check)
{
    QList<TNamedCheck>& list = InUseChecks()[TableKey(table)];
    for (TNamedCheck& c : list)
        if (c.name == name) {
            c.check = std::move(check);
            return;
        }
    list.append({name, std::move(check)});
}

void UnregisterInUseCheck(const QString& table, const QString& name)
{
    auto it = InUseChecks().find(TableKey(table));
    if (it != InUseChecks().end())
        it->removeIf([&](const TNamedCheck& c) { return c.name == name; });
}

void CheckNotInUse(TEnhDatabase* db, const QString& table, const QVariant& key)
{
    const auto it = InUseChecks().constFind(TableKey(table));
    if (it == InUseChecks().cend())
        return;
    const QList<TNamedCheck> checks = *it; // a check may register others
    for (const TNamedCheck& c : checks)
        c.check(db, key);
}

void RegisterCompanyPurgeStep(const QString& name, TCompanyPurgeStep step)
{
    for (auto& s : PurgeSteps())
        if (s.first == name) {
            s.second = std::move(step);
            return;
        }
    PurgeSteps().append({name, std::move(step)});
}

void UnregisterCompanyPurgeStep(const QString& name)
{
    PurgeSteps().removeIf([&](const auto& s) { return s.first == name; });
}

QList<TCompanyPurgeStep> CompanyPurgeSteps()
{
    QList<TCompanyPurgeStep> list;
    for (const auto& s : PurgeSteps())
        list << s.second;
    return list;
}

} // namespace varelo
