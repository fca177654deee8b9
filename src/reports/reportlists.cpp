/*
 * Supplies the look-up lists of the criteria windows: each TReportList value chooses a statement,
 * and CachedList keeps it under the value's integer. Projects and cost centers list only rows
 * whose FLAGS is 0.
 */
#include "reportlists.h"

#include "data/enhdatabase.h"
#include "data/enhquery.h"

namespace varelo {

TDmReportLists::TDmReportLists(TEnhDatabase* db) : TDataModule(db) {}

TEnhDataSet* TDmReportLists::List(TReportList list)
{
    QString sql;
    switch (list) {
    case TReportList::Persons:
        // FIRM is aliased DESCR so that every list offers the CD and DESCR columns the look-ups
        // bind to.
        sql = QStringLiteral("SELECT {CD}, {FIRM} AS {DESCR} FROM {PERSONS} ORDER BY {CD}");
        break;
    case TReportList::Projects:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {PRJS} WHERE {FLAGS} = 0 ORDER BY {CD}");
        break;
    case TReportList::CostCenters:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {CSTCNTR} WHERE {FLAGS} = 0 ORDER BY {CD}");
        break;
    case TReportList::Types:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {ACCTRNTB} ORDER BY {CD}");
        break;
    }
    return CachedList(int(list), sql);
}

} // namespace varelo
