#pragma once

#include "model/Date.h"

#include <cstdint>

// The days a date denotes, whatever its calendar. Dates are stored as entered (fields of
// their own calendar); everything that orders or measures them asks here for the serial
// day numbers (SDN, DateConversion.h) they stand for, so that a Hebrew, Julian, French or
// B.C. date takes its place among Gregorian ones.
namespace tuvo {

// First and last day that a value can denote: one day for a full date, every day of the
// month or year for a partial one. Days before 4713 BC are negative numbers.
struct TDayRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
    // False for a value without a year or one its calendar has no days for.
    bool known() const { return first <= last; }
    bool operator==(const TDayRange&) const = default;
};

// The days of one value. B.C. years count back from 1 A.D. without a year 0; a double year
// ("1750/51", stored as 1750) is the later year, in which January to March fall. A day the
// month does not have is taken as an unknown day of that month, a month the calendar does
// not have as an unknown month of the year (Adar II of a common Hebrew year is its Adar).
// French years after XIV (the last one in use) count on by the calendar's leap-year rule.
TDayRange ValueDays(TDateCalendar calendar, int day, int month, int year, bool isbc, bool isdouble);
TDayRange FirstValueDays(const TDate& date);
TDayRange SecondValueDays(const TDate& date);

// -1 when a lies wholly before b, 1 when wholly after; 0 when they share a day or either is
// unknown. So "1850" equals "12 MAR 1850", and a Hebrew year equals every Gregorian year it
// overlaps.
int CompareDayRanges(const TDayRange& a, const TDayRange& b);

// Years of the Gregorian and Julian calendars as the arithmetic needs them: 1 B.C. is 0,
// 2 B.C. is -1 (astronomical numbering).
int AstronomicalYear(int year, bool isbc);
// The year of a Gregorian or Julian value as the arithmetic counts it: astronomical, and a
// double year ("1750/51") its later year.
std::int64_t ValueYear(int year, bool isbc, bool isdouble);
// The other way: sets year (always above 0) and isbc; false when the year does not fit a
// date's field.
bool FromAstronomicalYear(std::int64_t astronomical, std::uint16_t& year, bool& isbc);

// The Gregorian year (astronomical) in which a day lies.
std::int64_t GregorianYearOfDay(std::int64_t sdn);

// A day of the calendar as day, month and year; the year astronomical for Gregorian and
// Julian dates, as written for Hebrew and French ones.
struct TCalendarDate {
    int day = 0;
    int month = 0;
    std::int64_t year = 0;
};
// The day as a date of the calendar; false when the calendar has no date for it.
bool DayToCalendar(std::int64_t sdn, TDateCalendar calendar, TCalendarDate& out);
// The day of a full date (astronomical year for Gregorian and Julian); false when the
// calendar has no such day.
bool CalendarToDay(TDateCalendar calendar, int day, int month, std::int64_t year, std::int64_t& sdn);

// Months of a year of the calendar: 12; 13 for French years and for Hebrew leap years.
int MonthsInCalendarYear(TDateCalendar calendar, std::int64_t year);
// Days of a month (astronomical year for Gregorian and Julian); 0 for a month the year does
// not have.
int DaysInCalendarMonth(TDateCalendar calendar, int month, std::int64_t year);
// The month after `month` of the calendar (Adar II skipped in common Hebrew years), with
// the year carried.
void NextCalendarMonth(TDateCalendar calendar, int& month, std::int64_t& year);

} // namespace tuvo
