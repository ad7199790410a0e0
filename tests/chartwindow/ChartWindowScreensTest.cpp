/*
 * Opens chart windows on a generated family and checks what their page view really paints:
 * margins, hand-mode buttons, selection captions, report pages and status texts. Each test gets
 * its form from open(), drives it through commands, clicks or keys, and then grabs the viewport,
 * either to count pixels of a known colour or to compare two pictures. boxInView links the two
 * sides by turning a box's layout position into viewport pixels. Its result holds only for the
 * zoom and scroll position of the moment, so it is asked again wherever a point is needed.
 */
#include "charts/books/GraphBook.h"
#include "charts/lists/ListKinds.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/TagTable.h"
#include "layout/contents/RecordReps.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/StringTools.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/chartwindow/GeneratedFamily.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tools/generator/GedcomGenerator.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Windows on real outputs of a generated family, with pictures of them when asked for.
class ChartWindowScreensTest : public test::GeneratedFamilyTest {
protected:
    // Pixels of the page view that are neither its background nor the page's white.
    static int drawnPixels(TWexoPrintPreview& view)
    {
        // Samples every second row and column, so the result is roughly a quarter of the true
        // number. Thresholds such as 200 are meant for this sampled count.
        const QImage image = view.viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel != qRgb(0x74, 0x95, 0xC2) && pixel != qRgb(255, 255, 255))
                    ++count;
            }
        return count;
    }

    // Where a box of the tree lies in the page view's viewport now.
    static QRect boxInView(TGraphForm& form, const TRep& box)
    {
        TWexoPrintPreview& view = *form.pageView();
        // Layout positions are scaled by horzdpmm or vertdpmm times the zoom. With horzdpmm 4 and
        // Zoom 0.5 the scale is 2, so a box at posx 30 starts 60 pixels to the right of the
        // content offset.
        const double scale = view.horzdpmm() * view.Zoom();
        const QPoint o = view.ContentOffset(0);
        return QRect(o.x() + qRound(box.posx * scale),
                     o.y() + qRound(box.posy * view.vertdpmm() * view.Zoom()), qRound(box.dx * scale),
                     qRound(box.dy * view.vertdpmm() * view.Zoom()));
    }
    // Pixels in the caption colour of the selection marker.
    static int captionPixels(TWexoPrintPreview& view)
    {
        // Visits every pixel, unlike drawnPixels, because the thin strokes of a caption could fall
        // between sampled points. Only exact blue counts: blended edge pixels of smoothed letters
        // are left out. Each match adds 1 through the bool.
        const QImage image = view.viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(0, 0, 255);
        return count;
    }
};

TEST_F(ChartWindowScreensTest, ATreeAtFitZoomWithItsMargins)
{
    TGraphForm& form = open(gtAncestors);
    EXPECT_TRUE(form.IsTreeGraph());
    EXPECT_FALSE(form.leftPanel()->isVisible());
    form.pageCommands().PreviewShowBordersExecute();
    form.pageCommands().PreviewZoomFitExecute();
    EXPECT_TRUE(form.pageView()->ShowMargins());
    EXPECT_GT(drawnPixels(*form.pageView()), 200);
    EXPECT_TRUE(form.statusBar().panelText(5).endsWith(QStringLiteral(" mm")));
    pictures(QStringLiteral("tree-fit"));

    // Hand mode draws a button under every person box.
    form.SetHandMode(true);
    EXPECT_TRUE(form.action(QStringLiteral("PreviewToolHand"))->isChecked());
    EXPECT_GT(drawnPixels(*form.pageView()), 200);
    pictures(QStringLiteral("tree-hand"));

    // The button under the mouse looks pushed while it is held down.
    const QImage normal = form.pageView()->viewport()->grab().toImage();
    auto* tree = dynamic_cast<TGraphTree*>(form.GraphOutput());
    ASSERT_NE(tree, nullptr);
    // Finds the first person box. Both loop conditions test hot.rep, so storing a box there ends
    // the inner and the outer loop at once. This relies on hot.rep being null at the start.
    for (int g = tree->genmin; g <= tree->genmax && !form.pageMouse().hot.rep; ++g)
        for (int i = 0; i < tree->row(g).Count() && !form.pageMouse().hot.rep; ++i)
            if (dynamic_cast<TIndiRep*>(tree->row(g).GetItem(i)))
                form.pageMouse().hot.rep = tree->row(g).GetItem(i);
    ASSERT_NE(form.pageMouse().hot.rep, nullptr);
    // The state is written directly instead of pressing the mouse. grab() renders the widget anew,
    // so no update request is needed for the change to show.
    form.pageMouse().hot.pushed = true;
    EXPECT_NE(form.pageView()->viewport()->grab().toImage(), normal);
    form.pageMouse().hot.rep = nullptr;
    form.pageMouse().hot.pushed = false;
    EXPECT_EQ(form.pageView()->viewport()->grab().toImage(), normal);
}

TEST_F(ChartWindowScreensTest, ADescendantChartOpensOnItsStartPerson)
{
    // Goes three fathers up, so that the chart holds several generations of descendants and
    // becomes wide. The generated family must have these three fathers, and start has to be set
    // before open().
    start = start->father()->father()->father();
    TGraphForm& form = open(gtDescendants);
    auto* tree = dynamic_cast<TGraphTree*>(form.GraphOutput());
    ASSERT_NE(tree, nullptr);
    const TIndiRep* box = tree->findintree(start);
    ASSERT_NE(box, nullptr);
    TWexoPrintPreview& view = *form.pageView();
    // The tree is wider than the view, and its start is not at the left.
    ASSERT_GT(view.TotalPixelWidth(), view.viewport()->width());
    // Together with the width check this gives the last check its meaning: if the box lay within
    // the first viewport width, it would be visible without any scrolling.
    ASSERT_GT(box->posx * view.horzdpmm() * view.Zoom(), view.viewport()->width());
    EXPECT_TRUE(view.viewport()->rect().contains(boxInView(form, *box).center()))
        << boxInView(form, *box).center().x() << " in " << view.viewport()->width();
    pictures(QStringLiteral("descendants-open"));
}

TEST_F(ChartWindowScreensTest, TheCaptionOfASelectedBoxGrowsAndShrinksWithTheZoom)
{
    TGraphForm& form = open(gtAncestors);
    auto* tree = dynamic_cast<TGraphTree*>(form.GraphOutput());
    ASSERT_NE(tree, nullptr);
    TWexoPrintPreview& view = *form.pageView();
    form.activateWindow();
    // Qt gives keyboard focus and window shortcuts only to an active window, and the zoom keys
    // further down depend on that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const TIndiRep* box = tree->findintree(start);
    ASSERT_NE(box, nullptr);
    // A click outside the viewport would miss the box and leave the selection empty, so the box
    // must be in view first.
    ASSERT_TRUE(view.viewport()->rect().contains(boxInView(form, *box).center()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, boxInView(form, *box).center());
    ASSERT_FALSE(form.selection().sel_frames().empty());
    const int atFull = captionPixels(view);
    EXPECT_GT(atFull, 20);
    pictures(QStringLiteral("selected-100"));

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    // The expected texts fit a factor of about 1.41 per key press: one step up from 100 % gives
    // 141 %, and four steps down pass 100, 71 and 50 to reach 35 %.
    EXPECT_EQ(form.statusBar().panelText(7), QStringLiteral("141%"));
    const int atLarger = captionPixels(view);
    EXPECT_GT(atLarger, atFull);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(form.statusBar().panelText(7), QStringLiteral("35%"));
    // Too small to read at 35 %: the boxes stay in view, only their ring marks them.
    EXPECT_EQ(captionPixels(view), 0);
    EXPECT_FALSE(form.selection().sel_frames().empty());
    pictures(QStringLiteral("selected-35"));
}

TEST_F(ChartWindowScreensTest, TheEnginesMessagesReachTheWindowsHost)
{
    // The host is handed to open(), so messages raised while the output is being built are caught
    // as well.
    test::ProbeHost host;
    open(gtAncestorsPage, &host, [](TGraphOutput& output) {
        auto* pages = dynamic_cast<TAncPage*>(&output);
        // A failed ASSERT leaves only this lambda, not the test, which would then fail at the
        // message check. The cap of 3 is the number that has to appear in the message.
        ASSERT_NE(pages, nullptr);
        pages->entrycap = 3;
    });
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("The pedigree pages stop after 3 boxes.")});
}

TEST_F(ChartWindowScreensTest, AReportWithItsThumbnails)
{
    TGraphForm& form = open(gtIndiList);
    // Has to come before numpages is read, because the page count is compared with the print
    // document and with the status text.
    form.PrepareAllPages();
    ASSERT_GT(form.GraphOutput()->numpages, 1);
    EXPECT_TRUE(form.leftPanel()->isVisible());
    EXPECT_EQ(form.printDocument().NumPages, form.GraphOutput()->numpages);
    EXPECT_GT(drawnPixels(*form.pageView()), 200);
    EXPECT_EQ(form.statusBar().panelText(2), QStringLiteral("Page 1 of %1").arg(form.GraphOutput()->numpages));
    // A click on this panel steps one page on: the status text has just said page 1, and the
    // thumbnails must follow to page 2.
    form.statusBar().panelClick(3);
    EXPECT_EQ(form.thumbnails()->CurrentPage(), 2);
    pictures(QStringLiteral("report"));
}

} // namespace
} // namespace tuvo
