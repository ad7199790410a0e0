/*
 * Checks the text and number helpers against tables of inputs and expected results: rounding
 * halves to even, text positions counted from one, case conversion, trimming and integer parsing.
 * In the table-driven tests a loop hands each row to the helper and streams part of the input into
 * the failure message, so a broken row can be told from its neighbours. The tests share no state
 * and can run in any order.
 */
#include "platform/TextRoutines.h"

#include <gtest/gtest.h>

#include <limits>

namespace tuvo {
namespace {

TEST(TextRoutines, RoundTakesHalvesToTheEvenNeighbour)
{
    // The value is a long double because some rows need more than 53 bits: 2.5 + 2^-60 as a double
    // would be plain 2.5 and round to 2 instead of 3. 2^62 + 1.5 is a tie between an odd and an
    // even neighbour and goes to the even 2^62 + 2.
    const struct {
        long double value;
        std::int64_t expected;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {2.4999L, 2},
        {2.5001L, 3},
        {-2.5001L, -3},
        // Finer than a double can tell.
        {2.5L + 0x1p-60L, 3},
        {-0.5L - 0x1p-62L, -1},
        // Around the largest values.
        {0x1p62L - 0.5L, std::int64_t(1) << 62},
        {0x1p62L + 1.5L, (std::int64_t(1) << 62) + 2},
        {-0x1p62L - 0.5L, -(std::int64_t(1) << 62)},
        {0x1p63L - 1.0L, std::numeric_limits<std::int64_t>::max()},
        {1e30L, std::numeric_limits<std::int64_t>::max()},
        {-1e30L, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << double(c.value);
    // NaN has no nearest integer, so 0 is its fixed answer; infinities and values beyond 64 bits
    // go to the nearest limit instead.
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<long double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<long double>::infinity()), std::numeric_limits<std::int64_t>::max());
}

TEST(TextRoutines, PositionsCountFromOne)
{
    // The offset counts from one as well, and the result is a position in the whole text, not from
    // the offset. Searching "abcb" from 3 passes the b at 2 and gives 4. Offsets 0 and 5 lie
    // outside the text and give 0, as does an empty search text.
    const struct {
        const char16_t* sub;
        const char16_t* s;
        int offset;
        int expected;
    } cases[] = {
        {u"b", u"abcb", 1, 2}, {u"b", u"abcb", 3, 4}, {u"b", u"abcb", 5, 0},  {u"b", u"abcb", 0, 0},
        {u"", u"abc", 1, 0},   {u"x", u"abc", 1, 0},  {u"abc", u"abc", 1, 1}, {u"abcd", u"abc", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OneBasedIndexOfFrom(c.sub, c.s, c.offset), c.expected)
            << QString::fromUtf16(c.sub).toStdString();
        // Offset 1 searches the whole text, so the same row also holds for the form without an
        // offset.
        if (c.offset == 1) {
            EXPECT_EQ(OneBasedIndexOf(c.sub, c.s), c.expected);
        }
    }
}

TEST(TextRoutines, CopyDeleteInsertKeepToTheText)
{
    // An index below 1 counts as 1 and does not shorten the count: {-5, 2} still gives "He". A
    // count past the end is cut, so {4, 10} gives "lo".
    const struct {
        int index;
        int count;
        const char* expected;
    } copies[] = {
        {1, 2, "He"}, {0, 2, "He"}, {-5, 2, "He"}, {4, 10, "lo"},         {5, 1, "o"},
        {6, 1, ""},   {2, 0, ""},   {2, -1, ""},   {1, 1 << 30, "Hello"},
    };
    for (const auto& c : copies)
        EXPECT_EQ(OneBasedMid(u"Hello", c.index, c.count), QLatin1String(c.expected))
            << c.index << "," << c.count;

    // Unlike copying, removing with index 0 leaves the text alone instead of starting at 1.
    const struct {
        int index;
        int count;
        const char* expected;
    } deletes[] = {{2, 2, "Hlo"},  {0, 2, "Hello"}, {6, 1, "Hello"},
                   {4, 99, "Hel"}, {1, 0, "Hello"}, {1, -1, "Hello"}};
    for (const auto& c : deletes) {
        QString s = QStringLiteral("Hello");
        OneBasedRemove(s, c.index, c.count);
        EXPECT_EQ(s, QLatin1String(c.expected)) << c.index << "," << c.count;
    }

    // The index is pulled into the range 1 to length + 1; for five letters 6 means appending, and
    // so does 99.
    const struct {
        int index;
        const char* expected;
    } inserts[] = {{1, "xyHello"}, {0, "xyHello"}, {3, "Hexyllo"}, {6, "Helloxy"}, {99, "Helloxy"}};
    for (const auto& c : inserts) {
        QString s = QStringLiteral("Hello");
        OneBasedInsert(u"xy", s, c.index);
        EXPECT_EQ(s, QLatin1String(c.expected)) << c.index;
    }
}

TEST(TextRoutines, CaseConversions)
{
    EXPECT_EQ(AsciiUpper(u"straße äbc"), QStringLiteral(u"STRAßE äBC"));
    EXPECT_EQ(AsciiLower(u"STRAßE ÄBC"), QStringLiteral(u"straße Äbc"));
    // The capital of ß would be the two letters SS, which a conversion of one character into one
    // character cannot give, so it stays.
    EXPECT_EQ(UpperPerCharacter(u"straße äbc ÿ"), QStringLiteral(u"STRAßE ÄBC Ÿ"));
    EXPECT_EQ(LowerPerCharacter(u"STRAẞE ÀÛ"), QStringLiteral(u"straße àû"));
    // Outside the basic plane: Deseret small letter long i -> capital.
    EXPECT_EQ(UpperPerCharacter(QString::fromUcs4(U"\U00010428")), QString::fromUcs4(U"\U00010400"));
}

TEST(TextRoutines, TrimRemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(TrimBlanksAndControls(u" \t\r\n a b \x01 "), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanksAndControlsLeft(u"  a "), QStringLiteral("a "));
    EXPECT_EQ(TrimBlanksAndControlsRight(u"  a \t"), QStringLiteral("  a"));
    EXPECT_EQ(TrimBlanksAndControls(u"\u00A0a\u00A0"),
              QStringLiteral(u"\u00A0a\u00A0")); // no-break space is text
    EXPECT_EQ(TrimBlanksAndControls(u"   "), QString());
}

TEST(TextRoutines, ParseIntOrReadsDecimalAndHexadecimal)
{
    // The fallback is -1, so -1 stands for a refused text in nearly all rows that expect it.
    // Leading blanks are accepted, a trailing one is not.
    const struct {
        const char16_t* text;
        int expected;
    } cases[] = {
        {u"42", 42},
        {u"-42", -42},
        {u"+7", 7},
        {u"  12", 12},
        {u"12 ", -1},
        {u"", -1},
        {u"-", -1},
        {u"1a", -1},
        {u"$1F", 31},
        {u"0x1f", 31},
        {u"0X10", 16},
        {u"$FFFFFFFF", -1},
        {u"$7FFFFFFF", 2147483647},
        {u"2147483647", 2147483647},
        {u"2147483648", -1},
        {u"-2147483648", -2147483647 - 1},
        {u"-2147483649", -1},
        {u"$100000000", -1},
        {u"1.5", -1},
        {u"\uFF11", -1}, // a full-width digit is no digit here
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIntOr(c.text, -1), c.expected) << QString::fromUtf16(c.text).toStdString();
    // With -1 as the fallback the row above could not tell a wrapped value from a refusal; the
    // fallback 0 does.
    EXPECT_EQ(ParseIntOr(u"$FFFFFFFF", 0), -1); // a hexadecimal value wraps to 32 bits
}

} // namespace
} // namespace tuvo
