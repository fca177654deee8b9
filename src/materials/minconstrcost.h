#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// One category of the minimum construction cost.
struct TMinConstrCostRow {
    QString code;
    QString descr;
    QDate inDate;
    QVariant printPriority; // null when not set
};

// Categories of the minimum construction cost (MINCONSTRCOST): a
// classification that documents carry in EkkoCd and reports group by.
class TMinConstrCost {
public:
    // The two orders of the window: by code (primary key) and by the order
    // in printouts (index IPrintPriority).
    enum TOrder { ByCode, ByPrintPriority };
    static QString IndexName(TOrder order);

    explicit TMinConstrCost(TEnhDatabase* db) : m_db(db) {}

    bool Exists(const QString& code) const;
    // Every category in code order.
    QList<TMinConstrCostRow> List() const;

    // A category that documents carry is kept: "Δεν μπορεί να γίνει
    // Διαγραφή!! Υπάρχουν Κινήσεις".
    void CheckMayDelete(const QString& code) const;

    // Makes a table of the categories follow these rules: a new row is dated
    // today, a new code must be free, a category in use is not deleted.
    void InstallOn(TEnhTable* categories);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
