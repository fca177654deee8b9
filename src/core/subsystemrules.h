#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace varelo {

class TEnhDatabase;

// What a subsystem adds to the work of the layers below it, so that those
// never name the subsystem's tables: checks that a record is still in use,
// and the steps that wipe a company's movements. Subsystems register at
// start-up (RegisterSubsystemRules in the application); a name registered
// again replaces the earlier entry.

// Refuses (throws VareloError with its message) when the record of the
// table with that key is still in use by the subsystem's rows. The owner of
// the table says what its key is (a code, an Id).
using TInUseCheck = std::function<void(TEnhDatabase* db, const QVariant& key)>;
// The rank places the check among the others of the table and among the
// owner's own checks: lower ranks run first, so the message a user sees
// first does not depend on the order in which subsystems register. The
// owner of the table publishes the ranks of its checks.
void RegisterInUseCheck(const QString& table, const QString& name, TInUseCheck check, int rank = 0);
void UnregisterInUseCheck(const QString& table, const QString& name);

// A check of the table's owner, run at its rank among the registered ones.
struct TRankedCheck {
    int rank = 0;
    std::function<void()> check;
};
// Runs every check registered for the table (catalogue name, any case) and
// the owner's own, by rank; at equal ranks registered checks go first, in
// the order they were registered, then the owner's in the order given. The
// first that refuses stops the rest.
void CheckNotInUse(TEnhDatabase* db, const QString& table, const QVariant& key, const QList<TRankedCheck>& own = {});

// A question a layer asks about rows of the subsystems above it, such as
// "is any daily work dated on or after this date?". The answer is yes when
// any subsystem registered under the name answers yes; no subsystem, no.
using TUsageQuery = std::function<bool(TEnhDatabase* db, const QVariant& argument)>;
void RegisterUsageQuery(const QString& name, const QString& subsystem, TUsageQuery query);
void UnregisterUsageQuery(const QString& name, const QString& subsystem);
bool AskUsage(TEnhDatabase* db, const QString& name, const QVariant& argument);

// One subsystem's share of "Διαγραφή Κινήσεων" of a company.
struct TCompanyPurgeStep {
    QString caption;                                         // shown while it runs
    std::function<bool(TEnhDatabase*, int company)> hasRows; // the company has such rows
    std::function<void(TEnhDatabase*, int company)> purge;   // deletes them, in the caller's transaction
};
void RegisterCompanyPurgeStep(const QString& name, TCompanyPurgeStep step);
void UnregisterCompanyPurgeStep(const QString& name);
// In the order they were first registered.
QList<TCompanyPurgeStep> CompanyPurgeSteps();

} // namespace varelo
