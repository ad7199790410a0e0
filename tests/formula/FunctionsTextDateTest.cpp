/*
 * Evaluates formula texts and compares what they print, for the text, number-format and date
 * functions. Most tests are tables given to expectValues, in which an error is an ordinary
 * expected value, so the exact "#ERROR" wording is pinned too. FIXED depends on a locale, and NOW
 * and TODAY on the date services; their tests set that shared state before they evaluate.
 */
#include "tests/formula/FormulaTestSupport.h"

#include "formula/DateServices.h"
#include "formula/FormulaLocale.h"

namespace tuvo {
namespace {

using test::expectValues;
using test::FormulaCase;
using test::valueOf;

class TextAndDateFunctions : public test::TuvoTest {};

TEST_F(TextAndDateFunctions, Characters)
{
    // Character numbers drop their fraction and wrap at 16 bits: 65536 + 66 gives 66, "B". LEN
    // counts UTF-16 units, so the emoji, a surrogate pair, has length 2. UPPER and LOWER leave é
    // alone, yet PROPER counts it as a letter, so the "v" after it stays small, while a digit
    // starts a new word.
    expectValues({
        {"CHAR(65)", "A"},
        {"CHAR(65.9)", "A"},
        {"CHAR(65536 + 66)", "B"},
        {"CHAR(-1)", "#ERROR CHAR() requires its parameter to be >=0"},
        {"CODE(\"abc\")", "97"},
        {"CODE(\"\")", "#ERROR code() requires its parameter to be at least 1 character long"},
        {"CODE(\"\xc3\xa9\")", "233"},
        {"CLEAN(\"a\" & CHAR(9) & \"b\" & CHAR(31) & CHAR(32))", "ab "},
        {"CONCATENATE(\"a\", 1, TRUE)", "a1TRUE"},
        {"CONCATENATE(\"a\", X)", "#ERROR unknown variable: X"},
        {"EXACT(\"a\", \"A\")", "FALSE"},
        {"EXACT(\"1\", 1)", "TRUE"},
        {"LEN(\"\xc3\xa9t\xc3\xa9\")", "3"},
        {"LEN(\"\xf0\x9f\x98\x80\")", "2"},
        {"LEN(12.50)", "4"},
        {"UPPER(\"abc \xc3\xa9\")", "ABC \xc3\xa9"},
        {"LOWER(\"ABC \xc3\x89\")", "abc \xc3\x89"},
        {"PROPER(\"jean-PAUL o'neil\")", "Jean-Paul O'Neil"},
        {"PROPER(\"76BudGet\")", "76Budget"},
        {"PROPER(\"\xc3\xa9va\")", "\xc3\xa9va"},
        {"PROPER(\"\xc3\xa9VA\")", "\xc3\xa9va"},
        {"TRIM(\"  a  b  \")", "a  b"},
        {"TRIM(CHAR(9) & \"a\" & CHAR(10))", "a"},
    });
}

TEST_F(TextAndDateFunctions, PiecesOfTexts)
{
    // Counts are truncated and positions start at 1; REPLACE past the end appends. 1E300 is no
    // number in formula syntax, so 10^300 supplies the huge count. REPT limits its count to 32767,
    // not the text to that length: 60000 characters joined by "&" pass, but 32767 * 32767, over a
    // billion, is refused, as is SUBSTITUTE's 20000 * 20000.
    expectValues({
        {"LEFT(\"abc\")", "a"},
        {"LEFT(\"abc\", 0)", ""},
        {"LEFT(\"abc\", 2.9)", "ab"},
        {"LEFT(\"abc\", -1)", "#ERROR left() requires the second parameter to be >=0"},
        {"LEFT(\"abc\", 1, 2)", "#ERROR left() requires one or two parameters"},
        {"RIGHT(\"abc\", 5)", "abc"},
        {"RIGHT(\"abc\", 2)", "bc"},
        {"RIGHT(\"abc\", -1)", "#ERROR right() requires the second parameter to be >=0"},
        {"RIGHT(\"abc\", 1, 2)", "#ERROR right() requires one or two parameters"},
        {"MID(\"abcdef\", 2, 3)", "bcd"},
        {"MID(\"abc\", 0, 1)", "#ERROR mid() requires the second parameter to be >=1"},
        {"MID(\"abc\", 1, -1)", "#ERROR mid() requires the third parameter to be >=0"},
        {"MID(\"abc\", 5, 1)", ""},
        {"MID(\"abc\", 2, 1E300)", "#ERROR operator or operand missing"},
        {"MID(\"abc\", 2, 10^300)", "bc"},
        {"MID(\"abc\", 1)", "#ERROR MID() requires exactly 3 parameters"},
        {"REPLACE(\"abcdef\", 2, 3, \"X\")", "aXef"},
        {"REPLACE(\"abc\", 0, 1, \"X\")", "#ERROR replace() requires the second parameter to be >=1"},
        {"REPLACE(\"abc\", 1, -1, \"X\")", "#ERROR replace() requires the third parameter to be >=0"},
        {"REPLACE(\"abc\", 9, 1, \"X\")", "abcX"},
        {"REPT(\"ab\", 2.9)", "abab"},
        {"REPT(\"ab\", -1)", ""},
        {"REPT(\"x\", 32768)", "#ERROR rept() requires the second parameter to be <32768"},
        {"LEN(REPT(\"x\", 32767))", "32767"},
        {"REPT(REPT(\"x\", 32767), 32767)", "#ERROR function REPT() could not be calculated."},
        {"LEN(REPT(\"x\", 30000) & REPT(\"y\", 30000))", "60000"},
        {"SUBSTITUTE(REPT(\"a\", 20000), \"a\", REPT(\"b\", 20000))",
         "#ERROR function SUBSTITUTE() could not be calculated."},
    });
}

TEST_F(TextAndDateFunctions, Searching)
{
    // Text that is not found gives 0, not an error. The expected positions equal the place in the
    // remaining text plus start minus 1: "b" is second in "cb", so 2 + 3 - 1 = 4, and with start
    // -1 the "c" gives 3 - 1 - 1 = 1. SUBSTITUTE resumes after each match, so "aa" is replaced
    // once in "aaa"; occurrence 0 means all.
    expectValues({
        {"FIND(\"b\", \"abcb\", 3)", "4"},
        {"FIND(\"B\", \"abc\")", "0"},
        {"SEARCH(\"B\", \"abc\")", "2"},
        {"FIND(\"\", \"abc\")", "0"},
        {"FIND(\"a\", \"abc\", 0)", "0"},
        {"FIND(\"c\", \"abc\", -1)", "1"},
        {"FIND(\"a\", \"abc\", 4)", "0"},
        {"FIND(\"a\", \"abc\", 1, 2)", "#ERROR find() requires two or three parameters"},
        {"SEARCH(\"a\", \"abc\", 1, 2)", "#ERROR search() requires two or three parameters"},
        {"SEARCH(\"\xc3\xa9\", \"\xc3\x89\")", "0"},
        {"SUBSTITUTE(\"aaa\", \"a\", \"b\", 2)", "aba"},
        {"SUBSTITUTE(\"aaa\", \"a\", \"b\", 0)", "bbb"},
        {"SUBSTITUTE(\"aaa\", \"a\", \"b\", 5)", "aaa"},
        {"SUBSTITUTE(\"aaa\", \"aa\", \"b\")", "ba"},
        {"SUBSTITUTE(\"aaa\", \"a\", \"aa\")", "aaaaaa"},
        {"SUBSTITUTE(\"abc\", \"\", \"x\")", "abc"},
        {"SUBSTITUTE(\"a\", \"a\", \"b\", 1, 2)", "#ERROR substitute() expects three or four parameters"},
        {"VALUE(\"12.5\")", "12.5"},
        {"VALUE(\" -1e2 \")", "-100"},
        {"VALUE(\"12,5\")", "#ERROR VALUE() requires parameter 1 to be a numeric value"},
        {"VALUE(\"inf\")", "#ERROR VALUE() requires parameter 1 to be a numeric value"},
    });
}

TEST_F(TextAndDateFunctions, FixedUsesTheLocaleSeparators)
{
    // -0.004 loses its sign together with its digits. 1.005 has no exact binary form but still
    // rounds up as its decimal form says. A negative second parameter rounds left of the point: -2
    // takes 1250 to 1,300.
    const FormulaCase english[] = {
        {"FIXED(1234567.891)", "1,234,567.89"},
        {"FIXED(-123)", "-123.00"},
        {"FIXED(1234.5, 3)", "1,234.500"},
        {"FIXED(1234.5, 0, TRUE)", "1235"},
        {"FIXED(1234.5, 0)", "1,235"},
        {"FIXED(123, 1)", "123.0"},
        {"FIXED(-0.004)", "0.00"},
        {"FIXED(1.005)", "1.01"},
        {"FIXED(1250, -2)", "1,300"},
        {"FIXED(1, 2, FALSE, 1)", "#ERROR fixed() requires between one and three parameters"},
        {"FIXED(10^20, 0)", "1E20"},
        {"FIXED(\"x\")", "#ERROR FIXED() requires parameter 1 to be a numeric value"},
    };
    setFormulaLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : english)
        EXPECT_EQ(valueOf(QString::fromUtf8(c.formula)), QString::fromUtf8(c.value)) << c.formula;
    // The locale affects the result only; the formula text keeps its decimal point.
    setFormulaLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(valueOf(QStringLiteral("FIXED(1234567.891)")), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(valueOf(QStringLiteral("FIXED(10^20, 0)")), QStringLiteral("1E20"));
    // The rest of the language stays locale-free.
    EXPECT_EQ(valueOf(QStringLiteral("1/4 & \"\"")), QStringLiteral("0.25"));
}

TEST_F(TextAndDateFunctions, Roman)
{
    // Halves round to the even number here, where CHAR and LEFT truncate: 2.5 gives II, 3.5 gives
    // IV. The forms -4 and 9 give the same text as 4, MIM, which is 1000 + 999. 999999 takes 999
    // times M plus the six letters of CMXCIX, 1005 in all.
    expectValues({
        {"ROMAN(1999)", "MCMXCIX"},
        {"ROMAN(1999, 4)", "MIM"},
        {"ROMAN(1999, -4)", "MIM"},
        {"ROMAN(1999, 9)", "MIM"},
        {"ROMAN(499, 1)", "LDVLIV"},
        {"ROMAN(2.5)", "II"},
        {"ROMAN(3.5)", "IV"},
        {"ROMAN(0)", ""},
        {"ROMAN(-5)", ""},
        {"ROMAN(5000)", "MMMMM"},
        {"LEN(ROMAN(999999))", "1005"},
        {"ROMAN(10^12)", "#ERROR function ROMAN() could not be calculated."},
        {"ROMAN(4, 1, \"ignored\")", "IV"},
    });
}

// A date is a day count from 1899-12-30, negative before it. Months carry into the year: 0 is
// December of the year before, and -12 is December one year earlier still. Days carry over as
// well, but a result outside the years 1 to 9999 is an error, worded differently for months and
// for days.
TEST_F(TextAndDateFunctions, DatesAndTimes)
{
    // TIME wraps at 24 hours but refuses a negative part even where the sum would be positive.
    // HOUR(-1.25) uses the fraction without its sign: 0.25 is 6 hours, where rounding down would
    // leave 0.75, or 18. 2017-08-19 is a Saturday: 7 with Sunday as 1, 6 with Monday as 1, 5 with
    // Monday as 0.
    expectValues({
        {"DATE(1899, 12, 30)", "0"},
        {"DATE(2000, 1, 1)", "36526"},
        {"DATE(2000, 13, 1) = DATE(2001, 1, 1)", "TRUE"},
        {"DATE(2000, 24, 1) = DATE(2001, 12, 1)", "TRUE"},
        {"DATE(2000, 3, 0) = DATE(2000, 2, 29)", "TRUE"},
        {"DATE(2000, 0, 1) = DATE(1999, 12, 1)", "TRUE"},
        {"DATE(2000, -12, 1) = DATE(1998, 12, 1)", "TRUE"},
        {"DATE(2000, 1, 32) = DATE(2000, 2, 1)", "TRUE"},
        {"DATE(1850, 1, 1) < 0", "TRUE"},
        {"YEAR(DATE(1850, 1, 1))", "1850"},
        {"DATE(0, 1, 1)", "#ERROR DATE() requires the year to be a positive number"},
        {"DATE(10000, 1, 1)", "#ERROR DATE() requires the year to be before 9999."},
        {"DATE(9999, 12, 31)", "2958465"},
        {"DATE(9999, 13, 1)", "#ERROR function DATE() could not be calculated."},
        {"DATE(1, 0, 1)", "#ERROR function DATE() could not be calculated."},
        {"DATE(9999, 12, 32)", "#ERROR 9999-12-32 is not a valid date."},
        {"DATE(1, 1, 0)", "#ERROR 1-1-0 is not a valid date."},
        {"DATE(1, 1, 1)", "-693593"},
        {"TIME(0, 0, 60) * 1440", "1"},
        {"TIME(25, 0, 0) * 24", "1"},
        {"TIME(12, 0, 0)", "0.5"},
        {"TIME(-1, 0, 0)", "#ERROR -1:0:0 is not a valid time."},
        {"TIME(1, -5, 0)", "#ERROR 1:-5:0 is not a valid time."},
        {"TIME(0, 59, 125) = TIME(1, 1, 5)", "TRUE"},
        {"DAY(DATE(2000, 2, 29))", "29"},
        {"MONTH(DATE(2000, 2, 29))", "2"},
        {"YEAR(-0.5)", "1899"},
        {"DAY(10^9)", "#ERROR function DAY() could not be calculated."},
        {"HOUR(0.75)", "18"},
        {"MINUTE(TIME(1, 2, 3))", "2"},
        {"SECOND(TIME(1, 2, 3))", "3"},
        {"HOUR(-1.25)", "6"},
        {"HOUR(1, 2)", "#ERROR HOUR() requires exactly one parameter"},
        {"WEEKDAY(DATE(2017, 8, 19))", "7"},
        {"WEEKDAY(DATE(2017, 8, 19), 2)", "6"},
        {"WEEKDAY(DATE(2017, 8, 19), 3)", "5"},
        {"WEEKDAY(DATE(2017, 8, 20), 0)", "1"},
        {"WEEKDAY(DATE(2017, 8, 20), 9, \"ignored\")", "6"},
        {"EOMONTH(DATE(2000, 1, 31), 1) = DATE(2000, 2, 29)", "TRUE"},
        {"EOMONTH(DATE(2000, 1, 15), 23) = DATE(2001, 12, 31)", "TRUE"},
        {"EOMONTH(DATE(2000, 3, 15), -1.9) = DATE(2000, 2, 29)", "TRUE"},
        {"EOMONTH(DATE(9999, 1, 1), 12)", "#ERROR function EOMONTH() could not be calculated."},
    });
}

TEST_F(TextAndDateFunctions, NowAndTodayComeFromTheDateServices)
{
    TFormulaDateServices services;
    // 36526 is 2000-01-01 and .75 is 18:00; TODAY has to drop the fraction of this same value.
    services.now = [] { return 36526.75L; };
    setFormulaDateServices(services);
    expectValues({
        {"NOW()", "36526.75"},
        {"TODAY()", "36526"},
        {"NOW(1)", "#ERROR NOW() does not require parameters"},
    });
    // Without this reset TODAY would still give 36526. The bound 45000 is a day in March 2023; an
    // error text would convert to 0 and fail too.
    resetFormulaDateServices();
    EXPECT_GT(valueOf(QStringLiteral("TODAY()")).toInt(), 45000);
}

} // namespace
} // namespace tuvo
