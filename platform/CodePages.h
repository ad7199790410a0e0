#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The 8-bit code pages of the files the program reads and writes. Bytes 0x00-0x7F are
// ASCII in all of them; the upper halves come from tables generated once from glibc iconv
// (tools/codepages/generate.py). Bytes a code page leaves undefined decode to the code
// point of the same value and encode back to that byte, so decoding and encoding again
// never loses a byte.
namespace tuvo {

enum class CodePage : unsigned char {
    Windows1252, // the "ANSI" code page of the files the program shares with Windows
    Cp850,       // the OEM code page
    MacRoman,
    Cp1250,
    Cp1251,
    Cp1253,
};

namespace codepages {

inline constexpr int kCodePageCount = 6;

namespace detail {
extern const char16_t kUpperHalves[kCodePageCount][128];
const unsigned char* reverseTable(CodePage page);
} // namespace detail

// The character of one byte.
inline char16_t decodeByte(CodePage page, unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : detail::kUpperHalves[int(page)][byte - 0x80];
}

QString decode(CodePage page, QByteArrayView bytes);

// The byte of one UTF-16 code unit, or -1 when the code page has no byte for it.
// A 64K table per code page, built on first use, makes this one array access.
inline int encodeChar(CodePage page, char16_t ch)
{
    if (ch < 0x80)
        return ch;
    const unsigned char byte = detail::reverseTable(page)[ch];
    return byte == 0 ? -1 : byte;
}

struct EncodeResult {
    QByteArray bytes;             // every character that has no byte is written as '?'
    QList<qsizetype> unencodable; // their positions in the text (a surrogate pair counts once)
    bool ok() const { return unencodable.isEmpty(); }
};

EncodeResult encode(CodePage page, QStringView text);

// The name glibc's iconv knows the code page by ("CP1252", "MACINTOSH", ...).
const char* iconvName(CodePage page);

} // namespace codepages
} // namespace tuvo
