#include "layout/pdf/PdfNumbers.h"
#include "layout/pdf/PdfStrings.h"

#include "tests/support/TestSupport.h"

#include <limits>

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
