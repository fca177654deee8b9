#pragma once

#include "data/datamodule.h"

#include <QHash>

namespace varelo {

class TEnhDataSet;

// The look-up lists of the report criteria windows, by code.
enum class TReportList { Persons, Projects, CostCenters, Types };

class TDmReportLists : public TDataModule {
    Q_OBJECT
public:
    explicit TDmReportLists(TEnhDatabase* db);
    // Opened on first use; key "CD", description "DESCR".
    TEnhDataSet* List(TReportList list);

private:
};

} // namespace varelo
