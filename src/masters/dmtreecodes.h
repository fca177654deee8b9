#pragma once

#include "data/datamodule.h"
#include "masters/projects.h"

#include <memory>

namespace varelo {

class TTreeTable;

// The tree of projects or of cost centers: one tree table (closed until
// opened) with the rules of its kind (TProjects, TCostCenters). A tree only
// browsed (a picker) gets the tree fields of its kind and no saving rules.
class TDmTreeCodes : public TDataModule {
    Q_OBJECT
public:
    enum TUse { Edit, Browse };

    TDmTreeCodes(TEnhDatabase* db, TTreeCodeKind kind, TUse use = Edit);
    ~TDmTreeCodes() override;

    TTreeTable* Table() const { return m_table; }
    TTreeCodes* Rules() const { return m_rules.get(); }
    TTreeCodeKind Kind() const { return m_rules->Kind(); }

private:
    std::unique_ptr<TTreeCodes> m_rules;
    TTreeTable* m_table;
};

// The projects' tree and the choices of a project's card: the persons as
// employers and the insurance branches (both open).
class TDmProjects : public TDmTreeCodes {
    Q_OBJECT
public:
    explicit TDmProjects(TEnhDatabase* db);

    TEnhTable* Employers() const { return m_persons; }
    TEnhTable* Branches() const { return m_ika; }

private:
    TEnhTable* m_persons;
    TEnhTable* m_ika;
};

} // namespace varelo
