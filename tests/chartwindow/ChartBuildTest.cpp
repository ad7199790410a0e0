/*
 * Runs the build pipeline against a window that writes each request down as a string, so a test
 * can compare the exact order of calls. The fake output has fifteen pages and reaches the pipeline
 * through its enginehost pointer, which has to be set before the first build. The pipeline in turn
 * consults a probe whenever the engine yields: the probe can make requests in the middle of a
 * pass, or return false to cancel it. Work put off by the pipeline stays in a queue until the test
 * calls runWaiting.
 */
#include "chartwindow/ChartBuild.h"
#include "charts/print/WexoPrintDocument.h"
#include "chartwindow/ChartPageCommands.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// A window that records what the build pipeline asks of it; work it is asked to run later
// waits until the test runs it.
class RecordingBuildHost final : public ChartBuildHost, public ChartPageHost {
public:
    RecordingBuildHost()
    {
        // These sizes come back in the status text "210 x 297 mm" that the build test expects.
        document.PaperWidth = 210;
        document.PaperHeight = 297;
    }
    // ---- both hosts
    TGraphOutput* shownOutput() const override { return output.get(); }
    TWexoPrintDocument& pageDocument() override { return document; }
    int shownPage() const override { return page; }
    bool showsTree() const override { return false; }
    // One call gives two different entries: "setting up" when the state begins and "set up" when
    // it ends.
    void setSettingUp(bool on) override { record(on ? "setting up" : "set up"); }
    void PageCheck() override { record("page check"); }
    void SetPanels() override { record("panels"); }
    // ---- ChartBuildHost
    void throwPlacedBoxes() override
    {
        record("throw");
        // Besides being recorded, the call is passed on to the output, so the boxes are really
        // thrown before the build goes on.
        output->Throw();
    }
    void forgetPointedBoxes() override { record("forget"); }
    bool pageViewTracking() const override { return false; }
    bool marginTracking() const override { return false; }
    void repaintWindow() override { record("repaint window"); }
    void repaintViews() override { record("repaint views"); }
    void pagesChanged(bool pageViewToo) override { record(pageViewToo ? "pages" : "thumbnail pages"); }
    void showThumbnails(bool on) override { record(on ? "thumbnails" : "no thumbnails"); }
    void zoomThumbnails() override { record("zoom thumbnails"); }
    void showStatus(int panel, const QString& text) override
    {
        record("status " + std::to_string(panel) + ": " + text.toStdString());
    }
    void showStartPerson() override { record("start person"); }
    void reportCancelled() override { record("cancelled"); }
    void lastPageKnown() override { record("last page"); }
    // Stores a copy of the work and runs nothing, which lets a test look at the state between the
    // end of a pass and the postponed request.
    void later(const std::function<void()>& work) override
    {
        record("later");
        waiting.push_back(work);
    }
    void closeWindow() override { record("close"); }
    // ---- ChartPageHost (the margins and the paper)
    bool engineBusy() const override { return false; }
    bool settingUp() const override { return false; }
    void runEngineWork(const std::function<void()>& work) override { work(); }
    void setShownPage(int p) override { page = p; }
    void showPageState(const TPageState&, TPageSource) override {}
    void prepareAllPages() override {}
    void RunBuilder() override {}
    void RunLayouter() override {}
    double pageZoom() const override { return 1; }
    double pageFitZoom() const override { return 1; }
    void setPageZoom(double) override {}
    void scrollPageView(int) override {}
    void showMargins(bool) override {}
    bool handMode() const override { return false; }
    void setPageGrab(bool) override {}
    bool actionChecked(const char*) const override { return false; }
    void checkAction(const char*, bool) override {}

    void record(const std::string& call) { calls.push_back(call); }
    void runWaiting()
    {
        // The queue is moved out first, so work that calls later() while it runs adds to a fresh
        // queue instead of changing the one being walked. Such work waits for the next runWaiting.
        auto work = std::move(waiting);
        waiting.clear();
        for (const auto& w : work)
            w();
    }

    std::unique_ptr<test::FakeOutput> output = std::make_unique<test::FakeOutput>(15);
    TWexoPrintDocument document;
    int page = 1;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> waiting;
};

class ChartBuildTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<test::FakePrinter>());
        // The output exists before the pipeline does, so the link back to the engine host can only
        // be made once both are constructed.
        window.output->enginehost = &build.engineHost();
    }
    void TearDown() override
    {
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }

    // Members are constructed in this order and destroyed in reverse. The build refers to the
    // window, the page commands, the engine and the log, so it has to stay last.
    RecordingBuildHost window;
    TChartPageCommands pages{window};
    test::ProbeHost engine;
    QStringList log;
    TChartBuild build{window, pages, &engine, log};
};

// A build throws the placed boxes, builds, lays out for the printer's paper with ten pages
// prepared, and then brings the window in line: thumbnails zoomed before the page check.
TEST_F(ChartBuildTest, ABuildLaysOutTenPagesAndBringsTheWindowInLine)
{
    build.RunBuilder();
    EXPECT_EQ(window.output->builds, 1);
    EXPECT_EQ(window.output->preparedpages, 10);
    // Ten of the fifteen pages are prepared by the build itself; the remaining five are left to
    // the idle turns.
    EXPECT_EQ(window.document.NumPages, 10);
    EXPECT_EQ(build.layoutPasses(), 1);
    EXPECT_FALSE(build.busy());
    // "set up" occurs twice: the first ends the state opened by "setting up", the second comes
    // near the end without an opening of its own. The thumbnails are zoomed in both stretches.
    const std::vector<std::string> expected = {
        "repaint window",  "throw",           "forget",       "repaint window",
        "setting up",      "zoom thumbnails", "thumbnails",   "set up",
        "zoom thumbnails", "page check",      "pages",        "status 5: 210 x 297 mm",
        "panels",          "set up",          "start person", "repaint views"};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(log.first(), QStringLiteral("RunBuilder"));
    // Nothing was requested during the pass, so nothing was put off.
    EXPECT_TRUE(window.waiting.empty());
}

// Idle turns prepare one page each until the last is known; an open print dialog learns it.
TEST_F(ChartBuildTest, IdleTurnsPrepareOnePageEachUntilTheLast)
{
    build.RunBuilder();
    window.calls.clear();
    // After the build ten pages are ready. Four turns bring the count to 11, 12, 13 and 14, and
    // each returns false because more remain.
    for (int page = 11; page < 15; ++page) {
        EXPECT_FALSE(build.IdleHandler()) << page;
        EXPECT_EQ(window.output->preparedpages, page);
    }
    EXPECT_EQ(window.calls.back(), "thumbnail pages");
    // The calls are not cleared within the loop, so the first entry still belongs to the turn that
    // prepared page 11.
    EXPECT_EQ(window.calls[0], "status 2: Page 1 of 11 ...");
    window.calls.clear();
    // The fifth turn reaches page 15 and returns true. Only now is the page view told too: the
    // entry is "pages" instead of "thumbnail pages".
    EXPECT_TRUE(build.IdleHandler());
    EXPECT_EQ(window.output->numpages, 15);
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"status 2: Page 1 of 15 ...", "last page", "page check", "pages"}));
    EXPECT_TRUE(build.IdleHandler()); // nothing more to do
}

// Requests made while the engine yields inside a pass wait for its end; the window then
// runs them, or closes when it was asked to.
TEST_F(ChartBuildTest, RequestsDuringAYieldRunOnceThePassIsOver)
{
    struct Case {
        const char* what;
        std::function<void(TChartBuild&)> request;
        int builds; // after the waiting work ran
        int passes; // layout passes after the waiting work ran
        bool closes;
    } const cases[] = {
        {"a rebuild", [](TChartBuild& b) { b.RunBuilder(); }, 2, 2, false},
        {"a new layout", [](TChartBuild& b) { b.RunLayouter(); }, 1, 2, false},
        {"closing", [](TChartBuild& b) { b.closeWhenDone(); }, 1, 1, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own window, page commands and pipeline, so builds, passes and calls
        // start from zero.
        RecordingBuildHost host;
        TChartPageCommands hostPages{host};
        QStringList lines;
        test::ProbeHost yields;
        TChartBuild pipeline{host, hostPages, &yields, lines};
        host.output->enginehost = &pipeline.engineHost();
        bool asked = false;
        yields.probe = [&] {
            // The probe runs at each yield, so the flag keeps the request to a single one.
            if (!asked) {
                asked = true;
                EXPECT_TRUE(pipeline.busy()) << c.what;
                c.request(pipeline);
            }
            // True lets the pass go on; false would cancel it and hide what is tested here.
            return true;
        };
        pipeline.RunBuilder();
        // The request was made in mid-pass, yet the output was built just once: it was queued and
        // not run inside the pass.
        EXPECT_EQ(host.output->builds, 1) << c.what;
        ASSERT_EQ(host.waiting.size(), 1u) << c.what;
        // The postponed pass must run without the probe, so that the counts reflect just the one
        // request.
        yields.probe = nullptr;
        host.runWaiting();
        // A rebuild adds a build and a layout pass, giving 2 and 2. A new layout adds only a pass,
        // giving 1 and 2. Closing adds neither and ends with "close".
        EXPECT_EQ(host.output->builds, c.builds) << c.what;
        EXPECT_EQ(pipeline.layoutPasses(), c.passes) << c.what;
        EXPECT_EQ(host.calls.back() == "close", c.closes) << c.what;
    }
}

// A cancelled layout keeps its pages and says so; the next change builds the output anew.
TEST_F(ChartBuildTest, ACancelledLayoutIsReportedAndTheNextChangeBuildsAgain)
{
    engine.probe = [] { return false; };
    build.RunBuilder();
    EXPECT_EQ(window.output->builds, 1);
    // The pass stops at a yield before the tenth page. The exact page is left open, since it
    // depends on where the engine yields.
    EXPECT_LT(window.output->preparedpages, 10);
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "cancelled"), window.calls.end());
    EXPECT_TRUE(log.contains(QStringLiteral("RunLayouter cancelled")));
    // The cancelled state is cleared by the end of the pass; otherwise it could carry over into
    // the next one.
    EXPECT_FALSE(build.cancelled());

    engine.probe = nullptr;
    // Only a layout is asked for, yet builds goes from 1 to 2: after a cancelled pass the output
    // is built again before it is laid out.
    build.RunLayouter();
    EXPECT_EQ(window.output->builds, 2);
    EXPECT_EQ(window.output->preparedpages, 10);
}

} // namespace
} // namespace tuvo
