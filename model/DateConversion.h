#pragma once

#include <cstdint>

// Conversions between calendar dates and serial day numbers (SDN): days since the
// Julian-calendar date 1 January 4713 BC, which has SDN 0 (the astronomers' Julian Day
// Number at noon). Years have no year 0 (1 BC is -1); days and months count from 1.
// An SDN of 0 means "cannot be converted", a date of 0, 0, 0 "no date".
namespace tuvo {

struct TCalendarDay {
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    bool operator==(const TCalendarDay&) const = default;
};

// 0 for year 0, a month outside 1-12, a day outside 1-31 or a date before 25 Nov 4714 BC.
std::int32_t GregorianToSDN(std::int32_t day, std::int32_t month, std::int32_t year);
// 0, 0, 0 for an SDN below 1.
TCalendarDay SDNtoGregorian(std::int32_t sdn);

// 0 for year 0, a year before 4713 BC, a month outside 1-12, a day outside 1-31, or
// 1 January 4713 BC itself.
std::int32_t JulianToSDN(std::int32_t day, std::int32_t month, std::int32_t year);
TCalendarDay SDNtoJulian(std::int32_t sdn);

// Hebrew months: 1 Tishri, 2 Heshvan, 3 Kislev, 4 Tevet, 5 Shevat, 6 Adar (Adar I in a
// leap year), 7 Adar II (leap years only), 8 Nisan ... 13 Elul.
// 0 for a year below 1, a day outside 1-30 or a month outside 1-13.
std::int32_t HebrewToSDN(std::int32_t day, std::int32_t month, std::int32_t year);
// 0, 0, 0 for an SDN of 347997 (the calendar's epoch) or less.
TCalendarDay SDNtoHebrew(std::int32_t sdn);
bool HebrewYearHas13Months(std::int32_t year);

// French republican calendar: months 1-12 of 30 days, 13 the complementary days.
// 0 for a year outside I-XIV (the years the calendar was in force); day and month are
// not checked.
std::int32_t FrenchToSDN(std::int32_t day, std::int32_t month, std::int32_t year);
// 0, 0, 0 before 1 Vendemiaire I (SDN 2375840); later years continue without limit.
TCalendarDay SDNToFrench(std::int32_t sdn);
bool FrenchYearIsLeap(std::int32_t year);

// 1 Sunday, 2 Monday ... 7 Saturday.
int SDNDayOFWeek(std::int32_t sdn);

// The start-up self-test: every day of the Julian and Gregorian calendars up to the year
// 10000 both ways, then fixed values. Throws std::runtime_error with the failure text
// ("Julian Date Routines: verify failed", "Gregorian conversion failed (DateConversion)"...).
void DateConversionSelfTest();
// Runs the self-test once per process; later calls return at once. After a failure the
// next call runs it again (and fails again). Answers whether this call ran it.
bool InitDateConversion();

} // namespace tuvo
