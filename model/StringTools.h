#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tuvo {

// ---- Temporary folder and files ----------------------------------------------------

// The user's private temporary folder (mode 0700). Throws std::runtime_error with the
// reason when it cannot be made.
QString GetTempDir();
// Creates a new, empty file with a unique name beginning with "~" in GetTempDir() and
// answers its full path. Throws std::runtime_error with the system's message.
QString CreateTempFile();

// ---- Fast 8-bit line input ---------------------------------------------------------

constexpr std::size_t kLineBlockSize = 65536;

// One buffered input file. Blocks of kLineBlockSize bytes are read into buf; lines are
// handed out by GETline8asm.
struct TFILE {
    std::uint8_t code = 0; // character set of the file, set by the reader
    int f = -1;            // the open file descriptor (owned)
    bool eof = false;      // true once a block read returned no bytes
    std::int32_t bufsize = 0;
    char* bufp = nullptr;  // read position inside buf
    std::uint8_t perc = 0; // share of the file read so far, 0..100
    std::vector<char> buf; // kLineBlockSize + 2 bytes (room for a terminating zero)
    QString fileName;      // for error texts
    std::int64_t filePosition = 0;
    std::int64_t fileSize = 0;

    TFILE() = default;
    ~TFILE();
    TFILE(const TFILE&) = delete;
    TFILE& operator=(const TFILE&) = delete;

    // Opens the file for reading. On failure answers false and sets *error.
    bool open(const QString& path, QString* error = nullptr);
    // Reads from a descriptor the caller opened (for example with a lock); TFILE owns and
    // closes it. Reading starts at the descriptor's current position.
    void attach(int fd, const QString& path);
    void close();
};

// Reads the next block into buf (up to kLineBlockSize bytes) and updates bufsize, bufp,
// eof and perc. GETline8asm calls it; a reader of other encodings can use it the same way.
// Read errors throw std::system_error.
void GetNewBlock(TFILE& f);

// The current line: a writable, NUL-terminated run of bytes without its line break.
// It points into the file's block buffer, or into storage when the line crossed a block
// boundary; either way it stays valid until the next GETline8asm on the same file.
struct TLineBuffer {
    char* line = nullptr;
    std::size_t length = 0;
    std::vector<char> storage; // grows to the longest line crossing a block, then reused

    std::string_view view() const { return {line, length}; }
};

// Reads the next line. Lines end at CR or LF; runs of CR and LF (CR LF pairs, blank
// lines) produce no empty lines; a last line without a line break is delivered too.
// Lines may have any length. Answers false, with linebuf untouched, when there is no
// further line. After the call eof is true exactly when no further line follows, so the
// last line of a file arrives with eof already set.
// Read errors throw std::system_error.
bool GETline8asm(TFILE& f, TLineBuffer& linebuf);

// Level of a line that does not begin with a level number.
constexpr int NOLEVEL = -1;

// Splits a line in place into level, tag (keyp) and value (valp); both point into buf.
// - The level is one or two digits after leading blanks ("0".."99"). A line without a
//   leading digit gets NOLEVEL, keyp nullptr and valp at its first non-blank character;
//   the function then answers false.
// - The tag follows the level after blanks and runs to the next blank, which becomes the
//   tag's terminating zero; the value is everything after that one blank.
// - At level 0, a tag beginning with "@" is an id: valp is the id and keyp the rest of the
//   line after it (the record tag and whatever follows).
// - An empty line gives level 0 with empty tag and value.
bool SplitLine8asm(char* buf, int& indent, char*& keyp, char*& valp);

// ---- Case conversion (Windows-1252 repertoire) -------------------------------------

extern const std::array<char16_t, 256> uppercasetab;
extern const std::array<char16_t, 256> lowercasetab;

// Maps every character from U+0000 to U+00FF through the table; others stay.
QString UpperCaseEx(QStringView s);
QString LowerCaseEx(QStringView s);
// Capitalises every word: a character after a digit, blank or punctuation (code up to
// 191 that is not a letter) goes through uppercasetab, others through lowercasetab.
QString MixedCaseEx(QStringView s);

// ---- Wildcard test -----------------------------------------------------------------

// The search-box test: "*" and "." match any run of characters, "?" any one character
// (even past the end of the text). A pattern that does not end with "*" or "." tests a
// prefix; case is ignored as far as the case tables go. "*" alone matches everything, an
// empty pattern nothing. Runs in time proportional to text length times pattern length.
bool WildCardMatch(QStringView s, QStringView searchcode);

} // namespace tuvo
