#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace varelo {

class TDBMSGrid;

// What the criteria windows of the daily-work printouts share.

// Dates are kept in the settings as day numbers counted from 30/12/1899;
// 0 stands for none.
int DayNumber(const QDate& date);
QDate FromDayNumber(int day);

// The keys of every row a selection grid shows.
QStringList AllKeys(TDBMSGrid* grid);
// The ids a selection grid chooses: its selection, or, with none, its
// current row.
QList<int> Chosen(TDBMSGrid* grid);

} // namespace varelo
