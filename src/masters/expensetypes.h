#pragma once

#include "data/datamodule.h"

#include <QString>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// Usage query (AskUsage) whether a document carries the expense type whose
// Id is the argument.
inline const QString ExpenseTypeInUseQuery = QStringLiteral("expense type in use");

// The expense types: the rows of category "5" of the value lists (PRMHLP).
// Documents store a type by its Id, never by its code.
// - A new row gets category "5" and today's date.
// - A code is unique within the category, letters compared without regard
//   to case: "Ο κωδικός υπάρχει ήδη".
// - A type a document carries (PRSTRN.ExpencesType equal to the row's Id) is
//   not deleted: "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις".
class TDmExpencesType : public TDataModule {
    Q_OBJECT
public:
    explicit TDmExpencesType(TEnhDatabase* db);

    // The expense types, in the order of entry; open after construction.
    TEnhTable* ExpencesType() const { return m_table; }

    // Whether another row of the category (not the one with exceptId) has the code.
    bool CodeTaken(const QString& code, int exceptId = -1) const;
    bool InUse(int id) const;
    void CheckMayDelete(int id) const;

private:
    TEnhDatabase* m_db;
    TEnhTable* m_table;
};

} // namespace varelo
