#pragma once

#include "gedcom/CharacterSets.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

// Raw line input of a GEDCOM file. The file is read in 64 KiB blocks into one buffer that
// grows only for a line longer than everything before, so lines of any length come out
// whole and reading allocates nothing per line. UTF-16 files are turned into UTF-8 on the
// way in, so everything after this input sees 8-bit lines.
namespace tuvo {

// A read that failed (a disk error, a file that went away): reading the file stops.
class GedcomIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TLineInput {
public:
    // How many bytes of the following line next() keeps in view for peekNext().
    static constexpr std::size_t kPeekBytes = 64;

    TLineInput();

    // Reads fd (not owned, regular file) from offset on. code UnicodeHL or UnicodeLH reads
    // UTF-16 of that byte order (a byte-order mark at the offset is dropped); every other
    // code reads bytes as they are.
    void start(int fd, const QString& path, std::int64_t offset, std::int64_t fileSize, TCharacterSet code);

    // The next line without its line break. Lines end at CR, LF or both; blank lines are
    // passed over. False when no line is left. The view stays valid until the next call.
    // Throws GedcomIoError when the file cannot be read.
    bool next(std::string_view& line);
    // The beginning of the line after the one next() delivered (at most kPeekBytes, less
    // only at the end of the file); empty when there is none.
    std::string_view peekNext() const;
    // No line follows the one next() delivered.
    bool atEnd() const { return m_srcEof && m_pos == m_end; }
    // The line next() delivered holds a NUL byte.
    bool lineHasNul() const { return m_lineHasNul; }
    // Gives the memory of a part of the line next() delivered back to the system, for a
    // caller that has read that part for good: a text taken from a line of some hundred
    // megabytes then never sits in memory twice. Only whole pages inside the part go back,
    // and they read as zero bytes from then on; a part outside the line is left alone.
    void giveBack(std::string_view part);

    // Share of the file read so far, 0..100.
    std::uint8_t perc() const { return m_perc; }
    // UTF-16 units that made no character (a lone surrogate, a byte cut off at the end)
    // and were replaced by U+FFFD, so far.
    std::uint64_t replacements() const { return m_replacements; }

private:
    std::size_t refill();                    // answers how far the kept data moved to the front
    void resizeBuffer(std::size_t capacity); // keeps the first m_end bytes
    std::size_t readBytes(char* dst, std::size_t capacity);
    std::size_t readUtf16(char* dst, std::size_t capacity);

    int m_fd = -1;
    QString m_path;
    std::int64_t m_offset = 0;
    std::int64_t m_fileSize = 0;
    bool m_utf16 = false;
    bool m_bigEndian = false;
    bool m_firstUnit = true;
    int m_pendingByte = -1;     // odd byte of a UTF-16 unit cut by a block
    char16_t m_pendingHigh = 0; // high surrogate waiting for its partner
    std::vector<char> m_raw;    // UTF-16 bytes before conversion
    // Grows for a long line without clearing its room first: only what is read into it takes
    // memory, so a line of some hundred megabytes costs about its own size here.
    std::unique_ptr<char[]> m_buf;
    std::size_t m_capacity = 0;
    std::size_t m_end = 0;  // valid bytes in m_buf
    std::size_t m_pos = 0;  // first byte not delivered yet
    std::size_t m_keep = 0; // first byte that must survive a refill
    bool m_srcEof = false;
    bool m_lineHasNul = false;
    std::uint8_t m_perc = 0;
    std::uint64_t m_replacements = 0;
};

} // namespace tuvo
