/*
 * Converts between 8-bit text and UTF-16. Decoding looks each byte up in the upper-half tables,
 * while encoding uses reverse tables filled from those same values, so both directions follow one
 * source. Neither stops on bad input: encode writes a substitute and records where.
 */
#include "platform/CodePages.h"

#include <array>
#include <vector>

namespace tuvo::codepages {

namespace detail {

const unsigned char* reverseTable(CodePage page)
{
    // Built once for all pages (6 x 64 KiB); 0 means "no byte", since no character
    // above 0x7F encodes to byte 0.
    static const std::vector<std::array<unsigned char, 0x10000>> tables = [] {
        std::vector<std::array<unsigned char, 0x10000>> result(kCodePageCount);
        for (int p = 0; p < kCodePageCount; ++p) {
            result[p].fill(0);
            // Index i stands for byte 0x80 + i, so entry 0 stores 0x80 and entry 127 stores 0xFF.
            for (int i = 0; i < 128; ++i)
                result[p][kUpperHalves[p][i]] = static_cast<unsigned char>(0x80 + i);
        }
        return result;
    }();
    return tables[int(page)].data();
}

} // namespace detail

QString decode(CodePage page, QByteArrayView bytes)
{
    // May stay uninitialized because every byte yields exactly one code unit, so the loop fills it
    // all.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = decodeByte(page, static_cast<unsigned char>(bytes[i]));
    return text;
}

EncodeResult encode(CodePage page, QStringView text)
{
    EncodeResult result;
    result.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        const int byte = encodeChar(page, ch);
        if (byte >= 0) {
            result.bytes.append(char(byte));
            continue;
        }
        result.unencodable.append(i);
        result.bytes.append('?');
        // Skips the low half, so an unencodable pair between "a" and "b" gives "a?b" with position
        // 1 recorded. A lone surrogate is replaced by itself.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return result;
}

const char* iconvName(CodePage page)
{
    switch (page) {
    case CodePage::Windows1252:
        return "CP1252";
    case CodePage::Cp850:
        return "CP850";
    case CodePage::MacRoman:
        return "MACINTOSH";
    case CodePage::Cp1250:
        return "CP1250";
    case CodePage::Cp1251:
        return "CP1251";
    case CodePage::Cp1253:
        return "CP1253";
    }
    return "";
}

} // namespace tuvo::codepages
