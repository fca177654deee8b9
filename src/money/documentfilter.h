#pragma once

#include "core/windowchoices.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace varelo {

class TEnhDatabase;

// The condition (with "{Name}" identifiers expanded) and its values that
// limit PRSTRN to the rows a window shows: its FrmId, the company when
// companyOnly, and the criteria when given. fixed (when given) receives the
// fields the condition holds to one value.
QString DocumentCondition(TEnhDatabase* db, int frmId, bool companyOnly, int companyCode,
                          const TDocumentCriteria* criteria, QVariantList& values, QStringList* fixed = nullptr);

} // namespace varelo
