// The committed code-page tables against glibc's iconv, byte by byte and character by
// character, in both directions.

#include "platform/CodePages.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>

namespace tuvo {
namespace {

const CodePage kAllPages[] = {CodePage::Windows1252, CodePage::Cp850,  CodePage::MacRoman,
                              CodePage::Cp1250,      CodePage::Cp1251, CodePage::Cp1253};

class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(handle_); }
    bool valid() const { return handle_ != iconv_t(-1); }

    std::optional<QByteArray> convert(const QByteArray& input)
    {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        QByteArray copy = input;
        char* in = copy.data();
        size_t inLeft = size_t(copy.size());
        char out[16];
        char* outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return std::nullopt;
        return QByteArray(out, qsizetype(outPtr - out));
    }

private:
    iconv_t handle_;
};

QByteArray utf32(char32_t code)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((code >> (8 * (3 - i))) & 0xFF);
    return bytes;
}

char32_t fromUtf32(const QByteArray& bytes)
{
    char32_t code = 0;
    for (char byte : bytes)
        code = (code << 8) | static_cast<unsigned char>(byte);
    return code;
}

class CodePagesAgainstIconv : public ::testing::TestWithParam<CodePage> {};

TEST_P(CodePagesAgainstIconv, EveryUpperByteDecodesAsIconvSaysOrToItsOwnValue)
{
    const CodePage page = GetParam();
    Iconv toUnicode("UTF-32BE", codepages::iconvName(page));
    ASSERT_TRUE(toUnicode.valid());
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const std::optional<QByteArray> converted = toUnicode.convert(QByteArray(1, char(byte)));
        const char32_t expected = converted ? fromUtf32(*converted) : char32_t(byte);
        EXPECT_EQ(uint32_t(codepages::decodeByte(page, static_cast<unsigned char>(byte))),
                  uint32_t(expected));
        EXPECT_EQ(codepages::encodeChar(page, char16_t(expected)), byte);
    }
}

TEST_P(CodePagesAgainstIconv, EveryCharacterEncodesAsIconvSays)
{
    const CodePage page = GetParam();
    Iconv fromUnicode(codepages::iconvName(page), "UTF-32BE");
    ASSERT_TRUE(fromUnicode.valid());
    for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const int ours = codepages::encodeChar(page, char16_t(code));
        const std::optional<QByteArray> theirs = fromUnicode.convert(utf32(code));
        if (theirs) {
            ASSERT_EQ(theirs->size(), 1) << std::hex << uint32_t(code);
            EXPECT_EQ(ours, static_cast<unsigned char>(theirs->at(0))) << std::hex << uint32_t(code);
        } else if (ours >= 0) {
            // Only an undefined byte, standing for itself.
            EXPECT_EQ(uint32_t(ours), uint32_t(code)) << std::hex << uint32_t(code);
        }
    }
}

TEST_P(CodePagesAgainstIconv, AllBytesSurviveDecodingAndEncoding)
{
    QByteArray all;
    for (int byte = 0; byte <= 0xFF; ++byte)
        all.append(char(byte));
    const QString text = codepages::decode(GetParam(), all);
    ASSERT_EQ(text.size(), 256);
    const codepages::EncodeResult back = codepages::encode(GetParam(), text);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

INSTANTIATE_TEST_SUITE_P(AllPages, CodePagesAgainstIconv, ::testing::ValuesIn(kAllPages));

TEST(CodePages, UndefinedWindows1252BytesMapToTheirOwnCodePoints)
{
    for (unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(codepages::decodeByte(CodePage::Windows1252, byte), char16_t(byte));
        EXPECT_EQ(codepages::encodeChar(CodePage::Windows1252, char16_t(byte)), byte);
    }
    EXPECT_EQ(codepages::decodeByte(CodePage::Windows1252, 0x80), u'\u20AC');
}

TEST(CodePages, EncodingReportsEveryCharacterItCannotWrite)
{
    // "a", Greek alpha, "é", an emoji (a surrogate pair), "€".
    const QString text =
        QStringLiteral("a\u03B1\u00E9") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\u20AC");
    const codepages::EncodeResult result = codepages::encode(CodePage::Windows1252, text);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.unencodable, (QList<qsizetype>{1, 3}));
    EXPECT_EQ(result.bytes, QByteArray("a?\xE9?\x80"));

    const codepages::EncodeResult greek = codepages::encode(CodePage::Cp1253, QStringLiteral("\u03B1\u03B2"));
    EXPECT_TRUE(greek.ok());
    EXPECT_EQ(greek.bytes, QByteArray("\xE1\xE2"));
}

} // namespace
} // namespace tuvo
