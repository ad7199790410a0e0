/*
 * Checks the day-number conversions for the Gregorian, Julian, Hebrew and French Republican
 * calendars in three ways: against Qt's calendars, against known fixed days, and by round trips
 * from day number to date and back. The Gregorian and Julian tests share one helper that takes the
 * pair of conversions as function pointers. Impossible dates are expected to give 0, and day
 * numbers a calendar does not cover a default TCalendarDay. The tests share no data, but the last
 * one relies on being the first caller of InitDateConversion in the process.
 */
#include "model/DateConversion.h"

#include <QCalendar>
#include <QDate>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TCalendarDay cd(int d, int m, int y)
{
    return {d, m, y};
}

// Qt's proleptic calendars have no year 0 either, so their years compare directly.
void compareWithQt(QCalendar::System system, std::int32_t (*toSdn)(std::int32_t, std::int32_t, std::int32_t),
                   TCalendarDay (*fromSdn)(std::int32_t))
{
    const QCalendar cal(system);
    int failures = 0;
    // The step of 97 days samples about 55,700 days, from day 1 to beyond the year 10000. The loop
    // ends after five failures, so one wrong rule does not flood the output.
    for (std::int32_t sdn = 1; sdn < 5'400'000 && failures < 5; sdn += 97) {
        const QDate q = QDate::fromJulianDay(sdn);
        const QCalendar::YearMonthDay ymd = cal.partsFromDate(q);
        const TCalendarDay ours = fromSdn(sdn);
        // Each direction is compared with Qt's own parts, not only with the other direction, so
        // two errors that cancel out in a round trip still show.
        if (ours != cd(ymd.day, ymd.month, ymd.year) || toSdn(ymd.day, ymd.month, ymd.year) != sdn) {
            ++failures;
            ADD_FAILURE() << "SDN " << sdn << ": ours " << ours.day << "." << ours.month << "." << ours.year
                          << ", Qt " << ymd.day << "." << ymd.month << "." << ymd.year;
        }
    }
}

TEST(CalendarConversionTest, GregorianMatchesQtOverTheWholeRange)
{
    compareWithQt(QCalendar::System::Gregorian, &GregorianToSDN, &SDNtoGregorian);
}

TEST(CalendarConversionTest, JulianMatchesQtOverTheWholeRange)
{
    compareWithQt(QCalendar::System::Julian, &JulianToSDN, &SDNtoJulian);
}

TEST(CalendarConversionTest, FixedGregorianAndJulianValues)
{
    // The Julian 4 October 1582 is the day before the Gregorian 15 October 1582, so the numbers
    // are neighbours although the written dates are eleven days apart.
    EXPECT_EQ(GregorianToSDN(15, 10, 1582), 2299161);
    EXPECT_EQ(JulianToSDN(4, 10, 1582), 2299160);
    EXPECT_EQ(SDNtoGregorian(2299161), cd(15, 10, 1582));
    // Year -1 comes directly before year 1 and is a leap year: 1721425 - 1721060 + 1 = 366 days,
    // and the next day, 1721426, is 1 January of year 1.
    EXPECT_EQ(GregorianToSDN(1, 1, -1), 1721060);
    EXPECT_EQ(GregorianToSDN(31, 12, -1), 1721425);
    EXPECT_EQ(SDNtoGregorian(1721426), cd(1, 1, 1));
    EXPECT_EQ(SDNDayOFWeek(2299161), 6); // a Friday
    EXPECT_EQ(SDNtoGregorian(1), cd(25, 11, -4714));
    EXPECT_EQ(SDNtoJulian(1), cd(2, 1, -4713));
}

TEST(CalendarConversionTest, OutOfRangeInputsGiveZero)
{
    EXPECT_EQ(GregorianToSDN(1, 1, 0), 0);
    EXPECT_EQ(GregorianToSDN(1, 13, 1850), 0);
    EXPECT_EQ(GregorianToSDN(32, 1, 1850), 0);
    EXPECT_EQ(GregorianToSDN(0, 1, 1850), 0);
    // Day 1 is 25 November -4714, so this date would be day 0, the same value that reports a
    // failure. The Julian 1 January -4713 below is that same day.
    EXPECT_EQ(GregorianToSDN(24, 11, -4714), 0);
    EXPECT_EQ(JulianToSDN(1, 1, -4713), 0);
    EXPECT_EQ(JulianToSDN(31, 12, -4714), 0);
    EXPECT_EQ(JulianToSDN(1, 0, 1850), 0);
    EXPECT_EQ(SDNtoGregorian(0), TCalendarDay{});
    EXPECT_EQ(SDNtoJulian(-5), TCalendarDay{});
    EXPECT_EQ(HebrewToSDN(1, 14, 5778), 0);
    EXPECT_EQ(HebrewToSDN(1, 0, 5778), 0);
    EXPECT_EQ(HebrewToSDN(31, 1, 5778), 0);
    EXPECT_EQ(HebrewToSDN(1, 1, 0), 0);
    // One day before 1 Tishri of year 1, which is day 347998.
    EXPECT_EQ(SDNtoHebrew(347997), TCalendarDay{});
    // Only this direction stops after year 14; SDNToFrench goes on to year 15, as the
    // FrenchRepublican test shows.
    EXPECT_EQ(FrenchToSDN(1, 1, 15), 0);
    EXPECT_EQ(FrenchToSDN(1, 1, 0), 0);
    EXPECT_EQ(SDNToFrench(2375839), TCalendarDay{});
}

TEST(CalendarConversionTest, HebrewFixedValues)
{
    struct Case {
        TCalendarDay hebrew;
        QDate gregorian;
    };
    // Months count from Tishri as 1. Number 7 belongs to Adar II and is left out in a common year,
    // so Passover is in month 8 in both kinds of year.
    const Case cases[] = {
        {cd(1, 1, 5778), QDate(2017, 9, 21)},  // Rosh Hashana 5778
        {cd(1, 1, 5785), QDate(2024, 10, 3)},  // Rosh Hashana 5785
        {cd(15, 8, 5784), QDate(2024, 4, 23)}, // Passover 5784
        {cd(14, 7, 5784), QDate(2024, 3, 24)}, // Purim in a leap year: Adar II
        {cd(14, 6, 5783), QDate(2023, 3, 7)},  // Purim in a common year: Adar
        {cd(10, 1, 5784), QDate(2023, 9, 25)}, // Yom Kippur 5784
        {cd(25, 3, 5784), QDate(2023, 12, 8)}, // Hanukkah 5784
    };
    for (const Case& c : cases) {
        const auto sdn = std::int32_t(c.gregorian.toJulianDay());
        EXPECT_EQ(HebrewToSDN(c.hebrew.day, c.hebrew.month, c.hebrew.year), sdn) << c.hebrew.year;
        EXPECT_EQ(SDNtoHebrew(sdn), c.hebrew) << c.hebrew.year;
    }
    EXPECT_TRUE(HebrewYearHas13Months(5784));
    EXPECT_FALSE(HebrewYearHas13Months(5783));
}

// Every day maps to a date that maps back, the days of a year run without gaps, and
// the year lengths are the six the calendar allows.
TEST(CalendarConversionTest, HebrewRoundTripsAndYearLengths)
{
    const std::int32_t first = HebrewToSDN(1, 1, 1);
    ASSERT_EQ(first, 347998);
    TCalendarDay previous = SDNtoHebrew(first);
    EXPECT_EQ(previous, cd(1, 1, 1));
    std::int32_t yearStart = first;
    for (std::int32_t sdn = first + 1; sdn < 2'600'000; ++sdn) {
        const TCalendarDay d = SDNtoHebrew(sdn);
        ASSERT_EQ(HebrewToSDN(d.day, d.month, d.year), sdn) << sdn;
        // Any day that does not simply follow its predecessor must open a new month, and the month
        // it closes must have reached at least day 29.
        if (d.day != previous.day + 1) {
            ASSERT_EQ(d.day, 1) << sdn;
            ASSERT_GE(previous.day, 29) << sdn;
            if (d.month == 1) {
                ASSERT_EQ(d.year, previous.year + 1);
                const int length = sdn - yearStart;
                // Here d already lies in the new year, so the length just measured belongs to
                // previous.year and has to be judged by that year's leap rule.
                const bool leap = HebrewYearHas13Months(previous.year);
                ASSERT_TRUE(leap ? (length >= 383 && length <= 385) : (length >= 353 && length <= 355))
                    << previous.year << " " << length;
                yearStart = sdn;
            } else {
                // In a common year month 6 is followed by 8. This branch is not a new year, so
                // d.year is also the year of the month just ended.
                const int expectedMonth =
                    previous.month == 6 && !HebrewYearHas13Months(d.year) ? 8 : previous.month + 1;
                ASSERT_EQ(d.month, expectedMonth) << sdn;
            }
        }
        previous = d;
    }
}

TEST(CalendarConversionTest, FrenchRepublican)
{
    EXPECT_EQ(SDNToFrench(2375840), cd(1, 1, 1));
    EXPECT_EQ(SDNToFrench(2380588), cd(1, 1, 14));
    // Twelve months of 30 days come before the complementary days: 2376570 + 360 = 2376930.
    EXPECT_EQ(FrenchToSDN(1, 13, 3), 2376930);
    EXPECT_EQ(FrenchToSDN(1, 1, 3), 2376570);
    EXPECT_EQ(GregorianToSDN(22, 9, 1792), FrenchToSDN(1, 1, 1));
    // 18 Brumaire VIII was 9 November 1799.
    EXPECT_EQ(FrenchToSDN(18, 2, 8), GregorianToSDN(9, 11, 1799));
    for (int y : {3, 7, 11, 15, 20, 400})
        EXPECT_TRUE(FrenchYearIsLeap(y)) << y;
    for (int y : {1, 4, 16, 19, 21, 100})
        EXPECT_FALSE(FrenchYearIsLeap(y)) << y;

    // Every day of the years in force maps back; the complementary days are 5 or 6.
    for (std::int32_t sdn = 2375840; sdn < FrenchToSDN(1, 1, 14) + 365; ++sdn) {
        const TCalendarDay d = SDNToFrench(sdn);
        ASSERT_EQ(FrenchToSDN(d.day, d.month, d.year), sdn) << sdn;
        if (d.month == 13) {
            ASSERT_LE(d.day, FrenchYearIsLeap(d.year) ? 6 : 5);
        }
    }
    // Beyond year XIV the count goes on.
    EXPECT_EQ(SDNToFrench(FrenchToSDN(1, 1, 14) + 365).year, 15);
}

TEST(CalendarConversionTest, SelfTestPassesAndRunsOnce)
{
    EXPECT_NO_THROW(DateConversionSelfTest());
    // No other test of this program starts the conversion, so the first call here runs the
    // self-test and every later call returns without running it again.
    bool first = false;
    EXPECT_NO_THROW(first = InitDateConversion());
    EXPECT_TRUE(first);
    // Starts as the opposite of the expected answer, as first did above, so a call that throws
    // before assigning cannot pass the check.
    bool again = true;
    EXPECT_NO_THROW(again = InitDateConversion());
    EXPECT_FALSE(again);
}

} // namespace
} // namespace tuvo
