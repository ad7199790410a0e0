/*
 * Checks ages in both directions: read from and written to GEDCOM text, computed as the distance
 * between two dates, and added to a date to get another. An age has a relation plus years, months
 * and days, and it also remembers which parts were given, so that a written 0 is not lost. Date
 * arithmetic depends on the calendar, the era and the month lengths, so most tests are tables of
 * cases that sit on such a boundary. The small builders below create dates and ages for the
 * tables.
 */
#include "model/Age.h"
#include "model/Date.h"
#include "tests/model/DateFixtures.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Leaves calendar, era and relation at their defaults. A 0 stands for a part that is not known.
TDate dmy(int d, int m, int y)
{
    TDate date;
    date.day = std::uint16_t(d);
    date.month = std::uint16_t(m);
    date.year = std::uint16_t(y);
    return date;
}

TAge age(const char* text)
{
    TAge a;
    a.SetGEDstr(QString::fromLatin1(text));
    return a;
}

struct AgeText {
    const char* text;
    TAgeRelation relation;
    int years, months, days;
    const char* written;
};

TEST(AgeTest, ReadsAndWritesGedcomTexts)
{
    // Output is normalised: parts come in the order y, m, d whatever the input order, and keywords
    // are written in capitals. A bare number means years, so "12" becomes "12y". A number with an
    // unknown unit is dropped while the rest is kept ("5x 3m" gives "3m"), and a number too large
    // for an int is held at 2147483647.
    const AgeText cases[] = {
        {"< 1y", rel_less, 1, 0, 0, "< 1y"},
        {"infant", rel_infant, 0, 0, 0, "INFANT"},
        {"CHILD", rel_child, 0, 0, 0, "CHILD"},
        {"stillborn", rel_stillborn, 0, 0, 0, "STILLBORN"},
        {"5Y 3M", rel_exact, 5, 3, 0, "5y 3m"},
        {"3m", rel_exact, 0, 3, 0, "3m"},
        {"2d 5y", rel_exact, 5, 0, 2, "5y 2d"},
        {"12", rel_exact, 12, 0, 0, "12y"},
        {">5y 3m 2d", rel_more, 5, 3, 2, "> 5y 3m 2d"},
        {"5x 3m", rel_exact, 0, 3, 0, "3m"},
        // Units apart from their numbers and in words, as some files write them.
        {"3 months", rel_exact, 0, 3, 0, "3m"},
        {"42 years 6 months", rel_exact, 42, 6, 0, "42y 6m"},
        {"< 2 y 10 d", rel_less, 2, 0, 10, "< 2y 10d"},
        {"", rel_exact, 0, 0, 0, ""},
        {"abc", rel_exact, 0, 0, 0, ""},
        {"99999999999y", rel_exact, 2147483647, 0, 0, "2147483647y"},
        // A part given as 0 says something (under a year, under a day) and is kept.
        {"0y", rel_exact, 0, 0, 0, "0y"},
        {"0d", rel_exact, 0, 0, 0, "0d"},
        {"0", rel_exact, 0, 0, 0, "0y"},
        {"5y 0m", rel_exact, 5, 0, 0, "5y 0m"},
        {"< 0y 3m", rel_less, 0, 3, 0, "< 0y 3m"},
    };
    for (const AgeText& c : cases) {
        const TAge a = age(c.text);
        EXPECT_EQ(a.relation, c.relation) << c.text;
        EXPECT_EQ(a.years, c.years) << c.text;
        EXPECT_EQ(a.months, c.months) << c.text;
        EXPECT_EQ(a.days, c.days) << c.text;
        EXPECT_EQ(a.GetGEDstr(), c.written) << c.text;
    }
}

TEST(AgeTest, AnAgeOfZeroIsGiven)
{
    EXPECT_TRUE(age("0y").given());
    EXPECT_TRUE(age("CHILD").given());
    EXPECT_FALSE(age("").given());
    EXPECT_FALSE(age("abc").given());
    TAge a = age("0d");
    // Empty text must also erase the memory that days were given, or the age would still be
    // written as "0d".
    a.SetGEDstr(u"");
    EXPECT_EQ(a.GetGEDstr(), QString());
}

// The result tells whether the stored age differs from before, not whether the text does: "child"
// after "CHILD" is the same age and reports no change.
TEST(AgeTest, SetterReportsEveryChange)
{
    TAge a;
    EXPECT_TRUE(a.SetGEDstr(u"5y"));
    EXPECT_FALSE(a.SetGEDstr(u"5y"));
    EXPECT_TRUE(a.SetGEDstr(u"> 5y")); // only the relation
    EXPECT_TRUE(a.SetGEDstr(u"CHILD"));
    EXPECT_FALSE(a.SetGEDstr(u"child"));
}

TEST(AgeTest, FieldPaths)
{
    TAge half;
    // Set directly, without the parser. YEARS then reads "0" because the age has another part,
    // whereas an age with nothing in it gives an empty text and a count of 0.
    half.months = 6;
    EXPECT_EQ(half.GetInfo(u"YEARS"), "0");
    EXPECT_EQ(half.GetInfo(u"MONTHS"), "6");
    EXPECT_EQ(half.GetInfo(u"OTHER"), "");
    EXPECT_EQ(half.GetInfoCount(u"YEARS"), 1);
    const TAge empty;
    EXPECT_EQ(empty.GetInfo(u"YEARS"), "");
    EXPECT_EQ(empty.GetInfoCount(u"YEARS"), 0);
    // Paths that are no field names pass through: the tag comes back unchanged, and quoted text
    // comes back without its quotes.
    EXPECT_EQ(empty.GetInfo(u"<NEWLINE>"), "<NEWLINE>");
    EXPECT_EQ(empty.GetInfo(u"\"quoted\""), "quoted");
    // isempty looks at the numbers only. CHILD has none, so it is empty here although given() is
    // true for it.
    EXPECT_TRUE(age("CHILD").isempty());
}

struct Diff {
    TDate older, newer;
    int years, months, days;
};

TEST(AgeTest, CalcDiff)
{
    // Negative days borrow the length of the month before the newer date. For 12 MAR 1850 to 11
    // MAR 1851 that is 11 - 12 = -1, plus 28 for February, giving 27 days; the borrowed month
    // turns 1 year 0 months into 11 months. From 31 JAN to 1 MAR 1852 one borrow is not enough: 1
    // - 31 + 29 = -1, then plus 31 for January gives 30.
    const Diff cases[] = {
        {dmy(12, 3, 1850), dmy(11, 3, 1851), 0, 11, 27},
        {dmy(29, 2, 1852), dmy(28, 2, 1853), 0, 11, 30},
        {dmy(11, 3, 1851), dmy(12, 3, 1850), 0, 11, 27}, // newer before older: still positive
        {dmy(31, 1, 1852), dmy(1, 3, 1852), 0, 0, 30},   // needs two borrows
        {dmy(31, 1, 1900), dmy(1, 3, 1900), 0, 0, 29},   // 1900: no leap day
        {dmy(1, 1, 1600), dmy(1, 3, 1600), 0, 2, 0},
        {dmy(15, 2, 1700), dmy(14, 3, 1700), 0, 0, 27}, // 1700: no leap day
        {dmy(15, 2, 1600), dmy(14, 3, 1600), 0, 0, 28}, // 1600: leap day
        {dmy(15, 2, 2000), dmy(14, 3, 2000), 0, 0, 28}, // 2000: leap day
        {dmy(31, 12, 1999), dmy(1, 1, 2000), 0, 0, 1},
        {dmy(1, 6, 1900), dmy(1, 6, 2000), 100, 0, 0},
        {dmy(5, 5, 1850), dmy(5, 5, 1850), 0, 0, 0},
    };
    for (const Diff& c : cases) {
        TAge a;
        // Set beforehand to show that CalcDiff fills in the numbers and leaves the relation alone.
        a.relation = rel_more;
        a.CalcDiff(c.older, c.newer);
        EXPECT_EQ(a.years, c.years) << c.older.GetGEDstr().toStdString() << " "
                                    << c.newer.GetGEDstr().toStdString();
        EXPECT_EQ(a.months, c.months)
            << c.older.GetGEDstr().toStdString() << " " << c.newer.GetGEDstr().toStdString();
        EXPECT_EQ(a.days, c.days) << c.older.GetGEDstr().toStdString() << " "
                                  << c.newer.GetGEDstr().toStdString();
        EXPECT_EQ(a.relation, rel_more);
    }
}

TEST(AgeTest, CalcDiffNeedsFullDates)
{
    // The first date has no day, so nothing is computed and the age keeps its old 5 years instead
    // of being cleared.
    TAge a = age("5y");
    a.CalcDiff(dmy(0, 3, 1850), dmy(1, 3, 1860));
    EXPECT_EQ(a.years, 5);
    EXPECT_EQ(a.months, 0);
}

struct Add {
    TDateCalendar calendar;
    TDate date;
    TAge age;
    TDate result;
};

// Fills the numbers directly, without going through the text parser.
TAge ymd(int y, int m, int d)
{
    TAge a;
    a.years = y;
    a.months = m;
    a.days = d;
    return a;
}

TDate bc(TDate date)
{
    date.isbc = true;
    return date;
}

TEST(AgeTest, AddToDateCountsTheMonthsOfTheDatesCalendar)
{
    // Years and months are added first, then days that do not fit run over into the next month. 31
    // JAN 1850 plus one month is 31 February, which has 28 days, so it becomes 3 March. 1 JAN 1850
    // plus 400 days uses 365 to reach 1 JAN 1851; the other 35 lead to 5 February.
    const Add cases[] = {
        {calGregorian, dmy(31, 1, 1850), ymd(0, 1, 0), dmy(3, 3, 1850)},
        {calGregorian, dmy(25, 2, 1900), ymd(0, 0, 10), dmy(7, 3, 1900)},
        {calGregorian, dmy(25, 2, 2000), ymd(0, 0, 10), dmy(6, 3, 2000)},
        {calGregorian, dmy(25, 2, 1600), ymd(0, 0, 10), dmy(6, 3, 1600)},
        {calGregorian, dmy(25, 2, 1700), ymd(0, 0, 10), dmy(7, 3, 1700)},
        {calGregorian, dmy(20, 12, 1999), ymd(0, 0, 12), dmy(1, 1, 2000)},
        {calGregorian, dmy(1, 11, 1850), ymd(1, 3, 0), dmy(1, 2, 1852)},
        {calGregorian, dmy(1, 1, 1850), ymd(0, 0, 400), dmy(5, 2, 1851)},
        {calGregorian, dmy(0, 0, 1850), ymd(5, 3, 10), dmy(0, 0, 1855)},    // never a day without a month
        {calGregorian, dmy(12, 3, 0), ymd(5, 0, 0), dmy(12, 3, 0)},         // no year to count from
        {calGregorian, bc(dmy(15, 3, 44)), ymd(50, 0, 0), dmy(15, 3, 7)},   // 1 B.C. is followed by 1 A.D.
        {calGregorian, bc(dmy(25, 2, 1)), ymd(0, 0, 10), bc(dmy(6, 3, 1))}, // 1 B.C. is a leap year
        {calJulian, dmy(25, 2, 1700), ymd(0, 0, 10), dmy(6, 3, 1700)},      // Julian leap year
        {calJulian, dmy(25, 2, 1900), ymd(0, 0, 10), dmy(6, 3, 1900)},
        {calJulian, dmy(25, 2, 1901), ymd(0, 0, 10), dmy(7, 3, 1901)},
        {calFrench, dmy(1, 12, 3), ymd(0, 1, 0), dmy(1, 13, 3)},     // the complementary days
        {calFrench, dmy(1, 13, 3), ymd(0, 0, 6), dmy(1, 1, 4)},      // six of them in year III
        {calFrench, dmy(1, 13, 4), ymd(0, 0, 5), dmy(1, 1, 5)},      // five in year IV
        {calHebrew, dmy(1, 6, 5778), ymd(0, 1, 0), dmy(1, 8, 5778)}, // no Adar II in 5778
        {calHebrew, dmy(1, 6, 5779), ymd(0, 1, 0), dmy(1, 7, 5779)},
        {calHebrew, dmy(1, 13, 5778), ymd(0, 1, 0), dmy(1, 1, 5779)},
        {calHebrew, dmy(20, 1, 5778), ymd(0, 0, 15), dmy(5, 2, 5778)}, // Tishri has 30 days
    };
    for (const Add& c : cases) {
        TDate d = c.date;
        // Set to something other than an exact date, to show that adding an age keeps the relation
        // of the date.
        d.relation = rel_about;
        d.calendar = c.calendar;
        // Changes d in place, which is why the loop works on a copy of the table's date.
        c.age.AddToDate(d);
        const std::string what =
            c.date.GetGEDstr().toStdString() + " in calendar " + std::to_string(c.calendar);
        EXPECT_EQ(d.day, c.result.day) << what;
        EXPECT_EQ(d.month, c.result.month) << what;
        EXPECT_EQ(d.year, c.result.year) << what;
        EXPECT_EQ(d.isbc, c.result.isbc) << what;
        EXPECT_EQ(d.relation, rel_about);
        EXPECT_EQ(d.calendar, c.calendar);
    }
}

struct CalendarDiff {
    const char* older;
    const char* newer;
    int years, months, days;
};

TEST(AgeTest, CalcDiffAcrossCalendarsAndEras)
{
    // Two Julian dates are counted in Julian months: 14 - 15 + 29 = 28 days. Converted to
    // Gregorian they would be 25 February and 25 March, exactly one month. The Hebrew pair, in
    // contrast, is compared by its Gregorian days, 21 SEP 2017 and 10 SEP 2018: 10 - 21 + 31 = 20
    // days, and 11 months. There is no year 0, so 44 B.C. to A.D. 1 is 44 years.
    const CalendarDiff cases[] = {
        {"@#DJULIAN@ 15 FEB 1700", "@#DJULIAN@ 14 MAR 1700", 0, 0, 28}, // Julian leap day
        {"@#DJULIAN@ 1 JAN 1700", "11 JAN 1700", 0, 0, 0},              // the same day
        {"@#DJULIAN@ 1 MAR 1700", "1 MAR 1700", 0, 0, 11},
        {"@#DHEBREW@ 1 TSH 5778", "21 SEP 2018", 1, 0, 0},             // 21 SEP 2017
        {"@#DHEBREW@ 1 TSH 5778", "@#DHEBREW@ 1 TSH 5779", 0, 11, 20}, // 21 SEP 2017 to 10 SEP 2018
        {"@#DFRENCH R@ 1 VEND 3", "22 SEP 1795", 1, 0, 0},
        {"15 MAR 44 B.C.", "15 MAR 1", 44, 0, 0},
        {"1 JAN 1 B.C.", "1 JAN 1", 1, 0, 0},
    };
    for (const CalendarDiff& c : cases) {
        TAge a;
        a.CalcDiff(test::gedDate(c.older), test::gedDate(c.newer));
        const std::string what = std::string(c.older) + " to " + c.newer;
        EXPECT_EQ(a.years, c.years) << what;
        EXPECT_EQ(a.months, c.months) << what;
        EXPECT_EQ(a.days, c.days) << what;
    }
    // A date that is no day of its calendar gives no age.
    TAge a = age("5y");
    // Tevet has 29 days, so the 30th does not exist and the age set before must stay as it was.
    a.CalcDiff(test::gedDate("@#DHEBREW@ 30 TVT 5778"), test::gedDate("1 JAN 2020"));
    EXPECT_EQ(a.years, 5);
}

TEST(AgeTest, DaysInMonth)
{
    // Gregorian rule: 1700 and 1900 can be divided by 100 but not by 400 and have no leap day;
    // 1600 and 2000 have one.
    EXPECT_EQ(daysinmonth(2, 1900), 28);
    EXPECT_EQ(daysinmonth(2, 2000), 29);
    EXPECT_EQ(daysinmonth(2, 1600), 29);
    EXPECT_EQ(daysinmonth(2, 1700), 28);
    EXPECT_EQ(daysinmonth(2, 1852), 29);
    EXPECT_EQ(daysinmonth(4, 1850), 30);
    EXPECT_EQ(daysinmonth(12, 1850), 31);
    // A month outside 1 to 12 gives 0, so callers must not take the result as a length without
    // checking the month.
    EXPECT_EQ(daysinmonth(13, 1850), 0);
    EXPECT_EQ(daysinmonth(0, 1850), 0);
}

} // namespace
} // namespace tuvo
