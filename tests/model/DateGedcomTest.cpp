/*
 * Checks how dates are read from GEDCOM text and written back, together with comparing, checking
 * and converting them and the stamps for date and time. Fixed tables pin down single forms, while
 * generated dates and random texts are written, read again and compared. Reading and writing each
 * have shortcuts for common forms, so SetGEDstr is compared with FromGEDstrFull and GetGEDstr with
 * GEDstrFull. Written text is also judged by test::IsGedcomDateValue, which the last test checks
 * with lists of its own. The random sequences use fixed seeds unless an environment variable
 * changes them.
 */
#include "model/Date.h"
#include "model/PlainDate.h"
#include "tests/model/DateFixtures.h"
#include "tests/support/GedcomDateGrammar.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The setter's result is dropped because it reports whether the date changed and not whether the
// text was understood. A test for unreadable text has to look at the fields or the phrase.
TDate ged(const char* text)
{
    TDate d;
    d.SetGEDstr(QString::fromUtf8(text));
    return d;
}

// Sets the first value field by field without a check, so it can also build dates that no date
// text would give, such as a day without a month. The second value, the flags and the calendar
// keep their defaults until the test sets them.
TDate value(int day, int month, int year, TDateRelation relation = rel_none)
{
    TDate d;
    d.day = std::uint16_t(day);
    d.month = std::uint16_t(month);
    d.year = std::uint16_t(year);
    d.relation = relation;
    return d;
}

TEST(DateGedcomTest, WritesValuesAndQualifiers)
{
    EXPECT_EQ(value(3, 3, 1850, rel_about).GetGEDstr(), "ABT 3 MAR 1850");
    TDate dbl = value(0, 0, 1750);
    dbl.isdouble = true;
    EXPECT_EQ(dbl.GetGEDstr(), "1750/51");
    dbl.year = 1799;
    // The second half is the last two digits of the next year, and 1800 gives 00.
    EXPECT_EQ(dbl.GetGEDstr(), "1799/00");
    TDate bc = value(0, 0, 44);
    bc.isbc = true;
    EXPECT_EQ(bc.GetGEDstr(), "44 B.C.");
    TDate french = value(0, 13, 3);
    french.calendar = calFrench;
    // The calendar escape comes first, and the thirteenth French month has the word COMP.
    EXPECT_EQ(french.GetGEDstr(), "@#DFRENCH R@ COMP 3");
    TDate between = value(0, 0, 1850, rel_between);
    between.year2 = 1860;
    EXPECT_EQ(between.GetGEDstr(), "BET 1850 AND 1860");
    between.relation = rel_from_to;
    between.calendar = calJulian;
    // The escape is repeated before each value of a range, although the date holds a single
    // calendar for both.
    EXPECT_EQ(between.GetGEDstr(), "FROM @#DJULIAN@ 1850 TO @#DJULIAN@ 1860");
    EXPECT_EQ(TDate().GetGEDstr(), "");
    EXPECT_EQ(ged("MAR 44 B.C.").GetGEDstr(), "MAR 44 B.C.");
}

struct ReadCase {
    const char* text;
    TDateRelation relation;
    int day, month, year;
    int day2, month2, year2;
    TDateCalendar calendar;
};

TEST(DateGedcomTest, ReadsTexts)
{
    // This reader is stricter than the one for typed text. "XYZ 1850" leaves no year here, and
    // "1850 - 1860" gives just 1850 without a range. A month word can choose the calendar: "12
    // VEND 3" becomes French without an escape. With dots the month must stand before the year, so
    // 3.1850 has a month and 1850.3 has none.
    const ReadCase cases[] = {
        ReadCase{"BET 1850 AND 1860", rel_between, 0, 0, 1850, 0, 0, 1860, calGregorian},
        ReadCase{"1850 - 1860", rel_none, 0, 0, 1850, 0, 0, 0, calGregorian},
        ReadCase{"von 1850 bis 1860", rel_from_to, 0, 0, 1850, 0, 0, 1860, calGregorian},
        ReadCase{"ca. 1850", rel_about, 0, 0, 1850, 0, 0, 0, calGregorian},
        ReadCase{"ca, 1850", rel_about, 0, 0, 1850, 0, 0, 0, calGregorian},
        ReadCase{"1850?", rel_none, 0, 0, 1850, 0, 0, 0, calGregorian},
        ReadCase{"12 VEND 3", rel_none, 12, 1, 3, 0, 0, 0, calFrench},
        ReadCase{"INT 1850", rel_none, 0, 0, 1850, 0, 0, 0, calGregorian},
        ReadCase{"INT ABT 1850 (as stated)", rel_none, 0, 0, 1850, 0, 0, 0, calGregorian},
        ReadCase{"vor 12.03.1850", rel_before, 12, 3, 1850, 0, 0, 0, calGregorian},
        ReadCase{"12-3-1850", rel_none, 12, 3, 1850, 0, 0, 0, calGregorian},
        ReadCase{"03.1850", rel_none, 0, 3, 1850, 0, 0, 0, calGregorian},
        ReadCase{"MAR. 1850", rel_none, 0, 3, 1850, 0, 0, 0, calGregorian},
        ReadCase{"12 M\xc3\x84R 1850", rel_none, 12, 3, 1850, 0, 0, 0, calGregorian},
        ReadCase{"1 okt 1850", rel_none, 1, 10, 1850, 0, 0, 0, calGregorian},
        ReadCase{"FROM 1850 TO 1860", rel_from_to, 0, 0, 1850, 0, 0, 1860, calGregorian},
        ReadCase{"TO 1860", rel_to, 0, 0, 1860, 0, 0, 0, calGregorian},
        ReadCase{"1850 / B 1860", rel_from_to, 0, 0, 1850, 0, 0, 1860, calGregorian},
        ReadCase{"BEF", rel_none, 0, 0, 0, 0, 0, 0, calGregorian},
        ReadCase{"XYZ 1850", rel_none, 0, 0, 0, 0, 0, 0, calGregorian},
        ReadCase{"@#DROMAN@ 1850", rel_none, 0, 0, 0, 0, 0, 0, calGregorian},
        ReadCase{"nonsense", rel_none, 0, 0, 0, 0, 0, 0, calGregorian},
        // Calendar escapes are read, also before each value of a range.
        ReadCase{"@#DJULIAN@ 12 MAR 1750", rel_none, 12, 3, 1750, 0, 0, 0, calJulian},
        ReadCase{"ABT @#DGREGORIAN@ 1750", rel_about, 0, 0, 1750, 0, 0, 0, calGregorian},
        ReadCase{"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710", rel_between, 0, 0, 1700, 0, 0, 1710, calJulian},
        ReadCase{"@#DHEBREW@ 1 TSH 5778", rel_none, 1, 1, 5778, 0, 0, 0, calHebrew},
        ReadCase{"@#dfrench r@ 3", rel_none, 0, 0, 3, 0, 0, 0, calFrench},
        // Numbers out of range are not parts of a date: the text is kept as a phrase, with
        // the date it starts with.
        ReadCase{"3.1850", rel_none, 0, 3, 1850, 0, 0, 0, calGregorian},
        ReadCase{"1850.3", rel_none, 0, 0, 1850, 0, 0, 0, calGregorian},
        ReadCase{"12.13.1850", rel_none, 0, 0, 0, 0, 0, 0, calGregorian},
        ReadCase{"45 MAR 1850", rel_none, 0, 0, 0, 0, 0, 0, calGregorian},
        ReadCase{"1 JAN 99999", rel_none, 0, 0, 0, 0, 0, 0, calGregorian},
        ReadCase{"12 COMP 3", rel_none, 12, 13, 3, 0, 0, 0, calFrench}};
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Only fields are compared here. What happens to words that did not fit is checked by
        // KeepsTextsItCannotReadWhole.
        const TDate d = ged(c.text);
        EXPECT_EQ(d.relation, c.relation);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.day2, c.day2);
        EXPECT_EQ(d.month2, c.month2);
        EXPECT_EQ(d.year2, c.year2);
        EXPECT_EQ(d.calendar, c.calendar);
    }
}

TEST(DateGedcomTest, BeforeChristKeepsYearAndMonth)
{
    // The 44 must be taken as the year and not as a day, even though it has two digits and is
    // followed by more text.
    const TDate d = ged("MAR 44 B.C.");
    EXPECT_EQ(d.day, 0);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.year, 44);
    EXPECT_TRUE(d.isbc);
    const TDate y = ged("44 B.C.");
    EXPECT_EQ(y.day, 0);
    EXPECT_EQ(y.year, 44);
    EXPECT_TRUE(y.isbc);
    EXPECT_EQ(y.GetGEDstr(), "44 B.C.");
    // Each value of a range carries its own era flag, so the mark after the second year must not
    // stand in for the first, nor the other way round.
    const TDate r = ged("BET 100 B.C. AND 44 B.C.");
    EXPECT_EQ(r.year, 100);
    EXPECT_TRUE(r.isbc);
    EXPECT_EQ(r.year2, 44);
    EXPECT_TRUE(r.isbc2);
}

TEST(DateGedcomTest, DoubleYears)
{
    // Only the first year and a flag are stored. The 51 is not kept as a number; it is worked out
    // again from 1750 when the date is written.
    const TDate d = ged("11 FEB 1750/51");
    EXPECT_EQ(d.year, 1750);
    EXPECT_TRUE(d.isdouble);
    EXPECT_EQ(d.GetGEDstr(), "11 FEB 1750/51");
}

TEST(DateGedcomTest, PhrasesAreKeptAndWrittenBack)
{
    // The phrase is held without its parentheses, and the writer adds them again together with
    // INT, because a value stands before it.
    const TDate interpreted = ged("INT 1850 (as stated)");
    EXPECT_EQ(interpreted.year, 1850);
    EXPECT_EQ(interpreted.day, 0);
    EXPECT_EQ(interpreted.phrase(), "as stated");
    EXPECT_EQ(interpreted.GetGEDstr(), "INT 1850 (as stated)");

    const TDate phraseOnly = ged("(the winter after the great flood)");
    // Empty looks at the date values and not at the phrase, so a date can be empty and still have
    // something to write.
    EXPECT_TRUE(phraseOnly.Empty());
    EXPECT_EQ(phraseOnly.phrase(), "the winter after the great flood");
    EXPECT_EQ(phraseOnly.GetGEDstr(), "(the winter after the great flood)");

    // Words inside a phrase are not qualifiers.
    const TDate words = ged("(BEF 1850 TO 1860?)");
    EXPECT_EQ(words.relation, rel_none);
    EXPECT_TRUE(words.Empty());
    EXPECT_EQ(words.GetGEDstr(), "(BEF 1850 TO 1860?)");
}

TEST(DateGedcomTest, SecondValueIsClearedBySingleValue)
{
    // The same date is filled twice. A second value left over from the range would still sit in
    // its fields after the single year was read, and would make the date differ from a freshly
    // read 1850.
    TDate d = ged("BET 1 JAN 1800 AND 2 FEB 1810");
    d.SetGEDstr(u"1850");
    EXPECT_EQ(d.relation, rel_none);
    EXPECT_EQ(d.year, 1850);
    EXPECT_EQ(d.day2, 0);
    EXPECT_EQ(d.month2, 0);
    EXPECT_EQ(d.year2, 0);
}

TEST(DateGedcomTest, SetterReportsEveryChange)
{
    // Each call is measured against the state left by the call before it, so the order of these
    // lines matters. Repeating a text must report no change, even when it carries a phrase.
    TDate d;
    EXPECT_TRUE(d.SetGEDstr(u"1850"));
    EXPECT_FALSE(d.SetGEDstr(u"1850"));
    EXPECT_TRUE(d.SetGEDstr(u"BEF 1850"));            // only the qualifier changed
    EXPECT_TRUE(d.SetGEDstr(u"@#DJULIAN@ BEF 1850")); // only the calendar
    EXPECT_TRUE(d.SetGEDstr(u"INT 1850 (x)"));        // only the phrase
    EXPECT_FALSE(d.SetGEDstr(u"INT 1850 (x)"));
    // The year is again 1850, so the change lies in the era and in the phrase that is now gone.
    EXPECT_TRUE(d.SetGEDstr(u"1850 B.C."));
}

TEST(DateGedcomTest, CopiesAreIndependent)
{
    TDate a = ged("INT 1850 (one)");
    TDate b = a;
    EXPECT_EQ(a, b);
    // Changing the phrase of the copy must not reach the date it was copied from, and the
    // comparison below must see the difference although both years are 1850.
    b.setPhrase(QStringLiteral("two"));
    EXPECT_EQ(a.phrase(), "one");
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_EQ(a.phrase(), "two");
    // After the move only the new date is examined; nothing is assumed about what is left in the
    // old one.
    TDate c = std::move(a);
    EXPECT_EQ(c.phrase(), "two");
}

TEST(DateGedcomTest, Check)
{
    EXPECT_FALSE(ged("BET 1860 AND 1850").Check());
    // The end of a range must be later than its start, so equal ends fail as well.
    EXPECT_FALSE(ged("BET 1850 AND 1850").Check());
    EXPECT_TRUE(ged("BET 1850 AND 1860").Check());
    // When the years are equal the months decide, and when those are equal too the days do, as in
    // the row below. A date without a second value passes.
    EXPECT_TRUE(ged("BET MAR 1850 AND APR 1850").Check());
    EXPECT_FALSE(ged("FROM 2 MAR 1850 TO 1 MAR 1850").Check());
    EXPECT_TRUE(ged("1860").Check());
}

TEST(DateGedcomTest, Matches)
{
    // A date marked as about reaches a few years to either side: 1852 still fits 1850, and 1860
    // does not.
    EXPECT_TRUE(ged("ABT 1850").Matches(ged("1852")));
    EXPECT_FALSE(ged("ABT 1850").Matches(ged("1860")));
    // Open dates are compared as spans. Before 1800 and after 1750 share the years between them,
    // whereas before 1800 and after 1801 share nothing.
    EXPECT_TRUE(ged("BEF 1800").Matches(ged("AFT 1750")));
    EXPECT_FALSE(ged("BEF 1800").Matches(ged("AFT 1801")));
    // A missing day or month leaves that part open, so a full date fits a date that names its
    // month, but not one that names another month.
    EXPECT_TRUE(ged("12 MAR 1850").Matches(ged("MAR 1850")));
    EXPECT_FALSE(ged("12 MAR 1850").Matches(ged("APR 1850")));
    // The end year of a range counts as a whole, so 12 March 1850 still lies in a range that ends
    // with 1850.
    EXPECT_TRUE(ged("12 MAR 1850").Matches(ged("BET 1840 AND 1850")));
    EXPECT_FALSE(ged("12 MAR 1850").Matches(ged("BET 1840 AND 1849")));
    // The reach of an about date is added to a range as well: 1847 is two years past the end and
    // fits, while 1850 is five years past it and does not.
    EXPECT_TRUE(ged("BET 1840 AND 1845").Matches(ged("ABT 1847")));
    EXPECT_FALSE(ged("BET 1840 AND 1845").Matches(ged("ABT 1850")));
}

TEST(DateGedcomTest, SerialDateString)
{
    // The number counts days from 30 December 1899, which is day 0, so 1 January 1900 is day 2.
    EXPECT_EQ(ged("1 JAN 1900").SerialDateString(), "2");
    EXPECT_EQ(ged("30 DEC 1899").SerialDateString(), "0");
    // A serial day needs a full and real day. A missing day, 31 April and a year before Christ
    // each give an empty text instead of a guessed number.
    EXPECT_EQ(ged("MAR 1850").SerialDateString(), "");
    EXPECT_EQ(ged("31 APR 1850").SerialDateString(), "");
    EXPECT_EQ(ged("1 JAN 44 B.C.").SerialDateString(), "");
    // A Julian date counts its own day: 19 Dec 1899 Julian is 31 Dec 1899 Gregorian.
    EXPECT_EQ(ged("@#DJULIAN@ 19 DEC 1899").SerialDateString(), "1");
    // The first day of the French calendar is 22 September 1792. Subtracting 2415019, the Julian
    // day number of 30 December 1899, gives the expected count, which is negative because the day
    // lies before day 0.
    EXPECT_EQ(ged("@#DFRENCH R@ 1 VEND 1").SerialDateString(),
              QString::number(QDate(1792, 9, 22).toJulianDay() - 2415019));
}

TEST(DateGedcomTest, RelationNames)
{
    EXPECT_EQ(ged("BET 1850 AND 1860").GetRelationStr(), "BETWEEN_AND");
    // A plain date has no qualifier to name, so the text is empty.
    EXPECT_EQ(ged("1850").GetRelationStr(), "");
    EXPECT_EQ(ged("FROM 1850 TO 1860").GetRelationStr(), "FROM_TO");
}

TEST(DateGedcomTest, StampTexts)
{
    const QDateTime dt(QDate(1850, 3, 3), QTime(9, 5, 7));
    EXPECT_EQ(DateTimeToGEDdate(dt), "3 MAR 1850");
    // Hours are written without a leading zero, minutes and seconds with one.
    EXPECT_EQ(DateTimeToGEDtime(dt), "9:05:07");
    EXPECT_EQ(GEDdatetoDateTime(u"3 MAR 1850"), QDate(1850, 3, 3));
    EXPECT_FALSE(GEDdatetoDateTime(u"31 FEB 1850").isValid());
    EXPECT_FALSE(GEDdatetoDateTime(u"garbage").isValid());
    // The fraction of a second is cut off, and a time without seconds, as in the next check, gets
    // 0 for them.
    EXPECT_EQ(GEDTimetoDateTime(u"9:05:07.25"), QTime(9, 5, 7));
    EXPECT_EQ(GEDTimetoDateTime(u"23:59"), QTime(23, 59, 0));
    EXPECT_FALSE(GEDTimetoDateTime(u"25:00:00").isValid());
}

// The stamps of changed records: the forms programs write are read directly, the rest
// word by word; both give the same day and time.
TEST(DateGedcomTest, StampTextsOfEveryShape)
{
    // An expected QDate() is an invalid date and stands for text that gives no day. Day, month and
    // year must all be there and make a real day between the years 1 and 9999. Blanks, small
    // letters, extra zeros before the day and a word after the year do no harm.
    const struct {
        const char16_t* text;
        QDate date;
    } kDates[] = {
        {u"7 FEB 2020", QDate(2020, 2, 7)},
        {u"07 FEB 2020", QDate(2020, 2, 7)},
        {u"29 FEB 2020", QDate(2020, 2, 29)},
        {u"29 FEB 2019", QDate()},
        {u"0 FEB 2020", QDate()},
        {u"31 DEC 9999", QDate(9999, 12, 31)},
        {u"1 JAN 10000", QDate()},
        {u"1 JAN 0", QDate()},
        {u"1 JAN 0850", QDate(850, 1, 1)},
        {u"7 feb 2020", QDate(2020, 2, 7)},
        {u"7  FEB  2020", QDate(2020, 2, 7)},
        {u" 7 FEB 2020 ", QDate(2020, 2, 7)},
        {u"7 FEB 2020 X", QDate(2020, 2, 7)},
        {u"007 FEB 2020", QDate(2020, 2, 7)},
        {u"7 M\u00c4R 2020", QDate(2020, 3, 7)},
        {u"7 FEB", QDate()},
        {u"FEB 2020", QDate()},
        {u"", QDate()},
    };
    // Two invalid QDate objects compare equal, so the same check serves for readable and
    // unreadable texts.
    for (const auto& c : kDates)
        EXPECT_EQ(GEDdatetoDateTime(c.text), c.date) << QString::fromUtf16(c.text).toStdString();
    // A part that is not a number counts as 0, but a number that is too large spoils the time. So
    // 1a:34:56 gives 0:34:56, and 12-34-56, having no colon, gives midnight, as empty text does,
    // while 24:00:00 and 12:60:00 are invalid.
    const struct {
        const char16_t* text;
        QTime time;
    } kTimes[] = {
        {u"10:35:00", QTime(10, 35, 0)},  {u"9:05:07", QTime(9, 5, 7)},  {u"09:05:07", QTime(9, 5, 7)},
        {u"23:59:59", QTime(23, 59, 59)}, {u"24:00:00", QTime()},        {u"12:60:00", QTime()},
        {u"12:00:60", QTime()},           {u"1:2:3", QTime(1, 2, 3)},    {u"12:34:56.789", QTime(12, 34, 56)},
        {u"12:34", QTime(12, 34, 0)},     {u"12-34-56", QTime(0, 0, 0)}, {u"1a:34:56", QTime(0, 34, 56)},
        {u"123:4:56", QTime()},           {u"", QTime(0, 0, 0)},
    };
    for (const auto& c : kTimes)
        EXPECT_EQ(GEDTimetoDateTime(c.text), c.time) << QString::fromUtf16(c.text).toStdString();
}

// Generated dates of every form GEDCOM has, in every qualifier, calendar and shape, are
// written as valid GEDCOM and read back as they were.
TDate randomDate(QRandomGenerator& rng)
{
    // Relation and calendar are drawn first because the values below depend on them: the calendar
    // sets the number of months, and the relation decides whether a value may be missing.
    TDate d;
    d.relation = TDateRelation(rng.bounded(10));
    d.calendar = TDateCalendar(rng.bounded(4));
    const int months = d.calendar == calFrench || d.calendar == calHebrew ? 13 : 12;
    // A qualifier needs a date; a plain date may be empty (no date, or a phrase alone).
    const bool mayBeEmpty = d.relation == rel_none;
    // The lambda sees d by reference and is called once for a single date and twice for a range,
    // so both values follow the same calendar.
    auto generated = [&] {
        test::DateValue v;
        const int shape = int(rng.bounded(mayBeEmpty ? 0 : 1, 4)); // empty, year, month-year, day-month-year
        if (shape == 0)
            return v;
        v.year = std::uint16_t(1 + rng.bounded(9999));
        // Double years and years before Christ are Gregorian and Julian only.
        const bool gregorianLike = d.calendar == calGregorian || d.calendar == calJulian;
        v.isdouble = gregorianLike && rng.bounded(5) == 0;
        v.isbc = gregorianLike && rng.bounded(5) == 0;
        if (shape >= 2)
            v.month = std::uint16_t(1 + rng.bounded(months));
        // The day is not fitted to the month, so 31 February can occur. The GEDCOM text carries
        // such a date unchanged, and the round trip must keep it. The generator for the display
        // tests has to be stricter, because the reader of typed text refuses days that do not
        // exist.
        if (shape == 3)
            v.day = std::uint16_t(1 + rng.bounded(31));
        return v;
    };
    generated().storeIn(d, false);
    if (d.relation == rel_between || d.relation == rel_from_to)
        generated().storeIn(d, true);
    // A date without a value writes no calendar escape, so another calendar could not come back
    // from the text and the comparison would fail.
    if (d.Empty() && !d.hasSecondValue())
        d.calendar = calGregorian; // nothing to carry a calendar
    // An interpreted date is a plain one, or a phrase alone.
    if (rng.bounded(8) == 0 && d.relation == rel_none)
        d.setPhrase(QStringLiteral("as (stated) in the parish book, 2 AND TO"));
    return d;
}

TEST(DateGedcomTest, GeneratedDatesRoundTrip)
{
    // The fixed seed gives the same dates in each run, so the index printed with a failure is
    // enough to find the date again.
    QRandomGenerator rng(1850);
    for (int i = 0; i < 20000; ++i) {
        const TDate d = randomDate(rng);
        const QString written = d.GetGEDstr();
        // A blank date writes an empty text, which the grammar check does not accept as a date
        // value, so only its round trip is tested.
        if (!d.IsBlank()) {
            ASSERT_TRUE(test::IsGedcomDateValue(written)) << i << ": " << written.toStdString();
        }
        // Reading into a fresh date shows that the text alone carries everything that equality
        // compares.
        TDate back;
        back.SetGEDstr(written);
        ASSERT_EQ(back, d) << i << ": " << written.toStdString() << " -> " << back.GetGEDstr().toStdString();
    }
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

// Random texts built from the pieces dates are made of: whatever a file holds, the date
// reads it without harm, and what it writes it reads back unchanged.
QString randomDateText(QRandomGenerator& rng)
{
    // The pieces are keywords, month words of several calendars, whole and broken calendar
    // escapes, loose parentheses and characters outside ASCII. Random joining produces texts that
    // start like a date and then go wrong.
    static const char16_t* const kPieces[] = {u"12",
                                              u"3",
                                              u"1850",
                                              u"0",
                                              u"99999",
                                              u"1750/51",
                                              u"-",
                                              u" - ",
                                              u".",
                                              u",",
                                              u"/",
                                              u" ",
                                              u"  ",
                                              u"?",
                                              u"(",
                                              u")",
                                              u"B.C.",
                                              u"BEF",
                                              u"AFT",
                                              u"ABT",
                                              u"BET",
                                              u"AND",
                                              u"FROM",
                                              u"TO",
                                              u"INT",
                                              u"EST",
                                              u"CAL",
                                              u"MAR",
                                              u"M\u00c4R",
                                              u"VEND",
                                              u"COMP",
                                              u"ADS",
                                              u"@#DJULIAN@",
                                              u"@#DHEBREW@",
                                              u"@#DFRENCH R@",
                                              u"@#DGREGORIAN@",
                                              u"@#D",
                                              u"@",
                                              u"von",
                                              u" bis ",
                                              u" / B ",
                                              u"ca.",
                                              u"x",
                                              u"\u00e4",
                                              u"\u4e2d"};
    QString s;
    const int n = int(rng.bounded(1, 12));
    for (int i = 0; i < n; ++i) {
        // A blank follows about half of the pieces, so the same words appear both apart and run
        // together.
        s += QString::fromUtf16(kPieces[rng.bounded(int(std::size(kPieces)))]);
        if (rng.bounded(2) == 0)
            s += u' ';
    }
    return s;
}

TEST(DateGedcomTest, AnyTextReadsWithoutHarmAndWritesStably)
{
    // DATE_FUZZ_SEED and DATE_FUZZ_ROUNDS let a developer run it longer.
    QRandomGenerator rng(qEnvironmentVariableIntValue("DATE_FUZZ_SEED") + 4711);
    // Unset variables count as 0, and max raises the rounds to 1, so the normal run makes 20000
    // texts. The seed is added to a constant, which keeps the default sequence fixed.
    for (int i = 0; i < 20000 * std::max(1, qEnvironmentVariableIntValue("DATE_FUZZ_ROUNDS")); ++i) {
        const QString text = randomDateText(rng);
        TDate d;
        d.SetGEDstr(text);
        const QString written = d.GetGEDstr();
        // Whatever the text was, the writer must give a valid date value or nothing. Words that
        // could not be read have to end up in a phrase and must not leak into the date part.
        ASSERT_TRUE(written.isEmpty() || test::IsGedcomDateValue(written))
            << "\"" << text.toStdString() << "\" written as \"" << written.toStdString() << "\"";
        TDate back;
        back.SetGEDstr(written);
        // The date read back must equal the one read from the random text, so a field that the
        // writer cannot express must not be left set by the reader.
        ASSERT_EQ(back, d) << "\"" << text.toStdString() << "\" written as \"" << written.toStdString()
                           << "\" read back as \"" << back.GetGEDstr().toStdString() << "\"";
    }
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

// SetGEDstr reads the common forms by a shortcut; it must agree with the full reader on
// them and on everything near them.
TEST(DateGedcomTest, ShortcutAgreesWithFullReader)
{
    // Many words here are near misses of what a shortcut might accept: small letters, a day of 0
    // or 32, years with a leading zero or five digits, half an escape and a tab. The empty word
    // makes a double blank between its neighbours, or a blank at the start or end.
    static const char* const kWords[] = {
        "ABT",   "BEF",  "AFT",        "EST",          "CAL",       "FROM",       "TO",        "BET",
        "INT",   "abt",  "MAR",        "DEC",          "mar",       "VEND",       "12",        "1",
        "0",     "03",   "31",         "32",           "1850",      "0850",       "99999",     "1750/51",
        "1750/", "B.C.", "",           "AND",          "and",       "-",          "?",         "X",
        "vor",   "um",   "ca.",        "bis",          "von",       "M\xc3\xa4r", "OKT",       "JAN.",
        "TSH",   "COMP", "@#DJULIAN@", "@#dfrench r@", "@#DFRENCH", "R@",         "@#DROMAN@", "(about 1850)",
        "(",     ")",    "/",          "12.03.1850",   "\t"};
    QRandomGenerator rng(1066);
    for (int i = 0; i < 30000; ++i) {
        QString text;
        const int n = int(rng.bounded(1, 6));
        for (int w = 0; w < n; ++w) {
            // A second blank is put in about once in twenty gaps, so most texts keep the single
            // blanks of the common forms while some depart from them.
            if (w > 0)
                text += rng.bounded(20) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
            text += QString::fromUtf8(kWords[rng.bounded(int(std::size(kWords)))]);
        }
        TDate viaSetter;
        viaSetter.SetGEDstr(text);
        // No expected fields are stated. The full reader is the measure, and the setter must give
        // the same date whichever way it took.
        ASSERT_EQ(viaSetter, TDate::FromGEDstrFull(text)) << "\"" << text.toStdString() << "\"";
    }
}

// The plainest forms are read by a shortcut of their own: it takes exactly those and gives
// what the full reader gives; everything else it leaves alone.
TEST(DateGedcomTest, PlainShortcutTakesOnlyThePlainForms)
{
    // Taken are texts in capitals with single blanks, with an optional single qualifier, a day
    // from 1 to 31 and a year from 1 to 9999. The day may have a leading zero, the year may not.
    // The day is not matched to the month, so 31 FEB 1850 is taken. Ranges, phrases, escapes,
    // double years and years before Christ are left.
    const struct {
        const char* text;
        bool taken;
    } kTexts[] = {
        // taken
        {"12 MAR 1850", true},
        {"1 JAN 1", true},
        {"31 DEC 9999", true},
        {"05 MAY 1850", true},
        {"31 FEB 1850", true},
        {"MAR 1850", true},
        {"1850", true},
        {"7", true},
        {"ABT 1850", true},
        {"BEF 12 MAR 1850", true},
        {"AFT MAR 1850", true},
        {"EST 1850", true},
        {"CAL 1850", true},
        {"FROM 1850", true},
        {"TO 12 MAR 1850", true},
        {"TO 31 DEC 9999", true},
        // left to the general reader
        {"", false},
        {"12 mar 1850", false},
        {"12  MAR 1850", false},
        {" 12 MAR 1850", false},
        {"12 MAR 1850 ", false},
        {"12\tMAR 1850", false},
        {"0 MAR 1850", false},
        {"32 MAR 1850", false},
        {"123 MAR 1850", false},
        {"12 MAR 0", false},
        {"12 MAR 0850", false},
        {"12 MAR 18500", false},
        {"12 1850", false},
        {"MAR 12 1850", false},
        {"12 MAR", false},
        {"MAR", false},
        {"ABT", false},
        {"ABT ABT 1850", false},
        {"BET 1850", false},
        {"BET 1850 AND 1860", false},
        {"FROM 1850 TO 1860", false},
        {"INT 1850 (about)", false},
        {"(1850)", false},
        {"1750/51", false},
        {"44 B.C.", false},
        {"@#DJULIAN@ 1700", false},
        {"12 VEND 3", false},
        {"12 M\xc3\x84R 1850", false},
        {"12 MAR 1850 1860", false},
        {"1850-1860", false},
        {"1850?", false},
        {"ABT 12 MAR 1850 X", false},
        {"12.03.1850", false},
        {"UM 1850", false},
        {"abt 1850", false},
        {"ABT 0", false},
    };
    for (const auto& c : kTexts) {
        const QString text = QString::fromUtf8(c.text);
        TDate plain;
        // No text can produce a day of 99, so the value still being there after a refusal proves
        // that ReadPlainGedcomDate wrote nothing to the day.
        plain.day = 99; // untouched when not taken
        const bool taken = ReadPlainGedcomDate(text, plain);
        EXPECT_EQ(taken, c.taken) << "\"" << c.text << "\"";
        // Packed, as the line input carries it: the same date, into a date that held
        // another with a phrase.
        const TPackedPlainDate packed = ReadPackedPlainGedcomDate(text);
        EXPECT_EQ(packed.isSet(), taken) << "\"" << c.text << "\"";
        if (taken) {
            EXPECT_EQ(plain, TDate::FromGEDstrFull(text)) << "\"" << c.text << "\"";
            TDate unpacked;
            // The target starts with a range, another calendar and a phrase. If unpacking left any
            // of these in place, the comparison with the plain date would fail.
            unpacked.SetGEDstr(u"BET @#DJULIAN@ 1700 AND 1710 (guess)");
            // This flag does not come from the date text, so unpacking must leave it alone. The
            // dates are expected to be equal although the flag is set on one of them by hand, so
            // equality does not look at it.
            unpacked.notreetouch = true;
            UnpackPlainGedcomDate(packed, unpacked);
            EXPECT_EQ(unpacked, plain) << "\"" << c.text << "\"";
            EXPECT_TRUE(unpacked.notreetouch);
        } else {
            EXPECT_EQ(plain.day, 99) << "\"" << c.text << "\"";
        }
        TDate viaSetter;
        // Each text goes through the public setter too, whether or not the plain shortcut took it,
        // so refusing a text must lead to the same date as the full reader gives.
        viaSetter.SetGEDstr(text);
        EXPECT_EQ(viaSetter, TDate::FromGEDstrFull(text)) << "\"" << c.text << "\"";
    }
}

// The shortcut takes qualifiers, ranges, escapes and phrases in any case and spacing; on
// texts at the edges of what it takes it must give what the full reader gives.
TEST(DateGedcomTest, ShortcutAgreesOnTrickyTexts)
{
    // Many rows are pairs that differ in one detail, such as a missing blank after an escape, a
    // no-break space for a blank, one dot or two after a month, or a calendar escape with a month
    // of another calendar. Such details decide whether a text is still a common form.
    static const char* const kTexts[] = {
        // case and blanks
        "12 sep 1544", "abt 1700", "Abt  12  Mar  1850", "  DEC 1504  ", "12\tMAR 1850", "12 MAR\u00a01850",
        // German words and month forms
        "12 M\u00c4R 1850", "12 m\u00e4r 1850", "1 Okt 1850", "MAI 1850", "FEBR 1850", "JAN. 1850",
        "JAN.. 1850", "um 1850", "vor 3 MAR 1850", "nach 1850", "circa 1850", "ca. 1850", "ca, 1850",
        "err. 1850", "von 1850 bis 1860", "1850 / B 1860",
        // ranges
        "1850 - 1860", "bet 1700 and 1710", "BET 1700 TO 1710", "ABT 1700 AND 1710",
        "FROM 28 FEB 1508 TO 1510", "TO 1850 TO 1860", "BET AND 1850", "BET 1850 AND", "FROM", "AND 1850",
        // double years and B.C.
        "11 FEB 1750/51", "1750/", "1750/51/2", "MAR 44 B.C.", "44 b.c.", "BET 100 B.C. AND 44 B.C.",
        "44B.C.", "B.C.", "B.C. 44",
        // calendar escapes
        "@#DJULIAN@ 1700", "@#djulian@ 12 mar 1700", "@#DFRENCH R@ 12 VEND 3", "@#DFRENCH  R@ 3",
        "@#DJULIAN@1700", "BET @#DJULIAN@ 1700 AND @#DGREGORIAN@ 1710", "@#DJULIAN@ 5 NSN 1850",
        "@#DHEBREW@ 13 ADS 5778", "@#DJULIAN@ 1 COMP 3", "@#DROMAN@ 1850", "ABT @#DJULIAN@",
        // phrases
        "INT 1558 (about 1558)", "int abt 1850 (as stated)", "(in the winter of 1544)", "INT (x)", "()",
        "1850 (a) (b)", "(12 MAR 1850)", "1850 (", "INT",
        // invalid or odd values
        "0 MAR 1850", "32 MAR 1850", "31 FEB 1850", "00 JAN 1850", "012 JAN 1850", "12 MAR 0", "1 JAN 99999",
        "MAR 12 1850", "12 1850", "1850 1860", "12 MAR 1850 1860", "12.03.1850", "1850?", "XYZ 1850",
        "+12 MAR 1850"};
    for (const char* text : kTexts) {
        const QString s = QString::fromUtf8(text);
        TDate viaSetter;
        viaSetter.SetGEDstr(s);
        // Agreement is what is tested. What the fields should be for such texts is stated in
        // ReadsTexts and KeepsTextsItCannotReadWhole.
        EXPECT_EQ(viaSetter, TDate::FromGEDstrFull(s)) << "\"" << text << "\"";
    }
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

// What the reader cannot take whole is kept word for word, after the plain date the text
// starts with; "BC" and "BCE" are read as "B.C."; an open range keeps its open form.
TEST(DateGedcomTest, KeepsTextsItCannotReadWhole)
{
    // written is the GEDCOM text expected after reading text. Where both are the same, the text
    // was read whole and needs no phrase.
    struct Case {
        const char* text;
        const char* written;
        int year; // what sorts the date
    };
    // A text that starts with a plain date is written as INT with that date and the whole text as
    // phrase, so "4 Mar 1486-1487" still sorts under 1486. INT cannot be joined with a qualifier,
    // so for "ABT 1850 or so" the ABT survives only inside the phrase. 1815/1816 is a double year
    // because 1816 follows 1815; 1056/1060 is not.
    const Case cases[] = {
        {"ABT 560 BC", "ABT 560 B.C.", 560},
        {"510 BC", "510 B.C.", 510},
        {"510 bce", "510 B.C.", 510},
        {"MAR 44 BC", "MAR 44 B.C.", 44},
        {"22 AUG 1877 SG", "INT 22 AUG 1877 (22 AUG 1877 SG)", 1877},
        {"1076 or 1088", "INT 1076 (1076 or 1088)", 1076},
        {"4 Mar 1486-1487", "INT 4 MAR 1486 (4 Mar 1486-1487)", 1486},
        {"1486-1487", "INT 1486 (1486-1487)", 1486},
        {"1850 - 1860", "INT 1850 (1850 - 1860)", 1850},
        {"1850?", "INT 1850 (1850?)", 1850},
        {"1908 ?", "INT 1908 (1908 ?)", 1908},
        // A second year that does not follow the first is no double year: two possible years.
        {"1056/1060", "INT 1056 (1056/1060)", 1056},
        {"ABT 1103/1105", "INT 1103 (ABT 1103/1105)", 1103},
        {"1815/1816", "1815/16", 1815},
        {"1699/00", "1699/00", 1699},
        {"ABT 1850 or so", "INT 1850 (ABT 1850 or so)", 1850},
        {"29 December 1812", "INT 29 DEC 1812 (29 December 1812)", 1812},
        {"Dezember 1812 (laut Kirchenbuch)", "INT DEC 1812 (Dezember 1812 (laut Kirchenbuch))", 1812},
        {"@#DJULIAN@ 1700 o.s.", "INT @#DJULIAN@ 1700 (@#DJULIAN@ 1700 o.s.)", 1700},
        {"COMPLETED", "(COMPLETED)", 0},
        {"XYZ 1850", "(XYZ 1850)", 0},
        {"12 1850", "(12 1850)", 0},
        {"12.13.1850", "(12.13.1850)", 0},
        {"45 MAR 1850", "(45 MAR 1850)", 0},
        {"BEF", "(BEF)", 0},
        {"@#DROMAN@ 1850", "(@#DROMAN@ 1850)", 0},
        {"@#DJULIAN@ 5 NSN 1850", "(@#DJULIAN@ 5 NSN 1850)", 0},
        {"@#DHEBREW@ 5778 B.C.", "INT @#DHEBREW@ 5778 (@#DHEBREW@ 5778 B.C.)", 5778},
        // A qualified date with a phrase has no GEDCOM form: the phrase keeps it all.
        {"ABT 1850 (as stated)", "INT 1850 (ABT 1850 (as stated))", 1850},
        {"INT ABT 1850 (as stated)", "INT 1850 (ABT 1850 (as stated))", 1850},
        // Open ranges.
        {"1850 -", "FROM 1850", 1850},
        {"BET 1850 AND", "AFT 1850", 1850},
        {"BET AND 1850", "BEF 1850", 1850},
        {"FROM 1850 TO", "FROM 1850", 1850},
        {"FROM TO 1850", "TO 1850", 1850},
        // What is read whole stays as it was.
        {"INT 1850 (as stated)", "INT 1850 (as stated)", 1850},
        {"(the winter after the flood)", "(the winter after the flood)", 0},
        {"12 MAR 1850", "12 MAR 1850", 1850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TDate d = ged(c.text);
        const QString written = d.GetGEDstr();
        EXPECT_EQ(written, QString::fromUtf8(c.written));
        EXPECT_EQ(d.year, c.year);
        EXPECT_TRUE(test::IsGedcomDateValue(written));
        TDate back;
        back.SetGEDstr(written);
        // The written form must be stable: the INT text that was made from a loose text gives the
        // same value and the same phrase when it is read, without being wrapped a second time.
        EXPECT_EQ(back, d) << back.GetGEDstr().toStdString();
    }
}

// Fields that make no GEDCOM date (set by hand, by a path or by a typed text that was not
// understood) are written as valid GEDCOM that keeps their text.
TEST(DateGedcomTest, WritesFieldsThatMakeNoDateAsPhrase)
{
    TDate dayWithoutMonth = value(12, 0, 1850);
    // A day without a month has no GEDCOM form. The year is kept as the value, and the phrase
    // holds what the fields said, so the 12 is not lost.
    EXPECT_EQ(dayWithoutMonth.GetGEDstr(), "INT 1850 (12 1850)");
    // Without a year there is nothing to stand as the value, so the text becomes a phrase alone; a
    // qualifier without a date, as below, is treated the same way.
    EXPECT_EQ(value(0, 3, 0).GetGEDstr(), "(MAR)");
    EXPECT_EQ(value(0, 0, 0, rel_before).GetGEDstr(), "(BEF)");
    // Only the end of the range is filled. Which word is written depends on the relation:
    // rel_between gives BEF 1850, and rel_from_to gives TO 1850.
    TDate openStart = value(0, 0, 0, rel_between);
    openStart.year2 = 1850;
    EXPECT_EQ(openStart.GetGEDstr(), "BEF 1850");
    openStart.relation = rel_from_to;
    EXPECT_EQ(openStart.GetGEDstr(), "TO 1850");
    // The mirror case: with a start and no end, rel_between is written as AFT.
    EXPECT_EQ(value(0, 0, 1850, rel_between).GetGEDstr(), "AFT 1850");
    TDate qualifiedPhrase = value(0, 0, 1850, rel_before);
    qualifiedPhrase.setPhrase(QStringLiteral("laut Kirchenbuch"));
    // GEDCOM has no form for a qualifier together with a phrase. The qualified date moves into the
    // phrase, and the older phrase stays inside it with its own parentheses.
    EXPECT_EQ(qualifiedPhrase.GetGEDstr(), "INT 1850 (BEF 1850 (laut Kirchenbuch))");
    TDate hebrewBC = value(0, 0, 5778);
    hebrewBC.calendar = calHebrew;
    // Years before Christ do not go with the Hebrew calendar, so the value is written without the
    // mark and the phrase keeps it.
    hebrewBC.isbc = true;
    EXPECT_EQ(hebrewBC.GetGEDstr(), "INT @#DHEBREW@ 5778 (@#DHEBREW@ 5778 B.C.)");
}

// Whatever the fields hold, the text written is valid GEDCOM, and reading it gives a date
// that writes the same text again.
TEST(DateGedcomTest, AnyFieldsWriteValidStableText)
{
    QRandomGenerator rng(1877);
    // Gives 0 in at least a third of the draws, since missing parts are the cases that decide
    // between a date and a phrase. The limits passed below go beyond valid days, months and years
    // on purpose.
    auto part = [&rng](int max) { return std::uint16_t(rng.bounded(3) == 0 ? 0 : rng.bounded(max + 1)); };
    for (int i = 0; i < 20000; ++i) {
        TDate d;
        d.relation = TDateRelation(rng.bounded(10));
        d.calendar = TDateCalendar(rng.bounded(4));
        // The items are day, month, year, double year and era. A braced list is evaluated from
        // left to right, so the random sequence, and with it each numbered date, stays the same in
        // all runs.
        test::DateValue v1{part(40), part(15), part(12000), rng.bounded(4) == 0, rng.bounded(4) == 0};
        test::DateValue v2{part(40), part(15), part(12000), rng.bounded(4) == 0, rng.bounded(4) == 0};
        v1.storeIn(d, false);
        // The second value is stored for relations without one as well, so the writer must also
        // cope with fields that do not belong to the relation.
        v2.storeIn(d, true);
        if (rng.bounded(4) == 0)
            d.setPhrase(QStringLiteral("so (it) says"));
        const QString written = d.GetGEDstr();
        if (written.isEmpty())
            continue;
        ASSERT_TRUE(test::IsGedcomDateValue(written)) << i << ": " << written.toStdString();
        TDate back;
        back.SetGEDstr(written);
        // Texts are compared here and not dates. Day 12 with no month in 1850 is written as "INT
        // 1850 (12 1850)", and reading that gives a phrase and no day, so the fields differ while
        // the text stays the same.
        ASSERT_EQ(back.GetGEDstr(), written) << i;
    }
}

// The writer's shortcut for the common forms gives the text of the general writer, and
// leaves every other date (phrases, other calendars, fields that make no GEDCOM date) to it.
TEST(DateGedcomTest, WritingShortcutAgreesWithFullWriter)
{
    // The counters show at the end that neither way was left untried; a shortcut that refused
    // everything would otherwise pass the comparisons.
    int shortcuts = 0;
    int cases = 0;
    // The loop goes one past rel_from_to to include a relation value outside the named ones. The
    // other values lie at the edges: day 32 and month 13 are just too large, 9 is a one-digit
    // year, and 1799 is followed by a new century.
    for (int relation = rel_none; relation <= rel_from_to + 1; ++relation)
        for (const TDateCalendar calendar : {calGregorian, calJulian})
            for (const int day : {0, 1, 31, 32})
                for (const int month : {0, 3, 12, 13})
                    for (const int year : {0, 9, 1799, 1850})
                        for (int flags = 0; flags < 4; ++flags)
                            for (int second = 0; second < 16; ++second)
                                for (const bool phrase : {false, true}) {
                                    TDate d = value(day, month, year, TDateRelation(relation));
                                    d.calendar = calendar;
                                    // The two bits of flags run through the four combinations of
                                    // era and double year for the first value.
                                    d.isbc = (flags & 1) != 0;
                                    d.isdouble = (flags & 2) != 0;
                                    // The bits of second switch the parts of the second value one
                                    // by one: 1 for the day, 2 for the month, 4 for the year and 8
                                    // for both flags. So 5 means day 5 and year 1860 with no month
                                    // between them.
                                    d.day2 = second & 1 ? 5 : 0;
                                    d.month2 = second & 2 ? 6 : 0;
                                    d.year2 = second & 4 ? 1860 : 0;
                                    d.isbc2 = d.isdouble2 = (second & 8) != 0;
                                    if (phrase)
                                        d.setPhrase(QStringLiteral("as stated"));
                                    const QString full = d.GEDstrFull();
                                    char plain[kGEDdateChars];
                                    // The result is the number of characters put into the buffer,
                                    // and a negative number means that the shortcut left this date
                                    // to the general writer. The text is used by its length and
                                    // not by an end mark.
                                    const int length = d.PlainGEDstr(plain);
                                    ++cases;
                                    if (length >= 0) {
                                        ++shortcuts;
                                        ASSERT_EQ(QString::fromLatin1(plain, length), full) << cases;
                                    }
                                    // The public writer must give the general text in both cases,
                                    // whether or not the shortcut took the date.
                                    ASSERT_EQ(d.GetGEDstr(), full) << cases;
                                    // These dates must be refused outright. A matching text would
                                    // not be enough, because the shortcut is meant to leave
                                    // phrases, other calendars and unknown relations alone.
                                    if (phrase || calendar != calGregorian || relation > rel_from_to)
                                        ASSERT_LT(length, 0) << full.toStdString();
                                }
    // Both ways were taken often.
    EXPECT_GT(shortcuts, 1000);
    // Counts the refusals. Both limits are far below the number of cases tried, so they guard
    // against one way drying up and not against small changes.
    EXPECT_GT(cases - shortcuts, 1000);
}

TEST(DateGedcomTest, SimpleDateTexts)
{
    // The year is a plain int here and may be negative. A double year adds one: -6 gives -6/-5,
    // and -1 is followed by 0, which is written 00. Before Christ the second number also counts
    // upwards, so 9 gives "9/10 B.C.". A year of 0 is left out, as is month 13 in the Gregorian
    // calendar, and an empty date gets no era mark.
    struct Case {
        int day, month, year;
        bool isdouble, isbc;
        const char* text;
    } const cases[] = {
        {3, 3, 1850, false, false, "3 MAR 1850"}, {0, 12, 1850, false, false, "DEC 1850"},
        {0, 0, 1799, true, false, "1799/00"},     {11, 2, 1808, true, false, "11 FEB 1808/09"},
        {0, 0, 9, true, true, "9/10 B.C."},       {0, 0, -6, true, false, "-6/-5"},
        {0, 0, -1, true, false, "-1/00"},         {5, 3, 0, false, false, "5 MAR"},
        {0, 0, 0, false, true, ""},               {0, 13, 1850, false, false, "1850"},
    };
    for (const Case& c : cases) {
        char text[kGEDdateChars];
        const int length = FormatSimpleDate(text, c.day, c.month, c.year, calGregorian, c.isdouble, c.isbc);
        // The string is built from the returned length, so the buffer needs no end mark.
        EXPECT_EQ(std::string(text, size_t(length)), c.text);
        // SimpleDateToGED returns the same text as a string, and checking both against one row
        // keeps the two from drifting apart.
        EXPECT_EQ(SimpleDateToGED(c.day, c.month, c.year, calGregorian, c.isdouble, c.isbc), c.text);
    }
    char text[kGEDdateChars];
    // FormatGEDtime fills the buffer while the arguments are evaluated, before the string is built
    // from it. Midnight comes out as 0:00:00, with a single digit for the hour.
    EXPECT_EQ(std::string(text, size_t(FormatGEDtime(text, QTime(23, 59, 58)))), "23:59:58");
    EXPECT_EQ(std::string(text, size_t(FormatGEDtime(text, QTime(0, 0, 0)))), "0:00:00");
}

// The checker is the judge in the round trip tests, so it is tested with fixed lists. If it
// accepted too much, invalid output would pass there unnoticed.
TEST(DateGedcomTest, GrammarChecker)
{
    // Each qualifier form, escape and phrase form that the writer produces in the tests above has
    // to be accepted, including an escape that stands after its qualifier.
    const char* const valid[] = {"1850",
                                 "12 MAR 1850",
                                 "MAR 1850",
                                 "1750/51",
                                 "44 B.C.",
                                 "ABT 1850",
                                 "BET 1850 AND 1860",
                                 "FROM 1850 TO 1860",
                                 "FROM 1850",
                                 "TO 1850",
                                 "@#DJULIAN@ 12 MAR 1750",
                                 "@#DFRENCH R@ 12 VEND 3",
                                 "@#DHEBREW@ 1 TSH 5778",
                                 "INT 1850 (as stated)",
                                 "(anything at all)",
                                 "BEF @#DJULIAN@ 1700"};
    // These look close to valid dates but break one rule each: small letters, two blanks, a day
    // without a month, a range without its second value, INT without a phrase, a phrase after ABT,
    // a month of the wrong calendar, one digit after the slash, or a parenthesis left open.
    const char* const invalid[] = {"",
                                   "BEF",
                                   "BET 1850 AND",
                                   "BET  AND 1850",
                                   "12 1850",
                                   "MAR",
                                   "12 MAR",
                                   "FROM 1850 TO",
                                   "ABT 1850 (x)",
                                   "INT 1850",
                                   "1850 SG",
                                   "12  MAR 1850",
                                   "12 mar 1850",
                                   "32 MAR 1850",
                                   "@#DFRENCH R@ 12 MAR 3",
                                   "@#DHEBREW@ 5778 B.C.",
                                   "0",
                                   "1750/5",
                                   "(open"};
    for (const char* text : valid)
        EXPECT_TRUE(test::IsGedcomDateValue(QString::fromUtf8(text))) << text;
    for (const char* text : invalid)
        EXPECT_FALSE(test::IsGedcomDateValue(QString::fromUtf8(text))) << text;
}

} // namespace
} // namespace tuvo
