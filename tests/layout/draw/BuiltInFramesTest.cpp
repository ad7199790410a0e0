#include "layout/template/BuiltInFrames.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/template/FramePicture.h"
#include "layout/template/RenderSettings.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/Screenshots.h"

using namespace tuvo;
using namespace tuvo::test;

namespace {

using BuiltInFrames = QuietLayoutTest;

TEST_F(BuiltInFrames, EachRegistersAndKeepsItsColoursWithinRange)
{
    const QSize sizes[] = {{240, 60}, {100, 100}, {40, 160}, {7, 5}};
    for (const QString& name : BuiltInFrameNames()) {
        const auto picture = FromCache(u'*' + name);
        ASSERT_TRUE(picture) << name.toStdString();
        ASSERT_TRUE(picture->isVector());
        for (const QSize& size : sizes) {
            const QImage image = RenderPicturePart(*picture, size, QRect(QPoint(), size), std::nullopt);
            ASSERT_EQ(image.size(), size);
            int covered = 0;
            int overflow = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    covered += qAlpha(p) > 0;
                    // Premultiplied values, as colourising sees them.
                    const QRgb raw = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
                    overflow += qRed(raw) + qGreen(raw) + qBlue(raw) > 255;
                }
            EXPECT_GT(covered, size.width() * size.height() / 2) << name.toStdString();
            EXPECT_EQ(overflow, 0) << name.toStdString() << " " << size.width() << "x" << size.height();
        }
    }
}

TEST_F(BuiltInFrames, GlowFrameColourisedHasFillInsideLineOnTheRimNothingOutside)
{
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TRenderFrame frame;
    frame.fill = true;
    frame.picture = true;
    frame.colorize = true;
    frame.fillcolor = 0x80FFFF; // light yellow
    frame.linecolor = 0x800000; // navy
    frame.SetPicFile(QStringLiteral("*CFRAME05"));
    ASSERT_TRUE(frame.Apicmeta);
    {
        QPainterCanvas canvas(&image);
        RenderFrame(frame, canvas, {0, 0, 20, 10, 160, 100, 1, 1, 1}, false, {}, coLeft);
    }
    saveScreenshot(image, QStringLiteral("frame-glow"));
    EXPECT_EQ(image.pixel(100, 60), qRgb(255, 255, 128));
    // The halo: the line colour, fading out towards the box's edge.
    const QRgb rim = image.pixel(100, 10 + 13);
    EXPECT_LT(qRed(rim), 40);
    EXPECT_GT(qBlue(rim), 100);
    EXPECT_LT(qBlue(rim), 200);
    EXPECT_EQ(image.pixel(19, 60), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 255, 255)) << "the halo fades out at the corner";
    EXPECT_EQ(image.pixel(100, 5), qRgb(255, 255, 255));
}

} // namespace
