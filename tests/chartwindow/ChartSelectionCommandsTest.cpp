/*
 * Drives the chart window's selection commands against a recording host and checks what reaches
 * the boxes and lines, the toolbar actions and the layout run. The fixture owns two person areas,
 * the host and the commands. The commands hold the selection, change the selected elements
 * directly and call back into the host, which stores each request for the test to read. The host's
 * output supplies the layout and can be removed to test a window that has none. A selection refers
 * to boxes and fonts by pointer, so it has to be emptied before they are rebuilt or destroyed.
 */
#include "chartwindow/selection/ChartSelectionCommands.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "uicore/FormatPresets.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tuvo {
namespace {

// An output that uses the person and header areas of its layout.
class ListAreasOutput final : public test::FakeOutput {
public:
    // The footer is left out on purpose: the toolbar test expects its button to be hidden while
    // the header and person buttons stay visible.
    std::vector<TRenderContents*> UsedContentsList() override
    {
        return {&rendersettings->IndiContents(), &rendersettings->HeaderContents()};
    }
};

// A window that keeps its actions' states and counts what the commands ask of it.
class RecordingSelectionHost final : public ChartSelectionHost {
public:
    // An entry starts unchecked, enabled and visible, so a disabled or hidden state can only come
    // from a command's call.
    struct ActionState {
        bool checked = false;
        bool enabled = true;
        bool visible = true;
        // The window was set up while the mark was set.
        bool checkedWhileSettingUp = false;
    };

    // Both accessors give the same output, and both give null once a test resets it.
    TGraphOutput* shownOutput() const override { return output.get(); }
    TGraphOutput* TargetOutput() const override { return output.get(); }
    bool settingUp() const override { return setup; }
    void setSettingUp(bool on) override { setup = on; }
    bool handMode() const override { return hand; }
    bool showsTree() const override { return false; }
    int pageOrientation() const override { return orientation; }
    void RunLayouter() override { ++layouts; }
    void repaintPageView() override { ++repaints; }
    void pageViewForTool(bool handTool) override { grabs = handTool; }
    // Uses find so that asking for a state adds no entry; the toolbar test counts entries to learn
    // which actions were touched.
    bool actionChecked(const char* name) const override
    {
        const auto it = actions.find(name);
        return it != actions.end() && it->second.checked;
    }
    // Copies the setup flag at the moment of the call, since the commands have put it back by the
    // time a test can look.
    void checkAction(const char* name, bool on) override
    {
        actions[name].checked = on;
        actions[name].checkedWhileSettingUp = setup;
    }
    void enableAction(const char* name, bool on) override { actions[name].enabled = on; }
    void showAction(const char* name, bool on) override { actions[name].visible = on; }
    void showSelectionPage(bool any) override { selectionPages.push_back(any); }
    void updateMainMenus() override { ++menuUpdates; }

    std::unique_ptr<ListAreasOutput> output = std::make_unique<ListAreasOutput>();
    std::map<std::string, ActionState> actions;
    bool setup = false;
    bool hand = false;
    bool grabs = false;
    // 2 stands for landscape here: the toolbar test expects PageLandscape to be checked.
    int orientation = 2;
    int layouts = 0;
    int repaints = 0;
    int menuUpdates = 0;
    std::vector<bool> selectionPages;
};

// Two person boxes with one line each, all selected.
class ChartSelectionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { reselect(); }
    // Fresh boxes and lines, all selected.
    void reselect()
    {
        // The selection goes first, because clearing the items below destroys lines whose fonts it
        // may still point to.
        commands.selection().Clear();
        for (TRenderContents* area : {&first, &second}) {
            area->items.clear();
            // The basic box is a member of its area and outlives the items, so values from the
            // previous run are reset by hand.
            area->basicframe.Clear();
            TRenderContent* line =
                area->Add(std::make_unique<TRenderContent>(QStringLiteral("NAME"), raLeft));
            commands.selection().SelectFrame(&area->basicframe, area, tmOn);
            commands.selection().SelectFont(&line->basicfont, line, tmOn);
        }
    }
    std::vector<TRenderFrame*> frames() { return {&first.basicframe, &second.basicframe}; }
    // Looked up anew on each call, because reselect() replaces the lines and leaves older font
    // pointers dangling.
    std::vector<TRenderFont*> fonts() { return {&first.items[0]->basicfont, &second.items[0]->basicfont}; }

    // Order matters: the commands take the host at construction, so it is declared before them.
    // Destruction runs backwards, so the commands and their selection go while the host and both
    // areas still exist.
    TRenderContents first{cmIndi}, second{cmIndi};
    RecordingSelectionHost host;
    TChartSelectionCommands commands{host};
};

// Each row names a setter, a check for the boxes, a check for the fonts and whether the setter
// holds back during setup. Every row runs twice, first with setup on and then off. The gradient
// row passes an angle of 44.5 and expects 44 in the box.
TEST_F(ChartSelectionCommandsTest, EachSetterChangesEverySelectedElementAndLaysOutOnce)
{
    using Run = std::function<void(TChartSelectionCommands&)>;
    using FrameCheck = std::function<bool(const TRenderFrame&)>;
    using FontCheck = std::function<bool(const TRenderFont&)>;
    // Fills the column a setter has nothing to do with: a font command accepts any box, and a box
    // command any font.
    const FrameCheck anyFrame = [](const TRenderFrame&) { return true; };
    const FontCheck anyFont = [](const TRenderFont&) { return true; };
    const struct {
        const char* name;
        Run run;
        FrameCheck frame;
        FontCheck font;
        // The ribbon's boxes fire while the window fills them: these wait for the user.
        bool waitsWhileSettingUp;
    } cases[] = {
        {"font name", [](auto& c) { c.SetFontName(QStringLiteral("Courier")); }, anyFrame,
         [](const TRenderFont& f) { return f.name == QLatin1String("Courier"); }, false},
        {"font size", [](auto& c) { c.SetFontSize(14); }, anyFrame,
         [](const TRenderFont& f) { return f.size == 14; }, false},
        {"font colour", [](auto& c) { c.SetFontColor(0x0000FF); }, anyFrame,
         [](const TRenderFont& f) { return f.color == 0x0000FFu; }, true},
        {"bold",
         [](auto& c) { c.FontStyleExecute("FontBold", [](TRenderFont& f, bool) { f.style = fsBold; }); },
         anyFrame, [](const TRenderFont& f) { return f.style == fsBold; }, true},
        {"normal case", [](auto& c) { c.FontNormalCaseExecute(); }, anyFrame,
         [](const TRenderFont& f) { return f.caseconversion == ccNormal; }, true},
        {"border colour", [](auto& c) { c.SetFrameBorderColor(0x00FF00); },
         [](const TRenderFrame& f) { return f.line && f.linecolor == 0x00FF00u; }, anyFont, false},
        {"border width", [](auto& c) { c.SetFrameBorderWidth(5); },
         [](const TRenderFrame& f) { return f.line && f.linewidth == 5.0f; }, anyFont, false},
        {"fill", [](auto& c) { c.SetFrameFillColor(0x112233); },
         [](const TRenderFrame& f) { return f.fill && f.fillcolor == 0x112233u; }, anyFont, false},
        {"gradient", [](auto& c) { c.SetFrameGradient(0x445566, 44.5); },
         [](const TRenderFrame& f) { return f.fill && f.gradient && f.gradientangle == 44; }, anyFont, false},
        {"shadow colour", [](auto& c) { c.SetFrameShadowColor(0x808080); },
         [](const TRenderFrame& f) { return f.shadow && f.shadowcolor == 0x808080u; }, anyFont, true},
        {"shadow preset", [](auto& c) { c.SetFrameShadowPreset(0, 1.5, -2, 0.5, 0.25); },
         [](const TRenderFrame& f) {
             // Plain == is fine here: 1.5, -2, 0.5 and 0.25 are all exact in binary, so going from
             // double to float loses nothing.
             return f.shadow && f.shadowxmm == 1.5f && f.shadowymm == -2.0f && f.shadowgaussmm == 0.5f
                    && f.shadowalpha == 0.25f;
         },
         anyFont, true},
        {"no background picture", [](auto& c) { c.SetFrameBackgroundImage(QString()); },
         [](const TRenderFrame& f) { return !f.picture; }, anyFont, false},
    };
    for (const auto& c : cases) {
        for (const bool setup : {true, false}) {
            // Without fresh elements the second run would find the first run's values and pass
            // even if the command did nothing.
            reselect();
            host.setup = setup;
            host.layouts = 0;
            host.output->LayoutModified = false;
            c.run(commands);
            // Font colour with setup on gives false, so no layout is expected; font size with
            // setup on still acts and is laid out once.
            const bool acts = !(setup && c.waitsWhileSettingUp);
            // One layout for two selected elements shows that the layout runs per command and not
            // per element.
            EXPECT_EQ(host.layouts, acts ? 1 : 0) << c.name << " setup " << setup;
            EXPECT_EQ(host.output->LayoutModified, acts) << c.name << " setup " << setup;
            // The checks below expect the new values, which a command that held back has not set.
            if (!acts)
                continue;
            for (TRenderFrame* f : frames())
                EXPECT_TRUE(c.frame(*f)) << c.name;
            for (TRenderFont* f : fonts())
                EXPECT_TRUE(c.font(*f)) << c.name;
        }
    }
}

TEST_F(ChartSelectionCommandsTest, ASizeOfNothingChangesNothingAndWithoutAnOutputNothingIsLaidOut)
{
    // Zero is ignored: a fresh line keeps its size of 9 and no layout is run.
    commands.SetFontSize(0);
    EXPECT_EQ(fonts()[0]->size, 9);
    EXPECT_EQ(host.layouts, 0);
    // From here the host answers null. The selection lives in the commands, so the fill still
    // reaches the boxes and only the layout is skipped.
    host.output.reset();
    commands.SetFrameFillColor(0x112233);
    EXPECT_TRUE(first.basicframe.fill);
    EXPECT_EQ(host.layouts, 0);
}

TEST_F(ChartSelectionCommandsTest, TheToolbarFollowsTheToolTheLayoutAndTheSelection)
{
    TRenderSettings& layout = *host.output->rendersettings;
    // Drops the fixture's two boxes so that the header is the only area selected.
    commands.selection().Clear();
    commands.SelectContents(&layout.HeaderContents(), false);
    EXPECT_EQ(host.repaints, 1);
    commands.SetPanels();
    // Returns a copy and, through operator[], creates a missing entry with its defaults. That is
    // why the map is emptied before entries are counted further down.
    auto state = [&](const char* name) { return host.actions[name]; };
    // The areas the output uses are offered; the selected one is marked.
    EXPECT_TRUE(state("FrameSelectHeader").visible);
    EXPECT_TRUE(state("FrameSelectHeader").checked);
    EXPECT_TRUE(state("FrameSelectIndi").visible);
    EXPECT_FALSE(state("FrameSelectFooter").visible);
    EXPECT_TRUE(state("FrameSelectNone").visible);
    EXPECT_TRUE(state("SaveToPDF").enabled);
    EXPECT_FALSE(host.grabs);
    // A list sorts, and makes no generation headers.
    EXPECT_TRUE(state("EditSortAndGroup").visible);
    // The list kind comes from FakeOutput, whose constructor sets gtIndiList.
    EXPECT_FALSE(state("EditGenerationHeaders").visible);
    // The page buttons show the printer's paper without acting, and setup ends as it was.
    EXPECT_TRUE(state("PageLandscape").checked);
    EXPECT_FALSE(state("PagePortrait").checked);
    EXPECT_TRUE(state("PageLandscape").checkedWhileSettingUp);
    EXPECT_FALSE(host.setup);
    // One SetPanels call refreshes the main menus once.
    EXPECT_EQ(host.menuUpdates, 1);

    // The hand tool grabs the page and marks no area.
    host.hand = true;
    // Only the tool has changed since the first call, so each state that differs below is due to
    // the hand tool.
    commands.SetPanels();
    EXPECT_TRUE(host.grabs);
    EXPECT_FALSE(state("FrameSelectHeader").checked);
    EXPECT_FALSE(state("FrameSelectNone").visible);
    EXPECT_FALSE(state("SaveToPDF").enabled);
    EXPECT_TRUE(state("PreviewToolHand").checked);

    // Without an output only the tool and the selection's parts follow.
    commands.ClearSelection();
    // The selected header lies in this output's layout, so the selection was emptied before the
    // output goes.
    host.output.reset();
    host.actions.clear();
    commands.SetPanels();
    // Asks with count because state() would add the very entry whose absence is tested.
    EXPECT_EQ(host.actions.count("FrameSelectHeader"), 0u);
    EXPECT_EQ(host.actions.count("FontBold"), 1u);
}

TEST_F(ChartSelectionCommandsTest, TheFontButtonsAndTheValuesShowWhatTheSelectionShares)
{
    fonts()[0]->style = fsBold;
    fonts()[1]->style = fsBold;
    // The sizes now differ, 9 and 12, while the style is still shared, so the bold button must
    // stay checked.
    fonts()[1]->size = 12;
    commands.SetPanels();
    EXPECT_TRUE(host.actions["FontBold"].checked);
    EXPECT_TRUE(host.actions["FontBold"].enabled);
    EXPECT_FALSE(host.actions["FontItalic"].checked);
    // Written straight into the boxes, so the next SetPanels has to read the selection again to
    // notice it.
    first.basicframe.fill = second.basicframe.fill = true;
    first.basicframe.fillcolor = second.basicframe.fillcolor = 0x123456;
    commands.SetPanels();
    EXPECT_EQ(commands.values().FillColor, 0x123456u);
    EXPECT_EQ(commands.values().FillMode, csmSolid);

    commands.ClearSelection();
    commands.SetPanels();
    // The button was checked a moment ago; an empty selection must both disable and uncheck it.
    EXPECT_FALSE(host.actions["FontBold"].enabled);
    EXPECT_FALSE(host.actions["FontBold"].checked);
}

TEST_F(ChartSelectionCommandsTest, AClickTellsTheMainWindowWhetherAnythingIsSelected)
{
    commands.ClearSelection();
    // Taken after ClearSelection, so a repaint of its own does not count towards the click's.
    const int repaints = host.repaints;
    // A click that hits nothing still reports, with false, and repaints once.
    commands.SelectMouse(nullptr, nullptr, false);
    EXPECT_EQ(host.selectionPages, std::vector<bool>{false});
    EXPECT_EQ(host.repaints, repaints + 1);
    commands.SelectFrame(&first.basicframe, &first, tmOn);
    // The two calls together add a single true to the list.
    commands.afterSelectionChange();
    EXPECT_EQ(host.selectionPages, (std::vector<bool>{false, true}));
    first.caption = QStringLiteral("Persons");
    second.caption = QStringLiteral("Persons 2");
    // One selected box gives its area's caption; as soon as a second joins, the text is
    // "multiple".
    EXPECT_EQ(commands.selectedFramesCaption(), QStringLiteral("Persons"));
    commands.SelectFrame(&second.basicframe, &second, tmOn);
    EXPECT_EQ(commands.selectedFramesCaption(), QStringLiteral("multiple"));
}

TEST_F(ChartSelectionCommandsTest, AConditionalPresetTwiceLeavesItsRulesOnceAndSelected)
{
    TFrameConditionalPreset preset{"TwoRules", {}, {}};
    TFrameChange red;
    red.fillcolor = 0x0000FF;
    // Both rules make the same change and differ only in their condition.
    preset.rules = {{QStringLiteral("sex=M"), red}, {QStringLiteral("sex=F"), red}};
    commands.SetFrameConditionalPreset(preset);
    // The second run must replace the first one's rules; adding to them would give 4 instead of 2.
    commands.SetFrameConditionalPreset(preset);
    ASSERT_TRUE(first.conditionalframes);
    EXPECT_EQ(first.conditionalframes->Count(), 2);
    // Both areas' basic and rule boxes; none of the freed ones.
    EXPECT_EQ(commands.selection().sel_frames().size(), 6u);
    // Reads through each pointer, so rule boxes freed by the second run must have left the
    // selection. The 6 are two areas with one basic and two rule boxes each.
    for (const TRenderFrame* f : commands.selection().sel_frames())
        EXPECT_TRUE(f->selected);
    EXPECT_EQ(host.layouts, 2);
}

} // namespace
} // namespace tuvo
