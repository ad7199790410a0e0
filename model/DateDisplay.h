#pragma once

#include "model/Date.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

// The display text of dates and the parser of typed dates. Both follow the date format in
// force (DateFormat) and the user texts of the current language for the qualifier words,
// the before-Christ word and the month names.
namespace tuvo {

// One value as the user sees it ("12.3.1850", "3/12/1850", "1750/51 v.Chr.").
QString DMYtoStr(int day, int month, int year, TDateCalendar calendar, bool isdouble, bool isbc);
// "?" for 0; with twoDigits the last two digits, else decimal.
QString ToStr12(int number, bool twoDigits);
// "?" for 0. Gregorian and Julian: digits 1 decimal, 2 two digits, 3 short name, 4 full
// name. French and Hebrew: their fixed month names (empty outside 1-13).
QString ToMonthStr(int month, int monthDigits, TDateCalendar calendar);
// "?" for 0; a double year as 1750/51.
QString ToStrYear(int year, bool isdouble);
// Decimal, left-padded with blanks to width; 0 gives only blanks.
QString IntToStrDigits(int number, int width);

// Reads one typed value. The calendar decides which month names count (French and Hebrew
// names in those calendars). False when the text was not fully understood; the outputs
// then hold what was.
struct TTypedDateValue {
    int day = 0;
    int month = 0;
    int year = 0;
    bool isbc = false;
    bool isdouble = false;
};
bool date_to_dmy(QStringView text, TTypedDateValue& value, TDateCalendar calendar = calGregorian);

// A month number, name or GEDCOM month word; def when the text is none of them.
int MonToIntDef(QStringView text, int def, TDateCalendar calendar = calGregorian);
// The text before a "/" (then *isdouble is set) or all of it as a decimal year; def when
// unreadable or not below maxYear.
int YearToIntDef(QStringView text, int def, bool* isdouble = nullptr, int maxYear = 3000);

// Parses a typed date into a copy of date (its calendar stays) and takes it over only when
// the text was fully understood; answers that. *changed, when given, tells whether date
// changed. For callers that store what was typed without showing the date editor.
bool ReadTypedDate(TDate& date, QStringView text, bool* changed = nullptr);

// The date part of a date-time as display text.
QString DateTimeToDateStr(const QDateTime& dt);

} // namespace tuvo
