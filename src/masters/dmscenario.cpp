/*
 * Builds, for one scenario kind, the record list a choice is made from. TableOf maps the kind to
 * its table. The constructor sets that kind's filter, index or calculated field before the table
 * is first opened. Afterwards KeyField, SortByName and LocateKey act on the same open table. The
 * kind chosen at construction decides which key field, which sort indexes and whether sorting by
 * name is allowed.
 */
#include "dmscenario.h"

#include "core/referencedata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"

#include <QHash>
#include <QSqlQuery>
#include <memory>

namespace varelo {

namespace {

QString TableOf(TScenarioKind kind)
{
    // A kind missing from the switch falls through to an empty table name.
    switch (kind) {
    case TScenarioKind::CostCenters:
        return QStringLiteral("CSTCNTR");
    case TScenarioKind::Projects:
        return QStringLiteral("PRJS");
    case TScenarioKind::Persons:
        return QStringLiteral("PERSONS");
    case TScenarioKind::TransactionTypes:
        return QStringLiteral("ACCTRNTB");
    case TScenarioKind::ExpenseTypes:
        return QStringLiteral("PRMHLP");
    case TScenarioKind::Materials:
        return QStringLiteral("MATERIALS");
    }
    return {};
}

} // namespace

TDmScenario::TDmScenario(TEnhDatabase* db, TScenarioKind kind) : TDataModule(db), m_kind(kind)
{
    // Every filter, index and calculated field below is set before the single Open at the end, so
    // the first fetch already uses them.
    m_rows = NewTable(TableOf(kind));
    switch (kind) {
    case TScenarioKind::CostCenters:
    case TScenarioKind::Projects:
        // Folders of the tree are not chosen, their items are.
        m_rows->SetFilter(db->Expand(QStringLiteral("{FLAGS} = 0")));
        m_rows->SetIndexName(QStringLiteral("ICD"));
        break;
    case TScenarioKind::ExpenseTypes:
        // The expense types are the value-list rows of one category, so only that category's rows
        // are shown.
        m_rows->SetFilter(db->Expand(QStringLiteral("{Category} = ?")), {ValueList::ExpenseTypes});
        break;
    case TScenarioKind::TransactionTypes: {
        // The subsystem descriptions are read once, here. The hash is shared with the calculation
        // hook, which keeps it alive for as long as the table holds the hook.
        auto systems = std::make_shared<QHash<QString, QString>>();
        QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {CD}, {DESCR} FROM {SYSTEMS}")));
        while (q.next())
            systems->insert(FoldCase(q.value(0).toString().trimmed()), q.value(1).toString());
        m_rows->AddCalcField(QStringLiteral("SysDescr"), TFieldType::String);
        m_rows->OnCalcFields += [systems](TEnhDataSet* ds) {
            ds->FieldByName(QStringLiteral("SysDescr"))
                ->SetValue(systems->value(FoldCase(ds->FieldByName(QStringLiteral("SubSys"))->AsString().trimmed())));
        };
        break;
    }
    default:
        break;
    }
    m_rows->Open();
}

QString TDmScenario::KeyField() const
{
    // Expense types are located by their numeric Id and materials by MaterialCode; every other
    // kind uses CD.
    switch (m_kind) {
    case TScenarioKind::ExpenseTypes:
        return QStringLiteral("Id");
    case TScenarioKind::Materials:
        return QStringLiteral("MaterialCode");
    default:
        return QStringLiteral("CD");
    }
}

bool TDmScenario::HasSortByName() const
{
    return m_kind != TScenarioKind::ExpenseTypes && m_kind != TScenarioKind::Materials;
}

void TDmScenario::SortByName(bool byName)
{
    // For expense types and materials this does nothing at all, and m_byName stays as it was.
    if (!HasSortByName())
        return;
    const bool tree = m_kind == TScenarioKind::CostCenters || m_kind == TScenarioKind::Projects;
    if (byName)
        m_rows->SetIndexName(m_kind == TScenarioKind::Persons ? QStringLiteral("IFirm") : QStringLiteral("IDesc"));
    else
        m_rows->SetIndexName(tree ? QStringLiteral("ICD") : QString());
    m_byName = byName;
}

bool TDmScenario::LocateKey(const QString& key)
{
    // The key is matched against the field KeyField gives, so the same text means an Id for
    // expense types and a code for most other kinds.
    return m_rows->Locate(KeyField(), {key});
}

} // namespace varelo
