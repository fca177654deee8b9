#pragma once

#include <QString>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace varelo {

class TEnhDBDateEdit;
class TEnhDataSource;

// The date bounds of a criteria dialog: a group with "Από" and "Εως", each a
// date box bound to a field of the dialog's values and, when `ticks`, a tick
// that switches the bound on (both ticked at first). Object names:
// chkFrom, chkTo, edFrom, edTo.
struct TDateRange {
    QGroupBox* box = nullptr;
    QCheckBox* chkFrom = nullptr; // null without ticks
    QCheckBox* chkTo = nullptr;
    TEnhDBDateEdit* edFrom = nullptr;
    TEnhDBDateEdit* edTo = nullptr;
};
TDateRange AddDateRange(QWidget* parent, const QString& title, TEnhDataSource* source, const QString& fromField,
                        const QString& toField, bool ticks);

} // namespace varelo
