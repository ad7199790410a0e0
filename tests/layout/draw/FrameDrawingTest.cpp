/*
 * Checks what drawing a layout frame puts on a canvas: fill, border, gradient, picture, selection
 * marker and caption, as well as the black mask and the shadow density of its silhouette. Many
 * tests draw into a RecordingCanvas, which keeps the calls as lines of text, and compare those
 * lines, so the order and the rounding of the calls count as much as the look. Others paint into
 * an image, a bitmap or a PDF page and check pixels or the finished file. A frame's colours hold
 * red in the lowest byte, so 0x0000FF is recorded as #FF0000. R() in the comments stands for
 * rounding with halves to even.
 */
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/draw/RecordingCanvas.h"
#include "layout/pdf/Bitmap32.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/FramePicture.h"
#include "layout/template/LayoutLog.h"
#include "layout/template/RenderSettings.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QPdfWriter>

#include <cstring>
#include <vector>

using namespace tuvo;
using namespace tuvo::test;

namespace {

// Fixture that collects the layout diagnostics in messages and offers draw() for the plain case:
// no page offset, not selected, no caption. Tests that need an offset, a marker or uneven
// densities call RenderFrame themselves.
class FrameDrawing : public QuietLayoutTest {
protected:
    void SetUp() override
    {
        // The base runs first, so that nothing it sets up can replace the sink installed after it.
        QuietLayoutTest::SetUp();
        setLayoutDiagnosticSink([this](const QString& text) { messages << text; });
    }
    // The calls of drawing frame in a box at (x, y) sized (dx, dy) with one dot per unit.
    QStringList draw(const TRenderFrame& frame, double x, double y, double dx, double dy, double dpmm = 1,
                     double zoom = 1)
    {
        // A new canvas for each call, so that the returned list holds this one drawing and two
        // results can be compared as wholes.
        RecordingCanvas canvas;
        RenderFrame(frame, canvas, {0, 0, x, y, dx, dy, dpmm, dpmm, zoom}, false, {}, coLeft);
        return canvas.calls;
    }
    QStringList messages;
};

// A picture of a size with its own pixels in one colour.
std::unique_ptr<TLayoutPicture> frameDrawingPicture(int width, int height, QColor color)
{
    // ARGB32 keeps an alpha channel. For the recorded calls only the picture's size matters, since
    // they name the target rectangle and not the pixels.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return MakeRasterPicture(image);
}

// A ring picture of 10 x 10 pixels: its top row opaque, its left column half transparent,
// the rest transparent.
QImage halfTransparentRing()
{
    // A new QImage has undefined contents, so the fill must come before the single pixels are set.
    QImage ring(10, 10, QImage::Format_ARGB32);
    ring.fill(Qt::transparent);
    for (int i = 0; i < 10; ++i) {
        // In the first round both calls hit pixel (0, 0) and the second one wins, so that corner
        // ends up half transparent although it belongs to the top row.
        ring.setPixel(i, 0, qRgba(0, 0, 255, 255));
        ring.setPixel(0, i, qRgba(0, 0, 255, 128));
    }
    return ring;
}

// A fill is recorded as left, top, right, bottom. For x = 1.4 and dx = 10 the right edge is
// R(11.4) = 11, and for y = 2.6 and dy = 5 the edges are R(2.6) = 3 and R(7.6) = 8.
TEST_F(FrameDrawing, FillCoversTheRoundedEdgesAndOffsetsMove)
{
    TRenderFrame frame;
    frame.fill = true;
    frame.fillcolor = 0x0000FF;
    EXPECT_EQ(draw(frame, 1.4, 2.6, 10, 5), QStringList({"fill 1 3 11 8 #FF0000"}));
    // Each edge is rounded from the exact sum: 2.5 + 2.5 = 5 (not 2 + 2).
    EXPECT_EQ(draw(frame, 2.5, 0, 2.5, 1), QStringList({"fill 2 0 5 1 #FF0000"}));
    RecordingCanvas canvas;
    // The first two numbers are the offset, here 5 across and 7 down. It shifts the edges 1 3 11 8
    // of the first case to 6 10 16 15 and leaves the size alone.
    RenderFrame(frame, canvas, {5, 7, 1.4, 2.6, 10, 5, 1, 1, 1}, false, {}, coLeft);
    EXPECT_EQ(canvas.calls, QStringList({"fill 6 10 16 15 #FF0000"}));
}

// The line width counts tenths of a millimetre, so the pen is R(linewidth / 10 * dots per mm *
// zoom), but at least 1. The upright lines take the horizontal density and the level lines the
// vertical one, which is why the pen is set twice.
TEST_F(FrameDrawing, BorderWidthsPerDirection)
{
    struct Case {
        float linewidth;
        double horzdpmm, vertdpmm, zoom;
        int upright, level;
    };
    const Case cases[] = {
        {1, 3.78, 3.78, 1, 1, 1},  // R(0.378) = 0 is drawn 1 pixel wide
        {10, 3.78, 3.78, 1, 4, 4}, // R(3.78)
        {5, 3, 3, 1, 2, 2},        // R(1.5) = 2, halves to even
        {25, 1, 2, 1, 2, 5},       // R(2.5) = 2 across, R(5) down
        {2, 3.78, 3.78, 4, 3, 3},  // the zoom widens the border
        {-3, 3.78, 3.78, 1, 1, 1}, // a negative width is 1 pixel
    };
    for (const Case& test : cases) {
        TRenderFrame frame;
        frame.line = true;
        frame.linecolor = 0x112233;
        frame.linewidth = test.linewidth;
        RecordingCanvas canvas;
        // The size is divided by the density of its direction, so that a change of density in the
        // table does not by itself enlarge the box.
        RenderFrame(
            frame, canvas,
            {0, 0, 1, 2, 10 / test.horzdpmm, 5 / test.vertdpmm, test.horzdpmm, test.vertdpmm, test.zoom},
            false, {}, coLeft);
        // Call 0 is the brush, call 1 the pen of the two upright lines, and call 4 the pen of the
        // two level lines. A new call among them would shift these indexes.
        EXPECT_EQ(canvas.calls.value(1), QStringLiteral("pen #332211 %1").arg(test.upright))
            << test.linewidth;
        EXPECT_EQ(canvas.calls.value(4), QStringLiteral("pen #332211 %1").arg(test.level)) << test.linewidth;
    }
    TRenderFrame frame;
    frame.line = true;
    // The box ends at 11 and 7, but the far lines run at 10 and 6, the last column and row inside
    // it.
    EXPECT_EQ(draw(frame, 1, 2, 10, 5),
              QStringList({"brush none", "pen #000000 1", "line 1 2 1 6", "line 10 2 10 6", "pen #000000 1",
                           "line 1 2 10 2", "line 1 6 10 6"}));
}

TEST_F(FrameDrawing, GradientRowsColumnsAndSlants)
{
    RecordingCanvas canvas;
    // At 0 degrees there is one pen and one line per row, hence 20 calls for 10 rows. Row i has
    // the share f = i / 10 of the second colour, so the first row is pure start colour and the
    // last does not quite reach the end colour.
    DrawGradient(canvas, 0, 0, 10, 10, 0, 0x000000, 0x0000FF);
    ASSERT_EQ(canvas.calls.size(), 20);
    EXPECT_EQ(canvas.calls[0], "pen #000000 1");
    EXPECT_EQ(canvas.calls[1], "line 0 0 10 0");
    EXPECT_EQ(canvas.calls[18], "pen #E60000 1"); // f = 0.9: R(229.5) = 230
    EXPECT_EQ(canvas.calls[19], "line 0 9 10 9");

    canvas.calls.clear();
    // At 90 degrees the columns run from right to left and the share starts at 1/4 instead of 0:
    // R(63.75) = 64 = 0x40 at x = 3, then R(127.5) = 128 = 0x80, and the full second colour at x =
    // 0.
    DrawGradient(canvas, 0, 0, 4, 2, 90, 0x000000, 0x0000FF);
    EXPECT_EQ(canvas.calls, QStringList({"pen #400000 1", "line 3 0 3 2", "pen #800000 1", "line 2 0 2 2",
                                         "pen #BF0000 1", "line 1 0 1 2", "pen #FF0000 1", "line 0 0 0 2"}));

    // 180 degrees is 0 with the colours exchanged; -45 is 135 exchanged; 135 stays.
    const auto calls = [](double angle, TColor a, TColor b) {
        RecordingCanvas c;
        DrawGradient(c, 3, 4, 13, 10, angle, a, b);
        return c.calls;
    };
    EXPECT_EQ(calls(180, 0x0000FF, 0x00FF00), calls(0, 0x00FF00, 0x0000FF));
    EXPECT_EQ(calls(-45, 0x0000FF, 0x00FF00), calls(135, 0x00FF00, 0x0000FF));
    // A slanted gradient draws lines that overshoot the box, so it sets a clip to the box first
    // and must lift it at the end, or later drawing would stay cut off.
    const QStringList slant = calls(135, 0x0000FF, 0x00FF00);
    EXPECT_EQ(slant.first(), "clip 3 4 13 10");
    EXPECT_EQ(slant.last(), "clip none");
    // q = 6 / tan(135) = -6: the first line runs from (R(13 + 6), 4) to (13, 10).
    EXPECT_EQ(slant[2], "line 19 4 13 10");
    // Two calls are the clip. The rest are a pen and a line for each half pixel of the run, both
    // ends included: the run is 10 wide + 6 of slant = 16, which gives 33 lines and 68 calls in
    // all.
    EXPECT_EQ(slant.size(), 2 + 2 * (2 * 16 + 1));
    // A huge angle is reduced at once and gives what its remainder gives.
    EXPECT_EQ(calls(1e9, 0x0000FF, 0x00FF00), calls(100, 0x00FF00, 0x0000FF));

    // A slant whose run is 0.3 pixels or less draws nothing.
    canvas.calls.clear();
    DrawGradient(canvas, 0, 0, 1, 0, 10, 0x000000, 0x0000FF);
    EXPECT_TRUE(canvas.calls.isEmpty());
}

// The result lies above -45 and goes up to 135 inclusive. Half turns are added or taken off to get
// there, and an odd number of them exchanges the two colours: 315 - 180 = 135 is swapped, while
// -225 + 2 * 180 = 135 is not.
TEST_F(FrameDrawing, GradientAnglesNormaliseByRemainder)
{
    struct Case {
        double in, out;
        bool swapped;
    };
    // For the huge angles, 1e9 = 5555555 * 180 + 100, an odd count, so 100 is swapped. -1e9 leaves
    // -100, which takes one more half turn to reach 80; the count is then even and nothing is
    // swapped.
    const Case cases[] = {{0, 0, false},      {180, 0, true},   {135, 135, false},
                          {-45, 135, true},   {136, -44, true}, {315, 135, true},
                          {-225, 135, false}, {1e9, 100, true}, {-1e9, -100 + 180, false}};
    for (const Case& test : cases) {
        const NormalisedAngle normal = NormaliseGradientAngle(test.in);
        // Exact comparison of doubles works here because the expected angles are whole numbers; a
        // tiny error of the reduction would fail the test.
        EXPECT_EQ(normal.angle, test.out) << test.in;
        EXPECT_EQ(normal.swapped, test.swapped) << test.in;
    }
}

// A picture's recorded right and bottom edges lie one beyond those of a fill, so a 10 x 10 box
// gives 0 0 11 11. The picture flag also suppresses the plain fill, although fill stays set
// throughout.
TEST_F(FrameDrawing, PicturesFitTheBoxAndKeepTheirProportionsWhenAsked)
{
    TRenderFrame frame;
    frame.fill = true;
    frame.picture = true;
    frame.fillcolor = 0x0000FF;
    frame.linecolor = 0xFF0000;
    frame.Apicmeta = frameDrawingPicture(20, 10, Qt::red);
    EXPECT_EQ(draw(frame, 0, 0, 10, 10), QStringList({"picture 0 0 11 11"})) << "no fill colour below";
    frame.KeepAspectRatio = true;
    // A 20 x 10 picture in this box becomes 10 x 5. The 5 spare rows put its top at 2, and its
    // bottom edge is 2 + 5 + 1 = 8.
    EXPECT_EQ(draw(frame, 0, 0, 10, 10), QStringList({"picture 0 2 11 8"})) << "wider: centred vertically";
    frame.Apicmeta = frameDrawingPicture(10, 20, Qt::red);
    EXPECT_EQ(draw(frame, 0, 0, 10, 10), QStringList({"picture 2 0 8 11"}));
    frame.colorize = true;
    // Colouring passes the fill colour first and the line colour last; the target rectangle stays
    // what it was without colours.
    EXPECT_EQ(draw(frame, 0, 0, 10, 10), QStringList({"picture 2 0 8 11 colours #FF0000 #FFFFFF #0000FF"}));
    // The width rounds to R(0.5) = 0, and then nothing is recorded at all, neither picture nor
    // fill.
    EXPECT_EQ(draw(frame, 0, 0, 0.5, 10), QStringList()) << "too narrow";
    frame.gradient = true;
    // Unlike the plain fill, a gradient is drawn under the picture, so its first pen comes before
    // the picture call. In a box 2 high the 10 x 20 picture is 1 wide: its left is 4, its right 4
    // + 1 + 1 = 6.
    const QStringList overGradient = draw(frame, 0, 0, 10, 2);
    EXPECT_EQ(overGradient.first(), "pen #FF0000 1");
    EXPECT_EQ(overGradient.last(), "picture 4 0 6 3 colours #FF0000 #FFFFFF #0000FF");
    frame.Apicmeta.reset();
    // The gradient is switched off so that a fill could only come from the picture branch, where
    // the flag is still set but the picture is gone.
    frame.gradient = false;
    frame.line = true;
    EXPECT_EQ(draw(frame, 0, 0, 10, 10).filter("fill").size(), 0) << "a missing picture leaves the box empty";
}

// A mask shows where the frame covers, so its drawing is black whatever the frame's colours are,
// and its box starts at (0, 0) because only size, density and zoom are passed.
TEST_F(FrameDrawing, MasksOfBorderFillAndPicture)
{
    TRenderFrame frame;
    RecordingCanvas none;
    RenderFrameMask(frame, none, 10, 10, 1, 1, 1);
    EXPECT_TRUE(none.calls.isEmpty());
    EXPECT_FALSE(frame.active());

    frame.line = true;
    frame.linecolor = 0x00FF00;
    frame.linewidth = 20;
    RecordingCanvas border;
    // Zoom 2 makes the 5 x 4 box 10 x 8 pixels and the pen R(20 / 10 * 1 * 2) = 4. The green line
    // colour does not show up in the calls.
    RenderFrameMask(frame, border, 5, 4, 1, 1, 2);
    EXPECT_EQ(border.calls, QStringList({"brush none", "pen #000000 4", "line 0 0 0 7", "line 9 0 9 7",
                                         "pen #000000 4", "line 0 0 9 0", "line 0 7 9 7"}));

    frame.fill = true;
    RecordingCanvas filled;
    // The border is still on, but the fill covers the whole box, so one black rectangle replaces
    // the border lines.
    RenderFrameMask(frame, filled, 5, 4, 1, 1, 2);
    EXPECT_EQ(filled.calls, QStringList({"fill 0 0 10 8 #000000"}));

    // A frame picture: black where it covers, white where it is transparent.
    QImage ring(10, 10, QImage::Format_ARGB32);
    ring.fill(Qt::transparent);
    for (int i = 0; i < 10; ++i)
        ring.setPixel(i, 0, qRgb(0, 0, 255));
    // From here on the fill flag no longer decides the mask: pixel (5, 5) must stay white although
    // fill is set, because the picture is transparent there.
    frame.picture = true;
    frame.Apicmeta = MakeRasterPicture(ring);
    QImage mask(10, 10, QImage::Format_RGB32);
    mask.fill(Qt::white);
    {
        // The inner scope ends the canvas before the mask's pixels are read.
        QPainterCanvas canvas(&mask);
        RenderFrameMask(frame, canvas, 10, 10, 1, 1, 1);
    }
    EXPECT_EQ(mask.pixel(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mask.pixel(5, 5), qRgb(255, 255, 255));
}

// The mask on a bitmap writes every pixel: what the bitmap held before never shows, be the
// box as large as the bitmap or smaller, with a picture or a plain fill. A ring picture of
// 10 x 10 pixels, half transparent along its edge.
TEST_F(FrameDrawing, BitmapMaskIsTheSameWhateverTheBitmapHeld)
{
    const QImage ring = halfTransparentRing();
    struct Case {
        const char* name;
        bool picture;
        int width, height; // the bitmap; the box is 10 x 10 pixels
    } const cases[] = {
        {"picture, bitmap of the box's size", true, 10, 10},
        {"picture, bitmap larger than the box", true, 13, 12},
        {"fill only", false, 12, 10},
    };
    for (const Case& c : cases) {
        TRenderFrame frame;
        frame.fill = true;
        frame.picture = c.picture;
        if (c.picture)
            frame.Apicmeta = MakeRasterPicture(ring);
        std::vector<std::uint32_t> memory;
        TBitmap32 white(c.width, c.height);
        white.fill(0xFFFFFF);
        // The bitmap overload takes one density in front of the zoom, where the canvas overload
        // takes two, and a vector as working memory that both calls here share.
        RenderFrameMask(frame, white, 10, 10, 1, 1, memory);
        TBitmap32 dirty(c.width, c.height);
        // Any pixel the mask leaves out would keep this value and make the comparison below fail.
        dirty.fill(0x123456, 77);
        RenderFrameMask(frame, dirty, 10, 10, 1, 1, memory);
        // Four bytes per pixel are compared, so the alpha bytes must match as well as the colours.
        ASSERT_EQ(std::memcmp(white.bits(), dirty.bits(), std::size_t(c.width) * c.height * 4), 0) << c.name;
        // Black under the box's opaque parts, white where nothing covers (the ring's corner,
        // or beyond the box).
        EXPECT_EQ(white.row(0)[4 * 5], 0) << c.name;
        EXPECT_EQ(white.row(c.height - 1)[4 * (c.width - 1)], 255) << c.name;
        if (c.picture) {
            EXPECT_EQ(white.row(5)[4 * 5], 255) << c.name << ": the ring's transparent middle";
            // The left column has alpha 128. Black laid over white at that strength leaves 255 -
            // 128 = 127.
            EXPECT_EQ(white.row(5)[0], 127) << c.name << ": half covered";
        }
    }
}

// The density a frame's silhouette casts, taken without the mask, is that of the mask; and the
// mask is opaque grey, so that the density gives the mask back: a border alone, a fill, a
// picture over the whole bitmap, over part of it, and a vector frame stretched over boxes of
// uneven sizes.
TEST_F(FrameDrawing, SilhouetteDensityIsTheMasksDensity)
{
    const QImage ring = halfTransparentRing();
    // preserveAspectRatio="none" lets the drawing stretch to any box. The opacity running from 0
    // to 0.9 yields many greys, and the edges at 3.3 and 2.5 fall between pixels, so rounding
    // differences would show.
    const QByteArray glow = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\" "
                            "preserveAspectRatio=\"none\"><defs><linearGradient id=\"g\" x1=\"0\" x2=\"1\">"
                            "<stop offset=\"0\" stop-color=\"#0000FF\" stop-opacity=\"0\"/>"
                            "<stop offset=\"1\" stop-color=\"#0000FF\" stop-opacity=\"0.9\"/>"
                            "</linearGradient></defs><rect x=\"0\" y=\"0\" width=\"20\" height=\"3.3\" "
                            "fill=\"url(#g)\"/><rect x=\"2.5\" y=\"3\" width=\"15\" height=\"7\" "
                            "fill=\"#0000FF\"/></svg>";
    enum Kind { Border, Fill, Ring, Glow };
    struct Case {
        const char* name;
        Kind kind;
        int width, height; // the bitmap
        double dx, dy;     // the box, one pixel per unit at zoom 1
        double zoom;
    } const cases[] = {
        {"border", Border, 12, 10, 10, 8, 1},
        {"fill", Fill, 12, 10, 9.6, 7.3, 1},
        {"ring over all", Ring, 10, 10, 10, 10, 1},
        {"ring in part", Ring, 13, 12, 10, 10, 1},
        {"glow", Glow, 53, 21, 53, 21, 1},
        {"glow zoomed", Glow, 97, 38, 32.3, 12.7, 3},
        {"glow beyond the bitmap", Glow, 40, 20, 45, 25, 1},
    };
    for (const Case& c : cases) {
        TRenderFrame frame;
        frame.line = c.kind == Border;
        // At one dot per unit this is a border of R(1.5) = 2 pixels. It has an effect in the
        // border case only, since the other kinds leave line off.
        frame.linewidth = 15;
        frame.fill = c.kind != Border;
        frame.picture = c.kind == Ring || c.kind == Glow;
        if (c.kind == Ring)
            frame.Apicmeta = MakeRasterPicture(ring);
        if (c.kind == Glow)
            frame.Apicmeta = MakeVectorPicture(glow, QStringLiteral("glow"));
        std::vector<std::uint32_t> memory;
        TBitmap32 mask(c.width, c.height);
        RenderFrameMask(frame, mask, c.dx, c.dy, 1, c.zoom, memory);
        // An empty bitmap is enough here: the size wanted is passed to RenderFrameDensity
        // separately.
        TBitmap32 scratch;
        const TGrayBitmap8 density =
            RenderFrameDensity(frame, c.width, c.height, c.dx, c.dy, 1, c.zoom, memory, scratch);
        EXPECT_TRUE(density == ShadowDensity(mask)) << c.name;
        bool someGrey = false;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* p = mask.row(y) + 4 * x;
                ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 255) << c.name << " at " << x << "," << y;
                // Density is the inverse of the mask's grey: black, 0, has density 255 and white,
                // 255, has density 0. That is why the mask can be rebuilt from the density alone.
                ASSERT_EQ(255 - p[0], density.row(y)[x]) << c.name << " at " << x << "," << y;
                someGrey |= p[0] > 0 && p[0] < 255;
            }
        // Without a grey pixel the case would prove little, as a purely black and white mask would
        // pass the checks above too.
        if (c.kind == Glow) {
            EXPECT_TRUE(someGrey) << c.name << ": the gradient shows";
        }
    }
}

// The box spans 10 to 40 across and 20 to 30 down. The marker is two rings, each one pixel wide
// and made of four thin fills: the outer one runs from 6 to 44, the inner one lies one pixel
// further in.
TEST_F(FrameDrawing, SelectionMarkerPerOrientation)
{
    TRenderFrame frame;
    frame.selected = true;
    const auto marker = [&](TCaptionOrientation orientation, double zoom) {
        RecordingCanvas canvas;
        RenderFrame(frame, canvas, {0, 0, 10, 20, 30, 10, 1, 1, zoom}, true, QStringLiteral("Name"),
                    orientation);
        return canvas.calls;
    };
    // The ring lies 4 pixels outside the box on the left and right; with the caption on
    // top also 4 pixels above and below.
    const QStringList top = marker(coTop, 1);
    // The top side of the outer ring: 20 - 4 = 16 with the caption on top. With the caption on the
    // left or right the ring starts at the box's own top, 20.
    EXPECT_TRUE(top.contains("fill 6 16 44 17 #C8CFFF")) << top.join('\n').toStdString();
    EXPECT_TRUE(top.contains("fill 7 32 43 33 #C8CFFF")) << "inner ring";
    EXPECT_EQ(top.filter("text").size(), 1);
    // The caption is drawn with a space on either side, so its text is wider than the name alone.
    EXPECT_TRUE(top.filter("text").first().contains("\" Name \" "));
    const QStringList left = marker(coLeft, 1);
    EXPECT_TRUE(left.contains("fill 6 20 44 21 #C8CFFF"));
    EXPECT_TRUE(left.contains("fill 6 20 7 30 #C8CFFF")) << left.join('\n').toStdString();
    // The second word of a recorded text call is its x position.
    EXPECT_LT(left.filter("text").first().section(' ', 1, 1).toInt(), 6) << "caption left of the ring";
    const QStringList right = marker(coRight, 1);
    EXPECT_TRUE(right.contains("fill 43 20 44 30 #C8CFFF"));
    EXPECT_EQ(right.filter("text").first().section(' ', 1, 1), "44");
    // At a zoom of 0.25 only the ring is drawn.
    const QStringList small = marker(coTop, 0.25);
    EXPECT_TRUE(small.filter("text").isEmpty());
    // Two rings of four sides make eight fills, so neither a caption tab nor anything else is
    // filled at this zoom.
    EXPECT_EQ(small.filter("fill").size(), 8);
    EXPECT_EQ(small.last(), "brush none");
    // Not selected, or not shown: nothing.
    RecordingCanvas canvas;
    RenderFrame(frame, canvas, {0, 0, 10, 20, 30, 10, 1, 1, 1}, false, QStringLiteral("Name"), coTop);
    EXPECT_TRUE(canvas.calls.isEmpty());

    RecordingCanvas dot;
    // This pen is recorded as call 0, which is why the lines of the dot are looked up from index
    // 1.
    dot.setPen(0, 1);
    SelectionDot(dot, 10.4, 20.6);
    // The centre is rounded to (10, 21), and the rows reach from 2 left to 2 right of it, starting
    // 2 above: 21 - 2 = 19.
    EXPECT_EQ(dot.calls.mid(1, 2), QStringList({"line 8 19 12 19", "line 8 20 12 20"}));
    EXPECT_EQ(dot.calls.size(), 6);
}

// The font is 16 pixels high at zoom 1 and grows in step with the zoom, so 0.5 gives 8. At 0.35 it
// would be 5.6, and the caption is dropped. The -1 in the table means a caption that is present
// but smaller than 16, as its exact size depends on how wide the text runs.
TEST_F(FrameDrawing, TheCaptionGrowsWithTheZoomAndNeverOutgrowsItsBox)
{
    TRenderFrame frame;
    frame.selected = true;
    struct Case {
        double zoom;
        double width, height; // the box in pixels at that zoom
        TCaptionOrientation side;
        int pixels; // the caption's font size; 0: no caption
    } const cases[] = {
        {1, 120, 35, coTop, 16},
        {2, 240, 70, coTop, 32},
        {0.5, 60, 17.5, coTop, 8},
        {1, 120, 35, coRight, 16},
        // Too small to read.
        {0.35, 42, 12, coTop, 0},
        // A box narrower or lower than the caption makes it smaller.
        {1, 10, 35, coTop, 0},
        {1, 40, 35, coTop, -1},
        {1, 120, 12, coLeft, -1},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        RenderFrame(frame, canvas, {0, 0, 200, 100, c.width, c.height, 1, 1, c.zoom}, true,
                    QStringLiteral("Persons"), c.side);
        const QStringList texts = canvas.calls.filter(QStringLiteral("text "));
        const std::string what =
            QStringLiteral("zoom %1, %2 x %3").arg(c.zoom).arg(c.width).arg(c.height).toStdString();
        if (c.pixels == 0) {
            EXPECT_TRUE(texts.isEmpty()) << what;
            continue;
        }
        ASSERT_EQ(texts.size(), 1) << what;
        // The font size is the last word of the text call, followed by a unit of two characters
        // that is cut off before the conversion.
        const int size = texts[0].section(QLatin1Char(' '), -1).chopped(2).toInt();
        if (c.pixels > 0)
            EXPECT_EQ(size, c.pixels) << what;
        else
            EXPECT_LT(size, 16) << what;
        // The tab behind the text: within the marker's width and the box's height, and inside
        // the area the marker may paint (so that the clip cuts nothing of it).
        const qsizetype at = canvas.calls.indexOf(texts[0]);
        const QStringList tab = canvas.calls[at - 1].split(QLatin1Char(' '));
        const int left = tab[1].toInt(), top = tab[2].toInt(), right = tab[3].toInt(),
                  bottom = tab[4].toInt();
        // The marker reaches 4 pixels beyond the box on the left and on the right, hence the 8.
        EXPECT_LE(right - left, c.width + 8) << what;
        EXPECT_LE(bottom - top, c.height) << what;
        const QStringList clip = canvas.calls.filter(QStringLiteral("clip ")).first().split(QLatin1Char(' '));
        EXPECT_GE(top, clip[2].toInt()) << what << " " << canvas.calls.join('\n').toStdString();
        EXPECT_GE(left, clip[1].toInt()) << what;
        EXPECT_LE(right, clip[3].toInt()) << what;
    }
}

// 3e9 exceeds 2147483647, the largest 32-bit int, so such a box has no valid pixel position. Fill,
// border and marker are all switched on, yet there must be no call and just one message, not one
// per part.
TEST_F(FrameDrawing, BoxesBeyondThirtyTwoBitPixelsAreNotDrawn)
{
    TRenderFrame frame;
    frame.fill = true;
    frame.line = true;
    frame.selected = true;
    RecordingCanvas canvas;
    RenderFrame(frame, canvas, {0, 0, 3e9, 0, 10, 10, 1, 1, 1}, true, QStringLiteral("x"), coTop);
    EXPECT_TRUE(canvas.calls.isEmpty());
    EXPECT_EQ(messages.size(), 1);
}

// Known keywords switch the line on or off, and unknown ones leave it as it was. The comparison
// respects case, so "NONE" keeps a line that is on and "Solid" does not bring one. For known
// keywords the starting value is the opposite of the result, so that a call without effect fails.
TEST_F(FrameDrawing, BorderStyleKeywordsAndActive)
{
    struct Case {
        const char* style;
        bool from, to;
    };
    const Case cases[] = {{"solid", false, true}, {"dotted", false, true}, {"outset", false, true},
                          {"none", true, false},  {"hidden", true, false}, {"Solid", false, false},
                          {"NONE", true, true},   {"wavy", true, true},    {"", false, false}};
    for (const Case& test : cases) {
        TRenderFrame frame;
        frame.line = test.from;
        frame.SetBorderStyle(QString::fromLatin1(test.style));
        EXPECT_EQ(frame.line, test.to) << test.style;
        // With neither fill nor picture set, the border alone decides whether the frame is active.
        EXPECT_EQ(frame.active(), test.to) << test.style;
    }
    TRenderFrame frame;
    frame.picture = true;
    EXPECT_TRUE(frame.active());
}

// Offscreen renders through the painter canvas.
TEST_F(FrameDrawing, RendersFillGradientAndTransparentPictures)
{
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TRenderFrame plain;
    plain.fill = true;
    plain.fillcolor = 0x00C0FF; // orange
    plain.line = true;
    plain.linecolor = 0x800000;
    TRenderFrame shaded;
    shaded.fill = true;
    shaded.gradient = true;
    shaded.fillcolor = 0x0000FF;
    shaded.gradientcolor = 0xFF0000;
    shaded.gradientangle = 0;
    shaded.picture = true;
    // Stretched over the 50 pixel box, each of the 4 x 4 dots covers about 12 pixels. The green
    // one therefore fills the top left corner, and the other points checked lie under transparent
    // dots.
    QImage dots(4, 4, QImage::Format_ARGB32);
    dots.fill(Qt::transparent);
    dots.setPixel(0, 0, qRgb(0, 255, 0));
    shaded.Apicmeta = MakeRasterPicture(dots);
    {
        QPainterCanvas canvas(&image);
        RenderFrame(plain, canvas, {0, 0, 5, 5, 50, 50, 1, 1, 1}, false, {}, coLeft);
        RenderFrame(shaded, canvas, {0, 0, 60, 5, 50, 50, 1, 1, 1}, false, {}, coLeft);
    }
    saveScreenshot(image, QStringLiteral("frame-fill-gradient"));
    // 0x00C0FF read from the lowest byte up is red 255, green 192, blue 0.
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 192, 0));
    EXPECT_EQ(image.pixel(5, 30), qRgb(0, 0, 128)) << "border";
    EXPECT_EQ(image.pixel(3, 30), qRgb(255, 255, 255)) << "outside";
    // The gradient shows through the picture's transparent parts: red on top, blue below.
    EXPECT_GT(qRed(image.pixel(100, 20)), qBlue(image.pixel(100, 20)));
    // The box starts at y = 5, so row 50 has 45 / 50 = 0.9 of the blue, while row 20 has 0.3.
    EXPECT_LT(qRed(image.pixel(100, 50)), qBlue(image.pixel(100, 50)));
    EXPECT_EQ(image.pixel(61, 6), qRgb(0, 255, 0)) << "the picture's own pixel";
}

TEST_F(FrameDrawing, RendersTheSelectionMarker)
{
    QImage image(160, 70, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TRenderFrame frame;
    frame.fill = true;
    frame.fillcolor = 0xE0F8FF;
    frame.line = true;
    frame.selected = true;
    {
        QPainterCanvas canvas(&image);
        RenderFrame(frame, canvas, {0, 0, 20, 25, 120, 35, 1, 1, 1}, true, QStringLiteral("Person"), coTop);
    }
    saveScreenshot(image, QStringLiteral("frame-selection-marker"));
    // The box starts at x = 20: the outer ring is column 16, the inner ring column 17, and column
    // 18 is untouched paper again.
    EXPECT_EQ(image.pixel(16, 40), qRgb(0xC8, 0xCF, 0xFF)) << "ring 4 pixels left of the box";
    EXPECT_EQ(image.pixel(17, 40), qRgb(0xC8, 0xCF, 0xFF)) << "inner ring";
    EXPECT_EQ(image.pixel(18, 40), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(17, 8), qRgb(0xC8, 0xCF, 0xFF)) << "caption tab";
    int captionPixels = 0;
    for (int y = 7; y < 21; ++y)
        for (int x = 16; x < 80; ++x)
            captionPixels += qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100;
    EXPECT_GT(captionPixels, 20) << "blue caption text";
}

TEST_F(FrameDrawing, PdfPageThroughTheCanvasIsAValidFile)
{
    const QString path = freshFolder(QStringLiteral("canvaspdf")) + QStringLiteral("/page.pdf");
    {
        // The inner scope destroys the canvas first and then the writer, so the painting has ended
        // and the file is complete before it is checked.
        QPdfWriter writer(path);
        writer.setResolution(300);
        QPainterCanvas canvas(&writer);
        TRenderFrame frame;
        frame.fill = true;
        frame.gradient = true;
        // An angle of 30 takes the slanted gradient with its clip, so the page holds clipping as
        // well as lines, text and fills.
        frame.gradientangle = 30;
        frame.line = true;
        frame.selected = true;
        // The densities come from the canvas: at 300 dots per inch they are about 11.8 dots per
        // mm, not the 1 used in the image tests.
        RenderFrame(frame, canvas, {0, 0, 10, 10, 60, 30, canvas.dotsPerMmX(), canvas.dotsPerMmY(), 1}, true,
                    QStringLiteral("Caption"), coTop);
    }
    // Needs the qpdf program. It exits with 0 only when it finds neither errors nor warnings, so a
    // mere warning fails the test too.
    const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

} // namespace
