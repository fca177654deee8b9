/*
 * Builds the persons module. It opens the categories, keeps a map from folded category code to
 * description that follows every change to them, gives persons a calculated category-name field
 * read from that map, and attaches employee cost rates that follow the current person. The map is
 * held through a shared pointer, so the calc handler keeps it alive without touching the module.
 */
#include "dmpersons.h"

#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"

namespace varelo {

namespace {

const QString CategoryField = QStringLiteral("CAT_CD");
const QString CategoryNameField = QStringLiteral("CatDescr");

} // namespace

TDmPersons::TDmPersons(TEnhDatabase* db, TContextSource context)
    : TDataModule(db), m_rules(db, std::move(context)), m_categories(NewTable(QStringLiteral("PRSCAT"))),
      m_persons(NewTable(QStringLiteral("PERSONS"))), m_categoryNames(std::make_shared<QHash<QString, QString>>())
{
    // The categories are opened and read before the persons open, so the first calculation pass
    // already finds the names.
    m_categories->Open();
    ReadCategories();
    connect(m_categories, &TEnhDataSet::rowsChanged, this, [this] { ReadCategories(); });

    m_persons->AddCalcField(CategoryNameField, TFieldType::String);
    m_rules.InstallOn(m_persons);
    m_persons->OnCalcFields += [names = m_categoryNames](TEnhDataSet* ds) {
        ds->FieldByName(CategoryNameField)
            ->SetValue(names->value(FoldCase(ds->FieldByName(CategoryField)->AsString())));
    };
    m_persons->Open();
    m_persons->FieldByName(CategoryNameField)->SetDisplayLabel(QStringLiteral("Κατηγορία"));

    m_costs = std::make_unique<TEmployeeCost>(db);
    m_costs->HasEmployee = [this] { return !m_persons->IsEmpty(); };
    m_costs->FollowPersons(m_persons);
}

TDmPersons::~TDmPersons()
{
    // Disconnecting first keeps a categories change during teardown from calling ReadCategories on
    // a module being destroyed.
    disconnect(m_categories, nullptr, this, nullptr);
    m_costs.reset();
}

void TDmPersons::ReadCategories()
{
    m_categoryNames->clear();
    if (!m_categories->Active())
        return;
    for (int i = 0, n = m_categories->RecordCount(); i < n; ++i) {
        const QVariantList row = m_categories->RowAt(i);
        m_categoryNames->insert(FoldCase(row.value(0).toString()), row.value(1).toString());
    }
    // The refresh recalculates the persons, so a renamed or removed category shows at once.
    if (m_persons && m_persons->Active())
        m_persons->Refresh();
}

} // namespace varelo
