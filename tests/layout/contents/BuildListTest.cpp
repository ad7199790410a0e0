#include "tests/layout/contents/ContentsFixtures.h"
#include "tests/layout/contents/ContentsTestSupport.h"

#include "layout/contents/BuildList.h"
#include "layout/contents/Conditions.h"
#include "layout/template/LayoutLog.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class BuildListTest : public ContentsTest {
protected:
    // Positions stay at 0,0 in the expectations because the runs are built and measured here but
    // not laid out. In the strings, "nl" marks a run that starts a new line and "u1-4" an
    // underlined stretch.
    QStringList build(const TRep* rep, bool withCanvas = true, bool removeEmptyLines = false)
    {
        TRenderList list;
        BuildList(block, withCanvas ? &fixed.canvas : nullptr, rep, 1, 1, list, removeEmptyLines);
        return describeRuns(list);
    }
    TRenderContents block{cmIndi};
    FixedCanvas fixed;
};

TEST_F(BuildListTest, OnlyItemsWithValuesGiveRuns)
{
    TIndiRep* otto = box(fam.otto);
    addItem(block, "BIRT.DATE");
    // A path without a value must leave no run at all, not an empty one.
    addItem(block, "DEAT.DATE");
    EXPECT_EQ(build(otto), QStringList{"1925 @0,0 4x4 i0"});
}

TEST_F(BuildListTest, RepetitionOverTwoMarriages)
{
    addEvent(fam.hansAnna, evMARR, "1900", "Potsdam");
    TFamRep* marriage = famBox(fam.hansAnna);
    const QStringList twoMarriages = {"1899 @0,0 4x4 i1", "Berlin @0,0 6x4 i2", " @0,0 0x4 nl i0",
                                      "1900 @0,0 4x4 i1", "Potsdam @0,0 7x4 i2"};
    // The three items share the MARR[ALL] step, so they repeat as a group, one round per marriage:
    // 1899 with Berlin, then 1900 with Potsdam. Repeating each item alone would list both years
    // first.
    addItem(block, "MARR[ALL].<NEWLINE>", true);
    addItem(block, "MARR[ALL].YEAR");
    addItem(block, "MARR[ALL].LOCATION");
    EXPECT_EQ(build(marriage), twoMarriages) << "no empty line before the first marriage";

    // Inserting at the front moves each later item up by one, so the year changes from i1 to i2.
    block.items.insert(block.items.begin(), std::make_unique<TRenderContent>("\"oo\"", raLeft));
    QStringList shifted = {"oo @0,0 2x4 i0",  " @0,0 0x4 nl i1",  "1899 @0,0 4x4 i2",   "Berlin @0,0 6x4 i3",
                           " @0,0 0x4 nl i1", "1900 @0,0 4x4 i2", "Potsdam @0,0 7x4 i3"};
    EXPECT_EQ(build(marriage), shifted) << "after another item the first marriage starts a line";
    // Removing empty lines keeps the run in the list and only takes its height from 4 to 0.
    EXPECT_EQ(build(marriage, true, true).at(1), " @0,0 0x0 nl i1");
}

TEST_F(BuildListTest, NestedRepetitionsAndTheirEnd)
{
    addEvent(fam.karlLisa, evMARR, "1930", "Kiel");
    TIndiRep* karl = box(fam.karl);
    TIndiRep* hans = box(fam.hans);
    // The outer step walks the partnerships, the inner one the marriages of each. Karl's two years
    // come from one family; the literal behind them has no repeated step and so appears once,
    // after both loops have ended.
    addItem(block, "PARTNERSHIPS[ALL].MARR[ALL].YEAR");
    addItem(block, "\"end\"");
    EXPECT_EQ(build(karl), (QStringList{"1924 @0,0 4x4 i0", "1930 @0,0 4x4 i0", "end @0,0 3x4 i1"}));
    EXPECT_EQ(build(hans), (QStringList{"1899 @0,0 4x4 i0", "end @0,0 3x4 i1"}));
}

TEST_F(BuildListTest, PathsNestedTooDeepAreLeftOutWithADiagnostic)
{
    QStringList diagnostics;
    setLayoutDiagnosticSink([&](const QString& text) { diagnostics << text; });
    TIndiRep* otto = box(fam.otto);
    // Nine nested [ALL] steps here, eight in the next path. Neither gives a run, but only one
    // diagnostic is expected, so eight levels still count as allowed. The name keeps index 2:
    // items without runs are still counted.
    addItem(block, "A[ALL].B[ALL].C[ALL].D[ALL].E[ALL].F[ALL].G[ALL].H[ALL].I[ALL].NAME");
    addItem(block, "A[ALL].B[ALL].C[ALL].D[ALL].E[ALL].F[ALL].G[ALL].H[ALL].NAME");
    addItem(block, "FIRSTNAMES");
    EXPECT_EQ(build(otto), QStringList{"Otto @0,0 4x4 i2"});
    EXPECT_EQ(diagnostics.size(), 1);
    // The sink refers to the local list and must be cleared before that list goes out of scope.
    // The checks above are EXPECT, not ASSERT, so a failure there cannot skip this line.
    setLayoutDiagnosticSink({});
}

TEST_F(BuildListTest, LinesPrefixPostfixAndMarkers)
{
    TIndiRep* otto = box(fam.otto);
    struct Case {
        const char* path;
        bool prefix, postfix;
        // CR LF and a lone CR both break a line; the prefix joins the first line and the postfix
        // the last. Underline positions count from 1 and include both ends: "Anna" is 1-4, and a
        // one-character prefix shifts it to 2-5. A leading "=" makes the text an expression, and
        // an empty text gives no run even with both affixes switched on.
        QStringList runs;
    } cases[] = {
        {"\"ab\r\ncd\ref\"", true, true, {"(ab @0,0 3x4 i0", "cd @0,0 2x4 nl i0", "ef) @0,0 3x4 nl i0"}},
        {"\"ab\"", false, true, {"ab) @0,0 3x4 i0"}},
        {"\"_Anna_ Maria\"", false, false, {"Anna Maria @0,0 10x4 i0 u1-4"}},
        {"\"_Anna_ Maria\"", true, false, {"(Anna Maria @0,0 11x4 i0 u2-5"}},
        {"\"Anna_Maria\"", false, false, {"Anna_Maria @0,0 10x4 i0"}},
        {"\"=1+2\"", false, false, {"3 @0,0 1x4 i0"}},
        {"\"=FIRSTNAMES & \"!\"\"", false, false, {"Otto! @0,0 5x4 i0"}},
        {"\"\"", true, true, {}},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty block, so its item has index 0.
        block.Clear();
        TRenderContent* item = addItem(block, QString::fromUtf8(c.path));
        item->prefix = {c.prefix, "(", {}};
        item->postfix = {c.postfix, ")", {}};
        EXPECT_EQ(build(otto), c.runs) << c.path;
    }
}

TEST_F(BuildListTest, ConditionalFontsAndScripts)
{
    TIndiRep* otto = box(fam.otto);
    TRenderContent* item = addItem(block, "FIRSTNAMES");
    item->basicfont.size = 9;
    auto font = [](int size, TFontScript script = normalscript) {
        auto f = std::make_unique<TRenderFont>();
        f->size = size;
        f->script = script;
        return f;
    };
    item->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
    // Entry 0 does not hold at first, so the choice falls to entry 1. Once its condition becomes
    // "1" further down, entry 0 must win although another entry follows it.
    item->conditionalfonts->Add("1=2", font(20));
    item->conditionalfonts->Add("BIRT.PLACE", font(9, superscript)); // an empty value holds
    TRenderList list;
    BuildList(block, &fixed.canvas, otto, 1, 1, list, false);
    ASSERT_EQ(list.Count(), 1);
    // Superscript shrinks 9 pt to 6 and lifts the baseline by 0.35 of the line height of 4;
    // negative offsets point up.
    EXPECT_EQ(list.GetItem(0)->f_size, 6);
    EXPECT_FLOAT_EQ(list.GetItem(0)->baselineoffsetmm, -0.35f * 4);
    EXPECT_FLOAT_EQ(list.GetItem(0)->baselinemm, 3);
    EXPECT_FLOAT_EQ(list.GetItem(0)->wmm_space, 1);
    // RenderFont evaluates the conditions on each call, so changing one takes effect without
    // building the list again.
    item->conditionalfonts->GetItem(1)->condition = "\"FALSE\" = \"FALSE\"";
    EXPECT_EQ(RenderFont(*item, otto)->size, 9); // FALSE is no holding condition
    item->conditionalfonts->GetItem(1)->condition = "\"TRUE\"";
    EXPECT_EQ(RenderFont(*item, otto)->size, 9);
    item->conditionalfonts->GetItem(0)->condition = "1";
    EXPECT_EQ(RenderFont(*item, otto)->size, 20);
}

TEST_F(BuildListTest, UpperCaseAndSubscript)
{
    TIndiRep* otto = box(fam.otto);
    // The ß must survive the conversion. QString::toUpper would turn it into "SS" and make the
    // text longer.
    TRenderContent* item = addItem(block, "\"straße é\"");
    item->basicfont.caseconversion = ccUpperCase;
    item->basicfont.script = subscript;
    item->basicfont.size = 10;
    TRenderList list;
    BuildList(block, &fixed.canvas, otto, 1, 1, list, false);
    EXPECT_EQ(list.GetItem(0)->s, QStringLiteral("STRAßE É"));
    // 10 pt also ends at 6, which fits two thirds with the fraction dropped. Subscript moves down
    // by 1, a quarter of the line height.
    EXPECT_EQ(list.GetItem(0)->f_size, 6);
    EXPECT_FLOAT_EQ(list.GetItem(0)->baselineoffsetmm, 1);
}

TEST_F(BuildListTest, PictureItemsGetAFrame)
{
    TIndiRep* otto = box(fam.otto);
    TRenderContent* item = addItem(block, "\"@portrait.png@\"");
    EXPECT_EQ(build(otto), QStringList{"@portrait.png@ @0,0 40x40 i0"});
    ASSERT_NE(item->frame, nullptr);
    // Kept to compare identity: the first build creates the frame inside the item, and the second
    // must reuse it. A fresh frame would lose the width of 25 and fall back to 40.
    const TRenderFrame* frame = item->frame.get();
    EXPECT_EQ(frame->WidthMode, smConstant);
    item->frame->WidthSetup = 25;
    EXPECT_EQ(build(otto), QStringList{"@portrait.png@ @0,0 25x40 i0"});
    EXPECT_EQ(item->frame.get(), frame);
}

TEST_F(BuildListTest, WithoutACanvasNothingIsMeasured)
{
    TIndiRep* otto = box(fam.otto);
    TRenderContent* item = addItem(block, "FIRSTNAMES");
    // An affix with a font of its own stays out of the run's text and is recorded by its width
    // alone, unlike the plain affixes above, which become part of the string.
    item->prefix = {true, "*", "Symbol"};
    item->postfix = {true, "+", "Symbol"};
    TRenderList list;
    BuildList(block, nullptr, otto, 0, 0, list, false);
    ASSERT_EQ(list.Count(), 1);
    const TRenderListEntry& run = *list.GetItem(0);
    EXPECT_EQ(run.s, QStringLiteral("Otto"));
    EXPECT_EQ(run.wmm, 2); // 1, and 1 for the prefix; the postfix adds nothing
    EXPECT_EQ(run.hmm, 1);
    EXPECT_EQ(run.wmm_prefix, 1);
    EXPECT_EQ(run.wmm_postfix, 1);
}

TEST_F(BuildListTest, PrefixInItsOwnFontKeepsTheCanvasSize)
{
    TIndiRep* otto = box(fam.otto);
    TRenderContent* item = addItem(block, "FIRSTNAMES");
    item->prefix = {true, "**", "Symbol"};
    TRenderList list;
    BuildList(block, &fixed.canvas, otto, 1, 1, list, false);
    EXPECT_EQ(list.GetItem(0)->s, QStringLiteral("Otto"));
    EXPECT_EQ(list.GetItem(0)->wmm_prefix, 2);
    // 2 for the prefix and 4 for "Otto".
    EXPECT_EQ(list.GetItem(0)->wmm, 6);
    // BuildList leaves the prefix font selected on the canvas, so code that runs after it cannot
    // count on finding the item's font there.
    EXPECT_EQ(fixed.canvas.Font().name, QStringLiteral("Symbol"));
    EXPECT_EQ(fixed.canvas.Font().pointSize, 27); // three times the run's 9 pt
}

TEST(BuildListHelpersTest, StripFirstLineAndMarkers)
{
    QString rest = QStringLiteral("a\r\n\r\nb\rc"), line;
    QStringList lines;
    do {
        // Moves the first line out of the remaining text. CR LF counts as one break, so the two in
        // a row give one empty line between "a" and "b".
        StripFirstLine(rest, line);
        lines << line;
    } while (!rest.isEmpty());
    EXPECT_EQ(lines, (QStringList{"a", "", "b", "c"}));
    QString picture = QStringLiteral("@a_b_c@");
    std::int32_t start = 0, end = 0;
    // A picture name keeps its underscores even where they would form a pair.
    CalcUnderLinePositions(picture, start, end);
    EXPECT_EQ(picture, QStringLiteral("@a_b_c@"));
    // The first two underscores are a pair of markers; a single one is part of the text.
    const struct {
        QString text, shown;
        // Positions refer to the text after the markers are gone: "Johann " takes 7 characters, so
        // "Friedrich" runs from 8 to 16. Without a pair both are 0.
        std::int32_t start, end;
    } cases[] = {
        {QStringLiteral("_a_ _b_"), QStringLiteral("a _b_"), 1, 1},
        {QStringLiteral("Johann _Friedrich_ Wilhelm"), QStringLiteral("Johann Friedrich Wilhelm"), 8, 16},
        {QStringLiteral("ab_cd_ef"), QStringLiteral("abcdef"), 3, 4},
        {QStringLiteral("Lionel of_Antwerp"), QStringLiteral("Lionel of_Antwerp"), 0, 0},
        {QStringLiteral("_Anna"), QStringLiteral("_Anna"), 0, 0},
    };
    for (const auto& c : cases) {
        QString text = c.text;
        // Preset to -1 to show that the function itself writes the zeros when it finds no pair.
        start = end = -1;
        CalcUnderLinePositions(text, start, end);
        EXPECT_EQ(text, c.shown) << c.text.toStdString();
        EXPECT_EQ(start, c.start) << c.text.toStdString();
        EXPECT_EQ(end, c.end) << c.text.toStdString();
    }
    // A lone "@" is ordinary text; one more character makes it a picture, even without a closing
    // "@".
    EXPECT_FALSE(isPicture(QStringLiteral("@")));
    EXPECT_TRUE(isPicture(QStringLiteral("@x")));
}

} // namespace
} // namespace tuvo::test
