#include "tests/layout/contents/ContentsFixtures.h"
#include "tests/layout/contents/ContentsTestSupport.h"

#include "layout/contents/LineBreaking.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class LineBreakingTest : public ContentsTest {
protected:
    void SetUp() override
    {
        ContentsTest::SetUp();
        // The box keeps a pointer to the block, which as a fixture member lives until after
        // TearDown has cleared the page.
        rep = box(fam.otto, &block);
        block.basicframe.SetPadding(0, 0, 0, 0);
    }
    TRenderContent* item(const QString& path, TRenderAlignment alignment = raLeft, int size = 10)
    {
        TRenderContent* added = addItem(block, path, false, alignment);
        added->basicfont.size = size;
        return added;
    }
    // A maxdy of 0 sets no height limit and a forcedx of -1 forces no width. Afterwards the
    // members dx and dy hold the size of the contents, while rep->dx is the width of the box,
    // which differs when a width is forced.
    QStringList calc(double maxdx, double maxdy = 0, double forcedx = -1)
    {
        Calc(block, &linear.canvas, LinearCanvas::dpmm, LinearCanvas::dpmm, *rep, false, maxdx, maxdy, dx, dy,
             forcedx);
        return describeRuns(*rep->displaylist);
    }
    TRenderContents block{cmIndi};
    LinearCanvas linear;
    TIndiRep* rep = nullptr;
    double dx = 0, dy = 0;
};

TEST_F(LineBreakingTest, FlowingTable)
{
    struct Case {
        const char* name;
        const char* text;
        double maxdx;
        double indent;
        QStringList runs;
    } cases[] = {
        {"wrap at the last space that fits",
         "\"aaa bbb ccc\"",
         8,
         0,
         {"aaa bbb @0,0 7x4 i0", "ccc @0,4 3x4 i0"}},
        {"a long word", "\"abcdefghij\"", 4, 0, {"abcd @0,0 4x4 i0", "efgh @0,4 4x4 i0", "ij @0,8 2x4 i0"}},
        {"hanging indent",
         "\"aaa bbb ccc ddd\"",
         10,
         5,
         {"aaa bbb @0,0 7x4 i0", "ccc @5,4 3x4 i0", "ddd @5,8 3x4 i0"}},
        {"first line indent",
         "\"aaa bbb ccc ddd\"",
         10,
         -5,
         {"aaa @5,0 3x4 i0", "bbb ccc @0,4 7x4 i0", "ddd @0,8 3x4 i0"}},
        {"indent beyond the box",
         "\"abc de\"",
         2,
         4,
         {"ab @0,0 2x4 i0", "c @3,0 1x4 i0", "d @4,4 1x4 i0", "e @4,8 1x4 i0"}},
    };
    for (const Case& c : cases) {
        block.Clear();
        block.basicframe.SetPadding(0, 0, 0, 0);
        // A positive indent moves the lines after the first: with 5 in a 10 mm box they have 5 mm
        // left, so "ccc ddd" (7 mm) is split. A negative one moves only the first line. An indent
        // of 4 in a 2 mm box leaves no room, and the text goes on one character at a time.
        block.basicframe.Indent = c.indent;
        item(QString::fromUtf8(c.text));
        EXPECT_EQ(calc(c.maxdx), c.runs) << c.name;
    }
}

TEST_F(LineBreakingTest, Tabs)
{
    struct Case {
        const char* name;
        int before; // characters of the run before the tab
        TRenderAlignment alignment;
        int width;
        const char* placed;
    } cases[] = {
        {"left tab", 5, raTabLeft, 3, "@30,0"},
        {"left tab after a long line", 32, raTabLeft, 3, "@30,4"},
        {"right tab", 5, raTabRight, 10, "@40,0"},
        {"right tab after a long line", 41, raTabRight, 10, "@40,4"},
        {"right tab on an empty line", 0, raTabRight, 60, "@0,0"},
    };
    for (const Case& c : cases) {
        block.Clear();
        block.basicframe.SetPadding(0, 0, 0, 0);
        // With no characters before it, the tab item itself has to start the line.
        if (c.before)
            item(QStringLiteral("\"%1\"").arg(QString(c.before, 'a')));
        TRenderContent* tab = item(QStringLiteral("\"%1\"").arg(QString(c.width, 'x')), c.alignment);
        // A left tab is where the text starts, a right tab where it ends: 10 characters against 50
        // start at 40. A line already past that start, 32 against 30 or 41 against 40, sends the
        // text to the next line at y 4. Sixty characters would start at -10 and are put at 0
        // instead.
        tab->tabpos = c.alignment == raTabLeft ? 30 : 50;
        const QStringList runs = calc(100);
        EXPECT_TRUE(runs.last().contains(QString::fromUtf8(c.placed)))
            << c.name << ": " << runs.last().toStdString();
    }
}

TEST_F(LineBreakingTest, CentredAndForcedWidths)
{
    block.basicframe.SetPadding(1, 1, 1, 1);
    item("\"" + QString(20, 'c') + "\"", raCenter);
    // The padding leaves 60 of the 62 mm, so the text starts at 1 + (60 - 20) / 2 = 21. The
    // contents measure 20 + 2 = 22, but the box takes the forced width.
    EXPECT_EQ(calc(0, 0, 62), QStringList{"cccccccccccccccccccc @21,1 20x4 i0"});
    EXPECT_EQ(dx, 22);
    EXPECT_EQ(rep->dx, 62);

    block.Clear();
    block.basicframe.SetPadding(0, 0, 0, 0);
    item("\"" + QString(30, 'c') + "\"", raCenter);
    calc(0, 0, 50);
    EXPECT_EQ(dx, 30);
    EXPECT_EQ(rep->dx, 50);
    EXPECT_EQ(rep->displaylist->GetItem(0)->xmm, 10);
    // The line break takes up a run of its own, so "r" is run 2.
    addItem(block, "", true);
    item("\"r\"", raRight);
    calc(0, 0, 50);
    EXPECT_EQ(rep->displaylist->GetItem(2)->xmm + rep->displaylist->GetItem(2)->wmm, 50)
        << "a right-aligned line of its own";
}

TEST_F(LineBreakingTest, MixedSizesShareTheBaseline)
{
    item("\"ab\"", raLeft, 9);
    item("\"cd\"", raLeft, 14);
    calc(100);
    const TRenderList& runs = *rep->displaylist;
    // The 14 pt run has its baseline at 4.2 mm and the 9 pt run at 2.7 mm, so the smaller one is
    // moved down by 1.5 mm.
    EXPECT_FLOAT_EQ(runs.GetItem(0)->ymm + runs.GetItem(0)->baselinemm, 4.2f);
    EXPECT_FLOAT_EQ(runs.GetItem(1)->ymm, 0);
    EXPECT_FLOAT_EQ(runs.GetItem(1)->xmm, 1.8f + 0.9f); // one 9 pt space after the first run
}

TEST_F(LineBreakingTest, OverflowContinuesAtTheTop)
{
    // Each \r starts a new line. Three lines of 4 mm fill the 12 mm exactly; "d" would end at 16
    // and goes to the overflow box, which is put right behind this one in the page list.
    item("\"a\rb\rc\rd\re\"");
    EXPECT_EQ(calc(100, 12), (QStringList{"a @0,0 1x4 i0", "b @0,4 1x4 nl i0", "c @0,8 1x4 nl i0"}));
    EXPECT_EQ(dy, 12);
    ASSERT_NE(rep->overflow, nullptr);
    ASSERT_EQ(page.IndexOf(rep->overflow), page.IndexOf(rep) + 1);
    TRep& next = *rep->overflow;
    double ndx = 0, ndy = 0;
    Calc(block, &linear.canvas, LinearCanvas::dpmm, LinearCanvas::dpmm, next, false, 100, 12, ndx, ndy);
    EXPECT_EQ(describeRuns(*next.displaylist), (QStringList{"d @0,0 1x4 nl i0", "e @0,4 1x4 nl i0"}));
    EXPECT_EQ(next.overflow, nullptr);
    // Takes the overflow box out of the page as well, so next must not be used from here on.
    rep->ThrowDisplayList();
    EXPECT_EQ(page.Count(), 1);
}

TEST_F(LineBreakingTest, AnEmptyBlockHasNoSize)
{
    block.basicframe.SetPadding(3, 3, 3, 3);
    // Otto has no death event, so the item yields no text, and the padding alone must not give the
    // box a size of 6 mm.
    item("DEAT.DATE");
    EXPECT_EQ(calc(100), QStringList());
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

// Random words, one to twelve characters, some texts without any space.
QString randomText(QRandomGenerator& rng)
{
    QString text;
    const int words = rng.bounded(1, 12);
    for (int w = 0; w < words; ++w) {
        // Single spaces between words and none at the ends, so at most one space can be lost at a
        // cut.
        if (w)
            text += QLatin1Char(' ');
        const int length = rng.bounded(1, 13);
        for (int k = 0; k < length; ++k)
            text +=
                rng.bounded(20) == 0 ? QStringLiteral("\U0001F600") : QString(QChar(u'a' + rng.bounded(26)));
    }
    return text;
}

TEST_F(LineBreakingTest, RandomTextsFlowIntoTheBox)
{
    QRandomGenerator rng(22);
    for (int round = 0; round < 300; ++round) {
        block.Clear();
        block.basicframe.SetPadding(0, 0, 0, 0);
        // Indents from -8 to 29 meet widths from 1 to 24, so indents wider than the box are
        // covered too.
        block.basicframe.Indent = rng.bounded(-8, 30);
        const QString text = randomText(rng);
        TRenderContent* tabbed = item("\"" + text + "\"", round % 3 == 0 ? raTabLeft : raLeft);
        tabbed->tabpos = float(rng.bounded(60));
        const double maxdx = rng.bounded(1, 25);
        calc(maxdx);
        const TRenderList& runs = *rep->displaylist;
        // Position in the source text up to which the runs so far account for it.
        qsizetype pos = 0;
        for (int i = 0; i < runs.Count(); ++i) {
            const QString& piece = runs.GetItem(i)->s;
            ASSERT_TRUE(text.mid(pos).startsWith(piece)) << text.toStdString() << " at " << pos;
            pos += piece.size();
            // For "aaa bbb ccc" cut after "aaa bbb", pos is 7, on the space, and the next run is
            // "ccc", so pos moves to 8. If the next run starts with the space, it was kept and
            // must not be skipped.
            if (i + 1 < runs.Count() && pos < text.size() && text.at(pos) == QLatin1Char(' ')
                && !text.mid(pos).startsWith(runs.GetItem(i + 1)->s))
                ++pos; // the space at a cut is dropped
            // One character has to be placed even where it does not fit: the emoji is two UTF-16
            // units, thus 2 mm wide here, in a box that may be 1 mm.
            const bool oneCharacter =
                piece.size() == 1 || (piece.size() == 2 && piece.at(0).isHighSurrogate());
            EXPECT_TRUE(runs.GetItem(i)->wmm <= maxdx + 0.2 || oneCharacter)
                << piece.toStdString() << " in " << maxdx;
        }
        // Catches text lost at the end, which the comparison run by run cannot see.
        EXPECT_EQ(pos, text.size()) << text.toStdString();
    }
}

} // namespace
} // namespace tuvo::test
