/*
 * Edits the expense types, which are one category of value-list rows, and applies rules through
 * table hooks. A new row gets the category and today's date. Each post forces the category again
 * and refuses a code already taken within the category, skipping the check when an edit keeps its
 * code. A delete is refused while the money subsystem, asked through AskUsage, reports the Id as
 * used.
 */
#include "expensetypes.h"

#include "codetables.h"

#include "core/referencedata.h"
#include "core/subsystemrules.h"

#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"

#include <QDate>

namespace varelo {

namespace {

// The field names are kept as constants because several hooks share them.
const QString IdField = QStringLiteral("Id");
const QString CodeField = QStringLiteral("CD");
const QString CategoryField = QStringLiteral("Category");

} // namespace

TDmExpencesType::TDmExpencesType(TEnhDatabase* db)
    : TDataModule(db), m_db(db), m_table(NewTable(QStringLiteral("PRMHLP")))
{
    // The filter and the forced category in the hooks use the same value, so a posted row always
    // stays visible in this table.
    m_table->SetFilter(db->Expand(QStringLiteral("{Category} = ?")), {ValueList::ExpenseTypes});
    m_table->OnNewRecord += [](TEnhDataSet* ds) {
        ds->FieldByName(CategoryField)->SetValue(ValueList::ExpenseTypes);
        ds->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate::currentDate());
    };
    m_table->BeforePost += [this](TEnhDataSet* ds) {
        // The row stays in its list whatever was typed.
        ds->FieldByName(CategoryField)->SetValue(ValueList::ExpenseTypes);
        const TField* code = ds->FieldByName(CodeField);
        int own = -1;
        if (ds->State() == TDataSetState::Edit) {
            // A row keeping its code is not checked again.
            if (EqualFolded(ds->OldValues().value(code->Index()).toString(), code->AsString()))
                return;
            // On edit the row's own Id is excluded from the search, so its own stored code does
            // not count as taken. On insert, -1 is passed instead.
            own = ds->FieldByName(IdField)->AsInteger();
        }
        if (CodeTaken(code->AsString(), own))
            throw VareloError(QStringLiteral("Ο κωδικός υπάρχει ήδη"));
    };
    m_table->BeforeDelete += [this](TEnhDataSet* ds) {
        // Delete is refused by CheckMayDelete's exception; the row's Id is what documents store.
        CheckMayDelete(ds->FieldByName(IdField)->AsInteger());
    };
    m_table->Open();
}

bool TDmExpencesType::CodeTaken(const QString& code, int exceptId) const
{
    // The code column compares by the program's folding rule: "δα" is "ΔΑ".
    return m_db->Exists(QStringLiteral("SELECT 1 FROM {PRMHLP} WHERE {Category} = ? AND {CD} = ? AND {Id} <> ?"),
                        {ValueList::ExpenseTypes, code, exceptId});
}

bool TDmExpencesType::InUse(int id) const
{
    // Documents belong to the money subsystem, which answers.
    return AskUsage(m_db, ExpenseTypeInUseQuery, id);
}

void TDmExpencesType::CheckMayDelete(int id) const
{
    if (InUse(id))
        throw VareloError(CodeInUseMessage);
}

} // namespace varelo
