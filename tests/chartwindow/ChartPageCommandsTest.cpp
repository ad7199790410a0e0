/*
 * Runs the page commands against a recording window, fake outputs and a fake printer, and checks
 * where the page, zoom, margins and paper end up. A test sets the window's fields, calls a
 * command, then reads back the fields it changed and the ordered log of calls it made. The fixture
 * installs the printer for the length of a test. The rows of a table share one window, so whatever
 * a row depends on has to be set again at its start.
 */
#include "chartwindow/ChartPageCommands.h"
#include "charts/print/WexoPrintDocument.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// A window that keeps page, zoom and actions and records what the page commands ask of it.
class RecordingPageHost final : public ChartPageHost {
public:
    RecordingPageHost()
    {
        document.PaperWidth = 210;
        document.PaperHeight = 297;
    }
    TGraphOutput* shownOutput() const override { return output.get(); }
    bool engineBusy() const override { return busy; }
    bool showsTree() const override { return tree; }
    bool settingUp() const override { return setup; }
    void setSettingUp(bool on) override
    {
        setup = on;
        calls.push_back(on ? "setting up" : "set up");
    }
    void runEngineWork(const std::function<void()>& work) override
    {
        calls.push_back("work");
        work();
    }
    TWexoPrintDocument& pageDocument() override { return document; }
    int shownPage() const override { return page; }
    void setShownPage(int p) override { page = p; }
    void showPageState(const TPageState& state, TPageSource from) override
    {
        states.push_back(state);
        sources.push_back(from);
        calls.push_back("page state");
    }
    void SetPanels() override { calls.push_back("panels"); }
    void prepareAllPages() override
    {
        calls.push_back("prepare all");
        // INT_MAX asks for more pages than there are; the test of the last-page command expects 5
        // prepared pages, so the fake stops at its own count. An output must be set, since it is
        // dereferenced directly.
        output->PreparePage(INT_MAX);
    }
    void RunBuilder() override { calls.push_back("build"); }
    void RunLayouter() override { calls.push_back("layout"); }
    double pageZoom() const override { return zoom; }
    double pageFitZoom() const override { return fit; }
    void setPageZoom(double z) override { zoom = z; }
    void scrollPageView(int pixels) override { scrolled += pixels; }
    void showMargins(bool on) override { margins = on; }
    bool handMode() const override { return hand; }
    void setPageGrab(bool on) override { grab = on; }
    bool actionChecked(const char* name) const override
    {
        // Uses find, not operator[], because the method is const and an action that nobody has
        // checked yet must count as unchecked without being added to the map.
        const auto it = checked.find(name);
        return it != checked.end() && it->second;
    }
    void checkAction(const char* name, bool on) override { checked[name] = on; }

    std::unique_ptr<TGraphOutput> output = std::make_unique<test::FakeOutput>(5);
    TWexoPrintDocument document;
    bool busy = false;
    bool tree = false;
    bool setup = false;
    int page = 1;
    double zoom = 1.0;
    double fit = 0.5;
    int scrolled = 0;
    bool margins = false;
    bool hand = false;
    bool grab = true;
    std::map<std::string, bool> checked;
    std::vector<TPageState> states;
    std::vector<TPageSource> sources;
    // Changes of page number, zoom, scroll position, margins, grab and actions leave no entry
    // here, so a test can compare the whole log and check those through their own fields.
    std::vector<std::string> calls;
};

class ChartPageCommandsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The language is fixed because the page check is compared with English texts such as
        // "Page 5 of 5".
        setLanguage(lngENGLISH);
        auto fake = std::make_unique<test::FakePrinter>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The test does not own the printer; it only reads orient and switches present until
        // TearDown removes the backend.
        printer = fake.get();
        installPrinterBackend(std::move(fake));
    }
    void TearDown() override
    {
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }

    RecordingPageHost window;
    // Declared after window because it is built from a reference to it, and members are built in
    // the order of declaration.
    TChartPageCommands commands{window};
    test::FakePrinter* printer = nullptr;
};

// Paging through a report of five pages, of which the first `prepared` are prepared.
TEST_F(ChartPageCommandsTest, PagingCommandsMoveWithinThePagesAndPrepareWhatTheyShow)
{
    using Run = void (TChartPageCommands::*)();
    // A row holds the start and the outcome. From page 1 with 1 page prepared, next shows page 2
    // and leaves 2 prepared. With the engine busy it still moves to page 2, but prepares nothing,
    // so the number stays at 1.
    struct Case {
        const char* what;
        Run run;
        int from;
        int prepared;
        bool busy;
        int page;          // the page shown afterwards (0: the command did nothing)
        int preparedAfter; // pages prepared afterwards
    } const cases[] = {
        {"next prepares the next page", &TChartPageCommands::PreviewPageNextExecute, 1, 1, false, 2, 2},
        {"next on a prepared page", &TChartPageCommands::PreviewPageNextExecute, 2, 4, false, 3, 4},
        {"next while the engine works", &TChartPageCommands::PreviewPageNextExecute, 1, 1, true, 2, 1},
        {"next on the last page", &TChartPageCommands::PreviewPageNextExecute, 5, 5, false, 0, 5},
        {"previous", &TChartPageCommands::PreviewPagePrevExecute, 3, 3, false, 2, 3},
        {"previous on the first page", &TChartPageCommands::PreviewPagePrevExecute, 1, 1, false, 0, 1},
        {"first", &TChartPageCommands::PreviewPageFirstExecute, 4, 4, false, 1, 4},
        {"last prepares every page", &TChartPageCommands::PreviewPageLastExecute, 1, 1, false, 5, 5},
    };
    for (const Case& c : cases) {
        // Each row gets a new output, as pages prepared by the row before would still count.
        window.output = std::make_unique<test::FakeOutput>(5);
        window.output->PreparePage(c.prepared);
        window.busy = c.busy;
        window.page = c.from;
        window.states.clear();
        window.calls.clear();
        (commands.*c.run)();
        EXPECT_EQ(window.output->preparedpages, c.preparedAfter) << c.what;
        if (c.page == 0) {
            EXPECT_EQ(window.page, c.from) << c.what;
            EXPECT_TRUE(window.states.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(window.page, c.page) << c.what;
        ASSERT_EQ(window.states.size(), 1u) << c.what;
        EXPECT_EQ(window.states[0].page, c.page) << c.what;
        EXPECT_EQ(window.sources[0], TPageSource::Elsewhere) << c.what;
        // The toolbar follows once the page is shown.
        EXPECT_EQ(window.calls.back(), "panels") << c.what;
        // The document counts the prepared pages, not the length of the report: after the first
        // row it is 2, although the report has 5.
        EXPECT_EQ(window.document.NumPages, c.preparedAfter) << c.what;
    }
}

// The page check clamps the page to the pages there are and says what the window shows.
TEST_F(ChartPageCommandsTest, ThePageCheckClampsThePageAndDescribesIt)
{
    // Page 9 becomes 5 with no way forward, and page 0 becomes 1 with no way back. With only 2 of
    // the 5 pages prepared the total is not known yet: the count is -1, the status shows a
    // question mark, and forward stays on even though page 2 is the last one prepared.
    struct Case {
        const char* what;
        int prepared; // of a report of five pages (5: counted)
        int page;
        TPageState expected;
    } const cases[] = {
        {"beyond the last page", 5, 9, {5, 5, false, true, false, "Fake page 5 (Standard)", "Page 5 of 5"}},
        {"in the middle", 5, 3, {3, 5, false, true, true, "Fake page 3 (Standard)", "Page 3 of 5"}},
        {"below the first page", 5, 0, {1, 5, false, false, true, "Fake page 1 (Standard)", "Page 1 of 5"}},
        {"while still counting", 2, 2, {2, -1, false, true, true, "Fake page 2 (Standard)", "Page 2 of ?"}},
    };
    for (const Case& c : cases) {
        window.output = std::make_unique<test::FakeOutput>(5);
        window.output->PreparePage(c.prepared);
        window.page = c.page;
        window.states.clear();
        window.calls.clear();
        commands.PageCheck(TPageSource::Thumbnails);
        ASSERT_EQ(window.states.size(), 1u) << c.what;
        const TPageState& state = window.states[0];
        EXPECT_EQ(window.page, c.expected.page) << c.what;
        EXPECT_EQ(state.page, c.expected.page) << c.what;
        EXPECT_EQ(state.count, c.expected.count) << c.what;
        EXPECT_EQ(state.back, c.expected.back) << c.what;
        EXPECT_EQ(state.forward, c.expected.forward) << c.what;
        EXPECT_EQ(state.caption, c.expected.caption) << c.what;
        EXPECT_EQ(state.status, c.expected.status) << c.what;
        EXPECT_EQ(window.sources[0], TPageSource::Thumbnails) << c.what;
        EXPECT_EQ(window.document.NumPages, c.prepared) << c.what;
        // A check alone leaves the toolbar as it is.
        EXPECT_EQ(window.calls, std::vector<std::string>{"page state"}) << c.what;
    }
    window.output.reset();
    window.states.clear();
    commands.PageCheck(TPageSource::Elsewhere);
    EXPECT_TRUE(window.states.empty());
}

// A section starts on the sum of the pages before it plus one, with sections numbered from 0. In a
// book of 3, 2 and 4 pages, section 2 starts on page 3 + 2 + 1 = 6. An index outside 0 to 2 must
// report no page and prepare none.
TEST_F(ChartPageCommandsTest, AJumpToASectionStartsAfterThePagesOfTheSectionsBeforeIt)
{
    struct Case {
        const char* what;
        int section;
        bool busy;
        int page; // 0: nothing happens
    } const cases[] = {
        {"the first section", 0, false, 1},     {"the third section", 2, false, 6},
        {"no such section", 3, false, 0},       {"a negative number", -1, false, 0},
        {"while the engine works", 1, true, 0},
    };
    for (const Case& c : cases) {
        // The list type is spelled out because make_unique cannot deduce one from bare braces. A
        // new book has 0 pages prepared, which the rows that expect nothing to happen rely on.
        window.output = std::make_unique<test::FakeBook>(std::initializer_list<int>{3, 2, 4});
        window.busy = c.busy;
        window.page = 1;
        window.states.clear();
        commands.JumpToSection(c.section);
        if (c.page == 0) {
            EXPECT_TRUE(window.states.empty()) << c.what;
            EXPECT_EQ(window.output->preparedpages, 0) << c.what;
            continue;
        }
        EXPECT_EQ(window.page, c.page) << c.what;
        // The page shown is prepared.
        EXPECT_GE(window.output->preparedpages, c.page) << c.what;
    }
    window.output = std::make_unique<test::FakeOutput>(5); // no book
    window.states.clear();
    commands.JumpToSection(0);
    EXPECT_TRUE(window.states.empty());
}

TEST_F(ChartPageCommandsTest, ZoomCommandsStayWithinTheirLimits)
{
    using Run = std::function<void(TChartPageCommands&)>;
    struct Case {
        const char* what;
        Run run;
        bool tree;
        double zoom;
        double fit;
        double expected;
    } const cases[] = {
        {"in", [](TChartPageCommands& c) { c.PreviewZoomInExecute(); }, false, 1.0, 0, 1.414},
        {"in at the top", [](TChartPageCommands& c) { c.PreviewZoomInExecute(); }, false, 8.0, 0, 10.0},
        {"out", [](TChartPageCommands& c) { c.PreviewZoomOutExecute(); }, false, 1.414, 0, 1.0},
        {"out at the bottom", [](TChartPageCommands& c) { c.PreviewZoomOutExecute(); }, false, 0.012, 0,
         0.01},
        {"fit on a whole percent", [](TChartPageCommands& c) { c.PreviewZoomFitExecute(); }, false, 1.0,
         0.7349, 0.73},
        {"fit below the slider", [](TChartPageCommands& c) { c.PreviewZoomFitExecute(); }, false, 1.0, 0.05,
         0.1},
        {"fit without pages", [](TChartPageCommands& c) { c.PreviewZoomFitExecute(); }, false, 2.346, 0,
         2.35},
        {"the wheel up on a tree", [](TChartPageCommands& c) { c.FormMouseWheel(120); }, true, 1.0, 0, 1.12},
        {"the wheel on a tree at the top", [](TChartPageCommands& c) { c.FormMouseWheel(120); }, true, 5.0, 0,
         5.0},
        {"the wheel on a report", [](TChartPageCommands& c) { c.FormMouseWheel(120); }, false, 1.0, 0, 1.0},
    };
    for (const Case& c : cases) {
        window.tree = c.tree;
        window.zoom = c.zoom;
        window.fit = c.fit;
        c.run(commands);
        EXPECT_NEAR(window.zoom, c.expected, 1e-9) << c.what;
    }
    // The wheel scrolls a report: up by what it turned.
    window.tree = false;
    // The last row has already turned the wheel on a report, so the sum starts again from 0.
    // Scrolling has the opposite sign of the turn: -(120 - 360) = 240.
    window.scrolled = 0;
    commands.FormMouseWheel(120);
    commands.FormMouseWheel(-360);
    EXPECT_EQ(window.scrolled, 240);
}

// A dragged margin arrives in the document, is raised to the printer's border if needed and goes
// on to the layout. Left 2 is below the border of 4.2 and becomes 4.2 in both, while top 25 is
// taken as it is. A real change also turns off AutoMinMargins and runs the layouter, after the
// set-up state has ended.
TEST_F(ChartPageCommandsTest, AMarginDraggedBelowThePrintersBorderStopsThereAndLaysOutAgain)
{
    TRenderSettings& layout = *window.output->rendersettings;
    layout.AutoMinMargins = true;
    window.document.SetLeftMargin(10);
    window.document.SetRightMargin(10);
    window.document.SetTopMargin(10);
    window.document.SetBottomMargin(10);
    // The document's margins are the layout's: nothing changed.
    commands.marginChange();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"setting up", "set up"}));

    window.calls.clear();
    window.document.SetLeftMargin(2);
    window.document.SetTopMargin(25);
    commands.marginChange();
    EXPECT_DOUBLE_EQ(window.document.LeftMargin(), 4.2);
    EXPECT_DOUBLE_EQ(layout.LeftMargin, 4.2);
    EXPECT_DOUBLE_EQ(layout.TopMargin, 25);
    EXPECT_FALSE(layout.AutoMinMargins);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"setting up", "set up", "layout"}));

    // While the window is set up, or the engine works, or without an output, a change is none.
    for (int which = 0; which < 3; ++which) {
        // The flag is set directly and not through setSettingUp, which would write to the log.
        // These two assignments also undo the round before, so each round tests one condition
        // alone.
        window.setup = which == 0;
        window.busy = which == 1;
        std::unique_ptr<TGraphOutput> kept;
        if (which == 2)
            kept = std::move(window.output);
        window.calls.clear();
        window.document.SetLeftMargin(1);
        commands.marginChange();
        EXPECT_TRUE(window.calls.empty()) << which;
        // The margin stays at 1, below the border of 4.2, so the clamping did not run either.
        EXPECT_DOUBLE_EQ(window.document.LeftMargin(), 1) << which;
        if (kept)
            window.output = std::move(kept);
    }
}

// Orientation 1 is upright and 2 is landscape. A turn writes the printer's orientation, ends the
// automatic choice and rebuilds the report; with a busy engine or no printer the printer's value
// stays as it was.
TEST_F(ChartPageCommandsTest, ThePaperTurnsOnlyWithAPrinterAndOnlyWhenTheEngineIsIdle)
{
    TRenderSettings& layout = *window.output->rendersettings;
    layout.AutoOrientation = true;
    commands.PageLandscapeExecute();
    EXPECT_EQ(printer->orient, 2);
    EXPECT_EQ(commands.GetPageOrientation(), 2);
    EXPECT_FALSE(layout.AutoOrientation);
    EXPECT_EQ(window.calls, std::vector<std::string>{"build"});

    window.busy = true;
    window.calls.clear();
    commands.PagePortraitExecute();
    EXPECT_EQ(printer->orient, 2);
    EXPECT_TRUE(window.calls.empty());

    window.busy = false;
    commands.PagePortraitExecute();
    EXPECT_EQ(printer->orient, 1);

    // Without a printer the paper is A4 upright, without borders, and stays so.
    printer->present = false;
    commands.PageLandscapeExecute();
    EXPECT_EQ(printer->orient, 1);
    EXPECT_EQ(commands.GetPageOrientation(), 1);
    EXPECT_EQ(commands.MinLeftMarginMM(), 0);
    // The value 1 is below the printer's border of 4.2, but without a printer the border is 0. The
    // margin is therefore kept and leaves a print width of 209 less the right margin. The same
    // margin rises to 4.2 once the printer is back.
    layout.LeftMargin = 1;
    commands.CheckPrintSettings();
    EXPECT_EQ(layout.PaperWidth, 210);
    EXPECT_EQ(layout.PaperHeight, 297);
    EXPECT_EQ(layout.PrintWidth, 210 - 1 - layout.RightMargin);

    // With one, the layout's margins never fall below its borders.
    printer->present = true;
    commands.CheckPrintSettings();
    EXPECT_DOUBLE_EQ(layout.LeftMargin, 4.2);
    EXPECT_DOUBLE_EQ(layout.PrintWidth, layout.PaperWidth - 4.2 - layout.RightMargin);
}

// Showing borders and the sex selection are toggles that set the opposite of the action's present
// state. The two tools exclude each other: choosing the arrow unchecks the hand and stops the page
// from being grabbed.
TEST_F(ChartPageCommandsTest, BordersAndToolsFlipTheirActions)
{
    commands.PreviewShowBordersExecute();
    EXPECT_TRUE(window.margins);
    EXPECT_TRUE(window.checked["PreviewShowBorders"]);
    commands.PreviewShowBordersExecute();
    EXPECT_FALSE(window.margins);
    EXPECT_FALSE(window.checked["PreviewShowBorders"]);

    commands.PreviewToolHandExecute();
    EXPECT_TRUE(window.checked["PreviewToolHand"]);
    // The fake's hand mode does not follow the checked action, so the test sets it to let the
    // arrow command start from the hand tool.
    window.hand = true;
    commands.PreviewToolArrowExecute();
    EXPECT_FALSE(window.checked["PreviewToolHand"]);
    EXPECT_TRUE(window.checked["PreviewToolArrow"]);
    EXPECT_FALSE(window.grab);

    window.checked["PreviewSexSelect"] = true;
    commands.PreviewSexSelectExecute();
    EXPECT_FALSE(window.checked["PreviewSexSelect"]);

    window.output->rendersettings->AutoMinMargins = false;
    commands.PreviewBordersMinimizeExecute();
    EXPECT_TRUE(window.output->rendersettings->AutoMinMargins);
    EXPECT_EQ(window.calls, std::vector<std::string>{"build"});
}

} // namespace
} // namespace tuvo
