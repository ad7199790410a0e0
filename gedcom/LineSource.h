#pragma once

#include "gedcom/CharacterSets.h"
#include "gedcom/LineGrammar.h"
#include "gedcom/LineInput.h"
#include "gedcom/TagTable.h"
#include "model/PlainDate.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

// The lines of a GEDCOM file as the reader takes them: each already split into level, key
// and value, with its tag looked up. A large file is read and split ahead on a thread of
// its own, in pieces, while the calling thread builds the records of the lines before; the
// lines, and everything known about them, are exactly those of reading on the calling
// thread alone.
namespace tuvo {

class TDate;

// One line of the file with what the lexing found out about it.
struct TSourceLine {
    std::string_view text; // the line without its line break
    TSplitLine split;      // parts of text
    TAGs tag = tagunknown; // the code of split.key
    bool hasNul = false;   // text holds a NUL byte
    // The line after this one begins with a level and the tag CONC. Only found out for a
    // line that ends in a byte above ASCII or holds a NUL byte (where a character may be
    // cut off at its end); false for every other line.
    bool nextIsConc = false;
    // The last byte of split.key, of split.value, is above ASCII (where a character may be
    // cut off): told here so that the reader need not fetch the bytes to know.
    bool keyEndsHigh = false;
    bool valueEndsHigh = false;
    std::uint8_t perc = 0;          // share of the file read up to this line, 0..100
    // A DATE line whose value decoded ahead has a plain form (ReadPlainGedcomDate on the
    // trimmed text): the date read from it, so that the record builder need not read it
    // again. Unset for every other line.
    TPackedPlainDate plainDate;
    // A DATE line whose value decoded ahead has no plain form: the date as SetGEDstr reads
    // it from that value. nullptr for every other line.
    const TDate* date = nullptr;
    std::uint64_t replacements = 0; // TLineInput::replacements() after this line
    // The value (split.value) decoded ahead from decodedAs, with the malformed sequences
    // the decoder met; only when decodedAhead.
    bool decodedAhead = false;
    TCharacterSet decodedAs = Some8bit;
    int malformed = 0;
    std::u16string_view decoded;
};

class TLineSource {
public:
    // Pieces of this many bytes of lines are split ahead on the thread, unless the options
    // ask for another size. Small pieces cost little memory; handing one over costs a few
    // atomic operations and, now and then, a wake-up, against some thousand lines of work
    // in it.
    static constexpr std::int64_t kDefaultPieceBytes = 32 * 1024;
    // A line longer than this is not copied into a piece: the thread stops before it and
    // the calling thread reads it and the rest of the file itself, so that a line of some
    // hundred megabytes never sits in memory twice.
    static constexpr std::size_t kLongestPieceLine = 1024 * 1024;

    TLineSource();
    ~TLineSource();
    TLineSource(const TLineSource&) = delete;
    TLineSource& operator=(const TLineSource&) = delete;

    // As TLineInput::start. pieceBytes > 0: a file larger than two pieces is split ahead on
    // a thread in pieces of about that size; 0: on the calling thread only.
    void start(int fd, const QString& path, std::int64_t offset, std::int64_t fileSize, TCharacterSet code,
               std::int64_t pieceBytes);
    // The next line; nullptr when no line is left. The line and its views stay valid until
    // the next call. Throws GedcomIoError when the file cannot be read.
    const TSourceLine* next()
    {
        // The lines of the piece in hand go out here; the next piece is fetched aside.
        if (m_pieceAt != m_pieceEnd) {
            // They come from the other thread's cache: asked for a few lines ahead of their
            // use, they are here when the reader gets to them.
            if (m_pieceEnd - m_pieceAt > kPrefetchLines) {
                const char* ahead = reinterpret_cast<const char*>(m_pieceAt + kPrefetchLines);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + sizeof(TSourceLine) - 1);
            }
            return m_pieceAt++;
        }
        return nextPiece();
    }
    // The character set the values are decoded ahead from, from the next piece on (until
    // it is said, values are not decoded ahead).
    void decodeAheadAs(TCharacterSet code);
    // As TLineInput::giveBack for the line next() delivered last (only a line read on the
    // calling thread has memory to give back: lines in pieces are short).
    void giveBack(std::string_view part);

private:
    static constexpr std::ptrdiff_t kPrefetchLines = 4;
    class Ahead;
    // The line after the lines of the piece in hand, or after the line read here.
    const TSourceLine* nextPiece();
    // The lines of the piece in hand not delivered yet.
    const TSourceLine* m_pieceAt = nullptr;
    const TSourceLine* m_pieceEnd = nullptr;
    TLineInput m_input;
    TSourceLine m_line;             // a line read on the calling thread
    std::unique_ptr<Ahead> m_ahead; // while lines come from the thread
};

// The text ends in a byte above ASCII: only such a text can end in a piece of a character.
inline bool EndsAboveAscii(std::string_view text)
{
    return !text.empty() && static_cast<unsigned char>(text.back()) >= 0x80;
}

// What the lexing finds out about a line of input just read by next() (the line as
// TLineInput delivered it).
void LexSourceLine(const TLineInput& input, std::string_view text, TSourceLine& line);

} // namespace tuvo
