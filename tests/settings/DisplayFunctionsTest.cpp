// File sizes, placeholders, currency and the scaling of size limits.

#include "settings/DisplayFunctions.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// A unit is used up to 2000 of it and the next one only above that: 2000 stays in bytes, 2001
// becomes "2 kB". There is no unit above GB, so the last case, close to the largest 64-bit number,
// keeps all its digits.
TEST(DisplayFunctions, FileSizes)
{
    const struct {
        std::int64_t bytes;
        const char* text;
    } kCases[] = {
        {0, "0 Bytes"},          {-5, "-5 Bytes"},         {2000, "2000 Bytes"},
        {2001, "2 kB"},          {2500, "2 kB"}, // a half goes to the even neighbour
        {3500, "4 kB"},          {2501, "3 kB"},           {2'000'000, "2000 kB"},
        {2'000'001, "2 MB"},     {999'999'999, "1000 MB"}, {2'000'000'000, "2000 MB"},
        {2'500'000'000, "2 GB"}, {3'500'000'000, "4 GB"},  {9'000'000'000'000'000'000, "9000000000 GB"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(FormatFileSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

// A placeholder that is not found does not lose the value: it is added at the end after a blank,
// even to an empty text. An empty placeholder counts as not found.
TEST(DisplayFunctions, ReplaceStr)
{
    const struct {
        const char* text;
        const char* placeholder;
        const char* value;
        const char* result;
    } kCases[] = {
        {"Hello %NAME%", "%NAME%", "Anna", "Hello Anna"},
        {"Hello", "%NAME%", "Anna", "Hello Anna"},
        {"%N% and %N%", "%N%", "x", "x and %N%"}, // the first only
        {"", "%N%", "x", " x"},
        {"abc", "", "x", "abc x"},
    };
    for (const auto& c : kCases) {
        // ReplaceStr changes the string it is given, so each case works on its own copy.
        QString s = QString::fromLatin1(c.text);
        ReplaceStr(s, QString::fromLatin1(c.placeholder), QString::fromLatin1(c.value));
        EXPECT_EQ(s, QString::fromLatin1(c.result)) << c.text;
    }
}

// The C locale belongs to no country and gives "$" with 2 decimals. The yen has no decimals, and
// its expected sign is the full-width one.
TEST(DisplayFunctions, Currency)
{
    const struct {
        QLocale locale;
        const char* symbol;
        int decimals;
    } kCases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "$", 2},
        {QLocale(QLocale::German, QLocale::Germany), "€", 2},
        {QLocale(QLocale::Japanese, QLocale::Japan), "￥", 0},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "£", 2},
        {QLocale::c(), "$", 2},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(GetSystemDefaultCurrency(c.locale), QString::fromUtf8(c.symbol))
            << c.locale.name().toStdString();
        EXPECT_EQ(GetSystemDefaultCurrencyDecimals(c.locale), c.decimals) << c.locale.name().toStdString();
    }
}

TEST(DisplayFunctions, SizeLimitsFollowTheScreenResolution)
{
    // 96 is the resolution at which sizes stay as they are. 100 * 120 / 96 is 125; 101 * 120 / 96
    // is 126.25 and gives 126. A lower resolution shrinks: 100 * 72 / 96 is 75.
    EXPECT_EQ(ScaleToScreen(100, 120), 125);
    EXPECT_EQ(ScaleToScreen(101, 120), 126);
    EXPECT_EQ(ScaleToScreen(0, 144), 0); // no limit stays no limit
    EXPECT_EQ(ScaleToScreen(333, 96), 333);
    EXPECT_EQ(ScaleToScreen(100, 72), 75);
    const SizeConstraints designed{600, 100, 0, 200};
    // Each of the four limits is scaled by itself with 144 / 96 = 1.5, and the 0 stays 0.
    EXPECT_EQ(ScaleConstraints(designed, 144), (SizeConstraints{900, 150, 0, 300}));
    EXPECT_EQ(ScaleConstraints(designed, 96), designed);
}

} // namespace
} // namespace tuvo
