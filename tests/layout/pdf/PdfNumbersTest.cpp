#include "layout/pdf/PdfNumbers.h"
#include "layout/pdf/PdfStrings.h"

#include "platform/NumberText.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace tuvo {
namespace {

TEST(PdfNumbers, FloatToPdfWritesFourDecimalsOfTheSingleValue)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {612, "612.0000"},
        {0.5, "0.5000"},
        {-1.5, "-1.5000"},
        {1.0 / 3, "0.3333"},
        {2.0 / 3, "0.6667"},
        {-0.00001, "0.0000"}, // no "-0.0000"
        {0, "0.0000"},
        {0.00006, "0.0001"},
        {0.00005, "0.0000"}, // as single 0.0000499999987
        // 0.1 + 0.2 in doubles is 0.30000000000000004; as single it is 0.300000012.
        {0.1 + 0.2, "0.3000"},
        // A single cannot hold 123456789: it becomes 123456792.
        {123456789.0, "123456792.0000"},
        {1e10, "10000000000.0000"},
        {-792.25, "-792.2500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToPDF(c.value), QByteArray(c.expected)) << c.value;
}

// The page's numbers are written by integer arithmetic; the general rounding (nine
// significant digits, then four decimals) stays the reference, for the values where the two
// roundings meet, for ties and for every range of magnitudes.
TEST(PdfNumbers, FloatToPdfWritesWhatTheGeneralRoundingWrites)
{
    const auto general = [](float value) {
        return std::isfinite(value) ? NumberText::formatFixed(value, 4, 9).toLatin1() : QByteArray("0.0000");
    };
    const float table[] = {
        1048575.125f, // ten digits ending in 5: the ninth stays even (1048575.12)
        1048575.375f, // rounds up to 1048575.38
        0.00004999f,  0.00005f,   0.000050001f, 0.00015f,    0.99995f,     9.99995f,    99999.99f,
        999999.9f,    9999999.5f, 99999999.f,   999999936.f, 1e9f,         3.4e38f,     1e-6f,
        9.9e-7f,      1e-30f,     1e-45f,       0.12345675f, 123.456789f,  8388607.5f,  16777215.f,
        16777216.f,   0.3f,       841.89f,      595.2756f,   2.834645669f, 72.f / 25.4f};
    for (const float magnitude : table) {
        for (const float value : {magnitude, -magnitude})
            EXPECT_EQ(FloatToPDF(value), general(value)) << double(value);
    }
    // Every range of magnitudes, from values of random bits.
    std::mt19937 random(17);
    for (int i = 0; i < 200000; ++i) {
        std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(FloatToPDF(value), general(value)) << double(value);
    }
    // The numbers of a page: points with few decimals, and their halves at the fourth decimal.
    for (int i = -200000; i <= 200000; ++i) {
        const double value = i / 100.0 + 0.00005;
        ASSERT_EQ(FloatToPDF(value), general(float(value))) << value;
    }
    QByteArray text("x ");
    AppendFloatToPDF(text, 612);
    EXPECT_EQ(text, QByteArray("x 612.0000"));
}

TEST(PdfNumbers, NonFiniteValuesAreRecognised)
{
    EXPECT_TRUE(pdfNumberIsFinite(1e38));
    EXPECT_FALSE(pdfNumberIsFinite(1e39)); // beyond the single range
    EXPECT_FALSE(pdfNumberIsFinite(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(pdfNumberIsFinite(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(FloatToPDF(std::numeric_limits<double>::quiet_NaN()), QByteArray("0.0000"));
}

TEST(PdfNumbers, ColorToPdfIsRedGreenBlue)
{
    EXPECT_EQ(ColorToPDF(0x000000FF), QByteArray("1.0000 0.0000 0.0000"));
    EXPECT_EQ(ColorToPDF(0x00FFFFFF), QByteArray("1.0000 1.0000 1.0000"));
    EXPECT_EQ(ColorToPDF(0x00804020), QByteArray("0.1255 0.2510 0.5020"));
}

TEST(PdfStrings, EscapingOfLiteralStrings)
{
    EXPECT_EQ(PDFescape("a(b)c\\d"), QByteArray("a\\(b\\)c\\\\d"));
    EXPECT_EQ(PDFescape(QByteArray("\x01\x1F\n", 3)), QByteArray("\\001\\037\\012"));
    EXPECT_EQ(PDFescape("\xE4\x80 "), QByteArray("\xE4\x80 ")); // high bytes stay
}

TEST(PdfStrings, DocumentTextsAreUtf16BigEndianEscaped)
{
    EXPECT_EQ(UTF16PDF(QString()), QByteArray("\xFE\xFF"));
    // "A(" is 00 41 00 28: the zero bytes become \000 and "(" gets its backslash.
    EXPECT_EQ(UTF16PDF(QStringLiteral("A(")), QByteArray("\xFE\xFF\\000A\\000\\("));
    // U+0128 has a high byte 01 and a low byte "(".
    EXPECT_EQ(UTF16PDF(QString(QChar(0x0128))), QByteArray("\xFE\xFF\\001\\("));
}

} // namespace
} // namespace tuvo
