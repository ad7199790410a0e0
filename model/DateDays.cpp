/*
 * Works out which days a date covers and compares such spans, on top of the serial-day
 * conversions. Western years are astronomical here (1 BC is 0), and those before -4000 are moved
 * by whole 400-year cycles so that the conversions can take them. A written value passes through
 * its counted year, the year range and the month length to a first and last day; a missing or
 * impossible day or month widens the span to the month or year. The direct conversions between a
 * date and a day are stricter and answer false instead.
 */
#include "model/DateDays.h"

#include "model/DateConversion.h"

namespace tuvo {

namespace {

// The conversions cover 4713 BC to beyond 9999; earlier B.C. dates are moved forward by
// whole 400-year cycles, which have the same days in each calendar.
constexpr std::int64_t kGregorianCycleDays = 146097;
constexpr std::int64_t kJulianCycleDays = 146100;
constexpr std::int64_t kCycleYears = 400;
constexpr std::int64_t kEarliestConverted = -4000; // astronomical, safely inside both conversions

std::int64_t floorMod(std::int64_t a, std::int64_t b)
{
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

bool gregorianLeapYear(std::int64_t year)
{
    return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

bool julianLeapYear(std::int64_t year)
{
    return floorMod(year, 4) == 0;
}

std::int32_t signedYear(std::int64_t astronomical)
{
    return std::int32_t(astronomical <= 0 ? astronomical - 1 : astronomical);
}

std::int64_t cycleDays(TDateCalendar calendar)
{
    return calendar == calJulian ? kJulianCycleDays : kGregorianCycleDays;
}

// Day of a valid Gregorian or Julian date with an astronomical year.
std::int64_t westernDay(TDateCalendar calendar, int day, int month, std::int64_t year)
{
    std::int64_t cycles = 0;
    // Rounds up to the cycles needed to reach -4000 or later: -4001 moves one cycle to -3601.
    // Their days come off again below, so the result can be negative.
    if (year < kEarliestConverted)
        cycles = (kEarliestConverted - year + kCycleYears - 1) / kCycleYears;
    const std::int32_t y = signedYear(year + cycles * kCycleYears);
    const std::int64_t sdn =
        calendar == calJulian ? JulianToSDN(day, month, y) : GregorianToSDN(day, month, y);
    return sdn - cycles * cycleDays(calendar);
}

TCalendarDate westernDate(TDateCalendar calendar, std::int64_t sdn)
{
    std::int64_t cycles = 0;
    // One cycle more than the full ones in the gap, so that the shifted day is at least 1: day 0
    // becomes 146097 in the Gregorian calendar.
    if (sdn < 1)
        cycles = (1 - sdn) / cycleDays(calendar) + 1;
    const std::int64_t shifted = sdn + cycles * cycleDays(calendar);
    const TCalendarDay d =
        calendar == calJulian ? SDNtoJulian(std::int32_t(shifted)) : SDNtoGregorian(std::int32_t(shifted));
    const std::int64_t astronomical = d.year < 0 ? d.year + 1 : d.year;
    return {d.day, d.month, astronomical - cycles * kCycleYears};
}

int lastMonth(TDateCalendar calendar)
{
    // The highest month number, not the count: a common Hebrew year has 12 months but skips number
    // 7, so it ends with 13 too.
    return calendar == calGregorian || calendar == calJulian ? 12 : 13;
}

// The years a calendar's conversions give days for (astronomical for the western ones,
// whose range the cycles above make unlimited).
bool yearHasDays(TDateCalendar calendar, std::int64_t year)
{
    switch (calendar) {
    case calHebrew:
    case calFrench:
        return year >= 1 && year <= 0xFFFF;
    default:
        // The upper limit leaves room for a double year, which adds 1 to a written 65535.
        return year >= -0xFFFF && year <= 0x10000;
    }
}

constexpr std::int32_t kLastFrenchYearInUse = 14;

// The French calendar was used up to year XIV, where its conversion to days stops; the way
// back from days counts on with its leap-year rule, and so does this (a date moved by a
// span, "born in year III, died 110 years later", lands beyond XIV).
std::int64_t frenchDay(int day, int month, std::int64_t year)
{
    if (year <= kLastFrenchYearInUse)
        return FrenchToSDN(day, month, std::int32_t(year));
    std::int64_t start = FrenchToSDN(1, 1, kLastFrenchYearInUse);
    // Starts with the length of year XIV itself, so that year XV begins right after it.
    for (std::int32_t y = kLastFrenchYearInUse; y < year; ++y)
        start += FrenchYearIsLeap(y) ? 366 : 365;
    return start + (month - 1) * 30 + day - 1;
}

std::int64_t dayOf(TDateCalendar calendar, int day, int month, std::int64_t year)
{
    switch (calendar) {
    case calHebrew:
        return HebrewToSDN(day, month, std::int32_t(year));
    case calFrench:
        return frenchDay(day, month, year);
    default:
        return westernDay(calendar, day, month, year);
    }
}

} // namespace

int AstronomicalYear(int year, bool isbc)
{
    return isbc ? 1 - year : year;
}

std::int64_t ValueYear(int year, bool isbc, bool isdouble)
{
    // A double year counts as its later half: 1750/51 gives 1751. Before Christ that flag is
    // ignored, and 44 BC gives -43.
    return isbc ? AstronomicalYear(year, true) : year + (isdouble ? 1 : 0);
}

bool FromAstronomicalYear(std::int64_t astronomical, std::uint16_t& year, bool& isbc)
{
    // The inverse of AstronomicalYear: 0 is written as 1 BC and -43 as 44 BC. A year too large for
    // 16 bits leaves both outputs untouched.
    const std::int64_t written = astronomical <= 0 ? 1 - astronomical : astronomical;
    if (written > 0xFFFF)
        return false;
    year = std::uint16_t(written);
    isbc = astronomical <= 0;
    return true;
}

int MonthsInCalendarYear(TDateCalendar calendar, std::int64_t year)
{
    switch (calendar) {
    case calFrench:
        return 13;
    case calHebrew:
        return HebrewYearHas13Months(std::int32_t(year)) ? 13 : 12;
    default:
        return 12;
    }
}

int DaysInCalendarMonth(TDateCalendar calendar, int month, std::int64_t year)
{
    if (month < 1 || month > lastMonth(calendar))
        return 0;
    switch (calendar) {
    case calFrench:
        if (year < 1)
            return 0;
        return month < 13 ? 30 : (FrenchYearIsLeap(std::int32_t(year)) ? 6 : 5);
    case calHebrew: {
        if (!yearHasDays(calHebrew, year) || (month == 7 && !HebrewYearHas13Months(std::int32_t(year))))
            return 0;
        // Heshvan and Kislev vary in length with the year, so the length is the distance between
        // two first days of months.
        int nextMonth = month;
        std::int64_t nextYear = year;
        NextCalendarMonth(calHebrew, nextMonth, nextYear);
        return int(HebrewToSDN(1, nextMonth, std::int32_t(nextYear))
                   - HebrewToSDN(1, month, std::int32_t(year)));
    }
    default: {
        static constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = calendar == calJulian ? julianLeapYear(year) : gregorianLeapYear(year);
        return month == 2 && leap ? 29 : kLengths[month];
    }
    }
}

void NextCalendarMonth(TDateCalendar calendar, int& month, std::int64_t& year)
{
    ++month;
    // In a common year month 6 is followed by 8, as there is no Adar II.
    if (calendar == calHebrew && month == 7 && !HebrewYearHas13Months(std::int32_t(year)))
        ++month;
    if (month > lastMonth(calendar)) {
        month = 1;
        ++year;
    }
}

bool CalendarToDay(TDateCalendar calendar, int day, int month, std::int64_t year, std::int64_t& sdn)
{
    // An impossible month has length 0, so every day fails for it too. On false, sdn stays as it
    // was.
    if (!yearHasDays(calendar, year) || day < 1 || day > DaysInCalendarMonth(calendar, month, year))
        return false;
    sdn = dayOf(calendar, day, month, year);
    return true;
}

bool DayToCalendar(std::int64_t sdn, TDateCalendar calendar, TCalendarDate& out)
{
    TCalendarDay d;
    switch (calendar) {
    case calHebrew:
        if (sdn > INT32_MAX)
            return false;
        d = SDNtoHebrew(std::int32_t(sdn));
        break;
    case calFrench:
        // The conversion counts day by day from year I: only the years in use are asked.
        if (sdn >= dayOf(calFrench, 1, 1, kLastFrenchYearInUse + 1))
            return false;
        d = SDNToFrench(std::int32_t(sdn));
        break;
    default:
        out = westernDate(calendar, sdn);
        return true;
    }
    // The conversions answer 0, 0, 0 for a day before their calendar begins.
    if (d.year == 0 || !yearHasDays(calendar, d.year))
        return false;
    out = {d.day, d.month, d.year};
    return true;
}

std::int64_t GregorianYearOfDay(std::int64_t sdn)
{
    return westernDate(calGregorian, sdn).year;
}

TDayRange ValueDays(TDateCalendar calendar, int day, int month, int year, bool isbc, bool isdouble)
{
    if (year <= 0)
        return {};
    std::int64_t y = year;
    // The two flags count only in the western calendars; Hebrew and French years are taken as
    // written.
    if (calendar == calGregorian || calendar == calJulian)
        y = ValueYear(year, isbc, isdouble);
    if (!yearHasDays(calendar, y))
        return {};
    if (calendar == calHebrew && month == 7 && !HebrewYearHas13Months(std::int32_t(y)))
        month = 6; // Adar II of a common year can only be its Adar
    const int length = DaysInCalendarMonth(calendar, month, y);
    // Without a usable month the whole year counts, and the day is ignored even when given.
    if (length == 0) {
        const int last = lastMonth(calendar);
        return {dayOf(calendar, 1, 1, y), dayOf(calendar, DaysInCalendarMonth(calendar, last, y), last, y)};
    }
    // A missing or impossible day gives the whole month: 31 February 1850 covers 1 to 28 February.
    if (day < 1 || day > length)
        return {dayOf(calendar, 1, month, y), dayOf(calendar, length, month, y)};
    const std::int64_t sdn = dayOf(calendar, day, month, y);
    return {sdn, sdn};
}

TDayRange FirstValueDays(const TDate& date)
{
    return ValueDays(date.calendar, date.day, date.month, date.year, date.isbc, date.isdouble);
}

TDayRange SecondValueDays(const TDate& date)
{
    return ValueDays(date.calendar, date.day2, date.month2, date.year2, date.isbc2, date.isdouble2);
}

int CompareDayRanges(const TDayRange& a, const TDayRange& b)
{
    // 0 means unknown or overlapping, not equal, so this is no sort order: the year 1850 overlaps
    // both January and December 1850, yet January comes before December.
    if (!a.known() || !b.known())
        return 0;
    if (a.last < b.first)
        return -1;
    if (a.first > b.last)
        return 1;
    return 0;
}

} // namespace tuvo
