/*
 * Runs the paragraph and border commands against a small host that holds two selected boxes and
 * counts layout passes. A command writes to the selected frames, marks the output as modified and,
 * for an indent, asks the host for a layout unless it reports that it is setting up. The getters
 * read the same frames back and give a special value where the boxes differ or none is selected.
 */
#include "chartwindow/format/ChartFormatCommands.h"
#include "charts/selection/Selection.h"
#include "tests/chartwindow/ChartWindowFakes.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// A window with two selected boxes that counts its layout passes.
class RecordingFormatHost final : public ChartFormatHost {
public:
    // Both boxes are selected from the start, so a test for an empty selection has to clear it
    // first.
    RecordingFormatHost()
    {
        selection.SelectFrame(&first.basicframe, &first, tmOn);
        selection.SelectFrame(&second.basicframe, &second, tmOn);
    }
    const TChartSelection& chartSelection() const override { return selection; }
    TGraphOutput* shownOutput() const override { return output.get(); }
    TGraphOutput* TargetOutput() const override { return output.get(); }
    bool settingUp() const override { return setup; }
    void RunLayouter() override { ++layouts; }

    // The boxes are declared before the selection, so the selection, which points to their frames,
    // is destroyed first.
    TRenderContents first{cmIndi}, second{cmIndi};
    TChartSelection selection;
    std::unique_ptr<test::FakeOutput> output = std::make_unique<test::FakeOutput>();
    bool setup = false;
    int layouts = 0;
};

TEST(ChartFormatCommandsTest, PaddingsGoToEverySelectedBoxAndReadBackWhereShared)
{
    RecordingFormatHost host;
    TChartFormatCommands commands(host);
    // The other box keeps its left padding of 1, so the two disagree on that side and it reads
    // back as -1.
    host.second.basicframe.FPaddingLeft = 5;
    int top = 0, bottom = 0, left = 0, right = 0;
    commands.GetBorderState(top, bottom, left, right);
    EXPECT_EQ(std::vector<int>({top, bottom, left, right}), std::vector<int>({1, 1, -1, 1}));

    // -1 leaves that side as it is.
    commands.SetBorders(3, -1, -1, 4);
    commands.GetBorderState(top, bottom, left, right);
    EXPECT_EQ(std::vector<int>({top, bottom, left, right}), std::vector<int>({3, 1, -1, 4}));
    EXPECT_EQ(host.second.basicframe.FPaddingLeft, 5);
    EXPECT_TRUE(host.output->LayoutModified);
}

TEST(ChartFormatCommandsTest, NothingSelectedMarksNothingModified)
{
    RecordingFormatHost host;
    host.selection.Clear();
    TChartFormatCommands commands(host);
    commands.SetBorders(3, 3, 3, 3);
    commands.SetPageBreakBefore(pbbAlways);
    EXPECT_FALSE(host.output->LayoutModified);
    // An indent may be negative, so callers have to compare with -1000 and not just test for a
    // value below zero.
    EXPECT_EQ(commands.GetPageBreakBefore(), pbbUnknown);
    EXPECT_EQ(commands.GetIndent(), -1000.0);
}

TEST(ChartFormatCommandsTest, AnIndentLaysOutAtOnceUnlessADialogWritesSeveralValues)
{
    RecordingFormatHost host;
    TChartFormatCommands commands(host);
    commands.SetIndent(4);
    EXPECT_EQ(host.layouts, 1);
    EXPECT_EQ(commands.GetIndent(), 4.0);
    host.setup = true;
    commands.SetIndent(2);
    // The value is stored while the host is setting up, but the count stays at 1. Whoever sets
    // this state has to run the layout afterwards.
    EXPECT_EQ(host.layouts, 1);
    EXPECT_EQ(host.first.basicframe.Indent, 2.0);
}

} // namespace
} // namespace tuvo
