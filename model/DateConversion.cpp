/*
 * Converts Gregorian, Julian, Hebrew and French republican dates to serial day numbers and back
 * with integer arithmetic. The two western calendars share a computing year that starts in March:
 * dates are shifted into it before the days are added up, and a common tail shifts results back.
 * Hebrew dates hang on the first of Tishri, found from that month's new moon, with early months
 * counted forward from it and later ones back from the next year's. French dates add whole years
 * to a fixed first day. The conversions keep no state; the self-test sits behind a once flag.
 */
#include "model/DateConversion.h"

#include <mutex>
#include <span>
#include <stdexcept>
#include <string>

namespace tuvo {

namespace {

// The offsets bring the first convertible day to SDN 1: 25 November 4714 BC sums to 31776 + 245 +
// 25 = 32046, less 32045.
constexpr std::int64_t kGregorSdnOffset = 32045;
constexpr std::int64_t kJulianSdnOffset = 32083;
constexpr std::int64_t kDaysPer5Months = 153;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kDaysPer400Years = 146097;

// Shifts the year by 4800 (so that every year of the range is positive) and starts the
// computing year in March, so that the leap day is the last day of a year.
void shiftYearAndMonth(std::int32_t year, std::int32_t month, std::int64_t& y, std::int64_t& m)
{
    // A negative year gets one more, because there is no year 0: -1 becomes 4800 and 1 becomes
    // 4801, so they stay neighbours.
    y = year < 0 ? std::int64_t(year) + 4801 : std::int64_t(year) + 4800;
    if (month > 2) {
        m = month - 3;
    } else {
        m = month + 9;
        --y;
    }
}

// The common tail of both inversions: day of the computing year to a calendar date.
TCalendarDay fromComputingYear(std::int64_t year, std::int64_t dayOfYear)
{
    // Inverts the (m * 153 + 2) / 5 of the forward conversion; five months from March take 153
    // days. Day 32 gives 157: month 1, remainder 4, so 1 April.
    const std::int64_t temp = dayOfYear * 5 - 3;
    std::int64_t month = temp / kDaysPer5Months;
    const std::int64_t day = (temp % kDaysPer5Months) / 5 + 1;
    if (month < 10) {
        month += 3;
    } else {
        ++year;
        month -= 9;
    }
    year -= 4800;
    if (year <= 0)
        --year; // no year 0: 1 BC is -1
    return {std::int32_t(day), std::int32_t(month), std::int32_t(year)};
}

// ---- Hebrew ------------------------------------------------------------------------

constexpr std::int64_t kHalakimPerDay = 25920;
constexpr std::int64_t kHalakimPerLunarCycle = 29 * kHalakimPerDay + 13753;
constexpr std::int64_t kHalakimPerMetonicCycle = kHalakimPerLunarCycle * (12 * 19 + 7);
constexpr std::int64_t kHebrewSdnOffset = 347997;
constexpr std::int64_t kNewMoonOfCreation = 31524;
// These limits are times since the Hebrew day began in the evening, at 1080 halakim an hour, so 18
// hours mean noon.
constexpr std::int64_t kNoon = 18 * 1080;
constexpr std::int64_t kAM3_11_20 = 9 * 1080 + 204;
constexpr std::int64_t kAM9_32_43 = 15 * 1080 + 589;
enum { kSunday = 0, kMonday = 1, kTuesday = 2, kWednesday = 3, kFriday = 5 };

constexpr int kMonthsPerYear[19] = {12, 12, 13, 12, 12, 13, 12, 13, 12, 12,
                                    13, 12, 12, 13, 12, 12, 13, 12, 13};
// Months of the cycle that pass before each year begins, the running sum of kMonthsPerYear: 12,
// 24, then 24 + 13 = 37.
constexpr int kYearOffset[19] = {0,   12,  24,  37,  49,  61,  74,  86,  99, 111,
                                 123, 136, 148, 160, 173, 185, 197, 210, 222};

struct Molad {
    std::int64_t day = 0;
    std::int64_t halakim = 0;
    // Carries full days over, so halakim stays below one day for parts of 0 or more; tishri1
    // compares it with times of day.
    void add(std::int64_t parts)
    {
        halakim += parts;
        day += halakim / kHalakimPerDay;
        halakim %= kHalakimPerDay;
    }
};

// The first day of a year: the day of its Tishri molad with the postponements.
std::int64_t tishri1(int metonicYear, const Molad& molad)
{
    std::int64_t result = molad.day;
    int dow = int(result % 7);
    const bool leapYear = metonicYear == 2 || metonicYear == 5 || metonicYear == 7 || metonicYear == 10
                          || metonicYear == 13 || metonicYear == 16 || metonicYear == 18;
    const bool lastWasLeapYear = metonicYear == 3 || metonicYear == 6 || metonicYear == 8 || metonicYear == 11
                                 || metonicYear == 14 || metonicYear == 17 || metonicYear == 0;
    // A new moon at noon or later moves the start on a day. The other two cases keep the year
    // lengths legal: without them a common year could reach 356 days, or the leap year just ended
    // have only 382. A late Tuesday moves to Wednesday here and to Thursday below.
    if (molad.halakim >= kNoon || (!leapYear && dow == kTuesday && molad.halakim >= kAM3_11_20)
        || (lastWasLeapYear && dow == kMonday && molad.halakim >= kAM9_32_43)) {
        ++result;
        dow = (dow + 1) % 7;
    }
    // Applied last: it may add a second day to the first postponement.
    if (dow == kWednesday || dow == kFriday || dow == kSunday)
        ++result;
    return result;
}

Molad moladOfMetonicCycle(std::int64_t metonicCycle)
{
    const std::int64_t total = kNewMoonOfCreation + metonicCycle * kHalakimPerMetonicCycle;
    return {total / kHalakimPerDay, total % kHalakimPerDay};
}

// The molad of the Tishri nearest before inputDay (days since the Hebrew epoch).
void findTishriMolad(std::int64_t inputDay, std::int64_t& metonicCycle, int& metonicYear, Molad& molad)
{
    // Estimate the cycle; an underestimate is corrected by the loop.
    metonicCycle = (inputDay + 310) / 6940;
    molad = moladOfMetonicCycle(metonicCycle);
    while (molad.day < inputDay - 6940 + 310) {
        ++metonicCycle;
        molad.add(kHalakimPerMetonicCycle);
    }
    for (metonicYear = 0; metonicYear < 18; ++metonicYear) {
        // The first molad later than inputDay - 74 wins. It belongs either to the Tishri at most
        // 73 days back, from which the caller counts forward, or to the next one, from which it
        // counts back.
        if (molad.day > inputDay - 74)
            break;
        molad.add(kHalakimPerLunarCycle * kMonthsPerYear[metonicYear]);
    }
}

// Also hands out the year's place in the cycle and its molad, so that the caller can add months to
// reach the next Tishri.
std::int64_t findStartOfYear(std::int64_t year, int& metonicYear, Molad& molad)
{
    const std::int64_t metonicCycle = (year - 1) / 19;
    metonicYear = int((year - 1) % 19);
    molad = moladOfMetonicCycle(metonicCycle);
    molad.add(kHalakimPerLunarCycle * kYearOffset[metonicYear]);
    return tishri1(metonicYear, molad);
}

TCalendarDay makeDay(std::int64_t day, std::int64_t month, std::int64_t year)
{
    return {std::int32_t(day), std::int32_t(month), std::int32_t(year)};
}

// ---- French republican -------------------------------------------------------------

constexpr std::int32_t kFrenchEpoch = 2375840; // 1 Vendemiaire I

int frenchYearLength(std::int32_t year)
{
    return FrenchYearIsLeap(year) ? 366 : 365;
}

// ---- Self-test ---------------------------------------------------------------------

bool julianLeap(std::int64_t year)
{
    const std::int64_t astro = year < 0 ? year + 1 : year;
    return astro % 4 == 0;
}

bool gregorianLeap(std::int64_t year)
{
    const std::int64_t astro = year < 0 ? year + 1 : year;
    return astro % 4 == 0 && (astro % 100 != 0 || astro % 400 == 0);
}

// The day after d, counted independently of the conversions under test.
void nextDay(TCalendarDay& d, bool (*isLeap)(std::int64_t))
{
    static constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = d.month == 2 && isLeap(d.year) ? 29 : kLengths[d.month];
    if (++d.day <= length)
        return;
    d.day = 1;
    if (++d.month <= 12)
        return;
    d.month = 1;
    ++d.year;
    if (d.year == 0)
        d.year = 1;
}

// The start date must be the one with SDN 1, as the counter begins there. Each day is converted
// both ways, and the first mismatch throws.
void walkCalendar(TCalendarDay start, std::int32_t (*toSdn)(std::int32_t, std::int32_t, std::int32_t),
                  TCalendarDay (*fromSdn)(std::int32_t), bool (*isLeap)(std::int64_t), const char* failure)
{
    TCalendarDay d = start;
    for (std::int32_t sdn = 1; d.year < 10000; ++sdn) {
        if (toSdn(d.day, d.month, d.year) != sdn || fromSdn(sdn) != d)
            throw std::runtime_error(failure);
        nextDay(d, isLeap);
    }
}

void check(bool ok, const char* text)
{
    if (!ok)
        throw std::runtime_error(std::string(text) + " (DateConversion)");
}

} // namespace

std::int32_t GregorianToSDN(std::int32_t day, std::int32_t month, std::int32_t year)
{
    // The day is held against 31 only, not the month's length: 31 April gets the number of 1 May.
    // A caller that needs a real date checks the length first.
    if (year == 0 || year < -4714 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    if (year == -4714 && (month < 11 || (month == 11 && day < 25)))
        return 0;
    std::int64_t y = 0;
    std::int64_t m = 0;
    shiftYearAndMonth(year, month, y, m);
    // Multiplying before dividing by 4 places the leap days: 100 years take 36524 days, but 400
    // take 146097.
    return std::int32_t((y / 100) * kDaysPer400Years / 4 + (y % 100) * kDaysPer4Years / 4
                        + (m * kDaysPer5Months + 2) / 5 + day - kGregorSdnOffset);
}

TCalendarDay SDNtoGregorian(std::int32_t sdn)
{
    if (sdn < 1)
        return {};
    // Counts in quarter days, set to the last quarter of the day, so that the divisions below
    // change century and year on the right day.
    std::int64_t temp = (std::int64_t(sdn) + kGregorSdnOffset) * 4 - 1;
    const std::int64_t century = temp / kDaysPer400Years;
    // Drops the century's quarter and sets the last quarter again. SDN 1 leaves 128183, so year 87
    // and day 270: 25 November 4714 BC.
    temp = ((temp % kDaysPer400Years) / 4) * 4 + 3;
    const std::int64_t year = century * 100 + temp / kDaysPer4Years;
    const std::int64_t dayOfYear = (temp % kDaysPer4Years) / 4 + 1;
    return fromComputingYear(year, dayOfYear);
}

std::int32_t JulianToSDN(std::int32_t day, std::int32_t month, std::int32_t year)
{
    if (year == 0 || year < -4713 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    if (year == -4713 && month == 1 && day == 1)
        return 0;
    std::int64_t y = 0;
    std::int64_t m = 0;
    shiftYearAndMonth(year, month, y, m);
    return std::int32_t(y * kDaysPer4Years / 4 + (m * kDaysPer5Months + 2) / 5 + day - kJulianSdnOffset);
}

TCalendarDay SDNtoJulian(std::int32_t sdn)
{
    if (sdn < 1)
        return {};
    const std::int64_t temp = std::int64_t(sdn) * 4 + (kJulianSdnOffset * 4 - 1);
    const std::int64_t year = temp / kDaysPer4Years;
    const std::int64_t dayOfYear = (temp % kDaysPer4Years) / 4 + 1;
    return fromComputingYear(year, dayOfYear);
}

bool HebrewYearHas13Months(std::int32_t year)
{
    const int cycleYear = int(((std::int64_t(year) - 1) % 19 + 19) % 19);
    return kMonthsPerYear[cycleYear] == 13;
}

std::int32_t HebrewToSDN(std::int32_t day, std::int32_t month, std::int32_t year)
{
    if (year < 1 || day < 1 || day > 30 || month < 1 || month > 13)
        return 0;
    int metonicYear = 0;
    Molad molad;
    std::int64_t sdn = 0;
    if (month == 1 || month == 2) {
        const std::int64_t start = findStartOfYear(year, metonicYear, molad);
        sdn = month == 1 ? start + day - 1 : start + day + 29;
    } else if (month == 3) {
        // Kislev: its start depends on the length of Heshvan, so on the year's length.
        const std::int64_t start = findStartOfYear(year, metonicYear, molad);
        // This year's months take the molad to the next Tishri, and the two starts give the year's
        // length. With 355 or 385 days Heshvan has 30 days and 1 Kislev is start + 60, otherwise
        // start + 59.
        molad.add(kHalakimPerLunarCycle * kMonthsPerYear[metonicYear]);
        const std::int64_t yearLength = tishri1((metonicYear + 1) % 19, molad) - start;
        sdn = start + day + (yearLength == 355 || yearLength == 385 ? 59 : 58);
    } else {
        // The later months are counted back from the next year's Tishri.
        const std::int64_t after = findStartOfYear(std::int64_t(year) + 1, metonicYear, molad);
        if (month <= 6) {
            // The Adars take 30 + 29 days in a leap year, else 29. 1 Tevet of a common year is
            // after + 1 - 29 - 237, 265 days before the next Tishri.
            const std::int64_t adars = HebrewYearHas13Months(year) ? 59 : 29;
            const std::int64_t back = month == 4 ? 237 : month == 5 ? 208 : 178;
            sdn = after + day - adars - back;
        } else {
            // From month 7 on the distances are fixed: 1 Elul is after - 29. Month 7 is not
            // refused in a common year, where it gives the same days as month 6.
            static constexpr int kBack[14] = {0, 0, 0, 0, 0, 0, 0, 207, 178, 148, 119, 89, 60, 30};
            sdn = after + day - kBack[month];
        }
    }
    return std::int32_t(sdn + kHebrewSdnOffset);
}

TCalendarDay SDNtoHebrew(std::int32_t sdn)
{
    if (sdn <= kHebrewSdnOffset)
        return {};
    const std::int64_t inputDay = sdn - kHebrewSdnOffset;
    std::int64_t metonicCycle = 0;
    int metonicYear = 0;
    Molad molad;
    findTishriMolad(inputDay, metonicCycle, metonicYear, molad);
    std::int64_t start = tishri1(metonicYear, molad);
    std::int64_t after = 0;
    std::int64_t year = 0;

    if (inputDay >= start) {
        // The Tishri found starts this year.
        year = metonicCycle * 19 + metonicYear + 1;
        if (inputDay < start + 30)
            return makeDay(inputDay - start + 1, 1, year);
        if (inputDay < start + 59)
            return makeDay(inputDay - start - 29, 2, year);
        // From the 60th day on it is 30 Heshvan or Kislev, which the year's length decides at the
        // end.
        molad.add(kHalakimPerLunarCycle * kMonthsPerYear[metonicYear]);
        after = tishri1((metonicYear + 1) % 19, molad);
    } else {
        // The Tishri found starts the next year: count back from it.
        year = metonicCycle * 19 + metonicYear;
        if (inputDay >= start - 177) {
            static constexpr struct {
                int month;
                int back;
            } kLast[] = {{13, 30}, {12, 60}, {11, 89}, {10, 119}, {9, 148}};
            for (const auto& m : kLast) {
                if (inputDay > start - m.back)
                    return makeDay(inputDay - start + m.back, m.month, year);
            }
            return makeDay(inputDay - start + 178, 8, year);
        }
        // Back from the last Adar (month 7 of a leap year, 6 otherwise) month by month down to
        // Tevet: the lengths of the months passed, nearest first.
        static constexpr int kLeapBack[] = {30, 30, 29};
        static constexpr int kCommonBack[] = {30, 29};
        const bool leap = HebrewYearHas13Months(std::int32_t(year));
        std::int64_t month = leap ? 7 : 6;
        // 0 or less means an earlier month. In a common year 236 days before start gives -29, and
        // adding Shevat's 30 days makes it 1 Shevat.
        std::int64_t day = inputDay - start + 207;
        for (const int length : leap ? std::span<const int>(kLeapBack) : std::span<const int>(kCommonBack)) {
            if (day > 0)
                return makeDay(day, month, year);
            --month;
            day += length;
        }
        if (day > 0)
            return makeDay(day, month, year);
        // Heshvan or Kislev: the year's length decides, so find this year's Tishri.
        after = start;
        // 365 days before the next Tishri lies about 11 days before this year's in a common year
        // and about 19 after it in a leap year, so the search stops at this year's in both cases.
        findTishriMolad(molad.day - 365, metonicCycle, metonicYear, molad);
        start = tishri1(metonicYear, molad);
    }

    const std::int64_t yearLength = after - start;
    // The day as counted in Heshvan; what exceeds that month's length is the day in Kislev.
    std::int64_t day = inputDay - start - 29;
    const std::int64_t heshvan = (yearLength == 355 || yearLength == 385) ? 30 : 29;
    if (day <= heshvan)
        return makeDay(day, 2, year);
    return makeDay(day - heshvan, 3, year);
}

bool FrenchYearIsLeap(std::int32_t year)
{
    // Up to year 19 the leap years come from this list; from 20 on the Gregorian pattern applies,
    // so 20 follows 15.
    if (year == 3 || year == 7 || year == 11 || year == 15)
        return true;
    if (year < 20)
        return false;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int32_t FrenchToSDN(std::int32_t day, std::int32_t month, std::int32_t year)
{
    if (year < 1 || year > 14)
        return 0;
    std::int64_t start = kFrenchEpoch;
    for (std::int32_t y = 1; y < year; ++y)
        start += frenchYearLength(y);
    return std::int32_t(start + (std::int64_t(month) - 1) * 30 + day - 1);
}

TCalendarDay SDNToFrench(std::int32_t sdn)
{
    if (sdn < kFrenchEpoch)
        return {};
    // Whole years first: the same result as counting the days one by one.
    std::int64_t rest = std::int64_t(sdn) - kFrenchEpoch;
    std::int32_t year = 1;
    while (rest >= frenchYearLength(year)) {
        rest -= frenchYearLength(year);
        ++year;
    }
    // A rest of 360 or more falls into month 13: 360 is its day 1.
    return makeDay(rest % 30 + 1, rest / 30 + 1, year);
}

int SDNDayOFWeek(std::int32_t sdn)
{
    // Adding 7 keeps negative numbers in range. SDN 2375840 leaves 6, so the answer is 7, a
    // Saturday.
    return int(((std::int64_t(sdn) + 1) % 7 + 7) % 7) + 1;
}

void DateConversionSelfTest()
{
    walkCalendar({2, 1, -4713}, &JulianToSDN, &SDNtoJulian, &julianLeap,
                 "Julian Date Routines: verify failed");
    walkCalendar({25, 11, -4714}, &GregorianToSDN, &SDNtoGregorian, &gregorianLeap,
                 "Gregorian Date Routines: verify failed");
    // The walks rely on their start dates; these values tie the calendars together. 4 November
    // 1582 Julian is 2299191, and the day after it, 15 November Gregorian, is 2299192.
    check(JulianToSDN(4, 11, 1582) == 2299191, "Julian conversion failed");
    check(GregorianToSDN(15, 11, 1582) == 2299192 && GregorianToSDN(22, 9, 1792) == 2375840
              && GregorianToSDN(22, 9, 1793) == 2376205 && GregorianToSDN(22, 9, 1794) == 2376570,
          "Gregorian conversion failed");
    check(FrenchToSDN(1, 1, 3) == 2376570, "French conversion failed");
}

bool InitDateConversion()
{
    // Threads that call during the run wait for it; ran is local, so only the call that did the
    // work answers true.
    static std::once_flag once;
    bool ran = false;
    std::call_once(once, [&ran] { // a throw leaves the flag unset
        DateConversionSelfTest();
        ran = true;
    });
    return ran;
}

} // namespace tuvo
