#pragma once

#include "model/Date.h"

#include <QString>
#include <QStringList>

// What the date dialog computes without its widgets: the qualifier list of each mode and
// the calendars it converts from.
namespace tuvo {

// The date dialog edits a genealogical date, or a time range (on, from, to, from ... to).
enum TEditDateMode { mmDate, mmTimeRange };

// A word of the qualifier r in the current language: 1 before the first date, 2 between
// the dates of a range, 3 after the date; empty where the language has none.
QString DateRelationWord(TDateRelation r, int part);
// Whether the qualifier takes two dates.
bool DateRelationHasMiddle(TDateRelation r);

// The qualifier list's items: in date mode one per qualifier, in time-range mode on,
// from, to and from ... to ("before ...", "between ... and ...").
QStringList DateQualifierItems(TEditDateMode mode);
// The qualifier an item stands for, and the item showing a qualifier (a qualifier the
// mode does not offer shows item 0).
TDateRelation DateQualifierOfItem(TEditDateMode mode, int item);
int DateQualifierItem(TEditDateMode mode, TDateRelation r);

// The Hebrew month list of a year: thirteen items with "Adar II" in a leap year, twelve
// without it otherwise.
QStringList HebrewMonthItems(int year);
// The month number (1 Tishri ... 6 Adar I, 7 Adar II, 8 Nisan ... 13 Elul) of an item of
// a list of count items, and the item of a month number in such a list (Adar II falls
// back to Adar in a twelve-item list).
int HebrewMonthOfItem(int item, int count);
int HebrewItemOfMonth(int month, int count);

// The French republican year and month names of the converter.
QStringList FrenchYearItems();
QStringList FrenchMonthItems();

// A date of one value in the Gregorian calendar, as a date field shows it.
QString DateFieldText(int day, int month, int year, bool isdouble = false, bool isbc = false,
                      TDateCalendar calendar = calGregorian);

} // namespace tuvo
