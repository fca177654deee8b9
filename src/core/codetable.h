#pragma once

#include "data/enhdataset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// What the plain code tables (a code, a description, a date of entry) share:
// a new row is dated today, a new key must be free, a reserved code is
// refused, and a row still in use is not deleted. Each table adds its own
// checks through the three hooks.
struct TCodeTableRules {
    QString table;                           // catalogue name, e.g. "VATACC"
    QStringList keyFields{QStringLiteral("CD")}; // the primary key
    QString dateField = QStringLiteral("IN_DATE"); // dated today on a new row; empty: none
    QString duplicateMessage = QStringLiteral("Ο Κωδικός υπάρχει ήδη");
    QString codeField = QStringLiteral("CD"); // the field the reserved code is looked for in
    QString reservedCode;                    // refused on save when set
    QString reservedMessage;
    bool requireCode = false;   // the code must be typed before its key is checked
    TDataSetHandler onNewRecord;  // more defaults, after the date
    TDataSetHandler beforePost;   // more checks, after the key checks
    TDataSetHandler beforeDelete; // in-use checks
};

// Adds the rules to the table's OnNewRecord, BeforePost and BeforeDelete.
// The key check runs on insert only, against the stored rows (codes compare
// by the program's folding rule, so "με" and "ΜΕ" are the same code).
void InstallCodeTableRules(TEnhDatabase* db, TEnhTable* table, const TCodeTableRules& rules);

// True when a stored row of the table has these values in these fields.
bool KeyExists(TEnhDatabase* db, const QString& table, const QStringList& fields, const QVariantList& values);

} // namespace varelo
