/*
 * Checks the text helpers that import and search rely on: reading lines from a file, splitting a
 * GEDCOM line, changing case, wildcard matching and creating temporary files. The reader tests use
 * real files: exact bytes go to disk, a TFILE opens them, and GETline8asm then fills one reused
 * TLineBuffer until it returns false. SplitLine8asm works on that same buffer, so its results have
 * to be used before the next read. Larger tests loop over tables of input and expected result,
 * with SCOPED_TRACE naming the row that failed.
 */
#include "model/StringTools.h"

#include "platform/AppFolders.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace tuvo {
namespace {

using Lines = std::vector<std::string>;

QString writeFile(const std::string& bytes)
{
    // The counter outlives the call, so successive inputs are named in1.ged, in2.ged and so on.
    // The QFile closes when the function returns, which puts the bytes on disk before the caller
    // opens the path.
    static int counter = 0;
    const QString path =
        test::freshFolder(QStringLiteral("lines")) + QStringLiteral("/in%1.ged").arg(++counter);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    return path;
}

Lines readLines(const std::string& bytes)
{
    TFILE f;
    EXPECT_TRUE(f.open(writeFile(bytes)));
    TLineBuffer line;
    Lines lines;
    while (GETline8asm(f, line)) {
        // The terminator matters because SplitLine8asm gets a bare char pointer and no length.
        EXPECT_EQ(line.line[line.length], '\0');
        // Stores a copy of the text, since the next GETline8asm call reuses the buffer.
        lines.emplace_back(line.view());
    }
    EXPECT_TRUE(f.eof);
    return lines;
}

// ---- Line reader -------------------------------------------------------------------

TEST(StringToolsTest, LineBreaksOfEveryKind)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"LF", "0 HEAD\n1 CHAR UTF-8\n", {"0 HEAD", "1 CHAR UTF-8"}},
        {"CRLF", "0 HEAD\r\n1 CHAR UTF-8\r\n", {"0 HEAD", "1 CHAR UTF-8"}},
        {"CR", "0 HEAD\r1 CHAR UTF-8\r", {"0 HEAD", "1 CHAR UTF-8"}},
        {"LFCR", "a\n\rb\n\r", {"a", "b"}},
        {"blank lines vanish", "a\n\n\r\n\r\r\nb", {"a", "b"}},
        {"leading breaks", "\r\n\nx\n", {"x"}},
        {"no final break", "a\nlast", {"a", "last"}},
        {"empty file", "", {}},
        {"only breaks", "\r\n\r\n\n", {}},
        {"blanks are kept", "  1 NAME x  \n", {"  1 NAME x  "}},
        // Long lines are kept whole, not cut after 1023 bytes.
        {"long line", "a\n" + std::string(2000, 'L') + "\nb", {"a", std::string(2000, 'L'), "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readLines(c.bytes), c.lines);
    }
}

// The reader has to look past the breaks after a line to know whether another one follows. For
// "a\nb\n\n\n" it skips all three final breaks before handing out "b", so eof is already true
// together with "b". Loops must therefore test the return value; one that stops on eof would drop
// the last line.
TEST(StringToolsTest, LastLineArrivesWithEofAlreadySet)
{
    for (const std::string bytes : {"a\nb", "a\nb\r\n", "a\nb\n\n\n"}) {
        SCOPED_TRACE(bytes);
        TFILE f;
        ASSERT_TRUE(f.open(writeFile(bytes)));
        TLineBuffer line;
        ASSERT_TRUE(GETline8asm(f, line));
        EXPECT_EQ(line.view(), "a");
        EXPECT_FALSE(f.eof);
        ASSERT_TRUE(GETline8asm(f, line));
        EXPECT_EQ(line.view(), "b");
        EXPECT_TRUE(f.eof);
        EXPECT_EQ(f.perc, 100);
        // Nothing more, and the last line is left as it was.
        EXPECT_FALSE(GETline8asm(f, line));
        EXPECT_EQ(line.view(), "b");
    }
}

TEST(StringToolsTest, LinesAcrossTheBlockBoundary)
{
    const std::size_t block = kLineBlockSize;
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // Sizes are chosen relative to the block. With its break, this line takes block - 9 bytes, so
    // of the 30 "B" that follow, 9 lie in the first block and 21 in the second.
    const std::string a(block - 10, 'A');
    const std::string full(block, 'F');
    // One byte short of a block, so the next byte is the last of the block: in "\r\n" the CR ends
    // one block and the LF starts the next, and the pair must still not produce a blank line.
    const std::string almost(block - 1, 'C');
    // Starting at offset 2 after "x\n", this line touches four blocks, so the line buffer has to
    // grow across several reads.
    const std::string huge(3 * block + 123, 'H');
    const Case cases[] = {
        {"line crosses", a + "\n" + std::string(30, 'B') + "\nend\n", {a, std::string(30, 'B'), "end"}},
        {"CR last byte of block, LF first of next", almost + "\r\nnext\r\n", {almost, "next"}},
        {"break run across the boundary", almost + "\r\n\r\n\r\nnext", {almost, "next"}},
        {"line fills the block exactly", full + "\nnext\n", {full, "next"}},
        {"block ends right after the break", almost + "\nnext", {almost, "next"}},
        {"line longer than a block", "x\n" + huge + "\r\ny\r\n", {"x", huge, "y"}},
        {"last line without break crosses", a + "\n" + std::string(20, 'Z'), {a, std::string(20, 'Z')}},
        {"single line of exactly one block", full, {full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readLines(c.bytes), c.lines);
    }
}

TEST(StringToolsTest, RandomLinesAroundBlockBoundariesMatchASimpleSplit)
{
    std::mt19937 engine(7); // the raw sequence is fixed by the standard
    // Takes the remainder instead of a standard distribution, because libraries may map the same
    // raw numbers to different results there. The bound must not be 0.
    auto below = [&](std::uint32_t bound) { return std::uint32_t(engine() % bound); };
    for (int round = 0; round < 12; ++round) {
        std::string bytes;
        // The target lies between 1500 bytes below and 1499 bytes above two blocks, so the end of
        // the data falls on either side of the boundary. The last piece added may overshoot it.
        const std::size_t size = 2 * kLineBlockSize + below(3000) - 1500;
        while (bytes.size() < size) {
            const std::uint32_t kind = below(10);
            // Of ten kinds, three add a single CR or LF, one adds a run of up to 69999 "x" that
            // may also be empty, and six add 1 to 40 copies of one letter.
            if (kind < 3)
                bytes += "\r\n\n\r"[below(4)];
            else if (kind == 3)
                bytes += std::string(below(70000), 'x');
            else
                bytes += std::string(1 + below(40), char('a' + below(26)));
        }
        // The reference splits byte by byte: any mix of CR and LF ends a line, and empty lines are
        // dropped.
        Lines expected;
        std::string current;
        for (char c : bytes) {
            if (c == '\r' || c == '\n') {
                if (!current.empty())
                    expected.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        if (!current.empty())
            expected.push_back(current);
        SCOPED_TRACE(round);
        EXPECT_EQ(readLines(bytes), expected);
    }
}

TEST(StringToolsTest, ProgressFollowsTheBlocksRead)
{
    std::string bytes;
    while (bytes.size() < 4 * kLineBlockSize)
        bytes += "1 NOTE some text of a line\r\n";
    TFILE f;
    ASSERT_TRUE(f.open(writeFile(bytes)));
    TLineBuffer line;
    ASSERT_TRUE(GETline8asm(f, line));
    // Progress counts blocks loaded, not lines delivered. The data is just over four blocks long,
    // so after the first line, only 28 bytes with its break, the value is already about a quarter.
    EXPECT_EQ(f.perc, int(std::lround(100.0 * kLineBlockSize / bytes.size())));
    while (GETline8asm(f, line)) {
    }
    EXPECT_EQ(f.perc, 100);
}

TEST(StringToolsTest, ReaderFailures)
{
    TFILE f;
    QString error;
    EXPECT_FALSE(f.open(test::freshFolder(QStringLiteral("missing")) + QStringLiteral("/none.ged"), &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder opens but cannot be read.
    ASSERT_TRUE(f.open(test::freshFolder(QStringLiteral("folder"))));
    TLineBuffer line;
    // A missing file is reported by open() through false and a message, but a failing read throws.
    // A plain false here would look like the normal end of the file.
    EXPECT_THROW(GETline8asm(f, line), std::system_error);
}

// ---- Line splitting ----------------------------------------------------------------

TEST(StringToolsTest, SplitLine)
{
    struct Case {
        const char* line;
        int level;
        const char* key; // nullptr: no tag
        const char* value;
    };
    // Blanks before the tag are skipped, but just one blank after it is removed: "2  DATE  1 JAN
    // 1900" keeps a leading blank in the value. On level 0 a leading @id@ becomes the value and
    // the whole rest the key, blanks included.
    const Case cases[] = {
        {"0 @I1@ INDI", 0, "INDI", "@I1@"},
        {"1 NAME John /Smith/", 1, "NAME", "John /Smith/"},
        {"2  DATE  1 JAN 1900", 2, "DATE", " 1 JAN 1900"},
        {"0 HEAD", 0, "HEAD", ""},
        {"0 @N1@ NOTE text on the line", 0, "NOTE text on the line", "@N1@"},
        {"0 @I1@", 0, "", "@I1@"},
        {"1 @I1@ X", 1, "@I1@", "X"}, // ids are exchanged on level 0 only
        {"  3 PLAC Berlin", 3, "PLAC", "Berlin"},
        {"1NAME x", 1, "NAME", "x"},
        {"2", 2, "", ""},
        // Two-digit levels as GEDCOM allows them.
        {"10 DATE 1900", 10, "DATE", "1900"},
        {"12 DATE 1900", 12, "DATE", "1900"},
        {"99 X", 99, "X", ""},
        {"05 X y", 5, "X", "y"},
        {"123 X", 12, "3", "X"}, // a third digit starts the tag
        // No level.
        {"John Smith", NOLEVEL, nullptr, "John Smith"},
        {"   continued text", NOLEVEL, nullptr, "continued text"},
        {"    ", NOLEVEL, nullptr, ""},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The splitter takes a writable char pointer, so it gets a copy rather than the literal.
        // The copy must live until key and value have been compared.
        std::string buffer = c.line;
        // No row expects -99, so a call that leaves the level unset fails.
        int level = -99;
        char* key = nullptr;
        char* value = nullptr;
        const bool hasLevel = SplitLine8asm(buffer.data(), level, key, value);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(hasLevel, c.level != NOLEVEL);
        if (c.key) {
            ASSERT_NE(key, nullptr);
            EXPECT_STREQ(key, c.key);
        } else {
            EXPECT_EQ(key, nullptr);
        }
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, c.value);
    }
}

TEST(StringToolsTest, SplitsTheLinesTheReaderDelivers)
{
    TFILE f;
    ASSERT_TRUE(f.open(writeFile("0 @I1@ INDI\r\n1 NAME John /Smith/\r\n0 TRLR")));
    TLineBuffer line;
    std::vector<std::string> parts;
    while (GETline8asm(f, line)) {
        int level = 0;
        char* key = nullptr;
        char* value = nullptr;
        SplitLine8asm(line.line, level, key, value);
        // Joined into a string at once, before the next read reuses the buffer. Adding key is
        // valid because these lines all have a level; without one it would be a null pointer.
        parts.push_back(std::to_string(level) + "|" + key + "|" + value);
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"0|INDI|@I1@", "1|NAME|John /Smith/", "0|TRLR|"}));
}

// ---- Case conversion ---------------------------------------------------------------

TEST(StringToolsTest, CaseTables)
{
    EXPECT_EQ(uppercasetab['a'], u'A');
    EXPECT_EQ(uppercasetab['A'], u'A');
    // Accented letters differ from their partner by 0x20, as 0xE0 and 0xC0 do. The signs 0xF7 and
    // 0xD7 sit among them but have no case and must stay unchanged.
    EXPECT_EQ(uppercasetab[0xE0], 0xC0);
    EXPECT_EQ(uppercasetab[0xFE], 0xDE);
    EXPECT_EQ(uppercasetab[0xF7], 0xF7);
    EXPECT_EQ(uppercasetab[0xFF], 0xFF);
    EXPECT_EQ(uppercasetab[0xDF], 0xDF);
    EXPECT_EQ(lowercasetab[0xC0], 0xE0);
    EXPECT_EQ(lowercasetab[0xDE], 0xFE);
    EXPECT_EQ(lowercasetab[0xD7], 0xD7);
    EXPECT_EQ(lowercasetab['Z'], u'z');
    // From 0x80 to 0x9F the tables translate Windows-1252 bytes to Unicode, as 0x80 to the euro
    // sign U+20AC, and both give the same result. The five bytes without a character there map to
    // themselves.
    for (const auto* table : {&uppercasetab, &lowercasetab}) {
        EXPECT_EQ((*table)[0x80], 0x20AC);
        EXPECT_EQ((*table)[0x8A], 0x0160);
        EXPECT_EQ((*table)[0x9A], 0x0160);
        EXPECT_EQ((*table)[0x9C], 0x0152);
        EXPECT_EQ((*table)[0x9E], 0x017E);
        EXPECT_EQ((*table)[0x9F], 0x0178);
        for (int c : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            EXPECT_EQ((*table)[c], c);
        EXPECT_EQ((*table)[0xA0], 0xA0);
        EXPECT_EQ((*table)['1'], u'1');
    }
}

TEST(StringToolsTest, CaseConversions)
{
    struct Case {
        QString in, upper, lower, mixed;
    };
    // Mixed case raises a letter that follows a non-letter, and digits count as such, hence "1St".
    // "ß" stays one character in upper case, so the length does not change.
    const Case cases[] = {
        {"straße", "STRAßE", "straße", "Straße"},
        {"ÀÛ", "ÀÛ", "àû", "Àû"},
        {"o'neil", "O'NEIL", "o'neil", "O'Neil"},
        {"1st", "1ST", "1st", "1St"},
        {"JOHANN-PETER MÜLLER", "JOHANN-PETER MÜLLER", "johann-peter müller", "Johann-Peter Müller"},
        {"иван", "иван", "иван", "иван"}, // outside the tables: unchanged
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(UpperCaseEx(c.in), c.upper);
        EXPECT_EQ(LowerCaseEx(c.in), c.lower);
        EXPECT_EQ(MixedCaseEx(c.in), c.mixed);
    }
}

// ---- Wildcard test -----------------------------------------------------------------

TEST(StringToolsTest, WildCardMatch)
{
    struct Case {
        QString text, pattern;
        bool match;
    };
    // A pattern is anchored at the start but may end before the text: "mü" finds "Müller", while
    // "burg" needs a leading "*" for "Hamburg". The "." can stand for a whole run, as for "exan"
    // in "Alexander". In "MISSISSIPPI" the "pi" first fails at "PP", so the star must move on by
    // one to match the end.
    const Case cases[] = {
        {"Müller", "mü", true},
        {"Hamburg", "*burg", true},
        {"Hamburg", "h?m", true},
        {"AB", "AB?", true},
        {"", "?", true},
        {"Alexander", "al.der", true},
        {"x", "", false},
        {"", "", false},
        {"anything", "*", true},
        {"", "*", true},
        {"Hamburg", "burg", false},
        {"Hamburg", "*burx", false},
        {"Hamburg", "ham*g.", true},
        {"Hamburg", "ham*x.", false},
        {"Hamburg", "hamburg", true},
        {"Hamburg", "hamburgs", false},
        {"Ham", "h??", true},
        {"Ha", "h???", true}, // "?" also matches past the end
        {"a", "a**", true},
        {"ab", "ab*?", true},
        {"abc", "a*c", true},
        {"abc", "a*d", false},
        {"MISSISSIPPI", "m*ss*pi", true},
        {"straße", "STRAßE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + " / " + c.pattern).toStdString());
        EXPECT_EQ(WildCardMatch(c.text, c.pattern), c.match);
    }
}

TEST(StringToolsTest, WildCardMatchHasNoExponentialBacktracking)
{
    const QString text(20000, u'a');
    // The "b" is never found, so a matcher that goes back to every earlier star would try a huge
    // number of placements and the test would seem to hang. Retrying only the latest star keeps
    // the work within text length times pattern length.
    EXPECT_FALSE(WildCardMatch(text, u"*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(WildCardMatch(text + u'b', u"*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(WildCardMatch(text, u"*a*a*a*a*a*a*a*a"));
}

// ---- Temporary files ---------------------------------------------------------------

TEST(StringToolsTest, TemporaryFilesArePrivateAndUnique)
{
    const QString folder = GetTempDir();
    EXPECT_EQ(folder, AppFolders::privateTempFolder());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    const QString first = CreateTempFile();
    const QString second = CreateTempFile();
    // The file exists, empty, as soon as the call returns, which reserves its name, so a second
    // call must pick another.
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QDir(folder).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith(u'~'));
        // CreateTempFile leaves the file in place, so deleting it is up to the caller.
        QFile::remove(path);
    }
}

} // namespace
} // namespace tuvo
