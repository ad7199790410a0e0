/*
 * Tests the month grid of a Julian calendar without any window. A date is set as a whole, by
 * single elements or by steps of a month or year, and the grid must then place the days under
 * their weekdays and keep the date possible. Refused values return false and leave the date as it
 * was. One test replaces the clock that the whole program uses and has to put it back.
 */
#include "model/JulianCalendar.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

struct MonthStart {
    int month;
    int weekday; // of day 1, 0 Sunday
};

// The months of the Julian year 1582 whose first day falls on each weekday
// (1 March 1582 was a Thursday).
constexpr MonthStart kMonths1582[] = {
    {4, 0}, {1, 1}, {5, 2}, {8, 3}, {2, 4}, {6, 5}, {9, 6},
};

TEST(JulianCalendar, FirstDayStandsUnderItsWeekdayForEveryStartOfWeek)
{
    for (int start = 0; start <= 6; ++start) {
        for (const MonthStart& m : kMonths1582) {
            TJulianCalendarModel grid;
            grid.SetStartOfWeek(start);
            ASSERT_TRUE(grid.SetCalendarDate(1582, m.month, 1));
            // Adding 7 keeps the remainder from going negative: a month starting on Tuesday (2) in
            // a week starting on Wednesday (3) gives (2 - 3 + 7) % 7 = 6, the last column.
            const int column = (m.weekday - start + 7) % 7;
            EXPECT_EQ(grid.SelectedRow(), 1) << start << " " << m.month;
            EXPECT_EQ(grid.SelectedColumn(), column) << start << " " << m.month;
            EXPECT_EQ(grid.DayAt(1, column), 1);
            EXPECT_EQ(grid.WeekdayOfColumn(column), m.weekday);
            if (column > 0) {
                // A cell without a day reads as 0.
                EXPECT_EQ(grid.DayAt(1, column - 1), 0);
            }
            // The last day follows on, and nothing after it.
            const int last = TJulianCalendarModel::DaysPerMonth(1582, m.month);
            // Cells count from 0 along the weeks, and day rows from 1. January 1582 in a week from
            // Sunday starts in column 1, so its day 31 is cell 31, which is row 5, column 3.
            const int cell = column + last - 1;
            EXPECT_EQ(grid.DayAt(cell / 7 + 1, cell % 7), last) << start << " " << m.month;
            // Six weeks of seven cells make 42, so this keeps the lookup inside the grid.
            if (cell + 1 < 42) {
                EXPECT_EQ(grid.DayAt((cell + 1) / 7 + 1, (cell + 1) % 7), 0);
            }
        }
    }
}

TEST(JulianCalendar, March1582FromMondayBeginsInTheFourthColumn)
{
    TJulianCalendarModel grid;
    grid.SetStartOfWeek(1);
    grid.SetCalendarDate(1582, 3, 1);
    EXPECT_EQ(grid.SelectedColumn(), 3);
    // In the first week the offset plus the column gives the day: -2 + 3 = 1.
    EXPECT_EQ(grid.MonthOffset(), -2);
}

TEST(JulianCalendar, TwentyNinthOfFebruary1700)
{
    // Every year divisible by 4 is a leap year here, so 1700 has a 29 February that the Gregorian
    // calendar lacks.
    EXPECT_EQ(TJulianCalendarModel::DaysPerMonth(1700, 2), 29);
    EXPECT_EQ(TJulianCalendarModel::DaysPerMonth(1701, 2), 28);
    TJulianCalendarModel grid;
    ASSERT_TRUE(grid.SetCalendarDate(1700, 2, 1));
    // The elements are numbered 1 for the year, 2 for the month and 3 for the day.
    EXPECT_TRUE(grid.SetDateElement(3, 29));
    EXPECT_EQ(grid.Day(), 29);
    EXPECT_TRUE(grid.CanSelectCell(grid.SelectedRow(), grid.SelectedColumn()));
    EXPECT_EQ(grid.DayAt(grid.SelectedRow(), grid.SelectedColumn()), 29);

    EXPECT_TRUE(grid.NextYear());
    EXPECT_EQ(grid.Year(), 1701);
    EXPECT_EQ(grid.Month(), 2);
    // 1701 has no 29 February, so the step succeeds with the day cut to 28 instead of running into
    // March.
    EXPECT_EQ(grid.Day(), 28);
}

TEST(JulianCalendar, MonthStepsKeepTheDayWhenItExists)
{
    struct Case {
        int year, month, day;
        bool forward;
        int toYear, toMonth, toDay;
    };
    // The day is cut only when the new month is too short. The end of a month has no special
    // meaning: 30 April leads to 30 May, not to the 31st.
    const Case cases[] = {
        {1701, 1, 31, true, 1701, 2, 28},   {1700, 1, 31, true, 1700, 2, 29},
        {1700, 4, 30, true, 1700, 5, 30},   {1700, 12, 15, true, 1701, 1, 15},
        {1700, 1, 15, false, 1699, 12, 15}, {1700, 3, 31, false, 1700, 2, 29},
    };
    for (const Case& c : cases) {
        TJulianCalendarModel grid;
        ASSERT_TRUE(grid.SetCalendarDate(c.year, c.month, c.day));
        EXPECT_TRUE(c.forward ? grid.NextMonth() : grid.PrevMonth());
        EXPECT_EQ(grid.Year(), c.toYear);
        EXPECT_EQ(grid.Month(), c.toMonth);
        EXPECT_EQ(grid.Day(), c.toDay);
    }
}

TEST(JulianCalendar, ImpossibleValuesChangeNothing)
{
    TJulianCalendarModel grid;
    ASSERT_TRUE(grid.SetCalendarDate(1750, 6, 30));
    EXPECT_FALSE(grid.SetDateElement(2, 13));
    EXPECT_FALSE(grid.SetDateElement(3, 0));
    EXPECT_FALSE(grid.SetDateElement(3, 31));
    EXPECT_FALSE(grid.SetDateElement(1, 0));
    // False means that nothing changed, so it covers a value equal to the present one as well as
    // an impossible one.
    EXPECT_FALSE(grid.SetDateElement(2, 6)); // unchanged
    EXPECT_FALSE(grid.SetCalendarDate(1751, 2, 29));
    EXPECT_EQ(grid.Year(), 1750);
    EXPECT_EQ(grid.Month(), 6);
    EXPECT_EQ(grid.Day(), 30);
    // A month change to a shorter month keeps the date possible.
    EXPECT_TRUE(grid.SetDateElement(2, 2));
    EXPECT_EQ(grid.Day(), 28);
    // Setting a date explicitly has ended the following of today's date.
    EXPECT_FALSE(grid.UseCurrentDate());
}

TEST(JulianCalendar, ShowsTodayInTheJulianCalendar)
{
    // The clock must be in place before the grid is made, because a new grid takes today's date at
    // once.
    installClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 14), QTime(12, 0))));
    TJulianCalendarModel grid;
    EXPECT_EQ(grid.Year(), 2024);
    EXPECT_EQ(grid.Month(), 3);
    EXPECT_EQ(grid.Day(), 1); // 13 days behind
    grid.SetDateElement(1, 1900);
    grid.SetUseCurrentDate(true);
    EXPECT_EQ(grid.Year(), 2024);
    // The replaced clock would otherwise stay in force for the tests that run afterwards.
    resetClock();
}

TEST(JulianCalendar, ReadOnlyGridSelectsNothing)
{
    TJulianCalendarModel grid;
    grid.SetCalendarDate(1700, 2, 10);
    EXPECT_TRUE(grid.CanSelectCell(grid.SelectedRow(), grid.SelectedColumn()));
    // Cell (6, 6) is the last of the grid, where no month can reach: even 31 days starting in
    // column 6 end at cell 36 of 0 to 41.
    EXPECT_FALSE(grid.CanSelectCell(6, 6));
    grid.SetReadOnly(true);
    EXPECT_FALSE(grid.CanSelectCell(grid.SelectedRow(), grid.SelectedColumn()));
}

} // namespace
} // namespace tuvo
