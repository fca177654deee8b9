/*
 * Keeps three program-wide registries in function-local statics: in-use checks per table, usage
 * questions per name, and company purge steps in one list. Each Register call replaces an entry
 * with the same name or subsystem where it stands, and otherwise appends. Because a replacement
 * keeps its place, the order stays that of first registration. CheckNotInUse and AskUsage work on
 * a copy of their list, so a callback may register or unregister entries while they run.
 */
#include "subsystemrules.h"

#include "data/tabledef.h"

#include <QMap>
#include <algorithm>

namespace varelo {

namespace {

// The name lets a later registration or an unregister find this entry; the rank orders it against
// the other checks.
struct TNamedCheck {
    QString name;
    TInUseCheck check;
    int rank = 0;
};

struct TNamedQuery {
    QString subsystem;
    TUsageQuery query;
};

// Function-local statics are built on first use, whichever registration comes first.
QMap<QString, QList<TNamedQuery>>& UsageQueries()
{
    static QMap<QString, QList<TNamedQuery>> queries;
    return queries;
}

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

void RegisterInUseCheck(const QString& table, const QString& name, TInUseCheck check, int rank)
{
    // TableKey makes every spelling of a table meet in one list; operator[] creates the list on
    // first registration.
    QList<TNamedCheck>& list = InUseChecks()[TableKey(table)];
    for (TNamedCheck& c : list)
        if (c.name == name) {
            c.check = std::move(check);
            c.rank = rank;
            return;
        }
    list.append({name, std::move(check), rank});
}

void UnregisterInUseCheck(const QString& table, const QString& name)
{
    // find rather than operator[], so unregistering from a table nobody registered adds no empty
    // list.
    auto it = InUseChecks().find(TableKey(table));
    if (it != InUseChecks().end())
        it->removeIf([&](const TNamedCheck& c) { return c.name == name; });
}

void CheckNotInUse(TEnhDatabase* db, const QString& table, const QVariant& key, const QList<TRankedCheck>& own)
{
    // A copy: a check may register others.
    const QList<TNamedCheck> registered = InUseChecks().value(TableKey(table));
    QList<TRankedCheck> all;
    all.reserve(registered.size() + own.size());
    for (const TNamedCheck& c : registered)
        all.append({c.rank, [db, key, check = c.check] { check(db, key); }});
    all.append(own);
    // The owner's checks were appended last and the sort is stable, so ties keep registered checks
    // first. Example: registered ranks 10 and 0, owner rank 0 run as registered 0, owner 0,
    // registered 10.
    std::stable_sort(all.begin(), all.end(),
                     [](const TRankedCheck& a, const TRankedCheck& b) { return a.rank < b.rank; });
    for (const TRankedCheck& c : all)
        if (c.check)
            c.check();
}

void RegisterUsageQuery(const QString& name, const QString& subsystem, TUsageQuery query)
{
    QList<TNamedQuery>& list = UsageQueries()[name];
    for (TNamedQuery& q : list)
        if (q.subsystem == subsystem) {
            q.query = std::move(query);
            return;
        }
    list.append({subsystem, std::move(query)});
}

void UnregisterUsageQuery(const QString& name, const QString& subsystem)
{
    auto it = UsageQueries().find(name);
    if (it != UsageQueries().end())
        it->removeIf([&](const TNamedQuery& q) { return q.subsystem == subsystem; });
}

bool AskUsage(TEnhDatabase* db, const QString& name, const QVariant& argument)
{
    // An unknown name gives an empty list and the answer false.
    const QList<TNamedQuery> queries = UsageQueries().value(name);
    for (const TNamedQuery& q : queries)
        if (q.query && q.query(db, argument))
            return true;
    return false;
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

// Only the steps go out, in list order; the names stay here.
QList<TCompanyPurgeStep> CompanyPurgeSteps()
{
    QList<TCompanyPurgeStep> list;
    for (const auto& s : PurgeSteps())
        list << s.second;
    return list;
}

} // namespace varelo
