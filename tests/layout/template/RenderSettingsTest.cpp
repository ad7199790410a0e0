/*
 * Pins down the template model: the defaults of new settings, items and frames, what Clear and
 * Assign keep or copy, how sort entries are numbered, and how keywords and graph type names are
 * read. Settings hold a fixed set of content areas, areas own items, and items own their fonts,
 * frames and conditional variants. Most checks therefore concern ownership: a copy must share
 * nothing with its source, and global counters of live objects must return to their starting
 * values.
 */
#include "layout/template/RenderSettings.h"
#include "tests/support/TestSupport.h"

using namespace tuvo;

namespace {

TEST(RenderSettingsModel, NewTemplate)
{
    TRenderSettings s;
    // The position in this table is the area index, so reordering the areas changes what a new
    // template shows where.
    const TDataMode modes[] = {
        cmBackground, cmIndi,      cmIndi,       cmFam,    cmEvent,    cmBackground, cmSubheader, cmSubheader,
        cmSubheader,  cmSubheader, cmBackground, cmSource, cmLocation, cmTask,       cmTOC,       cmUserDef};
    for (int i = 0; i < kContentAreaCount; ++i) {
        EXPECT_EQ(s.Area(i).datamode, modes[i]) << i;
        EXPECT_EQ(s.Area(i).Count(), 0);
        EXPECT_FALSE(s.Area(i).conditionalframes);
    }
    EXPECT_EQ(s.IndentGenerations, 12);
    EXPECT_EQ(s.GenerationLimitPerPage, 0);
    EXPECT_EQ(s.GenerationLimitAncestors, 0);
    EXPECT_EQ(s.ConnectorStyle.linkstyle, clDirect);
    EXPECT_EQ(s.ConnectorStyle.linewidth, 0.0f);
    EXPECT_EQ(s.ConnectorStyle.linecolorChild, 0u);
}

TEST(RenderSettingsModel, NewItemsAndFrames)
{
    // The constructor looks into the text: the <NEWLINE> tag at its end sets the newline flag,
    // while a plain field such as BIRT.DATE leaves it off.
    const TRenderContent repeat("PARENTS[ALL].<NEWLINE>", raLeft);
    EXPECT_TRUE(repeat.newline);
    const TRenderContent value("BIRT.DATE", raCenter);
    EXPECT_FALSE(value.newline);
    EXPECT_EQ(value.tabpos, 12.0f);
    EXPECT_EQ(value.basicfont.name, "Arial");
    EXPECT_EQ(value.basicfont.size, 9);
    EXPECT_EQ(value.basicfont.color, 0u);
    EXPECT_EQ(value.basicfont.style, 0);
    // A pure line break has the flag but no text, unlike the item above, which has both.
    const auto br = TRenderContent::CreateNewline();
    EXPECT_TRUE(br->newline);
    EXPECT_TRUE(br->infostr.isEmpty());

    TRenderFrame f;
    EXPECT_EQ(f.FPaddingTop, 1);
    EXPECT_EQ(f.FPaddingLeft, 1);
    EXPECT_EQ(f.FMarginBottom, 0);
    EXPECT_EQ(f.linewidth, 2.0f);
    EXPECT_EQ(f.fillcolor, 0xFFFFFFu);
    EXPECT_FALSE(f.fill);
    EXPECT_EQ(f.gradientcolor, 0xFF0000u);
    EXPECT_EQ(f.WidthSetup, 40);
    EXPECT_EQ(f.HeightSetup, 40);
    EXPECT_EQ(f.pagebreakbefore, pbbAuto);
}

// Clear switches the effects off and puts the padding back from 7 to its default 1, but the size
// mode, the size, the shadow offset and the aspect ratio setting survive. Code that clears a frame
// must not expect a newly constructed one.
TEST(RenderSettingsModel, FrameClearKeepsSizesAndShadowParameters)
{
    TRenderFrame f;
    f.WidthMode = smConstant;
    f.WidthSetup = 50;
    f.shadow = true;
    f.shadowxmm = 2;
    f.line = true;
    f.FPaddingTop = 7;
    f.KeepAspectRatio = true;
    f.Clear();
    EXPECT_EQ(f.WidthMode, smConstant);
    EXPECT_EQ(f.WidthSetup, 50);
    EXPECT_FALSE(f.shadow);
    EXPECT_EQ(f.shadowxmm, 2.0f);
    EXPECT_FALSE(f.line);
    EXPECT_EQ(f.FPaddingTop, 1);
    EXPECT_TRUE(f.KeepAspectRatio);
}

TEST(RenderSettingsModel, AssignCopiesDeeply)
{
    TRenderContents source(cmIndi);
    source.conditionalframes = std::make_unique<TConditionalRenderFrames>();
    source.conditionalframes->Add("A", std::make_unique<TRenderFrame>());
    source.conditionalframes->Add("B", std::make_unique<TRenderFrame>());
    for (const char* info : {"FIRSTNAMES", "LASTNAME", "BIRT.DATE"}) {
        TRenderContent* item = source.Add(std::make_unique<TRenderContent>(info, raLeft));
        // Each item gets a conditional font and a frame of its own, so that the pointer
        // comparisons below reach the nested objects too.
        item->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        item->conditionalfonts->Add("C", std::make_unique<TRenderFont>());
        item->frame = std::make_unique<TRenderFrame>();
    }
    TRenderContents target(cmFam);
    // The target starts with another data mode and more items than the source, so Assign must
    // replace and shrink: five items become three, none of them left over.
    for (int i = 0; i < 5; ++i)
        target.Add(std::make_unique<TRenderContent>("X", raRight));
    target.Assign(source);
    EXPECT_EQ(target.datamode, cmIndi);
    ASSERT_EQ(target.Count(), 3);
    ASSERT_EQ(target.conditionalframes->Count(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(target.GetItem(i), source.GetItem(i));
        EXPECT_NE(target.GetItem(i)->frame.get(), source.GetItem(i)->frame.get());
        EXPECT_NE(target.GetItem(i)->conditionalfonts->GetItem(0)->renderfont.get(),
                  source.GetItem(i)->conditionalfonts->GetItem(0)->renderfont.get());
    }
    EXPECT_NE(target.conditionalframes->GetItem(0)->renderframe.get(),
              source.conditionalframes->GetItem(0)->renderframe.get());
    // Emptying the source destroys its items; the target must still read its own copies
    // afterwards.
    source.Clear();
    EXPECT_EQ(target.GetItem(2)->infostr, "BIRT.DATE");
    EXPECT_EQ(target.conditionalframes->GetItem(1)->condition, "B");
}

TEST(RenderSettingsModel, SortListNumbersSubheaders)
{
    TSortList list;
    list.AddSort("A", sortnullslast, true);
    list.AddSort("B", sortnullsfirst, false);
    list.AddSort("C", suppressnulls, true);
    // Only entries added with true as the last argument take a number, counted from 1 in list
    // order: A gets 1, B gets 0 for none, and C gets 2, not 3.
    EXPECT_EQ(list.GetItem(0)->subheadernum, 1);
    EXPECT_EQ(list.GetItem(1)->subheadernum, 0);
    EXPECT_EQ(list.GetItem(2)->subheadernum, 2);
    // Changed away from what AddSort left, so that the copy below proves the flag is carried over.
    list.GetItem(1)->ascending = false;
    list.GetItem(0)->temp_lastsubheader = "x";
    TSortList copy;
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetItem(2)->subheadernum, 2);
    EXPECT_FALSE(copy.GetItem(1)->ascending);
    EXPECT_EQ(copy.GetItem(1)->nullhandling, sortnullsfirst);
    // Empties the remembered subheader text, which is working state of a run and not part of the
    // sort definition.
    list.ClearTemp();
    EXPECT_TRUE(list.GetItem(0)->temp_lastsubheader.isEmpty());
}

TEST(RenderSettingsModel, BorderStyleKeywords)
{
    TRenderFrame f;
    for (const char* on : {"solid", "dotted", "dashed", "groove", "ridge", "inset", "outset"}) {
        // Reset on each pass; otherwise the true left by the previous keyword would hide one that
        // is not recognised.
        f.line = false;
        f.SetBorderStyle(on);
        EXPECT_TRUE(f.line) << on;
    }
    f.SetBorderStyle("none");
    EXPECT_FALSE(f.line);
    f.line = true;
    f.SetBorderStyle("hidden");
    EXPECT_FALSE(f.line);
    // Keywords are case-sensitive: the line is off after "hidden", and the capitalised word does
    // not turn it on.
    f.SetBorderStyle("Solid");
    EXPECT_FALSE(f.line);
    // With neither line nor fill switched on, the frame does not count as active.
    EXPECT_FALSE(f.active());
}

TEST(RenderSettingsModel, GraphTypeNames)
{
    EXPECT_EQ(GraphTypeName(gtAncestorsPage), "AncestorsPage");
    EXPECT_EQ(GraphTypeName(gtUserDefinedPage), "WhitePage");
    EXPECT_EQ(GraphTypeInfo[gtFamilyGrouplist].textno, 1316);
    EXPECT_EQ(GraphTypeFromName(u"IndividualList"), gtIndiList);
    // Names are compared with their case, and an unknown one gives an empty result rather than
    // some default type.
    EXPECT_FALSE(GraphTypeFromName(u"individuallist"));
}

} // namespace

namespace {

TEST(RenderSettingsModel, LiveObjectsAreCounted)
{
    // Baselines are taken first and only differences are compared, so objects alive elsewhere do
    // not disturb the test.
    const long settings = debugRENDERSETTINGScount, areas = debugRENDERCONTENTScount;
    const long frames = debugRENDERFRAMEcount, fonts = debugRENDERFONTcount;
    {
        TRenderSettings s;
        EXPECT_EQ(debugRENDERSETTINGScount, settings + 1);
        // Checked before the second settings object exists, as that one brings a full set of areas
        // of its own.
        EXPECT_EQ(debugRENDERCONTENTScount, areas + kContentAreaCount);
        s.IndiContents().Add(std::make_unique<TRenderContent>("A", raLeft));
        TRenderSettings copy;
        copy.Assign(s);
        // One item in s and its duplicate in copy each hold a basic font, which makes two; empty
        // areas have none.
        EXPECT_EQ(debugRENDERFONTcount, fonts + 2);
    }
    // Both settings objects are gone here, so a count above its baseline means something was not
    // freed.
    EXPECT_EQ(debugRENDERSETTINGScount, settings);
    EXPECT_EQ(debugRENDERCONTENTScount, areas);
    EXPECT_EQ(debugRENDERFRAMEcount, frames);
    EXPECT_EQ(debugRENDERFONTcount, fonts);
}

} // namespace
