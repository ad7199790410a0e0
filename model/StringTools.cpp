/*
 * Supplies text helpers: temporary files, block-wise reading of 8-bit lines, cutting a line into
 * level, key and value, case mapping and a wildcard test. For reading, TFILE owns a descriptor and
 * one block buffer; GETline8asm takes lines from that buffer and calls GetNewBlock when it runs
 * out. A returned line may point into the buffer, so it must be used before the next read, and
 * SplitLine8asm then cuts it in place. Case mapping uses two fixed tables of 256 entries, which
 * WildCardMatch relies on to ignore case.
 */
#include "model/StringTools.h"

#include "platform/AppFolders.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tuvo {

// ---- Temporary folder and files ----------------------------------------------------

QString GetTempDir()
{
    QString error;
    const QString folder = AppFolders::privateTempFolder(&error);
    // An empty folder name is the failure signal; it becomes an exception, so callers never build
    // a path from it.
    if (folder.isEmpty())
        throw std::runtime_error(error.toStdString());
    return folder;
}

// mkostemp creates the file and writes the chosen characters over the X's in name, which is why
// the result is read back from there. The descriptor is closed but the empty file stays on disk,
// and removing it is left to the caller.
QString CreateTempFile()
{
    QByteArray name = QFile::encodeName(GetTempDir() + QStringLiteral("/~XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::generic_category().message(errno));
    ::close(fd);
    return QFile::decodeName(name);
}

// ---- Fast 8-bit line input ---------------------------------------------------------

namespace {

// Answers 0 when the size cannot be read; GetNewBlock then reports 100 percent instead of dividing
// by it.
std::int64_t sizeOf(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

inline bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Returns end when there is no break. '\r' (13) is the larger of the two break characters, so one
// comparison dismisses every byte above it; the unsigned cast keeps bytes from 0x80 up from
// counting as negative.
inline char* findBreak(char* p, char* end)
{
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c <= '\r' && isBreak(static_cast<char>(c)))
            break;
    }
    return p;
}

inline char* blockEnd(TFILE& f)
{
    return f.buf.data() + f.bufsize;
}

} // namespace

// Overwrites the buffer, so whatever is still needed from the old block must be copied first. read
// may deliver less than asked for, hence the loop until the block is full or the input ends. eof
// is set only when nothing at all was read; a short last block is still handed out as data.
void GetNewBlock(TFILE& f)
{
    std::size_t total = 0;
    while (total < kLineBlockSize) {
        const ssize_t got = ::read(f.f, f.buf.data() + total, kLineBlockSize - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot read " + f.fileName.toStdString());
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    f.bufsize = static_cast<std::int32_t>(total);
    f.eof = total == 0;
    f.bufp = f.buf.data();
    f.filePosition += static_cast<std::int64_t>(total);
    // An empty file has been read completely.
    f.perc = f.fileSize > 0 ? static_cast<std::uint8_t>(
                 std::min(100.0, std::nearbyint(double(f.filePosition) * 100.0 / double(f.fileSize))))
                            : 100;
}

TFILE::~TFILE()
{
    close();
}

// A file already open is closed first, even if the new one then fails to open. error may be
// nullptr.
bool TFILE::open(const QString& path, QString* error)
{
    close();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromStdString(std::generic_category().message(errno));
        return false;
    }
    attach(fd, path);
    return true;
}

// Takes ownership of fd, which close or the destructor later closes. Because the old descriptor is
// closed first, fd must not be the one this object already holds.
void TFILE::attach(int fd, const QString& path)
{
    close();
    f = fd;
    fileName = path;
    buf.assign(kLineBlockSize + 2, 0);
    bufp = buf.data();
    // With bufsize 0, bufp already stands at the block's end, so the first GETline8asm loads a
    // block.
    bufsize = 0;
    eof = false;
    perc = 0;
    // Counting starts at the descriptor's current offset, so perc is right for a file read in part
    // before. Input that cannot seek gives -1 and counts from 0.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    filePosition = at > 0 ? static_cast<std::int64_t>(at) : 0;
    fileSize = sizeOf(fd);
}

void TFILE::close()
{
    if (f >= 0)
        ::close(f);
    f = -1;
}

// Returns false only when no line is left, and never yields an empty line, since runs of breaks
// are skipped whole. The text stands in the block buffer or, when a further block had to be read,
// in linebuf.storage.
bool GETline8asm(TFILE& f, TLineBuffer& linebuf)
{
    if (f.eof)
        return false;
    // Breaks are normally skipped after each line; only the file's first line can still
    // find some in front of it, and they must not make an empty line either.
    for (;;) {
        if (f.bufp >= blockEnd(f))
            GetNewBlock(f);
        if (f.eof)
            return false;
        if (!isBreak(*f.bufp))
            break;
        ++f.bufp;
    }

    char* start = f.bufp;
    char* end = blockEnd(f);
    char* stop = findBreak(start, end);
    // A line that reaches the end of the block is gathered in storage, since reading the
    // next block overwrites the buffer.
    bool inStorage = false;
    // If a block ends in "1 NA" and the next starts with "ME X", storage collects "1 NA" and then
    // "ME X". The loop also covers a line longer than a whole block.
    if (stop == end) {
        linebuf.storage.assign(start, end);
        inStorage = true;
        for (;;) {
            GetNewBlock(f);
            // The last line has no break after it; the null stop skips the search for following
            // breaks.
            if (f.eof) {
                stop = nullptr;
                break;
            }
            start = f.bufp;
            end = blockEnd(f);
            stop = findBreak(start, end);
            linebuf.storage.insert(linebuf.storage.end(), start, stop);
            if (stop != end)
                break;
        }
    }

    if (stop) {
        char* after = stop;
        while (after < end && isBreak(*after))
            ++after;
        // The breaks run up to the block's end, so the loop below will load another block over
        // this line. It is copied out first, unless it is in storage already.
        if (after == end && !inStorage) {
            linebuf.storage.assign(start, stop);
            inStorage = true;
        }
        f.bufp = after;
        // Skipping line breaks may need further blocks; this also sets eof right after
        // the last line.
        while (f.bufp == blockEnd(f)) {
            GetNewBlock(f);
            if (f.eof)
                break;
            char* p = f.bufp;
            char* e = blockEnd(f);
            while (p < e && isBreak(*p))
                ++p;
            f.bufp = p;
        }
    }

    // length leaves out the closing NUL. A line still in the buffer gets its NUL in place of its
    // first break character, which bufp has already passed.
    if (inStorage) {
        linebuf.length = linebuf.storage.size();
        linebuf.storage.push_back('\0');
        linebuf.line = linebuf.storage.data();
    } else {
        *stop = '\0';
        linebuf.line = start;
        linebuf.length = static_cast<std::size_t>(stop - start);
    }
    return true;
}

// Writes a NUL after the key, so buf must be writable and keyp and valp live only as long as it
// does. "2 DATE 1 JAN 1900" gives 2, "DATE" and "1 JAN 1900". A line without a leading number,
// also one of blanks only, returns false with a null keyp and the text in valp.
bool SplitLine8asm(char* buf, int& indent, char*& keyp, char*& valp)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (*buf == '\0') {
        indent = 0;
        keyp = buf;
        valp = buf;
        return true;
    }
    char* p = buf;
    while (*p == ' ')
        ++p;
    if (!isDigit(*p)) {
        indent = NOLEVEL;
        keyp = nullptr;
        valp = p;
        return false;
    }
    int level = *p++ - '0';
    // At most two digits are taken; a third would begin the key.
    if (isDigit(*p))
        level = level * 10 + (*p++ - '0');
    while (*p == ' ')
        ++p;
    keyp = p;
    while (*p != '\0' && *p != ' ')
        ++p;
    if (*p == ' ') {
        *p = '\0';
        // Only one blank is taken away, so further leading blanks belong to the value. Without a
        // value valp points at the closing NUL, not at nullptr.
        valp = p + 1;
    } else {
        valp = p;
    }
    // A level 0 line has its id before its tag: "0 @I1@ INDI" yields the key "INDI" and the value
    // "@I1@".
    if (level == 0 && *keyp == '@')
        std::swap(keyp, valp);
    indent = level;
    return true;
}

// ---- Case conversion ---------------------------------------------------------------

namespace {

// 0x80..0x9F as Windows-1252 characters; the same in both tables, except that 0x9A and
// 0x9C give the capitals (U+0160, U+0152) and the five unassigned bytes stay themselves.
constexpr char16_t kBlock80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0160, 0x203A, 0x0152, 0x009D, 0x017E, 0x0178,
};

// Letters lie 0x20 apart, so 0xF6 becomes 0xD6. The signs 0xF7 and 0xD7 sit inside the letter
// ranges and are left out; 0xDF and 0xFF have no capital in this range and stay.
constexpr std::array<char16_t, 256> makeCaseTable(bool upper)
{
    std::array<char16_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        char16_t mapped = static_cast<char16_t>(c);
        if (c >= 0x80 && c <= 0x9F)
            mapped = kBlock80[c - 0x80];
        else if (upper && c >= 'a' && c <= 'z')
            mapped = static_cast<char16_t>(c - 0x20);
        else if (upper && c >= 0xE0 && c <= 0xFE && c != 0xF7)
            mapped = static_cast<char16_t>(c - 0x20);
        else if (!upper && c >= 'A' && c <= 'Z')
            mapped = static_cast<char16_t>(c + 0x20);
        else if (!upper && c >= 0xC0 && c <= 0xDE && c != 0xD7)
            mapped = static_cast<char16_t>(c + 0x20);
        table[c] = mapped;
    }
    return table;
}

// Maps one code unit to one, so the length never changes. Units above 0xFF pass unchanged, so
// U+0161 stays a small letter even in the upper-case result.
QString mapThrough(QStringView s, const std::array<char16_t, 256>& table)
{
    QString result(s.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (QChar c : s)
        *out++ = c.unicode() <= 0xFF ? QChar(table[c.unicode()]) : c;
    return result;
}

} // namespace

const std::array<char16_t, 256> uppercasetab = makeCaseTable(true);
const std::array<char16_t, 256> lowercasetab = makeCaseTable(false);

QString UpperCaseEx(QStringView s)
{
    return mapThrough(s, uppercasetab);
}

QString LowerCaseEx(QStringView s)
{
    return mapThrough(s, lowercasetab);
}

// "o'neill-MÜLLER" becomes "O'Neill-Müller": a character up to 191 that is no letter starts a new
// word, digits included, while everything above 191 continues one.
QString MixedCaseEx(QStringView s)
{
    QString result(s.size(), Qt::Uninitialized);
    QChar* out = result.data();
    bool wordStart = true;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u <= 0xFF)
            u = wordStart ? uppercasetab[u] : lowercasetab[u];
        *out++ = QChar(u);
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == 0x8A || u == 0x8C
                            || u == 0x9A || u == 0x9C;
        wordStart = u <= 191 && !letter;
    }
    return result;
}

// ---- Wildcard test -----------------------------------------------------------------

bool WildCardMatch(QStringView s, QStringView searchcode)
{
    if (searchcode == u"*")
        return true;
    if (searchcode.isEmpty())
        return false;
    QString pattern = searchcode.toString();
    // The added star makes this a prefix match. A final "." already acts as a star.
    if (!pattern.endsWith(u'*') && !pattern.endsWith(u'.'))
        pattern += u'*';
    const QString text = UpperCaseEx(s);
    pattern = UpperCaseEx(pattern);

    // match(i, j): pattern from i matches text from j. j may pass the end of the text,
    // because "?" also matches there; the text counts as used up for every j >= n.
    // Rows are computed from the pattern's end backwards, one row per pattern position.
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    const qsizetype last = n + m + 1; // j never exceeds n plus the number of "?"
    // The spare slot at last + 1 keeps the j + 1 reads inside the vector when j is last.
    std::vector<char> next(static_cast<std::size_t>(last + 2), 0);
    std::vector<char> row(next.size(), 0);
    for (qsizetype j = 0; j <= last; ++j)
        next[j] = j >= n;
    for (qsizetype i = m - 1; i >= 0; --i) {
        const QChar c = pattern[i];
        if (c == u'?') {
            for (qsizetype j = 0; j <= last; ++j)
                row[j] = next[j + 1];
        } else if (c == u'*' || c == u'.') {
            // A final star accepts whatever is left. For an inner one j runs downwards, because
            // row[j] builds on row[j + 1] of the same row.
            if (i == m - 1) {
                std::fill(row.begin(), row.end(), 1);
            } else {
                // Any run: the rest of the pattern from j, j+1, ... (only j itself once the
                // text is used up).
                for (qsizetype j = last; j >= 0; --j)
                    row[j] = next[j] || (j < n && row[j + 1]);
            }
        } else {
            // The test j < n comes first: it guards text[j] and makes a plain character fail once
            // the text is used up.
            for (qsizetype j = 0; j <= last; ++j)
                row[j] = j < n && text[j] == c && next[j + 1];
        }
        row[last + 1] = 0;
        std::swap(row, next);
    }
    // After the last swap next holds the row of pattern position 0, and its slot 0 stands for the
    // whole text.
    return next[0] != 0;
}

} // namespace tuvo
