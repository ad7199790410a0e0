/*
 * Checks the handling of dates by the days they cover: a parsed date becomes a range of day
 * numbers, and comparison, order, range checks and searches are judged on such ranges across
 * calendars and eras. The tables pair GEDCOM date texts, parsed by gedDate, with the expected
 * result, so a new case is one more row. Many expected days come from the conversion functions, so
 * an error there can show up here as well. The last test covers the month and year arithmetic
 * beneath this.
 */
#include "model/DateDays.h"
#include "model/DateConversion.h"
#include "model/EventCodes.h"
#include "tests/model/DateFixtures.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::gedDate;

std::string describe(const char* a, const char* b)
{
    return std::string(a) + " | " + b;
}

// Both ends are inclusive: a full date has first equal to last, and a year of 366 days has last
// equal to first + 365.
struct Days {
    const char* date;
    std::int64_t first, last;
};

TEST(DateDaysTest, ValueDaysOfEachCalendarAndEra)
{
    const std::int64_t tishri5778 = 2458018; // 21 SEP 2017
    // A value covers all the days it may mean. An impossible day such as 31 APR widens to its
    // month, a double year such as 1750/51 counts as the later one, and ADS in a common Hebrew
    // year covers the only Adar, from month 6 up to the day before month 8. French year 20 begins
    // six years after year 14, one of them a leap year, hence 6 * 365 + 1.
    const Days cases[] = {
        {"1 JAN 1900", 2415021, 2415021},
        {"1900", 2415021, GregorianToSDN(31, 12, 1900)},
        {"FEB 1900", GregorianToSDN(1, 2, 1900), GregorianToSDN(28, 2, 1900)},
        {"31 APR 1850", GregorianToSDN(1, 4, 1850), GregorianToSDN(30, 4, 1850)}, // no such day
        {"44 B.C.", GregorianToSDN(1, 1, -44), GregorianToSDN(31, 12, -44)},
        {"MAR 44 B.C.", GregorianToSDN(1, 3, -44), GregorianToSDN(31, 3, -44)},
        {"10 FEB 1750/51", GregorianToSDN(10, 2, 1751), GregorianToSDN(10, 2, 1751)},
        {"@#DJULIAN@ 4 OCT 1582", 2299160, 2299160},
        {"@#DJULIAN@ FEB 1700", JulianToSDN(1, 2, 1700), JulianToSDN(29, 2, 1700)}, // Julian leap year
        {"@#DHEBREW@ 1 TSH 5778", tishri5778, tishri5778},
        {"@#DHEBREW@ 5778", tishri5778, GregorianToSDN(9, 9, 2018)},
        {"@#DHEBREW@ ADS 5778", HebrewToSDN(1, 6, 5778), HebrewToSDN(1, 8, 5778) - 1}, // common year
        {"@#DFRENCH R@ 1 VEND 3", 2376570, 2376570},
        {"@#DFRENCH R@ 3", 2376570, 2376570 + 365}, // year III has six complementary days
        {"@#DFRENCH R@ COMP 3", 2376930, 2376935},
        {"@#DFRENCH R@ 1 VEND 15", 2380588 + 365, 2380588 + 365},                 // XIV is a common year
        {"@#DFRENCH R@ 1 VEND 20", 2380588 + 6 * 365 + 1, 2380588 + 6 * 365 + 1}, // XV is a leap year
    };
    for (const Days& c : cases) {
        const TDayRange days = FirstValueDays(gedDate(c.date));
        EXPECT_TRUE(days.known()) << c.date;
        EXPECT_EQ(days.first, c.first) << c.date;
        EXPECT_EQ(days.last, c.last) << c.date;
    }
}

TEST(DateDaysTest, ValuesWithoutDays)
{
    // An empty date, a keyword without a date and a bare phrase have no day to count from, so the
    // range stays unknown.
    for (const char* text : {"", "BEF", "(a phrase)"})
        EXPECT_FALSE(FirstValueDays(gedDate(text)).known()) << text;
    // Before the conversions' own range the years still follow one another.
    const TDayRange early = FirstValueDays(gedDate("4997 B.C."));
    const TDayRange later = FirstValueDays(gedDate("4000 B.C."));
    ASSERT_TRUE(early.known());
    EXPECT_EQ(early.last - early.first, 365); // a leap year, as 1 B.C. and 5 B.C. are
    EXPECT_LT(early.last, later.first);
    // The first date lies before day 1 of the conversions, 25 November 4714 B.C., and the second
    // after it. A difference of exactly one common year shows that the two ways of counting join
    // without a gap.
    EXPECT_EQ(FirstValueDays(gedDate("1 JAN 4714 B.C.")).first + 365,
              FirstValueDays(gedDate("1 JAN 4713 B.C.")).first);
}

struct Ordered {
    const char* a;
    const char* b;
    int compare; // TDateCompare(a, b)
};

TEST(DateDaysTest, CompareAcrossCalendarsAndEras)
{
    // The result 0 means that the ranges overlap or a date is missing, not that the dates are
    // equal. It cannot be chained: 1850 gives 0 against a day in March, yet March 1850 still comes
    // before April 1850.
    const Ordered cases[] = {
        {"@#DHEBREW@ 5778", "2020", -1},
        {"@#DHEBREW@ 5778", "2017", 0}, // the Hebrew year spans two Gregorian years
        {"@#DHEBREW@ 5778", "2018", 0},
        {"@#DHEBREW@ 1 TSH 5778", "20 SEP 2017", 1},
        {"100 B.C.", "44 B.C.", -1},
        {"1 B.C.", "1", -1},
        {"MAR 44 B.C.", "44 B.C.", 0},
        {"@#DJULIAN@ 1 JAN 1700", "10 JAN 1700", 1}, // 11 JAN Gregorian
        {"@#DJULIAN@ 1700", "1700", 0},
        {"@#DFRENCH R@ 1 VEND 3", "22 SEP 1794", 0},
        {"@#DFRENCH R@ 1 VEND 3", "21 SEP 1794", 1},
        {"@#DFRENCH R@ 3", "1795", 0},
        {"10 FEB 1750/51", "1 JUN 1750", 1},
        {"1850", "12 MAR 1850", 0},
        {"MAR 1850", "APR 1850", -1},
        {"ABT 1850", "BEF 1849", 1},
        {"", "1850", 0},
        {"@#DFRENCH R@ 15", "1805", 1}, // counted on beyond the years in use
    };
    for (const Ordered& c : cases) {
        EXPECT_EQ(TDateCompare(gedDate(c.a), gedDate(c.b)), c.compare) << describe(c.a, c.b);
        // Swapping the dates must only turn the sign, and an overlap stays 0 both ways.
        EXPECT_EQ(TDateCompare(gedDate(c.b), gedDate(c.a)), -c.compare) << describe(c.b, c.a);
    }
}

// Two dates and what a test expects of them.
struct TwoDates {
    const char* a;
    const char* b;
    bool expected;
};

TEST(DateDaysTest, DateInOrderAcrossCalendarsAndEras)
{
    // The order fails only if no day of the first date can come before or on a day of the later
    // one. So 1850 and 12 MAR 1850 pass in both directions, BEF and AFT are open at one end, and a
    // missing date never breaks the order.
    const TwoDates cases[] = {
        // first, later, in order
        {"@#DHEBREW@ 5778", "2020", true},
        {"2020", "@#DHEBREW@ 5778", false},
        {"@#DHEBREW@ 5778", "2017", true}, // may lie in autumn 2017
        {"100 B.C.", "44 B.C.", true},
        {"44 B.C.", "100 B.C.", false},
        {"BEF 1900", "44 B.C.", true},
        {"1900", "AFT 1850", true},
        {"1900", "BET 1850 AND 1899", false},
        {"1900", "BET @#DHEBREW@ 5600 AND @#DHEBREW@ 5661", true}, // 5661 began in SEP 1900
        {"@#DJULIAN@ 5 JAN 1700", "10 JAN 1700", false},           // 15 JAN Gregorian
        {"@#DFRENCH R@ 1 VEND 3", "21 SEP 1794", false},
        {"1850", "12 MAR 1850", true},
        {"12 MAR 1850", "1850", true},
        {"1900", "", true},
    };
    for (const TwoDates& c : cases) {
        const TDate first = gedDate(c.a);
        const TDate later = gedDate(c.b);
        EXPECT_EQ(DateInOrder(&first, &later), c.expected) << describe(c.a, c.b);
    }
}

struct Checked {
    const char* date;
    bool ok;
};

TEST(DateDaysTest, CheckOfRangesByTheirDays)
{
    // Two equal ends fail, just as reversed ones do. A date with a single value has nothing to
    // compare and passes.
    const Checked cases[] = {
        {"BET 100 B.C. AND 44 B.C.", true},
        {"BET 44 B.C. AND 100 B.C.", false},
        {"BET 44 B.C. AND 10", true},
        {"BET 1850 AND 1850", false},
        {"BET 1860 AND 1850", false},
        {"BET 1850 AND MAR 1850", true}, // the wider value counts as the earlier
        {"FROM @#DHEBREW@ 5778 TO @#DHEBREW@ 5779", true},
        {"1860", true},
    };
    for (const Checked& c : cases)
        EXPECT_EQ(gedDate(c.date).Check(), c.ok) << c.date;
}

TEST(DateDaysTest, MatchesByDays)
{
    // The two sides are not interchangeable: the days of a plain date must lie within the search,
    // so 12 MAR 1850 matches MAR 1850, but 1850 does not match 12 MAR 1850. For open or
    // approximate dates an overlap is enough, and ABT 1850 reaches 1852 but not 1860.
    const TwoDates cases[] = {
        // date, search, matches
        {"ABT 1850", "1852", true},
        {"ABT 1850", "1860", false},
        {"BEF 1800", "AFT 1750", true},
        {"12 MAR 1850", "MAR 1850", true},
        {"1850", "12 MAR 1850", false},
        {"@#DHEBREW@ 1 TSH 5778", "2017", true},
        {"@#DHEBREW@ 1 TSH 5778", "SEP 2017", true},
        {"@#DHEBREW@ 1 TSH 5778", "2018", false},
        {"12 MAR 2018", "@#DHEBREW@ 5778", true},
        {"44 B.C.", "BEF 1 B.C.", true},
        {"44 B.C.", "AFT 10 B.C.", false},
        {"44 B.C.", "BET 50 B.C. AND 40 B.C.", true},
        {"@#DJULIAN@ 1 JAN 1700", "11 JAN 1700", true},
        {"@#DJULIAN@ 1 JAN 1700", "1 JAN 1700", false},
        {"12 MAR 1850", "ABT @#DJULIAN@ 1847", true},
    };
    for (const TwoDates& c : cases)
        EXPECT_EQ(gedDate(c.a).Matches(gedDate(c.b)), c.expected) << describe(c.a, c.b);
    // A search without a year still matches by its fields: any March.
    TDate march;
    march.month = 3;
    EXPECT_TRUE(gedDate("12 MAR 1850").Matches(march));
    EXPECT_FALSE(gedDate("12 APR 1850").Matches(march));
}

TEST(DateDaysTest, MonthArithmeticOfEachCalendar)
{
    // 1700 is a leap year only in the Julian calendar, because the Gregorian one skips centuries
    // not divisible by 400.
    EXPECT_EQ(DaysInCalendarMonth(calJulian, 2, 1700), 29);
    EXPECT_EQ(DaysInCalendarMonth(calGregorian, 2, 1700), 28);
    // These functions count years astronomically, with 1 B.C. as year 0, which the Gregorian rule
    // makes a leap year.
    EXPECT_EQ(DaysInCalendarMonth(calGregorian, 2, AstronomicalYear(1, true)), 29); // 1 B.C.
    EXPECT_EQ(DaysInCalendarMonth(calFrench, 13, 3), 6);
    EXPECT_EQ(DaysInCalendarMonth(calFrench, 13, 4), 5);
    // Zero days says that the month does not exist in that year; 5779 is a leap year and has it.
    EXPECT_EQ(DaysInCalendarMonth(calHebrew, 7, 5778), 0);
    EXPECT_EQ(DaysInCalendarMonth(calHebrew, 7, 5779), 29);
    int month = 6;
    std::int64_t year = 5778;
    // Month and year are changed in place. The year stays 5778 here and goes up only in the next
    // call, when month 13 wraps round to 1.
    NextCalendarMonth(calHebrew, month, year);
    EXPECT_EQ(month, 8); // no Adar II in a common year
    month = 13;
    NextCalendarMonth(calHebrew, month, year);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(year, 5779);
    std::uint16_t written = 0;
    bool bc = false;
    // The written year is 1 - (-43) = 44 with the B.C. flag set. The assertion stops the test on
    // failure, since the two outputs mean something only on success.
    ASSERT_TRUE(FromAstronomicalYear(-43, written, bc));
    EXPECT_EQ(written, 44);
    EXPECT_TRUE(bc);
    EXPECT_EQ(GregorianYearOfDay(2458018), 2017);
    // The conversion takes the written year -1, while the answer is astronomical, so the same year
    // comes back as 0.
    EXPECT_EQ(GregorianYearOfDay(GregorianToSDN(31, 12, -1)), 0);
}

} // namespace
} // namespace tuvo
