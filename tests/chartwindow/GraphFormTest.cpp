/*
 * Tests a TGraphForm as its user meets it: building and laying out, turning the paper, preparing
 * pages, zooming, scrolling, paging, dragging margins, changing the language and closing. open()
 * moves a fake output into a window, shows it and usually builds it; the test then works through
 * actions, keys, status bar panels or the page view and reads curpage, the panel texts and the
 * counters of the fakes. A build prepares a first batch of pages, and IdleHandler() adds the rest
 * one at a time; until the end is reached numpages stays -1. Where a ProbeHost is passed, its
 * probe runs test code in the middle of a pass, whenever the engine yields.
 */
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "controls/ElidingLabel.h"
#include "controls/WexoOfficeZoom.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/IdleScheduler.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace tuvo {
namespace {

using test::FakeOutput;
using test::FakePrinter;
using test::ProbeHost;

// Holds the fakes and the windows of one test. The tests use the status bar panels by number: 0
// first page, 1 previous, 2 page text, 3 next, 4 last, 5 document size, 6 note of the written
// file, 7 zoom text, 9 whole page.
class GraphFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        auto fake = std::make_unique<FakePrinter>();
        // The plain pointers printer and ui are taken before the fakes are handed over; they serve
        // to script answers and read counters and are good until TearDown() uninstalls the fakes.
        printer = fake.get();
        installPrinterBackend(std::move(fake));
        auto services = std::make_unique<test::ScriptedUiServices>();
        ui = services.get();
        installUiServices(std::move(services));
    }
    void TearDown() override
    {
        // The windows go first, while the services and the printer they were opened with are still
        // installed.
        windows.clear();
        installUiServices(nullptr);
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }
    // A window on the output, shown at a fixed size and built.
    TGraphForm& open(std::unique_ptr<TGraphOutput> made, EngineHost* host = nullptr, bool build = true)
    {
        // Points to the output of the window opened last, so a test with two windows must save it
        // in between. It is null for an output that is no FakeOutput; the section jump test keeps
        // a pointer of its own to its book.
        output = dynamic_cast<FakeOutput*>(made.get());
        windows.push_back(std::make_unique<TGraphForm>(std::move(made), host));
        TGraphForm& window = *windows.back();
        window.resize(1000, 700);
        window.show();
        // Without the build a test can set its probe before the very first pass runs.
        if (build)
            window.RunBuilder();
        return window;
    }
    // Makes an output laid out as a tree, with automatic orientation on. The extent function is
    // given the paper's width and height and answers with the size of the tree, so a case can make
    // the tree depend on how the paper lies.
    static std::unique_ptr<FakeOutput> tree(std::function<QSizeF(double, double)> extent)
    {
        auto made = std::make_unique<FakeOutput>();
        made->graphtype = gtAncestors;
        made->rendersettings->AutoOrientation = true;
        made->treeExtent = std::move(extent);
        return made;
    }

    FakePrinter* printer = nullptr;
    test::ScriptedUiServices* ui = nullptr;
    FakeOutput* output = nullptr;
    std::vector<std::unique_ptr<TGraphForm>> windows;
};

TEST_F(GraphFormTest, ATreeTurnsThePrinterWhenTheOtherWayNeedsFewerSheets)
{
    struct Case {
        const char* what;
        bool printerPresent;
        std::function<QSizeF(double, double)> extent;
        // Orientation 1 is upright and 2 is across. For 550 x 300 mm the sheets are three by two
        // on 210 x 297 paper and two by two on 297 x 210, hence 6 against 4. In the flip-flop row
        // the upright pass asks for across, the across pass asks for upright, and the third pass
        // is kept: the printer is back at 1 after two turns, while the document still shows the
        // paper across.
        int passes, turns, orientation;
        QSizeF documentPaper;
    } const cases[] = {
        // 6 sheets upright, 4 across: turned once, laid out again.
        {"fewer across", true, [](double, double) { return QSizeF(550, 300); }, 2, 1, 2, {297, 210}},
        // Each paper prefers the other: the third pass is final.
        {"flip-flop",
         true,
         [](double w, double h) { return w < h ? QSizeF(550, 300) : QSizeF(300, 550); },
         3,
         2,
         1,
         {297, 210}},
        // No printer: the preview shows the turned paper after one pass.
        {"no printer", false, [](double, double) { return QSizeF(550, 300); }, 1, 0, 1, {297, 210}},
        // As many sheets either way: nothing turns.
        {"even", true, [](double, double) { return QSizeF(500, 400); }, 1, 0, 1, {210, 297}},
    };
    for (const Case& c : cases) {
        // The rows share one printer, so its orientation and its count of turns are set back
        // before each window opens.
        printer->present = c.printerPresent;
        printer->orient = 1;
        printer->turns = 0;
        TGraphForm& window = open(tree(c.extent));
        EXPECT_TRUE(window.IsTreeGraph()) << c.what;
        EXPECT_EQ(window.layoutPasses(), c.passes) << c.what;
        EXPECT_EQ(printer->turns, c.turns) << c.what;
        EXPECT_EQ(printer->orient, c.orientation) << c.what;
        EXPECT_EQ(QSizeF(window.printDocument().PaperWidth, window.printDocument().PaperHeight),
                  c.documentPaper)
            << c.what;
        // A tree counts as a single page however many sheets it takes, so the next-page action is
        // hidden, not just disabled.
        EXPECT_FALSE(window.action(QStringLiteral("PreviewPageNext"))->isVisible()) << c.what;
        EXPECT_EQ(window.statusBar().panelText(5), QStringLiteral("%1 x %2 mm")
                                           .arg(qRound(window.printDocument().Width))
                                           .arg(qRound(window.printDocument().Height)));
    }
}

// The note of the file just written gives way to the other panels: in a narrow window the
// page size still shows whole, and the note is cut in the middle with its file's name in
// view and in full in its tooltip.
TEST_F(GraphFormTest, TheWrittenNoteLeavesTheOtherPanelsWhole)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>());
    // Made narrow, with a long folder and file name, so that the note cannot fit beside the other
    // panels.
    window.resize(640, 500);
    const QString folder = test::freshFolder(
        QStringLiteral("a folder with a name long enough to fill the status bar of a window"));
    const QString file = folder + QStringLiteral("/Ancestors of Thomas Johann Josef Kovacs.pdf");
    ASSERT_TRUE(window.SaveAsPDF(file));
    // Lets the status bar lay itself out before the widths are measured.
    QApplication::processEvents();
    const QString note = window.statusBar().panelText(6);
    EXPECT_TRUE(note.startsWith(QStringLiteral("Written: "))) << qPrintable(note);
    QLabel* size = nullptr;
    TElidingLabel* written = nullptr;
    // The labels are found by their text. The note's label still returns the whole note from
    // text() although it paints a shortened one, so the comparison works on a cut label too.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == window.statusBar().panelText(5))
            size = label;
        if (label->text() == note)
            written = dynamic_cast<TElidingLabel*>(label);
    }
    ASSERT_NE(size, nullptr);
    ASSERT_NE(written, nullptr);
    // The space inside the size label is at least as wide as its text, so nothing of it is cut
    // off.
    EXPECT_GE(size->contentsRect().width(), size->fontMetrics().horizontalAdvance(size->text()));
    EXPECT_TRUE(written->isElided());
    EXPECT_EQ(written->toolTip(), note);
    // The bar must not ask for more width than the window has; otherwise a long note would force
    // the window wider.
    EXPECT_LE(window.findChild<QWidget*>(QStringLiteral("AdvOfficeStatusBar1"))->minimumSizeHint().width(),
              window.width());
}

TEST_F(GraphFormTest, ALongReportShowsTenPagesAndPreparesOneMorePerIdleTurn)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(250));
    // The first batch is ten pages. The end has not been seen, so numpages is -1 and the status
    // bar shows a question mark for the total.
    EXPECT_EQ(output->preparedpages, 10);
    EXPECT_EQ(output->numpages, -1);
    EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page 1 of ?"));
    EXPECT_TRUE(window.action(QStringLiteral("PreviewPageNext"))->isEnabled());
    EXPECT_TRUE(window.statusBar().panelEnabled(3));
    EXPECT_FALSE(window.statusBar().panelEnabled(0));
    EXPECT_TRUE(window.leftPanel()->isVisible());

    // IdleHandler() returns false while pages are left to prepare and true once there are none;
    // each turn adds one page.
    EXPECT_FALSE(window.IdleHandler());
    EXPECT_EQ(output->preparedpages, 11);
    EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page 1 of 11 ..."));
    EXPECT_TRUE(window.action(QStringLiteral("PreviewPageNext"))->isEnabled());
    // Going from 10 to 250 pages takes 240 turns. The first one ran above and is counted here; the
    // last one returns true, ends the loop and is not counted, which leaves 239.
    int turns = 1;
    while (!window.IdleHandler())
        ++turns;
    EXPECT_EQ(turns, 239);
    EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page 1 of 250"));
    EXPECT_EQ(window.printDocument().NumPages, 250);
    EXPECT_TRUE(window.IdleHandler()); // nothing left
}

TEST_F(GraphFormTest, TheCurrentPageFollowsARebuildThatLeavesFewerPages)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(60));
    // Set directly, without moving the views; the next pass takes it up. That pass wants pages up
    // to 40 but meets the end at 12, so the total is known at once and the current page drops to
    // 12.
    window.curpage = 40;
    output->total = 12;
    window.RunBuilder();
    EXPECT_EQ(output->numpages, 12);
    EXPECT_EQ(window.curpage, 12);
    EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page 12 of 12"));
    EXPECT_FALSE(window.action(QStringLiteral("PreviewPageNext"))->isEnabled());
    // A long one is prepared up to the current page at once.
    output->total = 60;
    window.curpage = 40;
    // With the current page at 40 the first batch reaches 40 instead of the usual ten, so the page
    // stays where it was.
    window.RunLayouter();
    EXPECT_EQ(output->preparedpages, 40);
    EXPECT_EQ(window.curpage, 40);
}

TEST_F(GraphFormTest, AOnePageListHidesTheThumbnails)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(1));
    EXPECT_FALSE(window.leftPanel()->isVisible());
    // With one page there is nowhere to go, so the page text is no button and a click on it opens
    // no page box.
    EXPECT_FALSE(window.statusBar().panelIsButton(2));
    EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page 1 of 1"));
    window.statusBar().panelClick(2);
    EXPECT_FALSE(window.statusBar().pageEditBox()->isVisible());
}

TEST_F(GraphFormTest, ZoomStaysWithinItsLimits)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(3));
    TWexoPrintPreview& view = *window.pageView();
    // A zoom step is a factor of 1.414: 8.0 would become about 11.3 and stops at 10, and 0.012
    // would become about 0.0085 and stops at 0.01.
    view.SetZoom(8.0);
    window.pageCommands().PreviewZoomInExecute();
    EXPECT_DOUBLE_EQ(view.Zoom(), 10.0);
    view.SetZoom(0.012);
    window.pageCommands().PreviewZoomOutExecute();
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.01);

    // The slider's range, 10 to 500 percent, is narrower than the view's: 5 is raised to 10, and
    // the view follows to 0.1.
    window.statusBar().zoomSlider()->SetPosition(5);
    EXPECT_EQ(window.statusBar().zoomSlider()->Position(), 10);
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.1);
    EXPECT_EQ(window.statusBar().panelText(7), QStringLiteral("10%"));

    // The page fit goes through the slider, so the zoom becomes a whole percent and not the exact
    // fitting factor.
    window.statusBar().panelClick(9);
    EXPECT_EQ(window.statusBar().zoomSlider()->Position(), qRound(view.ZoomFactorPageFit(1, 1) * 100));
    EXPECT_DOUBLE_EQ(view.Zoom(), window.statusBar().zoomSlider()->Position() / 100.0);

    // Keys of the window's actions.
    window.activateWindow();
    // Shortcuts of a window reach its actions only while it is active, so the test waits for that
    // before it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view.setFocus();
    const double before = view.Zoom();
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(view.Zoom(), before * 1.414, 1e-6);

    // The zoom box shows every zoom; beyond its range the slider waits at its end and the
    // zoom stays as the keys made it.
    window.statusBar().zoomSlider()->SetPosition(100);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(window.statusBar().panelText(7), QStringLiteral("141%"));
    EXPECT_EQ(window.statusBar().zoomSlider()->Position(), 141);
    // Four more steps after the first make 1.414 to the fifth power, about 5.65. The slider stops
    // at 500 and must not pull the zoom back to its own end.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(view.Zoom(), std::pow(1.414, 5), 1e-6);
    EXPECT_EQ(window.statusBar().panelText(7), QStringLiteral("565%"));
    EXPECT_EQ(window.statusBar().zoomSlider()->Position(), 500);
    // One step down from 565 percent gives 400. Had the zoom been taken from the slider's 500, it
    // would show about 354.
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(window.statusBar().panelText(7), QStringLiteral("400%"));
    QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window.statusBar().panelText(7), QStringLiteral("%1%").arg(window.statusBar().zoomSlider()->Position()));
    EXPECT_DOUBLE_EQ(view.Zoom(), window.statusBar().zoomSlider()->Position() / 100.0);
}

// Turning a report's paper to landscape makes its page wider than the view at 100 %: the
// scroll bar reaches the page's right edge.
TEST_F(GraphFormTest, AWiderPaperCanBeScrolledToItsRightEdge)
{
    TGraphForm& list = open(std::make_unique<FakeOutput>(3));
    list.resize(1000, 700);
    QApplication::processEvents();
    TWexoPrintPreview& view = *list.pageView();
    view.SetZoom(1.0);
    list.action(QStringLiteral("PageLandscape"))->trigger();
    // Lets the new layout and the scroll bar ranges settle before they are measured.
    QApplication::processEvents();
    ASSERT_EQ(printer->orient, 2);
    // The page has to be wider than the view for the scroll bar checks below to mean anything.
    ASSERT_GT(view.TotalPixelWidth(), view.viewport()->width());
    EXPECT_GE(view.horizontalScrollBar()->maximum() + view.viewport()->width(), view.TotalPixelWidth());
    // At the far end, scroll position and view width add up to the total width exactly: no part of
    // the page is out of reach and no empty space lies beyond it.
    view.SetScrollHPosition(view.horizontalScrollBar()->maximum());
    EXPECT_EQ(view.ScrollHPosition() + view.viewport()->width(), view.TotalPixelWidth());
}

TEST_F(GraphFormTest, TheWheelScrollsListsAndZoomsTrees)
{
    TGraphForm& list = open(std::make_unique<FakeOutput>(12));
    TWexoPrintPreview& listView = *list.pageView();
    const double listZoom = listView.Zoom();
    // One notch of the wheel towards the user, sent to the viewport, where a scroll area receives
    // its wheel events. A list moves by 120 pixels and keeps its zoom.
    QWheelEvent down(QPointF(100, 100), QPointF(100, 100), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(listView.viewport(), &down);
    EXPECT_EQ(listView.ScrollVPosition(), 120);
    EXPECT_DOUBLE_EQ(listView.Zoom(), listZoom);

    TGraphForm& chart = open(tree([](double, double) { return QSizeF(550, 300); }));
    TWexoPrintPreview& view = *chart.pageView();
    // The same notch on a tree changes the zoom instead, here to 1.12, and the slider follows to
    // 112.
    chart.pageCommands().FormMouseWheel(120);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.12);
    EXPECT_EQ(chart.statusBar().zoomSlider()->Position(), 112);
    // Enough notches to run into the limit. The wheel stops at 5.0 and 0.1, the ends of the
    // slider, not at the 10 and 0.01 that the zoom commands can reach.
    for (int i = 0; i < 40; ++i)
        chart.pageCommands().FormMouseWheel(120);
    EXPECT_DOUBLE_EQ(view.Zoom(), 5.0);
    for (int i = 0; i < 80; ++i)
        chart.pageCommands().FormMouseWheel(-120);
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.1);
}

TEST_F(GraphFormTest, ThePageBoxGoesToTheTypedPage)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(12));
    window.statusBar().panelClick(2);
    EXPECT_FALSE(window.statusBar().pageEditBox()->isVisible()); // still counting
    // Twelve pages are more than the first batch, so the total is unknown until this call; only
    // then does the page text act as a button.
    window.PrepareAllPages();
    window.statusBar().panelClick(2);
    ASSERT_TRUE(window.statusBar().pageEditBox()->isVisible());
    QLineEdit& edit = *window.statusBar().pageEdit();
    // Text that is no number and the number of the page already shown both leave the page alone
    // and the box open. 999 is cut to the last page, 12, and closes the box.
    struct Step {
        const char* typed;
        int page;
        bool open;
    } const steps[] = {{"abc", 1, true}, {"1", 1, true}, {"999", 12, false}};
    for (const Step& s : steps) {
        window.statusBar().panelClick(2);
        edit.setText(QString::fromLatin1(s.typed));
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(window.curpage, s.page) << s.typed;
        EXPECT_EQ(window.statusBar().pageEditBox()->isVisible(), s.open) << s.typed;
    }
}

TEST_F(GraphFormTest, AMarginDraggedBelowThePrintersBorderStopsThere)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(3));
    const int passes = window.layoutPasses();
    // 2.0 lies below the printer's 4.2, so 4.2 goes into the document as well as into the
    // settings. Setting a margin by hand also turns AutoMinMargins off and costs one layout pass.
    window.printDocument().SetLeftMargin(2.0); // what a drag in the page view does
    EXPECT_DOUBLE_EQ(output->rendersettings->LeftMargin, 4.2);
    EXPECT_DOUBLE_EQ(window.printDocument().LeftMargin(), 4.2);
    EXPECT_FALSE(output->rendersettings->AutoMinMargins);
    EXPECT_EQ(window.layoutPasses(), passes + 1);
    // A margin set to the value it already has starts no pass.
    window.printDocument().SetLeftMargin(4.2);
    EXPECT_EQ(window.layoutPasses(), passes + 1);
    window.printDocument().SetTopMargin(10.0); // the layout's value
    EXPECT_EQ(window.layoutPasses(), passes + 1);
}

TEST_F(GraphFormTest, AMarginArrowDraggedWithTheMouse)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(3));
    TWexoPrintPreview& view = *window.pageView();
    view.SetZoom(1.0);
    const QPoint o = view.PageOffset(0);
    const double dpmm = view.horzdpmm();
    // The left margin is 10 mm here, so its marker stands 10 mm right of the page's edge, 13
    // pixels above the page. The press has to hit it for the tracking mode to become tmLeftMargin.
    const QPoint arrow(o.x() + qRound(10 * dpmm), o.y() - 13); // the left margin's marker
    QWidget* port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, arrow);
    EXPECT_EQ(view.TrackMode(), TTrackMode::tmLeftMargin);
    // Built by hand so that the move event carries the pressed left button in its button state, as
    // a real drag does.
    QMouseEvent move(QEvent::MouseMove, QPointF(o.x() + 30 * dpmm, arrow.y()),
                     port->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(qRound(o.x() + 30 * dpmm), arrow.y()));
    // The mouse moves in whole pixels, so the margin comes out near 30 mm, not exactly there.
    EXPECT_NEAR(output->rendersettings->LeftMargin, 30.0, 0.5);
}

TEST_F(GraphFormTest, ScrollingMakesTheFirstPageInViewCurrent)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(12));
    TWexoPrintPreview& view = *window.pageView();
    view.SetZoom(0.2);
    // Starts from another page with the views in step, so that the change to 7 must come from the
    // scrolling.
    window.curpage = 3;
    window.PageCheck();
    // Page offsets count from 0 and are relative to the view, so index 6 is page 7. The scroll
    // ends 5 pixels below its top edge, which leaves page 7 topmost.
    view.SetScrollVPosition(view.ScrollVPosition() + view.PageOffset(6).y() + 5);
    (void)view.grab();
    EXPECT_EQ(window.curpage, 7);
    EXPECT_EQ(view.CurrentPage(), 7);
    EXPECT_EQ(window.thumbnails()->CurrentPage(), 7);
}

TEST_F(GraphFormTest, NavigationByActionsAndPanels)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(30));
    window.statusBar().panelClick(3);
    EXPECT_EQ(window.curpage, 2);
    // Going to the last page prepares the remaining ones first, which is why numpages is known
    // afterwards and the next-page panel goes off.
    window.statusBar().panelClick(4);
    EXPECT_EQ(window.curpage, 30);
    EXPECT_EQ(output->numpages, 30);
    EXPECT_FALSE(window.statusBar().panelEnabled(3));
    window.statusBar().panelClick(1);
    EXPECT_EQ(window.curpage, 29);
    window.statusBar().panelClick(0);
    EXPECT_EQ(window.curpage, 1);
    // On the first page a step back changes nothing.
    window.pageCommands().PreviewPagePrevExecute();
    EXPECT_EQ(window.curpage, 1);
    window.thumbnails()->SetCurrentPage(5); // a click on a thumbnail
    EXPECT_EQ(window.curpage, 5);
    EXPECT_EQ(window.pageView()->CurrentPage(), 5);
}

// The page keys of the window's actions page through a report from the page view.
TEST_F(GraphFormTest, PageKeysPageThroughAReport)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(30));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TWexoPrintPreview& view = *window.pageView();
    view.setFocus();
    // The steps run in one go through the same window: paging stops at both ends, and Ctrl+End
    // counts the pages that were not prepared yet.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } const steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2},  {Qt::Key_PageDown, Qt::NoModifier, 3},
        {Qt::Key_PageUp, Qt::NoModifier, 2},    {Qt::Key_End, Qt::ControlModifier, 30},
        {Qt::Key_PageDown, Qt::NoModifier, 30}, {Qt::Key_Home, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::NoModifier, 1},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_EQ(window.curpage, step.page)
            << QKeySequence(step.key | step.modifiers).toString().toStdString();
        EXPECT_EQ(view.CurrentPage(), step.page);
        EXPECT_EQ(window.thumbnails()->CurrentPage(), step.page);
        // The total reads as a question mark until Ctrl+End has brought the count to its end, and
        // as 30 from then on.
        EXPECT_EQ(window.statusBar().panelText(2),
                  QStringLiteral("Page %1 of %2")
                      .arg(step.page)
                      .arg(output->numpages < 0 ? QStringLiteral("?") : QString::number(output->numpages)));
    }
    EXPECT_EQ(output->numpages, 30);
}

// The page buttons, the status text, the page box and both previews count the same pages.
// A tree printed on several sheets is still one page (its poster): every page button is off
// and a click on one changes nothing; a report's buttons page through its pages.
TEST_F(GraphFormTest, PageButtonsStatusAndPreviewsCountTheSamePages)
{
    struct Case {
        const char* what;
        bool tree;
        int pages;     // what the status bar and both previews count
        int afterNext; // the page after a click on the next-page button
        const char* statusAfterLast;
    } const cases[] = {
        {"tree on six sheets", true, 1, 1, "Page 1 of 1"},
        {"report of three pages", false, 3, 2, "Page 3 of 3"},
    };
    for (const Case& c : cases) {
        // A tree may turn the shared printer, so every row starts with it upright.
        printer->present = true;
        printer->orient = 1;
        TGraphForm& window = c.tree ? open(tree([](double, double) { return QSizeF(500, 700); }))
                                    : open(std::make_unique<FakeOutput>(3));
        // Prepares the remaining pages, so that the totals compared below are final.
        while (!window.IdleHandler()) {
        }
        if (c.tree) {
            // The tree has to spread over several sheets, or its single page would prove nothing.
            ASSERT_GT(window.printDocument().PagesWide() * window.printDocument().PagesHigh(), 1) << c.what;
        }
        EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page 1 of %1").arg(c.pages)) << c.what;
        EXPECT_EQ(window.printDocument().NumPages, c.pages) << c.what;
        const bool more = c.pages > 1;
        for (int panel : {3, 4})
            EXPECT_EQ(window.statusBar().panelButton(panel)->isEnabled(), more) << c.what << " panel " << panel;
        for (int panel : {0, 1})
            EXPECT_FALSE(window.statusBar().panelButton(panel)->isEnabled()) << c.what << " panel " << panel;
        EXPECT_EQ(window.action(QStringLiteral("PreviewPageNext"))->isEnabled(), more) << c.what;
        EXPECT_EQ(window.statusBar().panelIsButton(2), more) << c.what;

        // The click goes to the button widget itself and not through panelClick(), so a disabled
        // button swallows it as it would for a user.
        QTest::mouseClick(window.statusBar().panelButton(3), Qt::LeftButton);
        EXPECT_EQ(window.curpage, c.afterNext) << c.what;
        EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page %1 of %2").arg(c.afterNext).arg(c.pages))
            << c.what;
        EXPECT_EQ(window.pageView()->CurrentPage(), c.afterNext) << c.what;
        EXPECT_EQ(window.thumbnails()->CurrentPage(), c.afterNext) << c.what;

        // On the last page next and last are off; first and previous are on just where there is
        // more than one page.
        QTest::mouseClick(window.statusBar().panelButton(4), Qt::LeftButton);
        EXPECT_EQ(window.statusBar().panelText(2), QLatin1String(c.statusAfterLast)) << c.what;
        EXPECT_EQ(window.thumbnails()->CurrentPage(), window.curpage) << c.what;
        for (int panel : {3, 4})
            EXPECT_FALSE(window.statusBar().panelButton(panel)->isEnabled()) << c.what << " panel " << panel;
        for (int panel : {0, 1})
            EXPECT_EQ(window.statusBar().panelButton(panel)->isEnabled(), more) << c.what << " panel " << panel;

        QTest::mouseClick(window.statusBar().panelButton(0), Qt::LeftButton);
        EXPECT_EQ(window.curpage, 1) << c.what;
    }
}

// The current page's thumbnail is in sight with the page number printed under it, however
// the user got there: the next-page button, the last-page button, a click on a thumbnail
// or a jump into a book section whose pages are not counted yet.
TEST_F(GraphFormTest, TheCurrentThumbnailShowsWholeWithItsNumber)
{
    // Measures in the thumbnail view's own pixels. The band is the room under the page for its
    // number and grows with the strip's zoom; a thumbnail counts as whole when its top is not
    // above the view and page plus band end within it.
    auto wholeInSight = [](TGraphForm& window) {
        TWexoPrintPreview& strip = *window.thumbnails();
        const QPoint o = strip.PageOffset(window.curpage - 1);
        const int band = qRound(80.0 * strip.vertdpmm() * strip.Zoom() * 2 / 3);
        const int bottom = o.y() + strip.geometry().PagePixelHeight() + band;
        return o.y() >= 0 && bottom <= strip.viewport()->height();
    };
    TGraphForm& window = open(std::make_unique<FakeOutput>(30));
    // Made lower, so that thumbnails soon lie outside the strip and it has to scroll to keep the
    // current one in sight.
    window.resize(1000, 520);
    QCoreApplication::processEvents();
    for (int step = 0; step < 4; ++step) {
        window.statusBar().panelClick(3);
        EXPECT_TRUE(wholeInSight(window)) << "next to page " << window.curpage;
    }
    window.statusBar().panelClick(4);
    EXPECT_EQ(window.curpage, 30);
    EXPECT_TRUE(wholeInSight(window)) << "last page";
    window.statusBar().panelClick(0);
    EXPECT_TRUE(wholeInSight(window)) << "first page";

    auto made = std::make_unique<test::FakeBook>(std::initializer_list<int>{4, 25, 6});
    TGraphForm& book = open(std::move(made));
    book.resize(1000, 520);
    QCoreApplication::processEvents();
    // The last section begins on page 30, after 4 + 25 pages, far beyond the ten prepared so far.
    book.JumpToSection(2);
    EXPECT_EQ(book.curpage, 30);
    EXPECT_TRUE(wholeInSight(book)) << "jump to the last section";
    book.JumpToSection(1);
    EXPECT_TRUE(wholeInSight(book)) << "jump back";
}

TEST_F(GraphFormTest, AJumpToASectionCountsTheSectionsBeforeIt)
{
    auto made = std::make_unique<test::FakeBook>(std::initializer_list<int>{4, 25, 6});
    test::FakeBook* book = made.get();
    TGraphForm& window = open(std::move(made));
    // The first ten pages are the whole first section and six pages of the second, so the length
    // of the second is still open at -1.
    ASSERT_EQ(book->preparedpages, 10);
    ASSERT_EQ(book->sectionlist[1]->numpages, -1);
    // The middle section is not counted yet: it is prepared to its end first.
    window.JumpToSection(2);
    EXPECT_EQ(book->sectionlist[1]->numpages, 25);
    EXPECT_EQ(window.curpage, 30);
    window.JumpToSection(1);
    EXPECT_EQ(window.curpage, 5);
    window.JumpToSection(0);
    EXPECT_EQ(window.curpage, 1);
}

TEST_F(GraphFormTest, TheWindowSpeaksGermanAndEnglish)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(8));
    // The window is built anew right after the change, when the event loop comes round.
    const auto change = [&](TLanguages lng) {
        // The language has to be set before the event is sent, and the event loop has to run after
        // it, because the window puts off its rebuilding until then.
        setLanguage(lng);
        QEvent event(QEvent::LanguageChange);
        QApplication::sendEvent(&window, &event);
        QCoreApplication::processEvents();
    };
    change(lngGERMAN);
    EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Seite 1 von 8"));
    EXPECT_EQ(window.action(QStringLiteral("PreviewPageNext"))->text(), QStringLiteral("Nächste Seite"));
    // Changing back shows that the texts follow the language again after a first rebuild.
    change(lngENGLISH);
    EXPECT_EQ(window.statusBar().panelText(2), QStringLiteral("Page 1 of 8"));
    EXPECT_EQ(window.action(QStringLiteral("PreviewZoomFit"))->text(), QStringLiteral("Page"));
}

TEST_F(GraphFormTest, IdleTurnsServeOneWindowAfterTheOtherAndNoneDuringAYield)
{
    ProbeHost host;
    TGraphForm& first = open(std::make_unique<FakeOutput>(13), &host);
    // Saved because the next open() points output at the second window's.
    FakeOutput* firstOutput = output;
    TGraphForm& second = open(std::make_unique<FakeOutput>(14), &host);
    FakeOutput* secondOutput = output;
    TIdleScheduler scheduler([&] { return QList<ChartWindowPort*>{&first, &second}; });
    // The turns bring the first window to 11, 12 and 13 pages. The third finishes it and in the
    // same turn takes the second window from 10 to 11.
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_TRUE(scheduler.runOnce());
    // The turn that finishes the first window goes on to the second.
    EXPECT_EQ(firstOutput->numpages, 13);
    EXPECT_EQ(secondOutput->preparedpages, 11);
    // A turn that comes while the engine yields serves nobody.
    int servedInside = -1;
    host.probe = [&] {
        // Counted inside the probe, so the page the outer turn is preparing does not enter the
        // difference.
        const int before = first.GraphOutput()->preparedpages + second.GraphOutput()->preparedpages;
        scheduler.runOnce();
        servedInside = first.GraphOutput()->preparedpages + second.GraphOutput()->preparedpages - before;
        return true;
    };
    EXPECT_TRUE(scheduler.runOnce());
    EXPECT_EQ(servedInside, 0);
    EXPECT_EQ(secondOutput->preparedpages, 12);
    host.probe = nullptr;
    // This turn brings the second window to 13 pages and still reports work; the next one prepares
    // its last page, 14, and returns false.
    EXPECT_TRUE(scheduler.runOnce());
    EXPECT_FALSE(scheduler.runOnce());
}

TEST_F(GraphFormTest, ACommandDuringAYieldWaitsForThePass)
{
    ProbeHost host;
    TGraphForm& window = open(std::make_unique<FakeOutput>(5), &host);
    const int builds = output->builds;
    // The probe runs at every yield; the flag keeps it to a single request, however often the
    // engine yields.
    bool asked = false;
    host.probe = [&] {
        if (!asked) {
            asked = true;
            window.RunBuilder(); // a change arriving while the engine yields
            // The one build counted is the outer pass still running; the call inside it returned
            // without starting another.
            EXPECT_EQ(output->builds, builds + 1);
            // The views paint on, without the contents the engine is working on.
            const std::size_t rendered = output->rendered.size();
            (void)window.pageView()->grab();
            EXPECT_EQ(output->rendered.size(), rendered);
        }
        return true;
    };
    window.RunBuilder();
    EXPECT_EQ(output->builds, builds + 1);
    // The outer pass is over. With the probe gone, the event loop gets its turn and runs the build
    // that was held back, the second since the baseline.
    host.probe = nullptr;
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(output->builds, builds + 2);
}

TEST_F(GraphFormTest, ACancelledLayoutKeepsItsPagesAndSaysSo)
{
    ProbeHost host;
    // Opened without building, so that the probe can cancel the window's very first pass.
    TGraphForm& window = open(std::make_unique<FakeOutput>(40), &host, false);
    // False tells the engine to stop. It gets that answer once the yield count has reached 4, and
    // the three pages prepared by then are kept.
    host.probe = [&] { return host.yields < 4; };
    window.RunBuilder();
    EXPECT_EQ(output->preparedpages, 3);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, getLNG(30301));
    EXPECT_TRUE(window.GraphOutput());
    host.probe = nullptr;
    const int builds = output->builds;
    // A cancelled pass does not count as built: the layouter alone would normally do here, but it
    // runs the builder again and reaches the usual ten pages.
    window.RunLayouter(); // the next change builds again
    EXPECT_EQ(output->builds, builds + 1);
    EXPECT_EQ(output->preparedpages, 10);
}

TEST_F(GraphFormTest, AnUnreadableLayoutFileIsReportedOnce)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(2));
    const int builds = output->builds;
    // The name is given without its ending, and the message shows it with the ending added. The
    // failure stops neither the build nor the new layout name.
    window.LoadLayoutFromFile(QStringLiteral("No such layout"));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("No such layout.TuvoReportLayout")));
    EXPECT_EQ(output->builds, builds + 1);
    EXPECT_EQ(output->LayoutName, QStringLiteral("No such layout"));
}

TEST_F(GraphFormTest, ClosingAModifiedLayoutAsks)
{
    TGraphForm& window = open(std::make_unique<FakeOutput>(2));
    output->LayoutModified = true;
    // The answer is put in place before close(), which asks in the middle of the call. Answering
    // no lets the window close, after a single question.
    ui->answers = {7}; // no
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ui->boxes.size(), 1u);
}

} // namespace
} // namespace tuvo
