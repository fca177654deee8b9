#pragma once

#include "data/datamodule.h"
#include "masters/scenarios.h"

namespace varelo {

class TEnhTable;

// The records a scenario of one kind is chosen from: cost centers and
// projects (items only), persons, transaction types (with their subsystem's
// description), expense types, materials; by code or by name.
class TDmScenario : public TDataModule {
    Q_OBJECT
public:
    TDmScenario(TEnhDatabase* db, TScenarioKind kind);

    TScenarioKind Kind() const { return m_kind; }
    TEnhTable* Rows() const { return m_rows; }
    // The field whose text is a record's key in a selection.
    QString KeyField() const;
    // Persons, types, projects and cost centers sort by code or by name.
    bool HasSortByName() const;
    void SortByName(bool byName);
    bool SortedByName() const { return m_byName; }
    // Positions on the record of a key; false when none has it.
    bool LocateKey(const QString& key);

private:
    TScenarioKind m_kind;
    TEnhTable* m_rows = nullptr;
    bool m_byName = false;
};

} // namespace varelo
