#pragma once

#include <QString>

struct sqlite3;

namespace varelo {

// The one folding rule for codes and names on both engines: letters compare
// without regard to case, Greek as well as Latin ("με" equals "ΜΕ", final
// sigma equals sigma); accents still count for equality but sort next to the
// plain letter ("άλφα" sorts right after "αλφα").
int CompareFolded(const QString& a, const QString& b);
bool EqualFolded(const QString& a, const QString& b);
// The text as the rule sees it for equality (case folded, accents kept).
QString FoldCase(const QString& s);

// Registers the rule as the collation "VFOLD" on an SQLite connection.
void RegisterFoldCollation(sqlite3* handle);

// Name of the collation that text columns are declared with.
inline constexpr const char* SqliteFoldCollation = "VFOLD";
inline constexpr const char* PostgresFoldCollation = "varelo_ci";

} // namespace varelo
