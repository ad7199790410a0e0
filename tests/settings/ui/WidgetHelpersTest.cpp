// Button strips from image lists, owner-drawn tabs and size limits scaled to the screen.

#include "settings/ui/WidgetHelpers.h"
#include "controls/ImageList.h"
#include "controls/WexoSpeedButton.h"
#include "settings/ui/ImageListGlyphs.h"

#include "tests/settings/ui/UiTestSupport.h"

#include <QLabel>
#include <QPainter>

namespace tuvo {
namespace {

QImage solid(QColor color, QSize size = QSize(16, 16))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Lists of 16-pixel pictures; list n holds `counts[n]` pictures of its own colour.
struct Lists {
    Lists(int normal, int disabled, int hover, int pressed)
    {
        const int counts[] = {normal, disabled, hover, pressed};
        const QColor colors[] = {Qt::red, Qt::gray, Qt::blue, Qt::darkGreen};
        for (int n = 0; n < 4; ++n) {
            lists[n] = std::make_unique<TImageList>(QSize(16, 16));
            for (int i = 0; i < counts[n]; ++i)
                lists[n]->add(solid(colors[n]));
        }
    }
    std::unique_ptr<TImageList> lists[4];
};

class WidgetHelpersTest : public test::TuvoTest {};

TEST_F(WidgetHelpersTest, StripHoldsThePicturesEachListHasInTurn)
{
    const struct {
        int counts[4];
        int index;
        int pictures;
    } kCases[] = {
        {{3, 3, 3, 3}, 2, 4}, {{3, 3, 3, 0}, 2, 3},  {{3, 3, 0, 3}, 2, 2}, // pressed counts only after hover
        {{3, 0, 3, 3}, 2, 1}, // hover without disabled: one picture
        {{3, 3, 3, 3}, 3, 0}, // beyond the normal list
        {{0, 3, 3, 3}, 0, 0}, {{3, 3, 3, 3}, -1, 0},
    };
    for (const auto& c : kCases) {
        const Lists l(c.counts[0], c.counts[1], c.counts[2], c.counts[3]);
        const auto* a = l.lists[0].get();
        const auto* b = l.lists[1].get();
        const auto* h = l.lists[2].get();
        const auto* p = l.lists[3].get();
        EXPECT_EQ(glyphCountFromImageLists(c.index, a, b, h, p), c.pictures) << c.index;
        const QImage strip = GetGlyphFromImageLists(c.index, a, b, h, p);
        EXPECT_EQ(strip.isNull(), c.pictures == 0);
        if (!strip.isNull()) {
            EXPECT_EQ(strip.size(), QSize(16 * c.pictures, 16));
        }
    }
    EXPECT_TRUE(GetGlyphFromImageLists(0, nullptr, nullptr, nullptr, nullptr).isNull());
    const Lists l(1, 1, 1, 1);
    EXPECT_EQ(glyphCountFromImageLists(0, l.lists[0].get(), nullptr, l.lists[2].get(), nullptr), 1);
}

TEST_F(WidgetHelpersTest, StripOrderAndWhiteAsTransparent)
{
    const Lists l(1, 1, 1, 1);
    // A normal picture with a white middle: white is the strip's transparent colour.
    auto normal = std::make_unique<TImageList>(QSize(16, 16));
    QImage picture = solid(Qt::red);
    picture.setPixelColor(8, 8, Qt::white);
    normal->add(picture);
    const QImage strip =
        GetGlyphFromImageLists(0, normal.get(), l.lists[1].get(), l.lists[2].get(), l.lists[3].get());
    ASSERT_EQ(strip.width(), 64);
    EXPECT_TRUE(strip.hasAlphaChannel());
    EXPECT_EQ(strip.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(strip.pixelColor(8, 8).alpha(), 0);
    EXPECT_EQ(strip.pixelColor(18, 2), QColor(Qt::gray));
    EXPECT_EQ(strip.pixelColor(34, 2), QColor(Qt::blue));
    EXPECT_EQ(strip.pixelColor(50, 2), QColor(Qt::darkGreen));

    // A picture with transparent parts shows the white background there, which is then
    // transparent too.
    auto holes = std::make_unique<TImageList>(QSize(16, 16));
    holes->add(solid(Qt::transparent));
    const QImage clear = GetGlyphFromImageLists(0, holes.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(clear.pixelColor(3, 3).alpha(), 0);
}

TEST_F(WidgetHelpersTest, SpeedButtonAndPictureLabelGetTheStrip)
{
    const Lists l(2, 0, 2, 2);
    TWexoSpeedButton button;
    SetSpeedButtonGlyphFromImageLists(&button, 1, l.lists[0].get(), l.lists[1].get(), l.lists[2].get(),
                                      l.lists[3].get());
    EXPECT_EQ(button.NumGlyphs(), 1);
    EXPECT_EQ(button.Glyph().size(), QSize(16, 16));

    const Lists all(2, 2, 2, 2);
    SetSpeedButtonGlyphFromImageLists(&button, 1, all.lists[0].get(), all.lists[1].get(), all.lists[2].get(),
                                      all.lists[3].get());
    EXPECT_EQ(button.NumGlyphs(), 4);
    EXPECT_EQ(button.Glyph().size(), QSize(64, 16));
    // Without a normal picture the button keeps what it has.
    SetSpeedButtonGlyphFromImageLists(&button, 5, all.lists[0].get(), all.lists[1].get(), all.lists[2].get(),
                                      all.lists[3].get());
    EXPECT_EQ(button.NumGlyphs(), 4);

    QLabel image;
    SetImageFromImageLists(&image, 0, all.lists[0].get(), all.lists[1].get(), nullptr, nullptr);
    EXPECT_EQ(image.pixmap().size(), QSize(32, 16));
    SetImageFromImageLists(&image, 9, all.lists[0].get(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(image.pixmap().isNull());
}

TEST_F(WidgetHelpersTest, SizeLimitsScaleWithTheResolution)
{
    QWidget window;
    window.setMinimumWidth(100);
    window.setMaximumHeight(400);
    auto* child = new QWidget(&window);
    child->setMinimumSize(20, 40);
    auto* grandChild = new QWidget(child);
    grandChild->setMaximumWidth(96);
    QWidget ownWindow(&window, Qt::Dialog); // a window of its own scales itself
    ownWindow.setMinimumWidth(100);

    SetNewConstraints(&window, 120);
    EXPECT_EQ(window.minimumWidth(), 125);
    EXPECT_EQ(window.minimumHeight(), 0);
    EXPECT_EQ(window.maximumHeight(), 500);
    EXPECT_EQ(window.maximumWidth(), QWIDGETSIZE_MAX); // none stays none
    EXPECT_EQ(child->minimumSize(), QSize(25, 50));
    EXPECT_EQ(grandChild->maximumWidth(), 120);
    EXPECT_EQ(ownWindow.minimumWidth(), 100);

    SetNewConstraints(&window, 96);
    EXPECT_EQ(window.minimumWidth(), 125);
    EXPECT_TRUE(Themed());
}

TEST_F(WidgetHelpersTest, PageTabDrawsPictureCaptionAndMarker)
{
    TImageList images(QSize(8, 8));
    images.add(solid(Qt::blue, QSize(8, 8)));  // the tab's picture
    images.add(solid(Qt::green, QSize(8, 8))); // the marker
    TPageControlLook look{QBrush(Qt::yellow), QFont(), Qt::black, &images};
    const QRect rect(10, 20, 100, 24);

    const auto draw = [&](const TPageTab& tab, bool enabled, bool active) {
        QImage canvas(200, 80, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        MyPageControlTab(painter, look, tab, rect, 1, enabled, active);
        return canvas;
    };

    // Active: picture at x 8, centred on 10 pixels below the top; marker 13 from the right.
    QImage active = draw({QStringLiteral("Tab"), 0, true}, true, true);
    EXPECT_EQ(active.pixelColor(rect.left() + 1, rect.top() + 1), QColor(Qt::yellow));
    EXPECT_EQ(active.pixelColor(rect.left() + 8, rect.top() + 6), QColor(Qt::blue));
    EXPECT_EQ(active.pixelColor(rect.left() + 7, rect.top() + 6), QColor(Qt::yellow));
    EXPECT_EQ(active.pixelColor(rect.left() + 100 - 13, rect.top()), QColor(Qt::green));
    EXPECT_EQ(active.pixelColor(rect.left() + 100 - 14, rect.top()), QColor(Qt::yellow));

    // Inactive: picture at x 4, marker 11 from the right; no marker unless highlighted.
    QImage inactive = draw({QStringLiteral("Tab"), 0, true}, true, false);
    EXPECT_EQ(inactive.pixelColor(rect.left() + 4, rect.top() + 6), QColor(Qt::blue));
    EXPECT_EQ(inactive.pixelColor(rect.left() + 100 - 11, rect.top()), QColor(Qt::green));
    QImage plain = draw({QStringLiteral("Tab"), 0, false}, true, false);
    EXPECT_EQ(plain.pixelColor(rect.left() + 100 - 11, rect.top()), QColor(Qt::yellow));

    // The caption starts after the picture; disabled it is engraved in white and grey.
    const auto hasColor = [](const QImage& image, const QRect& area, auto test) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    const QRect captionArea(rect.left() + 20, rect.top() + 4, 60, 18);
    EXPECT_TRUE(hasColor(active, captionArea, [](QColor c) { return c.lightness() < 100; }));
    EXPECT_FALSE(hasColor(active, QRect(rect.left(), rect.top() + 2, 7, 18),
                          [](QColor c) { return c != QColor(Qt::yellow); }));
    QImage disabled = draw({QStringLiteral("Tab"), -1, false}, false, true);
    EXPECT_TRUE(hasColor(disabled, captionArea.adjusted(-12, 0, 0, 0), [](QColor c) {
        return c.red() > 200 && c.green() > 200 && c.blue() > 200; // white shows through the yellow
    }));
    EXPECT_FALSE(hasColor(disabled, captionArea.adjusted(-12, 0, 0, 0),
                          [](QColor c) { return c.lightness() < 60; })); // grey, not black
}

} // namespace
} // namespace tuvo
