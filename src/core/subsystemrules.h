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
// table with that key is still in use by the subsystem's rows.
using TInUseCheck = std::function<void(TEnhDatabase* db, const QVariant& key)>;
void RegisterInUseCheck(const QString& table, const QString& name, TInUseCheck check);
void UnregisterInUseCheck(const QString& table, const QString& name);
// Runs every check registered for the table (catalogue name, any case).
void CheckNotInUse(TEnhDatabase* db, const QString& table, const QVariant& key);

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
