/*
 * Converts dates to and from the day numbers stored in the settings, and reads keys and chosen ids
 * out of selection grids.
 */
#include "workcriteria.h"

#include "data/enhdataset.h"
#include "data/field.h"
#include "ui/dbmsgrid.h"

namespace varelo {

namespace {

// Day 1 is 31/12/1899 and day 2 is 1/1/1900.
const QDate DayZero(1899, 12, 30);

} // namespace

int DayNumber(const QDate& date)
{
    return date.isValid() ? int(DayZero.daysTo(date)) : 0;
}

QDate FromDayNumber(int day)
{
    // Numbers of 0 or less give an invalid date, so DayZero itself cannot be stored.
    return day > 0 ? DayZero.addDays(day) : QDate();
}

QStringList AllKeys(TDBMSGrid* grid)
{
    QStringList keys;
    TEnhDataSet* ds = grid->DataSet();
    if (!ds || !ds->Active())
        return keys;
    const int key = ds->FieldByName(grid->KeyField())->Index();
    const int count = ds->RecordCount();
    keys.reserve(count);
    for (int row = 0; row < count; ++row)
        keys << ds->RowAt(row).value(key).toString().trimmed();
    return keys;
}

QList<int> Chosen(TDBMSGrid* grid)
{
    QList<int> ids;
    for (const QString& key : grid->Selection())
        ids << key.toInt();
    TEnhDataSet* ds = grid->DataSet();
    // Falls back to the current row only when nothing is marked and the dataset has rows.
    if (ids.isEmpty() && ds && ds->Active() && !ds->IsEmpty())
        ids << ds->FieldByName(grid->KeyField())->AsInteger();
    return ids;
}

} // namespace varelo
