#include "gedcom/LineInput.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tuvo {

namespace {

constexpr std::size_t kBlock = 65536;
// Room beyond this was made for a long line; it is given back once that line is read.
constexpr std::size_t kLongLineCapacity = 64 * kBlock;

inline bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The first line break from `from` on; notes a NUL byte on the way. The three bytes looked
// for are all below 14, so one comparison finds every candidate: sixteen bytes at a time
// where the processor offers it, and the candidates (mostly the break itself) one by one.
inline std::size_t findBreak(const char* buf, std::size_t from, std::size_t end, bool& nul)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i highestCandidate = _mm_set1_epi8(char('\r'));
    for (; i + 16 <= end; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
        // Unsigned bytes up to 13 are those the unsigned minimum leaves as they are.
        auto candidates =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, highestCandidate), bytes)));
        while (candidates) {
            const std::size_t at = i + std::size_t(std::countr_zero(candidates));
            const char c = buf[at];
            if (c == '\r' || c == '\n')
                return at;
            if (c == 0)
                nul = true;
            candidates &= candidates - 1;
        }
    }
#endif
    for (; i < end; ++i) {
        const auto c = static_cast<unsigned char>(buf[i]);
        if (c <= '\r') {
            if (c == '\r' || c == '\n')
                return i;
            if (c == 0)
                nul = true;
        }
    }
    return end;
}

inline char* putUtf8(char* o, char32_t cp)
{
    if (cp < 0x80) {
        *o++ = char(cp);
    } else if (cp < 0x800) {
        *o++ = char(0xC0 | (cp >> 6));
        *o++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = char(0xE0 | (cp >> 12));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    } else {
        *o++ = char(0xF0 | (cp >> 18));
        *o++ = char(0x80 | ((cp >> 12) & 0x3F));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    }
    return o;
}

} // namespace

TLineInput::TLineInput() = default;

void TLineInput::start(int fd, const QString& path, std::int64_t offset, std::int64_t fileSize,
                       TCharacterSet code)
{
    m_fd = fd;
    m_path = path;
    m_offset = offset;
    m_fileSize = fileSize;
    m_utf16 = code == UnicodeHL || code == UnicodeLH;
    m_bigEndian = code == UnicodeHL;
    m_firstUnit = true;
    m_pendingByte = -1;
    m_pendingHigh = 0;
    m_end = 0;
    resizeBuffer(2 * kBlock);
    if (m_utf16)
        m_raw.assign(kBlock, 0);
    m_end = m_pos = m_keep = 0;
    m_srcEof = false;
    m_perc = 0;
}

std::size_t TLineInput::readBytes(char* dst, std::size_t capacity)
{
    for (;;) {
        const ssize_t got = ::pread(m_fd, dst, capacity, off_t(m_offset));
        if (got >= 0) {
            m_offset += got;
            return std::size_t(got);
        }
        if (errno != EINTR)
            throw GedcomIoError("Cannot read " + m_path.toStdString() + ": "
                                + std::generic_category().message(errno));
    }
}

std::size_t TLineInput::readUtf16(char* dst, std::size_t capacity)
{
    // Every unit becomes at most three bytes; a lone surrogate and the unit after it six.
    const std::size_t units = capacity > 8 ? (capacity - 6) / 3 : 0;
    std::size_t rawWanted = std::min(m_raw.size(), units * 2);
    if (rawWanted == 0)
        return 0;
    std::size_t got = readBytes(m_raw.data(), rawWanted);
    char* o = dst;
    auto putReplacement = [this](char* at) {
        ++m_replacements;
        return putUtf8(at, 0xFFFD);
    };
    auto putUnit = [&](char16_t unit) {
        if (m_firstUnit) {
            m_firstUnit = false;
            if (unit == 0xFEFF)
                return; // the byte-order mark
        }
        if (m_pendingHigh) {
            const char16_t high = m_pendingHigh;
            m_pendingHigh = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                o = putUtf8(o, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (unit - 0xDC00));
                return;
            }
            o = putReplacement(o);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            m_pendingHigh = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            o = putReplacement(o);
        else
            o = putUtf8(o, unit);
    };
    const auto* r = reinterpret_cast<const unsigned char*>(m_raw.data());
    std::size_t i = 0;
    if (m_pendingByte >= 0 && got > 0) {
        const unsigned char a = static_cast<unsigned char>(m_pendingByte);
        putUnit(m_bigEndian ? char16_t(a << 8 | r[0]) : char16_t(r[0] << 8 | a));
        m_pendingByte = -1;
        i = 1;
    }
    for (; i + 1 < got; i += 2)
        putUnit(m_bigEndian ? char16_t(r[i] << 8 | r[i + 1]) : char16_t(r[i + 1] << 8 | r[i]));
    if (i < got)
        m_pendingByte = r[i];
    if (got == 0) {
        // End of the file: what is left over cannot become a character any more.
        if (m_pendingHigh || m_pendingByte >= 0)
            o = putReplacement(o);
        m_pendingHigh = 0;
        m_pendingByte = -1;
        if (o == dst)
            return 0;
        m_srcEof = true; // the caller sees bytes now and the end with them
    }
    return std::size_t(o - dst);
}

void TLineInput::resizeBuffer(std::size_t capacity)
{
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_end)
        std::memcpy(bigger.get(), m_buf.get(), m_end);
    m_buf = std::move(bigger);
    m_capacity = capacity;
}

std::size_t TLineInput::refill()
{
    const std::size_t shift = m_keep;
    if (shift) {
        std::memmove(m_buf.get(), m_buf.get() + shift, m_end - shift);
        m_end -= shift;
        m_pos -= shift;
        m_keep = 0;
    }
    if (m_capacity - m_end < kBlock / 2)
        resizeBuffer(m_capacity * 2);
    else if (m_capacity > kLongLineCapacity && m_end < kBlock)
        resizeBuffer(2 * kBlock); // a long line is over: its room goes back
    const std::size_t room = std::min(kBlock, m_capacity - m_end);
    const std::size_t got =
        m_utf16 ? readUtf16(m_buf.get() + m_end, room) : readBytes(m_buf.get() + m_end, room);
    m_end += got;
    if (got == 0)
        m_srcEof = true;
    if (m_fileSize > 0)
        m_perc = std::uint8_t(std::min<std::int64_t>(100, m_offset * 100 / m_fileSize));
    else
        m_perc = 100;
    return shift;
}

bool TLineInput::next(std::string_view& line)
{
    const char* b = nullptr;
    // Line breaks before the line (only the file's first line can still meet any).
    for (;;) {
        while (m_pos < m_end && isBreak(m_buf[m_pos]))
            ++m_pos;
        if (m_pos < m_end)
            break;
        if (m_srcEof)
            return false;
        m_keep = m_pos;
        refill();
    }
    m_keep = m_pos;
    m_lineHasNul = false;
    std::size_t scan = m_pos;
    std::size_t lineEnd;
    for (;;) {
        lineEnd = findBreak(m_buf.get(), scan, m_end, m_lineHasNul);
        if (lineEnd < m_end || m_srcEof)
            break;
        scan = m_end;
        const std::size_t shift = refill();
        scan -= shift;
    }
    std::size_t lineStart = m_keep;
    m_pos = lineEnd;
    // Keep the start of the following line in view, for peekNext().
    for (;;) {
        while (m_pos < m_end && isBreak(m_buf[m_pos]))
            ++m_pos;
        if (m_srcEof || (m_pos < m_end && m_end - m_pos >= kPeekBytes))
            break;
        const std::size_t shift = refill();
        lineStart -= shift;
        lineEnd -= shift;
    }
    b = m_buf.get();
    line = std::string_view(b + lineStart, lineEnd - lineStart);
    return true;
}

void TLineInput::giveBack(std::string_view part)
{
#if defined(MADV_DONTNEED)
    // The line delivered begins at m_keep and ends before m_pos.
    const char* line = m_buf.get() + m_keep;
    const char* lineEnd = m_buf.get() + m_pos;
    if (part.empty() || part.data() < line || part.data() + part.size() > lineEnd)
        return;
    static const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(part.data()) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(part.data()) + part.size()) / page * page;
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)part;
#endif
}

std::string_view TLineInput::peekNext() const
{
    return std::string_view(m_buf.get() + m_pos, std::min(kPeekBytes, m_end - m_pos));
}

} // namespace tuvo
