#include "gedcom/LineSource.h"

#include "model/Date.h"
#include "settings/Language.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tuvo {

void LexSourceLine(const TLineInput& input, std::string_view text, TSourceLine& line)
{
    line.text = text;
    line.split = SplitGedcomLine(text);
    line.tag = TagCode(line.split.key);
    line.hasNul = input.lineHasNul();
    line.keyEndsHigh = EndsAboveAscii(line.split.key);
    line.valueEndsHigh = EndsAboveAscii(line.split.value);
    line.perc = input.perc();
    line.replacements = input.replacements();
    // The reader looks at the following line only where a character may be cut off at the
    // end of this one (its last byte above ASCII; a NUL byte it drops may hide that byte).
    line.nextIsConc = false;
    if (line.hasNul || EndsAboveAscii(text)) {
        const TSplitLine next = SplitGedcomLine(input.peekNext());
        line.nextIsConc = next.hasLevel && TagCode(next.key) == tagCONC;
    }
}

// The thread that reads and splits the lines ahead, and the pieces it hands over. A piece
// holds copies of its lines, so a line stays where it is while the thread reads on; the
// pieces go round, and their memory, once grown, serves every later piece. Pieces are small
// and start with room for what a piece usually holds: the memory the thread takes stays a
// few hundred kilobytes.
class TLineSource::Ahead {
public:
    enum class Next { lines, end, handOver };

    Ahead(TLineInput& input, std::size_t pieceBytes) : m_input(input), m_pieceBytes(pieceBytes)
    {
        // Dates of other forms look their month words up in the built-in texts, which are
        // loaded on first use: that happens here, before the thread reads any.
        builtInTexts();
        // Made here rather than on the thread, whose allocations the allocator keeps apart,
        // with room for a usual piece: only a piece that meets a long line grows.
        const std::size_t lines = pieceBytes / kUsualLineBytes + 1;
        for (Piece& piece : m_pieces) {
            piece.bytes.makeRoom(pieceBytes + kUsualLineRoom, piece.lines);
            piece.lines.reserve(lines);
            piece.decodedAt.reserve(lines);
            piece.decoded.reserve(pieceBytes);
        }
        m_thread = std::thread([this] { produce(); });
    }

    ~Ahead()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop.store(true, std::memory_order_relaxed);
        }
        m_freed.notify_all();
        m_thread.join();
    }

    // The lines of the next piece. end: the file is over; handOver: the line that follows
    // the lines before it is too long for a piece, it is handOverLine() and the input goes
    // on after it.
    Next nextPiece(std::span<const TSourceLine>& lines)
    {
        for (;;) {
            if (m_haveCurrent) {
                const Piece& piece = m_pieces[m_current % kPieces];
                switch (piece.ending) {
                case Ending::end:
                    return Next::end;
                case Ending::handOver:
                    return Next::handOver;
                case Ending::failed:
                    std::rethrow_exception(piece.error);
                case Ending::more:
                    break;
                }
                // The lines of this piece are all delivered: the thread may fill it anew. It
                // is woken only once it may fill several pieces, not for each.
                ++m_current;
                m_released.store(m_current, std::memory_order_seq_cst);
                m_haveCurrent = false;
                if (m_threadWaits.load(std::memory_order_seq_cst)
                    && m_current >= m_threadWakesAt.load(std::memory_order_relaxed))
                    wake(m_freed);
            }
            if (m_filledPieces.load(std::memory_order_acquire) <= m_current) {
                std::unique_lock lock(m_mutex);
                m_callerWaits.store(true, std::memory_order_seq_cst);
                m_filled.wait(lock, [&] { return m_filledPieces.load(std::memory_order_seq_cst) > m_current; });
                m_callerWaits.store(false, std::memory_order_relaxed);
            }
            m_haveCurrent = true;
            const Piece& piece = m_pieces[m_current % kPieces];
            if (!piece.lines.empty()) {
                lines = piece.lines;
                return Next::lines;
            }
        }
    }

    void decodeAheadAs(TCharacterSet code) { m_decodeAs.store(int(code), std::memory_order_relaxed); }

    // After nextPiece() answered handOver: the long line, which the input delivered last.
    std::string_view handOverLine() const { return m_pieces[m_current % kPieces].handOverLine; }

private:
    // Pieces in flight: one being read by the caller, the others filled or being filled.
    // Enough of them that either side rarely waits for the other: on a virtual machine
    // waking a thread takes long, and a thread put to sleep comes back late when the cores
    // are busy (with 4 pieces, reading 1,000,000 persons took a third longer).
    static constexpr std::size_t kPieces = 16;
    // The thread, once ahead by all pieces, waits until this many are free again.
    static constexpr std::size_t kWakeBatch = 8;
    // About the length of a line of a usual file, and room enough for nearly all lines.
    static constexpr std::size_t kUsualLineBytes = 16;
    static constexpr std::size_t kUsualLineRoom = 4096;

    enum class Ending { more, end, handOver, failed };

    // The copies of a piece's lines, one after the other.
    struct Bytes {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t room = 0;

        // The text copied to the end.
        std::string_view keep(std::string_view text, std::vector<TSourceLine>& lines)
        {
            if (room - size < text.size())
                makeRoom(std::max(2 * room, size + text.size()), lines);
            char* at = data.get() + size;
            std::memcpy(at, text.data(), text.size());
            size += text.size();
            return {at, text.size()};
        }
        // Room for that many bytes in all; the views of the lines kept so far move along.
        void makeRoom(std::size_t bytes, std::vector<TSourceLine>& lines)
        {
            auto larger = std::make_unique_for_overwrite<char[]>(bytes);
            if (size > 0)
                std::memcpy(larger.get(), data.get(), size);
            const auto moved = [&](std::string_view view) {
                return view.data() ? std::string_view(larger.get() + (view.data() - data.get()), view.size())
                                   : view;
            };
            for (TSourceLine& line : lines) {
                line.text = moved(line.text);
                line.split.key = moved(line.split.key);
                line.split.value = moved(line.split.value);
            }
            data = std::move(larger);
            room = bytes;
        }
    };

    // Each on cache lines of its own: the thread fills one while the caller reads another.
    struct alignas(64) Piece {
        Bytes bytes; // the lines one after the other
        std::vector<TSourceLine> lines;
        // The values decoded ahead, one after the other. It may move while the piece is
        // filled: the lines' views into it are set once the piece is full.
        std::vector<char16_t> decoded;
        std::vector<std::pair<std::size_t, std::size_t>> decodedAt; // per line: from, length
        // The dates of other forms read ahead, and the lines they belong to; the lines'
        // pointers are set once the piece is full, like their views of the decoded values.
        std::vector<TDate> dates;
        std::vector<std::size_t> datedLines;
        Ending ending = Ending::more;
        std::exception_ptr error;      // failed: what the input threw
        std::string_view handOverLine; // handOver: the long line, in the input's buffer
    };

    // Wakes the side waiting on `waiting`, which said so while holding the lock: taking the
    // lock first makes sure it is asleep by then (or has seen the counts already).
    void wake(std::condition_variable& waiting)
    {
        {
            const std::lock_guard lock(m_mutex);
        }
        waiting.notify_one();
    }

    void produce()
    {
        for (std::size_t n = 0;; ++n) {
            // Piece n may be filled once the caller released piece n - kPieces.
            if (n >= m_released.load(std::memory_order_acquire) + kPieces) {
                std::unique_lock lock(m_mutex);
                // Wakes when a batch of pieces is free, so that the caller's wake-ups come
                // a batch apart.
                m_threadWakesAt.store(n + kWakeBatch - kPieces, std::memory_order_relaxed);
                m_threadWaits.store(true, std::memory_order_seq_cst);
                m_freed.wait(lock, [&] {
                    return m_stop.load(std::memory_order_relaxed) || n + kWakeBatch <= m_released.load(std::memory_order_seq_cst) + kPieces;
                });
                m_threadWaits.store(false, std::memory_order_relaxed);
                if (m_stop.load(std::memory_order_relaxed))
                    return;
            }
            Piece& piece = m_pieces[n % kPieces];
            fill(piece);
            for (std::size_t i = 0; i < piece.lines.size(); ++i) {
                TSourceLine& line = piece.lines[i];
                if (line.decodedAhead)
                    line.decoded = std::u16string_view(piece.decoded.data() + piece.decodedAt[i].first,
                                                       piece.decodedAt[i].second);
            }
            for (std::size_t k = 0; k < piece.dates.size(); ++k)
                piece.lines[piece.datedLines[k]].date = &piece.dates[k];
            m_filledPieces.store(n + 1, std::memory_order_seq_cst);
            if (m_callerWaits.load(std::memory_order_seq_cst))
                wake(m_filled);
            if (piece.ending != Ending::more || m_stop.load(std::memory_order_relaxed))
                return;
        }
    }

    void fill(Piece& piece)
    {
        piece.bytes.size = 0;
        piece.lines.clear();
        piece.decoded.clear();
        piece.decodedAt.clear();
        piece.dates.clear();
        piece.datedLines.clear();
        const int decodeAs = m_decodeAs.load(std::memory_order_relaxed);
        piece.ending = Ending::more;
        piece.error = nullptr;
        piece.handOverLine = {};
        try {
            std::string_view text;
            while (piece.bytes.size < m_pieceBytes) {
                if (!m_input.next(text)) {
                    piece.ending = Ending::end;
                    return;
                }
                if (text.size() > kLongestPieceLine) {
                    piece.ending = Ending::handOver;
                    piece.handOverLine = text;
                    return;
                }
                const std::string_view kept = piece.bytes.keep(text, piece.lines);
                TSourceLine& line = piece.lines.emplace_back();
                LexSourceLine(m_input, kept, line);
                auto& decodedAt = piece.decodedAt.emplace_back();
                if (decodeAs >= 0 && !line.hasNul && !line.split.value.empty()
                    && line.split.value.size() <= kDecodeInPlaceBytes) {
                    // The value as the reader will want it (a line whose value takes a cut
                    // character from the line before, or gives one to the next, it decodes
                    // itself).
                    const std::size_t from = piece.decoded.size();
                    piece.decoded.resize(from + DecodedCapacity(line.split.value.size()));
                    const auto code = TCharacterSet(decodeAs);
                    const std::size_t n =
                        DecodeBytes(code, line.split.value, piece.decoded.data() + from, &line.malformed);
                    piece.decoded.resize(from + n);
                    decodedAt = {from, n};
                    line.decodedAhead = true;
                    line.decodedAs = code;
                    // Dates are read here while the caller builds records: the plain forms
                    // packed into the line, every other form (some thousand instructions
                    // a date) aside. Their reading builds no table: the month words of
                    // the built-in texts were loaded before the thread started.
                    if (line.tag == tagDATE && line.malformed == 0) {
                        const QStringView value(piece.decoded.data() + from, qsizetype(n));
                        line.plainDate = ReadPackedPlainGedcomDate(value.trimmed());
                        if (!line.plainDate.isSet()) {
                            piece.dates.emplace_back().SetGEDstr(value);
                            piece.datedLines.push_back(piece.lines.size() - 1);
                        }
                    }
                }
            }
        } catch (...) {
            piece.ending = Ending::failed;
            piece.error = std::current_exception();
        }
    }

    TLineInput& m_input; // the thread's alone until it ends
    const std::size_t m_pieceBytes;
    std::array<Piece, kPieces> m_pieces;
    std::mutex m_mutex;
    std::condition_variable m_filled; // for the caller
    std::condition_variable m_freed;  // for the thread
    // Each side reads the other's count without the lock and waits under it only when it
    // must; it says so in its flag, which the other side reads after storing its count, so
    // that it wakes the waiting side and no wake-up is lost or made in vain.
    alignas(64) std::atomic<std::size_t> m_filledPieces{0};
    std::atomic<std::size_t> m_released{0};
    std::atomic<bool> m_callerWaits{false};
    std::atomic<bool> m_threadWaits{false};
    std::atomic<std::size_t> m_threadWakesAt{0}; // the count of released pieces it waits for
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_decodeAs{-1};  // the character set values are decoded from; -1 none
    // The caller's place, on a cache line of its own.
    alignas(64) std::size_t m_current = 0;
    bool m_haveCurrent = false; // the caller holds piece m_current
    std::thread m_thread;
};

TLineSource::TLineSource() = default;
TLineSource::~TLineSource() = default;

void TLineSource::start(int fd, const QString& path, std::int64_t offset, std::int64_t fileSize,
                        TCharacterSet code, std::int64_t pieceBytes)
{
    m_ahead.reset();
    m_pieceAt = m_pieceEnd = nullptr;
    m_input.start(fd, path, offset, fileSize, code);
    if (pieceBytes <= 0 || fileSize - offset <= 2 * pieceBytes)
        return;
    // Larger pieces gain nothing and hold memory.
    constexpr std::int64_t kLargestPiece = std::int64_t(64) << 20;
    try {
        m_ahead = std::make_unique<Ahead>(m_input, std::size_t(std::min(pieceBytes, kLargestPiece)));
    } catch (const std::system_error&) {
        m_ahead.reset(); // no thread to be had: the lines are read here
    } catch (const std::bad_alloc&) {
        m_ahead.reset(); // no room for the pieces: the same
    }
}

const TSourceLine* TLineSource::nextPiece()
{
    if (m_ahead) {
        std::span<const TSourceLine> lines;
        switch (m_ahead->nextPiece(lines)) {
        case Ahead::Next::lines:
            m_pieceAt = lines.data();
            m_pieceEnd = lines.data() + lines.size();
            return m_pieceAt++;
        case Ahead::Next::end:
            m_ahead.reset();
            return nullptr;
        case Ahead::Next::handOver: {
            const std::string_view text = m_ahead->handOverLine();
            m_ahead.reset(); // the thread has ended: the input is this thread's again
            m_line = TSourceLine{};
            LexSourceLine(m_input, text, m_line);
            return &m_line;
        }
        }
    }
    std::string_view text;
    if (!m_input.next(text))
        return nullptr;
    LexSourceLine(m_input, text, m_line);
    return &m_line;
}

void TLineSource::decodeAheadAs(TCharacterSet code)
{
    if (m_ahead)
        m_ahead->decodeAheadAs(code);
}

void TLineSource::giveBack(std::string_view part)
{
    if (!m_ahead)
        m_input.giveBack(part);
}

} // namespace tuvo
