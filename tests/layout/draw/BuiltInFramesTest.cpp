#include "layout/template/BuiltInFrames.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/template/FramePicture.h"
#include "layout/template/RenderSettings.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QThreadPool>

#include <future>
#include <thread>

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

// Qt draws a fill of many rows in pieces on its global pool's threads unless it is drawn on one
// of them; the pieces can round otherwise than one fill. Every thread that draws a frame (the
// writer, an export worker, a thread of Qt's pool) gets the same pixels.
TEST_F(BuiltInFrames, APictureHasTheSamePixelsOnEveryThread)
{
    // Rows enough for Qt to split every fill; the Glow frame at 892 x 301 differed in a pixel
    // when its fills were split.
    const QSize sizes[] = {{892, 301}, {900, 460}};
    QThreadPool workers;
    for (const QString& name : BuiltInFrameNames())
        for (const QSize& size : sizes) {
            const auto draw = [&] {
                const auto picture = FromCache(u'*' + name);
                return picture ? RenderPicturePart(*picture, size, QRect(QPoint(), size), std::nullopt) : QImage();
            };
            const std::string what = name.toStdString() + " " + std::to_string(size.width()) + "x"
                                     + std::to_string(size.height());
            const QImage here = draw();
            ASSERT_EQ(here.size(), size) << what;
            QImage onThread;
            std::thread([&] { onThread = draw(); }).join();
            std::promise<QImage> onWorker, onQtPool;
            workers.start([&] { onWorker.set_value(draw()); });
            QThreadPool::globalInstance()->start([&] { onQtPool.set_value(draw()); });
            EXPECT_EQ(onThread, here) << what;
            EXPECT_EQ(onWorker.get_future().get(), here) << what;
            EXPECT_EQ(onQtPool.get_future().get(), here) << what;
        }
}

} // namespace
