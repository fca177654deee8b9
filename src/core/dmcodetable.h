#pragma once

#include "data/datamodule.h"

#include <QString>
#include <utility>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// The module of a plain code table: one table of the catalogue (closed until
// the window opens it) and the rules on it.
class TDmCodeTable : public TDataModule {
    Q_OBJECT
public:
    TDmCodeTable(TEnhDatabase* db, const QString& tableName);

    TEnhTable* Table() const { return m_table; }

private:
    TEnhTable* m_table;
};

// A code table with the rules of TRules: a class made on the database (and
// whatever else it takes, such as the session context) whose InstallOn(table)
// puts its checks and defaults on the table. The module keeps the rules
// object, since its handlers may refer to it.
template <class TRules>
class TDmCodeTableOf : public TDmCodeTable {
public:
    template <class... TArgs>
    TDmCodeTableOf(TEnhDatabase* db, const QString& tableName, TArgs&&... rulesArgs)
        : TDmCodeTable(db, tableName), m_rules(db, std::forward<TArgs>(rulesArgs)...)
    {
        m_rules.InstallOn(Table());
    }

    TRules& Rules() { return m_rules; }
    const TRules& Rules() const { return m_rules; }

private:
    TRules m_rules;
};

} // namespace varelo
