/*
 * Checks where a button puts its picture and caption, how a glyph strip is cut into frames and
 * coloured for each state, and how TAeroButton combines the two with an image list.
 * CalcButtonLayout is tested as a pure calculation: a table of inputs with the exact picture
 * position and caption rectangle expected. The glyph tests paint single pixels into small strips
 * and read them back from the finished picture. The button tests then ask layoutFor for the same
 * kind of result through a real widget.
 */
#include "controls/AeroButton.h"
#include "controls/ButtonGlyph.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// One row of the table: name appears in failure messages, glyph is the picture's top-left corner
// and text the caption's whole rectangle.
struct LayoutCase {
    const char* name;
    ButtonLayoutInput input;
    QPoint glyph;
    QRect text;
};

// Builds one input on a single line of the table. The defaults describe an unpressed left-to-right
// button for which any negative spacing is automatic.
ButtonLayoutInput input(QRect client, QSize glyph, QSize text, TButtonLayout layout, int margin, int spacing,
                        bool anyNegativeAutomatic = true, bool rtl = false, QPoint pressed = {})
{
    ButtonLayoutInput in;
    in.client = client;
    in.glyph = glyph;
    in.text = text;
    in.layout = layout;
    // A margin of -1 asks for a computed one, which centres the group or, with automatic spacing,
    // shares out the free room. Zero or more is a distance from the edge on the picture's side.
    in.margin = margin;
    in.spacing = spacing;
    // Matters only for a negative spacing other than -1: with -5 the picture lands at 14 when this
    // is true and at 25 when it is false.
    in.anyNegativeSpacingIsAutomatic = anyNegativeAutomatic;
    // Right to left exchanges the left and right layouts, so such a row gives the same numbers as
    // "right centred".
    in.rightToLeft = rtl;
    // Added to picture and caption alike, after the layout has been worked out.
    in.pressedOffset = pressed;
    return in;
}

class CalcButtonLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// Both results are compared in every row, so a failure shows whether the picture, the caption or
// both moved.
TEST_P(CalcButtonLayoutTable, PlacesPictureAndCaption)
{
    const ButtonLayoutResult result = CalcButtonLayout(GetParam().input);
    EXPECT_EQ(result.glyphPos, GetParam().glyph) << GetParam().name;
    EXPECT_EQ(result.textBounds, GetParam().text) << GetParam().name;
}

using L = TButtonLayout;
// Across the layout direction each part is centred on its own, with the odd pixel rounded up: (30
// - 16 + 1) div 2 = 7 for the picture and (30 - 14 + 1) div 2 = 8 for the caption. An absent part
// has height 0 and lands at (30 + 1) div 2 = 15.
const QRect kClient(0, 0, 100, 30);

// Some rows worked out. Right centred: 100 - 20 - 16 = 64 for the picture, 64 - 4 - 40 = 20 for
// the caption. Top: margin (65 - 50 + 1) div 2 = 8, caption at 8 + 32 + 4 = 44. Automatic spacing:
// (100 - 56) div 3 = 14, caption at 14 + 16 + 14 = 44. Speed -5: (100 - 51 + 1) div 2 = 25,
// caption at 25 + 16 - 5 = 36. Given margin with automatic spacing: (100 - 19 - 40) div 2 = 20,
// caption at 3 + 16 + 20 = 39.
INSTANTIATE_TEST_SUITE_P(Cases, CalcButtonLayoutTable,
                         ::testing::Values(
                             // Group of 16 + 4 + 40 centred: margin (100 − 60 + 1) div 2 = 20.
                             LayoutCase{"left centred",
                                        input(kClient, {16, 16}, {40, 14}, L::blGlyphLeft, -1, 4),
                                        {20, 7},
                                        QRect(40, 8, 40, 14)},
                             LayoutCase{"right centred",
                                        input(kClient, {16, 16}, {40, 14}, L::blGlyphRight, -1, 4),
                                        {64, 7},
                                        QRect(20, 8, 40, 14)},
                             LayoutCase{"right to left swaps",
                                        input(kClient, {16, 16}, {40, 14}, L::blGlyphLeft, -1, 4, true, true),
                                        {64, 7},
                                        QRect(20, 8, 40, 14)},
                             // A 32-pixel picture over the caption in a 65-pixel-high button.
                             LayoutCase{"top",
                                        input(QRect(0, 0, 100, 65), {32, 32}, {30, 14}, L::blGlyphTop, -1, 4),
                                        {34, 8},
                                        QRect(35, 44, 30, 14)},
                             LayoutCase{
                                 "bottom",
                                 input(QRect(0, 0, 100, 65), {32, 32}, {30, 14}, L::blGlyphBottom, -1, 4),
                                 {34, 25},
                                 QRect(35, 7, 30, 14)},
                             // No picture: spacing 0, the caption alone is centred.
                             LayoutCase{"caption only",
                                        input(kClient, {0, 0}, {40, 14}, L::blGlyphLeft, -1, 4),
                                        {30, 15},
                                        QRect(30, 8, 40, 14)},
                             LayoutCase{"picture only",
                                        input(kClient, {16, 16}, {0, 0}, L::blGlyphLeft, -1, 4),
                                        {42, 7},
                                        QRect(58, 15, 0, 0)},
                             // Automatic margin and spacing share the free room in thirds.
                             LayoutCase{"automatic spacing",
                                        input(kClient, {16, 16}, {40, 14}, L::blGlyphLeft, -1, -5),
                                        {14, 7},
                                        QRect(44, 8, 40, 14)},
                             // Speed buttons: only −1 is automatic; −5 is a real (negative) spacing.
                             LayoutCase{"speed −5",
                                        input(kClient, {16, 16}, {40, 14}, L::blGlyphLeft, -1, -5, false),
                                        {25, 7},
                                        QRect(36, 8, 40, 14)},
                             LayoutCase{"given margin",
                                        input(kClient, {16, 16}, {40, 14}, L::blGlyphLeft, 3, 4),
                                        {3, 7},
                                        QRect(23, 8, 40, 14)},
                             LayoutCase{"given margin, automatic spacing",
                                        input(kClient, {16, 16}, {40, 14}, L::blGlyphLeft, 3, -1),
                                        {3, 7},
                                        QRect(39, 8, 40, 14)},
                             LayoutCase{"origin and pressed offset",
                                        input(QRect(5, 6, 100, 30), {16, 16}, {40, 14}, L::blGlyphLeft, -1, 4,
                                              true, false, {1, 1}),
                                        {26, 14},
                                        QRect(46, 15, 40, 14)}));

TEST(ButtonGlyph, FrameCountFollowsTheStrip)
{
    TButtonGlyph glyph;
    // The count comes from width divided by height: 64 / 16 = 4 square frames, which is also the
    // largest count accepted.
    glyph.SetGlyph(QImage(64, 16, QImage::Format_RGB32));
    EXPECT_EQ(glyph.NumGlyphs(), 4);
    EXPECT_EQ(glyph.FrameSize(), QSize(16, 16));
    glyph.SetGlyph(QImage(80, 16, QImage::Format_RGB32)); // five frames are too many
    EXPECT_EQ(glyph.NumGlyphs(), 1);
    glyph.SetGlyph(QImage(50, 16, QImage::Format_RGB32)); // not a multiple: unchanged
    EXPECT_EQ(glyph.NumGlyphs(), 1);
    // Counts outside 1 to 4 are ignored rather than clamped; clamping 5 would have given 4.
    glyph.SetNumGlyphs(0);
    glyph.SetNumGlyphs(5);
    EXPECT_EQ(glyph.NumGlyphs(), 1);
}

// The format has no alpha channel, so transparency can come only from the colour key taken from
// the bottom-left pixel. The fill colour covers that corner, hence the whole background vanishes
// and only the blue pixel stays.
TEST(ButtonGlyph, BottomLeftColourIsTransparent)
{
    QImage strip(16, 16, QImage::Format_RGB32);
    strip.fill(qRgb(0x80, 0x80, 0x00));
    strip.setPixel(5, 5, qRgb(0, 0, 0xFF));
    TButtonGlyph glyph;
    glyph.SetGlyph(strip);
    const QImage up = glyph.CreateButtonGlyph(TButtonState::bsUp, QPalette()).toImage();
    EXPECT_EQ(qAlpha(up.pixel(0, 0)), 0);
    EXPECT_EQ(up.pixel(5, 5), qRgb(0, 0, 0xFF));
}

// A strip without a disabled frame gets one made from its outline: the black pixel at (3,3) turns
// into the palette's Dark colour and casts a Light copy one pixel down and right, at (4,4). White
// source pixels such as (5,5) become transparent.
TEST(ButtonGlyph, OneFrameDisabledPictureIsEmbossed)
{
    QImage strip(8, 8, QImage::Format_RGB32);
    strip.fill(Qt::white);
    strip.setPixel(0, 7, qRgb(0xFF, 0, 0xFF)); // bottom-left: the transparent colour
    strip.setPixel(3, 3, qRgb(0, 0, 0));
    TButtonGlyph glyph;
    glyph.SetGlyph(strip);
    QPalette palette;
    // Fixed colours make the expected pixels independent of the platform's theme.
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    const QImage disabled = glyph.CreateButtonGlyph(TButtonState::bsDisabled, palette).toImage();
    EXPECT_EQ(disabled.pixel(3, 3), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(disabled.pixel(4, 4), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(qAlpha(disabled.pixel(5, 5)), 0);
}

TEST(ButtonGlyph, PressedFallsBackToUpWithFewFrames)
{
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    strip.setPixel(1, 1, qRgb(0xFF, 0, 0));
    // The second frame starts at x = 16, so this green pixel sits at (1,1) of that frame, the
    // place where the first frame is red. The colour read back tells which frame was used.
    strip.setPixel(17, 1, qRgb(0, 0xFF, 0));
    TButtonGlyph glyph;
    glyph.SetGlyph(strip);
    ASSERT_EQ(glyph.NumGlyphs(), 2);
    EXPECT_EQ(glyph.CreateButtonGlyph(TButtonState::bsDown, QPalette()).toImage().pixel(1, 1),
              qRgb(0xFF, 0, 0));
}

TEST(AeroButton, PictureOnTopOnlyWithAListPicture)
{
    TAeroButton button;
    button.resize(100, 65);
    button.setText(QStringLiteral("Scan"));
    // Declared after the button and so destroyed before it, which the button has to survive; the
    // last test covers this.
    TImageList images(QSize(32, 32));
    button.SetImagePos(TImagePos::ipTop);
    const QRect content(0, 0, 100, 65);
    // Without a picture the caption stands alone, centred.
    ButtonLayoutResult alone = button.layoutFor(content);
    // QRect rounds its centre down: a caption 30 wide would run from 35 to 64, and 99 / 2 gives
    // 49.
    EXPECT_EQ(alone.textBounds.center().x(), 49);
    button.SetImages(&images);
    // An index without a picture behind it must not reserve room, even though the list has a
    // picture size of 32 by 32.
    button.SetImageIndex(0); // the list is still empty
    EXPECT_EQ(button.layoutFor(content).textBounds, alone.textBounds);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The picture is added to a list already set, and the next layoutFor has to notice it.
    images.add(picture);
    const ButtonLayoutResult withPicture = button.layoutFor(content);
    // Centred across the button: (100 - 32 + 1) div 2 = 34.
    EXPECT_EQ(withPicture.glyphPos.x(), 34);
    EXPECT_GT(withPicture.textBounds.top(), withPicture.glyphPos.y() + 32);
    EXPECT_EQ(TAeroButton::Version(), u"1.0.0.1");
}

TEST(AeroButton, ForgetsAListThatGoesAway)
{
    TAeroButton button;
    {
        TImageList images(QSize(16, 16));
        button.SetImages(&images);
        EXPECT_EQ(button.Images(), &images);
    }
    EXPECT_EQ(button.Images(), nullptr);
}

} // namespace
} // namespace tuvo
