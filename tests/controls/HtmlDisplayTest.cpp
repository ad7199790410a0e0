/*
 * Checks how lines of simple HTML are cut into pieces, wrapped into a rectangle and searched for
 * links. GetHTMLpiece takes one piece at a time off the front of a line; layoutLines places the
 * pieces as runs and records where each link begins and ends; linkAt finds a link again from a
 * point; measureLines counts lines without placing anything. Most tests use made-up character
 * widths, so that the expected positions can be worked out by hand, and ReferenceWalker repeats
 * the wrapping in a slow, direct way for comparison. The last two tests use a real font and a
 * QPainter.
 */
#include "controls/HTMLdisplay.h"
#include "platform/HtmlLite.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tuvo::HTMLdisplay {
namespace {

struct PieceCase {
    const char* s;
    const char* first;
    const char* href;
    // What is left in s after the call: GetHTMLpiece shortens the string it is given, so that a
    // caller can loop until it is empty.
    const char* rest;
};

class HtmlPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(HtmlPieces, TakesTheNextPiece)
{
    QString s = QString::fromUtf8(GetParam().s);
    QString first;
    QString href;
    GetHTMLpiece(s, first, href);
    EXPECT_EQ(first, QString::fromUtf8(GetParam().first));
    EXPECT_EQ(href, QString::fromUtf8(GetParam().href));
    EXPECT_EQ(s, QString::fromUtf8(GetParam().rest));
}

// A piece ends at the next "<". A tag in front of the text gives an empty piece of its own, except
// for A, which gives the text up to </A> and its target. A link that is not closed runs to the end
// of the line, and a tag without ">" takes the rest with it. Entities stay as they are, since
// decoding is left to a later step.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlPieces,
    ::testing::Values(PieceCase{"plain text", "plain text", "", ""}, PieceCase{"ab<B>cd", "ab", "", "<B>cd"},
                      PieceCase{"<B>cd", "", "", "cd"}, PieceCase{"</A>cd", "", "", "cd"},
                      PieceCase{"<A HREF=\"task:1\">the task</A> rest", "the task", "task:1", " rest"},
                      PieceCase{"<a HREF=\"x\">link</a>", "link", "x", ""},
                      PieceCase{"<A HREF=\"x\">to the end", "to the end", "x", ""},
                      PieceCase{"<A name>text</A>", "text", "name", ""},
                      PieceCase{"&lt;B&gt; stays", "&lt;B&gt; stays", "", ""}, PieceCase{"<", "", "", ""},
                      PieceCase{"<B", "", "", ""},
                      // "<A>" has no attribute text: nothing after its ">" is taken for one.
                      PieceCase{"<a>x</a>y", "x", "", "y"}, PieceCase{"<A", "", "", ""}));

// Every character 10 pixels wide; bold ones 12, so that tests see which style measured.
int fixedWidth(const QString& text, PieceStyle style)
{
    return int(text.size()) * (style == PieceStyle::Bold ? 12 : 10);
}

// Reduces the runs to line, x and text, which can be compared with a literal list. The style is
// left out; tests that care look at the runs directly.
std::vector<std::tuple<int, int, QString>> runsOf(const LinkLineLayout& layout)
{
    std::vector<std::tuple<int, int, QString>> runs;
    for (const DrawnRun& run : layout.runs)
        runs.emplace_back(run.line, run.x, run.text);
    return runs;
}

using Runs = std::vector<std::tuple<int, int, QString>>;

TEST(LinkLines, WrapsAtSpacesWithAHangingIndent)
{
    const QStringList lines{QStringLiteral("x"), QStringLiteral("hello world foo")};
    EXPECT_EQ(measureLines(lines, 20, 100, fixedWidth), 4);
    const LinkLineLayout layout = layoutLines(lines, 20, QSize(100, 100), 10, fixedWidth);
    // Text fits only while x plus its width is less than 100. "hello world" would need 110, so
    // "hello" stands alone; from the indent 20 "world foo" would reach 110, so "foo" moves down as
    // well.
    EXPECT_EQ(runsOf(layout), (Runs{{0, 0, "x"}, {1, 0, "hello"}, {2, 20, "world"}, {3, 20, "foo"}}));
    EXPECT_EQ(layout.lines, 4);
}

TEST(LinkLines, BreaksAWordWiderThanTheRectangleBetweenCharacters)
{
    const QStringList lines{QStringLiteral("abcdefghijklmno")};
    EXPECT_EQ(measureLines(lines, 20, 100, fixedWidth), 2);
    // The title line takes the bold first piece.
    const LinkLineLayout layout = layoutLines({QStringLiteral("T"), QStringLiteral("abcdefghijklmno")}, 20,
                                              QSize(100, 100), 10, fixedWidth);
    // Nine letters take 90 pixels, and a tenth would reach 100, which no longer fits. The other
    // six start at the indent 20.
    EXPECT_EQ(runsOf(layout), (Runs{{0, 0, "T"}, {1, 0, "abcdefghi"}, {2, 20, "jklmno"}}));
}

// A word as long as the rectangle is wide, or just shorter, whether it is short enough to be
// measured whole at once or long enough to be measured by its starts: it stays whole where it
// fits (one run) and breaks after the last character that fits where it does not.
TEST(LinkLines, LongWordsFitWholeOrBreakWhereTheyEnd)
{
    // One run for each screen line. 256 letters take 2560 pixels and fit into 2561 but not into
    // 2560, where the last letter moves down. In 1000 pixels 99 letters fit, so 300 break into 99,
    // 99, 99 and 3.
    struct Case {
        int letters;
        int width;
        std::vector<int> runLengths;
    } const cases[] = {
        {256, 2561, {256}},       {256, 2560, {255, 1}},   {257, 2571, {257}},
        {257, 2570, {256, 1}},    {300, 3001, {300}},      {300, 1000, {99, 99, 99, 3}},
        {40, 1000, {40}},         {40, 200, {19, 19, 2}},
    };
    for (const Case& c : cases) {
        const QString word(c.letters, u'w');
        // The title line takes the bold first piece.
        const LinkLineLayout layout =
            layoutLines({QStringLiteral("T"), word}, 0, QSize(c.width, 100000), 10, fixedWidth);
        std::vector<int> lengths;
        for (const DrawnRun& run : layout.runs)
            if (run.line > 0)
                lengths.push_back(int(run.text.size()));
        EXPECT_EQ(lengths, c.runLengths) << c.letters << " letters in " << c.width;
        EXPECT_EQ(measureLines({word}, 0, c.width, fixedWidth), int(c.runLengths.size()))
            << c.letters << " letters in " << c.width;
    }
}

struct NarrowCase {
    const char* text;
    int xindent;
    int width;
    int lines;
};

class NarrowRectangles : public ::testing::TestWithParam<NarrowCase> {};

// Even where no character fits, one is placed on each line, so the wrapping comes to an end.
// "abcdef" with width 30 and indent 50 puts "ab" on the first line; the lines after it begin
// beyond the right edge and take one letter each, which makes 5.
TEST_P(NarrowRectangles, PutOneCharacterPerLineAndEnd)
{
    const QStringList lines{QString::fromUtf8(GetParam().text)};
    EXPECT_EQ(measureLines(lines, GetParam().xindent, GetParam().width, fixedWidth), GetParam().lines);
    const LinkLineLayout layout =
        layoutLines(lines, GetParam().xindent, QSize(GetParam().width, 10000), 10, fixedWidth);
    EXPECT_EQ(layout.lines, GetParam().lines);
}

// Blanks at a break are dropped but may leave an empty screen line: "  lead" needs one for its
// blanks and four for the letters. In the last case a, b and c take a line each, the blank before
// "d" leaves one empty, and "d" takes the fifth.
INSTANTIATE_TEST_SUITE_P(Cases, NarrowRectangles,
                         ::testing::Values(NarrowCase{"abc", 0, 1, 3}, NarrowCase{"abc def", 0, 1, 6},
                                           NarrowCase{"abc", 0, 0, 3}, NarrowCase{"abcdef", 50, 30, 5},
                                           NarrowCase{"  lead", 0, 1, 5},
                                           NarrowCase{"a <A HREF=\"x\">bc</A> d", 0, 1, 5}));

// The wrapping as it reads most directly: measure the whole piece, then cut off a word or
// a character at a time until the rest fits. Slow on long pieces, but plainly right; the
// fast walker must place every run and link exactly where this one does.
class ReferenceWalker {
public:
    // drawing selects between two ways of counting. When drawing, the height limits the lines and
    // each run is followed by a pixel of space; when measuring, neither applies.
    ReferenceWalker(const TextWidth& measure, int width, int xindent, int height, int lineHeight, bool drawing)
        : m_measure(measure), m_width(width), m_xindent(xindent), m_height(height),
          m_lineHeight(lineHeight), m_drawing(drawing)
    {
    }

    // A run needs its line to end above the bottom edge, whereas a list line may still be started
    // when it ends exactly on it. With height 10 and line height 10 the list line is entered, but
    // nothing is drawn in it.
    bool lineFits() const { return !m_drawing || (m_line + 1) * m_lineHeight < m_height; }
    bool listLineFits() const { return !m_drawing || (m_line + 1) * m_lineHeight <= m_height; }

    // Places t from the current position on, over as many screen lines as it needs. Returns
    // whether any part was placed; only then are startLine and startX set. When the height runs
    // out, the runs placed so far remain.
    bool fit(QString t, PieceStyle style, std::vector<DrawnRun>& runs, int& startLine, int& startX)
    {
        bool placed = false;
        while (!t.isEmpty()) {
            if (!lineFits())
                return placed;
            QString remainder;
            // The choices are tried in this order: cut at the last blank, move to a new line if
            // this one already holds something, cut off a character, accept what is left. The >=
            // means that text which exactly fills the width does not fit.
            while (m_measure(t, style) + m_x >= m_width) {
                const qsizetype space = t.lastIndexOf(u' ');
                if (space >= 0) {
                    // The blank goes with the word cut off, and prepending keeps the rest in its
                    // order. "one two three" becomes "one two" with the rest " three", then "one"
                    // with " two three".
                    remainder.prepend(t.mid(space));
                    t.truncate(space);
                } else if (m_x > m_lineStart) {
                    newScreenLine();
                    // The new line offers more room, so what was cut off is put back and the
                    // cutting starts over. Without this, words would break according to the space
                    // left on the old line.
                    t += remainder;
                    remainder.clear();
                    if (!lineFits())
                        return placed;
                } else if (t.size() > 1) {
                    remainder.prepend(t.back());
                    t.chop(1);
                } else {
                    // A single character at the start of a line is placed even if it is too wide;
                    // otherwise the loop would not end.
                    break;
                }
            }
            // Taken only now, after a possible move to a new line, so that a link begins where its
            // text does. It is also set when cutting at a leading blank has left t empty and no
            // run follows.
            if (!placed) {
                placed = true;
                startLine = m_line;
                startX = m_x;
            }
            if (!t.isEmpty())
                runs.push_back({m_line, m_x, t, style});
            m_x += m_measure(t, style) + (m_drawing ? 1 : 0);
            qsizetype blanks = 0;
            while (blanks < remainder.size() && remainder[blanks] <= u' ')
                ++blanks;
            // A rest made only of blanks ends the text here without opening another line. The
            // position stays behind the last run, and the next piece goes on from there.
            t = remainder.mid(blanks);
            if (!t.isEmpty())
                newScreenLine();
        }
        return placed;
    }

    // A list line starts at the left edge, a wrapped screen line at the indent.
    void endListLine() { startLine(0); }
    void newScreenLine() { startLine(m_xindent); }
    // m_lineStart remembers where the line began. Comparing it with m_x tells fit whether the line
    // is still unused, and so whether a new line would gain anything.
    void startLine(int x) { ++m_line, m_x = m_lineStart = x; }

    // Held by reference, so the function given to the constructor has to outlive the walker.
    const TextWidth& m_measure;
    int m_width, m_xindent, m_height, m_lineHeight;
    bool m_drawing;
    int m_line = 0, m_x = 0, m_lineStart = 0;
};

// Stands in for layoutLines when drawing is true and for measureLines when it is false. In the
// second case only the line count is of use, as no links are recorded and the height is ignored.
LinkLineLayout referenceLayout(const QStringList& sl, int xindent, QSize rect, int lineHeight,
                               const TextWidth& measure, bool drawing)
{
    LinkLineLayout layout;
    ReferenceWalker walker(measure, rect.width(), xindent, rect.height(), lineHeight, drawing);
    PieceStyle plainStyle = drawing ? PieceStyle::Bold : PieceStyle::Regular;
    for (const QString& listLine : sl) {
        if (!walker.listLineFits())
            break;
        QString s = listLine;
        while (!s.isEmpty()) {
            QString first, href;
            GetHTMLpiece(s, first, href);
            int startLine = 0, startX = 0;
            // When measuring, link text is measured in the regular style and its target is
            // ignored.
            const bool link = drawing && !href.isEmpty();
            if (walker.fit(decodeHtmlLite(first), link ? PieceStyle::Link : plainStyle, layout.runs, startLine,
                           startX)
                && link) {
                // The end is the walker's position after the last run, including the pixel added
                // when drawing. A link cut short by the height ends where the walker stopped.
                layout.links.push_back(std::make_unique<TLink>(
                    TLink{startLine, startX, walker.m_line, walker.m_x, decodeHtmlLite(href)}));
            }
            // The first piece uses up the bold style even if it is empty or a link. A line that
            // starts with "<B>Title" gives an empty piece for the tag first, and "Title" is then
            // regular.
            if (drawing)
                plainStyle = PieceStyle::Regular;
        }
        // Also done after the last list line, so m_line ends up as the number of lines used.
        walker.endListLine();
    }
    layout.lines = walker.m_line;
    return layout;
}

// Characters of different widths, so that breaks do not fall on round numbers.
int unevenWidth(const QString& text, PieceStyle style)
{
    int width = 0;
    for (QChar c : text)
        width += c == u'i' ? 3 : c == u'm' ? 13 : c == u' ' ? 4 : 8;
    // The quarter is added to the sum and rounded down: bold "mi" is 16 + 4 = 20.
    return style == PieceStyle::Bold ? width + width / 4 : width;
}

struct WrapCase {
    const char* name;
    QStringList lines;
};

// Texts that made the wrapping slow (long words, long lines, many tags), with the ordinary
// ones; small enough that the reference finishes at once.
std::vector<WrapCase> wrapCases()
{
    const QString word = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(3);
    return {
        {"ordinary", {QStringLiteral("Task"), QStringLiteral("Ask the <A HREF=\"p:1\">parish of St. Marien</A> "
                                                               "for the register of 1850.")}},
        {"one word without blanks", {QStringLiteral("T"), word}},
        {"long line of words", {QStringLiteral("T"), QStringLiteral("mini word iii mmmm ").repeated(8)}},
        {"blank runs", {QStringLiteral("T"), QStringLiteral("a     b      ").repeated(8)}},
        {"leading blanks after links", {QStringLiteral("<A HREF=\"x\">x</A>   y").repeated(8)}},
        {"long link", {QStringLiteral("T"), QStringLiteral("see <A HREF=\"h\">") + word + QStringLiteral("</A> end")}},
        {"many tags", {QStringLiteral("<B>a</B><I>").repeated(12), QStringLiteral("<a>b</a>").repeated(12)}},
        {"unclosed tags", {QStringLiteral("x <B y z ").repeated(10)}},
    };
}

TEST(LinkLines, WrapAsTheDirectReadingDoes)
{
    // Besides an ordinary width there are a narrow one, one with room for only 9 lines (95 high,
    // 10 each), one narrower than a fixed-width character, one whose indent lies beyond its right
    // edge, and one of no width at all.
    const struct {
        int width, height, xindent;
    } rects[] = {{120, 10000, 16}, {57, 10000, 0}, {57, 95, 30}, {9, 10000, 0}, {20, 10000, 40}, {0, 300, 0}};
    for (const WrapCase& c : wrapCases()) {
        for (const auto& r : rects) {
            for (const TextWidth& measure : {TextWidth(fixedWidth), TextWidth(unevenWidth)}) {
                SCOPED_TRACE(testing::Message() << c.name << " in " << r.width << "x" << r.height << " indent "
                                                << r.xindent);
                const QSize size(r.width, r.height);
                const LinkLineLayout expected = referenceLayout(c.lines, r.xindent, size, 10, measure, true);
                const LinkLineLayout actual = layoutLines(c.lines, r.xindent, size, 10, measure);
                EXPECT_EQ(runsOf(actual), runsOf(expected));
                EXPECT_EQ(actual.lines, expected.lines);
                // Has to hold before the loop below indexes both lists.
                ASSERT_EQ(actual.links.size(), expected.links.size());
                for (std::size_t i = 0; i < actual.links.size(); ++i) {
                    const TLink& a = *actual.links[i];
                    const TLink& e = *expected.links[i];
                    EXPECT_EQ(std::tie(a.startline, a.startx, a.endline, a.endx, a.href),
                              std::tie(e.startline, e.startx, e.endline, e.endx, e.href));
                }
                // The measured count is compared too; the reference ignores the height when it is
                // not drawing, just as measureLines is given none.
                EXPECT_EQ(measureLines(c.lines, r.xindent, r.width, measure),
                          referenceLayout(c.lines, r.xindent, size, 10, measure, false).lines);
            }
        }
    }
}

TEST(LinkLines, FirstPieceIsBoldOnlyWhenDrawing)
{
    const QStringList lines{QStringLiteral("Title<A HREF=\"x\">link</A> tail"), QStringLiteral("second")};
    // Bold applies to one piece of the whole text and not to one in each list line: "second" is
    // regular although it starts its line.
    const LinkLineLayout layout = layoutLines(lines, 0, QSize(500, 100), 10, fixedWidth);
    ASSERT_EQ(layout.runs.size(), 4u);
    EXPECT_EQ(layout.runs[0].style, PieceStyle::Bold);
    EXPECT_EQ(layout.runs[1].style, PieceStyle::Link);
    EXPECT_EQ(layout.runs[1].x, 61); // 5 bold characters and the 1-pixel step
    EXPECT_EQ(layout.runs[2].style, PieceStyle::Regular);
    EXPECT_EQ(layout.runs[3].style, PieceStyle::Regular);
}

TEST(LinkLines, OtherTagsVanishAndTheFourEntitiesAreDecoded)
{
    const QStringList lines{QStringLiteral(
        "<B>M&uuml;ller &amp; S&ouml;hne &lt;1899&gt;</B> <A HREF=\"a&amp;b\">&quot;x&quot;</A>")};
    const LinkLineLayout layout = layoutLines(lines, 0, QSize(1000, 100), 10, fixedWidth);
    // The text in bold tags, the blank before the link, and the link, which is why the link text
    // is run 2. Entities other than the four stay as they were written.
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].text, u"M&uuml;ller & S&ouml;hne <1899>");
    EXPECT_EQ(layout.runs[2].text, u"\"x\"");
    ASSERT_EQ(layout.links.size(), 1u);
    EXPECT_EQ(layout.links[0]->href, u"a&b");
}

class LinkHits : public ::testing::Test {
protected:
    // After the title line: "see " on line 1; the link "the long link" wraps over lines
    // 1 to 3; " end" goes on to line 4.
    void SetUp() override
    {
        layout = layoutLines({QStringLiteral("T"), QStringLiteral("see <A HREF=\"h\">the long link</A> end")},
                             20, QSize(100, 100), 10, fixedWidth);
    }
    LinkLineLayout layout;
};

TEST_F(LinkHits, RecordsWhereTheLinkWasDrawn)
{
    EXPECT_EQ(
        runsOf(layout),
        (Runs{
            {0, 0, "T"}, {1, 0, "see "}, {1, 41, "the"}, {2, 20, "long"}, {3, 20, "link"}, {4, 20, "end"}}));
    ASSERT_EQ(layout.links.size(), 1u);
    const TLink& link = *layout.links[0];
    // "see " takes 40 pixels and the step 1, so the link starts at 41. "link" starts at the indent
    // 20 and ends at 20 + 40 + 1 = 61; " end" would reach 101 from there and moves to the next
    // line.
    EXPECT_EQ(std::tuple(link.startline, link.startx, link.endline, link.endx), std::tuple(1, 41, 3, 61));
}

struct HitCase {
    int x;
    int y;
    bool hit;
};

class LinkHitTable : public LinkHits, public ::testing::WithParamInterface<HitCase> {};

TEST_P(LinkHitTable, FindsTheLinkOnEveryLineItCovers)
{
    const TLink* found = linkAt(layout.links, 10, GetParam().x, GetParam().y);
    EXPECT_EQ(found != nullptr, GetParam().hit) << GetParam().x << "," << GetParam().y;
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkHitTable,
                         ::testing::Values(HitCase{45, 15, true}, HitCase{41, 10, true},
                                           HitCase{40, 19, false}, HitCase{45, 5, false},
                                           HitCase{0, 25, true}, HitCase{99, 29, true}, HitCase{61, 35, true},
                                           HitCase{62, 35, false}, HitCase{25, 45, false}));

TEST(LinkLines, LinkOnOneLineIsFoundBetweenItsEnds)
{
    const LinkLineLayout layout =
        layoutLines({QStringLiteral("ab<A HREF=\"x\">cd</A>")}, 0, QSize(500, 100), 10, fixedWidth);
    // "ab" is the bold first piece: 24 pixels and the 1-pixel step.
    ASSERT_EQ(layout.links.size(), 1u);
    EXPECT_EQ(linkAt(layout.links, 10, 24, 3), nullptr);
    EXPECT_NE(linkAt(layout.links, 10, 25, 3), nullptr);
    // The link ends at 25 + 20 + 1 = 46, and that pixel still belongs to it. Further down, y 10 is
    // already the next line.
    EXPECT_NE(linkAt(layout.links, 10, 46, 9), nullptr);
    EXPECT_EQ(linkAt(layout.links, 10, 47, 9), nullptr);
    EXPECT_EQ(linkAt(layout.links, 10, 30, 10), nullptr);
}

TEST(LinkLines, NothingBelowTheLastWholeLine)
{
    const QStringList lines{QStringLiteral("<A HREF=\"x\">a</A>"), QStringLiteral("b"), QStringLiteral("c")};
    // The first line would end at 10, and it has to end above the bottom edge, so even a height of
    // 10 shows nothing. A height of 25 below has room for the lines ending at 10 and 20, but not
    // for the third.
    for (QSize rect : {QSize(1, 1), QSize(100, 9), QSize(100, 10)}) {
        const LinkLineLayout layout = layoutLines(lines, 0, rect, 10, fixedWidth);
        EXPECT_TRUE(layout.runs.empty()) << rect.width() << "x" << rect.height();
        EXPECT_TRUE(layout.links.empty());
    }
    const LinkLineLayout two = layoutLines(lines, 0, QSize(100, 25), 10, fixedWidth);
    EXPECT_EQ(runsOf(two), (Runs{{0, 0, "a"}, {1, 0, "b"}}));
}

TEST(LinkLines, RealFontsMeasureWholeLinesAndFindDrawnLinks)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QStringList lines{
        QStringLiteral("Title"),
        QStringLiteral("Ask the <A HREF=\"parish:12\">parish of St. Marien</A> for the register.")};
    const QRect rect(0, 0, 120, 200);
    const int lineHeight = QFontMetrics(font).height();
    const int height = HTMLtextheight(font, rect, 12, lines);
    EXPECT_EQ(height % lineHeight, 0);
    // The title takes one line, and the sentence is too long for 120 pixels, so it needs at least
    // two.
    EXPECT_GE(height, 3 * lineHeight);

    QImage image(rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    TLinkList links;
    // Fills links while drawing. Their positions are in lines and pixels, so the lookup below has
    // to use the same font to get the same line height.
    HTMLtextoutRect(painter, links, false, lines, 12, rect);
    ASSERT_EQ(links.size(), 1u);
    const TLink& link = *links[0];
    // One pixel right of the link's start and one below the top of its line, so the point lies
    // inside it. The origin below falls on the title, which has no link.
    EXPECT_EQ(HTMLgetHREFAt(font, links, link.startx + 1, link.startline * lineHeight + 1), u"parish:12");
    EXPECT_EQ(HTMLgetHREFAt(font, links, 0, 0), QString());
}

TEST(LinkLines, DrawnHeightHoldsEveryDrawnLine)
{
    // Many pieces in a row: drawing sets each a pixel apart, so at some widths it needs a
    // line more than the plain measure counts.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QString line = QStringLiteral("<A HREF=\"first\">Check:</A>");
    for (int i = 0; i < 12; ++i)
        line += QStringLiteral(" cd <A HREF=\"l%1\">ab</A>").arg(i);
    const QStringList lines{line};
    const int lineHeight = QFontMetrics(font).height();
    // Collected over the widths, because the extra line is needed only where the added pixels push
    // a piece past the edge. If no width showed a difference, the comparison in the loop would
    // prove little.
    bool drawnNeedsMore = false;
    for (int width = 60; width < 400; ++width) {
        const int drawn = HTMLdrawnTextHeight(font, width, 8, lines);
        drawnNeedsMore |= drawn > HTMLtextheight(font, QRect(0, 0, width, 1000), 8, lines);
        QImage image(width, 1000, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.setFont(font);
        TLinkList links;
        HTMLtextoutRect(painter, links, false, lines, 8, QRect(0, 0, width, 1000));
        ASSERT_FALSE(links.empty());
        // The text ends with a link, so the end line of the last link is the last line drawn.
        // Lines count from 0, hence the + 1.
        EXPECT_EQ(drawn, (links.back()->endline + 1) * lineHeight) << width;
    }
    EXPECT_TRUE(drawnNeedsMore);
}

} // namespace
} // namespace tuvo::HTMLdisplay
