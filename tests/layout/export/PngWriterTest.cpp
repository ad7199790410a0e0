#include "layout/export/PngWriter.h"

#include "tests/support/TestSupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

using namespace tuvo;

namespace {

// A picture of the kinds a chart embeds: a soft halo (alpha along both directions), hard
// edges, and odd sizes.
QImage halo(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient across(0, 0, width, 0);
    across.setColorAt(0, QColor(0, 0, 255, 0));
    across.setColorAt(0.5, QColor(97, 142, 192, 230));
    across.setColorAt(1, QColor(255, 0, 0, 40));
    painter.fillRect(image.rect(), across);
    painter.fillRect(QRect(width / 4, height / 4, width / 2 + 1, height / 2 + 1), QColor(255, 255, 255));
    painter.end();
    return image;
}

// What the general image reader decodes from the writer's bytes is the picture itself:
// straight colours where the picture is translucent, its colours where it is opaque.
TEST(PngWriter, DecodesToThePicturesPixels)
{
    struct Case {
        int width, height;
        QImage::Format format;
    };
    const Case cases[] = {
        {1, 1, QImage::Format_ARGB32_Premultiplied},
        {53, 17, QImage::Format_ARGB32_Premultiplied},
        {200, 90, QImage::Format_ARGB32},
        {31, 40, QImage::Format_RGB32},
        {7, 300, QImage::Format_RGB888},
    };
    for (const Case& c : cases) {
        const QImage picture = halo(c.width, c.height, c.format);
        const QByteArray png = FastPng(picture);
        ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << c.width << "x" << c.height;
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG")) << c.width << "x" << c.height;
        EXPECT_EQ(decoded.hasAlphaChannel(), picture.hasAlphaChannel());
        const QImage::Format compare =
            picture.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
        EXPECT_TRUE(decoded.convertToFormat(compare) == picture.convertToFormat(compare))
            << c.width << "x" << c.height << " format " << int(c.format);
    }
}

TEST(PngWriter, NothingForANullPicture)
{
    EXPECT_TRUE(FastPng(QImage()).isEmpty());
}

} // namespace
