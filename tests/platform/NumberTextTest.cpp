/*
 * Pins down the conversion between numbers and text in both directions: significant digits, fixed
 * decimals, the shortest form, and parsing. The tables pair an input with its exact expected
 * result and use the text as the failure label. The shortest form is checked through parseNumber,
 * so that test needs both halves to agree.
 */
#include "platform/NumberText.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <limits>

namespace tuvo {
namespace {

TEST(NumberText, SignificantDigits)
{
    // At 15 digits 999999999999999 still fits plain notation and 1e15 does not; sixteen nines
    // carry over to 1E16. At the small end 0.0001 stays plain and 0.00001 becomes 1E-5. The 1E600
    // row needs a long double with a wider exponent range than double.
    struct Case {
        long double value;
        int digits;
        const char* text;
    } cases[] = {
        {0, 15, "0"},
        {-0.0L, 15, "0"},
        {1, 15, "1"},
        {-2.5L, 15, "-2.5"},
        {1.0L / 3, 15, "0.333333333333333"},
        {2.0L / 3, 15, "0.666666666666667"},
        {0.1L + 0.2L, 15, "0.3"},
        {0.0001L, 15, "0.0001"},
        {0.00001L, 15, "1E-5"},
        {1.5e-7L, 15, "1.5E-7"},
        {999999999999999.0L, 15, "999999999999999"},
        {1e15L, 15, "1E15"},
        {9999999999999999.0L, 15, "1E16"},
        {123456789012345678.0L, 15, "1.23456789012346E17"},
        {-1234.5678L, 6, "-1234.57"},
        {1e300L * 1e300L, 15, "1E600"},
        {std::numeric_limits<long double>::infinity(), 15, "INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::formatSignificant(c.value, c.digits).toStdString(), c.text) << c.text;
}

TEST(NumberText, FixedDecimalsRoundHalfAwayFromZero)
{
    // Ties count as decimal ties, so 1.005 must give 1.01 although it has no exact binary form. A
    // negative value that rounds to zero loses its sign.
    struct Case {
        long double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5L, 0, "3"},
        {-2.5L, 0, "-3"},
        {1.005L, 2, "1.01"},
        {0.125L, 2, "0.13"},
        {-0.001L, 2, "0.00"},
        {1234.5L, 3, "1234.500"},
        {0, 2, "0.00"},
        {999.996L, 2, "1000.00"},
        {0.05L, 1, "0.1"},
        {123, 0, "123"},
        {1e20L, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::formatFixed(c.value, c.decimals).toStdString(), c.text) << c.text;

    // Negative decimals round left of the point: 1250 is 12.5 hundreds and becomes 1300, while 40
    // is 0.4 hundreds and leaves no digits, not a zero.
    const NumberText::FixedDigits tens = NumberText::fixedDigits(1250, -2);
    EXPECT_EQ(tens.integerDigits, QByteArray("1300"));
    EXPECT_TRUE(tens.fractionDigits.isEmpty());
    EXPECT_TRUE(NumberText::fixedDigits(40, -2).integerDigits.isEmpty());
}

TEST(NumberText, ShortestRoundTrip)
{
    for (double v : {0.1, 1.0 / 3, 1e-300, 123456.789, -2.5e20}) {
        const QString text = NumberText::formatShortest(v);
        // The text identifies a double, not a long double, hence the cast before comparing. No
        // value here is zero, so a failed parse cannot pass.
        EXPECT_EQ(double(NumberText::parseNumber(text).value_or(0)), v) << text.toStdString();
    }
    EXPECT_EQ(NumberText::formatShortest(0.1), QStringLiteral("0.1"));
}

TEST(NumberText, StrictParsing)
{
    // A digit is required beside the point and after an exponent mark; 1e99999 is well formed but
    // out of range.
    struct Case {
        const char* text;
        bool ok;
        long double value;
    } cases[] = {
        {"12", true, 12},   {"-1.5", true, -1.5L},  {"+2", true, 2},         {"1.", true, 1},
        {".5", true, 0.5L}, {"1e3", true, 1000},    {"2.5E-1", true, 0.25L}, {"1.2.3", false, 0},
        {"", false, 0},     {"-", false, 0},        {".", false, 0},         {"e5", false, 0},
        {"1e", false, 0},   {" 1", false, 0},       {"1 ", false, 0},        {"inf", false, 0},
        {"nan", false, 0},  {"0x10", false, 0},     {"1,5", false, 0},       {"1e99999", false, 0},
        {"--1", false, 0},  {"\xd9\xa1", false, 0},
    };
    for (const Case& c : cases) {
        const auto value = NumberText::parseNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(value.has_value(), c.ok) << c.text;
        if (value && c.ok) {
            EXPECT_EQ(*value, c.value) << c.text;
        }
    }
}

} // namespace
} // namespace tuvo
