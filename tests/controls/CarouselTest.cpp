/*
 * Steps the carousel by hand with Tick() and checks where its items stand, instead of waiting for
 * the timer. SetItemIndex picks a target, each Tick moves the position or the fade towards it, and
 * PlaceItems turns that state into currentR and currentZ of the items. Those fields are therefore
 * only current after PlaceItems, which the tests call before reading them. TCarouselPlaces, built
 * with the same size and group count, supplies the expected coordinates.
 */
#include "controls/WexoCarousel.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Items are numbered through all groups: with 3 per group, item 4 is the second one of group 1.
void fill(TWexoCarousel& carousel, int perGroup, int groups)
{
    for (int g = 0; g < groups; ++g) {
        carousel.Groups().append(QStringLiteral("Group %1").arg(g));
        for (int i = 0; i < perGroup; ++i)
            carousel.Items().Add(QStringLiteral("Item %1.%2").arg(g).arg(i), QString(), g, -1);
    }
}

TEST(Carousel, GlidesAThirdOfTheWayPerTick)
{
    TWexoCarousel carousel;
    fill(carousel, 5, 1);
    int changes = 0;
    // Counts both selections and movement steps.
    carousel.OnChange = [&] { ++changes; };
    carousel.SetItemIndex(0);
    EXPECT_EQ(carousel.CurrentPosition(), 0.0f); // the first selection jumps
    EXPECT_FALSE(carousel.TimerActive());
    EXPECT_EQ(changes, 1);

    carousel.SetItemIndex(2);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(carousel.TimerActive());
    EXPECT_TRUE(carousel.IsMoving());
    // Each tick covers a third of what is left: 2 / 3 = 0.667, then 0.667 + 1.333 / 3 = 1.111.
    // After eight ticks 0.078 is left, still above 0.07, so a ninth normal step follows; it leaves
    // 0.052 and the tenth tick snaps to 2.
    const float expected[] = {0.667f, 1.111f, 1.407f, 1.605f, 1.737f, 1.824f, 1.883f, 1.922f, 1.948f};
    for (float position : expected) {
        carousel.Tick();
        EXPECT_NEAR(carousel.CurrentPosition(), position, 0.001f);
    }
    EXPECT_TRUE(carousel.TimerActive());
    carousel.Tick(); // within 0.07: snaps
    EXPECT_EQ(carousel.CurrentPosition(), 2.0f);
    EXPECT_FALSE(carousel.TimerActive());
    EXPECT_FALSE(carousel.IsMoving());
    // Two selections and ten ticks, the snapping one included.
    EXPECT_EQ(changes, 2 + 10);
}

TEST(Carousel, NeighbouringCaptionsNeverRunIntoEachOther)
{
    // Wide and narrow controls: in a narrow one the captions of the centre and of its
    // neighbours stand on the same height.
    for (const QSize size : {QSize(420, 250), QSize(200, 500)}) {
        TWexoCarousel carousel;
        carousel.resize(size);
        carousel.Groups().append(QStringLiteral("Charts"));
        for (int i = 0; i < 7; ++i) {
            // Odd items get a long caption and even ones a short one, so the long centre item 3
            // stands between two short neighbours.
            carousel.Items().Add(i % 2 ? QStringLiteral("Descendants with pictures and dates %1").arg(i)
                                       : QStringLiteral("Tree"),
                                 QString(), 0, -1);
        }
        carousel.SetItemIndex(3);
        // Places the items, checks each visible caption against those before it and returns how
        // many were visible; when names the phase in a failure message.
        const auto captionsApart = [&](const char* when) {
            carousel.PlaceItems();
            std::vector<QRect> shown;
            for (int i = 0; i < carousel.Items().Count(); ++i) {
                const TWexoCarouselItem& item = *carousel.Items().GetItem(i);
                // Leaves out items too far back to be drawn, those with a depth above 0, and those
                // that lie wholly within the tab band at the top.
                if (item.currentZ < -10 || item.currentZ > 0
                    || item.currentR.bottom() < TWexoCarousel::kTabBand)
                    continue;
                const TWexoCarousel::CaptionLayout caption = carousel.captionLayout(item);
                if (caption.text.isEmpty())
                    continue;
                // The text returned is already shortened, so it has to fit its own rectangle as
                // well as keep clear of the others.
                EXPECT_LE(QFontMetrics(caption.font).horizontalAdvance(caption.text), caption.rect.width());
                for (const QRect& other : shown)
                    EXPECT_FALSE(other.intersects(caption.rect))
                        << when << " item " << i << " at " << size.width();
                shown.push_back(caption.rect);
            }
            return shown.size();
        };
        EXPECT_GE(captionsApart("at rest"), 3u);
        tuvo::test::saveScreenshot(carousel.grab().toImage(),
                                   QStringLiteral("carousel-captions-%1").arg(size.width()));
        const TWexoCarousel::CaptionLayout centre = carousel.captionLayout(*carousel.Items().GetItem(3));
        // The long caption is cut and ends in an ellipsis character, yet enough of its start
        // remains to be read. The short one beside it stays whole.
        EXPECT_TRUE(centre.text.startsWith(QStringLiteral("Desc"))) << centre.text.toStdString();
        EXPECT_TRUE(centre.text.endsWith(QChar(0x2026))) << centre.text.toStdString();
        EXPECT_EQ(carousel.captionLayout(*carousel.Items().GetItem(2)).text, QStringLiteral("Tree"));

        carousel.SetItemIndex(5); // glide two places: every step between two places
        // The timer switches itself off at the target, which ends the loop.
        while (carousel.TimerActive()) {
            carousel.Tick();
            captionsApart("gliding");
        }
    }
}

// A change of group runs in two stages: the fade exchanges the groups, then the new group glides
// from its first item to the chosen one.
TEST(Carousel, GroupChangeFliesTheOldItemsOutAndTheNewOnesIn)
{
    TWexoCarousel carousel;
    carousel.resize(400, 300);
    fill(carousel, 3, 2);
    carousel.SetItemIndex(1);
    carousel.SetItemIndex(4); // second item of group 1
    EXPECT_EQ(carousel.GroupIndex(), 1);
    EXPECT_EQ(carousel.Fade(), 0.0f);
    EXPECT_EQ(carousel.CurrentPosition(), 0.0f); // the first item of the group, at once

    // Same width, height and number of groups as the carousel, otherwise the places would not
    // match.
    const TCarouselPlaces places(400, 300, 2);
    carousel.PlaceItems();
    // The old group (lower number) stands where it was, about to leave to the left; the
    // new one waits off-screen to the right.
    EXPECT_EQ(carousel.Items().GetItem(1)->currentR.left(), int(places[0].x));
    EXPECT_EQ(carousel.Items().GetItem(3)->currentR.left(), qRound(places[21].x));

    // Four ticks bring the fade to 0.4, so each adds 0.1. By then the old centre item has reached
    // place -21, off-screen on the left.
    for (int i = 0; i < 4; ++i)
        carousel.Tick();
    carousel.PlaceItems();
    EXPECT_NEAR(carousel.Fade(), 0.4f, 0.001f);
    EXPECT_EQ(carousel.Items().GetItem(1)->currentR.left(), qRound(places[-21].x));

    // The bound of 30 makes a timer that does not stop fail the check below instead of hanging the
    // test.
    for (int i = 0; i < 30 && carousel.TimerActive(); ++i)
        carousel.Tick();
    EXPECT_FALSE(carousel.IsMoving());
    // Positions count within the group: item 4 is the second of its group, hence 1, and item 3
    // stands one place to its left.
    EXPECT_EQ(carousel.CurrentPosition(), 1.0f);
    carousel.PlaceItems();
    EXPECT_EQ(carousel.Items().GetItem(4)->currentR.topLeft(), QPoint(int(places[0].x), int(places[0].y)));
    EXPECT_EQ(carousel.Items().GetItem(3)->currentR.left(), int(places[-1].x));
}

TEST(Carousel, FadeToTopFliesToTheGroupsTabs)
{
    TWexoCarousel carousel;
    carousel.resize(400, 300);
    carousel.SetFadeToTop(true);
    fill(carousel, 2, 3);
    carousel.SetItemIndex(0);
    // With two items per group, item 4 opens group 2. Place 90 + 2 = 92 belongs to that group's
    // tab, and the item starts its flight there.
    carousel.SetItemIndex(4);
    carousel.PlaceItems();
    const TCarouselPlaces places(400, 300, 3);
    EXPECT_EQ(carousel.Items().GetItem(4)->currentR.left(), qRound(places[92].x));
}

// Pins the geometry for 400 by 300. The centre item is 180 wide and starts at (400 - 180) / 2 =
// 110. Side items are 54 wide; each further place moves them 15 outwards and 30 up, so y goes 132,
// 102, 72. Left and right mirror each other: 400 - 45 - 54 = 301. Depth is minus the distance from
// the centre, and the tab places from 90 on lie at -100.
TEST(Carousel, Places)
{
    const TCarouselPlaces places(400, 300, 3);
    EXPECT_EQ(places.big(), 180);
    EXPECT_EQ(places.small(), 54);
    struct Expected {
        int index;
        float x, y, size;
        int z;
    };
    const Expected expected[] = {
        {0, 110, 45, 180, 0}, {-1, 45, 132, 54, -1},  {1, 301, 132, 54, -1},   {2, 316, 102, 54, -2},
        {-3, 15, 72, 54, -3}, {90, 75, 10, 10, -100}, {91, 200, 10, 10, -100}, {92, 325, 10, 10, -100},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(places[e.index].x, e.x) << e.index;
        EXPECT_EQ(places[e.index].y, e.y) << e.index;
        EXPECT_EQ(places[e.index].width, e.size) << e.index;
        EXPECT_EQ(places[e.index].z, e.z) << e.index;
    }
    EXPECT_EQ(places.tabLeft(1), 150);
    EXPECT_EQ(places.tabRight(1), 260);
    // One group alone keeps a usable tab.
    EXPECT_EQ(TCarouselPlaces(400, 300, 1)[90].x, 75.0f);
}

TEST(Carousel, PortraitPicturesAreNarrowedAndFarItemsHidden)
{
    TWexoCarousel carousel;
    carousel.resize(400, 300);
    carousel.Groups().append(QStringLiteral("All"));
    carousel.Items().Add(QStringLiteral("Portrait"), QString(), 0, QImage(50, 100, QImage::Format_RGB32));
    for (int i = 0; i < 12; ++i)
        carousel.Items().Add(QStringLiteral("x"), QString(), 0, -1);
    carousel.SetItemIndex(0);
    carousel.PlaceItems();
    // The picture is half as wide as it is high, so the 180 square shrinks to 90 by 180 and moves
    // (180 - 90) / 2 = 45 to the right to stay centred.
    EXPECT_EQ(carousel.Items().GetItem(0)->currentR, QRect(110 + 45, 45, 90, 180));
    // Ten places away is the last depth still drawn.
    EXPECT_EQ(carousel.Items().GetItem(10)->currentZ, -10);
    EXPECT_EQ(carousel.Items().GetItem(11)->currentZ, -11); // not drawn
}

TEST(Carousel, KeysStopAtTheEnds)
{
    TWexoCarousel carousel;
    fill(carousel, 2, 2);
    carousel.SetItemIndex(3);
    // Lets the movement end first, so that the keys are tested on a carousel at rest.
    for (int i = 0; i < 30 && carousel.TimerActive(); ++i)
        carousel.Tick();
    QTest::keyClick(&carousel, Qt::Key_Right);
    QTest::keyClick(&carousel, Qt::Key_PageDown);
    EXPECT_EQ(carousel.ItemIndex(), 3);
    EXPECT_EQ(carousel.GroupIndex(), 1);
    // Changing the group by key selects the first item of that group, not the item at the same
    // place in it.
    QTest::keyClick(&carousel, Qt::Key_PageUp);
    EXPECT_EQ(carousel.GroupIndex(), 0);
    EXPECT_EQ(carousel.ItemIndex(), 0);
    QTest::keyClick(&carousel, Qt::Key_Left);
    EXPECT_EQ(carousel.ItemIndex(), 0);
}

TEST(Carousel, MouseChoosesItemsAndTabs)
{
    TWexoCarousel carousel;
    carousel.resize(400, 300);
    fill(carousel, 3, 2);
    carousel.show();
    carousel.SetItemIndex(0);
    carousel.PlaceItems();
    // The click goes to the rectangle PlaceItems just computed for the right-hand neighbour.
    QTest::mouseClick(&carousel, Qt::LeftButton, {}, carousel.Items().GetItem(1)->currentR.center());
    EXPECT_EQ(carousel.ItemIndex(), 1);
    const TCarouselPlaces places(400, 300, 2);
    // Five pixels inside the left edge of the second tab. Choosing a tab selects the group's first
    // item, here 1 * 3 = 3.
    QTest::mouseClick(&carousel, Qt::LeftButton, {}, QPoint(places.tabLeft(1) + 5, 10));
    EXPECT_EQ(carousel.GroupIndex(), 1);
    EXPECT_EQ(carousel.ItemIndex(), 3);
}

// Only a single ellipsis at the end is removed: a text with another one further in stays as it is,
// and a text of nothing else becomes empty.
TEST(Carousel, ItemsFromActions)
{
    EXPECT_EQ(StripEllipsis(QStringLiteral("Open...")), QStringLiteral("Open"));
    EXPECT_EQ(StripEllipsis(QStringLiteral("a...b...")), QStringLiteral("a...b..."));
    EXPECT_EQ(StripEllipsis(QStringLiteral("...")), QString());
    // Declared before the carousel so that it outlives the item that points to it. The item's name
    // loses the mnemonic ampersand as well as the dots.
    QAction action(QStringLiteral("&Ancestor chart..."));
    TWexoCarousel carousel;
    TWexoCarouselItem* item = carousel.Items().Add(&action, QStringLiteral("d"), 0, 3);
    EXPECT_EQ(item->shortname, QStringLiteral("Ancestor chart"));
    EXPECT_EQ(item->imageindex, 3);
    EXPECT_EQ(item->action, &action);
}

} // namespace
} // namespace tuvo
