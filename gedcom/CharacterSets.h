#pragma once

#include "model/CharacterSet.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

// The character sets of GEDCOM files and the converters between their bytes and the
// program's UTF-16 text. Values are decoded one line at a time into a caller's buffer, so
// reading a file allocates nothing per line.
namespace tuvo {

// The one name of each code for messages and the statistics ("ANSEL", "UTF-16LE" ...).
const char* CharacterSetName(TCharacterSet code);

// ---- Finding the character set of a file -------------------------------------------

// The character set a file's first bytes show: a byte-order mark, or the zero byte of
// UTF-16 beside the leading "0". Some8bit when they show none (the header's CHAR line
// decides then). *bomBytes gets the length of a UTF-8 byte-order mark to pass over (0 or
// 3); UTF-16 marks are dropped by the line input.
TCharacterSet SniffCharacterSet(std::string_view firstBytes, std::int64_t* bomBytes);

// The character set a header's CHAR value names (trimmed). A file found to be UTF-16 by
// its first bytes stays UTF-16 whatever the header says; an unknown name reads as ANSI.
TCharacterSet CharacterSetOfName(const QString& value, TCharacterSet sniffed);

// ---- Decoders ----------------------------------------------------------------------
//
// Each decoder appends the text of `bytes` to `out` and answers the number of UTF-16
// units it appended. `out` must have room for DecodedCapacity(bytes.size()) units.

// Upper bound of the UTF-16 units any decoder writes for n bytes (ANSEL marks can turn
// one byte into two units).
inline std::size_t DecodedCapacity(std::size_t n)
{
    return 2 * n + 2;
}

// Texts longer than this are decoded straight into the string that keeps them.
inline constexpr std::size_t kDecodeInPlaceBytes = 1 << 16;

// Windows-1252 (codes 0, 1, 3).
std::size_t ANSIToWindows(std::string_view bytes, char16_t* out);
// Published Mac OS Roman with the typographic characters read as their plain forms
// (curly quotes as straight ones, dashes as hyphens ...).
std::size_t MacRomanToUnicode(std::string_view bytes, char16_t* out);
// Code page 850.
std::size_t OEMToUnicode(std::string_view bytes, char16_t* out);
// ANSEL: non-spacing marks stand before their letter; every mark of a run attaches to the
// letter after it. Marks at the very end of the bytes have no letter and are dropped (the
// reader hands such marks on to a following CONC line instead, see AnselTailLength).
std::size_t ANSELToUnicode(std::string_view bytes, char16_t* out);
// UTF-8 (RFC 3629). Each malformed sequence (a maximal invalid subpart) becomes U+FFFD;
// *malformed counts them when given.
std::size_t UTF8ToUnicode(std::string_view bytes, char16_t* out, int* malformed = nullptr);

// The decoder for 8-bit input of a character set. UTF-16 input is turned into UTF-8 by
// the line input, so codes 6 and 7 decode as UTF-8 here.
std::size_t DecodeBytes(TCharacterSet code, std::string_view bytes, char16_t* out, int* malformed = nullptr);
// The same into a string (for texts that are kept anyway).
QString DecodeToString(TCharacterSet code, std::string_view bytes, int* malformed = nullptr);

// ---- Split characters at the end of a line ------------------------------------------
//
// A character may be split across a line and its CONC continuation. These answer how
// many bytes at the end of `bytes` start a character that is not complete yet; the reader
// moves them to the front of the continuation before decoding either.

// Bytes of an unfinished UTF-8 sequence at the end (0 when the end is complete or the
// tail could never become valid).
std::size_t Utf8TailLength(std::string_view bytes);
// A place at `at` or up to three bytes before it where UTF-8 can be cut into two pieces
// that decode, one after the other, exactly as the whole does (malformed bytes included):
// before a byte that continues no character, or after three bytes that continue one.
std::size_t Utf8CutBefore(std::string_view bytes, std::size_t at);
// ANSEL marks at the end that still wait for their letter.
std::size_t AnselTailLength(std::string_view bytes);
// The tail length by character set; 0 for single-byte sets.
std::size_t IncompleteTailLength(TCharacterSet code, std::string_view bytes);

// ---- Encoders ----------------------------------------------------------------------

// The ANSEL bytes of a text: letters with marks as the marks' bytes followed by the
// letter, every character read from ANSEL written back to the same bytes; a character
// ANSEL has no form for becomes "?".
QByteArray ANSELencode(QStringView text);

// The ANSEL byte of a single (non-mark) character, or -1.
int AnselSingleByte(char16_t ch);

} // namespace tuvo
