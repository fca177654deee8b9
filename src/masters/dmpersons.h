#pragma once

#include "data/datamodule.h"
#include "masters/persons.h"

#include <QHash>
#include <memory>

namespace varelo {

// The persons with the rules of TPersons, the person categories they are
// filed under and the cost rates of the current person (TEmployeeCost,
// following the persons). The persons carry the description of their
// category ("CatDescr"), read again whenever the categories change. All
// open after construction.
class TDmPersons : public TDataModule {
    Q_OBJECT
public:
    TDmPersons(TEnhDatabase* db, TContextSource context);
    // The rates go before the persons they follow; the categories tell this
    // part of the module nothing more.
    ~TDmPersons() override;

    TEnhTable* Persons() const { return m_persons; }
    TEnhTable* Categories() const { return m_categories; }
    TEmployeeCost* Costs() const { return m_costs.get(); }
    TPersons& Rules() { return m_rules; }
    const TPersons& Rules() const { return m_rules; }

private:
    void ReadCategories();

    TPersons m_rules;
    TEnhTable* m_categories;
    TEnhTable* m_persons;
    std::unique_ptr<TEmployeeCost> m_costs;
    // Folded code -> description; shared with the persons' handler, which may
    // run while the module's datasets close.
    std::shared_ptr<QHash<QString, QString>> m_categoryNames;
};

} // namespace varelo
