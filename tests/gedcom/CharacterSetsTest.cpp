/*
 * Checks how bytes in the character sets of GEDCOM files become text and, for ANSEL, how text
 * becomes bytes again. In ANSEL a mark stands before its letter, while in Unicode it follows, so
 * the tests cover single marks, stacked marks and marks without a letter in both directions. The
 * UTF-8 tests look at malformed input and at text cut into pieces, where the functions for cuts
 * and tails must keep characters whole. The last test runs the ANSEL decoder and encoder over the
 * values of a sample file.
 */
#include "gedcom/CharacterSets.h"
#include "gedcom/LineGrammar.h"
#include "platform/CodePages.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

using namespace tuvo;

namespace {

// The counter for malformed input is optional; the tests of single-byte sets leave it out.
QString decode(TCharacterSet code, const std::string& bytes, int* malformed = nullptr)
{
    return DecodeToString(code, bytes, malformed);
}

// Takes UTF-16 code units, not characters, so one beyond the basic plane is given as its two
// surrogates.
QString u(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t c : units)
        s.append(QChar(c));
    return s;
}

} // namespace

// ---- ANSEL -------------------------------------------------------------------------------

TEST(AnselDecoder, SingleCharacterTable)
{
    // One entry for each byte from A1 to CF, 47 in all, found by subtracting A1 from the byte. A
    // '?' stands where the byte has no character.
    const char16_t expected[0xCF - 0xA1 + 1] = {
        0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x2032, 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0,
        0x01AF, 0x2018, u'?',   0x2019, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x2033, 0x0131,
        0x00A3, 0x00F0, u'?',   0x01A1, 0x01B0, 0x25A1, 0x25A0, 0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F,
        0x00BF, 0x00A1, 0x00DF, 0x20AC, u'?',   u'?',   u'?',   u'?',   0x0065, 0x006F, 0x00DF,
    };
    for (int b = 0xA1; b <= 0xCF; ++b)
        EXPECT_EQ(decode(ANSEL, std::string(1, char(b))), QString(QChar(expected[b - 0xA1])))
            << std::hex << b;
}

TEST(AnselDecoder, UnmappedBytesAreQuestionMarks)
{
    // The x behind the byte must survive. If one of these bytes were treated as a mark, it would
    // attach to the x instead of becoming a question mark.
    for (int b : {0x7F, 0x80, 0x9F, 0xA0, 0xD0, 0xDF, 0xFC, 0xFD, 0xFF})
        EXPECT_EQ(decode(ANSEL, std::string(1, char(b)) + "x"), QStringLiteral("?x")) << std::hex << b;
    EXPECT_EQ(decode(ANSEL, "Plain ASCII ~"), QStringLiteral("Plain ASCII ~"));
}

// One row for each ANSEL mark, with the letters that have a precomposed character for it.
struct MarkRow {
    unsigned char mark;
    char16_t combining;
    char16_t spacing; // 0: a blank keeps the combining character
    const char* letters;
};

const MarkRow kMarkRows[] = {
    {0xE0, 0x0309, 0, "AEIOUaeiou"},
    {0xE1, 0x0300, 0x0060, "AEIOUaeiou"},
    {0xE2, 0x0301, 0x00B4, "ACEILNORSUYZaceilnorsuyz"},
    {0xE3, 0x0302, 0x005E, "ACEGHIJOSUWYaceghijosuwy"},
    {0xE4, 0x0303, 0x02DC, "AINOUainou"},
    {0xE5, 0x0304, 0x00AF, "AEIOUYaeiouy"},
    {0xE6, 0x0306, 0x02D8, "AEGIOUaegiou"},
    {0xE7, 0x0307, 0x02D9, "BCDEFGHIMNPRSTZbcdefghmnprstz"},
    {0xE8, 0x0308, 0x00A8, "AEIOUYaeiouy"},
    {0xE9, 0x030C, 0x02C7, "CDELNRSTZcdelnrstz"},
    {0xEA, 0x030A, 0x02DA, "AUau"},
    {0xEB, 0xFE20, 0, ""},
    {0xEC, 0xFE21, 0, ""},
    {0xED, 0x0315, 0, ""},
    {0xEE, 0x030B, 0x02DD, "OUou"},
    {0xEF, 0x0310, 0, ""},
    {0xF0, 0x0327, 0x00B8, "CGKLNRSTcgklnrst"},
    {0xF1, 0x0328, 0, "AEIUaeiu"},
    {0xF2, 0x0323, 0, "DHKLMRSTVdhklmrstv"},
    {0xF3, 0x0324, 0, "Uu"},
    {0xF4, 0x0325, 0, "Aa"},
    {0xF5, 0x0333, 0x2017, ""},
    {0xF6, 0x0331, 0x005F, "BDKLNRTZbdhklnrtz"},
    {0xF7, 0x0326, 0x002C, "STst"},
    {0xF8, 0x031C, 0, ""},
    {0xF9, 0x032E, 0, "Hh"},
    {0xFA, 0xFE22, 0, ""},
    {0xFB, 0xFE23, 0, ""},
    {0xFE, 0x0313, 0, ""},
};

TEST(AnselDecoder, EveryMarkRow)
{
    for (const MarkRow& row : kMarkRows) {
        const std::string mark(1, char(row.mark));
        // The letters are tried in a loop, so a failure needs the mark byte in its message to be
        // found again.
        SCOPED_TRACE(testing::Message() << std::hex << int(row.mark));
        // On a blank: the spacing form, or blank and combining character.
        EXPECT_EQ(decode(ANSEL, mark + " "),
                  row.spacing ? QString(QChar(row.spacing)) : u({u' ', row.combining}));
        // On a letter without a precomposed form: the letter, then the combining character.
        EXPECT_EQ(decode(ANSEL, mark + "q"), u({u'q', row.combining}));
        // On each listed letter: the canonical composition.
        for (const char* p = row.letters; *p; ++p) {
            // The expected text is not typed in but composed by Qt: letter first, mark second,
            // then normalized. For E2 and e that is U+0065 U+0301, which becomes U+00E9.
            const QString expected = (QString(QChar(char16_t(*p))) + QChar(row.combining))
                                         .normalized(QString::NormalizationForm_C);
            if (row.mark == 0xEE && (*p == 'Y' || *p == 'y'))
                continue;
            // A letter that does not compose into one character has no place in the row, so this
            // checks the table itself before the decoder is asked.
            ASSERT_EQ(expected.size(), 1) << *p;
            EXPECT_EQ(decode(ANSEL, mark + *p), expected) << *p;
        }
    }
}

TEST(AnselDecoder, SpecialPairsAndEdges)
{
    // The literal is split because a hex escape takes in all hex digits that follow. Written in
    // one piece, "\xE2e" would be a single escape that is too large for a char.
    EXPECT_EQ(decode(ANSEL, "\xE2"
                            "e"),
              QString(QChar(0x00E9)));
    // A mark on a blank gives the free-standing accent, and the blank is used up.
    EXPECT_EQ(decode(ANSEL, "\xE2 "), QString(QChar(0x00B4)));
    // No precomposed x with an acute exists, so the letter stays and the combining character
    // follows it.
    EXPECT_EQ(decode(ANSEL, "\xE2x"), u({u'x', 0x0301}));
    EXPECT_EQ(decode(ANSEL, "\xE7i"), QStringLiteral("i"));
    // Y with a double acute has no Latin character of its own, and the result is the Cyrillic
    // letter of the same look.
    EXPECT_EQ(decode(ANSEL, "\xEEY\xEEy"), u({0x04F2, 0x04F3}));
    // A mark at the very end has no letter.
    EXPECT_EQ(decode(ANSEL, "ab\xE2"), QStringLiteral("ab"));
    // Marks after a letter from the upper half attach to that letter.
    EXPECT_EQ(decode(ANSEL, "\xE2\xB2"), u({0x00F8, 0x0301}));
}

TEST(AnselDecoder, StackedMarksAllAttachToTheLetter)
{
    // The first mark composes with the letter, the others follow in their order.
    EXPECT_EQ(decode(ANSEL, "\xE2\xE3"
                            "a"),
              u({0x00E1, 0x0302}));
    // The same two marks in the other order give another text: now the circumflex composes with
    // the a, and the acute is left over.
    EXPECT_EQ(decode(ANSEL, "\xE3\xE2"
                            "a"),
              u({0x00E2, 0x0301}));
    // Nothing composes with x, so both marks follow it in the order of the bytes. The exclamation
    // mark shows that they end with their letter.
    EXPECT_EQ(decode(ANSEL, "\xF2\xE8"
                            "x!"),
              u({u'x', 0x0323, 0x0308, u'!'}));
    // Marks with no letter after them leave nothing behind, however many there are.
    EXPECT_EQ(decode(ANSEL, "\xE2\xE3"), QString());
}

TEST(AnselEncoder, RoundTripsEveryCharacterTheDecoderMakes)
{
    // Every single byte and every mark on every letter comes back as the same bytes.
    for (int b = 0x20; b <= 0xCF; ++b) {
        // These bytes have no character in ANSEL and are read as question marks, so there is
        // nothing to write back.
        if (b >= 0x7F && b <= 0xA0)
            continue;
        const std::string bytes(1, char(b));
        const QString text = decode(ANSEL, bytes);
        // A byte read as "?" would be written as a real question mark, 3F, so unmapped bytes are
        // left out. 3F itself is passed over along with them.
        if (text == QStringLiteral("?") || b == 0xC7 || b == 0xCD || b == 0xCE)
            continue; // read only (C7 and CF are both sharp s; CD, CE are plain letters)
        EXPECT_EQ(ANSELencode(text), QByteArray::fromStdString(bytes)) << std::hex << b;
    }
    for (const MarkRow& row : kMarkRows) {
        for (const char* p = row.letters; *p; ++p) {
            const std::string bytes = std::string(1, char(row.mark)) + *p;
            // Goes from bytes to text to bytes, so the encoder has to take a composed character
            // apart again and put the mark in front.
            EXPECT_EQ(ANSELencode(decode(ANSEL, bytes)), QByteArray::fromStdString(bytes))
                << std::hex << int(row.mark) << " " << *p;
        }
        const std::string onBlank = std::string(1, char(row.mark)) + " ";
        // Accents below 80, such as the grave at 60 or the circumflex at 5E, are ASCII characters,
        // so they do not come back as a mark and a blank. Rows with 0 have no free-standing accent
        // at all.
        if (row.spacing >= 0x80) {
            EXPECT_EQ(ANSELencode(decode(ANSEL, onBlank)), QByteArray::fromStdString(onBlank));
        }
    }
    // Two letters with two marks each, one that composes and one that does not, so both ways of
    // writing stacked marks occur in one text.
    const std::string stacked = "\xE2\xE3"
                                "a\xF2\xE8"
                                "x";
    EXPECT_EQ(ANSELencode(decode(ANSEL, stacked)), QByteArray::fromStdString(stacked));
}

TEST(AnselEncoder, Table)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // A composed character and its decomposed form must give the same bytes. U+1EA5 comes apart in
    // two steps, into the letter a, the circumflex and the acute, and the mark nearest to the
    // letter is written first: E3 E2 a. A character that ANSEL lacks becomes one question mark,
    // also when it takes up two surrogates.
    const Case cases[] = {
        {u({0x00E9}), "\xE2"
                      "e"},
        {u({u'e', 0x0301}), "\xE2"
                            "e"},
        {u({0x02BC}), "\xB0"},
        {u({0x2019}), "\xB0"}, // read from B0, so written back there
        {u({0x02DB}), "\xF1 "},
        {u({0x00DF}), "\xCF"},
        {u({0x1EA5}), "\xE3\xE2"
                      "a"}, // a with circumflex and acute
        {u({0x4E2D}), "?"},
        {u({0xD83D, 0xDE00}), "?"},
        {QStringLiteral("Zoë"), "Zo\xE8"
                                "e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ANSELencode(c.text), c.bytes) << c.text.toStdString();
}

// ---- Single-byte code pages --------------------------------------------------------------

TEST(MacRomanDecoder, PublishedTableWithPlainTypography)
{
    // Ordinary letters follow the published table; the next list holds the characters that are
    // replaced by simpler ones.
    EXPECT_EQ(decode(MACRoman, "\x8A"), QString(QChar(0x00E4)));
    EXPECT_EQ(decode(MACRoman, "\xD5"), QStringLiteral("'"));
    EXPECT_EQ(decode(MACRoman, "\xD8"), QString(QChar(0x00FF)));
    // Curly quotes, dashes and single angle quotes are read as their plain ASCII counterparts, and
    // the bullet at A5 as a middle dot.
    const std::pair<int, char16_t> plain[] = {
        {0xA5, 0x00B7}, {0xCA, u' '}, {0xD0, u'-'},  {0xD1, u'-'},  {0xD2, u'"'},
        {0xD3, u'"'},   {0xE3, u'"'}, {0xD4, u'\''}, {0xD5, u'\''}, {0xDA, u'/'},
        {0xDC, u'<'},   {0xDD, u'>'}, {0xF5, u'i'},  {0xF6, u'^'},  {0xFB, 0x00B0},
    };
    for (const auto& [byte, ch] : plain)
        EXPECT_EQ(decode(MACRoman, std::string(1, char(byte))), QString(QChar(ch))) << std::hex << byte;
    // The bytes an older reading turned into "?" keep their published characters.
    const std::pair<int, char16_t> kept[] = {
        {0xA6, 0x00B6}, {0xAD, 0x2260}, {0xB0, 0x221E}, {0xB9, 0x03C0}, {0xC3, 0x221A},
        {0xD7, 0x25CA}, {0xDE, 0xFB01}, {0xDF, 0xFB02}, {0xF0, 0xF8FF}, {0xFF, 0x02C7},
    };
    for (const auto& [byte, ch] : kept)
        EXPECT_EQ(decode(MACRoman, std::string(1, char(byte))), QString(QChar(ch))) << std::hex << byte;
}

TEST(SingleByteDecoders, AnsiIsWindows1252AndOemIs850)
{
    EXPECT_EQ(decode(ANSI, "\x85"), QString(QChar(0x2026)));
    EXPECT_EQ(decode(ANSI, "\x80\x93\x94\x96"), u({0x20AC, 0x201C, 0x201D, 0x2013}));
    // Files declared as ASCII may still hold bytes above 7F. They are read like the ANSI ones and
    // not replaced.
    EXPECT_EQ(decode(Some8bit, "\xE9"), QString(QChar(0x00E9)));
    EXPECT_EQ(decode(ASCII, "\xE9"), QString(QChar(0x00E9)));
    EXPECT_EQ(decode(DOS, "\x81\x84\x94\xE1"), QStringLiteral("üäöß"));
    // Compares the whole upper half with the code page table, so both paths have to agree on the
    // bytes that Windows-1252 leaves undefined too.
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(
            decode(ANSI, std::string(1, char(b))),
            QString(QChar(codepages::decodeByte(CodePage::Windows1252, static_cast<unsigned char>(b)))));
}

// ---- UTF-8 -------------------------------------------------------------------------------

TEST(Utf8Decoder, ValidAndMalformedSequences)
{
    // The count equals the number of replacement characters. A valid start that is cut short, as
    // E2 82 before z, is replaced once as a whole. Bytes that can never form a character are
    // replaced one by one, so the surrogate ED A0 80 counts three times. In both cases the letter
    // that follows is kept.
    struct Case {
        std::string bytes;
        QString text;
        int malformed;
    };
    const Case cases[] = {
        {"Zo\xC3\xAB", QStringLiteral("Zoë"), 0},
        {"\xE2\x82\xAC", u({0x20AC}), 0},
        {"\xF0\x9F\x98\x80!", u({0xD83D, 0xDE00, u'!'}), 0},
        {"a\x80z", u({u'a', 0xFFFD, u'z'}), 1},                  // lone continuation byte
        {"\xC0\x80z", u({0xFFFD, 0xFFFD, u'z'}), 2},             // overlong
        {"\xED\xA0\x80z", u({0xFFFD, 0xFFFD, 0xFFFD, u'z'}), 3}, // a surrogate
        {"\xF5\x80", u({0xFFFD, 0xFFFD}), 2},                    // beyond U+10FFFF
        {"\xE2\x82z", u({0xFFFD, u'z'}), 1},                     // cut short, the rest kept
        {"end\xC3", u({u'e', u'n', u'd', 0xFFFD}), 1},
    };
    for (const Case& c : cases) {
        // Set to zero for each row, since the decoder adds to the counter it is given, as the test
        // with pieces below relies on.
        int malformed = 0;
        EXPECT_EQ(decode(UTF8, c.bytes, &malformed), c.text) << c.bytes;
        EXPECT_EQ(malformed, c.malformed) << c.bytes;
    }
}

TEST(Utf8Decoder, SequencesAmongLongPlainTextAreReadAsAlone)
{
    // Long runs of ASCII are taken in blocks: a sequence, whole or broken, at any place of a
    // text up to three blocks long reads as it does on its own between the plain letters.
    const std::string sequences[] = {"\xC3\xAB", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                     "\x80",     "\xC3",         "\xE2\x82"};
    for (const std::string& sequence : sequences) {
        // The short text is decoded first and serves as the measure for the long ones, in its
        // characters as well as in its count.
        int alone = 0;
        const QString decodedAlone = decode(UTF8, sequence, &alone);
        // The inner loop includes length itself, so the sequence also stands at the very end,
        // where a broken one has nothing behind it.
        for (std::size_t length = 0; length <= 48; ++length)
            for (std::size_t at = 0; at <= length; ++at) {
                std::string plain;
                // Changing letters make a lost, doubled or shifted block visible, which a run of
                // one letter would hide.
                for (std::size_t i = 0; i < length; ++i)
                    plain.push_back(char('A' + i % 26));
                const std::string bytes = plain.substr(0, at) + sequence + plain.substr(at);
                int malformed = 0;
                EXPECT_EQ(decode(UTF8, bytes, &malformed), QString::fromLatin1(plain.substr(0, at))
                                                               + decodedAlone
                                                               + QString::fromLatin1(plain.substr(at)))
                    << bytes;
                // The letters around it can neither complete nor lengthen a broken sequence, so
                // the count must not depend on them.
                EXPECT_EQ(malformed, alone) << bytes;
            }
    }
    // One long run without any sequence, where just the reading in blocks is at work.
    const std::string plain(70000, 'x');
    EXPECT_EQ(decode(UTF8, plain), QString::fromLatin1(plain));
}

TEST(Utf8Decoder, TextCutInPiecesDecodesAsTheWhole)
{
    // Whole, cut and malformed sequences, runs of continuing bytes among them.
    const std::string text = "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\x80\x80\x80\x80z\xE2\x82"
                             "c\xC3\xF0\x9F\x98\xED\xA0\x80\xC0\xAFq\xF4\x90\x80\x80\xE2\x82\xAC";
    // Decoding in one go gives the text and the count that any way of cutting has to reach.
    int wholeMalformed = 0;
    const QString whole = decode(UTF8, text, &wholeMalformed);
    // Pieces of four bytes and more always move on: a cut goes back three bytes at most.
    for (std::size_t piece = 4; piece <= 12; ++piece)
        for (std::size_t first = 4; first <= piece; ++first) {
            QString joined;
            // Collects the count over all pieces, so it is set up once before the loop and not for
            // each piece.
            int malformed = 0;
            for (std::size_t from = 0, at = first; from < text.size(); at = from + piece) {
                // The wanted place is moved back if it falls inside a character. The next piece
                // starts at the real cut, so no byte is skipped or read twice. The place may lie
                // beyond the end of the text, in which case the rest is taken.
                const std::size_t to = Utf8CutBefore(text, at);
                // Has to stop the test and not just note a failure: a cut that does not move on
                // would keep the loop running forever.
                ASSERT_GT(to, from);
                // An unfinished character has at most three of its four bytes before the cut, so
                // going back further would be wrong. The min() covers the last piece, where the
                // wanted place lies beyond the text.
                ASSERT_GE(to + 3, std::min(at, text.size()));
                joined += decode(UTF8, text.substr(from, to - from), &malformed);
                from = to;
            }
            EXPECT_EQ(joined, whole) << piece << ' ' << first;
            EXPECT_EQ(malformed, wholeMalformed) << piece << ' ' << first;
        }
}

TEST(Utf8Decoder, TailOfACutCharacter)
{
    // The tail is what a reader has to hold back until more bytes arrive: C3 waits for one more
    // byte, and F0 9F 98 is three of four. A complete character has no tail.
    EXPECT_EQ(Utf8TailLength("abc"), 0u);
    EXPECT_EQ(Utf8TailLength("abc\xC3"), 1u);
    EXPECT_EQ(Utf8TailLength("\xE2\x82"), 2u);
    EXPECT_EQ(Utf8TailLength("\xE2\x82\xAC"), 0u);
    EXPECT_EQ(Utf8TailLength("\xF0\x9F\x98"), 3u);
    // Waiting would not help here, so nothing is held back and the decoder can count the byte as
    // malformed.
    EXPECT_EQ(Utf8TailLength("x\xC0"), 0u);     // can never become valid
    EXPECT_EQ(Utf8TailLength("x\xE0\x80"), 0u); // overlong prefix
    // Marks wait for a letter that is still to come, so both are held back. Once the e is there,
    // nothing is.
    EXPECT_EQ(AnselTailLength("ab\xE2\xE3"), 2u);
    EXPECT_EQ(AnselTailLength("ab\xE2"
                              "e"),
              0u);
    // E2 is a mark in ANSEL but a whole character in ANSI, so the answer depends on the character
    // set.
    EXPECT_EQ(IncompleteTailLength(ANSI, "ab\xE2"), 0u);
}

TEST(AnselDecoder, EveryValueOfARealAnselFileWritesBackToItsBytes)
{
    QFile file(tuvo::test::dataPath(QStringLiteral("gedcom/TGC551LF.ged")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splitting at the line feed leaves the carriage return of a CRLF file at the end, where
        // it would count as part of the value. The result is kept in a variable because the
        // splitter is given a view into it.
        const QByteArray bytes = line.endsWith('\r') ? line.chopped(1) : line;
        const TSplitLine split =
            SplitGedcomLine(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        const std::string raw(split.value);
        // Pure ASCII values say nothing about ANSEL and would only raise the count. The cast
        // matters because char may be signed: a byte such as E2 would then be negative and pass
        // for ASCII.
        if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        // Bytes that are read as a plain character of their own (C7 is a second sharp s,
        // CD and CE are e and o, a dot above i is just i) or that have none.
        if (raw.find_first_of("\xC7\xCD\xCE\xAF\xBB\xC9\xCA\xCB\xCC") != std::string::npos
            || raw.find("\xE7i") != std::string::npos)
            continue;
        ++checked;
        EXPECT_EQ(ANSELencode(decode(ANSEL, raw)), QByteArray::fromStdString(raw)) << raw;
    }
    // Makes sure the loop really compared something. If the file were read wrongly or each value
    // skipped, the test would otherwise pass without a single check.
    EXPECT_GT(checked, 30);
}
