/*
 * Checks the canvases that stand behind one drawing interface: one paints into an image, one
 * writes its calls down as text, and one keeps them to be made again later. The painting tests
 * draw on a small white image and compare single pixels, so a line or picture that is off by one
 * pixel fails. The replay test sends the same calls to the keeping and the writing canvas and
 * compares the logs. The last test compares text placed by advances with a reference that draws
 * cluster by cluster.
 */
#include "layout/draw/DeferredCanvas.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/draw/RecordingCanvas.h"
#include "layout/pdf/Bitmap32.h"
#include "layout/template/FramePicture.h"
#include "tests/layout/LayoutTestSupport.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTransform>

using namespace tuvo;
using namespace tuvo::test;

namespace {

// Gives each test a fresh white image of 20 x 20, that is 400 pixels.
class PainterCanvas : public QuietLayoutTest {
protected:
    void SetUp() override
    {
        QuietLayoutTest::SetUp();
        image = QImage(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
    }
    // The pixels of one colour as a set of "x,y" texts.
    QStringList pixelsOf(QRgb rgb) const
    {
        // The alpha bits are added to the colour sought, so only opaque pixels match. The order is
        // row by row, the same as in canvasRectPixels, because the lists are compared in order.
        QStringList found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == (rgb | 0xFF000000))
                    found << QStringLiteral("%1,%2").arg(x).arg(y);
        return found;
    }
    QImage image;
};

// Right and bottom are exclusive: 2, 3, 6, 5 gives columns 2 to 5 in rows 3 and 4, eight pixels.
QStringList canvasRectPixels(int left, int top, int right, int bottom)
{
    QStringList pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            pixels << QStringLiteral("%1,%2").arg(x).arg(y);
    return pixels;
}

TEST_F(PainterCanvas, FillsAndStraightLinesCoverExactlyTheirPixels)
{
    struct Case {
        const char* what;
        std::function<void(Canvas&)> draw;
        QStringList expected;
    };
    // Colours have red in the lowest byte, so 0x0000FF is the red that the check looks for. The
    // QRect made of two points includes both corners, while the expected rectangles leave out
    // their right and bottom edge, hence 5,4 against 6,5.
    const Case cases[] = {
        {"fill", [](Canvas& c) { c.fillRect(QRect(QPoint(2, 3), QPoint(5, 4)), 0x0000FF); },
         canvasRectPixels(2, 3, 6, 5)},
        {"level line without its end point",
         [](Canvas& c) {
             c.setPen(0x0000FF, 1);
             c.line({2, 5}, {6, 5});
         },
         canvasRectPixels(2, 5, 6, 6)},
        {"upright line drawn upwards",
         [](Canvas& c) {
             // The end point is left out in this direction too: from 9 up to 6 gives rows 9, 8 and
             // 7.
             c.setPen(0x0000FF, 1);
             c.line({4, 9}, {4, 6});
         },
         canvasRectPixels(4, 7, 5, 10)},
        {"three pixels wide, centred, square ends",
         [](Canvas& c) {
             // Rows 5 to 7 are the line without its end point, and the square ends add one row on
             // either side, giving 4 to 8. The width of three takes columns 4 to 6.
             c.setPen(0x0000FF, 3);
             c.line({5, 5}, {5, 8});
         },
         canvasRectPixels(4, 4, 7, 9)},
        {"no pen draws nothing",
         [](Canvas& c) {
             c.setNoPen();
             c.line({5, 5}, {5, 8});
         },
         {}},
    };
    for (const Case& test : cases) {
        // The cases share one image, so the previous drawing has to go first.
        image.fill(Qt::white);
        {
            // The block ends the painting before the pixels are read.
            QPainterCanvas canvas(&image);
            test.draw(canvas);
        }
        EXPECT_EQ(pixelsOf(qRgb(255, 0, 0)), test.expected) << test.what;
        // Catches stray pixels and half-tones that are neither red nor white: after the fill of 8
        // pixels, exactly 392 must still be white.
        EXPECT_EQ(pixelsOf(qRgb(255, 255, 255)).size(), 400 - test.expected.size()) << test.what;
    }
}

TEST_F(PainterCanvas, ColourisedPictureKeepsTransparencyAndIsMadeOnce)
{
    // Red inside, blue rim, transparent corners.
    QImage frame(4, 4, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    for (int i = 1; i < 3; ++i)
        for (int j = 1; j < 3; ++j)
            frame.setPixel(i, j, qRgb(255, 0, 0));
    // Scaled from 4 to 20 pixels, each source pixel becomes a block of 5 x 5. This one covers 5 to
    // 9 across and 0 to 4 down, which is why the rim is read at 7,1; 10,10 lies in the red part
    // and 1,1 in the transparent corner.
    frame.setPixel(1, 0, qRgb(0, 0, 255));
    const auto picture = MakeRasterPicture(frame);
    const PictureColours colours{0x00FF00, 0xFFFFFF, 0x000080}; // fill green, line dark red
    {
        QPainterCanvas canvas(&image);
        canvas.fillRect(image.rect(), 0xFF0000); // blue below
        canvas.drawPicture(QRect(0, 0, 20, 20), *picture, colours);
        canvas.drawPicture(QRect(0, 0, 20, 20), *picture, colours);
    }
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_NEAR(qRed(image.pixel(7, 1)), 128, 1);
    // The low 16 bits hold green and blue, so the rim must be pure dark red.
    EXPECT_EQ(image.pixel(7, 1) & 0xFFFF, 0u);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255)) << "the fill below shows through";
    // Both draws asked for the same size and colours, so the second has to reuse the scaled
    // picture of the first.
    EXPECT_EQ(ScaledPictureCacheCount(), 1);
}

TEST_F(PainterCanvas, OnlyTheVisiblePartOfAPictureIsMade)
{
    QImage photo(10, 10, QImage::Format_RGB32);
    photo.fill(Qt::green);
    const auto picture = MakeRasterPicture(photo);
    // The whole picture would have ten thousand million pixels, about 40 GB at four bytes each, so
    // this can only work if just the 20 x 20 part is computed.
    const QImage part =
        ScaledPicturePart(*picture, QSize(100000, 100000), QRect(500, 500, 20, 20), std::nullopt);
    EXPECT_EQ(part.size(), QSize(20, 20));
    EXPECT_EQ(part.pixel(3, 3), qRgb(0, 255, 0));
    {
        QPainterCanvas canvas(&image);
        // The image shows pixels 50000 to 50019 of the enlarged picture in both directions, so it
        // must end up green all over.
        canvas.drawPicture(QRect(-50000, -50000, 100000, 100000), *picture, std::nullopt);
    }
    EXPECT_EQ(pixelsOf(qRgb(0, 255, 0)).size(), 400);
}

TEST_F(PainterCanvas, BlendsPremultipliedBitmaps)
{
    TBitmap32 bitmap(2, 1);
    bitmap.fill(0x0000FF, 255);
    bitmap.row(0)[4 + 3] = 0; // second pixel transparent
    // Each pixel has four bytes, with red at 2 and alpha at 3. In premultiplied form the colour
    // has to go to 0 with the alpha, or the red would still be added to the white below.
    bitmap.row(0)[4 + 2] = 0;
    {
        QPainterCanvas canvas(&image);
        canvas.blend(bitmap, {3, 4});
    }
    EXPECT_EQ(image.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 4), qRgb(255, 255, 255));
}

TEST(RecordingCanvasLog, WritesEveryCallWithWholePixels)
{
    // The log writes colours with red first, so 0x123456 becomes #563412, and rectangles by their
    // edges: left 1 and width 3 give 4, top 2 and height 4 give 6. Asking for visibleRect leaves
    // no entry.
    RecordingCanvas canvas;
    canvas.setPen(0x123456, 2);
    canvas.fillRect(QRect(1, 2, 3, 4), 0x0000FF);
    canvas.line({1, 2}, {3, 4});
    canvas.setClip(QRect(0, 0, 10, 10));
    EXPECT_EQ(canvas.visibleRect(), QRect(0, 0, 10, 10));
    canvas.clearClip();
    EXPECT_EQ(canvas.calls, QStringList({"pen #563412 2", "fill 1 2 4 6 #FF0000", "line 1 2 3 4",
                                         "clip 0 0 10 10", "clip none"}));
}

// Keeps the fonts of the texts drawn on it.
class FontsCanvas final : public Canvas {
public:
    std::vector<QFont> fonts;

    void setPen(TColor, int) override {}
    void setNoPen() override {}
    void setBrush(TColor) override {}
    void setNoBrush() override {}
    void fillRect(const QRect&, TColor) override {}
    void line(QPoint, QPoint) override {}
    void polyline(const std::vector<QPoint>&) override {}
    void ellipse(const QRect&) override {}
    void arc(const QRect&, double, double) override {}
    void setClip(const QRect&) override {}
    void clearClip() override {}
    QRect visibleRect() const override { return {0, 0, 100, 100}; }
    bool drawPicture(const QRect&, const TLayoutPicture&, const std::optional<PictureColours>&) override
    {
        return true;
    }
    void blend(const TBitmap32&, QPoint) override {}
    void blend(const TBitmap32&, const QRectF&) override {}
    void text(QPointF, const QString&, const QFont& font, TColor, const std::vector<double>&) override
    {
        // A copied QFont shares its data with the original, so isCopyOf can later tell whether the
        // replay handed out the caller's font or one of its own.
        fonts.push_back(font);
    }
    // 96 dots per inch, about 3.78 to the millimetre.
    double dotsPerMmX() const override { return 96 / 25.4; }
    double dotsPerMmY() const override { return 96 / 25.4; }
};

// The calls kept are made again in their order, and the texts come with fonts of their own
// (asking for the same), which share nothing with the fonts the calls were made with: those
// go on being used where the measuring is done while the kept calls are drawn elsewhere.
TEST(DeferredCanvasReplay, MakesTheCallsAgainWithFontsOfTheirOwn)
{
    // One font is sized in pixels and the other in points, since a QFont keeps only the kind that
    // was set and a rebuilt font has to ask for the same kind.
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(13);
    pixels.setBold(true);
    QFont points(QStringLiteral("DejaVu Serif"));
    points.setPointSizeF(10.5);
    DeferredCanvas kept(QRect(0, 0, 50, 40));
    RecordingCanvas direct;
    // Both canvases get identical calls, so the direct log is the expected result of the replay.
    // The second text has one advance for each of its four characters, the first has none.
    for (Canvas* canvas : {static_cast<Canvas*>(&kept), static_cast<Canvas*>(&direct)}) {
        canvas->setPen(0x123456, 2);
        canvas->fillRect(QRect(1, 2, 3, 4), 0x0000FF);
        canvas->setClip(QRect(5, 5, 100, 100));
        canvas->text(QPointF(3, 9), QStringLiteral("Müller"), pixels, 0x000000, {});
        canvas->clearClip();
        canvas->text(QPointF(3, 20), QStringLiteral("1850"), points, 0x0000FF, {6, 6, 6, 6});
    }
    // With the clip cleared, the visible part is again the whole rectangle given at construction.
    EXPECT_EQ(kept.visibleRect(), QRect(0, 0, 50, 40));
    RecordingCanvas replayed;
    kept.replay(replayed);
    EXPECT_EQ(replayed.calls, direct.calls);
    FontsCanvas fonts;
    // A second replay of the same canvas: the kept calls are not used up by the first.
    kept.replay(fonts);
    // Stops the test here if a text is missing, because the next lines index into the list.
    ASSERT_EQ(fonts.fonts.size(), 2u);
    EXPECT_EQ(fonts.fonts[0], pixels);
    EXPECT_FALSE(fonts.fonts[0].isCopyOf(pixels));
    EXPECT_EQ(fonts.fonts[1], points);
    EXPECT_FALSE(fonts.fonts[1].isCopyOf(points));
}

// Text placed by advances: each glyph cluster drawn where the advances put it. The pixels are
// those of drawing every cluster alone at its place: plain characters, a base with its mark,
// a pair of surrogates, characters the font lacks (drawn from another font), a soft hyphen
// (nothing), joining and right-to-left scripts, decorations and capitals, at fractional
// places, on a scaled page and on one turned about.
TEST(PainterCanvasText, EachClusterHasThePixelsOfItsOwnDrawing)
{
    struct Case {
        QString family;
        int pixels;
        bool bold = false, italic = false, underline = false, capitals = false;
        QString text;
        QTransform transform;
    };
    const QString mixed = QStringLiteral("Müller, Åsa (1850-1921) \u00C9mile e\u0301 \u03A9\u03BC\u03AD\u03B3\u03B1 "
                                         "\u0418\u0432\u0430\u043D a\u00ADb\tc \u5C71\u7530 \u0639\u0644\u064A "
                                         "\u05D3\u05D5\u05D3 \U0001F600 \u00A0#%&*+/<=>@[]^_{|}~ \u2020 \u00B0");
    // At 40 pixels the glyphs are wider than their advances, so neighbours overlap and must blend
    // in the same order. The turned page has a short text: its baseline stands at x = 40 - 20.7 =
    // 19.3 and runs from y = 12.4 to about 65, well within the height of 120.
    const std::vector<Case> cases = {
        {QStringLiteral("DejaVu Sans"), 13, false, false, false, false, mixed, QTransform()},
        {QStringLiteral("DejaVu Serif"), 11, true, true, false, false, mixed, QTransform(1.7, 0, 0, 1.7, 0.3, 0.6)},
        {QStringLiteral("Liberation Sans"), 15, false, false, true, false, mixed, QTransform()},
        {QStringLiteral("DejaVu Sans"), 12, false, false, false, true, mixed, QTransform()},
        {QStringLiteral("DejaVu Sans"), 40, false, false, false, false, QStringLiteral("Wg\u00E4f"), QTransform()},
        {QStringLiteral("DejaVu Sans"), 13, false, false, false, false, QStringLiteral("Tafel 7"),
         QTransform().translate(40, 10).rotate(90)},
    };
    for (const Case& c : cases) {
        QFont font(c.family);
        font.setPixelSize(c.pixels);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        if (c.capitals)
            font.setCapitalization(QFont::AllUppercase);
        // Each cluster's advance on its first unit, none on the rest, as placed text has them.
        std::vector<double> advances(std::size_t(c.text.size()), 0.0);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, c.text);
        // The advances alternate between 7.25, 7.58 and 7.92, so the clusters start at varying
        // fractions of a pixel. The finder returns -1 after the last boundary, which ends the
        // loop.
        for (qsizetype at = 0; at >= 0 && at < c.text.size(); at = finder.toNextBoundary())
            advances[std::size_t(at)] = 7.25 + double(at % 3) / 3;
        const QPointF origin(2.4, 20.7);
        const auto page = [&] {
            QImage image(1200, 120, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            return image;
        };
        QImage placed = page();
        {
            QPainter painter(&placed);
            painter.setTransform(c.transform);
            // The canvas borrows a painter that already has its transform, so the text must
            // respect it.
            QPainterCanvas canvas(&painter, placed.rect());
            canvas.text(origin, c.text, font, 0x203040, advances);
        }
        QImage alone = page();
        {
            QPainter painter(&alone);
            painter.setTransform(c.transform);
            // The reference has to ask for the same smoothing as the canvas, or the edges of the
            // glyphs would differ.
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setFont(font);
            // The same colour as 0x203040 above, where red is the lowest byte.
            painter.setPen(QColor(0x40, 0x30, 0x20));
            double x = origin.x();
            QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, c.text);
            qsizetype start = 0;
            while (start >= 0 && start < c.text.size()) {
                // At least one unit further on, so that the loop moves ahead even when the finder
                // answers -1.
                const qsizetype end = std::max(clusters.toNextBoundary(), start + 1);
                painter.drawText(QPointF(x, origin.y()), c.text.mid(start, end - start));
                // Adds up all units of the cluster; a surrogate pair has its advance on the first
                // unit and 0 on the second.
                for (qsizetype k = start; k < end; ++k)
                    x += advances[std::size_t(k)];
                start = end;
            }
        }
        // Two blank pages would also be equal, so the comparison below means something only if the
        // text left a mark.
        EXPECT_NE(placed, page()) << c.family.toStdString() << " drew nothing";
        EXPECT_EQ(placed, alone) << c.family.toStdString() << " " << c.pixels << " px";
    }
}

} // namespace
