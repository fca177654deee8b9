/*
 * Pairs a tree table with the rules of its kind, projects or cost centers. The rules are applied
 * as full editing rules or only as a browsing setup. TDmProjects extends this with the persons and
 * insurance-branch tables, both opened for a project card's choices.
 */
#include "dmtreecodes.h"

#include "data/enhtable.h"
#include "data/treetable.h"

namespace varelo {

namespace {

std::unique_ptr<TTreeCodes> RulesOf(TEnhDatabase* db, TTreeCodeKind kind)
{
    // Any kind other than Projects gets the cost center rules.
    if (kind == TTreeCodeKind::Projects)
        return std::make_unique<TProjects>(db);
    return std::make_unique<TCostCenters>(db);
}

} // namespace

TDmTreeCodes::TDmTreeCodes(TEnhDatabase* db, TTreeCodeKind kind, TUse use)
    : TDataModule(db), m_rules(RulesOf(db, kind)), m_table(new TTreeTable(db))
{
    // Own hands the table to the data module; the rules object is held separately by the
    // unique_ptr.
    Own(m_table);
    // Edit installs the full rules on the table; Browse only configures the fields.
    if (use == Edit)
        m_rules->InstallOn(m_table);
    else
        m_rules->Configure(m_table);
}

TDmTreeCodes::~TDmTreeCodes() = default;

TDmProjects::TDmProjects(TEnhDatabase* db)
    : TDmTreeCodes(db, TTreeCodeKind::Projects), m_persons(NewTable(QStringLiteral("PERSONS"))),
      m_ika(NewTable(QStringLiteral("IKA")))
{
    m_persons->Open();
    m_ika->Open();
}

} // namespace varelo
