/*
 * Checks how TEXT() and FormatByPattern turn numbers and dates into text by a pattern. Most rows
 * run a whole formula through expectValues, so the parser, the parameter checks and the formatter
 * take part together. Separators and the names of days and months come from the formula locale,
 * which the fixture sets to US English before each test. The German test then changes the locale
 * and installs its own date services for the short and long date patterns.
 */
#include "tests/formula/FormulaTestSupport.h"

#include "formula/DateServices.h"
#include "formula/FormulaLocale.h"
#include "formula/TextFormat.h"

namespace tuvo {
namespace {

using test::expectValues;
using test::valueOf;

class TextFormats : public test::TuvoTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so the locale set afterwards is the one that holds during the
        // test.
        TuvoTest::SetUp();
        setFormulaLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

TEST_F(TextFormats, NumberPatterns)
{
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Each comma at the end divides
    // by a thousand: 1234567 with "0," is 1234.567, rounded and grouped to 1,235. 9.99 with
    // "0.0E+0" rounds to 10.0, so the exponent goes up and the result is 1.0E+1. Digits fill the
    // places from the right and pass over literals, which makes 4-2 of 42.
    expectValues({
        {"TEXT(1234.5, \"#,##0.00\")", "1,234.50"},
        {"TEXT(0.25, \"0%\")", "25%"},
        {"TEXT(0.5, \"0.0\")", "0.5"},
        {"TEXT(2.5, \"0\")", "3"},
        {"TEXT(-2.5, \"0\")", "-3"},
        {"TEXT(1234567, \"0,\")", "1,235"},
        {"TEXT(1234567, \"#,##0,,\")", "1"},
        {"TEXT(5, \"000\")", "005"},
        {"TEXT(12345, \"00\")", "12345"},
        {"TEXT(0, \"#\")", ""},
        {"TEXT(0.5, \"#.##\")", ".5"},
        {"TEXT(3, \"0.0#\")", "3.0"},
        {"TEXT(3.14159, \"0.0#\")", "3.14"},
        {"TEXT(7, \"0.#\")", "7"},
        {"TEXT(5, \"??0\")", "5"},
        {"TEXT(1234567.891, \"#,##0.00\")", "1,234,567.89"},
        {"TEXT(12345.678, \"0.00E+00\")", "1.23E+04"},
        {"TEXT(0.00012, \"0.0E-0\")", "1.2E-4"},
        {"TEXT(9.99, \"0.0E+0\")", "1.0E+1"},
        {"TEXT(-12345, \"0.0e+00\")", "-1.2e+04"},
        {"TEXT(0, \"0.0E+00\")", "0.0E+00"},
        {"TEXT(1.005, \"0.00\")", "1.01"},
        {"TEXT(42, \"0-0\")", "4-2"},
        {"TEXT(5, \"$0.00\")", "$5.00"},
    });
}

TEST_F(TextFormats, SectionsAndLiterals)
{
    // Sections are split at semicolons outside quotes, four at most. The section for negative
    // numbers keeps the minus, hence (-5), and when it is empty the first section is used.
    // Unquoted letters without a meaning each turn into an x, so "none" gives xxxx while the
    // quoted word stays. A part in brackets vanishes, and so does an underscore together with the
    // character after it.
    expectValues({
        {"TEXT(-5, \"0;(0)\")", "(-5)"},
        {"TEXT(5, \"0;(0)\")", "5"},
        {"TEXT(0, \"0;-0;none\")", "xxxx"},
        {"TEXT(0, \"0;-0;\"\"none\"\"\")", "none"},
        {"TEXT(-1, \"0;;zero\")", "-1"},
        {"TEXT(5, \"General\")", "xxxxxxx"},
        {"TEXT(1, \"0;0;0;0;0\")",
         "#ERROR text() cannot handle more than four sections in its format string"},
        {"TEXT(1, \"0;0;0;0\")", "1"},
        {"TEXT(5, \"[Red]0\")", "5"},
        {"TEXT(5, \"0_)\")", "5"},
        {"TEXT(5, \"0 \"\"pcs;\"\"\")", "5 pcs;"},
        {"TEXT(5, \"0;\")", "5x"},
        {"TEXT(5, \"*0\\\\@|\")", "x5xxxx"},
        // Characters beyond Latin-1 are text: a currency sign, a letter of another script,
        // a character outside the basic plane (a surrogate pair); also inside a date pattern.
        {"TEXT(5, \"0 \u20ac\")", "5 \u20ac"},
        {"TEXT(5, \"\u20ac0\u00a0\u0416\")", "\u20ac5\u00a0\u0416"},
        {"TEXT(5, \"0\U0001F600\")", "5\U0001F600"},
        {"TEXT(DATE(2000, 1, 31), \"dd\u5e74mm\")", "31\u5e7401"},
        {"TEXT(5, \"\")", ""},
        {"TEXT(5, 0)", "5"},
        {"TEXT(10^400, \"0\")", "#ERROR function TEXT() could not be calculated."},
        {"TEXT(1, \"0\" & REPT(\"%\", 200))", "#ERROR function TEXT() could not be calculated."},
        {"TEXT(\"a\", \"0\")", "#ERROR TEXT() requires parameter 1 to be a numeric value"},
        {"TEXT(5)", "#ERROR TEXT() requires exactly 2 parameters"},
    });
}

TEST_F(TextFormats, DatePatterns)
{
    // Day 0 is 30.12.1899, so a bare time has December as its month: that is the 12 in "13 12 09",
    // and -1 is the day before. A number too large for a date gives an error rather than a wrong
    // day.
    expectValues({
        {"TEXT(DATE(2000, 1, 31), \"dd.mm.yyyy\")", "31.01.2000"},
        {"TEXT(DATE(2000, 1, 31), \"yyyy/mm/dd\")", "2000/01/31"},
        {"TEXT(DATE(2000, 1, 5), \"d.m.yy\")", "5.1.00"},
        {"TEXT(TIME(13, 5, 0), \"hh:mm\")", "13:05"},
        {"TEXT(TIME(13, 5, 9), \"h:m:s\")", "13:5:9"},
        // Minutes only right after the hour or after "hh:"; after a blank "mm" is the month.
        {"TEXT(TIME(13, 5, 9), \"hh mm ss\")", "13 12 09"},
        {"TEXT(DATE(2017, 8, 19), \"ddd dddd\")", "Sat Saturday"},
        {"TEXT(DATE(2017, 8, 19), \"mmm mmmm\")", "Aug August"},
        {"TEXT(DATE(2017, 8, 19), \"DD-MM-YYYY\")", "19-08-2017"},
        {"TEXT(DATE(2017, 8, 19) + TIME(6, 30, 0), \"yyyy-mm-dd hh:mm\")", "2017-08-19 06:30"},
        {"TEXT(-1, \"dd.mm.yyyy\")", "29.12.1899"},
        {"TEXT(10^9, \"dd.mm.yyyy\")", "#ERROR function TEXT() could not be calculated."},
        // "." and "/" become themselves only within the date pattern; a number pattern's
        // own "#" and "%" before it stay as they are.
        {"TEXT(0.25, \"0%\" & \" \" & \"dd/mm\")", "25% 30/12"},
    });
}

TEST_F(TextFormats, DatePatternsUseTheLocaleAndTheDateServices)
{
    setFormulaLocale(QLocale(QLocale::German, QLocale::Germany));
    // The slash stays a slash although German dates are written with points.
    EXPECT_EQ(valueOf(QStringLiteral("TEXT(DATE(2000, 1, 31), \"yyyy/mm/dd\")")),
              QStringLiteral("2000/01/31"));
    // Names of days and months follow the formula locale.
    EXPECT_EQ(valueOf(QStringLiteral("TEXT(DATE(2017, 8, 19), \"dddd d. mmmm\")")),
              QStringLiteral("Samstag 19. August"));
    // A comma is a number character, also between date letters: it writes the number.
    EXPECT_EQ(valueOf(QStringLiteral("TEXT(DATE(2017, 8, 19), \"dddd, d\")")),
              QStringLiteral("Samstag42.966 19"));
    EXPECT_EQ(valueOf(QStringLiteral("TEXT(1234.5, \"#,##0.00\")")), QStringLiteral("1.234,50"));

    // Five and six d ask the installed services for the short and the long date. The texts
    // returned here differ from what a locale would give, so the result shows that the services
    // were used.
    TFormulaDateServices services;
    services.shortDate = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    services.longDate = [](const QDate& d) { return QStringLiteral("long ") + QString::number(d.year()); };
    setFormulaDateServices(services);
    EXPECT_EQ(valueOf(QStringLiteral("TEXT(DATE(2017, 8, 19), \"ddddd / dddddd\")")),
              QStringLiteral("2017-08-19 / long 2017"));
}

TEST_F(TextFormats, FormatByPatternDirectly)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatByPattern(1234.5, QStringLiteral("#,##0.00"), english), QStringLiteral("1,234.50"));
    // Too many sections leave the result without a value; TEXT() reports that case with a message
    // of its own.
    EXPECT_FALSE(FormatByPattern(1, QStringLiteral("0;0;0;0;0"), english).has_value());
    // The flag tells a date out of range from a pattern that cannot be used. The pointer is
    // optional, as the calls above show.
    bool outOfRange = false;
    EXPECT_FALSE(FormatByPattern(1e12, QStringLiteral("yyyy"), english, &outOfRange).has_value());
    EXPECT_TRUE(outOfRange);
}

} // namespace
} // namespace tuvo
