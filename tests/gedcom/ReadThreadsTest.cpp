// Large files have their lines read and split ahead on a thread, in pieces. What a reading
// gives (the records, the import log, the counts) must be exactly what reading every line
// on the calling thread gives, whatever the piece size.
#include "model/FamTree.h"
#include "model/TreeDump.h"
#include "platform/UidSource.h"
#include "tests/gedcom/GedcomReadFixture.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tuvo::test::gedread {
namespace {

class GedcomReadThreadsTest : public RecordsReadTest {
protected:
    struct Read {
        QStringList dump;
        QString log;
        TGedcomReadStatus status = TGedcomReadStatus::Failed;
        QString error;
        long lines = 0;
        long skippedLines = 0;
        int problems = 0;
        bool cutShort = false;
        QString lastRecord;
    };

    // The file read into a fresh tree with lines split ahead in pieces of pieceBytes (0: no
    // thread).
    Read read(const QString& path, std::int64_t pieceBytes)
    {
        FreeFamTree();
        NewFamTree();
        setUidSource(std::make_unique<SequenceUidSource>(1));
        options.linePieceBytes = pieceBytes;
        options.filesrc = nullptr; // the source of the last reading went with its tree
        const TGedcomReadResult result = readFile(path);
        Read r;
        r.dump = DumpTree(*FAMtree);
        r.log = logText();
        r.status = result.status;
        r.error = result.error;
        r.lines = result.lines;
        r.skippedLines = result.skippedLines;
        r.problems = result.problems;
        r.cutShort = result.cutShort;
        r.lastRecord = result.lastRecord;
        return r;
    }

    static void expectSame(const Read& alone, const Read& ahead)
    {
        EXPECT_EQ(alone.dump, ahead.dump);
        EXPECT_EQ(alone.log, ahead.log);
        EXPECT_EQ(alone.status, ahead.status);
        EXPECT_EQ(alone.error, ahead.error);
        EXPECT_EQ(alone.lines, ahead.lines);
        EXPECT_EQ(alone.skippedLines, ahead.skippedLines);
        EXPECT_EQ(alone.problems, ahead.problems);
        EXPECT_EQ(alone.cutShort, ahead.cutShort);
        EXPECT_EQ(alone.lastRecord, ahead.lastRecord);
    }

    // Reads the file without the thread and then in pieces of one line each, of a few lines
    // and of some kilobytes, with problems logged only and with problems made notes.
    void expectSameInPieces(const QString& path)
    {
        for (const std::uint8_t setting : {etnNoNotes, etnToNotes}) {
            options.ExceptionsToNotesSetting = setting;
            const Read alone = read(path, 0);
            for (const std::int64_t pieceBytes : {1, 97, 4096}) {
                SCOPED_TRACE(path.toStdString() + " pieces of " + std::to_string(pieceBytes) + " setting "
                             + std::to_string(setting));
                expectSame(alone, read(path, pieceBytes));
            }
        }
    }
};

TEST_F(GedcomReadThreadsTest, EveryTestFileReadsTheSameInPieces)
{
    const QStringList files = GedcomTestFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files)
        expectSameInPieces(path);
}

// A line too long for a piece in the middle of the file: the lines before it come from the
// thread, it and the rest from the calling thread. Before it, a line longer than the room a
// piece starts with, which the piece grows for. Around them, characters cut at the end of
// a line and continued on the CONC line, NUL bytes, lone carriage returns and blank lines.
TEST_F(GedcomReadThreadsTest, ALongLineAndCutCharactersReadTheSameInPieces)
{
    const QByteArray umlauts = QStringLiteral("äöü").toUtf8();
    QByteArray text = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int i = 1; i <= 40; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "0 @I" + n + "@ INDI\r\n1 NAME J" + umlauts + " /M" + umlauts + "ller/\r\n";
        // The note's "ö" is cut: its first byte ends the line, its second begins the CONC.
        text += "1 NOTE Gr" + umlauts.left(3) + "\n2 CONC " + umlauts.mid(3) + "ße " + n + "\r";
        static constexpr char kWithNul[] = "1 OCCU Sch\0mied\r\n\r\n";
        text += QByteArray(kWithNul, sizeof kWithNul - 1);
        text += "1 BIRT\r\n2 DATE " + n + " MAR 18" + n.rightJustified(2, '0') + "\r\n";
        text += "1 XYZ unknown " + n + "\r\n2 DATE 1900\r\n";
        // A note record carries its first text after its tag; a character cut there too.
        text += "0 @K" + n + "@ NOTE Gr" + umlauts.left(3) + "\r\n1 CONC " + umlauts.mid(3) + "ße\r\n";
        // A line with a NUL byte whose last character is cut.
        static constexpr char kNulAndCut[] = "0 @L0@ NOTE a\0b\xc3\r\n1 CONC \xa4 c\r\n";
        text += QByteArray(kNulAndCut, sizeof kNulAndCut - 1).replace("L0", "L" + n);
        if (i == 10)
            text += "1 NOTE " + QByteArray(20000, 'y') + umlauts + "\r\n";
        if (i == 20) {
            text += "0 @N1@ NOTE " + QByteArray(int(TLineSource::kLongestPieceLine) + 10, 'x') + umlauts.left(1);
            text += "\r\n1 CONC " + umlauts.mid(1) + " end\r\n";
        }
    }
    text += "0 TRLR\r\n";
    expectSameInPieces(writeFile(text));
}

// The line source alone: every line and what was found out about it is the same in pieces
// of any size as on the calling thread, and a reader that stops after some lines (a record
// reader that failed) ends the thread at once, whether it is filling a piece or waiting for
// the reader to free one.
TEST_F(GedcomReadThreadsTest, TheLineSourceGivesTheSameLinesAndStopsAnywhere)
{
    QByteArray text = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int i = 1; i <= 300; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME A /B\xc3\xa4r/\r\n1 BIRT\r\n2 DATE 1 MAR 1850\r\n"
                "1 NOTE x\xc3\r\n2 CONC \xa4\r\n";
    text += "0 TRLR\r\n";
    const QString path = writeFile(text);
    struct Seen {
        std::string text;
        int level = 0;
        TAGs tag = tagunknown;
        bool keyEndsHigh = false;
        bool valueEndsHigh = false;
        bool nextIsConc = false;
        std::u16string decoded;
        bool operator==(const Seen&) const = default;
    };
    // The lines of the file, at most `most`, in pieces of pieceBytes (0: no thread).
    const auto lines = [&](std::int64_t pieceBytes, std::size_t most) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<Seen> seen;
        TLineSource source;
        source.start(file.handle(), path, 0, file.size(), UTF8, pieceBytes);
        source.decodeAheadAs(UTF8);
        while (seen.size() < most) {
            const TSourceLine* line = source.next();
            if (!line)
                break;
            seen.push_back({std::string(line->text), line->split.level, line->tag, line->keyEndsHigh,
                            line->valueEndsHigh, line->nextIsConc,
                            line->decodedAhead ? std::u16string(line->decoded) : std::u16string()});
        }
        return seen;
    };
    const std::vector<Seen> alone = lines(0, std::size_t(-1));
    ASSERT_EQ(alone.size(), 3u + 6u * 300u);
    EXPECT_TRUE(alone[6].valueEndsHigh && alone[6].nextIsConc); // the NOTE line of the first person
    EXPECT_FALSE(alone[3].valueEndsHigh || alone[3].keyEndsHigh);
    for (const std::int64_t pieceBytes : {1, 7, 97, 4096}) {
        for (const std::size_t most : {std::size_t(0), std::size_t(1), std::size_t(50), std::size_t(-1)}) {
            SCOPED_TRACE("pieces of " + std::to_string(pieceBytes) + ", at most " + std::to_string(most) + " lines");
            const std::vector<Seen> inPieces = lines(pieceBytes, most);
            ASSERT_EQ(inPieces.size(), std::min(most, alone.size()));
            for (std::size_t i = 0; i < inPieces.size(); ++i) {
                // Values are decoded ahead only on the thread.
                Seen expected = alone[i];
                expected.decoded = inPieces[i].decoded;
                EXPECT_EQ(inPieces[i], expected) << "line " << i;
            }
        }
    }
}

// Dates are read ahead on the thread, in their plain form or any other (an event's date
// also from month words of the built-in texts); every line the thread did not decode as
// the reader does is read on the calling thread. Events, change stamps and citations give
// the same dates either way.
TEST_F(GedcomReadThreadsTest, DatesReadTheSameInPieces)
{
    const QByteArray dates[] = {
        "12 MAR 1850", "MAR 1850", "1850", "ABT 1850", "BEF 1 JAN 1700", "FROM 1850", "TO 3 MAY 1901",
        "  12 MAR 1850  ", "12 mar 1850", "12  MAR 1850", "05 MAR 1850", "0850", "31 FEB 1850",
        "32 MAR 1850", "0 MAR 1850", "12 MAR 18500", "NOT MARRIED", "(in the winter)", "BET 1850 AND 1860",
        "INT 1850 (about 1850)", "MAR 44 B.C.", "1750/51", "@#DJULIAN@ 12 MAR 1850", "12 M\xc4R 1850",
        "12 M\xc3\x84R 1850", "ABT", "29 FEB 2021", "29 FEB 2020", "FEB 2020", "",
        "3 January 1850", "5. Mai 1850 ungef\xc3\xa4hr", "1850 - 1860", "@#DFRENCH R@ 3 VEND 12",
    };
    QByteArray text = "0 HEAD\r\n1 CHAR UTF-8\r\n0 @S1@ SOUR\r\n1 TITL Book\r\n";
    int person = 0;
    for (int round = 0; round < 3; ++round) {
        for (const QByteArray& date : dates) {
            const QByteArray n = QByteArray::number(++person);
            text += "0 @I" + n + "@ INDI\r\n1 NAME A /B/\r\n";
            text += "1 BIRT\r\n2 DATE " + date + "\r\n";
            // A second date of one event replaces the first, a phrase with it.
            text += "1 DEAT\r\n2 DATE (some day)\r\n2 DATE " + date + "\r\n";
            text += "1 CHR\r\n2 DATE " + date + "\r\n2 SOUR @S1@\r\n3 DATA\r\n4 DATE " + date + "\r\n";
            text += "1 CHAN\r\n2 DATE " + date + "\r\n3 TIME 10:35:00\r\n";
        }
    }
    text += "0 TRLR\r\n";
    expectSameInPieces(writeFile(text));
}

// A file that stops in the middle of a record (no trailer) reads the same in pieces.
TEST_F(GedcomReadThreadsTest, AFileCutShortReadsTheSameInPieces)
{
    QByteArray text = "0 HEAD\n1 CHAR ANSI\n";
    for (int i = 1; i <= 30; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME A /B\xe4r/\n1 SEX M\n";
    text += "0 @I31@ INDI\n1 NA";
    expectSameInPieces(writeFile(text));
}

} // namespace
} // namespace tuvo::test::gedread
