/*
 * Checks the bytes that TGedcomOutput writes: where long texts are cut, how levels and
 * continuation tags follow, and how characters are encoded. The first tests call the cutting
 * functions alone and compare piece lengths. The later ones write through Captured, whose sink
 * gathers the output in memory and whose text() flushes before it is compared. List text is cut
 * after at most 69 units with care for blanks, values after 245, while WriteLine and WriteWhole do
 * not cut. The last tests cover the buffer, a failing sink and unusual characters.
 */
#include "gedcom/WriteLines.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace tuvo {
namespace {

QString repeat(QStringView s, int n)
{
    return s.toString().repeated(n);
}

// The sink holds this, so a copied or moved object would still write into the old one; use it only
// where it was made. bytes is declared before out and so exists for as long as out can call the
// sink.
struct Captured {
    QByteArray bytes;
    TGedcomOutput out;
    explicit Captured(TCharacterSet code = UTF8)
        : out(code, [this](QByteArrayView piece) {
              bytes.append(piece);
              return true;
          })
    {
    }
    // The bytes gather over the object's whole life, so a second call gives the earlier output
    // again together with anything new.
    QByteArray text()
    {
        out.flush();
        return bytes;
    }
    // The line texts after the level, without CR LF.
    QStringList lines()
    {
        // Splitting at the line feed leaves an empty last part, which is skipped. For "1 CONC x"
        // the result is "CONC x".
        QStringList result;
        for (const QByteArray& line : text().split('\n')) {
            if (line.isEmpty())
                continue;
            QString s = QString::fromUtf8(line.chopped(1)); // the CR
            result.append(s.mid(s.indexOf(QLatin1Char(' ')) + 1));
        }
        return result;
    }
};

struct PieceCase {
    const char* name;
    QString text;
    // Lengths in UTF-16 units, not in characters: a smiley counts as 2.
    std::vector<qsizetype> pieces;
};

class ListItemPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(ListItemPieces, CutsAsTheRuleSays)
{
    const PieceCase& c = GetParam();
    const std::vector<qsizetype> pieces = listItemPieces(c.text);
    EXPECT_EQ(pieces, c.pieces);
    // The pieces must add up to the whole text, so no unit is lost or written twice at a cut.
    EXPECT_EQ(std::accumulate(pieces.begin(), pieces.end(), qsizetype(0)), c.text.size());
}

const QString kSmiley = QString::fromUtf16(u"\U0001F600");
const QString kWords150 = repeat(u"word ", 30); // 150 characters, blanks every fifth

// A piece has at most 69 units. In Words unit 70 is a blank, so a cut after 69 would open the next
// piece with it; the cut moves back to 68, and the last letter goes along. In BlanksAtTheLimit the
// 64 letters give up one, leaving 63. RunOfBlanks has no letter to go back to, so single units are
// split off until 69 remain. OneLongCharacter passes the limit because no cut is possible inside
// it. The lambda turns each name into the test's name, so names must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, ListItemPieces,
    ::testing::Values(
        PieceCase{"Empty", QString(), {}}, PieceCase{"SixtyNine", repeat(u"x", 69), {69}},
        PieceCase{"SeventyWithoutBlanks", repeat(u"x", 70), {69, 1}},
        PieceCase{"SeventyOne", repeat(u"x", 71), {69, 2}},
        // Position 70 is a blank: the continuation starts with the last letter before it.
        PieceCase{"Words", kWords150, {68, 69, 13}},
        // Blanks at the limit: back to the last non-blank, then one more.
        PieceCase{"BlanksAtTheLimit", repeat(u"x", 64) + repeat(u" ", 10) + QStringLiteral("tail"), {63, 15}},
        PieceCase{"RunOfBlanks", repeat(u" ", 75), {1, 1, 1, 1, 1, 1, 69}},
        // Readers trim tabs as they trim blanks: no piece ends or begins with one.
        PieceCase{"TabBeforeTheCut", repeat(u"x", 68) + QStringLiteral("\tyyyyy"), {67, 7}},
        PieceCase{"TabAfterTheCut", repeat(u"x", 69) + QStringLiteral("\tyyyy"), {68, 6}},
        // The 69th unit would be the first half of a surrogate pair.
        PieceCase{"SurrogatePairAtTheCut", repeat(u"a", 68) + kSmiley + QStringLiteral("bbb"), {68, 5}},
        // The cut would separate "e" from its acute accent.
        PieceCase{"CombiningMarkAtTheCut", repeat(u"a", 68) + QStringLiteral(u"e\u0301xyz"), {68, 5}},
        PieceCase{"TwoMarksAtTheCut", repeat(u"a", 67) + QStringLiteral(u"e\u0301\u0323xyz"), {67, 6}},
        // One character longer than a line is not cut at all.
        PieceCase{"OneLongCharacter", QStringLiteral("a") + repeat(u"\u0301", 100), {101}}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

TEST(ValuePieces, FixedPlacesBlanksIncludedNeverInsideACharacter)
{
    const QString plain = repeat(u"ab cd", 120); // 600 characters
    // 600 = 245 + 245 + 110. Both cuts fall between "d" and "a", so no blank is near them.
    EXPECT_EQ(valuePieces(plain, 245, 245), (std::vector<qsizetype>{245, 245, 110}));
    const QString pair = repeat(u"a", 244) + kSmiley + repeat(u"b", 10);
    // Units 245 and 246 are the two halves of the smiley, so the first piece stops at 244 and the
    // pair moves on with the ten letters: 2 + 10 = 12.
    EXPECT_EQ(valuePieces(pair, 245, 245), (std::vector<qsizetype>{244, 12}));
    const QString mark = repeat(u"a", 244) + QStringLiteral(u"o\u0308") + repeat(u"b", 10);
    EXPECT_EQ(valuePieces(mark, 245, 245), (std::vector<qsizetype>{244, 12}));
    const QString tab = repeat(u"a", 244) + QStringLiteral("\t") + repeat(u"b", 10);
    // The tab is unit 245. A cut after it would end a piece with a tab and a cut before it would
    // start one, so the cut goes back one letter further, to 243.
    EXPECT_EQ(valuePieces(tab, 245, 245), (std::vector<qsizetype>{243, 12}));
}

TEST(WriteLine, LevelBlankTextCrLfAndNothingIsCut)
{
    Captured c;
    c.out.WriteLine(0, QLatin1StringView("HEAD"));
    // A level may have two digits.
    c.out.WriteLine(12, QLatin1StringView("DATE"), u"1 JAN 1900");
    const QString longText = repeat(u"x", 300);
    c.out.WriteLine(1, longText);
    EXPECT_EQ(c.text(), "0 HEAD\r\n12 DATE 1 JAN 1900\r\n1 " + longText.toLatin1() + "\r\n");
}

TEST(WriteLines, ListFormWithEmptyItemsAndContinuations)
{
    Captured c;
    const QStringList text{QString(), QStringLiteral("second"), QString(), repeat(u"x", 70)};
    c.out.WriteLines(0, u"@N1@ NOTE", &text);
    // An empty first item leaves the tag line bare, and an empty later one gives a CONT without a
    // trailing blank. Continuations stand one level below the tag. The 70 letters are split 69 and
    // 1, with CONC for the rest.
    EXPECT_EQ(c.text(), "0 @N1@ NOTE\r\n"
                        "1 CONT second\r\n"
                        "1 CONT\r\n"
                        "1 CONT "
                            + QByteArray(69, 'x')
                            + "\r\n"
                              "1 CONC x\r\n");
}

TEST(WriteLines, ListFormWritesNothingForBlankText)
{
    Captured c;
    // Items that hold only blanks count as no text, just like an empty list or a null pointer, so
    // not even the tag is written.
    const QStringList blank{QStringLiteral("  "), QString()};
    const QStringList empty;
    c.out.WriteLines(1, u"NOTE", &blank);
    c.out.WriteLines(1, u"NOTE", &empty);
    c.out.WriteLines(1, u"NOTE", nullptr);
    EXPECT_TRUE(c.text().isEmpty());
}

TEST(WriteLines, ListFormPiecesNeverStartWithABlank)
{
    Captured c;
    const QStringList text{kWords150};
    c.out.WriteLines(2, u"TEXT", &text);
    const QStringList lines = c.lines();
    ASSERT_EQ(lines.size(), 3);
    // "TEXT " and "CONC " are both five characters long, so mid(5) leaves the text in either case.
    QString joined = lines[0].mid(5);
    for (int i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].startsWith(QLatin1String("CONC ")));
        // A reader that trims the start of a value would lose a blank here and join two words.
        EXPECT_NE(lines[i].at(5), QLatin1Char(' '));
        joined += lines[i].mid(5);
    }
    // Plain joining gives back the text, blanks included.
    EXPECT_EQ(joined, kWords150);
}

TEST(WriteLines, TextFormLinesOf250Characters)
{
    Captured c;
    const QString value = repeat(u"ab cd", 120);
    c.out.WriteLines(1, QLatin1StringView("PAGE"), value);
    c.out.WriteLines(1, QLatin1StringView("PAGE"), QString());
    const QStringList lines = c.lines();
    ASSERT_EQ(lines.size(), 4);
    // 250 is the tag and its blank, 5, plus 245 units of text; the level is not counted because
    // lines() removes it.
    EXPECT_EQ(lines[0].size(), 250);
    EXPECT_EQ(lines[1].size(), 250);
    EXPECT_EQ(lines[2].size(), 115);
    EXPECT_EQ(lines[0].mid(5) + lines[1].mid(5) + lines[2].mid(5), value);
    // Unlike a blank list, an empty value still writes its tag.
    EXPECT_EQ(lines[3], QStringLiteral("PAGE"));
    EXPECT_EQ(c.text().count("2 CONC "), 2);
}

TEST(WriteLines, WholeFormIsOneLineHoweverLong)
{
    Captured c;
    const QString value = repeat(u"y", 400);
    // 400 units would need two lines in WriteLines; here they stay on one.
    c.out.WriteWhole(2, QLatin1StringView("SURN"), value);
    c.out.WriteWhole(2, QLatin1StringView("SURN"), QString());
    EXPECT_EQ(c.text(), "2 SURN " + value.toLatin1() + "\r\n2 SURN\r\n");
}

TEST(WriteFloat, TwoDecimalsWithAPoint)
{
    Captured c;
    c.out.WriteFloat(1, QLatin1StringView("_EXP"), 12.5f);
    c.out.WriteFloat(1, QLatin1StringView("_EXP"), 3.0f);
    // Zeros are filled up to two places, so 3 is written as 3.00.
    EXPECT_EQ(c.text(), "1 _EXP 12.50\r\n1 _EXP 3.00\r\n");
}

TEST(Encoding, Utf8AnsiAndAnsel)
{
    Captured utf8(UTF8);
    utf8.out.WriteLine(1, QLatin1StringView("NAME"), u"J\u00F6rg /\u03A9/");
    EXPECT_EQ(utf8.text(), "1 NAME J\xC3\xB6rg /\xCE\xA9/\r\n");
    EXPECT_TRUE(utf8.out.unencodable().empty());

    Captured ansi(ANSI);
    // Both characters take one byte in this set: F6 for "ö" and 80 for the euro sign.
    ansi.out.WriteLine(1, QLatin1StringView("NAME"), u"J\u00F6rg \u20AC");
    EXPECT_EQ(ansi.text(), "1 NAME J\xF6rg \x80\r\n");
    EXPECT_TRUE(ansi.out.unencodable().empty());

    Captured ansel(ANSEL);
    ansel.out.WriteLine(1, QLatin1StringView("NAME"), u"J\u00F6rg");
    ansel.out.WriteLine(1, QLatin1StringView("NAME"), u"Jo\u0308rg"); // the same letter decomposed
    // ANSEL writes the accent, E8, before its letter. The composed and the decomposed spelling
    // therefore have to give the same bytes.
    EXPECT_EQ(ansel.text(), "1 NAME J\xE8org\r\n1 NAME J\xE8org\r\n");
    EXPECT_TRUE(ansel.out.unencodable().empty());
}

// A line break inside a value never ends the line: the rest would stand as a line without
// level. Values that keep their breaks go on CONT lines; any other text has them as blanks.
TEST(Encoding, ALineBreakInsideALineIsWrittenAsABlank)
{
    for (const TCharacterSet code : {UTF8, ANSI, ANSEL}) {
        SCOPED_TRACE(int(code));
        Captured c(code);
        c.out.WriteLine(2, QLatin1StringView("TYPE"), u"Title of the farm\nand its fields\r\nin 1850");
        c.out.WriteWhole(2, QLatin1StringView("PAGE"), u"p. 4\n");
        // 300 units, enough to be cut, so the breaks are also tried in continuation lines.
        c.out.WriteLines(2, QLatin1StringView("TYPE"), repeat(u"long\ntext ", 30));
        c.out.WriteLineUtf8(2, QLatin1StringView("GIVN"), QByteArrayView("Anna\nMaria"));
        // This form keeps the break: the second line becomes a CONT one level down.
        c.out.WriteValueLines(1, QLatin1StringView("NOTE"), u"two\nlines");
        const QList<QByteArray> lines = c.text().split('\n');
        // The output ends with a line feed, so the last part is empty; the loop leaves it out.
        EXPECT_EQ(lines.last(), QByteArray());
        for (const QByteArray& line : lines.first(lines.size() - 1)) {
            // The only carriage return stands at the very end, and the next check wants a level
            // digit at the start. A break left in a value would fail one of the two.
            EXPECT_TRUE(line.endsWith('\r') && line.indexOf('\r') == line.size() - 1) << line.toStdString();
            EXPECT_TRUE(!line.isEmpty() && line[0] >= '0' && line[0] <= '9') << line.toStdString();
        }
        // Each break character becomes one blank, so the CR LF before "in" leaves two.
        EXPECT_EQ(lines[0], "2 TYPE Title of the farm and its fields  in 1850\r");
        EXPECT_EQ(lines[1], "2 PAGE p. 4 \r");
        EXPECT_TRUE(c.bytes.contains("2 GIVN Anna Maria\r\n"));
        EXPECT_TRUE(c.bytes.endsWith("1 NOTE two\r\n2 CONT lines\r\n"));
    }
}

TEST(Encoding, TextsTheCharacterSetCannotHoldAreListedOnce)
{
    for (const TCharacterSet code : {ANSI, ANSEL}) {
        Captured c(code);
        c.out.WriteLine(1, QLatin1StringView("NAME"), u"\u0418\u0432\u0430\u043D");
        c.out.WriteLine(1, QLatin1StringView("NAME"), u"Plain");
        c.out.WriteLine(1, QLatin1StringView("NAME"), u"\u0418\u0432\u0430\u043D");
        c.out.WriteLine(1, QLatin1StringView("PLAC"), kSmiley);
        // Called only for its flush; the text itself is not looked at.
        c.text();
        const TUnencodableTexts& bad = c.out.unencodable();
        // The count includes repeats: the Cyrillic name twice and the smiley once. The list holds
        // each text a single time, with its tag but without the level.
        EXPECT_EQ(bad.count, 3) << int(code);
        EXPECT_EQ(bad.texts, (QStringList{QStringLiteral(u"NAME \u0418\u0432\u0430\u043D"),
                                          QStringLiteral("PLAC ") + kSmiley}))
            << int(code);
    }
}

TEST(Output, AFailingSinkEndsTheWriteWithItsText)
{
    TGedcomOutput out(
        UTF8, [](QByteArrayView) { return false; },
        [] { return QStringLiteral("FileWrite failed for x.ged."); });
    // A short line stays in the buffer, so the sink is first called by flush. That is why flush
    // alone stands inside the try block.
    out.WriteLine(0, QLatin1StringView("HEAD"));
    try {
        out.flush();
        FAIL() << "no exception";
    } catch (const EGedcomWriteError& e) {
        // The exception carries the text of the third constructor argument, which is asked for
        // when the sink has returned false.
        EXPECT_EQ(e.text(), QStringLiteral("FileWrite failed for x.ged."));
    }
}

TEST(Output, LargeOutputReachesTheSinkInPiecesAndWhole)
{
    QByteArray bytes;
    int calls = 0;
    TGedcomOutput out(UTF8, [&](QByteArrayView piece) {
        bytes.append(piece);
        ++calls;
        return true;
    });
    const QString line = repeat(u"z", 200);
    for (int i = 0; i < 10000; ++i)
        out.WriteLine(1, line);
    out.flush();
    // More than one call shows that the output does not pile up until a single delivery at the
    // end.
    EXPECT_GT(calls, 1);
    // Each line has 204 bytes: level and blank 2, text 200, CR LF 2.
    EXPECT_EQ(bytes.size(), 10000 * 204);
    EXPECT_EQ(out.size(), bytes.size());
}

// A value written whole may be longer than the output's buffer (a place of megabytes in a
// damaged file): it arrives complete, and nothing is written past the buffer.
TEST(Output, AValueLongerThanTheBufferArrivesWhole)
{
    const QString wide = repeat(u"\u00E4\u4E2D", 400000); // 2 and 3 bytes each: 2 MB in UTF-8
    const QByteArray wideUtf8 = wide.toUtf8();
    // One way to write a long value, with the bytes it must give. The functions refer to the local
    // wide, so the forms may not outlive this test.
    struct Form {
        const char* name;
        std::function<void(TGedcomOutput&)> write;
        QByteArray expected;
    };
    const std::vector<Form> forms = {
        {"tag and value", [&](TGedcomOutput& out) { out.WriteLine(2, QLatin1StringView("PLAC"), wide); },
         "2 PLAC " + wideUtf8 + "\r\n"},
        {"line text", [&](TGedcomOutput& out) { out.WriteLine(1, wide); }, "1 " + wideUtf8 + "\r\n"},
        {"ASCII value",
         [&](TGedcomOutput& out) {
             out.WriteLineAscii(1, QLatin1StringView("_UID"), QByteArray(1500000, 'F'));
         },
         "1 _UID " + QByteArray(1500000, 'F') + "\r\n"},
    };
    for (const Form& form : forms) {
        Captured c;
        // HEAD leaves the buffer partly filled before the long value arrives, and TRLR shows that
        // writing goes on at the right place afterwards.
        c.out.WriteLine(0, QLatin1StringView("HEAD"));
        form.write(c.out);
        c.out.WriteLine(0, QLatin1StringView("TRLR"));
        EXPECT_EQ(c.text(), "0 HEAD\r\n" + form.expected + "0 TRLR\r\n") << form.name;
    }
}

// Letters of every plane come out as the standard encoder gives them, also a lone half of a
// surrogate pair (as the replacement character).
TEST(Encoding, Utf8OfEveryKindOfCharacter)
{
    // Covers characters of one to four UTF-8 bytes. The lone halves are built from QChar, the high
    // one at the start and the low one at the end, so neither meets a partner.
    const QString texts[] = {
        QStringLiteral(u"plain"),
        QStringLiteral(u"\u00C5s\u00E9 \u00DF\u00FF"),
        QStringLiteral(u"\u0418\u0432\u0430\u043D \u4E2D\u6587 \uFFFD\uFFFF"),
        QStringLiteral(u"emoji ") + kSmiley + QStringLiteral(u" after"),
        QString(QChar(0xD83D)) + QStringLiteral(u"lone") + QString(QChar(0xDE00)),
    };
    for (const QString& text : texts) {
        Captured c;
        c.out.WriteLine(1, QLatin1StringView("NOTE"), text);
        EXPECT_EQ(c.text(), "1 NOTE " + text.toUtf8() + "\r\n") << text.toStdString();
    }
}

} // namespace
} // namespace tuvo
