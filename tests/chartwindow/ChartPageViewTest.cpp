/*
 * Checks how the page view and the thumbnail strip draw pages, keep the current page in step and
 * report the user's choices. A test calls the drawing routine in the name of one of the two views,
 * or sets a page or zoom, and compares the log of the recording host. Work that the views put off
 * is collected by the host and runs only when a test calls it, which shows what happens during
 * painting and what after it.
 */
#include "charts/print/WexoPrintDocument.h"
#include "chartwindow/ChartPageView.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// A window on a report of five pages that records what its page view asks of it.
class RecordingViewHost final : public ChartPageViewHost {
public:
    TGraphOutput* shownOutput() const override { return output.get(); }
    bool showsTree() const override { return false; }
    bool contentsDrawable() const override { return drawable; }
    void renderTree(QPainter&, int page, const QRect&, QPoint, double, double, double, bool showselection,
                    bool hideshadows) override
    {
        calls.push_back("draw " + std::to_string(page) + (showselection ? " selection" : "")
                        + (hideshadows ? " flat" : ""));
    }
    bool handMode() const override { return hand; }
    THotButton hotButton() const override { return {}; }
    bool anyFrameSelected() const override { return selected; }
    void showSelectedFields() override { calls.push_back("fields"); }
    int shownPage() const override { return page; }
    void setShownPage(int p) override { page = p; }
    void PageCheck() override { calls.push_back("check " + std::to_string(page)); }
    void SetPanels() override { calls.push_back("panels"); }
    void pageChosen(int p, TPageSource from) override
    {
        page = p;
        calls.push_back("chosen " + std::to_string(p) + (from == TPageSource::PageView ? " in view" : " in strip"));
    }
    void zoomShown(int percent) override { zooms.push_back(percent); }
    bool buildCancelled() const override { return false; }
    // The work is kept and not run, so a test can look at the state in between and then run it by
    // hand.
    void later(const std::function<void()>& work) override { waiting.push_back(work); }

    std::unique_ptr<TGraphOutput> output = std::make_unique<test::FakeOutput>(5);
    bool drawable = true;
    bool hand = false;
    bool selected = false;
    int page = 1;
    std::vector<std::string> calls;
    std::vector<int> zooms;
    std::vector<std::function<void()>> waiting;
};

class ChartPageViewTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        document.Width = document.PaperWidth = 210;
        document.Height = document.PaperHeight = 297;
        document.NumPages = 5;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(views.splitter());
        window.resize(900, 600);
        window.show();
        views.pagesChanged(true);
    }
    // Draws page for the sender as a view would.
    void draw(QObject* sender, int page)
    {
        QImage image(50, 50, QImage::Format_ARGB32);
        QPainter painter(&image);
        views.renderPage(sender, painter, page, QPoint(0, 0), 1, 1, 1);
    }

    RecordingViewHost host;
    TWexoPrintDocument document;
    QWidget window;
    // Declared last because it is built from references to the three members above, and is
    // therefore destroyed before them.
    TChartPageView views{host, document, window};
};

// The selection is drawn only in the page view and only with the arrow tool; the hand tool also
// hides the shadows. When the contents are not drawable the tree is left out, but the selected
// fields are still brought up to date.
TEST_F(ChartPageViewTest, WhatAPageIsDrawnWith)
{
    using Calls = std::vector<std::string>;
    struct Case {
        const char* name;
        bool drawable, hand, selected, pageView;
        Calls calls;
    };
    const Case cases[] = {
        {"page view, selection", true, false, true, true, {"draw 2 selection", "fields"}},
        {"page view, nothing selected", true, false, false, true, {"draw 2", "fields"}},
        {"hand tool: no selection, no shadows", true, true, true, true, {"draw 2 flat", "fields"}},
        {"thumbnails: no selection", true, false, true, false, {"draw 2", "fields"}},
        {"printing or busy: paper only", false, false, true, true, {"fields"}},
    };
    for (const Case& c : cases) {
        host.drawable = c.drawable;
        host.hand = c.hand;
        host.selected = c.selected;
        host.calls.clear();
        // Indexes 0 to 4 put all five pages in sight, so the current page 1 needs no correction
        // and nothing is put off.
        views.page()->drawpagemin = 0;
        views.page()->drawpagemax = 4;
        draw(c.pageView ? static_cast<QObject*>(views.page()) : views.thumbnails(), 2);
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
    EXPECT_TRUE(host.waiting.empty());
}

// The shown page counts from 1 and the range in sight from 0. With 2 to 3 in sight, which are
// pages 3 and 4, page 1 moves to the nearest one, 3. With 0 to 1 in sight, page 5 moves to 2. Page
// 2 lies within 0 to 3 and stays.
TEST_F(ChartPageViewTest, TheCurrentPageStaysAmongThePagesInSight)
{
    struct Case {
        int shown, first, last; // pages from 1, the pages in sight from 0
        int after;
    };
    const Case cases[] = {{1, 2, 3, 3}, {5, 0, 1, 2}, {2, 0, 3, 2}};
    for (const Case& c : cases) {
        host.page = c.shown;
        host.calls.clear();
        host.waiting.clear();
        views.page()->drawpagemin = c.first;
        views.page()->drawpagemax = c.last;
        draw(views.page(), 1);
        EXPECT_EQ(host.page, c.after) << c.shown;
        if (c.after == c.shown) {
            EXPECT_TRUE(host.waiting.empty());
            continue;
        }
        // Entry 0 is the drawing of page 1. The check names the new page, so the host's page was
        // set before the check was asked for.
        EXPECT_EQ(host.calls[1], "check " + std::to_string(c.after));
        // The toolbar follows once the painting is done.
        ASSERT_EQ(host.waiting.size(), 1u);
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "panels"), 0);
        host.waiting[0]();
        EXPECT_EQ(host.calls.back(), "panels");
    }
}

// Showing a page marks it in both views, whichever part of the window asked for it. A change made
// in one view is reported with that view as its source, so the host can tell the page view from
// the strip.
TEST_F(ChartPageViewTest, BothViewsMarkThePageAndTellWhereTheUserWent)
{
    views.showPage(3, TPageSource::Elsewhere);
    EXPECT_EQ(views.page()->CurrentPage(), 3);
    EXPECT_EQ(views.thumbnails()->CurrentPage(), 3);
    host.page = 3;
    host.calls.clear();
    views.page()->SetCurrentPage(4);
    views.thumbnails()->SetCurrentPage(2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"chosen 4 in view", "chosen 2 in strip"}));
    // Marking the page the window already shows tells nothing.
    host.calls.clear();
    views.markPage(2);
    EXPECT_TRUE(host.calls.empty());
}

// A zoom of 1.414 is reported as 141 percent. The page view is hidden when the window leaves it
// only 10 pixels beside the left panel. Without the thumbnails even a width of 30 is enough to
// show it, since the strip no longer takes its share.
TEST_F(ChartPageViewTest, ZoomsAreShownAndThePageViewGivesWayInANarrowWindow)
{
    views.setPageZoom(1.414);
    EXPECT_DOUBLE_EQ(views.pageZoom(), 1.414);
    EXPECT_EQ(host.zooms, std::vector<int>{141});
    EXPECT_GT(views.pageFitZoom(), 0);

    views.fitToWindow(window.width());
    EXPECT_TRUE(views.page()->isVisible());
    views.fitToWindow(views.leftPanel()->width() + 10);
    EXPECT_FALSE(views.page()->isVisible());
    views.showThumbnails(false);
    views.fitToWindow(30);
    EXPECT_TRUE(views.page()->isVisible());
}

} // namespace
} // namespace tuvo
