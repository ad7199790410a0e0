/*
 * Checks the commands that select, fill and switch the content areas of a chart layout. One
 * recording host plays both the window and the dialog host: it keeps a real selection and a table
 * of action marks, and logs the requests whose order matters. The output lists only the person and
 * header areas as used, so the tests can tell a used area from an unused or unknown one. Two
 * flags, busy and noTarget, stand for a working engine and for a page without a target output.
 */
#include "chartwindow/ChartContentCommands.h"
#include "chartwindow/ContentDialogHost.h"
#include "layout/template/RenderSettings.h"
#include "tests/chartwindow/ChartWindowFakes.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tuvo {
namespace {

// An ancestor chart's output that uses the person and header areas of its layout.
class AncestorAreasOutput final : public test::FakeOutput {
public:
    AncestorAreasOutput()
    {
        // The kind is set on the output and on its layout, so that both agree.
        graphtype = gtAncestors;
        rendersettings->graphtype = gtAncestors;
    }
    std::vector<TRenderContents*> UsedContentsList() override
    {
        // The pointers lead into the output's own layout, so they are valid only as long as that
        // layout is. The footer is left out on purpose of the test: its name is known but must not
        // be selectable.
        return {&rendersettings->IndiContents(), &rendersettings->HeaderContents()};
    }
};

// A window that records what the content commands ask of it.
class RecordingContentCommandsHost final : public ChartContentHost, public ContentDialogHost {
public:
    QWidget* contentWindow() override { return nullptr; }
    ContentDialogHost& contentDialogHost() override { return *this; }
    TGraphOutput* shownOutput() const override { return output.get(); }
    // noTarget empties only this answer; shownOutput still returns the output. A command that is
    // to do nothing here must therefore ask for the target.
    TGraphOutput* TargetOutput() const override { return noTarget ? nullptr : output.get(); }
    bool engineBusy() const override { return busy; }
    bool showsTree() const override { return true; }
    TChartSelection& selection() override { return chosen; }
    const TChartSelection& chartSelection() const override { return chosen; }
    void SelectContents(TRenderContents* area, bool add) override
    {
        // The selection is really changed, not just logged, so the tests can ask both for the call
        // and for its effect.
        chosen.SelectContents(area, add);
        calls.push_back("select");
    }
    void SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode) override
    {
        // Font and frame selection change the selection without a log entry, so they never show up
        // in the expected call lists.
        chosen.SelectFont(f, c, mode);
    }
    void SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode) override
    {
        chosen.SelectFrame(f, c, mode);
    }
    void ForgetContentLine(const TRenderContent*) override {}
    void ApplyChanges() override {}
    void throwPlacedBoxes() override { calls.push_back("throw"); }
    void RunBuilder() override { calls.push_back("build"); }
    void SetHandMode(bool on) override { calls.push_back(on ? "hand" : "arrow"); }
    void SetPanels() override { calls.push_back("panels"); }
    bool actionChecked(const char* name) const override
    {
        // find is used because the map's index operator would add an entry and cannot be called on
        // a const map. An action that was never set counts as unchecked.
        const auto it = checked.find(name);
        return it != checked.end() && it->second;
    }
    void checkAction(const char* name, bool on) override { checked[name] = on; }
    TRep* popupRep() const override { return nullptr; }
    WindowRegistry* windowRegistry() const override { return nullptr; }
    void repaintPageView() override { calls.push_back("repaint"); }

    std::unique_ptr<AncestorAreasOutput> output = std::make_unique<AncestorAreasOutput>();
    TChartSelection chosen;
    std::map<std::string, bool> checked;
    std::vector<std::string> calls;
    bool busy = false;
    bool noTarget = false;
};

class ChartContentCommandsTest : public ::testing::Test {
protected:
    TRenderSettings& layout() { return *host.output->rendersettings; }

    // The commands keep working on this host, so it must be constructed before them and destroyed
    // after them.
    RecordingContentCommandsHost host;
    TChartContentCommands commands{host};
};

TEST_F(ChartContentCommandsTest, AnAreaIsSelectedByNameOnlyWhenTheOutputUsesIt)
{
    const struct {
        const char* name;
        bool used;
    } cases[] = {{"indi", true}, {"header", true}, {"footer", false}, {"nonsense", false}};
    for (const auto& c : cases) {
        host.calls.clear();
        host.checked.clear();
        commands.SelectFrameByName(QLatin1String(c.name), false);
        // For an unused area the selection stays empty, and both questions are answered with no.
        // "footer" and "nonsense" are treated alike.
        EXPECT_EQ(commands.HasContent(QLatin1String(c.name)), c.used) << c.name;
        EXPECT_EQ(commands.IsContentSelected(QLatin1String(c.name)), c.used) << c.name;
        // The arrow tool, whole areas by sex, then the toolbar.
        const std::vector<std::string> expected = c.used
                                                      ? std::vector<std::string>{"arrow", "select", "panels"}
                                                      : std::vector<std::string>{"arrow", "panels"};
        EXPECT_EQ(host.calls, expected) << c.name;
        // The action is checked even when no area was found, because the switch to selecting whole
        // areas does not depend on the name.
        EXPECT_TRUE(host.actionChecked("PreviewSexSelect")) << c.name;
        // Without this the area chosen in one round would still be selected in the next.
        host.chosen.Clear();
    }
    // With no target output there is no layout to look in, so even an area that was found before
    // is reported as absent.
    host.noTarget = true;
    EXPECT_FALSE(commands.HasContent(QStringLiteral("indi")));
    EXPECT_FALSE(commands.IsContentSelected(QStringLiteral("indi")));
}

TEST_F(ChartContentCommandsTest, TheStructureSwitchesTakeTheActionsMarkAndBuild)
{
    layout().SortList.Clear();
    // The sort header switch is read back from item 0, so the list needs one known entry; with an
    // empty list there would be nothing to set or read.
    layout().SortList.AddSort(QStringLiteral("NAME"), sortnullslast, false);
    using Read = std::function<bool(const TRenderSettings&)>;
    const struct {
        const char* action;
        void (TChartContentCommands::*run)();
        Read read;
    } cases[] = {
        {"EditCreateFamilyFrames", &TChartContentCommands::EditCreateFamilyFramesExecute,
         [](const TRenderSettings& l) { return l.CreateFamilyFrames; }},
        {"EditGenerationHeaders", &TChartContentCommands::EditGenerationHeadersExecute,
         [](const TRenderSettings& l) { return l.CreateGenerationHeaders; }},
        {"EditSortHeaders", &TChartContentCommands::EditSortHeadersExecute,
         [](const TRenderSettings& l) { return l.SortList.GetItem(0)->createsubheader; }},
    };
    for (const auto& c : cases)
        for (const bool on : {true, false}) {
            host.calls.clear();
            // Cleared in each round, so that the mark found afterwards was set by this run and not
            // by the one before.
            host.output->LayoutModified = false;
            // The mark is set before the command runs, because the command copies the action's
            // state into the layout. With the mark off it must write false, not leave the earlier
            // true.
            host.checkAction(c.action, on);
            (commands.*c.run)();
            EXPECT_EQ(c.read(layout()), on) << c.action;
            EXPECT_TRUE(host.output->LayoutModified) << c.action;
            EXPECT_EQ(host.calls, std::vector<std::string>{"build"}) << c.action;
        }
    // A book page outside every section changes nothing.
    host.noTarget = true;
    host.calls.clear();
    host.checkAction("EditCreateFamilyFrames", true);
    // Mark and layout are made to differ, so a command that ran in spite of the missing target
    // would show up as true here.
    layout().CreateFamilyFrames = false;
    commands.EditCreateFamilyFramesExecute();
    EXPECT_FALSE(layout().CreateFamilyFrames);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ChartContentCommandsTest, APresetFillsTheAreaAndForgetsItsOldLinesButWaitsForTheEngine)
{
    TRenderContents& indi = layout().IndiContents();
    // Leaves the area with a single known line. Add hands back a plain pointer, while the area
    // owns the line.
    indi.items.clear();
    TRenderContent* old = indi.Add(std::make_unique<TRenderContent>(QStringLiteral("NAME"), raLeft));
    // The selection now points into the old line, which is the reference that has to be gone once
    // the preset replaces it.
    host.chosen.SelectFont(&old->basicfont, old, tmOn);

    // While the engine works, its boxes may refer to the lines, so the command returns before it
    // touches anything: no call is logged and the old line is still in front.
    host.busy = true;
    commands.ContentPresetByName(QStringLiteral("indi"), QStringLiteral("STANDARD"));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(indi.items.front().get(), old);

    host.busy = false;
    commands.ContentPresetByName(QStringLiteral("indi"), QStringLiteral("STANDARD"));
    // The placed boxes and the selection let go of the old lines before they are freed.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"throw", "build", "arrow", "select", "panels"}));
    EXPECT_FALSE(indi.items.empty());
    EXPECT_TRUE(host.output->LayoutModified);
    // The whole area is selected afterwards, so the selected fonts belong to the new lines and the
    // old line's font must not be among them.
    EXPECT_TRUE(host.chosen.hasArea(&indi));
    for (const TRenderFont* f : host.chosen.sel_fonts())
        EXPECT_NE(f, &old->basicfont);

    // An unknown area changes nothing; the tool and the toolbar follow all the same.
    host.calls.clear();
    commands.ContentPresetByName(QStringLiteral("nonsense"), QStringLiteral("STANDARD"));
    // Compared with the known area, "throw", "build" and "select" are missing: no lines were
    // replaced, so no boxes had to go and nothing had to be built.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"arrow", "panels"}));
}

TEST_F(ChartContentCommandsTest, AFreedLineLeavesThePlacedBoxesAndTheSelection)
{
    TRenderContents& indi = layout().IndiContents();
    TRenderContent* line = indi.Add(std::make_unique<TRenderContent>(QStringLiteral("BIRT.DATE"), raLeft));
    host.chosen.SelectFont(&line->basicfont, line, tmOn);
    // To be called while the line still exists. It drops the references from the placed boxes and
    // the selection; the line itself stays in its area, and freeing it is up to the caller.
    commands.ForgetContentLine(line);
    EXPECT_EQ(host.calls, std::vector<std::string>{"throw"});
    EXPECT_TRUE(host.chosen.sel_fonts().empty());
    // Without a record under the popup or a merge window the marks do nothing.
    commands.mark1Execute();
    commands.mark2Execute();
    // The log still holds only the "throw" from before, so neither mark command asked the window
    // for anything.
    EXPECT_EQ(host.calls, std::vector<std::string>{"throw"});
}

} // namespace
} // namespace tuvo
