/*
 * Tests the ribbon gallery as a user meets it: a strip of cells with up, down and more buttons at
 * its right, and the floating drop-down that the more button opens. Most tests build a
 * GalleryFixture, click at fixed points and read back the selection, the scroll position or the
 * actions' signals. The drop-down is a gallery of its own, but a choice made in it arrives at the
 * strip, which selects the item, runs its action and closes the drop-down. The choice of elements
 * and captions is tested through free functions, without a widget.
 */
#include "controls/ribbon/WexoRibbonGallery.h"

#include "controls/ImageList.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tuvo {
namespace {

// A gallery 200 x 60 with 56-pixel cells: three cells fit beside the button column.
struct GalleryFixture {
    // Owns the gallery and the actions as their Qt parent, so the plain pointers below stay valid
    // as long as the fixture does, unless a test deletes one itself.
    QWidget window;
    TWexoRibbonGallery* gallery = nullptr;
    std::vector<QAction*> actions;

    explicit GalleryFixture(int items, QSize size = {200, 60})
    {
        gallery = new TWexoRibbonGallery(&window);
        gallery->setGeometry(QRect(QPoint(10, 10), size));
        for (int i = 0; i < items; ++i) {
            actions.push_back(new QAction(QStringLiteral("Item %1").arg(i), &window));
            gallery->addItem(actions.back(), actions.back()->text());
        }
        window.resize(400, 300);
        // The gallery must be shown and laid out before cells are read or clicked, hence the
        // pending events and the immediate repaint.
        window.show();
        QApplication::processEvents();
        gallery->repaint();
    }
    void click(QPoint point) { QTest::mouseClick(gallery, Qt::LeftButton, {}, point); }
    // The three buttons lie one above the other in the column at the right, each 20 pixels high: y
    // = 5, 25 and 45 hit up, down and more.
    void clickUp() { click({190, 5}); }
    void clickDown() { click({190, 25}); }
    void clickMore() { click({190, 45}); }
};

TEST(RibbonGallery, CellGrid)
{
    GalleryFixture f(5);
    // The grid has one rectangle for each item, in item order; an item that is scrolled out or
    // does not fit has an empty one.
    const std::vector<QRect> cells = f.gallery->cellGrid();
    EXPECT_EQ(cells[0], QRect(2, 2, 56, 56));
    EXPECT_EQ(cells[1], QRect(58, 2, 56, 56));
    EXPECT_EQ(cells[2], QRect(114, 2, 56, 56));
    EXPECT_TRUE(cells[3].isEmpty()); // the next row is below the gallery's bottom
    EXPECT_EQ(f.gallery->ItemsPerRow(), 3);
}

// Given a room, the gallery takes as many whole cells of it as fit and as it has items: the
// same cells show as in the whole room, with no blank stretch beside the last one.
TEST(RibbonGallery, TakesThePartOfItsRoomThatWholeCellsFill)
{
    struct Case {
        int room, width, cells;
    };
    // In the last room not even one cell fits: the gallery keeps the room as it is.
    const Case cases[] = {{200, 188, 3}, {188, 188, 3},  {187, 132, 2},
                          {76, 76, 1},   {1000, 300, 5}, {75, 75, 0}};
    GalleryFixture f(5);
    // Counts the cells that are visible at the gallery's present width.
    const auto shown = [&f] {
        int cells = 0;
        for (const QRect& cell : f.gallery->cellGrid())
            cells += cell.isEmpty() ? 0 : 1;
        return cells;
    };
    for (const Case& c : cases) {
        f.gallery->resize(c.room, 60);
        // Counted before the gallery shrinks, to show that giving up the blank stretch hides no
        // cell.
        const int inRoom = shown();
        const int width = f.gallery->widthForWholeItems(c.room);
        EXPECT_EQ(width, c.width) << c.room;
        f.gallery->resize(width, 60);
        EXPECT_EQ(shown(), c.cells) << c.room;
        EXPECT_EQ(shown(), inRoom) << c.room;
    }
    // Without items there is nothing to fit, and the room comes back unchanged.
    EXPECT_EQ(GalleryFixture(0).gallery->widthForWholeItems(200), 200);
}

struct GalleryHitCase {
    QPoint point;
    // An item index, or one of the kHot constants for the buttons and for no part at all.
    int hot;
};

class RibbonGalleryHitTest : public ::testing::TestWithParam<GalleryHitCase> {};

TEST_P(RibbonGalleryHitTest, FindsThePartUnderThePointer)
{
    // At a height of 120 two rows show, at y = 2 to 57 and 58 to 113, so points 0 to 5 name cells
    // in both rows.
    GalleryFixture f(10, {200, 120});
    EXPECT_EQ(f.gallery->hitTest(GetParam().point), GetParam().hot)
        << GetParam().point.x() << "," << GetParam().point.y();
}

// Cell 0 covers x = 2 to 57, so 57 still hits it and 58 hits cell 1. The far edges are generous: y
// = 114 is one pixel below the second row and still gives item 3, and x = 200 is just outside the
// gallery and still gives the up button. The buttons end at y = 59, so y = 80 in their column hits
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Parts, RibbonGalleryHitTest,
    ::testing::Values(GalleryHitCase{{2, 2}, 0}, GalleryHitCase{{57, 30}, 0}, GalleryHitCase{{58, 30}, 1},
                      GalleryHitCase{{1, 1}, TWexoRibbonGallery::kHotNothing},
                      GalleryHitCase{{3, 58}, 3}, // the line two rows share belongs to the lower one
                      GalleryHitCase{{3, 114}, 3}, GalleryHitCase{{185, 0}, TWexoRibbonGallery::kHotUp},
                      GalleryHitCase{{200, 19}, TWexoRibbonGallery::kHotUp},
                      GalleryHitCase{{190, 20}, TWexoRibbonGallery::kHotDown},
                      GalleryHitCase{{190, 59}, TWexoRibbonGallery::kHotMore},
                      GalleryHitCase{{190, 80}, TWexoRibbonGallery::kHotNothing}));

TEST(RibbonGallery, ScrollingStopsAtBothEnds)
{
    GalleryFixture f(10);
    // Ten items in rows of three start at 0, 3, 6 and 9. Each click moves by one row, and the
    // fourth click finds the last row on top already and changes nothing.
    const int firsts[] = {3, 6, 9, 9};
    for (int expected : firsts) {
        f.clickDown();
        f.gallery->repaint();
        EXPECT_EQ(f.gallery->FirstVisibleItem(), expected);
    }
    EXPECT_EQ(f.gallery->LastVisibleItem(), 9);
    const int back[] = {6, 3, 0, 0};
    for (int expected : back) {
        f.clickUp();
        EXPECT_EQ(f.gallery->FirstVisibleItem(), expected);
    }
}

TEST(RibbonGallery, MoreOpensOnlyWhenItemsAreHidden)
{
    // Two items fit into the three cells, so there is nothing more to show.
    GalleryFixture few(2);
    few.clickMore();
    EXPECT_EQ(few.gallery->floatingGallery(), nullptr);
    GalleryFixture many(10);
    many.clickMore();
    ASSERT_NE(many.gallery->floatingGallery(), nullptr);
    EXPECT_EQ(many.gallery->floatingGallery()->Style(), TWexoRibbonGalleryStyle::wrgMenu);
    EXPECT_FALSE(many.gallery->floatingGallery()->ShowScrollbuttons());
}

// A list taller than the room below the gallery ends at the screen's bottom and scrolls,
// so its last rows can still be reached and chosen.
TEST(RibbonGallery, ALongDropDownKeepsToTheScreenAndScrolls)
{
    GalleryFixture f(90);
    const QRect screen = f.gallery->screen()->availableGeometry();
    // Guards the test itself: 90 items make 30 rows, 1680 pixels, and a taller screen would need
    // no scrolling.
    ASSERT_GT(30 * 56, screen.height()); // three a row: more rows than fit
    f.clickMore();
    TWexoRibbonGallery* dropDown = f.gallery->floatingGallery();
    ASSERT_NE(dropDown, nullptr);
    QApplication::processEvents();
    const QRect frame = dropDown->window()->geometry();
    EXPECT_LE(frame.bottom(), screen.bottom());
    // The drop-down covers the gallery instead of opening below it; its frame begins 3 pixels
    // higher.
    EXPECT_EQ(frame.top(), f.gallery->mapToGlobal(QPoint(0, 0)).y() - 3);
    auto* scroller = dropDown->window()->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    QScrollBar* bar = scroller->verticalScrollBar();
    const QRect last = dropDown->cellGrid().back();
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(dropDown->ItemsPerRow(), 3); // as wide as without the scroll bar
    // Scrolled to the end, the last row lies in view; a click there chooses it.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // The cell is in the drop-down's coordinates, which scroll with it, so it is mapped to the
    // viewport before the two are compared.
    const QRect lastInView(dropDown->mapTo(scroller->viewport(), last.topLeft()), last.size());
    EXPECT_TRUE(scroller->viewport()->rect().contains(lastInView));
    QSignalSpy triggered(f.actions.back(), &QAction::triggered);
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, last.center());
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(f.gallery->floatingGallery(), nullptr);
}

// A list that fits opens whole, without a scroll bar.
TEST(RibbonGallery, AShortDropDownOpensWhole)
{
    GalleryFixture f(10);
    f.clickMore();
    TWexoRibbonGallery* dropDown = f.gallery->floatingGallery();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->window()->findChild<QScrollArea*>(), nullptr);
    // Ten items in rows of three need four rows, and the frame adds 8 pixels: 4 * 56 + 8 = 232.
    EXPECT_EQ(dropDown->window()->height(), 4 * 56 + 8);
}

TEST(RibbonGallery, ChoosingInTheDropDown)
{
    GalleryFixture f(10);
    QSignalSpy triggered(f.actions[7], &QAction::triggered);
    int changes = 0;
    TWexoRibbonGallery* changedGallery = nullptr;
    f.gallery->OnChange = [&](TWexoRibbonGallery* sender) {
        ++changes;
        changedGallery = sender;
    };
    f.clickMore();
    TWexoRibbonGallery* dropDown = f.gallery->floatingGallery();
    ASSERT_NE(dropDown, nullptr);
    QApplication::processEvents();
    // Item 7 is hidden in the strip, which shows only items 0 to 2, so it can be clicked only
    // here.
    const QRect cell = dropDown->cellGrid()[7];
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    EXPECT_EQ(f.gallery->ItemIndex(), 7);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(changes, 1);
    // The sender is the gallery in the ribbon, not the drop-down that was clicked, so a handler
    // never has to know about the floating one.
    EXPECT_EQ(changedGallery, f.gallery);
    EXPECT_EQ(QApplication::focusWidget(), f.gallery);
    EXPECT_EQ(f.gallery->floatingGallery(), nullptr); // closed
}

// An item's command may take the whole gallery away (a ribbon page rebuilt for the new
// selection); the click that chose it must not touch it afterwards.
TEST(RibbonGallery, AnItemWhoseCommandFreesTheGalleryEndsTheClick)
{
    GalleryFixture f(10);
    // QPointer turns null when its object is deleted, so the test can ask for the gallery's end
    // without touching freed memory. After the click f.gallery itself must not be used.
    QPointer<TWexoRibbonGallery> strip = f.gallery;
    // The connection is direct, so the gallery is deleted while the drop-down is still handling
    // the mouse click.
    QObject::connect(f.actions[7], &QAction::triggered, &f.window, [&] { delete strip.data(); });
    f.clickMore();
    QPointer<TWexoRibbonGallery> dropDown = f.gallery->floatingGallery();
    ASSERT_TRUE(dropDown);
    QApplication::processEvents();
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, dropDown->cellGrid()[7].center());
    QApplication::processEvents();
    EXPECT_FALSE(strip);
    EXPECT_FALSE(dropDown);
}

TEST(RibbonGallery, SelectionKeptOrNot)
{
    GalleryFixture kept(3);
    QSignalSpy keptRuns(kept.actions[1], &QAction::triggered);
    // Cell 1 begins at x = 58, so this point lies in item 1.
    kept.click({60, 10});
    kept.click({60, 10});
    EXPECT_EQ(kept.gallery->ItemIndex(), 1);
    EXPECT_EQ(keptRuns.count(), 1); // the selected item again runs nothing

    GalleryFixture notKept(3);
    // Without persistence the index goes back to -1 after a click, so the second click counts as a
    // new choice and runs the action again.
    notKept.gallery->ItemIndexPersistent = false;
    QSignalSpy runs(notKept.actions[1], &QAction::triggered);
    notKept.click({60, 10});
    notKept.click({60, 10});
    EXPECT_EQ(notKept.gallery->ItemIndex(), -1);
    EXPECT_EQ(runs.count(), 2);
}

// Selecting and running are separate steps: the index moves to the item although its action does
// nothing.
TEST(RibbonGallery, DisabledItemIsSelectedAndItsActionAsked)
{
    GalleryFixture f(3);
    f.actions[0]->setEnabled(false);
    QSignalSpy runs(f.actions[0], &QAction::triggered);
    f.click({10, 10});
    EXPECT_EQ(f.gallery->ItemIndex(), 0);
    EXPECT_EQ(runs.count(), 0); // a disabled action refuses to run
}

// An item may come without an action; a click must still select it and must not use the null
// pointer.
TEST(RibbonGallery, ItemWithoutActionRunsNothing)
{
    GalleryFixture f(0);
    f.gallery->addItem(nullptr, QStringLiteral("Plain"));
    f.click({10, 10});
    EXPECT_EQ(f.gallery->ItemIndex(), 0);
}

struct GalleryElementCase {
    bool disabled, pressed, hot, selected;
    TGalleryElement element;
};

// The states are asked in a fixed order: disabled beats pressed, pressed beats hot, and hot beats
// selected. Only hot and selected together have an element of their own.
TEST(RibbonGallery, ElementChoice)
{
    using E = TGalleryElement;
    const GalleryElementCase cases[] = {
        {true, true, true, true, E::sbLargeDisabled},        {false, true, true, true, E::sbLargePressed},
        {false, false, true, true, E::sbLargeHoverSelected}, {false, false, true, false, E::sbLargeHover},
        {false, false, false, true, E::sbLargeSelected},     {false, false, false, false, E::sbLarge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(galleryItemElement(c.disabled, c.pressed, c.hot, c.selected), c.element);
    // For a disabled scroll button the pointer makes no difference, while the more button has a
    // separate element for being disabled and hot.
    EXPECT_EQ(galleryScrollElement(true, true), E::sgUpButtonDisabled);
    EXPECT_EQ(galleryScrollElement(false, true), E::sgUpButtonHover);
    EXPECT_EQ(galleryScrollElement(false, false), E::sgUpButton);
    EXPECT_EQ(galleryMoreElement(true, true), E::sgMoreButtonHoverDisabled);
    EXPECT_EQ(galleryMoreElement(false, true), E::sgMoreButtonHover);
    EXPECT_EQ(galleryMoreElement(false, false), E::sgMoreButton);
}

TEST(RibbonGallery, CaptionsCentredOrCutWithEllipsis)
{
    const QFontMetrics metrics(QApplication::font());
    const TGalleryCaption narrow = galleryCaption(QStringLiteral("Ab"), metrics, 52);
    EXPECT_EQ(narrow.text, u"Ab");
    EXPECT_TRUE(narrow.alignment & Qt::AlignHCenter);
    const TGalleryCaption wide = galleryCaption(QStringLiteral("A very long gallery caption"), metrics, 52);
    // The cut ends in the single ellipsis character, not in three dots. A cut caption is aligned
    // left, so that its beginning stays readable.
    EXPECT_TRUE(wide.text.endsWith(QChar(0x2026)));
    EXPECT_TRUE(wide.alignment & Qt::AlignLeft);
}

// A ribbon gallery's cell is 62 pixels high: a 48-pixel picture with a caption below is
// drawn smaller so that it keeps clear of the caption; a centred picture carries the check
// mark on its own corner.
TEST(RibbonGallery, PicturesKeepClearOfTheirCaptionsAndCarryTheirMark)
{
    QWidget window;
    auto* gallery = new TWexoRibbonGallery(&window);
    gallery->setGeometry(10, 10, 260, 66);
    gallery->setItemWidth(116);
    gallery->setItemHeight(62);
    gallery->setShowCaptions(true);
    gallery->ImagesCentered = true;
    TImageList images(QSize(48, 48));
    QImage red(48, 48, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage mark(48, 48, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    // Only the top left 8 x 8 pixels of the mark are green, the rest is transparent and lets the
    // red picture show through.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            mark.setPixelColor(x, y, Qt::green);
    images.add(red);
    images.add(mark);
    gallery->setImages(&images);
    // Index 1 is the mark, as it was added second; the red picture at index 0 is assigned to the
    // action below.
    gallery->ImageIndexChecked = 1;
    auto* action = new QAction(QStringLiteral("Hamburg by Night"), &window);
    action->setCheckable(true);
    action->setChecked(true);
    action->setProperty(kImageIndexProperty, 0);
    gallery->addItem(action, action->text());
    window.resize(300, 100);
    window.show();
    QApplication::processEvents();

    const QImage shot = gallery->grab().toImage();
    const QRect cell = gallery->cellGrid()[0];
    // QRect::bottom() is the last row inside the cell, so 1 is added before the caption's height
    // is taken off.
    const int captionTop = cell.bottom() + 1 - gallery->fontMetrics().height();
    int lowestRed = -1;
    int leftmostRed = shot.width();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (shot.pixelColor(x, y) == QColor(Qt::red)) {
                lowestRed = y;
                // The mark hides the picture's left edge only in the upper rows; below it the edge
                // is red, so the smallest x is still the true edge.
                leftmostRed = std::min(leftmostRed, x);
            }
    ASSERT_GE(lowestRed, 0);
    EXPECT_LT(lowestRed, captionTop);
    // The picture stands in the middle of the wide cell, the mark on its top left corner.
    EXPECT_GT(leftmostRed, cell.left() + 20);
    EXPECT_EQ(shot.pixelColor(leftmostRed + 1, cell.top() + 5), QColor(Qt::green));
}

TEST(RibbonGallery, ContextMenuKnowsItsItemAndDoesNotCapture)
{
    GalleryFixture f(3);
    // No item index has this value, so a handler that is never called makes the last check fail.
    int seen = -100;
    f.gallery->OnContextPopup = [&](TWexoRibbonGallery* sender, QPoint, bool& handled) {
        seen = sender->PopupMenuItemIndex();
        // The pointer moves over the gallery while the popup is being handled. Capturing the mouse
        // now would take it away from the menu.
        QTest::mouseMove(sender, QPoint(70, 20));
        EXPECT_FALSE(sender->isCapturing());
        handled = true;
    };
    // Shows first that the same kind of move does capture when no popup is open.
    QTest::mouseMove(f.gallery, QPoint(60, 10));
    EXPECT_TRUE(f.gallery->isCapturing());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(60, 10), f.gallery->mapToGlobal(QPoint(60, 10)));
    QApplication::sendEvent(f.gallery, &event);
    EXPECT_EQ(seen, 1);
}

TEST(RibbonGallery, TranslatesItsItemsByTheirNumbers)
{
    GalleryFixture f(0);
    f.gallery->addItem(nullptr, QStringLiteral("Standard"), 1250);
    f.gallery->addItem(nullptr, QStringLiteral("fixed"), 0);
    // The translation code sees the gallery only through this interface, by item position and
    // number.
    TTranslatedItems& items = *f.gallery;
    EXPECT_EQ(items.translatedItemTag(0), 1250);
    items.setTranslatedItemCaption(0, QStringLiteral("Karte"));
    // IndexOf searches the captions as they are now, so it finds the translated one.
    EXPECT_EQ(f.gallery->IndexOf(QStringLiteral("Karte")), 0);
    EXPECT_EQ(f.gallery->IndexOf(QStringLiteral("karte")), -1); // exact, case-sensitive
}

} // namespace
} // namespace tuvo
