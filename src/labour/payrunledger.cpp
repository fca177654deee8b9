/*
 * Reads and updates the settlements in one owner's pay-run table. The constructor picks the table
 * and the owner column, and Select builds every query on them. LastSettlement and SettledOnOrAfter
 * only read; Adjust changes the last settlement's balance and comments inside the caller's
 * transaction. Adjust takes its lock before it calls LastSettlement, so the balance it adds to is
 * one read under that lock.
 */
#include "payrunledger.h"

#include "data/enhdatabase.h"
#include "data/txlock.h"
#include "data/vareloerror.h"

#include <QSqlQuery>
#include <QStringList>

namespace varelo {

QList<int> SettlementTypes(TPayRunOwner owner, bool salaried)
{
    // Type 3 applies only to a salaried employee; a daily-wage employee, a machine or a crew gets
    // type 0.
    if (owner == TPayRunOwner::Employee && salaried)
        return {3};
    return {0};
}

TPayRunLedger::TPayRunLedger(TEnhDatabase* db, TPayRunOwner owner) : m_db(db), m_owner(owner)
{
    switch (owner) {
    case TPayRunOwner::Employee:
        m_table = QStringLiteral("PAYMENT");
        m_ownerField = QStringLiteral("EmployeeId");
        break;
    case TPayRunOwner::Machine:
        m_table = QStringLiteral("MACHINEPAYMENT");
        m_ownerField = QStringLiteral("MachineId");
        break;
    case TPayRunOwner::Crew:
        m_table = QStringLiteral("PIECEWORKPAYMENT");
        m_ownerField = QStringLiteral("PrsId");
        break;
    }
}

QString TPayRunLedger::Select(const QString& columns, const QString& condition, const QList<int>& types) const
{
    // The types are numbers of the program's own, written as such.
    QStringList list;
    for (int t : types)
        list << QString::number(t);
    // Example: for a crew with types {0} and the condition " AND {Date} >= ?", this builds SELECT
    // … FROM {PIECEWORKPAYMENT} WHERE {PrsId} = ? AND {PaymentType} IN (0) AND {Date} >= ?. The
    // owner is bound first and the day second.
    return m_db->Expand(QStringLiteral("SELECT %1 FROM {%2} WHERE {%3} = ? AND {PaymentType} IN (%4)%5")
                            .arg(columns, m_table, m_ownerField, list.join(QLatin1Char(',')), condition));
}

std::optional<TSettlement> TPayRunLedger::LastSettlement(int ownerId, const QList<int>& types) const
{
    // With no types the IN list would be empty, so no query is run.
    if (types.isEmpty())
        return std::nullopt;
    // When two settlements share a date, the one with the higher Id comes first.
    QSqlQuery q = m_db->Exec(Select(m_db->Expand(QStringLiteral("{Id}, {Date}, {Balance}, {Comments}")),
                                    m_db->Expand(QStringLiteral(" ORDER BY {Date} DESC, {Id} DESC")), types),
                             {ownerId});
    if (!q.next())
        return std::nullopt;
    TSettlement s;
    s.id = q.value(0).toInt();
    s.date = q.value(1).toDate();
    s.balance = q.value(2).toDouble();
    s.comments = q.value(3).toString();
    return s;
}

bool TPayRunLedger::SettledOnOrAfter(int ownerId, const QDate& day, const QList<int>& types) const
{
    // An invalid day counts as not settled on or after it.
    if (types.isEmpty() || !day.isValid())
        return false;
    return m_db->Exists(Select(QStringLiteral("1"), m_db->Expand(QStringLiteral(" AND {Date} >= ?")), types),
                        {ownerId, day});
}

bool TPayRunLedger::Adjust(int ownerId, const QList<int>& types, double amount, const QString& line)
{
    if (!m_db->InTransaction())
        throw VareloError(QStringLiteral("Η ενημέρωση του υπολοίπου μισθοδοσίας γίνεται μόνο μέσα σε συναλλαγή"));
    // Taken before the last settlement is read, so a second workstation adjusting at the same time
    // waits and then reads the balance this one wrote.
    LockForTransaction(m_db, m_table, {ownerId});
    const std::optional<TSettlement> last = LastSettlement(ownerId, types);
    if (!last)
        return false;
    QString comments = last->comments;
    // Example: comments "a" become "a\r" followed by the line. Empty comments also get the
    // carriage return first.
    if (!comments.endsWith(QLatin1Char('\r')))
        comments += QLatin1Char('\r');
    comments += line;
    // The new balance is the stored one plus amount, without rounding.
    m_db->Exec(m_db->Expand(QStringLiteral("UPDATE {%1} SET {Balance} = ?, {Comments} = ? WHERE {Id} = ?").arg(m_table)),
               {last->balance + amount, comments, last->id});
    return true;
}

} // namespace varelo
