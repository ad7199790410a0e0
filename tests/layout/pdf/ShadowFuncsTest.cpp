#include "layout/pdf/ShadowFuncs.h"

#include "tests/support/TestSupport.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace tuvo {
namespace {

std::vector<int> blurredRow(std::vector<int> alphas, int radius)
{
    std::vector<std::uint8_t> pixels(alphas.size() * 4, 0);
    for (std::size_t i = 0; i < alphas.size(); ++i)
        pixels[i * 4 + 3] = std::uint8_t(alphas[i]);
    std::vector<std::uint8_t> buffer(alphas.size());
    FastBlurRow32alpha(pixels.data(), int(alphas.size()), radius, 1, buffer.data());
    std::vector<int> result;
    for (std::size_t i = 0; i < alphas.size(); ++i)
        result.push_back(pixels[i * 4 + 3]);
    return result;
}

struct BlurCase {
    std::vector<int> row;
    int radius;
    std::vector<int> expected;
};

TEST(ShadowFuncs, BlurPassIsTheMeanOfTheWindowWithTheFractionDropped)
{
    const BlurCase cases[] = {
        {{0, 0, 255, 0, 0}, 1, {0, 85, 85, 85, 0}},
        {{255, 0}, 1, {127, 127}},
        {{10, 20, 30}, 0, {10, 20, 30}},
        {{255, 255, 0, 0, 0, 0}, 2, {170, 127, 102, 51, 0, 0}},
        // A radius beyond the row averages the whole row at every position.
        {{9, 0, 0}, 10, {3, 3, 3}},
        {{200}, 3, {200}},
    };
    for (const BlurCase& c : cases)
        EXPECT_EQ(blurredRow(c.row, c.radius), c.expected) << "radius " << c.radius;
}

TEST(ShadowFuncs, BlurPassReadsOnlyAlphaAlongItsStride)
{
    // A column of 3 pixels in a bitmap 2 pixels wide: every second pixel.
    TBitmap32 bitmap(2, 3);
    for (int y = 0; y < 3; ++y) {
        bitmap.row(y)[0] = 7; // blue stays
        bitmap.row(y)[3] = std::uint8_t(y == 1 ? 90 : 0);
        bitmap.row(y)[7] = 200; // the other column stays
    }
    std::uint8_t buffer[3];
    FastBlurRow32alpha(bitmap.bits(), 3, 1, 2, buffer);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(bitmap.row(y)[3], y == 1 ? 30 : 45) << y;
        EXPECT_EQ(bitmap.row(y)[0], 7);
        EXPECT_EQ(bitmap.row(y)[7], 200);
    }
}

TBitmap32 singleOpaquePixel(int size)
{
    TBitmap32 bitmap(size, size);
    bitmap.row(size / 2)[(size / 2) * 4 + 3] = 255;
    return bitmap;
}

std::vector<int> alphaOf(const TBitmap32& bitmap)
{
    std::vector<int> values;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            values.push_back(bitmap.row(y)[x * 4 + 3]);
    return values;
}

TEST(ShadowFuncs, BlurRunsRowsThenColumns)
{
    TBitmap32 bitmap = singleOpaquePixel(5);
    GBlur32alpha(bitmap, 1);
    // Rows give 85 beside the centre; columns then give 85 / 3 = 28.
    const std::vector<int> expected = {
        0, 0,  0,  0,  0, //
        0, 28, 28, 28, 0, //
        0, 28, 28, 28, 0, //
        0, 28, 28, 28, 0, //
        0, 0,  0,  0,  0,
    };
    EXPECT_EQ(alphaOf(bitmap), expected);
}

TEST(ShadowFuncs, BlurRadiusIsRoundedHalfToEven)
{
    const TBitmap32 original = singleOpaquePixel(9);
    TBitmap32 radius2 = original;
    GBlur32alpha(radius2, 2);
    for (const double radius : {0.0, -3.0, 0.5}) {
        TBitmap32 bitmap = original;
        GBlur32alpha(bitmap, radius);
        EXPECT_EQ(bitmap, original) << radius;
    }
    for (const double radius : {1.5, 2.5}) {
        TBitmap32 bitmap = original;
        GBlur32alpha(bitmap, radius);
        EXPECT_EQ(bitmap, radius2) << radius;
    }
}

TBitmap32 blackOnWhite(int width, int height, QRect black)
{
    TBitmap32 mask(width, height);
    mask.fill(0xFFFFFF);
    QImage device = mask.paintDevice();
    QPainter painter(&device);
    painter.fillRect(black, Qt::black);
    return mask;
}

TEST(ShadowFuncs, ShadowAlphaIsTheInvertedMaskInsideAMargin)
{
    TBitmap32 mask = blackOnWhite(2, 2, QRect(0, 0, 1, 2));
    // A grey pixel casts part of a shadow.
    mask.row(1)[4] = mask.row(1)[5] = mask.row(1)[6] = 55;
    const TBitmap32 shadow = CreateShadowRGBA(2, 2, 1, mask, 0);
    ASSERT_EQ(shadow.width(), 4);
    ASSERT_EQ(shadow.height(), 4);
    const std::vector<int> expected = {
        0, 0,   0,   0, //
        0, 255, 0,   0, //
        0, 255, 200, 0, //
        0, 0,   0,   0,
    };
    EXPECT_EQ(alphaOf(shadow), expected);
    // The colour bytes stay white for the caller.
    EXPECT_EQ(shadow.row(0)[0], 255);
}

TEST(ShadowFuncs, MaskIsStretchedOverTheTargetSize)
{
    const TBitmap32 mask = blackOnWhite(2, 1, QRect(0, 0, 1, 1));
    const TBitmap32 shadow = CreateShadowRGBA(4, 2, 0, mask, 0);
    const std::vector<int> expected = {255, 255, 0, 0, 255, 255, 0, 0};
    EXPECT_EQ(alphaOf(shadow), expected);
}

TEST(ShadowFuncs, AllWhiteMaskCastsNoShadow)
{
    const TBitmap32 mask = blackOnWhite(6, 4, QRect());
    const TBitmap32 shadow = CreateShadowRGBA(6, 4, 3, mask, 2);
    for (const int a : alphaOf(shadow))
        ASSERT_EQ(a, 0);
}

TEST(ShadowFuncs, ColouredShadowHasAMarginBeyondTheRadiusAndPremultipliedColour)
{
    const TBitmap32 mask = blackOnWhite(3, 3, QRect(0, 0, 3, 3));
    int margin = 0;
    const TBitmap32 shadow = CreateColoredShadow(3, 3, mask, 2.3f, 0x00204080, &margin);
    EXPECT_EQ(margin, 6);
    EXPECT_EQ(shadow.width(), 15);
    for (int y = 0; y < shadow.height(); ++y) {
        for (int x = 0; x < shadow.width(); ++x) {
            const std::uint8_t* p = shadow.row(y) + x * 4;
            const int a = p[3];
            ASSERT_EQ(p[0], (a * 0x20 + 127) / 255);
            ASSERT_EQ(p[1], (a * 0x40 + 127) / 255);
            ASSERT_EQ(p[2], (a * 0x80 + 127) / 255);
        }
    }
    // The shadow fades out before the edge.
    EXPECT_EQ(shadow.row(0)[3], 0);
    EXPECT_GT(shadow.row(7)[7 * 4 + 3], 0);
}

TEST(ShadowFuncs, DrawShadowMaskBlendsWithRoundedConstantOpacity)
{
    // Radius 0: margin 2, no blur; one black mask pixel at (3, 3) of a white target.
    TBitmap32 target(8, 8);
    target.fill(0xFFFFFF);
    const TBitmap32 mask = blackOnWhite(1, 1, QRect(0, 0, 1, 1));
    DrawShadowMask(target, 3, 3, 1, 1, mask, 0.5f, 0, 0x000000FF);
    // Constant alpha R(127.5) = 128: red 255 * 128 / 255 = 128 over white kept at 127/255.
    const std::uint8_t* p = target.row(3) + 3 * 4;
    const int keep = (255 * 127 + 127) / 255; // 127
    EXPECT_EQ(p[2], 128 + keep);
    EXPECT_EQ(p[1], keep);
    EXPECT_EQ(p[0], keep);
    EXPECT_EQ(p[3], 255);
    // Elsewhere the shadow is transparent.
    EXPECT_EQ(target.row(2)[3 * 4 + 1], 255);
}

TEST(ShadowFuncs, ShadowOnAQtCanvasLiesWhereTheBitmapShadowLies)
{
    QImage screen(8, 8, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    const TBitmap32 mask = blackOnWhite(2, 1, QRect(0, 0, 2, 1));
    {
        QPainter painter(&screen);
        DrawShadowMask(painter, 3, 4, 2, 1, mask, 1, 0, 0x00000080);
    }
    TBitmap32 bitmap(8, 8);
    bitmap.fill(0xFFFFFF);
    DrawShadowMask(bitmap, 3, 4, 2, 1, mask, 1, 0, 0x00000080);
    EXPECT_EQ(TBitmap32::fromImage(screen), bitmap);
    EXPECT_EQ(screen.pixel(4, 4), qRgb(0x80, 0, 0));
    EXPECT_EQ(screen.pixel(5, 4), qRgb(255, 255, 255));
}

TEST(ShadowFuncs, AlphaBlendTable)
{
    struct Case {
        std::uint8_t src[4];
        int constant;
        std::uint8_t dst[4];
        std::uint8_t expected[4];
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 255, {10, 20, 30, 40}, {10, 20, 30, 40}}, // transparent source
        {{1, 2, 3, 255}, 255, {10, 20, 30, 40}, {1, 2, 3, 255}}, // opaque source
        {{100, 0, 50, 128}, 255, {200, 200, 200, 255}, {200, 100, 150, 255}},
        {{100, 0, 50, 128}, 0, {200, 200, 200, 255}, {200, 200, 200, 255}}, // opacity 0
        {{255, 255, 255, 255}, 128, {0, 0, 0, 0}, {128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        TBitmap32 source(1, 1);
        std::copy(c.src, c.src + 4, source.bits());
        TBitmap32 target(1, 1);
        std::copy(c.dst, c.dst + 4, target.bits());
        AlphaBlend(target, 0, 0, source, c.constant);
        EXPECT_EQ(std::vector<int>(target.bits(), target.bits() + 4),
                  std::vector<int>(c.expected, c.expected + 4));
    }
}

TEST(ShadowFuncs, ShadowOutsideTheTargetIsClipped)
{
    TBitmap32 target(4, 4);
    target.fill(0xFFFFFF);
    const TBitmap32 mask = blackOnWhite(2, 2, QRect(0, 0, 2, 2));
    DrawShadowMask(target, -1, -1, 2, 2, mask, 1, 1, 0);
    DrawShadowMask(target, 3, 3, 2, 2, mask, 1, 1, 0);
    EXPECT_LT(target.row(0)[0], 255);
    EXPECT_LT(target.row(3)[3 * 4], 255);
}

std::uint32_t colorizedPixel(std::uint32_t bgr, std::uint32_t rcol, std::uint32_t gcol, std::uint32_t bcol)
{
    TBitmap32 bitmap(1, 1);
    bitmap.fill(bgr);
    Colorize(bitmap, rcol, gcol, bcol);
    const std::uint8_t* p = bitmap.bits();
    EXPECT_EQ(p[3], 255); // alpha stays
    return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16;
}

TEST(ShadowFuncs, ColorizeMixesTheThreeColours)
{
    struct Case {
        std::uint32_t pixel, rcol, gcol, bcol, expected;
    };
    const Case cases[] = {
        {0x0000FF, 0xF0F0F0, 0xFFFFFF, 0x800000, 0xF0F0F0}, // pure red takes rcol
        {0x00FFFF, 0xF0F0F0, 0xFFFFFF, 0x800000, 0xFFFFFF}, // yellow: every channel clamped
        {0x000000, 0xF0F0F0, 0xFFFFFF, 0x800000, 0x000000}, // black stays black
        {0xFF0000, 0xF0F0F0, 0xFFFFFF, 0x800000, 0x800000}, // pure blue takes bcol
        {0x00FF00, 0x123456, 0x00FF00, 0x000000, 0x00FF00}, // pure green takes gcol
        // Half red: 128 * 240 / 255 = 120.47 -> 120; 128 * 0x56 / 255 = 43.17 -> 43.
        {0x000080, 0x5634F0, 0, 0, 0x2B1A78},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorizedPixel(c.pixel, c.rcol, c.gcol, c.bcol), c.expected) << std::hex << c.pixel;
}

// The routines as plainly written: every pixel on its own, long-double rounding, the
// column pass down each column. The fast routines must give the same bytes.
namespace plain {

void colorize(TBitmap32& bitmap, TColor rcol, TColor gcol, TColor bcol)
{
    const auto coefficient = [](TColor color, int shift) {
        return double(float((color >> shift) & 0xFF) / 255.0f);
    };
    const int shifts[3] = {16, 8, 0};
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* p = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 4) {
            const double red = p[2], green = p[1], blue = p[0];
            for (int c = 0; c < 3; ++c) {
                const double mixed = red * coefficient(rcol, shifts[c]) + green * coefficient(gcol, shifts[c])
                                     + blue * coefficient(bcol, shifts[c]);
                p[c] =
                    std::uint8_t(std::min<long double>(std::nearbyint(static_cast<long double>(mixed)), 255));
            }
        }
    }
}

void blur(TBitmap32& bitmap, double radius)
{
    const int r = int(std::nearbyint(radius));
    if (r <= 0)
        return;
    std::vector<std::uint8_t> buffer(std::size_t(std::max(bitmap.width(), bitmap.height())));
    for (int y = 0; y < bitmap.height(); ++y)
        FastBlurRow32alpha(bitmap.row(y), bitmap.width(), r, 1, buffer.data());
    for (int x = 0; x < bitmap.width(); ++x)
        FastBlurRow32alpha(bitmap.bits() + std::size_t(x) * 4, bitmap.height(), r, bitmap.width(),
                           buffer.data());
}

} // namespace plain

TBitmap32 noise(int width, int height, std::uint32_t seed, bool runs)
{
    TBitmap32 bitmap(width, height);
    std::uint32_t state = seed;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return std::uint8_t(state >> 24);
    };
    std::uint8_t* p = bitmap.bits();
    for (int i = 0; i < width * height; ++i, p += 4)
        for (int c = 0; c < 4; ++c)
            // With runs: long stretches of one value, as in drawn frames.
            p[c] = runs && i % 7 != 0 && i > 0 ? p[c - 4] : next();
    return bitmap;
}

TEST(ShadowFuncs, FastRoutinesGiveThePlainRoutinesBytes)
{
    const TColor colours[][3] = {
        {0xE0F8FF, 0xFFFFFF, 0x804020}, {0x5634F0, 0x000000, 0x0000FF}, {0xF0F0F0, 0xFFFFFF, 0x909090}};
    // Small pictures, and one of many more colours than Colorize keeps results for, so that
    // colours meet in one place of its table.
    for (const auto [width, height, runs] :
         {std::tuple(37, 23, false), std::tuple(37, 23, true), std::tuple(211, 97, false)})
        for (const auto& colour : colours) {
            TBitmap32 fast = noise(width, height, colour[0], runs);
            TBitmap32 reference = fast;
            Colorize(fast, colour[0], colour[1], colour[2]);
            plain::colorize(reference, colour[0], colour[1], colour[2]);
            EXPECT_TRUE(fast == reference) << std::hex << colour[0] << " runs " << runs;
        }
    for (double radius : {0.4, 1.0, 2.5, 3.6, 11.0, 40.0}) {
        TBitmap32 fast = noise(31, 19, std::uint32_t(radius * 10), false);
        TBitmap32 reference = fast;
        GBlur32alpha(fast, radius);
        plain::blur(reference, radius);
        EXPECT_TRUE(fast == reference) << "radius " << radius;
    }
    // A whole shadow: a mask of another size stretched in, inverted and blurred.
    TBitmap32 mask = noise(13, 9, 7, true);
    const TBitmap32 shadow = CreateShadowRGBA(40, 30, 5, mask, 2.6f);
    TBitmap32 expected(50, 40);
    expected.fill(0xFFFFFF);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t* s = mask.row(y * 9 / 30) + (x * 13 / 40) * 4;
            std::uint8_t* d = expected.row(y + 5) + (x + 5) * 4;
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(std::min(255, s[c] + 255 - s[3]));
        }
    ChannelCopyInvertBlueToAlpha(expected);
    plain::blur(expected, 2.6);
    EXPECT_TRUE(shadow == expected);
}

// A box's silhouette as a mask: clear corners, a black body whose rows are mostly alike,
// a few rows of noise where text would show through.
TBitmap32 boxMask(int width, int height, std::uint32_t seed)
{
    TBitmap32 mask = noise(width, height, seed, false);
    for (int y = 0; y < height; ++y) {
        const bool text = y > height / 3 && y < height / 3 + 3;
        std::uint8_t* p = mask.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const bool corner = (y < 2 || y >= height - 2) && (x < 2 || x >= width - 2);
            if (corner) {
                std::fill_n(p, 4, std::uint8_t(0));
            } else if (!text) {
                std::fill_n(p, 3, std::uint8_t(0));
                p[3] = 255;
            } else {
                p[3] = std::max({p[0], p[1], p[2], p[3]}); // a valid premultiplied pixel
            }
        }
    }
    return mask;
}

// A stretched frame picture's silhouette: ends whose grey changes along the row and down the
// column (the frame's sides, a little noise), and a middle whose grey changes only down the
// column (its top and bottom), so that the middle columns are all alike.
TBitmap32 straightBoxMask(int width, int height, int ends, std::uint32_t seed)
{
    TBitmap32 mask = noise(width, height, seed, false);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = mask.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const bool end = x < ends || x >= width - ends;
            const int grey = end ? (p[0] % 7) * 30 : (y * 255) / std::max(1, height - 1) / 3;
            std::fill_n(p, 3, std::uint8_t(grey));
            p[3] = 255;
        }
    }
    return mask;
}

// The whole shadow as plainly made: the mask stretched (nearest pixel) over white inside the
// margin, alpha := 255 - blue, the plain blur.
TBitmap32 plainShadow(int targetdx, int targetdy, int w, const TBitmap32& mask, double radius)
{
    TBitmap32 expected(targetdx + 2 * w, targetdy + 2 * w);
    expected.fill(0xFFFFFF);
    for (int y = 0; y < targetdy; ++y)
        for (int x = 0; x < targetdx; ++x) {
            const std::uint8_t* s =
                mask.row(y * mask.height() / targetdy) + (x * mask.width() / targetdx) * 4;
            std::uint8_t* d = expected.row(y + w) + (x + w) * 4;
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(std::min(255, s[c] + 255 - s[3]));
        }
    ChannelCopyInvertBlueToAlpha(expected);
    if (radius > 0)
        plain::blur(expected, radius);
    return expected;
}

// The shadow's alpha made alone, and the coloured shadow made from it, give the bytes of the
// plain shadow: masks of noise and of boxes, stretched up and down, small and large radii.
TEST(ShadowFuncs, ShadowAlphaAndColouredShadowGiveThePlainBytes)
{
    enum Shape { Noise, Box, Straight };
    struct Case {
        int maskW, maskH, dx, dy, margin;
        float radius;
        Shape shape;
        int ends = 0; // of a straight box, the columns at each end that are not alike
    };
    const Case cases[] = {
        {13, 9, 40, 30, 5, 2.6f, Noise},
        {40, 30, 40, 30, 6, 2.3f, Box},
        {40, 30, 40, 30, 0, 0, Box},
        {120, 45, 120, 45, 12, 5.67f, Box},
        {120, 45, 60, 90, 3, 11.0f, Box},
        {7, 5, 90, 70, 40, 20.0f, Box},
        {31, 19, 31, 19, 2, 0.5f, Noise},
        {64, 64, 16, 16, 4, 1.5f, Box},
        {5, 200, 50, 20, 9, 40.0f, Box},
        // Straight middles, as a frame picture stretched over boxes of many widths casts:
        // long and just long enough for the short cut, at the plane's edge (no margin),
        // stretched, alike over the whole width, and too short for the cut.
        {300, 40, 300, 40, 10, 5.0f, Straight, 25},
        {300, 40, 300, 40, 12, 5.67f, Straight, 3},
        {60, 30, 60, 30, 0, 3.0f, Straight, 0},
        {100, 30, 240, 50, 8, 4.4f, Straight, 10},
        {80, 20, 80, 20, 6, 2.0f, Straight, 0},
        {50, 20, 50, 20, 4, 9.0f, Straight, 12},
        {200, 40, 200, 40, 5, 0.4f, Straight, 20},
    };
    for (const Case& c : cases) {
        const TBitmap32 mask = c.shape == Straight
                                   ? straightBoxMask(c.maskW, c.maskH, c.ends, std::uint32_t(c.dx))
                               : c.shape == Box ? boxMask(c.maskW, c.maskH, std::uint32_t(c.dx))
                                                : noise(c.maskW, c.maskH, std::uint32_t(c.dy), true);
        const TBitmap32 expected = plainShadow(c.dx, c.dy, c.margin, mask, c.radius);
        const std::string label =
            std::to_string(c.dx) + "x" + std::to_string(c.dy) + " r " + std::to_string(c.radius);
        EXPECT_TRUE(CreateShadowRGBA(c.dx, c.dy, c.margin, mask, c.radius) == expected) << label;
        EXPECT_TRUE(CreateShadowAlpha(c.dx, c.dy, c.margin, mask, c.radius)
                    == ChannelCopyAlphaToGrayscale8bit(expected))
            << label;
        // The coloured shadow: margin 2 * trunc(radius + 1), colour premultiplied, opacity applied.
        const int w = 2 * int(std::trunc(double(c.radius) + 1));
        const TBitmap32 plainAlpha = plainShadow(c.dx, c.dy, w, mask, c.radius);
        for (float opacity : {1.0f, 0.75f}) {
            int margin = 0;
            const TBitmap32 coloured =
                CreateColoredShadow(c.dx, c.dy, mask, c.radius, 0x204080, &margin, opacity);
            EXPECT_EQ(margin, w) << label;
            TBitmap32 reference(plainAlpha.width(), plainAlpha.height());
            for (int y = 0; y < reference.height(); ++y)
                for (int x = 0; x < reference.width(); ++x) {
                    const int a = plainAlpha.row(y)[x * 4 + 3];
                    const int colour[3] = {0x20, 0x40, 0x80}; // blue, green, red bytes
                    std::uint8_t* d = reference.row(y) + x * 4;
                    for (int k = 0; k < 4; ++k) {
                        const long double value =
                            k < 3 ? std::nearbyint(static_cast<long double>(a) * colour[k] / 255) : a;
                        d[k] = std::uint8_t(
                            opacity < 1 ? std::nearbyint(value * static_cast<long double>(opacity)) : value);
                    }
                }
            EXPECT_TRUE(coloured == reference) << label << " opacity " << opacity;
        }
    }
}

// A mask kept as the density it casts gives the plane, and the blurred shadow, of the mask
// itself: frames of white, none and cut into the mask, on masks of every kind.
TEST(ShadowFuncs, DensityOfAMaskGivesItsShadowPlane)
{
    struct Case {
        int width, height, margin;
        float radius;
    };
    const Case cases[] = {{40, 30, 6, 2.3f}, {120, 45, 12, 5.67f}, {300, 40, 0, 5.0f}, {7, 5, 40, 20.0f},
                          {31, 19, 2, 0.5f}, {50, 20, -3, 1.5f},   {1, 1, 3, 1.0f},    {64, 9, 9, 40.0f}};
    for (const Case& c : cases)
        for (int shape = 0; shape < 3; ++shape) {
            const auto seed = std::uint32_t(c.width * 7 + shape);
            const TBitmap32 mask = shape == 0   ? noise(c.width, c.height, seed, true)
                                   : shape == 1 ? boxMask(c.width, c.height, seed)
                                                : straightBoxMask(c.width, c.height, c.width / 5, seed);
            const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " margin "
                                      + std::to_string(c.margin) + " shape " + std::to_string(shape);
            const TGrayBitmap8 density = ShadowDensity(mask);
            ASSERT_EQ(density.width(), c.width) << label;
            TGrayBitmap8 plane = ShadowPlaneOfDensity(density, c.margin);
            EXPECT_TRUE(plane == ShadowPlane(c.width, c.height, c.margin, mask)) << label;
            BlurShadowPlane(plane, c.radius);
            EXPECT_TRUE(plane == CreateShadowAlpha(c.width, c.height, c.margin, mask, c.radius)) << label;
        }
}

TEST(ShadowFuncs, ChannelRoutines)
{
    TBitmap32 bitmap(2, 1);
    std::uint8_t* p = bitmap.bits();
    const std::uint8_t start[8] = {10, 20, 30, 40, 250, 0, 0, 255};
    std::copy(start, start + 8, p);

    ChannelCopyBlueToAlpha(bitmap);
    EXPECT_EQ(p[3], 10);
    EXPECT_EQ(p[7], 250);
    ChannelCopyInvertBlueToAlpha(bitmap);
    EXPECT_EQ(p[3], 245);
    EXPECT_EQ(p[7], 5);
    ChannelInvertAlpha(bitmap);
    EXPECT_EQ(p[3], 10);
    EXPECT_EQ(p[7], 250);
    EXPECT_EQ(p[1], 20); // colours untouched

    const TGrayBitmap8 grey = ChannelCopyAlphaToGrayscale8bit(bitmap);
    ASSERT_EQ(grey.width(), 2);
    ASSERT_EQ(grey.height(), 1);
    EXPECT_EQ(grey.row(0)[0], 10);
    EXPECT_EQ(grey.row(0)[1], 250);
}

// A bitmap handed to a QImage without a copy gives the pixels a copy gives; the image keeps
// them when the bitmap is gone, copies of it share them, and one drawn on leaves the others
// as they were.
TEST(ShadowFuncs, BitmapHandedToAnImageKeepsItsPixels)
{
    for (const auto& [width, height] :
         {std::pair(37, 23), std::pair(1, 1), std::pair(300, 2), std::pair(0, 5)}) {
        const std::string label = std::to_string(width) + "x" + std::to_string(height);
        TBitmap32 bitmap = noise(width, height, std::uint32_t(width), false);
        const QImage copied = bitmap.toImage();
        QImage handed = std::move(bitmap).intoImage();
        EXPECT_TRUE(bitmap.isEmpty()) << label;
        ASSERT_EQ(handed.isNull(), copied.isNull()) << label;
        if (handed.isNull())
            continue;
        EXPECT_EQ(handed.format(), QImage::Format_ARGB32_Premultiplied) << label;
        EXPECT_TRUE(handed == copied) << label;
        const QImage shared = handed;
        EXPECT_EQ(shared.constBits(), handed.constBits()) << label;
        handed.fill(Qt::red);
        EXPECT_TRUE(shared == copied) << label;
        EXPECT_TRUE(TBitmap32::fromImage(shared) == TBitmap32::fromImage(copied)) << label;
    }
}

// A bitmap made filled is the bitmap made transparent and then filled: white, black, a
// colour, a colour half transparent, and no pixels at all.
TEST(ShadowFuncs, FilledBitmapIsATransparentOneFilled)
{
    struct Case {
        int width, height;
        TColor color;
        std::uint8_t alpha;
    } const cases[] = {{13, 7, 0xFFFFFF, 255},
                       {13, 7, 0x000000, 255},
                       {5, 3, 0x3A7FE0, 255},
                       {5, 3, 0x3A7FE0, 128},
                       {0, 4, 0xFFFFFF, 255}};
    for (const Case& c : cases) {
        TBitmap32 expected(c.width, c.height);
        expected.fill(c.color, c.alpha);
        EXPECT_TRUE(TBitmap32::filled(c.width, c.height, c.color, c.alpha) == expected)
            << c.width << "x" << c.height << " " << std::hex << c.color << " alpha " << int(c.alpha);
    }
}

// A grey bitmap made unfilled has the size and rows of one made filled: written in full, the
// two are alike.
TEST(ShadowFuncs, UnfilledGreyBitmapHasTheRowsOfAFilledOne)
{
    for (const auto& [width, height] : {std::pair(13, 7), std::pair(0, 4), std::pair(-2, 3)}) {
        TGrayBitmap8 unfilled = TGrayBitmap8::unfilled(width, height);
        TGrayBitmap8 filled(width, height, 9);
        ASSERT_EQ(unfilled.width(), filled.width()) << width;
        ASSERT_EQ(unfilled.height(), filled.height()) << width;
        for (int y = 0; y < filled.height(); ++y) {
            std::fill_n(unfilled.row(y), unfilled.width(), std::uint8_t(y));
            std::fill_n(filled.row(y), filled.width(), std::uint8_t(y));
        }
        EXPECT_TRUE(unfilled == filled) << width;
    }
}

} // namespace
} // namespace tuvo
