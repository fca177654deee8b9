#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace varelo {

class TEnhDatabase;

// Whose pay runs: employees (PAYMENT by EmployeeId), machines
// (MACHINEPAYMENT by MachineId) and piece-work crews (PIECEWORKPAYMENT by
// PrsId).
enum class TPayRunOwner { Employee, Machine, Crew };

// The payment types of a settlement that pays daily work: employees'
// daily-wage rows are paid by "Πληρωμή ημερομισθίων" (0), salaried rows'
// overtime by "Εξόφληση μηνός" (3); machines and crews have type 0 only.
QList<int> SettlementTypes(TPayRunOwner owner, bool salaried = false);

// A settlement of an owner: the pay run record whose balance carries what
// daily work dated behind it adds or takes away.
struct TSettlement {
    int id = 0;
    QDate date;
    double balance = 0; // empty counting as 0
    QString comments;
};

// The settlements that the daily work of employees, machines and crews
// shares with their payroll: the last one of an owner, whether one stands on
// or after a day, and the adjustment of its balance. Each works on the
// caller's connection; Adjust runs inside the caller's transaction, so
// that a daily row and the balance it moves are saved together or not at
// all.
class TPayRunLedger {
public:
    TPayRunLedger(TEnhDatabase* db, TPayRunOwner owner);

    // The owner's settlement of the given types that comes last in (date,
    // then entry) order; nothing when there is none.
    std::optional<TSettlement> LastSettlement(int ownerId, const QList<int>& types) const;
    // Whether the owner has a settlement of the given types dated on or
    // after the day (whole days).
    bool SettledOnOrAfter(int ownerId, const QDate& day, const QList<int>& types) const;
    // Adds `amount` (not rounded) to the balance of the owner's last
    // settlement of the types and appends `line` to its comments, after a
    // carriage return when they do not end with one (empty ones neither).
    // Takes a lock on the owner's settlements first, so that two
    // workstations adjusting at once both count. False when there is no
    // such settlement. Throws when no transaction is open.
    bool Adjust(int ownerId, const QList<int>& types, double amount, const QString& line);

private:
    QString Select(const QString& columns, const QString& condition, const QList<int>& types) const;

    TEnhDatabase* m_db;
    TPayRunOwner m_owner;
    QString m_table;
    QString m_ownerField;
};

} // namespace varelo
